// TfrmParametre over a company: ordinary rows checked as they are written, the printer and
// label panels driven by keyboard and buttons, the reload on close, and right 2013.
#include "definitions/screens/untParametre.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "data/parameters.h"
#include "definitions/screens/parameter_panels.h"
#include "definitions/screens/definitions_screen_fixture.h"
#include "fixtures/screenshot.h"

using namespace orv;
using orv::definitions::GroupKind;

namespace {

// Returns the grid row whose first column equals title, or -1 if none does.
int rowOf(TfrmParametre& screen, const QString& title) {
  for (int r = 0; r < screen.rowModel()->rowCount(); ++r)
    if (screen.rowModel()->item(r, 0)->text() == title) return r;
  return -1;
}

// Walks the group list by keyboard to the group of that kind.
void goToGroup(TfrmParametre& screen, GroupKind kind) {
  screen.groupView()->setFocus();
  // The bound of 10 key presses makes a missing kind fail the comparison below instead of looping
  // forever.
  for (int i = 0; i < 10 && screen.groupKind() != kind; ++i) QTest::keyClick(screen.groupView(), Qt::Key_Down);
  QCOMPARE(screen.groupKind(), kind);
}

}  // namespace

class TestTfrmParametre : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::DefinitionsCompany> company_;
  Session* session_ = nullptr;
  test::RecordingPrompter prompter_;

 private slots:
  void init() {
    // Right 2010 opens the screen. Right 2013 allows changes.
    company_ = std::make_unique<test::DefinitionsCompany>(std::initializer_list<int>{2010, 2013});
    session_ = &company_->session;
    prompter_ = {};
  }
  void cleanup() {
    session_ = nullptr;
    company_.reset();
  }

  // Each row is checked as soon as it is written. "72" passes silently, while "300" for line
  // thickness is refused with a message naming the row, and the cell shows the stored "2" again.
  // Closing with Escape from the group list rejects the dialog, but the session values are still
  // reloaded.
  void ordinaryRowsAreCheckedAndTheCloseReloadsTheParameters() {
    TfrmParametre screen(*session_, nullptr, &prompter_);
    screen.resize(1000, 640);
    screen.show();
    QCOMPARE(screen.groupKind(), GroupKind::Ordinary);
    auto* model = screen.rowModel();
    const int lines = rowOf(screen, "Bir Sayfada Yazılacak Satır");
    const int thickness = rowOf(screen, "Çizgi Kalınlığı");
    QVERIFY(lines >= 0 && thickness >= 0);
    QVERIFY(model->setData(model->index(lines, 1), "72"));
    QVERIFY(prompter_.messages.empty());
    QVERIFY(model->setData(model->index(thickness, 1), "300"));
    QCOMPARE(prompter_.messages.size(), size_t(1));
    QVERIFY(prompter_.messages[0].second.find("Çizgi Kalınlığı") != std::string::npos);
    QCOMPARE(model->item(thickness, 1)->text(), QString("2"));
    test::screenshot(screen, "parametre_rows");
    QTest::keyClick(screen.groupView(), Qt::Key_Escape);  // closes from the group list
    QCOMPARE(screen.result(), int(QDialog::Rejected));
    QCOMPARE(session_->values.linesPerPage, 72);
    QCOMPARE(session_->values.lineThickness, 2);
  }

  // Down on the last row appends an empty row. A value without a title is not written. Once the
  // title is set, the value is stored under that title. Ctrl+Delete asks once and removes it.
  // Escape in the rows returns focus to the group list and leaves the dialog open.
  void downOnTheLastRowAppendsARowWrittenOnceItHasATitleAndEscapeGoesBack() {
    TfrmParametre screen(*session_, nullptr, &prompter_);
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    auto* rows = screen.rowView();
    rows->setFocus();
    rows->setCurrentIndex(screen.rowModel()->index(screen.rowModel()->rowCount() - 1, 0));
    const int before = screen.rowModel()->rowCount();
    QTest::keyClick(rows, Qt::Key_Down);
    QCOMPARE(screen.rowModel()->rowCount(), before + 1);
    QVERIFY(screen.rowModel()->setData(screen.rowModel()->index(before, 1), "x"));
    QVERIFY(!db::parameterExists(*session_->parameterDb, "Yeni Ayar"));
    QVERIFY(screen.rowModel()->setData(screen.rowModel()->index(before, 0), "Yeni Ayar"));
    QCOMPARE(db::readParameter(*session_->parameterDb, "Yeni Ayar", ""), std::string("x"));
    QTest::keyClick(rows, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(prompter_.questions.size(), size_t(1));
    QVERIFY(!db::parameterExists(*session_->parameterDb, "Yeni Ayar"));
    QTest::keyClick(rows, Qt::Key_Escape);
    QVERIFY(screen.groupView()->hasFocus());
    QVERIFY(screen.isVisible());
  }

  // Return on the printer group moves focus to the panel's list. Enter in the name box moves focus
  // on to the printer box. The "@" in Reset is refused by name. Ticking "Hepsi" stores "0;" under
  // Y:001. Accepting hands the current printer's codes to the session, where "27;64;" has become
  // bytes 0x1b 0x40.
  void aPrinterIsAddedFilledAndMadeCurrentByKeyboard() {
    TfrmParametre screen(*session_, nullptr, &prompter_);
    screen.resize(1000, 720);
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    goToGroup(screen, GroupKind::Printers);
    QTest::keyClick(screen.groupView(), Qt::Key_Return);
    auto* panel = screen.printerPanel();
    QVERIFY(panel->list()->hasFocus());
    panel->addNamed("Epson LX");
    QVERIFY(prompter_.last().find("Yeni yazıcı için kart açıldı") != std::string::npos);
    QVERIFY(panel->item(0)->hasFocus());
    QTest::keyClicks(panel->item(0), "Epson");
    QTest::keyClick(panel->item(0), Qt::Key_Return);  // Enter moves on
    QVERIFY(panel->printerBox()->hasFocus() || panel->printerBox()->isAncestorOf(QApplication::focusWidget()));
    panel->item(1)->setText("27;@64;");
    panel->save();
    QVERIFY(prompter_.last().find("\"Reset:\" içinde \"@\"") != std::string::npos);
    panel->item(1)->setText("27;64;");
    panel->users()->item(0)->setCheckState(Qt::Checked);  // "Hepsi"
    panel->currentBox()->setChecked(true);
    panel->save();
    QCOMPARE(db::readParameter(*session_->parameterDb, "Y:001", ""), std::string("0;"));
    QVERIFY(panel->list()->currentItem()->text() == "Epson LX");
    QVERIFY(panel->currentBox()->isChecked());
    test::screenshot(screen, "parametre_yazici");
    screen.accept();
    QCOMPARE(session_->printer.codes[0], std::string("\x1b\x40"));
  }

  // An emptied number box reads back as "0" after saving. An "@" in a text line is refused with a
  // message naming "2.Satır". Removing asks with the layout name between "<<<" and ">>>" and
  // leaves the list empty.
  void aLabelLayoutIsAddedWithItsTextLinesAndDeleted() {
    TfrmParametre screen(*session_, nullptr, &prompter_);
    screen.resize(1000, 720);
    screen.show();
    goToGroup(screen, GroupKind::Labels);
    auto* panel = screen.labelPanel();
    panel->addNamed("Raf etiketi");
    panel->number(0)->setText("35");
    panel->number(18)->clear();
    panel->text(0)->setText("Courier");
    panel->text(1)->setText("<Adi>");
    panel->graphicBox()->setChecked(true);
    panel->save();
    QCOMPARE(panel->number(0)->text(), QString("35"));
    QCOMPARE(panel->number(18)->text(), QString("0"));
    QCOMPARE(panel->text(1)->text(), QString("<Adi>"));
    QVERIFY(panel->graphicBox()->isChecked());
    test::screenshot(screen, "parametre_etiket");
    panel->text(2)->setText("a@b");
    panel->save();
    QVERIFY(prompter_.last().find("2.Satır") != std::string::npos);
    panel->remove();
    QVERIFY(prompter_.questions.back().find("<<< Raf etiketi >>>") != std::string::npos);
    QCOMPARE(panel->list()->count(), 0);
  }

  // Without 2013, rows cannot be edited and every printer panel button is disabled. On the label
  // panel, only "T A M A M" and "&Detay" stay enabled.
  void withoutRight2013EverythingIsReadOnly() {
    session_->rights = {2010};
    TfrmParametre screen(*session_, nullptr, &prompter_);
    QCOMPARE(screen.rowView()->editTriggers(), QAbstractItemView::NoEditTriggers);
    for (auto* b : screen.printerPanel()->findChildren<QPushButton*>()) QVERIFY(!b->isEnabled());
    for (auto* b : screen.labelPanel()->findChildren<QPushButton*>())
      QCOMPARE(b->isEnabled(), b->text() == "T A M A M" || b->text() == "&Detay");
  }
};

QTEST_MAIN(TestTfrmParametre)
#include "untParametre_test.moc"
