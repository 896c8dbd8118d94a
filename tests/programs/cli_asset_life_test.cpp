// "asset transfer", "asset exit", "asset cancel-transfer" and "asset copy" through the real
// orvdemirbas-cli: what each prints and stores, and the refusals with their exit codes.
#include <gtest/gtest.h>

#include "data/kart_repository.h"
#include "fixtures/data_root.h"
#include "fixtures/process.h"
#include "users/user_admin.h"

using namespace orv;

#ifdef ORVDEMIRBAS_CLI_PATH

namespace {

// Each test runs orvdemirbas-cli as a child process against company ACME, on each engine. It
// checks the exit code, stdout, stderr and the stored cards.
class CliAssetLife : public ::testing::TestWithParam<orv::db::Engine> {
 protected:
  // Seeds one card, 01/001002003 named Torna with rate 20, and one ledger row for 2004-12-31 with
  // voucher number F1, which the transfer test expects not to be copied.
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(root_);
#ifdef _WIN32
    GTEST_SKIP() << "child processes are started on POSIX only";
#endif
    root_.addCompany("ACME");
    auto rootDb = root_.openRoot();
    ASSERT_TRUE(users::addAdministrator(*rootDb, {"ali", "Ali Veli", "gizli"}));
    // company_ stays open for the whole test, so the checks read what the child processes stored.
    company_ = db::Database::open(root_.companyFolder("ACME"), db::Database::Mode::MustExist).value();
    db::KartRow k;
    k.Bolum = "01";
    k.SabitKiymet = "001002003";
    k.Adi = "Torna";
    k.Amortisman_Orani = 20;
    old_ = db::KartRepository(*company_).insert(k);
    db::LedgerRow row;
    row.UlasKart = old_;
    row.Tarih = Date::fromYMD(2004, 12, 31);
    row.MuhFisNo = "F1";
    db::KartRepository(*company_).insertLedgerRow(row);
  }

  // The program and login go before WORDS and --company ACME after, so each case names only the
  // command and its own options.
  test::ProcessResult cli(std::vector<std::string> words) {
    words.insert(words.begin(), {ORVDEMIRBAS_CLI_PATH, "--root", root_.root(), "--user", "ali"});
    words.insert(words.end(), {"--company", "ACME"});
    return test::runProcess(words, {},
                            {{"ORVDEMIRBAS_PASSWORD", "gizli"},
                             {"ORVDEMIRBAS_CONFIG", root_.parent() + "/config"},
                             {"ORVAN_HOME", root_.parent() + "/ORVAN.WIN"}});
  }
  // Codes are looked up without dots: 01/001.002.003 on the command line is stored as 001002003.
  std::optional<db::KartRow> card(const std::string& bolum, const std::string& kod) {
    return db::KartRepository(*company_).findByCode(bolum, kod);
  }

  test::TempDataRoot root_{GetParam()};
  std::unique_ptr<db::Database> company_;
  // Ulas of the seeded card.
  long long old_ = 0;
};

// A transfer makes a new card that names the old code as its incoming code, and it dates the old
// card. After that the old card refuses a second transfer and an exit, and each side's mark is
// cleared by its own cancel.
TEST_P(CliAssetLife, TransferThenCancelBothMarks) {
  auto r = cli({"asset", "transfer", "01/001.002.003", "--to", "02/005.000.001", "--date", "2007-03-15"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("02/005.000.001 koduna transfer edildi"), std::string::npos) << r.out;
  auto yeni = card("02", "005000001");
  ASSERT_TRUE(yeni);
  EXPECT_EQ(yeni->GelenTransferKodu, "001002003");
  EXPECT_EQ(card("01", "001002003")->Transfer_Tarih, Date::fromYMD(2007, 3, 15));
  const auto copied = db::KartRepository(*company_).ledgerOf(yeni->Ulas);
  ASSERT_EQ(copied.size(), 1u);
  // The seeded ledger row reaches the new card without its voucher number F1.
  EXPECT_TRUE(copied[0].MuhFisNo.empty());

  // The undotted code names the same card as the dotted one, so this is a second transfer of it.
  r = cli({"asset", "transfer", "01/001002003", "--to", "03/1"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Daha Önce Transfer Edilmiştir"), std::string::npos) << r.err;
  r = cli({"asset", "exit", "01/001002003", "--date", "2008-01-01", "--type", "0"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Transfer Edilmiş Sabit Kıymet İçin Satış"), std::string::npos) << r.err;

  r = cli({"asset", "cancel-transfer", "01/001002003", "--outgoing"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(card("01", "001002003")->Transfer_Kod.empty());
  r = cli({"asset", "cancel-transfer", "02/005000001", "--incoming"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(card("02", "005000001")->GelenTransferKodu.empty());
  // Cancelling again finds no incoming mark and fails.
  r = cli({"asset", "cancel-transfer", "02/005000001", "--incoming"});
  EXPECT_EQ(r.exitCode, 1);
}

TEST_P(CliAssetLife, ExitStoresEveryGivenFieldWithItsVat) {
  // Exit type 1 prints the Hibe message. 2500.5 at 18% stores VAT 450.09, and the invoice
  // A/0004567 is split at the slash into series A and number 0004567.
  auto r = cli({"asset", "exit", "01/001002003", "--date", "2008-06-30", "--type", "1", "--amount", "2500.5",
                "--vat-rate", "18", "--customer", "Yılmaz Ticaret", "--invoice", "A/0004567", "--payment", "1",
                "--note", "Hurda"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Tarihinde Hibe Edildi."), std::string::npos) << r.out;
  const db::KartRow k = *card("01", "001002003");
  EXPECT_EQ(k.Sat_Tarih, Date::fromYMD(2008, 6, 30));
  EXPECT_EQ(k.CikisTipi, 1);
  EXPECT_DOUBLE_EQ(k.Sat_Tutar, 2500.5);
  EXPECT_DOUBLE_EQ(k.Sat_KdvOran, 18);
  EXPECT_DOUBLE_EQ(k.Sat_Kdv, 2500.5 * 18 / 100);
  EXPECT_EQ(k.Sat_musteri, "Yılmaz Ticaret");
  EXPECT_EQ(k.Sat_FatSeri, "A");
  EXPECT_EQ(k.Sat_FatNo, "0004567");
  EXPECT_EQ(k.Sat_Odeme, 1);
  EXPECT_EQ(k.Sat_Info, "Hurda");

  // A card with an exit stored refuses a transfer.
  r = cli({"asset", "transfer", "01/001002003", "--to", "02/1"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Bu Sabit Kıymet Satılmıştır!"), std::string::npos) << r.err;
}

TEST_P(CliAssetLife, CopyGoesOnPastATakenCodeAndFailsWithTheList) {
  db::KartRow taken;
  taken.Bolum = "01";
  taken.SabitKiymet = "001002005";
  taken.Adi = "Masa";
  db::KartRepository(*company_).insert(taken);
  // Count 3 tries the three codes from 001.002.004 on. 004 and 006 are made as copies of Torna,
  // while 005 is already taken and only reported, and that one code not made turns the exit code
  // to 1.
  auto r = cli({"asset", "copy", "01/001002003", "--to-department", "01", "--from", "001.002.004", "--count", "3"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("Oluşturuldu: 01/001.002.004"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Oluşturuldu: 01/001.002.006"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Oluşturulmadı: 01/001.002.005"), std::string::npos) << r.err;
  EXPECT_EQ(card("01", "001002006")->Adi, "Torna");
  EXPECT_EQ(card("01", "001002005")->Adi, "Masa");
}

TEST_P(CliAssetLife, BadInputIsRefusedInTurkishAndWritesNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each case needs exit 1 and its Turkish text on stderr. The cases are a 30 February date, an
  // empty target code, a transfer to the card's own code in dotted form, an unknown source, exit
  // type 3, a 61-character customer, and copy counts 0 and 1000.
  const Case cases[] = {
      {{"asset", "transfer", "01/001002003", "--to", "02/1", "--date", "2007-02-30"}, "Geçersiz tarih"},
      {{"asset", "transfer", "01/001002003", "--to", "02/"}, "BÖLÜM/KOD"},
      {{"asset", "transfer", "01/001002003", "--to", "01/001.002.003"}, "Kendi Koduna"},
      {{"asset", "transfer", "01/999", "--to", "02/1"}, "bulunamadı"},
      {{"asset", "exit", "01/001002003", "--date", "2008-01-01", "--type", "3"}, "Çıkış Tipi"},
      {{"asset", "exit", "01/001002003", "--date", "2008-01-01", "--type", "0", "--customer", std::string(61, 'x')},
       "Sat_musteri"},
      {{"asset", "copy", "01/001002003", "--to-department", "01", "--from", "1", "--count", "0"}, "Kopya Adeti"},
      {{"asset", "copy", "01/001002003", "--to-department", "01", "--from", "1", "--count", "1000"}, "Kopya Adeti"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.message);
    auto r = cli(c.args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // Only the seeded card exists and it has no exit date, so no refused case stored anything.
  auto st = company_->prepare("SELECT COUNT(*) FROM Kart");
  st.step();
  EXPECT_EQ(st.getInt(0), 1);
  EXPECT_TRUE(card("01", "001002003")->Sat_Tarih.isNull());
}

}  // namespace

// Placed after the anonymous namespace but still inside the ORVDEMIRBAS_CLI_PATH guard, so without
// the program path no test here is built.
INSTANTIATE_TEST_SUITE_P(Both, CliAssetLife, ::testing::Values(orv::db::Engine::SQLite, orv::db::Engine::PostgreSQL),
                         [](const auto& info) { return orv::test::engineName(info.param); });

#endif
