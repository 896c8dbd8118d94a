// The designer's checks on paper, as drawing operations like a form's print (forms/form_drawing.h):
// the test print ("Yazdır") shows where every box lands, grey with its text, and the ruler
// print ("Cetvel") a grid of the design units with their coordinates. Both are pages of their
// own with the layout's orientation and paper, so they leave nothing set for a later print.
#pragma once

#include <utility>

#include "common/result.h"
#include "forms/form_drawing.h"
#include "forms/form_model.h"

namespace orv::forms {

inline constexpr const char* kDesignPrintDoneText = "Baskı tamamlandı...";
inline constexpr int kRulerStep = 40;         // design units between the ruler's lines
inline constexpr int kRulerLabelEvery = 500;  // dots between the labels along a line
inline constexpr int kRulerFontSize = 7;      // points
inline constexpr std::uint32_t kTestBoxGrey = 0xC0C0C0;

// The page's paper in dots of its resolution, turned for landscape: its own size, else A4
// (the paper the printer is given for it).
std::pair<int, int> pageSizeInDots(const FormPage& page);

// "Yazdır": every box that is not deleted, in box order, as the rectangle from
// (LEFT + X, TOP + Y) to that point + (WIDTH, HEIGHT), each coordinate x resolution / 100 with
// the fraction dropped, filled grey and outlined, with the box's text in its font, aligned as
// the box says and centred vertically. The printer error for a resolution that is not positive.
Result<FormPage> drawTestPrint(const FormDesign& design, int resX, int resY, FormMeasurer& measurer);

// "Cetvel": lines every trunc(resolution x 40 / 100) dots across and down the page, each
// labelled with its design coordinate (a multiple of 40) at the page edge and every 500 dots
// along the line, in 7 points.
Result<FormPage> drawRulerPrint(const FormDesign& design, int resX, int resY);

}  // namespace orv::forms
