// The depreciation lists through the real orvdemirbas-cli: every report name and output format,
// the date, summary and grouping criteria, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/files.h"
#include "fixtures/process.h"
#include "reports/report_fixture.h"

#ifndef ORVDEMIRBAS_CLI_PATH
#error "ORVDEMIRBAS_CLI_PATH must name the orvdemirbas-cli program"
#endif

namespace orv::test {
namespace {

// Fills company RAPOR from fixtureCards and adds one ledger row dated 2023-12-31 for each card
// with a positive purchase amount. The tests then run the depreciation reports through the CLI and
// inspect the files they write. run builds the report command with an output path beside the data
// root and appends any extra options. The child runs with the offscreen QT_QPA_PLATFORM, so
// formats such as PDF render without a display.
class CliDepreciationReport : public ::testing::TestWithParam<orv::db::Engine> {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(root_);
    root_.addCompany("RAPOR");
    Session session = root_.session("RAPOR");
    db::KartRepository cards(*session.companyDb);
    for (const db::KartRow& k : fixtureCards()) {
      const long long ulas = cards.insert(storable(k));
      // Cards with no positive purchase amount get no ledger row.
      if (k.Alis_Tutari <= 0) continue;
      db::LedgerRow row;
      row.UlasKart = ulas;
      row.Tarih = ymd(2023, 12, 31);
      row.IlkDeger = k.Alis_Tutari;
      // One tenth as both depreciation and accumulated depreciation, so a card bought for 1000
      // holds 100 of each and a book value of 900.
      row.AmortismanTutari = k.Alis_Tutari / 10;
      row.BirikmisAmortisman = k.Alis_Tutari / 10;
      row.KasaDegeri = k.Alis_Tutari - row.BirikmisAmortisman;
      cards.insertLedgerRow(row);
    }
  }

  ProcessResult cli(std::vector<std::string> args) {
    args.insert(args.begin(), {ORVDEMIRBAS_CLI_PATH, "--root", root_.root()});
    return runProcess(args, {}, {{"ORVDEMIRBAS_CONFIG", root_.parent() + "/config"},
                                 {"ORVAN_HOME", root_.parent() + "/ORVAN.WIN"},
                                 {"QT_QPA_PLATFORM", "offscreen"}});
  }

  ProcessResult run(const std::string& report, const std::string& file, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"report", "run", report, "--company", "RAPOR", "--output", out(file)};
    args.insert(args.end(), more.begin(), more.end());
    return cli(args);
  }

  std::string out(const std::string& name) const { return root_.parent() + "/" + name; }

  TempDataRoot root_{GetParam()};
};

TEST_P(CliDepreciationReport, EveryListWritesEveryFormat) {
  struct Case { std::string file; std::string start; };
  // The output extension picks the format, and each file is checked only by its opening bytes: the
  // CSV header, the text layout's leading spaces and CRLF, the PDF and XML headers, and the zip
  // "PK" of xlsx.
  const Case cases[] = {{"a.csv", "BOLUM,SABITKIYMET,ADI,AMORTISMAN_SEKLI"}, {"a.txt", "     \r\n"},
                        {"a.pdf", "%PDF"}, {"a.xlsx", "PK"}, {"a.html", "<!DOCTYPE html>"},
                        {"a.xml", "<?xml"}};
  for (const char* report : {"depreciation-revalued", "depreciation-plain", "depreciation-by-cost"}) {
    for (const Case& c : cases) {
      const ProcessResult r = run(report, c.file, {"--set", "date=2023-12-31"});
      ASSERT_EQ(r.exitCode, 0) << report << " " << c.file << ": " << r.err;
      // rfind at position 0 returns 0 only when the file starts with the expected text.
      EXPECT_EQ(slurp(out(c.file)).rfind(c.start, 0), 0u) << report << " " << c.file;
    }
  }
}

TEST_P(CliDepreciationReport, SummaryAndGroupingComeFromTheCriteriaAndTheType) {
  ASSERT_EQ(run("depreciation-plain", "s.csv", {"--set", "date=2023-12-31", "--set", "summary=1"}).exitCode, 0);
  const std::string summary = slurp(out("s.csv"));
  // By the CSV header, this row has ADM as both BOLUM and SABITKIYMET and an empty ADI.
  EXPECT_NE(summary.find("\nADM,ADM,,"), std::string::npos) << summary;
  EXPECT_EQ(summary.find(",4\n"), std::string::npos);
  // With --type 2, the by-cost list has a data row beginning with 001001.
  ASSERT_EQ(run("depreciation-by-cost", "g.csv", {"--type", "2", "--set", "date=2023-12-31"}).exitCode, 0);
  EXPECT_NE(slurp(out("g.csv")).find("\n001001,"), std::string::npos);
}

TEST_P(CliDepreciationReport, BadInputIsRefusedWithATurkishMessage) {
  // No date criterion is given, so the run must stop with the message asking for the depreciation
  // date.
  const ProcessResult noDate = run("depreciation-revalued", "x.csv");
  EXPECT_EQ(noDate.exitCode, 1);
  EXPECT_NE(noDate.err.find("Lütfen Amortisman Tarihi bölümüne bir değer girin"), std::string::npos);
  // 3 is outside the allowed --type range of 0 to 2.
  const ProcessResult badType = run("depreciation-by-cost", "x.csv", {"--type", "3", "--set", "date=2023-12-31"});
  EXPECT_EQ(badType.exitCode, 1);
  EXPECT_NE(badType.err.find("--type 0 ile 2"), std::string::npos);
  // The error quotes the rejected "summary=yes" setting.
  const ProcessResult badSummary = run("depreciation-plain", "x.csv", {"--set", "date=2023-12-31", "--set", "summary=yes"});
  EXPECT_EQ(badSummary.exitCode, 1);
  EXPECT_NE(badSummary.err.find("summary=yes"), std::string::npos);
}

TEST_P(CliDepreciationReport, AFailedRunLeavesTheFileItWasToReplaceAsItWas) {
  for (const std::string file : {"k.csv", "k.txt", "k.pdf"}) {
    ASSERT_EQ(run("depreciation-plain", file, {"--set", "date=2023-12-31"}).exitCode, 0) << file;
    const std::string before = slurp(out(file));
    // The second run has no date and fails. It must leave the earlier output byte for byte and no
    // leftover .part file, for the CSV, text and PDF writers alike.
    const ProcessResult noDate = run("depreciation-plain", file);
    EXPECT_EQ(noDate.exitCode, 1) << file;
    EXPECT_EQ(slurp(out(file)), before) << file;
    EXPECT_FALSE(std::filesystem::exists(out(file) + ".part")) << file;
  }
}

INSTANTIATE_TEST_SUITE_P(Both, CliDepreciationReport, ::testing::Values(orv::db::Engine::SQLite, orv::db::Engine::PostgreSQL),
                         [](const auto& info) { return orv::test::engineName(info.param); });

}  // namespace
}  // namespace orv::test
