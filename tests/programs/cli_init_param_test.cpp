// "init", "param get", "param set" and "--help" through the real orvdemirbas-cli.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/data_root.h"
#include "data/aliases.h"
#include "data/parameters.h"
#include "fixtures/data_root.h"
#include "fixtures/process.h"
#include "fixtures/temp_dir.h"

using namespace orv;

#ifdef ORVDEMIRBAS_CLI_PATH

namespace {

// Each test runs once per engine from INSTANTIATE_TEST_SUITE_P, and every child gets
// ORVDEMIRBAS_CONFIG and ORVAN_HOME inside the temporary folder, so config, aliases and the
// program home are the test's own.
class CliInitParam : public ::testing::TestWithParam<db::Engine> {
 protected:
  // The skips come before root is set, so a skipped test never picks a place for its data root.
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "child processes are started on POSIX only";
TEST_P(CliInitParam, UserOptionLogsInWithThePasswordFromTheEnvironmentOrStdin) {
  ASSERT_EQ(cli({"init"}).exitCode, 0);
  ASSERT_EQ(test::runProcess({ORVDEMIRBAS_CLI_PATH, "--root", root, "user", "add", "AYSE", "--full-name", "Ayşe"},
                             "gizli\n", env()).exitCode, 0);
  ASSERT_EQ(cli({"user", "grant", "AYSE", "2010"}).exitCode, 0);  // the parameter screen's right
  const std::vector<std::string> get = {ORVDEMIRBAS_CLI_PATH, "--root", root, "--user", "AYSE",
                                        "param", "get", "Genel KDV Oranı"};
  auto withEnv = env();
  withEnv["ORVDEMIRBAS_PASSWORD"] = "yanlış";
  const auto wrong = test::runProcess(get, {}, withEnv);
  EXPECT_NE(wrong.exitCode, 0);
  EXPECT_NE(wrong.err.find("Hatalı şifre"), std::string::npos) << wrong.err;
  const auto right = test::runProcess(get, "gizli\n", env());
  EXPECT_EQ(right.exitCode, 0) << right.err;
  EXPECT_EQ(right.out, "18\n");
}

#endif
    ORV_SKIP_WITHOUT_ENGINE(folder);
    // For SQLite this is the temporary folder plus "/DATA"; for PostgreSQL the engine folder
    // decides where "DATA" lives.
    root = place("DATA");
  }
  // A folder of the test: in the temporary folder, or on the test server.
  std::string place(const std::string& name) const {
    // The same name gives two kinds of root, which is why the init messages and the missing-parent
    // test differ by engine.
    return GetParam() == db::Engine::PostgreSQL ? folder.sub(name) : dir.str() + "/" + name;
  }
  // The config folder here is the one whose aliases.ini the alias test rewrites; the child's home
  // is the same folder home() returns.
  std::map<std::string, std::string> env() const {
    return {{"ORVDEMIRBAS_CONFIG", dir.str() + "/config"}, {"ORVAN_HOME", home()}};
  }
  // Shared by env() and by the default-value test, so systemParameters reads the same home the
  // child process sees.
  std::string home() const { return dir.str() + "/ORVAN.WIN"; }
  // words is taken by value so the program path and "--root r" can be put in front of it; stdin
  // stays empty.
  test::ProcessResult run(std::vector<std::string> words, const std::string& r) {
    // The global --root option goes before the command word; the init test also checks the form
    // with --root after "init".
    words.insert(words.begin(), {ORVDEMIRBAS_CLI_PATH, "--root", r});
    return test::runProcess(words, {}, env());
  }
  // Runs against the root chosen in SetUp; tests that need another root call run() directly.
  test::ProcessResult cli(std::vector<std::string> words) { return run(std::move(words), root); }

  test::TempDir dir;
  // Built from GetParam() when the fixture is made, after dir because members are initialised in
  // declaration order.
  test::EngineFolder folder{GetParam()};
  // Empty until SetUp has passed both skip checks.
  std::string root;
};

}  // namespace

// After init, stdout names the new root, and each system parameter prints its default followed by
// one newline.
TEST_P(CliInitParam, InitThenEveryParameterReadsBackItsDefault) {
  const auto made = cli({"init"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  EXPECT_EQ(made.out, "Veri kökü oluşturuldu: " + root + "\n");
  ASSERT_TRUE(db::isDataRoot(root));
  // home() matches the child's ORVAN_HOME, so the expected titles and defaults come from the same
  // place the CLI reads.
  for (const auto& p : db::systemParameters(home())) {
    const auto got = cli({"param", "get", p.title});
    // ASSERT stops at the first title that cannot be read and names it in the message.
    ASSERT_EQ(got.exitCode, 0) << p.title << ": " << got.err;
    EXPECT_EQ(got.out, p.defaultValue + "\n") << p.title;
  }
}

// The value set to 20 differs from the default 18, so reading 20 after the second init shows the
// existing root was not rebuilt.
TEST_P(CliInitParam, InitTakesItsRootAfterTheCommandAndLeavesAnExistingRootAlone) {
  const auto first = test::runProcess({ORVDEMIRBAS_CLI_PATH, "init", "--root", root}, {}, env());
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(cli({"param", "set", "Genel KDV Oranı", "20"}).exitCode, 0);
  const auto again = cli({"init"});
  EXPECT_EQ(again.exitCode, 0);
  // The message says "address" for PostgreSQL and "folder" for SQLite; the rest of the line is the
  // same.
  const std::string where = GetParam() == db::Engine::PostgreSQL ? "Bu adreste" : "Bu klasörde";
  EXPECT_EQ(again.out, where + " zaten bir veri kökü var: " + root + ". Hiçbir şey değiştirilmedi.\n");
  EXPECT_EQ(cli({"param", "get", "Genel KDV Oranı"}).out, "20\n");
}

// Only the missing parent is named in the message, and the parent must still be absent afterwards,
// so init creates no folders on failure.
TEST_P(CliInitParam, InitUnderAMissingFolderFailsInTurkishAndWritesNothing) {
  if (GetParam() == db::Engine::PostgreSQL) GTEST_SKIP() << "a folder on the server has no parent to miss";
  // "yok" was never created under the temporary folder, so DATA has no parent.
  const auto r = run({"init"}, dir.str() + "/yok/DATA");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_EQ(r.err, "Veri kökünün üst klasörü bulunamadı: " + dir.str() + "/yok. Hiçbir şey yazılmadı.\n");
  EXPECT_FALSE(std::filesystem::exists(dir.str() + "/yok"));
}

// OZEL keeps its own parameters, ORTAK uses the shared ones; the set without --company writes the
// shared store.
TEST_P(CliInitParam, SetStoresInTheSharedOrTheCompanysOwnParameters) {
  test::TempDataRoot data{GetParam()};
  test::CompanySetup own;
  own.ownParameters = true;
  data.addCompany("OZEL", own);
  data.addCompany("ORTAK");
  // Runs against this test's own data root instead of the fixture root.
  auto p = [&](std::vector<std::string> w) { return run(std::move(w), data.root()); };
  ASSERT_EQ(p({"param", "set", "Tarih Ayıracı", "/", "--company", "OZEL"}).exitCode, 0);
  // Written after OZEL's value, so OZEL still reading "/" shows the shared write did not reach a
  // company with its own parameters.
  ASSERT_EQ(p({"param", "set", "Tarih Ayıracı", "."}).exitCode, 0);
  EXPECT_EQ(p({"param", "get", "Tarih Ayıracı", "--company", "OZEL"}).out, "/\n");
  EXPECT_EQ(p({"param", "get", "Tarih Ayıracı", "--company", "ORTAK"}).out, ".\n");
  // With no --company the shared value is read.
  EXPECT_EQ(p({"param", "get", "Tarih Ayıracı"}).out, ".\n");
}

TEST_P(CliInitParam, BadRequestsFailWithTurkishMessages) {
  ASSERT_EQ(cli({"init"}).exitCode, 0);
  struct Case {
    std::vector<std::string> words;
    std::string err;
  };
  // Each case pairs the words after --root with the exact stderr expected; the 241-character value
  // is one over the 240 limit of Deger1.
  const std::vector<Case> cases = {
      {{"param", "get", "Olmayan Başlık"}, "Parametre bulunamadı: Olmayan Başlık\n"},
      {{"param", "get", "Temp Path", "--company", "YOK"}, "Firma bulunamadı: YOK\n"},
      {{"param", "set", "Genel KDV Oranı", std::string(241, '9')},
       "paramalt tablosunun Deger1 alanı en çok 240 karakter alabilir (girilen: 241 karakter).\n"},
      {{"param", "get"}, "Kullanım: orvdemirbas-cli param get BAŞLIK [--company FİRMA]\n"},
      {{"param", "get", "X", "--company"}, "--company seçeneğinin değeri eksik.\n"},
      {{"yoket"}, "Bilinmeyen komut: yoket (komutların listesi için --help)\n"},
  };
  // Every case must fail with a non-zero code and exactly its message, with nothing else written
  // to stderr.
  for (const auto& c : cases) {
    const auto r = cli(c.words);
    EXPECT_NE(r.exitCode, 0) << c.words[0];
    EXPECT_EQ(r.err, c.err);
  }
  // 18 is the default, so the over-long value was refused before anything was stored.
  EXPECT_EQ(cli({"param", "get", "Genel KDV Oranı"}).out, "18\n");  // the refused set wrote nothing
  // "BOS" is never initialised, so opening it must fail with the data-root message.
  const auto noRoot = run({"param", "get", "Temp Path"}, place("BOS"));
  EXPECT_NE(noRoot.exitCode, 0);
  EXPECT_NE(noRoot.err.find("Veri kökü açılamadı"), std::string::npos) << noRoot.err;
}

TEST_P(CliInitParam, HelpListsEveryRegisteredCommand) {
  const auto r = test::runProcess({ORVDEMIRBAS_CLI_PATH, "--help"}, {}, env());
  ASSERT_EQ(r.exitCode, 0);
  for (const char* usage : {"init [--root KLASÖR]", "param get BAŞLIK [--company FİRMA]",
                            "param set BAŞLIK DEĞER [--company FİRMA]"})
    EXPECT_NE(r.out.find(usage), std::string::npos) << usage;
  // Running with no command at all ends with code 2; the ledger tests expect the same code for
  // other usage errors.
  const auto none = test::runProcess({ORVDEMIRBAS_CLI_PATH}, {}, env());
  EXPECT_EQ(none.exitCode, 2);
}

// With no --root the CLI takes its root from the alias store; the value is then read straight from
// the database, not through the CLI.
TEST_P(CliInitParam, WithoutRootTheAliasStoreDecides) {
  const std::string aliased = place("KOK");
  ASSERT_EQ(test::runProcess({ORVDEMIRBAS_CLI_PATH, "init", "--root", aliased}, {}, env()).exitCode, 0);
  // The same aliases.ini the child finds through ORVDEMIRBAS_CONFIG, pointed at the root just
  // made.
  AliasStore(dir.str() + "/config/aliases.ini").repoint(kRootAlias, aliased);
  ASSERT_EQ(test::runProcess({ORVDEMIRBAS_CLI_PATH, "param", "set", "Temp Path", "/x"}, {}, env()).exitCode, 0);
  // Finding "/x" in the shared parameter folder of the aliased root shows the alias, not any other
  // root, received the write.
  EXPECT_EQ(db::readParameter(*std::move(db::Database::open(db::sharedParameterFolder(aliased))).value(),
                              "Temp Path", ""),
            "/x");
}

TEST_P(CliInitParam, UserOptionLogsInWithThePasswordFromTheEnvironmentOrStdin) {
  ASSERT_EQ(cli({"init"}).exitCode, 0);
  // --root is written out here because cli() always sends an empty stdin, and the password is
  // given on stdin.
  ASSERT_EQ(test::runProcess({ORVDEMIRBAS_CLI_PATH, "--root", root, "user", "add", "AYSE", "--full-name", "Ayşe"},
                             "gizli\n", env()).exitCode, 0);
  ASSERT_EQ(cli({"user", "grant", "AYSE", "2010"}).exitCode, 0);  // the parameter screen's right
  const std::vector<std::string> get = {ORVDEMIRBAS_CLI_PATH, "--root", root, "--user", "AYSE",
                                        "param", "get", "Genel KDV Oranı"};
  auto withEnv = env();
  // With the password in the environment and nothing on stdin, a wrong password must fail with the
  // Turkish message.
  withEnv["ORVDEMIRBAS_PASSWORD"] = "yanlış";
  const auto wrong = test::runProcess(get, {}, withEnv);
  EXPECT_NE(wrong.exitCode, 0);
  EXPECT_NE(wrong.err.find("Hatalı şifre"), std::string::npos) << wrong.err;
  // env() has no ORVDEMIRBAS_PASSWORD, so the password "gizli" comes from stdin; the login then
  // succeeds and the default 18 is printed.
  const auto right = test::runProcess(get, "gizli\n", env());
  EXPECT_EQ(right.exitCode, 0) << right.err;
  EXPECT_EQ(right.out, "18\n");
}

// The lambda turns each engine into the test-name suffix, so both runs show up under separate
// names.
INSTANTIATE_TEST_SUITE_P(Both, CliInitParam, ::testing::Values(db::Engine::SQLite, db::Engine::PostgreSQL),
                         [](const auto& info) { return test::engineName(info.param); });

#endif
