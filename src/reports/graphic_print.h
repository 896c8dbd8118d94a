// The graphic print of a report table as a list of drawing operations in device units: text
// with its font and clip rectangle, lines and rectangles, page by page. Layouts compute the list
// from the table, the page geometry and a text-measuring interface; the screens only replay it
// on a printer, a PDF file or the page preview.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "reports/report_table.h"

namespace orv::reports {

// A font size in points as the layouts compute it (already scaled for the resolution); its
// height in device units is size * 96 / 72.
struct FontSpec {
  int size = 8;
  bool bold = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};
int fontPixelHeight(const FontSpec& font);

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct DrawOp {
  enum class Kind { Font, Text, Line, Rect };
  Kind kind = Kind::Text;
  FontSpec font;         // Font
  int x = 0, y = 0;      // Text: top-left of the text; Line: start
  int x2 = 0, y2 = 0;    // Line: end
  Rect rect;             // Text: clip rectangle; Rect: the rectangle
  std::string text;
  friend bool operator==(const DrawOp&, const DrawOp&) = default;
};
using Page = std::vector<DrawOp>;

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual int textWidth(std::string_view utf8, const FontSpec& font) = 0;  // device units
};

// Width of each character taken as half the font's pixel height: the measurer of tests and of
// any output without a real font.
class FixedMeasurer : public TextMeasurer {
 public:
  int textWidth(std::string_view utf8, const FontSpec& font) override;
};

// What the printer reports: resolution and the portrait page in device pixels.
struct PrinterMetrics {
  int dpiX = 0, dpiY = 0;
  int pageWidth = 0, pageHeight = 0;
};

// The parameters of the graphic print.
struct GraphicSettings {
  int portraitRows = 60;     // "Bir Sayfada Yazılacak Satır"
  int landscapeRows = 40;    // "Yatay Sayfada Yazılacak Satır" (already raised for the print)
  int gapRows = 6;           // "İki Sayfa Arasındaki Boş Satır"
  int marginParameter = 0;   // "Grafik Çıktı Sayfa Sol Başlangıç Marjı"
  int resolutionX = 300;     // "Grafik Yatay (X) Çözünürlüğü"
  int resolutionY = 300;     // "Grafik Düşey (Y) Çözünürlüğü"
};

struct PageGeometry {
  bool landscape = true;
  int resX = 0, resY = 0;          // units of the drawing operations per inch
  int rowHeight = 0;
  int leftMargin = 0, topMargin = 0;
  int pageWidth = 0, pageHeight = 0;   // the oriented page in drawing units
  int x(int hundredths) const { return leftMargin + hundredths * resX / 100; }
};

// Geometry from the printer and the parameters; a printer without resolution or page size, or
// a row height of zero, gives the print error instead of a page drawn with nothing.
Result<PageGeometry> pageGeometry(const PrinterMetrics& printer, const GraphicSettings& settings,
                                  bool landscape);
// The printer of a PDF file: A4 at the parameter resolutions.
PrinterMetrics pdfPrinter(const GraphicSettings& settings);

// A report's graphic layout draws one page: the header, the rows from `first` up to and
// including the page-end row (or the end of the table) and, for the last page, the final end
// when asked.
class GraphicLayout {
 public:
  virtual ~GraphicLayout() = default;
  virtual void drawPage(Page& page, const ReportTable& table, size_t first, size_t last,
                        int pageNo, bool lastPage) const = 0;
};

// The drawing of a whole report, page by page on demand: a preview of a long report draws only
// the pages it shows.
class GraphicDocument {
 public:
  GraphicDocument(std::shared_ptr<const ReportTable> table, std::shared_ptr<const GraphicLayout> layout,
                  PageGeometry geometry);
  const PageGeometry& geometry() const { return geometry_; }
  int pageCount() const { return static_cast<int>(pageStarts_.size()); }
  Page page(int index) const;   // 0-based

 private:
  std::shared_ptr<const ReportTable> table_;
  std::shared_ptr<const GraphicLayout> layout_;
  PageGeometry geometry_;
  std::vector<size_t> pageStarts_;
};

// The order in which pages from..to are printed with `copies` copies: collated, the whole
// range once per copy; otherwise every page `copies` times before the next.
std::vector<int> pagePrintOrder(int from, int to, int copies, bool collate);

// Text form of drawing operations, one per line ("font 34 bold", "text X Y L T R B TEXT",
// "line X1 Y1 X2 Y2", "rect L T R B"); pages start with "page N". Golden files and page files
// use it.
void writeOps(std::ostream& out, const Page& page);
void writeDocument(std::ostream& out, const PageGeometry& geometry, int pageCount,
                   const std::function<Page(int)>& page);
void writeDocument(std::ostream& out, const GraphicDocument& document);
// Reads what writeDocument wrote: the geometry line and the pages.
struct StoredDocument {
  PageGeometry geometry;
  std::vector<Page> pages;
};
Result<StoredDocument> readDocument(std::istream& in);

}  // namespace orv::reports
