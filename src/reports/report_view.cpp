// Shared steps over a prepared report.
#include "reports/report_view.h"

#include "common/format.h"

namespace orv::reports {

// Only exactly 1 gives "Azal."; every other value, not only 0, gives "Eşit".
std::string methodText(double value) { return value == 1 ? "Azal." : "Eşit"; }

std::string dateText(Date d, const FormatSettings& format) {
  // A serial of 0 or below counts as no date and prints empty.
  return d.serial() > 0 ? formatDate("dd/mm/yyyy", d, format) : std::string();
}

LayoutContext layoutContext(const Session& session) {
  LayoutContext c;
  c.companyTitle = session.company.title;
  // The date is taken when the context is made, so layouts built later still show that day.
  c.today = Date::today();
  c.format = formatSettings(session.values);
  c.printAmountPicture = session.formats.printGrouped;
  c.amountFormat = session.formats.amount;
  c.wideAmountPicture = session.formats.wideGrouped;
  c.printer = session.printer;
  c.gapLines = session.values.blankLinesBetweenPages;
  c.graphicMarginParameter = session.values.graphicLeftMargin;
  return c;
}

GraphicSettings printGraphicSettings(const SistemDegerleri& v) {
  GraphicSettings s;
  s.portraitRows = v.linesPerPage;
  // The landscape rows are the parameter plus 11, e.g. 40 gives 51.
  s.landscapeRows = v.linesPerLandscapePage + 11;
  s.gapRows = v.blankLinesBetweenPages;
  s.marginParameter = v.graphicLeftMargin;
  s.resolutionX = v.graphicResolutionX;
  s.resolutionY = v.graphicResolutionY;
  return s;
}

std::vector<std::string> textLines(const PreparedReport& report) {
  return textLines(*report.table, *report.text, report.textFlags);
}

GraphicDocument graphicDocument(const PreparedReport& report, const PageGeometry& geometry,
                                TextMeasurer& measurer) {
  // report.graphic must be set: calling an empty std::function throws std::bad_function_call.
  return GraphicDocument(report.table, report.graphic(geometry, measurer), geometry);
}

}  // namespace orv::reports
