// The login form: the command-line login without showing the form, three wrong passwords.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "fixtures/data_root.h"
#include "fixtures/screenshot.h"
#include "users/screens/untLogin.h"
#include "users/user_admin.h"

using namespace orv;

// init gives each slot a fresh temporary data root. In it ALI has a password and AYSE an empty
// one, and each slot builds its own form over that root.
class LoginFormTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::TempDataRoot> data;
  // Declared after data, so it is destroyed before the data root it was opened from.
  std::unique_ptr<db::Database> root;

 private slots:
  void init() {
    data = std::make_unique<test::TempDataRoot>();
    root = data->openRoot();
    users::addUser(*root, {"ALI", "Ali Veli", "gizli", "test"});
    users::addUser(*root, {"AYSE", "Ayşe Kaya", "", "test"});
  }

  void userListIsReadWhenTheFormIsCreated() {
    TfrmLogin form(*root);
    // The constructor fills the user box from the database, ALI first.
    QCOMPARE(form.userBox()->count(), 2);
    QCOMPARE(form.userBox()->itemText(0), QString("ALI"));
  }

  void commandLineLoginNeedsNoShownForm() {
    TfrmLogin form(*root);
    QVERIFY(form.tryCommandLine("ALI", "gizli"));
    // A matching command-line login succeeds without the form ever being shown.
    QVERIFY(!form.isVisible());
    QCOMPARE(QString::fromStdString(form.user()->fullName), QString("Ali Veli"));
    TfrmLogin other(*root);
    QVERIFY(!other.tryCommandLine("ALI", "yanlis"));
    QVERIFY(!other.tryCommandLine("VELI", "gizli"));  // not in the list: the form is shown
    QVERIFY(!other.user());
  }

  void commandLineWithoutPasswordChoosesTheUserAndLeavesThePasswordToTheForm() {
    TfrmLogin form(*root);
    // Without a password the form only selects the user in its box and does not log in, even
    // though an empty password would match here.
    QVERIFY(!form.tryCommandLine("AYSE", std::nullopt));  // AYSE's stored password is empty
    QVERIFY(!form.user());
    QCOMPARE(form.userBox()->currentText(), QString("AYSE"));
    form.giris();  // the user presses "Giriş" with the empty box
    QVERIFY(form.user().has_value());
  }

  void twoWrongPasswordsThenTheRightOneLogIn() {
    TfrmLogin form(*root);
    form.userBox()->setCurrentText("ALI");
    for (const char* p : {"a", "b", "gizli"}) {
      form.passwordBox()->setText(p);
      form.giris();
    }
    // Two misses stay below the limit, so the third, right password accepts the dialog.
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(form.user().has_value());
  }

  void thirdWrongPasswordClosesWithoutLogin() {
    TfrmLogin form(*root);
    form.userBox()->setCurrentText("ALI");
    for (const char* p : {"a", "b", "c"}) {
      form.passwordBox()->setText(p);
      form.giris();
    }
    // The third wrong password rejects the dialog with no user set.
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QVERIFY(!form.user());
  }

  void unknownUserDoesNotCount() {
    TfrmLogin form(*root);
    // Unknown names do not count toward the limit: after four of them, a right login with the
    // empty password still succeeds.
    for (int i = 0; i < 4; ++i) {
      form.userBox()->setCurrentText("KIMSE");
      form.giris();
    }
    form.userBox()->setCurrentText("AYSE");
    form.passwordBox()->clear();
    form.giris();  // an empty password matches the empty stored one
    QVERIFY(form.user().has_value());
  }

  void screenshot() {
    // The screenshot is taken only when the fixture says screenshots are wanted; otherwise the
    // slot is skipped.
    if (!test::screenshotsWanted()) QSKIP("ORV_SCREENSHOT_DIR yok: ekran görüntüsü alınmadı");
    TfrmLogin form(*root);
    form.show();
    QTest::qWait(30);
    test::screenshot(form, "login");
  }
};

QTEST_MAIN(LoginFormTest)
#include "untLogin_test.moc"
