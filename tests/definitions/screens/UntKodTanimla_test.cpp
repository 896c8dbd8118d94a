// TFrmKodTanimla over a company: values added, edited in the grid and deleted, a refused
// change shown and undone in its cell, the code lists refilled on close, and right 2033.
#include "definitions/screens/UntKodTanimla.h"

#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "data/rows.h"
#include "definitions/code_definitions.h"
#include "definitions/screens/definitions_screen_fixture.h"
#include "fixtures/screenshot.h"

using namespace orv;

namespace {

// Writes the text through the value model, as a grid edit would, and fails the test when the model
// refuses it.
void edit(TFrmKodTanimla& screen, int row, int column, const QString& text) {
  auto* model = screen.valueModel();
  QVERIFY(model->setData(model->index(row, column), text));
}

}  // namespace

class TestTFrmKodTanimla : public QObject {
  Q_OBJECT

 private:
  // Rebuilt in init for every test slot. session_ points into it, so cleanup clears the pointer
  // before destroying the company.
  std::unique_ptr<test::DefinitionsCompany> company_;
  Session* session_ = nullptr;
  test::RecordingPrompter prompter_;

 private slots:
  void init() {
    // Right 2030 opens the screen. Right 2033 allows changing values.
    company_ = std::make_unique<test::DefinitionsCompany>(std::initializer_list<int>{2030, 2033});
    session_ = &company_->session;
    prompter_ = {};
  }
  void cleanup() {
    session_ = nullptr;
    company_.reset();
  }

  // Each add appends a row and moves the current cell to it. Closing with accept refills code list
  // 0, and the blank second row shows up there as the entry "=".
  void valuesTypedInTheGridReachTheCodeListsOnClose() {
    TFrmKodTanimla screen(*session_, nullptr, &prompter_);
    screen.show();
    screen.selectHeader(0);
    QTest::mouseClick(screen.addButton(), Qt::LeftButton);
    QTest::mouseClick(screen.addButton(), Qt::LeftButton);
    QCOMPARE(screen.valueModel()->rowCount(), 2);
    QCOMPARE(screen.valueView()->currentIndex().row(), 1);
    edit(screen, 0, 0, "10");
    edit(screen, 0, 1, "Muhasebe");
    test::screenshot(screen, "kod_tanimla");
    screen.accept();
    QCOMPARE(session_->codeLists.codes[0], (CodeList{"000=", "10=Muhasebe", "="}));
  }

  // The Kart row uses value "10" in Bolum, so renaming it is refused with a message containing
  // "kullanılıyor" and the cell goes back to "10". A six-character code is refused with a message
  // naming "Kodu alanı".
  void aRefusedChangeIsToldAndTheCellShowsTheStoredValue() {
    const long long header = definitions::findCodeHeader(*session_->parameterDb, "001")->ulas;
    QVERIFY(definitions::addCodeValue(*session_, header, {0, "10", "Muhasebe"}));
    QVERIFY(db::insertRow(*session_->companyDb, db::table("Kart"),
                          db::Row{{"Bolum", std::string("10")}, {"SabitKiymet", std::string("1")}}));
    TFrmKodTanimla screen(*session_, nullptr, &prompter_);
    edit(screen, 0, 0, "11");
    QCOMPARE(prompter_.messages.size(), size_t(1));
    QVERIFY(prompter_.messages[0].second.find("kullanılıyor") != std::string::npos);
    QCOMPARE(screen.valueModel()->item(0, 0)->text(), QString("10"));
    edit(screen, 0, 0, "123456");
    QVERIFY(prompter_.last().find("Kodu alanı") != std::string::npos);
    screen.valueView()->setCurrentIndex(screen.valueModel()->index(0, 0));
    // The delete still asks first, but it keeps the row because a card uses the value.
    screen.deleteValue();
    QCOMPARE(prompter_.questions.back(), std::string("Bu Kayıtdı Silmek İstediğinizden Eminmisiniz?"));
    QCOMPARE(screen.valueModel()->rowCount(), 1);  // kept: cards use it
  }

  // The header list starts on "001", so one Down key selects "002" and loads its single value. The
  // row then disappears, which shows the prompter's answer lets the delete go ahead.
  void deletingAsksAndRemovesTheRow() {
    const long long header = definitions::findCodeHeader(*session_->parameterDb, "002")->ulas;
    QVERIFY(definitions::addCodeValue(*session_, header, {0, "A", "Birinci"}));
    TFrmKodTanimla screen(*session_, nullptr, &prompter_);
    screen.show();
    screen.headerView()->setFocus();
    QTest::keyClick(screen.headerView(), Qt::Key_Down);  // "002" by keyboard
    QCOMPARE(screen.valueModel()->rowCount(), 1);
    screen.valueView()->setCurrentIndex(screen.valueModel()->index(0, 0));
    QTest::mouseClick(screen.deleteButton(), Qt::LeftButton);
    QCOMPARE(screen.valueModel()->rowCount(), 0);
  }

  // Without 2033, the add and delete buttons are disabled and the grid accepts no edits.
  void withoutRight2033ValuesAreOnlyShown() {
    session_->rights = {2030};
    TFrmKodTanimla screen(*session_, nullptr, &prompter_);
    QVERIFY(!screen.addButton()->isEnabled());
    QVERIFY(!screen.deleteButton()->isEnabled());
    QCOMPARE(screen.valueView()->editTriggers(), QAbstractItemView::NoEditTriggers);
  }
};

QTEST_MAIN(TestTFrmKodTanimla)
#include "UntKodTanimla_test.moc"
