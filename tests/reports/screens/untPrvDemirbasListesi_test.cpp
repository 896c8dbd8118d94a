// The asset list's preview over the fixture company: the grid follows each run's layout, pages
// are reached from the grid, a cancelled print-file dialog keeps the style, a text print into a
// file; the page preview moves, zooms and stores pages. Screens are saved as PNG for a look.
#include <QApplication>
#include <QComboBox>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QHeaderView>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "reports/report_fixture.h"
#include "reports/screens/untPrvDemirbasListesi.h"
#include "reports/screens/untprintpreview.h"
#include "reports/screens/untWaiting.h"
#include "assets/screens/untKayitArama.h"
#include "fixtures/screenshot.h"
#include <QLineEdit>

using namespace orv::reports;

namespace {

// Replaces the preview's file dialogs with the answer field, records the path an export would
// open, and can refuse the criteria run.
class ScriptedPreview : public TfrmPrvDemirbasListesi {
 public:
  using TfrmPrvDemirbasListesi::TfrmPrvDemirbasListesi;
  // The path every file dialog returns. In cancelledFileDialogKeepsThePrintStyle an empty answer
  // leaves the print style unchanged, as a cancelled dialog would.
  QString answer;

 bool refuseCriteria = false;   // as if "Vazgeç" was pressed, or the build was stopped

 protected:
  QString askPrintFile() override { return answer; }
  QString askExportFile(ExportFormat) override { return answer; }
  // In place of the base behaviour, this stores the path and reports success.
  bool openExported(const QString& path) override {
    opened = path;
    return true;
  }

 public:
  QString opened;

 protected:
  // Returns nullopt while refuseCriteria is set; otherwise the base criteria run decides.
  std::optional<PreparedReport> RunCriteria(bool firstShow) override {
    if (refuseCriteria) return std::nullopt;
    return TfrmPrvDemirbasListesi::RunCriteria(firstShow);
  }
};

// Closes the next message box as soon as it shows.
void acceptNextMessage() {
  // A modal box blocks its caller, so this must be armed before the call that shows the box. After
  // 50 ms it closes whatever modal widget is active.
  QTimer::singleShot(50, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
}

}  // namespace

class TestPrvDemirbasListesi : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<orv::test::TempDataRoot> root_;
  orv::Session session_;

  // Picks the list type by CbListe index, builds through the criteria window and shows the
  // prepared report in the preview.
  void buildType(TfrmPrvDemirbasListesi& w, int type) {
    w.criteriaWindow()->findChild<QComboBox*>("CbListe")->setCurrentIndex(type);
    QVERIFY(w.criteriaWindow()->buildReport());
    w.showReport(w.prepared());
  }

 private slots:
  void init() {
    qputenv("ORVDEMIRBAS_CONFIG", QDir::tempPath().toUtf8() + "/orv-report-screen-config");
    root_ = std::make_unique<orv::test::TempDataRoot>();
    orv::test::CompanySetup setup;
    setup.title = "ÖRNEK SANAYİ VE TİCARET A.Ş.";
    root_->addCompany("RAPOR", setup);
    session_ = root_->session("RAPOR");
    orv::db::KartRepository cards(*session_.companyDb);
    const bool onServer = session_.companyDb->engine() == orv::db::Engine::PostgreSQL;   // refuses the long name
    for (const auto& k : orv::test::fixtureCards()) cards.insert(onServer ? orv::test::storable(k) : k);
    session_.values.linesPerLandscapePage = 0;
  }

  // The same window runs twice with different list types, and the grid takes each run's column
  // count, hidden last column and key.
  void gridFollowsTheLayoutOfEachRun() {
    ScriptedPreview w(session_);
    buildType(w, 1);
    QCOMPARE(w.grid()->model()->columnCount(), 12);
    QVERIFY(w.grid()->isColumnHidden(11));
    QCOMPARE(w.report()->reportKey, std::string("DEMIR001111"));
    QCOMPARE(w.windowTitle(), QStringLiteral("D E M İ R B A Ş     L İ S T E S İ - Ön İzleme"));
    w.resize(1200, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    orv::test::screenshot(w, "orv-asset-list-preview");
    // Type 0 shrinks the grid to 10 columns: column 9, the last, is hidden and column 8 shows
    // again.
    buildType(w, 0);
    QCOMPARE(w.grid()->model()->columnCount(), 10);
    QVERIFY(w.grid()->isColumnHidden(9));
    QVERIFY(!w.grid()->isColumnHidden(8));
    QCOMPARE(w.report()->reportKey, std::string("DEMIR00109"));
  }

  void criteriaWindowReadsItsControls() {
    session_.codeLists.codes[0] = {"000=", "ADM=İdari İşler", "URT=Üretim"};
    TfrmRapDemirbasListesi w(session_);
    // Before any control is touched, the department range starts empty and the first status box is
    // checked.
    AssetListCriteria c = w.criteria();
    QVERIFY(c.department.from.empty());
    QVERIFY(c.status.checked[0]);
    // With code list 0 as set above, index 2 of the first department box is URT and index 0 of the
    // second box is the 000 entry.
    w.findChild<QComboBox*>("cbbolum1")->setCurrentIndex(2);
    w.findChild<QComboBox*>("cbbolum2")->setCurrentIndex(0);
    w.findChild<QComboBox*>("EdZimmet")->setEditText("ali");
    c = w.criteria();
    QCOMPARE(c.department.from, std::string("URT"));
    QCOMPARE(c.department.to, std::string("000"));  // the empty choice: no upper bound
    QVERIFY(w.buildReport());
    QCOMPARE(w.table()->rowCount(), size_t(1));   // no URT card is ali's: the closing row alone
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    orv::test::screenshot(w, "orv-asset-list-criteria");
    TfrmWaiting waiting;
    // The waiting window is set to step 40 of 100 and saved only for a look.
    waiting.setText(MessagePrompter::display(kAssetListWaitText));
    waiting.step(40, 100);
    waiting.show();
    QVERIFY(QTest::qWaitForWindowExposed(&waiting));
    orv::test::screenshot(waiting, "orv-waiting");
  }

  void questionMarkTakesACardFromTheRecordSearch() {
    session_.codeLists.codes[0] = {"000=", "ADM=İdari İşler", "URT=Üretim"};
    // With this separator the chosen card's code 002001001 comes back as 002.001.001.
    session_.values.accountGroupSeparator = '.';
    TfrmRapDemirbasListesi w(session_);
    const long long ulas = orv::db::KartRepository(*session_.companyDb).findByCode("URT", "002001001")->Ulas;
    // Pressing ? opens the record search modally, so the timer is armed first. After 200 ms it
    // focuses card ulas in the search and accepts it.
    QTimer::singleShot(200, [ulas] {
      if (auto* search = qobject_cast<TfrmKayitArama*>(QApplication::activeModalWidget())) {
        search->focusCard(ulas);
        search->acceptFocused();
      }
    });
    auto* edit = w.findChild<QLineEdit*>("edKiymet2");
    QTest::keyClick(edit, Qt::Key_Question, Qt::NoModifier);
    QCOMPARE(edit->text(), QStringLiteral("002.001.001"));
    // Taking the card also sets the second department box to the card's department, URT.
    QCOMPARE(w.findChild<QComboBox*>("cbbolum2")->currentData().toString(), QStringLiteral("URT"));
  }

  void exportsWriteTheChosenFormatAndTheSheetIsOpened() {
    session_.values.excelPath = QDir::tempPath().toStdString() + "/orv-export-screen";
    // The export folder is emptied first, so the sheet checked later comes from this run.
    QDir(QString::fromStdString(session_.values.excelPath)).removeRecursively();
    ScriptedPreview w(session_);
    buildType(w, 0);
    QVERIFY(w.findChild<QAction*>("btExcel")->isEnabled());
    QVERIFY(w.findChild<QAction*>("btAktar")->isEnabled());
    // The export menu holds three actions.
    QCOMPARE(w.findChild<QMenu*>("popAktar")->actions().size(), 3);

    acceptNextMessage();
    w.exportToSpreadsheet();
    // The sheet is named after the report key under excelPath and handed to openExported.
    const QString sheet = QString::fromStdString(session_.values.excelPath) + "/DEMIR00109.xlsx";
    QCOMPARE(w.opened, sheet);
    QVERIFY(QFileInfo(sheet).size() > 0);

    const QString folder = QString::fromStdString(session_.values.excelPath) + "/rapor.d";
    QDir().mkpath(folder);
    w.answer = folder + "/RAPOR";   // no dot in the file name: the format's extension is added
    w.exportToFile(ExportFormat::Html);
    // The added extension is upper case, so RAPOR becomes RAPOR.HTML, whose first line must be the
    // HTML5 doctype.
    std::ifstream html((folder + "/RAPOR.HTML").toStdString());
    std::string first;
    std::getline(html, first);
    QCOMPARE(first, std::string("<!DOCTYPE html>"));

    w.answer = folder + "/yok/RAPOR.XML";   // a folder that is not there: the file is named
    QString shown;
    // The failing write shows a QMessageBox; its text is read and the box closed before the
    // assertion runs.
    QTimer::singleShot(50, [&shown] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->text();
        box->close();
      }
    });
    w.exportToFile(ExportFormat::Xml);
    // The message is the fixed prefix followed by the full path that was asked for.
    QCOMPARE(shown, QStringLiteral("Dosyaya yazılamadı: ") + w.answer);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    orv::test::screenshot(w, "orv-asset-list-export");
  }

  void leftRerunKeepsThePreviousCompleteReport() {
    ScriptedPreview w(session_);
    buildType(w, 1);
    w.refuseCriteria = true;
    w.rerunReport();
    // A refused rerun keeps the earlier report: the same key, and the grid still holds every row
    // of its table.
    QVERIFY(w.hasReport());
    QCOMPARE(w.report()->reportKey, std::string("DEMIR001111"));
    QCOMPARE(w.grid()->model()->rowCount(), static_cast<int>(w.report()->table->rowCount()));
  }

  void goToPageLandsAfterThePageEndRow() {
    ScriptedPreview w(session_);
    // goToPageText moves the current row to the one after the row that ends the previous page: 8
    // for page 2 and 15 for page 3.
    buildType(w, 2);
    w.goToPageText("2");
    QCOMPARE(w.grid()->currentIndex().row(), 8);
    w.goToPageText("3");
    QCOMPARE(w.grid()->currentIndex().row(), 15);
  }

  void cancelledFileDialogKeepsThePrintStyle() {
    ScriptedPreview w(session_);
    // Style 1 is chosen first, and choosing style 3 with an empty answer leaves style 1 in place.
    w.choosePrintStyle(1);
    w.answer.clear();
    w.choosePrintStyle(3);
    QCOMPARE(w.printStyle(), 1);
    // With a path that has no extension, style 3 sticks and .TXT is appended to form the print
    // file name.
    w.answer = QDir::tempPath() + "/orv-rapor";
    w.choosePrintStyle(3);
    QCOMPARE(w.printStyle(), 3);
    QCOMPARE(w.printFileName(), QDir::tempPath() + "/orv-rapor.TXT");
    buildType(w, 0);
    // The old print file is removed so the line read back comes from this print, and the message
    // box the print shows is closed.
    QFile::remove(w.printFileName());
    acceptNextMessage();
    w.print();
    std::ifstream text(w.printFileName().toStdString(), std::ios::binary);
    std::string first;
    std::getline(text, first);
    // getline splits only at \n, so the carriage return written before it stays at the end of the
    // first line.
    QCOMPARE(first, std::string("     \r"));
  }

  void pagePreviewMovesZoomsAndStoresPages() {
    ScriptedPreview w(session_);
    buildType(w, 1);
    const GraphicSettings settings = printGraphicSettings(session_.values);
    // The pages are laid out in landscape with the PDF printer's geometry.
    const auto g = pageGeometry(pdfPrinter(settings), settings, true);
    QVERIFY(g.isOk());
    Tfrmprintpreview pages;
    pages.setSource(std::make_unique<ReportPageSource>(*w.report(), *g));
    // The report lays out on three pages, and goToPage past the last page leaves the current page
    // where it was.
    QCOMPARE(pages.pageCount(), 3);
    pages.goToPage(2);
    QCOMPARE(pages.currentPage(), 2);
    pages.goToPage(9);
    QCOMPARE(pages.currentPage(), 2);
    // Zoom is held between 20 and 400, so 1000 gives 400 and 5 gives 20.
    pages.setZoom(1000);
    QCOMPARE(pages.zoom(), 400);
    pages.setZoom(5);
    QCOMPARE(pages.zoom(), 20);
    const QString file = QDir::tempPath() + "/orv-asset-list.ORD";
    // A saved .ORD file loads back into a new preview with the same three pages.
    QVERIFY(pages.saveTo(file));
    Tfrmprintpreview loaded;
    QVERIFY(loaded.loadFrom(file));
    QCOMPARE(loaded.pageCount(), 3);
    pages.resize(1100, 800);
    pages.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pages));
    pages.goToPage(1);
    pages.fitWidth();
    orv::test::screenshot(pages, "orv-asset-list-pages");
  }
};

QTEST_MAIN(TestPrvDemirbasListesi)
#include "untPrvDemirbasListesi_test.moc"
