// The designer's test print and ruler print: their drawing operations against golden files,
// and each print's own orientation and paper.
#include "forms/design_print.h"

#include <gtest/gtest.h>

#include <sstream>

#include "fixtures/golden.h"

namespace orv::forms {
namespace {

// This turns a drawn page into the text that is compared with a golden file. A failed page records
// a test failure and gives an empty string, so the golden comparison fails as well.
std::string written(const Result<FormPage>& page) {
  EXPECT_TRUE(page.isOk()) << page.message();
  std::ostringstream out;
  if (page) writeFormPage(out, *page);
  return out.str();
}

FrmAlan box(int x, int y, int w, int h, std::string caption, int alignment) {
  FrmAlan b;
  // The comma expressions assign all four geometry fields in one statement.
  b.x = x, b.y = y, b.width = w, b.height = h;
  b.caption = std::move(caption);
  b.alignment = alignment;
  return b;
}

// This layout has a left offset of 10, a top offset of -5 and landscape orientation. The deleted
// box sits third of four, so a test print that places only live boxes has to skip it in the middle
// of the list.
FormDesign fixtureDesign() {
  FormDesign d;
  d.layout.left = 10;
  d.layout.top = -5;
  d.layout.portrait = false;
  FrmAlan left = box(0, 5, 100, 17, "KART -> ADI", 0);
  FrmAlan right = box(33, 40, 67, 21, "Tutar", 1);
  // Only the right-aligned box carries its own font: Courier New 12, colour 0x0000FF, first style
  // flag set.
  right.font = {"Courier New", 12, 0x0000FF, true, false, false};
  FrmAlan centre = box(200, 100, 150, 30, "Teslim Alan", 2);
  FrmAlan deleted = box(300, 300, 50, 50, "silinmiş", 0);
  deleted.deleted = true;
  d.boxes = {left, right, deleted, centre};
  return d;
}

TEST(DesignPrint, TestPrintPlacesEveryLiveBoxWithLeftAndTopInDesignUnits) {
  FixedFormMeasurer measurer;
  test::expectGolden("forms/test_print.txt", written(drawTestPrint(fixtureDesign(), 300, 200, measurer)));
}

TEST(DesignPrint, RulerPrintOfALabelAndOfAnA4Page) {
  FormDesign label;   // 70 mm x 35 mm, as the sample label
  FrmAlan size = box(0, 0, 10, 10, "", 0);
  // A box with kaynak 3 and the page-size name in param1 gives the label size in param2. Width and
  // height are separated by ';'.
  size.kaynak = 3;
  size.param1 = std::string(kPageSizeName);
  size.param2 = "700;350";
  label.boxes = {size};
  test::expectGolden("forms/ruler_label.txt", written(drawRulerPrint(label, 300, 300)));

  FormDesign a4;
  a4.layout.portrait = false;
  const Result<FormPage> page = drawRulerPrint(a4, 600, 300);
  ASSERT_TRUE(page.isOk());
  // Worked number: a landscape A4 page is 297 mm across at 600 dpi, about 11.69 in × 600 = 7015
  // dots. It is 210 mm down at 300 dpi, about 8.27 in × 300 = 2480 dots.
  EXPECT_EQ(pageSizeInDots(*page), std::make_pair(7015, 2480));   // landscape A4
  int across = 0, down = 0, labels = 0;
  for (const FormOp& op : page->ops) {
    // A line whose x equals x2 is counted as across, and any other line as down. 6960 / 240 + 1
    // gives 30 across, and 2400 / 120 + 1 gives 21 down.
    if (op.kind == FormOp::Kind::Line) (op.x == op.x2 ? across : down) += 1;
    if (op.kind == FormOp::Kind::Text && op.text == "800") ++labels;
  }
  EXPECT_EQ(across, 30);   // 0, 240, ..., 6960 dots
  EXPECT_EQ(down, 21);     // 0, 120, ..., 2400 dots
  EXPECT_EQ(labels, 5 + 15);   // the 20th line across every 500 dots down, the 20th line down every 500 across
}

TEST(DesignPrint, EachPrintTakesItsLayoutsOrientationAndPaper) {
  FixedFormMeasurer measurer;
  FormDesign portrait;
  FormDesign landscape = fixtureDesign();
  // Paper set in the layout's defaults reaches the page unchanged. The default design leaves
  // paperWidth at 0.
  landscape.layout.defaults.paperWidth = 1480;
  landscape.layout.defaults.paperLength = 2100;
  const FormPage first = drawTestPrint(landscape, 300, 300, measurer).value();
  const FormPage second = drawTestPrint(portrait, 300, 300, measurer).value();
  EXPECT_FALSE(first.portrait);
  EXPECT_EQ(first.paperWidth, 1480);
  EXPECT_TRUE(second.portrait);
  EXPECT_EQ(second.paperWidth, 0);
  // A portrait page on default paper comes out as A4: 2480 by 3507 dots at 300 dpi both ways.
  EXPECT_EQ(pageSizeInDots(second), std::make_pair(2480, 3507));
}

TEST(DesignPrint, APrinterWithoutResolutionGivesThePrinterError) {
  FixedFormMeasurer measurer;
  // A zero or negative resolution on either axis gives the printer error instead of a page, for
  // both kinds of print.
  EXPECT_EQ(drawTestPrint(fixtureDesign(), 0, 300, measurer).message(), kPrinterErrorText);
  EXPECT_EQ(drawTestPrint(fixtureDesign(), 300, -1, measurer).message(), kPrinterErrorText);
  EXPECT_EQ(drawRulerPrint(fixtureDesign(), 0, 300).message(), kPrinterErrorText);
  EXPECT_EQ(drawRulerPrint(fixtureDesign(), 1, 1).message(), kPrinterErrorText);   // lines 0 dots apart
}

}  // namespace
}  // namespace orv::forms
