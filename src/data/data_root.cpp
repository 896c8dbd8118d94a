// Creating a data root.
#include "data/data_root.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "data/aliases.h"
#include "data/catalogue.h"
#include "data/parameters.h"
#include "data/rows.h"
#include "data/sample_forms.h"
#include "data/server_address.h"

namespace orv::db {
namespace fs = std::filesystem;
namespace {

// Makes the folder absolute and lexically normal, dropping a trailing separator so that filename()
// and parent_path() name the folder itself and its parent. For example, "/srv/veri/" becomes
// "/srv/veri", whose parent is "/srv". Errors from fs::absolute are collected in ec rather than
// thrown.
fs::path normalised(const std::string& folder) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(folder), ec).lexically_normal();
  if (p.filename().empty()) p = p.parent_path();
  return p;
}

// True only for a directory whose iterator starts at the end, meaning it has no entries. A missing
// path or a plain file gives false.
bool isEmptyFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec) && fs::directory_iterator(p, ec) == fs::directory_iterator();
}

// Turns a failed open into a DbError, so buildRoot's steps all fail the same way and one catch in
// initDataRoot undoes them.
std::unique_ptr<Database> openOrThrow(const fs::path& folder) {
  auto r = Database::open(folder.string());
  if (!r) throw DbError(r.message());
  return std::move(r).value();
}

std::unique_ptr<Database> openBesideOrThrow(const Database& shared, const std::string& folder) {
  auto r = Database::openBeside(shared, folder);
  if (!r) throw DbError(r.message());
  return std::move(r).value();
}

// Looks up the table's description by name and inserts one row. A refused insert becomes a
// DbError, which ends the whole build.
void insertOrThrow(Database& db, const char* tableName, const Row& row) {
  auto r = insertRow(db, table(tableName), row);
  if (!r) throw DbError(r.message());
}

// The root tables, the template and the parameter folder; the template and parameter
// databases are opened beside the root's, so on a server the caller's one transaction holds all.
void fillRoot(Database& root, const std::string& templ, const std::string& params, const std::string& home) {
  {
    // Root tables and the two LOCK rows, with DURUM 0 for slots 1 and 2, are committed together.
    // Under initServerRoot this transaction nests inside the caller's.
    Transaction tx(root);
    createTables(root, FolderKind::Root);
    for (long long slot : {1LL, 2LL}) insertOrThrow(root, "LOCK", Row{{"SIRA", slot}, {"DURUM", 0LL}});
    tx.commit();
  }
  {
    // The template folder gets the company tables only, with no rows, in a transaction of its own
    // on its own database.
    auto db = openBesideOrThrow(root, templ);
    Transaction tx(*db);
    createTables(*db, FolderKind::Company);  // parameter tables come from PARAMETRE
    tx.commit();
  }
  // The parameter folder's tables, groups, parameters, code headers and sample forms share one
  // transaction. A throw before commit leaves it to the Transaction destructor to roll back.
  auto db = openBesideOrThrow(root, params);
  Transaction tx(*db);
  createTables(*db, FolderKind::Parameter);
  fillParameterFolder(*db, home);
  addSampleForms(*db);
  tx.commit();
}

// Both subfolders are created before any database is opened, since a local folder must already
// exist to be opened. create_directories throws filesystem_error on failure, which initDataRoot
// catches as std::exception.
void buildRoot(const fs::path& root, const std::string& home) {
  fs::create_directories(root / kTemplateFolderName);
  fs::create_directories(root / kSharedParameterFolderName);
  auto db = openOrThrow(root);
  fillRoot(*db, (root / kTemplateFolderName).string(), (root / kSharedParameterFolderName).string(), home);
}

// A root on a database server: built in one transaction, so a failure leaves the server as it was.
Status initServerRoot(const std::string& root, Prompter& prompter, const std::string& home) {
  auto opened = Database::open(root);
  if (!opened) return Status::error(opened.message() + " Hiçbir şey yazılmadı.");
  Database& db = *opened.value();
  // A FIRMA table means a root already exists. The user is told, and the call succeeds without
  // writing anything.
  if (db.hasTable("FIRMA")) {
    prompter.message(MessageKind::Information,
                     "Bu adreste zaten bir veri kökü var: " + root + ". Hiçbir şey değiştirilmedi.");
    return Status::ok();
  }
  try {
    // Any of these tables means the schema holds something else, so it is refused. The checks sit
    // inside the try because a lookup can throw DbError.
    if (db.hasTable("LOCK") || db.hasTable("Kart") || db.hasTable("users"))
      return Status::error("Sunucudaki veri klasörü boş değil ve bir veri kökü değil: " + root +
                           ". Hiçbir şey yazılmadı.");
    // The outer transaction makes everything fillRoot writes one unit. Leaving the try by a throw
    // destroys tx, rolling back before the catch runs.
    Transaction tx(db);
    fillRoot(db, templateFolder(root), sharedParameterFolder(root), home);
    tx.commit();
  } catch (const std::exception& e) {
    return Status::error("Veri kökü oluşturulamadı: " + root + " (" + e.what() + "). Hiçbir şey yazılmadı.");
  }
  prompter.message(MessageKind::Information, "Veri kökü oluşturuldu: " + root);
  return Status::ok();
}

// A hidden sibling name such as ".veri.orvinit-<random number>" for root "/srv/veri". The random
// part makes a clash with an existing folder unlikely.
std::string stagingName(const fs::path& root) {
  std::random_device rd;
  return "." + root.filename().string() + ".orvinit-" + std::to_string(rd());
}

// Empties the folder but keeps the folder itself, which the user supplied. Removal errors are
// ignored.
void removeContents(const fs::path& folder) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) fs::remove_all(e.path(), ec);
}

}  // namespace

std::string templateFolder(const std::string& root) {
  if (isServerAddress(root)) return serverChildFolder(root, kTemplateFolderName);
  return (fs::path(root) / kTemplateFolderName).string();
}
std::string sharedParameterFolder(const std::string& root) {
  if (isServerAddress(root)) return serverChildFolder(root, kSharedParameterFolderName);
  return (fs::path(root) / kSharedParameterFolderName).string();
}
// Companies sit beside the root, not inside it. Root "/srv/veri" with company "ACME" gives
// "/srv/ACME". normalised() keeps "/srv/veri/" from giving "/srv/veri/ACME".
std::string companyFolderOf(const std::string& root, const std::string& company) {
  if (isServerAddress(root)) return serverSiblingFolder(root, company);
  return (normalised(root).parent_path() / company).string();
}

// The existence check comes first, so a folder without a database is rejected before a connection
// is tried. A failed open counts as not a root.
bool isDataRoot(const std::string& folder) {
  if (!Database::existsIn(folder)) return false;
  auto db = Database::open(folder, Database::Mode::MustExist);
  return db && db.value()->hasTable("FIRMA");
}

// Every failing insert or parameter throws DbError. The caller's transaction then rolls back the
// whole folder.
void fillParameterFolder(Database& db, const std::string& home) {
  for (const auto& g : standardGroups())
    insertOrThrow(db, "paramtop", Row{{"ULAS", static_cast<long long>(g.id)}, {"BASLIK", g.title}});
  for (const auto& p : systemParameters(home)) {
    const Status s = ensureParameter(db, p.title, p.defaultValue, p.group, p.code);
    if (!s) throw DbError(s.message());
  }
  // Nine titles. headers[i - 1] pairs with code i, so "Bölüm Kodları" gets "001".
  const char* headers[] = {"Bölüm Kodları", "Özel Kod 1", "Özel Kod 2", "Özel Kod 3", "Özel Kod 4",
                           "Zimmet Kodları", "Kod Tanımı 7", "Kod Tanımı 8", "Kod Tanımı 9"};
  for (int i = 1; i <= 9; ++i) {
    // Three digits plus the terminator; "%03d" turns 1 into "001" and 9 into "009".
    char code[4];
    std::snprintf(code, sizeof code, "%03d", i);
    insertOrThrow(db, "KodTop", Row{{"Kodu", std::string(code)}, {"Aciklama", std::string(headers[i - 1])}});
  }
}

Status initDataRoot(const std::string& rootFolder, Prompter& prompter) {
  return initDataRoot(rootFolder, prompter, installRoot());
}

Status initDataRoot(const std::string& rootFolder, Prompter& prompter, const std::string& home) {
  if (isServerAddress(rootFolder)) return initServerRoot(rootFolder, prompter, home);
  const fs::path root = normalised(rootFolder);
  const std::string shown = root.string();
  std::error_code ec;
  if (isDataRoot(shown)) {
    prompter.message(MessageKind::Information,
                     "Bu klasörde zaten bir veri kökü var: " + shown + ". Hiçbir şey değiştirilmedi.");
    return Status::ok();
  }
  if (!fs::is_directory(root.parent_path(), ec))
    return Status::error("Veri kökünün üst klasörü bulunamadı: " + root.parent_path().string() +
                         ". Hiçbir şey yazılmadı.");
  const bool rootExists = fs::exists(root, ec);
  if (rootExists && !isEmptyFolder(root))
    return Status::error("Klasör boş değil ve bir veri kökü değil: " + shown + ". Hiçbir şey yazılmadı.");

  // Build beside the root and rename into place; when the parent refuses a new folder but
  // the (empty) root itself is writable, build in it and clear it on failure.
  fs::path staging = root.parent_path() / stagingName(root);
  // inPlace is set when create_directory returns false, meaning the name already exists, or
  // reports an error such as a parent that refuses writes.
  const bool inPlace = !fs::create_directory(staging, ec) || ec;
  if (inPlace) {
    // Without an existing empty root and without a writable parent, there is nowhere to build.
    if (!rootExists)
      return Status::error("Veri kökü oluşturulamadı: " + root.parent_path().string() +
                           " klasörüne yazılamıyor. Hiçbir şey yazılmadı.");
    staging = root;
  }
  try {
    buildRoot(staging, home);
    if (!inPlace) {
      // An existing empty root is removed first so the rename has a free target.
      if (rootExists) fs::remove(root);
      fs::rename(staging, root);
    }
  } catch (const std::exception& e) {
    // On failure an in-place build only empties the root the user gave, while a staging folder is
    // removed entirely. Either way the state before the call returns.
    if (inPlace) removeContents(root);
    else fs::remove_all(staging, ec);
    return Status::error("Veri kökü oluşturulamadı: " + shown + " (" + e.what() + "). Hiçbir şey yazılmadı.");
  }
  prompter.message(MessageKind::Information, "Veri kökü oluşturuldu: " + shown);
  return Status::ok();
}

}  // namespace orv::db
