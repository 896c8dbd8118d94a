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

TEST(MarkerChild, HoldsUntilKilled) {
  const char* at = std::getenv(kHolderFolderVar);
  if (!at) GTEST_SKIP() << "runs only as the holder of the marker tests";
  auto marker = HeldFileLock::hold(at, kPrefix);
  if (!marker) std::_Exit(3);
  std::cout << "held" << std::endl;
  std::this_thread::sleep_for(std::chrono::seconds(120));
}

}  // namespace
