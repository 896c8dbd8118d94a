// Number formatting with sectioned pictures ("###,0.00;; ", "#,##0", ",0;-,0", "0.#0" ...).
#include "common/format.h"

#include <cmath>
#include <vector>

#include "common/decimal.h"

namespace orv {
namespace {

// One section of a picture, read into placeholders and literal text.
struct Token {
  // Zero and Hash are digit placeholders, Point is the first "." of a section, and Literal is
  // copied text.
  enum Kind { Zero, Hash, Point, Literal } kind;
  std::string text;   // for Literal
};

struct Section {
  std::vector<Token> tokens;
  int intPlaces = 0;        // digit placeholders before the decimal point
  int fracPlaces = 0;       // after it
  int minIntDigits = 0;     // from the first "0" before the point
  int minFracDigits = 0;    // up to the last "0" after the point
  bool grouping = false;
  bool hasDigits() const { return intPlaces + fracPlaces > 0; }
};

// Splits on ";" outside quotes and keeps at most three sections. Because of the quote check, an
// unclosed quote keeps every later ";" inside the last section.
std::vector<std::string_view> splitSections(std::string_view format) {
  std::vector<std::string_view> out;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      out.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(format.substr(start));
  if (out.size() > 3) out.resize(3);
  return out;
}

// Reads one section left to right into tokens and place counts. A second "." is ignored, and any
// "," only sets grouping for the whole integer part. An unclosed quote takes the rest of the
// section as literal text.
Section scanSection(std::string_view text) {
  Section s;
  bool afterPoint = false;
  int firstZero = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      const size_t end = text.find(c, i + 1);
      const size_t stop = end == std::string_view::npos ? text.size() : end;
      s.tokens.push_back({Token::Literal, std::string(text.substr(i + 1, stop - i - 1))});
      i = stop;
    } else if (c == '0' || c == '#') {
      s.tokens.push_back({c == '0' ? Token::Zero : Token::Hash, {}});
      if (afterPoint) {
        ++s.fracPlaces;
        if (c == '0') s.minFracDigits = s.fracPlaces;
      } else {
        if (c == '0' && firstZero < 0) firstZero = s.intPlaces;
        ++s.intPlaces;
      }
    } else if (c == '.') {
      if (!afterPoint) s.tokens.push_back({Token::Point, {}});
      afterPoint = true;
    } else if (c == ',') {
      s.grouping = true;
    } else {
      s.tokens.push_back({Token::Literal, std::string(1, c)});
    }
  }
  // For example, "#,##0.00" has four integer placeholders with the first "0" at index 3. That
  // gives minIntDigits 1, while fracPlaces and minFracDigits are both 2.
  if (firstZero >= 0) s.minIntDigits = s.intPlaces - firstZero;
  return s;
}

// Writes the integer digits whose positions (1 = units) lie in [low, high], with grouping.
void emitIntDigits(std::string& out, const std::string& intText, int low, int high, bool grouping,
                   char thousand) {
  const int len = static_cast<int>(intText.size());
  // Positions count from the right, and the loop starts at the highest digit the number has, so
  // placeholders above its length print nothing. A separator follows positions 4, 7, 10 and so on,
  // so 1234567 gives "1,234,567".
  for (int pos = std::min(high, len); pos >= low && pos >= 1; --pos) {
    out.push_back(intText[static_cast<size_t>(len - pos)]);
    if (grouping && pos > 1 && (pos - 1) % 3 == 0) out.push_back(thousand);
  }
}

std::string applySection(const Section& s, const DecimalDigits& d, bool leadingMinus,
                         const FormatSettings& fs) {
  std::string intText = d.integerDigits();
  // Pads with zeros up to minIntDigits: 5 with "000" gives "005", and 0.5 with "0.0" gets its
  // leading "0" here because integerDigits is empty.
  if (static_cast<int>(intText.size()) < s.minIntDigits)
    intText.insert(0, static_cast<size_t>(s.minIntDigits) - intText.size(), '0');
  std::string frac = d.fractionDigits(s.fracPlaces);
  while (static_cast<int>(frac.size()) > s.minFracDigits && frac.back() == '0') frac.pop_back();
  const int allInt = static_cast<int>(intText.size());

  std::string out = leadingMinus ? "-" : "";
  int intIndex = 0, fracIndex = 0;
  // When integer placeholders exist they write the whole part, so the point must not write it a
  // second time.
  bool intDone = s.intPlaces > 0;
  for (const Token& t : s.tokens) {
    switch (t.kind) {
      case Token::Zero:
      case Token::Hash:
        if (intIndex < s.intPlaces) {
          const int pos = s.intPlaces - intIndex;       // digit position of this placeholder
          emitIntDigits(out, intText, pos, intIndex == 0 ? allInt : pos, s.grouping, fs.thousand);
          ++intIndex;
        } else {
          if (fracIndex < static_cast<int>(frac.size())) out.push_back(frac[static_cast<size_t>(fracIndex)]);
          ++fracIndex;
        }
        break;
      case Token::Point:
        if (s.intPlaces == 0 && !intDone) {          // ".00": the whole part goes before the point
          emitIntDigits(out, intText, 1, allInt, s.grouping, fs.thousand);
          intDone = true;
        }
        intIndex = s.intPlaces;
        // The separator is written only when a fraction digit follows, so 3 with "0.##" gives "3"
        // rather than "3.".
        if (!frac.empty()) out.push_back(fs.decimal);
        break;
      case Token::Literal:
        out += t.text;
        break;
    }
  }
  return out;
}

// Uses exponent form when the point lies more than 15 digits to the right or more than 4 places to
// the left. For example, 1.5e20 has pointPos 21 and gives "1.5E+20".
std::string generalFormat(const DecimalDigits& d, char decimal) {
  if (d.isZero()) return "0";
  std::string out = d.negative ? "-" : "";
  if (d.pointPos > 15 || d.pointPos < -4) {
    out += d.digits.substr(0, 1);
    if (d.digits.size() > 1) out += decimal + d.digits.substr(1);
    const int exp = d.pointPos - 1;
    out += exp < 0 ? "E-" : "E+";
    out += std::to_string(std::abs(exp));
    return out;
  }
  const std::string intText = d.integerDigits();
  out += intText.empty() ? "0" : intText;
  const int fracCount = static_cast<int>(d.digits.size()) - std::max(d.pointPos, 0);
  if (fracCount > 0) out += decimal + d.fractionDigits(fracCount);
  return out;
}

// A picture read into its sections once per thread: a report formats every amount of a
// column with the same picture, and reading it was most of the time of a call.
struct Picture {
  std::string format;
  std::vector<bool> empty;        // per section
  std::vector<Section> sections;
};

const Picture& pictureOf(std::string_view format) {
  // Holds at most eight pictures per thread, and the oldest is dropped when a new one arrives.
  // Because erase and push_back move the vector's elements, a returned reference holds only until
  // the next call on the same thread.
  thread_local std::vector<Picture> recent;   // the last few pictures used
  for (const Picture& p : recent)
    if (p.format == format) return p;
  if (recent.size() == 8) recent.erase(recent.begin());
  Picture p;
  p.format = std::string(format);
  for (std::string_view section : splitSections(format)) {
    // empty marks a section written as nothing, as the middle one in "0;;0", so that sectionFor
    // falls back to the first section.
    p.empty.push_back(section.empty());
    p.sections.push_back(scanSection(section));
  }
  recent.push_back(std::move(p));
  return recent.back();
}

}  // namespace

std::string formatFloat(std::string_view format, double value, const FormatSettings& fs) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  const DecimalDigits raw = toDecimalDigits(value);
  if (format.empty()) return generalFormat(raw, fs.decimal);

  const Picture& picture = pictureOf(format);
  auto sectionFor = [&](size_t index) {
    return index < picture.sections.size() && !picture.empty[index] ? index : 0;
  };
  // Zero takes the third section, a negative value the second and any other value the first; a
  // missing or empty section means the first.
  size_t chosen = sectionFor(raw.isZero() ? 2 : raw.negative ? 1 : 0);
  DecimalDigits rounded = roundDecimalDigits(raw, picture.sections[chosen].fracPlaces);
  // For example, -0.004 with "0.00;(0.00);-" rounds to zero at two places, so "-" is printed
  // instead of "(0.00)".
  if (rounded.isZero() && !raw.isZero()) {     // shows as zero: it is zero
    const size_t zeroSection = sectionFor(2);
    if (zeroSection != chosen) chosen = zeroSection;
  }
  // Only the first section gets a minus. Other sections write the digits without a sign, so -5
  // with "0;(0)" gives "(5)".
  const bool minus = rounded.negative && chosen == 0;
  rounded.negative = false;
  return applySection(picture.sections[chosen], rounded, minus, fs);
}

std::string emptyDateText(char dateSeparator) {
  return std::string("  ") + dateSeparator + "  " + dateSeparator + "    ";
}

std::string monthName(int month) {
  static const char* const names[] = {"Ocak",    "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                      "Temmuz",  "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
  return month >= 1 && month <= 12 ? names[month - 1] : std::string();
}

}  // namespace orv
