/*
 * Tests the record locks on both paths, with the fixture's clock that moves only when told, so
 * waits of tens of seconds cost no real time. The table path keeps each slot as a row of LOCK in
 * the root database, with DURUM for held and SAAT for the time it was taken. The server path sends
 * one request line per lock and reads an "R:" reply, against either a real LockServer on a thread
 * or FakeLockServer with a canned reply. The last tests start this same binary twice, filtered to
 * LockChild.Contends, so that two processes contend for slot 1.
 */
#include "data/locks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "data/catalogue.h"
#include "fixtures/process.h"
#include "fixtures/temp_dir.h"
#include "lock_test_support.h"
#include "lockd/lock_server.h"

using namespace orv;
using namespace orv::locks;
using namespace std::chrono_literals;

namespace {

// Milliseconds from midnight to 10:00.
constexpr int k10h = 10 * 3600000;

class TableLocks : public ::testing::Test {
 protected:
  // A fresh root database in a temporary folder. Root tables include LOCK.
  void SetUp() override {
    auto opened = db::Database::open(dir.str());
    ASSERT_TRUE(opened.isOk()) << opened.message();
    root = std::move(opened).value();
    db::createTables(*root, db::FolderKind::Root);
  }
  // Deletes and then inserts, so the slot has exactly one row with the given state.
  void setSlot(int slot, bool held, const std::string& saat) {
    root->prepare("DELETE FROM LOCK WHERE SIRA = ?1").bind(1, slot).run();
    root->prepare("INSERT INTO LOCK (SIRA, DURUM, SAAT) VALUES (?1, ?2, ?3)")
        .bind(1, slot).bind(2, held).bind(3, saat).run();
  }
  // Expects the slot's row to exist and returns its DURUM and SAAT.
  std::pair<bool, std::string> slotRow(int slot) {
    auto st = root->prepare("SELECT DURUM, SAAT FROM LOCK WHERE SIRA = ?1");
    st.bind(1, slot);
    EXPECT_TRUE(st.step());
    return {st.getBool(0), st.getText(1)};
  }
  RecordLocks locks(LockOptions options = {}) {
    return RecordLocks(*root, {"127.0.0.1", "", "FIRMA1", "10.0.0.5", "Ali Veli"}, prompter, clock,
                       options);
  }

  test::TempDir dir;
  std::unique_ptr<db::Database> root;
  // 10 h + 11 min + 12 345 ms is 10:11:12.345.
  test::FakeLockClock clock{k10h + 11 * 60000 + 12345};  // 10:11:12.345
  test::RecordingPrompter prompter{Answer::Yes};
};

}  // namespace

// The company is padded or cut to eight characters, counted as characters: "ŞİRKET" has six and
// gets two spaces. An "@" or a CR/LF inside a field becomes a space, since "@" separates the
// fields.
TEST(LockWire, RequestLineHasTheFixedLayout) {
  struct Case { LockRequest request; const char* line; };
  const Case cases[] = {
      {{1, true, "FIRMA1", "10.0.0.5", "Ali Veli"}, "LOCK_:003001FIRMA1  =1@10.0.0.5@Ali Veli\r\n"},
      {{2, false, "UZUNFIRMAADI", "", ""}, "LOCK_:003002UZUNFIRM=0@@\r\n"},
      {{1, true, "ŞİRKET", "a@b", "Ad\r\nSoyad@"}, "LOCK_:003001ŞİRKET  =1@a b@Ad  Soyad \r\n"},
      {{1, true, "", "x", "y"}, "LOCK_:003001        =1@x@y\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(requestLine(c.request), c.line);
}

// A reply needs "R:" followed by a character, and that character is returned. Anything after it,
// such as "\r", is ignored.
TEST(LockWire, OnlyRLinesAreReplies) {
  EXPECT_EQ(replyDigit("R:1"), '1');
  EXPECT_EQ(replyDigit("R:0\r"), '0');
  EXPECT_EQ(replyDigit("R:7"), '7');
  EXPECT_FALSE(replyDigit("R:").has_value());
  EXPECT_FALSE(replyDigit("X:1").has_value());
  EXPECT_FALSE(replyDigit("").has_value());
}

// Surrounding blanks are trimmed. "localhost" still selects the server path, which is why serverAt
// uses it.
TEST(LockWire, NoHostOrTheLocalAddressMeansTheTable) {
  EXPECT_TRUE(usesLockTable(""));
  EXPECT_TRUE(usesLockTable("  "));
  EXPECT_TRUE(usesLockTable(" 127.0.0.1 "));
  EXPECT_FALSE(usesLockTable("localhost"));
  EXPECT_FALSE(usesLockTable("10.0.0.1"));
}

// query_only makes every write fail. acquire must report the file at once instead of waiting for
// the time-out.
TEST_F(TableLocks, AReadOnlyRootIsReportedAtOnceNotAsATimeOut) {
  root->exec("PRAGMA query_only = 1");
  auto l = locks();
  const Status s = l.acquire(kAssetSlot);
  ASSERT_FALSE(s.isOk());
  EXPECT_NE(s.message().find("Veritabanı dosyasına yazılamıyor"), std::string::npos) << s.message();
  EXPECT_NE(s.message().find(root->filePath()), std::string::npos) << s.message();
  EXPECT_TRUE(prompter.questions.empty());  // no waiting question: nothing to wait for
}

// SAAT is written as HH:MM:SS:mmm from the clock's time of day. release resets the row to false
// and empty.
TEST_F(TableLocks, TakingAFreeSlotRecordsTheTimeAndGivingBackClearsIt) {
  setSlot(1, false, "");
  auto l = locks();
  ASSERT_TRUE(l.acquire(1).isOk());
  EXPECT_EQ(slotRow(1), (std::pair<bool, std::string>{true, "10:11:12:345"}));
  l.release(1);
  EXPECT_EQ(slotRow(1), (std::pair<bool, std::string>{false, ""}));
}

// There is no row for slot 2 before this, and acquire creates exactly one.
TEST_F(TableLocks, AMissingSlotRowIsCreatedAndTaken) {
  auto l = locks();
  ASSERT_TRUE(l.acquire(2).isOk());
  EXPECT_TRUE(slotRow(2).first);
  auto count = root->prepare("SELECT COUNT(*) FROM LOCK WHERE SIRA = 2");
  count.step();
  EXPECT_EQ(count.getInt(0), 1);
}

// Elapsed time of 0 ms shows that each slot was cleared without any wait. The 40-seconds-ahead
// slot of a later test is not cleared, unlike the 58-seconds-ahead one here.
TEST_F(TableLocks, StaleOrTimelessSlotsAreClearedAndTakenAtOnce) {
  struct Case { const char* saat; int nowMs; };
  const Case cases[] = {
      {"10:10:51:000", k10h + 11 * 60000 + 12345},   // 21 s old
      {"23:59:58:000", 3000},                         // taken before midnight, now 00:00:03
      {"", k10h},                                     // held without a time
      {"10:12:10:000", k10h + 11 * 60000 + 12345},   // 58 s ahead
  };
  for (const auto& c : cases) {
    setSlot(1, true, c.saat);
    test::FakeLockClock at(c.nowMs);
    RecordLocks l(*root, {"", "", "F", "", ""}, prompter, at);
    EXPECT_TRUE(l.acquire(1).isOk()) << c.saat;
    EXPECT_EQ(at.elapsed(), 0ms) << c.saat;
    EXPECT_TRUE(slotRow(1).first);
  }
}

// Taken 10 s before the clock, the slot is granted after about 10 more seconds of waiting, which
// is 20 s after its SAAT.
TEST_F(TableLocks, ASlotHeldTenSecondsAgoIsTakenWhenItTurnsStale) {
  setSlot(1, true, "10:11:02:345");  // 10 s before the clock
  auto l = locks();
  ASSERT_TRUE(l.acquire(1).isOk());
  EXPECT_GE(clock.elapsed(), 10s);
  EXPECT_LE(clock.elapsed(), 12s);
  EXPECT_TRUE(prompter.questions.size() <= 1);
}

// askAfter is set past the 30-second time-out, so no question is asked. A timed-out acquire leaves
// the holder's SAAT untouched.
TEST_F(TableLocks, ASlotHeldWithATimeAheadGivesTimeOutAfterThirtySeconds) {
  setSlot(1, true, "10:11:52:000");  // 40 s ahead: never stale within the wait
  LockOptions options;
  options.askAfter = 60s;
  auto l = locks(options);
  const Status s = l.acquire(1);
  EXPECT_EQ(s.message(), kTimeOutText);
  EXPECT_GE(clock.elapsed(), 30s);
  EXPECT_LE(clock.elapsed(), 34s);
  EXPECT_EQ(slotRow(1).second, "10:11:52:000");
  EXPECT_TRUE(prompter.questions.empty());
}

// The first question comes 5 s into the wait. The answer No ends the wait at once with
// kAbandonedText.
TEST_F(TableLocks, TheWaitingQuestionComesByTimeAndNoAbandons) {
  setSlot(1, true, "10:11:52:000");
  test::RecordingPrompter no(Answer::No);
  LockOptions options;
  options.askAfter = 5s;
  RecordLocks l(*root, {"", "", "F", "", ""}, no, clock, options);
  const Status s = l.acquire(1);
  EXPECT_EQ(s.message(), kAbandonedText);
  ASSERT_EQ(no.questions.size(), 1u);
  EXPECT_EQ(no.questions[0], kSlotBusyQuestion);
  EXPECT_GE(clock.elapsed(), 5s);
  EXPECT_LT(clock.elapsed(), 6s);
}

// With Yes the question repeats about every 5 s until the 30-second time-out, which gives 5 or 6
// questions.
TEST_F(TableLocks, AnsweringYesKeepsWaitingUntilTheTimeOut) {
  setSlot(1, true, "10:11:52:000");
  LockOptions options;
  options.askAfter = 5s;
  auto l = locks(options);
  EXPECT_EQ(l.acquire(1).message(), kTimeOutText);
  EXPECT_GE(prompter.questions.size(), 5u);
  EXPECT_LE(prompter.questions.size(), 6u);
}

// The fault hook is static. It is cleared right after acquire, before an assertion can end the
// test and leave later tests failing.
TEST_F(TableLocks, AFailingWriteIsNotAGrant) {
  setSlot(1, false, "");
  db::Database::setWriteFaultHook([](std::string_view sql) { return sql.find("UPDATE LOCK") != sql.npos; });
  auto l = locks();
  const Status s = l.acquire(1);
  db::Database::setWriteFaultHook(nullptr);
  EXPECT_EQ(s.message(), kTimeOutText);
  EXPECT_FALSE(slotRow(1).first);
}

// At least 300 pumps within the 30-second wait means they come no more than 100 ms apart on
// average.
TEST_F(TableLocks, TheWaitPumpsTheScreenAtShortIntervals) {
  setSlot(1, true, "10:11:52:000");
  LockOptions options;
  options.askAfter = 60s;
  auto l = locks(options);
  int pumps = 0;
  l.setPump([&] { ++pumps; });
  EXPECT_FALSE(l.acquire(1).isOk());
  EXPECT_GE(pumps, 30000 / 100);
}

// --- the lock server path -------------------------------------------------------------------

namespace {

// "localhost" selects the server path. The company defaults to the fixture's FIRMA1.
LockSettings serverAt(int port, const std::string& company = "FIRMA1") {
  return {"localhost", std::to_string(port), company, "10.0.0.5", "Ali Veli"};
}

// A real LockServer on a free port, serving on its own thread until stop is set. The destructor
// sets stop and joins the thread.
struct ServerThread {
  ServerThread() {
    auto s = lockd::LockServer::listen("127.0.0.1", "0");
    EXPECT_TRUE(s.isOk()) << s.message();
    server = std::move(s).value();
    thread = std::thread([this] { server->serve(stop); });
  }
  ~ServerThread() {
    stop = true;
    thread.join();
  }
  std::unique_ptr<lockd::LockServer> server;
  std::atomic<bool> stop{false};
  std::thread thread;
};

// Reuses the table fixture, so a root database exists and the test can check that LOCK stays
// empty.
class ServerLocks : public TableLocks {};

}  // namespace

// a and b share a company, so they contend for the same slots. The FIRMA2 instance does not
// contend with them.
TEST_F(ServerLocks, GrantsRefusesAndFreesSlotsByOwner) {
  ServerThread server;
  const int port = server.server->port();
  RecordLocks a(*root, serverAt(port), prompter);
  auto b = std::make_unique<RecordLocks>(*root, serverAt(port), prompter);
  RecordLocks other(*root, serverAt(port, "FIRMA2"), prompter);
  ASSERT_TRUE(a.usesServer());
  EXPECT_EQ(a.lock(1, true), LockAnswer::Granted);
  EXPECT_EQ(b->lock(1, true), LockAnswer::Refused);
  EXPECT_EQ(b->lock(2, true), LockAnswer::Granted);
  EXPECT_EQ(other.lock(1, true), LockAnswer::Granted);
  a.release(1);
  EXPECT_EQ(b->lock(1, true), LockAnswer::Granted);
  EXPECT_EQ(a.lock(1, true), LockAnswer::Refused);
  // The server frees a closed connection's slots on its own thread, so the grant is polled for up
  // to 100 × 20 ms.
  b.reset();  // the connection ends: its slots are freed
  bool granted = false;
  for (int i = 0; i < 100 && !granted; ++i) {
    granted = a.lock(1, true) == LockAnswer::Granted;
    if (!granted) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(granted);
  auto rows = root->prepare("SELECT COUNT(*) FROM LOCK");
  rows.step();
  EXPECT_EQ(rows.getInt(0), 0) << "the table is not touched on the server path";
}

// Only "R:1" grants. Lines before the R-line are skipped, and a closed connection counts as a
// refusal. Each case must also have sent exactly one request in the fixed layout.
TEST_F(ServerLocks, RepliesOtherThanROneAreRefusals) {
  struct Case { std::string reply; bool close; LockAnswer expected; };
  const Case cases[] = {
      {"R:1\r\n", false, LockAnswer::Granted},
      {"R:0\r\n", false, LockAnswer::Refused},
      {"R:7\r\n", false, LockAnswer::Refused},
      {"MERHABA\r\nR:1\n", false, LockAnswer::Granted},
      {std::string(1023, 'x') + "R:1\r\n", false, LockAnswer::Granted},  // full buffer discarded
      {"", true, LockAnswer::Refused},                                   // dropped connection
  };
  for (const auto& c : cases) {
    test::FakeLockServer fake(c.reply, c.close);
    RecordLocks l(*root, serverAt(fake.port()), prompter);
    EXPECT_EQ(l.lock(1, true), c.expected) << c.reply.substr(0, 20);
    const auto lines = fake.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "LOCK_:003001FIRMA1  =1@10.0.0.5@Ali Veli\r\n");
  }
}

// Each clock read adds 2 s, so the reply wait runs out after a few reads. The second lock must
// open a new connection, which gives two accepts.
TEST_F(ServerLocks, NoReplyInTimeIsARefusalAndResetsTheConnection) {
  test::FakeLockServer silent("");
  clock.advancePerRead = 2s;
  RecordLocks l(*root, serverAt(silent.port()), prompter, clock);
  EXPECT_EQ(l.lock(1, true), LockAnswer::Refused);
  EXPECT_EQ(l.lock(1, true), LockAnswer::Refused);
  EXPECT_EQ(silent.accepted(), 2);
}

// A release before any lock has no connection and sends nothing. After the lock, the release sends
// "=0" on that same connection.
TEST_F(ServerLocks, GivingBackWithoutAConnectionSendsNothing) {
  test::FakeLockServer fake("R:1\r\n");
  RecordLocks l(*root, serverAt(fake.port()), prompter);
  l.release(1);
  EXPECT_EQ(l.lock(1, true), LockAnswer::Granted);
  l.release(1);
  const auto lines = fake.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "LOCK_:003001FIRMA1  =0@10.0.0.5@Ali Veli\r\n");
  EXPECT_EQ(fake.accepted(), 1);
}

// Listening on port 0 and then closing yields a port that refuses connections. acquire keeps
// trying until the 30-second time-out.
TEST_F(ServerLocks, AnUnreachableServerEndsInTimeOut) {
  int port = 0;
  {
    auto listener = net::TcpListener::listen("127.0.0.1", "0");
    ASSERT_TRUE(listener.isOk());
    port = listener->port();
  }  // closed: nothing listens there now
  RecordLocks l(*root, serverAt(port), prompter, clock);
  EXPECT_EQ(l.acquire(1).message(), kTimeOutText);
  EXPECT_GE(clock.elapsed(), 30s);
}

// --- two processes contending for slot 1 -------------------------------------------------------

namespace orv::test {

// Short pause, poll and pump steps let 15 rounds finish quickly. The child's name serves as both
// the address and the user sent to the server.
void runLockContender() {
  const std::string rootFolder = std::getenv(kChildRootVar);
  const std::string name = std::getenv(kChildNameVar);
  auto opened = db::Database::open(rootFolder, db::Database::Mode::MustExist);
  ASSERT_TRUE(opened.isOk()) << opened.message();
  auto root = std::move(opened).value();
  SilentPrompter prompter;
  LockOptions fast;
  fast.pauseStep = 5ms;
  fast.pollInterval = 5ms;
  fast.pumpInterval = 5ms;
  const char* port = std::getenv(kChildPortVar);
  RecordLocks locks(*root, {std::getenv(kChildHostVar), port ? port : "", "FIRMA1", name, name},
                    prompter, systemLockClock(), fast);
  const auto folder = std::filesystem::path(rootFolder);
  for (int round = 0; round < kChildRounds; ++round) {
    // The guard holds slot 1 for the rest of the round, and it is destroyed only after the marker
    // is removed.
    SlotGuard guard(locks, kAssetSlot);
    ASSERT_TRUE(guard.status().isOk()) << guard.status().message();
    // "wx" creates the file only if it does not exist. A second holder inside at the same time
    // therefore gets null.
    FILE* marker = std::fopen((folder / "inside.marker").string().c_str(), "wx");
    ASSERT_NE(marker, nullptr) << "two holders of slot 1 at once";
    std::fclose(marker);
    int counter = 0;
    std::ifstream(folder / "counter.txt") >> counter;
    // The pause between reading and writing the counter widens the window in which two holders
    // would lose an update.
    std::this_thread::sleep_for(3ms);
    std::ofstream(folder / "counter.txt") << counter + 1;
    std::filesystem::remove(folder / "inside.marker");
  }
}

// Resets the counter and runs this binary twice at the same time, filtered to LockChild.Contends.
// A runs on an async thread and B on this one. A result of 2 × kChildRounds means no increment was
// lost.
int contendTwice(const std::string& rootFolder, const std::string& host, const std::string& port) {
  std::ofstream(std::filesystem::path(rootFolder) / "counter.txt") << 0;
  const std::vector<std::string> argv{selfExecutable(), "--gtest_filter=LockChild.Contends"};
  std::map<std::string, std::string> env{{kChildRootVar, rootFolder}, {kChildHostVar, host},
                                         {kChildPortVar, port}};
  env[kChildNameVar] = "A";
  // env is captured by copy, so A keeps its name when the next line sets it to B.
  auto first = std::async(std::launch::async, [&, env] { return runProcess(argv, {}, env); });
  env[kChildNameVar] = "B";
  const ProcessResult second = runProcess(argv, {}, env);
  const ProcessResult one = first.get();
  EXPECT_EQ(one.exitCode, 0) << one.out;
  EXPECT_EQ(second.exitCode, 0) << second.out;
  int counter = -1;
  std::ifstream(std::filesystem::path(rootFolder) / "counter.txt") >> counter;
  return counter;
}

}  // namespace orv::test

// Normal runs lack the variable and skip. Only the children started by contendTwice run the
// contender.
TEST(LockChild, Contends) {
  if (!std::getenv(test::kChildRootVar)) GTEST_SKIP() << "runs only as a child of the contention tests";
  test::runLockContender();
}

// The fixture's connection is closed before the children open the same database file.
TEST_F(TableLocks, TwoProcessesTakeSlotOneInTurnThroughTheTable) {
#ifdef _WIN32
  GTEST_SKIP() << "child processes are started on POSIX only";
#endif
  setSlot(1, false, "");
  root.reset();
  EXPECT_EQ(test::contendTwice(dir.str(), "127.0.0.1", ""), 2 * test::kChildRounds);
}

#ifdef ORVLOCKD_PATH
TEST_F(TableLocks, TwoProcessesTakeSlotOneInTurnThroughOrvlockd) {
#ifdef _WIN32
  GTEST_SKIP() << "child processes are started on POSIX only";
#endif
  // Port 0 lets the server pick a free port, and the port number is read from the end of its first
  // output line.
  test::BackgroundProcess lockd({ORVLOCKD_PATH, "--address", "127.0.0.1", "--port", "0"});
  const std::string line = lockd.readLine();
  const std::string prefix = "orvlockd dinliyor: 127.0.0.1:";
  ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
  const std::string port = line.substr(prefix.size());
  root.reset();
  EXPECT_EQ(test::contendTwice(dir.str(), "localhost", port), 2 * test::kChildRounds);
  auto check = db::Database::open(dir.str());
  ASSERT_TRUE(check.isOk());
  // On the server path no slot row may be left held.
  auto held = check.value()->prepare("SELECT COUNT(*) FROM LOCK WHERE DURUM <> 0");
  held.step();
  EXPECT_EQ(held.getInt(0), 0) << "the server path leaves the table alone";
}
#endif
