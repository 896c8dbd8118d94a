// The asset browser's card source on many cards against bare indexed SQLite queries, each
// prepared once and reused (the strongest plain form).
//
//   bench_browser_bench [--cards N] [--searches S]
//
// Generates N cards (default 100,000) in a fresh company database, then measures, in code
// order and in name order (Turkish collation):
//   open    KartKaynagi::ac (ordered ids) plus the first 40 rows, vs the bare ordered id
//           query read to the end plus the same 40 rows by primary key (best of 3);
//   search  S nearest searches (the record search's typed text) with a list opened anew, vs
//           the bare nearest-key query;
// each the best of three rounds.
// Prints each pair of times, the ratio (ours / bare), the target (1.5) and pass or miss. Then
// the same work runs on PostgreSQL (ORV_TEST_PG_URI, or a throwaway cluster of
// tests/pg/cluster.sh; SQLite alone without either) and each of the card source's times is
// compared with SQLite's: the ratio must stay within 2.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "assets/card_search.h"
#include "bench_report.h"
#include "bench_support.h"
#include "data/catalogue.h"
#include "data/kart_repository.h"

namespace fs = std::filesystem;
using namespace orv;
using orv::bench::Clock;

namespace {

using orv::bench::secondsSince;

const char* kWords[] = {"Masa", "Sandalye", "Dolap", "Bilgisayar", "Yazıcı", "Çekmece", "Şemsiye", "Ölçü aleti",
                        "Isıtıcı", "Kamyonet", "Forklift", "Klima"};

void generate(db::Database& db, int count) {
  db::KartRepository repo(db);
  db::Transaction tx(db);
  std::mt19937 rng(7);
  for (int i = 0; i < count; ++i) {
    db::KartRow k;
    k.Bolum = "0" + std::to_string(1 + i % 9);
    k.SabitKiymet = std::to_string(100000000 + i);
    k.Adi = std::string(kWords[rng() % 12]) + " " + std::to_string(rng() % 100000);
    k.Alis_Tutari = 1000 + i;
    k.Amortisman_Orani = 20;
    repo.insert(k);
  }
  tx.commit();
}

constexpr double kTarget = 1.5;
constexpr int kVisibleRows = 40;

struct Pair {
  double ours = 0, bare = 0;
};

const char* orderSql(assets::KartSirasi sira) {
  return sira == assets::KartSirasi::Kod ? "SELECT Ulas FROM Kart ORDER BY Bolum, SabitKiymet"
                                         : "SELECT Ulas FROM Kart ORDER BY Adi";
}

// Opening a list: the best of three runs each.
Pair timeOpen(db::Database& db, assets::KartKaynagi& source, assets::KartSirasi sira, long long& sum) {
  Pair best{1e9, 1e9};
  auto bare = db.prepare(orderSql(sira));
  auto byKey = db.prepare("SELECT * FROM Kart WHERE Ulas = ?");
  for (int round = 0; round < 3; ++round) {
    auto t = Clock::now();
    source.ac(sira);
    for (int r = 0; r < std::min(source.size(), kVisibleRows); ++r) sum += static_cast<long long>(source.row(r).Adi.size());
    best.ours = std::min(best.ours, secondsSince(t));
    t = Clock::now();
    std::vector<long long> ids;
    bare.reset();
    while (bare.step()) ids.push_back(bare.getInt(0));
    for (int r = 0; r < std::min(static_cast<int>(ids.size()), kVisibleRows); ++r) {
      byKey.reset();
      byKey.bind(1, ids[static_cast<size_t>(r)]);
      if (byKey.step()) sum += static_cast<long long>(byKey.getText(3).size());
    }
    byKey.reset();
    best.bare = std::min(best.bare, secondsSince(t));
  }
  return best;
}

struct Figures {
  Pair openCode, openName, code, name;
};

// Measures the card source and the bare queries once.
Figures measure(db::Database& db, int cards, int searches) {
  Figures f;
  long long sum = 0;
  assets::KartKaynagi source(db);
  f.openCode = timeOpen(db, source, assets::KartSirasi::Kod, sum);
  f.openName = timeOpen(db, source, assets::KartSirasi::Ad, sum);

  std::mt19937 rng(11);
  auto bareCode = db.prepare("SELECT Ulas FROM Kart WHERE (Bolum, SabitKiymet) >= (?, ?) ORDER BY Bolum, SabitKiymet LIMIT 1");
  auto bareName = db.prepare("SELECT Ulas FROM Kart WHERE Adi >= ? ORDER BY Adi LIMIT 1");
  std::vector<std::pair<std::string, std::string>> codes;
  std::vector<std::string> names;
  for (int s = 0; s < searches; ++s) {
    const int i = static_cast<int>(rng() % static_cast<unsigned>(cards));
    codes.push_back({"0" + std::to_string(1 + i % 9), std::to_string(100000000 + i)});
    names.push_back(std::string(kWords[rng() % 12]) + " " + std::to_string(rng() % 1000));
  }
  source.ac(assets::KartSirasi::Kod);
  for (const auto& [bolum, kod] : codes) {
    auto t = Clock::now();
    sum += source.enYakinKod(bolum, kod);
    f.code.ours += secondsSince(t);
    t = Clock::now();
    bareCode.reset();
    bareCode.bind(1, bolum).bind(2, kod);
    if (bareCode.step()) sum += bareCode.getInt(0);
    bareCode.reset();  // ends the read, as the card source does
    f.code.bare += secondsSince(t);
  }
  source.ac(assets::KartSirasi::Ad);
  for (const auto& adi : names) {
    auto t = Clock::now();
    sum += source.enYakinAd(adi);
    f.name.ours += secondsSince(t);
    t = Clock::now();
    bareName.reset();
    bareName.bind(1, adi);
    if (bareName.step()) sum += bareName.getInt(0);
    bareName.reset();
    f.name.bare += secondsSince(t);
  }
  std::printf("(checksum %lld)\n", sum);
  return f;
}

Pair fastest(const Pair& a, const Pair& b) { return {std::min(a.ours, b.ours), std::min(a.bare, b.bare)}; }

// Generates the cards in DB and measures three times, keeping each figure's best: the machine's
// speed varies from second to second, and the engines' figures are taken at different times.
Figures browse(db::Database& db, int cards, int searches) {
  const auto t = Clock::now();
  generate(db, cards);
  // A register in use has been cleaned and counted by the server's autovacuum, which marks the
  // pages whose rows every transaction sees: only then does an index alone answer a read.
  if (db.engine() == db::Engine::PostgreSQL) db.exec("VACUUM ANALYZE Kart");
  std::printf("%d cards generated in %.2f s\n", cards, secondsSince(t));
  Figures best = measure(db, cards, searches);
  for (int round = 1; round < 3; ++round) {
    const Figures f = measure(db, cards, searches);
    best = {fastest(best.openCode, f.openCode), fastest(best.openName, f.openName), fastest(best.code, f.code),
            fastest(best.name, f.name)};
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  int cards = 100000, searches = 1000;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--cards")) cards = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--searches")) searches = std::atoi(argv[++i]);
  }
  const fs::path folder = fs::temp_directory_path() / ("orv_browser_bench_" + std::to_string(std::random_device{}()));
  const Figures sqlite = browse(*orv::bench::freshDatabase(folder, db::FolderKind::Company), cards, searches);
  fs::remove_all(folder);
  std::printf("%d cards, %d searches of each order (search times are totals):\n", cards, searches);
  ::bench::reportRatio("open in code order", sqlite.openCode.ours, "bare ordered ids", sqlite.openCode.bare, kTarget);
  ::bench::reportRatio("open in name order", sqlite.openName.ours, "bare ordered ids", sqlite.openName.bare, kTarget);
  ::bench::reportRatio("search by code", sqlite.code.ours, "bare nearest key", sqlite.code.bare, kTarget);
  ::bench::reportRatio("search by name", sqlite.name.ours, "bare nearest key", sqlite.name.bare, kTarget);

  orv::bench::BenchServer server;
  if (!server.available()) return 0;
  const Figures pg = browse(*orv::bench::freshDatabase(server.folder("company"), db::FolderKind::Company), cards, searches);
  const double target = orv::bench::kServerTargetRatio;
  ::bench::reportRatio("PostgreSQL: open, code order", pg.openCode.ours, "the same on SQLite", sqlite.openCode.ours, target);
  ::bench::reportRatio("PostgreSQL: open, name order", pg.openName.ours, "the same on SQLite", sqlite.openName.ours, target);
  ::bench::reportRatio("PostgreSQL: search by code", pg.code.ours, "the same on SQLite", sqlite.code.ours, target);
  ::bench::reportRatio("PostgreSQL: search by name", pg.name.ours, "the same on SQLite", sqlite.name.ours, target);
  return 0;
}
