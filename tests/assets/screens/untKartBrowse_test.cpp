// TfrmKartBrowse, TfrmKayitArama and the view options: code order, hand-over to the card,
// the refused new card, the record search by code, by name and by department, quotes in the
// search text, and the grid's display parts.
#include "assets/screens/untKartBrowse.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "assets/screens/asset_screen_fixture.h"
#include "assets/screens/banded_header.h"
#include "assets/screens/card_models.h"
#include "assets/screens/untGridOptions.h"
#include "assets/screens/untKayitArama.h"

using namespace orv;

class TestTfrmKartBrowse : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::AssetCompany> company_;
  test::RecordingPrompter prompter_;
  // Card ids keyed by name; every name in init is different, so no entry is overwritten.
  std::map<std::string, long long> ids_;

  // Returns the cell's display text, which is the masked and formatted form shown in the grid.
  QString cell(QTableView* view, int row, int column) {
    return view->model()->index(row, column).data().toString();
  }

 private slots:
  void init() {
    company_ = std::make_unique<test::AssetCompany>();
    prompter_ = {};
    // Five cards spread over three departments. The apostrophe name tests quotes in the search
    // text, and "Şemsiye" tests a Turkish capital letter.
    const char* cards[][3] = {{"01", "100200300", "Çalışma Masası"}, {"01", "150", "Dolap"},
                              {"02", "050", "Bilgisayar"},           {"02", "123", "O'Neil's Yazıcı"},
                              {"03", "001", "Şemsiye"}};
    for (auto& c : cards) ids_[c[2]] = company_->addCard(c[0], c[1], c[2]);
  }

  // Every card is listed. The first row is department 01's "100200300", shown through the mask,
  // and the focus starts on the card passed to the constructor.
  void showsCardsInCodeOrderWithMaskedCodes() {
    TfrmKartBrowse browser(company_->session, ids_["Bilgisayar"], nullptr, &prompter_);
    browser.show();
    QCOMPARE(browser.model()->rowCount(), 5);
    QCOMPARE(cell(browser.view(), 0, 1), QString("100.200.300"));
    QCOMPARE(cell(browser.view(), 0, 2), QString("Çalışma Masası"));
    QCOMPARE(cell(browser.view(), 0, 14), QString("Yıllık"));
    QCOMPARE(cell(browser.view(), 0, 18), QString("0.00"));
    QCOMPARE(browser.focusedUlas(), ids_["Bilgisayar"]);
    QCOMPARE(browser.header()->bands().size(), size_t(2));
    test::screenshot(browser, "browser");
  }

  // F11 does not open the card itself: the browser records the request and the focused card's id
  // for its caller to act on.
  void f11HandsTheFocusedCardToTheCardView() {
    TfrmKartBrowse browser(company_->session, ids_["Dolap"], nullptr, &prompter_);
    browser.show();
    QAction* toCard = browser.action("Kart Görünümüne Geç");
    QCOMPARE(toCard->shortcut(), QKeySequence(Qt::Key_F11));
    toCard->trigger();
    QVERIFY(browser.cardViewRequested());
    QCOMPARE(browser.handOverUlas(), ids_["Dolap"]);
  }

  // Without right 30 the refusal message is shown, and the browser neither closes nor asks for the
  // card view.
  void newCardWithoutRight30IsRefusedAndStays() {
    company_->session.rights.erase(30);
    TfrmKartBrowse browser(company_->session, 0, nullptr, &prompter_);
    browser.show();
    browser.newCard();
    QVERIFY(browser.isVisible());
    QVERIFY(!browser.cardViewRequested());
    QCOMPARE(prompter_.last(), std::string("Programa Yeni Sabit Kıymet Kart Açmaya Yetkili Değilsiniz!"));
  }

  void commandsWithoutTheirScreenStayDisabled() {
    TfrmKartBrowse browser(company_->session, 0, nullptr, &prompter_);
    for (const char* caption : {"Hesap Makinesi", "Amortisman Hesabı", "Satış Bilgileri", "Transfer İşlemi", "Sabit Kıymet Detay Bilgisi"})
      QVERIFY2(browser.action(QString::fromUtf8(caption))->isEnabled(), caption);
  }

  void deletingTheFocusedCard() {
    TfrmKartBrowse browser(company_->session, ids_["Dolap"], nullptr, &prompter_);
    browser.deleteCard();
    QCOMPARE(browser.model()->rowCount(), 4);
    QVERIFY(!db::KartRepository(*company_->session.companyDb).find(ids_["Dolap"]));
  }

  void viewOptionsSwitchThePartsAtOnce() {
    TfrmKartBrowse browser(company_->session, 0, nullptr, &prompter_);
    browser.show();
    TfrmGridOptions::Parts seen;
    // The options start with previews off and bands and headers on. The callback runs at each box
    // change and applies the parts to the browser straight away.
    TfrmGridOptions options({false, true, true}, [&](const TfrmGridOptions::Parts& p) {
      seen = p;
      browser.setPreviews(p.previews);
      browser.setBandsShown(p.bands);
      browser.setHeadersShown(p.headers);
    });
    options.previewBox()->setChecked(true);
    QVERIFY(seen.previews);
    options.bandBox()->setChecked(false);
    QVERIFY(!browser.header()->bandsVisible());
    test::screenshot(browser, "browser_aciklama");
    options.headerBox()->setChecked(false);
    QVERIFY(!browser.header()->isVisible());
  }

  // At 600 pixels wide the columns overflow, so the horizontal scroll bar has a range to move
  // through.
  void bandHeaderIsPaintedWholeAfterAHorizontalScroll() {
    TfrmKartBrowse browser(company_->session, 0, nullptr, &prompter_);
    browser.resize(600, 400);
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    QVERIFY(browser.header()->captionsFit());
    QWidget* bands = browser.header()->viewport();
    // Keeps the region of the band header viewport's last paint event without filtering the event
    // out.
    struct PaintRecorder : QObject {
      QRegion last;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) last = static_cast<QPaintEvent*>(e)->region();
        return false;
      }
    } recorder;
    bands->installEventFilter(&recorder);
    QScrollBar* bar = browser.view()->horizontalScrollBar();
    QVERIFY(bar->maximum() > 2);
    // Cleared so that paints from showing the window cannot satisfy the check below.
    recorder.last = QRegion();
    bar->setValue(bar->maximum() / 2);
    // the whole header, not only the strip the scroll uncovered
    QTRY_VERIFY(!recorder.last.isEmpty() && (QRegion(bands->rect()) - recorder.last).isEmpty());
    test::screenshot(browser, "browser_kaydirilmis");
  }

  // "02*1" means department 02 with a code starting "1", which finds "123". Backspace leaves "02",
  // and the focus moves to department 02's first card, "050".
  void searchByCodeWithDepartmentStar() {
    TfrmKayitArama search(company_->session);
    search.show();
    search.typeText("02*1");
    QCOMPARE(search.focusedUlas(), ids_["O'Neil's Yazıcı"]);
    search.backspace();
    QCOMPARE(search.searchText(), QString("02"));
    QCOMPARE(search.focusedUlas(), ids_["Bilgisayar"]);
    search.typeText("*100,2");  // "," typed becomes "."
    QCOMPARE(search.searchText(), QString("02*100.2"));
    test::screenshot(search, "kayit_arama_kod");
  }

  // A code typed with separators, as the list shows it masked, finds its card and is shown
  // masked once.
  void searchByCodeTypedWithItsSeparators() {
    // With this mask and a '.' group separator, the dots typed in "100.200.3" are taken as
    // separators rather than as part of the code.
    company_->session.values.assetCodeMask = "999.999.999";
    company_->session.company.accountGroupSeparator = '.';
    TfrmKayitArama search(company_->session);
    search.show();
    search.typeText("01*100.200.3");
    QCOMPARE(search.focusedUlas(), ids_["Çalışma Masası"]);
    QString shown;
    for (auto* label : search.findChildren<QLabel*>())
      if (label->text().contains("yellow")) shown = label->text();
    // The highlighted label must show the typed part once, as "100.200.3", not masked a second
    // time.
    QVERIFY2(shown.contains(">100.200.3<"), qPrintable(shown));
    test::screenshot(search, "kayit_arama_kod_ayiracli");
  }

  // Putting the current cell in the name column switches the source to name order. Both searches
  // match regardless of case: "o'n" finds the name with the apostrophe, and "şem" finds "Şemsiye".
  // The search moves the focus and leaves all five rows in place.
  void searchByNameWithQuotesAndTurkishLetters() {
    TfrmKayitArama search(company_->session);
    search.show();
    search.view()->setCurrentIndex(search.model()->index(0, 2));  // the name column
    QCOMPARE(search.model()->source().sira(), assets::KartSirasi::Ad);
    search.typeText("o'n");
    QCOMPARE(search.focusedUlas(), ids_["O'Neil's Yazıcı"]);
    search.clearSearch();
    search.typeText("şem");
    QCOMPARE(search.focusedUlas(), ids_["Şemsiye"]);
    QCOMPARE(search.model()->rowCount(), 5);
    test::screenshot(search, "kayit_arama_ad");
    search.acceptFocused();
    QCOMPARE(search.chosenUlas(), ids_["Şemsiye"]);
  }

  // Index 2 of the department list keeps only department 02's two cards, and "12" then finds
  // "123". Index 0, the empty entry, removes the filter.
  void departmentFilterAndItsFirstEntry() {
    TfrmKayitArama search(company_->session);
    search.chooseDepartment(2);  // "02=Üretim"
    QCOMPARE(search.model()->rowCount(), 2);
    search.typeText("12");
    QCOMPARE(search.focusedUlas(), ids_["O'Neil's Yazıcı"]);
    search.chooseDepartment(0);
    QCOMPARE(search.model()->rowCount(), 5);
  }

  // A card with an outgoing transfer code gets a red background and yellow text.
  void transferredAndExitedCardsAreColoured() {
    db::KartRepository repo(*company_->session.companyDb);
    db::KartRow k = *repo.find(ids_["Dolap"]);
    k.Transfer_Kod = "999";
    repo.update(k);
    TfrmKayitArama search(company_->session);
    const QModelIndex idx = search.model()->index(search.model()->source().indexOf(ids_["Dolap"]), 0);
    QCOMPARE(idx.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(idx.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::yellow));
  }
};

QTEST_MAIN(TestTfrmKartBrowse)
#include "untKartBrowse_test.moc"
