// Report table rows and their CSV form.
#include "reports/report_table.h"

#include <ostream>

#include "common/turkish.h"
#include "data/csv_text.h"

namespace orv::reports {

std::string rowKindText(RowKind kind) {
  return kind == RowKind::Data ? std::string() : std::string(1, static_cast<char>(kind));
}

const std::string& ReportRow::text(int column) const {
  static const std::string empty;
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
  const std::string wanted = trUpper(name);
  for (size_t i = 0; i < columns_.size(); ++i)
    if (trUpper(columns_[i].name) == wanted) return static_cast<int>(i);
  return -1;
}

ReportRow ReportTable::newRow(RowKind kind) const {
  ReportRow row;
  row.cells.resize(columns_.size());
  row.kind = kind;
  return row;
}

void ReportTable::append(ReportRow row) {
  row.cells.resize(columns_.size());
  rows_.push_back(std::move(row));
}

long long ReportTable::pageStart(int page, int pageColumn) const {
  if (page == 1) return 0;
  if (page < 1) return -1;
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

namespace {

std::string cellText(const Cell& cell) {
  if (const auto* s = std::get_if<std::string>(&cell)) return *s;
  if (const auto* d = std::get_if<double>(&cell)) return csv::formatNumber(*d);
  if (const auto* d = std::get_if<Date>(&cell)) return csv::formatDate(*d);
  return {};
}

}  // namespace

void writeCsv(const ReportTable& table, std::ostream& out) {
  std::vector<std::string> fields;
  for (const ReportColumn& c : table.columns()) fields.push_back(c.name);
  fields.push_back("DIGER");
  csv::Writer writer(out, /*excel=*/false);
  writer.record(fields);
  for (const ReportRow& row : table.rows()) {
    fields.clear();
    for (const Cell& cell : row.cells) fields.push_back(cellText(cell));
    fields.push_back(rowKindText(row.kind));
    writer.record(fields);
  }
}

}  // namespace orv::reports
