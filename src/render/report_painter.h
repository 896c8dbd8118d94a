// Qt replays the drawing operations of a report: on a printer, into a PDF file and on the pages
// of the preview. The positions were computed in the document's own resolution; the painter is
// scaled to the device's.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <map>
#include <memory>
#include <QPaintDevice>
#include <QPainter>
#include <QString>

#include "common/result.h"
#include "reports/pdf_writer.h"
#include "reports/report_view.h"

namespace orv::reports {

// Text widths with the fonts the replay uses; the fonts are sized in pixels of the document,
// so the widths hold on every device.
class QtMeasurer : public TextMeasurer {
 public:
  int textWidth(std::string_view utf8, const FontSpec& font) override;

 private:
  std::map<std::pair<int, bool>, QFontMetrics> metrics_;
};

QFont reportFont(const FontSpec& font);

// Fonts need a GUI application; the command line has none, so one is made for a print and
// ends with the returned object (nothing when the program has one).
std::unique_ptr<QGuiApplication> ensureGuiApplication();

// Draws one page; the painter's device has `deviceDpiX` x `deviceDpiY` dots per inch.
void replayPage(QPainter& painter, const Page& page, const PageGeometry& geometry,
                double deviceDpiX, double deviceDpiY);

// The regular and bold faces Qt draws the report font with, as the PDF writer embeds them;
// empty when either has no TrueType outlines (the PDF is then drawn by Qt's own engine).
PdfFaces reportPdfFaces();

class PdfPageOutput;

// The graphic print into a PDF file at the parameter resolutions (A4), page by page: a
// streamed build hands its pages over as it appends them, so the report never sits whole in
// memory. The file is written by our PDF writer with the faces Qt draws with, or by Qt's own
// engine when those are not TrueType faces.
class ReportPdfSink : public PageSink {
 public:
  ~ReportPdfSink() override;
  // Which engine writes the file: ours with the faces Qt draws with, Qt's when those are not
  // TrueType faces; or Qt's in any case.
  enum class Engine { Ours, Qt };
  // Creates the file; the print error when it cannot be created or the page has no room.
  static Result<std::unique_ptr<ReportPdfSink>> open(const PreparedReport& report,
                                                     const GraphicSettings& settings, const QString& path,
                                                     Engine engine = Engine::Ours);
  void page(const ReportTable& rows, bool last) override;
  // Every page of a whole report table.
  void pages(const std::shared_ptr<const ReportTable>& table);
  // Completes the file; the first failure of any page, or of the end.
  Status finish();
  int pageCount() const { return pageNo_ - 1; }
  // Whether the pages may be drawn on another thread than the build's: our writer's pages
  // touch nothing of Qt; Qt's engine paints on the thread that made the application.
  bool drawsOffThread() const { return ownWriter_; }
  const PageGeometry& geometry() const { return geometry_; }

 private:
  ReportPdfSink() = default;
  void add(const Page& page);

  std::unique_ptr<QGuiApplication> app_;
  PageGeometry geometry_;
  std::unique_ptr<TextMeasurer> measurer_;
  std::shared_ptr<const GraphicLayout> layout_;
  std::unique_ptr<PdfPageOutput> output_;
  Page page_;
  Status status_;
  int pageNo_ = 1;
  bool ownWriter_ = false;
};

// The graphic print of a whole report table into a PDF file.
Status writeReportPdf(const PreparedReport& report, const GraphicSettings& settings,
                      const QString& path);

}  // namespace orv::reports
