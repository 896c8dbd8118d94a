// Markers on a database server: HeldFileLock for a folder that is a schema. A row of the
// folder's table orv_markers names the marker, and a session advisory lock, held on a
// connection of the marker's own, says that its holder lives. The server frees the lock when
// that connection ends in any way (the holder's process ended or was killed, its network went
// away), so a marker whose lock someone else can take belongs to a holder that is gone, as with
// the operating system's file locks. The table lives in the folder's schema, so the markers move
// with a renamed folder as marker files move with theirs.
#pragma once

#include <functional>
#include <memory>
#include <string>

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
  // Whether the row is still in the schema of the folder's name (not moved away by a rename).
  bool present() const;

 private:
  ServerMarker(std::unique_ptr<db::Database> db, std::string name, long long key)
      : db_(std::move(db)), name_(std::move(name)), key_(key) {}
  std::unique_ptr<db::Database> db_;
  std::string name_;
  long long key_;
};

// sweepMarkers for a folder on the server: EXCEPT_NAME is the caller's own marker, or "".
int sweepServerMarkers(const std::string& folder, const std::string& prefix, const std::string& exceptName,
                       const std::function<bool(const std::string& name)>& stale);

}  // namespace orv
