// Folders of a server database as schemas (see server_folders.h).
#include "data/server_folders.h"

#include "data/server_address.h"

namespace orv::db {
namespace {

constexpr size_t kMaxSchemaName = 63;   // the server's identifier length in bytes

ServerAddress addressOf(const std::string& folder) {
  auto a = parseServerAddress(folder);
  if (!a) throw DbError("Veritabanı sunucusu adresi anlaşılamadı: " + folder);
  return *a;
}

// The schema of FOLDER, checked to be on the server database of DB's own folder.
std::string schemaOn(const Database& db, const std::string& folder) {
  const ServerAddress a = addressOf(folder);
  if (a.connection != addressOf(db.folder()).connection)
    throw DbError("Klasör aynı sunucu veritabanında değil: " + folder);
  return a.schema;
}

std::string parentPath(const std::string& schema) {
  const size_t slash = schema.rfind('/');
  return slash == std::string::npos ? "" : schema.substr(0, slash + 1);
}

// The schema SCHEMA and those of the folders inside it ("firma1/ytl-yedek-..."), in name
// order, so a folder comes before the folders inside it.
std::vector<std::string> foldersOfTree(Database& db, const std::string& schema) {
  auto st = db.prepare(
      "SELECT nspname FROM pg_namespace WHERE nspname = ?1 OR left(nspname, ?2) = ?3 ORDER BY nspname");
  st.bind(1, schema).bind(2, static_cast<long long>(schema.size() + 1)).bind(3, schema + "/");
  std::vector<std::string> out;
  while (st.step()) out.push_back(st.getText(0));
  return out;
}

}  // namespace

std::vector<std::string> serverFoldersBeside(Database& db, const std::string& folder) {
  const std::string parent = parentPath(schemaOn(db, folder));
  auto st = db.prepare(
      "SELECT nspname FROM pg_namespace WHERE left(nspname, ?1) = COALESCE(?2, '') AND "
      "strpos(substr(nspname, ?3), '/') = 0 AND nspname NOT LIKE 'pg\\_%' AND "
      "nspname NOT IN ('public', 'information_schema') ORDER BY nspname");
  // Blank text is bound as NULL: the root's parent "" is the COALESCE.
  st.bind(1, static_cast<long long>(parent.size())).bind(2, parent);
  st.bind(3, static_cast<long long>(parent.size() + 1));
  std::vector<std::string> out;
  const std::string connection = addressOf(folder).connection;
  while (st.step()) out.push_back(connection + "/" + st.getText(0));
  return out;
}

bool serverFolderExists(Database& db, const std::string& folder) {
  return !foldersOfTree(db, schemaOn(db, folder)).empty();
}

std::string serverFolderName(const std::string& folder) {
  const auto a = parseServerAddress(folder);
  return a ? a->schema.substr(a->schema.rfind('/') + 1) : std::string();
}

bool sameServerFolder(const std::string& a, const std::string& b) {
  const auto x = parseServerAddress(a), y = parseServerAddress(b);
  return x && y && x->connection == y->connection && x->schema == y->schema;
}

void renameServerFolder(Database& db, const std::string& from, const std::string& to) {
  const std::string source = schemaOn(db, from), target = schemaOn(db, to);
  if (!foldersOfTree(db, target).empty()) throw DbError("Bu isimde bir klasör zaten var: " + to);
  for (const std::string& inner : foldersOfTree(db, source)) {
    const std::string moved = target + inner.substr(source.size());
    // The server would cut a longer name short, and two cut names could meet.
    if (moved.size() > kMaxSchemaName) throw DbError("Klasör adı sunucu için fazla uzun: " + moved);
    db.exec("ALTER SCHEMA " + quoteIdent(inner) + " RENAME TO " + quoteIdent(moved));
  }
}

void copyServerFolder(Database& db, const std::string& from, const std::string& to) {
  const std::string source = schemaOn(db, from), target = schemaOn(db, to);
  std::vector<std::string> tables;
  auto st = db.prepare(
      "SELECT table_name FROM information_schema.tables WHERE table_schema = ?1 AND "
      "table_type = 'BASE TABLE' ORDER BY table_name");
  st.bind(1, source);
  while (st.step()) tables.push_back(st.getText(0));
  db.exec("CREATE SCHEMA " + quoteIdent(target));
  for (const std::string& t : tables)
    db.exec("CREATE TABLE " + quoteIdent(target) + "." + quoteIdent(t) + " AS SELECT * FROM " +
            quoteIdent(source) + "." + quoteIdent(t));
}

}  // namespace orv::db
