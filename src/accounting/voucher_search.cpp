// Voucher search and preview over FisTop and FisAlt of an accounting year.
#include "accounting/voucher_search.h"

#include "accounting/accounts.h"
#include "accounting/numbering.h"
#include "common/money.h"
#include "common/text_helpers.h"
#include "common/turkish.h"

namespace orv::accounting {

namespace {

// readHeader reads the columns by position in this order, from 0 Ulas to 18 Yazildi. The text ends
// with a space so a WHERE or ORDER BY clause can follow it directly.
constexpr const char* kHeaderColumns =
    "SELECT Ulas, Fis_Cinsi, FisNo, BelgeNo, \"User\", YevmiyeNo, Tarih, Toplam_Borc, Toplam_Alacak, "
    "Aciklama1, Aciklama2, Aciklama3, Aciklama4, Kod1, Kod2, Kod3, Kod4, Onay, Yazildi FROM FisTop ";

FisOzeti readHeader(const db::Statement& st) {
  FisOzeti f;
  f.ulas = st.getInt(0);
  f.fisCinsi = st.getText(1);
  f.fisNo = st.getText(2);
  f.belgeNo = st.getText(3);
  f.user = st.getText(4);
  f.yevmiyeNo = st.getInt(5);
  f.tarih = st.getDate(6);
  f.toplamBorc = st.getDouble(7);
  f.toplamAlacak = st.getDouble(8);
  // Aciklama1 to Aciklama4 are columns 9 to 12 and Kod1 to Kod4 are columns 13 to 16, so one loop
  // reads both.
  for (int i = 0; i < 4; ++i) {
    f.aciklama[i] = st.getText(9 + i);
    f.kod[i] = st.getText(13 + i);
  }
  f.onay = st.getBool(17);
  f.yazildi = st.getBool(18);
  return f;
}

// Prepends the fixed column list to `rest`, binds `values` to ?1, ?2 and so on in order, and
// collects every row. A database error becomes a Result error carrying its message.
Result<std::vector<FisOzeti>> headers(db::Database& year, const std::string& rest, const std::vector<db::Value>& values) {
  try {
    auto st = year.prepare(kHeaderColumns + rest);
    for (size_t i = 0; i < values.size(); ++i) db::bindValue(st, static_cast<int>(i + 1), values[i]);
    std::vector<FisOzeti> out;
    while (st.step()) out.push_back(readHeader(st));
    return out;
  } catch (const db::DbError& e) {
    return Result<std::vector<FisOzeti>>::error(std::string("Fiş arama sorgusu çalıştırılamadı: ") + e.what());
  }
}

// Conditions of one kind of range (voucher number, document number, date): equal ends, both
// ends, only the start, only the end (which also keeps rows without a value).
class Conditions {
 public:
  void add(const std::string& condition, const std::vector<db::Value>& values) {
    parts_.push_back(condition);
    values_.insert(values_.end(), values.begin(), values.end());
  }
  template <typename T>
  void range(const char* field, const T& a, const T& b, bool hasA, bool hasB) {
    const std::string f = field;
    // For example, fisNoA "100" with fisNoB "100" gives "(FISNO = ?)", and only fisNoB "200" gives
    // "(FISNO <= ? OR FISNO IS NULL)". With neither end set, nothing is added.
    if (hasA && hasB && a == b) add("(" + f + " = ?)", {a});
    else if (hasA && hasB) add("(" + f + " >= ? AND " + f + " <= ?)", {a, b});
    else if (hasA) add("(" + f + " >= ?)", {a});
    else if (hasB) add("(" + f + " <= ? OR " + f + " IS NULL)", {b});
  }
  // Numbers: a condition when either box is above 0; a box of 0 is an open end.
  template <typename T>
  void numbers(const char* field, T a, T b) {
    // hasB is true unless the start is above 0 and the end is 0. Yevmiye 5 and 0 gives "(YEVMIYENO
    // >= ?)", 0 and 7 gives the "<= ? OR IS NULL" form, and 5 and 5 gives "= ?".
    if (a > 0 || b > 0) range(field, a, b, a > 0, a <= 0 || b != 0);
  }
  FisSorgusu query() const {
    FisSorgusu q{"", values_, static_cast<int>(parts_.size())};
    // Two conditions give "WHERE (a) AND (b) ORDER BY FisNo, Tarih, Ulas"; with none, only the
    // ORDER BY is left.
    for (size_t i = 0; i < parts_.size(); ++i) q.sql += (i ? " AND " : "WHERE ") + parts_[i];
    q.sql += (parts_.empty() ? "" : " ") + std::string("ORDER BY FisNo, Tarih, Ulas");
    return q;
  }

 private:
  std::vector<std::string> parts_;
  std::vector<db::Value> values_;
};

std::string likeText(const std::string& text) {
  std::string out = "%";
  for (char c : text) {
    // The three LIKE special characters are escaped with a backslash to match the query's ESCAPE
    // '\', and the text is wrapped in % for a contains match: "50%" becomes "%50\%%".
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out + "%";
}

// A null date maps to the empty string, which sorts before every ISO date text.
std::string dateOrderKey(Date d) { return d.isNull() ? std::string() : d.iso(); }

}  // namespace

std::string fisTuruKisa(const std::string& type) {
  static const std::pair<const char*, const char*> names[] = {
      {"B", "Tahsil"}, {"C", "Tediye"}, {"D", "Mahsup"}, {"A", "Açılış"}, {"E", "Kapanış"}};
  for (const auto& [code, name] : names)
    if (type == code) return name;
  return "-";
}

std::string fisTuruUzun(const std::string& type) {
  const std::string s = fisTuruKisa(type);
  return s == "-" ? s : s + " Fişi";
}

// Totals are compared on the kuruş: a header written with float noise (6047232.869999998
// against 6047232.870000005) balances. A company without kuruş has whole totals.
bool FisOzeti::dengesiz() const { return toSubUnits(toplamBorc, true) != toSubUnits(toplamAlacak, true); }

std::string siraBasligi(FisSirasi order) {
  switch (order) {
    case FisSirasi::YevmiyeNo: return "Fiş Arama İşlemleri (Yevmiye No Sıralı)";
    case FisSirasi::Tarih: return "Fiş Arama İşlemleri (Fiş Tarihi Sıralı)";
    case FisSirasi::Aciklama: return "Fiş Arama İşlemleri (Fiş Açıklaması Sıralı)";
    case FisSirasi::FisNo: break;
  }
  return "Fiş Arama İşlemleri (Fiş No Sıralı)";
}

Result<std::vector<FisOzeti>> fisListesi(db::Database& year, FisSirasi order) {
  // Every order ends with Ulas, so rows with equal keys keep a fixed order.
  const char* orderBy = "ORDER BY FisNo, Ulas";
  if (order == FisSirasi::YevmiyeNo) orderBy = "ORDER BY YevmiyeNo, Ulas";
  if (order == FisSirasi::Tarih) orderBy = "ORDER BY Tarih, FisNo, Ulas";
  if (order == FisSirasi::Aciklama) orderBy = "ORDER BY Aciklama1 COLLATE TR, Ulas";
  return headers(year, orderBy, {});
}

std::optional<std::string> fisNoAramaAnahtari(const std::string& typed, int scheme, int width) {
  if (scheme >= 1 && scheme <= 4) {
    // Trimmed text that is not a whole number counts as 0. Under schemes 1 to 4 with width 6, "
    // 42" becomes "000042" and "abc" becomes "000000".
    const long long n = fisNoSayisi(trim(typed)).value_or(0);
    return pad(std::to_string(n), "0", width, PadKind::Left);
  }
  if (typed.empty()) return std::nullopt;
  return typed;
}

long long yevmiyeAramaAnahtari(const std::string& typed) { return fisNoSayisi(trim(typed)).value_or(0); }

std::string tarihYazimi(const std::string& text, char32_t typed, char sep) {
  // A typed ',', '.' or '/' becomes the separator. After the 2nd and the 5th character the
  // separator is added unless it was just typed: "1" followed by "2" gives "12/" when the
  // separator is '/'.
  if (typed == U',' || typed == U'.' || typed == U'/') typed = static_cast<unsigned char>(sep);
  std::u32string t = toU32(text) + typed;
  if ((t.size() == 2 || t.size() == 5) && t.back() != static_cast<unsigned char>(sep))
    t += static_cast<unsigned char>(sep);
  return toUtf8(t);
}

std::optional<Date> tarihAramaAnahtari(const std::string& typed, const std::string& currentRowDate, char sep) {
  const std::u32string t = toU32(typed), current = toU32(currentRowDate);
  if (t.empty()) return std::nullopt;
  std::u32string text = t;
  if (current.size() >= 10) {
    // With the current row at "03/04/" plus its year, typed "12" becomes "12/04/" plus that year,
    // and typed "12/05" becomes "12/05/" plus that year. Longer text is used as typed, and a row
    // date shorter than 10 characters completes nothing.
    if (t.size() <= 3) text = t.substr(0, 2) + current.substr(2, 8);
    else if (t.size() <= 5) text = t.substr(0, 5) + current.substr(5, 5);
  }
  const std::string completed = toUtf8(text);
  if (!isValidDateText(completed, sep)) return std::nullopt;
  std::string dotted = completed;
  // Separators are turned into dots before Date::parse, so the completed text is always parsed as
  // "dd.mm.yyyy".
  for (char& c : dotted)
    if (c == sep) c = '.';
  return Date::parse(dotted);
}

int enYakinFis(const std::vector<FisOzeti>& rows, FisSirasi order, const std::string& fisNo, long long yevmiyeNo,
               Date tarih, const std::string& aciklama) {
  // The rows are taken to be in the list's order, so the first row at or past the key is the
  // answer and the scan stops there.
  for (size_t i = 0; i < rows.size(); ++i) {
    const FisOzeti& r = rows[i];
    bool atOrAfter = false;
    switch (order) {
      case FisSirasi::FisNo: atOrAfter = r.fisNo >= fisNo; break;
      case FisSirasi::YevmiyeNo: atOrAfter = r.yevmiyeNo >= yevmiyeNo; break;
      case FisSirasi::Tarih: atOrAfter = dateOrderKey(r.tarih) >= dateOrderKey(tarih); break;
      case FisSirasi::Aciklama: atOrAfter = trCompare(r.aciklama[0], aciklama) >= 0; break;
    }
    if (atOrAfter) return static_cast<int>(i);
  }
  // When no row is at or past the key, the last row is chosen; for an empty list this gives -1.
  return static_cast<int>(rows.size()) - 1;
}

// Builds the whole query only to count its conditions, so the answer agrees with what FisAra would
// filter on.
bool FisKriterleri::bos() const { return fisSorgusu(*this).kosulSayisi == 0; }

FisSorgusu fisSorgusu(const FisKriterleri& k) {
  Conditions c;
  std::set<char> types;
  for (char t : k.turler)
    if (std::string(kFisTurleri).find(t) != std::string::npos) types.insert(t);
  // Checking none or all five types filters nothing, so no condition is added in either case.
  if (!types.empty() && types.size() < 5) {
    std::string in;
    std::vector<db::Value> values;
    for (char t : types) {
      in += in.empty() ? "?" : ", ?";
      values.push_back(std::string(1, t));
    }
    c.add("(FIS_CINSI IN (" + in + "))", values);
  }
  // Compared on the kuruş, as FisOzeti::dengesiz.
  if (k.tutarDurumu == TutarDurumu::Esit) c.add("(ROUND(TOPLAM_BORC, 2) = ROUND(TOPLAM_ALACAK, 2))", {});
  if (k.tutarDurumu == TutarDurumu::Farkli) c.add("(ROUND(TOPLAM_BORC, 2) <> ROUND(TOPLAM_ALACAK, 2))", {});
  // TutarDurumu::Hepsi adds neither of the two amount conditions above.
  c.range("FISNO", k.fisNoA, k.fisNoB, !k.fisNoA.empty(), !k.fisNoB.empty());
  c.numbers("YEVMIYENO", k.yevmiyeA, k.yevmiyeB);
  c.range("TARIH", k.tarihA, k.tarihB, !k.tarihA.isNull(), !k.tarihB.isNull());
  c.range("BELGENO", k.belgeNoA, k.belgeNoB, !k.belgeNoA.empty(), !k.belgeNoB.empty());
  // The amount range applies to the debit total only.
  c.numbers("TOPLAM_BORC", k.tutarA, k.tutarB);
  // Both sides are upper-cased, the four joined descriptions with TR_UPPER and the search text
  // with trUpper, so the match does not depend on letter case.
  if (!trim(k.aciklama).empty())
    c.add("(TR_UPPER(COALESCE(ACIKLAMA1, '') || COALESCE(ACIKLAMA2, '') || COALESCE(ACIKLAMA3, '') || "
          "COALESCE(ACIKLAMA4, '')) LIKE ? ESCAPE '\\')",
          {likeText(trUpper(k.aciklama))});
  for (int i = 0; i < 4; ++i) {
    // An entry "code=description" is reduced to its code by listeKodu, and an empty code adds no
    // condition.
    const std::string code = trim(listeKodu(k.kod[i]));
    if (!code.empty()) c.add("(KOD" + std::to_string(i + 1) + " = ?)", {code});
  }
  return c.query();
}

Result<std::vector<FisOzeti>> FisAra(db::Database& year, const FisKriterleri& k) {
  const FisSorgusu q = fisSorgusu(k);
  return headers(year, q.sql, q.degerler);
}

Result<std::vector<FisOzeti>> fisNoIleBul(db::Database& year, const std::string& number) {
  auto all = fisListesi(year, FisSirasi::FisNo);
  if (!all) return all;
  const auto wanted = fisNoSayisi(trim(number));
  std::vector<FisOzeti> out;
  for (const auto& f : *all) {
    const auto n = fisNoSayisi(trim(f.fisNo));
    // "0042" and "42" match as numbers. When either side is not a whole number, the trimmed texts
    // must be equal.
    if (wanted && n ? *wanted == *n : trim(f.fisNo) == trim(number)) out.push_back(f);
  }
  return out;
}

Result<FisOnizlemesi> FisOnizleme(db::Database& year, long long ulas, double kdv) {
  using R = Result<FisOnizlemesi>;
  auto header = headers(year, "WHERE Ulas = ?", {ulas});
  if (!header) return header.status();
  // An unknown Ulas gives "Fiş bulunamadı." instead of an empty preview.
  if (header->empty()) return R::error("Fiş bulunamadı.");
  FisOnizlemesi p;
  p.baslik = header->front();
  MoneySum borc(true), alacak(true);
  try {
    auto st = year.prepare(
        "SELECT A.SiraNo, A.Link, A.Hesap_No, A.Aciklama, A.Miktar, A.Doviz, A.DovizKuru, A.OzelKod, A.MasrafKodu, "
        "A.DetayHesap, A.B_A, A.FisTutari, A.DovizTutari, H.Hesap_Adi, H.Hesap_No IS NOT NULL "
        "FROM FisAlt A LEFT JOIN HESAP H ON H.Hesap_No = A.Hesap_No WHERE A.UlasFisTop = ?1 "
        "ORDER BY A.UlasFisTop, A.Ulas");
    st.bind(1, ulas);
    while (st.step()) {
      OnizlemeSatiri l;
      l.ulas = static_cast<int>(p.satirlar.size()) + 1;
      l.indexBilgi = pad(std::to_string(l.ulas), "0", 6, PadKind::Left);
      l.siraNo = static_cast<int>(st.getInt(0));
      l.link = static_cast<int>(st.getInt(1));
      l.hesapNo = st.getText(2);
      l.aciklama = st.getText(3);
      l.miktar = st.getDouble(4);
      l.doviz = st.getText(5);
      l.dovizKuru = st.getDouble(6);
      l.ozelkod = st.getText(7);
      l.masrafMerkezi = st.getText(8);
      l.detayHesap = st.getText(9);
      l.kdv = kdv;
      // B_A "1" marks a credit line: the amount and the foreign amount go to the credit fields,
      // otherwise to the debit ones, and the other side stays 0.
      const bool credit = st.getText(10) == "1";
      (credit ? l.alacak : l.borc) = st.getDouble(11);
      (credit ? l.dAlacak : l.dBorc) = st.getDouble(12);
      l.hesapAdi = st.getText(13);
      // When the account is not in HESAP, the LEFT JOIN leaves Hesap_Adi empty and the IS NOT NULL
      // column false.
      l.hesapVar = st.getBool(14);
      borc.add(l.borc);
      alacak.add(l.alacak);
      p.satirlar.push_back(std::move(l));
    }
  } catch (const db::DbError& e) {
    return R::error(std::string("Fiş satırları okunamadı: ") + e.what());
  }
  p.toplamBorc = borc.value();
  p.toplamAlacak = alacak.value();
  // The difference is taken in whole sub-units: debit 100.50 against credit 100.00 is 10050 -
  // 10000 = 50, so bakiyeBorc becomes 0.50. A zero or negative difference goes to bakiyeAlacak.
  const long long difference = borc.units() - alacak.units();
  if (difference > 0) p.bakiyeBorc = fromSubUnits(difference, true);
  else p.bakiyeAlacak = fromSubUnits(-difference, true);
  return p;
}

}  // namespace orv::accounting
