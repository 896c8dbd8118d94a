// Company folders on a database server. A folder is a schema, so a new company is made and
// filled from the shared parameter folder and the template folder in one transaction on one
// connection: a failure rolls the schema back with its tables, and no hidden staging folder is
// needed as on disk.
#include "companies/companies.h"
#include "data/catalogue.h"
#include "data/data_root.h"
#include "data/server_address.h"

namespace orv::companies {
namespace {

std::unique_ptr<db::Database> openBesideOrThrow(const db::Database& shared, const std::string& folder,
                                                db::Database::Mode mode) {
  auto opened = db::Database::openBeside(shared, folder, mode);
  if (!opened) throw db::DbError(opened.message());
  return std::move(opened).value();
}

// The fields of T that SOURCE's table has (an older source may lack the newest ones).
std::string sharedColumns(const db::Database& source, const db::TableDef& t) {
  std::string names;
  for (const auto& f : t.fields)
    if (source.hasColumn(t.name, f.name)) names += (names.empty() ? "" : ", ") + db::quoteIdent(f.name);
  return names;
}

// Makes every catalogue table of KIND that SOURCE holds in COMPANY, with SOURCE's rows in their
// order of insertion; SOURCE is attached to COMPANY's connection as ALIAS.
void copyTables(db::Database& company, const db::Database& source, const std::string& alias,
                db::FolderKind kind) {
  company.attach(source.folder(), alias);
  for (const db::TableDef* t : db::tablesIn(kind)) {
    if (!source.hasTable(t->name)) continue;
    db::createTable(company, *t);
    const std::string names = sharedColumns(source, *t);
    company.exec("INSERT INTO " + db::quoteIdent(t->name) + " (" + names + ") SELECT " + names + " FROM " +
                 alias + "." + db::quoteIdent(t->name) + " ORDER BY rowid");
  }
}

bool holdsTables(db::Database& folder) {
  auto st = folder.prepare("SELECT COUNT(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema()");
  return st.step() && st.getInt(0) > 0;
}

}  // namespace

Status makeServerCompanyFolder(const std::string& root, const std::string& folder) {
  const std::string templ = db::templateFolder(root);
  auto opened = db::Database::open(templ, db::Database::Mode::MustExist);
  if (!opened) return Status::error("Şablon firma dizini açılamadı: " + templ + " (" + opened.message() + ")");
  db::Database& templateDb = **opened;
  try {
    db::Transaction tx(templateDb);
    auto company = openBesideOrThrow(templateDb, folder, db::Database::Mode::CreateIfMissing);
    if (holdsTables(*company))
      return Status::error("Firma dizini oluşturulamadı: " + folder + " (sunucuda bu adla dolu bir dizin var)");
    auto params = db::Database::openBeside(templateDb, db::sharedParameterFolder(root), db::Database::Mode::MustExist);
    if (params) copyTables(*company, **params, "prm", db::FolderKind::Parameter);
    copyTables(*company, templateDb, "tpl", db::FolderKind::Company);
    tx.commit();
    return Status::ok();
  } catch (const db::DbError& e) {
    return Status::error("Firma dizini oluşturulamadı: " + folder + " (" + e.what() + ")");
  }
}

void removeServerCompanyFolder(const std::string& folder) {
  const auto address = db::parseServerAddress(folder);
  auto opened = db::Database::open(folder, db::Database::Mode::MustExist);
  if (!address || !opened) return;
  try {
    opened.value()->exec("DROP SCHEMA " + db::quoteIdent(address->schema) + " CASCADE");
  } catch (const db::DbError&) {
    // left as an orphan folder, which the start-up check reports
  }
}

}  // namespace orv::companies
