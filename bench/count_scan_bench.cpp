// A scanner file applied to a count against a plain SQLite lookup and insert of the same codes.
//
//   bench_count_scan_bench [--codes N]
//
// Makes N cards and a scanner file of their N codes (masked, in lower case, CRLF, a byte-order
// mark), applies it to a fresh count with taramaUygula and saves it with kaydet (what
// `orvdemirbas-cli count scan` runs). The baseline looks each bare code up through one prepared
// statement on the code index and inserts its count line through another, in one transaction.
// Prints both times and their ratio (target: at most 3) and whether ours stays under a second.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench_report.h"
#include "count/count.h"
#include "count/scanner_file.h"
#include "data/catalogue.h"
#include "data/kart_repository.h"

namespace fs = std::filesystem;
using namespace orv;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::unique_ptr<db::Database> freshDatabase(const fs::path& folder) {
  fs::create_directories(folder);
  auto db = std::move(db::Database::open(folder.string())).value();
  db::createTables(*db, db::FolderKind::Company);
  return db;
}

std::string code(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "ab%07d", i);
  return buf;
}

void addCards(db::Database& db, int n) {
  db::KartRepository repo(db);
  db::Transaction tx(db);
  for (int i = 0; i < n; ++i) {
    db::KartRow k;
    k.Bolum = "01";
    k.SabitKiymet = "AB" + code(i).substr(2);
    k.Adi = "Kart " + std::to_string(i);
    repo.insert(k);
  }
  tx.commit();
}

double ours(Session& s, int n) {
  std::string file = "\xEF\xBB\xBF";
  for (int i = 0; i < n; ++i) file += code(i).insert(3, ".") + "\r\n";
  SilentPrompter quiet;
  const auto start = Clock::now();
  auto count = count::yeniSayim(s, Date::fromYMD(2005, 6, 30), "", quiet);
  count::SayimListesi list;
  list.sayim = count->Ulas;
  const auto scan = count::taramaUygula(s, list, file);
  if (!scan || scan->isaretlenen != n || !count::kaydet(s, list, quiet)) return -1;
  return secondsSince(start);
}

double baseline(db::Database& db, int n) {
  const auto start = Clock::now();
  db.exec("INSERT INTO \"SayimTop\" (\"SayimTarihi\") VALUES ('2006-06-30')");
  const long long count = db.lastInsertId();
  db::Transaction tx(db);
  auto find = db.prepare("SELECT \"Ulas\" FROM \"Kart\" WHERE \"Bolum\" = '01' AND \"SabitKiymet\" = ?1");
  auto add = db.prepare(
      "INSERT INTO \"SayimAlt\" (\"UlasSayimTop\", \"UlasDemirbas\", \"Sayildi\") VALUES (?1, ?2, 1)");
  for (int i = 0; i < n; ++i) {
    find.reset();
    find.bind(1, "AB" + code(i).substr(2));
    if (!find.step()) return -1;
    add.reset();
    add.bind(1, count).bind(2, find.getInt(0)).run();
  }
  tx.commit();
  return secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  int n = 10000;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--codes") == 0) n = std::atoi(argv[i + 1]);
  const fs::path dir = fs::temp_directory_path() / ("orv_count_bench_" + std::to_string(std::rand()));
  Session s;
  s.company.name = "BENCH";
  s.companyDb = freshDatabase(dir);
  s.rights = {count::kHakYeniSayim, count::kHakKaydet};
  addCards(*s.companyDb, n);
  const double mine = ours(s, n);
  const double plain = baseline(*s.companyDb, n);
  s.companyDb.reset();
  fs::remove_all(dir);
  const bool ratioOk = bench::reportRatio("count scan + save", mine, "plain lookup + insert", plain, 3);
  std::printf("%d codes in %.3f s (target < 1 s): %s\n", n, mine, mine >= 0 && mine < 1 ? "pass" : "MISS");
  return ratioOk && mine < 1 ? 0 : 1;
}
