// Label layouts (rows of the group titled "Etiket Tanımları") as the parameter screen edits
// them: Deger1 = "1" (current) or "0", "@", then 29 items each followed by "@": nineteen
// numbers, nine texts (the font name and the eight text lines) and the "Grafik Baskı" flag.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/result.h"
#include "data/database.h"

namespace orv::definitions {

inline constexpr size_t kLabelNumberCount = 19;
inline constexpr size_t kLabelTextCount = 9;
inline constexpr size_t kLabelTextWidth = 100;

struct LabelItemCaption {
  const char* caption;
  const char* unit;  // "" when the item has none
};
// Captions of the 19 numbers and of the 9 texts (font name, "1.Satır" ... "8.Satır").
const std::array<LabelItemCaption, kLabelNumberCount>& labelNumberCaptions();
const std::array<const char*, kLabelTextCount>& labelTextCaptions();

struct EtiketAyari {
  long long ulas = 0;
  std::string title;                                  // Baslik, the layout's name
  bool current = false;                               // "Geçerli Etiket"
  std::array<std::string, kLabelNumberCount> numbers;  // as typed; empty reads back as 0
  std::array<std::string, kLabelTextCount> texts;
  bool graphic = false;                               // "Grafik Baskı"
};

// The id of the label group (by its title), or 0 when the parameter folder has none.
int labelGroup(db::Database& params);

// Every layout of the group in title order.
std::vector<EtiketAyari> listLabels(db::Database& params, int group);
// Fills a layout from Deger1 ("0@" when empty): numbers that are not numbers become "0",
// missing ones "0", missing texts empty; fewer than 29 items leave "Grafik Baskı" off.
void decodeLabel(const std::string& deger1, EtiketAyari& out);
// A number item as the screen shows it: 0 where it is not a whole number.
int labelNumber(const std::string& item);

// "Ekle": a layout named `name` (trimmed, not empty) with "0@". Its Ulas.
Result<long long> addLabel(db::Database& params, int group, const std::string& name);
// "Kaydet" in one transaction: numbers empty or whole, texts at most 100 characters and
// without "@", the whole Deger1 within its 240 characters; a current layout clears the mark
// of every other layout.
Status saveLabel(db::Database& params, int group, const EtiketAyari& label);
Status deleteLabel(db::Database& params, int group, long long ulas);

}  // namespace orv::definitions
