// The asset list's grid, text and graphic layouts, one table of columns per list type.
#include <algorithm>
#include <array>

#include "common/amounts.h"
#include "common/format.h"
#include "common/turkish.h"
#include "reports/asset_list.h"
#include "reports/graphic_pen.h"

namespace orv::reports {
namespace {

// Chooses how a cell is rendered. In the text layout, Text and Date are left-aligned in the column
// width, Rate and DateCentred are centred, and Amount goes through the amount picture. In the
// graphic layout, Amount and Rate are right-aligned, and DateCentred is drawn exactly like Date.
enum class Fmt { Text, Amount, Rate, Date, DateCentred };

// Indexed by list type 0..6. AssetListText::header centres the entry over the width of the dashed
// rule.
const std::array<std::string, kAssetListTypes> kTextTitles = {
    "D E M İ R B A Ş    L İ S T E S İ",
    "D E M İ R B A Ş    D E T A Y    L İ S T E S İ",
    "D E M İ R B A Ş     A L I Ş     L İ S T E S İ",
    "D E M İ R B A Ş     S A T I Ş     L İ S T E S İ",
    "D E M İ R B A Ş     G A R A N T İ     L İ S T E S İ",
    "D E M İ R B A Ş     S İ G O R T A     L İ S T E S İ",
    "D E M İ R B A Ş    H U R D A    D E Ğ E R L E R İ    L İ S T E S İ"};

// Indexed by list type. AssetListGraphic::drawHeader centres the entry on x(550) using its
// measured width.
const std::array<std::string, kAssetListTypes> kGraphicTitles = {
    "D E M İ R B A Ş     L İ S T E S İ  ",
    "D E M İ R B A Ş     D E T A Y     B İ L G İ L E R İ     L İ S T E S İ  ",
    "D E M İ R B A Ş     A L I Ş     B İ L G İ L E R İ     L İ S T E S İ  ",
    "D E M İ R B A Ş     S A T I Ş     B İ L G İ L E R İ     L İ S T E S İ  ",
    "D E M İ R B A Ş     G A R A N T İ     B İ L G İ L E R İ     L İ S T E S İ  ",
    "D E M İ R B A Ş     S İ G O R T A     B İ L G İ L E R İ     L İ S T E S İ  ",
    "D E M İ R B A Ş     H U R D A     D E Ğ E R L E R İ     L İ S T E S İ"};

// ---- text columns ------------------------------------------------------------------------------

struct TextColumn {
  const char* caption;
  // The column's width in characters. Every caption, top text and non-amount cell is padded to it,
  // and the dashed rule gets one segment of this length.
  int width;
  Fmt fmt = Fmt::Text;
  // Centres the caption inside the width instead of left-aligning it.
  bool captionCentred = false;
  const char* top = "";           // the line above the captions (types 1 and 6)
  // The constructor's trimming loop treats a column as having a top text when this flag is set,
  // even if top is empty, so trimming stops at that column.
  bool topCentred = false;
};

// Puts the department (5), asset number (15) and name (per-type width) columns in front of the
// type's own columns. A column's position is also the row field index that cellField and totalLine
// read, so reordering columns changes which data each one shows.
std::vector<TextColumn> textFirstThree(int nameWidth, std::vector<TextColumn> rest) {
  std::vector<TextColumn> all = {{"Bölüm", 5}, {"Sabit Kıymet No", 15}, {"Sabit Kıymet Adı", nameWidth}};
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

// The table is built once on first use and lives for the whole program, so AssetListText can keep
// a reference to it. at() throws std::out_of_range for a type outside 0..kAssetListTypes-1.
const std::vector<TextColumn>& textColumns(int type) {
  static const std::array<std::vector<TextColumn>, kAssetListTypes> columns = {
      textFirstThree(35, {{"Açıklama", 30}, {"Özel 1", 10}, {"Özel 2", 10}, {"Özel 3", 10},
                          {"Özel 4", 10}, {"Zimmet", 20}}),
      textFirstThree(24, {{"Oranı", 5, Fmt::Rate, false, "Amort"},
                          {"Alış Tutarı", 15, Fmt::Amount},
                          {"Amortisman", 15, Fmt::Amount, true, "Birikmiş", true},
                          {"Tarihi", 10, Fmt::Date, true, "Son İşlem"},
                          {"Tutar", 15, Fmt::Amount, true, "Değerlenmiş", true},
                          {"Değer Artışı", 15, Fmt::Amount, true, "Net", true},
                          {"Amortisman", 15, Fmt::Amount, true, "Değerlemiş Bir.", true},
                          {"Kasa Değeri", 15, Fmt::Amount, true, "Yeni ", true}}),
      textFirstThree(35, {{"AlışTarihi", 10, Fmt::Date}, {"Alış Tutarı", 15, Fmt::Amount},
                          {"KDV Tutarı", 15, Fmt::Amount}, {"Satıcı", 15}, {"Açıklama", 15},
                          {"FaturaNo", 10}}),
      textFirstThree(25, {{"AlışTarihi", 10, Fmt::Date}, {"Alış Tutarı", 15, Fmt::Amount},
                          {"Bir.Amortisman", 15, Fmt::Amount}, {"SatışTarih", 10, Fmt::Date},
                          {"Satış Tutarı", 15, Fmt::Amount}, {"Müşteri", 10},
                          {"Satış Bilgisi", 10}, {"FaturaNo", 7}}),
      textFirstThree(35, {{"Açıklama        ", 30}, {"AlışTarihi", 10, Fmt::Date},
                          {"Alış Tutarı", 15, Fmt::Amount}, {"Gar.Başla.", 10, Fmt::Date},
                          {"Gar.Bitiş", 10, Fmt::Date}, {"Garanti No", 10}}),
      textFirstThree(40, {{"AlışTarihi", 10, Fmt::Date}, {"Alış Tutarı", 15, Fmt::Amount},
                          {"Sig.Baş.-1", 10, Fmt::Date}, {"Sig.Bit.-1", 10, Fmt::Date},
                          {"Sig. No-1", 10}, {"Sig.Baş.-2", 10, Fmt::Date},
                          {"Sig.Bit.-2", 10, Fmt::Date}, {"Sig. No-2", 10}}),
      textFirstThree(24, {{"Oranı", 5, Fmt::Rate, false, "Amort"},
                          {"AlışTarihi", 10, Fmt::DateCentred},
                          {"Alış Tutarı", 15, Fmt::Amount},
                          {"Amortisman", 15, Fmt::Amount, true, "Birikmiş", true},
                          {"Tarihi", 10, Fmt::Date, true, "Son İşlem"},
                          {"Tutar", 15, Fmt::Amount, true, "Değerlenmiş", true},
                          {"Değer Artışı", 15, Fmt::Amount, true, "Net", true},
                          {"Amortisman", 15, Fmt::Amount, true, "Değerlemiş Bir.", true},
                          {"Kasa Değeri", 15, Fmt::Amount, true, "Yeni ", true},
                          {"Hurda Değeri", 15, Fmt::Amount, true}}),
  };
  return columns.at(type);
}

// Only types 1 and 6 split their captions over two lines. Their header gets the extra top line,
// and their data and total lines get one trailing space from tail().
bool hasTopLine(int type) { return type == 1 || type == 6; }

class AssetListText : public TextLayout {
 public:
  // Builds the rule, caption line and top line once so that header() can reuse them on every page.
  // For types without a top line, header0_ stays empty and prints as a blank line.
  AssetListText(int type, LayoutContext context)
      : type_(type), columns_(textColumns(type)), summed_(assetListSummedColumns(type)),
        context_(std::move(context)) {
    std::vector<int> widths;
    std::vector<std::string> captions, tops;
    for (const TextColumn& c : columns_) {
      widths.push_back(c.width);
      captions.push_back(field(c.caption, c.width, c.captionCentred ? Align::Centre : Align::Left));
    }
    rule_ = dashes(widths);
    header1_ = joinFields(captions);
    if (hasTopLine(type)) {
      // The top line stops at the last column that has a text above it.
      size_t count = columns_.size();
      while (count > 0 && columns_[count - 1].top[0] == '\0' && !columns_[count - 1].topCentred) --count;
      // Only the first count columns contribute to the top line. In type 6 the last column (Hurda
      // Değeri) has no top text and no flag, so count drops from 13 to 12. In type 1 the last
      // column has "Yeni ", so all 11 columns are kept.
      for (size_t i = 0; i < count; ++i)
        tops.push_back(field(columns_[i].top, columns_[i].width,
                             columns_[i].topCentred ? Align::Centre : Align::Left));
      header0_ = joinFields(tops);
    }
  }

  std::string ruleLine() const override { return rule_; }

  // Lines are emitted in this order: two blanks, the title wrapped in printer codes, two blanks,
  // the company and report-date line, the page-number line, the top line, the captions and the
  // rule. The condensed code comes before and after the title, and the codes at 14 and 15 surround
  // it.
  void header(std::vector<std::string>& out, int pageNo) const override {
    const std::string& title = kTextTitles[type_];
    const int width = static_cast<int>(charLength(rule_));
    // Half the spare width centres the title over the rule. When the title is wider than the rule,
    // lead goes negative and the padding below is clamped to zero.
    const int lead = (width - static_cast<int>(charLength(title))) / 2;
    const auto& codes = context_.printer.codes;
    const std::string condensed = controlText(codes[9]);
    out.emplace_back();
    out.emplace_back();
    out.push_back(condensed + " " + controlText(codes[14]) + std::string(lead > 0 ? lead : 0, ' ') +
                  title + controlText(codes[15]) + " " + condensed);
    out.emplace_back();
    out.emplace_back();
    // The company title is padded to 160 columns for type 6 and 120 for the rest. The page-number
    // line is indented by the same amount, so "Rapor Tarihi:" and "Sayfa No" start in the same
    // column.
    const int wide = type_ == 6 ? 160 : 120;
    out.push_back(field(context_.companyTitle, wide) + "Rapor Tarihi:" + dateText(context_.today, context_.format));
    out.push_back(std::string(wide, ' ') + "Sayfa No    : " + std::to_string(pageNo));
    out.push_back(header0_);
    out.push_back(header1_);
    out.push_back(rule_);
  }

  // Each column formats the row field with the same index, so a row must carry at least as many
  // fields as the type has columns.
  std::string dataLine(const ReportRow& row) const override {
    std::vector<std::string> fields;
    for (size_t i = 0; i < columns_.size(); ++i) fields.push_back(cellField(row, static_cast<int>(i)));
    return joinFields(fields) + tail();
  }

  // Returns an empty string for types 0, 4 and 5, which sum nothing. Otherwise a summed column
  // gets the formatted row value and every other column gets blanks of its width, so the totals
  // stay under their data columns.
  std::string totalLine(const ReportRow& row) const override {
    if (summed_.empty()) return {};
    std::vector<std::string> fields;
    for (size_t i = 0; i < columns_.size(); ++i) {
      const bool isSummed = std::find(summed_.begin(), summed_.end(), static_cast<int>(i)) != summed_.end();
      fields.push_back(isSummed ? amount(row.number(static_cast<int>(i)))
                                : std::string(static_cast<size_t>(columns_[i].width), ' '));
    }
    return joinFields(fields) + tail();
  }

  // The row passed in carries the running totals. For types with no sums, the line after the rule
  // is empty, and gapLines extra blanks follow the fixed blank line.
  void pageEnd(std::vector<std::string>& out, const ReportRow& row) const override {
    out.push_back(rule_);
    out.push_back(totalLine(row));
    out.emplace_back();
    for (int i = 0; i < context_.gapLines; ++i) out.emplace_back();
  }

 private:
  std::string tail() const { return hasTopLine(type_) ? " " : ""; }
  // Amount cells bypass field(), so their printed width comes from the picture, not from the
  // column's width.
  std::string amount(double v) const {
    return numberPicture(context_.printAmountPicture, false, v, context_.format);
  }

  // Reads field i of the row as number, date or text according to the column's Fmt. Text and Date
  // are left-aligned to the width, and Rate and DateCentred are centred.
  std::string cellField(const ReportRow& row, int i) const {
    const TextColumn& c = columns_[i];
    switch (c.fmt) {
      case Fmt::Amount: return amount(row.number(i));
      case Fmt::Rate: return field(formatFloat("", row.number(i), context_.format), c.width, Align::Centre);
      case Fmt::Date: return field(dateText(row.date(i), context_.format), c.width);
      case Fmt::DateCentred:
        return field(dateText(row.date(i), context_.format), c.width, Align::Centre);
      case Fmt::Text: break;
    }
    return field(row.text(i), c.width);
  }

  int type_;
  // References into the static tables, which outlive every layout. The context, in contrast, is
  // held by copy.
  const std::vector<TextColumn>& columns_;
  const std::vector<int>& summed_;
  LayoutContext context_;
  std::string rule_, header0_, header1_;
};

// ---- graphic columns ---------------------------------------------------------------------------

// Positions in hundredths of an inch from the left margin; the body cell and the rule segment
// take the header's span unless given.
struct GraphicColumn {
  const char* caption;
  int start, end;
  Fmt fmt = Fmt::Text;
  // -1 means the body cell or rule segment uses the header span. For example, type 3's
  // "BirikmişAmortisman" has a header at 479..579 but a body at 480..578, so its amounts end at
  // x(575).
  int bodyStart = -1, bodyEnd = -1, ruleEnd = -1;
  int bs() const { return bodyStart < 0 ? start : bodyStart; }
  int be() const { return bodyEnd < 0 ? end : bodyEnd; }
  // Used by columnRule, so a column such as type 0's "Zimmet" (header to 1010) ends its rule
  // segment at 1008.
  int re() const { return ruleEnd < 0 ? end : ruleEnd; }
};

// The three leading columns are department, asset number and name. Each starts 2 units after the
// previous one ends. With 58, 158, 358 they span 10–58, 60–158 and 160–358, and the type's first
// own column starts at 360.
std::vector<GraphicColumn> graphicFirstThree(int w1, int w2, int w3, std::vector<GraphicColumn> rest) {
  std::vector<GraphicColumn> all = {{"Bölüm", 10, w1}, {"Sabit Kıymet No", w1 + 2, w2},
                                    {"Sabit Kıymet Adı", w2 + 2, w3}};
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

// Like textColumns, the table is built once, kept for the program's life and indexed with at(). A
// column's position is the row field index that drawCell reads.
const std::vector<GraphicColumn>& graphicColumns(int type) {
  using F = Fmt;
  static const std::array<std::vector<GraphicColumn>, kAssetListTypes> columns = {
      graphicFirstThree(58, 158, 358,
                        {{"Açıklama", 360, 458}, {"Özel -1", 460, 548}, {"Özel -2", 550, 638},
                         {"Özel -3", 640, 728}, {"Özel -4", 730, 818},
                         {"Zimmet", 820, 1010, F::Text, -1, -1, 1008}}),
      graphicFirstThree(58, 158, 328,
                        {{"Amort.%", 330, 378, F::Rate}, {"Alış Tutarı", 380, 478, F::Amount},
                         {"Birikmiş Amortisman", 480, 578, F::Amount},
                         {"SonİşlemTr.", 580, 638, F::Date},
                         {"Değerlenmiş Tutar", 640, 738, F::Amount},
                         {"Net Değer Artışı", 740, 838, F::Amount},
                         {"Değ.Bir.Amortisman", 840, 938, F::Amount},
                         {"Yeni Kasa Değeri", 940, 1038, F::Amount}}),
      graphicFirstThree(58, 158, 408,
                        {{"AlışTarihi", 410, 468, F::Date}, {"Alış Tutarı", 470, 588, F::Amount},
                         {"KDV Tutarı", 590, 688, F::Amount}, {"Satıcı", 690, 798},
                         {"Açıklama", 800, 908}, {"FaturaNo", 910, 1010, F::Text, -1, -1, 1008}}),
      graphicFirstThree(58, 158, 308,
                        {{"AlışTarihi", 310, 378, F::Date}, {"Alış Tutarı", 380, 478, F::Amount},
                         {"BirikmişAmortisman", 479, 579, F::Amount, 480, 578},
                         {"Satış Tarihi", 581, 648, F::Date, 580, 648},
                         {"Satış Tutarı", 650, 748, F::Amount}, {"Müşteri", 750, 858},
                         {"Satış Bilgisi", 860, 968},
                         {"Fatura No", 970, 1050, F::Text, 970, 1048, 1048}}),
      graphicFirstThree(58, 158, 408,
                        {{"Açıklama", 410, 618}, {"AlışTarihi", 620, 688, F::Date, 630, 688},
                         {"Alış Tutarı", 690, 798, F::Amount},
                         {"Garanti Başl.", 800, 868, F::Date, 810, 868},
                         {"Garanti Bitiş", 870, 938, F::Date, 880, 938},
                         {"Garanti No", 940, 1010, F::Text, 940, 1008, 1008}}),
      graphicFirstThree(58, 158, 408,
                        {{"AlışTarihi", 410, 478, F::Date, 420, 478},
                         {"Alış Tutarı", 480, 588, F::Amount},
                         {"Sigorta Baş-1", 590, 658, F::Date, 600, 658},
                         {"Sigorta Bitiş-1", 660, 728, F::Date, 670, 728},
                         {"Sigorta No-1", 730, 798},
                         {"Sigorta Baş-2", 800, 868, F::Date, 810, 868},
                         {"Sigorta Bitiş-2", 870, 938, F::Date, 880, 938},
                         {"Sigorta No-2", 940, 1008}}),
      graphicFirstThree(48, 148, 278,
                        {{"Amort.%", 280, 318, F::Rate}, {"Alış Tarihi", 320, 368, F::Date},
                         {"Alış Tutarı", 370, 458, F::Amount},
                         {"Bir. Amortisman", 460, 548, F::Amount},
                         {"Son.İş.Tr.", 550, 598, F::Date},
                         {"Değerlenmiş Tutar", 600, 688, F::Amount},
                         {"Net Değer Artışı", 690, 778, F::Amount},
                         {"Değ.B.Amortisman", 780, 868, F::Amount},
                         {"Yeni Kasa Değeri", 870, 958, F::Amount},
                         {"Hurda Değeri", 960, 1048, F::Amount}}),
  };
  return columns.at(type);
}

class AssetListGraphic : public GraphicLayout {
 public:
  AssetListGraphic(int type, LayoutContext context, PageGeometry geometry, TextMeasurer& measurer)
      : type_(type), columns_(graphicColumns(type)), summed_(assetListSummedColumns(type)),
        context_(std::move(context)), g_(geometry), measurer_(measurer) {
    // Every type except 6 replaces the geometry's left margin with (parameter + 35) × resX / 100.
    // For example, parameter 15 with resX 300 gives 50 × 300 / 100 = 150.
    if (type != 6) g_.leftMargin = (context_.graphicMarginParameter + 35) * g_.resX / 100;
  }

  void drawPage(Page& page, const ReportTable& table, size_t first, size_t last, int pageNo,
                bool lastPage) const override {
    // The pen starts at y 0. drawHeader moves it below the captions before any row is drawn.
    Pen pen{page, 0, {}};
    drawHeader(pen, pageNo);
    for (size_t i = first; i < last; ++i) {
      const ReportRow& row = table.row(i);
      switch (row.kind) {
        case RowKind::Blank: pen.y += g_.rowHeight; break;
        case RowKind::Rule: columnRule(pen); pen.y += g_.rowHeight; break;
        case RowKind::Separator: {
          // The lookahead stays within this page's range. When a grand total follows the
          // separator, both rows are consumed and the grand total's amounts are drawn under the
          // separator's rule. Otherwise the separator draws its rule and name text only.
          const bool total = i + 1 < last && table.row(i + 1).kind == RowKind::GrandTotal;
          if (total) ++i;
          drawClosing(pen, table.row(i), total);
          pen.y += g_.rowHeight;
          break;
        }
        // Unlike a separator, a page end adds no extra row after its totals, since drawClosing
        // only moves down the half rows around the rule.
        case RowKind::PageEnd: drawClosing(pen, row, true); break;
        case RowKind::GroupTotal:
        case RowKind::GrandTotal:
        // Group and grand totals that are not preceded by a separator are drawn like ordinary data
        // rows.
        case RowKind::Data: drawData(pen, row); break;
      }
    }
    (void)lastPage;   // the asset list draws no final page end
  }

 private:
  // Converts k row heights to an integer offset by truncation. With a rowHeight of 50, rows(1.5)
  // is 75 and rows(0.9) is 45.
  int rows(double k) const { return static_cast<int>(k * g_.rowHeight); }
  // Scales a font size by resX plus a 1/divisor share of it. For size 11, divisor 25 and resX 300:
  // (300 + 12) × 11 / 100 = 34.
  int scaled(int size, int divisor) const { return size * (g_.resX + g_.resX / divisor) / 100; }

  // The caption band starts 6 rows below the top margin, and each caption is clipped to its header
  // span and 1.1 rows of height. The rule is drawn 1.3 rows down, and the body font is set last.
  void drawHeader(Pen& pen, int pageNo) const {
    pen.setFont({scaled(11, 25), true});
    const std::string& title = kGraphicTitles[type_];
    const int width = measurer_.textWidth(title, pen.font);
    pen.text(g_.x(550) - width / 2, g_.topMargin + rows(1.5), {}, title);
    pen.setFont({scaled(8, 25), false});
    pen.text(g_.x(10), g_.topMargin + rows(3.5), {}, context_.companyTitle);
    pen.text(g_.x(862), g_.topMargin + rows(3.5), {}, " Sayfa No : " + std::to_string(pageNo));
    pen.text(g_.x(850), g_.topMargin + rows(4.5), {},
             " Rapor Tarihi : " + dateText(context_.today, context_.format));
    pen.y = g_.topMargin + rows(6);
    const int cellTop = pen.y, cellBottom = pen.y + rows(1.1);
    pen.y += rows(1.3);
    columnRule(pen);
    for (const GraphicColumn& c : columns_)
      pen.text(g_.x(c.start), cellTop + 2, {g_.x(c.start), cellTop, g_.x(c.end), cellBottom}, c.caption);
    pen.y += rows(0.3);
    // This font must be current before any row is drawn, because drawCell measures amount widths
    // with the pen's font.
    pen.setFont({scaled(7, 55), false});
  }

  void columnRule(Pen& pen) const {
    // Draws one segment per column at the current y without moving it, so the gaps between columns
    // also break the rule.
    for (const GraphicColumn& c : columns_) pen.line(g_.x(c.start), pen.y, g_.x(c.re()), pen.y);
  }

  void drawData(Pen& pen, const ReportRow& row) const {
    // Every cell of a row is clipped to 0.9 row heights, and the pen then advances one full row.
    const int top = pen.y, bottom = pen.y + rows(0.9);
    for (size_t i = 0; i < columns_.size(); ++i) drawCell(pen, row, static_cast<int>(i), top, bottom);
    pen.y += g_.rowHeight;
  }

  // The rule and the row under it: the name text and the summed columns (page-end rows carry
  // the running totals, the grand-total row the final ones).
  void drawClosing(Pen& pen, const ReportRow& row, bool withAmounts) const {
    // Puts the rule half a row below the last row and the text half a row below the rule. When
    // nothing is summed, it returns after the rule, so no name text is drawn.
    pen.y += rows(0.5);
    columnRule(pen);
    pen.y += rows(0.5);
    if (summed_.empty()) return;
    const int top = pen.y, bottom = pen.y + rows(0.9);
    // Field 2 (the name) is drawn in the span from x 10 to 258, which covers the department and
    // asset-number columns.
    pen.text(g_.x(10), top + 2, {g_.x(10), top, g_.x(258), bottom}, row.text(2));
    if (!withAmounts) return;
    for (int c : summed_) drawCell(pen, row, c, top, bottom);
  }

  // Formats field i by the column's Fmt. Amounts use the context's amount format and rates use
  // "#0.##".
  void drawCell(Pen& pen, const ReportRow& row, int i, int top, int bottom) const {
    const GraphicColumn& c = columns_[i];
    std::string text;
    switch (c.fmt) {
      case Fmt::Amount: text = formatFloat(context_.amountFormat, row.number(i), context_.format); break;
      case Fmt::Rate: text = formatFloat("#0.##", row.number(i), context_.format); break;
      case Fmt::Date:
      case Fmt::DateCentred: text = dateText(row.date(i), context_.format); break;
      case Fmt::Text: text = row.text(i); break;
    }
    if (c.fmt == Fmt::Amount || c.fmt == Fmt::Rate) {
      // Right-aligns numbers 3 units inside the body end. The left edge is derived from the
      // measured text width, so in type 1 "Alış Tutarı" (body end 478) the value ends at x(475).
      const int right = g_.x(c.be() - 3);
      const int left = right - measurer_.textWidth(text, pen.font);
      pen.text(left, top + 2, {left, top, g_.x(c.be()), bottom}, text);
    } else {
      pen.text(g_.x(c.bs()), top + 2, {g_.x(c.bs()), top, g_.x(c.be()), bottom}, text);
    }
  }

  int type_;
  const std::vector<GraphicColumn>& columns_;
  const std::vector<int>& summed_;
  LayoutContext context_;
  PageGeometry g_;
  // Held by reference, so the measurer passed to the constructor must outlive this layout.
  TextMeasurer& measurer_;
};

// ---- grid ----------------------------------------------------------------------------------------

std::vector<GridColumn> gridColumns(int type) {
  // The three leading columns are rebuilt on every call, while the per-type remainder is a static
  // table. The boolean is set only on the amount columns.
  std::vector<GridColumn> first = {{"Bölüm", 40}, {"Sabit Kıymet No", 85}, {"Sabit Kıymet Adı", 180}};
  static const std::array<std::vector<GridColumn>, kAssetListTypes> rest = {{
      {{"Açıklama", 110}, {"Özel Kod 1", 90}, {"Özel Kod 2", 90}, {"Özel Kod 3", 90},
       {"Özel Kod 4", 90}, {"Zimmet", 140}},
      {{"Amort. Oranı", 45}, {"Alış Tutarı", 90, true}, {"Birikmiş Amortisman", 90, true},
       {"Son İşlem Tarihi", 60}, {"Değerlenmiş Tutar", 90, true}, {"Net Değer Artışı", 90, true},
       {"Değerlenmiş Birikmiş Amor.", 90, true}, {"Yeni Kasa Değeri", 90, true}},
      {{"Alış Tarihi", 70}, {"Alış Tutarı", 100, true}, {"Kdv Tutari", 100, true}, {"Satıcı", 150},
       {"Açıklama", 150}, {"FaturaNo", 70}},
      {{"Alış Tarihi", 60}, {"Alış Tutarı", 95, true}, {"Birikmiş Amortisman", 95, true},
       {"Sat_Tarih", 60}, {"Sat_Tutar", 95, true}, {"Sat_Musteri", 100}, {"Sat_Info", 100},
       {"Sat_FatNo", 70}},
      {{"Açıklama", 110}, {"Alış Tarihi", 70}, {"Alış Tutarı", 95, true},
       {"Garanti Başlangıç", 70}, {"Garanti Bitiş", 70}, {"Garanti No", 95}},
      {{"Alış Tarihi", 70}, {"Alış Tutarı", 95, true}, {"Sigorta Başlangıç", 70},
       {"Sigorta Bitiş", 70}, {"Sigorta No", 95}, {"Sigorta Başlangıç-2", 70},
       {"Sigorta Bitiş-2", 70}, {"Sigorta No-2", 95}},
      {{"Amort. Oranı", 45}, {"Alış Tarihi", 60}, {"Alış Tutarı", 90, true},
       {"Birikmiş Amortisman", 90, true}, {"Son İşlem Tarihi", 60},
       {"Değerlenmiş Tutar", 90, true}, {"Net Değer Artışı", 90, true},
       {"Değerlenmiş Birikmiş Amor.", 90, true}, {"Yeni Kasa Değeri", 90, true},
       {"Hurda Değeri", 90, true}},
  }};
  // at() throws for a list type outside the table before anything is appended.
  first.insert(first.end(), rest.at(type).begin(), rest.at(type).end());
  return first;
}

}  // namespace

// Indexes count the three leading columns. In type 1, index 4 is Alış Tutarı and 5 is Birikmiş
// Amortisman. Types 0, 4 and 5 sum nothing, so their text total lines are empty and their graphic
// closing rows stop after the rule.
const std::vector<int>& assetListSummedColumns(int listType) {
  static const std::array<std::vector<int>, kAssetListTypes> summed = {{
      {}, {4, 5, 7, 9, 10}, {4, 5}, {4, 5, 7}, {}, {}, {5, 6, 8, 10, 11, 12}}};
  return summed.at(listType);
}

// The table is dereferenced immediately, so it must not be null. The text layout is built now,
// while the graphic layout is built later by the stored lambda, which captures the type and a copy
// of the context and needs the page geometry and text measurer.
PreparedReport prepareAssetList(int listType, std::shared_ptr<const ReportTable> table,
                                const LayoutContext& context) {
  PreparedReport r;
  r.table = std::move(table);
  r.dataColumnCount = r.table->dataColumnCount();
  // Joins a fixed prefix, the list type and the table's data column count. Type 3 with 11 columns
  // gives "DEMIR001311".
  r.reportKey = "DEMIR001" + std::to_string(listType) + std::to_string(r.dataColumnCount);
  r.reportTitle = "D E M İ R B A Ş     L İ S T E S İ";
  // Types 0, 2 and 3 get one grid header row, and the other types get two.
  r.headerRows = (listType == 0 || listType == 2 || listType == 3) ? 1 : 2;
  r.grid = gridColumns(listType);
  r.text = std::make_shared<AssetListText>(listType, context);
  r.textFlags = kTextHeader;
  r.landscape = true;
  r.graphic = [listType, context](const PageGeometry& g, TextMeasurer& m) {
    return std::make_shared<const AssetListGraphic>(listType, context, g, m);
  };
  return r;
}

}  // namespace orv::reports
