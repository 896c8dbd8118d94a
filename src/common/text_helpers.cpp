// Whole numbers of text, padding, last position, the date-text check, line breaks, hashing.
#include "common/text_helpers.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/date.h"
#include "common/turkish.h"

namespace orv {

namespace {

// A whole number with optional sign and blanks around it; false for anything else.
bool parseWhole(std::string_view text, long long& out) {
  const std::string t = trim(text);
  // The sign is skipped only for the digit check; strtoll reads the sign itself.
  const size_t start = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
  // An empty or blank text, or a lone "+" or "-", has no digits and is refused.
  if (start == t.size()) return false;
  for (size_t k = start; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return false;
  // errno is cleared so that an ERANGE seen below comes from this call; "99999999999999999999" is
  // refused instead of being taken as the clamped maximum.
  errno = 0;
  const long long v = std::strtoll(t.c_str(), nullptr, 10);
  if (errno == ERANGE) return false;
  out = v;
  return true;
}

}  // namespace

long long integerOfText(std::string_view text) {
  long long v = 0;
  return parseWhole(text, v) ? v : 0;
}

std::optional<long long> wholeNumberOfText(std::string_view text) {
  long long v = 0;
  if (!parseWhole(text, v)) return std::nullopt;
  return v;
}

std::string pad(std::string_view text, std::string_view fill, int width, PadKind kind) {
  if (width < 0) width = 0;
  const size_t w = static_cast<size_t>(width);
  // A negative width acts as 0, so the result is then empty; a long text is cut to its first w
  // characters.
  if (charLength(text) >= w) return leftChars(text, w);
  // Without this, an empty fill would never lengthen the text and the loop would not end.
  if (fill.empty()) return std::string(text);
  std::string out(text);
  while (charLength(out) < w) {
    switch (kind) {
      case PadKind::Left: out.insert(0, fill); break;
      case PadKind::Right: out += fill; break;
      // For pad("ab", "*", 5, Both) the steps give "*ab*" (4), then "**ab**" (6), and the cut
      // below leaves "**ab*".
      case PadKind::Both: out = std::string(fill) + out + std::string(fill); break;
    }
  }
  return kind == PadKind::Both ? leftChars(out, w) : out;
}

int lastPosition(std::string_view needle, std::string_view text) {
  if (needle.empty()) return 0;
  const size_t p = text.rfind(needle);
  if (p == std::string_view::npos) return 0;
  // The position counts characters before the match, not bytes: needle "a" in "banana" is found at
  // byte 5, giving 6.
  return static_cast<int>(charLength(text.substr(0, p))) + 1;
}

bool isValidDateText(std::string_view text, char dateSeparator) {
  const size_t first = text.find(dateSeparator);
  if (first == std::string_view::npos) return false;
  const size_t second = text.find(dateSeparator, first + 1);
  if (second == std::string_view::npos) return false;
  long long day = 0, month = 0, year = 0;
  if (!parseWhole(text.substr(0, first), day) ||
      !parseWhole(text.substr(first + 1, second - first - 1), month) ||
      !parseWhole(text.substr(second + 1), year))
    return false;
  // The day is checked against daysInMonth for that very year and month, so a day past the month's
  // end is refused.
  return year >= 1 && year <= 2210 && month >= 1 && month <= 12 && day >= 1 &&
         day <= daysInMonth(static_cast<int>(year), static_cast<int>(month));
}

std::string textLines(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (size_t i = 0; i < message.size(); ++i) {
    // For "\r\n" the "\r" is skipped, so the pair yields one "\n" and not two.
    if (message[i] == '\r' && i + 1 < message.size() && message[i + 1] == '\n') ++i;
    out += message[i] == '\r' ? '\n' : message[i];
  }
  return out;
}

std::string oneLine(std::string_view message) {
  std::string out;
  bool inBreak = false;
  for (char c : message) {
    if (c == '\r' || c == '\n') {
      inBreak = true;
      while (!out.empty() && out.back() == ' ') out.pop_back();
      continue;
    }
    if (inBreak) {
      // Blanks after a break are skipped; "a \r\n b" becomes "a b".
      if (c == ' ') continue;
      // A break at the very start adds no leading blank.
      if (!out.empty()) out += ' ';
      inBreak = false;
    }
    out += c;
  }
  return out;
}

std::string stableHash(std::string_view text) {
  unsigned long long h = 14695981039346656037ULL;  // the FNV offset basis
  // For each byte, FNV-1a XORs it in and then multiplies by the FNV prime, with 64-bit wraparound.
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ULL;
  char buf[20];
  // Sixteen hex digits and the terminating zero fit in the 20-byte buffer.
  std::snprintf(buf, sizeof buf, "%016llx", h);
  return buf;
}

}  // namespace orv
