// The batch commands through the real orvdemirbas-cli: cards and rates imported from CSV,
// ledgers extended and exported, a faulty file saving nothing, and a second company taking
// the exported cards back unchanged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "data/kart_repository.h"
#include "fixtures/data_root.h"
#include "fixtures/files.h"
#include "fixtures/process.h"
#include "users/user_admin.h"

#ifndef ORVDEMIRBAS_CLI_PATH
#error "ORVDEMIRBAS_CLI_PATH must name the orvdemirbas-cli program"
#endif

namespace {

using orv::test::slurp;
using orv::test::setEnv;

// code stays -1 when the child did not exit normally.
struct CliRun {
  int code = -1;
  std::string out, err;
};

// SetUp makes two companies, an administrator "ali", and sets the environment for the whole test
// process, so every shell child started by std::system inherits it.
class CliLedger : public ::testing::TestWithParam<orv::db::Engine> {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(root_);
    root_.addCompany("ORNEKAS");
    root_.addCompany("IKINCI");
    auto db = root_.openRoot();
    ASSERT_TRUE(orv::users::addAdministrator(*db, {"ali", "Ali Veli", "gizli"}));
    // Children started with --user ali read this password from the environment.
    setEnv("ORVDEMIRBAS_PASSWORD", "gizli");
    setEnv("ORVDEMIRBAS_CONFIG", root_.parent() + "/config");
    setEnv("ORVAN_HOME", root_.parent() + "/ORVAN.WIN");
    // The title is wrapped in quotes because cli() pastes arguments into a shell command line and
    // the title has spaces.
    for (const char* company : {"ORNEKAS", "IKINCI"})
      ASSERT_EQ(
          cli({"param", "set", "\"Amortisman Hesaplama Aktif Yılı\"", "2012", "--company", company})
              .code,
          0);
  }

  // Arguments are joined raw into one shell line, so any argument with spaces must bring its own
  // quotes; stdout and stderr go to two files in the parent folder, overwritten on each call and
  // read back.
  CliRun cli(const std::vector<std::string>& args, bool login = true) {
    std::string cmd =
        std::string("\"") + ORVDEMIRBAS_CLI_PATH + "\" --root \"" + root_.root() + "\"";
    if (login) cmd += " --user ali";
    for (const auto& a : args) cmd += " " + a;
    const std::string out = root_.parent() + "/out.txt", err = root_.parent() + "/err.txt";
    cmd += " >\"" + out + "\" 2>\"" + err + "\"";
    CliRun r;
    // On POSIX std::system returns a wait status, so the exit code is taken out with WEXITSTATUS;
    // a child ended by a signal gives -1.
    const int status = std::system(cmd.c_str());
#ifdef _WIN32
    r.code = status;
#else
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }

  // Written in binary mode so line ends stay as given; the path comes back quoted, ready for the
  // shell line.
  std::string file(const std::string& name, const std::string& text) {
    const std::string path = root_.parent() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return "\"" + path + "\"";
  }

  orv::test::TempDataRoot root_{GetParam()};
};

// Three cards: a note with a comma, a card coded "1.01" with a day.month.year date that the later
// checks expect as 01/101, and a quoted note spanning two lines.
const char* kCards =
    "Bolum,SabitKiymet,Adi,Alis_Tarihi,Alis_Tutari,Amortisman_Orani,Hesap_Sekli,Amortisman_Donemi,"
    "Degerlendirilir,Notlar\n"
    "01,100,Masa,2004-03-15,10000,20,0,0,0,\"düz, yıllık\"\n"
    "01,1.01,Dolap,15.03.2004,10000,20,1,0,0,\n"
    "02,200,Araç,2004-01-01,10000,20,0,0,1,\"iki\nsatır\"\n";

// The export with the four stamp fields of each card blanked.
std::string withoutStamps(const std::string& exported) {
  // Matches the last six fields of a row: the four stamp fields, then the final field kept as $1;
  // for example ",3,1234567890,5,,7\n" becomes ",,,,,7\n".
  static const std::regex stamps(",[0-9]+,[0-9]{10},[0-9]+,[0-9]*,([0-9]+)\n");
  return std::regex_replace(exported, stamps, ",,,,,$1\n");
}

}  // namespace

TEST_P(CliLedger, ImportExtendAndExportRoundTrip) {
  CliRun r = cli({"asset", "import", "--company", "ORNEKAS", file("cards.csv", kCards)});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "3 kart kaydedildi.\n");
  // One rate of type A, 10 percent at 2005-12-31; the 02/200 card, the only one with
  // Degerlendirilir=1, shows it as DOrani 10 in 2005.
  r = cli({"rates", "import", "--company", "ORNEKAS",
           file("rates.csv", "Tur,Tarih,Oran,AltLimit,UstLimit\nA,2005-12-31,10,0,0\n")});
  ASSERT_EQ(r.code, 0) << r.err;

  r = cli({"ledger", "extend", "--company", "ORNEKAS", "--all"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("01/100: 5 dönem eklendi; tam amortismana ulaştı"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("01/101: 5 dönem eklendi"), std::string::npos) << r.out;
  // A second extend of an already full card adds nothing.
  r = cli({"ledger", "extend", "--company", "ORNEKAS", "--asset", "01/100"});
  EXPECT_NE(r.out.find("01/100: 0 dönem eklendi"), std::string::npos) << r.out;

  // Export works without --user.
  r = cli({"ledger", "export", "--company", "ORNEKAS"}, /*login=*/false);
  ASSERT_EQ(r.code, 0) << r.err;
  std::istringstream lines(r.out);
  std::string header, first;
  std::getline(lines, header);
  std::getline(lines, first);
  EXPECT_EQ(header,
            "Bolum,SabitKiymet,Tarih,IlkDeger,DOrani,DTutar,DAmortisman,DBirikmisAmortisman,"
            "NetDegerArtisi,AmortismanOrani,AmortismanTutari,BirikmisAmortisman,KasaDegeri");
  // 10000 at 20 percent gives 2000 a year: accumulated 2000 and book value 8000 after the first
  // year.
  EXPECT_EQ(first, "01,100,2004-12-31,10000,0,0,0,0,0,20,2000,2000,8000");
  // After 8000 in four years, 2008 takes 1999 rather than 2000, so accumulated stops at 9999 and
  // book value 1 remains.
  EXPECT_NE(r.out.find("01,100,2008-12-31,10000,0,0,0,0,0,20,1999,9999,1\n"), std::string::npos);
  // Card 01/101 has Hesap_Sekli 1 and shows rate 40, twice its 20; its last year takes 1295 to
  // reach the same 9999.
  EXPECT_NE(r.out.find("01,101,2008-12-31,10000,0,0,0,0,0,40,1295,9999,1\n"), std::string::npos);
  // The 10 percent revaluation lifts 10000 to 11000 and prior accumulated 2000 by 200, so
  // NetDegerArtisi is 1000 - 200 = 800; after this year's 2000 the accumulated 4000 becomes 4400,
  // and 11000 - 4400 = 6600.
  EXPECT_NE(r.out.find("02,200,2005-12-31,10000,10,11000,2200,4400,800,20,2000,4000,6600\n"),
            std::string::npos);

  r = cli({"ledger", "export", "--company", "ORNEKAS", "--asset", "02/200"}, false);
  // With --asset only the chosen card's rows are exported.
  EXPECT_EQ(r.out.find("01,100"), std::string::npos);

  const CliRun exported = cli({"asset", "export", "--company", "ORNEKAS"}, false);
  ASSERT_EQ(exported.code, 0) << exported.err;
  // The two-line note stays quoted in the export, so it can be read back as one field.
  EXPECT_NE(exported.out.find("\"iki\nsatır\""), std::string::npos);
  r = cli({"asset", "import", "--company", "IKINCI", file("again.csv", exported.out)});
  ASSERT_EQ(r.code, 0) << r.err;
  // The same cards; the stamps are the second import's own.
  EXPECT_EQ(withoutStamps(cli({"asset", "export", "--company", "IKINCI"}, false).out),
            withoutStamps(exported.out));
}

// The Excel form starts with a UTF-8 byte order mark, uses semicolons, day.month.year dates and
// decimal commas, and imports back to the same cards.
TEST_P(CliLedger, ExcelExportReadBackGivesTheSameCards) {
  ASSERT_EQ(cli({"asset", "import", "--company", "ORNEKAS", file("cards.csv", kCards)}).code, 0);
  const CliRun excel = cli({"asset", "export", "--company", "ORNEKAS", "--excel"}, false);
  ASSERT_EQ(excel.code, 0) << excel.err;
  EXPECT_EQ(excel.out.rfind("\xEF\xBB\xBF" "Bolum;SabitKiymet;Adi;", 0), 0u);
  EXPECT_NE(excel.out.find(";15.03.2004;10000,00;0;0,00;"), std::string::npos) << "amounts in kuruş";
  EXPECT_NE(excel.out.find(";düz, yıllık;"), std::string::npos);
  const CliRun r = cli({"asset", "import", "--company", "IKINCI", file("excel.csv", excel.out)});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(withoutStamps(cli({"asset", "export", "--company", "IKINCI"}, false).out),
            withoutStamps(cli({"asset", "export", "--company", "ORNEKAS"}, false).out));
  const CliRun ledger = cli({"ledger", "export", "--company", "ORNEKAS", "--excel"}, false);
  EXPECT_EQ(ledger.out.rfind("\xEF\xBB\xBF" "Bolum;SabitKiymet;Tarih;IlkDeger;", 0), 0u) << ledger.out;

  // Amounts of a card stored before amounts were rounded: in kuruş, without exponent or noise;
  // the rate keeps its digits. The file for programs writes every digit, never an exponent.
  auto company = orv::db::Database::open(root_.companyFolder("ORNEKAS"));
  ASSERT_TRUE(company) << company.message();
  (*company)->exec("UPDATE Kart SET BirikmisAmortisman = 2406.3914999999997, DegerlenmisTutar = 500000, "
                   "NetDegerArtisi = -1.4551915228366852e-11, Amortisman_Orani = 33.33 WHERE SabitKiymet = '100'");
  const std::string noisy = cli({"asset", "export", "--company", "ORNEKAS", "--excel"}, false).out;
  EXPECT_NE(noisy.find(";33,33;"), std::string::npos) << noisy;
  // 2406.3914999999997 becomes 2406,39, and -1.455e-11 becomes 0,00 with no minus sign.
  for (const char* amount : {";2406,39;", ";500000,00;", ";0,00;"}) EXPECT_NE(noisy.find(amount), std::string::npos) << amount;
  for (const char* noise : {"e+", "e-", "99999", "00000000", "-0,00"}) EXPECT_EQ(noisy.find(noise), std::string::npos) << noise;
  // The plain export writes 500000 in full, not in exponent form.
  const std::string plain = cli({"asset", "export", "--company", "ORNEKAS"}, false).out;
  EXPECT_NE(plain.find(",500000,"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("e+"), std::string::npos) << plain;
}

// Rows are counted from the header as row 1: row 2's "1.000,50" is accepted, row 3's "1,234.5" is
// not a number, row 4 has no name, and row 6 repeats code 1.
TEST_P(CliLedger, DryRunListsThreeBadRowsAndWritesNothing) {
  const std::string bad =
      "Bolum;SabitKiymet;Adi;Alis_Tutari\n"
      "01;1;Masa;1.000,50\n"
      "01;2;Dolap;1,234.5\n"
      "01;3;;5\n"
      "01;4;Sehpa;5\n"
      "01;1;Kopya;5\n";
  const CliRun r = cli({"asset", "import", "--company", "ORNEKAS", "--dry-run", file("bad.csv", bad)});
  // The dry run fails with 1 when any row is bad and lists all three before the summary.
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err.rfind("Satır 3, Alis_Tutari: sayı değil", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("\nSatır 4, Adi: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\nSatır 6, SabitKiymet: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("3 sorun bulundu; hiçbir şey kaydedilmedi."), std::string::npos) << r.err;
  const CliRun exported = cli({"asset", "export", "--company", "ORNEKAS"}, false);
  // Only the header line, so the dry run stored none of the good rows either.
  EXPECT_EQ(std::count(exported.out.begin(), exported.out.end(), '\n'), 1);  // the header only

  const CliRun good = cli({"asset", "import", "--company", "ORNEKAS", "--dry-run", file("good.csv", kCards)});
  EXPECT_EQ(good.code, 0) << good.err;
  EXPECT_EQ(good.out, "Deneme: 3 kart okundu, sorun yok; hiçbir şey kaydedilmedi.\n");
  // An unaccepted --encoding value is a usage error, code 2.
  EXPECT_EQ(cli({"asset", "import", "--company", "ORNEKAS", "--encoding", "latin1", "x.csv"}).code, 2);
}

// An export whose reader stops reading must not keep writers out: the import runs to its end
// while the export waits on a full pipe.
TEST_P(CliLedger, AStalledExportDoesNotBlockAnImport) {
  {
    // 400 cards with 10 ledger rows each, 4000 rows in one transaction, giving the export enough
    // output to fill the pipe.
    orv::Session s = root_.session("ORNEKAS");
    orv::db::KartRepository repo(*s.companyDb);
    orv::db::Transaction tx(*s.companyDb);
    for (int c = 0; c < 400; ++c) {
      orv::db::KartRow k;
      k.Bolum = "09";
      k.SabitKiymet = std::to_string(1000 + c);
      k.Adi = "Kart";
      const long long ulas = repo.insert(k);
      for (int y = 0; y < 10; ++y) {
        orv::db::LedgerRow row;
        row.UlasKart = ulas;
        row.Tarih = orv::Date::fromYMD(2000 + y, 12, 31);
        row.IlkDeger = 1234.5;
        repo.insertLedgerRow(row);
      }
    }
    tx.commit();
  }
  // The exporter is read only for its header and then left alone, so its output pipe fills and it
  // blocks.
  orv::test::BackgroundProcess exporter(
      {ORVDEMIRBAS_CLI_PATH, "--root", root_.root(), "ledger", "export", "--company", "ORNEKAS"});
  ASSERT_TRUE(exporter.started());
  EXPECT_EQ(exporter.readLine().rfind("Bolum,", 0), 0u);
  std::this_thread::sleep_for(std::chrono::seconds(1));  // the pipe fills; the export waits
  // The import must finish with code 0 while the blocked export is still running.
  const CliRun r = cli({"asset", "import", "--company", "ORNEKAS", file("cards.csv", kCards)});
  EXPECT_EQ(r.code, 0) << r.err;
  // Starts at 1 for the header already read: 4000 rows plus the header gives 4001.
  int lines = 1;
  while (!exporter.readLine(std::chrono::seconds(5)).empty()) ++lines;
  EXPECT_EQ(lines, 4001);
}

TEST_P(CliLedger, FaultyImportNamesLineAndFieldAndSavesNothing) {
  struct Case {
    std::string text;
    std::string want;
  };
  // Month 13, a repeated code on row 4, "evet" where a flag is expected, a name of one space, and
  // an unknown column reported on the header row.
  const Case cases[] = {
      {"Bolum,SabitKiymet,Adi,Alis_Tarihi\n01,1,A,2004-01-01\n01,2,B,2004-13-01\n",
       "Satır 3, Alis_Tarihi"},
      {"Bolum,SabitKiymet,Adi,Alis_Tutari\n01,1,A,10\n01,2,B,1\n01,1,C,5\n",
       "Satır 4, SabitKiymet"},
      {"Bolum,SabitKiymet,Adi,Degerlendirilir\n01,1,A,evet\n", "Satır 2, Degerlendirilir"},
      {"Bolum,SabitKiymet,Adi\n01,1,\" \"\n", "Satır 2, Adi"},
      {"Bolum,SabitKiymet,Adi,Renk\n", "Satır 1, Renk"},
  };
  for (const auto& c : cases) {
    const CliRun r = cli({"asset", "import", "--company", "ORNEKAS", file("bad.csv", c.text)});
    EXPECT_EQ(r.code, 1);
    // stderr must start with the row and field of the fault.
    EXPECT_EQ(r.err.rfind(c.want, 0), 0u) << r.err;
  }
  const CliRun exported = cli({"asset", "export", "--company", "ORNEKAS"}, false);
  // All five files were refused whole, so the company still has no cards.
  EXPECT_EQ(std::count(exported.out.begin(), exported.out.end(), '\n'), 1);  // the header only
}

TEST_P(CliLedger, ExtendNeedsALoginAndAChoiceOfAssets) {
  // Without --user the extend is refused; the exact code is not checked.
  EXPECT_NE(cli({"ledger", "extend", "--company", "ORNEKAS", "--all"}, false).code, 0);
  // Neither --all nor --asset given: usage error, code 2.
  EXPECT_EQ(cli({"ledger", "extend", "--company", "ORNEKAS"}).code, 2);
  const CliRun r = cli({"ledger", "extend", "--company", "ORNEKAS", "--asset", "09/999"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("bulunamadı"), std::string::npos);
}

TEST_P(CliLedger, BulkRunApprovalAndMaintenance) {
  ASSERT_EQ(cli({"asset", "import", "--company", "ORNEKAS", file("cards.csv", kCards)}).code, 0);
  // The department range 01:01 with period 0 picks the two cards of department 01.
  CliRun r = cli({"ledger", "run", "--company", "ORNEKAS", "--date", "2004-12-31", "--department",
                  "01:01", "--period", "0"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "1=01 100 Kodlu Sabit Kıymet için Hesaplama Yapıldı.\n"
            "1=01 101 Kodlu Sabit Kıymet için Hesaplama Yapıldı.\n"
            "2 hesaplandı, 0 tam amortismana ulaştı, 0 tarihi uyumsuz, 0 uygun değil.\n");
  // The card was last computed for 2004, so a 2006 run without --catch-up is refused as not
  // matching; --catch-up then computes it.
  r = cli({"ledger", "run", "--company", "ORNEKAS", "--date", "2006-12-31", "--code", "100:100"});
  EXPECT_EQ(r.out.rfind("2=01 100 Kodlu Sabit Kıymet için Hesaplama Tarihi Uyumlu Değil!\n", 0), 0u)
      << r.out;
  r = cli({"ledger", "run", "--company", "ORNEKAS", "--date", "2006-12-31", "--code", "100:100",
           "--catch-up"});
  EXPECT_EQ(r.out.rfind("1=01 100 Kodlu Sabit Kıymet için Hesaplama Yapıldı.\n", 0), 0u) << r.out;

  // Once 2006 is approved, runs for that date and earlier are refused with code 1.
  r = cli({"period", "approve", "--company", "ORNEKAS", "--date", "2006-12-31"});
  ASSERT_EQ(r.code, 0) << r.err;
  r = cli({"ledger", "run", "--company", "ORNEKAS", "--date", "2006-12-31"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("2006 Tarihi ve Öncesi İçin İşlem Yapamazsınız!"), std::string::npos) << r.err;
  EXPECT_EQ(cli({"ledger", "run", "--company", "ORNEKAS", "--date", "2006-12-31", "--method", "7"})
                .code,
            1);

  r = cli({"maintain", "links", "--company", "ORNEKAS"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "---------------  İnceleme İşlemi Bitti  ------------------\n");
  r = cli({"maintain", "ledgers", "--company", "ORNEKAS"});
  EXPECT_EQ(r.out, "3 kart güncellendi.\n");
  // "--delete" is refused as a usage error, code 2.
  EXPECT_EQ(cli({"maintain", "counts", "--delete", "--company", "ORNEKAS"}).code, 2);
}

// A run killed part way must leave each card either untouched, with no ledger rows and no last
// date, or fully saved with one row and 2004-12-31.
TEST_P(CliLedger, AKilledRunLeavesEveryCardBeforeOrAfterItsSave) {
  std::string csv = "Bolum,SabitKiymet,Adi,Alis_Tarihi,Alis_Tutari,Amortisman_Orani\n";
  for (int i = 0; i < 400; ++i) csv += "01," + std::to_string(1000 + i) + ",K,2004-03-15,1000,20\n";
  ASSERT_EQ(cli({"asset", "import", "--company", "ORNEKAS", file("many.csv", csv)}).code, 0);
  {
    orv::test::BackgroundProcess run({ORVDEMIRBAS_CLI_PATH, "--root", root_.root(), "--user", "ali",
                                      "ledger", "run", "--company", "ORNEKAS", "--date",
                                      "2004-12-31"});
    ASSERT_TRUE(run.started());
    // The test expects each printed line to stand for a saved card, so at least 20 cards must be
    // stored.
    for (int i = 0; i < 20; ++i) ASSERT_FALSE(run.readLine().empty());
    run.stop();  // killed in the middle of the run
  }
  orv::Session s = root_.session("ORNEKAS");
  orv::db::KartRepository repo(*s.companyDb);
  int stored = 0;
  // A slice of 1000 starting at 0 covers all 400 cards.
  for (const auto& k : repo.nextSlice(0, 1000)) {
    const size_t rows = repo.ledgerOf(k.Ulas).size();
    if (rows == 0) {
      EXPECT_TRUE(k.SonIslemTarihi.isNull()) << k.SabitKiymet;
    } else {
      EXPECT_EQ(rows, 1u) << k.SabitKiymet;
      EXPECT_EQ(k.SonIslemTarihi, orv::Date::fromYMD(2004, 12, 31)) << k.SabitKiymet;
      ++stored;
    }
  }
  EXPECT_GE(stored, 20);
}

TEST_P(CliLedger, MessagesPrintTheirLineBreaksAsLineEnds) {
  // setEnv changes the whole test process, so the right password is put back before any further
  // cli() call.
  setEnv("ORVDEMIRBAS_PASSWORD", "yanlış");
  const CliRun r = cli({"ledger", "extend", "--company", "ORNEKAS", "--all"});
  setEnv("ORVDEMIRBAS_PASSWORD", "gizli");
  EXPECT_EQ(r.code, 1);
  // The message's line break comes out as a real line end on stderr.
  EXPECT_EQ(r.err, "Hatalı şifre girişi !...\nLütfen tekrar deneyiniz..\n");
}

INSTANTIATE_TEST_SUITE_P(Both, CliLedger, ::testing::Values(orv::db::Engine::SQLite, orv::db::Engine::PostgreSQL),
                         [](const auto& info) { return orv::test::engineName(info.param); });
