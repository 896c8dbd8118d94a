// ledger run (the bulk run) of one period against a plain SQLite insert of the same rows.
//
//   bench_ledger_run_bench [--assets N] [--keep]
//
// Generates N assets, half yearly and half monthly, whose first period ends on 31.12.2010,
// and runs the bulk run over all of them for that date (what `orvdemirbas-cli ledger run
// --date 2010-12-31` runs): each asset gets one row, stored in a transaction of its own. The
// baseline inserts the same number of KartAmortisman rows with one prepared statement, one
// row per transaction: the strongest plain baseline that keeps the run's promise that a killed
// run leaves every asset either before or after its save. Prints both times, the ratio it must
// meet (1.5), pass or miss, and the peak memory before and after the run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "data/kart_repository.h"
#include "data/session.h"
#include "depreciation/bulk_run.h"

namespace fs = std::filesystem;
using namespace orv;
using namespace orv::bench;

namespace {

constexpr double kTargetRatio = 1.5;

void generateCards(db::Database& db, long long count) {
  db::KartRepository repo(db);
  db::Transaction tx(db);
  for (long long i = 0; i < count; ++i) {
    db::KartRow k;
    const bool monthly = i % 2 == 1;
    k.Bolum = "B" + std::to_string(i % 10);
    k.SabitKiymet = std::to_string(100000 + i);
    k.Adi = "Demirbaş " + std::to_string(i);
    k.Alis_Tarihi = Date::fromYMD(2010, monthly ? 12 : 1 + static_cast<int>(i % 12), 5);
    k.Alis_Tutari = 1000 + static_cast<double>(i % 997) * 13.7;
    k.Amortisman_Donemi = monthly ? 2 : 0;
    k.Amortisman_Orani = 20;
    repo.insert(k);
  }
  tx.commit();
}

long long countRows(db::Database& db) {
  auto st = db.prepare("SELECT COUNT(*) FROM \"KartAmortisman\"");
  st.step();
  return st.getInt(0);
}

double plainInsert(db::Database& db, long long rows) {
  const auto start = Clock::now();
  auto st = db.prepare(
      "INSERT INTO \"KartAmortisman\" (\"UlasKart\", \"Tarih\", \"IlkDeger\", \"DOrani\","
      " \"DTutar\", \"DAmortisman\", \"DBirikmisAmortisman\", \"NetDegerArtisi\","
      " \"AmortismanOrani\", \"AmortismanTutari\", \"BirikmisAmortisman\", \"KasaDegeri\","
      " \"CreateBy\", \"CreateDate\") VALUES (?1, ?2, ?3, 0, 0, 0, 0, 0, ?4, ?5, ?6, ?7, 1,"
      " '1112261200')");
  for (long long i = 0; i < rows; ++i) {
    const double v = 1000 + static_cast<double>(i % 997) * 13.7;
    db::Transaction tx(db);
    st.reset();
    st.bind(1, i + 1).bind(2, Date::fromYMD(2010, 12, 31)).bind(3, v).bind(4, 20.0);
    st.bind(5, v / 5).bind(6, v / 5).bind(7, v - v / 5);
    st.run();
    tx.commit();
  }
  return secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  long long assets = 100000;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--assets" && i + 1 < argc)
      assets = std::atoll(argv[++i]);
    else if (a == "--keep")
      keep = true;
    else {
      std::fprintf(stderr, "usage: %s [--assets N] [--keep]\n", argv[0]);
      return 2;
    }
  }
  const fs::path dir = fs::temp_directory_path() / ("orv-run-bench-" + std::to_string(std::rand()));
  Session session;
  session.company.name = "BENCH";
  session.companyDb = freshDatabase(dir / "company", db::FolderKind::Company);
  session.parameterDb = freshDatabase(dir / "param", db::FolderKind::Parameter);
  session.values.depreciationYear = 2010;
  generateCards(*session.companyDb, assets);
  const long memoryBefore = peakMemoryKiB();

  depreciation::TopluCalistirma run;
  run.islemTarihi = Date::fromYMD(2010, 12, 31);
  SilentPrompter quiet;
  long long stored = 0;
  const auto start = Clock::now();
  const auto summary = depreciation::topluAmortisman(
      session, run, depreciation::TopluKriterler{}, quiet, [&](const depreciation::TopluSonuc& r) {
        if (r.tur == depreciation::SonucTuru::Hesaplandi) ++stored;
      });
  const double runSeconds = secondsSince(start);
  if (!summary) {
    std::fprintf(stderr, "%s\n", summary.message().c_str());
    return 1;
  }
  const long memoryAfterRun = peakMemoryKiB();
  const long long rows = countRows(*session.companyDb);
  auto baselineDb = freshDatabase(dir / "baseline", db::FolderKind::Company);
  const double insertSeconds = plainInsert(*baselineDb, rows);
  const double ratio = runSeconds / insertSeconds;
  std::printf("assets: %lld (half yearly, half monthly), stored: %lld, ledger rows: %lld\n", assets,
              stored, rows);
  std::printf("ledger run --date 2010-12-31: %.3f s\n", runSeconds);
  std::printf("plain SQLite insert of %lld rows, one per transaction: %.3f s\n", rows, insertSeconds);
  std::printf("ratio run / insert: %.2f (target <= %.1f): %s\n", ratio, kTargetRatio,
              ratio <= kTargetRatio ? "pass" : "miss");
  std::printf("peak memory: %ld KiB before the run, %ld KiB after (+%ld KiB)\n", memoryBefore,
              memoryAfterRun, memoryAfterRun - memoryBefore);
  baselineDb.reset();
  session.companyDb.reset();
  session.parameterDb.reset();
  if (!keep) fs::remove_all(dir);
  return 0;
}
