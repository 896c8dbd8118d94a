// Texts of the form tables read and written as values, and a design prepared for printing.
#include "forms/form_model.h"

#include <charconv>

#include "common/turkish.h"

namespace orv::forms {
namespace {

// Splits on every occurrence of the separator and always adds the text after the last one, so
// "a@#b" gives two pieces, "a@#" gives "a" and "", and a text without the separator gives one
// piece.
std::vector<std::string> splitAt(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    pieces.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

// The whole number of the text (blanks around it allowed), or `fallback`.
long long wholeOr(std::string_view text, long long fallback) {
  // Only blanks and one leading '+' are stripped; from_chars itself takes a leading '-'. So " +12
  // " gives 12, "-3" gives -3, and "12a", "" or a number too large for long long give the
  // fallback.
  const std::string trimmed = trim(text);
  std::string_view digits = trimmed;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return fallback;
  return value;
}

// A missing piece reads as empty text, so a shortened field text falls back to each value's
// default.
std::string piece(const std::vector<std::string>& pieces, size_t index) {
  return index < pieces.size() ? pieces[index] : std::string();
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

// The names follow the numbering of Source (0 is "Tablodan Oku"); any other number gives "".
const char* sourceName(int kaynak) {
  static const char* const kNames[kSourceCount] = {
      "Tablodan Oku", "Sistemden Al", "Sabit Text", "Fonksiyon",
      "Amortisman Değerleri", "Döngülü İşlemler", "Aralıklı Değer Yaz"};
  return kaynak >= 0 && kaynak < kSourceCount ? kNames[kaynak] : "";
}

BoxFont parseBoxFont(std::string_view text) {
  const auto pieces = splitAt(text, "@#");
  BoxFont font;
  font.name = piece(pieces, 0);
  font.size = static_cast<int>(wholeOr(piece(pieces, 1), 10));
  font.color = static_cast<std::uint32_t>(wholeOr(piece(pieces, 2), 0));
  // A flag is on when its piece begins with the letter, so the " " that formatBoxFont writes for
  // an unset flag reads back as false.
  font.bold = startsWith(piece(pieces, 3), "B");
  font.italic = startsWith(piece(pieces, 4), "I");
  font.underline = startsWith(piece(pieces, 5), "U");
  return font;
}

std::string formatBoxFont(const BoxFont& font) {
  return font.name + "@#" + std::to_string(font.size) + "@#" + std::to_string(font.color) + "@#" +
         (font.bold ? "B" : " ") + "@#" + (font.italic ? "I" : " ") + "@#" + (font.underline ? "U" : " ");
}

LayoutDefaults parseLayoutDefaults(std::string_view text) {
  LayoutDefaults defaults;
  // Only a blank text gets "Arial Tur"; a non-blank text with an empty first piece gives an empty
  // font name.
  if (trim(text).empty()) return defaults;
  const auto pieces = splitAt(text, "@#");
  defaults.fontName = piece(pieces, 0);
  defaults.fontColor = static_cast<std::uint32_t>(wholeOr(piece(pieces, 1), 0));
  defaults.fontSize = static_cast<int>(wholeOr(piece(pieces, 2), 10));
  defaults.paperWidth = static_cast<int>(wholeOr(piece(pieces, 3), 0));
  defaults.paperLength = static_cast<int>(wholeOr(piece(pieces, 4), 0));
  return defaults;
}

std::string formatLayoutDefaults(const LayoutDefaults& d) {
  return d.fontName + "@#" + std::to_string(d.fontColor) + "@#" + std::to_string(d.fontSize) + "@#" +
         std::to_string(d.paperWidth) + "@#" + std::to_string(d.paperLength);
}

// For example "12" becomes "12000" and "1234567" becomes "12345"; with digitsOnly, "9a3" becomes
// "00300".
std::string normalizedFrame(std::string_view cerceve, bool digitsOnly) {
  std::string frame(cerceve.substr(0, kFrameWidth));
  frame.resize(kFrameWidth, '0');
  if (digitsOnly) {
    for (char& c : frame) {
      if (c < '0' || c > '5') c = '0';
    }
  }
  return frame;
}

// A source outside 0..6 shows PARAM1 as sources 1 and 2 do.
std::string boxCaption(const FrmAlan& box) {
  switch (box.kaynak) {
    case 0: return box.param1 + " -> " + box.param2;
    case 1:
    case 2: return box.param1;
    case 3: return "F:" + box.param1;
    case 4: return "M:" + box.param1;
    case 5: return "Y:" + box.param1;
    case 6: return "D:" + box.param1;
    default: return box.param1;
  }
}

PrintLayout toPrintLayout(const FormDesign& design) {
  PrintLayout out;
  out.formId = design.layout.ulasFormTop;
  out.layoutId = design.layout.ulas;
  out.portrait = design.layout.portrait;
  out.left = design.layout.left;
  out.top = design.layout.top;
  out.paperWidth = design.layout.defaults.paperWidth;
  out.paperLength = design.layout.defaults.paperLength;
  out.printerName = design.layout.printerName;
  for (const FrmAlan& row : design.boxes) {
    // The limit is checked before deleted and paper-size rows are skipped, so those rows never
    // count towards the 200.
    if (static_cast<int>(out.boxes.size()) >= kMaxBoxes) break;
    if (row.deleted) continue;
    // Each paper-size row overrides the layout's defaults, so the last one wins. "2100;2970" gives
    // width 2100 and length 2970, and a piece that is not a whole number gives 0.
    if (row.isPageSize()) {
      const auto sizes = split(row.param2, ';');
      out.paperWidth = static_cast<int>(wholeOr(piece(sizes, 0), 0));
      out.paperLength = static_cast<int>(wholeOr(piece(sizes, 1), 0));
      continue;
    }
    FrmAlan box = row;
    // A stored BACKGROUND of 0 prints white; other colours are kept.
    if (box.background == 0) box.background = kWhite;
    box.cerceve = normalizedFrame(box.cerceve);
    box.param2 = leftChars(box.param2, kParam2Width);
    box.maske = leftChars(box.maske, kMaskWidth);
    out.boxes.push_back(std::move(box));
  }
  for (const FrmYard& row : design.helpers) {
    if (static_cast<int>(out.helpers.size()) >= kMaxHelpers) break;
    PrintHelper helper;
    helper.name = leftChars(row.adi, kHelperNameWidth);
    helper.formula = leftChars(row.formul, kHelperFormulaWidth);
    // The test runs on the name and formula after they are cut, so a formula whose first
    // characters are "T." is excluded whatever follows.
    helper.excluded = helper.name == "DATA_OKU" || startsWith(helper.formula, "T.");
    out.helpers.push_back(std::move(helper));
  }
  return out;
}

}  // namespace orv::forms
