// The server engine under real processes: a server stopped at once in the middle of a ledger
// extend leaves every ledger whole, and two processes on two connections importing cards and
// extending ledgers at the same time lose and duplicate nothing. Each test starts a private
// cluster (tests/pg/cluster.sh), so that tests sharing a server at the same time are never hit;
// without PostgreSQL's server programs the tests skip.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/card.h"
#include "common/prompter.h"
#include "data/catalogue.h"
#include "data/csv_text.h"
#include "data/kart_repository.h"
#include "data/locks.h"
#include "data/session.h"
#include "depreciation/ledger_batch.h"
#include "fixtures/temp_dir.h"

using namespace orv;

namespace {

constexpr int kYears = 10;

// A throwaway cluster of this test alone: started in the constructor, removed in the destructor.
class PrivateCluster {
 public:
  PrivateCluster() {
    FILE* out = popen(("'" + script() + "' start 2>/dev/null").c_str(), "r");
    if (!out) return;
    std::string text;
    char line[1024];
    while (std::fgets(line, sizeof line, out)) text += line;
    if (pclose(out) != 0) return;
    dir_ = valueOf(text, "ORV_TEST_PG_DIR=");
    uri_ = valueOf(text, "ORV_TEST_PG_URI=");
  }
  ~PrivateCluster() {
    if (!dir_.empty()) run("stop");
  }
  bool available() const { return !uri_.empty(); }
  std::string folder(const std::string& name) const { return uri_ + "/" + name; }
  bool stopNow() const { return run("stop-now"); }
  bool startAgain() const { return run("start-again"); }

 private:
  // By its absolute path: CTest runs the test in another folder than the build.
  static std::string script() { return std::string(ORV_TEST_SOURCE_DIR) + "/pg/cluster.sh"; }
  static std::string valueOf(const std::string& text, const std::string& key) {
    const size_t at = text.find(key);
    if (at == std::string::npos) return {};
    const size_t from = at + key.size();
    return text.substr(from, text.find_first_of(" \n", from) - from);
  }
  bool run(const std::string& command) const {
    return std::system(("'" + script() + "' " + command + " '" + dir_ + "' >/dev/null 2>&1").c_str()) == 0;
  }
  std::string dir_, uri_;
};

std::unique_ptr<db::Database> openFolder(const std::string& folder) {
  auto db = db::Database::open(folder);
  if (!db) throw std::runtime_error(db.message());
  return std::move(db).value();
}

// A session of the company FIRMA on the server, with connections of its own.
Session companySession(const PrivateCluster& server) {
  Session s;
  s.company.name = "FIRMA";
  s.rootDb = openFolder(server.folder("DATA"));
  s.companyDb = openFolder(server.folder("FIRMA"));
  s.parameterDb = openFolder(server.folder("PARAMETRE"));
  s.rights = {30, 50};
  s.user.id = 1;
  s.values.depreciationYear = 2010 + kYears + 1;
  return s;
}

void makeFolders(const PrivateCluster& server) {
  auto root = openFolder(server.folder("DATA"));
  db::createTables(*root, db::FolderKind::Root);
  root->exec("INSERT INTO \"LOCK\" (\"SIRA\", \"DURUM\") VALUES (1, 0), (2, 0)");
  db::createTables(*openFolder(server.folder("FIRMA")), db::FolderKind::Company);
  db::createTables(*openFolder(server.folder("PARAMETRE")), db::FolderKind::Parameter);
}

db::KartRow card(const std::string& bolum, int i) {
  db::KartRow k;
  k.Bolum = bolum;
  k.SabitKiymet = std::to_string(100000 + i);
  k.Adi = "Demirbaş " + std::to_string(i);
  k.Alis_Tarihi = Date::fromYMD(2010, 1 + i % 12, 15);
  k.Alis_Tutari = 1000 + i * 13;  // whole units: the company keeps no kuruş
  k.Amortisman_Donemi = 2;  // monthly
  k.Amortisman_Orani = 100.0 / kYears;
  return k;
}

void writeCardsCsv(const std::string& path, const std::string& bolum, int count) {
  std::ofstream out(path, std::ios::binary);
  csv::Writer w(out, false);
  w.record({"Bolum", "SabitKiymet", "Adi", "Alis_Tarihi", "Alis_Tutari", "Amortisman_Donemi", "Amortisman_Orani"});
  for (int i = 0; i < count; ++i) {
    const db::KartRow k = card(bolum, i);
    w.record({k.Bolum, k.SabitKiymet, k.Adi, csv::formatDate(k.Alis_Tarihi), csv::formatNumber(k.Alis_Tutari),
              std::to_string(k.Amortisman_Donemi), csv::formatNumber(k.Amortisman_Orani)});
  }
}

// Runs WORK in a child process (its own connections); WORK's result is the exit code.
pid_t inChild(const std::function<int()>& work) {
  const pid_t pid = fork();
  if (pid == 0) {
    int code = 99;
    try {
      code = work();
    } catch (...) {
    }
    std::_Exit(code);   // no destructor touches the parent's connections
  }
  return pid;
}

int exitCodeOf(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int extendAll(const PrivateCluster& server, int cardsPerTransaction, int progressFd = -1) {
  Session s = companySession(server);
  depreciation::UzatmaSecenekleri options;
  options.cardsPerTransaction = cardsPerTransaction;
  const Status done = depreciation::extendLedgers(s, options, [&](const auto&) {
    if (progressFd >= 0 && write(progressFd, "x", 1) != 1) progressFd = -1;
  });
  return done ? 0 : 3;
}

struct LedgerState {
  long long rows = 0;
  std::string lastDate, summaryDate;   // the last ledger row's and the card's SonIslemTarihi
};

// Per card code: its ledger rows and summary date.
std::map<std::string, LedgerState> ledgers(db::Database& db) {
  std::map<std::string, LedgerState> out;
  auto st = db.prepare(
      "SELECT k.Bolum || '/' || k.SabitKiymet, COUNT(a.Ulas), MAX(a.Tarih), k.SonIslemTarihi FROM Kart k"
      " LEFT JOIN KartAmortisman a ON a.UlasKart = k.Ulas GROUP BY k.Ulas, k.Bolum, k.SabitKiymet, k.SonIslemTarihi");
  while (st.step()) out[st.getText(0)] = {st.getInt(1), st.getText(2), st.getText(3)};
  return out;
}

long long duplicateLedgerRows(db::Database& db) {
  auto st = db.prepare(
      "SELECT COUNT(*) - (SELECT COUNT(*) FROM (SELECT DISTINCT UlasKart, Tarih FROM KartAmortisman) d)"
      " FROM KartAmortisman");
  st.step();
  return st.getInt(0);
}

class ServerRobustness : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.available()) GTEST_SKIP() << "PostgreSQL sunucu programları yok: sınama atlandı";
    makeFolders(server);
  }
  PrivateCluster server;
};

TEST_F(ServerRobustness, AServerStoppedDuringLedgerExtendLeavesEveryLedgerWhole) {
  constexpr int kCards = 600, kStopAfter = 60;
  {
    auto company = openFolder(server.folder("FIRMA"));
    db::KartRepository repo(*company);
    db::Transaction tx(*company);
    for (int i = 0; i < kCards; ++i) repo.insert(card("B", i));
    tx.commit();
  }
  int progress[2];
  ASSERT_EQ(pipe(progress), 0);
  const pid_t child = inChild([&] {
    close(progress[0]);
    return extendAll(server, 10, progress[1]);
  });
  close(progress[1]);
  char byte;
  int reported = 0;
  while (reported < kStopAfter && read(progress[0], &byte, 1) == 1) ++reported;
  ASSERT_TRUE(server.stopNow());
  close(progress[0]);
  EXPECT_EQ(exitCodeOf(child), 3) << "the extend should have failed with the server gone";
  ASSERT_TRUE(server.startAgain());

  auto company = openFolder(server.folder("FIRMA"));
  const auto afterCrash = ledgers(*company);
  ASSERT_EQ(afterCrash.size(), static_cast<size_t>(kCards));
  ASSERT_EQ(extendAll(server, 10), 0);
  const auto completed = ledgers(*company);
  int whole = 0, untouched = 0;
  for (const auto& [code, state] : afterCrash) {
    const LedgerState& full = completed.at(code);
    ASSERT_GT(full.rows, 0) << code;
    EXPECT_EQ(full.summaryDate, full.lastDate) << code;
    if (state.rows == 0) {
      EXPECT_EQ(state.summaryDate, "") << code << ": summary written without its ledger";
      ++untouched;
    } else {
      EXPECT_EQ(state.rows, full.rows) << code << ": ledger cut short";
      EXPECT_EQ(state.summaryDate, state.lastDate) << code;
      ++whole;
    }
  }
  EXPECT_GE(whole, kStopAfter);
  EXPECT_GT(untouched, 0) << "the server stopped after the extend had ended";
  EXPECT_EQ(duplicateLedgerRows(*company), 0);
}

TEST_F(ServerRobustness, TwoProcessesImportingAndExtendingAtOnceLoseAndDuplicateNothing) {
  constexpr int kCardsEach = 150;
  test::TempDir files;
  const std::vector<std::string> departments = {"A", "B"};
  // Each child imports its cards, says so, and waits for the word to extend every ledger, so
  // that both extend the same ledgers at the same time.
  int imported[2], go[2];
  ASSERT_EQ(pipe(imported), 0);
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (const auto& bolum : departments) {
    const std::string csvPath = files.str() + "/" + bolum + ".csv";
    writeCardsCsv(csvPath, bolum, kCardsEach);
    children.push_back(inChild([&server = server, csvPath, imported, go] {
      Session s = companySession(server);
      SilentPrompter quiet;
      locks::RecordLocks locks(*s.rootDb, locks::lockSettingsFor(s), quiet);
      const auto done = assets::KartlariAktar(s, locks, csvPath, {});
      const char status = done && done->saved ? 'y' : 'n';
      char word = 0;
      if (write(imported[1], &status, 1) != 1 || read(go[0], &word, 1) != 1 || status != 'y') return 4;
      return extendAll(server, 20);
    }));
  }
  char status = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    ASSERT_EQ(read(imported[0], &status, 1), 1);
    EXPECT_EQ(status, 'y') << "an import failed";
  }
  ASSERT_EQ(write(go[1], "gg", 2), 2);
  for (pid_t child : children) EXPECT_EQ(exitCodeOf(child), 0);
  for (int fd : {imported[0], imported[1], go[0], go[1]}) close(fd);

  auto company = openFolder(server.folder("FIRMA"));
  const auto result = ledgers(*company);
  ASSERT_EQ(result.size(), static_cast<size_t>(kCardsEach * departments.size()));
  for (const auto& [code, state] : result) {
    EXPECT_GT(state.rows, 0) << code;
    EXPECT_EQ(state.summaryDate, state.lastDate) << code;
  }
  for (int i = 0; i < kCardsEach; ++i) {   // the same card of each process, the same ledger
    const std::string number = "/" + std::to_string(100000 + i);
    EXPECT_EQ(result.at("A" + number).rows, result.at("B" + number).rows) << number;
  }
  EXPECT_EQ(duplicateLedgerRows(*company), 0);
}

}  // namespace

#endif
