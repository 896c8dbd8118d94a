// Copying every folder of an SQLite installation into the schemas of a server database.
#include "data/migration.h"

#include <vector>

#include "data/catalogue.h"
#include "data/data_root.h"
#include "data/database.h"
#include "data/rows.h"

namespace orv::db {
namespace {

struct FolderPair {
  std::string from, to;
  FolderKind kind;
};

std::vector<FolderPair> foldersOf(Database& root, const std::string& fromRoot, const std::string& toRoot) {
  std::vector<FolderPair> out = {{fromRoot, toRoot, FolderKind::Root},
                                 {templateFolder(fromRoot), templateFolder(toRoot), FolderKind::Company},
                                 {sharedParameterFolder(fromRoot), sharedParameterFolder(toRoot), FolderKind::Parameter}};
  auto st = root.prepare("SELECT Adi FROM FIRMA ORDER BY Ulas");
  while (st.step()) {
    const std::string name = st.getText(0);
    if (name.empty()) continue;
    if (!Database::existsIn(companyFolderOf(fromRoot, name)))
      throw DbError("FIRMA tablosundaki firmanın klasörü yok: " + companyFolderOf(fromRoot, name));
    out.push_back({companyFolderOf(fromRoot, name), companyFolderOf(toRoot, name), FolderKind::Company});
  }
  return out;
}

void bindFrom(Statement& to, int index, const Statement& from, int column) {
  switch (from.columnKind(column)) {
    case Statement::Kind::Null: to.bindNull(index); break;
    case Statement::Kind::Integer: to.bind(index, from.getInt(column)); break;
    case Statement::Kind::Real: to.bind(index, from.getDouble(column)); break;
    default: to.bind(index, from.getText(column)); break;
  }
}

long long countOf(Database& db, const std::string& table) {
  auto st = db.prepare("SELECT COUNT(*) FROM " + quoteIdent(table));
  st.step();
  return st.getInt(0);
}

// Copies one table: the fields the source has of the catalogue's layout, in the order of
// insertion; the target has the whole layout.
long long copyTable(Database& from, Database& to, const TableDef& t) {
  createTable(to, t);
  std::string names, params;
  int n = 0;
  for (const auto& f : t.fields) {
    if (!from.hasColumn(t.name, f.name)) continue;
    names += (n ? ", " : "") + quoteIdent(f.name);
    params += (n ? ", ?" : "?");
    ++n;
  }
  auto read = from.prepare("SELECT " + names + " FROM " + quoteIdent(from.tableName(t.name)) + " ORDER BY rowid");
  auto write = to.prepare("INSERT INTO " + quoteIdent(t.name) + " (" + names + ") VALUES (" + params + ")");
  long long rows = 0;
  while (read.step()) {
    for (int c = 0; c < n; ++c) bindFrom(write, c + 1, read, c);
    write.run();
    ++rows;
  }
  const long long source = countOf(from, from.tableName(t.name)), target = countOf(to, t.name);
  if (source != rows || target != rows)
    throw DbError(t.name + " tablosunun satır sayısı tutmuyor (kaynak " + std::to_string(source) + ", hedef " +
                  std::to_string(target) + ")");
  return rows;
}

void copyFolder(const FolderPair& pair, Database& targetRoot, MigrationReport& report, Prompter& prompter) {
  auto from = Database::open(pair.from, Database::Mode::MustExist);
  if (!from) throw DbError(from.message());
  auto to = Database::openBeside(targetRoot, pair.to);
  if (!to) throw DbError(to.message());
  for (const auto& t : allTables()) {
    const bool belongs = t.folder == pair.kind || (pair.kind == FolderKind::Company && t.folder == FolderKind::Parameter);
    if (!belongs || !from.value()->hasTable(t.name) || to.value()->hasTable(t.name)) continue;
    report.rows += copyTable(**from, **to, t);
    ++report.tables;
  }
  ++report.folders;
  prompter.message(MessageKind::Information, "Aktarıldı: " + pair.from + " -> " + pair.to);
}

}  // namespace

Result<MigrationReport> migrateToServer(const std::string& fromRoot, const std::string& toRoot, Prompter& prompter) {
  using R = Result<MigrationReport>;
  if (!isServerAddress(toRoot)) return R::error("Hedef bir veritabanı sunucusu adresi olmalı (postgresql://...): " + toRoot);
  if (!isDataRoot(fromRoot)) return R::error("Kaynak bir veri kökü değil: " + fromRoot);
  auto source = Database::open(fromRoot, Database::Mode::MustExist);
  if (!source) return R::error(source.message());
  auto target = Database::open(toRoot);
  if (!target) return R::error(target.message() + " Hiçbir şey yazılmadı.");
  if (target.value()->hasTable("FIRMA"))
    return R::error("Hedefte zaten bir veri kökü var: " + toRoot + ". Hiçbir şey yazılmadı.");
  MigrationReport report;
  try {
    Transaction tx(**target);
    for (const auto& pair : foldersOf(**source, fromRoot, toRoot)) copyFolder(pair, **target, report, prompter);
    tx.commit();
  } catch (const std::exception& e) {
    return R::error("Aktarım yapılamadı (" + std::string(e.what()) + "). Hedefe hiçbir şey yazılmadı.");
  }
  return report;
}

}  // namespace orv::db
