// Which cards a list report, a voucher run, a bulk depreciation run or an inventory count takes:
// one criteria type (CardSelection) and one condition builder, so that the same criteria choose
// the same cards everywhere. The SQL text holds only column names and fixed pieces; every value
// of the criteria is bound as a parameter.
//
// Rules shared by every range:
// - an empty side is open; the same value on both sides is one value;
// - with only the upper side set, cards without a value (NULL) are taken too;
// - in the department range an upper end "000" (the code list's empty choice "000=") is open,
//   so "01:000" takes department 01 and every later one. The special codes keep "000" as a
//   code: "A1:000" takes nothing.
// A missing value of an older row (NULL) counts as the blank text or zero it stands for.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/date.h"
#include "data/rows.h"

namespace orv::assets {

// The WHERE condition of a query: fragments joined with " AND ". In a fragment "?" takes the
// next value and "{col}" stands for the prefix of the card's columns ("A." where a query joins
// Kart as A).
class Condition {
 public:
  explicit Condition(std::string prefix = {}) : prefix_(std::move(prefix)) {}

  void add(const std::string& fragment, std::vector<db::Value> values = {});
  // Adds a whole condition as one parenthesised fragment (nothing when it is empty).
  void addGroup(const Condition& inner);

  bool empty() const { return sql_.empty(); }
  const std::string& sql() const { return sql_; }  // without "WHERE "
  const std::vector<db::Value>& values() const { return values_; }
  std::string whereClause() const { return sql_.empty() ? std::string() : "WHERE " + sql_ + " "; }
  void bindTo(db::Statement& st, int firstIndex = 1) const;
  const std::string& prefix() const { return prefix_; }

 private:
  std::string prefix_;
  std::string sql_;
  std::vector<db::Value> values_;
};

// A range of codes (stored codes: asset codes without the mask's separators).
struct CodeRange {
  std::string from, to;
  bool set() const { return !from.empty() || !to.empty(); }
};

// A range of dates; a side counts as set when its day number is above zero.
struct DateRange {
  Date from, to;
};

// A check list whose item 0 is "Hepsi" and item i (i >= 1) stands for the stored value i - 1.
struct MultiChoice {
  std::vector<bool> checked;  // one per item, "Hepsi" first
  static MultiChoice all(int items);  // only "Hepsi" checked
  // The list of `items` items with the given stored values checked.
  static MultiChoice of(const std::vector<int>& values, int items);
  // The stored values the list narrows to; empty when it narrows nothing: "Hepsi" checked,
  // every value checked, or none.
  std::vector<int> values() const;
};

// Items of the status list.
enum CardStatusItem {
  kStatusAll = 0, kStatusContinuing, kStatusFinished, kStatusSold, kStatusScrapped, kStatusCurrent
};

// The department code that stands for "no upper bound" as the end of a department range.
inline constexpr const char* kOpenDepartment = "000";

struct CardSelection {
  MultiChoice method = MultiChoice::all(3);  // Hesap_Sekli: normal, accelerated
  MultiChoice kind = MultiChoice::all(3);    // Amortisman_Sekli: normal, pro-rata
  MultiChoice period = MultiChoice::all(4);  // Amortisman_Donemi: yearly, quarterly, monthly
  // CardStatusItem: the depreciation state (continuing, finished) and the exit state (sold,
  // scrapped), both when chosen; "current" (in use, not scrapped, sold or transferred)
  // replaces them.
  MultiChoice status = MultiChoice::all(6);
  double traceValue = 1;  // "Amortisman Hesabında Kullanılacak İz Değeri": what "finished" leaves
  CodeRange department;   // Bolum; an upper end "000" is open
  CodeRange code;         // SabitKiymet
  std::array<CodeRange, 4> special;  // Ozel1 .. Ozel4
  std::string custodian;  // Zimmet, equal in Turkish upper case to the trimmed text; blank: any
  DateRange purchase;       // Alis_Tarihi
  DateRange start;          // Amortisman_Baslama
  DateRange lastOperation;  // SonIslemTarihi
  // Held on this date: not sold nor transferred out before it, not received by transfer after
  // it (a date up to 01.01.1900 counts as none). The zero date: no test.
  Date heldOn;
};

// The whole selection over the card columns of `w` (its prefix).
void addCardSelection(Condition& w, const CardSelection& selection);

// The pieces, for the criteria of one report that are not card selection.
// "(COALESCE(col,0) IN (...))" unless the list narrows nothing.
void addMultiChoice(Condition& w, const std::string& column, const MultiChoice& choice);
void addCodeRange(Condition& w, const std::string& column, const CodeRange& range);
// A code range whose upper end "000" is open.
void addDepartmentRange(Condition& w, const std::string& column, const CodeRange& range);
void addDateRange(Condition& w, const std::string& column, const DateRange& range);
// "(TR_UPPER(col) = ?)" with the trimmed text in Turkish upper case; nothing for blank text.
void addTextEquals(Condition& w, const std::string& column, const std::string& text);
void addStatus(Condition& w, const MultiChoice& status, double traceValue);
void addHeldOn(Condition& w, Date date);

// A range as the command line and the text criteria take it: "FROM:TO" with either side
// empty ("01:000", "A:", ":B"), or one value for both ends ("01"); sides trimmed.
CodeRange rangeOf(const std::string& text);

}  // namespace orv::assets
