// The card-selection options of the command line, read into the one criteria type of
// assets/card_selection.h by every command that chooses cards ("ledger run", "voucher
// generate", "voucher cancel", "count add"; "report run" takes the same ranges). A range is
// "ALT:ÜST" with either side empty, or one value for both ends: "--department 01:000" takes
// department 01 and every later one. Each value is checked with a Turkish message for stderr.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "assets/card_selection.h"
#include "programs/cli/session_setup.h"

namespace orv::cli {

// The options `CriteriaReader::selection` reads, for the commands' option lists.
extern const std::vector<std::string> kSelectionOptions;
// Their usage text.
extern const char* const kSelectionUsage;

class CriteriaReader {
 public:
  explicit CriteriaReader(const ParsedArgs& args) : args_(args) {}

  void codes(const char* name, assets::CodeRange& range);
  // Asset codes typed with or without the mask's separators.
  void assetCodes(const char* name, assets::CodeRange& range);
  void dates(const char* name, assets::DateRange& range);
  // "0,2": the stored values, each below `count`.
  void choices(const char* name, int count, assets::MultiChoice& out);
  // Every "--special N=ALT:ÜST" (N 1..4).
  void specials(std::array<assets::CodeRange, 4>& out);
  // --department, --code, --special, --custodian, --method, --kind, --period, --start, --last.
  void selection(assets::CardSelection& out);
  // yyyy-aa-gg (or gg.aa.yyyy); empty text is the zero date.
  Date date(const char* name, const std::string& text);

  const std::string& error() const { return error_; }

 private:
  void fail(std::string text) {
    if (error_.empty()) error_ = std::move(text);
  }
  const ParsedArgs& args_;
  std::string error_;
};

// What the selection takes from the opened company: the asset codes without its account-number
// group separator, and the trace value of the status.
void completeSelection(assets::CardSelection& selection, const Session& session);

}  // namespace orv::cli
