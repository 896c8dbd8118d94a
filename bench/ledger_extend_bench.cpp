// ledger extend --all against a plain SQLite insert of the same number of ledger rows.
//
//   bench_ledger_extend_bench [--assets N] [--years Y] [--keep]
//
// Generates N monthly assets whose life is Y years (rate 100 / Y), runs extendLedgers over
// all of them (what `orvdemirbas-cli ledger extend --all` runs), then, as the baseline, inserts
// the same number of KartAmortisman rows into a fresh database with the plain SQLite C API:
// one prepared statement, one transaction, the same journal and sync settings as the
// programs' connections, and a cache that holds the whole transaction. Prints both times,
// their ratio, the target (1.5), pass or miss, and the peak memory. Then the same extend runs
// on PostgreSQL (ORV_TEST_PG_URI, or a throwaway cluster of tests/pg/cluster.sh; SQLite alone
// without either) and its time is compared with SQLite's: the ratio must stay within 2.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <sqlite3.h>

#include "bench_report.h"
#include "bench_support.h"
#include "data/session.h"
#include "data/sqlite_turkish.h"
#include "data/catalogue.h"
#include "data/kart_repository.h"
#include "depreciation/ledger_batch.h"

namespace fs = std::filesystem;
using namespace orv;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kCardsPerTransaction = 500;

using orv::bench::freshDatabase;
using orv::bench::peakMemoryKiB;
using orv::bench::secondsSince;

void generateCards(db::Database& db, long long count, int years) {
  db::KartRepository repo(db);
  db::Transaction tx(db);
  for (long long i = 0; i < count; ++i) {
    db::KartRow k;
    k.Bolum = "B" + std::to_string(i % 10);
    k.SabitKiymet = std::to_string(100000 + i);
    k.Adi = "Demirbaş " + std::to_string(i);
    k.Alis_Tarihi = Date::fromYMD(2010, 1 + static_cast<int>(i % 12), 15);
    k.Alis_Tutari = 1000 + static_cast<double>(i % 997) * 13.7;
    k.Amortisman_Donemi = 2;  // monthly
    k.Amortisman_Orani = 100.0 / years;
    repo.insert(k);
  }
  tx.commit();
}

long long countRows(db::Database& db) {
  auto st = db.prepare("SELECT COUNT(*) FROM \"KartAmortisman\"");
  st.step();
  return st.getInt(0);
}

// The baseline: the same number of rows through one prepared INSERT of the C API, in one
// transaction, into the table the programs create.
double plainInsert(const fs::path& folder, long long rows) {
  freshDatabase(folder, db::FolderKind::Company).reset();
  sqlite3* db = nullptr;
  if (sqlite3_open((folder / db::kDatabaseFileName).string().c_str(), &db) != SQLITE_OK) return -1;
  db::registerTurkish(db);
  // The programs' journal and sync settings, and a cache large enough that the one
  // transaction never spills to the file before its commit.
  sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-262144;", nullptr, nullptr, nullptr);
  const auto start = Clock::now();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
      "INSERT INTO KartAmortisman (UlasKart, Tarih, IlkDeger, DOrani, DTutar, DAmortisman,"
      " DBirikmisAmortisman, NetDegerArtisi, AmortismanOrani, AmortismanTutari, BirikmisAmortisman,"
      " KasaDegeri, MuhFisNo, MuhFisTarih, CreateBy, CreateDate, ModifiedBy, ModifiedDate)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, NULL, NULL, ?13, ?14, NULL, NULL)",
      -1, &st, nullptr);
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  bool ok = st != nullptr;
  for (long long done = 0; ok && done < rows; ++done) {
    const double v = 1000 + static_cast<double>(done % 997) * 13.7;
    const std::string tarih =
        Date::fromYMD(2010, 1, 31).addMonths(static_cast<int>(done % 120)).endOfMonth().iso();
    sqlite3_bind_int64(st, 1, done / 120 + 1);
    sqlite3_bind_text(st, 2, tarih.c_str(), static_cast<int>(tarih.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(st, 3, v);
    for (int column = 4; column <= 8; ++column) sqlite3_bind_double(st, column, 0.0);
    sqlite3_bind_double(st, 9, 10.0 / 12);
    sqlite3_bind_double(st, 10, v / 120);
    sqlite3_bind_double(st, 11, v * static_cast<double>(done % 120) / 120);
    sqlite3_bind_double(st, 12, v / 2);
    sqlite3_bind_int64(st, 13, 1);
    sqlite3_bind_text(st, 14, "1112261200", -1, SQLITE_STATIC);
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
  }
  ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
  const double seconds = secondsSince(start);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok ? seconds : -1;
}

struct ExtendRun {
  double seconds = -1;
  long long cards = 0, rows = 0;
  long memoryBefore = 0, memoryAfter = 0;
};

// Generates the cards in fresh company and parameter folders and extends every ledger.
ExtendRun extendOn(const std::string& companyFolder, const std::string& parameterFolder,
                   long long assets, int years) {
  Session session;
  session.company.name = "BENCH";
  session.companyDb = freshDatabase(companyFolder, db::FolderKind::Company);
  session.parameterDb = freshDatabase(parameterFolder, db::FolderKind::Parameter);
  session.rights = {50};
  session.values.depreciationYear = 2010 + years + 1;
  generateCards(*session.companyDb, assets, years);
  ExtendRun run;
  run.memoryBefore = peakMemoryKiB();
  const auto start = Clock::now();
  depreciation::UzatmaSecenekleri options;
  options.cardsPerTransaction = kCardsPerTransaction;
  const Status s = depreciation::extendLedgers(session, options, [&](const auto&) { ++run.cards; });
  const double seconds = secondsSince(start);
  if (!s) {
    std::fprintf(stderr, "%s\n", s.message().c_str());
    return run;
  }
  run.seconds = seconds;
  run.memoryAfter = peakMemoryKiB();
  run.rows = countRows(*session.companyDb);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  long long assets = 10000;
  int years = 10;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--assets" && i + 1 < argc)
      assets = std::atoll(argv[++i]);
    else if (a == "--years" && i + 1 < argc)
      years = std::atoi(argv[++i]);
    else if (a == "--keep")
      keep = true;
    else {
      std::fprintf(stderr, "usage: %s [--assets N] [--years Y] [--keep]\n", argv[0]);
      return 2;
    }
  }
  const fs::path dir =
      fs::temp_directory_path() / ("orv-ledger-bench-" + std::to_string(std::random_device{}()));
  const ExtendRun sqlite = extendOn((dir / "company").string(), (dir / "param").string(), assets, years);
  if (sqlite.seconds < 0) return 1;
  const double insertSeconds = plainInsert(dir / "baseline", sqlite.rows);

  std::printf("assets: %lld (monthly, %d years), cards extended: %lld, ledger rows: %lld\n", assets,
              years, sqlite.cards, sqlite.rows);
  ::bench::reportRatio("ledger extend --all", sqlite.seconds, "plain C inserts, 1 tx", insertSeconds,
                     1.5);
  std::printf(
      "peak memory: %ld KiB before extend, %ld KiB after extend (+%ld KiB), %ld KiB at end\n",
      sqlite.memoryBefore, sqlite.memoryAfter, sqlite.memoryAfter - sqlite.memoryBefore, peakMemoryKiB());
  if (!keep) fs::remove_all(dir);

  orv::bench::BenchServer server;
  if (server.available()) {
    const ExtendRun pg = extendOn(server.folder("company"), server.folder("param"), assets, years);
    if (pg.rows != sqlite.rows) {
      std::printf("PostgreSQL wrote %lld ledger rows, SQLite %lld: MISS\n", pg.rows, sqlite.rows);
      return 1;
    }
    ::bench::reportRatio("ledger extend --all, PostgreSQL", pg.seconds, "the same on SQLite", sqlite.seconds,
                         orv::bench::kServerTargetRatio);
  }
  return 0;  // a miss is printed; ./dev bench goes on with the other benchmarks
}
