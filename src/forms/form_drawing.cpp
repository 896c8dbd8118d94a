// Drawing operations of a user-designed form: boxes, repeats and shapes in device units.
#include "forms/form_drawing.h"

#include <cstdio>
#include <ostream>

#include "assets/card_values.h"
#include "common/amounts.h"
#include "common/expression.h"
#include "common/format.h"
#include "common/text_helpers.h"
#include "common/turkish.h"

namespace orv::forms {
namespace {

// Message shown before a helper's formula when the resolver reports it unbalanced; the two
// carriage returns separate it from the formula, as in the calculation-failure message of
// calculateHelpers.
const char* const kUnbalanced = "Formülde hata var, lütfen kontrol ediniz...\r\r";
// Fill colour used for a box whose background is 0, so a zero background is never painted as-is.
constexpr std::uint32_t kBoxWhite = 0xFFFFFF;

// A failure while drawing: the page stops and the printer error is shown.
struct DrawFailure {};

// Converts design units (1/100 inch) to device dots by truncating toward zero. For example, 150
// units at 300 dpi gives 450 dots, and 1 unit at 72 dpi gives 0.72, which becomes 0.
int dots(double units, int resolution) { return static_cast<int>(truncateTowardZero(units * resolution / 100)); }

// A number typed with the system's decimal separator and no grouping.
std::optional<double> plainNumber(const std::string& text, char decimal) {
  // Swaps the separators before parsing: the system decimal becomes '.', and any '.' becomes ','.
  // With ',' as the decimal, "12,5" is read as "12.5".
  std::string s = text;
  for (char& c : s) {
    if (c == decimal) c = '.';
    else if (c == '.') c = ',';   // a point is no decimal point here, so the text is no number
  }
  return numberOfFormulaText(s);
}

// A date typed "dd?mm?yyyy" with the system's separator, or any form Date::parse reads.
std::optional<Date> dateOfText(const std::string& text, char separator) {
  // Trims the text, then turns each system separator into '/'. With '.' as separator, "dd.mm.yyyy"
  // becomes "dd/mm/yyyy". A parsed null date counts as no date.
  std::string s = trim(text);
  for (char& c : s) if (c == separator) c = '/';
  std::optional<Date> d = Date::parse(s);
  if (!d || d->isNull()) return std::nullopt;
  return d;
}

std::vector<std::string> piecesOf(std::string_view text, char separator) { return split(text, separator); }

// Turns one layout's boxes into operations appended to the page. It holds references to the
// layout, context, settings, measurer and page, so it must not outlive them. A fault in a frame or
// repeat pattern throws DrawFailure, which drawForm catches to fail the whole page.
class FormPainter {
 public:
  FormPainter(const PrintLayout& layout, FieldContext& context, const FormPrintSettings& settings,
              FormMeasurer& measurer, FormPage& page)
      : layout_(layout), context_(context), settings_(settings), measurer_(measurer), page_(page) {}

  // Source 0 shows card keywords only when param1 is "KART" (any case), otherwise the text
  // "Tanımsız". Source 1 is a system word, 2 is literal text, 3 is a shape or else a named
  // function, and 4 to 6 are repeats. Any other source draws nothing.
  void drawBox(const FrmAlan& box) {
    switch (box.kaynak) {
      case 0: drawText(box, trUpper(box.param1) == "KART" ? KartDegeri(context_, box.param2) : "Tanımsız", 0, 0); break;
      case 1: drawText(box, SistemDegeri(context_, box.param1), 0, 0); break;
      case 2: drawText(box, box.param1, 0, 0); break;
      case 3:
        if (!drawShape(box)) drawText(box, FonksiyonDegeri(context_, box.param1, box.param2), 0, 0);
        break;
      case 4: case 5: case 6: drawRepeat(box); break;
      default: break;
    }
  }

 private:
  int hx(double units) const { return dots(units, settings_.resX); }
  int vy(double units) const { return dots(units, settings_.resY); }
  // Reads context_.session without a check, so the session must be set before any box is drawn.
  char decimal() const { return context_.session->values.decimalSeparator; }

  // Operations are replayed in append order: a Font op affects the texts after it and a Pen op
  // affects the shapes after it, so the order of emits matters.
  void emit(FormOp op) { page_.ops.push_back(std::move(op)); }

  void pen(int style, int width, std::uint32_t color) {
    FormOp op = FormOp::of(FormOp::Kind::Pen);
    op.style = style;
    op.width = width;
    op.color = color;
    emit(op);
  }

  void shapeOp(FormOp::Kind kind, int x1, int y1, int x2, int y2) {
    FormOp op = FormOp::of(kind);
    op.x = x1, op.y = y1, op.x2 = x2, op.y2 = y2;
    emit(op);
  }

  // Rounding to a multiple of YUVARLA, then the picture of MASKE.
  std::string shownText(const FrmAlan& box, std::string text) const {
    // Rounds toward zero to a multiple of yuvarla, dropping the fraction. With yuvarla 10 and ','
    // as the decimal, "1234,56" becomes 1234 and then "1230"; "-1234" becomes "-1230". Text that
    // is not a number is left unchanged.
    if (box.yuvarla != 0) {
      if (auto n = plainNumber(text, decimal())) {
        const long long whole = truncateTowardZero(*n);
        text = std::to_string(whole / box.yuvarla * box.yuvarla);
      }
    }
    if (box.maske.empty()) return text;
    const FormatSettings fs = formatSettings(context_.session->values);
    // Numbers are tried before dates, so a numeric text always goes through formatFloat even if
    // the mask is meant for dates.
    if (auto n = plainNumber(text, decimal())) return formatFloat(box.maske, *n, fs);
    // Only texts longer than five characters are tried as dates; shorter non-numbers, and texts
    // that are not dates, keep their text.
    if (charLength(text) > 5) {
      if (auto d = dateOfText(text, fs.date)) return formatDate(box.maske, *d, fs);
    }
    return text;
  }

  OpFont fontOf(const FrmAlan& box) const { return opFontOf(box.font, settings_.resY); }

  // The text in its box, shifted by the offsets (design units).
  void drawText(const FrmAlan& box, std::string text, int hOffset, int vOffset) {
    // Mask and rounding are applied first, so the width used for alignment is that of the
    // displayed text.
    text = shownText(box, std::move(text));
    const OpFont font = fontOf(box);
    FormOp fontOp = FormOp::of(FormOp::Kind::Font);
    fontOp.font = font;
    emit(fontOp);
    // Design x plus offset is scaled and left is added in dots before truncation. With x 100,
    // offset 0, resX 300 and left 20, bx is 300 + 20 = 320.
    const int bx = static_cast<int>(truncateTowardZero((box.x + hOffset) * settings_.resX / 100.0 + layout_.left));
    // Top is added in design units before conversion. With top 50, y 100 and resY 300, by is 150 ×
    // 3 = 450.
    const int by = vy(layout_.top + box.y + vOffset);
    const int w = hx(box.width), h = vy(box.height);
    const int textWidth = measurer_.textWidth(text, font);
    // Alignment 1 is right, 2 is centred, and anything else is left. With w 600 and a text width
    // of 200, the right edge gives bx + 400 and the centre gives bx + 200. A text wider than its
    // box starts left of bx.
    const int tx = box.alignment == 1 ? bx + w - textWidth : box.alignment == 2 ? bx + (w - textWidth) / 2 : bx;
    // The measured height is scaled by resY / resX; when both resolutions are equal it is
    // unchanged.
    const int textHeight = static_cast<int>(truncateTowardZero(static_cast<double>(measurer_.textHeight(font)) *
                                                               settings_.resY / settings_.resX));
    // Centres the text vertically. With by 450, h 150 and a text height of 50, ty is (900 + 150) /
    // 2 − 25 = 500.
    const int ty = (2 * by + h) / 2 - textHeight / 2;
    // Rotated text gets no fill, no clip rectangle and no frame. Its angle is yonu × 90, so yonu 1
    // turns it 90°.
    if (box.yonu != 0) {
      FormOp op = FormOp::of(FormOp::Kind::RotatedText);
      op.x = tx, op.y = ty, op.angle = box.yonu * 90, op.size = vy(box.font.size), op.text = text;
      emit(op);
      return;
    }
    // Fill is emitted before the text so the text is painted over it.
    FormOp fill = FormOp::of(FormOp::Kind::Fill);
    fill.x = bx, fill.y = by, fill.x2 = bx + w, fill.y2 = by + h;
    fill.color = box.background == 0 ? kBoxWhite : box.background;
    emit(fill);
    FormOp op = FormOp::of(FormOp::Kind::Text);
    op.x = tx, op.y = ty, op.left = bx, op.top = by, op.right = bx + w, op.bottom = by + h, op.text = text;
    emit(op);
    drawFrame(box, bx, by, w, h);
  }

  void drawFrame(const FrmAlan& box, int bx, int by, int w, int h) {
    // Frame digits are: style, then the top, right, bottom and left sides. A first digit outside
    // 0–5 fails the page. With "01010", a solid black pen of lineThickness draws the top and
    // bottom lines. With "x0000", no pen and no line is emitted.
    const std::string frame = normalizedFrame(box.cerceve);
    if (frame[0] < '0' || frame[0] > '5') throw DrawFailure{};
    if (frame.substr(1) == "0000") return;
    pen(frame[0] - '0', settings_.lineThickness, 0);
    if (frame[1] == '1') shapeOp(FormOp::Kind::Line, bx, by, bx + w, by);
    if (frame[2] == '1') shapeOp(FormOp::Kind::Line, bx + w, by, bx + w, by + h);
    if (frame[3] == '1') shapeOp(FormOp::Kind::Line, bx + w, by + h, bx, by + h);
    if (frame[4] == '1') shapeOp(FormOp::Kind::Line, bx, by + h, bx, by);
  }

  // Source 3 with a shape name draws the shape; false for any other function.
  bool drawShape(const FrmAlan& box) {
    const std::string& name = box.param1;
    // Shape names are compared exactly, without the case folding used for other keywords.
    if (name != "Dikdörtgen Çiz" && name != "Üçgen Çiz" && name != "Daire Çiz" && name != "Resim Bas") return false;
    // Unlike drawText, left is added in design units before conversion here.
    const int x = hx(box.x + layout_.left), y = vy(box.y + layout_.top);
    std::vector<long long> n;
    // param2 is a ';' list of whole numbers, relative to the box corner in design units.
    // Non-numbers read as 0, and missing pieces read as 0 through at().
    for (const std::string& p : piecesOf(box.param2, ';')) n.push_back(wholeNumberOfText(p).value_or(0));
    auto at = [&n](size_t i) { return i < n.size() ? n[i] : 0; };
    auto px = [&](size_t i) { return x + hx(static_cast<double>(at(i))); };
    auto py = [&](size_t i) { return y + vy(static_cast<double>(at(i))); };
    // Pen width comes from the given piece. It is 1 when the piece is absent or not a whole
    // number.
    auto penWidth = [&](size_t i) {
      const std::vector<std::string> p = piecesOf(box.param2, ';');
      return i < p.size() ? static_cast<int>(wholeNumberOfText(p[i]).value_or(1)) : 1;
    };
    // Pieces are x1;y1;x2;y2;width. Empty param2 draws nothing but still counts as a shape, so no
    // text is drawn either. With "0;0;100;0;2", py(1) equals py(3), so a width-2 line runs from
    // the box corner 100 units to the right.
    if (name == "Dikdörtgen Çiz") {
      if (box.param2.empty()) return true;
      pen(0, penWidth(4), box.font.color);
      const bool straight = px(0) == px(2) || py(1) == py(3);
      shapeOp(straight ? FormOp::Kind::Line : FormOp::Kind::Rect, px(0), py(1), px(2), py(3));
    } else if (name == "Üçgen Çiz") {
      pen(0, penWidth(6), box.font.color);
      shapeOp(FormOp::Kind::Line, px(0), py(1), px(2), py(3));
      shapeOp(FormOp::Kind::Line, px(2), py(3), px(4), py(5));
      shapeOp(FormOp::Kind::Line, px(4), py(5), px(0), py(1));
    } else if (name == "Daire Çiz") {
      pen(0, penWidth(4), box.font.color);
      // Pieces 2 and 3 are the width and height. Each far edge sums design units first and
      // converts once.
      shapeOp(FormOp::Kind::Ellipse, px(0), py(1), x + hx(static_cast<double>(at(0) + at(2))),
              y + vy(static_cast<double>(at(1) + at(3))));
    } else if (!settings_.picturePath.empty()) {
      FormOp op = FormOp::of(FormOp::Kind::Picture);
      op.x = x, op.y = y, op.x2 = x + hx(static_cast<double>(at(0))), op.y2 = y + vy(static_cast<double>(at(1)));
      op.text = settings_.picturePath;
      emit(op);
    }
    return true;
  }

  // from..to is inclusive. step is added to the offset after each turn: direction 0 moves
  // horizontally, any other value moves vertically.
  struct Pattern {
    std::vector<std::string> items;
    long long from = 0, to = 0, step = 0, direction = 0;
  };

  // param1 is "items#from#to#step#direction". Fewer than five '#' pieces, or a non-whole number
  // among the four, fails the page; extra pieces are ignored. For example,
  // "TARIH;@;DTUTAR#0#9#40#1" gives rows 0 to 9, each 40 units lower.
  static Pattern patternOf(const std::string& param1) {
    const std::vector<std::string> p = piecesOf(param1, '#');
    if (p.size() < 5) throw DrawFailure{};
    Pattern pattern;
    pattern.items = piecesOf(p[0], ';');
    long long* numbers[] = {&pattern.from, &pattern.to, &pattern.step, &pattern.direction};
    for (size_t i = 0; i < 4; ++i) {
      const std::optional<long long> n = wholeNumberOfText(p[i + 1]);
      if (!n) throw DrawFailure{};
      *numbers[i] = *n;
    }
    return pattern;
  }

  // With from 1, to 3, step 20 and direction 0, turns draw at horizontal offsets 0, 20 and 40.
  // When from exceeds to, nothing is drawn. The spaced text of source 6 is built once before the
  // loop.
  void drawRepeat(const FrmAlan& box) {
    const Pattern pattern = patternOf(box.param1);
    const std::string spaced = box.kaynak == 6 ? spacedValue(pattern.items) : std::string();
    int hOffset = 0, vOffset = 0;
    for (long long k = pattern.from; k <= pattern.to; ++k) {
      if (box.kaynak == 4) drawLedgerRepeat(box, pattern.items, k, hOffset, vOffset);
      if (box.kaynak == 5) drawLoopRepeat(box, pattern.items, k, hOffset, vOffset);
      // A blank spaced text draws nothing. Otherwise turn k shows its k-th character, or a blank
      // past its end.
      if (box.kaynak == 6 && !trim(spaced).empty()) drawText(box, characterAt(spaced, k), hOffset, vOffset);
      (pattern.direction == 0 ? hOffset : vOffset) += static_cast<int>(pattern.step);
    }
  }

  void drawLedgerRepeat(const FrmAlan& box, const std::vector<std::string>& items, long long k, int hOffset,
                        int vOffset) {
    // k indexes ledgerRows from 0. Outside the list the row is empty, so its columns give empty
    // text, while items that name no column still show as written.
    const bool inList = k >= 0 && k < static_cast<long long>(context_.ledgerRows.size());
    const std::string row = inList ? context_.ledgerRows[static_cast<size_t>(k)] : std::string();
    std::string text;
    for (const std::string& item : items) {
      // Only the uppercased item is compared with "SAYAC", so the counter word is matched in any
      // case.
      if (trUpper(item) == "SAYAC") text += std::to_string(k);
      else text += ledgerColumn(item, row).value_or(item);
    }
    // A turn whose text is all blank draws nothing, so rows past the end vanish unless the items
    // include literal text.
    if (!trim(text).empty()) drawText(box, text, hOffset, vOffset);
  }

  void drawLoopRepeat(const FrmAlan& box, const std::vector<std::string>& items, long long k, int hOffset,
                      int vOffset) {
    std::string text;
    bool endsWithRectangle = false;
    for (const std::string& item : items) {
      const std::string upper = trUpper(item);
      // endsWithRectangle is reset for each item, so only the last item decides whether the
      // collected text is drawn. A "DÖRTGEN" item anywhere draws its rectangle immediately.
      endsWithRectangle = upper.rfind("DÖRTGEN", 0) == 0;
      if (upper == "SAYAC") text += std::to_string(k);
      else if (upper.rfind("A.", 0) == 0) text += KartDegeri(context_, item.substr(2) + std::to_string(k));
      else if (endsWithRectangle) drawLoopRectangle(box, item, hOffset, vOffset);
      else text += item;
    }
    if (!endsWithRectangle && !trim(text).empty()) drawText(box, text, hOffset, vOffset);
  }

  // "DÖRTGEN,x1,y1,w,h": the offsets are added in device dots as they stand.
  void drawLoopRectangle(const FrmAlan& box, const std::string& item, int hOffset, int vOffset) {
    // Piece 0 is the word itself; pieces 1–4 are x, y, width and height, and missing or
    // non-numeric pieces count as 0. No pen is emitted here, so the last Pen op on the page
    // applies. With x 10, box.x 100, resX 300, left 20 and hOffset 40, x1 is 30 + 320 + 40 = 390.
    std::vector<std::string> p = piecesOf(item, ',');
    auto n = [&p](size_t i) { return static_cast<double>(i < p.size() ? wholeNumberOfText(p[i]).value_or(0) : 0); };
    const int x1 = hx(n(1)) + static_cast<int>(truncateTowardZero(box.x * settings_.resX / 100.0 + layout_.left)) + hOffset;
    const int y1 = vy(n(2)) + vy(box.y + layout_.top) + vOffset;
    const int x2 = x1 + hx(n(3)), y2 = y1 + vy(n(4));
    // A zero width or height in dots gives a line instead of a rectangle.
    const bool straight = hx(n(3)) == 0 || vy(n(4)) == 0;
    shapeOp(straight ? FormOp::Kind::Line : FormOp::Kind::Rect, x1, y1, x2, y2);
  }

  // Items without '.' are literal; dotted items are references, and an unknown prefix gives empty
  // text.
  std::string spacedValue(const std::vector<std::string>& items) const {
    std::string text;
    for (const std::string& item : items) {
      const size_t dot = item.find('.');
      if (dot == std::string::npos) text += item;
      else text += referenceValue(context_, item, OtherPrefix::Empty);
    }
    return text;
  }

  const PrintLayout& layout_;
  FieldContext& context_;
  const FormPrintSettings& settings_;
  FormMeasurer& measurer_;
  FormPage& page_;
};

std::string hexColor(std::uint32_t color) {
  char buf[16];
  // Keeps the low 24 bits as six uppercase hex digits: 0xFF gives "0000FF".
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(color & 0xFFFFFF));
  return buf;
}

// A name's value for a helper formula, as plain number text.
std::string helperNameValue(const std::vector<PrintHelper>& helpers, size_t calculated,
                            const FieldContext& context, const std::string& name) {
  // The "F." and "P." prefixes match in any case, but the helper name after "F." must match
  // exactly.
  const std::string upper = trUpper(name);
  if (upper.rfind("F.", 0) == 0) {
    // Only helpers before index `calculated` are searched, so a helper's own name or a later one
    // gives "0". On duplicate names the first wins. Plain FormatSettings writes the number so the
    // resolver can read it back.
    for (size_t i = 0; i < calculated; ++i)
      if (helpers[i].name == name.substr(2)) return formatFloat("", helpers[i].value, FormatSettings{});
    return "0";
  }
  if (upper.rfind("P.", 0) == 0) {
    const FormatSettings fs = formatSettings(context.session->values);
    const std::string text = KartDegeri(context, name.substr(2));
    // Card text is read with the session's thousand and decimal separators. Blank or unreadable
    // text gives "0".
    const std::optional<double> v = assets::sayiOku(text, fs.thousand, fs.decimal);
    return v && !trim(text).empty() ? formatFloat("", *v, FormatSettings{}) : "0";
  }
  return "0";
}

}  // namespace

int FixedFormMeasurer::textWidth(std::string_view utf8, const OpFont& font) {
  // Multiplies before halving, so an odd height is not lost: 3 characters at height 25 give 75 / 2
  // = 37.
  return static_cast<int>(charLength(utf8)) * font.pixelHeight / 2;
}

OpFont opFontOf(const BoxFont& font, int resY) {
  OpFont f;
  f.name = font.name;
  // Integer division truncates: 10 pt at 300 dpi gives 3000 / 72 = 41 dots.
  f.pixelHeight = font.size * resY / 72;
  f.color = font.color;
  f.bold = font.bold;
  f.italic = font.italic;
  f.underline = font.underline;
  return f;
}

FormPrintSettings formPrintSettings(const SistemDegerleri& values, int printerDpiX, int printerDpiY) {
  FormPrintSettings s;
  // A parameter of 20 or less, including 0, keeps the printer's resolution. picturePath is left
  // empty for the caller to set.
  s.resX = values.graphicResolutionX > 20 ? values.graphicResolutionX : printerDpiX;
  s.resY = values.graphicResolutionY > 20 ? values.graphicResolutionY : printerDpiY;
  s.lineThickness = values.lineThickness;
  return s;
}

void calculateHelpers(std::vector<PrintHelper>& helpers, const FieldContext& context,
                      std::vector<std::string>& messages) {
  for (size_t i = 0; i < helpers.size(); ++i) {
    PrintHelper& helper = helpers[i];
    // The value is reset first, so excluded or failed helpers read as 0 in later formulas.
    helper.value = 0;
    if (helper.excluded) continue;
    OrvanResolver resolver;
    resolver.formula = helper.formula;
    // The callback captures index i, so each formula sees only the helpers calculated before it.
    resolver.onCalculatingExtData = [&helpers, i, &context](const std::string& name) {
      return helperNameValue(helpers, i, context, name);
    };
    if (!resolver.isBalanced()) {
      messages.push_back(kUnbalanced + helper.formula);
      continue;
    }
    const Result<double> value = resolver.calculate();
    if (value) helper.value = *value;
    else messages.push_back(value.message() + "\r\r" + helper.formula);
  }
}

// Helpers are calculated on a copy and moved into the context before any box is drawn, because
// function boxes read the calculated values from context.helpers. Boxes are drawn in layout order,
// so later boxes paint over earlier ones. A DrawFailure discards the whole page, its messages
// included.
Result<FormPage> drawForm(const PrintLayout& layout, FieldContext& context, const FormPrintSettings& settings,
                          FormMeasurer& measurer) {
  FormPage page;
  page.resX = settings.resX;
  page.resY = settings.resY;
  page.portrait = layout.portrait;
  page.paperWidth = layout.paperWidth;
  page.paperLength = layout.paperLength;
  // Both resolutions must be positive before any conversion or drawing.
  if (settings.resX <= 0 || settings.resY <= 0) return Result<FormPage>::error(kPrinterErrorText);
  std::vector<PrintHelper> helpers = layout.helpers;
  calculateHelpers(helpers, context, page.messages);
  context.helpers = std::move(helpers);
  FormPainter painter(layout, context, settings, measurer, page);
  try {
    for (const FrmAlan& box : layout.boxes) painter.drawBox(box);
  } catch (const DrawFailure&) {
    return Result<FormPage>::error(kPrinterErrorText);
  }
  return page;
}

void writeFormPage(std::ostream& out, const FormPage& page) {
  out << "page " << page.resX << ' ' << page.resY << ' ' << (page.portrait ? "portrait" : "landscape") << ' '
      << page.paperWidth << ' ' << page.paperLength << '\n';
  for (const FormOp& op : page.ops) {
    switch (op.kind) {
      case FormOp::Kind::Font:
        out << "font " << op.font.name << ' ' << op.font.pixelHeight << ' ' << hexColor(op.font.color) << ' '
            << (op.font.bold ? 'B' : '-') << (op.font.italic ? 'I' : '-') << (op.font.underline ? 'U' : '-') << '\n';
        break;
      case FormOp::Kind::Pen: out << "pen " << op.style << ' ' << op.width << ' ' << hexColor(op.color) << '\n'; break;
      case FormOp::Kind::Fill:
        out << "fill " << op.x << ' ' << op.y << ' ' << op.x2 << ' ' << op.y2 << ' ' << hexColor(op.color) << '\n';
        break;
      case FormOp::Kind::Text:
        out << "text " << op.x << ' ' << op.y << ' ' << op.left << ' ' << op.top << ' ' << op.right << ' '
            << op.bottom << ' ' << op.text << '\n';
        break;
      case FormOp::Kind::RotatedText:
        out << "rtext " << op.x << ' ' << op.y << ' ' << op.angle << ' ' << op.size << ' ' << op.text << '\n';
        break;
      case FormOp::Kind::Line: out << "line " << op.x << ' ' << op.y << ' ' << op.x2 << ' ' << op.y2 << '\n'; break;
      case FormOp::Kind::Rect: out << "rect " << op.x << ' ' << op.y << ' ' << op.x2 << ' ' << op.y2 << '\n'; break;
      case FormOp::Kind::Ellipse: out << "ellipse " << op.x << ' ' << op.y << ' ' << op.x2 << ' ' << op.y2 << '\n'; break;
      case FormOp::Kind::Picture:
        out << "picture " << op.x << ' ' << op.y << ' ' << op.x2 << ' ' << op.y2 << ' ' << op.text << '\n';
        break;
    }
  }
  // Each message goes through oneLine so it stays on a single output line.
  for (const std::string& m : page.messages) out << "message " << oneLine(m) << '\n';
}

}  // namespace orv::forms
