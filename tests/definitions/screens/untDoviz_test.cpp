// TfrmDoviz over a fresh parameter database: saving rates of a date, refusing a rate that is
// no number, an invalid date, previous rates in the status bar, the currency grid and rights.
#include "definitions/screens/untDoviz.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/screens/date_box.h"
#include "common/format.h"
#include "definitions/currency_rates.h"
#include "definitions/rates_fixture.h"
#include "definitions/screens/rate_models.h"
#include "fixtures/recording_prompter.h"
#include "fixtures/screenshot.h"

using namespace orv;

namespace {

// Counts every stored daily rate row across all dates and currencies.
int rateRows(Session& s) {
  auto st = s.parameterDb->prepare("SELECT COUNT(*) FROM DOVIZALT");
  st.step();
  return static_cast<int>(st.getInt(0));
}

// Writes through the rates model with EditRole, as the grid editor would, and fails the test on
// refusal.
void setCell(TfrmDoviz& screen, int row, int column, const QString& text) {
  auto* model = screen.ratesModel();
  QVERIFY(model->setData(model->index(row, column), text, Qt::EditRole));
}

}  // namespace

class TestTfrmDoviz : public QObject {
  Q_OBJECT

 private:
  // The test object lives through all slots, so dir_ is shared. init rebuilds the session, and
  // cleanup closes the database and deletes tables.db so the next slot starts empty.
  test::TempDir dir_;
  Session session_;
  test::RecordingPrompter prompter_;

 private slots:
  void init() {
    session_ = test::parameterSession(dir_);
    prompter_.messages.clear();
    // Saved in this order, the currencies give grid rows 0, 1 and 2 as USD, EUR and GBP.
    for (const char* code : {"USD", "EUR", "GBP"})
      QVERIFY(definitions::saveCurrency(session_, {0, code, std::string(code) + " dövizi", ""}));
  }
  void cleanup() {
    session_.parameterDb.reset();
    std::filesystem::remove_all(dir_.path() / "tables.db");
  }

  // Only EUR (row 1) gets rates, so only one row is stored. "1,5" is read with the session's
  // decimal comma as 1.5, and 5 March 2024 shows as "Salı".
  void savesOnlyRowsWithARate() {
    TfrmDoviz screen(session_, nullptr, &prompter_);
    screen.setDateText("05.03.2024");
    QCOMPARE(screen.weekdayText(), QString("Salı"));
    setCell(screen, 1, orv::screens::DailyRatesModel::Buy, "1,5");
    setCell(screen, 1, orv::screens::DailyRatesModel::Sell, "1,6");
    screen.save();
    QCOMPARE(rateRows(session_), 1);
    QCOMPARE(prompter_.messages.back().second, std::string(definitions::kDailyRatesSaved));
    const auto rates =
        definitions::loadDailyRates(*session_.parameterDb, Date::fromYMD(2024, 3, 5));
    QCOMPARE(rates[1].alis, 1.5);
  }

  // The date box shows today's date with whatever separator the parameters hold, including a
  // backslash, and a date typed with that separator parses to the same day.
  void dateBoxWritesTheParametersDateSeparator() {
    for (const char separator : {'/', '-', '\\'}) {
      session_.values.dateSeparator = separator;
      TfrmDoviz screen(session_, nullptr, &prompter_);
      auto* box = screen.findChild<DateBox*>();
      QVERIFY(box);
      QCOMPARE(box->text(), QString::fromStdString(formatDate("dd/mm/yyyy", Date::today(),
                                                              formatSettings(session_.values))));
      const QString sep(QChar::fromLatin1(separator));
      screen.setDateText("05" + sep + "03" + sep + "2024");
      QCOMPARE(screen.date(), Date::fromYMD(2024, 3, 5));
    }
  }

  // The valid USD rate is not stored either: one bad cell stops the whole save. The error names
  // the currency of the bad row, GBP.
  void aRateThatIsNoNumberIsRefused() {
    TfrmDoviz screen(session_, nullptr, &prompter_);
    screen.setDateText("05.03.2024");
    setCell(screen, 0, orv::screens::DailyRatesModel::Buy, "2");
    setCell(screen, 2, orv::screens::DailyRatesModel::Sell, "abc");
    screen.save();
    QCOMPARE(rateRows(session_), 0);
    QCOMPARE(prompter_.messages.back().first, MessageKind::Error);
    QVERIFY(prompter_.messages.back().second.find("GBP") != std::string::npos);
  }

  // 31 February does not exist. The weekday shows "-", the rate cells are emptied and locked, and
  // the currency name column still shows its text.
  void invalidDateEmptiesAndLocksTheRateCells() {
    QVERIFY(definitions::saveDailyRates(session_, Date::fromYMD(2024, 3, 5), {{"USD", "3", "4"}}));
    TfrmDoviz screen(session_, nullptr, &prompter_);
    screen.setDateText("05.03.2024");
    auto* model = screen.ratesModel();
    QCOMPARE(model->index(0, orv::screens::DailyRatesModel::Buy).data().toString(), QString("3"));
    screen.setDateText("31.02.2024");
    QCOMPARE(screen.weekdayText(), QString("-"));
    QVERIFY(model->index(0, orv::screens::DailyRatesModel::Buy).data().toString().isEmpty());
    QVERIFY(
        !(model->flags(model->index(0, orv::screens::DailyRatesModel::Buy)) & Qt::ItemIsEditable));
    QCOMPARE(model->index(0, 0).data().toString(), QString("USD dövizi"));
  }

  // EUR's previous rates come from the earlier 1 March entry and are shown with the decimal comma.
  // USD has no earlier rates, so its text is "0 / 0".
  void selectingARowShowsItsPreviousRates() {
    QVERIFY(
        definitions::saveDailyRates(session_, Date::fromYMD(2024, 3, 1), {{"EUR", "30,5", "31"}}));
    QVERIFY(definitions::saveDailyRates(session_, Date::fromYMD(2024, 3, 4),
                                        {{"USD", "32,1", "32,45"}, {"EUR", "30,5", "35"}}));
    TfrmDoviz screen(session_, nullptr, &prompter_);
    screen.setDateText("04.03.2024");
    screen.ratesView()->setCurrentIndex(screen.ratesModel()->index(1, 0));
    QCOMPARE(screen.previousText(), QString("30,5 / 31"));
    screen.ratesView()->setCurrentIndex(screen.ratesModel()->index(0, 0));
    QCOMPARE(screen.previousText(), QString("0 / 0"));
    test::screenshot(screen, "untDoviz");
  }

  // Pressing the ▶ button from 29 February 2024, a leap day, moves the date to 1 March.
  void dayButtonsMoveTheDate() {
    TfrmDoviz screen(session_, nullptr, &prompter_);
    screen.setDateText("29.02.2024");
    auto buttons = screen.findChildren<QPushButton*>();
    for (auto* b : buttons)
      if (b->text() == "▶") b->click();
    QCOMPARE(screen.date(), Date::fromYMD(2024, 3, 1));
  }

  // The new row gets its name and then its code. "USD" is refused because another row already
  // holds it. Escape hides the currency grid and rebuilds the rates grid from the currency table,
  // giving four rows.
  void currencyGridToggleAndEscape() {
    TfrmDoviz screen(session_, nullptr, &prompter_);
    screen.setCurrenciesShown(true);
    QVERIFY(screen.currenciesShown());
    auto* model = screen.currencyModel();
    QCOMPARE(model->rowCount(), 3);
    model->appendBlank();
    QVERIFY(model->setData(model->index(3, 1), "Japon Yeni", Qt::EditRole));
    QVERIFY(model->setData(model->index(3, 0), "JPY", Qt::EditRole));
    QVERIFY(!model->setData(model->index(3, 0), "USD", Qt::EditRole));  // code in use
    test::screenshot(screen, "untDoviz_dovizler");
    QTest::keyClick(&screen, Qt::Key_Escape);
    QVERIFY(!screen.currenciesShown());
    QCOMPARE(screen.ratesModel()->rowCount(), 4);  // rebuilt from the currency table
  }

  // Without 2023, rate cells and currency cells are not editable and "Sakla" is disabled.
  void withoutRight2023NothingCanChange() {
    session_.rights = {2020};
    TfrmDoviz screen(session_, nullptr, &prompter_);
    screen.setDateText("05.03.2024");
    auto* model = screen.ratesModel();
    QVERIFY(
        !(model->flags(model->index(0, orv::screens::DailyRatesModel::Buy)) & Qt::ItemIsEditable));
    QVERIFY(
        !(screen.currencyModel()->flags(screen.currencyModel()->index(0, 0)) & Qt::ItemIsEditable));
    for (auto* b : screen.findChildren<QPushButton*>())
      if (b->text() == "Sakla") QVERIFY(!b->isEnabled());
  }
};

QTEST_MAIN(TestTfrmDoviz)
#include "untDoviz_test.moc"
