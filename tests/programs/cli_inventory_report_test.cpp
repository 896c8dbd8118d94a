// "report run inventory|exits|transfers" through the real orvdemirbas-cli: the layout from
// --type, the criteria from --set, a missing required date refused with its message.
#include <gtest/gtest.h>

#include "fixtures/files.h"
#include "fixtures/process.h"
#include "reports/exits_fixture.h"

namespace orv::test {
namespace {

// SetUp fills company RAPOR with both card fixtures through the repository before any child
// process runs, so every report test reads the same cards.
class CliListReports : public ::testing::TestWithParam<orv::db::Engine> {
 protected:
  void SetUp() override {
    // Skipped before a company is added, so an unusable engine never reaches addCompany.
    ORV_SKIP_WITHOUT_ENGINE(root_);
    root_.addCompany("RAPOR");
    Session session = root_.session("RAPOR");
    db::KartRepository cards(*session.companyDb);
    for (db::KartRow k : fixtureCards()) cards.insert(storable(k));
    for (db::KartRow k : exitFixtureCards()) cards.insert(storable(k));
  }

  // QT_QPA_PLATFORM=offscreen lets the child use Qt without a display; config and home sit next to
  // the data root.
  ProcessResult cli(std::vector<std::string> args) {
    args.insert(args.begin(), {ORVDEMIRBAS_CLI_PATH, "--root", root_.root()});
    return runProcess(args, {}, {{"ORVDEMIRBAS_CONFIG", root_.parent() + "/config"},
                                 {"ORVAN_HOME", root_.parent() + "/ORVAN.WIN"},
                                 {"QT_QPA_PLATFORM", "offscreen"}});
  }

  // Output files go beside the data root, in the temporary parent folder.
  std::string out(const std::string& name) const { return root_.parent() + "/" + name; }

  TempDataRoot root_{GetParam()};
};

// ":2023-12-31" leaves the start of the sale-date range open; exit-type=sale keeps only sales up
// to that date.
TEST_P(CliListReports, ExitListTakesItsLayoutAndExitType) {
  const ProcessResult r = cli({"report", "run", "exits", "--company", "RAPOR", "--type", "1", "--set",
                               "sale-date=:2023-12-31", "--set", "exit-type=sale", "--output", out("cikis.csv")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string csv = slurp(out("cikis.csv"));
  // rfind(..., 0) == 0 checks that the file starts with this header, which belongs to layout 1.
  EXPECT_EQ(csv.rfind("BOLUM,SABITKIYMET,ADI,ALIS_TARIHI,SATIS_TARIHI,AMORTISMAN_SEKLI,", 0), 0u) << csv;
  EXPECT_NE(csv.find("Jeneratör"), std::string::npos) << "no exit type counts as a sale";
  EXPECT_EQ(csv.find("Lazer Yazıcı"), std::string::npos) << "a donation";
  EXPECT_EQ(csv.find("Sunucu"), std::string::npos) << "sold after the end";
  EXPECT_EQ(csv.find("Klima"), std::string::npos) << "never sold";
}

// Each refusal exits with 1 and its message on stderr; the first refusal must leave no output
// file.
TEST_P(CliListReports, RequiredDatesAndUnknownCriteriaAreRefused) {
  ProcessResult r = cli({"report", "run", "inventory", "--company", "RAPOR", "--output", out("envanter.csv")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Lütfen Amortisman Tarihi bölümüne bir değer girin"), std::string::npos) << r.err;
  r = cli({"report", "run", "exits", "--company", "RAPOR", "--type", "2", "--output", out("c.csv")});
  EXPECT_EQ(r.exitCode, 1);
  // The exits report accepts only --type 0 or 1.
  EXPECT_NE(r.err.find("--type 0 ile 1 arasında olmalıdır"), std::string::npos) << r.err;
  r = cli({"report", "run", "transfers", "--company", "RAPOR", "--set", "date=2023-12-31", "--output", out("t.csv")});
  EXPECT_EQ(r.exitCode, 1);
  // "date" is not a criterion of the transfers report; its criterion is transfer-in-date.
  EXPECT_NE(r.err.find("Bilinmeyen ölçüt: date"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(out("envanter.csv")));
}

// An .xlsx output still reports its row count on stdout as "file: N satır."
TEST_P(CliListReports, TransferListGoesIntoASheet) {
  const ProcessResult r = cli({"report", "run", "transfers", "--company", "RAPOR", "--type", "1",
                               "--set", "transfer-in-date=2024-01-01:", "--output", out("transfer.xlsx")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(out("transfer.xlsx")));
  EXPECT_NE(r.out.find("transfer.xlsx: 2 satır."), std::string::npos) << r.out;   // one card and the "6"
}


// Both engines, named by engineName.
INSTANTIATE_TEST_SUITE_P(Both, CliListReports, ::testing::Values(orv::db::Engine::SQLite, orv::db::Engine::PostgreSQL),
                         [](const auto& info) { return orv::test::engineName(info.param); });

}  // namespace
}  // namespace orv::test
