// A report table written out of the program: an .xlsx workbook, an HTML page or an XML
// document. Every format holds the data columns only (the DIGER marker stays behind) and every
// row of the table, page-end and total rows included, in table order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "reports/report_table.h"

namespace orv::reports {

enum class ExportFormat { Xlsx, Html, Xml };

// The format of a file name's extension (.xlsx, .html/.htm, .xml; any case); nullopt for others.
// Only the file part counts: a dot in a folder name is no extension.
std::optional<ExportFormat> exportFormatOf(const std::string& path);

// The file's extension in lower case without the dot; empty when the file part has no dot.
std::string fileExtension(const std::string& path);

// The chosen name, with `extension` (e.g. ".XLSX") added when its file part has no "." at all.
std::string withDefaultExtension(const std::string& chosen, const std::string& extension);
// The name an export dialog's choice is written to: ".XLSX", ".HTML" or ".XML" added likewise.
std::string exportFileName(const std::string& chosen, ExportFormat format);

// Which columns an export writes and how it reports its progress.
struct ExportOptions {
  std::vector<int> columns;           // report columns in written order; empty: every data column
  std::vector<std::string> headers;   // their header texts; empty: the column names
  // Called after each table row with its sheet row and last sheet column (1-based); false stops
  // the export after that row.
  std::function<bool(long long sheetRow, int sheetColumn)> progress;
};

// The number format of amount cells: "#,##0.00" with kuruş, "#,##0" without.
const char* amountNumberFormat(bool kurus1);

// The sheet: row 1 the column names, row 2 empty, table row i in sheet row i + 3. Texts are
// written as texts (a leading "=" stays text), amounts as numbers on the sub-unit with the
// amount format, other numbers as they are, dates as dates (dd.mm.yyyy).
// Written in libxlsxwriter's constant-memory mode, so memory does not grow with the rows.
Status writeXlsx(const ReportTable& table, const std::string& path);
// The same with chosen columns and progress: true when a stop cut the rows short (the rows
// before the stop are in a complete file).
Result<bool> writeXlsx(const ReportTable& table, const std::string& path, const ExportOptions& options);

// A page with one table: a header row of the column names, then every row; text escaped;
// amounts with the company's decimals, other numbers in their plain form, never an exponent.
Status writeHtml(const ReportTable& table, const std::string& path);

// <report><columns><column name kind/>...</columns><row><cell>...</cell>...</row>...</report>,
// UTF-8, kinds text, number, amount or date; amounts with "." and the company's decimals,
// other numbers in their plain form, dates yyyy-mm-dd; an empty cell is <cell/>.
Status writeXml(const ReportTable& table, const std::string& path);

Status exportTable(const ReportTable& table, ExportFormat format, const std::string& path);
// Only the chosen columns, under their headers (the grid's visible columns).
Status exportTable(const ReportTable& table, ExportFormat format, const std::string& path,
                   const ExportOptions& options);

}  // namespace orv::reports
