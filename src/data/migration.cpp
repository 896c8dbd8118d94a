// Copying every folder of an SQLite installation into the schemas of a server database.
#include "data/migration.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "data/catalogue.h"
#include "data/data_root.h"
#include "data/database.h"
#include "data/rows.h"
#include "data/server_address.h"

namespace orv::db {
namespace {

namespace fs = std::filesystem;

// from is the source folder, to is the target folder's server address, and kind selects which
// catalogue tables belong to the pair.
struct FolderPair {
  std::string from, to;
  FolderKind kind;
};

// Follows the Ulas order and skips rows with an empty name.
std::vector<std::string> companyNames(Database& data) {
  std::vector<std::string> names;
  auto st = data.prepare("SELECT Adi FROM FIRMA ORDER BY Ulas");
  while (st.step())
    if (!st.getText(0).empty()) names.push_back(st.getText(0));
  return names;
}

std::vector<FolderPair> foldersOf(Database& root, const std::string& fromRoot, const std::string& toRoot) {
  // Lists the root first, then the template and the shared parameters, then each company of the
  // root's FIRMA table. A company without a database in its folder throws. That throw happens
  // inside migrateToServer's transaction, before anything is copied.
  std::vector<FolderPair> out = {{fromRoot, toRoot, FolderKind::Root},
                                 {templateFolder(fromRoot), templateFolder(toRoot), FolderKind::Company},
                                 {sharedParameterFolder(fromRoot), sharedParameterFolder(toRoot), FolderKind::Parameter}};
  for (const std::string& name : companyNames(root)) {
    if (!Database::existsIn(companyFolderOf(fromRoot, name)))
      throw DbError("FIRMA tablosundaki firmanın klasörü yok: " + companyFolderOf(fromRoot, name));
    out.push_back({companyFolderOf(fromRoot, name), companyFolderOf(toRoot, name), FolderKind::Company});
  }
  return out;
}

// The year folders of an accounting company: four-digit folders holding a database.
std::vector<std::string> yearFoldersIn(const std::string& companyFolder) {
  // Keeps only directories named by exactly four digits that hold a database. For example, "2023"
  // is kept, while "202A" and "Yedek" are skipped. The list is sorted so that the years are copied
  // in ascending order.
  std::vector<std::string> years;
  const auto isDigit = [](unsigned char c) { return std::isdigit(c) != 0; };
  for (const auto& entry : fs::directory_iterator(companyFolder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && name.size() == 4 && std::all_of(name.begin(), name.end(), isDigit) &&
        Database::existsIn(entry.path().string()))
      years.push_back(name);
  }
  std::sort(years.begin(), years.end());
  return years;
}

// The accounting program's layout: FROM/Data lists its companies, FROM/Data/Parametre holds the
// shared parameters, FROM/<company> a company's own and FROM/<company>/<yyyy> its years.
void addAccountingFolders(const std::string& from, const std::string& to, std::vector<FolderPair>& out) {
  // The Data database must open and must hold FIRMA; Parametre is copied only when it exists. Each
  // listed company folder is added as AccountingParameter, followed by its year folders, all under
  // the target accounting address.
  const std::string data = (fs::path(from) / "Data").string(), toData = serverChildFolder(to, "Data");
  auto dataDb = Database::open(data, Database::Mode::MustExist);
  if (!dataDb || !dataDb.value()->hasTable("FIRMA"))
    throw DbError("Muhasebe programının firma listesi bulunamadı: " + data);
  out.push_back({data, toData, FolderKind::AccountingData});
  const std::string parameters = (fs::path(data) / "Parametre").string();
  if (Database::existsIn(parameters))
    out.push_back({parameters, serverChildFolder(toData, "Parametre"), FolderKind::AccountingParameter});
  for (const std::string& name : companyNames(**dataDb)) {
    const std::string company = (fs::path(from) / name).string(), toCompany = serverChildFolder(to, name);
    if (!Database::existsIn(company)) throw DbError("Muhasebe firmasının klasörü yok: " + company);
    out.push_back({company, toCompany, FolderKind::AccountingParameter});
    for (const std::string& year : yearFoldersIn(company))
      out.push_back({(fs::path(company) / year).string(), serverChildFolder(toCompany, year), FolderKind::AccountingYear});
  }
}

// The accounting installation's place on the server: beside the new root, under its own name.
Result<std::string> accountingTarget(const std::string& fromAccounting, const std::string& toRoot) {
  // lexically_normal keeps a trailing separator as an empty filename, so "/x/Muh/" needs the
  // parent step to yield "Muh". The lower-cased name is compared with the root's schema, so "ORV"
  // is refused when the root schema is "orv". An empty name or an unparsable root address is
  // refused too.
  fs::path folder = fs::path(fromAccounting).lexically_normal();
  if (folder.filename().empty()) folder = folder.parent_path();
  const std::string name = folder.filename().string();
  const auto root = parseServerAddress(toRoot);
  std::string lowered = name;
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name.empty() || !root || root->schema == lowered)
    return Result<std::string>::error("Muhasebe klasörü kök veri klasörüyle aynı adı taşıyamaz: " + fromAccounting);
  return serverSiblingFolder(toRoot, name);
}

void bindFrom(Statement& to, int index, const Statement& from, int column) {
  // Keeps the source value's storage class. Any kind other than null, integer or real is bound as
  // text.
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
  // The target table gets the full catalogue layout. The column list holds only the catalogue
  // fields the source has, so fields missing there are left out of the INSERT. The rows read, the
  // source count and the target count must all agree; otherwise it throws and the whole migration
  // fails.
  createTable(to, t);
  std::string names, params;
  int n = 0;
  for (const auto& f : t.fields) {
    if (!from.hasColumn(t.name, f.name)) continue;
    names += (n ? ", " : "") + quoteIdent(f.name);
    params += (n ? ", ?" : "?");
    ++n;
  }
  // from.tableName gives the source's own name for the table, while the target uses the catalogue
  // name.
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
  // Skips tables of another kind, tables the source lacks, and tables the target already has, so
  // each table is written at most once per target schema. The counters grow and a message is shown
  // once per folder.
  auto from = Database::open(pair.from, Database::Mode::MustExist);
  if (!from) throw DbError(from.message());
  auto to = Database::openBeside(targetRoot, pair.to);
  if (!to) throw DbError(to.message());
  for (const auto& t : allTables()) {
    // A company folder also holds the parameter tables of its own.
    const bool belongs = t.folder == pair.kind || (pair.kind == FolderKind::Company && t.folder == FolderKind::Parameter);
    if (!belongs || !from.value()->hasTable(t.name) || to.value()->hasTable(t.name)) continue;
    report.rows += copyTable(**from, **to, t);
    ++report.tables;
  }
  ++report.folders;
  prompter.message(MessageKind::Information, "Aktarıldı: " + pair.from + " -> " + pair.to);
}

}  // namespace

Result<MigrationReport> migrateToServer(const std::string& fromRoot, const std::string& toRoot, Prompter& prompter,
                                        const std::string& fromAccounting) {
  using R = Result<MigrationReport>;
  // Every check that can refuse runs before anything is written: a server target, a data root as
  // source, a valid accounting name, no FIRMA in the target, and no accounting Data there yet.
  if (!isServerAddress(toRoot)) return R::error("Hedef bir veritabanı sunucusu adresi olmalı (postgresql://...): " + toRoot);
  if (!isDataRoot(fromRoot)) return R::error("Kaynak bir veri kökü değil: " + fromRoot);
  std::string toAccounting;
  if (!fromAccounting.empty()) {
    auto target = accountingTarget(fromAccounting, toRoot);
    if (!target) return R::error(target.message() + " Hiçbir şey yazılmadı.");
    toAccounting = *target;
  }
  auto source = Database::open(fromRoot, Database::Mode::MustExist);
  if (!source) return R::error(source.message());
  auto target = Database::open(toRoot);
  if (!target) return R::error(target.message() + " Hiçbir şey yazılmadı.");
  if (target.value()->hasTable("FIRMA"))
    return R::error("Hedefte zaten bir veri kökü var: " + toRoot + ". Hiçbir şey yazılmadı.");
  MigrationReport report;
  if (!toAccounting.empty()) {
    report.accountingData = serverChildFolder(toAccounting, "Data");
    if (Database::existsIn(report.accountingData))
      return R::error("Hedefte zaten muhasebe klasörleri var: " + report.accountingData + ". Hiçbir şey yazılmadı.");
  }
  try {
    // Building the folder list happens inside the transaction too, so a missing company folder is
    // reported like a copy error. Any exception leaves the transaction uncommitted and returns the
    // error text.
    Transaction tx(**target);
    auto folders = foldersOf(**source, fromRoot, toRoot);
    if (!toAccounting.empty()) addAccountingFolders(fromAccounting, toAccounting, folders);
    for (const auto& pair : folders) copyFolder(pair, **target, report, prompter);
    tx.commit();
  } catch (const std::exception& e) {
    return R::error("Aktarım yapılamadı (" + std::string(e.what()) + "). Hedefe hiçbir şey yazılmadı.");
  }
  return report;
}

}  // namespace orv::db
