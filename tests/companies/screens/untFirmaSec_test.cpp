// The company choice: shown companies only, typed search, the command-line company.
#include <QListWidget>
#include <QtTest>

#include "companies/screens/untFirmaSec.h"
#include "fixtures/data_root.h"
#include "fixtures/screenshot.h"

using namespace orv;

// Drives the TfrmFirmaSec company choice over a fresh root holding ALFA, BETA and GIZLI, where
// init sets GIZLI's Goster to 1 so that it must not be offered. The tests check the list and
// selection, type into the list to search by code, and check the search shown in the window title.
class CompanyChoiceTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::TempDataRoot> data;
  std::unique_ptr<db::Database> root;

 private slots:
  void init() {
    data = std::make_unique<test::TempDataRoot>();
    data->addCompany("ALFA");
    data->addCompany("BETA");
    data->addCompany("GIZLI");
    root = data->openRoot();
    root->exec("UPDATE FIRMA SET Goster = 1 WHERE Adi = 'GIZLI'");
  }

  void hiddenCompaniesAreNotOffered() {
    TfrmFirmaSec dlg(*root, data->root(), true, nullptr);
    // Only ALFA and BETA are listed, with the first row selected.
    QCOMPARE(dlg.list()->count(), 2);
    QCOMPARE(dlg.list()->currentRow(), 0);
    QVERIFY(!dlg.chooseByName("GIZLI"));
    QVERIFY(dlg.chooseByName("BETA"));
    QCOMPARE(QString::fromStdString(dlg.chosen()->name), QString("BETA"));
  }

  void typingSearchesAndShowsTheSearchInTheCaption() {
    TfrmFirmaSec dlg(*root, data->root(), true, nullptr);
    QTest::keyClicks(dlg.list(), "be");
    // Typing "be" selects BETA, row 1, and the search text is shown in the caption; Backspace
    // trims it to "b".
    QCOMPARE(dlg.list()->currentRow(), 1);
    QCOMPARE(dlg.windowTitle(), QString("Firma Seçimi (Araman Firma Kodu : be )"));
    QTest::keyClick(dlg.list(), Qt::Key_Backspace);
    QCOMPARE(dlg.windowTitle(), QString("Firma Seçimi (Araman Firma Kodu : b )"));
    QTest::keyClick(dlg.list(), Qt::Key_Return);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(QString::fromStdString(dlg.chosen()->name), QString("BETA"));
    TfrmFirmaSec again(*root, data->root(), true, nullptr);
    QTest::keyClicks(again.list(), "zz");
    // "zz" matches no code, so the selection stays on row 0, and Delete clears the search and the
    // caption suffix.
    QCOMPARE(again.list()->currentRow(), 0);  // nothing matches: the selection stays
    QTest::keyClick(again.list(), Qt::Key_Delete);
    QCOMPARE(again.windowTitle(), QString("Firma Seçimi"));
  }

  void screenshot() {
    if (!test::screenshotsWanted()) QSKIP("ORV_SCREENSHOT_DIR yok: ekran görüntüsü alınmadı");
    TfrmFirmaSec dlg(*root, data->root(), true, nullptr);
    dlg.show();
    QTest::qWait(30);
    test::screenshot(dlg, "company_choice");
  }
};

QTEST_MAIN(CompanyChoiceTest)
#include "untFirmaSec_test.moc"
