// The ledger lists (the depreciation lists with and without revaluation and on the cost, and the
// inventory) as PDF files against their bare joins, on two sizes of register; and the
// revalued list's build against the bare join.
//
//   bench_depreciation_list_bench [--cards N]
//
// Generates two companies of N / 10 and N cards (default 10,000 and 100,000), every second one
// revalued, each with five ledger rows at the year ends 2019 to 2023, and measures at the end of
// 2023:
//   bare    the join of the ledger rows at the date with their cards in department and code
//           order, every column the list reads (without the previous row);
//   pdf     the list as `report run` writes a .pdf: the layouts prepared, the build (the count
//           of its cards, the query with the previous row, the row formulas, groups, page ends
//           and totals) streaming its pages into the file;
// each the best of three runs. Goals at N cards: every PDF within 5 times its bare join, the
// time per card at N within 1.5 times that at N / 10. On the larger company: the count the
// progress takes against the join's own COUNT(*) it took before, and the revalued list's build
// into a whole table (within 3 times the bare join).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/kart_repository.h"
#include "report_pdf_bench.h"
#include "reports/depreciation_list.h"
#include "reports/inventory_lists.h"
#include "reports/report_query.h"

namespace fs = std::filesystem;
using namespace orv;
using orv::bench::Clock;
using orv::bench::secondsSince;

namespace {

constexpr int kYears = 5;
constexpr double kBuildTarget = 3.0;
const Date kDate = Date::fromYMD(2023, 12, 31);

void generate(db::Database& db, int count) {
  db::KartRepository repo(db);
  db::Transaction tx(db);
  std::mt19937 rng(7);
  for (int i = 0; i < count; ++i) {
    db::KartRow k;
    k.Bolum = "0" + std::to_string(1 + rng() % 9);
    k.SabitKiymet = std::to_string(100000000 + i);
    k.Adi = "Demirbaş " + std::to_string(rng() % 100000);
    k.Alis_Tarihi = Date::fromYMD(2019, 1, 1 + static_cast<int>(rng() % 28));
    k.Alis_Tutari = 1000 + i;
    k.Amortisman_Orani = 20;
    k.Degerlendirilir = i % 2 == 0;
    const long long ulas = repo.insert(k);
    for (int y = 0; y < kYears; ++y) {
      db::LedgerRow l;
      l.UlasKart = ulas;
      l.Tarih = Date::fromYMD(2019 + y, 12, 31);
      l.IlkDeger = k.Alis_Tutari;
      l.AmortismanTutari = k.Alis_Tutari / 5;
      l.BirikmisAmortisman = l.AmortismanTutari * (y + 1);
      l.KasaDegeri = k.Alis_Tutari - l.BirikmisAmortisman;
      l.DTutar = k.Alis_Tutari * (1 + 0.1 * y);
      l.DAmortisman = l.DTutar / 5;
      l.DBirikmisAmortisman = l.DAmortisman * (y + 1);
      l.NetDegerArtisi = l.DTutar - k.Alis_Tutari;
      repo.insertLedgerRow(l);
    }
  }
  tx.commit();
}

reports::DepreciationListSettings depreciationSettings() {
  reports::DepreciationListSettings s;
  s.assetCodeMask = "999.999.999";
  s.accountGroupSeparator = '.';
  return s;
}

reports::ListSettings listSettings() {
  reports::ListSettings s;
  s.base.assetCodeMask = "999.999.999";
  s.base.accountGroupSeparator = '.';
  return s;
}

// The bare join of the depreciation lists: the ledger rows at the date with their cards.
orv::bench::PdfCase depreciationCase(db::Database& db, reports::DepreciationList list, const char* name) {
  using namespace reports;
  DepreciationListCriteria criteria;
  criteria.date = kDate;
  criteria.grouping = list == DepreciationList::ByCost ? kGroupLevel1 : kGroupDepartment;
  Condition at("B.");
  at.add("(A.Tarih = ?)", {kDate});
  const DepreciationHeading heading{kDate, 0, false};
  const LayoutContext context = orv::bench::benchLayoutContext();
  return {name,
          "SELECT B.Bolum, B.SabitKiymet, B.Adi, B.Hesap_Sekli, B.Amortisman_Orani, B.Alis_Tarihi, "
          "B.Alis_Tutari, B.Degerlendirilir, B.AmortismanAlimUzerinden, A.IlkDeger, A.DTutar, A.DAmortisman, "
          "A.DBirikmisAmortisman, A.NetDegerArtisi, A.AmortismanTutari, A.BirikmisAmortisman, A.KasaDegeri "
          "FROM KartAmortisman A JOIN Kart B ON A.UlasKart = B.Ulas " + at.whereClause() +
              "ORDER BY B.Bolum, B.SabitKiymet",
          "tttnndnnnnnnnnnnn", at,
          [=] {
            return prepareDepreciationList(
                list, std::make_shared<const ReportTable>(depreciationListColumns(list)), context, heading);
          },
          [&db, list, criteria](PageSink* sink) {
            SilentPrompter quiet;
            return buildDepreciationList(db, list, criteria, depreciationSettings(), quiet, sink);
          }};
}

std::vector<orv::bench::PdfCase> ledgerCases(db::Database& db) {
  using namespace reports;
  std::vector<orv::bench::PdfCase> cases = {
      depreciationCase(db, DepreciationList::Revalued, "depreciation list (revalued)"),
      depreciationCase(db, DepreciationList::Plain, "depreciation list (plain)"),
      depreciationCase(db, DepreciationList::ByCost, "depreciation list (on cost)")};
  InventoryCriteria inventory;
  inventory.depreciationDate = kDate;
  const Condition w = inventoryCondition(inventory);
  const LayoutContext context = orv::bench::benchLayoutContext();
  cases.push_back({"inventory",
                   "SELECT B.Bolum, B.SabitKiymet, B.Adi, B.Alis_Tarihi, B.Amortisman_BitisYil, B.Hesap_Sekli, "
                   "B.Amortisman_Orani, B.Alis_Tutari, B.Degerlendirilir, B.AmortismanAlimUzerinden, "
                   "A.BirikmisAmortisman, A.KasaDegeri, A.DTutar, A.DBirikmisAmortisman "
                   "FROM KartAmortisman A JOIN Kart B ON A.UlasKart = B.Ulas " +
                       w.whereClause() + "ORDER BY B.Bolum, B.SabitKiymet",
                   "tttdnnnnnnnnnn", w,
                   [=] { return prepareInventoryList(kDate, std::make_shared<const ReportTable>(inventoryColumns()), context); },
                   [&db, inventory](PageSink* sink) {
                     SilentPrompter quiet;
                     return buildInventoryList(db, inventory, listSettings(), quiet, sink);
                   }});
  return cases;
}

double count(db::Database& db, const std::string& sql, const assets::Condition& condition) {
  auto st = db.prepare(sql);
  condition.bindTo(st);
  return st.step() ? static_cast<double>(st.getInt(0)) : 0;
}

// The progress's count of the cards against the COUNT(*) of the list's own join, and the
// revalued list's build into a whole table against the bare join.
bool measureLargerCompany(db::Database& db) {
  using namespace reports;
  DepreciationListCriteria criteria;
  criteria.date = kDate;
  const Condition cards = depreciationListCondition(criteria);
  const EntryCount cheap = cardsWithLedgerRowOn(cards, kDate);
  Condition join("B.");
  join.add("(A.Tarih = ?)", {kDate});
  join.addGroup(cards);
  const std::string joinCount =
      "SELECT COUNT(*) FROM KartAmortisman A JOIN Kart B ON A.UlasKart = B.Ulas "
      "LEFT JOIN KartAmortisman P ON P.Ulas = (SELECT R.Ulas FROM KartAmortisman R "
      "WHERE R.UlasKart = A.UlasKart AND R.Tarih < A.Tarih ORDER BY R.Tarih DESC, R.Ulas DESC LIMIT 1) " +
      join.whereClause();
  double cheapCards = 0, joinRows = 0;
  const double cheapTime = orv::bench::bestOfThree([&] { cheapCards = count(db, cheap.sql, cheap.condition); });
  const double joinTime = orv::bench::bestOfThree([&] { joinRows = count(db, joinCount, join); });
  std::printf("the progress's count: %.0f cards in %.4f s; the COUNT(*) of the list's join it replaced: %.0f rows "
              "in %.4f s\n", cheapCards, cheapTime, joinRows, joinTime);

  const orv::bench::PdfCase revalued = depreciationCase(db, DepreciationList::Revalued, "depreciation list (revalued)");
  const double bare = orv::bench::bestOfThree([&] { orv::bench::readAll(db, revalued.bareSql, revalued.condition, revalued.kinds); });
  SilentPrompter quiet;
  const auto t = Clock::now();
  auto built = buildDepreciationList(db, DepreciationList::Revalued, criteria, depreciationSettings(), quiet);
  const double build = secondsSince(t);
  if (!built) {
    std::printf("build failed: %s\n", built.message().c_str());
    return false;
  }
  std::printf("the revalued list's whole table: %zu report rows\n", built->table.rowCount());
  return ::bench::reportRatio("depreciation list build", build, "bare join", bare, kBuildTarget);
}

}  // namespace

int main(int argc, char** argv) {
  int cards = 100000;
  for (int i = 1; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], "--cards")) cards = std::atoi(argv[++i]);
  const auto app = reports::ensureGuiApplication();
  const fs::path root =
      fs::temp_directory_path() / ("orv_depreciation_bench_" + std::to_string(std::random_device{}()));
  const int sizes[2] = {std::max(1, cards / 10), cards};
  const bool pass = orv::bench::runPdfCases(
      sizes, root,
      [&](int n) {
        auto db = orv::bench::benchCompany(root, n);
        const auto t = Clock::now();
        generate(*db, n);
        std::printf("-- %d cards with %d ledger rows each generated in %.2f s\n", n, kYears, secondsSince(t));
        return db;
      },
      ledgerCases, measureLargerCompany);
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return pass ? 0 : 1;
}
