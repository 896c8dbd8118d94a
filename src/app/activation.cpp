// Opening the root and activating a company.
#include "app/activation.h"

#include <filesystem>

#include "accounting/folders.h"
#include "common/turkish.h"
#include "companies/companies.h"
#include "data/aliases.h"
#include "data/code_lists.h"
#include "data/data_root.h"
#include "data/parameters.h"
#include "data/rows.h"
#include "data/schema_upgrade.h"

namespace orv {
namespace {

using db::Database;

// Opens a database that must already exist and then requires `needTable` in it, so a folder that
// opens but is not of the expected kind is refused; each message starts with `what`, such as "Veri
// kökü eksik: <folder> içinde FIRMA tablosu yok."
Result<std::unique_ptr<Database>> openFolder(const std::string& folder, const char* needTable,
                                             const std::string& what) {
  auto db = Database::open(folder, Database::Mode::MustExist);
  if (!db) return Result<std::unique_ptr<Database>>::error(what + " açılamadı: " + db.message());
  if (!db.value()->hasTable(needTable))
    return Result<std::unique_ptr<Database>>::error(what + " eksik: " + folder + " içinde " +
                                                    needTable + " tablosu yok.");
  return db;
}

Result<db::Row> findCompanyRow(Database& root, const std::string& name) {
  // An empty name is refused before any lookup; a database error during the lookup comes back as a
  // Status instead of propagating.
  if (name.empty()) return Result<db::Row>::error("Firma adı boş olamaz.");
  try {
    auto row = db::locate(root, db::table("FIRMA"), db::Row{{"Adi", name}});
    if (!row) return Result<db::Row>::error("Firma bulunamadı: " + name);
    return *row;
  } catch (const db::DbError& e) {
    return Result<db::Row>::error(std::string("Firma bilgileri okunamadı: ") + e.what());
  }
}

// Counts characters with charLength, not bytes, so "12345" becomes "12345" plus two spaces; a text
// of seven or more characters is returned unchanged.
std::string padTo7(std::string days) {
  while (charLength(days) < 7) days += ' ';
  return days;
}

ActiveCompany companyFromRow(const db::Row& row) {
  ActiveCompany c;
  c.name = row.getText("Adi");
  c.title = row.getText("Unvan");
  c.linkedAccounting = row.getText("Yil");
  c.approvalDate = row.getDate("OnayTarihi");
  c.accountGroupSeparator = accountSeparator(row.getInt("HesapAyrac"));
  c.localCurrency = row.getText("YerelPara");
  c.currencyCode = row.getText("Doviz");
  c.kurus1 = row.getBool("Kurus1");
  c.kurus2 = row.getBool("Kurus2");
  c.workingDays = padTo7(row.getText("CalismaGunleri"));
  const long long start = row.getInt("MaliDonemBaslangici");
  // A stored 0 becomes 1; any other value, such as 7, is kept as it is.
  c.fiscalYearStart = start == 0 ? 1 : static_cast<int>(start);
  c.ownParameters = row.getBool("OzelKullan");
  return c;
}

CompanyFolders foldersOf(const std::string& rootFolder, const ActiveCompany& c) {
  const std::string company = db::companyFolderOf(rootFolder, c.name);
  // The parameter folder is the company folder itself when OzelKullan is set, otherwise the root's
  // shared parameter folder.
  return {company, c.ownParameters ? company : db::sharedParameterFolder(rootFolder)};
}

void repointAliases(const Session& s, const CompanyFolders& f, Prompter& prompter) {
  // With no alias file the session repoints nothing.
  if (s.aliasFile.empty()) return;
  AliasStore store(s.aliasFile);
  Status st = store.repoint(kCompanyAlias, f.company);
  // The parameter alias is repointed only when the company alias succeeded; a failure is only a
  // warning, so activation goes on.
  if (st) st = store.repoint(kParameterAlias, f.parameters);
  if (!st) prompter.message(MessageKind::Warning, "Veri yolları kaydedilemedi: " + st.message());
}

}  // namespace

// Codes 1 to 5 map to a separator; 0 and every other code give the character 0, meaning no
// separator.
char accountSeparator(long long hesapAyrac) {
  switch (hesapAyrac) {
    case 1: return '.';
    case 2: return '-';
    case 3: return ' ';
    case 4: return ',';
    case 5: return '/';
    default: return 0;
  }
}

Result<Session> openRoot(const std::string& rootFolder, const std::string& aliasFile) {
  // The root must open and hold FIRMA; otherwise no session is made.
  auto db = openFolder(rootFolder, "FIRMA", "Veri kökü");
  if (!db) return db.status();
  Session s;
  s.rootFolder = rootFolder;
  s.aliasFile = aliasFile;
  s.values.rootFolder = rootFolder;
  s.values.sharedParameterFolder = db::sharedParameterFolder(rootFolder);
  s.rootDb = std::move(db).value();
  return s;
}

Result<Session> openAtStartup(const std::string& aliasFile, Prompter& prompter, const std::string& home) {
  AliasStore store(aliasFile);
  auto root = ensureStandardAliases(store, prompter, home);
  if (!root) return root.status();
  // Only the default root is made on first start: a root the alias names elsewhere may be a
  // share that is not mounted, which must not become an empty local root.
  const std::filesystem::path defaultRoot = standardAliases(home).front().defaultPath;
  // A root that already exists is used as it is; only a missing root equal to the default root is
  // created, and any other missing root is reported later by openNamedRootAtStartup.
  if (!db::isDataRoot(root.value()) && std::filesystem::path(root.value()) == defaultRoot) {
    std::error_code ec;
    // The error code is not checked here; initDataRoot reports the failure if the folder still
    // cannot be used.
    std::filesystem::create_directories(defaultRoot.parent_path(), ec);
    if (Status s = db::initDataRoot(root.value(), prompter, home); !s) return s;
  }
  return openNamedRootAtStartup(root.value(), aliasFile, prompter);
}

Result<Session> openNamedRootAtStartup(const std::string& rootFolder, const std::string& aliasFile,
                                       Prompter& prompter) {
  // Checked before opening so the user gets the advice about network shares instead of a plain
  // open error.
  if (!db::isDataRoot(rootFolder)) return Result<Session>::error(missingRootText(rootFolder));
  auto session = openRoot(rootFolder, aliasFile);
  if (!session) return session;
  // Without a company alias an empty folder name goes to the start-up upgrade.
  const std::string company = AliasStore(aliasFile).path(kCompanyAlias).value_or("");
  if (Status s = db::upgradeAtStartup(*session->rootDb, company, prompter); !s) return s;
  return session;
}

std::string missingRootText(const std::string& rootFolder) {
  return "Veri klasörü bulunamadı: " + rootFolder +
         "\rKlasör bir ağ paylaşımındaysa paylaşımın bağlı olduğunu denetleyip programı yeniden "
         "başlatınız.";
}

std::string lastActiveCompanyFolder(const Session& session) {
  // Falls back to the root's template folder when the store has no company alias.
  return AliasStore(session.aliasFile).path(kCompanyAlias).value_or(db::templateFolder(session.rootFolder));
}

Result<CompanyFolders> companyFolders(Database& root, const std::string& rootFolder, const std::string& name) {
  auto row = findCompanyRow(root, name);
  if (!row) return row.status();
  return foldersOf(rootFolder, companyFromRow(row.value()));
}

Status activateCompany(Session& session, const std::string& companyName, Prompter& prompter) {
  // Every step that can fail reads into locals; the session itself is changed only after the last
  // of them, so a refusal leaves its previous company intact.
  if (!session.rootDb) return Status::error("Veri kökü açık değil.");
  auto row = findCompanyRow(*session.rootDb, companyName);
  if (!row) return row.status();
  const ActiveCompany company = companyFromRow(row.value());
  const CompanyFolders folders = foldersOf(session.rootFolder, company);

  // The company folder must hold Kart and the parameter folder paramalt; the parameter folder is
  // the company folder or the shared one, as chosen in foldersOf.
  auto companyDb = openFolder(folders.company, "Kart", "Firma klasörü");
  if (!companyDb) return companyDb.status();
  auto parameterDb = openFolder(folders.parameters, "paramalt", "Parametre klasörü");
  if (!parameterDb) return parameterDb.status();
  if (Status s = db::upgradeSchema(*session.rootDb, *companyDb.value(), prompter); !s) return s;
  // Forms are optional: a parameter folder that cannot take the form tables still activates.
  if (Status s = db::ensureFormTables(*parameterDb.value()); !s) prompter.message(MessageKind::Warning, s.message());

  // Copies of the session's lists, values and printer are filled, so a read failure below leaves
  // the session's own copies as they were.
  CodeLists lists = session.codeLists;
  SistemDegerleri values = session.values;
  PrinterDefinition printer = session.printer;
  try {
    auto codes = db::fillCodeLists(*parameterDb.value());
    // Each list read replaces the list at the same position; positions beyond those read keep the
    // session's current lists.
    for (size_t i = 0; i < codes.size(); ++i) lists.codes[i] = std::move(codes[i]);
    lists.currencies = db::fillCurrencyList(*parameterDb.value());
  } catch (const db::DbError& e) {
    return Status::error(std::string("Kod listeleri okunamadı: ") + e.what());
  }
  values.companyFolder = folders.company;
  values.parameterFolder = folders.parameters;
  values.rootFolder = session.rootFolder;
  values.sharedParameterFolder = db::sharedParameterFolder(session.rootFolder);
  values.companyName = company.name;
  values.localCurrencyName = company.localCurrency;
  values.kurus1 = company.kurus1;
  values.kurus2 = company.kurus2;
  values.accountGroupSeparator = company.accountGroupSeparator;
  // Runs after the company fields are set on `values`, so the parameter load sees the new
  // company's folders, name and kuruş flags.
  if (Status s = db::loadParameters(*parameterDb.value(), session.user.userName, values, printer,
                                    prompter, installRoot());
      !s)
    return s;

  // Repointed only once all the failing steps are behind, so the aliases never name a company that
  // did not activate.
  repointAliases(session, folders, prompter);
  session.company = company;
  session.formats = NumberFormats::choose(company.kurus1, company.kurus2);
  session.codeLists = std::move(lists);
  session.values = std::move(values);
  session.printer = std::move(printer);
  session.companyDb = std::move(companyDb).value();
  session.parameterDb = std::move(parameterDb).value();
  // Runs after the session fields are assigned, since it reads the new company from the session.
  accounting::readAccountingLink(session);  // optional: a missing link leaves it empty
  return Status::ok();
}

Status activateAndHoldCompany(Session& session, const std::string& companyName, Prompter& prompter) {
  if (!session.rootDb) return Status::error("Veri kökü açık değil.");
  auto folders = companyFolders(*session.rootDb, session.rootFolder, companyName);
  if (!folders) return folders.status();
  std::error_code ec;
  // A server address is checked by asking the database layer; a local path must be an existing
  // directory, and a filesystem error counts as not found.
  const bool folderFound = db::isServerAddress(folders->company) ? db::Database::existsIn(folders->company)
                                                                 : std::filesystem::is_directory(folders->company, ec);
  if (!folderFound) return Status::error("Firma klasörü bulunamadı: " + folders->company);
  // The marker is taken before activation so that no other instance renames or deletes the company
  // while it is being opened.
  auto marker = HeldFileLock::hold(folders->company, companies::kActiveMarkerPrefix);
  if (!marker)
    return Status::error("Firma klasörüne etkin firma işareti konulamadı (yazma izni var mı?): " +
                         folders->company);
  if (Status s = activateCompany(session, companyName, prompter); !s) return s;
  // If the marker vanished or the activated row now names another folder, the company was moved
  // between the lookup and the activation; the session then already holds the new company, but the
  // error is returned and the marker is not kept.
  if (!marker->present() || session.values.companyFolder != folders->company)
    return Status::error("Firma bu sırada başka bir programda taşındı: " + companyName);
  // The marker is handed to the session only on success, so it lives as long as the session holds
  // the company.
  session.companyMarker = std::move(marker);
  return Status::ok();
}

}  // namespace orv
