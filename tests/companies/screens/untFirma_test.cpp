// The company card screen: a new card saved makes the company and its folder; the active
// company cannot be renamed.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "companies/screens/untFirma.h"
#include "fixtures/data_root.h"
#include "fixtures/screenshot.h"
#include "users/rights.h"

using namespace orv;

// Answers every message box with its default button and records its text.
class BoxAnswerer : public QObject {
 public:
  // Tests the TfrmFirma company card. BoxAnswerer's 20 ms timer answers any modal QMessageBox and
  // keeps its text, so sakla() can run without a user, and the tests then check the recorded
  // messages, the folder on disk and the card's state.
  QStringList texts;
  BoxAnswerer() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts << box->text();
        // A box without a default button is accepted instead, so no box is left open to block
        // sakla().
        if (box->defaultButton()) box->defaultButton()->click();
        else box->accept();
      }
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

class CompanyCardTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::TempDataRoot> data;

 private slots:
  void init() { data = std::make_unique<test::TempDataRoot>(); }

  void newCardMakesTheCompanyWithItsFolder() {
    Session s = data->rootSession();
    // Grants every right code, so no rights refusal stops the save.
    for (int c : users::allRightCodes()) s.rights.insert(c);
    TfrmFirma card(s, nullptr);
    BoxAnswerer answers;
    QTest::keyClicks(card.edit("Adi"), "Abc");
    card.edit("Unvan")->setText("Abc Ticaret A.Ş.");
    QVERIFY(card.changed());
    QVERIFY(card.sakla());
    QVERIFY(answers.texts.contains("Firma bilgileri oluşturuldu."));
    // The company's database file in its folder shows that the folder was made along with the row.
    QVERIFY(std::filesystem::exists(data->companyFolder("Abc") + "/tables.db"));
    QCOMPARE(QString::fromStdString(card.loadedName()), QString("Abc"));
    QVERIFY(!card.changed());
  }

  void savedMessageStandsWithoutTheWaitingPanel() {
    Session s = data->rootSession();
    for (int c : users::allRightCodes()) s.rights.insert(c);
    TfrmFirma card(s, nullptr);
    card.show();
    QLabel* waiting = nullptr;
    for (auto* label : card.findChildren<QLabel*>())
      if (label->text() == "İşleminiz Yapılıyor Lütfen Bekleyiniz.") waiting = label;
    QVERIFY(waiting);
    QList<bool> shownBehindBox;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shownBehindBox << waiting->isVisible();
        box->accept();
      }
    });
    watch.start(20);
    QTest::keyClicks(card.edit("Adi"), "Bekle");
    QVERIFY(card.sakla());
    // The panel must be hidden while the one message box is open, and must still be hidden after
    // the save.
    QCOMPARE(shownBehindBox, QList<bool>{false});
    QVERIFY(!waiting->isVisible());
  }

  void nameBoxTakesOnlySafeCharacters() {
    Session s = data->rootSession();
    TfrmFirma card(s, nullptr);
    QTest::keyClicks(card.edit("Adi"), "a/b c._12345678");
    // From "a/b c._12345678" the slash, space and dot are dropped, and input stops at eight
    // characters, leaving "abc_1234".
    QCOMPARE(card.edit("Adi")->text(), QString("abc_1234"));
  }

  void activeCompanyIsNotRenamed() {
    data->addCompany("ABC");
    Session s = data->session("ABC");
    for (int c : users::allRightCodes()) s.rights.insert(c);
    TfrmFirma card(s, nullptr);
    QVERIFY(card.loadByName("ABC"));
    card.edit("Adi")->setText("XYZ");
    BoxAnswerer answers;
    // Renaming the active company is refused with its message; the name box goes back to ABC and
    // the folder stays.
    QVERIFY(!card.sakla());
    QVERIFY(answers.texts.contains("Aktif olarak Çalıştığınız Firmanın İsmini Değiştiremezsiniz!"));
    QCOMPARE(card.edit("Adi")->text(), QString("ABC"));
    QVERIFY(std::filesystem::exists(data->companyFolder("ABC")));
  }

  void screenshots() {
    if (!test::screenshotsWanted()) QSKIP("ORV_SCREENSHOT_DIR yok: ekran görüntüsü alınmadı");
    data->addCompany("ABC");
    Session s = data->session("ABC");
    TfrmFirma card(s, nullptr);
    card.loadByName("ABC");
    card.show();
    QTest::qWait(30);
    test::screenshot(card, "company_card_1");
    // Tab index 1 is the card's second page, captured as its own picture.
    card.findChild<QTabWidget*>()->setCurrentIndex(1);
    QTest::qWait(30);
    test::screenshot(card, "company_card_2");
  }
};

QTEST_MAIN(CompanyCardTest)
#include "untFirma_test.moc"
