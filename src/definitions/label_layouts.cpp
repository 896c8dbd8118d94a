// Label layouts of the parameter store.
#include "definitions/label_layouts.h"

#include <charconv>

#include "common/turkish.h"
#include "data/parameters.h"
#include "definitions/definition_items.h"

namespace orv::definitions {
namespace {

// Width of paramalt.Deger1 that the whole composed layout must fit.
constexpr size_t kFieldWidth = 240;  // Deger1 of paramalt

// Trims, steps over one leading sign, then requires from_chars to consume every remaining
// character, and at least one: " 12 " and "+5" pass; "-", "1.5" and a value outside the long long
// range fail.
bool isWholeNumber(const std::string& text) {
  const std::string t = trim(text);
  const char* begin = t.data() + (!t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0);
  long long v = 0;
  const auto [end, ec] = std::from_chars(begin, t.data() + t.size(), v);
  return begin != t.data() + t.size() && ec == std::errc() && end == t.data() + t.size();
}

// Writes the mark, "@", then the 19 trimmed numbers, the 9 texts untrimmed and the graphic flag,
// each followed by "@": 29 items and 30 "@" in all, the layout decodeLabel reads back.
std::string composeLabel(const EtiketAyari& l) {
  std::vector<std::string> items;
  for (const auto& n : l.numbers) items.push_back(trim(n));
  for (const auto& t : l.texts) items.push_back(t);
  items.push_back(l.graphic ? "1" : "0");
  return std::string(l.current ? "1" : "0") + "@" + joinItems(items);
}

// Checks numbers first, then texts, then the composed width, and returns the first refusal. An
// empty number passes and reads back as 0.
Status checkLabel(const EtiketAyari& l, const std::string& deger1) {
  const auto& numbers = labelNumberCaptions();
  for (size_t i = 0; i < kLabelNumberCount; ++i)
    if (!trim(l.numbers[i]).empty() && !isWholeNumber(l.numbers[i]))
      return Status::error("\"" + std::string(numbers[i].caption) + "\" bir tam sayı olmalıdır: " + l.numbers[i]);
  const auto& texts = labelTextCaptions();
  for (size_t i = 0; i < kLabelTextCount; ++i)
    if (Status s = checkItem(texts[i], l.texts[i], kLabelTextWidth, '@'); !s) return s;
  return checkComposedWidth("Etiket ayarının sayıları, yazı karakteri ve satırları", deger1, kFieldWidth);
}

}  // namespace

// A caption's index is the item's position in Deger1, which composeLabel and decodeLabel both use,
// so reordering entries would show stored values under the wrong captions.
const std::array<LabelItemCaption, kLabelNumberCount>& labelNumberCaptions() {
  static const std::array<LabelItemCaption, kLabelNumberCount> captions = {{
      {"Etiket Genişliği", "Karakter"},
      {"Etiket Yüksekliği", "Satır"},
      {"Etiket Sol Marjı", "Karakter"},
      {"Üst üste İki Etiket Arası", "Satır"},
      {"Yanyana İki Etiket Arası", "Karakter"},
      {"Sayfalar Arası Boşluk", "Satır"},
      {"Kucuk Yazı Kullanılsın", ""},
      {"Yatay Etiket Sayısı", "Adet"},
      {"Düşey Etiket Sayısı", "Adet"},
      {"Kağıdın Eni", "0.1 mm"},
      {"Kağıdın Boyu", "0.1 mm"},
      {"Etiket Genişliği", "0.1 mm"},
      {"Etiket Yüksekliği", "0.1 mm"},
      {"Etiket Sol Marjı", "0.1 mm"},
      {"Üst üste İki Etiket Arası", "0.1 mm"},
      {"Yanyana İki Etiket Arası", "0.1 mm"},
      {"Sayfalar Arası Boşluk", "0.1 mm"},
      {"Yazı Kalın Olsun", ""},
      {"Yazı Puntosu", ""},
  }};
  return captions;
}

const std::array<const char*, kLabelTextCount>& labelTextCaptions() {
  static const std::array<const char*, kLabelTextCount> captions = {
      "Yazı Karakteri", "1.Satır", "2.Satır", "3.Satır", "4.Satır",
      "5.Satır",        "6.Satır", "7.Satır", "8.Satır"};
  return captions;
}

// Takes the lowest ULAS among groups with the label title; 0 when the query finds none.
int labelGroup(db::Database& db) {
  auto st = db.prepare("SELECT ULAS FROM paramtop WHERE BASLIK = ?1 ORDER BY ULAS LIMIT 1");
  st.bind(1, db::kLabelGroupTitle);
  return st.step() ? static_cast<int>(st.getInt(0)) : 0;
}

int labelNumber(const std::string& item) {
  if (!isWholeNumber(item)) return 0;
  long long v = 0;
  const std::string t = trim(item);
  // from_chars accepts a leading "-" but not a "+", so only "+" is skipped; isWholeNumber has
  // already made t non-empty and in range for long long.
  std::from_chars(t.data() + (t[0] == '+' ? 1 : 0), t.data() + t.size(), v);
  return static_cast<int>(v);
}

// Without any "@" (for example "1"), items stay empty: every number becomes "0", the texts are
// empty and graphic is off. Numbers pass through labelNumber, so " 07" shows as "7" and "x" as
// "0".
void decodeLabel(const std::string& deger1, EtiketAyari& l) {
  std::string text = trim(deger1);
  if (text.empty()) text = "0@";
  l.current = text[0] == '1';
  const size_t at = text.find('@');
  std::vector<std::string> items =
      at == std::string::npos ? std::vector<std::string>{} : split(std::string_view(text).substr(at + 1), '@');
  if (!items.empty()) items.pop_back();  // the text after the last "@"
  for (size_t i = 0; i < kLabelNumberCount; ++i)
    l.numbers[i] = std::to_string(i < items.size() ? labelNumber(items[i]) : 0);
  for (size_t i = 0; i < kLabelTextCount; ++i) {
    const size_t k = kLabelNumberCount + i;
    l.texts[i] = k < items.size() ? items[k] : "";
  }
  const size_t flag = kLabelNumberCount + kLabelTextCount;
  // The flag is on only when item 28 starts with "1".
  l.graphic = flag < items.size() && items[flag].rfind('1', 0) == 0;
}

std::vector<EtiketAyari> listLabels(db::Database& db, int group) {
  // Layouts with equal titles come in Ulas order.
  auto st = db.prepare("SELECT Ulas, Baslik, Deger1 FROM paramalt WHERE UlasParamTop = ?1 ORDER BY Baslik, Ulas");
  st.bind(1, group);
  std::vector<EtiketAyari> list;
  while (st.step()) {
    EtiketAyari l;
    l.ulas = st.getInt(0);
    l.title = st.getText(1);
    decodeLabel(st.getText(2), l);
    list.push_back(std::move(l));
  }
  return list;
}

// No duplicate-name check is made; "0@" decodes as a layout that is not current, with all numbers
// 0 and no texts.
Result<long long> addLabel(db::Database& db, int group, const std::string& name) {
  const std::string title = trim(name);
  if (title.empty()) return Result<long long>::error("Etiket ayarının adı boş olamaz.");
  if (Status s = checkItem("Etiket Ayarının Adı", title, 100, '@'); !s) return s;
  try {
    auto st = db.prepare("INSERT INTO paramalt (UlasParamTop, Baslik, Deger1) VALUES (?1, ?2, '0@')");
    st.bind(1, group).bind(2, title).run();
    return db.lastInsertId();
  } catch (const db::DbError& e) {
    return Result<long long>::error(std::string("Etiket ayarı eklenemedi: ") + e.what());
  }
}

// The layout is composed and checked before the transaction opens, so a refused layout writes
// nothing.
Status saveLabel(db::Database& db, int group, const EtiketAyari& l) {
  const std::string deger1 = composeLabel(l);
  if (Status s = checkLabel(l, deger1); !s) return s;
  try {
    db::Transaction tx(db);
    // Other marks are cleared before the update; when the update then finds no row of this group,
    // the function returns without reaching commit.
    if (l.current) clearCurrentMarks(db, group, l.ulas);
    auto st = db.prepare("UPDATE paramalt SET Deger1 = ?1 WHERE Ulas = ?2 AND UlasParamTop = ?3");
    st.bind(1, deger1).bind(2, l.ulas).bind(3, group).run();
    if (db.changes() == 0) return Status::error("Etiket ayarına ulaşılamıyor; başka bir kullanıcı silmiş olabilir.");
    tx.commit();
    return Status::ok();
  } catch (const db::DbError& e) {
    return Status::error(std::string("Etiket ayarı kaydedilemedi: ") + e.what());
  }
}

// Returns ok even when no row of the group matched.
Status deleteLabel(db::Database& db, int group, long long ulas) {
  try {
    auto st = db.prepare("DELETE FROM paramalt WHERE Ulas = ?1 AND UlasParamTop = ?2");
    st.bind(1, ulas).bind(2, group).run();
    return Status::ok();
  } catch (const db::DbError& e) {
    return Status::error(std::string("Etiket ayarı silinemedi: ") + e.what());
  }
}

}  // namespace orv::definitions
