// What the core benchmarks share: peak memory, elapsed time and fresh databases.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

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

inline std::unique_ptr<db::Database> freshDatabase(const std::filesystem::path& folder,
                                                   db::FolderKind kind) {
  std::filesystem::create_directories(folder);
  auto db = std::move(db::Database::open(folder.string())).value();
  db::createTables(*db, kind);
  return db;
}

}  // namespace orv::bench
