// Markers of running holders on both engines: marker files in a folder, and rows with session
// locks in a folder's schema on the server. A marker is live while its holder's process (its
// connection) lives, and swept once that has ended however it ended.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "data/file_lock.h"
#include "fixtures/engine_folder.h"
#include "fixtures/process.h"

using namespace orv;
using db::Engine;

namespace {

constexpr const char* kHolderFolderVar = "ORV_MARKER_FOLDER";
constexpr const char* kPrefix = ".aktif-";

class MarkersTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(folder);
    at = folder.sub("FIRMA1");
    ASSERT_TRUE(folder.open("FIRMA1"));
  }
  // The live count once the server has seen a holder's connection end (it notices at once
  // as a rule; a loaded machine may take a moment).
  int liveAfterHolderEnded() {
    int live = liveMarkers(at, kPrefix);
    for (int i = 0; live > 0 && i < 100; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      live = liveMarkers(at, kPrefix);
    }
    return live;
  }

  test::EngineFolder folder{GetParam()};
  std::string at;
};

TEST_P(MarkersTest, AHeldMarkerIsLiveForOthersButNotForItsHolder) {
  auto own = HeldFileLock::hold(at, kPrefix);
  ASSERT_TRUE(own);
  EXPECT_TRUE(own->present());
  EXPECT_EQ(liveMarkers(at, kPrefix), 1);
  EXPECT_EQ(liveMarkers(at, kPrefix, own.get()), 0);
  EXPECT_EQ(liveMarkers(at, ".firma-adi-"), 0);
  auto second = HeldFileLock::hold(at, kPrefix);
  ASSERT_TRUE(second);
  EXPECT_EQ(liveMarkers(at, kPrefix, own.get()), 1);
  own.reset();
  second.reset();
  EXPECT_EQ(liveMarkers(at, kPrefix), 0);
}

TEST_P(MarkersTest, AKilledHoldersMarkerIsSweptAndTheCallerMayKeepIt) {
#ifdef _WIN32
  GTEST_SKIP() << "child processes are started on POSIX only";
#endif
  test::BackgroundProcess holder({test::selfExecutable(), "--gtest_filter=MarkerChild.HoldsUntilKilled"},
                                 {{kHolderFolderVar, at}});
  std::string line;
  while ((line = holder.readLine()) != "held" && !line.empty()) {}   // past the test runner's own lines
  ASSERT_EQ(line, "held");
  EXPECT_EQ(liveMarkers(at, kPrefix), 1);
  holder.stop();
  std::vector<std::string> seen;
  auto keep = [&](const std::string& name) {
    seen.push_back(name);
    return false;
  };
  for (int i = 0; i < 100 && sweepMarkers(at, kPrefix, nullptr, keep) > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].rfind(kPrefix, 0), 0u) << seen[0];
  seen.clear();
  EXPECT_EQ(sweepMarkers(at, kPrefix, nullptr, keep), 0);
  EXPECT_EQ(seen.size(), 1u) << "a kept marker is offered again";
  EXPECT_EQ(liveAfterHolderEnded(), 0);   // swept without a callback
  seen.clear();
  EXPECT_EQ(sweepMarkers(at, kPrefix, nullptr, keep), 0);
  EXPECT_TRUE(seen.empty());
}

INSTANTIATE_TEST_SUITE_P(Both, MarkersTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return test::engineName(info.param); });

// A holder whose connection the server ended (a network break, an administrator) connects
// again; the marker must stay its own, not count as stale until the holder ends.
class ServerMarkerReconnect : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(folder);
    at = folder.sub("FIRMA1");
    admin = folder.open("FIRMA1");
    ASSERT_TRUE(admin);
  }
  // Ends the server session holding the marker's lock and waits until it is gone.
  void endHoldersSession() {
    auto find = admin->prepare(
        "SELECT l.pid FROM pg_locks l JOIN orv_markers m ON l.classid = CAST(m.lock_key >> 32 AS oid) AND "
        "l.objid = CAST(m.lock_key & 4294967295 AS oid) WHERE l.locktype = 'advisory' AND l.objsubid = 1");
    ASSERT_TRUE(find.step());
    const long long pid = find.getInt(0);
    admin->prepare("SELECT pg_terminate_backend(?)").bind(1, pid).run();
    for (int i = 0; i < 200; ++i) {
      auto alive = admin->prepare("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?");
      alive.bind(1, pid);
      if (alive.step() && alive.getInt(0) == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    FAIL() << "the server did not end session " << pid;
  }

  test::EngineFolder folder{Engine::PostgreSQL};
  std::string at;
  std::unique_ptr<db::Database> admin;
};

TEST_P(ServerMarkerReconnect, TheHolderKeepsItsMarkerUnlessSweptBeforeItNoticed) {
  const bool sweptFirst = GetParam();
  auto own = HeldFileLock::hold(at, kPrefix);
  ASSERT_TRUE(own);
  endHoldersSession();
  std::unique_ptr<HeldFileLock> other;
  if (sweptFirst) {
    EXPECT_EQ(liveMarkers(at, kPrefix), 0);
    EXPECT_FALSE(own->present()) << "a swept marker is not claimed again";
    other = HeldFileLock::hold(at, kPrefix);
    ASSERT_TRUE(other);
    EXPECT_EQ(liveMarkers(at, kPrefix, other.get()), 0);
    EXPECT_FALSE(own->present());
  } else {
    EXPECT_TRUE(own->present()) << "the holder connects again and holds its marker";
    EXPECT_EQ(liveMarkers(at, kPrefix), 1);
    std::vector<std::string> swept;
    EXPECT_EQ(sweepMarkers(at, kPrefix, nullptr, [&](const std::string& name) {
                swept.push_back(name);
                return true;
              }), 1);
    EXPECT_TRUE(swept.empty());
    EXPECT_TRUE(own->present());
  }
  own.reset();
  EXPECT_EQ(liveMarkers(at, kPrefix), sweptFirst ? 1 : 0) << "the other holder's marker stays";
}

INSTANTIATE_TEST_SUITE_P(Server, ServerMarkerReconnect, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SweptFirst" : "NoticedFirst"; });

TEST(MarkerChild, HoldsUntilKilled) {
  const char* at = std::getenv(kHolderFolderVar);
  if (!at) GTEST_SKIP() << "runs only as the holder of the marker tests";
  auto marker = HeldFileLock::hold(at, kPrefix);
  if (!marker) std::_Exit(3);
  std::cout << "held" << std::endl;
  std::this_thread::sleep_for(std::chrono::seconds(120));
}

}  // namespace
