// The one platform file for file locks: flock on POSIX systems, LockFileEx on Windows. A folder
// on a database server holds its markers on the server (server_markers.cpp).
#include "data/file_lock.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "data/database.h"
#include "data/server_markers.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace orv {
namespace {

// Builds the marker name from the process id and 64 random bits (two random_device draws, one
// shifted 32 and XORed), so holds by different processes, or repeated holds in one process, get
// distinct names, e.g. "run-<pid>-<r>.lock" for prefix "run-".
std::string uniqueName(const std::string& prefix) {
  std::random_device rd;
  const unsigned long long r = (static_cast<unsigned long long>(rd()) << 32) ^ rd();
#ifdef _WIN32
  const unsigned long pid = GetCurrentProcessId();
#else
  const unsigned long pid = static_cast<unsigned long>(getpid());
#endif
  return prefix + std::to_string(pid) + "-" + std::to_string(r) + ".lock";
}

#ifdef _WIN32
// Returns the handle widened to long long, or -1 when the file cannot be opened or, with WAIT
// false, another holder has the lock; the sharing flags let checkers open and delete the file
// while it is locked.
long long openLocked(const std::string& path, bool wait) {
  HANDLE h = CreateFileW(fs::path(path).wstring().c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -1;
  OVERLAPPED ov{};
  // The lock covers one byte at offset 0; unlockClose releases that same byte.
  DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  if (!LockFileEx(h, flags, 0, 1, 0, &ov)) {
    CloseHandle(h);
    return -1;
  }
  return reinterpret_cast<long long>(h);
}
void unlockClose(long long handle) {
  HANDLE h = reinterpret_cast<HANDLE>(handle);
  OVERLAPPED ov{};
  UnlockFileEx(h, 0, 1, 0, &ov);
  CloseHandle(h);
}
// No check is made here: the result is always true.
bool stillNamed(long long, const std::string&) { return true; }
#else
// O_CREAT makes the marker on first use; with WAIT false, LOCK_NB makes a lock held elsewhere fail
// at once instead of blocking, and the descriptor is then closed so none is left open.
long long openLocked(const std::string& path, bool wait) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}
void unlockClose(long long handle) {
  ::flock(static_cast<int>(handle), LOCK_UN);
  ::close(static_cast<int>(handle));
}
// A checker may have removed the file between our open and our lock: then the lock we hold
// is on a file that no longer has the name.
bool stillNamed(long long handle, const std::string& path) {
  struct stat a {}, b {};
  // A path that no longer exists makes stat fail, so the result is false.
  if (::fstat(static_cast<int>(handle), &a) != 0 || ::stat(path.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
#endif

// Without a '/', rfind gives npos and npos + 1 wraps to 0, so the whole string comes back.
std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

HeldFileLock::HeldFileLock(std::string path, long long handle, std::unique_ptr<ServerMarker> server)
    : path_(std::move(path)), handle_(handle), server_(std::move(server)) {}

std::unique_ptr<HeldFileLock> HeldFileLock::hold(const std::string& folder,
                                                 const std::string& prefix) {
  if (db::isServerAddress(folder)) {
    const std::string name = uniqueName(prefix);
    auto marker = ServerMarker::hold(folder, name);
    if (!marker) return nullptr;
    // The handle is -1 here; the destructor returns early for a server marker and never passes it
    // to unlockClose.
    return std::unique_ptr<HeldFileLock>(new HeldFileLock(folder + "/" + name, -1, std::move(marker)));
  }
  std::error_code ec;
  // The error is ignored: a folder that could not be made shows up as openLocked failing below.
  fs::create_directories(folder, ec);
  // Retries, each with a new name, only when a sweep removed the file between open and lock; an
  // open or lock failure ends at once.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const std::string path = (fs::path(folder) / uniqueName(prefix)).string();
    const long long h = openLocked(path, true);
    if (h < 0) return nullptr;
    if (stillNamed(h, path)) return std::unique_ptr<HeldFileLock>(new HeldFileLock(path, h));
    unlockClose(h);
  }
  return nullptr;
}

HeldFileLock::~HeldFileLock() {
  if (server_) return;   // the server marker ends with its member
  std::error_code ec;
  fs::remove(path_, ec);  // removed while still locked, so no checker takes it for stale
  unlockClose(handle_);
}

bool HeldFileLock::present() const {
  std::error_code ec;
  return server_ ? server_->present() : fs::exists(path_, ec);
}

int liveMarkers(const std::string& folder, const std::string& prefix, const HeldFileLock* except) {
  return sweepMarkers(folder, prefix, except, {});
}

int sweepMarkers(const std::string& folder, const std::string& prefix, const HeldFileLock* except,
                 const std::function<bool(const std::string&)>& stale) {
  if (db::isServerAddress(folder))
    return sweepServerMarkers(folder, prefix, except ? nameOf(except->path()) : "", stale);
  std::error_code ec;
  int live = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0 || it->path().extension() != ".lock") continue;
    const std::string path = it->path().string();
    if (except && fs::equivalent(path, except->path(), ec)) continue;
    // A non-waiting lock that fails means a live holder (or an unopenable file), which is counted.
    const long long h = openLocked(path, false);
    if (h < 0) {
      ++live;
      continue;
    }
    std::error_code rm;
    // With no STALE callback every ended marker is removed; removal happens while this process
    // holds the lock, before unlocking.
    if (!stale || stale(name)) fs::remove(path, rm);  // stale: its holder has ended
    unlockClose(h);
  }
  return live;
}

}  // namespace orv
