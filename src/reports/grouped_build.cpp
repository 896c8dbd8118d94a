// Department and code-level groups of a report table with their rules, totals and page ends.
#include "reports/grouped_build.h"

#include "common/turkish.h"

namespace orv::reports {

// Entries take the form code=description; an entry without "=" is skipped, and descriptions are
// cut to 100 characters.
Descriptions codeDescriptions(const CodeList& list) {
  Descriptions d;
  for (const std::string& entry : list) {
    const size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    d.emplace(entry.substr(0, eq), leftChars(entry.substr(eq + 1), 100));
  }
  return d;
}

// For the mask "12.345.6" and 2 levels the lengths are 2 and 2 + 3 = 5; the part after the last
// dot never makes a level, and an empty part stops the scan early.
std::vector<int> codeLevelLengths(const std::string& mask, int levels) {
  std::vector<int> lengths;
  size_t from = 0;
  while (static_cast<int>(lengths.size()) < levels) {
    const size_t dot = mask.find('.', from);
    if (dot == std::string::npos || dot == from) break;
    // The stored code has no separators: each level adds the mask's digits up to its ".".
    lengths.push_back((lengths.empty() ? 0 : lengths.back()) + static_cast<int>(dot - from));
    from = dot + 1;
  }
  return lengths;
}

const std::vector<std::string>& groupingNames() {
  static const std::vector<std::string> names = {"Normal", "1.Düzey Gruplama", "2.Düzey Gruplama"};
  return names;
}

std::vector<GroupLevel> groupLevels(int grouping, const std::string& mask, const CodeList& departments,
                                    const CodeList& level1, const CodeList& level2) {
  // Level 0 has key length 0, so keyOf keys it by department; each further level takes the next
  // code list in order.
  std::vector<GroupLevel> levels = {{0, codeDescriptions(departments)}};
  const std::vector<int> lengths = codeLevelLengths(mask, grouping);
  const CodeList* lists[2] = {&level1, &level2};
  for (size_t i = 0; i < lengths.size(); ++i) levels.push_back({lengths[i], codeDescriptions(*lists[i])});
  return levels;
}

GroupedBuilder::GroupedBuilder(ReportTable table, GroupedLayout layout, std::vector<GroupLevel> levels,
                               bool summary)
    : table_(std::move(table)), layout_(std::move(layout)), levels_(std::move(levels)),
      summary_(summary), totals_(levels_.size(), ColumnTotals(layout_.summed, table_.kurus1())),
      grand_(layout_.summed, table_.kurus1()) {
  // The totals were sized for every level before this cut; in a summary only the department's
  // totals and the grand total are used.
  if (summary_) levels_.resize(1);   // a summary has one row per department, no code levels
}

std::string GroupedBuilder::keyOf(size_t level, const std::string& department,
                                  const std::string& code) const {
  const int length = levels_[level].keyLength;
  return length <= 0 ? department : leftChars(code, static_cast<size_t>(length));
}

void GroupedBuilder::add(const std::string& department, const std::string& storedCode, ReportRow row) {
  // The first level whose key differs from the open one is found, deeper levels are closed
  // innermost first, then new groups open from there down. With keys D1 and 12 open and a row of
  // D1 code 13..., only level 1 closes and reopens.
  size_t changed = 0;
  while (changed < keys_.size() && keys_[changed] == keyOf(changed, department, storedCode)) ++changed;
  while (keys_.size() > changed) close(keys_.size() - 1);
  for (size_t level = changed; level < levels_.size(); ++level)
    open(level, keyOf(level, department, storedCode));
  table_.roundAmounts(row);
  // The rounded row is added to every level's totals, so level 0 already holds everything beneath
  // it.
  for (auto& totals : totals_) totals.add(row);
  if (summary_) return;
  table_.append(std::move(row));
  pageCheck();
}

ReportTable GroupedBuilder::finish() {
  while (!keys_.empty()) close(keys_.size() - 1);
  table_.append(table_.newRow(RowKind::Separator));
  ReportRow total = totalsRow(RowKind::GrandTotal, grand_);
  total.cells[layout_.nameColumn] = layout_.grandTotalName;
  table_.append(std::move(total));
  return std::move(table_);
}

void GroupedBuilder::open(size_t level, const std::string& key) {
  const ColumnTotals& enclosing = level == 0 ? grand_ : totals_[level - 1];
  // Only a detailed report with summed columns gets a rule, and only when the enclosing totals'
  // units(0) is above zero.
  if (!summary_ && !layout_.summed.empty() && enclosing.units(0) > 0) rule();
  keys_.push_back(key);
  totals_[level].clear();
}

// Group totals go into the grand total once, and are cleared at once: a page end after the
// closing rows carries each group a single time.
void GroupedBuilder::close(size_t level) {
  // The key is copied because keys_ is popped before the function ends.
  const std::string key = keys_[level];
  const auto found = levels_[level].descriptions.find(key);
  const std::string description = found == levels_[level].descriptions.end() ? std::string() : found->second;
  const int nameWidth = table_.columns()[layout_.nameColumn].width;
  ReportRow row;
  if (summary_) {
    // In a summary the department becomes one Data row: its key in the page column and its
    // description cut to the name column's width.
    row = totalsRow(RowKind::Data, totals_[level]);
    row.cells[layout_.pageColumn] = key;
    row.cells[layout_.nameColumn] = leftChars(description, static_cast<size_t>(nameWidth));
  } else {
    rule();
    row = totalsRow(RowKind::GroupTotal, totals_[level]);
    const std::string name = description.empty() ? key : key + " " + description;
    row.cells[layout_.nameColumn] = leftChars(name, static_cast<size_t>(nameWidth));
  }
  row.cells[layout_.keyColumn] = key;
  table_.append(std::move(row));
  // Only level 0 feeds the grand total; deeper totals are already counted within it, so adding
  // them too would count rows twice.
  if (level == 0) grand_.add(totals_[0]);
  totals_[level].clear();
  keys_.pop_back();
  pageCheck();
}

ReportRow GroupedBuilder::totalsRow(RowKind kind, const ColumnTotals& totals) const {
  ReportRow row = table_.newRow(kind);
  totals.fill(row);
  return row;
}

void GroupedBuilder::rule() {
  table_.append(table_.newRow(RowKind::Rule));
  pageCheck();
}

// A page holds "Yatay Sayfada Yazılacak Satır" + 2 lines; the counter restarts at 2. The page
// end carries the completed departments and the open one.
void GroupedBuilder::pageCheck() {
  if (++line_ <= layout_.pageRows + 2) return;
  line_ = 2;
  ColumnTotals carried = grand_;
  // An open department is added to the carried totals, since its totals reach grand_ only when it
  // closes.
  if (!keys_.empty()) carried.add(totals_[0]);
  ReportRow end = totalsRow(RowKind::PageEnd, carried);
  // Each page end is numbered with the current page_ before it advances to the next page.
  end.cells[layout_.pageColumn] = std::to_string(page_++);
  table_.append(std::move(end));
}

}  // namespace orv::reports
