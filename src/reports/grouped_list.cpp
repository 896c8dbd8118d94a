// Grouped list tables and the shared query loop of the list reports.
#include "reports/grouped_list.h"

#include <algorithm>

#include "common/turkish.h"

namespace orv::reports {

// The names are indexed by the grouping kind, so their order must stay "Normal", first level,
// second level; the array is built once, on the first call.
const std::array<std::string, kGroupingKinds>& groupingNames() {
  static const std::array<std::string, kGroupingKinds> names = {"Normal", "1.Düzey Gruplama",
                                                                "2.Düzey Gruplama"};
  return names;
}

namespace {

// Characters before the first "." of the mask part; the whole part when it has none.
size_t partLength(const std::string& mask) {
  // Returns npos, not the part's length, when the mask has no "."; keysOf reads npos as "take the
  // whole stored code". For "999.999" the result is 3, for "999999" it is npos.
  const size_t dot = mask.find('.');
  return dot == std::string::npos ? std::string::npos : dot;
}

}  // namespace

// For "999.999.999" level1Length is 3 and the rest "999.999" gives level2Length 3, so keysOf cuts
// the stored code at 3 and at 3 + 3 = 6 characters. A mask with no "." leaves both at npos and
// every code key is the whole code.
Grouping Grouping::of(int kind, const std::string& mask, const Session& session) {
  Grouping g;
  g.kind = kind;
  g.level1Length = partLength(mask);
  if (g.level1Length != std::string::npos && g.level1Length + 1 <= mask.size())
    g.level2Length = partLength(mask.substr(g.level1Length + 1));
  else
    g.level2Length = std::string::npos;
  // The three maps follow level order (department, first level, second level), since close() looks
  // up descriptions[level] to name the "4" row.
  g.descriptions = {codeDescriptions(session.codeLists.codes[0]), codeDescriptions(session.codeLists.codes[6]),
                    codeDescriptions(session.codeLists.codes[7])};
  return g;
}

// levels_ is one plus the kind clamped to 0..2, so an out-of-range kind still gives one to three
// levels; each level's totals start as one zero per summed column, the same size as grand_.
GroupedTableBuilder::GroupedTableBuilder(std::vector<ReportColumn> columns, std::vector<int> summed,
                                         int landscapeRows, Grouping grouping)
    : table_(std::move(columns)), summed_(std::move(summed)), landscapeRows_(landscapeRows),
      grouping_(std::move(grouping)), levels_(1 + std::clamp(grouping_.kind, 0, 2)),
      grand_(summed_.size(), 0.0) {
  for (auto& t : totals_) t.assign(summed_.size(), 0.0);
}

// The cuts are bounded by the code's length, so a short code is its own key: with lengths 3 and 3,
// "1234567" gives "123" and "123456", while "12" gives "12" twice.
std::array<std::string, 3> GroupedTableBuilder::keysOf(const std::string& department,
                                                       const std::string& code) const {
  const size_t l1 = grouping_.level1Length;
  const size_t l2 = grouping_.level2Length;
  const std::string level1 = code.substr(0, std::min(l1, code.size()));
  const std::string level2 = l2 == std::string::npos || l1 == std::string::npos
                                 ? code
                                 : code.substr(0, std::min(l1 + l2, code.size()));
  return {department, level1, level2};
}

// level becomes the first key that differs from the open groups. With open keys (D1, 100, 100200)
// and a row (D1, 100, 100300) only level 2 is closed and reopened; a new department closes and
// reopens every level. Rows must arrive sorted by these keys, or a key seen again later opens a
// second group.
void GroupedTableBuilder::add(ReportRow row, const std::string& department, const std::string& code) {
  const auto keys = keysOf(department, code);
  int level = 0;
  if (opened_) {
    while (level < levels_ && keys[level] == keys_[level]) ++level;
    for (int l = levels_ - 1; l >= level; --l) close(l);
  }
  for (int l = level; l < levels_; ++l) open(l, keys);
  opened_ = true;
  // The amounts go into every level's totals, but only level 0 later feeds grand_, so each amount
  // reaches the grand total once.
  for (size_t i = 0; i < summed_.size(); ++i)
    for (int l = 0; l < levels_; ++l) totals_[l][i] += row.number(summed_[i]);
  appendChecked(std::move(row));
}

// A rule before a new group when the enclosing group (or the report, for a department) has a
// purchase total above zero.
void GroupedTableBuilder::open(int level, const std::array<std::string, 3>& keys) {
  // open runs before the new row's amounts are added. A new department's first subgroup therefore
  // sees a zero department total and gets no rule, and the first department sees an empty grand_
  // and gets none. front() is the purchase amount.
  const double enclosing = level == 0 ? grand_.front() : totals_[level - 1].front();
  if (!summed_.empty() && enclosing > 0) appendChecked(table_.newRow(RowKind::Rule));
  keys_[level] = keys[level];
}

void GroupedTableBuilder::close(int level) {
  // Levels close innermost first, so a department's "4" row follows those of its subgroups.
  appendChecked(table_.newRow(RowKind::Rule));
  ReportRow total = sumsRow(RowKind::GroupTotal, totals_[level]);
  const std::string& key = keys_[level];
  const auto& names = grouping_.descriptions[level];
  const auto found = names.find(key);
  // The key is cut to 5 characters for column 0. Column 2 holds the key, a space and the
  // description, cut to 40; an unknown key keeps the key and the space.
  total.cells[0] = leftChars(key, 5);
  total.cells[2] = leftChars(key + " " + (found == names.end() ? std::string() : found->second), 40);
  if (level == 0)
    for (size_t i = 0; i < grand_.size(); ++i) grand_[i] += totals_[0][i];
  // Clearing here keeps pageCheck's carried sum (grand_ plus level 0) from counting a closed
  // department twice.
  totals_[level].assign(summed_.size(), 0.0);
  appendChecked(std::move(total));
}

void GroupedTableBuilder::appendChecked(ReportRow row) {
  table_.append(std::move(row));
  pageCheck();
}

ReportRow GroupedTableBuilder::sumsRow(RowKind kind, const std::vector<double>& sums) const {
  ReportRow row = table_.newRow(kind);
  for (size_t i = 0; i < summed_.size(); ++i) row.cells[summed_[i]] = sums[i];
  return row;
}

void GroupedTableBuilder::pageCheck() {
  // With landscapeRows 40, line_ starts at 1, so the first page end comes after 42 appended rows;
  // after the reset to 2, each later one comes after 41 more. The page-end row itself is not
  // counted.
  if (++line_ <= landscapeRows_ + 2) return;
  line_ = 2;
  // Only level 0 is added to the completed departments, because the inner levels' amounts are
  // already inside it.
  std::vector<double> carried = grand_;
  for (size_t i = 0; i < carried.size(); ++i) carried[i] += totals_[0][i];
  ReportRow end = sumsRow(RowKind::PageEnd, carried);
  end.cells[1] = std::to_string(page_++);
  table_.append(std::move(end));
}

ReportTable GroupedTableBuilder::finish() {
  if (opened_)
    for (int l = levels_ - 1; l >= 0; --l) close(l);
  opened_ = false;
  // Appended directly, not through appendChecked, so no page end can follow the closing rows.
  table_.append(table_.newRow(RowKind::Separator));
  ReportRow total = sumsRow(RowKind::GrandTotal, grand_);
  total.cells[2] = std::string("Genel Toplam:");
  table_.append(std::move(total));
  return std::move(table_);
}

Result<bool> readReportRows(db::Database& company, const std::string& fromWhere,
                            const std::string& selectList, const std::string& orderBy,
                            const Condition& condition, const std::string& waitText,
                            Prompter& prompter, const std::function<void(const db::Statement&)>& onRow,
                            const std::function<void(long long)>& onCount) {
  try {
    // The count is prepared and bound separately from the main query; its total goes to onCount,
    // where the builders reserve space, and is the progress denominator.
    auto count = company.prepare("SELECT COUNT(*) " + fromWhere);
    condition.bindTo(count);
    const long long total = count.step() ? count.getInt(0) : 0;
    if (onCount) onCount(total);
    auto st = company.prepare("SELECT " + selectList + " " + fromWhere + orderBy);
    condition.bindTo(st);
    long long done = 0;
    while (st.step()) {
      onRow(st);
      ++done;
      // Progress is shown every 64 rows and at the last counted one: 130 rows report at 64, 128
      // and 130. A false answer returns true after that row has already gone to onRow.
      if ((done % 64 == 0 || done == total) &&
          !prompter.progress(waitText, static_cast<int>(done), static_cast<int>(total)))
        return true;
    }
  } catch (const db::DbError&) {
    // A DbError from either prepare or step gives this message; rows already passed to onRow stay
    // with the caller.
    return Result<bool>::error("Sabit Kıymet dosyasından veri alınamıyor");
  }
  // false: every row was read without a stop.
  return false;
}

}  // namespace orv::reports
