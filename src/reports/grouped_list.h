// Shared pieces of the grouped list reports: rows grouped by department and, optionally, by
// the first one or two parts of the asset code, with a "4" total row closing each group, page
// ends carrying the totals so far, and the "6" / "5" closing rows; plus the query loop with its
// progress and stop.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/prompter.h"
#include "common/result.h"
#include "data/database.h"
#include "data/session.h"
#include "reports/condition.h"
#include "reports/grouped_build.h"
#include "reports/report_table.h"

namespace orv::reports {


// "Gruplama Şekli": by department, then also by the first part of the asset code ("1.Düzey"),
// then also by the first two parts ("2.Düzey").
inline constexpr int kGroupingKinds = 3;
const std::array<std::string, kGroupingKinds>& groupingNames();

struct Grouping {
  int kind = 0;                          // 0 .. 2, the item of "Gruplama Şekli"
  size_t level1Length = 0, level2Length = 0;   // characters of the stored code per level
  std::array<Descriptions, 3> descriptions;    // code lists 001, 007, 008
  // The level lengths from the asset-code mask: the part before its first ".", then the next
  // part (a mask without a further "." gives the rest of the code).
  static Grouping of(int kind, const std::string& assetCodeMask, const Session& session);
};

// Builds a grouped table row by row. Each data row is added to the totals of every open group;
// a closing group appends a "3" rule and its "4" total; a department's totals join the grand
// total when it closes and are then cleared, so a page end carries every group once.
class GroupedTableBuilder {
 public:
  GroupedTableBuilder(std::vector<ReportColumn> columns, std::vector<int> summed,
                      int landscapeRows, Grouping grouping);

  ReportRow newRow() const { return table_.newRow(); }
  // Appends a data row of the card with this department and stored asset code.
  void add(ReportRow row, const std::string& department, const std::string& storedCode);
  // Closes the open groups and appends "6" and the "5" grand total. No page check follows the
  // closing rows, so a page end never comes after the grand total.
  ReportTable finish();
  void reserve(long long rows) { table_.reserve(static_cast<size_t>(rows + rows / 4 + 8)); }

 private:
  std::array<std::string, 3> keysOf(const std::string& department, const std::string& code) const;
  void open(int level, const std::array<std::string, 3>& keys);
  void close(int level);
  void appendChecked(ReportRow row);
  ReportRow sumsRow(RowKind kind, const std::vector<double>& sums) const;
  void pageCheck();

  ReportTable table_;
  std::vector<int> summed_;
  int landscapeRows_;
  Grouping grouping_;
  int levels_;
  bool opened_ = false;
  std::array<std::string, 3> keys_;
  std::array<std::vector<double>, 3> totals_;   // per open group level
  std::vector<double> grand_;                   // completed departments
  int page_ = 1, line_ = 1;
};

// Runs the count and the query of a report, calling `onRow` for each row; progress every 64
// rows, a `false` answer stops after the row in hand. Returns whether the user stopped; a
// failed query gives "Sabit Kıymet dosyasından veri alınamıyor".
Result<bool> readReportRows(db::Database& company, const std::string& fromWhere,
                            const std::string& selectList, const std::string& orderBy,
                            const Condition& condition, const std::string& waitText,
                            Prompter& prompter, const std::function<void(const db::Statement&)>& onRow,
                            const std::function<void(long long)>& onCount = {});

}  // namespace orv::reports
