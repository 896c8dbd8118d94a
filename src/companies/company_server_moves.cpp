// Renaming and deleting companies whose folders are schemas of a database server. The server
// renames a schema inside a transaction, so the folder and the FIRMA row change together: a
// failure anywhere rolls both back, and an interrupted run leaves nothing to finish.
#include "companies/company_server_moves.h"

#include <cctype>
#include <set>

#include "data/server_folders.h"

namespace orv::companies::detail {
namespace {

std::string asciiLower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Names of the FIRMA rows as the server keeps folder names (company names are ASCII).
std::set<std::string> registeredFolderNames(db::Database& rootDb) {
  std::set<std::string> names;
  auto st = rootDb.prepare("SELECT Adi FROM FIRMA");
  while (st.step()) names.insert(asciiLower(st.getText(0)));
  return names;
}

// A trash name free on the server, as the desktop trash numbers them: NAME, NAME.2, ...
std::string freeTrashFolder(db::Database& rootDb, const std::string& root, const std::string& name) {
  for (int n = 1;; ++n) {
    const std::string candidate = companyFolder(
        root, std::string(kServerTrashFolder) + "/" + name + (n == 1 ? "" : "." + std::to_string(n)));
    if (!db::serverFolderExists(rootDb, candidate)) return candidate;
  }
}

}  // namespace

Result<SaveOutcome> renameOnServer(CompanyContext& ctx, CompanyRow& row, const std::string& oldName,
                                   Prompter& prompter) {
  if (!ctx.activeCompany.empty() && oldName == ctx.activeCompany) return Status::error(kRenameActiveRefused);
  const std::string inUse = std::string(kInUseElsewhere) + "Firmanın İsmi Değiştirilemez.";
  if (activeElsewhere(ctx, oldName)) return Status::error(inUse);
  const std::string from = companyFolder(ctx.root, oldName), to = companyFolder(ctx.root, row.name());
  bool moved = false;
  try {
    db::Transaction tx(ctx.rootDb);
    if (!db::sameServerFolder(from, to) && db::serverFolderExists(ctx.rootDb, from)) {
      if (db::serverFolderExists(ctx.rootDb, to)) return Status::error(kFolderTaken + to);
      db::renameServerFolder(ctx.rootDb, from, to);
      moved = true;
    }
    writeRow(ctx.rootDb, row);
    followConversionLog(ctx.rootDb, from, to);
    // An instance that activated the company meanwhile keeps it under its name.
    if (activeElsewhere(ctx, oldName)) return Status::error(inUse);
    tx.commit();
  } catch (const db::DbError&) {
    return Status::error("Firma bilgileri saklanamadı...");
  }
  if (moved) prompter.message(MessageKind::Information, movedText(from, to));
  prompter.message(MessageKind::Information, outcomeText(SaveOutcome::Saved));
  return SaveOutcome::Saved;
}

Result<bool> deleteOnServer(CompanyContext& ctx, const std::string& name) {
  try {
    db::Transaction tx(ctx.rootDb);
    const std::string folder = companyFolder(ctx.root, name);
    if (db::serverFolderExists(ctx.rootDb, folder))
      db::renameServerFolder(ctx.rootDb, folder, freeTrashFolder(ctx.rootDb, ctx.root, name));
    ctx.rootDb.prepare("DELETE FROM FIRMA WHERE Adi = ?").bind(1, name).run();
    if (activeElsewhere(ctx, name))
      return Status::error(std::string(kInUseElsewhere) + "Firma Silinemez.");
    tx.commit();
  } catch (const db::DbError&) {
    return Status::error("Firma bilgileri silinemedi...");
  }
  return true;
}

Result<std::vector<OrphanFolder>> serverOrphanFolders(db::Database& rootDb, const std::string& root) {
  using R = Result<std::vector<OrphanFolder>>;
  std::vector<OrphanFolder> out;
  try {
    const std::set<std::string> registered = registeredFolderNames(rootDb);
    for (const std::string& folder : db::serverFoldersBeside(rootDb, root)) {
      const std::string name = db::serverFolderName(folder);
      if (checkCompanyName(root, name) && !registered.count(name) && holdsCompanyTables(folder))
        out.push_back({name, folder, isCompleteCompanyFolder(folder)});
    }
  } catch (const db::DbError& e) {
    return R::error("Firma bilgilerine erişilemiyor: " + std::string(e.what()));
  }
  return out;
}

Status moveToServerTrash(db::Database& rootDb, const std::string& root, const std::string& folder) {
  try {
    db::renameServerFolder(rootDb, folder, freeTrashFolder(rootDb, root, db::serverFolderName(folder)));
  } catch (const db::DbError& e) {
    return Status::error("Firma dizini çöp kutusuna taşınamadı: " + folder + " (" + e.what() + ")");
  }
  return Status::ok();
}

}  // namespace orv::companies::detail
