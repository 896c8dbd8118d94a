// Company folders left by interrupted work: folders without a FIRMA row (an interrupted
// create) and renames cut off between moving the folder and changing the row.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "common/turkish.h"
#include "companies/companies.h"
#include "companies/company_server_moves.h"
#include "companies/trash.h"
#include "data/file_lock.h"

namespace fs = std::filesystem;

namespace orv::companies {
namespace {

fs::path companiesParent(const std::string& root) {
  // Asking companyFolder for any name and taking the parent yields the folder where company
  // folders sit.
  return fs::path(companyFolder(root, "x")).parent_path();
}

}  // namespace

namespace detail {

bool holdsCompanyTables(const std::string& folder) {
  if (!db::Database::existsIn(folder)) return false;
  auto opened = db::Database::open(folder, db::Database::Mode::MustExist);
  if (!opened) return false;
  try {
    // A folder counts as a company folder when it has either Kart or paramalt; a database error
    // counts as no.
    return (*opened)->hasTable("Kart") || (*opened)->hasTable("paramalt");
  } catch (const db::DbError&) {
    return false;
  }
}

}  // namespace detail

namespace {

std::set<std::string> registeredNames(db::Database& rootDb) {
  std::set<std::string> names;
  auto st = rootDb.prepare("SELECT Adi FROM FIRMA");
  while (st.step()) names.insert(trUpper(st.getText(0)));
  return names;
}

std::optional<std::string> rowName(db::Database& rootDb, long long ulas) {
  auto st = rootDb.prepare("SELECT Adi FROM FIRMA WHERE Ulas = ?");
  st.bind(1, ulas);
  if (!st.step()) return std::nullopt;
  return st.getText(0);
}

struct RenameMarker {
  long long ulas = 0;
  std::string oldName, newName;
};

// ".firma-adi-ULAS-OLD-NEW-PID-RANDOM.lock": company names hold no "-".
std::optional<RenameMarker> parseRenameMarker(const std::string& fileName) {
  // ".firma-adi-12-F1-F2-345-r.lock" gives the parts "12", "F1", "F2", …; parts after the third
  // are ignored, and Ulas must be all digits.
  const auto parts = split(fileName.substr(std::string(kRenameMarkerPrefix).size()), '-');
  if (parts.size() < 3 || parts[0].empty() || parts[0].find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return RenameMarker{std::stoll(parts[0]), parts[1], parts[2]};
}

// Finishes one interrupted rename; false when it must be tried again later.
bool finishRename(db::Database& rootDb, const std::string& root, const RenameMarker& m,
                  Prompter& prompter) {
  const std::string from = companyFolder(root, m.oldName);
  const std::string to = companyFolder(root, m.newName);
  std::optional<std::string> name;
  try {
    // A database error returns false so the marker is tried again at a later sweep.
    name = rowName(rootDb, m.ulas);
  } catch (const db::DbError&) {
    return false;
  }
  std::error_code ec;
  // One error_code serves both checks; an exists call that fails reads as absent.
  const bool atOld = fs::exists(from, ec), atNew = fs::exists(to, ec);
  const std::string what = m.oldName + " → " + m.newName;
  // The row already has the new name but the folder is still at the old place, so the move is
  // completed.
  if (name == m.newName && atOld && !atNew) {
    if (!moveCompanyFolder(from, to)) return false;
    prompter.message(MessageKind::Warning,
                     "Yarıda kalmış firma adı değişikliği tamamlandı (" + what + "), dizin: " + to);
  } else if (name == m.oldName && atNew && !atOld) {
    if (!moveCompanyFolder(to, from)) return false;
    prompter.message(MessageKind::Warning,
                     "Yarıda kalmış firma adı değişikliği geri alındı (" + what + "), dizin: " + from);
  }
  // Every other state (both folders, neither folder, a missing row or a third name) is taken as
  // finished without any change.
  return true;
}

}  // namespace

Result<std::vector<OrphanFolder>> orphanFolders(db::Database& rootDb, const std::string& root) {
  using R = Result<std::vector<OrphanFolder>>;
  // On a server the orphan search is done by the server code.
  if (db::isServerAddress(root)) return detail::serverOrphanFolders(rootDb, root);
  std::set<std::string> registered;
  try {
    registered = registeredNames(rootDb);
  } catch (const db::DbError& e) {
    return R::error("Firma bilgilerine erişilemiyor: " + std::string(e.what()));
  }
  std::vector<OrphanFolder> out;
  std::error_code ec;
  // An iteration error ends the loop without a report, keeping the folders found so far.
  for (fs::directory_iterator it(companiesParent(root), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_directory(ec)) continue;
    const std::string name = it->path().filename().string();
    const std::string path = it->path().string();
    // A staging folder is always listed, as incomplete, whatever its contents.
    if (name.rfind(kStagingPrefix, 0) == 0) {
      out.push_back({name, path, false});
    } else if (checkCompanyName(root, name) && !registered.count(trUpper(name)) &&
               detail::holdsCompanyTables(path)) {
      out.push_back({name, path, isCompleteCompanyFolder(path)});
    }
  }
  // Sorting by name gives the same order on every run, whatever the directory order.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return out;
}

Status removeOrphanFolder(db::Database& rootDb, const std::string& root, const std::string& name) {
  // The list is built anew, so only a folder that is an orphan right now can be sent to the trash,
  // never a registered company's folder.
  auto orphans = orphanFolders(rootDb, root);
  if (!orphans) return orphans.status();
  for (const OrphanFolder& o : *orphans)
    if (o.name == name)
      return db::isServerAddress(root) ? detail::moveToServerTrash(rootDb, root, o.path) : moveToTrash(o.path);
  return Status::error("Kaydı olmayan böyle bir firma dizini yok: " + name);
}

std::string orphanText(const OrphanFolder& o) {
  if (o.complete)
    return "Kaydı olmayan firma dizini: " + o.path +
           " (yarıda kalmış bir firma oluşturma; bu adla firma oluşturulursa dizin firmaya "
           "bağlanır, istenirse çöp kutusuna taşınabilir)";
  return "Yarım kalmış firma dizini: " + o.path +
         " (kayıtlı bir firmaya ait değil; çöp kutusuna taşınabilir)";
}

void finishInterruptedRenames(db::Database& rootDb, const std::string& root, Prompter& prompter) {
  if (db::isServerAddress(root)) return;  // a rename on a server is one transaction
  sweepMarkers(root, kRenameMarkerPrefix, nullptr, [&](const std::string& fileName) {
    const auto marker = parseRenameMarker(fileName);
    // A marker that cannot be parsed counts as done; otherwise finishRename decides whether it is
    // done.
    return !marker || finishRename(rootDb, root, *marker, prompter);
  });
}

void checkCompanyFolders(db::Database& rootDb, const std::string& root, Prompter& prompter) {
  // Renames are finished first, so a folder moved back under a registered name is not then
  // reported as an orphan.
  finishInterruptedRenames(rootDb, root, prompter);
  auto orphans = orphanFolders(rootDb, root);
  // If the list cannot be built, no warnings are given.
  if (!orphans) return;
  for (const OrphanFolder& o : *orphans) prompter.message(MessageKind::Warning, orphanText(o));
}

}  // namespace orv::companies
