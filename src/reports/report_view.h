// What the preview window and the command line need of a built report: the table, the grid's
// captions and widths, the stored-width key, and the text and graphic layouts with their flags.
// Every report prepares one of these, so the preview and the printing are shared.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/session.h"
#include "reports/graphic_print.h"
#include "reports/report_table.h"
#include "reports/text_print.h"

namespace orv::reports {

// The depreciation method as the lists show it: "Eşit" (0, straight line), "Azal." (1).
std::string methodText(double value);
// A date cell of the prints: "dd/mm/yyyy", empty for no date.
std::string dateText(Date d, const FormatSettings& format);

struct GridColumn {
  std::string caption;
  int width = 0;        // pixels
  bool amount = false;  // right-aligned with the company's amount format
  bool method = false;  // the depreciation method: "Eşit" for 0, "Azal." otherwise (data rows)
};

struct PreparedReport {
  std::shared_ptr<const ReportTable> table;
  std::string reportKey;        // prefix of the stored column widths
  std::string reportTitle;      // spaced capital title of the window and the documents
  std::string pageColumn = "SABITKIYMET";
  int dataColumnCount = 0;      // index of DIGER
  int headerRows = 1;
  std::vector<GridColumn> grid;

  std::shared_ptr<const TextLayout> text;
  std::string indent = "     ";
  int textFlags = kTextHeader;

  bool landscape = true;
  // The graphic layout for a geometry; the measurer must outlive the layout.
  std::function<std::shared_ptr<const GraphicLayout>(const PageGeometry&, TextMeasurer&)> graphic;
};

// Everything the layouts read beyond the table.
struct LayoutContext {
  std::string companyTitle;
  Date today;
  FormatSettings format;
  std::string printAmountPicture;   // grouped amount picture of the text print
  std::string amountFormat;         // the company's main amount format (graphic, grid)
  std::string wideAmountPicture;    // the wide grouped amount picture (graphic amounts)
  PrinterDefinition printer;
  int gapLines = 6;
  int graphicMarginParameter = 0;   // "Grafik Çıktı Sayfa Sol Başlangıç Marjı"
};

// The context of the active company, dated today.
LayoutContext layoutContext(const Session& session);

// The graphic settings of the parameters during a print: the landscape rows raised by 11.
GraphicSettings printGraphicSettings(const SistemDegerleri& values);

// The text print of a prepared report as lines without the indent.
std::vector<std::string> textLines(const PreparedReport& report);
// The graphic document of a prepared report.
GraphicDocument graphicDocument(const PreparedReport& report, const PageGeometry& geometry,
                                TextMeasurer& measurer);

}  // namespace orv::reports
