// TfrmYenDeger over a fresh parameter database: series, adding and editing rows, a second row
// of a date refused, deleting, and the read-only grid without right 2043.
#include "definitions/screens/untYenDeger.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "definitions/rates_fixture.h"
#include "definitions/revaluation_rates.h"
#include "definitions/screens/rate_models.h"
#include "fixtures/recording_prompter.h"
#include "fixtures/screenshot.h"

using namespace orv;

// Each slot gets a fresh parameter session in the shared dir_. cleanup closes the database and
// deletes tables.db.
class TestTfrmYenDeger : public QObject {
  Q_OBJECT

 private:
  test::TempDir dir_;
  Session session_;
  test::RecordingPrompter prompter_;

 private slots:
  void init() {
    session_ = test::parameterSession(dir_);
    session_.company.kurus1 = true;
    prompter_.messages.clear();
  }
  void cleanup() {
    session_.parameterDb.reset();
    std::filesystem::remove_all(dir_.path() / "tables.db");
  }

  // The series box opens on "Yıllık". Index 2 stores new rows with letter "C", and the grid then
  // shows only that series.
  void addingInTheMonthlySeriesCreatesAnRowOfLetterC() {
    TfrmYenDeger screen(session_, nullptr, &prompter_);
    QCOMPARE(screen.seriesBox()->currentText(), QString("Yıllık"));
    screen.seriesBox()->setCurrentIndex(2);
    screen.add();
    const auto rows = definitions::listAllRevaluationRates(*session_.parameterDb);
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0].Tur, std::string("C"));
    QCOMPARE(screen.model()->rowCount(), 1);
  }

  // The default series stores letter 'A', so the year-end date set in row 0 is found under 'A'.
  // processEvents lets queued events run before the next edit. Writing 31.12.2005 into row 0 again
  // is refused with a message, since the series already holds a row of that date. "on" is not a
  // number and is refused. 250000 is shown as "250.000,00" with the session's separators.
  void editsAreSavedAndASecondRowOfADateIsRefused() {
    TfrmYenDeger screen(session_, nullptr, &prompter_);
    auto* m = screen.model();
    screen.add();
    screen.add();
    QVERIFY(m->setData(m->index(0, 0), "31.12.2005", Qt::EditRole));
    QCoreApplication::processEvents();
    QVERIFY(m->setData(m->index(1, 1), "10,5", Qt::EditRole));
    QVERIFY(m->setData(m->index(1, 3), "250000", Qt::EditRole));
    QVERIFY(!m->setData(m->index(0, 0), "31.12.2005", Qt::EditRole));
    QVERIFY(!prompter_.messages.empty());
    QVERIFY(!m->setData(m->index(1, 2), "on", Qt::EditRole));
    const auto table = definitions::DegerlemeOranTablosu::load(*session_.parameterDb);
    QVERIFY(table.find('A', Date::fromYMD(2005, 12, 31)) != nullptr);
    QCOMPARE(m->index(1, 3).data().toString(), QString("250.000,00"));
    screen.view()->resizeColumnsToContents();
    test::screenshot(screen, "untYenDeger");
  }

  // removeCurrent deletes the row holding the current cell, both from the grid and from the table.
  void silDeletesTheCurrentRow() {
    TfrmYenDeger screen(session_, nullptr, &prompter_);
    screen.add();
    screen.add();
    screen.view()->setCurrentIndex(screen.model()->index(0, 1));
    screen.removeCurrent();
    QCOMPARE(definitions::listAllRevaluationRates(*session_.parameterDb).size(), size_t(1));
    QCOMPARE(screen.model()->rowCount(), 1);
  }

  // A row is added before the rights are reduced, so the grid has a cell to test. With 2040 alone,
  // both buttons are disabled and the cells are not editable.
  void withoutRight2043TheGridIsReadOnly() {
    QVERIFY(definitions::addRevaluationRate(session_, 'A'));
    session_.rights = {2040};
    TfrmYenDeger screen(session_, nullptr, &prompter_);
    QVERIFY(!screen.addButton()->isEnabled());
    QVERIFY(!screen.removeButton()->isEnabled());
    QVERIFY(!(screen.model()->flags(screen.model()->index(0, 1)) & Qt::ItemIsEditable));
  }
};

QTEST_MAIN(TestTfrmYenDeger)
#include "untYenDeger_test.moc"
