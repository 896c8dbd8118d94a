// The depreciation list with revaluation on many cards against the bare join of the ledger rows
// at the date with their cards, in the same run.
//
//   bench_depreciation_list_bench [--cards N]
//
// Generates N cards (default 100,000), every second one revalued, each with five ledger rows at
// the year ends 2019 to 2023, then measures at the end of 2023:
//   bare    the join of the ledger rows at the date with their cards in department and code
//           order, every column read (what the list selects, without the previous row);
//   build   buildDepreciationList into its report table (count, query with the previous row,
//           row formulas, department groups, page ends and totals).
// The build must stay within 3 times the bare join.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "bench_report.h"
#include "data/catalogue.h"
#include "data/kart_repository.h"
#include "reports/depreciation_list.h"

namespace fs = std::filesystem;
using namespace orv;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kYears = 5;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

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

double bareJoin(db::Database& db, Date date) {
  auto st = db.prepare(
      "SELECT B.Bolum, B.SabitKiymet, B.Adi, B.Hesap_Sekli, B.Amortisman_Orani, B.Alis_Tarihi, "
      "B.Alis_Tutari, B.Degerlendirilir, B.AmortismanAlimUzerinden, A.IlkDeger, A.DTutar, A.DAmortisman, "
      "A.DBirikmisAmortisman, A.NetDegerArtisi, A.AmortismanTutari, A.BirikmisAmortisman, A.KasaDegeri "
      "FROM KartAmortisman A, Kart B WHERE A.UlasKart = B.Ulas AND A.Tarih = ? "
      "ORDER BY B.Bolum, B.SabitKiymet");
  db::bindValue(st, 1, db::Value(date));
  double sum = 0;
  size_t chars = 0;
  while (st.step()) {
    for (int c : {0, 1, 2}) chars += st.getText(c).size();
    for (int c = 3; c <= 16; ++c) sum += c == 5 ? st.getDate(c).serial() : st.getDouble(c);
  }
  return sum + static_cast<double>(chars);
}

}  // namespace

int main(int argc, char** argv) {
  int cards = 100000;
  for (int i = 1; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], "--cards")) cards = std::atoi(argv[++i]);
  const fs::path folder =
      fs::temp_directory_path() / ("orv_depreciation_bench_" + std::to_string(std::random_device{}()));
  fs::create_directories(folder);
  bool pass = false;
  {
    auto db = std::move(db::Database::open(folder.string())).value();
    db::createTables(*db, db::FolderKind::Company);
    auto t = Clock::now();
    generate(*db, cards);
    std::printf("%d cards with %d ledger rows each generated in %.2f s\n", cards, kYears, secondsSince(t));

    const Date date = Date::fromYMD(2023, 12, 31);
    t = Clock::now();
    const double check = bareJoin(*db, date);
    const double bare = secondsSince(t);

    reports::DepreciationListCriteria criteria;
    criteria.date = date;
    reports::DepreciationListSettings settings;
    settings.assetCodeMask = "999.999.999";
    settings.accountGroupSeparator = '.';
    SilentPrompter quiet;
    t = Clock::now();
    auto built = reports::buildDepreciationList(*db, reports::DepreciationList::Revalued, criteria, settings, quiet);
    const double build = secondsSince(t);
    if (!built) {
      std::printf("build failed: %s\n", built.message().c_str());
      return 1;
    }
    std::printf("bare join read %d rows (check %.0f); the list has %zu report rows\n", cards, check,
                built->table.rowCount());
    pass = bench::reportRatio("depreciation list (revalued)", build, "bare join", bare, 3.0);
  }
  fs::remove_all(folder);
  return pass ? 0 : 1;
}
