/*
 * Checks the pure form-model conversions with no database or file involved. The "@#"-separated box
 * font and layout-default strings are parsed, checked field by field, then formatted and parsed
 * again to show the round trip. Bad numeric pieces fall back to defaults instead of failing.
 * toPrintLayout turns an in-memory FormDesign into the PrintLayout used for printing. Those tests
 * build designs with boxWith, which fills only the two parameter strings, and check which limits,
 * paper sizes and normalisations the conversion applies.
 */
#include "forms/form_model.h"

#include <gtest/gtest.h>

namespace orv::forms {
namespace {

TEST(FormModel, BoxFontReadsItsSixPiecesAndFallsBackOnBadNumbers) {
  // Pieces are, in order, name, size, colour, bold, italic and underline; the blank fifth piece
  // leaves italic off.
  const BoxFont font = parseBoxFont("Arial@#12@#255@#B@# @#U");
  EXPECT_EQ(font.name, "Arial");
  EXPECT_EQ(font.size, 12);
  EXPECT_EQ(font.color, 255u);
  EXPECT_TRUE(font.bold);
  EXPECT_FALSE(font.italic);
  EXPECT_TRUE(font.underline);
  // Formatting and reparsing must give a struct equal to the original, compared with BoxFont's
  // operator==.
  EXPECT_EQ(parseBoxFont(formatBoxFont(font)), font);

  // "x" is no integer and "1.5" no whole colour, so size falls back to 10 and colour to 0; the
  // blank fourth piece turns bold off.
  const BoxFont bad = parseBoxFont("Courier@#x@#1.5@# @#I");
  EXPECT_EQ(bad.size, 10);
  EXPECT_EQ(bad.color, 0u);
  EXPECT_TRUE(bad.italic);
  EXPECT_FALSE(bad.underline);  // no sixth piece
}

TEST(FormModel, LayoutDefaultsKeepColourBeforeSize) {
  // Here colour comes before size, the reverse of a box font string; the last two pieces are paper
  // width and length.
  const LayoutDefaults d = parseLayoutDefaults("Times@#128@#14@#1000@#1500");
  EXPECT_EQ(d.fontColor, 128u);
  EXPECT_EQ(d.fontSize, 14);
  EXPECT_EQ(d.paperWidth, 1000);
  EXPECT_EQ(d.paperLength, 1500);
  EXPECT_EQ(formatLayoutDefaults(d), "Times@#128@#14@#1000@#1500");
  // An empty string yields a default-constructed LayoutDefaults rather than an error.
  EXPECT_EQ(parseLayoutDefaults(""), LayoutDefaults{});
}

// Sets only the two parameter strings, leaving every other box field at its default.
FrmAlan boxWith(std::string param1, std::string param2 = {}) {
  FrmAlan box;
  box.param1 = std::move(param1);
  box.param2 = std::move(param2);
  return box;
}

TEST(FormModel, PrintLayoutTakesPaperFromPageSizeRowAndNormalisesBoxes) {
  FormDesign design;
  design.layout.defaults.paperWidth = 2100;
  // The 100-character param2 is cut to 80, the zero background becomes kWhite, the empty frame
  // becomes "00000" and the eight-decimal mask is trimmed to four decimals.
  FrmAlan first = boxWith("x", std::string(100, 'p'));
  first.background = 0;
  first.cerceve = "";
  first.maske = "#,##0.00000000";
  // The second box is the page-size row: its "1000;1500" overrides the 2100 width from the
  // defaults, and the row is dropped from print.boxes, leaving one box.
  design.boxes = {first, boxWith("Sayfa Boyutu", "1000;1500")};
  const PrintLayout print = toPrintLayout(design);
  ASSERT_EQ(print.boxes.size(), 1u);
  EXPECT_EQ(print.paperWidth, 1000);
  EXPECT_EQ(print.paperLength, 1500);
  EXPECT_EQ(print.boxes[0].background, kWhite);
  EXPECT_EQ(print.boxes[0].cerceve, "00000");
  EXPECT_EQ(print.boxes[0].param2.size(), 80u);
  EXPECT_EQ(print.boxes[0].maske, "#,##0.0000");
}

TEST(FormModel, PrintLayoutKeepsAtMost200BoxesAnd20HelpersAndExcludesDataHelpers) {
  FormDesign design;
  // 201 boxes and 21 helpers exceed the caps, so only the first 200 boxes and 20 helpers are kept.
  design.boxes.assign(201, boxWith("a"));
  design.helpers.assign(21, FrmYard{"H", "1+1", 0});
  // The DATA_OKU helper and the helper with formula T.KART:TUTAR stay in the list but are flagged
  // excluded; the plain 1+1 helpers are not.
  design.helpers[0] = {"DATA_OKU", "KIMLIK", 0};
  design.helpers[1] = {"TOPLAM", "T.KART:TUTAR", 0};
  const PrintLayout print = toPrintLayout(design);
  EXPECT_EQ(print.boxes.size(), 200u);
  ASSERT_EQ(print.helpers.size(), 20u);
  EXPECT_TRUE(print.helpers[0].excluded);
  EXPECT_TRUE(print.helpers[1].excluded);
  EXPECT_FALSE(print.helpers[2].excluded);
}

TEST(FormModel, CaptionFollowsTheSource) {
  FrmAlan box = boxWith("KART", "ADI");
  EXPECT_EQ(boxCaption(box), "KART -> ADI");
  // With the default source the caption joins param1 and param2 with an arrow; kaynak 3 shows only
  // param1 after an "F:" prefix.
  box.kaynak = 3;
  EXPECT_EQ(boxCaption(box), "F:KART");
  // The frame comes back as five characters: "19x" with the flag set becomes "10000".
  EXPECT_EQ(normalizedFrame("19x", true), "10000");
}

}  // namespace
}  // namespace orv::forms
