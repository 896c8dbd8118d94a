// TFrmKartAmortisman: adding periods with right 50, deleting with 54, read-only ledgers of
// sold assets and of users without 50, rows locked by the approval date, editing a cell by a
// digit key, and the saved flag written back by the opener.
#include "depreciation/screens/UntKartAmortisman.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "assets/screens/asset_screen_fixture.h"
#include "assets/screens/banded_header.h"
#include "depreciation/ledger_store.h"
#include "depreciation/screens/ledger_model.h"

using namespace orv;
using namespace orv::depreciation;

// Every slot begins with a fresh company and card, because init runs before each test.
class TestTFrmKartAmortisman : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::AssetCompany> company_;
  test::RecordingPrompter prompter_;
  long long id_ = 0;

  // Reads the card from the database each time, so after a save it returns the rewritten summary.
  db::KartRow card() { return *db::KartRepository(*company_->session.companyDb).find(id_); }

 private slots:
  // Depreciation year 2008 is the cap that a typed 30/06/2009 exceeds.
  void init() {
    company_ = std::make_unique<test::AssetCompany>();
    company_->session.values.depreciationYear = 2008;
    prompter_ = {};
    id_ = company_->addCard("01", "100", "Masa", 10000);
  }

  // The third row falls on 31/12/2006, so the first period is 2004. kayit only raises the saved
  // flag, and the test itself stores the ledger as the opener would. The summary is then 3 × 2000
  // = 6000.
  void addsPeriodsAndSavesThroughTheOpenerPart() {
    TFrmKartAmortisman screen(company_->session, card(), nullptr, &prompter_);
    QCOMPARE(screen.windowTitle(), QString(kLedgerCaption));
    for (int i = 0; i < 3; ++i) screen.ekle();
    QCOMPARE(screen.model()->rowCount(), 3);
    QCOMPARE(screen.model()->index(2, 0).data().toString(), QString("31/12/2006"));
    QCOMPARE(screen.model()->index(0, 8).data().toString(), QString("2,000.00"));
    QVERIFY(screen.view()->isColumnHidden(SutunDOrani));  // not a revalued asset
    screen.show();
    test::screenshot(screen, "defter");
    screen.kayit();
    QVERIFY(screen.savedFlag());
    QVERIFY(DefterKaydet(*company_->session.companyDb, screen.defter().defter));
    QCOMPARE(db::KartRepository(*company_->session.companyDb).ledgerOf(id_).size(), size_t(3));
    QCOMPARE(card().BirikmisAmortisman, 6000.0);
  }

  // A card with neither a purchase date nor a start date must produce no row and show kNoDates.
  void aCardWithoutDatesGetsNoRowDatedIn1899() {
    db::KartRow k = card();
    k.Alis_Tarihi = Date();
    k.Amortisman_Baslama = Date();
    TFrmKartAmortisman screen(company_->session, k, nullptr, &prompter_);
    screen.ekle();
    QCOMPARE(screen.model()->rowCount(), 0);
    QCOMPARE(prompter_.last(), std::string(kNoDates));
  }

  void revaluedBandsShowTheirWholeCaptions() {
    db::KartRow k = card();
    k.Degerlendirilir = true;
    TFrmKartAmortisman screen(company_->session, k, nullptr, &prompter_);
    screen.ekle();
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    test::screenshot(screen, "defter_degerlemeli");
    QVERIFY(screen.header()->captionsFit());
  }

  // Without right 50, the caption carries the closed suffix, adding prompts the no-right message
  // and kayit leaves the saved flag down.
  void withoutRight50TheLedgerIsReadOnly() {
    company_->session.rights.erase(50);
    TFrmKartAmortisman screen(company_->session, card(), nullptr, &prompter_);
    QCOMPARE(screen.windowTitle(), QString(kLedgerCaption) + kLedgerClosedSuffix);
    screen.ekle();
    QCOMPARE(screen.model()->rowCount(), 0);
    QCOMPARE(prompter_.last(), std::string(kLedgerNoRight));
    screen.kayit();
    QVERIFY(!screen.savedFlag());
  }

  // Right 50 alone adds both rows, but deleting row 1 is refused and both rows stay.
  void right50Without54AddsButCannotDelete() {
    company_->session.rights.erase(54);
    TFrmKartAmortisman screen(company_->session, card(), nullptr, &prompter_);
    screen.ekle();
    screen.ekle();
    screen.view()->setCurrentIndex(screen.model()->index(1, 0));
    screen.sil();
    QCOMPARE(screen.model()->rowCount(), 2);
    QCOMPARE(prompter_.last(), std::string(kLedgerNoRight));
  }

  // A sale date opens the ledger closed. Adding then changes nothing and shows no message.
  void soldAssetOpensClosed() {
    db::KartRow k = card();
    k.Sat_Tarih = Date::fromYMD(2006, 5, 1);
    TFrmKartAmortisman screen(company_->session, k, nullptr, &prompter_);
    QVERIFY(screen.windowTitle().endsWith(kLedgerClosedSuffix));
    screen.ekle();
    QCOMPARE(screen.model()->rowCount(), 0);
    QVERIFY(prompter_.messages.empty());
  }

  // The first screen saves three rows (2004 to 2006) and is destroyed before approval. Approval is
  // then written both to the company row and to the session, so the second screen loads with row
  // 2004 locked.
  void approvalDateLocksRowsForDeleteAndEdit() {
    {
      TFrmKartAmortisman screen(company_->session, card(), nullptr, &prompter_);
      for (int i = 0; i < 3; ++i) screen.ekle();
      QVERIFY(DefterKaydet(*company_->session.companyDb, screen.defter().defter));
    }
    // Approved as the approval screen does it: in the company row, which every check reads.
    auto approve = company_->session.rootDb->prepare(
        "UPDATE \"FIRMA\" SET \"OnayTarihi\" = ?1 WHERE \"Adi\" = ?2");
    approve.bind(1, Date::fromYMD(2004, 12, 31)).bind(2, company_->session.company.name);
    approve.run();
    company_->session.company.approvalDate = Date::fromYMD(2004, 12, 31);
    TFrmKartAmortisman screen(company_->session, card(), nullptr, &prompter_);
    auto* model = screen.model();
    // Column 8 of the locked 2004 row must not be editable, must reject a typed value and keeps
    // the default background.
    QVERIFY(!(model->flags(model->index(0, 8)) & Qt::ItemIsEditable));
    QVERIFY(!model->setData(model->index(0, 8), "5", Qt::EditRole));
    QCOMPARE(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor());
    screen.view()->setCurrentIndex(model->index(0, 0));
    screen.sil();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(prompter_.last(), std::string("31/12/2004 Tarihi ve Öncesi İçin İşlem Yapamazsınız!"));
    // Row 1 is open, yet a typed date still fails on the approval date or on year 2008.
    QVERIFY(!model->setData(model->index(1, 0), "30/06/2004", Qt::EditRole));
    QCOMPARE(prompter_.last(), std::string("31/12/2004 Tarihi ve Öncesi İçin İşlem Yapamazsınız!"));
    QVERIFY(!model->setData(model->index(1, 0), "30/06/2009", Qt::EditRole));
    QCOMPARE(prompter_.last(), std::string("2008 Yılı Sonrası İçin İşlem Yapamazsınız!"));
    screen.show();
    test::screenshot(screen, "defter_onayli");
  }

  // Typing 2 on a selected cell opens an editor seeded with "2". "500" and Return then store 2500,
  // and the cursor moves one column right.
  void digitKeyEditsTheCellAndMovesRight() {
    TFrmKartAmortisman screen(company_->session, card(), nullptr, &prompter_);
    screen.ekle();
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.view()->setFocus();
    screen.view()->setCurrentIndex(screen.model()->index(0, SutunAmortismanTutari));
    QTest::keyClick(screen.view(), Qt::Key_2);
    auto* editor = qobject_cast<QLineEdit*>(screen.openEditor());
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString("2"));
    QTest::keyClicks(editor, "500");
    QTest::keyClick(editor, Qt::Key_Return);
    // QTRY_COMPARE retries, because the move to the next column may come only after events are
    // processed.
    QTRY_COMPARE(screen.view()->currentIndex().column(), SutunAmortismanTutari + 1);
    const auto& row = screen.defter().defter.satirlar[0];
    QCOMPARE(row.AmortismanTutari, 2500.0);
    // Accumulated depreciation keeps the 2000 computed when the row was added; the edit does not
    // recompute it.
    QCOMPARE(row.BirikmisAmortisman, 2000.0);  // not recomputed
    QCOMPARE(row.ModifiedBy, company_->session.user.id);
  }
};

QTEST_MAIN(TestTFrmKartAmortisman)
#include "UntKartAmortisman_test.moc"
