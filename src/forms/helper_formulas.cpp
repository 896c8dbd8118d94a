// The "Özel Formül" entries of the helper editor.
#include "forms/helper_formulas.h"

#include <algorithm>
#include <cstdio>

#include "common/turkish.h"

namespace orv::forms {

// Fills the helper limit into the message, so it stays in step with kMaxHelpers.
std::string tooManyHelpersText() {
  char text[128];
  std::snprintf(text, sizeof text, "Bir formda en fazla %d tane formül tanımlanabilir...", kMaxHelpers);
  return text;
}

int addReadDataFormula(std::vector<FrmYard>& helpers, int current, Prompter& prompter) {
  // Names are trimmed before comparing, so a helper named " DATA_OKU " also counts as already
  // present.
  const bool named = std::any_of(helpers.begin(), helpers.end(),
                                 [](const FrmYard& h) { return trim(h.adi) == kReadDataName; });
  // The "add twice" question is asked only when such a helper exists; No to it ends the call
  // before the formula question is asked.
  if (named && prompter.confirm(MessageKind::Confirmation, kReadDataTwiceQuestion) != Answer::Yes) return -1;
  if (prompter.confirm(MessageKind::Confirmation, kReadDataQuestion) != Answer::Yes) return -1;
  const int count = static_cast<int>(helpers.size());
  int row = current;
  // An index outside the list means no helper is current, so a new row is appended; a full list
  // shows the error and changes nothing.
  if (current < 0 || current >= count) {
    if (count >= kMaxHelpers) {
      prompter.message(MessageKind::Error, tooManyHelpersText());
      return -1;
    }
    helpers.push_back({});
    row = count;
  }
  helpers[static_cast<size_t>(row)].adi = kReadDataName;
  return row;
}

}  // namespace orv::forms
