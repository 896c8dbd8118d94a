// The card selection: criteria to SQL fragments with bound values.
#include "assets/card_selection.h"

#include <algorithm>

#include "common/turkish.h"

namespace orv::assets {

// Builds the fragment character by character, putting the prefix in place of each "{col}". With
// prefix "A.", "({col}Bolum = ?)" becomes "(A.Bolum = ?)". Values are appended in call order, so
// the n-th "?" of the whole condition takes the n-th value.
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

// An empty inner condition adds nothing, so no "()" appears. The inner SQL already has its prefix
// applied, and its values go after the ones held here, which keeps the "?" marks and values in the
// same order.
void Condition::addGroup(const Condition& inner) {
  if (inner.empty()) return;
  if (!sql_.empty()) sql_ += " AND ";
  sql_ += "(" + inner.sql() + ")";
  values_.insert(values_.end(), inner.values().begin(), inner.values().end());
}

// A query with parameters before its WHERE passes the first free index, so the condition's values
// follow those parameters.
void Condition::bindTo(db::Statement& st, int firstIndex) const {
  for (size_t i = 0; i < values_.size(); ++i)
    db::bindValue(st, firstIndex + static_cast<int>(i), values_[i]);
}

MultiChoice MultiChoice::all(int items) {
  MultiChoice m;
  // A negative count gives an empty list, which values() reads as narrowing nothing.
  m.checked.assign(static_cast<size_t>(std::max(items, 0)), false);
  if (items > 0) m.checked[0] = true;
  return m;
}

// Stored value v goes to item v + 1, and values outside 0..items-2 are dropped. With items 4 and
// values {0, 2}, checked becomes {false, true, false, true}.
MultiChoice MultiChoice::of(const std::vector<int>& values, int items) {
  MultiChoice m;
  m.checked.assign(static_cast<size_t>(std::max(items, 0)), false);
  for (int v : values)
    if (v >= 0 && v + 1 < items) m.checked[static_cast<size_t>(v) + 1] = true;
  return m;
}

std::vector<int> MultiChoice::values() const {
  if (checked.empty() || checked[0]) return {};
  std::vector<int> out;
  for (size_t i = 1; i < checked.size(); ++i)
    if (checked[i]) out.push_back(static_cast<int>(i) - 1);
  // With checked {false, true, true, true}, out is {0, 1, 2} and 3 + 1 == 4, so the result is
  // empty. An unchecked list also ends here, with an empty out.
  if (out.size() + 1 == checked.size()) return {};  // every value: the same as "Hepsi"
  return out;
}

namespace {

// One form for every range: only the upper side also takes the cards without a value.
template <typename T>
void addRange(Condition& w, const std::string& column, const T& from, const T& to, bool fromSet,
              bool toSet) {
  const std::string c = "{col}" + column;
  if (!fromSet && !toSet) return;
  // Only this branch takes NULL, so the cards without a value count as lying below any upper end.
  // rangeOf("A1") gives equal ends and takes the "=" branch.
  if (!fromSet)
    w.add("(" + c + " <= ? OR " + c + " IS NULL)", {to});
  else if (toSet && from == to)
    w.add("(" + c + " = ?)", {from});
  else if (!toSet)
    w.add("(" + c + " >= ?)", {from});
  else
    w.add("(" + c + " >= ? AND " + c + " <= ?)", {from, to});
}

}  // namespace

void addMultiChoice(Condition& w, const std::string& column, const MultiChoice& choice) {
  const std::vector<int> stored = choice.values();
  if (stored.empty()) return;
  std::vector<db::Value> codes;
  std::string marks;
  for (int v : stored) {
    marks += marks.empty() ? "?" : ",?";
    codes.emplace_back(static_cast<long long>(v));
  }
  // COALESCE makes a NULL match the stored value 0. Choosing the value 1 gives
  // "(COALESCE(A.Hesap_Sekli,0) IN (?))" with 1 bound.
  w.add("(COALESCE({col}" + column + ",0) IN (" + marks + "))", std::move(codes));
}

void addCodeRange(Condition& w, const std::string& column, const CodeRange& r) {
  addRange(w, column, r.from, r.to, !r.from.empty(), !r.to.empty());
}

void addDepartmentRange(Condition& w, const std::string& column, const CodeRange& r) {
  // "01:000" leaves only ">= '01'". "000:000" has equal ends and stays "= '000'". ":000" has
  // neither side set and adds nothing.
  const bool openEnd = r.to == kOpenDepartment && r.from != r.to;
  addRange(w, column, r.from, r.to, !r.from.empty(), !r.to.empty() && !openEnd);
}

void addDateRange(Condition& w, const std::string& column, const DateRange& r) {
  addRange(w, column, r.from, r.to, r.from.serial() > 0, r.to.serial() > 0);
}

void addTextEquals(Condition& w, const std::string& column, const std::string& text) {
  const std::string trimmed = trim(text);
  if (trimmed.empty()) return;
  // Both sides are compared in Turkish upper case, so a match does not depend on the case of the
  // typed or stored text.
  w.add("(TR_UPPER({col}" + column + ") = ?)", {trUpper(trimmed)});
}

void addStatus(Condition& w, const MultiChoice& status, double traceValue) {
  // A list too short to hold "current", or one with "Hepsi" checked, adds nothing. "Current"
  // replaces every other item.
  if (status.checked.size() <= kStatusCurrent || status.checked[kStatusAll]) return;
  const auto on = [&](int item) { return static_cast<bool>(status.checked[static_cast<size_t>(item)]); };
  std::string d, e;
  const auto join = [](std::string& text, const std::string& part) {
    text += text.empty() ? part : " OR " + part;
  };
  if (on(kStatusCurrent)) {
    e = "(COALESCE({col}HurdaDegeri,0) = 0) AND ({col}Sat_Tarih IS NULL OR {col}Sat_Tarih <= '1899-12-30') AND "
        "(COALESCE({col}CikisTipi,0) = 0) AND (COALESCE({col}Transfer_Kod,'') = '')";
  } else {
    if (on(kStatusContinuing))
      join(d, "(COALESCE({col}BirikmisAmortisman,0) < COALESCE({col}Alis_Tutari,0) - ?)");
    if (on(kStatusFinished))
      join(d, "(COALESCE({col}BirikmisAmortisman,0) >= COALESCE({col}Alis_Tutari,0) - ?)");
    if (on(kStatusSold)) join(e, "({col}Sat_Tarih IS NOT NULL AND {col}Sat_Tarih > '1899-12-30')");
    if (on(kStatusScrapped)) join(e, "(COALESCE({col}HurdaDegeri,0) > 0)");
  }
  // These carry the prefix of w so that "{col}" expands the same way. Alternatives within d and
  // within e are ORed, and the two groups are ANDed. If no item is checked, both groups stay empty
  // and nothing is added.
  Condition depreciation(w.prefix()), exitPart(w.prefix()), both(w.prefix());
  const size_t traceMarks = static_cast<size_t>(std::count(d.begin(), d.end(), '?'));
  // Each "?" of d gets its own copy of traceValue. With both "continuing" and "finished" checked
  // there are two marks, so two values are bound.
  if (!d.empty()) depreciation.add("(" + d + ")", std::vector<db::Value>(traceMarks, traceValue));
  if (!e.empty()) exitPart.add("(" + e + ")");
  both.addGroup(depreciation);
  both.addGroup(exitPart);
  w.addGroup(both);
}

void addHeldOn(Condition& w, Date d) {
  // A zero or negative serial means no test. Otherwise each of the three fragments binds the same
  // date.
  if (d.serial() <= 0) return;
  w.add("({col}Sat_Tarih IS NULL OR {col}Sat_Tarih <= '1900-01-01' OR {col}Sat_Tarih >= ?)", {d});
  w.add("({col}Transfer_Tarih IS NULL OR {col}Transfer_Tarih <= '1900-01-01' OR {col}Transfer_Tarih >= ?)", {d});
  w.add("({col}GelenTransferTarihi IS NULL OR {col}GelenTransferTarihi <= '1900-01-01' OR "
        "{col}GelenTransferTarihi <= ?)",
        {d});
}

// The order of these calls fixes the order of the bound values, which bindTo later follows.
void addCardSelection(Condition& w, const CardSelection& s) {
  addMultiChoice(w, "Hesap_Sekli", s.method);
  addMultiChoice(w, "Amortisman_Sekli", s.kind);
  addMultiChoice(w, "Amortisman_Donemi", s.period);
  addStatus(w, s.status, s.traceValue);
  addDepartmentRange(w, "Bolum", s.department);
  addCodeRange(w, "SabitKiymet", s.code);
  for (size_t i = 0; i < s.special.size(); ++i)
    addCodeRange(w, "Ozel" + std::to_string(i + 1), s.special[i]);
  addTextEquals(w, "Zimmet", s.custodian);
  addDateRange(w, "Alis_Tarihi", s.purchase);
  addDateRange(w, "Amortisman_Baslama", s.start);
  addDateRange(w, "SonIslemTarihi", s.lastOperation);
  addHeldOn(w, s.heldOn);
}

// The text is split at the first ':'. "01:000" gives {"01", "000"}, "A:" gives {"A", ""}, and "01"
// without a colon gives {"01", "01"}.
CodeRange rangeOf(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return {trim(text), trim(text)};
  return {trim(text.substr(0, colon)), trim(text.substr(colon + 1))};
}

}  // namespace orv::assets
