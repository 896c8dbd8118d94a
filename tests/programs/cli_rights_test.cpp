// orvdemirbas-cli with --user checks the screen's rights; without --user a command is an
// administration command. The data files it makes give no access to other local users.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "data/parameters.h"
#include "data/rows.h"
#include "fixtures/data_root.h"
#include "fixtures/process.h"
#include "users/login.h"
#include "users/user_admin.h"

#ifdef ORVDEMIRBAS_CLI_PATH

using namespace orv;

namespace {

const char* kActiveYear = "Amortisman Hesaplama Aktif Yılı";

// Each test gets a fresh TempDataRoot for the engine in GetParam(). SetUp gives it company ABC, a
// user VELI with password "gizli", the shared active-year parameter set to 2012, and one card
// 01/100. Rights are given only by the tests themselves.
class CliRights : public ::testing::TestWithParam<orv::db::Engine> {
 protected:
  void SetUp() override {
    // Skips before any data is touched when the parameterised engine is not available.
    ORV_SKIP_WITHOUT_ENGINE(data);
#ifdef _WIN32
    GTEST_SKIP() << "child processes are started on POSIX only";
#endif
    data.addCompany("ABC");
    // The root is opened only for the duration of SetUp, so the later child processes run against
    // a database that the test no longer writes to.
    auto root = data.openRoot();
    ASSERT_TRUE(users::addUser(*root, {"VELI", "Veli", "gizli"}));
    auto params = db::Database::open(data.sharedParameterFolder(), db::Database::Mode::MustExist);
    ASSERT_TRUE(db::storeParameter(**params, kActiveYear, "2012"));
    auto company = db::Database::open(data.companyFolder("ABC"), db::Database::Mode::MustExist);
    // The card bought on 2004-03-15 for 10000 at a 20% rate is what "ledger extend" works on
    // later; the ledger test expects 5 periods to be added to it.
    auto card = db::insertRow(**company, db::table("Kart"),
                              db::Row{{"Bolum", std::string("01")}, {"SabitKiymet", std::string("100")},
                                      {"Adi", std::string("Masa")}, {"Alis_Tarihi", *Date::fromIso("2004-03-15")},
                                      {"Alis_Tutari", 10000.0}, {"Amortisman_Orani", 20.0}});
    ASSERT_TRUE(card.isOk()) << card.message();
  }
  // Gives VELI more right codes through the root database. The tests rely on grants adding up,
  // which is why code 50 has to be revoked explicitly after 500 is granted.
  void grant(std::vector<int> codes) {
    auto root = data.openRoot();
    ASSERT_TRUE(users::grantRights(*root, "VELI", codes));
  }
  // Runs the real program against this root. With asVeli the command runs as VELI and its right is
  // checked; without it the command is an administration command. The password comes through
  // users::kPasswordVariable, and the config folder is kept beside the root.
  test::ProcessResult cli(std::vector<std::string> words, bool asVeli = true) {
    std::vector<std::string> argv{ORVDEMIRBAS_CLI_PATH, "--root", data.root()};
    if (asVeli) argv.insert(argv.end(), {"--user", "VELI"});
    argv.insert(argv.end(), words.begin(), words.end());
    return test::runProcess(argv, {}, {{users::kPasswordVariable, "gizli"},
                                       {"ORVDEMIRBAS_CONFIG", data.parent() + "/config"}});
  }
  // Reads the stored value straight from the shared parameter database, with "" if it is missing.
  // This lets a test see whether a refused command still wrote anything.
  std::string activeYear() {
    auto params = db::Database::open(data.sharedParameterFolder(), db::Database::Mode::MustExist);
    return db::readParameter(**params, kActiveYear, "");
  }

  test::TempDataRoot data{GetParam()};
};

// The sequence is: no rights gives exit 1 with exactly kNoRightText and a newline, and the value
// stays 2012. Right 60 is still refused. Right 2010 lets the value become 2020.
TEST_P(CliRights, ParamSetChecksTheParameterScreensRight) {
  const std::vector<std::string> set{"param", "set", kActiveYear, "2020"};
  auto r = cli(set);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, std::string(users::kNoRightText) + "\n");
  EXPECT_EQ(activeYear(), "2012");
  grant({60});  // the main window's year box is not the parameter screen
  EXPECT_EQ(cli(set).exitCode, 1);
  grant({2010});
  r = cli(set);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(activeYear(), "2020");
  // Runs without --user, so no right is checked; this also puts the value back to 2012.
  EXPECT_EQ(cli({"param", "set", kActiveYear, "2012"}, /*asVeli=*/false).exitCode, 0);  // administration
}

TEST_P(CliRights, ParamSetRefusesAnActiveYearOutsideItsRange) {
  // All three runs are administration commands, so only the range check can refuse them. 1899 and
  // 2501 lie just outside 1900 to 2500, and "yirmi" is not a number at all.
  for (const char* year : {"1899", "2501", "yirmi"}) {
    const auto r = cli({"param", "set", kActiveYear, year}, false);
    EXPECT_EQ(r.exitCode, 1) << year;
    EXPECT_NE(r.err.find("1900 ile 2500 arasında bir yıl"), std::string::npos) << r.err;
  }
  EXPECT_EQ(activeYear(), "2012");
}

TEST_P(CliRights, PrinterDefinitionsNeedTheirOwnRight) {
  {
    auto params = db::Database::open(data.sharedParameterFolder(), db::Database::Mode::MustExist);
    // Stores a printer definition titled "Epson" in the printers group. "param set Epson" then
    // needs right 2013, and the 2010 granted before it is not enough.
    ASSERT_TRUE(db::insertRow(**params, db::table("paramalt"),
                              db::Row{{"UlasParamTop", static_cast<long long>(db::kGroupPrinters)},
                                      {"Kod", std::string("EP")}, {"Baslik", std::string("Epson")},
                                      {"Deger1", std::string("1Epson@")}}));
  }
  grant({2010});
  EXPECT_EQ(cli({"param", "set", "Epson", "0Epson@"}).exitCode, 1);
  grant({2013});
  EXPECT_EQ(cli({"param", "set", "Epson", "0Epson@"}).exitCode, 0);
}

// Grant 50 alone: --all is refused before any card is printed. Then grant 500 and revoke 50: the
// one-card command is refused, and --all runs but skips the card and exits 1. Grant 50 again: the
// one-card run adds 5 periods.
TEST_P(CliRights, LedgerExtendOverAllCardsNeedsTheBulkRunsRightAndOneCardTheLedgersRight) {
  const std::vector<std::string> all{"ledger", "extend", "--company", "ABC", "--all"};
  const std::vector<std::string> one{"ledger", "extend", "--company", "ABC", "--asset", "01/100"};
  grant({50});
  auto r = cli(all);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(users::kNoRightText), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");  // refused before any card
  grant({500});
  {
    auto root = data.openRoot();
    ASSERT_TRUE(users::revokeRights(*root, "VELI", {50}));
  }
  EXPECT_EQ(cli(one).exitCode, 1);
  r = cli(all);  // the run goes, but the card may not be changed without 50
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("1 kart, amortisman tablosunu değiştirme yetkisi (50) olmadığı için atlandı."),
            std::string::npos) << r.err;
  grant({50});
  r = cli(one);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("01/100: 5 dönem eklendi"), std::string::npos) << r.out;
}

TEST_P(CliRights, HelpSaysWhichCommandsAreAdministrationAndWhichRightsTheOthersCheck) {
  const auto r = cli({"--help"}, false);
  ASSERT_EQ(r.exitCode, 0);
  // Finds the line "  usage" and steps past two newlines to reach the third line of that entry.
  // When the usage is missing it returns text that cannot contain the expected note, so the check
  // fails.
  const auto noteOf = [&](const std::string& usage) {  // the third line of the command's entry
    size_t at = r.out.find("  " + usage + "\n");
    if (at == std::string::npos) return std::string("(yok) ") + usage;
    // The first find leaves `at` just after the usage line; the second leaves it at the start of
    // the third line.
    for (int line = 0; line < 2; ++line) at = r.out.find('\n', at) + 1;
    return r.out.substr(at, r.out.find('\n', at) - at);
  };
  EXPECT_NE(noteOf("init [--root KLASÖR]").find("Yönetim komutu"), std::string::npos);
  EXPECT_NE(noteOf("param set BAŞLIK DEĞER [--company FİRMA]").find("yetki 2010"), std::string::npos);
  EXPECT_NE(noteOf("ledger extend --company FİRMA (--asset BÖLÜM/KOD | --all)").find("500 (--all)"),
            std::string::npos);
}

// Every file and folder below the temporary folder, with the bits other users would have.
std::vector<std::string> openToOthers(const std::filesystem::path& top) {
  // Collects paths that have any read, write or execute bit for others.
  std::vector<std::string> open;
  for (const auto& e : std::filesystem::recursive_directory_iterator(top)) {
    struct stat st {};
    // lstat checks a symbolic link's own mode rather than its target's. Entries that cannot be
    // stat'ed are left out.
    if (::lstat(e.path().c_str(), &st) == 0 && (st.st_mode & S_IRWXO)) open.push_back(e.path().string());
  }
  return open;
}

TEST(CliFiles, DataFilesAndFoldersGiveNoAccessToOtherLocalUsers) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX modes";
#endif
  test::TempDir dir;
  // Child processes inherit the umask, so the CLI's files would be readable by all unless the
  // program itself restricts their modes.
  const mode_t before = ::umask(022);  // a usual setting that opens files for reading to all
  const std::string root = dir.str() + "/DATA";
  const std::map<std::string, std::string> env{{"ORVDEMIRBAS_CONFIG", dir.str() + "/config"},
                                               {"ORVAN_HOME", dir.str() + "/home"}};
  EXPECT_EQ(test::runProcess({ORVDEMIRBAS_CLI_PATH, "--root", root, "init"}, {}, env).exitCode, 0);
  EXPECT_EQ(test::runProcess({ORVDEMIRBAS_CLI_PATH, "--root", root, "company", "create", "ABC"}, {}, env).exitCode, 0);
  ::umask(before);
  std::filesystem::permissions(dir.path(), std::filesystem::perms::others_all,
                               std::filesystem::perm_options::remove);  // the test's own folder
  EXPECT_EQ(openToOthers(dir.path()), std::vector<std::string>{});
  // The company database lies at dir/ABC, beside DATA. This confirms the scan above covered a real
  // data file.
  EXPECT_TRUE(std::filesystem::exists(dir.str() + "/ABC/tables.db"));
}

}  // namespace

// Every CliRights test runs once on SQLite and once on PostgreSQL, named by engineName.
INSTANTIATE_TEST_SUITE_P(Both, CliRights, ::testing::Values(orv::db::Engine::SQLite, orv::db::Engine::PostgreSQL),
                         [](const auto& info) { return orv::test::engineName(info.param); });

#endif
