// Marker files held with an exclusive operating-system lock while a process lives. The
// system frees the lock when the process ends in any way, so a marker that can be locked by
// someone else belongs to a process that is gone. Two uses: the running instances of one
// workstation, and the company that an instance has active (a file in the company folder).
// For a folder on a database server the marker is a row with a lock of the server instead
// (data/server_markers.h), with the same meaning.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace orv {

class ServerMarker;

class HeldFileLock {
 public:
  // Creates FOLDER/PREFIX<unique>.lock and locks it; nullptr when that cannot be done.
  static std::unique_ptr<HeldFileLock> hold(const std::string& folder, const std::string& prefix);
  ~HeldFileLock();  // unlocks and removes the file
  HeldFileLock(const HeldFileLock&) = delete;
  HeldFileLock& operator=(const HeldFileLock&) = delete;
  const std::string& path() const { return path_; }
  // Whether the marker is still where it was made: a folder moved meanwhile takes it along.
  bool present() const;

 private:
  HeldFileLock(std::string path, long long handle, std::unique_ptr<ServerMarker> server = nullptr);
  std::string path_;
  long long handle_;
  std::unique_ptr<ServerMarker> server_;
};

// Counts the markers PREFIX*.lock in FOLDER held by live holders other than EXCEPT (may be
// null). Markers left by ended processes are removed on the way.
int liveMarkers(const std::string& folder, const std::string& prefix,
                const HeldFileLock* except = nullptr);

// The same, and STALE is called with the file name of each marker whose holder has ended,
// while this process holds its lock; the marker is removed when STALE returns true. A marker
// whose name records unfinished work so lets the caller finish it without racing a live
// holder, and keeps it when that could not be done.
int sweepMarkers(const std::string& folder, const std::string& prefix, const HeldFileLock* except,
                 const std::function<bool(const std::string& fileName)>& stale);

}  // namespace orv
