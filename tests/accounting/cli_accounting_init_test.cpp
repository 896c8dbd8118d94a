// "accounting init" through the real orvdemirbas-cli on both engines: the installation made
// where --at names it (on a server beside the root's folders), the alias pointing at its
// Data folder, and the linked company reading the chart from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "data/aliases.h"
#include "fixtures/data_root.h"
#include "fixtures/engine_folder.h"
#include "fixtures/process.h"

#ifndef ORVDEMIRBAS_CLI_PATH
#error "ORVDEMIRBAS_CLI_PATH must name the orvdemirbas-cli program"
#endif

namespace fs = std::filesystem;
using namespace orv;

namespace {

class CliAccountingInit : public ::testing::TestWithParam<db::Engine> {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(root_);
#ifdef _WIN32
    GTEST_SKIP() << "child processes are started on POSIX only";
#endif
    ASSERT_EQ(cli({"company", "create", "ACME", "Kurus1=1"}).exitCode, 0);
    ASSERT_EQ(cli({"company", "set", "ACME", "Yil=MUH"}).exitCode, 0);
    ASSERT_EQ(cli({"param", "set", "Muhasebe Firması Aktif Yılı", "2025", "--company", "ACME"}).exitCode, 0);
    accounts_ = root_.parent() + "/accounts.csv";
    std::ofstream(accounts_, std::ios::binary) << "Hesap_No,Hesap_Adi\n253.01.01,Tesis Makine\n770.01.01,Gider\n";
  }

  test::ProcessResult cli(std::vector<std::string> args) {
    args.insert(args.begin(), {ORVDEMIRBAS_CLI_PATH, "--root", root_.root()});
    return test::runProcess(args, {}, {{"ORVDEMIRBAS_CONFIG", root_.parent() + "/config"},
                                       {"ORVAN_HOME", root_.parent() + "/ORVAN.WIN"}});
  }
  std::optional<std::string> accountingAlias() const {
    return AliasStore(root_.parent() + "/config/aliases.ini").path(kAccountingAlias);
  }
  // Hesap_No and Hesap_Adi of every account the linked company ACME reads.
  std::string chart() {
    const auto listed = cli({"accounting", "accounts", "--company", "ACME"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    std::string out;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
      const size_t first = line.find(','), second = line.find(',', first + 1);
      out += line.substr(0, first) + line.substr(second, line.find(',', second + 1) - second) + ";";
    }
    return out;
  }

  test::TempDataRoot root_{GetParam()};
  std::string accounts_;
};

}  // namespace

TEST_P(CliAccountingInit, MakesTheInstallationWhereNamedAndTheLinkedCompanyReadsItsChart) {
  const std::string at = root_.companyFolder("MUHKUR");   // beside the root, on the root's engine
  const auto init = cli({"accounting", "init", "MUH", "2025", "--accounts", accounts_, "--at", at + "/"});
  ASSERT_EQ(init.exitCode, 0) << init.err;
  EXPECT_EQ(init.out, "Muhasebe firması MUH (2025) hazır: " + at + "\n");
  EXPECT_EQ(accountingAlias(), at + "/Data");
  const std::string expected = "Hesap_No,Hesap_Adi;253,253;25301,25301;2530101,Tesis Makine;770,770;77001,77001;"
                               "7700101,Gider;";
  EXPECT_EQ(chart(), expected);
  // Without --at the alias names the installation, which is extended, not made again.
  std::ofstream(accounts_, std::ios::binary) << "Hesap_No,Hesap_Adi\n253.01.02,Taşıtlar\n";
  const auto again = cli({"accounting", "init", "MUH", "2025", "--accounts", accounts_});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, "Muhasebe firması MUH (2025) hazır: " + at + "\n");
  EXPECT_EQ(chart(), "Hesap_No,Hesap_Adi;253,253;25301,25301;2530101,Tesis Makine;2530102,Taşıtlar;770,770;"
                     "77001,77001;7700101,Gider;");
  EXPECT_FALSE(fs::exists("postgresql:")) << "a server address is never made a local folder";
}

// The database's address alone is the data root's own folder: its Data would be the root.
TEST_P(CliAccountingInit, TheServerDatabaseItselfIsRefusedAsTheInstallation) {
  if (GetParam() != db::Engine::PostgreSQL) GTEST_SKIP() << "a server address only";
  const std::string database = test::testServerAddress();
  const auto before = accountingAlias();
  const auto init = cli({"accounting", "init", "MUH", "2025", "--at", database});
  EXPECT_EQ(init.exitCode, 1);
  EXPECT_NE(init.err.find("Muhasebe klasörü sunucuda veritabanının altında bir klasör olmalıdır"), std::string::npos)
      << init.err;
  EXPECT_EQ(accountingAlias(), before);
}

INSTANTIATE_TEST_SUITE_P(Both, CliAccountingInit, ::testing::Values(db::Engine::SQLite, db::Engine::PostgreSQL),
                         [](const auto& info) { return test::engineName(info.param); });
