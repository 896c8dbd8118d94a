// Resolving the accounting program's folders and reading the link at company activation.
#include "accounting/folders.h"

#include <cstdio>
#include <filesystem>

#include "common/turkish.h"
#include "data/aliases.h"
#include "data/code_lists.h"

namespace orv::accounting {
namespace fs = std::filesystem;

namespace {

// Opens the folder's database only if it already exists; a failed open gives a null pointer
// instead of an error, so callers only test the pointer.
std::unique_ptr<db::Database> openExisting(const std::string& folder) {
  auto db = db::Database::open(folder, db::Database::Mode::MustExist);
  return db ? std::move(db).value() : nullptr;
}

// Returns DEGER1 of the first row with this title, taking the lowest Ulas, or an empty string when
// there is none; callers treat empty as keeping their default.
std::string paramValue(db::Database& params, const char* title) {
  auto st = params.prepare("SELECT DEGER1 FROM ParamAlt WHERE BASLIK = ?1 ORDER BY BASLIK, Ulas LIMIT 1");
  st.bind(1, title);
  return st.step() ? st.getText(0) : std::string();
}

// True only when the Data folder's FIRMA table has a row with this company's name and that row's
// OzelKullan reads true; a missing database or table means the shared parameters are used.
bool ownParameters(const std::string& root, const std::string& company) {
  auto data = openExisting(dataFolderOf(root));
  if (!data || !data->hasTable("FIRMA")) return false;
  auto st = data->prepare("SELECT OzelKullan FROM FIRMA WHERE Adi = ?1 ORDER BY Adi LIMIT 1");
  st.bind(1, company);
  return st.step() && st.getBool(0);
}

void readMaskAndWidth(AccountingLink& link) {
  auto params = openExisting(link.parameterFolder);
  if (!params || !params->hasTable("ParamAlt")) return;
  const std::string mask = paramValue(*params, kAccountMaskTitle);
  if (!mask.empty()) link.accountMask = mask;
  const std::string width = trim(paramValue(*params, kVoucherWidthTitle));
  int value = 0;
  // The width is taken only if it reads back unchanged and is positive: "6" gives 6, while "06",
  // "6x" and "0" leave the default, since to_string(6) is not "06".
  if (!width.empty() && std::sscanf(width.c_str(), "%d", &value) == 1 &&
      std::to_string(value) == width && value > 0)
    link.voucherNumberWidth = value;
}

}  // namespace

std::string installationOf(const std::string& aliasPath) {
  // A local path is normalised and its parent taken, for example "/srv/Muh/Alias" gives
  // "/srv/Muh".
  if (!db::isServerAddress(aliasPath)) return fs::path(aliasPath).lexically_normal().parent_path().string();
  std::string address = aliasPath;
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address.substr(0, address.rfind('/'));
}

std::string dataFolderOf(const std::string& root) { return (fs::path(root) / "Data").string(); }
std::string sharedParameterFolderOf(const std::string& root) {
  return (fs::path(root) / "Data" / "Parametre").string();
}
std::string companyFolderOf(const std::string& root, const std::string& company) {
  return (fs::path(root) / company).string();
}
std::string yearFolderOf(const std::string& companyFolder, int year) {
  char text[8];
  // "%04d" zero-pads, for example 987 becomes "0987"; the eight-byte buffer holds up to seven
  // digits and a sign.
  std::snprintf(text, sizeof text, "%04d", year);
  return (fs::path(companyFolder) / text).string();
}

bool folderHasTable(const std::string& folder, const std::string& table) {
  auto db = openExisting(folder);
  return db && db->hasTable(table);
}

AccountingLink resolveLink(const std::string& aliasPath, const std::string& linkedCompany) {
  AccountingLink link;
  const std::string company = trim(linkedCompany);
  // A blank company or alias path gives the empty, unlinked link.
  if (company.empty() || aliasPath.empty()) return link;
  const std::string root = installationOf(aliasPath);
  const std::string companyFolder = companyFolderOf(root, company);
  if (!folderHasTable(sharedParameterFolderOf(root), "ParamAlt") ||
      !folderHasTable(companyFolder, "ParamAlt"))
    return link;
  link.root = root;
  link.companyFolder = companyFolder;
  // Only reading the parameters can throw here; root and companyFolder are already set, so a
  // failure still leaves a linked result with default mask and width.
  try {
    link.parameterFolder =
        ownParameters(root, company) ? companyFolder : sharedParameterFolderOf(root);
    readMaskAndWidth(link);
  } catch (const db::DbError&) {
    // If the throw came before the folder was chosen, the shared parameter folder is used.
    if (link.parameterFolder.empty()) link.parameterFolder = sharedParameterFolderOf(root);
  }
  return link;
}

std::string accountingAliasFile(const Session& session) {
  return session.aliasFile.empty() ? defaultAliasFile() : session.aliasFile;
}

namespace {

CodeList pickList(db::Database& db, const char* sql) {
  CodeList list;
  auto st = db.prepare(sql);
  while (st.step()) list.push_back(st.getText(0) + "=" + st.getText(1));
  return list;
}

void fillAccountingLists(const AccountingLink& link, int accountingYear, CodeLists& lists) {
  // Every list is cleared first, so an unlinked company or a failed read never keeps the lists of
  // a previously active company.
  for (auto& l : lists.accounting) l.clear();
  lists.costCentres.clear();
  lists.rules.clear();
  if (!link.linked()) return;
  try {
    if (auto params = openExisting(link.parameterFolder)) {
      // Codes "001" to "005" fill lists.accounting[0] to [4], and only when both KodTop and KodAlt
      // exist.
      for (int i = 0; i < 5; ++i) {
        char code[4];
        std::snprintf(code, sizeof code, "%03d", i + 1);
        if (params->hasTable("KodTop") && params->hasTable("KodAlt"))
          lists.accounting[i] = db::fillCodeList(*params, code);
      }
      if (params->hasTable("Kurallar"))
        lists.rules = pickList(*params, "SELECT Kodu, Aciklama FROM Kurallar ORDER BY Kodu, Ulas");
    }
    // Cost centres come from the year folder of the session's accounting year, not from the
    // parameter folder.
    if (auto year = openExisting(yearFolderOf(link.companyFolder, accountingYear)))
      if (year->hasTable("MasrafMerkezi"))
        lists.costCentres = pickList(
            *year, "SELECT Masraf_kodu, Aciklama FROM MasrafMerkezi ORDER BY Masraf_kodu, Ulas");
  } catch (const db::DbError&) {
    // optional lists: what was filled stays
  }
}

}  // namespace

void readAccountingLink(Session& session) {
  const auto alias = AliasStore(accountingAliasFile(session)).path(kAccountingAlias);
  // A missing alias becomes an empty path, which resolveLink turns into an empty link.
  session.accounting = resolveLink(alias.value_or(""), session.company.linkedAccounting);
  fillAccountingLists(session.accounting, session.values.accountingYear, session.codeLists);
}

std::optional<std::string> MuhasebeKlasoruAyarla(const AccountingLink& link, int year) {
  if (!link.linked()) return std::nullopt;
  const std::string folder = yearFolderOf(link.companyFolder, year);
  // A year folder without a HESAP table counts as an undefined year.
  if (!folderHasTable(folder, "HESAP")) return std::nullopt;
  return folder;
}

std::string yilTanimiYokMesaji(int year) {
  return "Muhasebeleştirme İşlemi Yapılacak Firma İçin " + std::to_string(year) +
         " Yılı Tanımlaması Bulunamadı!\rMuhasebeleştirme İşlemine Devam Edilemez.";
}

Result<std::unique_ptr<db::Database>> openYear(const AccountingLink& link, int year) {
  if (!link.linked())
    return Result<std::unique_ptr<db::Database>>::error(
        "Firma bir muhasebe firmasına bağlı değil (firma kartının Muhasebe Firması alanı ve "
        "ORVMUHROOT veri yolu).");
  const auto folder = MuhasebeKlasoruAyarla(link, year);
  if (!folder) return Result<std::unique_ptr<db::Database>>::error(yilTanimiYokMesaji(year));
  // The open itself can still fail; its error is passed through unchanged.
  return db::Database::open(*folder, db::Database::Mode::MustExist);
}

}  // namespace orv::accounting
