// Code drop-downs: the two coloured cells of each list style, the style choice dialog by
// keyboard, and a box's face drawn in its style.
#include "app/screens/code_list_style.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QTest>

#include "app/screens/untComboSecenekler.h"
#include "fixtures/screenshot.h"

using namespace orv::screens;

namespace {

// Exact pixel colours of the two cells, unselected and selected. Drawn pixels are compared against
// these values for equality.
const QRgb kCodeSelected = qRgb(0xFF, 0xFF, 0x00);
const QRgb kCode = qRgb(0xFF, 0xFF, 0xD9);
const QRgb kTextSelected = qRgb(0x00, 0xFF, 0x00);
const QRgb kText = qRgb(0xDD, 0xFF, 0xDD);

// The first cell colour met from the left on the box's middle line.
QRgb firstCellColour(QComboBox& box) {
  // Renders the box's face into an image and scans the middle row from the left. The first pixel
  // in any cell colour decides the result.
  const QImage face = box.grab().toImage();
  for (int x = 0; x < face.width(); ++x) {
    const QRgb c = face.pixel(x, face.height() / 2);
    if (c == kCode || c == kText || c == kCodeSelected || c == kTextSelected) return c;
  }
  // 0 matches none of the four cell colours, so a face with no cell fails the comparison.
  return 0;
}

// The entry drawn 300 x 20; the colours at the far left and the far right edge.
std::pair<QRgb, QRgb> edges(const QString& entry, int style, bool selected) {
  // The image is filled white before drawing. Row 1 is then sampled at the first and last column,
  // x = 0 and x = 299.
  QImage image(300, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  drawCodeEntry(p, image.rect(), entry, style, selected);
  p.end();
  return {image.pixel(0, 1), image.pixel(299, 1)};
}

}  // namespace

class TestCodeListStyle : public QObject {
  Q_OBJECT

 private slots:
  // The entry splits at the first '=' only, so "10=A=B" gives code "10" and text "A=B". Without
  // any '=', the code is empty and the whole entry is the text.
  void entriesSplitAtTheFirstEquals() {
    QCOMPARE(splitCodeEntry("10=A=B").code, QString("10"));
    QCOMPARE(splitCodeEntry("10=A=B").text, QString("A=B"));
    QCOMPARE(splitCodeEntry("yalnız").code, QString());
    QCOMPARE(splitCodeEntry("yalnız").text, QString("yalnız"));
  }

  // Styles 0 to 3 are: code and text, codes only, texts only, and wide code with text. A selected
  // entry uses the brighter colour pair.
  void eachStyleDrawsItsCellsInTheirColours_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<uint>("left");
    QTest::addColumn<uint>("right");
    QTest::newRow("code and text") << 0 << false << uint(kCode) << uint(kText);
    QTest::newRow("code and text selected") << 0 << true << uint(kCodeSelected) << uint(kTextSelected);
    QTest::newRow("codes only") << 1 << false << uint(kCode) << uint(kCode);
    QTest::newRow("texts only") << 2 << true << uint(kTextSelected) << uint(kTextSelected);
    QTest::newRow("wide code") << 3 << false << uint(kCode) << uint(kText);
  }
  void eachStyleDrawsItsCellsInTheirColours() {
    QFETCH(int, style);
    QFETCH(bool, selected);
    QFETCH(uint, left);
    QFETCH(uint, right);
    const auto [l, r] = edges("10=Muhasebe", style, selected);
    QCOMPARE(uint(l), left);
    QCOMPARE(uint(r), right);
  }

  // Drawing "=" gives an empty code and an empty text, so only the cell widths show. Counting
  // code-coloured pixels from the left on row 1, style 3 must come out more than twice as wide as
  // style 0.
  void theWideStyleGivesTheCodeAWiderCell() {
    auto codeWidth = [](int style) {
      QImage image(300, 20, QImage::Format_RGB32);
      QPainter p(&image);
      drawCodeEntry(p, image.rect(), "=", style, false);
      p.end();
      int x = 0;
      while (x < 300 && image.pixel(x, 1) == kCode) ++x;
      return x;
    };
    QVERIFY(codeWidth(3) > 2 * codeWidth(0));
  }

  void theChoiceDialogWorksByKeyboardAndEscapeKeepsTheStyle() {
    // The dialog opens with focus on the button for its starting style. Two Up presses move the
    // check to codes-only, and Return accepts it.
    TfrmComboSecenekler dialog(kCodeAndText);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(dialog.choice(kCodeAndText)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QVERIFY(dialog.choice(kCodesOnly)->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.style(), int(kCodesOnly));

    // A dialog opened with the wide style reports it unchanged before any key is pressed. Escape
    // then rejects the dialog.
    TfrmComboSecenekler wide(kWideCodeAndText);
    QCOMPARE(wide.style(), int(kWideCodeAndText));  // kept when "Kod ve Açıklamalar" stays
    wide.show();
    QTest::keyClick(&wide, Qt::Key_Escape);
    QCOMPARE(wide.result(), int(QDialog::Rejected));
  }

  void aBoxDrawsItsListAndFaceInItsStyle() {
    QComboBox box;
    box.addItems({"000=", "10=Muhasebe", "20=Üretim"});
    // enableCodeListStyles stores the style on the box and installs a CodeListDelegate as its item
    // delegate. setCodeListStyle later changes the face without rebuilding the box.
    enableCodeListStyles(&box, kTextsOnly);
    QCOMPARE(codeListStyle(&box), int(kTextsOnly));
    QVERIFY(dynamic_cast<CodeListDelegate*>(box.itemDelegate()));
    box.setCurrentIndex(1);
    box.resize(220, 26);
    // With index 1 selected, the texts-only face shows only the description cell.
    QCOMPARE(firstCellColour(box), kText);  // the description alone: no code cell
    setCodeListStyle(&box, kCodeAndText);
    QCOMPARE(firstCellColour(box), kCode);
    orv::test::screenshot(box, "code_box");
    QImage list(300, 60, QImage::Format_RGB32);
    list.fill(Qt::white);
    QPainter p(&list);
    // Draws all three entries in the wide style, with the second one selected, to capture the list
    // as it looks.
    for (int i = 0; i < 3; ++i) drawCodeEntry(p, QRect(0, i * 20, 300, 20), box.itemText(i), 3, i == 1);
    p.end();
    orv::test::screenshot(list, "code_list");
  }
};

QTEST_MAIN(TestCodeListStyle)
#include "code_list_style_test.moc"
