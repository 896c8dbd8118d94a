// asset import against a plain SQLite insert of the same cards, and on PostgreSQL against
// the same import on SQLite.
//
//   bench_asset_import_bench [--cards N] [--keep]
//
// Writes CSV files of N/4, N/2 and N cards with every Kart column (as an export has them) and
// imports each into a fresh company with KartlariAktar (what `orvdemirbas-cli asset import`
// runs: reading, every check, lock slot 1, one transaction). Baseline on SQLite: the N rows
// inserted into a fresh Kart table with its indexes through one prepared statement of the
// SQLite C API in one transaction (target: the import at most 3 times that). Memory: from the
// N/4 import to the N one the peak memory may grow only by what SQLite's two page caches (the
// company database's and the code check's, 2 MiB each) take while they fill, not with the
// cards. Then the same imports into companies on a PostgreSQL server (ORV_TEST_PG_URI, else a
// throwaway cluster; without either SQLite alone), each size the best of three rounds on
// either engine: at most twice SQLite's time at each size, and linear, four times the cards
// taking at most five times as long on the server.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/card.h"
#include "data/catalogue.h"
#include "data/csv_text.h"
#include "bench_support.h"
#include "common/money.h"
#include "data/kart_repository.h"

namespace fs = std::filesystem;
using namespace orv;
using Clock = std::chrono::steady_clock;

namespace {

class Silent : public Prompter {
 public:
  void message(MessageKind, const std::string&) override {}
  Answer confirm(MessageKind, const std::string&, bool) override { return Answer::Yes; }
};

using orv::bench::freshDatabase;
using orv::bench::peakMemoryKiB;
using orv::bench::secondsSince;

db::KartRow cardNumber(long long i) {
  db::KartRow k;
  k.Bolum = "B" + std::to_string(i % 10);
  k.SabitKiymet = std::to_string(100000 + i);
  k.Adi = "Demirbaş " + std::to_string(i) + " çalışma masası";
  k.Aciklama = "Genel müdürlük";
  k.SeriNo = "SN-" + std::to_string(i * 7);
  k.Zimmet = "Ayşe Öztürk";
  k.Satici = "Ofis Mobilya A.Ş.";
  k.Alis_FaturaNo = std::to_string(50000 + i);
  k.Alis_Tarihi = Date::fromYMD(2010, 1 + static_cast<int>(i % 12), 15);
  k.Alis_Tutari = roundMoney(1000 + static_cast<double>(i % 997) * 13.7, true);
  k.Kdv_Orani = 18;
  k.Kdv_Tutari = roundMoney(k.Alis_Tutari * 0.18, true);
  k.Amortisman_Baslama = k.Alis_Tarihi;
  k.Amortisman_Donemi = 2;
  k.Amortisman_Orani = 20;
  k.MuhKod1 = "255.01";
  k.MuhKod2 = "257.01";
  k.MuhKod3 = "770.01";
  k.Notlar = "Not " + std::to_string(i);
  return k;
}

std::string cellText(const db::KartRow& k, const db::RowField<db::KartRow>& f) {
  return std::visit(
      [&](auto member) -> std::string {
        const auto& v = k.*member;
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) return v;
        else if constexpr (std::is_same_v<T, double>) return csv::formatNumber(v);
        else if constexpr (std::is_same_v<T, bool>) return v ? "1" : "0";
        else if constexpr (std::is_same_v<T, Date>) return csv::formatDate(v);
        else return std::to_string(v);
      },
      f.member);
}

void writeCsv(const fs::path& path, long long from, long long count) {
  std::ofstream out(path, std::ios::binary);
  csv::Writer w(out, false);
  const auto& fields = db::kartFields();
  std::vector<std::string> cells;
  for (size_t i = 1; i < fields.size(); ++i) cells.push_back(fields[i].name);
  w.record(cells);
  for (long long n = from; n < from + count; ++n) {
    const db::KartRow k = cardNumber(n);
    for (size_t i = 1; i < fields.size(); ++i) cells[i - 1] = cellText(k, fields[i]);
    w.record(cells);
  }
}

struct Company {
  Session session;
  std::unique_ptr<locks::RecordLocks> locks;
  Silent prompter;
};

// A company keeping kuruş, its root and its folder in ROOT and FOLDER (directories or folders
// on a server).
void openCompany(Company& c, const std::string& root, const std::string& folder) {
  c.session.company.name = "BENCH";
  c.session.company.kurus1 = true;
  c.session.rootDb = freshDatabase(root, db::FolderKind::Root);
  c.session.rootDb->exec("INSERT INTO \"LOCK\" (\"SIRA\", \"DURUM\") VALUES (1, 0), (2, 0)");
  c.session.companyDb = freshDatabase(folder, db::FolderKind::Company);
  c.session.rights = {30};
  c.session.user.id = 1;
  c.locks = std::make_unique<locks::RecordLocks>(*c.session.rootDb, locks::lockSettingsFor(c.session),
                                                 c.prompter);
}

// Imports the file into a fresh company; seconds, or a negative value on failure.
double importInto(const std::string& root, const std::string& folder, const fs::path& file) {
  Company c;
  openCompany(c, root, folder);
  const auto start = Clock::now();
  auto r = assets::KartlariAktar(c.session, *c.locks, file.string(), {});
  const double seconds = secondsSince(start);
  if (!r || !r->saved) {
    std::fprintf(stderr, "%s\n", r ? (r->problems.empty() ? "?" : r->problems[0].c_str()) : r.message().c_str());
    return -1;
  }
  return seconds;
}

// The baseline: the same rows bound to one prepared INSERT of the C API, one transaction.
double plainInsert(db::Database& db, long long count) {
  const auto& fields = db::kartFields();
  std::string columns, params;
  for (size_t i = 1; i < fields.size(); ++i) {
    columns += (i > 1 ? ", \"" : "\"") + std::string(fields[i].name) + "\"";
    params += i > 1 ? ", ?" : "?";
  }
  const std::string sql = "INSERT INTO \"Kart\" (" + columns + ") VALUES (" + params + ")";
  std::vector<db::KartRow> rows;
  for (long long n = 0; n < count; ++n) rows.push_back(cardNumber(n));
  std::vector<std::string> dates(fields.size());
  sqlite3* h = db.handle();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
  const auto start = Clock::now();
  sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const auto& k : rows) {
    for (size_t i = 1; i < fields.size(); ++i) {
      const int p = static_cast<int>(i);
      std::visit(
          [&](auto member) {
            const auto& v = k.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
              if (v.empty()) sqlite3_bind_null(st, p);
              else sqlite3_bind_text(st, p, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
            } else if constexpr (std::is_same_v<T, double>) {
              sqlite3_bind_double(st, p, v);
            } else if constexpr (std::is_same_v<T, Date>) {
              if (v.isNull()) {
                sqlite3_bind_null(st, p);
              } else {
                dates[i] = v.iso();
                sqlite3_bind_text(st, p, dates[i].data(), static_cast<int>(dates[i].size()), SQLITE_STATIC);
              }
            } else {
              sqlite3_bind_int64(st, p, static_cast<sqlite3_int64>(v));
            }
          },
          fields[i].member);
    }
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
  const double seconds = secondsSince(start);
  sqlite3_finalize(st);
  return seconds;
}

fs::path fileOf(const fs::path& dir, long long cards) { return dir / ("cards" + std::to_string(cards) + ".csv"); }

// Four times the cards may take at most this many times as long.
constexpr double kLinearGrowth = 5.0;

const char* verdict(bool pass) { return pass ? "pass" : "MISS"; }

constexpr int kRounds = 3;

// The same imports into companies on a server, each against an SQLite import of the same file
// run just before it; each figure the best of three rounds (the machine's load varies).
void serverPhase(const fs::path& dir, const std::vector<long long>& sizes) {
  bench::BenchServer server;
  if (!server.available()) return;
  std::vector<double> sqlite(sizes.size(), 1e9), pg(sizes.size(), 1e9);
  for (int round = 0; round < kRounds; ++round)
    for (size_t i = 0; i < sizes.size(); ++i) {
      const std::string name = std::to_string(sizes[i]) + "_" + std::to_string(round);
      const fs::path local = dir / ("again" + name);
      const double s = importInto((local / "root").string(), (local / "company").string(), fileOf(dir, sizes[i]));
      const double p = importInto(server.folder("root" + name), server.folder("company" + name), fileOf(dir, sizes[i]));
      if (s < 0 || p < 0) return;
      sqlite[i] = std::min(sqlite[i], s);
      pg[i] = std::min(pg[i], p);
    }
  std::printf("\nasset import, PostgreSQL against SQLite (target: ratio <= %.1f at each size, linear)\n",
              bench::kServerTargetRatio);
  std::printf("%8s %11s %15s %7s\n", "cards", "SQLite (s)", "PostgreSQL (s)", "ratio");
  bool within = true;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const double ratio = pg[i] / sqlite[i];
    within = within && ratio <= bench::kServerTargetRatio;
    std::printf("%8lld %11.3f %15.3f %7.2f %s\n", sizes[i], sqlite[i], pg[i], ratio,
                verdict(ratio <= bench::kServerTargetRatio));
  }
  std::printf("ratio PostgreSQL / SQLite: %s\n", verdict(within));
  const double sqliteGrowth = sqlite.back() / sqlite.front(), pgGrowth = pg.back() / pg.front();
  std::printf("growth from %lld to %lld cards: PostgreSQL x%.2f (linear: at most x%.1f): %s; SQLite x%.2f\n",
              sizes.front(), sizes.back(), pgGrowth, kLinearGrowth, verdict(pgGrowth <= kLinearGrowth),
              sqliteGrowth);
}

}  // namespace

int main(int argc, char** argv) {
  long long cards = 20000;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--cards" && i + 1 < argc) {
      cards = std::max(10LL, std::atoll(argv[++i]));
    } else if (a == "--keep") {
      keep = true;
    } else {
      std::fprintf(stderr, "usage: %s [--cards N] [--keep]\n", argv[0]);
      return 2;
    }
  }
  const fs::path dir = fs::temp_directory_path() / ("orv-import-bench-" + std::to_string(std::rand()));
  fs::create_directories(dir);
  const std::vector<long long> sizes = {cards / 4, cards / 2, cards};
  for (long long n : sizes) writeCsv(fileOf(dir, n), 0, n);

  const long memoryStart = peakMemoryKiB();
  std::vector<double> sqlite;
  long memorySmall = 0;
  for (long long n : sizes) {
    const std::string name = "sqlite" + std::to_string(n);
    sqlite.push_back(importInto((dir / name / "root").string(), (dir / name / "company").string(), fileOf(dir, n)));
    if (sqlite.back() < 0) return 1;
    if (n == sizes.front()) memorySmall = peakMemoryKiB();
  }
  const long memoryFull = peakMemoryKiB();
  const long long small = sizes.front();
  const double importSeconds = sqlite.back();

  auto baselineDb = freshDatabase(dir / "baseline", db::FolderKind::Company);
  const double insertSeconds = plainInsert(*baselineDb, cards);
  baselineDb.reset();

  const double ratio = importSeconds / insertSeconds;
  const long extraKiB = memoryFull - memorySmall;
  constexpr long kCacheKiB = 4096;
  std::printf("cards: %lld (every Kart column in the file)\n", cards);
  for (size_t i = 0; i < sizes.size(); ++i)
    std::printf("asset import of %lld cards: %.3f s (%.0f cards/s)\n", sizes[i], sqlite[i], sizes[i] / sqlite[i]);
  std::printf("plain SQLite insert of the same rows: %.3f s\n", insertSeconds);
  std::printf("ratio import / insert: %.2f (target <= 3): %s\n", ratio, ratio <= 3 ? "pass" : "miss");
  std::printf("peak memory: %ld KiB at start, +%ld KiB after %lld cards, +%ld KiB after %lld cards\n",
              memoryStart, memorySmall - memoryStart, small, memoryFull - memoryStart, cards);
  std::printf("memory growth for %lld more cards: %ld KiB, %.1f bytes per card (target <= %ld KiB): %s\n",
              cards - small, extraKiB, extraKiB * 1024.0 / static_cast<double>(cards - small),
              kCacheKiB, extraKiB <= kCacheKiB ? "pass" : "miss");

  serverPhase(dir, sizes);
  if (!keep) fs::remove_all(dir);
  return 0;  // a miss is printed; ./dev bench goes on with the other benchmarks
}
