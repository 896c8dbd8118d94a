// Parameter store: read, ensure, store, the load of the system values and the printer choice.
#include "data/parameters.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>

#include "common/turkish.h"
#include "data/rows.h"

namespace orv::db {
namespace {

// The catalogue definition used to read, check, insert and update paramalt rows.
const TableDef& paramalt() { return table("paramalt"); }

std::string below(const std::string& root, const std::string& sub) {
  return (std::filesystem::path(root) / sub).string();
}

// Trims the text and drops one leading '+', which from_chars does not accept. The whole rest must
// be a number: " +42 " gives 42, while "4x", "" and values outside long long give nullopt.
std::optional<long long> toInteger(const std::string& text) {
  std::string t = trim(text);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  long long v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

// A number written with the decimal separator of the parameters (or a point).
std::optional<double> toFloat(const std::string& text, char decimalSeparator) {
  // Turns every decimal separator into '.' before parsing. With ',' as the separator, "12,5" gives
  // 12.5. from_chars also accepts forms such as "inf", which checkParameterValue rejects.
  std::string t = trim(text);
  for (char& c : t)
    if (c == decimalSeparator) c = '.';
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

// Text that does not parse as a whole integer gives the fallback.
int intOr(const std::string& text, int fallback) {
  const auto v = toInteger(text);
  return v ? static_cast<int>(*v) : fallback;
}

// Only 0..255 is kept; "300", "-1" or "x" give the fallback.
int byteOr(const std::string& text, int fallback) {
  const auto v = toInteger(text);
  return v && *v >= 0 && *v <= 255 ? static_cast<int>(*v) : fallback;
}

// First character of a separator parameter (ASCII only: the formatters work on bytes).
char separator(const std::string& text, char whenEmpty) {
  // An empty text, or a first byte of 0x80 or above (a UTF-8 lead byte), gives whenEmpty.
  if (text.empty()) return whenEmpty;
  const unsigned char c = static_cast<unsigned char>(text[0]);
  return c < 0x80 ? static_cast<char>(c) : whenEmpty;
}

// Reads the parameters in load order; `read` gives the stored value or the default.
class Loader {
 public:
  // Row numbers count from 1 in the order of systemParameters, so text(n) reads the n-th
  // definition's stored value, or its default when no row has that title.
  Loader(Database& db, Prompter& p, const std::string& home) : db_(db), prompter_(p), defs_(systemParameters(home)) {}

  std::string text(int row) { return readParameter(db_, defs_[row - 1].title, defs_[row - 1].defaultValue); }
  const ParameterDef& def(int row) const { return defs_[row - 1]; }
  const std::vector<ParameterDef>& defs() const { return defs_; }

  // A stored value that does not parse brings a warning and the default, which is parsed with '.'.
  // For example, a KDV rate stored as "abc" is loaded as 18.
  double number(int row, char decimalSeparator) {
    const std::string value = text(row);
    if (const auto v = toFloat(value, decimalSeparator)) return *v;
    const ParameterDef& d = def(row);
    prompter_.message(MessageKind::Warning,
                      "\"" + d.title + "\" parametresinin değeri (" + value +
                          ") sayı değil; varsayılan değer " + d.defaultValue + " kullanılıyor.");
    return *toFloat(d.defaultValue, '.');
  }

 private:
  Database& db_;
  Prompter& prompter_;
  std::vector<ParameterDef> defs_;
};

// The row numbers are positions in systemParameters, and the literal fallbacks apply when a stored
// text does not parse. The decimal separator (row 6) is read before rows 26 and 27, which are
// parsed with it.
void readIntoValues(Loader& l, SistemDegerleri& v) {
  v.programPath = l.text(1);
  v.tempPath = l.text(2);
  v.formPath = l.text(3);
  v.excelPath = l.text(4);
  v.thousandSeparator = separator(l.text(5), ',');
  v.decimalSeparator = separator(l.text(6), ' ');
  v.dateSeparator = separator(l.text(7), ' ');
  v.hostAddress = l.text(8);
  v.hostPort = l.text(9);
  v.linesPerPage = intOr(l.text(10), 60);
  v.voucherLinesPerPage = intOr(l.text(11), 60);
  v.linesPerLandscapePage = intOr(l.text(12), 40);
  v.blankLinesBetweenPages = intOr(l.text(13), 6);
  v.previewForms = intOr(l.text(14), 0) == 1;
  v.turkishLetters = byteOr(l.text(15), 0);
  v.lineThickness = byteOr(l.text(16), 2);
  v.roundingKind = intOr(l.text(17), 0);
  // 18 ("Yuvarlama Değeri") is only ensured: the parameter screen shows it.
  v.graphicLeftMargin = intOr(l.text(19), 0);
  v.graphicResolutionX = intOr(l.text(20), 300);
  v.graphicResolutionY = intOr(l.text(21), 300);
  v.assetCodeMask = l.text(22);
  v.accountingYear = intOr(l.text(23), 2002);
  v.depreciationYear = intOr(l.text(24), 2002);
  v.recordBufferLimit = intOr(l.text(25), 100);
  v.generalVatRate = l.number(26, v.decimalSeparator);
  v.traceValue = l.number(27, v.decimalSeparator);
  v.cardLayout = byteOr(l.text(28), 1);
  v.subUnitName = l.text(29);
}

Status storeFolders(Database& db, const SistemDegerleri& v) {
  // Writes the four folder paths of values into the store under their titles, stopping at the
  // first failing store.
  const std::pair<const char*, const std::string*> folders[] = {
      {kDataPathTitle, &v.companyFolder},
      {kCompanyParameterPathTitle, &v.parameterFolder},
      {kRootPathTitle, &v.rootFolder},
      {kSharedParameterPathTitle, &v.sharedParameterFolder}};
  for (const auto& [title, path] : folders)
    if (Status s = storeParameter(db, title, *path); !s) return s;
  return Status::ok();
}

// Whole ";"-separated names: "ALI" does not match "HALI;", "0" stands for every user.
bool assignmentCovers(const std::string& names, const std::string& upperUser) {
  // Each ';'-separated name is trimmed and upper-cased with trUpper before comparing. "ALI; veli"
  // covers user "VELI". An empty user is covered only by "0".
  for (const std::string& n : split(names, ';')) {
    const std::string name = trim(n);
    if (name == "0" || (!upperUser.empty() && trUpper(name) == upperUser)) return true;
  }
  return false;
}

std::optional<Row> printerByCode(Database& db, const std::string& code) {
  // COALESCE lets a NULL Kod match an empty code. The first row by rowid is taken.
  Statement st = db.prepare(
      "SELECT * FROM paramalt WHERE UlasParamTop = ?1 AND COALESCE(Kod,'') = COALESCE(?2,'') "
      "ORDER BY rowid LIMIT 1");
  st.bind(1, kGroupPrinters).bind(2, code);
  if (!st.step()) return std::nullopt;
  return readRow(st, &paramalt());
}

std::optional<Row> assignedPrinter(Database& db, const std::string& userName) {
  const std::string upperUser = trUpper(trim(userName));
  // SQLite's LIKE ignores ASCII case, so the rfind check keeps only titles that start with an
  // upper-case "Y:". Rows are tried by title. The first one that covers the user and whose code
  // (up to 10 characters after "Y:") names an existing printer wins; a covering row naming a
  // missing printer is passed over.
  Statement st = db.prepare(
      "SELECT Baslik, Deger1 FROM paramalt WHERE UlasParamTop = ?1 AND Baslik LIKE 'Y:%' "
      "ORDER BY Baslik, rowid");
  st.bind(1, kGroupPrinterUsers);
  while (st.step()) {
    const std::string title = st.getText(0);
    if (title.rfind("Y:", 0) != 0 || !assignmentCovers(st.getText(1), upperUser)) continue;
    if (auto row = printerByCode(db, leftChars(title.substr(2), 10))) return row;
  }
  return std::nullopt;
}

std::optional<Row> currentPrinter(Database& db) {
  // Takes the first printer row by title whose Deger1 starts with '1'.
  Statement st = db.prepare(
      "SELECT * FROM paramalt WHERE UlasParamTop = ?1 AND substr(Deger1, 1, 1) = '1' "
      "ORDER BY Baslik, rowid LIMIT 1");
  st.bind(1, kGroupPrinters);
  if (!st.step()) return std::nullopt;
  return readRow(st, &paramalt());
}

enum class ValueKind { Text, Integer, Byte, Year, Number };

// Needs an exact title match; any title not listed is Text and is not checked.
ValueKind valueKindOf(std::string_view title) {
  static const std::pair<const char*, ValueKind> kinds[] = {
      {"Bir Sayfada Yazılacak Satır", ValueKind::Integer},
      {"Fiş Dökümünde Bir Sayfada Yazılacak Satır", ValueKind::Integer},
      {"Yatay Sayfada Yazılacak Satır", ValueKind::Integer},
      {"İki Sayfa Arasındaki Boş Satır", ValueKind::Integer},
      {"Form Basımlarında Ön İzleme Olsun", ValueKind::Integer},
      {"Çıktılarda Türkçe Harf Basılsın", ValueKind::Byte},
      {"Çizgi Kalınlığı", ValueKind::Byte},
      {"Yuvarlama Şekli (0:Yok, 1:Üste, 2:Alta Tamamla)", ValueKind::Integer},
      {"Yuvarlama Değeri", ValueKind::Number},
      {"Grafik Çıktı Sayfa Sol Başlangıç Marjı", ValueKind::Integer},
      {"Grafik Yatay (X) Çözünürlüğü", ValueKind::Integer},
      {"Grafik Düşey (Y) Çözünürlüğü", ValueKind::Integer},
      {"Muhasebe Firması Aktif Yılı", ValueKind::Year},
      {"Amortisman Hesaplama Aktif Yılı", ValueKind::Year},
      {"Dosya Tampon Kayıt Sınırı", ValueKind::Integer},
      {"Genel KDV Oranı", ValueKind::Number},
      {"Amortisman Hesabında Kullanılacak İz Değeri", ValueKind::Number},
      {"Sabit Kıymet Bilgileri Kart Düzeninde Görüntülensin (1/0)", ValueKind::Byte}};
  for (const auto& [t, kind] : kinds)
    if (title == t) return kind;
  return ValueKind::Text;
}

bool inRange(const std::optional<long long>& v, long long low, long long high) {
  return v && *v >= low && *v <= high;
}

}  // namespace

Status checkParameterValue(std::string_view title, std::string_view value, char decimalSeparator) {
  const std::string v(value);
  const char* shape = nullptr;
  switch (valueKindOf(title)) {
    case ValueKind::Text: return Status::ok();
    case ValueKind::Integer:
      // The range check is what makes a long long outside int fail here.
      if (!inRange(toInteger(v), INT_MIN, INT_MAX)) shape = "bir tam sayı";
      break;
    case ValueKind::Byte:
      if (!inRange(toInteger(v), 0, 255)) shape = "0 ile 255 arasında bir tam sayı";
      break;
    case ValueKind::Year:
      if (!inRange(toInteger(v), 1900, 2500)) shape = "1900 ile 2500 arasında bir yıl";
      break;
    case ValueKind::Number: {
      // Tries the stored decimal separator first, then '.', and rejects infinite and NaN results.
      // Integer, Byte and Year need whole integers in their ranges, so "300" for "Çizgi Kalınlığı"
      // or "1899" for a year is refused.
      auto n = toFloat(v, decimalSeparator);
      if (!n) n = toFloat(v, '.');
      if (!n || !std::isfinite(*n)) shape = "bir sayı";
      break;
    }
  }
  if (!shape) return Status::ok();
  return Status::error("\"" + std::string(title) + "\" parametresine " + shape +
                       " girilmelidir: " + v);
}

// The label group is given by its number 7 rather than by a named constant.
std::vector<ParameterGroup> standardGroups() {
  return {{kGroupGeneral, "Genel Parametreler"},
          {kGroupPrinters, kPrinterGroupTitle},
          {kGroupHost, "Ana Makina Tanımları"},
          {kGroupCurrency, "Döviz Parametreleri"},
          {7, kLabelGroupTitle},
          {kGroupPrinterUsers, "Yazıcı Kullanıcıları"}};
}

std::vector<ParameterDef> systemParameters(const std::string& home) {
  // Each entry is a title, group, code and default. The order is the load order and gives Loader's
  // row numbers, so inserting an entry shifts every number read in readIntoValues. The path
  // defaults lie under home/Demirbas.
  const std::string program = below(home, "Demirbas");
  return {
      {"Program Path", 1, "001", program},
      {"Temp Path", 1, "002", below(program, "Usr")},
      {"Form Path", 1, "003", below(program, "Formlar")},
      {"Excel Dosyaları Path", 1, "004", below(program, "Xls")},
      {"Sayı Basamak Gruplandırma Simgesi", 1, "005", ","},
      {"Sayı Ondalık Simgesi", 1, "006", "."},
      {"Tarih Ayıracı", 1, "007", "\\"},
      {"Ana Makina IP Adresi", 3, "314", "127.0.0.1"},
      {"Ana Makina Port Adresi", 3, "315", "Telnet"},
      {"Bir Sayfada Yazılacak Satır", 1, "010", "60"},
      {"Fiş Dökümünde Bir Sayfada Yazılacak Satır", 1, "028", "60"},
      {"Yatay Sayfada Yazılacak Satır", 1, "012", "40"},
      {"İki Sayfa Arasındaki Boş Satır", 1, "013", "6"},
      {"Form Basımlarında Ön İzleme Olsun", 1, "014", "0"},
      {"Çıktılarda Türkçe Harf Basılsın", 1, "015", "1"},
      {"Çizgi Kalınlığı", 1, "016", "2"},
      {"Yuvarlama Şekli (0:Yok, 1:Üste, 2:Alta Tamamla)", 1, "029", "0"},
      {"Yuvarlama Değeri", 1, "030", "1"},
      {"Grafik Çıktı Sayfa Sol Başlangıç Marjı", 1, "019", "0"},
      {"Grafik Yatay (X) Çözünürlüğü", 1, "020", "300"},
      {"Grafik Düşey (Y) Çözünürlüğü", 1, "021", "300"},
      {"Genel Sabit Kıymetler Giriş Maskesi", 1, "022", "999.999.999"},
      {"Muhasebe Firması Aktif Yılı", 1, "023", "2002"},
      {"Amortisman Hesaplama Aktif Yılı", 1, "024", "2002"},
      {"Dosya Tampon Kayıt Sınırı", 1, "025", "100"},
      {"Genel KDV Oranı", 1, "026", "18"},
      {"Amortisman Hesabında Kullanılacak İz Değeri", 1, "027", "1"},
      {"Sabit Kıymet Bilgileri Kart Düzeninde Görüntülensin (1/0)", 1, "031", "1"},
      {"Yerel Para Alt Birim Sembolü", 6, "004", "Kr"},
  };
}

std::optional<ParameterDef> findSystemParameter(std::string_view title, const std::string& home) {
  // Builds the whole list on each call and matches titles exactly.
  for (auto& d : systemParameters(home))
    if (d.title == title) return d;
  return std::nullopt;
}

std::string readParameter(Database& db, std::string_view title, std::string_view defaultValue) {
  // With duplicate titles, the row with the lowest rowid is read.
  Statement st = db.prepare("SELECT Deger1 FROM paramalt WHERE Baslik = ?1 ORDER BY rowid LIMIT 1");
  st.bind(1, title);
  return st.step() ? st.getText(0) : std::string(defaultValue);
}

bool parameterExists(Database& db, std::string_view title) {
  Statement st = db.prepare("SELECT 1 FROM paramalt WHERE Baslik = ?1 LIMIT 1");
  st.bind(1, title);
  return st.step();
}

bool isDefinitionRow(Database& db, std::string_view title) {
  // True when the title sits in the printer or printer-user group, or in a group whose paramtop
  // title is the label group's. The LEFT JOIN keeps rows whose group has no paramtop row, so those
  // are still found by group number.
  Statement st = db.prepare(
      "SELECT 1 FROM paramalt a LEFT JOIN paramtop t ON t.ULAS = a.UlasParamTop WHERE a.Baslik = ?1 "
      "AND (a.UlasParamTop IN (?2, ?3) OR t.BASLIK = ?4) LIMIT 1");
  st.bind(1, title).bind(2, kGroupPrinters).bind(3, kGroupPrinterUsers).bind(4, kLabelGroupTitle);
  return st.step();
}

Status ensureParameter(Database& db, std::string_view title, std::string_view defaultValue, int group,
                       std::string_view code) {
  // An existing row with the title is left as it is, whatever its group, code or value.
  if (parameterExists(db, title)) return Status::ok();
  auto r = insertRow(db, paramalt(),
                     Row{{"UlasParamTop", static_cast<long long>(group)},
                         {"Kod", std::string(code)},
                         {"Baslik", std::string(title)},
                         {"Deger1", std::string(defaultValue)}});
  return r.status();
}

Status storeParameter(Database& db, std::string_view title, std::string_view value) {
  // Checks come before any write: a non-empty title, the row against the catalogue, then the
  // value's shape using the decimal separator currently stored. An existing title updates every
  // row with that title; otherwise one row is inserted.
  if (title.empty()) return Status::error("Parametre başlığı boş olamaz.");
  const Row values{{"Baslik", std::string(title)}, {"Deger1", std::string(value)}};
  if (Status s = checkRow(paramalt(), values); !s) return s;
  const char decimal = separator(readParameter(db, "Sayı Ondalık Simgesi", "."), ' ');
  if (Status s = checkParameterValue(title, value, decimal); !s) return s;
  if (parameterExists(db, title)) {
    auto r = updateRows(db, paramalt(), Row{{"Baslik", std::string(title)}}, Row{{"Deger1", std::string(value)}});
    return r.status();
  }
  return insertRow(db, paramalt(), values).status();
}

Status loadParameters(Database& db, const std::string& userName, SistemDegerleri& values,
                      PrinterDefinition& printer, Prompter& prompter, const std::string& home) {
  try {
    // Everything runs in one transaction. The caller's values and printer are replaced only after
    // the commit, so an early return or a DbError leaves both as they were.
    Transaction tx(db);
    Loader loader(db, prompter, home);
    if (Status s = storeFolders(db, values); !s) return s;
    for (const auto& d : loader.defs())
      if (Status s = ensureParameter(db, d.title, d.defaultValue, d.group, d.code); !s) return s;
    SistemDegerleri loaded = values;
    readIntoValues(loader, loaded);
    PrinterDefinition chosen = printer;
    selectPrinter(db, userName, chosen);
    tx.commit();
    values = std::move(loaded);
    printer = std::move(chosen);
    return Status::ok();
  } catch (const DbError& e) {
    return Status::error(std::string("Parametreler okunamadı: ") + e.what());
  }
}

void selectPrinter(Database& db, const std::string& userName, PrinterDefinition& printer) {
  // A printer assigned to the user comes first, then the current printer. When neither exists,
  // printer stays unchanged.
  auto row = assignedPrinter(db, userName);
  if (!row) row = currentPrinter(db);
  if (row) printer = decodePrinterRow(row->getText("Deger1"), row->getText("Deger2"));
}

std::string decodeControlItem(std::string_view item) {
  std::string bytes;
  // The text after the last ';' is ignored, and the parts before it that are integers 1..255
  // become bytes. "10;13;" gives bytes 10 and 13, "10;13" gives only 10, and an item with no ';'
  // gives nothing.
  const size_t last = item.rfind(';');
  if (last == std::string_view::npos) return bytes;
  for (const std::string& part : split(item.substr(0, last), ';')) {
    const auto v = toInteger(part);
    if (v && *v > 0 && *v <= 255) bytes += static_cast<char>(static_cast<unsigned char>(*v));
  }
  return bytes;
}

PrinterDefinition decodePrinterRow(std::string_view deger1, std::string_view deger2) {
  PrinterDefinition p;
  // In Deger1, after the flag character, items 1 to 9 go to codes 0..8 and item 0 is skipped. In
  // Deger2, items 0 to 10 go to codes 9..19, and item 11 is the printer name. Missing items leave
  // their codes empty.
  const auto first = split(deger1.empty() ? deger1 : deger1.substr(1), '@');  // flag skipped
  const auto second = split(deger2, '@');
  for (size_t i = 0; i < 9; ++i)
    if (i + 1 < first.size()) p.codes[i] = decodeControlItem(first[i + 1]);
  for (size_t i = 0; i < 11; ++i)
    if (i < second.size()) p.codes[9 + i] = decodeControlItem(second[i]);
  if (second.size() > 11) {
    p.printerName = second[11];
    const std::string& n = p.printerName;
    // Or-ing with 0x20 lower-cases ASCII letters, so " on " and " ON " both match. For example,
    // "Laser on LPT1:" becomes "Laser".
    for (size_t i = 0; i + 4 <= n.size(); ++i)
      if (n[i] == ' ' && (n[i + 1] | 0x20) == 'o' && (n[i + 2] | 0x20) == 'n' && n[i + 3] == ' ') {
        p.printerName = n.substr(0, i);  // a port suffix ("... on LPT1:") goes
        break;
      }
  }
  return p;
}

}  // namespace orv::db
