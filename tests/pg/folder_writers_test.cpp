// Writers on a server take turns per folder, as SQLite's BEGIN IMMEDIATE makes them: two
// connections that read a row and write it back both land, a ledger saved on two workstations
// at once is never silently overwritten, and readers and the writers of another folder go on.
// With a test server (ORV_TEST_PG_URI) only.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "data/catalogue.h"
#include "data/database.h"
#include "data/kart_repository.h"
#include "depreciation/ledger_store.h"
#include "fixtures/engine_folder.h"

using namespace orv;
using namespace orv::db;

namespace {

// TABLE: "counter", or "kok.counter" of an attached folder.
long long counterOf(Database& db, const std::string& table = "counter") {
  auto st = db.prepare("SELECT n FROM " + table + " WHERE id = 1");
  return st.step() ? st.getInt(0) : -1;
}

void writeCounter(Database& db, long long value, const std::string& table = "counter") {
  db.prepare("UPDATE " + table + " SET n = ? WHERE id = 1").bind(1, value).run();
}

// A save that reads what is stored and writes from it, in one transaction.
void incrementCounter(Database& db, const std::string& table = "counter") {
  Transaction tx(db);
  writeCounter(db, counterOf(db, table) + 1, table);
  tx.commit();
}

// The message of the DbError WORK ends in; empty when it succeeds.
std::string errorOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const DbError& e) {
    return e.what();
  }
  return {};
}

long long backendOf(Database& db) {
  auto st = db.prepare("SELECT pg_backend_pid()");
  return st.step() ? st.getInt(0) : 0;
}

bool waitsForALock(Database& observer, long long backend) {
  auto st = observer.prepare("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND wait_event_type = 'Lock'");
  st.bind(1, backend);
  return st.step() && st.getInt(0) > 0;
}

// Runs WORK in a thread of its own and returns once it has ended or waits for a lock held
// elsewhere (on the connection DB, as the observer sees it).
class OtherWorkstation {
 public:
  OtherWorkstation(Database& db, Database& observer, std::function<void()> work)
      : backend_(backendOf(db)), thread_([this, work] {
          work();
          ended_ = true;
        }) {
    while (!ended_ && !waitsForALock(observer, backend_)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void join() { thread_.join(); }

 private:
  long long backend_;
  std::atomic<bool> ended_{false};
  std::jthread thread_;
};

std::string setting(Database& db, const char* name) {
  auto st = db.prepare(std::string("SELECT current_setting('") + name + "')");
  return st.step() ? st.getText(0) : "";
}

class ServerWriters : public ::testing::Test {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(folder);
    auto db = folder.open("A");
    db->exec("CREATE TABLE counter (id INTEGER PRIMARY KEY, n INTEGER)");
    db->exec("INSERT INTO counter VALUES (1, 0)");
  }
  test::EngineFolder folder{Engine::PostgreSQL};
};

TEST_F(ServerWriters, TwoReadThenWriteSavesOfOneRowBothLand) {
  auto first = folder.open("A"), second = folder.open("A"), observer = folder.open("A");
  Transaction tx(*first);
  const long long seen = counterOf(*first);
  std::string secondError;
  // The second save runs through at once when nothing keeps it apart, else it waits for the first.
  OtherWorkstation secondSave(*second, *observer, [&] { secondError = errorOf([&] { incrementCounter(*second); }); });
  writeCounter(*first, seen + 1);
  tx.commit();
  secondSave.join();
  EXPECT_EQ(secondError, "");
  EXPECT_EQ(counterOf(*observer), 2) << "one of two simultaneous saves was lost";
}

TEST_F(ServerWriters, ALedgerSavedOnTwoWorkstationsAtOnceIsRefusedToTheSecondNotOverwritten) {
  auto setup = folder.open("FIRMA");
  createTables(*setup, FolderKind::Company);
  KartRow card;
  card.Bolum = "01";
  card.SabitKiymet = "100";
  const long long ulas = KartRepository(*setup).insert(card);
  depreciation::CalismaDefteri stored;
  stored.ulasKart = ulas;
  stored.satirlar.resize(1);
  stored.satirlar[0].Tarih = Date::fromYMD(2004, 12, 31);
  ASSERT_TRUE(depreciation::DefterKaydet(*setup, stored));

  auto first = folder.open("FIRMA"), second = folder.open("FIRMA"), observer = folder.open("FIRMA");
  depreciation::CalismaDefteri mine, theirs;
  ASSERT_TRUE(depreciation::DefterYukle(*first, ulas, mine));
  ASSERT_TRUE(depreciation::DefterYukle(*second, ulas, theirs));
  mine.satirlar[0].AmortismanTutari = 111;
  theirs.satirlar[0].AmortismanTutari = 222;

  // The first save has read the stored ledger, found it unchanged, and not yet written.
  Transaction tx(*first);
  depreciation::CalismaDefteri before;
  ASSERT_TRUE(depreciation::DefterYukle(*first, ulas, before));
  ASSERT_EQ(before.yuklenenImza, mine.yuklenenImza);
  Status secondSaved;
  OtherWorkstation secondSave(*second, *observer, [&] { secondSaved = depreciation::DefterKaydet(*second, theirs); });
  KartRepository repo(*first);
  depreciation::defterYaz(repo, mine, repo.ledgerOf(ulas));
  tx.commit();
  secondSave.join();

  EXPECT_FALSE(secondSaved) << "the second save was reported saved and then overwritten";
  EXPECT_EQ(secondSaved.message(), depreciation::kDefterDegisti);
  const auto rows = KartRepository(*observer).ledgerOf(ulas);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].AmortismanTutari, 111);
}

TEST_F(ServerWriters, ReadersAndWritersOfAnotherFolderDoNotWaitForAWriter) {
  auto writer = folder.open("A");
  Transaction tx(*writer);
  writeCounter(*writer, 5);
  EXPECT_EQ(counterOf(*folder.open("A")), 0);   // the committed value, at once
  auto other = folder.open("B");
  other->exec("CREATE TABLE t (a INTEGER)");
  EXPECT_NO_THROW({
    Transaction otherTx(*other);
    other->exec("INSERT INTO t VALUES (1)");
    otherTx.commit();
  });
  tx.commit();
  EXPECT_EQ(counterOf(*folder.open("A")), 5);
}

// Two companies' saves that both read and write the root folder (a number taken as the
// highest stored plus one): the folders a connection has attached are locked with its own, as
// SQLite's BEGIN IMMEDIATE takes every attached database.
TEST_F(ServerWriters, WritersOfTwoFoldersWhoBothAttachAThirdTakeTurns) {
  auto first = folder.open("B"), second = folder.open("C"), observer = folder.open("A");
  first->attach(folder.sub("A"), "kok");
  second->attach(folder.sub("A"), "kok");
  Transaction tx(*first);
  writeCounter(*first, counterOf(*first, "kok.counter") + 1, "kok.counter");
  std::string secondError;
  OtherWorkstation secondSave(*second, *observer,
                              [&] { secondError = errorOf([&] { incrementCounter(*second, "kok.counter"); }); });
  tx.commit();
  secondSave.join();
  EXPECT_EQ(secondError, "");
  EXPECT_EQ(counterOf(*observer), 2) << "one of two simultaneous saves was lost";
}

TEST_F(ServerWriters, AWriterWaitsAsLongAsOnSQLiteAndOnlyInsideItsTransaction) {
  auto db = folder.open("A");
  const std::string outside = setting(*db, "lock_timeout");
  {
    Transaction tx(*db);
    EXPECT_EQ(setting(*db, "lock_timeout"), "30s");
  }
  EXPECT_EQ(setting(*db, "lock_timeout"), outside);
}

}  // namespace
