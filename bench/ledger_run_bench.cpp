// ledger run (the bulk run) against ledger extend writing the same rows on the same cards.
//
//   bench_ledger_run_bench [--assets N,M,...] [--rounds R] [--keep]
//
// For each size (default 10 000 and 40 000 cards, to show that the time grows linearly) two
// company databases are generated once, every card with a stored ledger of about 14 rows:
//   one period: half yearly cards whose ledgers end on 31.12.2009, half quarterly ones ending
//     on 30.09.2010; `ledger run --date 2010-12-31` adds and stores the one period each;
//   catch-up: yearly, quarterly and monthly cards whose ledgers end on 31.12.2008;
//     `ledger run --date 2010-12-31 --catch-up` adds two years of periods to each.
// Start dates and rates vary, so some ledgers reach full depreciation on the way and some
// are complete already. The baseline is `ledger extend --all` with 2010 as the active year on
// a fresh copy of the same database: it writes exactly the rows the run writes (checked: the
// row count and the sum of the amounts must agree), in slices of 500 cards a transaction, the
// fastest batch writer of the program. Each contender runs on a fresh copy of the database,
// each figure is the best of R rounds (default 3). Prints the figures, the ratio, the goal
// (1.5) and pass or miss, the processor time of both and the peak memory of the run at each
// size. Then, with a PostgreSQL server (ORV_TEST_PG_URI, or a throwaway cluster of
// tests/pg/cluster.sh), the same comparison once at the first size on the server.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench_report.h"
#include "bench_support.h"
#include "data/kart_repository.h"
#include "data/session.h"
#include "depreciation/bulk_run.h"
#include "depreciation/engine.h"
#include "depreciation/ledger_batch.h"
#include "depreciation/ledger_store.h"

namespace fs = std::filesystem;
using namespace orv;
using namespace orv::depreciation;
using orv::bench::Clock;
using orv::bench::freshDatabase;
using orv::bench::peakMemoryKiB;
using orv::bench::secondsSince;

namespace {

constexpr double kGoal = 1.5;
constexpr int kActiveYear = 2010;
const Date kRunDate = Date::fromYMD(2010, 12, 31);

enum class Dataset { OnePeriod, CatchUp };

// The card I of a dataset and the date its stored ledger reaches.
struct GeneratedCard {
  db::KartRow kart;
  Date historyEnd;
};

GeneratedCard generatedCard(Dataset set, long long i) {
  GeneratedCard g;
  db::KartRow& k = g.kart;
  k.Bolum = "B" + std::to_string(i % 10);
  k.SabitKiymet = std::to_string(1000000 + i);
  k.Adi = "Demirbaş " + std::to_string(i);
  k.Alis_Tutari = 1000 + static_cast<double>((i * 7919) % 99991) * 1.37;
  k.Degerlendirilir = i % 3 == 0;
  const int kind = set == Dataset::OnePeriod ? static_cast<int>(i % 2) : static_cast<int>(i % 3);
  const int n = static_cast<int>(i / 3);
  k.Amortisman_Donemi = kind;  // yearly, quarterly, monthly
  const int month = 1 + n % 12;
  switch (kind) {
    case 0: {  // lives of 20, 10, 8 and 5 years, bought 1996 to 2003
      static constexpr double kRates[] = {5, 10, 12.5, 20};
      k.Amortisman_Orani = kRates[n % 4];
      k.Alis_Tarihi = Date::fromYMD(1996 + n % 8, month, 10);
      break;
    }
    case 1: {  // 10, 5 and 4 years, bought 2005 to 2007
      static constexpr double kRates[] = {10, 20, 25};
      k.Amortisman_Orani = kRates[n % 3];
      k.Alis_Tarihi = Date::fromYMD(2005 + n % 3, month, 10);
      break;
    }
    default:  // 5 and 4 years, bought in the first half of 2008
      k.Amortisman_Orani = n % 2 ? 25 : 20;
      k.Alis_Tarihi = Date::fromYMD(2008, 1 + n % 6, 10);
      break;
  }
  if (set == Dataset::CatchUp)
    g.historyEnd = Date::fromYMD(2008, 12, 31);
  else
    g.historyEnd = kind == 0 ? Date::fromYMD(2009, 12, 31) : Date::fromYMD(2010, 9, 30);
  return g;
}

// The company of every session of the benchmark: amounts kept to the kuruş, 2010 active.
Session benchSession() {
  Session s;
  s.company.name = "BENCH";
  s.company.kurus1 = true;
  s.values.depreciationYear = kActiveYear;
  s.rights = {50};
  return s;
}

// A company database of COUNT cards of SET, each ledger computed by the engine (in the
// benchmark company's settings) up to its history end and stored with its card summary.
void generate(db::Database& db, Dataset set, long long count) {
  db::KartRepository repo(db);
  const HesapOrtami ortam = HesapOrtami::fromSession(benchSession(), nullptr);
  SilentPrompter quiet;
  db::Transaction tx(db);
  for (long long i = 0; i < count; ++i) {
    GeneratedCard g = generatedCard(set, i);
    g.kart.Ulas = repo.insert(g.kart);
    AmortismanAyarlari ayar = AmortismanAyarlariOlustur(g.kart, AyarSecenekleri{});
    CalismaDefteri defter;
    defter.ulasKart = g.kart.Ulas;
    YuruyenToplamlar toplamlar;
    while (SonrakiDonemEkle(ayar, defter, ortam, quiet, &toplamlar) == EklemeSonucu::Eklendi &&
           defter.satirlar.back().Tarih < g.historyEnd) {
    }
    defterYaz(repo, defter, {});
  }
  tx.commit();
}

struct Totals {
  long long rows = 0;
  double amounts = 0;  // sum of AmortismanTutari and DAmortisman: the rows agree, not just their number
};

Totals totals(db::Database& db) {
  auto st = db.prepare("SELECT COUNT(*), SUM(\"AmortismanTutari\") + SUM(\"DAmortisman\") FROM \"KartAmortisman\"");
  st.step();
  return {st.getInt(0), st.getDouble(1)};
}

struct Folders {
  fs::path templateDb, param, work;
};

// A session on a fresh copy of the template database.
Session sessionOnCopy(const Folders& f, const std::string& name) {
  const fs::path folder = f.work / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(f.templateDb, folder / db::kDatabaseFileName);
  Session s = benchSession();
  s.companyDb = std::move(db::Database::open(folder.string(), db::Database::Mode::MustExist)).value();
  s.parameterDb = std::move(db::Database::open(f.param.string(), db::Database::Mode::MustExist)).value();
  return s;
}

// User and system time of the process so far, in seconds.
double cpuSeconds() {
#ifdef _WIN32
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto s = [](const FILETIME& t) { return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 1e7; };
  return s(kernel) + s(user);
#else
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
#endif
}

struct Figure {
  double seconds = -1;
  double cpu = 0;
  Totals written;
  long memoryGrowthKiB = 0;
};

Figure bulkRun(Session s, bool catchUp) {
  const Totals before = totals(*s.companyDb);
  depreciation::TopluCalistirma run;
  run.islemTarihi = kRunDate;
  run.telafi = catchUp;
  SilentPrompter quiet;
  const long memoryBefore = peakMemoryKiB();
  const double cpu = cpuSeconds();
  const auto start = Clock::now();
  const auto summary = depreciation::topluAmortisman(s, run, assets::CardSelection{}, quiet,
                                                     [](const depreciation::TopluSonuc&) {});
  Figure out;
  out.seconds = secondsSince(start);
  out.cpu = cpuSeconds() - cpu;
  out.memoryGrowthKiB = peakMemoryKiB() - memoryBefore;
  if (!summary || summary->hatali > 0) {
    std::fprintf(stderr, "ledger run: %s\n", summary ? "a card could not be saved" : summary.message().c_str());
    out.seconds = -1;
  }
  const Totals after = totals(*s.companyDb);
  out.written = {after.rows - before.rows, after.amounts - before.amounts};
  return out;
}

Figure extend(Session s) {
  const Totals before = totals(*s.companyDb);
  const double cpu = cpuSeconds();
  const auto start = Clock::now();
  const Status done = depreciation::extendLedgers(s, {}, [](const depreciation::UzatmaSonucu&) {});
  Figure out;
  out.seconds = secondsSince(start);
  out.cpu = cpuSeconds() - cpu;
  if (!done) {
    std::fprintf(stderr, "ledger extend: %s\n", done.message().c_str());
    out.seconds = -1;
  }
  const Totals after = totals(*s.companyDb);
  out.written = {after.rows - before.rows, after.amounts - before.amounts};
  return out;
}

// The faster of two rounds (the machine's other work only ever slows a round down).
Figure best(const Figure& a, const Figure& b) {
  if (a.seconds < 0) return b;
  if (b.seconds < 0 || a.seconds <= b.seconds) return a;
  return b;
}

// Prints one comparison; true when both wrote the same rows and the run is within the goal.
bool report(Dataset set, long long cards, const Totals& stored, const Figure& run, const Figure& ext,
            const std::string& where) {
  const char* what = set == Dataset::CatchUp ? "ledger run --catch-up" : "ledger run, one period";
  std::printf("%s%s: %lld cards, %lld stored rows (%.1f a card), %lld rows written by each\n", what, where.c_str(),
              cards, stored.rows, static_cast<double>(stored.rows) / static_cast<double>(cards), run.written.rows);
  if (run.written.rows != ext.written.rows || std::abs(run.written.amounts - ext.written.amounts) > 0.005) {
    std::printf("the run wrote %lld rows (amounts %.2f), extend %lld (amounts %.2f): not the same rows, MISS\n",
                run.written.rows, run.written.amounts, ext.written.rows, ext.written.amounts);
    return false;
  }
  const std::string label = std::string(what) + " " + std::to_string(cards / 1000) + "k" + where;
  const bool pass = ::bench::reportRatio(label.c_str(), run.seconds, "ledger extend, same rows", ext.seconds, kGoal);
  std::printf("  a card: %.1f µs for the run, %.1f µs for extend; processor time %.3f s and %.3f s;"
              " peak memory +%ld KiB during the run\n",
              run.seconds * 1e6 / static_cast<double>(cards), ext.seconds * 1e6 / static_cast<double>(cards),
              run.cpu, ext.cpu, run.memoryGrowthKiB);
  return pass;
}

// One dataset at one size: the run and extend, each the best of ROUNDS fresh copies. True when
// within the goal.
bool compare(const fs::path& dir, Dataset set, long long cards, int rounds) {
  Folders f;
  f.work = dir / ((set == Dataset::CatchUp ? "catchup-" : "period-") + std::to_string(cards));
  f.param = dir / "param";
  const fs::path generated = f.work / "template";
  if (!fs::exists(f.param)) freshDatabase(f.param, db::FolderKind::Parameter).reset();
  {
    auto db = freshDatabase(generated, db::FolderKind::Company);
    generate(*db, set, cards);
  }
  f.templateDb = generated / db::kDatabaseFileName;
  Totals stored;
  {
    auto db = std::move(db::Database::open(generated.string(), db::Database::Mode::MustExist)).value();
    stored = totals(*db);
  }
  Figure run, ext;
  for (int r = 0; r < rounds; ++r) {
    run = best(run, bulkRun(sessionOnCopy(f, "run"), set == Dataset::CatchUp));
    ext = best(ext, extend(sessionOnCopy(f, "extend")));
  }
  return report(set, cards, stored, run, ext, "");
}

// The same on the PostgreSQL server, one round: each contender on a company folder of its own
// generated alike (a server folder cannot be copied as a file).
bool compareOnServer(const orv::bench::BenchServer& server, Dataset set, long long cards) {
  static int folders = 0;
  auto onServer = [&](const char* name) {
    const std::string tag = std::string(name) + std::to_string(++folders);
    Session s = benchSession();
    s.companyDb = freshDatabase(server.folder("company" + tag), db::FolderKind::Company);
    s.parameterDb = freshDatabase(server.folder("param" + tag), db::FolderKind::Parameter);
    generate(*s.companyDb, set, cards);
    return s;
  };
  Session forRun = onServer("run");
  const Totals stored = totals(*forRun.companyDb);
  const Figure run = bulkRun(std::move(forRun), set == Dataset::CatchUp);
  const Figure ext = extend(onServer("extend"));
  return report(set, cards, stored, run, ext, ", PostgreSQL");
}

std::vector<long long> sizesFrom(const std::string& text) {
  std::vector<long long> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ','))
    if (const long long n = std::atoll(item.c_str()); n > 0) out.push_back(n);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long long> sizes = {10000, 40000};
  int rounds = 3;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--assets" && i + 1 < argc) {
      sizes = sizesFrom(argv[++i]);
    } else if (a == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--keep") {
      keep = true;
    } else {
      std::fprintf(stderr, "usage: %s [--assets N,M,...] [--rounds R] [--keep]\n", argv[0]);
      return 2;
    }
  }
  if (sizes.empty()) return 2;
  const fs::path dir = fs::temp_directory_path() / ("orv-run-bench-" + std::to_string(std::random_device{}()));
  for (Dataset set : {Dataset::OnePeriod, Dataset::CatchUp})
    for (long long cards : sizes) compare(dir, set, cards, rounds);
  if (!keep) fs::remove_all(dir);
  orv::bench::BenchServer server;
  if (server.available())
    for (Dataset set : {Dataset::OnePeriod, Dataset::CatchUp}) compareOnServer(server, set, sizes.front());
  return 0;  // a miss is printed; ./dev bench goes on with the other benchmarks
}
