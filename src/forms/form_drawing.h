// The print of a user-designed form as a list of drawing operations in device units: filled and
// framed boxes with their texts (masks, rounding, alignment, vertical centring, rotation), the
// repeats of ledger rows, loops and spaced characters, lines, rectangles, triangles, ellipses
// and the picture. Qt only replays the list on a printer, a PDF file or the preview, so the
// layout is tested without Qt by golden files.
//
// Geometry, in the units stored forms are designed in: a design unit is 1/100 inch, so a value
// v becomes trunc(v x resolution / 100) device dots (x values and widths with the horizontal
// resolution, y values and heights with the vertical one). A box's left edge adds `LEFT` in
// device dots after the conversion, its top adds `TOP` in design units before it, exactly as
// the stored forms were laid out.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "forms/field_values.h"
#include "forms/form_model.h"

namespace orv::forms {

// The text shown when a page cannot be drawn (a bad frame digit, a bad repeat pattern, a
// printer failure).
inline constexpr const char* kPrinterErrorText = "Yazıcı Hatası !";

struct OpFont {
  std::string name;
  int pixelHeight = 0;        // device dots
  std::uint32_t color = 0;    // RGB colour value (0xRRGGBB)
  bool bold = false, italic = false, underline = false;
  friend bool operator==(const OpFont&, const OpFont&) = default;
};

struct FormOp {
  enum class Kind {
    Font,         // font: the font of the following texts
    Pen,          // pen: style 0..5 (solid, dash, dot, dash-dot, dash-dot-dot, none), width, colour
    Fill,         // fill: the rectangle filled with `color`
    Text,         // text at (x, y) (top-left), clipped to the rectangle
    RotatedText,  // text at (x, y), turned `angle` degrees counter-clockwise, font height `size`
    Line,         // (x, y)-(x2, y2)
    Rect,         // outline of the rectangle (x, y)-(x2, y2)
    Ellipse,      // the ellipse inside the rectangle (x, y)-(x2, y2)
    Picture,      // the picture file `text` stretched into (x, y)-(x2, y2)
  };
  static FormOp of(Kind kind) {
    FormOp op;
    op.kind = kind;
    return op;
  }
  Kind kind = Kind::Text;
  OpFont font;
  int style = 0, width = 1;     // Pen
  std::uint32_t color = 0;      // Pen, Fill
  int x = 0, y = 0, x2 = 0, y2 = 0;
  int left = 0, top = 0, right = 0, bottom = 0;   // Text: clip rectangle
  int angle = 0, size = 0;      // RotatedText
  std::string text;
  friend bool operator==(const FormOp&, const FormOp&) = default;
};

// One printed page of a form.
struct FormPage {
  int resX = 300, resY = 300;          // device dots per inch
  bool portrait = true;
  int paperWidth = 0, paperLength = 0; // tenths of a millimetre; 0: the printer's paper
  std::vector<FormOp> ops;
  std::vector<std::string> messages;   // helper formulas that could not be calculated
};

// Text sizes in device dots with the fonts of the replay.
class FormMeasurer {
 public:
  virtual ~FormMeasurer() = default;
  virtual int textWidth(std::string_view utf8, const OpFont& font) = 0;
  virtual int textHeight(const OpFont& font) = 0;
};

// Every character half as wide as the font is high: tests and outputs without real fonts.
class FixedFormMeasurer : public FormMeasurer {
 public:
  int textWidth(std::string_view utf8, const OpFont& font) override;
  int textHeight(const OpFont& font) override { return font.pixelHeight; }
};

struct FormPrintSettings {
  int resX = 300, resY = 300;   // the printer's, or "Grafik Yatay/Düşey (Y) Çözünürlüğü" above 20
  int lineThickness = 2;        // "Çizgi Kalınlığı": the pen of the box frames
  std::string picturePath;      // the picture of "Resim Bas"; empty: none
};

// The printer's resolution, replaced by each graphic resolution parameter above 20.
FormPrintSettings formPrintSettings(const SistemDegerleri& values, int printerDpiX, int printerDpiY);

// Calculates the helpers (in list order, the ones not excluded): a formula's name "F.helper"
// is an earlier helper's value, "P.keyword" a card keyword read as a number, any other name 0.
// An unbalanced formula or one with no value keeps 0 and adds its message.
void calculateHelpers(std::vector<PrintHelper>& helpers, const FieldContext& context,
                      std::vector<std::string>& messages);

// Draws the layout's page; the context's helpers are replaced by the calculated ones.
Result<FormPage> drawForm(const PrintLayout& layout, FieldContext& context,
                          const FormPrintSettings& settings, FormMeasurer& measurer);

// A box's font at the device's vertical resolution: size in points x resY / 72 dots.
OpFont opFontOf(const BoxFont& font, int resY);

// One line per operation ("font NAME HEIGHT RRGGBB BIU", "pen STYLE WIDTH RRGGBB",
// "fill L T R B RRGGBB", "text X Y L T R B TEXT", "rtext X Y ANGLE SIZE TEXT", "line X1 Y1 X2 Y2",
// "rect L T R B", "ellipse L T R B", "picture L T R B FILE"), after a "page" line with the
// resolution, orientation and paper. Golden files use it.
void writeFormPage(std::ostream& out, const FormPage& page);

}  // namespace orv::forms
