// The life-cycle screens driven by the keyboard: a transfer from the card showing the new card,
// exit and detail data taken into the card and saved with it, the browser saving detail data
// at once, the read-only dialogs without the keep rights, and a copy series with a taken code.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "assets/card_life.h"
#include "assets/screens/UntKartDetay.h"
#include "assets/screens/UntKartKopyala.h"
#include "assets/screens/asset_screen_fixture.h"
#include "assets/screens/card_widgets.h"
#include "assets/screens/code_change_panel.h"
#include "assets/screens/untKart.h"
#include "assets/screens/untKartBrowse.h"
#include "assets/screens/untKartSatis.h"
#include "assets/screens/untKartTransfer.h"
#include "depreciation/ledger_editing.h"
#include "depreciation/screens/UntKartAmortisman.h"

using namespace orv;

namespace {

// Schedules work against the next modal dialog. The 50 ms single shot fires only once the caller
// has entered the dialog's own event loop, so whenShown must be called before the action that
// opens the dialog.
template <typename Dialog, typename Work>
void whenShown(Work work) {
  QTimer::singleShot(50, [work] {
    // A null widget, or a modal widget of another type, fails QVERIFY. That returns from the
    // lambda only, so the dialog stays open until the line below rejects it.
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    work(*dialog);
    if (dialog->isVisible()) dialog->reject();  // a failed check must not leave it open
  });
}

// Replaces the text of an edit from the keyboard: select all, then type.
void retype(QWidget* w, const QString& text) {
  // Ctrl+A selects the whole text first, so the typed keys replace the old value instead of being
  // inserted into it.
  w->setFocus();
  QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(w, text);
  // The focus never leaves the edit, so editingFinished is emitted by hand. Only line edits get
  // it; other widgets rely on the keys alone.
  if (auto* e = qobject_cast<QLineEdit*>(w)) emit e->editingFinished();
}

// "&Tamam" pressed from the keyboard.
void pressOk(QWidget& dialog) {
  // The text is matched together with its "&" mnemonic. Space on the focused button clicks it, as
  // a keyboard user would.
  for (auto* b : dialog.findChildren<QPushButton*>())
    if (b->text() == "&Tamam") {
      b->setFocus();
      QTest::keyClick(b, Qt::Key_Space);
      return;
    }
  QFAIL("no Tamam button");
}

}  // namespace

class TestAssetLifeScreens : public QObject {
  Q_OBJECT

 private:
  // Rebuilt in init for every test, so cards added by one test never reach another.
  std::unique_ptr<test::AssetCompany> company_;
  test::RecordingPrompter prompter_;

  // Reads the card back from the company database, so the checks see what was stored rather than
  // what the screen shows.
  db::KartRow stored(long long ulas) { return *db::KartRepository(*company_->session.companyDb).find(ulas); }

 private slots:
  void init() {
    company_ = std::make_unique<test::AssetCompany>();
    // Adds these rights to the fixture's own set; one test erases two of them again.
    company_->session.rights.insert({70, 73, 80, 83, 86, 90, 93, 95});
    // Clears the recorded messages and questions and the preset answer of the previous test.
    prompter_ = {};
  }

  // A ledger row is stored for the old card, so the transfer can be checked to carry it over: one
  // ledger row is expected under the new card's id.
  void transferFromTheCardShowsTheNewCard() {
    const long long old = company_->addCard("01", "001002003", "Torna");
    db::LedgerRow row;
    row.UlasKart = old;
    row.Tarih = Date::fromYMD(2004, 12, 31);
    db::KartRepository(*company_->session.companyDb).insertLedgerRow(row);
    TfrmKart card(company_->session, old, nullptr, &prompter_);
    card.show();
    whenShown<TfrmKartTransfer>([](TfrmKartTransfer& d) {
      QCOMPARE(d.codeEdit()->text(), QString("001.002.003"));
      // Typing "02" into the department box selects that entry through the combo's keyboard
      // search.
      QTest::keyClicks(d.departmentBox(), "02");
      QCOMPARE(codeOf(d.departmentBox()), std::string("02"));
      retype(d.codeEdit(), "005000001");
      // The date is typed as bare digits in day, month, year order.
      retype(d.dateBox(), "15032007");
      QCOMPARE(d.bilgi().kod, std::string("005000001"));
      test::screenshot(d, "transfer");
      pressOk(d);
    });
    // The dialog runs modally inside trigger(), while the scheduled work fills it in and presses
    // OK.
    card.action("Transfer İşlemi")->trigger();
    // Exactly one question is asked during the transfer, and the prompter's preset answer lets it
    // go through.
    QCOMPARE(prompter_.questions.size(), size_t(1));
    // After the transfer the card shows a new record. That record keeps the old code unmasked as
    // its incoming code, and the old row stores the new code as its outgoing one.
    QVERIFY(card.cardId() != old);
    QCOMPARE(card.record().kart.GelenTransferKodu, std::string("001002003"));
    QCOMPARE(card.headerText(), QString("005.000.001: Torna"));
    QCOMPARE(stored(old).Transfer_Kod, std::string("005000001"));
    QCOMPARE(db::KartRepository(*company_->session.companyDb).ledgerOf(card.cardId()).size(), size_t(1));
    test::screenshot(card, "transfer_yeni_kart");

    // The old card's ledger is read-only and says so in its caption.
    QVERIFY(card.loadCard(old));
    whenShown<TFrmKartAmortisman>([](TFrmKartAmortisman& ledger) {
      QVERIFY(ledger.windowTitle().endsWith(depreciation::kLedgerClosedSuffix));
      ledger.reject();
    });
    card.ledger();
  }

  void exitDataReachTheTableWithTheCardSave() {
    const long long ulas = company_->addCard("01", "100", "Masa");
    TfrmKart card(company_->session, ulas, nullptr, &prompter_);
    card.show();
    // Amount 1000 at 18% fills in a VAT of 180, and the total shown is 1,180.00.
    whenShown<TfrmKartSatis>([](TfrmKartSatis& d) {
      retype(d.field("Sat_Musteri_Kodu"), "M1");
      retype(d.field("Sat_Tutar"), "1000");
      retype(d.field("Sat_KdvOran"), "18");
      QCOMPARE(static_cast<AmountBox*>(d.field("Sat_Kdv"))->value(), 180.0);
      QCOMPARE(d.totalText(), QString("1,180.00"));
      retype(d.field("Sat_Tarih"), "30062008");
      // "H" picks the exit type by keyboard search; it is stored as CikisTipi 1.
      QTest::keyClicks(d.field("CikisTipi"), "H");
      test::screenshot(d, "cikis");
      pressOk(d);
    });
    // The dialog only writes into the card on screen, so the card turns changed. Nothing reaches
    // the table until save() succeeds.
    card.action("Çıkış (Satış) Bilgileri")->trigger();
    QVERIFY(card.isChanged());
    QVERIFY(card.save());
    const db::KartRow k = stored(ulas);
    QCOMPARE(k.Sat_Musteri_Kodu, std::string("M1"));
    QCOMPARE(k.Sat_Kdv, 180.0);
    QCOMPARE(k.Sat_Tarih, Date::fromYMD(2008, 6, 30));
    QCOMPARE(k.CikisTipi, 1);
    test::screenshot(card, "cikis_kart");
  }

  // With both keep rights erased, the exit and detail dialogs open read-only. OK then takes
  // nothing into the card, so it stays unchanged.
  void withoutTheKeepRightsTheDialogsOnlyShow() {
    const long long ulas = company_->addCard("01", "100", "Masa");
    company_->session.rights.erase(assets::kRightExitKeep);
    company_->session.rights.erase(assets::kRightDetailKeep);
    TfrmKart card(company_->session, ulas, nullptr, &prompter_);
    card.show();
    whenShown<TfrmKartSatis>([](TfrmKartSatis& d) {
      QVERIFY(static_cast<QLineEdit*>(d.field("Sat_musteri"))->isReadOnly());
      pressOk(d);
    });
    card.exitData();
    whenShown<TFrmKartDetay>([](TFrmKartDetay& d) {
      QVERIFY(d.notes()->isReadOnly());
      pressOk(d);
    });
    card.detail();
    QVERIFY(!card.isChanged());
  }

  // A plain memo that is not edited must be stored unchanged. Once text is typed in bold, the
  // stored value becomes HTML.
  void detailNotesAreRichTextAndPlainMemosStayPlain() {
    db::KartRepository repo(*company_->session.companyDb);
    const long long ulas = company_->addCard("01", "100", "Masa");
    db::KartRow k = stored(ulas);
    k.Notlar = "düz not";
    repo.update(k);
    TfrmKart card(company_->session, ulas, nullptr, &prompter_);
    card.show();
    whenShown<TFrmKartDetay>([](TFrmKartDetay& d) {
      QCOMPARE(d.notes()->toPlainText(), QString("düz not"));
      // The detail dialog opens with the focus on its first date field.
      QCOMPARE(d.focusWidget(), static_cast<QWidget*>(d.date(0, 0)));
      retype(d.date(0, 0), "01012004");
      retype(d.number(0), "GR-1");
      pressOk(d);
    });
    card.detail();
    QVERIFY(card.save());
    // A plain memo left alone stays plain text, even though the dialog edits notes as rich text.
    QCOMPARE(stored(ulas).Notlar, std::string("düz not"));  // untouched memo kept as it was
    QCOMPARE(stored(ulas).Gar_No, std::string("GR-1"));

    whenShown<TFrmKartDetay>([](TFrmKartDetay& d) {
      d.notes()->setFocus();
      d.notes()->moveCursor(QTextCursor::End);
      // Bold is switched on before typing, so " kalin" is typed in bold. The stored HTML must
      // therefore carry font-weight.
      d.boldButton()->setChecked(true);
      QTest::keyClicks(d.notes(), " kalin");
      QVERIFY(d.boldButton()->isChecked());
      test::screenshot(d, "detay");
      pressOk(d);
    });
    card.detail();
    QVERIFY(card.save());
    const QString html = QString::fromStdString(stored(ulas).Notlar);
    QVERIFY2(html.contains("font-weight") && html.contains("kalin"), qPrintable(html));
    QTextEdit shown;
    // showNotes turns the stored HTML back into text whose plain form is the old memo followed by
    // the bold word.
    showNotes(&shown, stored(ulas).Notlar);
    QCOMPARE(shown.toPlainText(), QString("düz not kalin"));
  }

  // From the browser, OK in the detail dialog writes to the table at once, with no separate save,
  // and the focus stays on the same card.
  void browserSavesDetailDataAtOnce() {
    const long long ulas = company_->addCard("01", "100", "Masa");
    TfrmKartBrowse browser(company_->session, ulas, nullptr, &prompter_);
    browser.show();
    whenShown<TFrmKartDetay>([](TFrmKartDetay& d) {
      retype(d.number(1), "POL-9");
      pressOk(d);
    });
    browser.action("Sabit Kıymet Detay Bilgisi")->trigger();
    QCOMPARE(stored(ulas).Sig_No1, std::string("POL-9"));
    QCOMPARE(browser.focusedUlas(), ulas);
  }

  // Cards 001002001 to 001002007 exist, so lastNumber proposes 001.002.008 under the prefix
  // "001002". A count of 6 lists 008 to 013. Item 2, code 010, is marked as taken. Deleting row 5
  // drops 013 and leaves five rows.
  void copySeriesListsTakenCodesAndCreatesTheOthers() {
    for (int i = 1; i <= 7; ++i) company_->addCard("01", "00100200" + std::to_string(i), "Sandalye");
    const db::KartRow source = *db::KartRepository(*company_->session.companyDb).findByCode("01", "001002007");
    locks::RecordLocks locks(*company_->session.rootDb, locks::lockSettingsFor(company_->session), prompter_);
    TFrmKartKopyala copy(company_->session, locks, prompter_, source);
    copy.show();
    QCOMPARE(codeOf(copy.departmentBox()), std::string("01"));
    retype(copy.codeEdit(), "001002");
    copy.lastNumber();
    QCOMPARE(copy.codeEdit()->text(), QString("001.002.008"));
    // Added after the proposal, so that one code inside the series is already taken when the list
    // is built.
    company_->addCard("01", "001002010", "Masa");
    retype(copy.countBox(), "6");
    copy.showCodes();
    QCOMPARE(copy.list()->count(), 6);
    QCOMPARE(copy.list()->item(2)->data(Qt::UserRole).toStringList().value(2), QString("Kod Kayıtlı !!!"));
    copy.list()->setCurrentRow(5);
    QTest::keyClick(copy.list(), Qt::Key_Delete);
    QCOMPARE(copy.list()->count(), 5);
    copy.list()->setCurrentRow(1);
    test::screenshot(copy, "kopyala");
    // Five results come back, 010 among them as not created. 008 and 012 are created with the
    // source card's name, and 013, removed from the list, is not created.
    copy.accept();
    QCOMPARE(copy.results().size(), size_t(5));
    QVERIFY(copy.resultText().contains("Oluşturulamayan Kodlar:\n  001.002.010"));
    db::KartRepository repo(*company_->session.companyDb);
    QVERIFY(repo.findByCode("01", "001002012"));
    QVERIFY(!repo.findByCode("01", "001002013"));
    QCOMPARE(repo.findByCode("01", "001002008")->Adi, std::string("Sandalye"));
  }
};

QTEST_MAIN(TestAssetLifeScreens)
#include "asset_life_screens_test.moc"
