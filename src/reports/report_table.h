// The report table: the columns a report's build sets up and the rows it appends, each row
// with its row-kind marker (the DIGER column, always last). A table lives in the memory of the
// process that built it, so two users' reports never meet.
#pragma once

#include <algorithm>
#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

#include "common/date.h"

namespace orv::reports {

// Amount columns hold money, kept to the company's sub-unit; Number columns hold rates, codes
// and years, which keep their own precision.
enum class ColumnKind { Text, Number, Date, Amount };

struct ReportColumn {
  std::string name;   // e.g. "SABITKIYMET", "Alis_Tutari"
  ColumnKind kind = ColumnKind::Text;
  int width = 0;      // characters of a text column; 0 for numbers and dates
};

inline bool isNumeric(ColumnKind kind) { return kind == ColumnKind::Number || kind == ColumnKind::Amount; }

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

class ReportTable;

// Takes a report's rows page by page while the build appends them: each page up to and
// including its page-end row, then the last rows. A streamed build keeps one page in memory.
class PageSink {
 public:
  virtual ~PageSink() = default;
  // `rows` holds the page's rows only (row 0 is its first); `last` for the closing rows.
  virtual void page(const ReportTable& rows, bool last) = 0;
};

// A report's amounts are on the company's sub-unit (kuruş with Kurus1, whole units without):
// every row is rounded as it is appended, so a total summed in sub-units from the rows is the
// sum of the amounts any print or export shows.
class ReportTable {
 public:
  ReportTable() = default;
  explicit ReportTable(std::vector<ReportColumn> columns, bool kurus1 = true)
      : columns_(std::move(columns)), kurus1_(kurus1) {}

  const std::vector<ReportColumn>& columns() const { return columns_; }
  bool kurus1() const { return kurus1_; }
  bool isAmount(int column) const;
  int dataColumnCount() const { return static_cast<int>(columns_.size()); }  // index of DIGER
  int columnIndex(const std::string& name) const;   // -1 when absent (names without case)

  const std::vector<ReportRow>& rows() const { return rows_; }
  size_t rowCount() const { return rows_.size(); }   // the rows held (a streamed page's only)
  // Every row appended, also those already handed to a sink.
  size_t appendedRows() const { return handedOver_ + rows_.size(); }
  const ReportRow& row(size_t i) const { return rows_[i]; }

  // A row of the table's width, every cell empty, to be filled and appended.
  ReportRow newRow(RowKind kind = RowKind::Data) const;
  // The row's amount cells rounded half away from zero to the sub-unit.
  void roundAmounts(ReportRow& row) const;
  void append(ReportRow row);   // rounds its amounts
  void reserve(size_t rows) { rows_.reserve(rows); }

  // From now on each page-end row hands its page to `sink` (nothing: the table keeps every
  // row); endStream() hands over the rows after the last page end.
  void streamTo(PageSink* sink) { sink_ = sink; }
  bool streamed() const { return sink_ != nullptr; }
  void endStream();

  // Index of the first row after the page-end row of page n-1 (n >= 1); -1 when the report has
  // no such page. Page 1 starts at row 0.
  long long pageStart(int page, int pageColumn) const;
  int pageCount() const;   // page-end rows + 1

 private:
  std::vector<ReportColumn> columns_;
  bool kurus1_ = true;
  std::vector<ReportRow> rows_;
  PageSink* sink_ = nullptr;
  size_t handedOver_ = 0;
  void handOver(bool last);
};

// Running totals of a report's summed columns, kept in whole sub-units: a total is exactly
// the sum of the rounded amounts it stands for.
class ColumnTotals {
 public:
  ColumnTotals(std::vector<int> columns, bool kurus1)
      : columns_(std::move(columns)), units_(columns_.size(), 0), kurus1_(kurus1) {}
  void add(const ReportRow& row);   // the row's amounts, already on the sub-unit
  void add(const ColumnTotals& other);
  void clear() { std::fill(units_.begin(), units_.end(), 0); }
  // The amount of the i-th summed column.
  double value(size_t i) const;
  // Writes the totals into the summed columns of `row`.
  void fill(ReportRow& row) const;
  long long units(size_t i) const { return units_[i]; }

 private:
  std::vector<int> columns_;
  std::vector<long long> units_;
  bool kurus1_;
};

// A number of a file for people or programs: never in exponent form, never "-0". Amounts with
// the company's decimals ("1500.00", "1500" without kuruş), other numbers in the shortest plain
// form that reads back the same value ("33.33", "2026"); non-finite values give "".
std::string amountText(double value, bool kurus1);
std::string plainNumberText(double value);

// The table as CSV (UTF-8): a header of the column names, DIGER last, one record per row;
// amounts with the company's decimals, other numbers in their plain form, both with ".",
// dates yyyy-mm-dd.
void writeCsv(const ReportTable& table, std::ostream& out);
void writeCsvHeader(const ReportTable& table, std::ostream& out);
void writeCsvRows(const ReportTable& table, std::ostream& out);

// The CSV of a streamed build: the header, then each page's rows as they come.
class CsvSink : public PageSink {
 public:
  explicit CsvSink(std::ostream& out) : out_(out) {}
  void page(const ReportTable& rows, bool last) override;

 private:
  std::ostream& out_;
  bool started_ = false;
};

}  // namespace orv::reports
