// A report table written out of the program: an .xlsx workbook, an HTML page or an XML
// document. Every format holds the data columns only (the DIGER marker stays behind) and every
// row of the table, page-end and total rows included, in table order.
#pragma once

#include <optional>
#include <string>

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

// The sheet: row 1 the column names, row 2 empty, table row i in sheet row i + 3. Texts are
// written as texts (a leading "=" stays text), amounts as numbers, dates as dates (dd.mm.yyyy).
// Written in libxlsxwriter's constant-memory mode, so memory does not grow with the rows.
Status writeXlsx(const ReportTable& table, const std::string& path);

// A page with one table: a header row of the column names, then every row; text escaped.
Status writeHtml(const ReportTable& table, const std::string& path);

// <report><columns><column name kind/>...</columns><row><cell>...</cell>...</row>...</report>,
// UTF-8, amounts with "." and dates yyyy-mm-dd; an empty cell is <cell/>.
Status writeXml(const ReportTable& table, const std::string& path);

Status exportTable(const ReportTable& table, ExportFormat format, const std::string& path);

}  // namespace orv::reports
