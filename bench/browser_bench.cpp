// The asset browser's card source on many cards against bare indexed SQLite queries, each
// prepared once and reused (the strongest plain form).
//
//   bench_browser_bench [--cards N] [--searches S]
//
// Generates N cards (default 100,000) in a fresh company database, then measures, in code
// order and in name order (Turkish collation):
//   open    KartKaynagi::ac (ordered ids) plus the first 40 rows, vs the bare ordered id
//           query read to the end plus the same 40 rows by primary key (best of 3);
//   search  S nearest searches (the record search's typed text), vs the bare nearest-key
//           query.
// Prints each pair of times, the ratio (ours / bare), the target (1.5) and pass or miss.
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
#include "data/catalogue.h"
#include "data/kart_repository.h"

namespace fs = std::filesystem;
using namespace orv;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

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

}  // namespace

int main(int argc, char** argv) {
  int cards = 100000, searches = 1000;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--cards")) cards = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--searches")) searches = std::atoi(argv[++i]);
  }
  const fs::path folder = fs::temp_directory_path() / ("orv_browser_bench_" + std::to_string(std::random_device{}()));
  fs::create_directories(folder);
  {
    auto db = std::move(db::Database::open(folder.string())).value();
    db::createTables(*db, db::FolderKind::Company);
    const auto t = Clock::now();
    generate(*db, cards);
    std::printf("%d cards generated in %.2f s\n", cards, secondsSince(t));

    long long sum = 0;
    assets::KartKaynagi source(*db);
    const Pair openCode = timeOpen(*db, source, assets::KartSirasi::Kod, sum);
    const Pair openName = timeOpen(*db, source, assets::KartSirasi::Ad, sum);

    std::mt19937 rng(11);
    Pair code, name;
    auto bareCode = db->prepare("SELECT Ulas FROM Kart WHERE (Bolum, SabitKiymet) >= (?, ?) ORDER BY Bolum, SabitKiymet LIMIT 1");
    auto bareName = db->prepare("SELECT Ulas FROM Kart WHERE Adi >= ? ORDER BY Adi LIMIT 1");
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
      code.ours += secondsSince(t);
      t = Clock::now();
      bareCode.reset();
      bareCode.bind(1, bolum).bind(2, kod);
      if (bareCode.step()) sum += bareCode.getInt(0);
      bareCode.reset();  // ends the read, as the card source does
      code.bare += secondsSince(t);
    }
    source.ac(assets::KartSirasi::Ad);
    for (const auto& adi : names) {
      auto t = Clock::now();
      sum += source.enYakinAd(adi);
      name.ours += secondsSince(t);
      t = Clock::now();
      bareName.reset();
      bareName.bind(1, adi);
      if (bareName.step()) sum += bareName.getInt(0);
      bareName.reset();
      name.bare += secondsSince(t);
    }
    std::printf("%d cards, %d searches of each order (search times are totals):\n", cards, searches);
    bench::reportRatio("open in code order", openCode.ours, "bare ordered ids", openCode.bare, kTarget);
    bench::reportRatio("open in name order", openName.ours, "bare ordered ids", openName.bare, kTarget);
    bench::reportRatio("search by code", code.ours, "bare nearest key", code.bare, kTarget);
    bench::reportRatio("search by name", name.ours, "bare nearest key", name.bare, kTarget);
    std::printf("(checksum %lld)\n", sum);
  }
  fs::remove_all(folder);
  return 0;
}
