// The grid, text and graphic layouts of the inventory, exit and transfer lists. Each layout is
// data: the columns of its header lines, its data line and its drawn columns; two classes
// (text, graphic) walk them.
#include <algorithm>

#include "common/amounts.h"
#include "common/format.h"
#include "common/turkish.h"
#include "reports/graphic_pen.h"
#include "reports/inventory_lists.h"

namespace orv::reports {
namespace {

// How a cell value is turned into text: Text reads the row's text at the cell's column, Date reads
// its date, and the other four read its number.
enum class Fmt { Text, Date, Year, Method, Rate, Amount };
// The five layouts. prepareExitList picks Exit1 for layout 1 and Exit0 otherwise;
// prepareTransferList picks Transfer1 for list type 1 and Transfer0 otherwise.
enum class Report { Inventory, Exit0, Exit1, Transfer0, Transfer1 };

// Transfer layouts differ from the others in every part: they have one header line, no subtitle,
// no total line and their own page-end spacing.
bool isTransfer(Report r) { return r == Report::Transfer0 || r == Report::Transfer1; }

// ---- text ----------------------------------------------------------------------------------------

enum class A { L, C, R };

// One piece of a header line; `glued` pieces follow the previous one without a space.
struct Seg {
  std::string text;
  // The number of characters the piece is padded to, or cut to when its text is longer.
  int width;
  // Pieces that are not glued get one space before them, so a row of pieces is as wide as its
  // widths plus one per gap.
  A align = A::L;
  bool glued = false;
};

// Left and centred text go through field. Right alignment is done here by counting characters with
// charLength rather than bytes, so Turkish letters count once. Text of width characters or more is
// cut to its first width characters. Shorter text gets leading spaces, e.g. "7.50" at width 5
// becomes " 7.50".
std::string padded(const std::string& text, int width, A align) {
  if (align != A::R) return field(text, width, align == A::C ? Align::Centre : Align::Left);
  const size_t length = charLength(text);
  if (length >= static_cast<size_t>(width)) return leftChars(text, static_cast<size_t>(width));
  return std::string(static_cast<size_t>(width) - length, ' ') + text;
}

// In the Inventory top line, "Bitiş" is glued after "Alış" (width 10). Its width of 5 therefore
// stands for the gap plus the 4-wide "Yılı" column below it.
std::string lineOf(const std::vector<Seg>& segs) {
  std::string line;
  for (size_t i = 0; i < segs.size(); ++i) {
    if (i > 0 && !segs[i].glued) line += ' ';
    line += padded(segs[i].text, segs[i].width, segs[i].align);
  }
  return line;
}

// A data-line field: the row column it reads, the width it is padded to, and how the value is
// formatted.
struct TextCell {
  int column;
  int width;
  Fmt fmt = Fmt::Text;
};

// companyWidth is where "Rapor Tarihi:" and "Sayfa No" start. The rule line is built from
// ruleWidths, and its character length is the width the titles are centred in.
struct TextSpec {
  std::string title, subtitle;
  int companyWidth = 120;
  std::vector<Seg> header0, header1;
  std::vector<int> ruleWidths;
  std::vector<TextCell> cells;
  int totalNameWidth = 0;   // 0: no total line
};

// Each caption gets width 15 and is centred, the same width as each amount cell.
std::vector<Seg> centred15(std::initializer_list<const char*> captions) {
  std::vector<Seg> segs;
  for (const char* c : captions) segs.push_back({c, 15, A::C});
  return segs;
}

// Appends b to a copy of a, so layouts can be built from shared pieces.
std::vector<Seg> operator+(std::vector<Seg> a, const std::vector<Seg>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Seven 15-wide amount cells on consecutive row columns, e.g. amountsFrom(7) reads columns 7 to
// 13.
std::vector<TextCell> amountsFrom(int first) {
  std::vector<TextCell> cells;
  for (int c = first; c < first + 7; ++c) cells.push_back({c, 15, Fmt::Amount});
  return cells;
}

std::vector<TextCell> operator+(std::vector<TextCell> a, const std::vector<TextCell>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Rule widths for the seven amount columns that every non-transfer list ends with.
const std::vector<int> kSevenAmounts = {15, 15, 15, 15, 15, 15, 15};

std::vector<int> widthsWithAmounts(std::vector<int> head) {
  head.insert(head.end(), kSevenAmounts.begin(), kSevenAmounts.end());
  return head;
}

// The captions under the cost and accumulated depreciation groups. Inventory and Exit1 share them;
// Exit0 has its own.
const std::vector<Seg> kCostCaptions = centred15({"Alım Tutarı", "Yeniden Değerleme", "Defter Değeri",
                                                  "Alım Tutarı", "Yeniden Değerleme", "Toplam",
                                                  "Defter Değeri"});

// Each 47-wide top piece spans three 15-wide amount columns plus the two spaces between them
// (3×15+2). Likewise, the 11-wide "Amortisman" piece spans the 5-wide "Şekli" and "Oran" columns
// with their gap.
TextSpec textSpec(Report report) {
  TextSpec s;
  switch (report) {
    case Report::Inventory:
      s.title = "S A B İ T    K I Y M E T    E N V A N T E R    L İ S T E S İ";
      s.companyWidth = 150;
      s.header0 = {{"", 15}, {"", 27}, {"Alış", 10, A::C}, {"Bitiş", 5, A::L, true},
                   {" Amortisman", 11}, {"========  M A L İ Y E T  ========", 47, A::C},
                   {"===  B İ R İ K M İ Ş   A M O R T İ S M A N ===", 47}, {"Net", 15, A::C}};
      s.header1 = std::vector<Seg>{{"Sabit Kıymet No", 15}, {"Sabit Kıymet Adı", 27, A::C},
                                   {"Tarihi", 10, A::C}, {"Yılı", 4, A::C}, {"Şekli", 5}, {"Oran", 5}} +
                  kCostCaptions;
      // 15+27+10+4+5+5 = 66 characters come before the amounts.
      s.ruleWidths = widthsWithAmounts({15, 27, 10, 4, 5, 5});
      s.cells = std::vector<TextCell>{{1, 15}, {2, 27}, {3, 10, Fmt::Date}, {4, 4, Fmt::Year},
                                      {5, 5, Fmt::Method}, {6, 5, Fmt::Rate}} +
                amountsFrom(7);
      // 71 is the 66 leading characters plus one per gap between the six fields, so the total
      // amounts line up under the data amounts.
      s.totalNameWidth = 71;
      break;
    case Report::Exit1:
      s.title = "S A B İ T     K I Y M E T     S A T I Ş     L İ S T E S İ";
      s.subtitle = "(Amortisman Analizi)";
      s.companyWidth = 140;
      s.header0 = {{"", 15}, {"", 35}, {"Alım", 10, A::C}, {"Satış ", 10, A::C},
                   {"Amortisman ", 11, A::C},
                   {"===============  M A L İ Y E T  ===============", 47, A::C},
                   {"==  B İ R İ K M İ Ş     A M O R T İ S M A N  ==", 47, A::C},
                   {"Net", 15, A::C, true}};
      s.header1 = std::vector<Seg>{{"Sabit Kıymet No", 15}, {"Sabit Kıymet Adı", 35, A::C},
                                   {"Tarihi", 10, A::C}, {"Tarihi", 10, A::C}, {"Şekli", 5}, {"Oran", 5}} +
                  kCostCaptions;
      // 15+35+10+10+5+5 = 80 characters come before the amounts.
      s.ruleWidths = widthsWithAmounts({15, 35, 10, 10, 5, 5});
      s.cells = std::vector<TextCell>{{1, 15}, {2, 35}, {3, 10, Fmt::Date}, {4, 10, Fmt::Date},
                                      {5, 5, Fmt::Method}, {6, 5, Fmt::Rate}} +
                amountsFrom(7);
      // 85 is the 80 leading characters plus five gaps.
      s.totalNameWidth = 85;
      break;
    case Report::Exit0:
      s.title = "S A B İ T     K I Y M E T     S A T I Ş     L İ S T E S İ";
      s.subtitle = "(Kar / Zarar Analizi)";
      s.companyWidth = 140;
      // The empty 15-wide piece sits over "Satış Tutarı". The net book value group then covers the
      // first three amounts and the profit/loss group the last three.
      s.header0 = {{"", 15}, {"", 35}, {"Alım", 10, A::C}, {"Satış ", 10, A::C},
                   {"===== N E T    D E F T E R    D E Ğ E R İ =====", 47, A::C}, {"", 15, A::C},
                   {"============  K A R / Z A R A R  ============", 47, A::C}};
      s.header1 = std::vector<Seg>{{"Sabit Kıymet No", 15}, {"Sabit Kıymet Adı", 35, A::C},
                                   {"Tarihi", 10, A::C}, {"Tarihi", 10, A::C}} +
                  centred15({"Alım Tutarı", "Yeniden Değerleme", "Toplam", "Satış Tutarı",
                             "Alım Tutarı", "Yeniden Değerleme", "Toplam"});
      s.ruleWidths = widthsWithAmounts({15, 35, 10, 10});
      s.cells = std::vector<TextCell>{{1, 15}, {2, 35}, {3, 10, Fmt::Date}, {4, 10, Fmt::Date}} +
                amountsFrom(5);
      // 73 is 15+35+10+10 = 70 plus three gaps.
      s.totalNameWidth = 73;
      break;
    case Report::Transfer0:
    case Report::Transfer1: {
      const bool in = report == Report::Transfer1;
      s.title = in ? "D E M İ R B A Ş     T R A N S F E R     O L U N M A     L İ S T E S İ"
                   : "D E M İ R B A Ş     T R A N S F E R     E D İ L M E     L İ S T E S İ";
      // Transfer lists leave header0 empty, so the header prints an empty line in its place.
      s.header1 = {{"Bölüm", 5}, {"Sabit Kıymet No", 15}, {"Sabit Kıymet Adı", 35}, {"Açıklama", 30},
                   {in ? "Tran.Ol.Tr" : "Tran.Tarih", 10},
                   {in ? "Tran.Olunma Kod" : "Transfer Kodu", 15},
                   {"Özel 1", 10}, {"Özel 2", 10}, {"Zimmet", 15}};
      s.ruleWidths = {5, 15, 35, 30, 10, 15, 10, 10, 15};
      // One plain text cell per column 0 to 8, each as wide as its rule. totalNameWidth stays 0,
      // so these lists have no total line.
      for (int c = 0; c < 9; ++c) s.cells.push_back({c, s.ruleWidths[static_cast<size_t>(c)]});
      break;
    }
  }
  return s;
}

// The spec and the rule line are built once in the constructor. Every page reuses them.
class ListText : public TextLayout {
 public:
  ListText(Report report, LayoutContext context)
      : transfer_(isTransfer(report)), spec_(textSpec(report)), context_(std::move(context)),
        rule_(dashes(spec_.ruleWidths)) {}

  std::string ruleLine() const override { return rule_; }

  // The rule line's character length sets the width the title is centred in. The printer control
  // texts at codes 9, 14 and 15 wrap the title line. A transfer header takes 10 lines (2 blank,
  // title, 2 blank, company, page, two header lines, rule); the others take 14 lines. Changing
  // these counts changes the header's height.
  void header(std::vector<std::string>& out, int pageNo) const override {
    const auto& codes = context_.printer.codes;
    const std::string condensed = controlText(codes[9]);
    const int width = static_cast<int>(charLength(rule_));
    const std::string today = dateText(context_.today, context_.format);
    if (transfer_) {
      // The transfer title is centred by hand with lead spaces: half of what is left after the
      // title, clamped to 0 when the title is wider than the rule.
      const int lead = std::max(0, (width - static_cast<int>(charLength(spec_.title))) / 2);
      out.insert(out.end(), 2, std::string());
      out.push_back(condensed + " " + controlText(codes[14]) + std::string(static_cast<size_t>(lead), ' ') +
                    spec_.title + controlText(codes[15]) + " " + condensed);
      out.insert(out.end(), 2, std::string());
    } else {
      out.insert(out.end(), 3, std::string());
      out.push_back(condensed + " " + controlText(codes[14]) + field(spec_.title, width - 4, Align::Centre) +
                    controlText(codes[15]) + " " + condensed);
      out.push_back(field(spec_.subtitle, width - 4, Align::Centre));
      out.emplace_back();
    }
    // The company title is padded to companyWidth, and the next line is indented by the same
    // amount, so "Rapor Tarihi:" and "Sayfa No" start in the same column.
    out.push_back(field(context_.companyTitle, spec_.companyWidth) + "Rapor Tarihi:" + today);
    out.push_back(std::string(static_cast<size_t>(spec_.companyWidth), ' ') + "Sayfa No    : " +
                  std::to_string(pageNo));
    if (!transfer_) out.insert(out.end(), 3, std::string());   // two empty lines and the empty top line
    out.push_back(lineOf(spec_.header0));
    out.push_back(lineOf(spec_.header1));
    out.push_back(rule_);
  }

  // One formatted field per cell, in spec order, joined by joinFields.
  std::string dataLine(const ReportRow& row) const override {
    std::vector<std::string> fields;
    for (const TextCell& c : spec_.cells) fields.push_back(cellText(row, c));
    return joinFields(fields);
  }

  // Transfer lists return an empty line. Otherwise the label from row text 2 is padded to
  // totalNameWidth, and only the Amount cells follow. The amounts therefore keep the same places
  // as on data lines.
  std::string totalLine(const ReportRow& row) const override {
    if (spec_.totalNameWidth == 0) return {};
    std::vector<std::string> fields = {field(row.text(2), spec_.totalNameWidth)};
    for (const TextCell& c : spec_.cells)
      if (c.fmt == Fmt::Amount) fields.push_back(cellText(row, c));
    return joinFields(fields);
  }

  // Transfer pages end with the rule, two blank lines and gapLines blank lines. The others end
  // with the rule, the total line and gapLines+3 blank lines. A negative gapLines adds nothing
  // rather than failing the size conversion.
  void pageEnd(std::vector<std::string>& out, const ReportRow& row) const override {
    out.push_back(rule_);
    if (transfer_) {
      out.insert(out.end(), 2, std::string());
      out.insert(out.end(), static_cast<size_t>(std::max(0, context_.gapLines)), std::string());
      return;
    }
    out.push_back(totalLine(row));
    out.insert(out.end(), static_cast<size_t>(std::max(0, context_.gapLines + 3)), std::string());
  }

 private:
  // Amounts are formatted with the print picture and are not padded to the cell width. Years drop
  // any fraction through the integer cast. Rates get two decimals and are right-aligned in 5
  // characters, e.g. 20 becomes five characters ending in two decimals.
  std::string cellText(const ReportRow& row, const TextCell& c) const {
    switch (c.fmt) {
      case Fmt::Amount: return numberPicture(context_.printAmountPicture, false, row.number(c.column), context_.format);
      case Fmt::Date: return field(dateText(row.date(c.column), context_.format), c.width);
      case Fmt::Year: return field(std::to_string(static_cast<long long>(row.number(c.column))), c.width);
      case Fmt::Method: return field(methodText(row.number(c.column)), c.width);
      case Fmt::Rate: return padded(formatFloat("##0.00", row.number(c.column), context_.format), c.width, A::R);
      case Fmt::Text: break;
    }
    return field(row.text(c.column), c.width);
  }

  bool transfer_;
  TextSpec spec_;
  LayoutContext context_;
  // The rule line built from spec_.ruleWidths. header measures its length for centring, and every
  // page end repeats it.
  std::string rule_;
};

// ---- graphic -------------------------------------------------------------------------------------

// A column of the header band; the caption cell may differ from the column's span.
struct BandColumn {
  const char* caption;
  // start and end are in the logical units that g_.x maps to the page. The rule under the column
  // spans this range.
  int start, end;
  // A captionStart or captionEnd of -1 means the caption cell uses the column's start or end.
  // captionOffset moves only the caption text right, e.g. the two Exit0 "Tarihi" captions by 8 and
  // 5.
  int captionStart = -1, captionEnd = -1, captionOffset = 0;
};

// A text or stroke above the band: `up` rows above its top, `dots` lower again.
struct Above {
  const char* text;   // nullptr: a stroke from x to x2
  int x, x2;
  // The item is drawn at bandTop - rows(up) + dots, so dots moves it down by a fixed number of
  // device units.
  double up;
  int dots;
};

struct DrawnCell {
  int column;
  Fmt fmt;
  // The same logical units as the band. A text cell starts 2 device units inside start.
  int start, end;   // amounts and rates are right-aligned to `end`
};

struct GraphicSpec {
  std::string title, subtitle;
  // The x positions of the page number and report date, overridden for transfer lists.
  int pageNoX = 912, dateX = 900;
  // The band's top, in row heights below the top margin.
  double bandTop = 7.7;
  int ruleEnd = -1;   // the last column's rule, when shorter than its caption
  std::vector<BandColumn> band;
  std::vector<Above> above;
  std::vector<DrawnCell> cells;
};

// Each amount cell is 90 units wide and ends at its right edge, on consecutive columns, e.g.
// column 7 ending at 497 spans 407 to 497.
std::vector<DrawnCell> amountCells(int first, std::initializer_list<int> rights) {
  std::vector<DrawnCell> cells;
  int c = first;
  for (int right : rights) cells.push_back({c++, Fmt::Amount, right - 90, right});
  return cells;
}

std::vector<DrawnCell> operator+(std::vector<DrawnCell> a, const std::vector<DrawnCell>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// depreciationDate is used only by the Inventory title, as month/year. The strokes in above sit
// beside the group titles, the way the "=" runs do in the text layout.
GraphicSpec graphicSpec(Report report, Date depreciationDate, const FormatSettings& fs) {
  GraphicSpec s;
  const double oneUp = 1.0, halfUp = 0.5;
  switch (report) {
    case Report::Inventory:
      s.title = "S A B İ T     K I Y M E T     E N V A N T E R     L İ S T E S İ  (" +
                formatDate("mm/yyyy", depreciationDate, fs) + ")";
      s.band = {{"Sabit Kıymet No", 10, 108}, {"Sabit Kıymet Adı", 110, 278}, {"AlımTarihi", 280, 328},
                {"Yılı", 330, 358}, {"Şekli", 360, 383}, {"Oranı", 385, 408}, {"Alım Tutarı", 410, 498},
                {"YenidenDeğerleme", 500, 588, 500, 590}, {"Defter Değeri", 590, 678, 592, 678},
                {"Alım Tutarı", 680, 768}, {"Yeniden Değerleme", 770, 858, 768, 858},
                {"Toplam", 860, 948}, {"Net Defter Değeri", 950, 1038}};
      // The group titles sit 1.5 rows above the band and their side strokes 1 row above it, e.g.
      // strokes 430–490 and 600–660 around the cost title at 515.
      s.above = {{"Bitiş", 330, 0, oneUp, 0}, {"Amortisman", 358, 0, oneUp, 0},
                 {" M A L İ Y E T ", 515, 0, 1.5, 0},
                 {"B İ R İ K M İ Ş   A M O R T İ S M A N", 725, 0, 1.5, 0},
                 {nullptr, 430, 490, oneUp, 0}, {nullptr, 600, 660, oneUp, 0},
                 {nullptr, 690, 720, oneUp, 0}, {nullptr, 908, 938, oneUp, 0}};
      s.cells = std::vector<DrawnCell>{{1, Fmt::Text, 10, 105}, {2, Fmt::Text, 110, 278},
                                       {3, Fmt::Date, 280, 328}, {4, Fmt::Year, 330, 358},
                                       {5, Fmt::Method, 360, 383}, {6, Fmt::Rate, 385, 405}} +
                amountCells(7, {497, 587, 677, 767, 857, 947, 1037});
      break;
    case Report::Exit0:
      s.title = "S A B İ T     K I Y M E T     S A T I Ş     L İ S T E S İ";
      s.subtitle = "(Kar / Zarar Analizi)";
      s.band = {{"Sabit Kıymet No", 10, 118}, {"Sabit Kıymet Adı", 120, 248},
                {"Tarihi", 250, 298, -1, -1, 8}, {"Tarihi", 300, 348, -1, -1, 5},
                {"Alım Tutarı", 350, 448}, {"Yeniden Değerleme", 450, 548}, {"Toplam", 550, 648},
                {"Satış Fiyatı", 650, 748}, {"Alım Tutarı", 750, 848}, {"Yeniden Değerleme", 850, 948},
                {"Toplam", 950, 1048}};
      // Every Exit0 item is moved 2 units down, and the strokes sit half a row above the band.
      s.above = {{"Alım", 264, 0, oneUp, 2}, {"Satış", 310, 0, oneUp, 2},
                 {"N E T    D E F T E R    D E Ğ E R İ", 415, 0, oneUp, 2},
                 {nullptr, 350, 400, halfUp, 2}, {nullptr, 598, 648, halfUp, 2},
                 {"K A R  /  Z A R A R ", 855, 0, oneUp, 2},
                 {nullptr, 750, 840, halfUp, 2}, {nullptr, 960, 1048, halfUp, 2}};
      s.cells = std::vector<DrawnCell>{{1, Fmt::Text, 10, 115}, {2, Fmt::Text, 120, 248},
                                       {3, Fmt::Date, 250, 298}, {4, Fmt::Date, 300, 348}} +
                amountCells(5, {447, 547, 647, 747, 847, 947, 1047});
      break;
    case Report::Exit1:
      s.title = "S A B İ T     K I Y M E T     S A T I Ş     L İ S T E S İ";
      s.subtitle = "(Amortisman Analizi)";
      s.band = {{"Sabit Kıymet No", 10, 118}, {"Sabit Kıymet Adı", 120, 268}, {"Tarihi", 270, 318},
                {"Tarihi", 320, 368}, {"Şekli", 370, 393}, {"Oranı", 395, 418},
                {"Alım Tutarı", 420, 508}, {"Yeniden Değerleme", 510, 598}, {"Defter Değeri", 600, 688},
                {"Alım Tutarı", 690, 778}, {"Yeniden Değerleme", 780, 868}, {"Toplam", 870, 958},
                {"Defter Değeri", 960, 1048}};
      s.above = {{"Alım", 284, 0, oneUp, 2}, {"Satış", 330, 0, oneUp, 2}, {"Amortisman", 368, 0, oneUp, 0},
                 {"M A L İ Y E T", 530, 0, oneUp, 2}, {nullptr, 430, 515, halfUp, 2},
                 {nullptr, 610, 688, halfUp, 2},
                 {"B İ R İ K M İ Ş   A M O R T İ S M A N", 733, 0, oneUp, 2},
                 {nullptr, 690, 720, halfUp, 2}, {nullptr, 923, 958, halfUp, 2}};
      s.cells = std::vector<DrawnCell>{{1, Fmt::Text, 10, 115}, {2, Fmt::Text, 120, 268},
                                       {3, Fmt::Date, 270, 318}, {4, Fmt::Date, 320, 368},
                                       {5, Fmt::Method, 370, 393}, {6, Fmt::Rate, 395, 417}} +
                amountCells(7, {507, 597, 687, 777, 867, 957, 1047});
      break;
    case Report::Transfer0:
    case Report::Transfer1: {
      const bool in = report == Report::Transfer1;
      s.title = in ? "D E M İ R B A Ş      T R A N S F E R      O L U N M A      L İ S T E S İ  "
                   : "D E M İ R B A Ş      T R A N S F E R      E D İ L M E      L İ S T E S İ  ";
      s.pageNoX = 862;
      s.dateX = 850;
      s.bandTop = 6;
      // The last rule ends at 1008, short of the "Zimmet" caption cell, which reaches 1010.
      s.ruleEnd = 1008;
      s.band = {{"Bölüm", 10, 58}, {"Sabit Kıymet No", 60, 158}, {"Sabit Kıymet Adı", 160, 358},
                {"Açıklama", 360, 458}, {in ? "Tr.Olunma Tarihi" : "Transfer Tarihi", 460, 548},
                {in ? "Tr.Olunma Kodu" : "Transfer Kodu", 550, 638}, {"Özel -1", 640, 728},
                {"Özel -2", 730, 818}, {"Zimmet", 820, 1010}};
      // Transfer cells copy the band spans, so each value is drawn and clipped inside its own
      // column.
      for (int c = 0; c < 9; ++c) {
        const BandColumn& b = s.band[static_cast<size_t>(c)];
        s.cells.push_back({c, Fmt::Text, b.start, b.end});
      }
      break;
    }
  }
  return s;
}

class ListGraphic : public GraphicLayout {
 public:
  // The measurer is held by reference, so it must outlive this layout. Transfer lists replace the
  // left margin with (graphicMarginParameter + 35) percent of resX, e.g. parameter 5 with resX 300
  // gives 120.
  ListGraphic(Report report, Date depreciationDate, LayoutContext context, PageGeometry geometry,
              TextMeasurer& measurer)
      : transfer_(isTransfer(report)), spec_(graphicSpec(report, depreciationDate, context.format)),
        context_(std::move(context)), g_(geometry), measurer_(measurer) {
    if (transfer_) g_.leftMargin = (context_.graphicMarginParameter + 35) * g_.resX / 100;
  }

  // Draws rows first to last-1 below the header. The bool parameter is ignored.
  void drawPage(Page& page, const ReportTable& table, size_t first, size_t last, int pageNo,
                bool) const override {
    Pen pen{page, 0, {}};
    drawHeader(pen, pageNo);
    for (size_t i = first; i < last; ++i) {
      const ReportRow& row = table.row(i);
      switch (row.kind) {
        case RowKind::Blank: pen.y += g_.rowHeight; break;
        case RowKind::Rule: halfRule(pen); break;
        case RowKind::Separator: {
          // When a separator is directly followed by the grand total, i moves onto the grand
          // total. Its closing line then shows the grand total, and the loop does not draw that
          // row a second time.
          if (i + 1 < last && table.row(i + 1).kind == RowKind::GrandTotal) ++i;
          halfRule(pen);
          closingLine(pen, table.row(i));
          break;
        }
        case RowKind::PageEnd: halfRule(pen); closingLine(pen, row); break;
        case RowKind::GroupTotal:
        case RowKind::GrandTotal: totalLine(pen, row); break;
        case RowKind::Data: dataRow(pen, row); break;
      }
    }
  }

 private:
  // k row heights truncated to an int, e.g. 1.1 rows at a rowHeight of 40 gives 44.
  int rows(double k) const { return static_cast<int>(k * g_.rowHeight); }
  // A font size scaled by resX plus resX/divisor, over 100. E.g. size 11, divisor 25 and resX 300
  // give 11×312/100 = 34.
  int scaled(int size, int divisor) const { return size * (g_.resX + g_.resX / divisor) / 100; }

  // Centres text on logical x 550 by moving left half its measured width in the current font.
  void centred(Pen& pen, const std::string& text, int y) const {
    pen.text(g_.x(550) - measurer_.textWidth(text, pen.font) / 2, y, {}, text);
  }

  // The title is bold at 1.5 rows, the subtitle at 2.8 rows, and the company and page number at
  // 3.5 rows. Captions are clipped to a band 1.1 rows tall, and the column rule is drawn 1.3 rows
  // below the band top. The data font is set last because cell measures amounts with pen.font, and
  // every later row uses it.
  void drawHeader(Pen& pen, int pageNo) const {
    const int top = g_.topMargin;
    pen.setFont({scaled(11, 25), true});
    centred(pen, spec_.title, top + rows(1.5));
    pen.setFont({scaled(8, 25), false});
    if (!spec_.subtitle.empty()) centred(pen, spec_.subtitle, top + rows(2.8));
    pen.text(g_.x(10), top + rows(3.5), {}, context_.companyTitle);
    pen.text(g_.x(spec_.pageNoX), top + rows(3.5), {}, " Sayfa No : " + std::to_string(pageNo));
    pen.text(g_.x(spec_.dateX), top + rows(4.5), {}, " Rapor Tarihi : " + dateText(context_.today, context_.format));
    const int bandTop = top + rows(spec_.bandTop), bandBottom = bandTop + rows(1.1);
    pen.y = bandTop + rows(1.3);
    columnRule(pen);
    for (const BandColumn& b : spec_.band) {
      const int left = g_.x(b.captionStart < 0 ? b.start : b.captionStart);
      const int right = g_.x(b.captionEnd < 0 ? b.end : b.captionEnd);
      pen.text(g_.x((b.captionStart < 0 ? b.start : b.captionStart) + b.captionOffset), bandTop + 2,
               {left, bandTop, right, bandBottom}, b.caption);
    }
    for (const Above& a : spec_.above) {
      const int y = bandTop - rows(a.up) + a.dots;
      if (a.text) pen.text(g_.x(a.x), y, {}, a.text);
      else pen.line(g_.x(a.x), y, g_.x(a.x2), y);
    }
    // Leaves 0.3 rows between the column rule and the first row.
    pen.y += rows(0.3);
    pen.setFont({scaled(7, 55), false});
  }

  // One segment per band column. The 2-unit gaps between columns (e.g. 108 to 110) leave breaks in
  // the rule. Only the last column uses ruleEnd, and only when it is positive.
  void columnRule(Pen& pen) const {
    for (size_t i = 0; i < spec_.band.size(); ++i) {
      const BandColumn& b = spec_.band[i];
      const int end = i + 1 == spec_.band.size() && spec_.ruleEnd > 0 ? spec_.ruleEnd : b.end;
      pen.line(g_.x(b.start), pen.y, g_.x(end), pen.y);
    }
  }

  // A rule centred in one row height: half a row before it and half after.
  void halfRule(Pen& pen) const {
    pen.y += rows(0.5);
    columnRule(pen);
    pen.y += rows(0.5);
  }

  // The line under a closing rule: the totals (page end, grand total) or, in the transfer
  // list, an empty row.
  void closingLine(Pen& pen, const ReportRow& row) const {
    if (transfer_) pen.y += g_.rowHeight;
    else totalLine(pen, row);
  }

  // Cells are clipped to 0.9 rows, and the pen then moves down one full row.
  void dataRow(Pen& pen, const ReportRow& row) const {
    const int top = pen.y, bottom = top + rows(0.9);
    for (const DrawnCell& c : spec_.cells) cell(pen, row, c, top, bottom);
    pen.y += g_.rowHeight;
  }

  // The label from row text 2 is clipped to x 10–300, followed by the amount cells only. Group
  // totals, grand totals and non-transfer closing lines all use this.
  void totalLine(Pen& pen, const ReportRow& row) const {
    const int top = pen.y, bottom = top + rows(0.9);
    pen.text(g_.x(10), top + 2, {g_.x(10), top, g_.x(300), bottom}, row.text(2));
    for (const DrawnCell& c : spec_.cells)
      if (c.fmt == Fmt::Amount) cell(pen, row, c, top, bottom);
    pen.y += g_.rowHeight;
  }

  // Amounts and rates are placed by measuring the text and ending it at c.end, e.g. a 60-unit-wide
  // amount at a right edge of 1000 starts at 940. All other formats start 2 units inside c.start.
  // Every cell is clipped to its box.
  void cell(Pen& pen, const ReportRow& row, const DrawnCell& c, int top, int bottom) const {
    std::string text;
    switch (c.fmt) {
      // Amounts use the wide picture here; the text layout uses the print picture.
      case Fmt::Amount: text = numberPicture(context_.wideAmountPicture, true, row.number(c.column), context_.format); break;
      case Fmt::Rate: text = formatFloat("##0.00", row.number(c.column), context_.format); break;
      case Fmt::Date: text = dateText(row.date(c.column), context_.format); break;
      case Fmt::Year: text = std::to_string(static_cast<long long>(row.number(c.column))); break;
      case Fmt::Method: text = methodText(row.number(c.column)); break;
      case Fmt::Text: text = row.text(c.column); break;
    }
    if (c.fmt == Fmt::Amount || c.fmt == Fmt::Rate) {
      const int right = g_.x(c.end);
      const int left = right - measurer_.textWidth(text, pen.font);
      pen.text(left, top + 2, {left, top, right, bottom}, text);
    } else {
      pen.text(g_.x(c.start) + 2, top + 2, {g_.x(c.start), top, g_.x(c.end), bottom}, text);
    }
  }

  bool transfer_;
  GraphicSpec spec_;
  LayoutContext context_;
  PageGeometry g_;
  TextMeasurer& measurer_;
};

// ---- grid ----------------------------------------------------------------------------------------

std::vector<GridColumn> amounts90(std::initializer_list<const char*> captions) {
  std::vector<GridColumn> columns;
  for (const char* c : captions) columns.push_back({c, 90, true});
  return columns;
}

std::vector<GridColumn> operator+(std::vector<GridColumn> a, const std::vector<GridColumn>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

GridColumn methodColumn() {
  GridColumn c{"Amort. Şekli", 40};
  c.method = true;
  return c;
}

// Non-transfer grids start with the same three columns. The final return is reached only for a
// value outside the enum.
std::vector<GridColumn> gridColumns(Report report) {
  const std::vector<GridColumn> head = {{"Bölüm", 40}, {"Sabit Kıymet Kodu", 75}, {"Sabit Kıymet Adı", 100}};
  switch (report) {
    case Report::Inventory:
      return head + std::vector<GridColumn>{{"Aktife Giriş Tarihi", 60}, {"Bitiş Yılı", 30}, methodColumn(),
                                            {"Amort. Oranı", 40}} +
             amounts90({"Aktife Giriş Tutarı", "Yeniden Değerleme Tutarı", "Yeni Defter Değeri",
                        "Normal Birikmiş Amortisman", "Değerlenmiş Birikmiş Amortisman",
                        "Toplam Birikmiş Amortisman", "Yeni Net Defter Değeri"});
    case Report::Exit0:
      return head + std::vector<GridColumn>{{"Alım Tarihi", 60}, {"Satış Tarihi", 60}} +
             amounts90({"Alım Tutarı", "Yeniden Değerleme", "Toplam", "Satış Tutarı",
                        "Alım Tutarı Üzerinden", "Değerlenme Tutarı Üzerinden", "Toplam"});
    case Report::Exit1:
      return head + std::vector<GridColumn>{{"Alım Tarihi", 60}, {"Satış Tarihi", 60}, methodColumn(),
                                            {"Amort. Oranı", 40}} +
             amounts90({"Alım Tutarı", "Yeniden Değerleme", "Defter Değeri",
                        "Alış Tutarına Göre Amortisman", "Değerlemeye Üzerinden Amortisman",
                        "Toplam Amortisman", "Net Defter Değeri"});
    case Report::Transfer0:
    case Report::Transfer1: {
      const bool in = report == Report::Transfer1;
      return {{"Bölüm", 40}, {"Sabit Kıymet No", 85}, {"Sabit Kıymet Adı", 180}, {"Açıklama", 110},
              {in ? "Tr.Olunma Tar." : "Transfer Tarihi", 90},
              {in ? "Transfer Olunma Kodu" : "Transfer Kodu", 90},
              {"Özel Kod 1", 90}, {"Özel Kod 2", 90}, {"Zimmet", 140}};
    }
  }
  // Only a value outside the five cases reaches this line.
  return head;
}

// The text layout is built now. The graphic layout is a factory that captures report, date and
// context by value, so it can be built later, once the page geometry and measurer exist.
// headerRows is 1 for transfer lists and 2 otherwise, matching their header lines.
PreparedReport prepare(Report report, Date depreciationDate, std::shared_ptr<const ReportTable> table,
                       const LayoutContext& context) {
  PreparedReport r;
  r.table = std::move(table);
  r.dataColumnCount = r.table->dataColumnCount();
  r.grid = gridColumns(report);
  r.headerRows = isTransfer(report) ? 1 : 2;
  r.text = std::make_shared<ListText>(report, context);
  r.textFlags = kTextHeader;
  r.landscape = true;
  r.graphic = [report, depreciationDate, context](const PageGeometry& g, TextMeasurer& m) {
    return std::make_shared<const ListGraphic>(report, depreciationDate, context, g, m);
  };
  return r;
}

}  // namespace

PreparedReport prepareInventoryList(Date depreciationDate, std::shared_ptr<const ReportTable> table,
                                    const LayoutContext& context) {
  PreparedReport r = prepare(Report::Inventory, depreciationDate, std::move(table), context);
  // The key includes the table's data column count, e.g. 14 columns give "ENVANT00114".
  r.reportKey = "ENVANT001" + std::to_string(r.dataColumnCount);
  r.reportTitle = "S A B İ T     K I Y M E T     E N V A N T E R     L İ S T E S İ";
  return r;
}

PreparedReport prepareExitList(int layout, std::shared_ptr<const ReportTable> table,
                               const LayoutContext& context) {
  // Any layout other than 1 gives the profit/loss list. The default Date is unused, because only
  // the Inventory title shows a date.
  PreparedReport r = prepare(layout == 1 ? Report::Exit1 : Report::Exit0, Date(), std::move(table), context);
  r.reportKey = (layout == 1 ? "SATIS002" : "SATIS001") + std::to_string(r.dataColumnCount);
  r.reportTitle = "S A B İ T     K I Y M E T     S A T I Ş     L İ S T E S İ";
  return r;
}

PreparedReport prepareTransferList(int listType, std::shared_ptr<const ReportTable> table,
                                   const LayoutContext& context) {
  // Any list type other than 1 is treated as 0, so the key and title have only two forms.
  const int type = listType == 1 ? 1 : 0;
  PreparedReport r = prepare(type == 1 ? Report::Transfer1 : Report::Transfer0, Date(), std::move(table), context);
  r.reportKey = "DEMIR001_" + std::to_string(type) + std::to_string(r.dataColumnCount);
  r.reportTitle = "D E M İ R B A Ş    T R A N S F E R    L İ S T E S İ";
  return r;
}

}  // namespace orv::reports
