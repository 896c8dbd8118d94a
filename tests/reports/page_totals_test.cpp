// Totals that foot over ledgers and cards stored before amounts were rounded: every page end,
// group total and grand total of a list is the sum of the amounts as printed above it, with
// kuruş and without. The stored figures carry halves of a sub-unit and float noise, so a
// total taken from them differs from the sum of the printed lines.
#include <gtest/gtest.h>

#include "common/amounts.h"
#include "common/money.h"
#include "depreciation_fixture.h"
#include "reports/depreciation_list.h"
#include "reports/inventory_lists.h"

namespace orv::test {
namespace {

using namespace reports;

// An amount of an old ledger: half a sub-unit over, with noise; `whole` for a company without
// kuruş (half a unit over).
double unrounded(int card, int field, bool whole) {
  const double base = 100.0 * (card + 1) + 10.0 * field + (card % 3) * 1e-9;
  return base + (whole ? 0.5 : 0.005) + (card % 2 ? 0.0 : 2e-11);
}

class OldLedgers : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    CompanySetup setup;
    setup.kurus1 = kurus1();
    setup.title = "ESKİ DEFTERLER A.Ş.";
    root_.addCompany("ESKI", setup);
    session_ = root_.session("ESKI");
    db::KartRepository cards(*session_.companyDb);
    const bool onServer = session_.companyDb->engine() == db::Engine::PostgreSQL;
    std::vector<db::KartRow> all = fixtureCards();
    for (size_t i = 0; i < all.size(); ++i) {
      db::KartRow k = onServer ? storable(all[i]) : all[i];
      const int c = static_cast<int>(i);
      k.Alis_Tutari = unrounded(c, 0, !kurus1());
      k.BirikmisAmortisman = unrounded(c, 1, !kurus1());
      k.DegerlenmisTutar = unrounded(c, 2, !kurus1());
      k.DBirikmisAmortisman = unrounded(c, 3, !kurus1());
      k.YeniKasaDegeri = unrounded(c, 4, !kurus1());
      k.Kdv_Tutari = unrounded(c, 5, !kurus1());
      cards.insert(k);
      // A ledger row at the end of 2022 and 2023 for the cards in a department.
      if (k.Bolum.empty()) continue;
      for (int year : {2022, 2023}) {
        const auto v = [&](int f) { return unrounded(c + year, f, !kurus1()); };
        addLedgerRow(session_, k.SabitKiymet, ymd(year, 12, 31), {v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7)});
      }
    }
    session_.companyDb->exec("UPDATE Kart SET Degerlendirilir = 1 WHERE SabitKiymet IN ('001001001', '002001004')");
    session_.values.linesPerLandscapePage = 2;   // grouped lists: pages of four lines
    session_.codeLists.codes[0] = {"000=", "ADM=İdari İşler", "URT=Üretim"};
  }

  bool kurus1() const { return GetParam(); }

  LayoutContext context() const { return layoutContext(session_); }

  // The amount as the text print shows it, back in sub-units.
  long long printed(double amount) const {
    const LayoutContext c = context();
    const std::string text = numberPicture(c.printAmountPicture, true, amount, c.format);
    long long units = 0;
    for (char ch : text)
      if (ch >= '0' && ch <= '9') units = units * 10 + (ch - '0');
    return text.find('-') != std::string::npos ? -units : units;
  }

  // Walks the table as it is printed: each page end carries the data lines above it, each
  // group total (department groups) the lines since the previous one, the grand total all.
  void expectTotalsFoot(const ReportTable& t, const std::vector<int>& summed, bool groups,
                        bool pages = true) const {
    std::vector<long long> all(summed.size(), 0), group(summed.size(), 0);
    int pageEnds = 0, groupTotals = 0, grandTotals = 0;
    for (size_t r = 0; r < t.rowCount(); ++r) {
      const ReportRow& row = t.row(r);
      for (size_t i = 0; i < summed.size(); ++i) {
        const long long shown = printed(row.number(summed[i]));
        const std::string where = "row " + std::to_string(r) + " column " + t.columns()[summed[i]].name;
        switch (row.kind) {
          case RowKind::Data:
            all[i] += shown;
            group[i] += shown;
            break;
          case RowKind::PageEnd: EXPECT_EQ(shown, all[i]) << where; break;
          case RowKind::GrandTotal: EXPECT_EQ(shown, all[i]) << where; break;
          case RowKind::GroupTotal:
            if (groups) {
              EXPECT_EQ(shown, group[i]) << where;
            }
            group[i] = 0;
            break;
          default: break;
        }
      }
      pageEnds += row.kind == RowKind::PageEnd;
      groupTotals += row.kind == RowKind::GroupTotal;
      grandTotals += row.kind == RowKind::GrandTotal;
    }
    if (pages) {
      EXPECT_GT(pageEnds, 0);
    }
    EXPECT_EQ(grandTotals, 1);
    if (groups) {
      EXPECT_GT(groupTotals, 1);
    }
  }

  TempDataRoot root_;
  Session session_;
  SilentPrompter quiet_;
};

TEST_P(OldLedgers, DepreciationListTotalsAreTheSumsOfThePrintedLines) {
  const struct {
    DepreciationList list;
    bool summary;
  } cases[] = {{DepreciationList::Revalued, false}, {DepreciationList::Revalued, true},
               {DepreciationList::Plain, false}, {DepreciationList::ByCost, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.list) * 10 + c.summary);
    DepreciationListCriteria criteria;
    criteria.date = ymd(2023, 12, 31);
    criteria.summary = c.summary;
    auto built = buildDepreciationList(*session_.companyDb, c.list, criteria,
                                       DepreciationListSettings::of(session_), quiet_);
    ASSERT_TRUE(built) << built.message();
    expectTotalsFoot(built->table, depreciationListSummedColumns(c.list), /*groups=*/!c.summary,
                     /*pages=*/!c.summary);
  }
}

TEST_P(OldLedgers, AssetListAndInventoryTotalsAreTheSumsOfThePrintedLines) {
  session_.values.linesPerLandscapePage = 0;   // the asset list: pages of seven, then six rows
  for (int type : {1, 2, 6}) {
    SCOPED_TRACE(type);
    AssetListCriteria criteria;
    criteria.listType = type;
    auto built = buildAssetList(*session_.companyDb, criteria, AssetListSettings::of(session_), quiet_);
    ASSERT_TRUE(built) << built.message();
    expectTotalsFoot(built->table, assetListSummedColumns(type), /*groups=*/false);
  }
  session_.values.linesPerLandscapePage = 2;
  InventoryCriteria inventory;
  inventory.depreciationDate = ymd(2023, 12, 31);
  auto built = buildInventoryList(*session_.companyDb, inventory, ListSettings::of(session_), quiet_);
  ASSERT_TRUE(built) << built.message();
  expectTotalsFoot(built->table, inventorySummedColumns(), /*groups=*/true);
}

TEST_P(OldLedgers, EveryAmountOfAListIsOnTheSubUnitAndPrintsAsItIs) {
  DepreciationListCriteria criteria;
  criteria.date = ymd(2023, 12, 31);
  auto built = buildDepreciationList(*session_.companyDb, DepreciationList::Revalued, criteria,
                                     DepreciationListSettings::of(session_), quiet_);
  ASSERT_TRUE(built) << built.message();
  const ReportTable& t = built->table;
  int amounts = 0;
  for (const ReportRow& row : t.rows())
    for (int c = 0; c < t.dataColumnCount(); ++c)
      if (t.isAmount(c) && std::holds_alternative<double>(row.cells[c])) {
        ++amounts;
        EXPECT_FALSE(hasMoreDecimalsThanSubUnit(row.number(c), kurus1())) << row.number(c);
        EXPECT_EQ(printed(row.number(c)), toSubUnits(row.number(c), kurus1()));
      }
  EXPECT_GT(amounts, 100);
  // The rate stays as stored: it is no amount.
  EXPECT_FALSE(t.isAmount(t.columnIndex("AMORTISMAN_ORANI")));
}

INSTANTIATE_TEST_SUITE_P(KurusAndWholeUnits, OldLedgers, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Kurus" : "WholeUnits"; });

}  // namespace
}  // namespace orv::test
