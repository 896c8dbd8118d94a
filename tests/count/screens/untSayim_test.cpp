// TFrmSayim: counts listed latest first, the "Sayıldı" box marking a line, the unsaved-lines
// and transfer questions on closing, deleting a count, the spreadsheet save, lines added and
// replaced from the record search, and the bulk-add criteria.
#include "count/screens/untSayim.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QListWidget>
#include <QTimer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "assets/screens/asset_screen_fixture.h"

using namespace orv;
using namespace orv::count;

// Each private slot is a test, and Qt Test runs init before each one, so every test starts from a
// fresh company with two cards, two saved counts and an empty prompter.
class TestTFrmSayim : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::AssetCompany> company_;
  test::RecordingPrompter prompter_;
  long long desk_ = 0, car_ = 0;

  // Creates a count dated D, adds each card to a list keyed by the new count's key, saves it and
  // returns that key; any questions go to prompter_.
  long long makeCount(Date d, std::vector<long long> cards) {
    auto c = yeniSayim(company_->session, d, "", prompter_);
    SayimListesi list;
    list.sayim = c->Ulas;
    for (long long card : cards) satirEkle(company_->session, list, card);
    kaydet(company_->session, list, prompter_);
    return list.sayim;
  }

 private slots:
  void init() {
    company_ = std::make_unique<test::AssetCompany>();
    company_->session.rights.insert({700, kHakYeniSayim, kHakKaydet, kHakTarihDuzelt, kHakSayimSil});
    prompter_ = {};
    desk_ = company_->addCard("01", "100", "Masa");
    car_ = company_->addCard("02", "200", "Araç");
    makeCount(Date::fromYMD(2004, 12, 31), {desk_});
    // The 2004 count holds the desk and the 2005 count holds the desk and the car; the screen
    // lists the 2005 count first and opens it, which gives two rows.
    makeCount(Date::fromYMD(2005, 6, 30), {desk_, car_});
  }

  void listsLatestFirstAndOpensIt() {
    TFrmSayim screen(company_->session, nullptr, &prompter_);
    QCOMPARE(screen.windowTitle(), QString("Sabit Kıymet Sayım İşlemleri"));
    QCOMPARE(screen.sayimListesi()->count(), 2);
    QCOMPARE(screen.sayimListesi()->item(0)->text(), QString("30/06/2005"));
    QCOMPARE(screen.grid()->rowCount(), 2);
    QCOMPARE(screen.grid()->item(1, 1)->text(), QString("Araç"));
    QVERIFY(screen.excelButonu()->isEnabled());
    screen.show();
    test::screenshot(screen, "count_untSayim");
  }

  void theListIsSavedAsASpreadsheet() {
    TFrmSayim screen(company_->session, nullptr, &prompter_);
    test::TempDir dir;
    // Given a path with no extension, the save writes "<path>.XLSX" and reports that full name as
    // the prompter's last message.
    screen.excelKaydet(QString::fromStdString(dir.str() + "/sayim"));
    QVERIFY(QFileInfo(QString::fromStdString(dir.str() + "/sayim.XLSX")).size() > 0);
    QCOMPARE(prompter_.last(), std::string("Sayım listesi kaydedildi: ") + dir.str() + "/sayim.XLSX");
  }

  void theBoxMarksTheLineAndClosingSavesAndTransfers() {
    {
      TFrmSayim screen(company_->session, nullptr, &prompter_);
      // Column 3 holds the Sayıldı box; ticking it marks the desk's line in the list at once and
      // flags the list as changed.
      screen.grid()->item(0, 3)->setCheckState(Qt::Checked);
      QVERIFY(screen.liste().satirlar.at(desk_).Sayildi);
      QVERIFY(screen.liste().degisti);
      // Closing with unsaved lines asks to save and then to transfer; with the prompter's default
      // answers both happen, and the desk card's SayimTarihi takes the open count's date.
      screen.reject();
    }
    QCOMPARE(prompter_.questions,
             (std::vector<std::string>{kKapatKaydetSorusu, kAktarSorusu}));
    const auto card = db::KartRepository(*company_->session.companyDb).find(desk_);
    QCOMPARE(card->SayimTarihi, Date::fromYMD(2005, 6, 30));
  }

  // Answers the count panel with DATE once it is open; its picture as SCREENSHOT when named.
  void answerCountPanel(const QDate& date, const QString& screenshot = {}) {
    // A zero-delay single shot runs once the event loop turns, which happens inside the panel's
    // modal loop, so it must be scheduled before the call that opens the panel; a failing QVERIFY
    // here returns only from the lambda.
    QTimer::singleShot(0, [date, screenshot] {
      auto* panel = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(panel);
      panel->findChild<QDateEdit*>()->setDate(date);
      if (!screenshot.isEmpty()) test::screenshot(*panel, screenshot);
      panel->accept();
    });
  }

  void aNewCountNeedsAnUnusedDateAndOpensFirst() {
    TFrmSayim screen(company_->session, nullptr, &prompter_);
    answerCountPanel(QDate(2005, 6, 30), "count_panel");
    screen.yeniSayim();
    // 2005-06-30 already has a count, so kTarihVar is shown and the list keeps two entries;
    // 2006-01-01 then adds a third count, which is selected and has no lines.
    QCOMPARE(prompter_.last(), std::string(kTarihVar));
    QCOMPARE(screen.sayimListesi()->count(), 2);
    answerCountPanel(QDate(2006, 1, 1));
    screen.yeniSayim();
    QCOMPARE(screen.sayimListesi()->count(), 3);
    QCOMPARE(screen.sayimListesi()->currentItem()->text(), QString("01/01/2006"));
    QCOMPARE(screen.grid()->rowCount(), 0);
  }

  void deletingAsksAndOpensTheLatestRemainingCount() {
    TFrmSayim screen(company_->session, nullptr, &prompter_);
    // Deleting the open 2005 count after kSilSorusu leaves the 2004 count, which opens with its
    // single desk line.
    screen.sayimSil();
    QCOMPARE(prompter_.questions, std::vector<std::string>{kSilSorusu});
    QCOMPARE(screen.sayimListesi()->count(), 1);
    QCOMPARE(screen.grid()->rowCount(), 1);
    QCOMPARE(screen.liste().satirlar.count(desk_), size_t(1));
  }

  void aPickedCardIsAddedOnceAndSelected() {
    TFrmSayim screen(company_->session, nullptr, &prompter_);
    const long long chair = company_->addCard("03", "300", "Sandalye");
    screen.satirEkle(chair);
    screen.satirEkle(chair);
    // Adding the same card twice gives only one new line (2 + 1 = 3 rows), and the chair's row
    // becomes current.
    QCOMPARE(screen.grid()->rowCount(), 3);
    QCOMPARE(screen.grid()->item(screen.grid()->currentRow(), 1)->text(), QString("Sandalye"));
    QVERIFY(screen.liste().degisti);
  }

  // The search on a line asks before replacing its card; No keeps the line, a card already
  // listed is only selected.
  void theSearchAsksBeforeReplacingTheCurrentLine() {
    TFrmSayim screen(company_->session, nullptr, &prompter_);
    const long long chair = company_->addCard("03", "300", "Sandalye");
    // Row 0 is the desk's line. Answering No keeps it and adds nothing; Yes replaces the desk with
    // the chair and keeps two rows; the car is already listed, so it is only selected and no
    // question is asked.
    screen.grid()->setCurrentCell(0, 0);
    prompter_.answer = Answer::No;
    screen.sabitKiymetAra(chair);
    QCOMPARE(prompter_.questions, std::vector<std::string>{kSatirDegistirSorusu});
    QCOMPARE(screen.liste().satirlar.count(chair), size_t(0));

    prompter_.answer = Answer::Yes;
    screen.sabitKiymetAra(chair);
    QCOMPARE(screen.liste().satirlar.count(desk_), size_t(0));
    QCOMPARE(screen.liste().satirlar.count(chair), size_t(1));
    QCOMPARE(screen.grid()->rowCount(), 2);

    prompter_.questions.clear();
    screen.sabitKiymetAra(car_);
    QVERIFY(prompter_.questions.empty());
    QCOMPARE(screen.grid()->item(screen.grid()->currentRow(), 1)->text(), QString("Araç"));
  }

  void aTypedCustodianIsCutAtFortyLetters() {
    TFrmSayim screen(company_->session, nullptr, &prompter_);
    // Forty-five two-byte letters (90 bytes) are cut to forty letters (80 bytes), so the limit
    // counts characters, not bytes.
    screen.grid()->item(0, 2)->setText(QString(45, QChar(0x0130)));  // "İ", two bytes each
    const std::string kept = screen.liste().satirlar.begin()->second.Zimmet;
    QCOMPARE(QString::fromStdString(kept), QString(40, QChar(0x0130)));
  }

  // Only a lower department picked from its list: that department and every later one.
  void theBulkAddTakesCodesFromTheLists() {
    TFrmSayim screen(company_->session, nullptr, &prompter_);
    const long long store = company_->addCard("03", "300", "Raf");
    // Item 1 of the date list is the 2004 count, because the latest count comes first.
    screen.sayimAc(1);  // the 2004 count holds the desk only
    QCOMPARE(screen.grid()->rowCount(), 1);
    QTimer::singleShot(0, [] {
      auto* panel = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(panel);
      auto boxes = panel->findChildren<QComboBox*>();
      // The criteria panel has ten combo boxes; picking 02 in the first takes departments 02 and
      // 03, which adds the car and the shelf to the desk: 1 + 2 = 3 rows.
      QCOMPARE(boxes.size(), 10);
      boxes[0]->setCurrentIndex(boxes[0]->findText("02=Üretim"));
      test::screenshot(*panel, "count_criteria");
      panel->accept();
    });
    screen.topluAktar();
    QCOMPARE(screen.grid()->rowCount(), 3);
    QCOMPARE(screen.liste().satirlar.count(car_), size_t(1));
    QCOMPARE(screen.liste().satirlar.count(store), size_t(1));
  }
};

QTEST_MAIN(TestTFrmSayim)
#include "untSayim_test.moc"
