// The main window after a command-line login: caption, labels and the rights of the menus.
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "app/activation.h"
#include "app/menu_items.h"
#include "app/screens/sidebar.h"
#include "app/screens/untMain.h"
#include "app/shell_texts.h"
#include "data/parameters.h"
#include "fixtures/data_root.h"
#include "fixtures/screenshot.h"
#include "users/login.h"
#include "users/rights.h"
#include "users/user_admin.h"

using namespace orv;

// Answers every message box with its default button and records its text.
class BoxAnswerer {
 public:
  // The text of each answered box, in the order the boxes appeared.
  QStringList texts;
  BoxAnswerer() {
    // Every 20 ms the timer checks for a modal message box. Because a modal box runs its own event
    // loop, the timer still fires while the box is open. The box is answered with its default
    // button, or accepted if it has none.
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts << box->text();
        if (box->defaultButton()) box->defaultButton()->click();
        else box->accept();
      }
    });
    timer_.start();
  }

 private:
  // Answering lasts only as long as this object. Destroying it stops the timer.
  QTimer timer_;
};

class MainWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::TempDataRoot> data;
  std::unique_ptr<test::TempDir> config;

  // Logs ALI in with password "x". Rights are granted only when the list is non-empty, so an empty
  // list yields a user with no rights.
  Session loggedIn(const std::vector<int>& rights) {
    Session s = data->rootSession();
    users::NewUser u{"ALI", "Ali Veli", "x", "test"};
    auto id = users::addUser(*s.rootDb, u);
    if (!rights.empty()) users::grantRights(*s.rootDb, "ALI", rights);
    users::loginToSession(s, *s.rootDb, "ALI", "x");
    (void)id;
    return s;
  }
  // Company ABC comes from the command line. The configuration and program folders are both the
  // temporary folder.
  TfrmMain::Options options() {
    TfrmMain::Options o;
    o.commandLineCompany = "ABC";
    o.configFolder = config->str();
    o.programFolder = config->str();
    return o;
  }

 private slots:
  void init() {
    data = std::make_unique<test::TempDataRoot>();
    config = std::make_unique<test::TempDir>();
    data->addCompany("ABC");
  }

  void commandLineCompanyReachesTheMainWindowWithItsCaption() {
    Session s = loggedIn(users::allRightCodes());
    TfrmMain w(s, options());
    QVERIFY(w.registerWorkstation());
    // Before finishStartUp no company is active, so even company switching is disabled.
    QVERIFY(!w.action("btfirmasecimi")->isEnabled());  // nothing before a company is active
    QVERIFY(w.finishStartUp());
    QVERIFY(w.windowTitle().startsWith("Orvan Sabit Kıymetler Programı  (ABC - "));
    QCOMPARE(w.companyLabel(), QString("ABC : ABC A.Ş."));
    // With every right granted, each command is enabled exactly when the window reports it as
    // built.
    for (const auto& item : app::menuItems())
      QCOMPARE(w.action(item.name)->isEnabled(), w.isBuilt(item.name));
    QVERIFY(w.action("dxSayim")->isEnabled());  // the count screen, F5
    QCOMPARE(w.action("dxSayim")->shortcut(), QKeySequence(Qt::Key_F5));
    QVERIFY(w.action("dxhizmet01")->isEnabled());  // the calculator, Alt+H
    QVERIFY(w.action("meParametreler")->isEnabled());
    QVERIFY(w.action("dxKodTanimi")->isEnabled());
    if (test::screenshotsWanted()) {
      w.resize(1200, 760);
      w.show();
      QTest::qWait(50);
      test::screenshot(w, "main");
    }
    w.closeWithoutQuestion();
    w.close();
  }

  void userWithoutRightsKeepsOnlyTheUnguardedCommands() {
    Session s = loggedIn({});
    TfrmMain w(s, options());
    w.registerWorkstation();
    QVERIFY(w.finishStartUp());
    QVERIFY(w.action("btfirmasecimi")->isEnabled());
    QVERIFY(w.action("dxKapat")->isEnabled());
    QVERIFY(w.action("dxprghakkinda")->isEnabled());
    QVERIFY(w.action("dxdemirtansferlist")->isEnabled());   // the transfer list needs no right
    QVERIFY(!w.action("dxliste004")->isEnabled());
    QVERIFY(!w.action("dxFirmaKarti")->isEnabled());
    QVERIFY(!w.action("dxhizmet02")->isEnabled());
    QVERIFY(!w.action("meParametreler")->isEnabled());
    QVERIFY(!w.action("dxKodTanimi")->isEnabled());
    QVERIFY(!w.yearBox()->isEnabled());
    w.closeWithoutQuestion();
    w.close();
  }

  void menuBarEntriesFollowTheRightsOfTheirSubMenus() {
    // Rights 10, 20, 2000 and 2020 open only the matching groups. Help needs no right, so three
    // menu-bar entries stay enabled.
    Session s = loggedIn({10, 20, 2000, 2020});  // no 1000, 3000, 3500
    TfrmMain w(s, options());
    w.registerWorkstation();
    QVERIFY(w.finishStartUp());
    w.show();
    QStringList open;
    for (QAction* entry : w.menuBar()->actions())
      if (entry->isEnabled()) open << entry->text();
    QCOMPARE(open, (QStringList{"Sabit Kıymet İşlemleri", "Parametreler", "Yardım"}));
    QAction* lists = w.action("dxListeDokum");
    QVERIFY(!lists->isEnabled());
    // Toolbar buttons that carry the disabled lists action must be disabled as well.
    for (QToolButton* b : w.findChildren<QToolButton*>())
      if (b->defaultAction() == lists) QVERIFY(!b->isEnabled());
    w.closeWithoutQuestion();
    w.close();
  }

  void helpWithoutALauncherSaysWhereTheManualIs() {
    Session s = loggedIn(users::allRightCodes());
    TfrmMain::Options o = options();
    o.manualFile = config->str() + "/user-manual.md";
    QStringList asked;
    // The launcher fails, so the window must show a message instead. The file it was asked to open
    // is recorded.
    o.openDocument = [&asked](const QString& file) {
      asked << file;
      return false;  // no browser on this desktop
    };
    TfrmMain w(s, o);
    w.registerWorkstation();
    QVERIFY(w.finishStartUp());
    // The answerer is created after start-up, so only the help message is recorded.
    BoxAnswerer answers;
    w.action("dxicindekiler")->trigger();
    QCOMPARE(asked, QStringList{QString::fromStdString(o.manualFile)});
    QCOMPARE(answers.texts.size(), 1);
    // The stored text uses '\r', while the box's text has '\n' in its place. The message ends with
    // the manual's path.
    QCOMPARE(answers.texts[0], QString::fromStdString(app::manualNotOpenedText(o.manualFile))
                                   .replace('\r', '\n'));
    QVERIFY(answers.texts[0].endsWith(QString::fromStdString(o.manualFile)));
    w.closeWithoutQuestion();
    w.close();
  }

  void sideBarEntriesAreNotCutAtTheDefaultWidth() {
    Session s = loggedIn(users::allRightCodes());
    TfrmMain w(s, options());
    w.registerWorkstation();
    QVERIFY(w.finishStartUp());
    w.resize(1024, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* bar = w.findChild<SideBar*>();
    QVERIFY(bar);
    // Each side-bar button must be at least as wide as its text plus 16 pixels.
    for (QPushButton* entry : bar->entries())
      QVERIFY2(entry->width() >= entry->fontMetrics().horizontalAdvance(entry->text()) + 16,
               qPrintable(entry->text()));
    w.closeWithoutQuestion();
    w.close();
  }

  void activeYearIsStoredAtOnce() {
    Session s = loggedIn(users::allRightCodes());
    TfrmMain w(s, options());
    w.registerWorkstation();
    QVERIFY(w.finishStartUp());
    // Changing the year writes the parameter at once. It is read back without closing the window.
    w.yearBox()->setValue(2031);
    QCOMPARE(db::readParameter(*s.parameterDb, "Amortisman Hesaplama Aktif Yılı", ""),
             std::string("2031"));
    w.closeWithoutQuestion();
    w.close();
  }

  void leftRowWarnsOfAnAbnormalEndButASecondInstanceDoesNot() {
    Session s = loggedIn(users::allRightCodes());
    auto first = std::make_unique<TfrmMain>(s, options());
    first->registerWorkstation();
    {
      BoxAnswerer answers;
      // The second window shares the session and options, so it registers the same workstation
      // while the first is still alive. No message is expected.
      TfrmMain second(s, options());  // the first still runs
      QVERIFY(second.registerWorkstation());
      QVERIFY(answers.texts.isEmpty());
      second.closeWithoutQuestion();
      second.close();
    }
    auto count = [&] {
      auto st = s.rootDb->prepare("SELECT COUNT(*) FROM login");
      st.step();
      return st.getInt(0);
    };
    // The row belongs to the first instance, and the second's close leaves it in place.
    QCOMPARE(count(), 1LL);  // the first instance still holds the row
    first.reset();           // ends without closing: the row is left behind
    BoxAnswerer answers;
    TfrmMain third(s, options());
    QVERIFY(third.registerWorkstation());
    // With no instance running, the leftover row gives one abnormal-end message. The row is
    // reused, so the count stays 1, and closing the third window removes it.
    QCOMPARE(answers.texts.size(), 1);
    QVERIFY(answers.texts[0].startsWith("Program Önceden Geçersiz Bir Biçimde Kapatılmış!"));
    QCOMPARE(count(), 1LL);
    third.closeWithoutQuestion();
    third.close();
    QCOMPARE(count(), 0LL);
  }

  void closingRemovesTheLoginRow() {
    Session s = loggedIn(users::allRightCodes());
    {
      // The window is scoped so that it is destroyed before the row count is read.
      TfrmMain w(s, options());
      w.registerWorkstation();
      QVERIFY(w.finishStartUp());
      auto st = s.rootDb->prepare("SELECT COUNT(*) FROM login");
      QVERIFY(st.step());
      QCOMPARE(st.getInt(0), 1LL);
      w.closeWithoutQuestion();
      w.close();
    }
    auto st = s.rootDb->prepare("SELECT COUNT(*) FROM login");
    QVERIFY(st.step());
    QCOMPARE(st.getInt(0), 0LL);
  }
};

QTEST_MAIN(MainWindowTest)
#include "untMain_test.moc"
