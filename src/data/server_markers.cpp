// Markers on a database server: a row per marker and a session advisory lock per holder.
#include "data/server_markers.h"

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

ServerMarker::~ServerMarker() {
  try {
    db_->prepare(std::string("DELETE FROM ") + kMarkerTable + " WHERE marker = ?").bind(1, name_).run();
    lockCall(*db_, "pg_advisory_unlock", key_);
  } catch (const db::DbError&) {
    // a renamed folder or a lost connection: the row is swept once the connection is gone
  }
}

bool ServerMarker::present() const {
  try {
    if (!db_->hasTable(kMarkerTable)) return false;
    auto st = db_->prepare(std::string("SELECT COUNT(*) FROM ") + kMarkerTable + " WHERE marker = ?");
    st.bind(1, name_);
    return st.step() && st.getInt(0) > 0;
  } catch (const db::DbError&) {
    return false;
  }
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
        db.prepare(std::string("DELETE FROM ") + kMarkerTable + " WHERE marker = ?").bind(1, name).run();
      lockCall(db, "pg_advisory_unlock", key);
    }
  } catch (const db::DbError&) {
    // an unreachable server counts no further markers, as an unreadable folder does
  }
  return live;
}

}  // namespace orv
