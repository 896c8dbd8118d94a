// The helper editor's "Özel Formül" menu: "Okunacak Veriler" names the current row "DATA_OKU"
// after its questions, "Özel Formül Değerleri" explains the names with a further button.
#include "forms/screens/untYardFormul.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/screens/message_prompter.h"
#include "assets/screens/asset_screen_fixture.h"
#include "forms/helper_formulas.h"

using namespace orv;

// Each test builds its own editor. Questions and messages go to prompter_, which init() resets.
class TestTfrmYardFormul : public QObject {
  Q_OBJECT

 private:
  test::RecordingPrompter prompter_;

  // Searches only the "Özel Formül" menu of the bar; null when that menu or the entry is missing.
  static QAction* entry(TfrmYardFormul& editor, const QString& text) {
    for (QAction* menu : editor.menuBar()->actions()) {
      if (menu->text() != "Özel Formül" || !menu->menu()) continue;
      for (QAction* a : menu->menu()->actions())
        if (a->text() == text) return a;
    }
    return nullptr;
  }
  // Column 1 holds the helper's name; empty when the row has no item there.
  static QString name(TfrmYardFormul& editor, int row) {
    auto* item = editor.grid()->item(row, 1);
    return item ? item->text() : QString();
  }

 private slots:
  void init() { prompter_ = {}; }

  void okunacakVerilerNamesTheCurrentRowAfterItsQuestions() {
    // Row 1 has no name yet, and its formula must survive being named.
    TfrmYardFormul editor({{"KDV", "TUTAR*18/100", 0}, {"", "KIMLIK;UYARI", 0}}, nullptr, &prompter_);
    editor.show();
    QAction* readData = entry(editor, "Okunacak Veriler");
    QVERIFY(readData);
    QVERIFY(entry(editor, "Özel Formül Değerleri"));

    // The cell in column 2 of row 1 makes that row current for the command.
    editor.grid()->setCurrentCell(1, 2);
    readData->trigger();
    // Exactly one question, kReadDataQuestion, is asked. Then the row is named "DATA_OKU" and its
    // formula is kept as it was.
    QCOMPARE(prompter_.questions, std::vector<std::string>{forms::kReadDataQuestion});
    QCOMPARE(name(editor, 1), QString("DATA_OKU"));
    QCOMPARE(editor.helpers()[1].formul, std::string("KIMLIK;UYARI"));
    test::screenshot(editor, "helper_editor_data_oku");

    prompter_.answer = Answer::No;   // a second one: the warning comes first and No stops
    editor.grid()->setCurrentCell(0, 2);
    readData->trigger();
    QCOMPARE(prompter_.questions.back(), std::string(forms::kReadDataTwiceQuestion));
    // Two questions in all: after No the read-data question is not asked again, and row 0 keeps
    // its name.
    QCOMPARE(prompter_.questions.size(), size_t{2});
    QCOMPARE(name(editor, 0), QString("KDV"));
  }

  void anEmptyEditorGetsARowForDataOku() {
    TfrmYardFormul editor({}, nullptr, &prompter_);
    // With no rows, the command first adds one, numbered "1" in column 0, and then names it.
    entry(editor, "Okunacak Veriler")->trigger();
    QCOMPARE(editor.grid()->rowCount(), 1);
    QCOMPARE(name(editor, 0), QString("DATA_OKU"));
    QCOMPARE(editor.grid()->item(0, 0)->text(), QString("1"));
  }

  void ozelFormulDegerleriShowsTheNamesAndItsFurtherButtonTheirMeaning() {
    TfrmYardFormul editor({}, nullptr, &prompter_);
    editor.show();
    QString shown;
    // The message box is modal, so the check is queued to run inside its loop. It keeps the box's
    // text and presses the button with the action role.
    QTimer::singleShot(100, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      shown = box->text();
      test::screenshot(*box, "helper_editor_special_values");
      for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QMessageBox::ActionRole) b->click();
    });
    entry(editor, "Özel Formül Değerleri")->trigger();
    // The box shows kSpecialValuesText as MessagePrompter would display it. The further button
    // leads to kSpecialValuesMoreText through the prompter.
    QCOMPARE(shown, MessagePrompter::display(forms::kSpecialValuesText));
    QCOMPARE(prompter_.last(), std::string(forms::kSpecialValuesMoreText));
  }
};

QTEST_MAIN(TestTfrmYardFormul)
#include "untYardFormul_test.moc"
