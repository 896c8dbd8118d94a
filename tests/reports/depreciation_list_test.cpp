// The depreciation lists: which ledger rows are listed, the row formulas, the grouping and
// summary rows, the rate of the titles and the totals carried across pages.
#include "depreciation_fixture.h"
#include "reports/grouped_build.h"

#include <array>

namespace orv::test {
namespace {

using namespace reports;

// Tests how the depreciation lists are built from the fixture ledgers. They cover which cards are
// listed at a date, the amounts each list takes from the current and previous rows, summary and
// grouped totals, page-end carries, a stopped build, the heading rate lookup and how typed
// criteria reach the query. Most tests build a list with criteria from at, find data rows by the
// code in column 1 and compare the numeric columns from 6 onwards. kEveryList lets the page-end
// test run every list kind.
const DepreciationList kEveryList[] = {DepreciationList::Revalued, DepreciationList::Plain,
                                       DepreciationList::ByCost};

// Returns the first data row whose column 1 equals the code, or nullptr. Codes are in their masked
// form such as 001.001.004, and a summary row holds its department there.
const ReportRow* dataRow(const ReportTable& table, const std::string& code) {
  for (const ReportRow& row : table.rows())
    if (row.kind == RowKind::Data && row.text(1) == code) return &row;
  return nullptr;
}

// Reads columns first through last inclusive, so amountsOf(row, 6, 16) gives eleven values.
std::vector<double> amountsOf(const ReportRow& row, int first, int last) {
  std::vector<double> v;
  for (int c = first; c <= last; ++c) v.push_back(row.number(c));
  return v;
}

// Gives one character per row: 'd' for data, otherwise the kind's value cast to char. A table of
// "65" therefore ends with the kind written as '5', the grand total.
std::string kinds(const ReportTable& table) {
  std::string k;
  for (const ReportRow& row : table.rows()) k += row.kind == RowKind::Data ? 'd' : static_cast<char>(row.kind);
  return k;
}

// A serial date of 10 counts as no date, and the build returns a failed result carrying
// kDepreciationDateMissing rather than an empty table.
TEST_F(DepreciationFixture, ADateOfTenOrLessIsRefusedBeforeAnyQuery) {
  SilentPrompter quiet;
  DepreciationListCriteria c;
  c.date = Date::fromSerial(10);
  auto built = buildDepreciationList(*session_.companyDb, DepreciationList::Revalued, c,
                                     DepreciationListSettings::of(session_), quiet);
  ASSERT_FALSE(built);
  EXPECT_EQ(built.message(), kDepreciationDateMissing);
}

// Codes come out through the fixture mask 999.999.999, so card 001001001 reads 001.001.001. Card
// 009.001.001 is listed even though its department is outside the code list.
TEST_F(DepreciationFixture, ListsTheAssetsHeldOnTheDate) {
  // End of 2022: sold and transferred out later are listed, transferred in later is not.
  EXPECT_EQ(codes(buildList(DepreciationList::Plain, at(kYearEnd2022)).table),
            (std::vector<std::string>{"001.001.001", "001.001.002", "001.001.004", "001.001.005",
                                      "001.002.001", "002.001.001", "002.001.002", "002.001.004"}));
  // End of 2023: sold and transferred out before it are gone, transferred in before it listed,
  // a card without a row at the date is not listed.
  EXPECT_EQ(codes(buildList(DepreciationList::Plain, at(kYearEnd2023)).table),
            (std::vector<std::string>{"001.001.001", "001.001.004", "001.002.001", "002.001.001",
                                      "002.001.004", "002.001.006", "009.001.001"}));
}

// The second flag selects the three cards with revaluation amounts in the fixture and the third
// the other four. Both together give all seven cards held at the end of 2023.
TEST_F(DepreciationFixture, RevaluationStateChoosesRevaluedOrOtherCards) {
  DepreciationListCriteria c = at(kYearEnd2023);
  c.revaluation.checked = {false, true, false};
  EXPECT_EQ(codes(buildList(DepreciationList::ByCost, c).table),
            (std::vector<std::string>{"001.001.001", "001.002.001", "002.001.001"}));
  c.revaluation.checked = {false, false, true};
  EXPECT_EQ(codes(buildList(DepreciationList::ByCost, c).table).size(), 4u);
  c.revaluation.checked = {false, true, true};
  EXPECT_EQ(codes(buildList(DepreciationList::ByCost, c).table).size(), 7u);
}

// The laptop's first ledger row is at the end of 2022, so the previous columns fall back to the
// purchase value 24000.5 with no accumulation. Since DTutar is 0, the revalued columns repeat the
// plain ones.
TEST_F(DepreciationFixture, WithoutAPreviousRowThePreviousValuesAreThePurchase) {
  const ReportTable t = buildList(DepreciationList::Revalued, at(kYearEnd2022)).table;
  const ReportRow* laptop = dataRow(t, "001.001.004");   // its first row, not revalued
  ASSERT_TRUE(laptop);
  EXPECT_EQ(amountsOf(*laptop, 6, 16),
            (std::vector<double>{24000.5, 24000.5, 0, 24000.5, 24000.5, 0, 24000.5, 0, 12000.25,
                                 12000.25, 12000.25}));
}

TEST_F(DepreciationFixture, RevaluedRowsTakeThePreviousRowAndTheRevaluedAmounts) {
  const ReportTable t = buildList(DepreciationList::Revalued, at(kYearEnd2023)).table;
  const ReportRow* desk = dataRow(t, "001.001.001");
  ASSERT_TRUE(desk);
  // Previous: DTutar 1100, DBirikmis 660, Kasa 440; now: DTutar 1210, 968 - 242, 242 + 242.
  EXPECT_EQ(amountsOf(*desk, 6, 16),
            (std::vector<double>{1000, 1100, 660, 440, 1210, 726, 484, 44, 242, 968, 242}));
  // Kept on cost, the lathe keeps its plain figures: column 8 shows 30000 rather than DBirikmis
  // 33000 and the year 5000 rather than DAmortisman 6000. Before the year its accumulation is
  // 35000 - 5000 = 30000 and its net 60000 - 30000 = 30000.
  const ReportRow* lathe = dataRow(t, "002.001.001");   // kept on the purchase cost
  ASSERT_TRUE(lathe);
  EXPECT_EQ(amountsOf(*lathe, 6, 16),
            (std::vector<double>{50000, 55000, 30000, 22000, 60000, 30000, 30000, 10000, 5000, 35000,
                                 24000}));
  // With no revaluation amounts, the revalued columns repeat the cost 120000, the accumulation
  // 72000 - 24000 = 48000 and the net 72000, with a zero increase.
  const ReportRow* forklift = dataRow(t, "002.001.004");   // not revalued
  ASSERT_TRUE(forklift);
  EXPECT_EQ(amountsOf(*forklift, 6, 16),
            (std::vector<double>{120000, 120000, 48000, 72000, 120000, 48000, 72000, 0, 24000, 72000,
                                 48000}));
}

// From the 2022 row the plain list takes IlkDeger 1000, BirikmisAmortisman 600 and KasaDegeri 440,
// and from the 2023 row 200, 800 and 242. The stored 242 is shown as is, although 440 - 200 would
// give 240.
TEST_F(DepreciationFixture, PlainRowsIgnoreTheRevaluation) {
  const ReportTable t = buildList(DepreciationList::Plain, at(kYearEnd2023)).table;
  const ReportRow* desk = dataRow(t, "001.001.001");
  ASSERT_TRUE(desk);
  EXPECT_EQ(amountsOf(*desk, 6, 12), (std::vector<double>{1000, 1000, 600, 440, 200, 800, 242}));
}

// Column 9 is the accumulation the revaluation adds and column 10 the total: for the desk, 968 -
// 800 = 168 and 800 + 168 = 968. At Klima's first row, or for a card kept on cost, nothing is
// added and the total is the plain accumulation.
TEST_F(DepreciationFixture, CostRowsFollowTheRevaluationAndThePreviousRow) {
  const struct {
    Date date;
    const char* code;
    std::vector<double> amounts;
  } cases[] = {
      {kYearEnd2023, "001.001.001", {1000, 1210, 800, 168, 968}},         // revalued, previous row
      {kYearEnd2022, "001.002.001", {15000, 0, 3000, 0, 3000}},           // revalued, its first row
      {kYearEnd2023, "002.001.001", {50000, 60000, 35000, 0, 35000}},     // on the purchase cost
      {kYearEnd2023, "002.001.004", {120000, 0, 72000, 0, 72000}},        // not revalued
  };
  for (const auto& c : cases) {
    const ReportTable t = buildList(DepreciationList::ByCost, at(c.date)).table;
    const ReportRow* row = dataRow(t, c.code);
    ASSERT_TRUE(row) << c.code;
    EXPECT_EQ(amountsOf(*row, 6, 10), c.amounts) << c.code;
  }
}

TEST_F(DepreciationFixture, SummaryHasOneRowPerDepartmentAndTheRevaluedAmounts) {
  DepreciationListCriteria c = at(kYearEnd2023);
  c.summary = true;
  const ReportTable t = buildList(DepreciationList::Revalued, c).table;
  EXPECT_EQ(kinds(t).find_first_of("34"), std::string::npos);
  std::vector<std::array<std::string, 3>> rows;
  for (const ReportRow& row : t.rows())
    if (row.kind == RowKind::Data) rows.push_back({row.text(0), row.text(1), row.text(2)});
  // ZZZ has no name in the code list, so its third column is empty.
  EXPECT_EQ(rows, (std::vector<std::array<std::string, 3>>{
                      {"ADM", "ADM", "İdari İşler"}, {"URT", "URT", "Üretim"}, {"ZZZ", "ZZZ", ""}}));
  // URT: the lathe, kept on the purchase cost, adds its revalued amounts here.
  const ReportRow* urt = dataRow(t, "URT");
  ASSERT_TRUE(urt);
  EXPECT_DOUBLE_EQ(urt->number(8), 33000 + 48000 + 125000);    // BIRIKMIS_AMORTISMAN1
  EXPECT_DOUBLE_EQ(urt->number(13), 8000);                     // ARTIS_FONU: 30000 - 22000
  EXPECT_DOUBLE_EQ(urt->number(14), 6000 + 24000 + 25000);     // YILLIK_AMORTISMAN
  EXPECT_DOUBLE_EQ(urt->number(15), 36000 + 72000 + 150000);   // BIRIKMIS_AMORTISMAN
}

// Each department closes with a total labelled by code and name, or by its code alone when it has
// no name, and the last row is labelled Genel Toplam:.
TEST_F(DepreciationFixture, DetailGroupsCloseWithARuleAndTheirTotal) {
  const ReportTable t = buildList(DepreciationList::Plain, at(kYearEnd2023)).table;
  std::vector<std::string> totals;
  for (const ReportRow& row : t.rows())
    if (row.kind == RowKind::GroupTotal) totals.push_back(row.text(0) + "|" + row.text(2));
  EXPECT_EQ(totals, (std::vector<std::string>{"ADM|ADM İdari İşler", "URT|URT Üretim", "ZZZ|ZZZ"}));
  EXPECT_EQ(t.row(t.rowCount() - 1).text(2), "Genel Toplam:");
}

TEST_F(DepreciationFixture, CostLevelsGroupByTheLeadingDigitsOfTheMask) {
  DepreciationListCriteria c = at(kYearEnd2023);
  c.grouping = kGroupLevel2;
  const ReportTable t = buildList(DepreciationList::ByCost, c).table;
  std::vector<std::string> totals;
  for (const ReportRow& row : t.rows())
    if (row.kind == RowKind::GroupTotal) totals.push_back(row.text(2));
  // The levels close innermost first: 001001, then 001002, then 001, then the department. Codes
  // missing from the lists, such as 001002 or 009, are shown bare.
  EXPECT_EQ(totals, (std::vector<std::string>{"001001 Mobilyalar", "001002", "001 Büro Demirbaşları",
                                              "ADM İdari İşler", "002001 Tezgâhlar",
                                              "002 Makine Parkı", "URT Üretim", "009001", "009",
                                              "ZZZ"}));
  // A level length is the number of digits before each mask separator, which is 3 and 6 here. A
  // mask with one separator gives one level, and one with none gives no level.
  EXPECT_EQ(codeLevelLengths("999.999.999", 2), (std::vector<int>{3, 6}));
  EXPECT_EQ(codeLevelLengths("99.9999", 2), (std::vector<int>{2}));
  EXPECT_TRUE(codeLevelLengths("999999", 2).empty());
}

// With no ledger rows at the date, the table holds only two rows, and the closing grand total has
// every amount column at zero.
TEST_F(DepreciationFixture, ADateWithoutLedgerRowsGivesOnlyTheZeroGrandTotal) {
  const ReportTable t = buildList(DepreciationList::Revalued, at(ymd(2020, 12, 31))).table;
  EXPECT_EQ(kinds(t), "65");
  for (int c = 6; c <= 16; ++c) EXPECT_EQ(t.row(1).number(c), 0);
}

// Every page end carries the data rows above it once, whatever falls before it (a group total,
// a rule); the grand total is the sum of the data rows and nothing follows it.
TEST_F(DepreciationFixture, PageEndsCarryEveryGroupOnceAndNeverFollowTheGrandTotal) {
  // Page sizes from 0 to 8 lines move the page ends through every position in each list and
  // grouping, including right after a group total.
  for (int pageRows = 0; pageRows <= 8; ++pageRows) {
    session_.values.linesPerLandscapePage = pageRows;
    for (DepreciationList list : kEveryList) {
      for (int grouping : {0, 2}) {
        DepreciationListCriteria c = at(kYearEnd2023);
        c.grouping = grouping;
        const ReportTable t = buildList(list, c).table;
        // The test checks only the columns each list sums. A running sum of the data rows must
        // equal every page end and the grand total, so a row carried twice or dropped shows up as
        // a mismatch.
        const std::vector<int>& summed = depreciationListSummedColumns(list);
        std::vector<double> sum(summed.size(), 0.0);
        bool afterGroupTotal = false;
        for (const ReportRow& row : t.rows()) {
          if (row.kind == RowKind::Data) {
            for (size_t i = 0; i < summed.size(); ++i) sum[i] += row.number(summed[i]);
          }
          if (row.kind == RowKind::PageEnd || row.kind == RowKind::GrandTotal) {
            for (size_t i = 0; i < summed.size(); ++i)
              EXPECT_NEAR(row.number(summed[i]), sum[i], 1e-6)
                  << "rows " << pageRows << " list " << static_cast<int>(list) << " " << kinds(t);
          }
          // Records whether any page end directly follows a group total; at pageRows 0 the test
          // requires that this case actually occurred.
          afterGroupTotal = afterGroupTotal || (row.kind == RowKind::PageEnd && &row != &t.rows().front() &&
                                                (&row - 1)->kind == RowKind::GroupTotal);
        }
        EXPECT_EQ(t.rows().back().kind, RowKind::GrandTotal) << kinds(t);
        if (pageRows == 0) {
          EXPECT_TRUE(afterGroupTotal) << "no page end after a group total tried";
        }
      }
    }
  }
}

TEST_F(DepreciationFixture, AStoppedBuildStillClosesItsGroupAndTheReport) {
  // progress returns false on its first call, so the build stops at once. It still succeeds, is
  // flagged as stopped, holds some data rows and ends with the grand total.
  struct StopAtOnce : SilentPrompter {
    bool progress(const std::string&, int, int) override { return false; }
  } stop;
  auto built = buildDepreciationList(*session_.companyDb, DepreciationList::Plain, at(kYearEnd2023),
                                     DepreciationListSettings::of(session_), stop);
  ASSERT_TRUE(built);
  EXPECT_TRUE(built->stopped);
  EXPECT_EQ(built->table.rows().back().kind, RowKind::GrandTotal);
  EXPECT_FALSE(codes(built->table).empty());
}

TEST_F(DepreciationFixture, TheRateIsTheFirstSeriesFoundOnTheDate) {
  // C was inserted before B at the end of 2022, yet B's 12.5 is returned. With no parameter
  // database the rate is 0.
  EXPECT_EQ(revaluationRateAt(session_.parameterDb.get(), kYearEnd2022), 12.5);   // B before C
  EXPECT_EQ(revaluationRateAt(session_.parameterDb.get(), kYearEnd2023), 0);      // none
  EXPECT_EQ(revaluationRateAt(session_.parameterDb.get(), ymd(2023, 6, 30)), 30);
  EXPECT_EQ(revaluationRateAt(nullptr, kYearEnd2022), 0);
}

TEST_F(DepreciationFixture, TypedCriteriaAreBoundNotWrittenIntoTheQuery) {
  DepreciationListCriteria c = at(kYearEnd2023);
  // The code criterion carries a quote and an OR. Neither that text nor the date may appear in the
  // condition's SQL, and the build lists fewer than all seven cards, so the text is matched only
  // as a code.
  c.code = {"002' OR '1'='1", ""};
  const Condition w = depreciationListCondition(c);
  EXPECT_EQ(w.sql().find("OR '1'"), std::string::npos);
  EXPECT_EQ(w.sql().find("2023"), std::string::npos);
  EXPECT_LT(codes(buildList(DepreciationList::Plain, c).table).size(), 7u);
}

}  // namespace
}  // namespace orv::test
