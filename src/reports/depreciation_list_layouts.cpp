// The depreciation lists' grid, text and graphic layouts: one description per list, read by
// one text layout and one graphic layout.
#include <algorithm>

#include "common/amounts.h"
#include "common/format.h"
#include "common/turkish.h"
#include "reports/depreciation_list.h"
#include "reports/graphic_pen.h"

namespace orv::reports {
namespace {

// Column indices in the built report table: 1 is the masked code, 2 the name, 3 the method, 4 the
// rate and 5 the purchase date. Amounts start at 6, which is also where every summed-column list
// starts.
constexpr int kName = 2, kCode = 1, kMethod = 3, kRate = 4, kDate = 5, kFirstAmount = 6;

std::string rateText(double rate, const FormatSettings& fs) { return formatFloat("#,##0.00", rate, fs); }

// ---- text ------------------------------------------------------------------------------------

struct Caption {
  const char* text;
  int width;
  Align align = Align::Left;
};

// Describes how one list prints as text. textSpec keeps one static instance per list, and
// DepreciationText holds only a reference to it.
struct TextSpec {
  const char* title;
  int companyWidth;
  int nameWidth;
  bool codeFirst;       // the cost-based list prints the code before the name
  bool tailSpace;       // data lines end with one blank
  bool pageEndAsData;   // the carried totals printed with the data layout (else the total layout)
  int gapExtra;         // empty lines after a page end: "İki Sayfa Arasındaki Boş Satır" + this
  // The three caption lines, printed in this order above the rule. The cost-based list leaves top
  // empty, so its first caption line has no captions.
  std::vector<Caption> top, line0, line1;
};

// Shorthand for centred captions in the specs below.
constexpr Align C = Align::Centre;

// Any value other than Revalued or Plain falls through to the cost-based spec.
const TextSpec& textSpec(DepreciationList list) {
  static const TextSpec revalued{
      "A M O R T İ S M A N    L İ S T E S İ", 200, 27, false, true, true, 3,
      {{"", 27}, {"", 15}, {"", 11}, {"", 26},
       {" =========== Yeniden Değerleme Öncesi ==========", 47, C},
       {" =========== Yeniden Değerleme Sonrası ==========", 47, C},
       {"", 15}, {"", 15}, {"Toplam", 15, C}, {"Amortisman", 15, C}},
      {{"", 27}, {"", 15}, {"Amortisman", 11}, {"===== Aktife Giriş =====", 26, C},
       {"Sabit", 15, C}, {"Birikmiş", 15, C}, {"Net Defter", 15, C}, {"Sabit", 15, C},
       {"Birikmiş", 15, C}, {"Net Defter", 15, C}, {"Değer", 15, C}, {"Yıllık", 15, C},
       {"Birikmiş", 15, C}, {"Sonrası Net", 15, C}},
      {{"Sabit Kıymet Adı", 27}, {"Sabit Kıymet No", 15, C}, {"Şekli", 5}, {"Oran", 5},
       {"Tarihi", 10, C}, {"Değeri", 15, C}, {"Kıymet Değeri", 15, C}, {"Amortisman", 15, C},
       {"Değeri", 15, C}, {"Kıymet Değeri", 15, C}, {"Amortisman", 15, C}, {"Değeri", 15, C},
       {"Artış Fonu", 15, C}, {"Amortisman", 15, C}, {"Amortisman", 15, C},
       {"Aktif Değeri", 15, C}}};
  // Narrower than the revalued list (company width 140, name width 32), with two extra blank lines
  // after a page end instead of three.
  static const TextSpec plain{
      "A M O R T İ S M A N    L İ S T E S İ", 140, 32, false, true, true, 2,
      {{"", 32}, {"", 15}, {"", 11}, {"", 26},
       {" =========== Amortisman Hesabı Öncesi ==========", 47, C}, {"Toplam", 15, C},
       {"Amortisman", 15, C}},
      {{"", 32}, {"", 15}, {"Amortisman", 11}, {"===== Aktife Giriş =====", 26, C},
       {"Sabit", 15, C}, {"Birikmiş", 15, C}, {"Net Defter", 15, C}, {"Yıllık", 15, C},
       {"Birikmiş", 15, C}, {"Sonrası Net", 15, C}},
      {{"Sabit Kıymet Adı", 32}, {"Sabit Kıymet No", 15, C}, {"Şekli", 5}, {"Oran", 5},
       {"Tarihi", 10, C}, {"Değeri", 15, C}, {"Kıymet Değeri", 15, C}, {"Amortisman", 15, C},
       {"Değeri", 15, C}, {"Amortisman", 15, C}, {"Amortisman", 15, C}, {"Aktif Değeri", 15, C}}};
  // The cost-based list prints the code before the name, has no trailing blank, and prints carried
  // totals with the total layout.
  static const TextSpec byCost{
      "M A L İ Y E T    Ü Z E R İ N D E N    A M O R T İ S M A N    L İ S T E S İ", 120, 35, true,
      false, false, 3,
      {},
      {{"", 15}, {"", 35}, {"Amortisman", 11}, {"Alış", 10, C}, {"", 15}, {"Alış", 15, C},
       {"Maliyet Üzerin.", 15}, {"Yeniden", 15, C}, {"Toplam", 15, C}},
      {{"Sabit Kıymet No", 15}, {"Sabit Kıymet Adı", 35, C}, {"Şekli", 5}, {"Oran", 5},
       {"Tarihi", 10, C}, {"Alım Tutarı", 15, C}, {"Değer Tutarı", 15, C}, {"Amortisman", 15, C},
       {"Değerleme", 15, C}, {"Amortisman", 15, C}}};
  switch (list) {
    case DepreciationList::Revalued: return revalued;
    case DepreciationList::Plain: return plain;
    case DepreciationList::ByCost: break;
  }
  return byCost;
}

// Each caption is fitted to its own width and alignment, then joined the same way data fields are,
// so a caption sits over its column only when both widths match.
std::string captionLine(const std::vector<Caption>& captions) {
  std::vector<std::string> fields;
  for (const Caption& c : captions) fields.push_back(field(c.text, c.width, c.align));
  return joinFields(fields);
}

// Pad kind 0: blanks in front, a longer text keeps its first characters.
std::string rightField(const std::string& text, int width) {
  const size_t length = charLength(text);
  if (length >= static_cast<size_t>(width)) return leftChars(text, static_cast<size_t>(width));
  return std::string(static_cast<size_t>(width) - length, ' ') + text;
}

class DepreciationText : public TextLayout {
 public:
  // codeFirst swaps the name and code widths. The rule gets dash runs for the five card fields,
  // followed by 15-wide runs.
  DepreciationText(DepreciationList list, LayoutContext context, DepreciationHeading heading)
      : list_(list), spec_(textSpec(list)), summed_(depreciationListSummedColumns(list)),
        context_(std::move(context)), heading_(heading) {
    std::vector<int> widths = {spec_.codeFirst ? 15 : spec_.nameWidth, spec_.codeFirst ? spec_.nameWidth : 15,
                               5, 5, 10};
    widths.insert(widths.end(), summed_.size() - 1, 15);
    rule_ = dashes(widths);
    // The total label covers the five card fields plus four. For the revalued list that is
    // 27+15+5+5+10+4 = 66, so the totals' amounts start where the data line's amounts follow the
    // card fields.
    leadWidth_ = spec_.nameWidth + 15 + 5 + 5 + 10 + 4;
  }

  std::string ruleLine() const override { return rule_; }

  void header(std::vector<std::string>& out, int pageNo) const override {
    // The title and the summary or rate line are centred within the rule's length less four.
    const int width = static_cast<int>(charLength(rule_)) - 4;
    const auto& codes = context_.printer.codes;
    // Printer control code 9 is written on both sides of the title line, and codes 14 and 15
    // directly around the centred title.
    const std::string condensed = controlText(codes[9]);
    // The header goes: three blank lines, title, second line, a blank line, company with report
    // date, page number, two blank lines, the three caption lines, then the rule.
    out.insert(out.end(), 3, std::string());
    out.push_back(condensed + " " + controlText(codes[14]) + field(spec_.title, width, Align::Centre) +
                  controlText(codes[15]) + " " + condensed);
    out.push_back(secondLine(width));
    out.emplace_back();
    // The company title is padded or cut to companyWidth, so "Rapor Tarihi" and "Sayfa No" start
    // in the same column.
    out.push_back(field(context_.companyTitle, spec_.companyWidth) + "Rapor Tarihi:" +
                  dateText(context_.today, context_.format));
    out.push_back(std::string(static_cast<size_t>(spec_.companyWidth), ' ') + "Sayfa No    : " +
                  std::to_string(pageNo));
    out.insert(out.end(), 2, std::string());
    out.push_back(captionLine(spec_.top));
    out.push_back(captionLine(spec_.line0));
    out.push_back(captionLine(spec_.line1));
    out.push_back(rule_);
  }

  std::string dataLine(const ReportRow& row) const override {
    // A summary row stands for its department: no method, rate or date.
    return lineOf(row, row.text(kName), row.text(kCode), !heading_.summary);
  }

  // Group and grand totals put their label where the five card fields would be, then every summed
  // amount.
  std::string totalLine(const ReportRow& row) const override {
    std::vector<std::string> fields = {field(row.text(kName), leadWidth_)};
    appendAmounts(fields, row);
    return joinFields(fields);
  }

  // Carried totals at a page break print as a rule, then the totals, then blank lines. The totals
  // use either a data line with blank name and code or a total line with the label. For example,
  // gapLines 2 plus the revalued gapExtra 3 gives 5 blank lines; a negative sum gives none.
  void pageEnd(std::vector<std::string>& out, const ReportRow& row) const override {
    out.push_back(rule_);
    out.push_back(spec_.pageEndAsData ? lineOf(row, {}, {}, false) : totalLine(row));
    out.insert(out.end(), static_cast<size_t>(std::max(0, context_.gapLines + spec_.gapExtra)), std::string());
  }

 private:
  // Revalued shows the rate, followed by a centred "(Özet Liste)" in a summary. Plain has no rate
  // and is an empty line unless it is a summary. The cost-based list shows only the rate.
  std::string secondLine(int width) const {
    const std::string rate = "Değerleme Oranı : " + rateText(heading_.rate, context_.format);
    switch (list_) {
      case DepreciationList::Revalued:
        return field(heading_.summary ? rate + field("  (Özet Liste)", width, Align::Centre) : rate, width,
                     Align::Centre);
      case DepreciationList::Plain:
        return heading_.summary ? field("(Özet Liste)", width, Align::Centre) : std::string();
      case DepreciationList::ByCost: break;
    }
    return field(rate, width, Align::Centre);
  }

  // Name and code are parameters so that pageEnd can print a line with both blank. Without
  // cardCells, method, rate and date become three blank fields of 5, 5 and 10, so the amounts keep
  // their columns.
  std::string lineOf(const ReportRow& row, const std::string& name, const std::string& code,
                     bool cardCells) const {
    std::vector<std::string> fields;
    const std::string nameField = field(name, spec_.nameWidth), codeField = field(code, 15);
    fields.push_back(spec_.codeFirst ? codeField : nameField);
    fields.push_back(spec_.codeFirst ? nameField : codeField);
    if (cardCells) {
      fields.push_back(field(methodText(row.number(kMethod)), 5));
      // rightField right-aligns the rate in five characters; a rate of 100 would print as 100.0.
      fields.push_back(rightField(formatFloat("##0.00", row.number(kRate), context_.format), 5));
      fields.push_back(field(dateText(row.date(kDate), context_.format), 10));
    } else {
      fields.insert(fields.end(), {std::string(5, ' '), std::string(5, ' '), std::string(10, ' ')});
    }
    appendAmounts(fields, row);
    // The trailing blank is added only to data and page-end lines, never to total lines.
    return joinFields(fields) + (spec_.tailSpace ? " " : "");
  }

  // Prints every summed column, ALIS_TUTARI included, with the print amount picture.
  void appendAmounts(std::vector<std::string>& fields, const ReportRow& row) const {
    for (int c : summed_)
      fields.push_back(numberPicture(context_.printAmountPicture, false, row.number(c), context_.format));
  }

  DepreciationList list_;
  const TextSpec& spec_;
  const std::vector<int>& summed_;
  LayoutContext context_;
  DepreciationHeading heading_;
  std::string rule_;
  int leadWidth_ = 0;
};

// ---- graphic ---------------------------------------------------------------------------------

// A caption above the header band: x offset from the caption's start and height above the band
// top, both in hundredths of an inch and rows.
struct Upper {
  const char* text;
  int offset;
  double height;
};

struct GraphicColumn {
  int start, end;
  const char* caption;
  std::vector<Upper> uppers = {};
  // A negative value makes the caption use the column's own start or end. A set captionStart moves
  // the caption and its uppers right of where the column's rule begins.
  int captionStart = -1, captionEnd = -1;
  bool brackets = false;   // the strokes either side of a caption over three columns
  int cs() const { return captionStart < 0 ? start : captionStart; }
  int ce() const { return captionEnd < 0 ? end : captionEnd; }
};

// The body cells of the card columns: the name, the code, the method, the rate's right edge and
// the date; every summed column is right-aligned one hundredth before its header column's end.
struct BodyCells {
  int nameStart, nameEnd, codeStart, codeEnd, methodStart, methodEnd, rateRight, dateStart, dateEnd;
};

struct GraphicSpec {
  const char* title;
  bool rateLine;
  // The body font size comes from scaled(bodySize, bodyDivisor).
  int bodySize, bodyDivisor;
  BodyCells cells;
  std::vector<GraphicColumn> columns;   // the first five are the card columns
};

// Static specs, one per list. The columns after the first five match the summed columns one to one
// (11, 7 and 5), because amounts() indexes columns by summed position.
const GraphicSpec& graphicSpec(DepreciationList list) {
  static const GraphicSpec revalued{
      "A M O R T İ S M A N    L İ S T E S İ  (", true, 6, 15,
      {10, 115, 120, 178, 180, 203, 227, 230, 278},
      {{10, 118, "Sabit Kıymet Adı"},
       {120, 178, "KıymetNo"},
       {180, 203, "Şekli", {{"Amortisman", -2, 1.0}}},
       {205, 228, "Oranı"},
       {230, 278, "Tarihi", {{"Aktife Giriş", 25, 1.0}}},
       {280, 348, "Değeri"},
       {350, 418, "Kıymet Değeri", {{"Sabit", 20, 0.85}, {"Yeniden Değerleme Öncesi", 34, 1.9}}, -1, -1, true},
       {420, 488, "Amortisman", {{"Birikmiş ", 10, 0.85}}, 427},
       {490, 558, "Değeri", {{"Net Defter ", -5, 0.85}}, 510},
       {560, 628, "Kıymet Değeri", {{"Sabit", 20, 0.85}, {"Yeniden Değerleme Sonrası", 34, 1.9}}, -1, -1, true},
       {630, 698, "Amortisman", {{"Birikmiş ", 10, 0.85}}, 637},
       {700, 768, "Değeri", {{"Net Defter ", -5, 0.85}}, 720},
       {770, 838, "Artış Fonu", {{"Değer ", 10, 0.85}}, 782},
       {840, 908, "Amortisman", {{"Yıllık ", 17, 0.85}}, 847},
       {910, 978, "Amortisman", {{"Toplam", 12, 1.8}, {"Birikmiş ", 10, 0.85}}, 915},
       {980, 1048, "Aktif Değeri", {{"Amortisman", -1, 1.8}, {"Sonrası Net", -1, 0.85}}, 987, 1050}}};
  static const GraphicSpec plain{
      "A M O R T İ S M A N    L İ S T E S İ  (", false, 7, 55,
      {10, 218, 220, 318, 320, 343, 367, 375, 423},
      {{10, 218, "Sabit Kıymet Adı"},
       {220, 318, "KıymetNo"},
       {320, 343, "Şekli", {{"Amortisman", -2, 1.0}}},
       {345, 373, "Oranı"},
       {375, 423, "Tarihi", {{"Aktife Giriş", 25, 1.0}}},
       {425, 508, "Değeri"},
       {510, 598, "Kıymet Değeri", {{"Sabit", 20, 0.85}}},
       {600, 688, "Amortisman", {{"Birikmiş ", 10, 0.85}}},
       {690, 778, "Değeri", {{"Net Defter ", -5, 0.85}}},
       {780, 868, "Amortisman", {{"Yıllık ", 17, 0.85}}},
       {870, 958, "Amortisman", {{"Toplam", 12, 1.8}, {"Birikmiş ", 10, 0.85}}},
       {960, 1048, "Aktif Değeri", {{"Amortisman", -1, 1.8}, {"Sonrası Net", -1, 0.85}}}}};
  // Here the code cells (10..115) lie left of the name cells (120..378), matching the code-first
  // captions.
  static const GraphicSpec byCost{
      "M A L İ Y E T    Ü Z E R İ N D E N    A M O R T İ S M A N    L İ S T E S İ   (", true, 7, 55,
      {120, 378, 10, 115, 380, 403, 425, 430, 488},
      {{10, 118, "Sabit Kıymet No"},
       {120, 378, "Sabit Kıymet Adı"},
       {380, 403, "Şekli", {{"Amortisman", -2, 1.0}}},
       {405, 428, "Oranı"},
       {430, 488, "Alım Tarihi"},
       {490, 598, "Alım Tutarı"},
       {600, 708, "Kasa Değeri"},
       {710, 818, "Amortisman", {{"Maliyet Üzerinden", 8, 0.85}}},
       {820, 928, "Yeniden Değerleme"},
       {930, 1038, "Toplam Amortisman"}}};
  switch (list) {
    case DepreciationList::Revalued: return revalued;
    case DepreciationList::Plain: return plain;
    case DepreciationList::ByCost: break;
  }
  return byCost;
}

class DepreciationGraphic : public GraphicLayout {
 public:
  // Context and heading are copied. The measurer is held by reference, so it must outlive the
  // layout.
  DepreciationGraphic(DepreciationList list, LayoutContext context, DepreciationHeading heading,
                      PageGeometry geometry, TextMeasurer& measurer)
      : spec_(graphicSpec(list)), summed_(depreciationListSummedColumns(list)),
        context_(std::move(context)), heading_(heading), g_(geometry), measurer_(measurer) {}

  // Rows are drawn by kind. A Separator draws a half rule, then the next row of the page as a
  // total and skips that row. When the Separator is the page's last row, it is drawn itself.
  void drawPage(Page& page, const ReportTable& table, size_t first, size_t last, int pageNo,
                bool) const override {
    Pen pen{page, 0, {}};
    drawHeader(pen, pageNo);
    for (size_t i = first; i < last; ++i) {
      const ReportRow& row = table.row(i);
      switch (row.kind) {
        case RowKind::Blank:
        case RowKind::GroupTotal: drawTotal(pen, row); break;
        case RowKind::Rule: halfRule(pen); break;
        case RowKind::Separator:
          if (i + 1 < last) ++i;
          halfRule(pen);
          drawTotal(pen, table.row(i));
          break;
        case RowKind::PageEnd: halfRule(pen); drawTotal(pen, row); break;
        case RowKind::GrandTotal: drawTotal(pen, row); break;
        case RowKind::Data: drawData(pen, row); break;
      }
    }
  }

 private:
  // k row heights, truncated to device units.
  int rows(double k) const { return static_cast<int>(k * g_.rowHeight); }
  // For example, a resX of 600 with size 6 and divisor 15 gives 6 × (600 + 40) / 100 = 38 in
  // integer arithmetic.
  int scaled(int size, int divisor) const { return size * (g_.resX + g_.resX / divisor) / 100; }

  // Centres on x(550) by moving left half the text's measured width in the given font.
  void centred(Pen& pen, const FontSpec& font, int top, const std::string& text) const {
    pen.text(g_.x(550) - measurer_.textWidth(text, font) / 2, top, {}, text);
  }

  void drawHeader(Pen& pen, int pageNo) const {
    const FontSpec titleFont{scaled(11, 25), true}, headFont{scaled(8, 25), false};
    pen.setFont(titleFont);
    // The spec title ends with "(", and the depreciation date's month and year close it.
    centred(pen, titleFont, g_.topMargin + rows(1.5),
            spec_.title + formatDate("mm/yyyy", heading_.date, context_.format) + ")");
    pen.setFont(headFont);
    // The plain list has rateLine false, so an empty text is centred here.
    centred(pen, headFont, g_.topMargin + rows(2.8),
            spec_.rateLine ? "Değerleme Oranı : " + rateText(heading_.rate, context_.format) : std::string());
    pen.text(g_.x(10), g_.topMargin + rows(3.5), {}, context_.companyTitle);
    pen.text(g_.x(912), g_.topMargin + rows(3.5), {}, " Sayfa No : " + std::to_string(pageNo));
    pen.text(g_.x(900), g_.topMargin + rows(4.5), {},
             " Rapor Tarihi : " + dateText(context_.today, context_.format));
    // The caption band is 1.1 rows high and starts 7.7 rows below the top margin. Uppers are
    // placed their height in rows above its top, so 1.9 sits over 0.85.
    const int bandTop = g_.topMargin + rows(7.7), bandBottom = bandTop + rows(1.1);
    for (const GraphicColumn& c : spec_.columns) {
      for (const Upper& u : c.uppers) pen.text(g_.x(c.cs() + u.offset), bandTop - rows(u.height), {}, u.text);
      if (c.brackets) {
        // Two strokes, 0–25 and 175–200 from the caption start, 1.4 rows above the band, one on
        // each side of the caption.
        const int y = bandTop - rows(1.4);
        pen.line(g_.x(c.cs()), y, g_.x(c.cs() + 25), y);
        pen.line(g_.x(c.cs() + 175), y, g_.x(c.cs() + 200), y);
      }
    }
    // The column rule goes 1.3 rows below the band top, under the captions. Each caption is
    // clipped to the band and to cs..ce.
    pen.y = bandTop + rows(1.3);
    columnRule(pen);
    for (const GraphicColumn& c : spec_.columns)
      pen.text(g_.x(c.cs()), bandTop + 2, {g_.x(c.cs()), bandTop, g_.x(c.ce()), bandBottom}, c.caption);
    pen.y += rows(0.3);
    // The body font stays set on the pen, so every data and total row uses it.
    pen.setFont(bodyFont());
  }

  FontSpec bodyFont() const { return {scaled(spec_.bodySize, spec_.bodyDivisor), false}; }

  void columnRule(Pen& pen) const {
    for (const GraphicColumn& c : spec_.columns) pen.line(g_.x(c.start), pen.y, g_.x(c.end), pen.y);
  }

  // Leaves half a row of space above and below the column rule.
  void halfRule(Pen& pen) const {
    pen.y += rows(0.5);
    columnRule(pen);
    pen.y += rows(0.5);
  }

  void cell(Pen& pen, int start, int end, const std::string& text) const {
    // Text is clipped to the cell, 0.9 rows high, and drawn 2 device units below the line top.
    pen.text(g_.x(start), pen.y + 2, {g_.x(start), pen.y, g_.x(end), pen.y + rows(0.9)}, text);
  }

  void rightCell(Pen& pen, int right, int clipEnd, const std::string& text) const {
    // Right-aligns by measuring in the body font. The clip begins at the text's own left, so only
    // the right side can cut it.
    const int left = g_.x(right) - measurer_.textWidth(text, bodyFont());
    pen.text(left, pen.y + 2, {left, pen.y, g_.x(clipEnd), pen.y + rows(0.9)}, text);
  }

  void amounts(Pen& pen, const ReportRow& row) const {
    for (size_t i = 0; i < summed_.size(); ++i) {
      // Amount i goes in column 5+i, right-aligned one unit before that column's end.
      const GraphicColumn& c = spec_.columns[5 + i];
      rightCell(pen, c.end - 1, c.end, formatFloat(context_.amountFormat, row.number(summed_[i]), context_.format));
    }
  }

  void drawData(Pen& pen, const ReportRow& row) const {
    const BodyCells& b = spec_.cells;
    cell(pen, b.nameStart, b.nameEnd, row.text(kName));
    cell(pen, b.codeStart, b.codeEnd, row.text(kCode));
    // Summary rows stand for departments, so they get no method, rate or date, as in the text
    // layout.
    if (!heading_.summary) {
      cell(pen, b.methodStart, b.methodEnd, methodText(row.number(kMethod)));
      rightCell(pen, b.rateRight, b.rateRight + 1, formatFloat("##0.00", row.number(kRate), context_.format));
      cell(pen, b.dateStart, b.dateEnd, dateText(row.date(kDate), context_.format));
    }
    amounts(pen, row);
    pen.y += g_.rowHeight;
  }

  void drawTotal(Pen& pen, const ReportRow& row) const {
    // The total's label is clipped to 10..300.
    cell(pen, 10, 300, row.text(kName));
    amounts(pen, row);
    pen.y += g_.rowHeight;
  }

  const GraphicSpec& spec_;
  const std::vector<int>& summed_;
  LayoutContext context_;
  DepreciationHeading heading_;
  PageGeometry g_;
  TextMeasurer& measurer_;
};

// ---- grid ------------------------------------------------------------------------------------

std::vector<GridColumn> gridColumns(DepreciationList list) {
  // Grid columns map one to one onto the table's columns: six card columns starting with the
  // department, then the amounts starting with the purchase amount. For the revalued list that is
  // 6+11 = 17, the same as 7 card and 10 amount table columns.
  const bool byCost = list == DepreciationList::ByCost;
  std::vector<GridColumn> columns = {{"Bölüm", 40},        {"Sabit Kıymet Kodu", 75},
                                     {"Sabit Kıymet Adı", 100}, {"Amort. Şekli", 40},
                                     {"Amort. Oranı", 40},  {byCost ? "Alım Tarihi" : "Aktife Giriş Tarihi", 60}};
  std::vector<const char*> amounts;
  switch (list) {
    case DepreciationList::Revalued:
      amounts = {"Aktife Giriş Tutarı", "Önceki Sabit Kıymet Tutarı", "Önceki Birikmiş Amortisman",
                 "Önceki Net Defter Değeri", "Yeni Sabit Kıymet Tutarı", "Yeni Birikmiş Amortisman",
                 "Yeni Net Defter Değeri", "Değer Artış Fonu", "Yıllık Amortisman",
                 "Toplam Birikmiş Amortisman", "Amortisman Sonrası Net Aktif Değeri"};
      break;
    case DepreciationList::Plain:
      amounts = {"Aktife Giriş Tutarı", "Önceki Sabit Kıymet Tutarı", "Önceki Birikmiş Amortisman",
                 "Önceki Net Defter Değeri", "Yıllık Amortisman", "Toplam Birikmiş Amortisman",
                 "Amortisman Sonrası Net Aktif Değeri"};
      break;
    case DepreciationList::ByCost:
      amounts = {"Alım Tutarı", "Değerlenmiş Kasa Değeri", "Maliyet Üzerinden Amortisman Hesabı",
                 "Yeniden Değerleme", "Toplam Amortisman"};
      break;
  }
  // Every amount column is 90 wide with the third field set.
  for (const char* caption : amounts) columns.push_back({caption, 90, true});
  return columns;
}

}  // namespace

PreparedReport prepareDepreciationList(DepreciationList list, std::shared_ptr<const ReportTable> table,
                                       const LayoutContext& context, const DepreciationHeading& heading) {
  PreparedReport r;
  r.table = std::move(table);
  r.dataColumnCount = r.table->dataColumnCount();
  const bool byCost = list == DepreciationList::ByCost;
  // The key joins the prefix with the table's data column count; a count of 13 gives "AMORT00113".
  r.reportKey = (byCost ? "MALIYET001" : "AMORT001") + std::to_string(r.dataColumnCount);
  r.reportTitle = byCost ? "S A B İ T     K I Y M E T     E N V A N T E R     L İ S T E S İ"
                         : "A M O R T İ S M A N     L İ S T E S İ";
  r.headerRows = 2;
  r.grid = gridColumns(list);
  // The text layout is built now, holding copies of context and heading.
  r.text = std::make_shared<DepreciationText>(list, context, heading);
  r.textFlags = kTextHeader;
  r.landscape = true;
  // The graphic layout is created only when a page geometry and measurer are supplied. List,
  // context and heading are captured by value, so the closure does not depend on this call's
  // arguments.
  r.graphic = [list, context, heading](const PageGeometry& g, TextMeasurer& m) {
    return std::make_shared<const DepreciationGraphic>(list, context, heading, g, m);
  };
  return r;
}

}  // namespace orv::reports
