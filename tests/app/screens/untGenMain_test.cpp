// The base form's keys: Enter and Down go forward, Up back, Escape closes; a text area, a
// cell editor and an open drop-down list keep their keys.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "app/screens/untGenMain.h"

// Checks TfrmGenMain's handling of Enter, Up, Down and Escape, and which child widgets keep those
// keys for themselves.
class GenMainTest : public QObject {
  Q_OBJECT

 private slots:
  void keysMoveTheFocusAndEscapeCloses() {
    TfrmGenMain form;
    auto* layout = new QVBoxLayout(&form);
    auto* a = new QLineEdit(&form);
    auto* b = new QLineEdit(&form);
    auto* memo = new QPlainTextEdit(&form);
    layout->addWidget(a);
    layout->addWidget(b);
    layout->addWidget(memo);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    a->setFocus();
    // Enter moves on to the next field, Up goes back one, and two presses of Down reach the text
    // area.
    QTest::keyClick(a, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), b);
    QTest::keyClick(b, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), a);
    QTest::keyClick(a, Qt::Key_Down);
    QTest::keyClick(b, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), memo);
    QTest::keyClick(memo, Qt::Key_Return);  // a new line, not the next control
    QCOMPARE(QApplication::focusWidget(), memo);
    // The text area took Return as a line break, so its content is one newline.
    QCOMPARE(memo->toPlainText(), QString("\n"));
    // Escape from the text area still closes the form.
    QTest::keyClick(memo, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
  }

  void cellEditorsAndDropDownsKeepTheirKeys() {
    TfrmGenMain form;
    auto* layout = new QVBoxLayout(&form);
    auto* table = new QTableWidget(1, 1, &form);
    table->setItem(0, 0, new QTableWidgetItem("a"));
    table->openPersistentEditor(table->item(0, 0));  // exists when the form is shown
    auto* combo = new QComboBox(&form);
    combo->addItems({"bir", "iki", "üç"});
    layout->addWidget(table);
    layout->addWidget(combo);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The persistent editor may not be the cell widget. If it is not, it is looked up among the
    // viewport's children.
    auto* editor = qobject_cast<QLineEdit*>(table->cellWidget(0, 0));
    if (!editor) editor = table->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setFocus();
    // Neither Return nor Escape in the cell editor reaches the form, so the form must still be
    // shown.
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(form.isVisible());  // the editor's keys, not the form's

    combo->setFocus();
    combo->showPopup();
    // The open list is the active popup widget. Keys are sent to it directly.
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Escape);  // closes the list only
    // Polls until the popup has gone. Focus must then be back on the combo box, and the form must
    // still be open.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(form.isVisible());
    QCOMPARE(QApplication::focusWidget(), combo);
  }

  void switchedOffHandlingLeavesKeysAlone() {
    TfrmGenMain form;
    // Key handling is switched off before any field exists, and Down must leave the focus where it
    // is.
    form.setKeyHandling(false);
    auto* layout = new QVBoxLayout(&form);
    auto* a = new QLineEdit(&form);
    layout->addWidget(a);
    layout->addWidget(new QLineEdit(&form));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), a);
  }
};

QTEST_MAIN(GenMainTest)
#include "untGenMain_test.moc"
