// In-memory comparison under the TR collation of each engine.
#include "data/collation.h"

#include <array>
#include <cstdint>
#include <string>

#include "common/turkish.h"

namespace orv::db {
namespace {

// A character's place under ICU's Turkish collation: its primary weight, and whether it is the
// upper-case variant of its letter (the tertiary difference). ICU compares the primary weights
// of the whole texts first, then the case of the first letter whose case differs; PostgreSQL's
// deterministic collation breaks what is still equal by the bytes.
struct Weight {
  int primary = 0;
  bool upper = false;
};

constexpr char32_t kMarks[] = U" _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$0123456789";
constexpr char32_t kLetters[] = U"aAbBcCçÇdDeEfFgGğĞhHıIiİjJkKlLmMnNoOöÖpPqQrRsSşŞtTuUüÜvVwWxXyYzZ";

// Weights by code point below U+0180 (ASCII and the Turkish letters); -1 for an unknown one.
using WeightTable = std::array<int16_t, 0x180>;

WeightTable makeWeights() {
  WeightTable table;
  table.fill(-1);
  const std::u32string_view marks(kMarks), letters(kLetters);
  for (size_t i = 0; i < marks.size(); ++i) table[marks[i]] = static_cast<int16_t>(i * 2);
  for (size_t i = 0; i < letters.size(); ++i)
    table[letters[i]] = static_cast<int16_t>((marks.size() + i / 2) * 2 + i % 2);
  return table;
}

// Decodes the character at AT (advancing AT); nullopt for one outside the table.
std::optional<Weight> nextWeight(std::string_view s, size_t& at) {
  static const WeightTable table = makeWeights();
  const auto lead = static_cast<unsigned char>(s[at]);
  char32_t c = lead;
  if (lead >= 0x80) {
    // Only two-byte characters can be in the table (0xC0 and 0xC1 would be overlong ASCII).
    if ((lead & 0xE0) != 0xC0 || lead < 0xC2 || at + 1 >= s.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(s[at + 1]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (static_cast<char32_t>(lead & 0x1F) << 6) | (next & 0x3F);
    ++at;
  }
  ++at;
  if (c >= table.size() || table[c] < 0) return std::nullopt;
  return Weight{table[c] / 2, (table[c] & 1) != 0};
}

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

std::optional<int> compareIcuTurkish(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  int primary = 0, tertiary = 0;
  // Every character of both texts is looked at: one unknown anywhere (a combining mark after a
  // decisive letter, say) could change the order.
  while (i < a.size() || j < b.size()) {
    std::optional<Weight> wa, wb;
    if (i < a.size() && !(wa = nextWeight(a, i))) return std::nullopt;
    if (j < b.size() && !(wb = nextWeight(b, j))) return std::nullopt;
    if (primary != 0) continue;
    if (!wa || !wb) primary = wa ? 1 : -1;  // a text that is a prefix of the other comes first
    else if (wa->primary != wb->primary) primary = wa->primary < wb->primary ? -1 : 1;
    else if (tertiary == 0 && wa->upper != wb->upper) tertiary = wa->upper ? 1 : -1;
  }
  if (primary != 0) return primary;
  if (tertiary != 0) return tertiary;
  return sign(a.compare(b));
}

}  // namespace

std::optional<int> compareTr(Engine engine, std::string_view a, std::string_view b) {
  if (engine == Engine::SQLite) return trCompare(a, b);
  return compareIcuTurkish(a, b);
}

}  // namespace orv::db
