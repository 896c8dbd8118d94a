// Report tables into .xlsx (libxlsxwriter), HTML and XML files.
#include "reports/table_export.h"

#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "common/money.h"
#include "common/turkish.h"

namespace orv::reports {

// The extension is taken from the last dot only when that dot lies after the last slash or
// backslash, then lowered with trLower: "out.v2/report" gives empty, "Report.XLSX" gives "xlsx",
// and a name ending in "." gives empty because the substring past the dot is empty.
std::string fileExtension(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return trLower(path.substr(dot + 1));
}

// The search for "." starts at the file part, so any dot in it keeps the name as chosen: "out"
// becomes "out.XLSX", while "out.csv" and "dir.v2/out.txt" stay; "dir.v2/out" becomes
// "dir.v2/out.XLSX".
std::string withDefaultExtension(const std::string& chosen, const std::string& extension) {
  const size_t slash = chosen.find_last_of("/\\");
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return chosen.find('.', nameStart) == std::string::npos ? chosen + extension : chosen;
}

std::string exportFileName(const std::string& chosen, ExportFormat format) {
  switch (format) {
    case ExportFormat::Xlsx: return withDefaultExtension(chosen, ".XLSX");
    case ExportFormat::Html: return withDefaultExtension(chosen, ".HTML");
    // Xml breaks out so the return after the switch covers it, and any value outside the three
    // cases also gets ".XML".
    case ExportFormat::Xml: break;
  }
  return withDefaultExtension(chosen, ".XML");
}

const char* amountNumberFormat(bool kurus1) { return kurus1 ? "#,##0.00" : "#,##0"; }

// Compared against the lowered extension, so "HTM" and "Htm" both give Html.
std::optional<ExportFormat> exportFormatOf(const std::string& path) {
  const std::string ext = fileExtension(path);
  if (ext == "xlsx") return ExportFormat::Xlsx;
  if (ext == "html" || ext == "htm") return ExportFormat::Html;
  if (ext == "xml") return ExportFormat::Xml;
  return std::nullopt;
}

namespace {

Status writeFailure(const std::string& path) { return Status::error("Dosyaya yazılamadı: " + path); }

// --- xlsx ------------------------------------------------------------------------------------

// Owns the workbook until it is closed. A workbook left open (a cell failed) is closed to free
// it and its incomplete file removed, so no half sheet passes for the report.
class Workbook {
 public:
  // workbook_new_opt returns null when the workbook cannot be created, and callers check get()
  // before writing. Constant-memory mode flushes each row when a later one starts, which is why
  // the sheet is written strictly top to bottom.
  explicit Workbook(const std::string& path) : path_(path) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    book_ = workbook_new_opt(path.c_str(), &options);
  }
  // A live workbook reaches here only when close() was not called, that is when the sheet failed;
  // it is closed to free it, and the file it produced is removed.
  ~Workbook() {
    if (!book_) return;
    if (workbook_close(book_) == LXW_NO_ERROR) std::remove(path_.c_str());
  }
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  lxw_workbook* get() const { return book_; }
  // book_ is cleared whatever the outcome, so the destructor never closes it a second time.
  bool close() {
    const lxw_error err = workbook_close(book_);
    book_ = nullptr;
    return err == LXW_NO_ERROR;
  }

 private:
  std::string path_;
  lxw_workbook* book_ = nullptr;
};

// The cell formats of a sheet: dates, and amounts in the company's decimals.
struct SheetFormats {
  lxw_format* date = nullptr;
  lxw_format* amount = nullptr;
};

// An amount is written as the number shown (on the sub-unit) with the amount format, so the
// sheet sums what the report prints; other numbers are written as they are.
lxw_error writeSheetCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const Cell& cell, ColumnKind kind,
                         bool kurus1, const SheetFormats& formats) {
  // Empty texts, non-finite numbers and null dates write nothing and count as success, leaving the
  // cell blank; text goes through worksheet_write_string, so it is stored as text and not as a
  // formula.
  if (const auto* s = std::get_if<std::string>(&cell))
    return s->empty() ? LXW_NO_ERROR : worksheet_write_string(sheet, row, col, s->c_str(), nullptr);
  if (const auto* d = std::get_if<double>(&cell)) {
    if (!std::isfinite(*d)) return LXW_NO_ERROR;
    if (kind == ColumnKind::Amount) return worksheet_write_number(sheet, row, col, roundMoney(*d, kurus1), formats.amount);
    return worksheet_write_number(sheet, row, col, *d, nullptr);
  }
  if (const auto* d = std::get_if<Date>(&cell)) {
    if (d->isNull()) return LXW_NO_ERROR;
    const YMD ymd = d->ymd();
    // Hours, minutes and seconds are zero, so each date is midnight of its day and shows under the
    // dd.mm.yyyy format.
    lxw_datetime when{ymd.year, ymd.month, ymd.day, 0, 0, 0.0};
    return worksheet_write_datetime(sheet, row, col, &when, formats.date);
  }
  // A cell holding none of the three handled alternatives is left blank.
  return LXW_NO_ERROR;
}

// The columns and headers an export writes.
struct Selection {
  std::vector<int> columns;
  std::vector<std::string> headers;
};

// With no chosen columns every data column is taken in order. Headers missing from options are
// filled from the column names and extra ones are ignored, so there is one header per column:
// columns {4,1} with headers {"A"} give "A" and the name of column 1.
Selection selectionOf(const ReportTable& table, const ExportOptions& options) {
  Selection s;
  s.columns = options.columns;
  if (s.columns.empty())
    for (int c = 0; c < table.dataColumnCount(); ++c) s.columns.push_back(c);
  for (size_t i = 0; i < s.columns.size(); ++i)
    s.headers.push_back(i < options.headers.size() ? options.headers[i]
                                                   : table.columns().at(static_cast<size_t>(s.columns[i])).name);
  return s;
}

enum class SheetResult { Written, Stopped, Failed };

SheetResult writeSheet(lxw_workbook* book, const ReportTable& table, const ExportOptions& options) {
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  // Both formats are created before the null check, so one test covers the sheet and the two
  // formats.
  SheetFormats formats{workbook_add_format(book), workbook_add_format(book)};
  if (!sheet || !formats.date || !formats.amount) return SheetResult::Failed;
  format_set_num_format(formats.date, "dd.mm.yyyy");
  format_set_num_format(formats.amount, amountNumberFormat(table.kurus1()));
  const Selection sel = selectionOf(table, options);
  const int columns = static_cast<int>(sel.columns.size());
  // Headers go to 0-based row 0; row 1 stays empty and data starts at 0-based row 2, the third
  // sheet row.
  for (int c = 0; c < columns; ++c)
    if (worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), sel.headers[c].c_str(), nullptr) != LXW_NO_ERROR)
      return SheetResult::Failed;
  lxw_row_t sheetRow = 2;
  for (const ReportRow& row : table.rows()) {
    for (int c = 0; c < columns; ++c) {
      // c is the position in the selection and column the table index, so a selection {4,1} puts
      // table column 4 in sheet column A.
      const size_t column = static_cast<size_t>(sel.columns[c]);
      if (writeSheetCell(sheet, sheetRow, static_cast<lxw_col_t>(c), row.cells.at(column),
                         table.columns().at(column).kind, table.kurus1(), formats) != LXW_NO_ERROR)
        return SheetResult::Failed;
    }
    ++sheetRow;
    // sheetRow is incremented first, so the callback gets the 1-based sheet row of the row just
    // written: the first table row with four columns gives progress(3, 4). A false return stops
    // after a whole row, and the caller still closes the workbook.
    if (options.progress && !options.progress(static_cast<long long>(sheetRow), columns)) return SheetResult::Stopped;
  }
  return SheetResult::Written;
}

// --- html and xml ----------------------------------------------------------------------------

// Markup-safe text: the five special characters as entities; control characters other than
// tab and line breaks, which XML cannot hold, are left out.
std::string escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // The unsigned cast keeps bytes 0x80 and above, so UTF-8 multi-byte characters pass
        // unchanged.
        if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t' || ch == '\n' || ch == '\r') out += ch;
    }
  }
  return out;
}

std::string dottedDate(Date d) {
  if (d.isNull()) return {};
  const std::string iso = d.iso();
  // The day, month and year fields of yyyy-mm-dd are taken by position and rearranged into
  // dd.mm.yyyy.
  return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4);
}

// The cell's text for a page (dates dd.mm.yyyy) or a document (dates yyyy-mm-dd); amounts
// with the company's decimals, other numbers in their plain form.
std::string cellText(const ReportTable& table, const ReportRow& row, int column, bool isoDates) {
  const Cell& cell = row.cells.at(static_cast<size_t>(column));
  if (const auto* s = std::get_if<std::string>(&cell)) return escaped(*s);
  // A double in a column that table.isAmount marks goes through amountText, any other through
  // plainNumberText.
  if (const auto* d = std::get_if<double>(&cell))
    return table.isAmount(column) ? amountText(*d, table.kurus1()) : plainNumberText(*d);
  if (const auto* d = std::get_if<Date>(&cell)) return isoDates ? d->iso() : dottedDate(*d);
  return {};
}

const char* kindName(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::Amount: return "amount";
    case ColumnKind::Number: return "number";
    case ColumnKind::Date: return "date";
    // Text breaks out to the return after the switch, which also answers any unlisted kind.
    case ColumnKind::Text: break;
  }
  return "text";
}

void html(const ReportTable& table, const Selection& sel, std::ostream& out) {
  out << "<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"></head>\n<body>\n<table border=\"1\">\n<tr>";
  for (const std::string& h : sel.headers) out << "<th>" << escaped(h) << "</th>";
  out << "</tr>\n";
  for (const ReportRow& row : table.rows()) {
    out << "<tr>";
    // Kinds for which isNumeric holds get right-aligned cells.
    for (int c : sel.columns)
      out << (isNumeric(table.columns()[static_cast<size_t>(c)].kind) ? "<td align=\"right\">" : "<td>")
          << cellText(table, row, c, /*isoDates=*/false) << "</td>";
    out << "</tr>\n";
  }
  out << "</table>\n</body>\n</html>\n";
}

void xml(const ReportTable& table, const Selection& sel, std::ostream& out) {
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report>\n<columns>";
  for (size_t i = 0; i < sel.columns.size(); ++i)
    out << "<column name=\"" << escaped(sel.headers[i]) << "\" kind=\""
        << kindName(table.columns()[static_cast<size_t>(sel.columns[i])].kind) << "\"/>";
  out << "</columns>\n";
  for (const ReportRow& row : table.rows()) {
    out << "<row>";
    for (int c : sel.columns) {
      const std::string text = cellText(table, row, c, /*isoDates=*/true);
      // An empty text, such as an empty string cell, becomes a self-closing cell, so every row
      // keeps one cell per column.
      if (text.empty()) out << "<cell/>";
      else out << "<cell>" << text << "</cell>";
    }
    out << "</row>\n";
  }
  out << "</report>\n";
}

template <typename Write>
Status writeTextFile(const std::string& path, Write write) {
  // Binary mode writes the "\n" line ends unchanged on every platform, and trunc replaces an
  // existing file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return writeFailure(path);
  write(out);
  out.close();
  // The stream state is checked after close, so a failure in any write or in the final flush gives
  // the same write failure.
  return out ? Status::ok() : writeFailure(path);
}

}  // namespace

// The path is first opened in append mode, which creates a missing file without cutting an
// existing one; the workbook then rewrites it.
Result<bool> writeXlsx(const ReportTable& table, const std::string& path, const ExportOptions& options) {
  // A file that cannot be opened is refused here, before the library reports it on stderr.
  if (!std::ofstream(path, std::ios::binary | std::ios::app)) return writeFailure(path);
  Workbook book(path);
  if (!book.get()) return writeFailure(path);
  const SheetResult result = writeSheet(book.get(), table, options);
  // A stop still closes the workbook, so the rows before the stop form a complete file; only
  // Failed or a failing close give an error.
  if (result == SheetResult::Failed || !book.close()) return writeFailure(path);
  return result == SheetResult::Stopped;
}

Status writeXlsx(const ReportTable& table, const std::string& path) {
  auto written = writeXlsx(table, path, ExportOptions{});
  // The stop flag is dropped: default options have no progress callback, so no stop can occur.
  return written ? Status::ok() : written.status();
}

Status writeHtml(const ReportTable& table, const std::string& path) {
  return writeTextFile(path, [&](std::ostream& out) { html(table, selectionOf(table, {}), out); });
}

Status writeXml(const ReportTable& table, const std::string& path) {
  return writeTextFile(path, [&](std::ostream& out) { xml(table, selectionOf(table, {}), out); });
}

Status exportTable(const ReportTable& table, ExportFormat format, const std::string& path,
                   const ExportOptions& options) {
  // The selection serves the HTML and XML branches; the xlsx branch passes the options on and
  // writeSheet derives its own selection from them.
  const Selection sel = selectionOf(table, options);
  switch (format) {
    case ExportFormat::Xlsx: {
      auto written = writeXlsx(table, path, options);
      return written ? Status::ok() : written.status();
    }
    case ExportFormat::Html: return writeTextFile(path, [&](std::ostream& out) { html(table, sel, out); });
    case ExportFormat::Xml: break;
  }
  return writeTextFile(path, [&](std::ostream& out) { xml(table, sel, out); });
}

Status exportTable(const ReportTable& table, ExportFormat format, const std::string& path) {
  return exportTable(table, format, path, ExportOptions{});
}

}  // namespace orv::reports
