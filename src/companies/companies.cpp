// Company names, FIRMA rows and the lists of companies.
#include "companies/companies.h"

#include <charconv>
#include <filesystem>

#include "common/turkish.h"
#include "data/catalogue.h"
#include "data/data_root.h"
#include "data/server_folders.h"

namespace fs = std::filesystem;

namespace orv::companies {
namespace {

const db::TableDef& firmaTable() {
  // The table is looked up on the first call only and the pointer is kept for later calls.
  static const db::TableDef* t = db::findTable("FIRMA");
  return *t;
}

// Names are compared after Turkish upper-casing, so case differences do not matter.
bool sameUpper(const std::string& a, const std::string& b) { return trUpper(a) == trUpper(b); }

std::optional<std::string> normalLogical(const std::string& v) {
  const std::string u = trUpper(trim(v));
  // Turkish and English words are accepted, and so is a blank, which reads as "0"; any other text
  // gives nullopt, and set turns that into an error.
  if (u == "1" || u == "TRUE" || u == "EVET" || u == "E") return "1";
  if (u == "0" || u == "FALSE" || u == "HAYIR" || u == "H" || u.empty()) return "0";
  return std::nullopt;
}

std::optional<std::string> normalInteger(const std::string& v) {
  const std::string t = trim(v);
  // A blank integer stays blank ("") instead of becoming 0.
  if (t.empty()) return std::string();
  long long n = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  // Trailing characters, overflow and a leading "+" make from_chars fail or stop early, so the
  // value is refused; to_string turns "007" into "7".
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return std::to_string(n);
}

// The fiscal-year start is a month (blank: not set, read as January).
bool isMonth(const std::string& v) {
  // This gets the value after set has normalized it; a blank passes because it means the month is
  // not set.
  if (v.empty()) return true;
  const long long m = std::stoll(v);
  return m >= 1 && m <= 12;
}

std::string rootFolderName(const std::string& root) {
  if (db::isServerAddress(root)) return db::serverFolderName(root);
  fs::path r = fs::path(root).lexically_normal();
  // A trailing separator leaves an empty filename, so the parent names the folder: "/srv/DATA/"
  // gives "DATA".
  if (!r.has_filename()) r = r.parent_path();
  return r.filename().string();
}

}  // namespace

std::string companyFolder(const std::string& root, const std::string& name) {
  if (db::isServerAddress(root)) return db::companyFolderOf(root, name);
  fs::path r = fs::path(root).lexically_normal();
  if (!r.has_filename()) r = r.parent_path();  // "…/DATA/" names DATA too
  // The company folder sits beside the root folder: root "/srv/DATA" and name "F1" give "/srv/F1".
  return (r.parent_path() / name).string();
}

bool isCompanyNameChar(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

Status checkCompanyName(const std::string& root, const std::string& name) {
  if (trim(name).empty()) return Status::error("Firma Adı girilmeden kayıt yapılamaz...");
  if (sameUpper(name, kTemplateFolder)) return Status::error("Firma adı ORNEK olamaz...");
  if (sameUpper(name, kParameterFolder) || sameUpper(name, rootFolderName(root)))
    return Status::error("Firma adı " + trUpper(name) + " olamaz...");
  const std::u32string chars = toU32(name);
  // The length counts decoded characters, not UTF-8 bytes; a Turkish letter counts once but then
  // fails isCompanyNameChar.
  bool safe = chars.size() <= 8;
  for (char32_t c : chars) safe = safe && isCompanyNameChar(c);
  if (!safe)
    return Status::error(
        "Firma adı en çok 8 karakter olabilir; yalnız harf (A-Z), rakam ve \"_\" içerebilir.");
  return Status::ok();
}

std::string CompanyRow::get(std::string_view field) const {
  // Values are stored under the table's spelling (f->name), so any spelling that field() resolves
  // reaches the same entry; an unknown field gives "".
  const db::FieldDef* f = firmaTable().field(field);
  if (!f) return {};
  const auto it = values_.find(f->name);
  return it == values_.end() ? std::string() : it->second;
}

int CompanyRow::number(std::string_view field) const {
  const std::string v = get(field);
  int n = 0;
  // If the conversion fails, n stays 0, so a blank or non-numeric value reads as 0.
  std::from_chars(v.data(), v.data() + v.size(), n);
  return n;
}

Status CompanyRow::set(std::string_view field, const std::string& value) {
  const db::FieldDef* f = firmaTable().field(field);
  // The AutoInc field is refused here; its value lives in the ulas member and never in values_.
  if (!f || f->type == db::FieldType::AutoInc)
    return Status::error("FIRMA tablosunda değiştirilebilecek böyle bir alan yok: " +
                         std::string(field));
  std::optional<std::string> v = value;
  switch (f->type) {
    case db::FieldType::Logical: v = normalLogical(value); break;
    case db::FieldType::ShortInt:
    case db::FieldType::LongInt: v = normalInteger(value); break;
    case db::FieldType::Date:
      // A date is trimmed, parsed as yyyy-mm-dd and stored in its normalized ISO form; text that
      // does not parse clears v, which is reported below.
      if (!Date::fromIso(trim(value))) v.reset(); else v = Date::fromIso(trim(value))->iso();
      break;
    default: {
      // Text fields are only width-checked and are stored as given, blanks included.
      Status width = db::checkWidth(firmaTable(), f->name, value);
      if (!width) return width;
    }
  }
  // The month rule runs on the normalized value: " 3 " passes as "3", while "13" is refused.
  if (v && f->name == "MaliDonemBaslangici" && !isMonth(*v))
    return Status::error("MaliDonemBaslangici alanına 1 ile 12 arasında bir ay girilmelidir: " + value);
  // The error names the shape the field's type expects.
  if (!v) {
    const char* shape = f->type == db::FieldType::Date      ? "bir tarih (yyyy-aa-gg)"
                        : f->type == db::FieldType::Logical ? "0 ya da 1"
                                                            : "bir tam sayı";
    return Status::error(f->name + " alanına " + shape + " girilmelidir: " + value);
  }
  // The value is stored only after every check has passed, so a failed set keeps the field's
  // previous value.
  values_[f->name] = *v;
  return Status::ok();
}

CompanyRow newCompanyRow(const std::vector<std::string>& currencies) {
  CompanyRow row;
  auto code = [&](size_t i) {
    // From "TL=description" the code is "TL"; an entry without "=" is taken whole, and a missing
    // entry gives "".
    return i < currencies.size() ? currencies[i].substr(0, currencies[i].find('=')) : "";
  };
  // The Status results are not checked; each of these values fits its field's normalization.
  row.set("YerelPara", code(0));
  row.set("Doviz", code(1));
  row.set("HesapAyrac", "1");
  row.set("MaliDonemBaslangici", "1");
  row.set("CalismaGunleri", "1111100");
  for (const char* f : {"Goster", "OzelKullan", "Kurus1", "Kurus2"}) row.set(f, "0");
  return row;
}

namespace {

CompanyRow readRow(const db::Statement& st) {
  CompanyRow row;
  const auto& fields = firmaTable().fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    const int c = static_cast<int>(i);
    const auto& f = fields[i];
    if (f.type == db::FieldType::AutoInc) {
      // The AutoInc column goes into ulas, not into values_.
      row.ulas = st.getInt(c);
    } else if (f.type == db::FieldType::Logical) {
      // Logicals and dates are read even when the column is NULL, via getBool and getDate; other
      // NULL columns stay unset and read back as "".
      row.set(f.name, st.getBool(c) ? "1" : "0");
    } else if (f.type == db::FieldType::Date) {
      row.set(f.name, st.getDate(c).iso());
    } else if (!st.isNull(c)) {
      // Values pass through set, so they are normalized and width-checked like typed ones; a value
      // that fails is left out without notice.
      row.set(f.name, f.type == db::FieldType::Text ? st.getText(c)
                                                     : std::to_string(st.getInt(c)));
    }
  }
  return row;
}

std::string selectAll() {
  std::string sql = "SELECT ";
  const auto& fields = firmaTable().fields;
  for (size_t i = 0; i < fields.size(); ++i)
    sql += (i ? ", " : "") + db::quoteIdent(fields[i].name);
  return sql + " FROM FIRMA";
}

}  // namespace

Result<std::vector<CompanyRow>> listCompanies(db::Database& rootDb) {
  try {
    std::vector<CompanyRow> rows;
    // Rows come in Turkish collation order of Adi, with Ulas deciding ties.
    auto st = rootDb.prepare(selectAll() + " ORDER BY Adi COLLATE TR, Ulas");
    while (st.step()) rows.push_back(readRow(st));
    return rows;
  } catch (const db::DbError& e) {
    return Result<std::vector<CompanyRow>>::error("Firma bilgilerine erişilemiyor: " +
                                                  std::string(e.what()));
  }
}

Result<std::optional<CompanyRow>> findCompany(db::Database& rootDb, const std::string& name) {
  try {
    // Adi must match exactly; among duplicates the row with the smallest Ulas is taken.
    auto st = rootDb.prepare(selectAll() + " WHERE Adi = ? ORDER BY Ulas LIMIT 1");
    st.bind(1, name);
    if (st.step()) return std::optional<CompanyRow>(readRow(st));
    return std::optional<CompanyRow>();
  } catch (const db::DbError& e) {
    return Result<std::optional<CompanyRow>>::error("Firma bilgisine erişilemiyor... " +
                                                    std::string(e.what()));
  }
}

std::string CompanyChoice::entry() const {
  // For example, "F1=TITLE@LINK@3@0@", where linked holds the Yil field.
  return name + "=" + title + "@" + linked + "@" + std::to_string(aktif) + "@" +
         (goster ? "1" : "0") + "@";
}

namespace {
bool holdsParameterTables(const std::string& folder) {
  // existsIn is checked first, so MustExist is not tried on a folder without a database.
  if (!db::Database::existsIn(folder)) return false;
  auto opened = db::Database::open(folder, db::Database::Mode::MustExist);
  return opened && (*opened)->hasTable("paramalt");
}
}  // namespace

Result<std::vector<CompanyChoice>> choosableCompanies(db::Database& rootDb,
                                                      const std::string& root) {
  auto rows = listCompanies(rootDb);
  if (!rows) return rows.status();
  std::vector<CompanyChoice> out;
  for (const CompanyRow& r : *rows) {
    // Rows whose Goster flag is "1" are left out, and so are rows whose folder lacks the paramalt
    // table.
    if (r.flag("Goster") || !holdsParameterTables(companyFolder(root, r.name()))) continue;
    const int month = r.number("MaliDonemBaslangici");
    // goster is always false here; a month outside 1 to 12 (a blank reads as 0) becomes 1.
    out.push_back({r.ulas, r.name(), r.get("Unvan"), r.get("Yil"), r.number("Aktif"), false,
                   month >= 1 && month <= 12 ? month : 1});
  }
  return out;
}

int findChoice(const std::vector<CompanyChoice>& choices, const std::string& search) {
  const std::string key = trUpper(search);
  for (size_t i = 0; i < choices.size(); ++i)
    if (trUpper(choices[i].entry()).rfind(key, 0) == 0) return static_cast<int>(i);
  return -1;
}

}  // namespace orv::companies
