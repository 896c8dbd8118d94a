// "code list|add|remove" and "printer list|set" through the real orvdemirbas-cli.
#include <gtest/gtest.h>

#include "data/rows.h"
#include "fixtures/data_root.h"
#include "fixtures/process.h"
#include "users/login.h"
#include "users/user_admin.h"

#ifdef ORVDEMIRBAS_CLI_PATH

using namespace orv;

namespace {

// Runs the CLI as a child process against a data root holding company ABC and an ordinary user
// VELI. The password and config location are passed through the child's environment. Commands run
// without --user unless asVeli is set, so one test can compare a limited login with the default.
// Some tests write rows straight into the company or shared parameter database before calling the
// CLI, then check what the program lists or refuses.
class CliDefinitions : public ::testing::TestWithParam<orv::db::Engine> {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(data);
#ifdef _WIN32
    GTEST_SKIP() << "child processes are started on POSIX only";
#endif
    data.addCompany("ABC");
    auto root = data.openRoot();
    ASSERT_TRUE(users::addUser(*root, {"VELI", "Veli", "gizli"}));
  }
  test::ProcessResult cli(std::vector<std::string> words, bool asVeli = false) {
    std::vector<std::string> argv{ORVDEMIRBAS_CLI_PATH, "--root", data.root()};
    // --user is added only for VELI. Every other call runs with no login option.
    if (asVeli) argv.insert(argv.end(), {"--user", "VELI"});
    argv.insert(argv.end(), words.begin(), words.end());
    return test::runProcess(argv, {}, {{users::kPasswordVariable, "gizli"},
                                       {"ORVDEMIRBAS_CONFIG", data.parent() + "/config"}});
  }
  test::TempDataRoot data{GetParam()};
};

}  // namespace

TEST_P(CliDefinitions, CodeValuesAreAddedChangedListedAndRemoved) {
  ASSERT_EQ(cli({"code", "add", "--company", "ABC", "001", "10", "--text", "Muhasebe"}).exitCode, 0);
  ASSERT_EQ(cli({"code", "add", "--company", "ABC", "001", "20", "--text", "Üretim"}).exitCode, 0);
  // Adding an existing value with --text changes its text instead of failing.
  const auto changed = cli({"code", "add", "--company", "ABC", "001", "10", "--text", "Mali İşler"});
  EXPECT_EQ(changed.out, "Kod değeri değiştirildi: 10\n");
  // Without --text, repeating an existing value is refused with exit code 1.
  const auto again = cli({"code", "add", "--company", "ABC", "001", "10"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("zaten var"), std::string::npos) << again.err;
  ASSERT_EQ(cli({"code", "remove", "--company", "ABC", "001", "20"}).exitCode, 0);
  const auto list = cli({"code", "list", "--company", "ABC", "001"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  // The list opens with the header line of code 001, then shows only the remaining value 10 with
  // its changed text.
  EXPECT_EQ(list.out, "001=Bölüm Kodları\n10=Mali İşler\n");
}

TEST_P(CliDefinitions, ACodeCardsUseIsNotRemoved) {
  ASSERT_EQ(cli({"code", "add", "--company", "ABC", "001", "10"}).exitCode, 0);
  auto company = db::Database::open(data.companyFolder("ABC"), db::Database::Mode::MustExist);
  // A card whose Bolum is 10 now uses the value, which must block its removal.
  ASSERT_TRUE(db::insertRow(**company, db::table("Kart"),
                            db::Row{{"Bolum", std::string("10")}, {"SabitKiymet", std::string("1")}}));
  const auto removed = cli({"code", "remove", "--company", "ABC", "001", "10"});
  EXPECT_EQ(removed.exitCode, 1);
  EXPECT_NE(removed.err.find("kartında kullanılıyor"), std::string::npos) << removed.err;
  // Value 10 is still there with empty text, since it was added without --text.
  EXPECT_EQ(cli({"code", "list", "--company", "ABC", "001"}).out, "001=Bölüm Kodları\n10=\n");
}

TEST_P(CliDefinitions, CodeCommandsRefuseBadInputWithAMessage) {
  // Six characters, one over the five the code field allows.
  const auto tooLong = cli({"code", "add", "--company", "ABC", "001", "123456"});
  EXPECT_EQ(tooLong.exitCode, 1);
  EXPECT_NE(tooLong.err.find("Kodu alanı en çok 5 karakter"), std::string::npos) << tooLong.err;
  const auto noHeader = cli({"code", "list", "--company", "ABC", "077"});
  EXPECT_EQ(noHeader.exitCode, 1);
  EXPECT_NE(noHeader.err.find("Kod tanımı bulunamadı: 077"), std::string::npos);
  // A remove with no value is a usage error, exit code 2.
  EXPECT_EQ(cli({"code", "remove", "--company", "ABC", "001"}).exitCode, 2);
}

TEST_P(CliDefinitions, ChangingCodesWithALoginNeedsTheRightsOfTheScreen) {
  {
    auto root = data.openRoot();
    // With only right 2030 granted, VELI can list codes but is refused when adding one.
    ASSERT_TRUE(users::grantRights(*root, "VELI", {2030}));
  }
  EXPECT_EQ(cli({"code", "list", "--company", "ABC", "001"}, true).exitCode, 0);
  const auto refused = cli({"code", "add", "--company", "ABC", "001", "10"}, true);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("Yetkili Değilsiniz"), std::string::npos) << refused.err;
}

TEST_P(CliDefinitions, PrinterSetMakesOneCurrentAndAssignsUsers) {
  auto params = db::Database::open(data.sharedParameterFolder(), db::Database::Mode::MustExist);
  // Two printer rows, Epson coded 001 and Oki coded 002, inserted straight into paramalt before
  // the CLI sees them.
  for (const char* name : {"Epson", "Oki"})
    ASSERT_TRUE(db::insertRow(**params, db::table("paramalt"),
                              db::Row{{"UlasParamTop", 2LL}, {"Kod", std::string(name) == "Epson" ? "001" : "002"},
                                      {"Baslik", std::string(name)}, {"Deger1", std::string("1@")}}));
  const auto set = cli({"printer", "set", "002", "--current", "--users", "VELI,ali", "--item", "Reset=27;64;",
                        "--printer", "LX300"});
  ASSERT_EQ(set.exitCode, 0) << set.err;
  const auto list = cli({"printer", "list"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  // Tab-separated: code, active mark, name, printer, users. The users are uppercased with Turkish
  // rules, so ali becomes ALİ, and each user ends with ';'. Only 002 is active.
  EXPECT_EQ(list.out, "001\t-\tEpson\t\t\n002\tAKTİF\tOki\tLX300\tVELI;ALİ;\n");
  // The error names the item "Reset:" and the "@" in its value.
  const auto bad = cli({"printer", "set", "001", "--item", "Reset:=27;@"});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("\"Reset:\" içinde \"@\""), std::string::npos) << bad.err;
  // An unknown printer code is refused.
  EXPECT_EQ(cli({"printer", "set", "009"}).exitCode, 1);
}

INSTANTIATE_TEST_SUITE_P(Both, CliDefinitions, ::testing::Values(orv::db::Engine::SQLite, orv::db::Engine::PostgreSQL),
                         [](const auto& info) { return orv::test::engineName(info.param); });

#endif
