// "report list" and "report run" through the real orvdemirbas-cli: the format follows the output
// file's extension, the criteria come from --set, bad input is refused with a Turkish message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures/files.h"
#include "fixtures/process.h"
#include "reports/report_fixture.h"

#ifndef ORVDEMIRBAS_CLI_PATH
#error "ORVDEMIRBAS_CLI_PATH must name the orvdemirbas-cli program"
#endif

namespace orv::test {
namespace {

using orv::test::slurp;

// Like the list-report fixture, but RAPOR holds only the main card fixture.
class CliReport : public ::testing::TestWithParam<orv::db::Engine> {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(root_);
    root_.addCompany("RAPOR");
    Session session = root_.session("RAPOR");
    db::KartRepository cards(*session.companyDb);
    for (db::KartRow k : fixtureCards()) cards.insert(storable(k));
  }

  // Offscreen Qt is needed for the PDF output.
  ProcessResult cli(std::vector<std::string> args) {
    args.insert(args.begin(), {ORVDEMIRBAS_CLI_PATH, "--root", root_.root()});
    return runProcess(args, {}, {{"ORVDEMIRBAS_CONFIG", root_.parent() + "/config"},
                                 {"ORVAN_HOME", root_.parent() + "/ORVAN.WIN"},
                                 {"QT_QPA_PLATFORM", "offscreen"}});
  }

  std::string out(const std::string& name) const { return root_.parent() + "/" + name; }

  TempDataRoot root_{GetParam()};
};

TEST_P(CliReport, ListNamesEachReportFirstWithItsCriteria) {
  const ProcessResult r = cli({"report", "list"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The listing starts with asset-list, and custodian is one of its criteria.
  EXPECT_EQ(r.out.rfind("asset-list ", 0), 0u);
  EXPECT_NE(r.out.find(" custodian "), std::string::npos);
}

// Layout 2 with custodian=ali keeps Dolap and drops Klima; the total row carries both amounts with
// two decimals and the count 5.
TEST_P(CliReport, CsvHoldsTheReportTableWithItsMarkerColumn) {
  const ProcessResult r = cli({"report", "run", "asset-list", "--company", "RAPOR", "--type", "2",
                               "--set", "custodian=ali", "--output", out("liste.csv")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string csv = slurp(out("liste.csv"));
  EXPECT_EQ(csv.rfind("BOLUM,SABITKIYMET,ADI,Alis_Tarihi,Alis_Tutari,Kdv_Tutari,Satici,Alis_Aciklama,"
                      "Alis_FaturaNo,DIGER\n", 0), 0u);
  EXPECT_NE(csv.find("Dolap"), std::string::npos);
  EXPECT_EQ(csv.find("Klima"), std::string::npos);
  EXPECT_NE(csv.find(",GENEL TOPLAM :,,1500.00,180.00,,,,5\n"), std::string::npos) << "amounts in kuruş";
}

TEST_P(CliReport, TextAndPdfFollowTheExtension) {
  ASSERT_EQ(cli({"report", "run", "asset-list", "--company", "RAPOR", "--output", out("liste.txt")}).exitCode, 0);
  const std::string text = slurp(out("liste.txt"));
  // Text output ends with a form feed then CR LF.
  EXPECT_EQ(text.substr(text.size() - 3), "\f\r\n");
  EXPECT_NE(text.find("Rapor Tarihi:"), std::string::npos);
  const ProcessResult pdf = cli({"report", "run", "asset-list", "--company", "RAPOR", "--type", "1",
                                 "--output", out("liste.pdf")});
  ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
  EXPECT_EQ(slurp(out("liste.pdf")).rfind("%PDF", 0), 0u);
}

TEST_P(CliReport, SpreadsheetPageAndDocumentFollowTheFileNameNotAFolderName) {
  struct Case { std::string file; std::string start; };
  // The extension picks the format regardless of case: .XLSX starts with the zip signature "PK".
  const Case cases[] = {{"liste.XLSX", "PK"}, {"liste.htm", "<!DOCTYPE html>"},
                        {"liste.xml", "<?xml"}};
  for (const Case& c : cases) {
    const ProcessResult r = cli({"report", "run", "asset-list", "--company", "RAPOR", "--output", out(c.file)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(slurp(out(c.file)).rfind(c.start, 0), 0u) << c.file;
  }
  EXPECT_NE(slurp(out("liste.htm")).find("<th>SABITKIYMET</th>"), std::string::npos);

  // A folder named like a spreadsheet: "arsiv.xlsx/liste" has no extension of its own and must be
  // refused, not written as xlsx.
  std::filesystem::create_directory(out("arsiv.xlsx"));
  const ProcessResult dotted = cli({"report", "run", "asset-list", "--company", "RAPOR",
                                    "--output", out("arsiv.xlsx/liste")});
  EXPECT_NE(dotted.exitCode, 0);
  EXPECT_NE(dotted.err.find("uzantısı"), std::string::npos) << dotted.err;
  EXPECT_FALSE(std::filesystem::exists(out("arsiv.xlsx/liste")));
}

TEST_P(CliReport, AFailedExportNamesTheFile) {
  const std::string path = out("yok/liste.xlsx");
  // The folder "yok" does not exist, so writing fails and the message names the full path.
  const ProcessResult r = cli({"report", "run", "asset-list", "--company", "RAPOR", "--output", path});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("Dosyaya yazılamadı: " + path), std::string::npos) << r.err;
}

TEST_P(CliReport, BadInputIsRefusedWithAMessageAndNoFile) {
  struct Case { std::vector<std::string> extra; std::string message; };
  // An unsupported .xls extension, an impossible 31 February, and --type 9, each refused with a
  // message naming the fault.
  const Case cases[] = {
      {{"--output", out("x.xls")}, "uzantısı"},
      {{"--set", "sale-date=31.02.2020:", "--output", out("x.csv")}, "sale-date"},
      {{"--type", "9", "--output", out("x.csv")}, "--type"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"report", "run", "asset-list", "--company", "RAPOR"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const ProcessResult r = cli(args);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // None of the refused runs created x.csv.
  EXPECT_FALSE(std::ifstream(out("x.csv")).good());
}


INSTANTIATE_TEST_SUITE_P(Both, CliReport, ::testing::Values(orv::db::Engine::SQLite, orv::db::Engine::PostgreSQL),
                         [](const auto& info) { return orv::test::engineName(info.param); });

}  // namespace
}  // namespace orv::test
