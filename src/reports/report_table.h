// The report table: the columns a report's build sets up and the rows it appends, each row
// with its row-kind marker (the DIGER column, always last). A table lives in the memory of the
// process that built it, so two users' reports never meet.
#pragma once

#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

#include "common/date.h"

namespace orv::reports {

enum class ColumnKind { Text, Number, Date };

struct ReportColumn {
  std::string name;   // e.g. "SABITKIYMET", "Alis_Tutari"
  ColumnKind kind = ColumnKind::Text;
  int width = 0;      // characters of a text column; 0 for numbers and dates
};

// An empty cell, a text, an amount or a date.
using Cell = std::variant<std::monostate, std::string, double, Date>;

// Row kinds, stored in DIGER.
enum class RowKind : char {
  Data = ' ',         // DIGER empty: one result line
  PageEnd = 'S',      // page number in the page column, carried totals in the summed columns
  Separator = '6',    // before the grand total
  GrandTotal = '5',   // "GENEL TOPLAM :" and the final totals
  Blank = '2',        // an empty line
  Rule = '3',         // a horizontal rule
  GroupTotal = '4',   // the totals of a closed group (department or code level)
};

std::string rowKindText(RowKind kind);  // "" for data rows, else the marker letter

struct ReportRow {
  std::vector<Cell> cells;   // one per data column
  RowKind kind = RowKind::Data;

  const std::string& text(int column) const;   // "" unless a text cell
  double number(int column) const;             // 0 unless a number cell
  Date date(int column) const;                 // zero date unless a date cell
};

class ReportTable {
 public:
  ReportTable() = default;
  explicit ReportTable(std::vector<ReportColumn> columns) : columns_(std::move(columns)) {}

  const std::vector<ReportColumn>& columns() const { return columns_; }
  int dataColumnCount() const { return static_cast<int>(columns_.size()); }  // index of DIGER
  int columnIndex(const std::string& name) const;   // -1 when absent (names without case)

  const std::vector<ReportRow>& rows() const { return rows_; }
  size_t rowCount() const { return rows_.size(); }
  const ReportRow& row(size_t i) const { return rows_[i]; }

  // A row of the table's width, every cell empty, to be filled and appended.
  ReportRow newRow(RowKind kind = RowKind::Data) const;
  void append(ReportRow row);
  void reserve(size_t rows) { rows_.reserve(rows); }

  // Index of the first row after the page-end row of page n-1 (n >= 1); -1 when the report has
  // no such page. Page 1 starts at row 0.
  long long pageStart(int page, int pageColumn) const;
  int pageCount() const;   // page-end rows + 1

 private:
  std::vector<ReportColumn> columns_;
  std::vector<ReportRow> rows_;
};

// The table as CSV (UTF-8): a header of the column names, DIGER last, one record per row;
// numbers with "." and round-trip digits, dates yyyy-mm-dd.
void writeCsv(const ReportTable& table, std::ostream& out);

}  // namespace orv::reports
