// Report table rows and their CSV form.
#include "reports/report_table.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "common/money.h"
#include "common/turkish.h"
#include "data/csv_text.h"

namespace orv::reports {

std::string rowKindText(RowKind kind) {
  // The marker is the enum's own char, e.g. PageEnd gives "S"; a data row gives "" rather than its
  // ' '.
  return kind == RowKind::Data ? std::string() : std::string(1, static_cast<char>(kind));
}

const std::string& ReportRow::text(int column) const {
  static const std::string empty;
  // cells.at throws std::out_of_range for a column past the row's end; a cell of any other type
  // gives the shared empty string.
  const auto* s = std::get_if<std::string>(&cells.at(column));
  return s ? *s : empty;
}

double ReportRow::number(int column) const {
  const auto* d = std::get_if<double>(&cells.at(column));
  return d ? *d : 0.0;
}

Date ReportRow::date(int column) const {
  const auto* d = std::get_if<Date>(&cells.at(column));
  return d ? *d : Date();
}

int ReportTable::columnIndex(const std::string& name) const {
  // Both names go through trUpper, so the match ignores Turkish case; the first matching column
  // wins.
  const std::string wanted = trUpper(name);
  for (size_t i = 0; i < columns_.size(); ++i)
    if (trUpper(columns_[i].name) == wanted) return static_cast<int>(i);
  return -1;
}

bool ReportTable::isAmount(int column) const {
  // The bounds check makes the -1 of an absent column give false.
  return column >= 0 && column < dataColumnCount() &&
         columns_[static_cast<size_t>(column)].kind == ColumnKind::Amount;
}

void ReportTable::roundAmounts(ReportRow& row) const {
  // Only cells that exist in both the row and the columns are looked at, so a short row is never
  // read past its end.
  const size_t n = std::min(row.cells.size(), columns_.size());
  for (size_t i = 0; i < n; ++i)
    if (columns_[i].kind == ColumnKind::Amount)
      if (auto* d = std::get_if<double>(&row.cells[i])) *d = roundMoney(*d, kurus1_);
}

ReportRow ReportTable::newRow(RowKind kind) const {
  ReportRow row;
  row.cells.resize(columns_.size());
  row.kind = kind;
  return row;
}

void ReportTable::append(ReportRow row) {
  // A short row is padded with empty cells and a long one cut to the column count before its
  // amounts are rounded.
  row.cells.resize(columns_.size());
  roundAmounts(row);
  rows_.push_back(std::move(row));
  // The page-end row is handed over with its page, so afterwards rows_ holds only the rows of the
  // next page.
  if (sink_ && rows_.back().kind == RowKind::PageEnd) handOver(false);
}

void ReportTable::endStream() {
  if (sink_) handOver(true);
  // Cleared after the last handover, so rows appended later stay in the table.
  sink_ = nullptr;
}

void ReportTable::handOver(bool last) {
  sink_->page(*this, last);
  handedOver_ += rows_.size();
  rows_.clear();
}

long long ReportTable::pageStart(int page, int pageColumn) const {
  if (page == 1) return 0;
  if (page < 1) return -1;
  // Page n starts after the page-end row carrying n-1 in the page column, e.g. page 3 after the
  // row whose text is "2"; only rows still held are searched.
  const std::string wanted = std::to_string(page - 1);
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].kind == RowKind::PageEnd && rows_[i].text(pageColumn) == wanted)
      return static_cast<long long>(i) + 1;
  return -1;
}

int ReportTable::pageCount() const {
  int pages = 1;
  for (const ReportRow& r : rows_)
    if (r.kind == RowKind::PageEnd) ++pages;
  return pages;
}

void ColumnTotals::add(const ReportRow& row) {
  // Each amount becomes whole sub-units before it is added, so repeated sums carry no
  // floating-point drift.
  for (size_t i = 0; i < columns_.size(); ++i) units_[i] += toSubUnits(row.number(columns_[i]), kurus1_);
}

void ColumnTotals::add(const ColumnTotals& other) {
  // Only columns present in both totals are added, index by index.
  for (size_t i = 0; i < units_.size() && i < other.units_.size(); ++i) units_[i] += other.units_[i];
}

double ColumnTotals::value(size_t i) const { return fromSubUnits(units_[i], kurus1_); }

void ColumnTotals::fill(ReportRow& row) const {
  // cells.at throws when a summed column lies past the row's end.
  for (size_t i = 0; i < columns_.size(); ++i) row.cells.at(static_cast<size_t>(columns_[i])) = value(i);
}

std::string amountText(double value, bool kurus1) {
  return std::isfinite(value) ? moneyText(value, kurus1) : std::string();
}

std::string plainNumberText(double value) {
  if (!std::isfinite(value)) return {};
  // Zero, -0.0 included, gives "0", so "-0" never appears.
  if (value == 0) return "0";
  char buf[400];   // the longest fixed form of a double (about 1e308) fits
  // to_chars in fixed form without a precision writes the shortest digits that read back the same
  // value, never an exponent.
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

namespace {

std::string cellText(const Cell& cell, ColumnKind kind, bool kurus1) {
  if (const auto* s = std::get_if<std::string>(&cell)) return *s;
  if (const auto* d = std::get_if<double>(&cell))
    return kind == ColumnKind::Amount ? amountText(*d, kurus1) : plainNumberText(*d);
  if (const auto* d = std::get_if<Date>(&cell)) return csv::formatDate(*d);
  return {};
}

}  // namespace

void writeCsv(const ReportTable& table, std::ostream& out) {
  writeCsvHeader(table, out);
  writeCsvRows(table, out);
}

void writeCsvHeader(const ReportTable& table, std::ostream& out) {
  std::vector<std::string> fields;
  for (const ReportColumn& c : table.columns()) fields.push_back(c.name);
  // The DIGER field always comes after every data column.
  fields.push_back("DIGER");
  csv::Writer(out, /*excel=*/false).record(fields);
}

void writeCsvRows(const ReportTable& table, std::ostream& out) {
  std::vector<std::string> fields;
  csv::Writer writer(out, /*excel=*/false);
  for (const ReportRow& row : table.rows()) {
    fields.clear();
    for (size_t c = 0; c < row.cells.size(); ++c)
      fields.push_back(cellText(row.cells[c], table.columns()[c].kind, table.kurus1()));
    fields.push_back(rowKindText(row.kind));
    writer.record(fields);
  }
}

void CsvSink::page(const ReportTable& rows, bool) {
  // The header is written only before the first page handed over.
  if (!started_) writeCsvHeader(rows, out_);
  started_ = true;
  writeCsvRows(rows, out_);
}

}  // namespace orv::reports
