// Where the accounting program keeps its files: the installation root is the parent of the
// folder of the alias ORVMUHROOT; root + "/Data" lists the accounting companies, root +
// "/Data/Parametre" holds the shared parameters, root + "/" + company the company's own, and
// root + "/" + company + "/" + year the chart of accounts and the vouchers of that year.
// Each folder holds one database; "a table file exists" means the table exists there.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/result.h"
#include "data/database.h"
#include "data/session.h"

namespace orv::accounting {

inline constexpr const char* kAccountMaskTitle = "Genel Hesap Planı Maskesi";
inline constexpr const char* kVoucherWidthTitle = "Fiş Numara Hane Sayısı";
inline constexpr const char* kDefaultAccountMask = "999.99.999";
inline constexpr int kDefaultVoucherWidth = 6;

// The installation of the alias folder (its parent); a server address is cut at its last
// "/", never normalised as a path, which would fold its "//".
std::string installationOf(const std::string& aliasPath);
std::string dataFolderOf(const std::string& root);             // root/Data
std::string sharedParameterFolderOf(const std::string& root);  // root/Data/Parametre
std::string companyFolderOf(const std::string& root, const std::string& company);
std::string yearFolderOf(const std::string& companyFolder, int year);  // four-digit year

// The folder's database holds the table (a missing folder or database: false).
bool folderHasTable(const std::string& folder, const std::string& table);

// The link of a company card's Yil through the alias folder `aliasPath`: folders, account
// mask and voucher-number width. Without both ParamAlt tables (shared parameters and the
// company folder) the link is empty; unreadable values keep their defaults.
AccountingLink resolveLink(const std::string& aliasPath, const std::string& linkedCompany);

// The alias store the accounting link is read from: the session's, else the user's.
std::string accountingAliasFile(const Session& session);

// Company activation: the link of the active company, the accounting code lists 001 to 005,
// the cost centres of the active accounting year and the rules. Failures while filling the
// lists are ignored; the lists keep what was filled.
void readAccountingLink(Session& session);

// MuhasebeKlasoruAyarla: the year folder of the linked company when it holds a chart of
// accounts (HESAP), else nothing.
std::optional<std::string> MuhasebeKlasoruAyarla(const AccountingLink& link, int year);

// "Muhasebeleştirme İşlemi Yapılacak Firma İçin <year> Yılı Tanımlaması Bulunamadı! ..."
std::string yilTanimiYokMesaji(int year);

// The year database of the linked company, or the message above.
Result<std::unique_ptr<db::Database>> openYear(const AccountingLink& link, int year);

}  // namespace orv::accounting
