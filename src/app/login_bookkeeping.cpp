// Rows of the login table and the local instance markers.
#include "app/login_bookkeeping.h"

#include <cstdio>
#include <filesystem>

#include "common/text_helpers.h"
#include "common/workstation.h"
#include "data/server_address.h"

namespace fs = std::filesystem;

namespace orv::app {
namespace {

const char* kInstancePrefix = "instance-";

// Two digits per field: hour 9, minute 5, second 7 gives "09:05:07".
std::string clockText(TimeOfDay t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

Status storageFailure(const db::DbError& e) {
  return Status::error(std::string("login tablosuna erişilemiyor: ") + e.what());
}

// A root's one spelling: its canonical path, or a server's connection and folder (a server
// address is no path: made absolute it would name another root in each working folder).
std::string rootKey(const std::string& rootFolder) {
  if (const auto server = db::parseServerAddress(rootFolder)) return server->connection + "/" + server->schema;
  std::error_code ec;
  // weakly_canonical resolves the part that exists and keeps the rest, so a root that is not
  // created yet still gets a key. On error the plain absolute path is used, and generic_string
  // spells it with forward slashes.
  fs::path canonical = fs::weakly_canonical(rootFolder, ec);
  if (ec) canonical = fs::absolute(rootFolder, ec);
  return canonical.generic_string();
}

}  // namespace

Workstation Workstation::current() { return {workstationIpAddress(), workstationMacAddress()}; }

std::string localInstanceFolder(const std::string& rootFolder) {
  std::error_code ec;
  // The folder is named by a hash of the root key, so two spellings of one root share one folder
  // of markers.
  return (fs::temp_directory_path(ec) / "orvdemirbas-instances" / stableHash(rootKey(rootFolder))).string();
}

LocalInstance::LocalInstance(const std::string& folder)
    : folder_(folder), own_(HeldFileLock::hold(folder, kInstancePrefix)) {}

bool LocalInstance::othersRunning() const {
  // The own marker is passed along with the folder and prefix. Any count above zero means another
  // instance of this workstation is live on the root.
  return liveMarkers(folder_, kInstancePrefix, own_.get()) > 0;
}

Result<StartKind> registerLogin(db::Database& root, const Workstation& ws,
                                const KullaniciBilgileri& user, bool otherLocalInstance,
                                TimeOfDay now) {
  try {
    // The lookup and the update or insert commit together.
    db::Transaction tx(root);
    auto find = root.prepare("SELECT COUNT(*) FROM login WHERE IPNO = ? AND MACNO = ?");
    find.bind(1, ws.ip).bind(2, ws.mac);
    // A count query that yields no row counts as not found.
    const bool found = find.step() && find.getInt(0) > 0;
    if (found) {
      root.prepare("UPDATE login SET USERNAME = ?, USERADI = ?, TIME = ?, LOGIN = 1 "
                   "WHERE IPNO = ? AND MACNO = ?")
          .bind(1, user.userName).bind(2, user.fullName).bind(3, clockText(now))
          .bind(4, ws.ip).bind(5, ws.mac).run();
    } else {
      root.prepare("INSERT INTO login (IPNO, MACNO, USERNAME, USERADI, TIME, LOGIN) "
                   "VALUES (?, ?, ?, ?, ?, 1)")
          .bind(1, ws.ip).bind(2, ws.mac).bind(3, user.userName).bind(4, user.fullName)
          .bind(5, clockText(now)).run();
    }
    tx.commit();
    // Decided only after the commit. No earlier row gives Fresh. A found row gives
    // SharedWithRunningInstance when another local instance runs, otherwise AbnormalEnd.
    if (!found) return StartKind::Fresh;
    return otherLocalInstance ? StartKind::SharedWithRunningInstance : StartKind::AbnormalEnd;
  } catch (const db::DbError& e) {
    return storageFailure(e);
  }
}

Status removeLogin(db::Database& root, const Workstation& ws, bool otherLocalInstance) {
  // The row stays while another local instance runs, because that instance still uses it.
  if (otherLocalInstance) return Status::ok();
  try {
    root.prepare("DELETE FROM login WHERE IPNO = ? AND MACNO = ?")
        .bind(1, ws.ip).bind(2, ws.mac).run();
    return Status::ok();
  } catch (const db::DbError& e) {
    return storageFailure(e);
  }
}

Result<int> loginRowCount(db::Database& root) {
  try {
    auto st = root.prepare("SELECT COUNT(*) FROM login");
    // A query without a result row counts as zero rows.
    return st.step() ? static_cast<int>(st.getInt(0)) : 0;
  } catch (const db::DbError& e) {
    return storageFailure(e);
  }
}

}  // namespace orv::app
