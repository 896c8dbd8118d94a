// TfrmKart: a new card typed into the controls and saved, VAT and end date following the
// fields, the unsaved-changes question on closing, the ledger refused for an unsaved card,
// moving between cards and the code change panel.
#include "assets/screens/untKart.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include "assets/screens/asset_screen_fixture.h"
#include "assets/screens/card_widgets.h"
#include "assets/screens/code_change_panel.h"
#include "depreciation/ledger_editing.h"

using namespace orv;

class TestTfrmKart : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::AssetCompany> company_;
  test::RecordingPrompter prompter_;

  // ASCII text is typed key by key. Other text is set directly and textEdited emitted, because the
  // test library types only ASCII.
  static void type(QWidget* w, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(w);
    QVERIFY(edit);
    edit->setFocus();
    // Selects the old text, so the typed text replaces it.
    edit->selectAll();
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii) {
      QTest::keyClicks(edit, text);
    } else {  // the test library types ASCII only
      edit->setText(text);
      emit edit->textEdited(text);
    }
    emit edit->editingFinished();
  }

 private slots:
  void init() {
    company_ = std::make_unique<test::AssetCompany>();
    prompter_ = {};
  }

  // Entering 1000 gives a VAT of 180 at the parameter rate of 18, and 2000 gives 360. Typing a VAT
  // of 100 leaves the rate at 18, and the total becomes amount plus VAT: 2,100.00.
  void newCardTypedAndSaved() {
    TfrmKart card(company_->session, 0, nullptr, &prompter_);
    card.show();
    QCOMPARE(card.headerText(), QString("Yeni Demirbaş Girişi"));
    auto* bolum = qobject_cast<QComboBox*>(card.field("Bolum"));
    bolum->setCurrentIndex(1);
    type(card.field("SabitKiymet"), "1234567");
    QCOMPARE(qobject_cast<QLineEdit*>(card.field("SabitKiymet"))->text(), QString("123.456.7"));
    type(card.field("Adi"), "Çalışma Masası");
    type(card.field("Alis_Tutari"), "1000");
    QCOMPARE(static_cast<AmountBox*>(card.field("Kdv_Tutari"))->value(), 180.0);
    type(card.field("Alis_Tutari"), "2000");
    QCOMPARE(static_cast<AmountBox*>(card.field("Kdv_Tutari"))->value(), 360.0);
    QCOMPARE(card.totalText(), QString("2,360.00"));
    type(card.field("Kdv_Tutari"), "100");
    QCOMPARE(static_cast<AmountBox*>(card.field("Kdv_Orani"))->value(), 18.0);
    QCOMPARE(card.totalText(), QString("2,100.00"));
    type(card.field("Alis_Tarihi"), "01012005");
    QCOMPARE(qobject_cast<QLineEdit*>(card.field("Alis_Tarihi"))->text(), QString("01/01/2005"));
    QCOMPARE(static_cast<DateBox*>(card.field("Alis_Tarihi"))->date(), Date::fromYMD(2005, 1, 1));
    // The depreciation start follows the purchase date. A rate of 33.33 from 2005-01-01 gives an
    // end in 2008, as in the card value tests.
    QCOMPARE(static_cast<DateBox*>(card.field("Amortisman_Baslama"))->date(), Date::fromYMD(2005, 1, 1));
    type(card.field("Amortisman_Orani"), "33.33");
    QCOMPARE(card.endDateText(), QString("01/01/2008"));
    QCOMPARE(qobject_cast<QSpinBox*>(card.field("Amortisman_BitisYil"))->value(), 2008);
    QVERIFY(card.isChanged());
    test::screenshot(card, "kart_yeni");

    // A successful save reports the masked code and turns the card into a saved one, with the code
    // field locked. The code is stored without its mask.
    QVERIFY(card.save());
    QCOMPARE(prompter_.last(), std::string("123.456.7 için yeni demirbaş kartı oluşturuldu"));
    QVERIFY(!card.isNewCard());
    QVERIFY(!card.isChanged());
    QCOMPARE(card.headerText(), QString("123.456.7: Çalışma Masası"));
    QVERIFY(!card.field("SabitKiymet")->isEnabled());
    auto stored = db::KartRepository(*company_->session.companyDb).find(card.cardId());
    QVERIFY(stored);
    QCOMPARE(stored->SabitKiymet, std::string("1234567"));
    QCOMPARE(stored->Bolum, std::string("01"));
    QCOMPARE(stored->Kdv_Tutari, 100.0);
    QCOMPARE(stored->Amortisman_BitisYil, 2008);
    test::screenshot(card, "kart_kayitli");
  }

  // The department and code are filled in, so the name is the first missing field, and the card
  // stays new.
  void missingNameIsRefusedAndNothingSaved() {
    TfrmKart card(company_->session, 0, nullptr, &prompter_);
    qobject_cast<QComboBox*>(card.field("Bolum"))->setCurrentIndex(1);
    type(card.field("SabitKiymet"), "1");
    QVERIFY(!card.save());
    QCOMPARE(prompter_.last(), std::string("Demirbaşın adını girmeden kayıt yapamazsınız..."));
    QVERIFY(card.isNewCard());
  }

  // With Cancel the card stays open after the unsaved-changes question. With No it closes without
  // saving, so the stored name is still the old one.
  void closingWithChangesAsksAndCancelStays() {
    const long long id = company_->addCard("01", "100", "Masa");
    TfrmKart card(company_->session, id, nullptr, &prompter_);
    card.show();
    type(card.field("Adi"), "Masa 2");
    prompter_.answer = Answer::Cancel;
    card.close();
    QVERIFY(card.isVisible());
    QCOMPARE(prompter_.questions.back(),
             std::string("Ekrandaki bilgiler değişmiş. Çıkmadan önce saklamak istiyor musunuz ?"));
    prompter_.answer = Answer::No;
    card.close();
    QVERIFY(!card.isVisible());
    QCOMPARE(db::KartRepository(*company_->session.companyDb).find(id)->Adi, std::string("Masa"));
  }

  // A card that was never saved has no id for a ledger, so the ledger is refused with this
  // message.
  void ledgerNeedsASavedCard() {
    TfrmKart card(company_->session, 0, nullptr, &prompter_);
    card.ledger();
    QCOMPARE(prompter_.last(), std::string(depreciation::kSaveCardFirst));
  }

  // B is inserted before A, so moving follows code order, not insertion order. next() on the last
  // card stays on it.
  void movesInCodeOrderAndSwitchesToBrowser() {
    const long long b = company_->addCard("01", "200", "B");
    const long long a = company_->addCard("01", "100", "A");
    TfrmKart card(company_->session, a, nullptr, &prompter_);
    card.next();
    QCOMPARE(card.cardId(), b);
    card.next();
    QCOMPARE(card.cardId(), b);
    card.previous();
    QCOMPARE(card.cardId(), a);
    card.show();
    card.toBrowser();
    QVERIFY(card.browserRequested());
  }

  // The menu is driven by keys. The first Down selects "Yeni Kart Oluştur" without moving the
  // form's focus, and Escape closes only the menu.
  void ownMenusWorkByKeyboard() {
    TfrmKart card(company_->session, 0, nullptr, &prompter_);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QMenu* menu = card.findChild<QMenuBar*>()->findChildren<QMenu*>().first();
    QCOMPARE(menu->title(), QString("İşlemler"));
    QWidget* focusBefore = card.focusWidget();
    menu->popup(card.mapToGlobal(QPoint(20, 40)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction(), card.action("Yeni Kart Oluştur"));
    QCOMPARE(card.focusWidget(), focusBefore);  // the form did not move on
    QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction(), card.action("Bilgileri Kaydet"));
    QTest::keyClick(menu, Qt::Key_Escape);  // closes the menu, not the card
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(card.isVisible());

    // Down twice and Return trigger the save action once. On the new empty card it is refused for
    // the missing department, and the card stays open.
    menu->popup(card.mapToGlobal(QPoint(20, 40)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QSignalSpy saved(card.action("Bilgileri Kaydet"), &QAction::triggered);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(prompter_.last(), std::string("Demirbaş bölüm kodunu girmeden kayıt yapamazsınız..."));
    QVERIFY(card.isVisible());
  }

  // Codes missing from the code lists get an extra combo entry marked "(kod listesinde yok)" and
  // are saved unchanged.
  void unlistedCodesAreShownAndKept() {
    db::KartRow k;
    k.Bolum = "99";  // as imported: neither code is in the code lists
    k.SabitKiymet = "500";
    k.Adi = "Aktarılan";
    k.Ozel1 = "ZZ";
    k.Ozel2 = "A";
    const long long id = db::KartRepository(*company_->session.companyDb).insert(k);
    const long long listed = company_->addCard("01", "100", "Masa");
    TfrmKart card(company_->session, id, nullptr, &prompter_);
    card.show();
    auto* bolum = qobject_cast<QComboBox*>(card.field("Bolum"));
    auto* ozel1 = qobject_cast<QComboBox*>(card.field("Ozel1"));
    QCOMPARE(bolum->currentText(), QString("99=(kod listesinde yok)"));
    QCOMPARE(ozel1->currentText(), QString("ZZ=(kod listesinde yok)"));
    test::screenshot(card, "kart_listede_olmayan_kodlar");
    type(card.field("Adi"), "Aktarılan Masa");
    QVERIFY(card.save());
    const auto stored = db::KartRepository(*company_->session.companyDb).find(id);
    QCOMPARE(stored->Bolum, std::string("99"));
    QCOMPARE(stored->Ozel1, std::string("ZZ"));
    QCOMPARE(stored->Ozel2, std::string("A"));
    QCOMPARE(stored->Adi, std::string("Aktarılan Masa"));
    // Loading a card with listed codes removes the extra entries: the boxes fall back to their
    // list sizes, 4 and 3. Ozel1 shows no entry because that card has no Ozel1 code.
    QVERIFY(card.loadCard(listed));  // the unlisted entries go with their card
    QCOMPARE(bolum->count(), 4);
    QCOMPARE(ozel1->count(), 3);
    QCOMPARE(bolum->currentText(), QString("01=İdari Bina"));
    QCOMPARE(ozel1->currentIndex(), -1);
  }

  // With mask "999.99.999" the stored "2530101" shows as "253.01.01". A code typed with or without
  // dots is stored without them.
  void accountCodesShowThroughTheAccountMaskAndAreStoredWithout() {
    db::KartRow k;
    k.Bolum = "01";
    k.SabitKiymet = "600";
    k.Adi = "Bilgisayar";
    k.MuhKod1 = "2530101";
    const long long id = db::KartRepository(*company_->session.companyDb).insert(k);
    company_->session.accounting.accountMask = "999.99.999";
    TfrmKart card(company_->session, id, nullptr, &prompter_);
    card.show();
    QCOMPARE(qobject_cast<QLineEdit*>(card.field("MuhKod1"))->text(), QString("253.01.01"));
    type(card.field("MuhKod3"), "770.01.01");
    type(card.field("MuhKod4"), "5220101");
    QVERIFY(card.save());
    const auto stored = db::KartRepository(*company_->session.companyDb).find(id);
    QCOMPARE(stored->MuhKod1, std::string("2530101"));
    QCOMPARE(stored->MuhKod3, std::string("7700101"));
    QCOMPARE(stored->MuhKod4, std::string("5220101"));
    QCOMPARE(qobject_cast<QLineEdit*>(card.field("MuhKod4"))->text(), QString("522.01.01"));
  }

  // A browser request refused through Cancel is cleared, so a later close answered with No does
  // not report it.
  void browserRequestCancelledOnTheQuestionIsForgotten() {
    const long long id = company_->addCard("01", "100", "Masa");
    TfrmKart card(company_->session, id, nullptr, &prompter_);
    card.show();
    type(card.field("Adi"), "Masa 2");
    prompter_.answer = Answer::Cancel;
    card.toBrowser();
    QVERIFY(card.isVisible());
    QVERIFY(!card.browserRequested());
    prompter_.answer = Answer::No;
    card.close();
    QVERIFY(!card.browserRequested());
  }

  void storedTextsShowTheirBeginningAndTheCodeNoTrailingSeparator() {
    // The name is exactly 40 characters long; it must be shown whole, with the cursor at its
    // start, so the beginning is visible.
    const std::string name = "Toplantı Salonu Masası ve Sandalyeleri 1";  // 40 characters
    const long long id = company_->addCard("01", "200001", name);
    TfrmKart card(company_->session, id, nullptr, &prompter_);
    auto* adi = qobject_cast<QLineEdit*>(card.field("Adi"));
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QCOMPARE(adi->text(), QString::fromStdString(name));
    QTRY_COMPARE(adi->cursorPosition(), 0);  // also while it has the focus, all selected
    // The code shows with a separator between its groups but none after the last one.
    QCOMPARE(qobject_cast<QLineEdit*>(card.field("SabitKiymet"))->text(), QString("200.001"));
    test::screenshot(card, "kart_uzun_ad");
  }

  // The panel starts at the card's own department. 02/200 is taken and refused with the used-code
  // message. 300400 leads to a confirmation that shows the new code masked, after which the header
  // and department follow the new code.
  void codeChangeThroughThePanel() {
    const long long a = company_->addCard("01", "100", "A");
    company_->addCard("02", "200", "B");
    TfrmKart card(company_->session, a, nullptr, &prompter_);
    card.resize(1000, 700);
    card.show();
    card.openCodeChange();
    CodeChangePanel* panel = card.codeChangePanel();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->department(), std::string("01"));
    selectCode(panel->departmentBox(), "02");
    panel->codeEdit()->setText("200");
    card.changeCode();
    QCOMPARE(prompter_.last(), std::string(assets::yeniKodKullanilmisMesaji("200")));
    panel->codeEdit()->setText("300400");
    test::screenshot(card, "kart_kod_degistir");
    card.changeCode();
    QCOMPARE(prompter_.questions.back(), std::string("seçiminiz Sonucu 01 Bölümü -100 Kodlu Sabit Kıymeti\r02 "
                                                     "Bölümü -300.400 Kodlu Sabit Kıymete Dönüştürmek İstiyorsunuz.\r"
                                                     "Kod Değişikliği İşlemini Onaylıyor musunuz?"));
    QCOMPARE(card.headerText(), QString("300.400: A"));
    QCOMPARE(card.record().kart.Bolum, std::string("02"));
  }
};

QTEST_MAIN(TestTfrmKart)
#include "untKart_test.moc"
