// Markers on a database server: HeldFileLock for a folder that is a schema. A row of the
// folder's table orv_markers names the marker, and a session advisory lock, held on a
// connection of the marker's own, says that its holder lives. The server frees the lock when
// that connection ends in any way (the holder's process ended or was killed, its network went
// away), so a marker whose lock someone else can take belongs to a holder that is gone, as with
// the operating system's file locks. The table lives in the folder's schema, so the markers move
// with a renamed folder as marker files move with theirs.
//
// The storage layer makes a lost connection again, but the new session holds no lock: the
// holder takes its lock again as soon as it notices (keep(), present(), and a keeper thread
// every few seconds). A sweeper that came first has removed the row by then; the holder then
// knows it holds nothing, rather than claiming a marker that someone else has swept.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "data/database.h"

namespace orv {

class ServerMarker {
 public:
  // Locks a fresh key on a connection of its own and records NAME with it in FOLDER's
  // schema; nullptr when the folder is not on the server or cannot be written.
  static std::unique_ptr<ServerMarker> hold(const std::string& folder, const std::string& name);
  ~ServerMarker();   // deletes the row while still locked, then ends the connection
  ServerMarker(const ServerMarker&) = delete;
  ServerMarker& operator=(const ServerMarker&) = delete;
  // Whether the marker is still ours: its row is in the schema of the folder's name (not
  // moved away by a rename, not swept while the connection was lost) and its lock is held
  // again after a reconnect. False also while the server cannot be reached.
  bool present();

 private:
  ServerMarker(std::unique_ptr<db::Database> db, std::string name, long long key);
  // The lock of this session again after a reconnect. Nothing when the server cannot be
  // reached; false once the marker is lost, which it then stays.
  std::optional<bool> keep();
  bool reclaim();
  bool rowIsOurs();
  void keepWhileHeld();

  std::unique_ptr<db::Database> db_;
  std::string name_;
  long long key_;
  bool lost_ = false;
  bool ending_ = false;
  std::mutex mutex_;                // db_, lost_ and ending_: the keeper works on them too
  std::condition_variable wake_;
  std::thread keeper_;
};

// sweepMarkers for a folder on the server: EXCEPT_NAME is the caller's own marker, or "".
int sweepServerMarkers(const std::string& folder, const std::string& prefix, const std::string& exceptName,
                       const std::function<bool(const std::string& name)>& stale);

}  // namespace orv
