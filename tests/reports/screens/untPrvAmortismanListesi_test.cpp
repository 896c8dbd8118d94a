// The depreciation lists' criteria windows and previews over the fixture ledgers: the date is
// required, each list shows its own columns and key, the summary and grouping controls reach the
// build. Screens and a PDF page are saved as PNG for a look.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "reports/depreciation_fixture.h"
#include "render/report_painter.h"
#include "reports/screens/untPrvAmortismanListesi.h"
#include "fixtures/screenshot.h"

using namespace orv::reports;

namespace {

// Sets the depreciation date edit to 31 December of the given year.
void setDate(TfrmRapAmortismanKriter& w, int year) {
  w.findChild<QDateEdit*>("DeAmortismanTarihi")->setDate(QDate(year, 12, 31));
}

}  // namespace

// QTest runs init before each slot, so every test gets a new data root with the fixture cards,
// code list 0 and the depreciation data.
class TestPrvAmortismanListesi : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<orv::test::TempDataRoot> root_;
  orv::Session session_;

 private slots:
  void init() {
    qputenv("ORVDEMIRBAS_CONFIG", QDir::tempPath().toUtf8() + "/orv-depreciation-screen-config");
    root_ = std::make_unique<orv::test::TempDataRoot>();
    orv::test::CompanySetup setup;
    setup.title = "ÖRNEK SANAYİ VE TİCARET A.Ş.";
    root_->addCompany("RAPOR", setup);
    session_ = root_->session("RAPOR");
    orv::db::KartRepository cards(*session_.companyDb);
    const bool onServer = session_.companyDb->engine() == orv::db::Engine::PostgreSQL;   // refuses the long name
    for (const auto& k : orv::test::fixtureCards()) cards.insert(onServer ? orv::test::storable(k) : k);
    session_.codeLists.codes[0] = {"000=", "ADM=İdari İşler", "URT=Üretim"};
    orv::test::addDepreciationData(session_);
    // Each landscape page holds 40 lines in these tests.
    session_.values.linesPerLandscapePage = 40;
  }

  void withoutADateNothingIsBuilt() {
    TfrmRapAmortismanListesi w(session_);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QString shown;
    // buildReport shows a modal message box and waits, so the timer is armed first. After 50 ms it
    // reads the text of QMessageBox's label child, named qt_msgbox_label, and closes the box so
    // buildReport can return.
    QTimer::singleShot(50, [&shown] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        if (const auto* label = box->findChild<QLabel*>("qt_msgbox_label")) shown = label->text();
        box->close();
      }
    });
    QVERIFY(!w.buildReport());
    QCOMPARE(shown, QString::fromUtf8(kDepreciationDateMissing));
    // A refused build leaves ReportReady false and puts the focus on the date edit.
    QVERIFY(!w.ReportReady);
    QCOMPARE(w.focusWidget(), w.findChild<QDateEdit*>("DeAmortismanTarihi"));
  }

  void eachListShowsItsColumnsAndKey() {
    struct Case {
      std::unique_ptr<TfrmPrvAmortismanBase> window;
      int columns;
      std::string key;
    };
    // Each window is listed with its column count and report key, and the last column of each grid
    // is expected to be hidden.
    Case cases[] = {{std::make_unique<TfrmPrvAmortismanListesi>(session_), 18, "AMORT00117"},
                    {std::make_unique<TfrmPrvAmortisman1Listesi>(session_), 14, "AMORT00113"},
                    {std::make_unique<TfrmPrvMaliyet>(session_), 12, "MALIYET00111"}};
    for (Case& c : cases) {
      // Each window builds through its own criteria window and then shows the prepared result in
      // its grid.
      setDate(*c.window->criteriaWindow(), 2023);
      QVERIFY(c.window->criteriaWindow()->buildReport());
      c.window->showReport(c.window->prepared());
      QCOMPARE(c.window->grid()->model()->columnCount(), c.columns);
      QVERIFY(c.window->grid()->isColumnHidden(c.columns - 1));
      QCOMPARE(c.window->report()->reportKey, c.key);
    }
    // Only the first case, the revalued list, is shown and saved together with its criteria
    // window.
    TfrmPrvAmortismanBase& revalued = *cases[0].window;
    revalued.resize(1300, 520);
    revalued.show();
    QVERIFY(QTest::qWaitForWindowExposed(&revalued));
    orv::test::screenshot(revalued, "orv-depreciation-preview");
    orv::test::screenshot(*revalued.criteriaWindow(), "orv-depreciation-criteria");
  }

  void summaryAndGroupingReachTheBuild() {
    TfrmRapAmortisman1Listesi plain(session_);
    setDate(plain, 2023);
    // With ChOzet checked the heading is a summary, and the first row's second column is the
    // department code ADM.
    plain.findChild<QCheckBox*>("ChOzet")->setChecked(true);
    QVERIFY(plain.buildReport());
    QVERIFY(plain.heading().summary);
    QCOMPARE(plain.table()->row(0).text(1), std::string("ADM"));
    TfrmRapMaliyet cost(session_);
    // The cost list has no ChOzet box at all. Its grouping comes from CbGrup, whose index 2
    // becomes grouping 2.
    QVERIFY(!cost.findChild<QCheckBox*>("ChOzet"));
    setDate(cost, 2023);
    cost.findChild<QComboBox*>("CbGrup")->setCurrentIndex(2);
    QVERIFY(cost.buildReport());
    QCOMPARE(cost.criteria().grouping, 2);
    bool level2 = false;
    // At grouping 2, some row must carry 001001 in its first column.
    for (const auto& row : cost.table()->rows()) level2 = level2 || row.text(0) == "001001";
    QVERIFY(level2);
  }

  void revaluedListPdfPageLooksRight() {
    TfrmPrvAmortismanListesi w(session_);
    setDate(*w.criteriaWindow(), 2023);
    QVERIFY(w.criteriaWindow()->buildReport());
    const QString pdf = QDir::tempPath() + "/orv-depreciation-revalued.pdf";
    // The written PDF must be larger than 1000 bytes.
    QVERIFY(writeReportPdf(w.prepared(), printGraphicSettings(session_.values), pdf).ok());
    QVERIFY(QFileInfo(pdf).size() > 1000);
    // The first page as the page preview draws it, at 100 dots per inch, for a look.
    const GraphicSettings settings = printGraphicSettings(session_.values);
    // The page is laid out again with the PDF printer's geometry and a QtMeasurer, as the page
    // preview draws it.
    const auto geometry = pageGeometry(pdfPrinter(settings), settings, w.prepared().landscape);
    QVERIFY(static_cast<bool>(geometry));
    QtMeasurer measurer;
    const GraphicDocument document = graphicDocument(w.prepared(), *geometry, measurer);
    // The image size is the page size in printer dots scaled to 100 dots per inch with integer
    // division: a page 3508 dots wide at resX 300 gives 3508*100/300 = 1169 pixels.
    QImage image(geometry->pageWidth * 100 / geometry->resX, geometry->pageHeight * 100 / geometry->resY,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Only the first page is replayed onto the white image, at 100 by 100 dots per inch.
    replayPage(painter, document.page(0), *geometry, 100, 100);
    painter.end();
    QVERIFY(image.save(QDir::tempPath() + "/orv-depreciation-page1.png"));
  }
};

QTEST_MAIN(TestPrvAmortismanListesi)
#include "untPrvAmortismanListesi_test.moc"
