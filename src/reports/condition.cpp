// Criteria to SQL fragments with bound values. A missing value of an older row (NULL) counts
// as the blank text or zero it stands for.
#include "reports/condition.h"

#include "common/turkish.h"

namespace orv::reports {

void Condition::add(const std::string& fragment, std::vector<db::Value> values) {
  std::string text;
  for (size_t i = 0; i < fragment.size();) {
    if (fragment.compare(i, 5, "{col}") == 0) {
      text += prefix_;
      i += 5;
    } else {
      text += fragment[i++];
    }
  }
  if (!sql_.empty()) sql_ += " AND ";
  sql_ += text;
  for (auto& v : values) values_.push_back(std::move(v));
}

void Condition::addGroup(const Condition& inner) {
  if (inner.empty()) return;
  if (!sql_.empty()) sql_ += " AND ";
  sql_ += "(" + inner.sql() + ")";
  values_.insert(values_.end(), inner.values().begin(), inner.values().end());
}

void Condition::bindTo(db::Statement& st, int firstIndex) const {
  for (size_t i = 0; i < values_.size(); ++i)
    db::bindValue(st, firstIndex + static_cast<int>(i), values_[i]);
}

MultiChoice MultiChoice::all(int items) {
  MultiChoice m;
  m.checked.assign(items, false);
  if (items > 0) m.checked[0] = true;
  return m;
}

void addMultiChoice(Condition& w, const std::string& column, const MultiChoice& choice) {
  if (choice.checked.empty() || choice.checked[0]) return;
  std::vector<db::Value> codes;
  for (size_t i = 1; i < choice.checked.size(); ++i)
    if (choice.checked[i]) codes.emplace_back(static_cast<long long>(i - 1));
  if (codes.empty() || codes.size() == choice.checked.size() - 1) return;
  std::string marks;
  for (size_t i = 0; i < codes.size(); ++i) marks += i ? ",?" : "?";
  w.add("(COALESCE({col}" + column + ",0) IN (" + marks + "))", std::move(codes));
}

void addCodeRange(Condition& w, const std::string& column, const CodeRange& r, bool department) {
  const std::string c = "{col}" + column;
  if (!r.from.chosen && !r.to.chosen) return;
  if (!r.from.chosen) {
    w.add("(" + c + " <= ? OR " + c + " IS NULL)", {r.to.code});
  } else if (r.to.chosen && r.from.code == r.to.code) {
    w.add("(" + c + " = ?)", {r.from.code});
  } else if (!r.to.chosen || (department && r.to.firstEntry)) {
    w.add("(" + c + " >= ?)", {r.from.code});
  } else {
    w.add("(" + c + " >= ? AND " + c + " <= ?)", {r.from.code, r.to.code});
  }
}

void addTextRange(Condition& w, const std::string& column, const TextRange& r) {
  const std::string c = "{col}" + column;
  if (r.from.empty() && r.to.empty()) return;
  if (r.from.empty()) w.add("(" + c + " <= ? OR " + c + " IS NULL)", {r.to});
  else if (r.from == r.to) w.add("(" + c + " = ?)", {r.from});
  else if (r.to.empty()) w.add("(" + c + " >= ?)", {r.from});
  else w.add("(" + c + " >= ? AND " + c + " <= ?)", {r.from, r.to});
}

void addDateRange(Condition& w, const std::string& column, const DateRange& r) {
  const std::string c = "{col}" + column;
  const bool fromSet = r.from.serial() > 0, toSet = r.to.serial() > 0;
  if (!fromSet && !toSet) return;
  if (!fromSet) w.add("(" + c + " <= ? OR " + c + " IS NULL)", {r.to});
  else if (r.to == r.from) w.add("(" + c + " = ?)", {r.from});
  else if (!toSet) w.add("(" + c + " >= ?)", {r.from});
  else w.add("(" + c + " >= ? AND " + c + " <= ?)", {r.from, r.to});
}

void addTextEquals(Condition& w, const std::string& column, const std::string& text) {
  const std::string trimmed = trim(text);
  if (trimmed.empty()) return;
  w.add("(TR_UPPER({col}" + column + ") = ?)", {trUpper(trimmed)});
}

void addYearRange(Condition& w, const std::string& column, const YearRange& r) {
  const std::string c = "{col}" + column;
  const bool fromSet = r.from >= 1, toSet = r.to >= 1;
  const long long from = r.from, to = r.to;
  if (!fromSet && !toSet) return;
  if (!fromSet) w.add("(" + c + " <= ? OR " + c + " IS NULL)", {to});
  else if (r.from == r.to) w.add("(" + c + " = ?)", {from});
  else if (!toSet) w.add("(" + c + " >= ?)", {from});
  else w.add("(" + c + " >= ? AND " + c + " <= ?)", {from, to});
}

}  // namespace orv::reports
