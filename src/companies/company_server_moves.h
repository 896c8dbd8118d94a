// Company folders on a database server, where each is a schema (company_server_moves.cpp):
// a rename or a delete changes the schema and the FIRMA row in one transaction, so nothing is
// left half done and no rename marker is needed. For company_store.cpp and
// company_recovery.cpp only.
#pragma once

#include <string>
#include <vector>

#include "companies/companies.h"

namespace orv::companies::detail {

inline constexpr const char* kInUseElsewhere = "Bu Firma Başka Bir Programda Aktif Olarak Kullanılıyor! ";
inline constexpr const char* kRenameActiveRefused = "Aktif olarak Çalıştığınız Firmanın İsmini Değiştiremezsiniz!";
inline constexpr const char* kFolderTaken = "Bu isimde bir dizin zaten var, firma dizini taşınamadı: ";
// The folder of the deleted companies beside the root, on the server: Trash/NAME, NAME.2, ...
inline constexpr const char* kServerTrashFolder = "Trash";

// Inserts or updates the FIRMA row (company_store.cpp).
void writeRow(db::Database& rootDb, CompanyRow& row);
std::string movedText(const std::string& from, const std::string& to);
// The conversion log names a company by its folder: a renamed company's entries follow it to
// folder TO, or its amounts could be converted a second time under the new name.
void followConversionLog(db::Database& rootDb, const std::string& from, const std::string& to);
// FOLDER's database holds company or parameter tables (company_recovery.cpp).
bool holdsCompanyTables(const std::string& folder);

// The rename of a saved card from OLDNAME to ROW's name, the checks of its name done.
Result<SaveOutcome> renameOnServer(CompanyContext& ctx, CompanyRow& row, const std::string& oldName,
                                   Prompter& prompter);
// The delete of company NAME after the user agreed: its schema into the trash, its row gone.
Result<bool> deleteOnServer(CompanyContext& ctx, const std::string& name);

Result<std::vector<OrphanFolder>> serverOrphanFolders(db::Database& rootDb, const std::string& root);
// Moves FOLDER beside ROOT into the server's trash folder.
Status moveToServerTrash(db::Database& rootDb, const std::string& root, const std::string& folder);

}  // namespace orv::companies::detail
