// Drawing operations of forms: every kind of box on a fixture card, compared with golden files,
// and the failures that stop a page.
#include "forms/form_drawing.h"

#include <gtest/gtest.h>

#include <sstream>

#include "fixtures/golden.h"

namespace orv::forms {
namespace {

Session fixtureSession() {
  Session s;
  s.user = {7, "Ayşe Yılmaz", "AYSE", "10.0.0.5"};
  s.values.dateSeparator = '.';
  s.values.thousandSeparator = '.';
  s.values.decimalSeparator = ',';
  s.values.assetCodeMask = "999.999.999";
  s.company.kurus1 = true;
  s.company.localCurrency = "TL";
  s.company.accountGroupSeparator = '.';
  s.formats = NumberFormats::choose(true, false);
  // Only department 01 has a name here, which is enough for the BOLUM keyword in the card boxes.
  s.codeLists.codes[0] = {"000=", "01=Muhasebe"};
  return s;
}

db::KartRow fixtureCard() {
  db::KartRow k;
  k.Bolum = "01";
  k.SabitKiymet = "001002003";
  k.Adi = "Dizüstü Bilgisayar";
  k.Zimmet = "Ali Veli";
  k.Alis_Tarihi = Date::fromYMD(2024, 3, 15);
  k.Alis_Tutari = 1234.5;
  // Two insurance dates give the loop box "A.SIG_TARIH#1#2#30#1" more than one value to repeat
  // over.
  k.Sig_Tarih1 = Date::fromYMD(2025, 1, 2);
  k.Sig_Tarih2 = Date::fromYMD(2026, 1, 2);
  return k;
}

// kaynak picks how param1 and param2 are read. The tests use 0 with a source and card keywords, 1
// with a system word, 2 with literal text, and 3 with a function name and argument. 4 to 6 take
// '#'-separated repeat patterns.
FrmAlan box(int x, int y, int w, int h, int kaynak, std::string p1, std::string p2 = "") {
  FrmAlan b;
  b.x = x, b.y = y, b.width = w, b.height = h;
  b.kaynak = kaynak;
  b.param1 = std::move(p1);
  b.param2 = std::move(p2);
  return b;
}

class FormDrawingTest : public testing::Test {
 protected:
  FormDrawingTest() {
    context.session = &session;
    context.card = fixtureCard();
    context.now = DateTime{Date::fromYMD(2026, 12, 6), {14, 5, 9, 0}};
    db::LedgerRow r0, r1;
    r0.Tarih = Date::fromYMD(2024, 12, 31);
    r1.Tarih = Date::fromYMD(2025, 12, 31);
    context.ledgerRows = ledgerRowTexts(session, {r0, r1});
    layout.left = 10;
    layout.top = 20;
    // The two axes get unequal resolutions, 300 by 200, and the layout gets a 10, 20 offset. Both
    // go into every drawn position in the golden files.
    settings.resX = 300;
    settings.resY = 200;
  }

  std::string drawn() {
    FixedFormMeasurer measurer;
    // Each call builds a fresh measurer and draws the current layout, so a test may change layout
    // or settings before calling drawn().
    Result<FormPage> page = drawForm(layout, context, settings, measurer);
    EXPECT_TRUE(page.isOk()) << page.message();
    std::ostringstream out;
    if (page) writeFormPage(out, *page);
    return out.str();
  }

  Session session = fixtureSession();
  FieldContext context;
  PrintLayout layout;
  FormPrintSettings settings;
};

TEST_F(FormDrawingTest, TextBoxesWithMasksRoundingFramesAndRotation) {
  FrmAlan kart = box(0, 0, 200, 20, 0, "Kart", "ADI;-;BOLUM_KOD");
  kart.cerceve = "11111";
  kart.alignment = 2;
  kart.background = 0xFFFF00;
  FrmAlan other = box(0, 30, 100, 20, 0, "Stok", "ADI");
  other.cerceve = "";
  other.background = 0;
  FrmAlan fixed = box(0, 60, 150, 20, 2, "Teslim Eden");
  fixed.alignment = 1;
  fixed.font.bold = true;
  fixed.font.size = 12;
  fixed.font.color = 0x0000FF;
  fixed.cerceve = "21010";
  // Rounding 5 is set on a number and on "abc", so the golden file holds both the rounded and the
  // non-numeric result.
  FrmAlan rounded = box(0, 90, 100, 20, 2, "123,7");
  rounded.yuvarla = 5;
  FrmAlan notNumber = box(0, 120, 100, 20, 2, "abc");
  notNumber.yuvarla = 5;
  FrmAlan amount = box(0, 150, 100, 20, 2, "1234,5");
  amount.maske = "#,##0.00";
  FrmAlan date = box(0, 180, 100, 20, 0, "KART", "ALIS_TARIHI");
  date.maske = "dd-mm-yyyy";
  FrmAlan system = box(200, 0, 100, 20, 1, "Tarih");
  FrmAlan words = box(200, 30, 400, 20, 3, "Sayı Yazı", "A.ALIS_TUTARI");
  FrmAlan helper = box(200, 60, 100, 20, 3, "Yardımcı Formül", "KDV");
  FrmAlan rotated = box(200, 90, 20, 100, 2, "Dikey");
  rotated.yonu = 1;
  rotated.cerceve = "01111";
  FrmAlan unknown = box(200, 200, 100, 20, 9, "x");
  layout.boxes = {kart, other, fixed, rounded, notNumber, amount, date, system, words, helper, rotated, unknown};
  // KDV refers to TUTAR, which is calculated before it. BOZUK has an unclosed bracket and SIFIR
  // divides by zero. DATA_OKU has its flag set. All of them feed the golden output.
  layout.helpers = {{"TUTAR", "P.ALIS_TUTARI", 0, false},
                    {"KDV", "F.TUTAR*20/100", 0, false},
                    {"DATA_OKU", "1+1", 0, true},
                    {"BOZUK", "(1+2", 0, false},
                    {"SIFIR", "1/0", 0, false}};
  test::expectGolden("forms/boxes.txt", drawn());
}

TEST_F(FormDrawingTest, ShapesAndThePicture) {
  FrmAlan rect = box(100, 100, 10, 10, 3, "Dikdörtgen Çiz", "0;0;200;100;3");
  rect.font.color = 0xFF0000;
  FrmAlan line = box(100, 100, 10, 10, 3, "Dikdörtgen Çiz", "0;50;200;50");
  FrmAlan none = box(100, 100, 10, 10, 3, "Dikdörtgen Çiz", "");
  FrmAlan triangle = box(0, 300, 10, 10, 3, "Üçgen Çiz", "0;0;100;0;50;x;2");
  FrmAlan ellipse = box(0, 400, 10, 10, 3, "Daire Çiz", "10;10;100;50;y");
  FrmAlan picture = box(300, 300, 10, 10, 3, "Resim Bas", "150;75");
  layout.boxes = {rect, line, none, triangle, ellipse, picture};
  // The picture box is drawn from this path, scaled by its two arguments.
  settings.picturePath = "/formlar/logo.png";
  test::expectGolden("forms/shapes.txt", drawn());
}

TEST_F(FormDrawingTest, RepeatsOfLedgerRowsLoopsAndSpacedCharacters) {
  FrmAlan ledger = box(0, 0, 300, 20, 4, "SAYAC;.;TARIH#0#2#40#1");
  FrmAlan empty = box(0, 0, 300, 20, 4, "SAYAC#3#2#40#1");
  FrmAlan loop = box(400, 0, 200, 20, 5, "Sigorta ;A.SIG_TARIH#1#2#30#1");
  FrmAlan squares = box(400, 100, 200, 20, 5, "SAYAC;DÖRTGEN,10,0,50,20#1#2#60#0");
  // The spaced-characters box mixes card, literal, system and unknown items, and it has a frame
  // set.
  FrmAlan spaced = box(0, 200, 20, 20, 6, "A.ADI;x;S.YIL;Q.Z#20#25#20#0");
  spaced.cerceve = "01111";
  layout.boxes = {ledger, empty, loop, squares, spaced};
  test::expectGolden("forms/repeats.txt", drawn());
}

TEST_F(FormDrawingTest, ABadFrameDigitOrRepeatPatternStopsThePage) {
  FixedFormMeasurer measurer;
  // Each bad box is taken by value, so the frame can be changed on the copy.
  for (FrmAlan bad : {box(0, 0, 10, 10, 2, "x"), box(0, 0, 10, 10, 4, "SAYAC#0#x#40#1"),
                      box(0, 0, 10, 10, 5, "SAYAC#0#2#40")}) {
    if (bad.kaynak == 2) bad.cerceve = "91111";
    layout.boxes = {bad};
    Result<FormPage> page = drawForm(layout, context, settings, measurer);
    ASSERT_FALSE(page.isOk()) << bad.param1;
    EXPECT_EQ(page.message(), "Yazıcı Hatası !");
  }
}

TEST_F(FormDrawingTest, HelperFormulasSeeEarlierHelpersAndCardValues) {
  std::vector<PrintHelper> helpers = {{"A", "P.ALIS_TUTARI+F.B", 0, false},
                                      {"B", "2", 0, false},
                                      {"C", "F.A*F.B+P.ADI+X", 0, false},
                                      {"D", "T.Tablo", 7, true},
                                      {"E", "-F.C$2", 0, false}};
  std::vector<std::string> messages;
  // Helpers are calculated in order. A sees B as 0, so A = 1234.5 + 0. C = 1234.5 × 2 = 2469, and
  // the non-numeric P.ADI and the unknown X add nothing.
  calculateHelpers(helpers, context, messages);
  EXPECT_DOUBLE_EQ(helpers[0].value, 1234.5);  // B is not calculated yet
  EXPECT_DOUBLE_EQ(helpers[1].value, 2);
  EXPECT_DOUBLE_EQ(helpers[2].value, 2469);
  // D's preset 7 is replaced by 0. E fails and stays 0, adding the one message, which carries the
  // formula after "\r\r".
  EXPECT_EQ(helpers[3].value, 0);
  EXPECT_EQ(helpers[4].value, 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Formülde sıfırın ya da negatif bir sayının üssü alınıyor.\r\r-F.C$2");
}

}  // namespace
}  // namespace orv::forms
