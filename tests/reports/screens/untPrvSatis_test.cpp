// The previews of the exit, inventory and transfer lists over the extended fixture: each run's
// layout in the grid, a missing required date refused with the focus on it, the sheet export
// with its running caption stopped by Escape (no success text then). Screens are saved as PNG.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "reports/exits_fixture.h"
#include "render/report_painter.h"
#include "reports/screens/untPrvEnvanter.h"
#include "reports/screens/untPrvSatis.h"
#include "reports/screens/untPrvTransferListesi.h"
#include "fixtures/screenshot.h"

using namespace orv::reports;

namespace {

// Records what an export reports and answers the stop question with Yes.
class RecordingPreview : public TfrmPrvTransferListesi {
 public:
  using TfrmPrvTransferListesi::TfrmPrvTransferListesi;
  // Each text the export would show, in order, kept here through showExportMessage instead of a
  // message box.
  QStringList messages;
  // How many times the stop question was asked.
  int stopQuestions = 0;
  // The path handed to openExported; it stays empty when nothing was opened.
  QString opened;
  // The path every export file dialog returns.
  QString answer;

 protected:
  QString askExportFile(ExportFormat) override { return answer; }
  // Answers Yes to every stop question and counts each one.
  bool confirmStopExport() override {
    ++stopQuestions;
    return true;
  }
  void showExportMessage(bool, const QString& text) override { messages << text; }
  bool openExported(const QString& path) override {
    opened = path;
    return true;
  }
};

// The text of the last QMessageBox closed by recordNextMessage.
QString shownMessage;
// Must be armed before the call that shows the modal box. After 50 ms it stores the box's text and
// closes the box.
void recordNextMessage() {
  QTimer::singleShot(50, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shownMessage = box->text();
      box->close();
    }
  });
}

void setDate(QWidget& w, const char* name, QDate date) { w.findChild<QDateEdit*>(name)->setDate(date); }

}  // namespace

class TestPrvSatis : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<orv::test::TempDataRoot> root_;
  orv::Session session_;

  // The fixture of the list tests: the asset cards, the exit cards and their ledger rows.
  class Fixture : public orv::test::ExitsFixture {
   public:
    // TestBody is overridden empty so the fixture can be made on its own; setUp runs its SetUp,
    // and session exposes its session_.
    void TestBody() override {}
    void setUp() { SetUp(); }
    orv::Session& session() { return session_; }
  };
  // Made and set up in init and reset in cleanup, so each test slot has its own fixture.
  std::unique_ptr<Fixture> fixture_;

 private slots:
  void init() {
    // The config variable is set before the fixture builds its data.
    qputenv("ORVDEMIRBAS_CONFIG", QDir::tempPath().toUtf8() + "/orv-list-screen-config");
    fixture_ = std::make_unique<Fixture>();
    fixture_->setUp();
  }
  // QTest runs cleanup after each slot, and the fixture goes with it.
  void cleanup() { fixture_.reset(); }

  void exitListGridFollowsTheLayout() {
    TfrmPrvSatis w(fixture_->session());
    TfrmRapSatis& c = *w.criteriaWindow();
    // The exit list needs DeTarih3, and index 1 of cbliste gives the list keyed SATIS00214.
    setDate(c, "DeTarih3", QDate(2023, 1, 1));
    c.findChild<QComboBox*>("cbliste")->setCurrentIndex(1);
    QVERIFY(c.buildReport());
    w.showReport(w.prepared());
    QCOMPARE(w.grid()->model()->columnCount(), 15);
    // Column 14, the last, is hidden, yet the loops below still read its text to tell rows apart.
    QVERIFY(w.grid()->isColumnHidden(14));
    QCOMPARE(w.report()->reportKey, std::string("SATIS00214"));
    const QAbstractItemModel* m = w.grid()->model();
    QStringList methods;
    // Rows with an empty hidden column 14 give their column 5 text, and both Azal. and Eşit must
    // be among those texts.
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->index(r, 14).data().toString().isEmpty()) methods << m->index(r, 5).data().toString();
    QVERIFY(methods.contains(QStringLiteral("Azal.")));
    QVERIFY(methods.contains(QString::fromUtf8("Eşit")));
    // Rows marked 4 in the hidden column show nothing in column 0 but some text in column 2.
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->index(r, 14).data().toString() == QStringLiteral("4")) {
        QVERIFY(m->index(r, 0).data().toString().isEmpty());   // the key stays in the prints
        QVERIFY(!m->index(r, 2).data().toString().isEmpty());
      }
    w.resize(1300, 520);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    orv::test::screenshot(w, "orv-exit-list-preview");
    // Index 0 rebuilds the same window as the SATIS00112 list with 13 columns.
    c.findChild<QComboBox*>("cbliste")->setCurrentIndex(0);
    QVERIFY(c.buildReport());
    w.showReport(w.prepared());
    QCOMPARE(w.report()->reportKey, std::string("SATIS00112"));
    QCOMPARE(w.grid()->model()->columnCount(), 13);
  }

  void missingRequiredDatesAreRefusedWithTheFocusOnThem() {
    TfrmPrvSatis exits(fixture_->session());
    // With no date set, the build is refused, the message is recorded and the focus goes to
    // DeTarih3.
    exits.criteriaWindow()->show();
    recordNextMessage();
    QVERIFY(!exits.criteriaWindow()->buildReport());
    QCOMPARE(shownMessage, QString::fromUtf8(kSaleDateMissing));
    QCOMPARE(exits.criteriaWindow()->focusWidget(), exits.criteriaWindow()->findChild<QDateEdit*>("DeTarih3"));
    TfrmPrvEnvanter inventory(fixture_->session());
    inventory.criteriaWindow()->show();
    recordNextMessage();
    QVERIFY(!inventory.criteriaWindow()->buildReport());
    // The inventory list reports its missing date with the depreciation date text.
    QCOMPARE(shownMessage, QString::fromUtf8(kDepreciationDateMissing));
  }

  void inventoryAndTransferPreviewsShowTheirReports() {
    TfrmPrvEnvanter inventory(fixture_->session());
    setDate(*inventory.criteriaWindow(), "DeAmortismanTarihi", QDate(2023, 12, 31));
    // With CbGrup at index 1, the build gives the ENVANT00114 report.
    inventory.criteriaWindow()->findChild<QComboBox*>("CbGrup")->setCurrentIndex(1);
    QVERIFY(inventory.criteriaWindow()->buildReport());
    inventory.showReport(inventory.prepared());
    QCOMPARE(inventory.report()->reportKey, std::string("ENVANT00114"));
    inventory.resize(1300, 520);
    inventory.show();
    QVERIFY(QTest::qWaitForWindowExposed(&inventory));
    orv::test::screenshot(inventory, "orv-inventory-preview");
    const QString pdf = QDir::tempPath() + "/orv-inventory.pdf";
    // The inventory report is also written to PDF with the session's print settings; only a
    // non-empty file is required.
    QVERIFY(writeReportPdf(*inventory.report(), printGraphicSettings(fixture_->session().values), pdf).isOk());
    QVERIFY(QFileInfo(pdf).size() > 0);
    orv::test::screenshot(*inventory.criteriaWindow(), "orv-inventory-criteria");

    TfrmPrvTransferListesi transfers(fixture_->session());
    transfers.criteriaWindow()->findChild<QComboBox*>("CbListe")->setCurrentIndex(1);
    QVERIFY(transfers.criteriaWindow()->buildReport());
    transfers.showReport(transfers.prepared());
    // CbListe index 1 gives the list DEMIR001_19, whose fifth column header is Tr.Olunma Tar.
    QCOMPARE(transfers.report()->reportKey, std::string("DEMIR001_19"));
    QCOMPARE(transfers.grid()->model()->headerData(4, Qt::Horizontal).toString(),
             QStringLiteral("Tr.Olunma Tar."));
    transfers.resize(1300, 520);
    transfers.show();
    QVERIFY(QTest::qWaitForWindowExposed(&transfers));
    orv::test::screenshot(transfers, "orv-transfer-list-preview");
  }

  // Escape during the sheet export asks to stop; Yes ends it after the row in hand, the rows so
  // far stay in the file, the sheet is not opened and no success text is shown.
  void escapeStopsTheSheetExportWithoutSuccessText() {
    orv::Session& session = fixture_->session();
    session.values.excelPath = QDir::tempPath().toStdString() + "/orv-list-export";
    QDir(QString::fromStdString(session.values.excelPath)).removeRecursively();
    ReportTable table(transferListColumns());
    // 500 rows, each with a card name in column 2, give the export many rows to work through, so
    // the queued Escape can arrive while the export runs.
    for (int i = 0; i < 500; ++i) {
      ReportRow row = table.newRow();
      row.cells[2] = std::string("Kart ") + std::to_string(i);
      table.append(std::move(row));
    }
    RecordingPreview w(session);
    // The report is prepared straight from this table and shown, with no criteria run.
    w.showReport(prepareTransferList(0, std::make_shared<const ReportTable>(table), layoutContext(session)));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QString caption = w.windowTitle();
    // postEvent only queues the key, so it reaches the window once the export processes events,
    // not before exportToSpreadsheet starts.
    QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    w.exportToSpreadsheet();
    // The stop question was asked once and answered Yes, so nothing is opened, the single message
    // is not the success text, and the caption is as before the export.
    QCOMPARE(w.stopQuestions, 1);
    QVERIFY(w.opened.isEmpty());
    QCOMPARE(w.messages.size(), 1);
    QVERIFY(!w.messages[0].contains(QStringLiteral("Bilgiler EXCEL ekranına aktarıldı")));
    QCOMPARE(w.windowTitle(), caption);
    QVERIFY(w.isVisible());   // Escape stopped the export, it did not close the window

    // A second export with no Escape runs to the end, shows only the success text and opens a
    // sheet that is not empty.
    w.messages.clear();
    w.exportToSpreadsheet();
    QCOMPARE(w.messages, QStringList{QStringLiteral("Bilgiler EXCEL ekranına aktarıldı")});
    QVERIFY(QFileInfo(w.opened).size() > 0);
  }

  // "Aktar" writes what the grid shows: its visible columns, in its order, under its captions.
  void fileExportWritesTheVisibleColumnsInTheGridsOrder() {
    orv::Session& session = fixture_->session();
    RecordingPreview w(session);
    // The transfer list builds from its criteria window's defaults.
    QVERIFY(w.criteriaWindow()->buildReport());
    w.showReport(w.prepared());
    w.grid()->setColumnHidden(3, true);                     // Açıklama
    w.grid()->horizontalHeader()->moveSection(8, 0);         // Zimmet first
    w.answer = QDir::tempPath() + "/orv-visible-columns";
    w.exportToFile(ExportFormat::Xml);
    // The answer has no extension, so .XML is added.
    QFile file(w.answer + ".XML");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    // Zimmet, moved first, must come before Bölüm; the hidden Açıklama column and the DIGER text
    // must be absent.
    const int zimmet = xml.indexOf(QStringLiteral("<column name=\"Zimmet\""));
    const int bolum = xml.indexOf(QStringLiteral("<column name=\"Bölüm\""));
    QVERIFY(zimmet >= 0 && bolum > zimmet);
    QVERIFY(!xml.contains(QStringLiteral("Açıklama")));
    QVERIFY(!xml.contains(QStringLiteral("DIGER")));
    // This file export passes nothing to showExportMessage.
    QVERIFY(w.messages.isEmpty());
  }
};

QTEST_MAIN(TestPrvSatis)
#include "untPrvSatis_test.moc"
