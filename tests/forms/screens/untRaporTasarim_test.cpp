// The form designer: a box placed, moved and resized with the mouse and the keys, saved, then
// test-printed and ruler-printed into PDF files; the status bar's position dialogs; a box
// brought to front; scrolling over a large layout; saving without right 2053 keeps the work
// open; the helper editor's formula error; the form list deleting a form with its layouts.
#include "forms/screens/untRaporTasarim.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "assets/screens/asset_screen_fixture.h"
#include "data/sample_forms.h"
#include "forms/design_print.h"
#include "forms/form_store.h"
#include "forms/screens/design_surface.h"
#include "forms/screens/untAlanListe.h"
#include "forms/screens/untFormListesi.h"
#include "forms/screens/untRaporAlanOzellik.h"
#include "forms/screens/untYardFormul.h"
#include "users/login.h"

using namespace orv;

// As in the form list tests, each test starts from a fresh company with kRightFormChange granted,
// and messages go to prompter_.
class TestTfrmRaporTasarim : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::AssetCompany> company_;
  test::RecordingPrompter prompter_;

  db::Database& params() { return *company_->session.parameterDb; }
  // Returns the ulas id of the named form's first layout; throws when the form is not found.
  std::int64_t layoutOf(const char* form) {
    auto f = forms::findFormByName(params(), form).value().value();
    return forms::listLayouts(params(), f.ulas)->front().ulas;
  }

  // The page size a PDF file declares, in points.
  static QString mediaBox(const QString& pdf) {
    // Gives an empty string when the file cannot be opened or declares no /MediaBox.
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf("/MediaBox");
    // Takes the text from "/MediaBox" through the next closing bracket, such as "/MediaBox [0 0
    // 595.000000 842.000000]". 595 by 842 points is an upright A4 page.
    return at < 0 ? QString() : QString::fromLatin1(bytes.mid(at, bytes.indexOf(']', at) - at + 1));
  }

  static QAction* action(QMenuBar* bar, const QString& text) {
    // findChildren searches recursively, so actions inside every menu of the bar are found. The
    // first action with the exact text wins, and null means none matched.
    for (QAction* a : bar->findChildren<QAction*>())
      if (a->text() == text) return a;
    return nullptr;
  }

  // Answers the input dialogs in turn.
  static void answer(TfrmRaporTasarim& screen, QStringList texts, QStringList* labels) {
    // texts is captured by value and the lambda is mutable, so each dialog takes the next answer.
    // Once the answers run out it returns no value, as a cancelled dialog would. Each call appends
    // the dialog's label to labels, which must outlive the calls.
    screen.askText = [texts, labels](const QString&, const QString& label, const QString&) mutable {
      labels->append(label);
      return texts.isEmpty() ? std::optional<QString>() : std::optional<QString>(texts.takeFirst());
    };
  }

 private slots:
  void init() {
    company_ = std::make_unique<test::AssetCompany>();
    company_->session.rights.insert({2000, 2050, forms::kRightFormChange});
    prompter_ = {};
  }

  void aBoxIsPlacedMovedResizedAndSaved() {
    const auto layoutId = layoutOf(db::kSampleHandoverForm);
    const size_t before = forms::loadDesign(params(), layoutId)->boxes.size();
    TfrmRaporTasarim screen(company_->session, forms::loadDesign(params(), layoutId).value(), nullptr, &prompter_);
    screen.show();
    DesignSurface* surface = screen.surface();

    // Clicking empty surface picks the place where addBox then puts the new box.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(730, 200));  // empty surface: the place
    screen.addBox();
    const int box = screen.designer().current();
    QCOMPARE(screen.designer().box(box).x, 730);
    QCOMPARE(screen.designer().box(box).y, 200);

    // The press at (780, 208) falls inside the box at (730, 200). Dragging 30 right and 20 down
    // moves the box to (760, 220).
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(780, 208));  // inside: moves
    QTest::mouseMove(surface, QPoint(810, 228));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(810, 228));
    QCOMPARE(screen.designer().box(box).x, 760);
    QCOMPARE(screen.designer().box(box).y, 220);

    // The box was 100 by 17 at (760, 220), so its bottom-right corner is near (860, 237). Pulling
    // it 20 right and 10 down makes it 120 by 27.
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(858, 235));  // bottom-right corner
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(878, 245));
    QCOMPARE(screen.designer().box(box).width, 120);
    QCOMPARE(screen.designer().box(box).height, 27);

    // Right moves the box one pixel, x 760 to 761. Ctrl+Down grows its height by 5, from 27 to 32.
    QTest::keyClick(surface, Qt::Key_Right);
    QTest::keyClick(surface, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(screen.designer().box(box).x, 761);
    QCOMPARE(screen.designer().box(box).height, 32);
    QVERIFY(screen.statusText().startsWith("(761, 220) | (120, 32)"));

    test::screenshot(screen, "forms_untRaporTasarim");
    // save() returns true and reports kDesignSavedText. The stored layout then has one more box,
    // appended last.
    QVERIFY(screen.save());
    QCOMPARE(prompter_.last(), std::string(forms::kDesignSavedText));
    const auto stored = forms::loadDesign(params(), layoutId).value();
    QCOMPARE(stored.boxes.size(), before + 1);
    QCOMPARE(stored.boxes.back().x, 761);
    QCOMPARE(stored.boxes.back().width, 120);

    QTemporaryDir dir;
    // printFile sends the print to this PDF instead of a printer.
    screen.printFile = dir.filePath("test.pdf");
    // The Ctrl+Y shortcut only reaches the screen when it is the active window.
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QTest::keyClick(surface, Qt::Key_Y, Qt::ControlModifier);   // "Yazdır"
    QVERIFY(QFile::exists(dir.filePath("test.pdf")));
    QCOMPARE(prompter_.last(), std::string(forms::kDesignPrintDoneText));
    screen.printFile = dir.filePath("ruler.pdf");
    screen.rulerPrint();
    QCOMPARE(prompter_.last(), std::string(forms::kDesignPrintDoneText));
    // Both prints use an upright A4 page, 595 by 842 points.
    QCOMPARE(mediaBox(dir.filePath("test.pdf")), QString("/MediaBox [0 0 595.000000 842.000000]"));
    QCOMPARE(mediaBox(dir.filePath("ruler.pdf")), QString("/MediaBox [0 0 595.000000 842.000000]"));
    test::keepCopy(dir.filePath("test.pdf"), "forms_test_print.pdf");
    test::keepCopy(dir.filePath("ruler.pdf"), "forms_ruler_print.pdf");

    screen.printFile = dir.filePath("missing/test.pdf");   // a folder that is not there
    screen.testPrint();
    // Writing into a folder that does not exist fails, so the done message must not appear.
    QVERIFY(prompter_.last() != std::string(forms::kDesignPrintDoneText));
  }

  void eachPrintTakesItsOwnOrientation() {
    QTemporaryDir dir;
    forms::FormDesign landscape = forms::loadDesign(params(), layoutOf(db::kSampleHandoverForm)).value();
    // With portrait off, the same layout prints on a landscape page of 842 by 595 points. A second
    // screen on the stored, upright layout still prints 595 by 842.
    landscape.layout.portrait = false;
    TfrmRaporTasarim wide(company_->session, landscape, nullptr, &prompter_);
    wide.printFile = dir.filePath("wide.pdf");
    wide.testPrint();
    TfrmRaporTasarim tall(company_->session, forms::loadDesign(params(), layoutOf(db::kSampleHandoverForm)).value(),
                          nullptr, &prompter_);
    tall.printFile = dir.filePath("tall.pdf");
    tall.testPrint();
    QCOMPARE(mediaBox(dir.filePath("wide.pdf")), QString("/MediaBox [0 0 842.000000 595.000000]"));
    QCOMPARE(mediaBox(dir.filePath("tall.pdf")), QString("/MediaBox [0 0 595.000000 842.000000]"));
  }

  void theStatusBarAsksForThePositionAndTheSize() {
    TfrmRaporTasarim screen(company_->session, forms::loadDesign(params(), layoutOf(db::kSampleLabelForm)).value(),
                            nullptr, &prompter_);
    screen.show();
    // nextBox(-1) gives the first box of the label layout, which is made current so the panels act
    // on it.
    const int box = screen.designer().nextBox(-1);
    screen.designer().setCurrent(box);
    const QList<QLabel*> panels = screen.findChild<QStatusBar*>()->findChildren<QLabel*>();
    QVERIFY(panels.size() >= 2);
    QStringList labels;
    // Panel 0 asks two values, labelled "Sol" and "Üst", and " 34 " is accepted with its spaces
    // trimmed. Panel 1 asks "Genişlik" and "Yükseklik".
    answer(screen, {"12", " 34 "}, &labels);
    QTest::mouseClick(panels[0], Qt::LeftButton);
    answer(screen, {"150", "25"}, &labels);
    QTest::mouseClick(panels[1], Qt::LeftButton);
    QCOMPARE(labels, QStringList({"Sol", "Üst", "Genişlik", "Yükseklik"}));
    const forms::FrmAlan& b = screen.designer().box(box);
    QCOMPARE(QRect(b.x, b.y, b.width, b.height), QRect(12, 34, 150, 25));
    QVERIFY(screen.statusText().startsWith("(12, 34) | (150, 25)"));

    // The first answer is valid but the second is not, and x stays 12: neither value is applied
    // unless both are whole numbers.
    answer(screen, {"40", "1,5"}, &labels);   // not a whole number: nothing changes
    QTest::mouseClick(panels[0], Qt::LeftButton);
    QCOMPARE(prompter_.last(), std::string("Hatalı Giriş !..."));
    QCOMPARE(screen.designer().box(box).x, 12);

    // The lock panel's state is kept in step with the check mark of the "Alanları Kilitle" menu
    // entry.
    QTest::mouseClick(panels[4], Qt::LeftButton);   // the lock panel stops dragging
    QVERIFY(screen.designer().locked());
    QVERIFY(action(screen.menus(), "Alanları Kilitle")->isChecked());
    QTest::mouseClick(panels[4], Qt::LeftButton);
    QVERIFY(!screen.designer().locked());
  }

  void aBoxBroughtToFrontIsDrawnAndHitAboveTheOthers() {
    forms::FormDesign design;
    TfrmRaporTasarim screen(company_->session, design, nullptr, &prompter_);
    screen.show();
    // A new box is 100 by 17, so the boxes at (100, 100) and (150, 105) overlap, and (160, 110)
    // lies in both. The box added later is on top.
    const int under = screen.designer().addBox(100, 100).value();
    const int over = screen.designer().addBox(150, 105).value();
    QCOMPARE(screen.surface()->boxAt(QPoint(160, 110)), over);
    screen.designer().setCurrent(under);
    // After being brought to front, the first box is hit at the same point.
    screen.bringCurrentToFront();
    QCOMPARE(screen.surface()->boxAt(QPoint(160, 110)), under);
    QCOMPARE(screen.designer().box(under).alanAdi, std::string("Alan 1"));   // still the first box
    test::screenshot(screen, "forms_front");
  }

  void theDuzenCommandsOnTheSelectionNeedOne() {
    forms::FormDesign design;
    TfrmRaporTasarim screen(company_->session, design, nullptr, &prompter_);
    screen.designer().addBox(10, 10);
    // Box 0 is current but not selected. The background colour command works only on a selection,
    // so it reports kNoSelectionText.
    screen.designer().setCurrent(0);
    QAction* background = action(screen.menus(), "Arka Plan Rengi");
    QVERIFY(background);
    background->trigger();   // the current box is no selection
    QCOMPARE(prompter_.last(), std::string(forms::kNoSelectionText));
    // Each remaining command must be present in the menus; QVERIFY2 names the one that is missing.
    for (const char* name : {"Yazı Tipi", "Renkler", "Font Boyu", "Yazdır", "Cetvel", "Alanı Öne Getir"})
      QVERIFY2(action(screen.menus(), name), name);
  }

  void storedColoursShowAsThePrintDrawsThem() {
    forms::FormDesign design;
    // Two default boxes: box 0 at the origin, and box 1 moved to x 200.
    design.boxes.resize(2);
    design.boxes[1].x = 200;
    design.boxes[1].background = 0x0000FF;   // red in the low byte
    TfrmRaporTasarim screen(company_->session, design, nullptr, &prompter_);
    screen.designer().setCurrent(0);
    screen.designer().setSelected(1, true);
    // Grabbing renders the surface without showing the screen. (90, 10) lies in box 0 and (290,
    // 10) lies in box 1, so the current and selected highlights are read there, in place of box
    // 1's own background.
    const QImage surface = screen.surface()->grab().toImage();
    QCOMPARE(QColor(surface.pixel(90, 10)), QColor(0x00, 0xFF, 0xFF));    // current: aqua
    QCOMPARE(QColor(surface.pixel(290, 10)), QColor(0xFF, 0xFF, 0x00));   // selected: yellow

    TfrmAlanListe list(screen.designer().boxes());
    // The field list paints the stored value 0x0000FF as pure red. The properties dialog uses it
    // as "#ff0000" in a button's style sheet.
    QCOMPARE(list.grid()->item(1, 1)->background().color(), QColor(Qt::red));
    TfrmRaporAlanSpecs dialog(screen.designer().box(1), {});
    bool shown = false;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      shown = shown || button->styleSheet().contains("#ff0000");
    QVERIFY(shown);
    dialog.findChild<QTabWidget*>()->setCurrentIndex(1);
    dialog.show();
    test::screenshot(dialog, "forms_untRaporAlanOzellik_gorunum");
  }

  void aLargeLayoutScrollsToItsFarthestBox() {
    QTemporaryDir dir;
    company_->session.values.formPath = dir.path().toStdString();
    QImage picture(1500, 2200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QVERIFY(picture.save(dir.filePath("buyuk.png")));
    forms::FormDesign design;
    design.layout.bitmapFile = "buyuk.png";
    TfrmRaporTasarim withPicture(company_->session, design, nullptr, &prompter_);
    // The 1500 by 2200 picture sets the surface size, with 10 pixels added each way: 1510 by 2210.
    QVERIFY(withPicture.surface()->hasPicture());
    QCOMPARE(withPicture.surface()->size(), QSize(1510, 2210));

    design.layout.bitmapFile.clear();
    forms::FrmAlan far;
    far.x = 2400, far.y = 3000;
    forms::FrmAlan near;
    design.boxes = {near, far};
    TfrmRaporTasarim screen(company_->session, design, nullptr, &prompter_);
    screen.show();
    // Without a picture the surface reaches the farthest box plus the same margin. The far box at
    // (2400, 3000), at the default 100 by 17, ends at (2500, 3017), which gives 2510 by 3027.
    QCOMPARE(screen.surface()->size(), QSize(2510, 3027));   // the grid grown to the far box
    screen.designer().setCurrent(0);
    // Space moves the current box on to the next one, and the scroll area follows it to the far
    // corner.
    QTest::keyClick(screen.surface(), Qt::Key_Space);
    QCOMPARE(screen.designer().current(), 1);
    auto* scroll = screen.findChild<QScrollArea*>();
    QVERIFY(scroll->horizontalScrollBar()->value() > 1500);
    QVERIFY(scroll->verticalScrollBar()->value() > 2000);
    QTest::keyClick(screen.surface(), Qt::Key_Right, Qt::AltModifier);   // grows: the surface follows
    // The surface widens by 20 to 2530, keeping its margin after the grown box's new right edge.
    QCOMPARE(screen.surface()->width(), 2530);
    test::screenshot(screen, "forms_large");
  }

  void withoutRight2053SavingStoresNothingAndTheDesignerStaysOpen() {
    company_->session.rights.erase(forms::kRightFormChange);
    const auto layoutId = layoutOf(db::kSampleLabelForm);
    const auto stored = forms::loadDesign(params(), layoutId).value();
    TfrmRaporTasarim screen(company_->session, stored, nullptr, &prompter_);
    screen.show();
    // The added box marks the design changed, so closing must ask.
    screen.addBox();
    QVERIFY(!screen.save());
    QCOMPARE(prompter_.last(), std::string(users::kNoRightText));
    prompter_.answer = Answer::Yes;  // "Kaydetmek istiyor musunuz ?" Yes: refused again, stays open
    // Answering Yes tries to save again. The refusal leaves the screen open and the changes
    // unsaved.
    screen.close();
    QVERIFY(screen.isVisible());
    QCOMPARE(prompter_.questions.back(), std::string(forms::kDesignChangedQuestion));
    QVERIFY(screen.designer().changed());
    // The stored design still equals the one loaded before the screen opened.
    QCOMPARE(forms::loadDesign(params(), layoutId).value(), stored);
    prompter_.answer = Answer::No;
    // With No the screen closes, and the store keeps the design as it was.
    screen.close();
    QVERIFY(!screen.isVisible());
  }

  void aFormulaErrorShowsTheDesignersMessage() {
    // Each helper holds a name, a formula and a third value. Setting a cell in column 2 makes that
    // row the one calculate() works on.
    TfrmYardFormul editor({{"KDV", "100/0", 0}, {"TOPLAM", "A*2", 0}}, nullptr, &prompter_);
    editor.grid()->setCurrentCell(0, 2);
    // Dividing by zero gives kFormulaErrorText.
    editor.calculate();
    QCOMPARE(prompter_.last(), std::string(forms::kFormulaErrorText));
    // askValue supplies the value of A when it is asked for, so A*2 with A = 21 gives "SONUÇ:42".
    editor.askValue = [](const std::string&) { return std::string("21"); };
    editor.grid()->setCurrentCell(1, 2);
    editor.calculate();
    QCOMPARE(prompter_.last(), std::string("SONUÇ:42"));
  }

  void thePropertiesFollowTheSourceAndHandTheBoxBack() {
    forms::FrmAlan box;
    box.alanAdi = "Alan 1";
    box.kaynak = 0;
    box.param1 = "KART";
    box.param2 = "ADI";
    box.cerceve = "1";
    // The second argument lists the helpers the dialog can offer.
    TfrmRaporAlanSpecs dialog(box, {{"KDV", "1", 0}});
    dialog.show();
    test::screenshot(dialog, "forms_untRaporAlanOzellik");
    // Source 0 labels the first parameter as a table name.
    QCOMPARE(dialog.param1Label()->text(), QString("Tablo Adı:"));
    // Source 3 relabels it as a function name.
    dialog.sourceBox()->setCurrentIndex(3);
    QCOMPARE(dialog.param1Label()->text(), QString("Fonksiyon Adı:"));
    dialog.param1Box()->setCurrentText("Yardımcı Formül");
    dialog.param2Edit()->setText("KDV");
    // box() builds the result from the widgets: source 3, param1 "Yardımcı Formül", and a caption
    // of "F:" followed by param1. The frame string "1" comes back five characters long, as
    // "10000".
    const forms::FrmAlan back = dialog.box();
    QCOMPARE(back.kaynak, 3);
    QCOMPARE(back.param1, std::string("Yardımcı Formül"));
    QCOMPARE(back.caption, std::string("F:Yardımcı Formül"));
    QCOMPARE(back.cerceve, std::string("10000"));  // padded, style kept
  }

  void formSilDeletesTheFormWithItsLayoutsAndNeeds2053() {
    TfrmFormListesi list(company_->session, nullptr, &prompter_);
    list.show();
    // The company has two sample forms, and the current one has a single layout.
    QCOMPARE(list.formGrid()->rowCount(), 2);
    QCOMPARE(list.layoutGrid()->rowCount(), 1);
    test::screenshot(list, "forms_untFormListesi");
    const auto formId = forms::findFormByName(params(), db::kSampleHandoverForm).value().value().ulas;
    // Row 0 is the handover form, whose id was kept above so its layouts can be checked
    // afterwards.
    list.formGrid()->setCurrentCell(0, 1);

    company_->session.rights.erase(forms::kRightFormChange);
    // Without the right, deleting only reports kNoRightText, and both rows stay.
    list.deleteForm();
    QCOMPARE(prompter_.last(), std::string(users::kNoRightText));
    QCOMPARE(list.formGrid()->rowCount(), 2);

    company_->session.rights.insert(forms::kRightFormChange);
    list.deleteForm();
    QCOMPARE(list.formGrid()->rowCount(), 1);
    // Deleting the form removes its layouts as well.
    QVERIFY(forms::listLayouts(params(), formId)->empty());
    QVERIFY(!forms::findFormByName(params(), db::kSampleHandoverForm).value().has_value());
  }
};

QTEST_MAIN(TestTfrmRaporTasarim)
#include "untRaporTasarim_test.moc"
