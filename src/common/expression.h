// The arithmetic formula evaluator of the helper formulas of printed forms and of the
// calculator's function keys: numbers, names whose values the owner supplies, + - * /, the
// power "$", a leading or repeated minus and parentheses.
//
// Usage: set `formula` (and `onCalculatingExtData` for names), test `isBalanced()`, then
// `calculate()`. Every failure comes back as an error result with a Turkish message, never as
// an exception, a crash or an infinity:
//   - division by zero, a power of zero or of a negative base ("-2$2" is (-2)$2, an error),
//   - an operation whose result is not a finite number,
//   - a formula of more than `kMaxTokens` tokens.
//
// Rules:
//   - Blanks, tabs and line breaks are dropped; "," and "." are both a decimal point.
//   - "$" "(" ")" "*" "+" "-" "/" are operators; every other run of characters is an operand.
//   - An operand that is a number stays; any other operand is a name, replaced at once by the
//     handler's answer (asked once per occurrence, left to right), or by "0" without a handler.
//     An answer "#x" is the negative of x; an answer that is no number counts as 0.
//   - A "-" is a negation when it comes first or follows an operator other than ")"; after an
//     operand (whatever its text) or ")" it subtracts.
//   - Precedence: negation, then "$", then "*" "/", then "+" "-"; all two-operand operators
//     group from the left (2$3$2 = (2$3)$2 = 64); a negation before a power applies to the
//     power's left value, after it to its right value (2$-1 = 0.5).
//   - Negations group from the right ("--3" is 3).
//   - An empty formula is 0. A "(" or ")" without its partner is an operator whose result is 0.
#pragma once

#include "common/result.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

class OrvanResolver {
 public:
  // Most tokens a formula may have.
  static constexpr int kMaxTokens = 100;

  // Gives the value text of a name ("12.5", "#4"); the name is passed as typed, with ","
  // already turned into ".".
  using NameHandler = std::function<std::string(const std::string& name)>;

  std::string formula;
  NameHandler onCalculatingExtData;

  // As many "(" as ")" in the formula (counts only, not their order).
  bool isBalanced() const;

  // The value of the formula, or the Turkish reason it has none.
  Result<double> calculate() const;
};

// The plain conversion of a number text: optional blanks around, an optional sign, digits with
// "." as decimal point and an optional exponent; the whole text must convert to a finite value.
std::optional<double> numberOfFormulaText(std::string_view text);

}  // namespace orv
