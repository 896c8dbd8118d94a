// One card selection through the real orvdemirbas-cli: "--department 01:000" takes department 01
// and every later one in "ledger run", "voucher generate" and "report run" alike, and the range
// options read one value as both ends.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "common/turkish.h"
#include "data/database.h"
#include "data/server_address.h"
#include "fixtures/data_root.h"
#include "fixtures/files.h"
#include "fixtures/process.h"

#ifndef ORVDEMIRBAS_CLI_PATH
#error "ORVDEMIRBAS_CLI_PATH must name the orvdemirbas-cli program"
#endif

using namespace orv;

namespace {

using Cards = std::set<std::string>;  // "BOLUM/KOD"

class CliCardSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(cli({"user", "add", "ali", "--full-name", "Ali Veli"}, false).exitCode, 0);
    ASSERT_EQ(cli({"user", "grant", "ali", "all"}, false).exitCode, 0);
    ASSERT_EQ(cli({"company", "create", "ACME", "Kurus1=1"}).exitCode, 0);
    ASSERT_EQ(cli({"company", "set", "ACME", "Yil=MUH"}).exitCode, 0);
    const std::string accounts = write("accounts.csv",
                                       "Hesap_No,Hesap_Adi\n253.01.01,Tesis Makine\n257.01.01,Birikmiş Amortisman\n"
                                       "770.01.01,Amortisman Gideri\n522.01.01,Yeniden Değerleme Fonu\n");
    const auto init = cli({"accounting", "init", "MUH", "2025", "--accounts", accounts, "--at", installation()}, false);
    ASSERT_EQ(init.exitCode, 0) << init.err;
    for (const char* title : {"Muhasebe Firması Aktif Yılı", "Amortisman Hesaplama Aktif Yılı"})
      ASSERT_EQ(cli({"param", "set", title, "2025", "--company", "ACME"}, false).exitCode, 0);
    std::string csv = "Bolum,SabitKiymet,Adi,Alis_Tarihi,Alis_Tutari,Amortisman_Orani,MuhKod1,MuhKod2,MuhKod3,MuhKod4\n";
    for (const char* card : {"00,100", "01,101", "02,102", "10,103"})
      csv += std::string(card) + ",Torna,2025-01-01,1000,20,2530101,2570101,7700101,5220101\n";
    const auto imported = cli({"asset", "import", "--company", "ACME", write("cards.csv", csv)});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
  }

  std::string installation() const {
    if (db::parseServerAddress(root_.root())) return db::serverSiblingFolder(root_.root(), "MUHKUR");
    return root_.parent() + "/MUHKUR";
  }

  test::ProcessResult cli(std::vector<std::string> args, bool login = true) {
    std::vector<std::string> argv = {ORVDEMIRBAS_CLI_PATH, "--root", root_.root()};
    if (login) argv.insert(argv.end(), {"--user", "ali"});
    argv.insert(argv.end(), args.begin(), args.end());
    return test::runProcess(argv, "gizli\n",
                            {{"ORVDEMIRBAS_PASSWORD", "gizli"},
                             {"ORVDEMIRBAS_CONFIG", root_.parent() + "/config"},
                             {"ORVAN_HOME", root_.parent() + "/ORVAN.WIN"}});
  }

  std::string write(const std::string& name, const std::string& text) {
    const std::string path = root_.parent() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // The cards of the bulk run's result lines ("1=01 101 Kodlu Sabit Kıymet ...").
  static Cards runCards(const std::string& out) {
    Cards cards;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      if (line.size() < 3 || line[1] != '=') continue;
      const auto words = split(line.substr(2), ' ');
      cards.insert(words[0] + "/" + words[1]);
    }
    return cards;
  }

  // The cards of the data rows of a report written as .csv.
  static Cards reportCards(const std::string& path) {
    Cards cards;
    std::istringstream in(test::slurp(path));
    std::string line;
    std::getline(in, line);  // the field names
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const auto fields = split(line, ',');
      if (fields.size() > 2 && fields.back().empty()) cards.insert(fields[0] + "/" + fields[1]);
    }
    return cards;
  }

  // The cards whose ledger rows carry a voucher mark.
  Cards bookedCards() {
    auto company = db::Database::open(root_.companyFolder("ACME"), db::Database::Mode::MustExist);
    auto st = (*company)->prepare(
        "SELECT A.Bolum, A.SabitKiymet FROM Kart A JOIN KartAmortisman B ON B.UlasKart = A.Ulas "
        "WHERE COALESCE(B.MuhFisNo, '') <> ''");
    Cards cards;
    while (st.step()) cards.insert(st.getText(0) + "/" + st.getText(1));
    return cards;
  }

  test::TempDataRoot root_;
};

TEST_F(CliCardSelection, DepartmentFromZeroOneToTheEmptyChoiceTakesTheSameCardsInEveryCommand) {
  const Cards fromOne = {"01/101", "02/102", "10/103"};

  const auto run = cli({"ledger", "run", "--company", "ACME", "--date", "2025-12-31", "--department", "01:000"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(runCards(run.out), fromOne) << run.out;
  const auto rest = cli({"ledger", "run", "--company", "ACME", "--date", "2025-12-31", "--department", "00"});
  ASSERT_EQ(rest.exitCode, 0) << rest.err;
  EXPECT_EQ(runCards(rest.out), Cards{"00/100"}) << rest.out;  // one value: both ends

  const auto booked = cli({"voucher", "generate", "--company", "ACME", "--date", "2025-12-31", "--kind", "1",
                           "--department", "01:000"});
  ASSERT_EQ(booked.exitCode, 0) << booked.err;
  EXPECT_EQ(bookedCards(), fromOne);

  const std::string output = root_.parent() + "/secim.csv";
  const auto listed = cli({"report", "run", "asset-list", "--company", "ACME", "--department", "01:000",
                           "--output", output}, false);
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_EQ(reportCards(output), fromOne);
  const auto viaSet = cli({"report", "run", "asset-list", "--company", "ACME", "--set", "department=01:000",
                           "--output", output}, false);
  ASSERT_EQ(viaSet.exitCode, 0) << viaSet.err;
  EXPECT_EQ(reportCards(output), fromOne);
}

TEST_F(CliCardSelection, ABadRangeOptionIsRefusedBeforeAnythingRuns) {
  const auto bad = cli({"ledger", "run", "--company", "ACME", "--date", "2025-12-31", "--special", "7=A:B"});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("--special N=ALT:ÜST"), std::string::npos) << bad.err;
  const auto badDate = cli({"voucher", "generate", "--company", "ACME", "--date", "2025-12-31",
                            "--rows", "2025-13-01:"});
  EXPECT_EQ(badDate.exitCode, 1);
  EXPECT_NE(badDate.err.find("--rows"), std::string::npos) << badDate.err;
  EXPECT_EQ(bookedCards(), Cards{});
}

}  // namespace
