// Voucher generation through the real orvdemirbas-cli on a fresh root and accounting
// company: the exact vouchers, balances and marks of one card, and two processes generating
// at once booking each ledger row once.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "common/turkish.h"
#include "data/kart_repository.h"
#include "data/server_address.h"
#include "fixtures/data_root.h"
#include "fixtures/process.h"

#ifndef ORVDEMIRBAS_CLI_PATH
#error "ORVDEMIRBAS_CLI_PATH must name the orvdemirbas-cli program"
#endif

using namespace orv;

namespace {

// Each test works on a fresh data root through the real CLI: a user ali with all rights, a company
// ACME linked to accounting company MUH, an installation for 2025 with a four-account chart beside
// the root, and both active-year parameters set to 2025.
class CliVoucher : public ::testing::Test {
 protected:
  void SetUp() override {
    // These run without --user, since ali only exists once this command has run and the grant
    // below has given it rights.
    ASSERT_EQ(cli({"user", "add", "ali", "--full-name", "Ali Veli"}, false).exitCode, 0);
    ASSERT_EQ(cli({"user", "grant", "ali", "all"}, false).exitCode, 0);
    ASSERT_EQ(cli({"company", "create", "ACME", "Kurus1=1"}).exitCode, 0);
    ASSERT_EQ(cli({"company", "set", "ACME", "Yil=MUH"}).exitCode, 0);
    // Dotted codes such as 253.01.01 are stored undotted (2530101), and init also opens their
    // parents 253 and 25301, as the chart test of accounting init shows.
    const std::string accounts = write("accounts.csv",
                                       "Hesap_No,Hesap_Adi\n253.01.01,Tesis Makine\n257.01.01,Birikmiş Amortisman\n"
                                       "770.01.01,Amortisman Gideri\n522.01.01,Yeniden Değerleme Fonu\n");
    // --at puts the installation beside the root; later queries reach a year's database as
    // installation() + "/MUH/2025".
    const auto init = cli({"accounting", "init", "MUH", "2025", "--accounts", accounts, "--at", installation()}, false);
    ASSERT_EQ(init.exitCode, 0) << init.err;
    for (const char* title : {"Muhasebe Firması Aktif Yılı", "Amortisman Hesaplama Aktif Yılı"})
      ASSERT_EQ(cli({"param", "set", title, "2025", "--company", "ACME"}, false).exitCode, 0);
  }

  // Beside the root: in its temporary folder, or on its server.
  std::string installation() const {
    // A server root gets a folder beside it on the same server; a local root gets a MUHKUR folder
    // in its temporary parent.
    if (db::parseServerAddress(root_.root())) return db::serverSiblingFolder(root_.root(), "MUHKUR");
    return root_.parent() + "/MUHKUR";
  }

  // The password is both piped on stdin and set in ORVDEMIRBAS_PASSWORD, so login works whichever
  // the CLI reads.
  test::ProcessResult cli(std::vector<std::string> args, bool login = true) {
    std::vector<std::string> argv = {ORVDEMIRBAS_CLI_PATH, "--root", root_.root()};
    if (login) argv.insert(argv.end(), {"--user", "ali"});
    argv.insert(argv.end(), args.begin(), args.end());
    return test::runProcess(argv, "gizli\n", env());
  }
  // Config and ORVAN_HOME point into the temporary parent, so the alias file written by accounting
  // init belongs to this test alone.
  std::map<std::string, std::string> env() const {
    return {{"ORVDEMIRBAS_PASSWORD", "gizli"}, {"ORVDEMIRBAS_CONFIG", root_.parent() + "/config"},
            {"ORVAN_HOME", root_.parent() + "/ORVAN.WIN"}};
  }
  // Binary mode keeps the newlines as a bare \n on every platform.
  std::string write(const std::string& name, const std::string& text) {
    const std::string path = root_.parent() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Cards with the four account codes (the last `uncoded` without any), each with a ledger
  // row at 31.12.2025.
  void addCards(int count, double dAmortisman, double netDegerArtisi, double amortismanTutari, int uncoded = 0) {
    // With count 3 and uncoded 2, card 100 gets all four codes and cards 101 and 102 get empty
    // ones.
    std::string csv = "Bolum,SabitKiymet,Adi,MuhKod1,MuhKod2,MuhKod3,MuhKod4\n";
    for (int i = 0; i < count; ++i)
      csv += "01," + std::to_string(100 + i) +
             (i < count - uncoded ? ",Torna,2530101,2570101,7700101,5220101\n" : ",Torna,,,,\n");
    const auto imported = cli({"asset", "import", "--company", "ACME", write("cards.csv", csv)});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // Ledger row i is tied to card id i, so this relies on the import numbering the cards 1..count
    // in file order.
    auto company = db::Database::open(root_.companyFolder("ACME"));
    db::KartRepository repo(**company);
    for (int i = 1; i <= count; ++i) {
      db::LedgerRow row;
      row.UlasKart = i;
      row.Tarih = Date::fromYMD(2025, 12, 31);
      row.DAmortisman = dAmortisman;
      row.NetDegerArtisi = netDegerArtisi;
      row.AmortismanTutari = amortismanTutari;
      repo.insertLedgerRow(row);
    }
  }

  // getline drops the final newline, so a text ending in "\n" yields no trailing empty element.
  std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // MustExist makes a wrong folder fail instead of creating an empty database; only the first
  // column of each row is returned, one row per line.
  std::string query(const std::string& folder, const std::string& sql) {
    auto db = db::Database::open(folder, db::Database::Mode::MustExist);
    auto st = (*db)->prepare(sql);
    std::string out;
    while (st.step()) out += st.getText(0) + "\n";
    return out;
  }

  test::TempDataRoot root_;
};

// One card with DAmortisman 1000, NetDegerArtisi 500 and AmortismanTutari 800 yields both voucher
// kinds in one run.
TEST_F(CliVoucher, BothKindsOfOneCardGiveTheExactVouchersBalancesAndMarks) {
  addCards(1, 1000, 500, 800);
  const auto run = cli({"voucher", "generate", "--company", "ACME", "--date", "2025-12-31"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Voucher 1 books the 1000 depreciation; voucher 2 is 700, which is the 500 value increase plus
  // 200 on 2570101, and 200 equals 1000 − 800.
  EXPECT_EQ(run.out,
            "Fiş No 000001, Yevmiye No 2, Borç 1000, Alacak 1000\n"
            "Fiş No 000002, Yevmiye No 3, Borç 700, Alacak 700\n"
            "1 satır işaretlendi.\n");

  const auto vouchers = cli({"accounting", "vouchers", "--company", "ACME"}, false);
  ASSERT_EQ(vouchers.exitCode, 0) << vouchers.err;
  EXPECT_EQ(lines(vouchers.out),
            (std::vector<std::string>{
                "FisNo,YevmiyeNo,Fis_Cinsi,Tarih,Toplam_Borc,Toplam_Alacak,SiraNo,Hesap_No,Aciklama,B_A,FisTutari,Doviz,DovizKuru,DovizTutari",
                "000001,2,D,2025-12-31,1000,1000,1,7700101,Torna Amortisman Gideri,0,1000,,0,0",
                "000001,2,D,2025-12-31,1000,1000,2,2570101,Torna Amortisman Gideri,1,1000,,0,0",
                "000002,3,D,2025-12-31,700,700,1,2530101,Torna Yeniden Değerleme,0,700,,0,0",
                "000002,3,D,2025-12-31,700,700,2,2570101,Torna Yeniden Değerleme,1,200,,0,0",
                "000002,3,D,2025-12-31,700,700,3,5220101,Torna Yeniden Değerleme,1,500,,0,0"}));

  // Hesap_No, ToplamBorc, ToplamAlacak, AyB12, AyA12 of every account and its parents.
  const auto accounts = cli({"accounting", "accounts", "--company", "ACME"}, false);
  ASSERT_EQ(accounts.exitCode, 0) << accounts.err;
  std::vector<std::string> balances;
  // Split fields 0, 6, 7, 19 and 31 are the columns named in the header check below.
  for (const auto& line : lines(accounts.out)) {
    const auto f = split(line, ',');
    balances.push_back(f[0] + " " + f[6] + " " + f[7] + " " + f[19] + " " + f[31]);
  }
  // Each posting rolls up to the parents: 257 carries 1200 credit, the 1000 of voucher 1 plus the
  // 200 of voucher 2, and the same appears in the December columns.
  EXPECT_EQ(balances, (std::vector<std::string>{"Hesap_No ToplamBorc ToplamAlacak AyB12 AyA12",
                                                "253 700 0 700 0", "25301 700 0 700 0", "2530101 700 0 700 0",
                                                "257 0 1200 0 1200", "25701 0 1200 0 1200",
                                                "2570101 0 1200 0 1200", "522 0 500 0 500",
                                                "52201 0 500 0 500", "5220101 0 500 0 500",
                                                "770 1000 0 1000 0", "77001 1000 0 1000 0",
                                                "7700101 1000 0 1000 0"}));

  // The card's one ledger row carries both voucher numbers joined by a comma, plus the voucher
  // date.
  EXPECT_EQ(query(root_.companyFolder("ACME"), "SELECT MuhFisNo || ' ' || MuhFisTarih FROM KartAmortisman"),
            "000001,000002 2025-12-31\n");
  // DURUM back at 0 shows that the generation lock in the root's LOCK table was released after the
  // run.
  EXPECT_EQ(query(root_.root(), "SELECT COALESCE(DURUM, 0) FROM LOCK WHERE SIRA = 1"), "0\n");

  // Every row is already marked, so a second run finds nothing and exits 1.
  const auto again = cli({"voucher", "generate", "--company", "ACME", "--date", "2025-12-31"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("Muhasebeleştirilecek satır bulunamadı."), std::string::npos);
  // Cancelling December's rows clears the mark, which is printed as '-' through COALESCE.
  const auto cancel = cli({"voucher", "cancel", "--company", "ACME", "--rows", "2025-12-01:2025-12-31"});
  ASSERT_EQ(cancel.exitCode, 0) << cancel.err;
  EXPECT_EQ(query(root_.companyFolder("ACME"), "SELECT COALESCE(MuhFisNo, '-') FROM KartAmortisman"), "-\n");
}

// Forty cards give both processes enough rows to overlap; one may find nothing left and fail, so
// only one success is required.
TEST_F(CliVoucher, TwoProcessesGeneratingAtOnceBookEachRowOnce) {
  constexpr int kCards = 40;
  addCards(kCards, 1000, 0, 800);
  test::ProcessResult a, b;
  auto generate = [&] {
    return cli({"voucher", "generate", "--company", "ACME", "--date", "2025-12-31", "--kind", "1", "--merge"});
  };
  std::thread first([&] { a = generate(); });
  std::thread second([&] { b = generate(); });
  first.join();
  second.join();
  EXPECT_TRUE(a.exitCode == 0 || b.exitCode == 0) << a.err << b.err;
  const std::string year = installation() + "/MUH/2025";
  auto headers = query(year, "SELECT COUNT(*) FROM FisTop");
  // The debit of 7700101 must equal 40 × 1000 exactly once: a row booked twice would double its
  // share, and a skipped row would stay unmarked.
  auto debit = query(year, "SELECT ToplamBorc FROM HESAP WHERE Hesap_No = '7700101'");
  auto unmarked = query(root_.companyFolder("ACME"), "SELECT COUNT(*) FROM KartAmortisman WHERE MuhFisNo IS NULL");
  // Each row in exactly one voucher: the vouchers' totals are the rows' amounts once.
  EXPECT_EQ(unmarked, "0\n");
  // The stored total is a real number, so the text carries ".0".
  EXPECT_EQ(debit, std::to_string(kCards * 1000) + ".0\n") << headers << a.out << b.out;
  EXPECT_EQ(query(year, "SELECT SUM(Toplam_Borc) FROM FisTop"), std::to_string(kCards * 1000) + ".0\n");
  EXPECT_EQ(query(root_.root(), "SELECT COALESCE(DURUM, 0) FROM LOCK WHERE SIRA = 1"), "0\n");
}

// The description filter "yıl SONU" matches "Yıl sonu amortismanı", so matching ignores Turkish
// letter case.
TEST_F(CliVoucher, TheWrittenVouchersAreListedByDateAndDescriptionAndShownBalanced) {
  addCards(1, 1000, 500, 800);
  ASSERT_EQ(cli({"voucher", "generate", "--company", "ACME", "--date", "2025-12-31", "--description",
                 "Yıl sonu amortismanı"}).exitCode, 0);
  const auto list = cli({"voucher", "list", "--company", "ACME", "--from", "2025-12-01", "--to", "2025-12-31",
                         "--description", "yıl SONU"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(lines(list.out),
            (std::vector<std::string>{"FisNo,YevmiyeNo,Fis_Cinsi,Tarih,Aciklama1,Aciklama2,Toplam_Borc,Toplam_Alacak",
                                      "000001,2,D,2025-12-31,Yıl sonu amortismanı,,1000,1000",
                                      "000002,3,D,2025-12-31,Yıl sonu amortismanı,,700,700"}));
  // The vouchers are dated 2025-12-31, so ending at 2025-12-30 leaves only the header line.
  const auto none = cli({"voucher", "list", "--company", "ACME", "--to", "2025-12-30"});
  ASSERT_EQ(none.exitCode, 0) << none.err;
  EXPECT_EQ(lines(none.out).size(), 1u);

  // Fiş number 2 is shown as 000002; the lines give dotted codes with their names, and Bakiye is
  // borrowed minus credit, 700 − 700 = 0.
  const auto show = cli({"voucher", "show", "--company", "ACME", "2"});
  ASSERT_EQ(show.exitCode, 0) << show.err;
  EXPECT_EQ(lines(show.out),
            (std::vector<std::string>{
                "Fiş No: 000002  Mahsup Fişi  Tarih: 2025-12-31  Yevmiye No: 3  Belge No: SabitKıymet",
                "  Yıl sonu amortismanı", "SiraNo,Hesap_No,Hesap_Adi,Aciklama,Borc,Alacak",
                "1,253.01.01,Tesis Makine,Torna Yeniden Değerleme,700,0",
                "2,257.01.01,Birikmiş Amortisman,Torna Yeniden Değerleme,0,200",
                "3,522.01.01,Yeniden Değerleme Fonu,Torna Yeniden Değerleme,0,500",
                "Toplam Borç: 700  Toplam Alacak: 700  Bakiye: 0"}));
  // A number with no voucher is an error naming that number.
  const auto missing = cli({"voucher", "show", "--company", "ACME", "77"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("77 Nolu Fiş Bulunamadı."), std::string::npos);
}

// Adding 253.02.01 first opens the missing parent 253.02, each reported on its own line.
TEST_F(CliVoucher, AnAccountIsAddedWithItsMissingParentAndABadCodeIsRefused) {
  const auto add = cli({"accounting", "account", "add", "--company", "ACME", "253.02.01", "--name", "Taşıtlar"});
  ASSERT_EQ(add.exitCode, 0) << add.err;
  EXPECT_EQ(add.out, "Hesap açıldı: 253.02\nHesap açıldı: 253.02.01\n");
  const std::string year = installation() + "/MUH/2025";
  // The parent records level 2 and AltKontrol 1 because it has a child; the leaf records level 3,
  // 0 and its parent in Root_Hesap.
  EXPECT_EQ(query(year, "SELECT Hesap_No || ' ' || Root_Hesap || ' ' || Duzey || ' ' || AltKontrol || ' ' || Hesap_Adi "
                        "FROM HESAP WHERE Hesap_No LIKE '25302%' ORDER BY Hesap_No"),
            "25302 253 2 1 Taşıtlar\n2530201 25302 3 0 Taşıtlar\n");
  // A last segment of four digits is refused as a malformed code.
  const auto bad = cli({"accounting", "account", "add", "--company", "ACME", "253.01.0123", "--name", "Uzun"});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("Lütfen Hesap Kodu Girişinizi Kontrol Ediniz!"), std::string::npos);
  // 2530201 is 253.02.01 without dots, so it is refused as already present.
  const auto again = cli({"accounting", "account", "add", "--company", "ACME", "2530201", "--name", "Yine"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("Girdiğiniz Hesap Kodu Önceden Oluşturulmuştur!"), std::string::npos);
}

// Spaces and dots alone count as an empty code; the HESAP count must not change and nothing is
// printed.
TEST_F(CliVoucher, AnEmptyAccountCodeIsRefusedAndAddsNothing) {
  const std::string year = installation() + "/MUH/2025";
  const std::string before = query(year, "SELECT COUNT(*) FROM HESAP");
  for (const char* code : {"", " . . "}) {
    const auto add = cli({"accounting", "account", "add", "--company", "ACME", code, "--name", "Boş"});
    EXPECT_EQ(add.exitCode, 1) << add.out;
    EXPECT_NE(add.err.find("Hesap Kodu Boş Bırakılamaz!"), std::string::npos) << add.err;
    EXPECT_EQ(add.out, "");
  }
  EXPECT_EQ(query(year, "SELECT COUNT(*) FROM HESAP"), before);
}

// Of three cards two have no account codes, so the run writes voucher 1 for the coded card and
// still exits 1.
TEST_F(CliVoucher, GenerateFailsNamingWhatARequestedKindLeftUndone) {
  addCards(3, 1000, 0, 800, /*uncoded=*/2);
  const auto run = cli({"voucher", "generate", "--company", "ACME", "--date", "2025-12-31"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(lines(run.out).front(), "Fiş No 000001, Yevmiye No 2, Borç 1000, Alacak 1000");
  // The valuation kind is reported for all 3 rows because each has NetDegerArtisi 0.
  EXPECT_NE(run.err.find("Amortisman Hesabı Fişi: 2 satırın kartında"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Değerleme İşlemi Fişi yazılmadı: 3 satırda değer artışı yok."), std::string::npos)
      << run.err;
  // The two uncoded cards' rows stay unmarked and can be booked once codes are given.
  EXPECT_EQ(query(root_.companyFolder("ACME"), "SELECT COUNT(*) FROM KartAmortisman WHERE MuhFisNo IS NULL"), "2\n");

  // With only kind 1 requested and its sole bookable row already marked, no voucher at all is
  // written.
  const auto none = cli({"voucher", "generate", "--company", "ACME", "--date", "2025-12-31", "--kind", "1"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("Amortisman Hesabı Fişi yazılmadı: 2 satırın kartında"), std::string::npos) << none.err;
  EXPECT_NE(none.err.find("Hiçbir fiş yazılmadı."), std::string::npos) << none.err;
}

TEST_F(CliVoucher, CancelRefusesRowsOfTheApprovedPeriodAndKeepsTheirMarks) {
  addCards(1, 1000, 500, 800);
  ASSERT_EQ(cli({"voucher", "generate", "--company", "ACME", "--date", "2025-12-31"}).exitCode, 0);
  {
    // The inner scope closes the root database before the CLI opens it again.
    auto rootDb = db::Database::open(root_.root(), db::Database::Mode::MustExist);
    (*rootDb)->exec("UPDATE FIRMA SET OnayTarihi = '2025-12-31' WHERE Adi = 'ACME'");
  }
  // With no --rows, cancel takes in rows dated on or before the approval date and refuses them all
  // rather than part of them.
  const auto cancel = cli({"voucher", "cancel", "--company", "ACME"});
  EXPECT_EQ(cancel.exitCode, 1);
  EXPECT_NE(cancel.err.find("Tarihi ve Öncesi İçin İşlem Yapamazsınız!"), std::string::npos) << cancel.err;
  EXPECT_NE(cancel.err.find("hiçbir fiş işareti silinmedi"), std::string::npos) << cancel.err;
  EXPECT_EQ(query(root_.companyFolder("ACME"), "SELECT MuhFisNo FROM KartAmortisman"), "000001,000002\n");
}

// Both processes add 6000101 with its missing parents 600 and 60001 at once.
TEST_F(CliVoucher, TwoProcessesAddingTheSameAccountLeaveOneAccountAndOneWinner) {
  test::ProcessResult a, b;
  auto add = [&] { return cli({"accounting", "account", "add", "--company", "ACME", "6000101", "--name", "Kasa"}); };
  std::thread first([&] { a = add(); });
  std::thread second([&] { b = add(); });
  first.join();
  second.join();
  // Exactly one must succeed, and the loser must report the code as already present.
  EXPECT_EQ((a.exitCode == 0) + (b.exitCode == 0), 1) << a.err << b.err;
  EXPECT_NE((a.exitCode == 0 ? b.err : a.err).find("Önceden Oluşturulmuştur"), std::string::npos) << a.err << b.err;
  const std::string year = installation() + "/MUH/2025";
  // Each of the three codes exists once in HESAP and once in HesapAdres, and lock row 2 is
  // released afterwards.
  EXPECT_EQ(query(year, "SELECT COUNT(*) FROM HESAP WHERE Hesap_No IN ('600', '60001', '6000101')"), "3\n");
  EXPECT_EQ(query(year, "SELECT COUNT(*) FROM HesapAdres WHERE Hesap_no LIKE '600%'"), "3\n");
  EXPECT_EQ(query(root_.root(), "SELECT COALESCE(DURUM, 0) FROM LOCK WHERE SIRA = 2"), "0\n");
}

// veli is added but never granted any right, so adding an account is refused and HESAP is left
// unchanged.
TEST_F(CliVoucher, AUserWithoutRight750CannotAddAnAccount) {
  ASSERT_EQ(cli({"user", "add", "veli", "--full-name", "Veli Ali"}, false).exitCode, 0);
  const auto r = test::runProcess({ORVDEMIRBAS_CLI_PATH, "--root", root_.root(), "--user", "veli", "accounting",
                                   "account", "add", "--company", "ACME", "2530102", "--name", "Yeni"},
                                  "gizli\n", env());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Yetkili Değilsiniz"), std::string::npos) << r.err;
  EXPECT_EQ(query(installation() + "/MUH/2025", "SELECT COUNT(*) FROM HESAP WHERE Hesap_No = '2530102'"), "0\n");
}

}  // namespace
