// voucher generation against a plain one-transaction insert of the same voucher lines.
//
//   bench_voucher_generate_bench [--cards N[,M...]] [--rounds R] [--keep]
//
// For each size (default 10000 and 20000 cards) generates a company whose cards have 14
// ledger rows each: seven in ten plain yearly cards, two revalued yearly cards and one
// revalued quarterly card (four year-to-date rows in the booked year), spread over ten sets
// of accounts, one of them kept in dollars. Then books 2025 as `orvdemirbas-cli voucher
// generate` does: the candidate query, the unposted rows, Muhasebelestir (lock slot 1, one
// transaction, both kinds, the ledger rows marked). The baseline inserts the lines and headers
// the run wrote into a fresh year database through prepared statements of the SQLite C API
// in one transaction, with the programs' journal and sync settings and a cache that holds
// the whole transaction. The same company is booked again on fresh data with --merge and
// set against the same baseline (the lines before merging: merging must not cost more than
// writing them). Each figure is the best of R rounds (default 3), each on fresh data. Each line
// prints both times, the ratio and its target (2), pass or miss.
//
// Memory: the bench counts the bytes held through operator new: the selection the caller
// holds, and the peak the run adds over it (SQLite's page cache, bounded by its settings, is
// not counted). Target: the run's peak flat with the cards (the larger size within 1.25 times
// the smaller one, plus 1 MiB), and the selection with the run's peak, projected to 100k
// cards at the growth measured, under 100 MiB. Then the same runs on PostgreSQL
// (ORV_TEST_PG_URI, or a throwaway cluster of tests/pg/cluster.sh; SQLite alone without
// either) against SQLite: ratio at most 2.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "accounting/folders.h"
#include "accounting/generation.h"
#include "accounting/installation.h"
#include "bench_report.h"
#include "bench_support.h"
#include "data/catalogue.h"
#include "data/locks.h"
#include "data/session.h"
#include "data/sqlite_turkish.h"

// The bytes held through operator new, and their peak since the last reset.
namespace heap {
std::atomic<long long> held{0}, peak{0};

void note(long long delta) {
  const long long now = held.fetch_add(delta) + delta;
  long long top = peak.load();
  while (now > top && !peak.compare_exchange_weak(top, now)) {
  }
}
void resetPeak() { peak.store(held.load()); }
}  // namespace heap

// Each block carries its size in front of it, so that every delete can count it off.
namespace {
constexpr std::size_t kHeader = alignof(std::max_align_t);
}

void* operator new(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  heap::note(static_cast<long long>(size));
  return static_cast<char*>(block) + kHeader;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  void* block = static_cast<char*>(p) - kHeader;
  heap::note(-static_cast<long long>(*static_cast<std::size_t*>(block)));
  std::free(block);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace fs = std::filesystem;
using namespace orv;
using namespace orv::bench;

namespace {

constexpr double kTargetRatio = 2.0;
constexpr int kYear = 2025;
constexpr int kAccountSets = 10;
constexpr double kMemoryTargetMiB = 100;

class Silent : public Prompter {
 public:
  void message(MessageKind, const std::string& text) override { told.push_back(text); }
  Answer confirm(MessageKind, const std::string&, bool) override { return Answer::Yes; }
  std::vector<std::string> told;
};

std::string account(const char* head, int set) {
  return std::string(head) + (set + 1 < 10 ? "010" : "01") + std::to_string(set + 1);
}

std::vector<accounting::HesapTanimi> chart() {
  std::vector<accounting::HesapTanimi> accounts;
  for (int set = 0; set < kAccountSets; ++set)
    for (const char* head : {"253", "257", "770", "522"}) accounts.push_back({account(head, set), "Hesap " + account(head, set)});
  return accounts;
}

double money(double v) { return static_cast<double>(static_cast<long long>(v * 100 + 0.5)) / 100; }

enum class Kind { Plain, RevaluedYearly, RevaluedQuarterly };
Kind kindOf(long long i) { return i % 10 < 7 ? Kind::Plain : i % 10 < 9 ? Kind::RevaluedYearly : Kind::RevaluedQuarterly; }

const std::vector<std::string> kCardColumns = {"Bolum",       "SabitKiymet",       "Adi",
                                                "Alis_Tarihi", "Alis_Tutari",       "Amortisman_Donemi",
                                                "Degerlendirilir", "MuhKod1", "MuhKod2", "MuhKod3", "MuhKod4"};

// Card i, the i + 1st of a fresh table.
void appendCard(db::RowAppender& out, long long i) {
  const int set = static_cast<int>(i % kAccountSets);
  auto& row = out.row();
  row.bind(1, "B" + std::to_string(i % 7)).bind(2, std::to_string(100000 + i));
  row.bind(3, "Demirbaş " + std::to_string(i) + " makine ve teçhizat");
  row.bind(4, Date::fromYMD(2012, 1 + static_cast<int>(i % 12), 15));
  row.bind(5, money(1000 + static_cast<double>(i % 997) * 13.7));
  row.bind(6, kindOf(i) == Kind::RevaluedQuarterly ? 1 : 0).bind(7, kindOf(i) != Kind::Plain);
  for (int k = 0; k < 4; ++k) row.bind(8 + k, account(std::array{"253", "257", "770", "522"}[static_cast<size_t>(k)], set));
  out.append();
}

// The 14 ledger rows of a card: yearly ones from 2012, quarterly ones from the third quarter
// of 2022, the revalued quarterly rows year to date after the first year.
void appendLedger(db::RowAppender& out, long long card, long long i) {
  const double cost = money(1000 + static_cast<double>(i % 997) * 13.7), normal = money(cost / 20);
  const Kind kind = kindOf(i);
  for (int n = 0; n < 14; ++n) {
    Date tarih;
    double d = 0, net = 0, birikmis = 0;
    if (kind == Kind::RevaluedQuarterly) {
      const int quarter = n + 2;  // 2022 Q3 on
      const int year = 2022 + quarter / 4, q = quarter % 4 + 1;
      tarih = Date::fromYMD(year, q * 3, q == 1 || q == 4 ? 31 : 30);
      const int inYear = year == 2022 ? 1 : q;
      d = money(normal * 1.1 * inYear);
      net = money(cost * 0.015 * inYear);
      birikmis = q == 4 ? money(cost * 0.3) : 0;
    } else {
      tarih = Date::fromYMD(2012 + n, 12, 31);
      d = kind == Kind::Plain ? 0 : money(normal * 1.2);
      net = kind == Kind::Plain ? 0 : money(cost * 0.05);
    }
    auto& row = out.row();
    row.bind(1, card).bind(2, tarih).bind(3, d).bind(4, net).bind(5, normal).bind(6, birikmis);
    out.append();
  }
}

// A company with the cards, linked to an accounting installation with its chart.
struct Company {
  Session session;
  Silent prompter;
  std::unique_ptr<locks::RecordLocks> locks;
};

bool buildCompany(Company& c, const std::string& place, const std::string& name, long long cards,
                  bool server) {
  auto folder = [&](const std::string& what) {
    return server ? place + "_" + name + what : place + "/" + name + "/" + what;
  };
  const std::string installation = folder("muh");
  if (Status made = accounting::createAccountingCompany({installation, "MUH", kYear, chart()}); !made) {
    std::fprintf(stderr, "%s\n", made.message().c_str());
    return false;
  }
  {
    auto year = db::Database::open(accounting::yearFolderOf(accounting::companyFolderOf(installation, "MUH"), kYear));
    if (!year) return false;
    (*year)->exec("UPDATE HESAP SET Doviz = 'USD' WHERE Hesap_No = '" + account("522", kAccountSets - 1) + "'");
  }
  Session& s = c.session;
  s.company.name = "BENCH";
  s.company.kurus1 = true;
  s.rootDb = freshDatabase(folder("root"), db::FolderKind::Root);
  s.rootDb->exec("INSERT INTO \"LOCK\" (\"SIRA\", \"DURUM\") VALUES (1, 0), (2, 0)");
  s.companyDb = freshDatabase(folder("company"), db::FolderKind::Company);
  s.parameterDb = freshDatabase(folder("param"), db::FolderKind::Parameter);
  s.parameterDb->exec(
      "INSERT INTO \"DOVIZALT\" (\"DovizKodu\", \"Tarih\", \"Satis\") VALUES ('USD', '2025-12-15', 35.1234)");
  s.accounting.root = installation;
  s.accounting.companyFolder = accounting::companyFolderOf(installation, "MUH");
  s.accounting.parameterFolder = s.accounting.companyFolder;
  s.rights = {accounting::kRightVoucher, accounting::kRightCancelMarks};
  s.user.id = 1;
  s.user.userName = "bench";
  s.values.accountingYear = s.values.depreciationYear = kYear;
  c.locks = std::make_unique<locks::RecordLocks>(*s.rootDb, locks::lockSettingsFor(s), c.prompter);

  db::Transaction tx(*s.companyDb);
  db::RowAppender kart(*s.companyDb, "Kart", kCardColumns);
  for (long long i = 0; i < cards; ++i) appendCard(kart, i);
  kart.finish();
  db::RowAppender ledger(*s.companyDb, "KartAmortisman",
                         {"UlasKart", "Tarih", "DAmortisman", "NetDegerArtisi", "AmortismanTutari",
                          "DBirikmisAmortisman"});
  for (long long i = 0; i < cards; ++i) appendLedger(ledger, i + 1, i);
  ledger.finish();
  tx.commit();
  // A register in use has its statistics, which autovacuum keeps on a server.
  if (server) s.companyDb->exec("ANALYZE \"kart\"; ANALYZE \"kartamortisman\"");
  return true;
}

struct Run {
  double seconds = -1;
  long long rows = 0, lines = 0, marked = 0;
  double selectionMiB = 0;  // the chosen rows the caller holds
  double runMiB = 0;        // the peak Muhasebelestir added to the heap over that
  double rssMiB = 0;        // the process's peak resident memory when the run ended
};

constexpr double kMiB = 1024.0 * 1024.0;

// What `voucher generate --date 2025-12-31 [--merge]` runs, timed from the candidate query on.
Run generate(Company& c, bool merge) {
  Run run;
  const long long start = heap::held.load();
  const auto clock = Clock::now();
  accounting::AdayKriterleri k;
  k.yil = kYear;
  k.heldOn = Date::fromYMD(kYear, 12, 31);
  auto rows = accounting::AdaylariGetir(*c.session.companyDb, k);
  if (!rows) {
    std::fprintf(stderr, "%s\n", rows.message().c_str());
    return run;
  }
  std::vector<accounting::Aday>& chosen = rows.value();  // filtered in place, as the command does
  std::erase_if(chosen, [](const auto& a) { return !accounting::secilebilir(a, false); });
  accounting::FisIstegi istek;
  istek.tarih = k.heldOn;
  istek.yil = kYear;
  istek.birlestir = merge;
  istek.aciklama1 = "Amortisman";
  const long long before = heap::held.load();
  heap::resetPeak();
  auto done = accounting::Muhasebelestir(c.session, *c.locks, c.prompter, istek, chosen);
  const double seconds = secondsSince(clock);
  run.selectionMiB = static_cast<double>(before - start) / kMiB;
  run.runMiB = static_cast<double>(heap::peak.load() - before) / kMiB;
  run.rssMiB = static_cast<double>(peakMemoryKiB()) / 1024;
  if (!done || done->fisler.size() != 2) {
    std::fprintf(stderr, "voucher generation: %s\n",
                 !done ? done.message().c_str() : c.prompter.told.empty() ? "?" : c.prompter.told.back().c_str());
    return run;
  }
  run.seconds = seconds;
  run.rows = static_cast<long long>(chosen.size());
  for (const auto& f : done->fisler) run.lines += f.satirSayisi;
  run.marked = done->isaretlenen;
  return run;
}

// The headers and lines a run wrote, to be inserted again by the baseline.
struct Written {
  struct Line {
    long long top, sira;
    std::string tarih, fisNo, hesap, aciklama, ba, doviz;
    double tutar, kur, dovizTutari;
  };
  struct Header {
    long long ulas, yevmiye;
    std::string fisNo, tarih;
    double borc, alacak;
  };
  std::vector<Header> headers;
  std::vector<Line> lines;
};

Written readWritten(Company& c) {
  Written w;
  auto year = std::move(accounting::openYear(c.session.accounting, kYear)).value();
  auto h = year->prepare("SELECT Ulas, YevmiyeNo, FisNo, Tarih, Toplam_Borc, Toplam_Alacak FROM FisTop ORDER BY Ulas");
  while (h.step())
    w.headers.push_back({h.getInt(0), h.getInt(1), h.getText(2), h.getText(3), h.getDouble(4), h.getDouble(5)});
  auto l = year->prepareManyRows(
      "SELECT UlasFisTop, SiraNo, Tarih, FisNo, Hesap_No, Aciklama, B_A, Doviz, FisTutari, DovizKuru, DovizTutari "
      "FROM FisAlt ORDER BY Ulas");
  while (l.step())
    w.lines.push_back({l.getInt(0), l.getInt(1), l.getText(2), l.getText(3), l.getText(4), l.getText(5),
                       l.getText(6), l.getText(7), l.getDouble(8), l.getDouble(9), l.getDouble(10)});
  return w;
}

void bindText(sqlite3_stmt* st, int p, const std::string& v) {
  if (v.empty()) sqlite3_bind_null(st, p);
  else sqlite3_bind_text(st, p, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
}

// The baseline: the headers and lines into a fresh year database, one prepared INSERT each,
// one transaction.
double plainInsert(const fs::path& folder, const Written& w) {
  freshDatabase(folder, db::FolderKind::AccountingYear).reset();
  sqlite3* db = nullptr;
  if (sqlite3_open((folder / db::kDatabaseFileName).string().c_str(), &db) != SQLITE_OK) return -1;
  db::registerTurkish(db);
  sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-262144;", nullptr,
               nullptr, nullptr);
  sqlite3_stmt *top = nullptr, *line = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO FisTop (Ulas, YevmiyeNo, Fis_Cinsi, FisNo, Tarih, Toplam_Borc, Toplam_Alacak) "
                     "VALUES (?1, ?2, 'D', ?3, ?4, ?5, ?6)",
                     -1, &top, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO FisAlt (UlasFisTop, Tarih, FisNo, Hesap_No, Aciklama, SiraNo, Link, Doviz, "
                     "DovizKuru, Miktar, B_A, FisTutari, DovizTutari) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, ?7, ?8, 0, ?9, ?10, ?11)",
                     -1, &line, nullptr);
  bool ok = top && line;
  const auto start = Clock::now();
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const auto& h : w.headers) {
    sqlite3_bind_int64(top, 1, h.ulas);
    sqlite3_bind_int64(top, 2, h.yevmiye);
    bindText(top, 3, h.fisNo);
    bindText(top, 4, h.tarih);
    sqlite3_bind_double(top, 5, h.borc);
    sqlite3_bind_double(top, 6, h.alacak);
    ok = ok && sqlite3_step(top) == SQLITE_DONE;
    sqlite3_reset(top);
  }
  for (const auto& l : w.lines) {
    sqlite3_bind_int64(line, 1, l.top);
    bindText(line, 2, l.tarih);
    bindText(line, 3, l.fisNo);
    bindText(line, 4, l.hesap);
    bindText(line, 5, l.aciklama);
    sqlite3_bind_int64(line, 6, l.sira);
    bindText(line, 7, l.doviz);
    sqlite3_bind_double(line, 8, l.kur);
    bindText(line, 9, l.ba);
    sqlite3_bind_double(line, 10, l.tutar);
    sqlite3_bind_double(line, 11, l.dovizTutari);
    ok = ok && sqlite3_step(line) == SQLITE_DONE;
    sqlite3_reset(line);
  }
  ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
  const double seconds = secondsSince(start);
  if (!ok) std::fprintf(stderr, "plain insert: %s\n", sqlite3_errmsg(db));
  sqlite3_finalize(top);
  sqlite3_finalize(line);
  sqlite3_close(db);
  return ok ? seconds : -1;
}

struct Size {
  long long cards = 0;
  Run lines, merged;
  double baseline = -1;
};

// The faster of two runs; the heap figures are the larger.
Run better(const Run& a, const Run& b) {
  if (a.seconds < 0) return b;
  Run r = b.seconds >= 0 && b.seconds < a.seconds ? b : a;
  r.selectionMiB = std::max(a.selectionMiB, b.selectionMiB);
  r.runMiB = std::max(a.runMiB, b.runMiB);
  r.rssMiB = std::min(a.rssMiB, b.rssMiB);  // the first round's, before any baseline
  return r;
}

// Each run, and the baseline, the best of `rounds` on fresh companies of PLACE (a directory,
// or a folder on a server): the machine's speed varies from moment to moment.
bool runSize(Size& size, const std::string& place, bool server, const fs::path* baselineDir, int rounds) {
  const std::string n = std::to_string(size.cards);
  for (int round = 0; round < rounds; ++round) {
    const std::string r = "_" + std::to_string(round);
    for (const bool merge : {false, true}) {
      Company c;
      if (!buildCompany(c, place, (merge ? "merged" : "lines") + n + r, size.cards, server)) return false;
      const Run run = generate(c, merge);
      if (run.seconds < 0) return false;
      (merge ? size.merged : size.lines) = better(merge ? size.merged : size.lines, run);
      if (merge || !baselineDir) continue;
      const double plain = plainInsert(*baselineDir / ("baseline" + n + r), readWritten(c));
      if (size.baseline < 0 || (plain >= 0 && plain < size.baseline)) size.baseline = plain;
    }
  }
  return true;
}

void reportSize(const Size& s) {
  std::printf("\n%lld cards: %lld ledger rows booked, %lld lines (merged: %lld), %lld rows marked\n", s.cards,
              s.lines.rows, s.lines.lines, s.merged.lines, s.lines.marked);
  const std::string base = "plain insert, " + std::to_string(s.lines.lines) + " lines";
  ::bench::reportRatio("voucher generate", s.lines.seconds, base.c_str(), s.baseline, kTargetRatio);
  ::bench::reportRatio("voucher generate --merge", s.merged.seconds, base.c_str(), s.baseline, kTargetRatio);
  std::printf("heap: the selection %.2f MiB (held by the caller), the run's peak over it %.2f MiB "
              "(--merge: %.2f MiB); peak resident memory when the run ended %.1f MiB (beyond the first size "
              "it includes the baselines')\n",
              s.lines.selectionMiB, s.lines.runMiB, s.merged.runMiB, s.lines.rssMiB);
}

const char* verdict(bool pass) { return pass ? "pass" : "MISS"; }

void reportGrowth(const std::vector<Size>& sizes) {
  const Size &small = sizes.front(), &large = sizes.back();
  const double factor = static_cast<double>(large.cards) / static_cast<double>(small.cards);
  const double time = large.lines.seconds / small.lines.seconds, timeMerged = large.merged.seconds / small.merged.seconds;
  std::printf("\ngrowth from %lld to %lld cards (x%.1f): time x%.2f, --merge x%.2f (linear: at most x%.1f): %s\n",
              small.cards, large.cards, factor, time, timeMerged, factor * 1.25,
              verdict(time <= factor * 1.25 && timeMerged <= factor * 1.25));
  for (auto [what, small_, large_] : {std::tuple{"", small.lines, large.lines},
                                     std::tuple{" --merge", small.merged, large.merged}}) {
    const double a = small_.runMiB, b = large_.runMiB;
    const bool flat = b <= a * 1.25 + 1.0;
    auto at100k = [&](double x, double y) {
      return y + (y - x) / static_cast<double>(large.cards - small.cards) * static_cast<double>(100000 - large.cards);
    };
    const double total = at100k(small_.selectionMiB, large_.selectionMiB) + at100k(a, b);
    std::printf("run's heap peak%s: %.2f MiB -> %.2f MiB, flat: %s; with the selection at 100k cards about "
                "%.1f MiB (target < %.0f): %s\n",
                what, a, b, verdict(flat), total, kMemoryTargetMiB, verdict(total < kMemoryTargetMiB));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long long> counts = {10000, 20000};
  bool keep = false;
  int rounds = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--cards" && i + 1 < argc) {
      counts.clear();
      for (std::string list = argv[++i]; !list.empty();) {
        const size_t comma = list.find(',');
        counts.push_back(std::atoll(list.substr(0, comma).c_str()));
        list = comma == std::string::npos ? "" : list.substr(comma + 1);
      }
    } else if (a == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--keep") {
      keep = true;
    } else {
      std::fprintf(stderr, "usage: %s [--cards N[,M...]] [--rounds R] [--keep]\n", argv[0]);
      return 2;
    }
  }
  const fs::path dir = fs::temp_directory_path() / ("orv-voucher-bench-" + std::to_string(std::random_device{}()));
  std::vector<Size> sizes;
  for (long long n : counts) {
    Size s;
    s.cards = n;
    if (!runSize(s, dir.string(), false, &dir, rounds)) return 1;
    reportSize(s);
    sizes.push_back(s);
  }
  if (sizes.size() > 1) reportGrowth(sizes);
  if (!keep) fs::remove_all(dir);

  orv::bench::BenchServer server;
  if (!server.available()) return 0;
  std::printf("\nPostgreSQL against SQLite (target: ratio <= %.1f)\n", kServerTargetRatio);
  for (const Size& local : sizes) {
    Size pg;
    pg.cards = local.cards;
    if (!runSize(pg, server.folder("v"), true, nullptr, rounds)) return 1;
    const std::string n = std::to_string(local.cards);
    ::bench::reportRatio(("voucher generate, " + n).c_str(), pg.lines.seconds, "the same on SQLite",
                         local.lines.seconds, kServerTargetRatio);
    ::bench::reportRatio(("voucher generate --merge, " + n).c_str(), pg.merged.seconds, "the same on SQLite",
                         local.merged.seconds, kServerTargetRatio);
  }
  return 0;  // a miss is printed; ./dev bench goes on with the other benchmarks
}
