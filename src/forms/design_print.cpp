// The designer's test print and ruler print as drawing operations.
#include "forms/design_print.h"

#include <algorithm>
#include <string>

#include "common/amounts.h"

namespace orv::forms {
namespace {

// A4 paper in tenths of a millimetre, used when the layout gives no paper size of its own.
constexpr int kA4Width = 2100, kA4Length = 2970;   // tenths of a millimetre

// The units are scaled by `resolution / 100` and truncated: 250 units at 300 give 750 dots, and 33
// at 96 give 31.68, which becomes 31.
int dots(int units, int resolution) {
  return static_cast<int>(truncateTowardZero(static_cast<double>(units) * resolution / 100));
}

// A page with the layout's orientation and paper at the given resolution.
FormPage pageFor(const FormDesign& design, int resX, int resY) {
  // Only the orientation and paper size are taken from the print layout; `ops` starts empty.
  const PrintLayout layout = toPrintLayout(design);
  FormPage page;
  page.resX = resX;
  page.resY = resY;
  page.portrait = layout.portrait;
  page.paperWidth = layout.paperWidth;
  page.paperLength = layout.paperLength;
  return page;
}

FormOp penOp(int width, std::uint32_t color) {
  FormOp op = FormOp::of(FormOp::Kind::Pen);
  op.width = width;
  op.color = color;
  return op;
}

FormOp shapeOp(FormOp::Kind kind, int x1, int y1, int x2, int y2) {
  FormOp op = FormOp::of(kind);
  op.x = x1, op.y = y1, op.x2 = x2, op.y2 = y2;
  return op;
}

FormOp textOp(int x, int y, int left, int top, int right, int bottom, std::string text) {
  FormOp op = FormOp::of(FormOp::Kind::Text);
  op.x = x, op.y = y, op.left = left, op.top = top, op.right = right, op.bottom = bottom;
  op.text = std::move(text);
  return op;
}

}  // namespace

std::pair<int, int> pageSizeInDots(const FormPage& page) {
  // Both dimensions must be positive to be used; otherwise the page falls back to A4.
  const bool own = page.paperWidth > 0 && page.paperLength > 0;
  const double widthMm = (own ? page.paperWidth : kA4Width) / 10.0;
  const double lengthMm = (own ? page.paperLength : kA4Length) / 10.0;
  // Portrait puts the paper width across the page; landscape swaps width and length.
  const double across = page.portrait ? widthMm : lengthMm, down = page.portrait ? lengthMm : widthMm;
  // Millimetres to inches, times dots per inch, truncated. A4 portrait at 300 by 300 gives
  // 210/25.4·300 = 2480 across and 297/25.4·300 = 3507 down.
  return {static_cast<int>(across / 25.4 * page.resX), static_cast<int>(down / 25.4 * page.resY)};
}

Result<FormPage> drawTestPrint(const FormDesign& design, int resX, int resY, FormMeasurer& measurer) {
  // A resolution of zero or below makes no page, only the printer error.
  if (resX <= 0 || resY <= 0) return Result<FormPage>::error(kPrinterErrorText);
  FormPage page = pageFor(design, resX, resY);
  // A pen of width 1 and colour 0, set once before all boxes.
  page.ops.push_back(penOp(1, 0));
  const int left = design.layout.left, top = design.layout.top;
  for (const FrmAlan& box : design.boxes) {
    // Deleted boxes leave no trace on the test print.
    if (box.deleted) continue;
    // Box positions are offset by the layout's left and top margins before conversion to dots.
    const int x1 = dots(left + box.x, resX), y1 = dots(top + box.y, resY);
    const int x2 = dots(left + box.x + box.width, resX), y2 = dots(top + box.y + box.height, resY);
    // Each box is drawn in order: grey fill, outline, font, then caption.
    FormOp fill = shapeOp(FormOp::Kind::Fill, x1, y1, x2, y2);
    fill.color = kTestBoxGrey;
    page.ops.push_back(fill);
    page.ops.push_back(shapeOp(FormOp::Kind::Rect, x1, y1, x2, y2));
    FormOp font = FormOp::of(FormOp::Kind::Font);
    font.font = opFontOf(box.font, resY);
    page.ops.push_back(font);
    const int textWidth = measurer.textWidth(box.caption, font.font);
    // Right alignment ends the text at `x2`; centre splits the spare width, so `x1` 100, `x2` 300
    // and width 80 give 160; anything else starts at `x1`.
    const int tx = box.alignment == static_cast<int>(Alignment::Right)    ? x2 - textWidth
                   : box.alignment == static_cast<int>(Alignment::Centre) ? x1 + (x2 - x1 - textWidth) / 2
                                                                           : x1;
    // The caption is centred vertically by the measured text height.
    const int ty = y1 + (y2 - y1 - measurer.textHeight(font.font)) / 2;
    // The box's own rectangle is passed as the text's bounds.
    page.ops.push_back(textOp(tx, ty, x1, y1, x2, y2, box.caption));
  }
  return page;
}

Result<FormPage> drawRulerPrint(const FormDesign& design, int resX, int resY) {
  if (resX <= 0 || resY <= 0) return Result<FormPage>::error(kPrinterErrorText);
  FormPage page = pageFor(design, resX, resY);
  // Integer division can round a step down to 0 at a low resolution. That is refused below, since
  // such a step would never advance the loops.
  const int stepX = resX * kRulerStep / 100, stepY = resY * kRulerStep / 100;
  if (stepX <= 0 || stepY <= 0) return Result<FormPage>::error(kPrinterErrorText);
  const auto [width, height] = pageSizeInDots(page);
  page.ops.push_back(penOp(1, 0));
  // Lines start at 0 and repeat every step until they reach the page edge in dots.
  for (int x = 0; x < width; x += stepX) page.ops.push_back(shapeOp(FormOp::Kind::Line, x, 0, x, height));
  for (int y = 0; y < height; y += stepY) page.ops.push_back(shapeOp(FormOp::Kind::Line, 0, y, width, y));
  FormOp font = FormOp::of(FormOp::Kind::Font);
  font.font = opFontOf(BoxFont{"Arial Tur", kRulerFontSize}, resY);
  page.ops.push_back(font);
  // At least one dot, so a label never sits on its line.
  const int gap = std::max(1, resX / 100);   // the label clear of its line
  // Each grid line except the one at 0 gets its value, `k * kRulerStep`, repeated down the page
  // every `kRulerLabelEvery` dots.
  for (int k = 1; k * stepX < width; ++k) {
    for (int y = 0; y < height; y += kRulerLabelEvery)
      page.ops.push_back(textOp(k * stepX + gap, y + gap, 0, 0, width, height, std::to_string(k * kRulerStep)));
  }
  // The same for the horizontal lines, with labels repeated across the page.
  for (int k = 1; k * stepY < height; ++k) {
    for (int x = 0; x < width; x += kRulerLabelEvery)
      page.ops.push_back(textOp(x + gap, k * stepY + gap, 0, 0, width, height, std::to_string(k * kRulerStep)));
  }
  return page;
}

}  // namespace orv::forms
