// Box texts of user-designed forms: system words, card and ledger keywords, named functions.
#include "forms/field_values.h"

#include <map>
#include <type_traits>
#include <variant>

#include "assets/card_values.h"
#include "common/amounts.h"
#include "common/codes.h"
#include "common/format.h"
#include "common/text_helpers.h"
#include "common/turkish.h"

namespace orv::forms {
namespace {

// The rate picture gives at most two decimals.
const char* const kRatePicture = "##0.##";

// Every date and number text in this file takes its separators from the session's values.
FormatSettings separators(const FieldContext& c) { return formatSettings(c.session->values); }

// "dd/mm/yyyy"; empty for a date not later than the tenth day of the scale.
std::string dateText(const FieldContext& c, Date d) {
  // A serial of 10 or less is treated as no date and gives an empty text, not a day near the
  // scale's start.
  if (d.serial() <= 10) return {};
  return formatDate("dd/mm/yyyy", d, separators(c));
}

std::string amountText(const FieldContext& c, double v) {
  return formatFloat(c.session->formats.amount, v, separators(c));
}

std::string rateText(const FieldContext& c, double v) { return formatFloat(kRatePicture, v, separators(c)); }

// Any value outside the list gives an empty text. A payment type of 6 against the six names shown,
// or a negative value, prints nothing.
std::string pick(int value, std::initializer_list<const char*> names) {
  if (value < 0 || value >= static_cast<int>(names.size())) return {};
  return names.begin()[value];
}

// The description of `code` in a list of "code=description" entries; empty when not listed.
std::string descriptionOf(const CodeList& list, const std::string& code) {
  // The part before the first '=' must equal `code` entirely, not just start with it. Entries
  // without '=' are skipped, and the first match wins.
  for (const std::string& entry : list) {
    const size_t eq = entry.find('=');
    if (eq != std::string::npos && entry.compare(0, eq, code) == 0) return entry.substr(eq + 1);
  }
  return {};
}

using CardText = std::string (*)(const FieldContext&, const db::KartRow&);

// Keywords whose text is a card field in its usual display: the field's name is the keyword in
// any case, except the few named below.
enum class Shown { Text, Date, Amount, Rate, Whole };

// Built once on first use and shared by every later lookup.
const std::map<std::string, Shown>& shownFields() {
  static const std::map<std::string, Shown> fields = [] {
    std::map<std::string, Shown> m;
    for (const char* k : {"ADI", "ACIKLAMA", "SERINO", "PLAKANO", "ZIMMET", "BOLUM_KOD", "MUHFISNO",
                          "SATICI", "ALIS_ACIKLAMA", "ALIS_FATSERI", "ALIS_FATURANO", "SIPARIS_KODU",
                          "SATIS_KODU", "MUHKOD1", "MUHKOD2", "MUHKOD3", "MUHKOD4", "TRANSFER_KOD",
                          "GELENTRANSFERKODU", "SAT_MUSTERI_KODU", "SAT_MUSTERI", "SAT_FATSERI",
                          "SAT_FATNO", "SAT_INFO", "SIG_NO1", "SIG_NO2", "GAR_NO", "OZEL_KOD1",
                          "OZEL_KOD2", "OZEL_KOD3", "OZEL_KOD4"})
      m[k] = Shown::Text;
    for (const char* k : {"ALIS_TARIHI", "AMORTISMAN_BASLAMA", "SONISLEMTARIHI", "SAYIMTARIHI",
                          "TRANSFER_TARIH", "GELENTRANSFERTARIHI", "SAT_TARIH", "SIG_TARIH1",
                          "SIG_TARIH2", "SIG_TARIH3", "SIG_TARIH4", "GAR_TARIH1", "GAR_TARIH2"})
      m[k] = Shown::Date;
    for (const char* k : {"ALIS_TUTARI", "KDV_TUTARI", "HURDADEGERI", "DEGERLENMISTUTAR", "NETDEGERARTISI",
                          "DBIRIKMISAMORTISMAN", "BIRIKMISAMORTISMAN", "YENIKASADEGERI", "SAT_TUTAR"})
      m[k] = Shown::Amount;
    for (const char* k : {"KDV_ORANI", "AMORTISMAN_ORANI", "DEGERORANI", "SAT_KDVORAN"}) m[k] = Shown::Rate;
    for (const char* k : {"AMORTISMAN_BITISAY", "AMORTISMAN_BITISYIL"}) m[k] = Shown::Whole;
    return m;
  }();
  return fields;
}

// Field names are ASCII: "Adi" is ADI, never the Turkish ADİ.
std::string asciiUpper(std::string_view text) {
  // Only the bytes a–z change, so the bytes of non-ASCII UTF-8 letters pass through untouched.
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// "BOLUM_KOD" reads the BOLUM field and "OZEL_KOD3" reads OZEL3. Every other keyword is already
// its field's name.
std::string fieldNameOf(const std::string& keyword) {
  if (keyword == "BOLUM_KOD") return "BOLUM";
  if (keyword.rfind("OZEL_KOD", 0) == 0) return "OZEL" + keyword.substr(8);
  return keyword;
}

// The keyword picks the kind, the card field is found by its upper-cased name, and its member type
// decides the text. Strings come back as stored, dates go through `dateText`, booleans become "1"
// or "0". Numbers are formatted as an amount or a rate by kind, otherwise cast to a whole number,
// which drops any fraction.
std::optional<std::string> shownFieldText(const FieldContext& c, const db::KartRow& card,
                                          const std::string& keyword) {
  auto kind = shownFields().find(keyword);
  if (kind == shownFields().end()) return std::nullopt;
  const std::string name = fieldNameOf(keyword);
  for (const auto& field : db::kartFields()) {
    if (asciiUpper(field.name) != name) continue;
    return std::visit(
        [&](auto member) -> std::string {
          const auto& v = card.*member;
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::string>) return v;
          else if constexpr (std::is_same_v<V, Date>) return dateText(c, v);
          else if constexpr (std::is_same_v<V, bool>) return v ? "1" : "0";
          else if (kind->second == Shown::Amount) return amountText(c, static_cast<double>(v));
          else if (kind->second == Shown::Rate) return rateText(c, static_cast<double>(v));
          else return std::to_string(static_cast<long long>(v));
        },
        field.member);
  }
  // A listed keyword with no matching card field gives nothing, and `cardKeyword` then prints the
  // item itself.
  return std::nullopt;
}

// These are looked up before the shown fields, so "BOLUM" prints the description of the code while
// "BOLUM_KOD" prints the code itself.
const std::map<std::string, CardText>& specialKeywords() {
  static const std::map<std::string, CardText> keywords = {
      {"SABITKIYMET", [](const FieldContext& c, const db::KartRow& k) {
         return applyCodeMask(c.session->values.assetCodeMask, k.SabitKiymet, 0,
                              c.session->company.accountGroupSeparator);
       }},
      {"BOLUM", [](const FieldContext& c, const db::KartRow& k) { return descriptionOf(c.session->codeLists.codes[0], k.Bolum); }},
      {"OZEL1", [](const FieldContext& c, const db::KartRow& k) { return descriptionOf(c.session->codeLists.codes[1], k.Ozel1); }},
      {"OZEL2", [](const FieldContext& c, const db::KartRow& k) { return descriptionOf(c.session->codeLists.codes[2], k.Ozel2); }},
      {"OZEL3", [](const FieldContext& c, const db::KartRow& k) { return descriptionOf(c.session->codeLists.codes[3], k.Ozel3); }},
      {"OZEL4", [](const FieldContext& c, const db::KartRow& k) { return descriptionOf(c.session->codeLists.codes[4], k.Ozel4); }},
      {"ODEME_TIPI", [](const FieldContext&, const db::KartRow& k) {
         return pick(k.Odeme_Tipi, {"Nakit", "Kredi Kartı", "Çek", "Senet", "Açık", "Diğer"});
       }},
      {"SAT_ODEME", [](const FieldContext&, const db::KartRow& k) {
         return pick(k.Sat_Odeme, {"Nakit", "Kredi Kartı", "Çek", "Senet", "Açık", "Diğer"});
       }},
      {"HESAP_SEKLI", [](const FieldContext&, const db::KartRow& k) { return pick(k.Hesap_Sekli, {"Normal", "Hızlandırılmış"}); }},
      {"AMORTISMAN_SEKLI", [](const FieldContext&, const db::KartRow& k) {
         return pick(k.Amortisman_Sekli, {"Normal Amortisman", "Kıst Amortisman"});
       }},
      {"AMORTISMAN_DONEMI", [](const FieldContext&, const db::KartRow& k) {
         return pick(k.Amortisman_Donemi, {"Yıllık", "3 Aylık", "Aylık"});
       }},
      {"AMORTISMANALIMUZERINDEN", [](const FieldContext&, const db::KartRow& k) {
         return std::string(k.AmortismanAlimUzerinden ? "Evet" : "Hayır");
       }},
      {"DEGERLENDIRILIR", [](const FieldContext&, const db::KartRow& k) {
         return std::string(k.Degerlendirilir ? "Evet" : "Hayır");
       }},
  };
  return keywords;
}

// The lookup uses the trimmed, upper-cased keyword, but an unknown item comes back untouched,
// spaces included. This lets plain text sit between keywords.
std::string cardKeyword(const FieldContext& c, const std::string& item) {
  const std::string keyword = asciiUpper(trim(item));
  auto special = specialKeywords().find(keyword);
  if (special != specialKeywords().end()) return special->second(c, *c.card);
  if (auto shown = shownFieldText(c, *c.card, keyword)) return *shown;
  return item;
}

// Pieces of a ";"-separated argument; missing pieces are empty.
std::string piece(const std::vector<std::string>& pieces, size_t i) { return i < pieces.size() ? pieces[i] : std::string(); }

// Characters `start` (from 1; below 1 counts as 1) to start + count - 1 of the text.
std::string characters(std::string_view text, long long start, long long count) {
  // Counts characters, not bytes, so a Turkish letter is one position. Start 0 with count 3 on
  // "Ankara" gives "Ank". A count past the end is cut at the end.
  const std::u32string chars = toU32(text);
  if (start < 1) start = 1;
  if (count <= 0 || start > static_cast<long long>(chars.size())) return {};
  return toUtf8(std::u32string_view(chars).substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

// The first helper with exactly this name wins. An unknown name gives an empty text, not 0.
std::string helperValue(const FieldContext& c, std::string_view name) {
  for (const PrintHelper& h : c.helpers)
    if (h.name == name) return formatFloat("", h.value, separators(c));
  return {};
}

// The argument is "reference;start;length", with start 1 and length 100 when a piece is missing or
// not a whole number. "ABCDEF;2;3" has no dot, so the text itself is used and "BCD" comes back.
std::string partOfValue(const FieldContext& c, std::string_view argument) {
  const std::vector<std::string> p = split(argument, ';');
  const std::string value = referenceValue(c, piece(p, 0), OtherPrefix::TextAfterDot);
  const long long start = wholeNumberOfText(piece(p, 1)).value_or(1);
  const long long length = wholeNumberOfText(piece(p, 2)).value_or(100);
  return characters(value, start, length);
}

// Amounts of 10^18 and more have no words, nor do negative amounts.
std::string numberInWords(const FieldContext& c, std::string_view argument) {
  const std::string value = referenceValue(c, piece(split(argument, ';'), 0), OtherPrefix::TextAfterDot);
  if (trim(value).empty()) return {};
  const FormatSettings fs = separators(c);
  const std::optional<double> amount = assets::sayiOku(value, fs.thousand, fs.decimal);
  if (!amount || *amount < 0 || *amount >= 1e18) return {};
  return amountInWords(*amount, {c.session->company.kurus1, c.session->company.localCurrency,
                                 c.session->values.subUnitName});
}

// A value that is not a whole number is passed to `monthName` as 0.
std::string monthOfValue(const FieldContext& c, std::string_view argument) {
  const std::string value = referenceValue(c, piece(split(argument, ';'), 0), OtherPrefix::TextAfterDot);
  return monthName(static_cast<int>(wholeNumberOfText(value).value_or(0)));
}

// Each piece's text is appended in order. The values are joined, not added.
std::string joined(const FieldContext& c, std::string_view list) {
  std::string out;
  for (const std::string& item : split(list, ';')) out += referenceValue(c, item, OtherPrefix::TextAfterDot);
  return out;
}

// Strings are compared byte by byte, so "10" < "9" holds. "#" holds when the left text occurs
// inside the right text. An unknown operator never holds.
bool holds(const std::string& left, const std::string& op, const std::string& right) {
  if (op == "=") return left == right;
  if (op == "<=") return left <= right;
  if (op == ">=") return left >= right;
  if (op == "<>") return left != right;
  if (op == "<") return left < right;
  if (op == ">") return left > right;
  if (op == "#") return right.find(left) != std::string::npos;
  return false;
}

// The argument is "left;operator;right;then;else". Only the two operands are resolved, and a
// reference with an unknown prefix counts as empty. The chosen result is printed literally.
std::string conditionalValue(const FieldContext& c, std::string_view argument) {
  if (trim(argument).empty()) return {};
  const std::vector<std::string> p = split(argument, ';');
  const std::string left = referenceValue(c, piece(p, 0), OtherPrefix::Empty);
  const std::string right = referenceValue(c, piece(p, 2), OtherPrefix::Empty);
  return holds(left, trUpper(piece(p, 1)), right) ? piece(p, 3) : piece(p, 4);
}

// A text of under 5 characters is a number of days; a longer one a date "dd?mm?yyyy", or a
// number of days when those characters form no date.
long long daysOf(const std::string& text) {
  const std::string t = trim(text);
  if (charLength(t) < 5) return integerOfText(t);
  auto number = [&](long long from, long long count, long long fallback) {
    return wholeNumberOfText(characters(t, from, count)).value_or(fallback);
  };
  // The fallbacks of day 1, month 1 and year 0 apply to any piece that is not a number. The date
  // check below then decides whether the text is read as a number of days instead.
  const long long day = number(1, 2, 1), month = number(4, 2, 1), year = number(7, 4, 0);
  if (!isValidYMD(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day))) return integerOfText(t);
  return Date::fromYMD(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)).serial();
}

// Dates count as their serials and short texts as days, so a date plus "30" is the date thirty
// days later. A sum of zero or less, or one past the limit, prints nothing.
std::string dateSum(const FieldContext& c, std::string_view list) {
  long long sum = 0;
  for (const std::string& item : split(list, ';')) sum += daysOf(referenceValue(c, trim(item), OtherPrefix::Empty));
  if (sum <= 0 || sum > 2958465) return {};  // past 31.12.9999 no date can be written
  return formatDate("dd/mm/yyyy", Date::fromSerial(static_cast<int>(sum)), separators(c));
}

}  // namespace

// Only the session is set in the context, which is all the date and number texts need. Each row is
// 11 texts, each followed by "@", in the order `ledgerColumn` reads them back.
std::vector<std::string> ledgerRowTexts(const Session& session, const std::vector<db::LedgerRow>& rows) {
  FieldContext c;
  c.session = &session;
  std::vector<std::string> texts;
  for (const db::LedgerRow& r : rows) {
    std::string t = dateText(c, r.Tarih) + "@";
    t += amountText(c, r.IlkDeger) + "@";
    t += rateText(c, r.DOrani) + "@";
    for (double amount : {r.DTutar, r.DAmortisman, r.DBirikmisAmortisman, r.NetDegerArtisi})
      t += amountText(c, amount) + "@";
    t += rateText(c, r.AmortismanOrani) + "@";
    for (double amount : {r.AmortismanTutari, r.BirikmisAmortisman, r.KasaDegeri}) t += amountText(c, amount) + "@";
    texts.push_back(std::move(t));
  }
  return texts;
}

// The word is upper-cased the Turkish way, and several words are accepted with or without Turkish
// letters. An unknown word gives an empty text.
std::string SistemDegeri(const FieldContext& c, std::string_view word) {
  const std::string w = trUpper(word);
  const FormatSettings fs = separators(c);
  if (w == "TARİH" || w == "TARIH") return formatDateTime("dd/mm/yyyy", c.now, fs);
  if (w == "SAAT") return formatDateTime("hh:nn:ss", c.now, fs);
  if (w == "GÜN" || w == "GUN") return formatDateTime("dd", c.now, fs);
  if (w == "AY") return formatDateTime("mm", c.now, fs);
  if (w == "YIL") return formatDateTime("yyyy", c.now, fs);
  if (w == "GÜN-YAZI İLE") return formatDateTime("dddd", c.now, fs);
  if (w == "AY-YAZI İLE") return monthName(c.now.date.month());
  if (w == "KULLANICI KODU") return c.session->user.userName;
  if (w == "KULLANICI ADI") return c.session->user.fullName;
  if (w == "KULLANICI IP ADRESİ") return c.session->user.address;
  return {};
}

// With no card, or an empty list, nothing is printed. Otherwise each ";"-separated item's text is
// appended in order.
std::string KartDegeri(const FieldContext& c, std::string_view list) {
  if (!c.card || trim(list).empty()) return {};
  std::string out;
  for (const std::string& item : split(list, ';')) out += cardKeyword(c, item);
  return out;
}

// The keyword's position in `kColumns` picks the "@"-separated piece of the row text. A known
// column missing from the row gives an empty text. A keyword that is not a column gives no value
// at all.
std::optional<std::string> ledgerColumn(std::string_view keyword, std::string_view rowText) {
  static const char* const kColumns[] = {"TARIH", "ILKDEGER", "DORANI", "DTUTAR", "DAMORTISMAN",
                                         "DBIRIKMISAMORTISMAN", "NETDEGERARTISI", "AMORTISMANORANI",
                                         "AMORTISMANTUTARI", "BIRIKMISAMORTISMAN", "KASADEGERI"};
  const std::string k = asciiUpper(keyword);
  for (size_t i = 0; i < std::size(kColumns); ++i) {
    if (k != kColumns[i]) continue;
    std::vector<std::string> pieces = split(rowText, '@');
    return i < pieces.size() ? pieces[i] : std::string();
  }
  return std::nullopt;
}

// Function names must match exactly. "Toplam Kayıt" prints `recordCounter` minus one, and an
// unknown name prints nothing.
std::string FonksiyonDegeri(const FieldContext& c, std::string_view name, std::string_view argument) {
  if (name == "Yardımcı Formül") return helperValue(c, argument);
  if (name == "Değerin Bir Bölümünü Yaz") return partOfValue(c, argument);
  if (name == "Sayı Yazı") return numberInWords(c, argument);
  if (name == "Ay Adı") return monthOfValue(c, argument);
  if (name == "Toplam Kayıt") return std::to_string(c.recordCounter - 1);
  if (name == "Sayfa No") return std::to_string(c.pageNo);
  if (name == "Toplam Sayfa") return std::to_string(c.pageCount);
  if (name == "Topla") return joined(c, argument);
  if (name == "Koşullu Değer Yaz") return conditionalValue(c, argument);
  if (name == "Tarih Topla") return dateSum(c, argument);
  return {};
}

// Only the text before the first dot is the prefix: S is a system word and A a card list. For any
// other prefix, "X.abc" gives "abc" or an empty text depending on `other`. An item with no dot is
// returned as it stands.
std::string referenceValue(const FieldContext& c, std::string_view item, OtherPrefix other) {
  const size_t dot = item.find('.');
  if (dot == std::string_view::npos) return std::string(item);
  const std::string prefix = asciiUpper(trim(item.substr(0, dot)));
  const std::string_view rest = item.substr(dot + 1);
  if (prefix == "S") return SistemDegeri(c, rest);
  if (prefix == "A") return KartDegeri(c, rest);
  return other == OtherPrefix::TextAfterDot ? std::string(rest) : std::string();
}

// A position below 1 or past the end gives a single space rather than an empty text.
std::string characterAt(std::string_view text, long long position) {
  const std::string ch = position < 1 ? std::string() : characters(text, position, 1);
  return ch.empty() ? " " : ch;
}

}  // namespace orv::forms
