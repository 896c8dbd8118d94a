// TFrmMuhasebeEntegre over a company linked to an accounting year: the rows of the year, the
// selection with its totals, posted rows kept out, "&Tamam" booking and marking, the year
// check of the voucher date, "&Fiş İptal" and a failing criterion shown with an empty list.
#include "accounting/screens/UntMuhasebeEntegre.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "accounting/accounting_fixture.h"
#include "accounting/screens/candidate_model.h"
#include "assets/screens/card_widgets.h"
#include "fixtures/screenshot.h"

using namespace orv;

namespace {

long long count(db::Database& db, const std::string& sql) {
  auto st = db.prepare(sql);
  st.step();
  return st.getInt(0);
}

}  // namespace

class TestTFrmMuhasebeEntegre : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::AccountingRoot> acc_;
  Session session_;
  test::RecordingPrompter prompter_;

 private slots:
  void init() {
    acc_ = std::make_unique<test::AccountingRoot>();
    session_ = acc_->session();
    prompter_ = test::RecordingPrompter();
    acc_->addRow(session_, "100", 1000, 500, 800);
    acc_->addRow(session_, "200", 250.5, 0, 200);
    acc_->addRow(session_, "300", 90, 0, 90, Date::fromYMD(2024, 12, 31));  // another year
  }

  // Space toggles the current row and Plus selects the row under the cursor. After Down both rows
  // are selected. Minus later takes the current row out again, leaving one.
  void showsTheRowsOfTheYearAndTotalsTheSelection() {
    TFrmMuhasebeEntegre screen(session_, nullptr, &prompter_);
    // Only the two rows dated in 2025 are listed; the row dated 2024-12-31 belongs to another
    // year.
    QCOMPARE(screen.model()->rowCount(), 2);
    QCOMPARE(screen.windowTitle(), QString::fromUtf8("Amortisman ve Yeniden Değerleme İşlemlerinin Muhasebeleştirilme İşlemi"));
    screen.show();
    screen.grid()->setFocus();
    screen.grid()->setCurrentIndex(screen.model()->index(0, 0));
    QTest::keyClick(screen.grid(), Qt::Key_Space);
    QTest::keyClick(screen.grid(), Qt::Key_Down);
    QTest::keyClick(screen.grid(), Qt::Key_Plus);
    QCOMPARE(screen.model()->selectedCount(), 2);
    // Each figure is the sum of one amount over the selected rows: 1000 + 250.5 = 1,250.50, 500 +
    // 0 = 500.00, and 800 + 200 = 1,000.00.
    QCOMPARE(screen.totalsText(), QString("1,250.50 / 500.00 / 1,000.00"));
    // A selected row is painted green through the model's background role.
    QCOMPARE(screen.model()->data(screen.model()->index(0, 0), Qt::BackgroundRole).value<QBrush>().color(),
             QColor(Qt::green));
    test::screenshot(screen, "TFrmMuhasebeEntegre");
    QTest::keyClick(screen.grid(), Qt::Key_Minus);
    QCOMPARE(screen.model()->selectedCount(), 1);
    screen.hicbiri();
    QCOMPARE(screen.totalsText(), QString("  /   /  "));  // the zero section of the amount format
  }

  // The voucher date lies inside 2025, so the year check passes and both selected rows are booked
  // in one run.
  void tamamBooksTheSelectionAndPostedRowsAreKeptOut() {
    TFrmMuhasebeEntegre screen(session_, nullptr, &prompter_);
    screen.voucherDate()->setDate(Date::fromYMD(2025, 12, 31));
    screen.tumu();
    screen.tamam();
    // The one run writes two voucher headers into the accounting year.
    QCOMPARE(count(*acc_->year(), "SELECT COUNT(*) FROM FisTop"), 2LL);
    QCOMPARE(screen.model()->rowCount(), 2);  // the query ran again: marks shown, nothing selected
    // The row with a nonzero second amount (500) carries both voucher numbers. The row with 0
    // there carries only the first.
    QCOMPARE(QString::fromStdString(screen.model()->rows()[0].muhFisNo), QString("000001,000002"));
    QCOMPARE(QString::fromStdString(screen.model()->rows()[1].muhFisNo), QString("000001"));
    // Select-all skips rows that already carry a voucher number, so none are selected.
    screen.tumu();
    QCOMPARE(screen.model()->selectedCount(), 0);
    // With this box checked, posted rows may be selected again.
    screen.postedMaySelectBox()->setChecked(true);
    screen.tumu();
    QCOMPARE(screen.model()->selectedCount(), 2);
    // Cancelling clears the voucher marks on the ledger rows, while the two headers stay in the
    // year, as the next check shows.
    screen.fisIptal();
    QCOMPARE(count(*session_.companyDb, "SELECT COUNT(*) FROM KartAmortisman WHERE MuhFisNo IS NOT NULL"), 0LL);
    QCOMPARE(count(*acc_->year(), "SELECT COUNT(*) FROM FisTop"), 2LL);
  }

  // Checks that the per-row amounts and totals match what the vouchers book, using a revalued
  // quarterly card after its first year.
  void theAmountsAndTotalsAreWhatTheVouchersBook() {
    // A revalued quarterly card after its first year: its rows hold the year to date, and a
    // row books the difference from the year's previous row.
    acc_->addRow(session_, "500", 2000, 0, 2000, Date::fromYMD(2024, 12, 31));
    // The March and June rows hold year-to-date figures, so the June depreciation 1050 books only
    // 1050 − 525 = 525.
    acc_->addRow(session_, "500", 525, 400, 500, Date::fromYMD(2025, 3, 31));
    acc_->addRow(session_, "500", 1050, 400, 500, Date::fromYMD(2025, 6, 30));
    session_.companyDb->exec("UPDATE Kart SET Amortisman_Donemi = 1, Degerlendirilir = 1 WHERE SabitKiymet = '500'");
    // Gives the previous year-end row an accumulated value of 2000.
    session_.companyDb->exec("UPDATE KartAmortisman SET DBirikmisAmortisman = 2000 WHERE Tarih = '2024-12-31'");
    TFrmMuhasebeEntegre screen(session_, nullptr, &prompter_);
    // Two fixture rows plus the March and June rows of card 500; its 2024 row stays out.
    QCOMPARE(screen.model()->rowCount(), 4);
    auto cell = [&](int row, int column) {
      return screen.model()->data(screen.model()->index(row, column), Qt::DisplayRole).toString().trimmed();
    };
    QCOMPARE(cell(3, 4), QString("525.00"));
    // The June increase is 400 − 400 = 0, which is shown blank.
    QCOMPARE(cell(3, 5), QString(""));  // no increase since March
    screen.tumu();
    // The totals are 1000 + 250.5 + 525 + 525 = 2,300.50, then 500 + 0 + 400 + 0 = 900.00, then
    // 800 + 200 + 500 + 500 = 2,000.00.
    QCOMPARE(screen.totalsText(), QString("2,300.50 / 900.00 / 2,000.00"));
    screen.show();
    test::screenshot(screen, "TFrmMuhasebeEntegre_donem");
    screen.voucherDate()->setDate(Date::fromYMD(2025, 12, 31));
    screen.tamam();
    auto year = acc_->year();
    // The first voucher's debit total equals the first screen total.
    QCOMPARE(count(*year, "SELECT COUNT(*) FROM FisTop WHERE Toplam_Borc = 2300.5 AND FisNo = '000001'"), 1LL);
    // Debits minus credits on the revaluation account give the 900 of the second total.
    QCOMPARE(count(*year, "SELECT SUM(CASE B_A WHEN '1' THEN FisTutari ELSE -FisTutari END) FROM FisAlt "
                          "WHERE Hesap_No = '5220101'"),
             900LL);
  }

  // The raw sum 3 × 1241.666 = 3724.998 would round to 3725.00. Rounding each row to 1241.67 first
  // gives 3725.01, hence 4975.51.
  void theTotalsAreSumsOfTheRoundedRows() {
    for (const char* code : {"600", "601", "602"}) acc_->addRow(session_, code, 1241.666, 0, 0);
    TFrmMuhasebeEntegre screen(session_, nullptr, &prompter_);
    screen.tumu();
    QCOMPARE(screen.totalsText(), QString("4,975.51 / 500.00 / 1,000.00"));  // 1 000 + 250.50 + 3 x 1 241.67
  }

  // Booking is done first, then an approval date equal to the voucher date is set, so cancellation
  // must refuse.
  void fisIptalKeepsTheMarksOfTheApprovedPeriod() {
    TFrmMuhasebeEntegre screen(session_, nullptr, &prompter_);
    screen.voucherDate()->setDate(Date::fromYMD(2025, 12, 31));
    screen.tumu();
    screen.tamam();
    session_.company.approvalDate = Date::fromYMD(2025, 12, 31);
    screen.postedMaySelectBox()->setChecked(true);
    screen.tumu();
    screen.fisIptal();
    QVERIFY(prompter_.told("Tarihi ve Öncesi İçin İşlem Yapamazsınız!"));
    // Both ledger rows keep their voucher numbers.
    QCOMPARE(count(*session_.companyDb, "SELECT COUNT(*) FROM KartAmortisman WHERE MuhFisNo IS NOT NULL"), 2LL);
  }

  void aVoucherDateOutsideTheYearIsWarnedAboutAndRefused() {
    TFrmMuhasebeEntegre screen(session_, nullptr, &prompter_);
    screen.voucherDate()->setDate(Date::fromYMD(2024, 12, 31));
    // A 2024 date fails against the screen's year 2025 and the prompter records the warning.
    QVERIFY(!screen.checkVoucherYear());
    QVERIFY(prompter_.told("Fiş Tarihi 2025 Yılı İçinde Tanımlanmalı!"));
    screen.tumu();
    screen.tamam();  // checked again here
    // No voucher is written because the booking repeats the check.
    QCOMPARE(count(*acc_->year(), "SELECT COUNT(*) FROM FisTop"), 0LL);
  }

  // Checks how the row-date range and the year narrow the listed rows.
  void theCriteriaNarrowTheRows() {
    TFrmMuhasebeEntegre screen(session_, nullptr, &prompter_);
    screen.rowDateFrom()->setDate(Date::fromYMD(2025, 12, 31));
    screen.rowDateTo()->setDate(Date::fromYMD(2025, 12, 31));
    screen.bilgiGetir();
    QCOMPARE(screen.model()->rowCount(), 2);
    // The row-date range stays at 2025-12-31 while the year becomes 2024.
    screen.year()->setValue(2024);
    screen.bilgiGetir();
    QCOMPARE(screen.model()->rowCount(), 0);  // the row dates lie outside 2024
    screen.temizle();                          // the query without criteria
    // The year stays 2024, so only the 2024-12-31 row comes back.
    QCOMPARE(screen.model()->rowCount(), 1);
    screen.bilgiGetir();                       // the row-date range was kept
    QCOMPARE(screen.model()->rowCount(), 0);
    // Empty dates remove the range, leaving the year alone as the filter.
    screen.rowDateFrom()->setDate(Date());
    screen.rowDateTo()->setDate(Date());
    screen.bilgiGetir();
    QCOMPARE(screen.model()->rowCount(), 1);
  }

  // The picked codes go to the shared selection as they are: its department range reads an
  // upper "000" (the list's empty choice) as an open end.
  void aDepartmentRangeEndingOnTheEmptyChoiceIsOpen() {
    // Moves card 200 into department 02.
    session_.companyDb->exec("UPDATE Kart SET Bolum = '02' WHERE SabitKiymet = '200'");
    // Entries read "code=name", and the first one, "000", is the empty choice.
    session_.codeLists.codes[0] = {"000=", "01=Merkez", "02=Şube"};
    TFrmMuhasebeEntegre screen(session_, nullptr, &prompter_);
    // Index 2 is "02" and index 0 is "000".
    screen.departmentFrom()->setCurrentIndex(2);
    screen.departmentTo()->setCurrentIndex(0);
    QCOMPARE(screen.criteria().department.from, std::string("02"));
    QCOMPARE(screen.criteria().department.to, std::string("000"));
    screen.bilgiGetir();
    // Only card 200 lies from 02 upward.
    QCOMPARE(screen.model()->rowCount(), 1);
    // Starting from 01 also takes card 100.
    screen.departmentFrom()->setCurrentIndex(1);
    screen.bilgiGetir();
    QCOMPARE(screen.model()->rowCount(), 2);
  }
};

QTEST_MAIN(TestTFrmMuhasebeEntegre)
#include "UntMuhasebeEntegre_test.moc"
