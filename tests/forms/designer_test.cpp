/*
 * These tests exercise Designer as an editor of a FormDesign. Boxes live in numbered slots up to
 * kMaxBoxes, and a removed slot is reused by the next new box. Commands act on "targets", which
 * are the selected boxes or, with no selection, the current box. Geometry and font sizes are
 * clamped to kMinBoxSize, kMinFontSize and kMaxFontSize. changed() records edits until a save or
 * clearChanged(), and bringing a box to the front reorders only drawOrder(). Saving through
 * saveDesignAs needs kRightFormChange in the session.
 */
#include "forms/designer.h"

#include <gtest/gtest.h>

#include "forms/form_store.h"
#include "fixtures/data_root.h"
#include "data/sample_forms.h"

namespace orv::forms {
namespace {

Designer emptyDesigner() {
  FormDesign d;
  // New boxes take these defaults: font Courier, colour 0x0000FF, size 9.
  d.layout.defaults = {"Courier", 0x0000FF, 9, 0, 0};
  return Designer(d);
}

TEST(Designer, NewBoxTakesTheDefaultsAndTheMousePosition) {
  Designer d = emptyDesigner();
  // The x of -3 is raised to 5 while y stays 40. The box is named "Alan " plus its slot number
  // plus one.
  const int i = d.addBox(-3, 40).value();
  const FrmAlan& b = d.box(i);
  EXPECT_EQ(b.alanAdi, "Alan 1");
  EXPECT_EQ(b.x, 5);
  EXPECT_EQ(b.y, 40);
  EXPECT_EQ(b.width, 100);
  EXPECT_EQ(b.height, 17);
  EXPECT_EQ(b.font.name, "Courier");
  EXPECT_EQ(b.font.size, 9);
  EXPECT_EQ(b.cerceve, "00000");
  EXPECT_EQ(b.background, kWhite);
  EXPECT_TRUE(d.changed());
}

TEST(Designer, The201stBoxIsRefusedUntilASlotIsFreedAndThenTakesItsNumber) {
  Designer d = emptyDesigner();
  // This fills every slot, so the next addBox fails with tooManyBoxesText().
  for (int i = 0; i < kMaxBoxes; ++i) ASSERT_TRUE(d.addBox(0, 0));
  const auto refused = d.addBox(0, 0);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.message(), tooManyBoxesText());
  // Freeing slot 41 lets the next box take that slot. It is named "Alan 42" and is no longer
  // marked deleted.
  d.remove(41);
  const auto reused = d.addBox(7, 7);
  ASSERT_TRUE(reused);
  EXPECT_EQ(reused.value(), 41);
  EXPECT_EQ(d.box(41).alanAdi, "Alan 42");
  EXPECT_FALSE(d.box(41).deleted);
}

TEST(Designer, ManyCopiesLieAt10_17And24UnitsFromTheCopiedBox) {
  Designer d = emptyDesigner();
  const int i = d.addBox(100, 200).value();
  FrmAlan b = d.box(i);
  b.kaynak = 2;
  b.param1 = "Sabit";
  b.caption = "Sabit";
  b.width = 60;
  d.setBox(i, b);
  // Copy k of the three is offset by 10 + 7k on both axes, which gives 10, 17 and 24. Each copy
  // keeps the width and params, and its caption gets the "Kopya_" prefix.
  const auto copies = d.duplicateMany(i, 3).value();
  ASSERT_EQ(copies.size(), 3u);
  const int offsets[] = {10, 17, 24};
  for (size_t k = 0; k < 3; ++k) {
    const FrmAlan& c = d.box(copies[k]);
    EXPECT_EQ(c.x, 100 + offsets[k]);
    EXPECT_EQ(c.y, 200 + offsets[k]);
    EXPECT_EQ(c.width, 60);
    EXPECT_EQ(c.param1, "Sabit");
    EXPECT_EQ(c.caption, "Kopya_Sabit");
  }
  // A single duplicate is offset by 3, so x goes from 100 to 103.
  EXPECT_EQ(d.box(d.duplicate(i).value()).x, 103);
}

TEST(Designer, KeysMoveAndResizeNeverBelowFiveAndSpaceGoesRoundLiveBoxes) {
  Designer d = emptyDesigner();
  for (int i = 0; i < 3; ++i) d.addBox(0, 0);
  // Shrinking a 100 × 17 box by 200 and 20 clamps both sides at kMinBoxSize. Moving is not
  // clamped, so y may go to -1.
  d.resizeBy(0, -200, -20);
  EXPECT_EQ(d.box(0).width, kMinBoxSize);
  EXPECT_EQ(d.box(0).height, kMinBoxSize);
  d.moveBy(0, 1, -1);
  EXPECT_EQ(d.box(0).x, 1);
  EXPECT_EQ(d.box(0).y, -1);
  d.remove(1);
  // nextBox skips the removed slot 1 and wraps from the last live box back to 0. With true it
  // steps backwards, so from 0 it reaches 2.
  EXPECT_EQ(d.nextBox(0), 2);
  EXPECT_EQ(d.nextBox(2), 0);
  EXPECT_EQ(d.nextBox(0, true), 2);
}

TEST(Designer, SelectionCommandsAndTargets) {
  Designer d = emptyDesigner();
  for (int i = 0; i < 4; ++i) d.addBox(0, 0);
  d.setCurrent(2);
  EXPECT_EQ(d.targets(), std::vector<int>{2});  // no selection: the current box
  d.setSelected(0, true);
  d.setSelected(1, true);
  EXPECT_EQ(d.targets(), (std::vector<int>{0, 1}));
  // With 0 and 1 selected out of four, inverting selects 2 and 3. Removing them leaves two boxes
  // and clears the current box, which was 2.
  d.invertSelection();
  EXPECT_EQ(d.selectedCount(), 2);
  d.removeSelected();
  EXPECT_EQ(d.liveCount(), 2);
  EXPECT_EQ(d.current(), -1);
  d.selectAll();
  EXPECT_EQ(d.selectedCount(), 2);
}

TEST(Designer, FormulaCheckGivesTheDesignersMessageForEveryError) {
  EXPECT_DOUBLE_EQ(checkFormula("2*(3+4)").value(), 14.0);
  // The resolver turns the name A into the text "#4". A result of -3 for A+1 means that text
  // counts as -4.
  EXPECT_DOUBLE_EQ(checkFormula("A+1", [](const std::string&) { return std::string("#4"); }).value(), -3.0);
  // An unclosed bracket, a division by zero, and '$' with a left operand of 0 or -2 all give the
  // same kFormulaErrorText.
  for (const char* bad : {"(1+2", "1/0", "0$2", "-2$2"}) {
    const auto r = checkFormula(bad);
    ASSERT_FALSE(r) << bad;
    EXPECT_EQ(r.message(), kFormulaErrorText) << bad;
  }
}

TEST(Designer, SavingWithoutRight2053StoresNothingAndKeepsTheWork) {
  test::TempDataRoot root;
  root.addCompany("ACME");
  Session s = root.session("ACME");
  auto form = findFormByName(*s.parameterDb, db::kSampleLabelForm).value().value();
  const auto layoutId = listLayouts(*s.parameterDb, form.ulas)->front().ulas;
  const FormDesign stored = loadDesign(*s.parameterDb, layoutId).value();

  Designer d(stored);
  d.addBox(10, 10);
  s.rights.erase(kRightFormChange);
  // Without the right, nothing is written, and the designer keeps its unsaved box and its changed
  // flag.
  const Status refused = saveDesignAs(s, *s.parameterDb, d);
  EXPECT_EQ(refused.message(), "Programda Bu İşlemi Yapmaya Yetkili Değilsiniz");
  EXPECT_TRUE(d.changed());
  EXPECT_EQ(loadDesign(*s.parameterDb, layoutId).value(), stored);

  s.rights.insert(kRightFormChange);
  // With the right back, the save stores one box more than before and clears changed().
  ASSERT_TRUE(saveDesignAs(s, *s.parameterDb, d));
  EXPECT_FALSE(d.changed());
  EXPECT_EQ(loadDesign(*s.parameterDb, layoutId)->boxes.size(), stored.boxes.size() + 1);
}

}  // namespace
}  // namespace orv::forms

namespace orv::forms {
namespace {

TEST(Designer, SelectionArrangingCommandsTouchOnlyTheirBoxes) {
  Designer d = emptyDesigner();
  d.addBox(10, 10);
  d.addBox(50, 100);
  d.addBox(200, 300);
  // Only boxes whose x lies right of 40 are selected: box 1 at 50 and box 2 at 200. Box 0 at 10
  // keeps x 10 through every later command.
  d.selectBeyond(Designer::Side::RightOf, 40, 0);   // boxes 1 and 2
  EXPECT_EQ(d.selectedCount(), 2);
  d.equalizeSelected(Designer::Measure::Left, 70);
  // A height of 2 is clamped to kMinBoxSize.
  d.equalizeSelected(Designer::Measure::Height, 2);
  d.shiftSelected(0, 5);
  EXPECT_EQ(d.box(0).x, 10);
  EXPECT_EQ(d.box(1).x, 70);
  EXPECT_EQ(d.box(2).x, 70);
  EXPECT_EQ(d.box(2).height, kMinBoxSize);
  EXPECT_EQ(d.box(1).y, 105);
  // Box 2's top is 305 after the shift of 5, so it moves to 285. Box 1's top at 105 is not below
  // 200 and stays.
  d.shiftBelow(200, -20);  // only the box whose top lies below 200
  EXPECT_EQ(d.box(1).y, 105);
  EXPECT_EQ(d.box(2).y, 285);
}

}  // namespace
}  // namespace orv::forms

namespace orv::forms {
namespace {

TEST(Designer, BackgroundNeedsASelectionAndFontCommandsFallBackToTheCurrentBox) {
  Designer d = emptyDesigner();
  d.addBox(0, 0);
  d.addBox(0, 50);
  d.addBox(0, 100);
  d.clearChanged();
  d.setCurrent(2);
  // A background needs a real selection. With none, the call returns false and does not even set
  // changed().
  EXPECT_FALSE(d.setSelectedBackground(0x00FF00));   // the current box is no selection
  EXPECT_EQ(d.box(2).background, kWhite);
  EXPECT_FALSE(d.changed());

  // Font size 100 is clamped to kMaxFontSize and applied only to the current box 2, so box 1 keeps
  // size 9.
  d.setTargetsFontSize(100);   // no selection: the current box only, at most 72
  d.setTargetsFontColor(0x0000FF);
  EXPECT_EQ(d.box(2).font.size, kMaxFontSize);
  EXPECT_EQ(d.box(2).font.color, 0x0000FFu);
  EXPECT_EQ(d.box(1).font.size, 9);

  d.setSelected(0, true);
  d.setSelected(1, true);
  EXPECT_TRUE(d.setSelectedBackground(0x00FF00));
  // Size 3 is raised to kMinFontSize. Box 2 is current but unselected, and it is untouched once a
  // selection exists.
  d.setTargetsFont(BoxFont{"Times New Roman", 3, 0xFFFFFF, true, false, true});
  for (int i : {0, 1}) {
    EXPECT_EQ(d.box(i).background, 0x00FF00u);
    EXPECT_EQ(d.box(i).font.name, "Times New Roman");
    EXPECT_EQ(d.box(i).font.size, kMinFontSize);
    EXPECT_EQ(d.box(i).font.color, 0x0000FFu);   // the font command keeps each box's colour
    EXPECT_TRUE(d.box(i).font.bold && d.box(i).font.underline);
  }
  EXPECT_EQ(d.box(2).font.name, "Courier");
  EXPECT_EQ(d.box(2).background, kWhite);
  EXPECT_TRUE(d.changed());
}

TEST(Designer, BringingToFrontChangesTheDrawingOrderOnly) {
  Designer d = emptyDesigner();
  for (int i = 0; i < 4; ++i) d.addBox(0, 0);
  d.remove(1);
  // drawOrder() lists live slots only, starting in slot order, so the removed slot 1 is absent.
  EXPECT_EQ(d.drawOrder(), (std::vector<int>{0, 2, 3}));
  d.clearChanged();
  // Moving box 0 to the end puts it on top, without touching the changed flag.
  d.bringToFront(0);
  EXPECT_EQ(d.drawOrder(), (std::vector<int>{2, 3, 0}));
  EXPECT_EQ(d.box(0).alanAdi, "Alan 1");   // slots, numbers and the saved order stay
  EXPECT_FALSE(d.changed());
  // A reused slot joins the end of the order, on top, not its old place.
  EXPECT_EQ(d.addBox(0, 0).value(), 1);    // the reused slot comes on top
  EXPECT_EQ(d.drawOrder(), (std::vector<int>{2, 3, 0, 1}));
  d.bringToFront(1);   // already on top
  d.bringToFront(7);   // no such box
  EXPECT_EQ(d.drawOrder(), (std::vector<int>{2, 3, 0, 1}));

  FormDesign loaded;
  loaded.boxes.resize(3);
  // A loaded design draws in slot order.
  EXPECT_EQ(Designer(loaded).drawOrder(), (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace orv::forms
