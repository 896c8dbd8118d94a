// What the core benchmarks share: peak memory, elapsed time, fresh databases, and the
// PostgreSQL server on which the engine benchmarks repeat their work.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include "data/catalogue.h"
#include "data/database.h"

namespace orv::bench {

using Clock = std::chrono::steady_clock;

inline long peakMemoryKiB() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS pmc{};
  GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
  return static_cast<long>(pmc.PeakWorkingSetSize / 1024);
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
#endif
}

inline double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A fresh database of KIND in FOLDER: a directory, or a folder address on a server.
inline std::unique_ptr<db::Database> freshDatabase(const std::string& folder, db::FolderKind kind) {
  if (!db::isServerAddress(folder)) std::filesystem::create_directories(folder);
  auto db = std::move(db::Database::open(folder)).value();
  db::createTables(*db, kind);
  return db;
}

inline std::unique_ptr<db::Database> freshDatabase(const std::filesystem::path& folder,
                                                   db::FolderKind kind) {
  return freshDatabase(folder.string(), kind);
}

// The PostgreSQL/SQLite ratio every engine benchmark must stay within.
inline constexpr double kServerTargetRatio = 2.0;

// The PostgreSQL server of a benchmark run: ORV_TEST_PG_URI when set, else a throwaway
// cluster started with tests/pg/cluster.sh and stopped at the end. Without either, address()
// is empty and the benchmark runs on SQLite alone. Folders made with folder() live in schemas
// of their own, dropped at the end.
class BenchServer {
 public:
  BenchServer() {
    if (const char* uri = std::getenv("ORV_TEST_PG_URI"); uri && *uri) {
      address_ = uri;
    } else {
      startCluster();
    }
    if (address_.empty()) {
      std::printf("PostgreSQL: no server (ORV_TEST_PG_URI unset, tests/pg/cluster.sh could not start one); "
                  "SQLite alone\n");
      return;
    }
    std::printf("PostgreSQL: %s%s\n", address_.c_str(), clusterDir_.empty() ? "" : " (throwaway cluster)");
    prefix_ = "orvbench" + std::to_string(std::random_device{}() % 100000000);
  }
  ~BenchServer() {
    dropFolders();
    if (!clusterDir_.empty())
      std::system((std::string(ORV_SOURCE_DIR "/tests/pg/cluster.sh stop '") + clusterDir_ + "'").c_str());
  }
  BenchServer(const BenchServer&) = delete;
  BenchServer& operator=(const BenchServer&) = delete;

  bool available() const { return !address_.empty(); }
  std::string folder(const std::string& name) const { return address_ + "/" + prefix_ + "_" + name; }

 private:
  void startCluster() {
#ifndef _WIN32
    FILE* out = popen(ORV_SOURCE_DIR "/tests/pg/cluster.sh start 2>/dev/null", "r");
    if (!out) return;
    char line[1024];
    std::string text;
    while (std::fgets(line, sizeof line, out)) text += line;
    if (pclose(out) != 0) return;
    clusterDir_ = valueOf(text, "ORV_TEST_PG_DIR=");
    address_ = valueOf(text, "ORV_TEST_PG_URI=");
#endif
  }
  static std::string valueOf(const std::string& text, const std::string& key) {
    const size_t at = text.find(key);
    if (at == std::string::npos) return {};
    const size_t from = at + key.size();
    return text.substr(from, text.find_first_of(" \n", from) - from);
  }
  void dropFolders() {
    if (address_.empty()) return;
    try {
      auto db = db::Database::open(address_ + "/" + prefix_ + "_cleanup");
      if (!db) return;
      auto st = db.value()->prepare("SELECT nspname FROM pg_namespace WHERE left(nspname, ?1) = ?2");
      st.bind(1, static_cast<long long>(prefix_.size())).bind(2, prefix_);
      std::vector<std::string> schemas;
      while (st.step()) schemas.push_back(st.getText(0));
      for (const auto& s : schemas) db.value()->exec("DROP SCHEMA " + db::quoteIdent(s) + " CASCADE");
    } catch (const std::exception&) {
    }
  }

  std::string address_, clusterDir_, prefix_;
};

}  // namespace orv::bench
