// Creating an accounting installation and listing its accounts and vouchers.
#include "accounting/installation.h"

#include <filesystem>
#include <algorithm>
#include <map>
#include <ostream>

#include "accounting/folders.h"
#include "accounting/numbering.h"
#include "common/codes.h"
#include "common/turkish.h"
#include "data/catalogue.h"
#include "data/csv_text.h"
#include "data/server_address.h"

namespace orv::accounting {
namespace fs = std::filesystem;

namespace {

// Only ASCII letters, digits and _ pass, so a company name with any non-ASCII letter is refused.
bool nameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Checks the request before any folder is touched. The company name must be 1 to 30 name
// characters, and the year must fall between 1900 and 2200 inclusive. For a server address,
// trailing slashes are trimmed and the address is parsed. If the folder is nothing more than the
// connection itself, it is refused: "X/" trims to "X", which equals its connection, while
// "X/Muhasebe" passes.
Status checkRequest(const KurulumIstegi& r) {
  if (r.company.empty() || r.company.size() > 30 ||
      !std::all_of(r.company.begin(), r.company.end(), nameChar))
    return Status::error("Muhasebe firma adı 1 ile 30 arası harf, rakam veya _ olmalıdır: " + r.company);
  if (r.year < 1900 || r.year > 2200) return Status::error("Geçersiz muhasebe yılı: " + std::to_string(r.year));
  if (r.folder.empty()) return Status::error("Muhasebe klasörü belirtilmedi.");
  if (db::isServerAddress(r.folder)) {
    // The database's own address is the data root's folder DATA, whose name Data would meet.
    std::string folder = r.folder;
    while (folder.ends_with('/')) folder.pop_back();
    const auto address = db::parseServerAddress(folder);
    if (!address) return Status::error("Veritabanı sunucusu adresi anlaşılamadı: " + r.folder);
    if (address->connection == folder)
      return Status::error("Muhasebe klasörü sunucuda veritabanının altında bir klasör olmalıdır (" + folder +
                           "/Muhasebe gibi): " + r.folder);
  }
  return Status::ok();
}

// A folder on a server is a schema, which opening it makes; never a local directory.
Result<std::unique_ptr<db::Database>> openFolder(const std::string& folder, db::FolderKind kind) {
  std::error_code ec;
  // A local path gets its directories made first, and a failure there is returned before anything
  // is opened; a server address skips this step.
  if (!db::isServerAddress(folder)) fs::create_directories(folder, ec);
  if (ec) return Result<std::unique_ptr<db::Database>>::error("Klasör yaratılamadı: " + folder + " (" + ec.message() + ")");
  auto db = db::Database::open(folder);
  // Tables are made only when the open succeeded; the Result is returned either way, so the caller
  // sees an open failure as it came.
  if (db) db::createTables(**db, kind);
  return db;
}

// True when the query yields at least one row for the key bound as ?1.
bool exists(db::Database& db, const char* sql, const std::string& key) {
  auto st = db.prepare(sql);
  st.bind(1, key);
  return st.step();
}

void ensureParam(db::Database& params, const char* title, const std::string& value) {
  // An existing title keeps its value, so running an installation again changes no parameter
  // already set.
  if (exists(params, "SELECT 1 FROM ParamAlt WHERE BASLIK = ?1", title)) return;
  params.prepare("INSERT INTO ParamAlt (BASLIK, DEGER1) VALUES (?1, ?2)").bind(1, title).bind(2, value).run();
}

void fillParameters(db::Database& params) {
  // Both parameter rows are written in one transaction.
  db::Transaction tx(params);
  ensureParam(params, kAccountMaskTitle, kDefaultAccountMask);
  ensureParam(params, kVoucherWidthTitle, std::to_string(kDefaultVoucherWidth));
  tx.commit();
}

void fillYear(db::Database& year, const std::vector<HesapTanimi>& accounts, const std::string& mask) {
  db::Transaction tx(year);
  auto count = year.prepare("SELECT COUNT(*) FROM FirmaSabitleri");
  count.step();
  // The voucher-number scheme row is seeded only in an empty table, and the counter is made only
  // when missing, so a second run adds neither again.
  if (count.getInt(0) == 0)  // scheme 1: the last voucher number + 1
    year.exec("INSERT INTO FirmaSabitleri (FisNo_Maskesi, FisNo_Baslangic) VALUES ('1', NULL)");
  if (!exists(year, "SELECT 1 FROM SAYACLAR WHERE ALAN = ?1", kVoucherCounter)) createCounter(year, kVoucherCounter);
  addAccounts(year, accounts, mask);
  tx.commit();
}

// Folders are made in order: data, shared parameters, company, then year. The first failure
// returns at once, and the folders made before it stay as they are. The FIRMA row is inserted
// before resolveLink reads the account mask from the same data folder.
Status create(const KurulumIstegi& r) {
  auto data = openFolder(dataFolderOf(r.folder), db::FolderKind::AccountingData);
  if (!data) return data.status();
  if (!exists(**data, "SELECT 1 FROM FIRMA WHERE Adi = ?1", r.company))
    (*data)->prepare("INSERT INTO FIRMA (Adi, OzelKullan) VALUES (?1, 0)").bind(1, r.company).run();
  auto shared = openFolder(sharedParameterFolderOf(r.folder), db::FolderKind::AccountingParameter);
  if (!shared) return shared.status();
  fillParameters(**shared);
  const std::string companyFolder = companyFolderOf(r.folder, r.company);
  auto company = openFolder(companyFolder, db::FolderKind::AccountingParameter);
  if (!company) return company.status();
  fillParameters(**company);
  auto year = openFolder(yearFolderOf(companyFolder, r.year), db::FolderKind::AccountingYear);
  if (!year) return year.status();
  fillYear(**year, r.accounts, resolveLink(dataFolderOf(r.folder), r.company).accountMask);
  return Status::ok();
}

// Cumulative lengths of the mask's groups: "999.99.999" gives 3, 5, 8.
std::vector<size_t> groupEnds(const std::string& mask) {
  std::vector<size_t> ends;
  size_t length = 0;
  // Counts code points rather than bytes. Runs of separators push no repeated end, so "99..9"
  // gives 2, 3.
  for (char32_t c : toU32(mask)) {
    if (c == U'.' || c == U'-' || c == U'/' || c == U' ' || c == U',') {
      if (length && (ends.empty() || ends.back() != length)) ends.push_back(length);
    } else {
      ++length;
    }
  }
  if (length && (ends.empty() || ends.back() != length)) ends.push_back(length);
  return ends;
}

}  // namespace

Result<std::vector<HesapTanimi>> readAccountsCsv(const std::string& path) {
  using R = Result<std::vector<HesapTanimi>>;
  auto reader = csv::Reader::open(path);
  if (!reader) return reader.status();
  const auto& head = (*reader)->header().fields;
  auto column = [&](const char* name) {
    for (size_t i = 0; i < head.size(); ++i)
      if (trUpper(trim(head[i])) == trUpper(name)) return static_cast<int>(i);
    return -1;
  };
  const int no = column("Hesap_No"), name = column("Hesap_Adi");
  if (no < 0 || name < 0) return R::error("Hesap dosyasının başlığı Hesap_No,Hesap_Adi olmalıdır.");
  const db::TableDef& hesap = *db::findTable("HESAP", db::FolderKind::AccountingYear);
  std::vector<HesapTanimi> out;
  csv::Record rec;
  for (;;) {
    auto more = (*reader)->next(rec);
    if (!more) return more.status();
    if (!*more) break;
    // The first bad record ends the whole read with its message, so no partial list is returned.
    if (auto problem = csv::fieldCountProblem(rec, (*reader)->header(), (*reader)->separator()))
      return R::error(*problem);
    const auto field = [&](int c) { return trim(rec.fields[c]); };
    HesapTanimi h{stripCode(field(no), 0), field(name)};
    if (h.hesapNo.empty()) return R::error(csv::fieldError(rec.line, "Hesap_No", "boş olamaz"));
    for (auto [f, v] : {std::pair{"Hesap_No", &h.hesapNo}, {"Hesap_Adi", &h.hesapAdi}}) {
      if (auto problem = csv::textProblem(*v, false))
        return R::error(csv::fieldError(rec.line, f, *problem, *v));
      // Each field is checked against the width of the HESAP column it will be written to.
      if (Status s = db::checkWidth(hesap, f, *v); !s)
        return R::error("Satır " + std::to_string(rec.line) + ": " + s.message());
    }
    out.push_back(std::move(h));
  }
  // A file with a header but no records is refused.
  if (out.empty()) return R::error("Hesap dosyası boş: " + path);
  return out;
}

// Gives the longest group prefix strictly shorter than the account, since the ends ascend and the
// last match wins. With mask "999.99.999", account "12034" gives "120". Account "120" gives "",
// marking a top-level account.
std::string parentAccount(const std::string& account, const std::string& mask) {
  std::string parent;
  for (size_t end : groupEnds(mask))
    if (end < account.size()) parent = account.substr(0, end);
  return parent;
}

void addAccounts(db::Database& year, const std::vector<HesapTanimi>& accounts, const std::string& mask) {
  // Ancestors absent from the input get their own code as name; emplace never overwrites a given
  // name.
  std::map<std::string, std::string> names;  // every account with its missing ancestors
  for (const auto& a : accounts) {
    names[a.hesapNo] = a.hesapAdi;
    for (std::string p = parentAccount(a.hesapNo, mask); !p.empty(); p = parentAccount(p, mask))
      names.emplace(p, p);
  }
  auto insert = year.prepare(
      "INSERT INTO HESAP (Hesap_No, Root_Hesap, Hesap_Adi, AltKontrol, Duzey) VALUES (?1, ?2, ?3, ?4, ?5)");
  auto parentFlag = year.prepare("UPDATE HESAP SET AltKontrol = '1' WHERE Hesap_No = ?1");
  // std::map sorts a prefix before its extensions, so each parent is inserted before its children
  // and exists when they flag it.
  for (const auto& [no, name] : names) {  // parents sort before their children
    const std::string parent = parentAccount(no, mask);
    // The parent is flagged even when this account already exists, which also covers parents
    // stored by an earlier run.
    if (!parent.empty()) parentFlag.bind(1, parent).run();
    if (exists(year, "SELECT 1 FROM HESAP WHERE Hesap_No = ?1", no)) continue;
    int level = 1;
    // The level is one plus the number of ancestors: "12034" under "120" gets level 2.
    for (std::string p = parent; !p.empty(); p = parentAccount(p, mask)) ++level;
    // Children are looked for only among this batch's names; a flag from an existing child comes
    // from the update above.
    const bool hasChildren = std::any_of(names.begin(), names.end(), [&](const auto& other) {
      return parentAccount(other.first, mask) == no;
    });
    insert.bind(1, no).bind(2, parent).bind(3, name).bind(4, hasChildren ? "1" : "").bind(5, level).run();
  }
}

Status createAccountingCompany(const KurulumIstegi& r) {
  if (Status s = checkRequest(r); !s) return s;
  try {
    return create(r);
  } catch (const db::DbError& e) {
    return Status::error(std::string("Muhasebe dosyaları yaratılamadı: ") + e.what());
  }
}

void writeAccountsCsv(db::Database& year, std::ostream& out) {
  // The export has 32 columns in all: 8 fixed ones, then monthly debit AyB1–12 and credit AyA1–12.
  std::vector<std::string> columns = {"Hesap_No", "Root_Hesap", "Hesap_Adi", "AltKontrol", "Duzey", "Doviz",
                                      "ToplamBorc", "ToplamAlacak"};
  for (const char* p : {"AyB", "AyA"})
    for (int m = 1; m <= 12; ++m) columns.push_back(p + std::to_string(m));
  csv::Writer writer(out, /*excel=*/false);
  writer.record(columns);
  std::string sql = "SELECT ";
  // Column names are quoted as identifiers, since the list is built from names rather than written
  // out by hand.
  for (size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + db::quoteIdent(columns[i]);
  auto st = year.prepare(sql + " FROM HESAP ORDER BY Hesap_No");
  while (st.step()) {
    std::vector<std::string> row;
    for (size_t i = 0; i < columns.size(); ++i)
      row.push_back(i < 6 ? st.getText(static_cast<int>(i)) : csv::formatNumber(st.getDouble(static_cast<int>(i))));
    writer.record(row);
  }
}

void writeVouchersCsv(db::Database& year, std::ostream& out) {
  csv::Writer writer(out, /*excel=*/false);
  writer.record({"FisNo", "YevmiyeNo", "Fis_Cinsi", "Tarih", "Toplam_Borc", "Toplam_Alacak", "SiraNo",
                         "Hesap_No", "Aciklama", "B_A", "FisTutari", "Doviz", "DovizKuru", "DovizTutari"});
  auto st = year.prepare(
      "SELECT T.FisNo, T.YevmiyeNo, T.Fis_Cinsi, T.Tarih, T.Toplam_Borc, T.Toplam_Alacak, A.SiraNo, "
      "A.Hesap_No, A.Aciklama, A.B_A, A.FisTutari, A.Doviz, A.DovizKuru, A.DovizTutari "
      "FROM FisTop T LEFT JOIN FisAlt A ON A.UlasFisTop = T.Ulas ORDER BY T.YevmiyeNo, T.Ulas, A.Ulas");
  while (st.step()) {
    writer.record({st.getText(0), st.getText(1), st.getText(2), csv::formatDate(st.getDate(3)),
                           csv::formatNumber(st.getDouble(4)), csv::formatNumber(st.getDouble(5)),
                           st.getText(6), st.getText(7), st.getText(8), st.getText(9),
                           csv::formatNumber(st.getDouble(10)), st.getText(11),
                           csv::formatNumber(st.getDouble(12)), csv::formatNumber(st.getDouble(13))});
  }
}

}  // namespace orv::accounting
