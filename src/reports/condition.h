// The WHERE condition of a report query, built from the criteria: fragments joined with
// " AND ", every value bound as a parameter (never written into the SQL text).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/date.h"
#include "data/rows.h"

namespace orv::reports {

class Condition {
 public:
  // `prefix` goes before every column name ("B." in queries joining Kart as B).
  explicit Condition(std::string prefix = {}) : prefix_(std::move(prefix)) {}

  // Adds a fragment; "?" placeholders take `values` in order; "{col}" becomes prefix + column.
  void add(const std::string& fragment, std::vector<db::Value> values = {});
  // Adds a whole condition as one parenthesised fragment.
  void addGroup(const Condition& inner);

  bool empty() const { return sql_.empty(); }
  const std::string& sql() const { return sql_; }          // without "WHERE "
  const std::vector<db::Value>& values() const { return values_; }
  std::string whereClause() const { return sql_.empty() ? std::string() : "WHERE " + sql_ + " "; }
  void bindTo(db::Statement& st, int firstIndex = 1) const;

  const std::string& prefix() const { return prefix_; }
  std::string column(const std::string& name) const { return prefix_ + name; }

 private:
  std::string prefix_;
  std::string sql_;
  std::vector<db::Value> values_;
};

// A multi-choice list: item 0 is "Hepsi", item i (i >= 1) stands for the code i - 1.
struct MultiChoice {
  std::vector<bool> checked;   // one per item, "Hepsi" first
  static MultiChoice all(int items);   // only "Hepsi" checked
};

// A code picker of a code list: nothing chosen, or an entry of the list. `firstEntry` marks
// the list's first entry (normally the empty choice "000=").
struct CodePick {
  bool chosen = false;
  std::string code;
  bool firstEntry = false;
  static CodePick none() { return {}; }
  static CodePick of(std::string code, bool firstEntry = false) { return {true, std::move(code), firstEntry}; }
};

struct CodeRange {
  CodePick from, to;
};

// Asset code range: codes already stripped of their separators; empty means unset.
struct TextRange {
  std::string from, to;
};

struct DateRange {
  Date from, to;   // a date counts as set when its day number is above zero
};

struct YearRange {
  int from = 0, to = 0;   // a year counts as set when at least 1
};

// "(col IN (?,?))" unless every item, none or "Hepsi" is checked.
void addMultiChoice(Condition& w, const std::string& column, const MultiChoice& choice);
// Department range (`department` true: an unset end or the first entry as end means no upper
// bound) or special-code range (an unset end means no upper bound; the first entry as end
// bounds the range by its code).
void addCodeRange(Condition& w, const std::string& column, const CodeRange& range, bool department);
void addTextRange(Condition& w, const std::string& column, const TextRange& range);
void addDateRange(Condition& w, const std::string& column, const DateRange& range);
// "(TR_UPPER(col) = ?)" with the trimmed text in Turkish upper case; nothing for blank text.
void addTextEquals(Condition& w, const std::string& column, const std::string& text);
void addYearRange(Condition& w, const std::string& column, const YearRange& range);

}  // namespace orv::reports
