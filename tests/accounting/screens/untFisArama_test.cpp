// The voucher search and preview over the two vouchers voucher generation writes for two
// cards: the list and its orders, incremental search by keyboard, the criteria panel, a
// failing query shown with an empty list, the preview's lines and totals, and the way in
// from the voucher generation screen.
#include "accounting/screens/untFisArama.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "accounting/accounting_fixture.h"
#include "fixtures/files.h"
#include "accounting/generation.h"
#include "accounting/screens/UntFisPreview.h"
#include "accounting/screens/UntMuhasebeEntegre.h"
#include "accounting/screens/voucher_list_model.h"
#include "fixtures/screenshot.h"

using namespace orv;

namespace {

}  // namespace

// Each slot starts from the two vouchers that init writes for the one 2025 row.
class TestTfrmFisArama : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::AccountingRoot> acc_;
  Session session_;
  test::RecordingPrompter prompter_;
  // The accounting year database that the search and the preview read.
  std::unique_ptr<db::Database> year_;

  // Returns the display text of `column` in the grid's current row.
  QString current(TfrmFisArama& s, int column) {
    return s.model()->data(s.model()->index(s.grid()->currentIndex().row(), column), Qt::DisplayRole).toString();
  }

 private slots:
  void init() {
    acc_ = std::make_unique<test::AccountingRoot>();
    test::setEnv("ORVDEMIRBAS_CONFIG", acc_->root.parent() + "/config");   // screen settings stay in the test
    session_ = acc_->session();
    prompter_ = test::RecordingPrompter();
    acc_->addRow(session_, "100", 1000, 500, 800);
    // The only criterion is the year, so AdaylariGetir returns the fixture's row, and booking it
    // yields two vouchers.
    accounting::AdayKriterleri k;
    k.yil = 2025;
    accounting::FisIstegi istek;
    istek.tarih = Date::fromYMD(2025, 12, 31);
    istek.yil = 2025;
    istek.aciklama1 = "Yıl sonu";
    locks::RecordLocks locks(*session_.rootDb, locks::lockSettingsFor(session_), prompter_);
    auto done = accounting::Muhasebelestir(session_, locks, prompter_, istek,
                                           accounting::AdaylariGetir(*session_.companyDb, k).value());
    // A failed check here aborts the test before the screen is built.
    QVERIFY(done && done->fisler.size() == 2);
    year_ = acc_->year();
  }

  void listsTheVouchersAndSearchesAsTyped() {
    TfrmFisArama search(session_, *year_, nullptr, &prompter_);
    search.show();
    QCOMPARE(search.windowTitle(), QString::fromUtf8("Fiş Arama İşlemleri (Fiş No Sıralı)"));
    QCOMPARE(search.model()->rowCount(), 2);
    QCOMPARE(current(search, VoucherListModel::FisNo), QString("000002"));   // starts on the last voucher
    QCOMPARE(current(search, VoucherListModel::Tur), QString("Mahsup"));
    test::screenshot(search, "TfrmFisArama");
    search.grid()->setFocus();
    // Each key is appended to the search text and the current row moves to the first voucher
    // number it matches.
    QTest::keyClick(search.grid(), Qt::Key_1);
    QCOMPARE(search.searchText(), QString("1"));
    QCOMPARE(current(search, VoucherListModel::FisNo), QString("000001"));
    QTest::keyClick(search.grid(), Qt::Key_Backspace);
    // The search text is now "9".
    QTest::keyClick(search.grid(), Qt::Key_9);
    QCOMPARE(current(search, VoucherListModel::FisNo), QString("000002"));   // nothing after it: the last
    // The journal-number column orders by journal number and clears the search text.
    search.grid()->setCurrentIndex(search.model()->index(0, VoucherListModel::YevmiyeNo));
    QCOMPARE(search.order(), accounting::FisSirasi::YevmiyeNo);
    QCOMPARE(search.windowTitle(), QString::fromUtf8("Fiş Arama İşlemleri (Yevmiye No Sıralı)"));
    QCOMPARE(search.searchText(), QString());
    QTest::keyClick(search.grid(), Qt::Key_3);
    // Typing 3 finds journal number 3 in the new order.
    QCOMPARE(current(search, VoucherListModel::YevmiyeNo), QString("3"));
  }

  void theCriteriaPanelFindsByDescriptionAndAFailingQueryShowsItsError() {
    TfrmFisArama search(session_, *year_, nullptr, &prompter_);
    search.show();
    QVERIFY(QTest::qWaitForWindowActive(&search));
    // F8 shows the criteria panel.
    QTest::keyClick(&search, Qt::Key_F8);
    QVERIFY(search.criteriaPanel()->isVisible());
    // Upper-case "SONU" still finds the description "Yıl sonu", so the match ignores case here.
    QTest::keyClicks(search.descriptionBox(), QString::fromUtf8("SONU"));
    search.fisBul();
    QVERIFY(search.showingQuery());
    QCOMPARE(search.model()->rowCount(), 2);
    test::screenshot(search, "TfrmFisArama_kriter");
    search.descriptionBox()->setText("yok");
    search.fisBul();
    QCOMPARE(search.model()->rowCount(), 0);
    // Renaming a column the query reads makes the next search fail. The list is emptied and the
    // error text is kept.
    year_->exec("ALTER TABLE FisTop RENAME COLUMN Aciklama3 TO Baska");
    search.descriptionBox()->setText("yıl");
    search.fisBul();
    QCOMPARE(search.model()->rowCount(), 0);
    QVERIFY(search.queryError().contains(QString::fromUtf8("Fiş arama sorgusu çalıştırılamadı")));
  }

  void thePreviewShowsTheLinesAndBalancedTotals() {
    // The preview is opened by the header's Ulas key, not by its voucher number.
    auto st = year_->prepare("SELECT Ulas FROM FisTop WHERE FisNo = '000002'");
    QVERIFY(st.step());
    TFrmFisPreview preview(session_, *year_, st.getInt(0), nullptr, &prompter_);
    preview.show();
    QCOMPARE(preview.windowTitle(), QString::fromUtf8("Muhasebe Fişi Ön İzleme Ekranı"));
    QCOMPARE(preview.grid()->rowCount(), 3);
    QCOMPARE(preview.grid()->item(0, 1)->text(), QString::fromUtf8("Tesis, Makine ve Cihazlar"));
    QVERIFY(preview.headerText().contains(QString::fromUtf8("Mahsup Fişi")));
    // Debit and credit totals are equal.
    QCOMPARE(preview.totals()[0], preview.totals()[1]);
    QCOMPARE(preview.totals()[0].trimmed(), QString("700.00"));
    test::screenshot(preview, "TFrmFisPreview");
    QTest::keyClick(&preview, Qt::Key_Escape);
    // Escape closes the preview as rejected.
    QCOMPARE(preview.result(), int(QDialog::Rejected));
  }

  void f6OnTheSearchOpensThePreviewOfTheCurrentVoucher() {
    TfrmFisArama search(session_, *year_, nullptr, &prompter_);
    search.show();
    QVERIFY(QTest::qWaitForWindowActive(&search));
    QString seen;
    // A zero timer fires once the preview's modal loop is running. The lambda reads the header and
    // rejects the dialog so the key click returns.
    QTimer::singleShot(0, [&seen] {
      auto* preview = qobject_cast<TFrmFisPreview*>(QApplication::activeModalWidget());
      QVERIFY(preview);
      seen = preview->headerText();
      preview->reject();
    });
    QTest::keyClick(search.grid(), Qt::Key_F6);
    QVERIFY(seen.contains("000002"));
  }

  void theGenerationScreenOpensTheSearch() {
    TFrmMuhasebeEntegre generation(session_, nullptr, &prompter_);
    bool opened = false;
    // Accepting the search from inside its own modal loop lets muhasebeFisi return.
    QTimer::singleShot(0, [&opened] {
      auto* search = qobject_cast<TfrmFisArama*>(QApplication::activeModalWidget());
      opened = search && search->model()->rowCount() == 2;
      if (search) search->accept();
    });
    generation.muhasebeFisi();
    QVERIFY(opened);
  }
};

QTEST_MAIN(TestTfrmFisArama)
#include "untFisArama_test.moc"
