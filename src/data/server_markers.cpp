// Markers on a database server: a row per marker and a session advisory lock per holder.
#include "data/server_markers.h"

#include <chrono>
#include <random>
#include <vector>

namespace orv {
namespace {

constexpr const char* kMarkerTable = "orv_markers";
// Serialises the first creation of the markers table of a schema between holders.
constexpr long long kCreateLockKey = 1958;

long long freshKey() {
  std::random_device rd;
  const unsigned long long r = (static_cast<unsigned long long>(rd()) << 32) ^ rd();
  return static_cast<long long>(r >> 1);   // positive, beside the storage layer's small keys
}

bool lockCall(db::Database& db, const char* function, long long key) {
  auto st = db.prepare(std::string("SELECT ") + function + "(?)");
  st.bind(1, key);
  return st.step() && st.getInt(0) != 0;
}

}  // namespace

std::unique_ptr<ServerMarker> ServerMarker::hold(const std::string& folder, const std::string& name) {
  auto opened = db::Database::open(folder, db::Database::Mode::MustExist);
  if (!opened || opened.value()->engine() != db::Engine::PostgreSQL) return nullptr;
  auto db = std::move(opened).value();
  const long long key = freshKey();
  try {
    db->prepare("SELECT pg_advisory_lock(?)").bind(1, key).step();   // before the row is seen
    db::Transaction tx(*db);
    db->prepare("SELECT pg_advisory_xact_lock(?)").bind(1, kCreateLockKey).step();
    db->exec(std::string("CREATE TABLE IF NOT EXISTS ") + kMarkerTable +
             " (marker TEXT PRIMARY KEY, lock_key BIGINT NOT NULL)");
    db->prepare(std::string("INSERT INTO ") + kMarkerTable + " (marker, lock_key) VALUES (?, ?)")
        .bind(1, name).bind(2, key).run();
    tx.commit();
  } catch (const db::DbError&) {
    return nullptr;   // the connection ends with DB, and the lock with it
  }
  return std::unique_ptr<ServerMarker>(new ServerMarker(std::move(db), name, key));
}

ServerMarker::ServerMarker(std::unique_ptr<db::Database> db, std::string name, long long key)
    : db_(std::move(db)), name_(std::move(name)), key_(key), keeper_([this] { keepWhileHeld(); }) {}

ServerMarker::~ServerMarker() {
  {
    std::lock_guard guard(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  keeper_.join();
  if (lost_) return;
  try {
    db_->prepare(std::string("DELETE FROM ") + kMarkerTable + " WHERE marker = ? AND lock_key = ?")
        .bind(1, name_).bind(2, key_).run();
    lockCall(*db_, "pg_advisory_unlock", key_);
  } catch (const db::DbError&) {
    // a renamed folder or a lost connection: the row is swept once the connection is gone
  }
}

bool ServerMarker::present() {
  std::lock_guard guard(mutex_);
  return keep().value_or(false);
}

void ServerMarker::keepWhileHeld() {
  constexpr auto kInterval = std::chrono::seconds(5);
  std::unique_lock guard(mutex_);
  while (!ending_ && !lost_) {
    if (wake_.wait_for(guard, kInterval, [this] { return ending_; })) break;
    keep();
  }
}

std::optional<bool> ServerMarker::keep() {
  if (lost_) return false;
  // The first statement on a connection the server has ended fails and marks it lost; the
  // next connects again.
  for (int attempt = 0;; ++attempt) {
    try {
      lost_ = !reclaim();
      return !lost_;
    } catch (const db::DbError& e) {
      if (e.cause() != db::DbError::Cause::DiskIo || attempt > 1) return std::nullopt;
    }
  }
}

bool ServerMarker::reclaim() {
  auto held = db_->prepare(
      "SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid() AND granted "
      "AND classid = ? AND objid = ? AND objsubid = 1");
  held.bind(1, key_ >> 32).bind(2, key_ & 0xffffffffLL);
  if (held.step() && held.getInt(0) > 0) return rowIsOurs();   // the same session as before
  if (!lockCall(*db_, "pg_try_advisory_lock", key_))
    return rowIsOurs();   // a sweeper looking at it, or our ended session not yet gone: next time
  if (rowIsOurs()) return true;
  lockCall(*db_, "pg_advisory_unlock", key_);   // swept meanwhile: another may hold the name now
  return false;
}

bool ServerMarker::rowIsOurs() {
  if (!db_->hasTable(kMarkerTable)) return false;
  auto st = db_->prepare(std::string("SELECT COUNT(*) FROM ") + kMarkerTable + " WHERE marker = ? AND lock_key = ?");
  st.bind(1, name_).bind(2, key_);
  return st.step() && st.getInt(0) > 0;
}

int sweepServerMarkers(const std::string& folder, const std::string& prefix, const std::string& exceptName,
                       const std::function<bool(const std::string&)>& stale) {
  auto opened = db::Database::open(folder, db::Database::Mode::MustExist);
  if (!opened) return 0;
  db::Database& db = *opened.value();
  int live = 0;
  try {
    if (!db.hasTable(kMarkerTable)) return 0;
    std::vector<std::pair<std::string, long long>> markers;
    auto st = db.prepare(std::string("SELECT marker, lock_key FROM ") + kMarkerTable + " ORDER BY marker");
    while (st.step())
      if (st.getText(0).rfind(prefix, 0) == 0 && st.getText(0) != exceptName)
        markers.emplace_back(st.getText(0), st.getInt(1));
    for (const auto& [name, key] : markers) {
      if (!lockCall(db, "pg_try_advisory_lock", key)) {
        ++live;
        continue;
      }
      if (!stale || stale(name))   // its holder has ended; we hold its lock meanwhile
        db.prepare(std::string("DELETE FROM ") + kMarkerTable + " WHERE marker = ? AND lock_key = ?")
            .bind(1, name).bind(2, key).run();
      lockCall(db, "pg_advisory_unlock", key);
    }
  } catch (const db::DbError&) {
    // an unreachable server counts no further markers, as an unreadable folder does
  }
  return live;
}

}  // namespace orv
