// The inventory, exit and transfer lists on the extended fixture: golden tables and text prints
// of every layout, and the rules each build must keep.
#include <sstream>

#include "exits_fixture.h"
#include "fixtures/golden.h"
#include "reports/criteria_text.h"

namespace orv::test {
namespace {

using namespace reports;

// writeCsv fills the stream and the string is returned, so the golden helper compares the table as
// plain text.
std::string csvOf(const ReportTable& table) {
  std::ostringstream out;
  writeCsv(table, out);
  return out.str();
}

// Each layout is held against two golden files under the same name, the CSV of its table and the
// bytes of its text print, so a change in either the data or the print shows up.
void expectGoldenReport(const std::string& name, const PreparedReport& report) {
  expectGolden("reports/" + name + ".csv", csvOf(*report.table));
  expectGolden("reports/" + name + ".txt", textBytes(textLines(report), report.indent, false));
}

// The first data row whose column 1 equals the code. Codes come back masked with dots
// ("001.003.001") while the cards store them bare ("001003001"). A null result lets a test assert
// absence as well as presence.
const ReportRow* dataRow(const ReportTable& table, const std::string& code) {
  for (const auto& row : table.rows())
    if (row.kind == RowKind::Data && row.text(1) == code) return &row;
  return nullptr;
}

// Every page end carries the data rows above it and the grand total holds every data row, each
// once; nothing follows the grand total.
void expectTotalsCountEachRowOnce(const ReportTable& table, const std::vector<int>& summed) {
  // The sums run from the top of the table and are never reset, so a page end must show every data
  // row so far. For example, rows of 100 and 200, a page end, then 50 give a second page end of
  // 350, not 50.
  std::vector<double> sums(summed.size(), 0.0);
  // At least one data row besides the closing row, so the last-row check below means something.
  ASSERT_GT(table.rowCount(), 1u);
  EXPECT_EQ(table.row(table.rowCount() - 1).kind, RowKind::GrandTotal);
  for (const auto& row : table.rows()) {
    if (row.kind == RowKind::Data)
      for (size_t i = 0; i < summed.size(); ++i) sums[i] += row.number(summed[i]);
    // Group totals are skipped: only page ends and the grand total are held to the running sums.
    if (row.kind == RowKind::PageEnd || row.kind == RowKind::GrandTotal) {
      // The tolerance absorbs the noise of adding doubles row by row.
      for (size_t i = 0; i < summed.size(); ++i)
        EXPECT_NEAR(row.number(summed[i]), sums[i], 1e-6) << "column " << summed[i];
    }
  }
}

class InventoryLists : public ExitsFixture {
 protected:
  // Every call uses kYearEnd2023 as the depreciation date; grouping 0 is the default layout.
  BuiltReport inventory(int grouping = 0) {
    InventoryCriteria c;
    c.depreciationDate = kYearEnd2023;
    c.grouping = grouping;
    return run(buildInventoryList, c);
  }
  // A default Date at one end leaves that end open, as the tests below pass it; with neither end
  // set, the build is refused.
  BuiltReport exits(int layout, Date from, Date to) {
    ExitListCriteria c;
    c.layout = layout;
    c.common.sale = {from, to};
    return run(buildExitList, c);
  }
  // Type 0 lists transfers out and type 1 transfers in, as the direction test below shows.
  BuiltReport transfers(int listType) {
    TransferListCriteria c;
    c.listType = listType;
    return run(buildTransferList, c);
  }
};

TEST_F(InventoryLists, EveryLayoutMatchesItsGoldenFiles) {
  for (int grouping = 0; grouping < kGroupingKinds; ++grouping) {
    // The prepare functions take the table as a shared pointer to const, so each built table is
    // moved into one.
    auto table = std::make_shared<const ReportTable>(inventory(grouping).table);
    expectGoldenReport("inventory-grouping" + std::to_string(grouping),
                       prepareInventoryList(kYearEnd2023, table, context()));
  }
  for (int layout = 0; layout < 2; ++layout) {
    // The range 2023-01-01 to 2024-12-31 takes in the lost tablet (2023-09-09), the generator
    // (2023-06-15) and the server (2024-02-10).
    auto table = std::make_shared<const ReportTable>(exits(layout, ymd(2023, 1, 1), ymd(2024, 12, 31)).table);
    expectGoldenReport("exits-layout" + std::to_string(layout), prepareExitList(layout, table, context()));
  }
  for (int type = 0; type < 2; ++type) {
    auto table = std::make_shared<const ReportTable>(transfers(type).table);
    expectGoldenReport("transfers-type" + std::to_string(type), prepareTransferList(type, table, context()));
  }
}

TEST_F(InventoryLists, InventoryDrawingOperationsMatchTheirGoldenFile) {
  // Grouping 1 is drawn through the page geometry of the PDF printer and written as drawing
  // operations, compared against the golden file.
  auto table = std::make_shared<const ReportTable>(inventory(1).table);
  const PreparedReport report = prepareInventoryList(kYearEnd2023, table, context());
  const GraphicSettings settings = printGraphicSettings(session_.values);
  const auto geometry = pageGeometry(pdfPrinter(settings), settings, report.landscape);
  // The geometry can fail; the assertion guards the dereference below.
  ASSERT_TRUE(geometry);
  FixedMeasurer measurer;
  std::ostringstream ops;
  writeDocument(ops, graphicDocument(report, *geometry, measurer));
  expectGolden("reports/inventory-grouping1.ops", ops.str());
}

TEST_F(InventoryLists, InventoryListsWhatWasOnTheBooksAtTheDate) {
  // Against 2023-12-31, the server sold on 2024-02-10 and the boiler transferred out on 2024-01-15
  // were still on the books. The generator sold on 2023-06-15 and the packing line that arrived on
  // 2024-03-01 were not.
  const ReportTable table = inventory().table;
  EXPECT_TRUE(dataRow(table, "001.003.001")) << "sold after the date";
  EXPECT_TRUE(dataRow(table, "002.001.007")) << "transferred out after the date";
  EXPECT_TRUE(dataRow(table, "002.002.003")) << "transferred in before the date";
  EXPECT_FALSE(dataRow(table, "002.002.001")) << "sold before the date";
  EXPECT_FALSE(dataRow(table, "002.002.002")) << "transferred in after the date";
  EXPECT_FALSE(dataRow(table, "001.001.003")) << "no ledger row at the date";
}

TEST_F(InventoryLists, InventoryAmountsFollowTheRevaluationCase) {
  const ReportTable table = inventory().table;
  // Columns 8 to 13 in order. For 001.001.001, the 2023 ledger row gives increase 100 and net
  // 1000+100=1100, and BirikmisAmortisman 600. The second accumulated column is 660-600=60 and the
  // book value is 440. The single-row card shows no increase even though its row carries 600.
  struct Case {
    const char* code;
    double increase, net, accumulated1, accumulated2, total, book;
  } cases[] = {
      {"001.001.001", 100, 1100, 600, 60, 660, 440},        // revalued with a previous row
      {"001.001.002", 0, 500, 500, 0, 500, 0},              // not revalued
      {"002.001.001", 10000, 60000, 30000, 0, 30000, 20000},   // revalued, kept on the cost
      {"002.002.003", 0, 6000, 600, 0, 600, 5400},          // revalued, its only row at the date
  };
  for (const Case& c : cases) {
    const ReportRow* row = dataRow(table, c.code);
    ASSERT_TRUE(row) << c.code;
    const double expected[] = {c.increase, c.net, c.accumulated1, c.accumulated2, c.total, c.book};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(row->number(8 + i), expected[i]) << c.code << " column " << 8 + i;
  }
}

TEST_F(InventoryLists, InventoryWithoutADateIsRefused) {
  SilentPrompter quiet;
  // Default criteria carry no date, and the build fails with its message instead of listing
  // nothing.
  auto built = buildInventoryList(*session_.companyDb, InventoryCriteria{}, ListSettings::of(session_), quiet);
  ASSERT_FALSE(built);
  EXPECT_EQ(built.message(), kDepreciationDateMissing);
}

TEST_F(InventoryLists, GroupAndPageTotalsCountEveryRowOnce) {
  // Every grouping and both exit layouts must foot. The wide sale range 1990 to 2030 brings every
  // exit in.
  for (int grouping = 0; grouping < kGroupingKinds; ++grouping)
    expectTotalsCountEachRowOnce(inventory(grouping).table, inventorySummedColumns());
  for (int layout = 0; layout < 2; ++layout)
    expectTotalsCountEachRowOnce(exits(layout, ymd(1990, 1, 1), ymd(2030, 1, 1)).table,
                                 exitListSummedColumns(layout));
}

TEST_F(InventoryLists, SecondLevelGroupingClosesTheCodePartsWithTheirNames) {
  // Grouping 2 closes the innermost code part first, then the three-digit part, then the
  // department. A part with an entry in code lists 7 or 6 (set in SetUp) carries its name; 001003
  // and 002002 have none and show the bare code.
  const ReportTable table = inventory(2).table;
  std::vector<std::string> names;
  for (const auto& row : table.rows())
    if (row.kind == RowKind::GroupTotal) names.push_back(row.text(2));
  const std::vector<std::string> expected = {
      "001001 Yönetim", "001003", "001 Merkez", "ADM İdari İşler", "002001 Makine", "002002", "002 Fabrika",
      "URT Üretim"};
  EXPECT_EQ(names, expected);
}

TEST_F(InventoryLists, ExitListWithOnlyAnEndSaleDateListsSoldCardsOnly) {
  // With only an end date, just the cards sold on or before it are listed; the cards sold later
  // and those never sold stay out.
  const ReportTable table = exits(0, Date(), ymd(2023, 12, 31)).table;
  EXPECT_EQ(codes(table), (std::vector<std::string>{"001.001.005", "001.003.002", "002.002.001"}));
}

TEST_F(InventoryLists, ExitListWithoutASaleDateIsRefused) {
  SilentPrompter quiet;
  // Empty criteria have neither sale date, and the build fails with its own message.
  auto built = buildExitList(*session_.companyDb, ExitListCriteria{}, ListSettings::of(session_), quiet);
  ASSERT_FALSE(built);
  EXPECT_EQ(built.message(), kSaleDateMissing);
}

TEST_F(InventoryLists, AMissingExitTypeCountsAsASale) {
  struct Case {
    const char* types;
    std::vector<std::string> codes;
  } cases[] = {
      {"sale", {"001.003.001", "002.002.001"}},
      {"donation", {"001.001.005"}},
      {"loss", {"001.003.002"}},
      {"sale,donation,loss", {"001.001.005", "001.003.001", "001.003.002", "002.002.001"}},
  };
  for (const Case& c : cases) {
    ExitListCriteria criteria;
    criteria.common.sale = {ymd(2023, 1, 1), Date()};
    // The criterion takes a comma-separated list of names; a false result means the text was not
    // accepted.
    ASSERT_TRUE(setExitListCriterion(criteria, "exit-type", c.types, session_));
    EXPECT_EQ(codes(run(buildExitList, criteria).table), c.codes) << c.types;
  }
}

TEST_F(InventoryLists, ExitProfitsFollowTheRevaluation) {
  const ReportTable table = exits(0, ymd(2023, 1, 1), Date()).table;
  // A revalued card: its increase and the profit on each base.
  const ReportRow* sold = dataRow(table, "001.003.001");
  ASSERT_TRUE(sold);
  // For the server the values match: a cost of 10000, an increase of 12000-10000=2000, revalued
  // 12000 and sale 5000. The profits are 5000-10000=-5000 and 5000-12000=-7000.
  const double revalued[] = {10000, 2000, 12000, 5000, -5000, 3000, -7000};
  for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(sold->number(5 + i), revalued[i]) << 5 + i;
  // Revalued by 10 or less: no increase, yet the second profit is the sale amount.
  const ReportRow* lost = dataRow(table, "001.003.002");
  ASSERT_TRUE(lost);
  EXPECT_DOUBLE_EQ(lost->number(6), 0);
  EXPECT_DOUBLE_EQ(lost->number(7), 2000);
  EXPECT_DOUBLE_EQ(lost->number(10), 0);
  // Not revalued: no second profit, the first equals the third.
  const ReportRow* plain = dataRow(table, "002.002.001");
  ASSERT_TRUE(plain);
  EXPECT_DOUBLE_EQ(plain->number(10), 0);
  EXPECT_DOUBLE_EQ(plain->number(9), plain->number(11));
}

TEST_F(InventoryLists, TransferListWithoutAnyStatusLeavesSoldAndScrappedOut) {
  TransferListCriteria criteria;
  // Every one of the five statuses is checked except the first.
  criteria.common.status = MultiChoice::all(5);
  criteria.common.status.checked[0] = false;
  const auto listed = codes(run(buildTransferList, criteria).table);
  for (const char* gone : {"001.001.005", "002.001.003", "001.003.001", "002.002.001"})
    EXPECT_EQ(std::count(listed.begin(), listed.end(), gone), 0) << gone;
  // The card appears exactly once, so no join repeats a transferred card.
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "002.001.002"), 1);
  ASSERT_TRUE(setTransferListCriterion(criteria, "status", "continuing,finished", session_));
  EXPECT_TRUE(codes(run(buildTransferList, criteria).table).empty());
}

TEST_F(InventoryLists, TransferListShowsTheDateAndMaskedCodeOfItsDirection) {
  // The out list takes Transfer_Tarih and Transfer_Kod; the in list takes GelenTransferTarihi and
  // GelenTransferKodu. Dates print as day.month.year and codes take the dotted mask. The out list
  // ends on a separator rather than a grand total.
  const ReportTable out = transfers(0).table, in = transfers(1).table;
  const ReportRow* pres = dataRow(out, "002.001.002");
  ASSERT_TRUE(pres);
  EXPECT_EQ(pres->text(4), "01.03.2023");
  EXPECT_EQ(pres->text(5), "002.001.099");
  const ReportRow* line = dataRow(in, "002.002.002");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->text(4), "01.03.2024");
  EXPECT_EQ(line->text(5), "009.009.009");
  EXPECT_EQ(out.row(out.rowCount() - 1).kind, RowKind::Separator);
}

TEST_F(InventoryLists, AStopStillClosesTheGroupAndTheReport) {
  class StopAtOnce : public SilentPrompter {
   public:
    // Returning false at the first progress call stops the build at once. It still returns success
    // with the stopped flag and the closing rows.
    bool progress(const std::string&, int, int) override { return false; }
  } stop;
  session_.values.linesPerLandscapePage = 100;   // one page: the closing rows are the last three
  InventoryCriteria c;
  c.depreciationDate = kYearEnd2023;
  auto built = buildInventoryList(*session_.companyDb, c, ListSettings::of(session_), stop);
  ASSERT_TRUE(built);
  EXPECT_TRUE(built->stopped);
  const ReportTable& t = built->table;
  ASSERT_GE(t.rowCount(), 3u);
  EXPECT_EQ(t.row(t.rowCount() - 1).kind, RowKind::GrandTotal);
  EXPECT_EQ(t.row(t.rowCount() - 2).kind, RowKind::Separator);
  EXPECT_EQ(t.row(t.rowCount() - 3).kind, RowKind::GroupTotal);
}

TEST_F(InventoryLists, CriteriaOfAnotherReportAreRefused) {
  InventoryCriteria c;
  // Each setter returns false for a key its report does not take or a value it does not accept.
  EXPECT_FALSE(setInventoryCriterion(c, "custodian", "ali", session_));
  EXPECT_FALSE(setInventoryCriterion(c, "grouping", "3", session_));
  TransferListCriteria t;
  EXPECT_FALSE(setTransferListCriterion(t, "status", "current", session_));
}

}  // namespace
}  // namespace orv::test
