// The asset list's build: criteria to rows, page-end rows, closing rows, stop and failures.
#include <algorithm>

#include "report_fixture.h"

namespace orv::test {
namespace {

using namespace reports;
using Codes = std::vector<std::string>;

// Builds a six-entry choice with the "all" entry unchecked and the given entries checked.
MultiChoice statusOf(std::initializer_list<int> items) {
  MultiChoice m = MultiChoice::all(6);
  m.checked[kStatusAll] = false;
  for (int i : items) m.checked[i] = true;
  return m;
}

// The custodian is trimmed and compared case-insensitively with Turkish rules. Lower-case "ali"
// matches the dotted-I forms, while "ALI" lowers to a dotless ı and so is a different name.
TEST_F(ReportFixture, CustodianInLowerCaseMatchesEveryCaseWithTurkishDottedI) {
  AssetListCriteria c;
  c.custodian = "  ali ";
  EXPECT_EQ(codes(build(c).table), (Codes{"001.001.001", "001.001.002", "001.001.003"}));
  c.custodian = "ALI";   // dotless: another name
  EXPECT_EQ(codes(build(c).table), (Codes{"001.002.001"}));
}

// The apostrophe must be matched literally, and a text shaped like SQL must match no card.
TEST_F(ReportFixture, CustodianWithAnApostropheIsSearchedNotExecuted) {
  AssetListCriteria c;
  c.custodian = "Ayşe'nin";
  EXPECT_EQ(codes(build(c).table), (Codes{"001.001.004"}));
  c.custodian = "x') OR (1=1";
  EXPECT_TRUE(codes(build(c).table).empty());
}

// With "current" and "sold" checked, the sold, transferred and scrapped cards drop out. A card
// whose exit type is empty stays, leaving 12 cards.
TEST_F(ReportFixture, CurrentAssetsReplaceSoldAndKeepRowsWithoutExitType) {
  AssetListCriteria c;
  c.status = statusOf({kStatusCurrent, kStatusSold});
  const Codes current = codes(build(c).table);
  EXPECT_EQ(std::count(current.begin(), current.end(), "001.001.005"), 0);   // sold
  EXPECT_EQ(std::count(current.begin(), current.end(), "002.001.002"), 0);   // transferred
  EXPECT_EQ(std::count(current.begin(), current.end(), "002.001.003"), 0);   // scrapped
  EXPECT_EQ(std::count(current.begin(), current.end(), "002.001.004"), 1);   // no CikisTipi
  EXPECT_EQ(current.size(), 12u);
}

TEST_F(ReportFixture, StatusFiltersSelectTheirCards) {
  struct Case { std::initializer_list<int> items; Codes expected; };
  const Case cases[] = {
      {{kStatusSold}, {"001.001.005"}},
      {{kStatusScrapped}, {"002.001.003"}},
      {{kStatusSold, kStatusScrapped}, {"001.001.005", "002.001.003"}},
      {{kStatusContinuing, kStatusSold}, {"001.001.005"}},  // depreciation AND exit: 2400 < 3000 - 1
      {{kStatusFinished, kStatusSold}, {}},
  };
  for (const Case& k : cases) {
    AssetListCriteria c;
    c.status = statusOf(k.items);
    EXPECT_EQ(codes(build(c).table), k.expected);
  }
}

// Continuing and finished together cover every card, however they are split.
TEST_F(ReportFixture, ContinuingAndFinishedTogetherSelectEveryCard) {
  AssetListCriteria c;
  c.status = statusOf({kStatusContinuing, kStatusFinished});
  EXPECT_EQ(codes(build(c).table).size(), fixtureCards().size());
}

TEST_F(ReportFixture, DepartmentRangesFollowThePickers) {
  struct Case { CodeRange range; Codes expected; };
  // An empty range end means no bound on that side. "000" chosen as the end means every department
  // from the start upward.
  const Case cases[] = {
      // start chosen, end on the "000" entry: that department and every greater one
      {{"URT", "000"},
       {"002.001.001", "002.001.002", "002.001.003", "002.001.004", "002.001.005", "002.001.006", "009.001.001"}},
      // only the end chosen: every code up to it and the cards without a department
      {{"", "ADM"},
       {"009.001.002", "001.001.001", "001.001.002", "001.001.003", "001.001.004", "001.001.005",
        "001.002.001", "001.002.002"}},
      // start without end: no upper bound
      {{"ZZZ", ""}, {"009.001.001"}},
      {{"URT", "URT"},
       {"002.001.001", "002.001.002", "002.001.003", "002.001.004", "002.001.005", "002.001.006"}},
  };
  for (const Case& k : cases) {
    AssetListCriteria c;
    c.department = k.range;
    EXPECT_EQ(codes(build(c).table), k.expected);
  }
}

TEST_F(ReportFixture, SpecialCodeEndOnTheFirstEntryBoundsTheRangeByItsCode) {
  AssetListCriteria c;
  c.special[0] = {"A1", ""};
  EXPECT_EQ(codes(build(c).table), (Codes{"001.001.001", "001.001.002", "001.002.002"}));
  // With "000" as the end, the range A1 to 000 is empty, so no card is selected.
  c.special[0] = {"A1", "000"};
  EXPECT_TRUE(codes(build(c).table).empty());
}

TEST_F(ReportFixture, EveryMethodCheckedIsTheSameAsHepsi) {
  AssetListCriteria c;
  // Index 0 unchecked with the other two checked behaves like "Hepsi".
  c.method.checked = {false, true, true};
  EXPECT_EQ(codes(build(c).table).size(), fixtureCards().size());
  c.method.checked = {false, false, true};
  EXPECT_EQ(codes(build(c).table), (Codes{"001.001.004"}));
}

TEST_F(ReportFixture, DateAndYearRangesTreatMissingValuesAsTheirForms) {
  AssetListCriteria c;
  // A range with no start includes cards that have no purchase date. endYear {2025, 0} gives no
  // upper year.
  c.purchase = {Date(), ymd(2017, 12, 31)};   // no start: missing dates included
  EXPECT_EQ(codes(build(c).table), (Codes{"009.001.002", "001.001.003", "002.001.002", "002.001.003"}));
  c = {};
  c.purchase = {ymd(2023, 7, 1), ymd(2023, 7, 1)};
  EXPECT_EQ(codes(build(c).table), (Codes{"002.001.005"}));
  c = {};
  c.endYear = {2025, 0};
  EXPECT_EQ(codes(build(c).table), (Codes{"001.001.004", "002.001.001"}));
}

// In list type 2 the page ends fall at rows 7 and 14, with text(1) holding the page number. Row
// 14's column 4 is the running total of all data rows before it, across both pages.
TEST_F(ReportFixture, PageEndRowsCarryTheRunningTotals) {
  AssetListCriteria c;
  c.listType = 2;
  const ReportTable t = build(c).table;
  std::vector<size_t> pageEnds;
  for (size_t i = 0; i < t.rowCount(); ++i)
    if (t.row(i).kind == RowKind::PageEnd) pageEnds.push_back(i);
  ASSERT_EQ(pageEnds, (std::vector<size_t>{7, 14}));   // 7 rows, then 6
  EXPECT_EQ(t.row(7).text(1), "1");
  EXPECT_EQ(t.row(14).text(1), "2");
  double running = 0;
  for (size_t i = 0; i < 14; ++i)
    if (t.row(i).kind == RowKind::Data) running += t.row(i).number(4);
  EXPECT_DOUBLE_EQ(t.row(14).number(4), running);
  const ReportRow& total = t.row(t.rowCount() - 1);
  EXPECT_EQ(total.kind, RowKind::GrandTotal);
  EXPECT_EQ(total.text(2), "GENEL TOPLAM :");
  EXPECT_EQ(t.row(t.rowCount() - 2).kind, RowKind::Separator);
  // Page 3 starts at row 15. Page 4 does not exist, so -1 is returned.
  EXPECT_EQ(t.pageStart(3, 1), 15);
  EXPECT_EQ(t.pageStart(4, 1), -1);
}

// With no match, type 0 keeps only its separator, and type 1 keeps its separator and a zero total.
TEST_F(ReportFixture, NothingMatchedLeavesOnlyTheClosingRows) {
  AssetListCriteria c;
  c.custodian = "kimse";
  for (int type : {0, 1}) {
    c.listType = type;
    const ReportTable t = build(c).table;
    ASSERT_EQ(t.rowCount(), type == 0 ? 1u : 2u);
    EXPECT_EQ(t.row(0).kind, RowKind::Separator);
    if (type == 1) {
      EXPECT_DOUBLE_EQ(t.row(1).number(4), 0.0);
    }
    EXPECT_EQ(t.pageStart(2, 1), -1);   // "İstenilen sayfaya erişilemiyor !..."
  }
}

TEST_F(ReportFixture, SpecialCodeOutsideItsListAndMissingDatesStayEmpty) {
  AssetListCriteria c;
  const ReportTable list = build(c).table;
  const auto row = [&](const std::string& code) {
    return *std::find_if(list.rows().begin(), list.rows().end(),
                         [&](const ReportRow& r) { return r.text(1) == code; });
  };
  EXPECT_EQ(row("001.001.001").text(4), "Ankara");
  EXPECT_EQ(row("001.001.002").text(4), "");   // X9 is not in code list 002
  c.listType = 2;
  const ReportTable purchases = build(c).table;
  // Cells with no purchase date hold std::monostate rather than an empty text.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(purchases.row(0).cells[3]));
}

// Returning false from progress stops the build at its first progress report.
class StoppingPrompter : public SilentPrompter {
 public:
  bool progress(const std::string&, int, int) override { return false; }
};

// A stopped build still returns a table, flags stopped, and ends in its grand total row.
TEST_F(ReportFixture, StoppedBuildKeepsItsClosingRowsAndSaysSo) {
  StoppingPrompter stop;
  AssetListCriteria c;
  c.listType = 1;
  auto built = buildAssetList(*session_.companyDb, c, AssetListSettings::of(session_), stop);
  ASSERT_TRUE(built);
  EXPECT_TRUE(built->stopped);
  const ReportTable& t = built->table;
  EXPECT_EQ(t.row(t.rowCount() - 1).kind, RowKind::GrandTotal);
}

TEST_F(ReportFixture, UnreadableCardTableGivesTheReadMessage) {
  // With the card table gone, the build fails with kAssetListReadError.
  session_.companyDb->exec("DROP TABLE Kart");
  SilentPrompter quiet;
  auto built = buildAssetList(*session_.companyDb, {}, AssetListSettings::of(session_), quiet);
  ASSERT_FALSE(built);
  EXPECT_EQ(built.message(), kAssetListReadError);
}

class DefaultPageLength : public ReportFixture {
 protected:
  // Replaces all cards with n cards coded 000000001 upward and sets 40 landscape lines. The page
  // ends expected below are after 47 and 46 rows.
  void addCards(int n) {
    session_.companyDb->exec("DELETE FROM Kart");
    db::KartRepository cards(*session_.companyDb);
    for (int i = 0; i < n; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "%09d", i + 1);
      cards.insert(card("ADM", code, "Kart"));
    }
    session_.values.linesPerLandscapePage = 40;
  }
};

// 47 cards give 49 rows: rows 0 to 46 are data, row 47 is a page end, and one closing row follows.
// 94 cards put data at rows 48 to 93 and a second page end at row 94.
TEST_F(DefaultPageLength, FirstPageEndFollowsThe47thRowEvenWhenItIsTheLast) {
  addCards(47);
  const ReportTable t = build({}).table;
  ASSERT_EQ(t.rowCount(), 49u);
  EXPECT_EQ(t.row(47).kind, RowKind::PageEnd);
  addCards(46);
  EXPECT_EQ(build({}).table.pageCount(), 1);
  addCards(47 + 46 + 1);
  const ReportTable three = build({}).table;
  EXPECT_EQ(three.row(47 + 46 + 1).kind, RowKind::PageEnd);   // the second page holds 46
  EXPECT_EQ(three.pageCount(), 3);
}

}  // namespace
}  // namespace orv::test
