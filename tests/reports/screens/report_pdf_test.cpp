// The reports' PDF files with the faces Qt draws with: read back, every page holds the texts of
// the drawing in their places; a streamed build writes the same document as a whole table; Qt's
// engine still writes every page; a file that cannot be written is the print error and leaves
// nothing.
#include <QDir>
#include <QFile>
#include <QTest>
#include <cmath>

#include "reports/depreciation_fixture.h"
#include "reports/pdf_reader.h"
#include "render/report_painter.h"

using namespace orv::reports;

namespace {

// The texts of a page as the reader gives them: "x baseline text" per line.
QStringList lines(const orv::test::PdfPage& page) {
  // Each text becomes x, the baseline with six decimals and the text, which is the layout the
  // expected lines use in everyPageHoldsTheTextsOfTheDrawingInPlace, so a page compares as exact
  // strings.
  QStringList out;
  for (const auto& t : page.texts)
    out << QString("%1 %2 %3").arg(t.x).arg(t.baseline, 0, 'f', 6).arg(QString::fromStdString(t.text));
  return out;
}

}  // namespace

// QTest runs init before each test slot, so every test starts from a new temporary data root and
// company.
class TestReportPdf : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<orv::test::TempDataRoot> root_;
  orv::Session session_;
  QString dir_;

  // Builds the revalued depreciation list at kYearEnd2023 with a silent prompter and prepares it
  // over a shared constant table. A given sink is passed to the build, and rows, when given,
  // receives the table's appended row count.
  PreparedReport revaluedList(orv::reports::PageSink* sink = nullptr, size_t* rows = nullptr) {
    orv::SilentPrompter quiet;
    DepreciationListCriteria c;
    c.date = orv::test::kYearEnd2023;
    auto built = buildDepreciationList(*session_.companyDb, DepreciationList::Revalued, c,
                                       DepreciationListSettings::of(session_), quiet, sink);
    // qFatal ends the whole process, so a failed build stops every later test too, not only this
    // one.
    if (!built) qFatal("%s", built.message().c_str());
    if (rows) *rows = built->table.appendedRows();
    return prepareDepreciationList(DepreciationList::Revalued,
                                   std::make_shared<const ReportTable>(std::move(built->table)),
                                   layoutContext(session_), {c.date, 0, false});
  }

 private slots:
  void init() {
    // Points ORVDEMIRBAS_CONFIG at a folder under the temp path before the data root and session
    // are made.
    qputenv("ORVDEMIRBAS_CONFIG", QDir::tempPath().toUtf8() + "/orv-report-pdf-config");
    root_ = std::make_unique<orv::test::TempDataRoot>();
    orv::test::CompanySetup setup;
    setup.title = "ÖRNEK SANAYİ VE TİCARET A.Ş.";
    root_->addCompany("RAPOR", setup);
    session_ = root_->session("RAPOR");
    orv::db::KartRepository cards(*session_.companyDb);
    // On PostgreSQL each fixture card goes through storable before it is inserted; other engines
    // take the cards as they are.
    const bool onServer = session_.companyDb->engine() == orv::db::Engine::PostgreSQL;
    for (const auto& k : orv::test::fixtureCards()) cards.insert(onServer ? orv::test::storable(k) : k);
    session_.codeLists.codes[0] = {"000=", "ADM=İdari İşler", "URT=Üretim"};
    orv::test::addDepreciationData(session_);   // pages of a few lines
    // The PDFs of these tests are written into the parent of the data root.
    dir_ = QString::fromStdString(root_->parent());
  }

  void everyPageHoldsTheTextsOfTheDrawingInPlace() {
    const PdfFaces faces = reportPdfFaces();
    QVERIFY2(faces.regular, "the report font is a TrueType face here");
    const PreparedReport report = revaluedList();
    const QString path = dir_ + "/liste.pdf";
    const GraphicSettings settings = printGraphicSettings(session_.values);
    QVERIFY(writeReportPdf(report, settings, path).isOk());

    const auto pdf = orv::test::readPdf(path.toStdString());
    QCOMPARE(QString::fromStdString(pdf.error), QString());
    // The document title is the report title followed by " DÖKÜMÜ".
    QCOMPARE(pdf.title, report.reportTitle + " DÖKÜMÜ");
    // The expected pages are laid out again with the same printer geometry and a PdfMeasurer over
    // the same faces, so their breaks and positions are the ones the writer used.
    const auto geometry = pageGeometry(pdfPrinter(settings), settings, report.landscape);
    PdfMeasurer measurer(faces);
    const GraphicDocument document = graphicDocument(report, *geometry, measurer);
    // More than two pages are required, so page 1 exists for the repeated-header check at the end.
    QVERIFY(document.pageCount() > 2);
    QCOMPARE(static_cast<int>(pdf.pages.size()), document.pageCount());
    for (int p = 0; p < document.pageCount(); ++p) {
      QStringList expected;
      FontSpec font;
      for (const DrawOp& op : document.page(p)) {
        // A Font op sets the face for the texts after it. Empty texts are left out of the
        // expectation, so the page must hold none for them.
        if (op.kind == DrawOp::Kind::Font) font = op.font;
        if (op.kind != DrawOp::Kind::Text || op.text.empty()) continue;
        const TrueTypeFace& face = faces.face(font);
        // The reader gives baselines while the drawing gives tops, so the face's ascent is scaled
        // from font units to the font's pixel height, rounded to a 1/64 step and added. For ascent
        // 1854, 2048 units per em and height 13: 1854*13/2048 = 11.7685546875, times 64 is
        // 753.1875, which rounds to 753 and divides back to 11.765625.
        const double ascent =
            std::round(face.ascent() * double(fontPixelHeight(font)) / face.unitsPerEm() * 64) / 64;
        expected << QString("%1 %2 %3").arg(op.x).arg(op.y + ascent, 0, 'f', 6).arg(QString::fromStdString(op.text));
      }
      QCOMPARE(lines(pdf.pages[p]), expected);
    }
    // The R0 font resource need only contain the regular face's PostScript name, not equal it.
    QVERIFY(pdf.fontNames.at("R0").find(faces.regular->postScriptName()) != std::string::npos);
    // The first page carries no form objects, while the second must use at least one.
    QCOMPARE(pdf.pages[0].forms, 0);
    QVERIFY2(pdf.pages[1].forms > 0, "the header every page repeats is written once");
  }

  void aStreamedBuildWritesTheDocumentOfTheWholeTable() {
    const PreparedReport whole = revaluedList();
    const GraphicSettings settings = printGraphicSettings(session_.values);
    QVERIFY(writeReportPdf(whole, settings, dir_ + "/whole.pdf").isOk());

    // The sink is opened from the whole report and its settings before the build that feeds it
    // starts.
    auto sink = ReportPdfSink::open(whole, settings, dir_ + "/streamed.pdf");
    QVERIFY(sink.isOk());
    size_t rows = 0;
    // This second build runs with the sink, so its rows pass to the sink as the table fills; rows
    // receives the build's appended row count.
    revaluedList(sink->get(), &rows);
    QVERIFY((*sink)->finish().isOk());
    // The streamed build must append exactly as many rows as the whole report's table holds.
    QCOMPARE(rows, whole.table->rowCount());

    const auto a = orv::test::readPdf((dir_ + "/whole.pdf").toStdString());
    const auto b = orv::test::readPdf((dir_ + "/streamed.pdf").toStdString());
    QCOMPARE(b.pages.size(), a.pages.size());
    // The two files must give the same page count and, page by page, the same text lines.
    for (size_t p = 0; p < a.pages.size(); ++p) QCOMPARE(lines(b.pages[p]), lines(a.pages[p]));
  }

  void qtsEngineStillWritesEveryPageWhereOursCannot() {
    const PreparedReport report = revaluedList();
    const GraphicSettings settings = printGraphicSettings(session_.values);
    const QString path = dir_ + "/qt.pdf";
    auto sink = ReportPdfSink::open(report, settings, path, ReportPdfSink::Engine::Qt);
    QVERIFY(sink.isOk());
    // The Qt engine draws on the calling thread.
    QVERIFY(!(*sink)->drawsOffThread());
    (*sink)->pages(report.table);
    QVERIFY((*sink)->finish().isOk());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    // Counting "/Type /Page\n" with its newline leaves out "/Type /Pages", so only page objects
    // are counted, and that count must match the sink's page count.
    QCOMPARE(static_cast<int>(bytes.count("/Type /Page\n")), (*sink)->pageCount());
    QVERIFY((*sink)->pageCount() > 2);
  }

  void aFileThatCannotBeWrittenIsThePrintErrorAndLeavesNothing() {
    const PreparedReport report = revaluedList();
    // Nothing in this test makes the yok folder, so the path cannot be opened for writing.
    const QString path = dir_ + "/yok/liste.pdf";
    const orv::Status s = writeReportPdf(report, printGraphicSettings(session_.values), path);
    // The failed write returns the print error text as its status message, and no file is left at
    // the path.
    QCOMPARE(QString::fromStdString(s.message()), QString::fromUtf8(kPrintErrorText));
    QVERIFY(!QFile::exists(path));
  }
};

QTEST_MAIN(TestReportPdf)
#include "report_pdf_test.moc"
