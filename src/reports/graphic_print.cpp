// Page geometry of the graphic print, page splitting and the text form of drawing operations.
#include "reports/graphic_print.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "common/turkish.h"
#include "reports/text_print.h"

namespace orv::reports {

// Converts points to device pixels at 96 per inch with integer division, so size 8 gives 8 * 96 /
// 72 = 10 and size 7 gives 672 / 72 = 9.
int fontPixelHeight(const FontSpec& font) { return font.size * 96 / 72; }

int FixedMeasurer::textWidth(std::string_view utf8, const FontSpec& font) {
  // Every character is half the pixel height wide, so 5 characters at size 8 measure 5 * 10 / 2 =
  // 25 units.
  return static_cast<int>(charLength(utf8)) * fontPixelHeight(font) / 2;
}

Result<PageGeometry> pageGeometry(const PrinterMetrics& printer, const GraphicSettings& s,
                                  bool landscape) {
  if (printer.dpiX <= 0 || printer.dpiY <= 0 || printer.pageWidth <= 0 || printer.pageHeight <= 0)
    return Result<PageGeometry>::error(kPrintErrorText);
  PageGeometry g;
  g.landscape = landscape;
  g.resX = printer.dpiX;
  g.resY = printer.dpiY;
  // The row height divides the height of the page as it is printed: the portrait height, or the
  // portrait width for a landscape page.
  const int divisor = (landscape ? s.landscapeRows : s.portraitRows) + s.gapRows + 2;
  // Guards the division below against zero or negative row settings; with the defaults a portrait
  // divisor is 60 + 6 + 2 = 68.
  if (divisor <= 0) return Result<PageGeometry>::error(kPrintErrorText);
  // For example, a portrait page 3508 pixels high with divisor 68 gives a row height of 51.
  g.rowHeight = (landscape ? printer.pageWidth : printer.pageHeight) / divisor;
  // The 64-bit width and height keep the rescaling products below from overflowing before the
  // division.
  long long width = landscape ? printer.pageHeight : printer.pageWidth;
  long long height = landscape ? printer.pageWidth : printer.pageHeight;
  // A parameter resolution above 20 replaces the printer's own resolution; the page is rescaled
  // into those units, e.g. 4960 pixels at 600 dpi with 300 set gives 4960 * 300 / 600 = 2480.
  if (s.resolutionX > 20) {
    width = width * s.resolutionX / g.resX;
    g.resX = s.resolutionX;
  }
  if (s.resolutionY > 20) {
    g.rowHeight = static_cast<int>(static_cast<long long>(g.rowHeight) * s.resolutionY / g.resY);
    height = height * s.resolutionY / g.resY;
    g.resY = s.resolutionY;
  }
  // Rescaling to a lower resolution can round a small row height down to zero, which is rejected
  // here rather than drawing every row on one line.
  if (g.rowHeight <= 0) return Result<PageGeometry>::error(kPrintErrorText);
  g.pageWidth = static_cast<int>(width);
  g.pageHeight = static_cast<int>(height);
  // The margin parameter counts hundredths of an inch on top of 20, so parameter 0 at 300 units
  // per inch gives (0 + 20) * 300 / 100 = 60.
  g.leftMargin = (s.marginParameter + 20) * g.resX / 100;
  g.topMargin = (s.marginParameter + 20) * g.resX / 100;
  return g;
}

PrinterMetrics pdfPrinter(const GraphicSettings& s) {
  PrinterMetrics p;
  p.dpiX = s.resolutionX > 20 ? s.resolutionX : 300;
  p.dpiY = s.resolutionY > 20 ? s.resolutionY : 300;
  // At the default 300 dpi this gives 827 * 300 / 100 = 2481 by 1169 * 300 / 100 = 3507.
  p.pageWidth = 827 * p.dpiX / 100;    // A4: 8.27 x 11.69 inches
  p.pageHeight = 1169 * p.dpiY / 100;
  return p;
}

GraphicDocument::GraphicDocument(std::shared_ptr<const ReportTable> table,
                                 std::shared_ptr<const GraphicLayout> layout, PageGeometry geometry)
    : table_(std::move(table)), layout_(std::move(layout)), geometry_(geometry) {
  // Row 0 always starts the first page and each PageEnd row closes a page, so the page count is
  // one more than the number of PageEnd rows.
  pageStarts_.push_back(0);
  for (size_t i = 0; i < table_->rowCount(); ++i)
    if (table_->row(i).kind == RowKind::PageEnd) pageStarts_.push_back(i + 1);
}

Page GraphicDocument::page(int index) const {
  Page page;
  // An index outside 0..pageCount()-1 gives an empty page rather than failing.
  if (index < 0 || index >= pageCount()) return page;
  const size_t first = pageStarts_[index];
  const bool lastPage = index + 1 == pageCount();
  // The next page starts one past its PageEnd row, so that row is drawn at the bottom of this
  // page.
  const size_t last = lastPage ? table_->rowCount() : pageStarts_[index + 1];  // one past
  layout_->drawPage(page, *table_, first, last, index + 1, lastPage);
  return page;
}

// Pages 1 to 2 with 2 copies give 1, 2, 1, 2 collated and 1, 1, 2, 2 otherwise; copies of zero or
// less, or from above to, give an empty order.
std::vector<int> pagePrintOrder(int from, int to, int copies, bool collate) {
  std::vector<int> order;
  if (collate) {
    for (int c = 0; c < copies; ++c)
      for (int p = from; p <= to; ++p) order.push_back(p);
  } else {
    for (int p = from; p <= to; ++p)
      for (int c = 0; c < copies; ++c) order.push_back(p);
  }
  return order;
}

// ---- text form ---------------------------------------------------------------------------------

void writeOps(std::ostream& out, const Page& page) {
  for (const DrawOp& op : page) {
    switch (op.kind) {
      case DrawOp::Kind::Font:
        out << "font " << op.font.size << (op.font.bold ? " bold" : " regular") << "\n";
        break;
      case DrawOp::Kind::Text:
        // The text goes last on its line so that it may hold spaces; readOp takes the rest of the
        // line after one separating space.
        out << "text " << op.x << ' ' << op.y << ' ' << op.rect.left << ' ' << op.rect.top << ' '
            << op.rect.right << ' ' << op.rect.bottom << ' ' << op.text << "\n";
        break;
      case DrawOp::Kind::Line:
        out << "line " << op.x << ' ' << op.y << ' ' << op.x2 << ' ' << op.y2 << "\n";
        break;
      case DrawOp::Kind::Rect:
        out << "rect " << op.rect.left << ' ' << op.rect.top << ' ' << op.rect.right << ' '
            << op.rect.bottom << "\n";
        break;
    }
  }
}

void writeDocument(std::ostream& out, const PageGeometry& g, int pageCount,
                   const std::function<Page(int)>& page) {
  // The field order here must match the extraction order in readDocument.
  out << "geometry " << (g.landscape ? "landscape" : "portrait") << ' ' << g.resX << ' ' << g.resY
      << ' ' << g.pageWidth << ' ' << g.pageHeight << ' ' << g.rowHeight << ' ' << g.leftMargin
      << ' ' << g.topMargin << "\n";
  for (int i = 0; i < pageCount; ++i) {
    // Page numbers are written 1-based; readDocument only uses the word to start a new page and
    // ignores the number.
    out << "page " << i + 1 << "\n";
    writeOps(out, page(i));
  }
}

void writeDocument(std::ostream& out, const GraphicDocument& document) {
  writeDocument(out, document.geometry(), document.pageCount(), [&](int i) { return document.page(i); });
}

namespace {

bool readOp(const std::string& word, std::istringstream& line, DrawOp& op) {
  if (word == "font") {
    std::string weight;
    op.kind = DrawOp::Kind::Font;
    line >> op.font.size >> weight;
    op.font.bold = weight == "bold";
  } else if (word == "text") {
    op.kind = DrawOp::Kind::Text;
    line >> op.x >> op.y >> op.rect.left >> op.rect.top >> op.rect.right >> op.rect.bottom;
    // Exactly one space must follow the bottom coordinate; a failed number read also lands here,
    // because get() then yields no space.
    if (line.get() != ' ') return false;
    std::getline(line, op.text);
    return true;
  } else if (word == "line") {
    op.kind = DrawOp::Kind::Line;
    line >> op.x >> op.y >> op.x2 >> op.y2;
  } else if (word == "rect") {
    op.kind = DrawOp::Kind::Rect;
    line >> op.rect.left >> op.rect.top >> op.rect.right >> op.rect.bottom;
  } else {
    return false;
  }
  // Unknown words return false above; here a missing or non-numeric field fails the read.
  return !line.fail();
}

}  // namespace

Result<StoredDocument> readDocument(std::istream& in) {
  const auto bad = [] { return Result<StoredDocument>::error("Rapor dosyası okunamadı: biçim hatalı."); };
  StoredDocument doc;
  std::string text;
  if (!std::getline(in, text)) return bad();
  {
    std::istringstream line(text);
    std::string word, orientation;
    PageGeometry& g = doc.geometry;
    line >> word >> orientation >> g.resX >> g.resY >> g.pageWidth >> g.pageHeight >> g.rowHeight
        >> g.leftMargin >> g.topMargin;
    // A missing field, a different first word or a non-positive resolution rejects the whole file.
    if (word != "geometry" || line.fail() || g.resX <= 0 || g.resY <= 0) return bad();
    // Any orientation word other than "landscape" is read as portrait.
    g.landscape = orientation == "landscape";
  }
  while (std::getline(in, text)) {
    std::istringstream line(text);
    std::string word;
    line >> word;
    if (word == "page") {
      doc.pages.emplace_back();
      continue;
    }
    DrawOp op;
    // Operations before the first page line and blank lines, whose word is empty, reject the file.
    if (doc.pages.empty() || !readOp(word, line, op)) return bad();
    doc.pages.back().push_back(std::move(op));
  }
  return doc;
}

}  // namespace orv::reports
