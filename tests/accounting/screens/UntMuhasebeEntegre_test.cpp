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

using namespace orv;

namespace {

void screenshot(QWidget& w, const char* name) {
  const QByteArray dir = qgetenv("ORV_SCREENSHOT_DIR");
  if (!dir.isEmpty()) w.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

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

  void showsTheRowsOfTheYearAndTotalsTheSelection() {
    TFrmMuhasebeEntegre screen(session_, nullptr, &prompter_);
    QCOMPARE(screen.model()->rowCount(), 2);
    QCOMPARE(screen.windowTitle(), QString::fromUtf8("Amortisman ve Yeniden Değerleme İşlemlerinin Muhasebeleştirilme İşlemi"));
    screen.show();
    screen.grid()->setFocus();
    screen.grid()->setCurrentIndex(screen.model()->index(0, 0));
    QTest::keyClick(screen.grid(), Qt::Key_Space);
    QTest::keyClick(screen.grid(), Qt::Key_Down);
    QTest::keyClick(screen.grid(), Qt::Key_Plus);
    QCOMPARE(screen.model()->selectedCount(), 2);
    QCOMPARE(screen.totalsText(), QString("1,250.50 / 500.00 / 1,000.00"));
    QCOMPARE(screen.model()->data(screen.model()->index(0, 0), Qt::BackgroundRole).value<QBrush>().color(),
             QColor(Qt::green));
    screenshot(screen, "TFrmMuhasebeEntegre");
    QTest::keyClick(screen.grid(), Qt::Key_Minus);
    QCOMPARE(screen.model()->selectedCount(), 1);
    screen.hicbiri();
    QCOMPARE(screen.totalsText(), QString("  /   /  "));  // the zero section of the amount format
  }

  void tamamBooksTheSelectionAndPostedRowsAreKeptOut() {
    TFrmMuhasebeEntegre screen(session_, nullptr, &prompter_);
    screen.voucherDate()->setDate(Date::fromYMD(2025, 12, 31));
    screen.tumu();
    screen.tamam();
    QCOMPARE(count(*acc_->year(), "SELECT COUNT(*) FROM FisTop"), 2LL);
    QCOMPARE(screen.model()->rowCount(), 2);  // the query ran again: marks shown, nothing selected
    QCOMPARE(QString::fromStdString(screen.model()->rows()[0].muhFisNo), QString("000001,000002"));
    QCOMPARE(QString::fromStdString(screen.model()->rows()[1].muhFisNo), QString("000001"));
    screen.tumu();
    QCOMPARE(screen.model()->selectedCount(), 0);
    screen.postedMaySelectBox()->setChecked(true);
    screen.tumu();
    QCOMPARE(screen.model()->selectedCount(), 2);
    screen.fisIptal();
    QCOMPARE(count(*session_.companyDb, "SELECT COUNT(*) FROM KartAmortisman WHERE MuhFisNo IS NOT NULL"), 0LL);
    QCOMPARE(count(*acc_->year(), "SELECT COUNT(*) FROM FisTop"), 2LL);
  }

  void aVoucherDateOutsideTheYearIsWarnedAboutAndRefused() {
    TFrmMuhasebeEntegre screen(session_, nullptr, &prompter_);
    screen.voucherDate()->setDate(Date::fromYMD(2024, 12, 31));
    QVERIFY(!screen.checkVoucherYear());
    QVERIFY(prompter_.told("Fiş Tarihi 2025 Yılı İçinde Tanımlanmalı!"));
    screen.tumu();
    screen.tamam();  // checked again here
    QCOMPARE(count(*acc_->year(), "SELECT COUNT(*) FROM FisTop"), 0LL);
  }

  void theCriteriaNarrowTheRows() {
    TFrmMuhasebeEntegre screen(session_, nullptr, &prompter_);
    screen.rowDateFrom()->setDate(Date::fromYMD(2025, 12, 31));
    screen.rowDateTo()->setDate(Date::fromYMD(2025, 12, 31));
    screen.bilgiGetir();
    QCOMPARE(screen.model()->rowCount(), 2);
    screen.year()->setValue(2024);
    screen.bilgiGetir();
    QCOMPARE(screen.model()->rowCount(), 0);  // the row dates lie outside 2024
    screen.temizle();                          // the query without criteria
    QCOMPARE(screen.model()->rowCount(), 1);
    screen.bilgiGetir();                       // the row-date range was kept
    QCOMPARE(screen.model()->rowCount(), 0);
    screen.rowDateFrom()->setDate(Date());
    screen.rowDateTo()->setDate(Date());
    screen.bilgiGetir();
    QCOMPARE(screen.model()->rowCount(), 1);
  }
};

QTEST_MAIN(TestTFrmMuhasebeEntegre)
#include "UntMuhasebeEntegre_test.moc"
