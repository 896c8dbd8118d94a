// Opening a data root and activating a company: the company row, its flags and formats, the
// company and parameter folders (aliases repointed), the schema upgrade, the code lists and
// the parameter load, and the link to the accounting program (accounting/folders.h).
#pragma once

#include <string>

#include "common/prompter.h"
#include "data/session.h"
#include "common/result.h"

namespace orv {

// A session on a root data folder: root database open, folders of the root set, alias store
// `aliasFile` (empty: the session repoints no aliases). No user and no company yet.
Result<Session> openRoot(const std::string& rootFolder, const std::string& aliasFile);

// What the program does at start before the login on the default alias store: ensures the
// three aliases of the store (with their messages), creates the data root on first start when
// the root alias names the default root below the install root (a missing root elsewhere is
// reported with its path: it may be a share that is not mounted), then as
// openNamedRootAtStartup. The session repoints this store later.
Result<Session> openAtStartup(const std::string& aliasFile, Prompter& prompter,
                              const std::string& installRoot);

// The start on a given root (the command line's --root, the demo root) with the alias store
// that remembers its last active company (rootAliasFile): the root must exist (else
// missingRootText); the start-up schema upgrade runs on the root and on the company the
// store's company alias points to (skipped when that folder is gone).
Result<Session> openNamedRootAtStartup(const std::string& rootFolder, const std::string& aliasFile,
                                       Prompter& prompter);

// "Veri klasörü bulunamadı: <folder>" with the advice to check a network share.
std::string missingRootText(const std::string& rootFolder);

// The folder of the session store's company alias, the last active company: the data check
// after an abnormal end runs on it. The template folder while no company was ever active.
std::string lastActiveCompanyFolder(const Session& session);

// The company and parameter folders of a company row, without activating it.
struct CompanyFolders {
  std::string company;     // parent of the root + "/" + name
  std::string parameters;  // the company folder when it keeps its own parameters, else root/PARAMETRE
};
Result<CompanyFolders> companyFolders(db::Database& root, const std::string& rootFolder,
                                      const std::string& companyName);

// Activates the company in the session. On failure (no such company, a missing folder or
// database, a failing schema upgrade or parameter load) the session keeps its previous
// company and the message says what is wrong.
Status activateCompany(Session& session, const std::string& companyName, Prompter& prompter);

// The same for a process that works on the company alone (the command line): first takes
// the active-company marker in the company folder, so no other instance renames or deletes
// the company while the session lives, then activates, then checks that the folder was not
// moved meanwhile. The marker is kept in the session.
Status activateAndHoldCompany(Session& session, const std::string& companyName, Prompter& prompter);

// The account-number group separator of FIRMA.HesapAyrac (0: none).
char accountSeparator(long long hesapAyrac);

}  // namespace orv
