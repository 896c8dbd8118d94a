// Replay of drawing operations with QPainter, and the PDF output.
#include "reports/screens/report_painter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <memory>

namespace orv::reports {

// Sized in pixels rather than points, so the widths QtMeasurer measures match the replayed text on
// any device. The height is never below 1 pixel.
QFont reportFont(const FontSpec& font) {
  QFont f(QStringLiteral("Arial"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(std::max(1, fontPixelHeight(font)));
  f.setBold(font.bold);
  return f;
}

// Measures with exactly the font that reportFont gives the replay, after converting the UTF-8 view
// to QString.
int QtMeasurer::textWidth(std::string_view utf8, const FontSpec& font) {
  const QFontMetrics metrics(reportFont(font));
  return metrics.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())));
}

void replayPage(QPainter& painter, const Page& page, const PageGeometry& g, double deviceDpiX,
                double deviceDpiY) {
  painter.save();
  // Positions are in document dots at g.resX by g.resY per inch. For example, a 300 dpi document
  // replayed on a 1200 dpi PDF is scaled by 4.
  painter.scale(deviceDpiX / g.resX, deviceDpiY / g.resY);
  // The pen width follows the document resolution through integer division: 1 dot below 300 dpi, 2
  // dots from 300 to 449 dpi.
  painter.setPen(QPen(Qt::black, std::max(1, g.resX / 150)));
  for (const DrawOp& op : page) {
    switch (op.kind) {
      case DrawOp::Kind::Font: painter.setFont(reportFont(op.font)); break;
      case DrawOp::Kind::Line: painter.drawLine(op.x, op.y, op.x2, op.y2); break;
      case DrawOp::Kind::Rect:
        painter.drawRect(QRect(QPoint(op.rect.left, op.rect.top), QPoint(op.rect.right, op.rect.bottom)));
        break;
      case DrawOp::Kind::Text: {
        // A text op with a default Rect is drawn unclipped. Any other rect clips the text to it,
        // excluding the rect's right and bottom edges.
        const bool clipped = op.rect != Rect{};
        if (clipped) {
          painter.setClipRect(QRect(QPoint(op.rect.left, op.rect.top),
                                    QPoint(op.rect.right - 1, op.rect.bottom - 1)));
        }
        // A huge box aligned top-left draws from (x, y) without wrapping, so only the clip can cut
        // the text.
        painter.drawText(QRect(op.x, op.y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(op.text));
        // Clipping is switched off after each clipped text so the next op is not cut by it.
        if (clipped) painter.setClipping(false);
        break;
      }
    }
  }
  // save and restore undo the scale, pen and font changes, so the caller's painter state is kept.
  painter.restore();
}

std::unique_ptr<QGuiApplication> ensureGuiApplication() {
  // When an application object already exists, nothing is made and nullptr is returned. Otherwise
  // the offscreen platform is chosen unless QT_QPA_PLATFORM is already set.
  if (QCoreApplication::instance()) return nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because QGuiApplication keeps references to argc and argv for its whole lifetime.
  static int argc = 1;
  static char name[] = "orvdemirbas-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

Status writeReportPdf(const PreparedReport& report, const GraphicSettings& settings,
                      const QString& path) {
  // Keeps a temporarily made application alive until the function returns.
  const auto app = ensureGuiApplication();
  const PrinterMetrics printer = pdfPrinter(settings);
  const auto geometry = pageGeometry(printer, settings, report.landscape);
  // Settings that give no geometry end here, before the PDF writer is created.
  if (!geometry) return geometry.status();
  QPdfWriter pdf(path);
  pdf.setResolution(printer.dpiX);
  pdf.setTitle(QString::fromStdString(report.reportTitle + " DÖKÜMÜ"));
  pdf.setCreator(QStringLiteral("OrvDemirbas"));
  // A4 without margins, in the report's orientation.
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                report.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                QMarginsF(0, 0, 0, 0)));
  QtMeasurer measurer;
  const GraphicDocument document = graphicDocument(report, *geometry, measurer);
  QPainter painter;
  if (!painter.begin(&pdf)) return Status::error(kPrintErrorText);
  for (int i = 0; i < document.pageCount(); ++i) {
    // Every page after the first starts with newPage; a failure returns the print error text.
    if (i > 0 && !pdf.newPage()) return Status::error(kPrintErrorText);
    replayPage(painter, document.page(i), *geometry, pdf.logicalDpiX(), pdf.logicalDpiY());
  }
  if (!painter.end()) return Status::error(kPrintErrorText);
  return Status::ok();
}

}  // namespace orv::reports
