// The first-start administrator: made with every right, passwords must match.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "fixtures/data_root.h"
#include "fixtures/screenshot.h"
#include "users/login.h"
#include "users/rights.h"
#include "users/screens/untYoneticiTanimla.h"
#include "users/user_admin.h"

using namespace orv;

// Each slot makes its own temporary data root and a dialog over it, so no user from another slot
// is present.
class AdministratorDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void administratorGetsEveryRight() {
    test::TempDataRoot data;
    auto root = data.openRoot();
    TfrmYoneticiTanimla dlg(*root);
    dlg.userBox()->setText("ADMIN");
    dlg.fullNameBox()->setText("Sistem Yöneticisi");
    dlg.passwordBox()->setText("abc");
    dlg.repeatBox()->setText("abd");
    // Passwords that do not match are refused, and no user is written.
    QVERIFY(!dlg.save());
    QVERIFY(*users::hasNoUsers(*root));
    dlg.repeatBox()->setText("abc");
    QVERIFY(dlg.save());
    auto user = users::login(*root, "ADMIN", "abc");
    QVERIFY(user.isOk());
    auto rights = users::loadRights(*root, user->id);
    // The administrator's loaded rights are as many as allRightCodes, which means every right.
    QCOMPARE(rights->size(), users::allRightCodes().size());
    if (test::screenshotsWanted()) {
      dlg.show();
      QTest::qWait(30);
      test::screenshot(dlg, "admin");
    }
  }

  void enterMovesOnAndAnEmptyPasswordIsRefused() {
    test::TempDataRoot data;
    auto root = data.openRoot();
    TfrmYoneticiTanimla dlg(*root);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.userBox()->setFocus();
    QTest::keyClicks(dlg.userBox(), "ADMIN");
    QTest::keyClick(dlg.userBox(), Qt::Key_Return);  // the first Enter of a new user
    QVERIFY(dlg.isVisible());
    // Enter in the user box moves focus to the next box instead of saving.
    QCOMPARE(QApplication::focusWidget(), dlg.fullNameBox());
    QVERIFY(*users::hasNoUsers(*root));
    for (QLineEdit* box : {dlg.fullNameBox(), dlg.passwordBox(), dlg.repeatBox()})
      QTest::keyClick(box, Qt::Key_Return);  // on through the empty boxes to "Tamam"
    // After the last box, Enter has moved focus onto the OK button, whose text is "Tamam".
    auto* ok = qobject_cast<QPushButton*>(QApplication::focusWidget());
    QVERIFY(ok);
    QCOMPARE(ok->text(), QString("Tamam"));
    QTest::keyClick(ok, Qt::Key_Return);
    QVERIFY(dlg.isVisible());
    // Saving with an empty password is refused with kEmptyAdministratorPassword and sends focus
    // back to the password box, and still no user exists.
    QCOMPARE(dlg.lastError(), QString::fromUtf8(users::kEmptyAdministratorPassword));
    QCOMPARE(QApplication::focusWidget(), dlg.passwordBox());
    QVERIFY(*users::hasNoUsers(*root));
    test::screenshot(dlg, "admin_bos_sifre");
  }
};

QTEST_MAIN(AdministratorDialogTest)
#include "untYoneticiTanimla_test.moc"
