// "company create", "company set" and "company list" through the real orvdemirbas-cli on both
// engines, and work on the new company afterwards (its activation holds its marker).
#include <gtest/gtest.h>

#include "companies/companies.h"
#include "fixtures/data_root.h"
#include "fixtures/process.h"

using namespace orv;

#ifdef ORVDEMIRBAS_CLI_PATH

namespace {

// Runs the CLI as a child process against a fresh data root for each engine. The config and
// ORVAN_HOME variables point next to that root, so the child reads only the test's own files. Each
// test creates company ABC first and then checks what later commands see. Tests are skipped when
// the engine is unavailable, and on Windows.
class CliCompany : public ::testing::TestWithParam<db::Engine> {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(data);
#ifdef _WIN32
    GTEST_SKIP() << "child processes are started on POSIX only";
#endif
  }
  test::ProcessResult cli(std::vector<std::string> words) {
    // Puts the program path and --root before the caller's words, so every command runs against
    // this test's data root.
    words.insert(words.begin(), {ORVDEMIRBAS_CLI_PATH, "--root", data.root()});
    return test::runProcess(words, {}, {{"ORVDEMIRBAS_CONFIG", data.parent() + "/config"},
                                        {"ORVAN_HOME", data.parent() + "/ORVAN.WIN"}});
  }

  // Built from the test parameter, so each instance gets its own root on its own engine.
  test::TempDataRoot data{GetParam()};
};

}  // namespace

TEST_P(CliCompany, ACreatedCompanyIsSavedAgainListedAndWorkedOn) {
  auto r = cli({"company", "create", "ABC", "Unvan=Abc Ltd"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "Firma bilgileri oluşturuldu.\n");
  EXPECT_TRUE(companies::isCompleteCompanyFolder(data.companyFolder("ABC")));
  r = cli({"company", "set", "ABC", "Unvan=Yeni Ltd"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "Firma bilgileri saklandı...\n");
  r = cli({"company", "list"});
  // The ABC row must carry the title given by "company set", not the one given at create.
  EXPECT_NE(r.out.find("ABC       ABC                     Yeni Ltd"), std::string::npos) << r.out;
  r = cli({"param", "set", "Tarih Ayıracı", "/", "--company", "ABC"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The parameter set on the new company is read back by a separate process, so it was saved.
  EXPECT_EQ(cli({"param", "get", "Tarih Ayıracı", "--company", "ABC"}).out, "/\n");
}

TEST_P(CliCompany, ASecondCreateOfTheNameIsRefusedAndChangesNothing) {
  ASSERT_EQ(cli({"company", "create", "ABC", "Unvan=Abc Ltd"}).exitCode, 0);
  // Lowercase "abc" is refused as the same name as ABC, so the name check ignores case.
  const auto r = cli({"company", "create", "abc", "Unvan=Başka"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Bu İsimde Bir Firma Mevcut!"), std::string::npos) << r.err;
  // The first company's title "Abc Ltd" is still listed, so the refused create overwrote nothing.
  EXPECT_NE(cli({"company", "list"}).out.find("Abc Ltd"), std::string::npos);
  EXPECT_TRUE(companies::isCompleteCompanyFolder(data.companyFolder("ABC")));
}

INSTANTIATE_TEST_SUITE_P(Both, CliCompany, ::testing::Values(db::Engine::SQLite, db::Engine::PostgreSQL),
                         [](const auto& info) { return test::engineName(info.param); });

#endif
