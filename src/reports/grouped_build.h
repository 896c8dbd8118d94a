// The grouped build shared by the lists that total by department and, optionally, by the
// leading characters of the asset code: the "3" rule before and after a group, the "4" group
// total, the page check with carried totals, and the closing "6" and "5" rows.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "data/session.h"
#include "reports/report_table.h"

namespace orv::reports {

// Code → description of a code list ("code=description" entries).
using Descriptions = std::unordered_map<std::string, std::string>;
Descriptions codeDescriptions(const CodeList& list);

// A group level: the department (keyLength 0: the department code is the key) or the first
// keyLength characters of the stored asset code; its descriptions name the "4" row.
struct GroupLevel {
  int keyLength = 0;
  Descriptions descriptions;
};

// The key lengths of the code levels of an asset-code mask: the first level ends before the
// mask's first ".", the second before the next one ("999.999.999": 3 and 6). A level the mask
// does not mark (no ".") is left out.
std::vector<int> codeLevelLengths(const std::string& assetCodeMask, int levels);

// "Gruplama Şekli": by department, then also by the first code level ("1.Düzey"), then also by
// the first two ("2.Düzey").
enum GroupingKind { kGroupDepartment = 0, kGroupLevel1, kGroupLevel2 };
inline constexpr int kGroupingKinds = 3;
const std::vector<std::string>& groupingNames();

// The levels of a grouping: the department named from `departments` (code list 001), then the
// code levels of the mask named from `level1` (007) and `level2` (008).
std::vector<GroupLevel> groupLevels(int grouping, const std::string& assetCodeMask, const CodeList& departments,
                                    const CodeList& level1, const CodeList& level2);

struct GroupedLayout {
  std::vector<int> summed;   // the summed columns; the first is the purchase amount
  int pageRows = 40;         // "Yatay Sayfada Yazılacak Satır": a page ends after rows + 2 lines
  int keyColumn = 0;         // BOLUM: the group key of "4" and summary rows
  int pageColumn = 1;        // SABITKIYMET: the page number of "S" rows, the code of summary rows
  int nameColumn = 2;        // ADI
  std::string grandTotalName = "Genel Toplam:";
};

class GroupedBuilder {
 public:
  // `levels` starts with the department. In summary mode rows are only added up, and each
  // department closes with one data row (key, key, description) instead of "3" and "4" rows.
  // Rows are rounded to the table's sub-unit before they are added, and totals are kept in
  // sub-units, so every total is the sum of the rounded amounts above it.
  GroupedBuilder(ReportTable table, GroupedLayout layout, std::vector<GroupLevel> levels, bool summary);

  // A result row of the given department and stored asset code: appended (detail) or added
  // to its department (summary).
  void add(const std::string& department, const std::string& storedCode, ReportRow row);
  // Closes the open groups and appends "6" and "5". No page check follows the grand total:
  // a report never ends with a page end after its last row.
  ReportTable finish();

  const ReportTable& table() const { return table_; }
  ReportRow newRow() const { return table_.newRow(); }
  // Room for the rows of a query of `rows` results and the group and page rows among them;
  // a streamed table holds one page and needs none.
  void reserve(long long rows) {
    if (!table_.streamed()) table_.reserve(static_cast<size_t>(rows + rows / 4 + 8));
  }
  void streamTo(PageSink* sink) { table_.streamTo(sink); }

 private:
  std::string keyOf(size_t level, const std::string& department, const std::string& code) const;
  void open(size_t level, const std::string& key);
  void close(size_t level);
  ReportRow totalsRow(RowKind kind, const ColumnTotals& totals) const;
  void rule();
  void pageCheck();

  ReportTable table_;
  GroupedLayout layout_;
  std::vector<GroupLevel> levels_;
  bool summary_;
  std::vector<std::string> keys_;              // open group keys, outermost first
  std::vector<ColumnTotals> totals_;           // per level
  ColumnTotals grand_;                         // the completed departments
  int page_ = 1, line_ = 1;
};

}  // namespace orv::reports
