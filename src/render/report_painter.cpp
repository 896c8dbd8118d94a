// Replay of drawing operations with QPainter, and the PDF output.
#include "render/report_painter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRawFont>
#include <memory>

#include "reports/text_print.h"

namespace orv::reports {

// Arial with a sans-serif hint, so a system without Arial still draws a sans face; the pixel
// height is clamped to at least 1, so a zero or negative height still gives a usable font.
QFont reportFont(const FontSpec& font) {
  QFont f(QStringLiteral("Arial"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(std::max(1, fontPixelHeight(font)));
  f.setBold(font.bold);
  return f;
}

// The cache key is the spec's size and bold flag. Widths come out in pixels of the document's
// resolution, because reportFont sizes its fonts in those pixels.
int QtMeasurer::textWidth(std::string_view utf8, const FontSpec& font) {
  // Font metrics are looked up once per font: a long report measures every amount it draws.
  auto found = metrics_.find({font.size, font.bold});
  if (found == metrics_.end()) found = metrics_.emplace(std::make_pair(font.size, font.bold), QFontMetrics(reportFont(font))).first;
  return found->second.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())));
}

void replayPage(QPainter& painter, const Page& page, const PageGeometry& g, double deviceDpiX,
                double deviceDpiY) {
  // Saved here and restored at the end, so the scale, pen, font and clip set during the replay do
  // not reach the caller's painter.
  painter.save();
  // Maps document dots to device dots. For example, a 300-dpi document on a 72-dpi PDF device is
  // scaled by 0.24 on each axis.
  painter.scale(deviceDpiX / g.resX, deviceDpiY / g.resY);
  // The line width grows with the document resolution: 300 dpi gives 2 dots, and anything under
  // 300 gives 1.
  painter.setPen(QPen(Qt::black, std::max(1, g.resX / 150)));
  for (const DrawOp& op : page) {
    switch (op.kind) {
      case DrawOp::Kind::Font: painter.setFont(reportFont(op.font)); break;
      case DrawOp::Kind::Line: painter.drawLine(op.x, op.y, op.x2, op.y2); break;
      case DrawOp::Kind::Rect:
        painter.drawRect(QRect(QPoint(op.rect.left, op.rect.top), QPoint(op.rect.right, op.rect.bottom)));
        break;
      case DrawOp::Kind::Text: {
        // An all-zero rect means the text is not clipped.
        const bool clipped = op.rect != Rect{};
        if (clipped) {
          // A QRect built from two points includes both corners, so taking 1 off keeps op.rect's
          // right and bottom edges outside the clip. Rect operations, by contrast, draw those
          // edges.
          painter.setClipRect(QRect(QPoint(op.rect.left, op.rect.top),
                                    QPoint(op.rect.right - 1, op.rect.bottom - 1)));
        }
        // The huge box keeps Qt from wrapping or cutting the text. Only the top-left corner at
        // op.x, op.y matters.
        painter.drawText(QRect(op.x, op.y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(op.text));
        // Turned off after each clipped text, so the operations that follow draw unclipped.
        if (clipped) painter.setClipping(false);
        break;
      }
    }
  }
  painter.restore();
}

// Returns null when an application already exists. Otherwise it picks the offscreen platform,
// unless QT_QPA_PLATFORM is already set, so no display is needed.
std::unique_ptr<QGuiApplication> ensureGuiApplication() {
  if (QCoreApplication::instance()) return nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because QGuiApplication keeps references to argc and argv for its whole lifetime.
  static int argc = 1;
  static char name[] = "orvdemirbas-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

// ---- PDF ---------------------------------------------------------------------------------------

namespace {

std::shared_ptr<const TrueTypeFace> qtFace(bool bold) {
  // A 12-size font is made only to learn which face Qt resolves for regular or bold. The size does
  // not change the tables that are read.
  const QRawFont raw = QRawFont::fromFont(reportFont({12, bold}));
  if (!raw.isValid()) return nullptr;
  auto face = TrueTypeFace::read([&](const char* tag) {
    const QByteArray table = raw.fontTable(tag);
    return std::string(table.constData(), static_cast<size_t>(table.size()));
  });
  // Null when Qt has no usable raw font or the tables do not read as a TrueType face.
  return face ? std::make_shared<const TrueTypeFace>(std::move(face).value()) : nullptr;
}

}  // namespace

PdfFaces reportPdfFaces() {
  // The faces are read once: the font Qt chooses does not change while the program runs.
  static const PdfFaces faces = [] {
    PdfFaces f{qtFace(false), qtFace(true)};
    // Both faces or neither: an empty result makes ReportPdfSink::open fall back to Qt's engine.
    return f.regular && f.bold ? f : PdfFaces{};
  }();
  return faces;
}

// Where the sink's pages go: our writer, or Qt's engine through a painter.
class PdfPageOutput {
 public:
  virtual ~PdfPageOutput() = default;
  virtual Status add(const Page& page) = 0;
  virtual Status finish() = 0;
};

namespace {

class OwnPdfOutput : public PdfPageOutput {
 public:
  OwnPdfOutput(PdfFaces faces, PdfSetup setup) : writer_(std::move(faces), std::move(setup)) {}
  Status open(const QString& path) { return writer_.open(path.toStdString()); }
  Status add(const Page& page) override { return writer_.addPage(page); }
  Status finish() override { return writer_.finish(); }

 private:
  PdfWriter writer_;
};

class QtPdfOutput : public PdfPageOutput {
 public:
  // A4 with zero margins and the geometry's orientation. The resolution set here is the logical
  // dpi that add() later passes to replayPage.
  QtPdfOutput(const QString& path, const PageGeometry& geometry, const std::string& title, int dpi)
      : pdf_(path), geometry_(geometry) {
    pdf_.setResolution(dpi);
    pdf_.setTitle(QString::fromStdString(title));
    pdf_.setCreator(QStringLiteral("OrvDemirbas"));
    pdf_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                   geometry.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0)));
  }
  // Painting begins here, which is where a failure to create the file shows up.
  Status open() { return painter_.begin(&pdf_) ? Status::ok() : Status::error(kPrintErrorText); }
  Status add(const Page& page) override {
    // The writer starts with one page, so newPage is called before every page except the first.
    if (pages_++ > 0 && !pdf_.newPage()) return Status::error(kPrintErrorText);
    replayPage(painter_, page, geometry_, pdf_.logicalDpiX(), pdf_.logicalDpiY());
    return Status::ok();
  }
  Status finish() override { return painter_.end() ? Status::ok() : Status::error(kPrintErrorText); }

 private:
  QPdfWriter pdf_;
  // Declared after pdf_, so the painter is destroyed before its device.
  QPainter painter_;
  PageGeometry geometry_;
  int pages_ = 0;
};

}  // namespace

ReportPdfSink::~ReportPdfSink() {
  output_.reset();   // before the application it may need
}

Result<std::unique_ptr<ReportPdfSink>> ReportPdfSink::open(const PreparedReport& report,
                                                          const GraphicSettings& settings,
                                                          const QString& path, Engine engine) {
  // Plain new because the constructor is private.
  std::unique_ptr<ReportPdfSink> sink(new ReportPdfSink);
  sink->app_ = ensureGuiApplication();
  const PrinterMetrics printer = pdfPrinter(settings);
  const auto geometry = pageGeometry(printer, settings, report.landscape);
  // A geometry failure returns before any file is created.
  if (!geometry) return geometry.status();
  sink->geometry_ = *geometry;
  const std::string title = report.reportTitle + " DÖKÜMÜ";
  // Engine::Qt yields empty faces and takes the else branch. Testing `regular` alone is enough,
  // since reportPdfFaces returns both faces or neither.
  if (const PdfFaces faces = engine == Engine::Ours ? reportPdfFaces() : PdfFaces{}; faces.regular) {
    const QSizeF points = QPageSize(QPageSize::A4).sizePoints();
    PdfSetup setup;
    // For landscape, the A4 sides in points swap, so the width becomes about 842 and the height
    // about 595.
    setup.pageWidth = report.landscape ? points.height() : points.width();
    setup.pageHeight = report.landscape ? points.width() : points.height();
    setup.resX = geometry->resX;
    setup.resY = geometry->resY;
    setup.title = title;
    auto own = std::make_unique<OwnPdfOutput>(faces, setup);
    if (Status s = own->open(path); !s) return s;
    // The measurer matches the engine that will draw, so the widths the layout is computed from
    // match the glyphs in the file.
    sink->measurer_ = std::make_unique<PdfMeasurer>(faces);
    sink->output_ = std::move(own);
    sink->ownWriter_ = true;
  } else {
    auto qt = std::make_unique<QtPdfOutput>(path, *geometry, title, printer.dpiX);
    if (Status s = qt->open(); !s) return s;
    sink->measurer_ = std::make_unique<QtMeasurer>();
    sink->output_ = std::move(qt);
  }
  // Built only after measurer_ is set, because the layout measures text with it.
  sink->layout_ = report.graphic(sink->geometry_, *sink->measurer_);
  return sink;
}

void ReportPdfSink::add(const Page& page) {
  // After the first failure, later pages are skipped, so status_ keeps that first error.
  if (!status_) return;
  status_ = output_->add(page);
  ++pageNo_;
}

void ReportPdfSink::page(const ReportTable& rows, bool last) {
  // One member page is reused: cleared first, it ends up holding only this call's operations.
  page_.clear();   // the operations of one page at a time, in the same room
  layout_->drawPage(page_, rows, 0, rows.rowCount(), pageNo_, last);
  add(page_);
}

void ReportPdfSink::pages(const std::shared_ptr<const ReportTable>& table) {
  const GraphicDocument document(table, layout_, geometry_);
  // GraphicDocument splits the whole table into pages; the loop stops at the first failing page.
  for (int i = 0; i < document.pageCount() && status_; ++i) add(document.page(i));
}

Status ReportPdfSink::finish() {
  // The output is finished only if every page succeeded; otherwise the earlier error is returned.
  if (status_) status_ = output_->finish();
  return status_;
}

Status writeReportPdf(const PreparedReport& report, const GraphicSettings& settings,
                      const QString& path) {
  // Uses the default Engine::Ours.
  auto sink = ReportPdfSink::open(report, settings, path);
  if (!sink) return sink.status();
  (*sink)->pages(report.table);
  return (*sink)->finish();
}

}  // namespace orv::reports
