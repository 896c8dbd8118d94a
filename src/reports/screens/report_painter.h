// Qt replays the drawing operations of a report: on a printer, into a PDF file and on the pages
// of the preview. The positions were computed in the document's own resolution; the painter is
// scaled to the device's.
#pragma once

#include <QFont>
#include <QGuiApplication>
#include <memory>
#include <QPaintDevice>
#include <QPainter>
#include <QString>

#include "common/result.h"
#include "reports/report_view.h"

namespace orv::reports {

// Text widths with the fonts the replay uses; the fonts are sized in pixels of the document,
// so the widths hold on every device.
class QtMeasurer : public TextMeasurer {
 public:
  int textWidth(std::string_view utf8, const FontSpec& font) override;
};

QFont reportFont(const FontSpec& font);

// Fonts need a GUI application; the command line has none, so one is made for a print and
// ends with the returned object (nothing when the program has one).
std::unique_ptr<QGuiApplication> ensureGuiApplication();

// Draws one page; the painter's device has `deviceDpiX` x `deviceDpiY` dots per inch.
void replayPage(QPainter& painter, const Page& page, const PageGeometry& geometry,
                double deviceDpiX, double deviceDpiY);

// The graphic print into a PDF file at the parameter resolutions.
Status writeReportPdf(const PreparedReport& report, const GraphicSettings& settings,
                      const QString& path);

}  // namespace orv::reports
