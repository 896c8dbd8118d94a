// The card-selection options of the command line.
#include "programs/cli/criteria_reader.h"

#include "common/codes.h"
#include "common/turkish.h"

namespace orv::cli {

// These are the option names that selection() reads. Each command that picks cards appends its own
// names, such as "company" and "date", before calling parseArgs, so that these options are
// accepted next to its own.
const std::vector<std::string> kSelectionOptions = {"department", "code",   "special", "custodian", "method",
                                                    "kind",       "period", "start",   "last"};
const char* const kSelectionUsage =
    "[--department ALT:ÜST] [--code ALT:ÜST] [--special N=ALT:ÜST] [--custodian ZİMMET] [--method 0,1] "
    "[--kind 0,1] [--period 0,1,2] [--start ALT:ÜST] [--last ALT:ÜST]";

// If the option is absent, the range is left as the caller set it, so an unset option keeps the
// default of CardSelection. If it is present, assets::rangeOf splits the text into its two ends.
void CriteriaReader::codes(const char* name, assets::CodeRange& range) {
  if (args_.has(name)) range = assets::rangeOf(args_.option(name));
}

void CriteriaReader::assetCodes(const char* name, assets::CodeRange& range) {
  if (!args_.has(name)) return;
  const assets::CodeRange typed = assets::rangeOf(args_.option(name));
  // Each end is passed through stripCode with separator 0 here, because the company's
  // account-group separator is not known until the session is open. completeSelection strips each
  // end again with that separator.
  range = {stripCode(typed.from, 0), stripCode(typed.to, 0)};
}

void CriteriaReader::dates(const char* name, assets::DateRange& range) {
  if (!args_.has(name)) return;
  const assets::CodeRange typed = assets::rangeOf(args_.option(name));
  // The "ALT:ÜST" text is split by the same rangeOf used for codes. Each side is then parsed by
  // date(), so an empty side becomes the zero Date instead of an error.
  range = {date(name, typed.from), date(name, typed.to)};
}

void CriteriaReader::choices(const char* name, int count, assets::MultiChoice& out) {
  if (!args_.has(name)) return;
  std::vector<int> values;
  for (const std::string& item : split(args_.option(name), ',')) {
    const std::string v = trim(item);
    // Only one digit from '0' to count-1 is accepted. With count 3, "0, 2" gives {0, 2}, while "3"
    // or "10" calls fail. The loop carries on after a bad item, and out is still assigned the
    // valid values, so callers must check error().
    if (v.size() != 1 || v[0] < '0' || v[0] >= '0' + count)
      fail(std::string("--") + name + " için geçersiz seçim: " + item);
    else
      values.push_back(v[0] - '0');
  }
  out = assets::MultiChoice::of(values, count + 1);
}

void CriteriaReader::specials(std::array<assets::CodeRange, 4>& out) {
  // Every parsed option entry named "special" is handled in order. A later entry for the same N
  // overwrites the earlier one.
  for (const auto& [name, value] : args_.options) {
    if (name != "special") continue;
    // N is the first character read as a digit, but only when the second character is '='. For
    // example, "2=10:20" gives n = 2, so rangeOf("10:20") goes into out[1]. Any other shape gives
    // 0 and is rejected.
    const int n = value.size() >= 2 && value[1] == '=' ? value[0] - '0' : 0;
    if (n < 1 || n > 4)
      fail("--special N=ALT:ÜST biçiminde verilmelidir (N 1..4): " + value);
    else
      out[static_cast<size_t>(n - 1)] = assets::rangeOf(value.substr(2));
  }
}

// All the options are read even after one fails. Because fail keeps only the first message, the
// user sees the first bad option in this order.
void CriteriaReader::selection(assets::CardSelection& out) {
  codes("department", out.department);
  assetCodes("code", out.code);
  specials(out.special);
  if (args_.has("custodian")) out.custodian = args_.option("custodian");
  choices("method", 2, out.method);
  choices("kind", 2, out.kind);
  choices("period", 3, out.period);
  dates("start", out.start);
  dates("last", out.lastOperation);
}

Date CriteriaReader::date(const char* name, const std::string& text) {
  const std::string t = trim(text);
  // Text that is empty after trimming is the zero date and records no error. This is how an open
  // side of "--start :2020-12-31" works.
  if (t.empty()) return Date();
  const auto d = Date::parse(t);
  if (!d) fail(std::string("--") + name + " için geçersiz tarih: " + text);
  // A date that does not parse records the error and still returns the zero date, so reading can
  // continue to the next option.
  return d.value_or(Date());
}

void completeSelection(assets::CardSelection& selection, const Session& session) {
  const char sep = session.values.accountGroupSeparator;
  // Call this only after the company session is open, because both the separator and the trace
  // value come from session.values.
  selection.code = {stripCode(selection.code.from, sep), stripCode(selection.code.to, sep)};
  selection.traceValue = session.values.traceValue;
}

}  // namespace orv::cli
