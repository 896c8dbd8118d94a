// Formula evaluation in three passes: tokens (names resolved as they are met), a shunting-yard
// pass to postfix order, and the evaluation of the postfix list on a value stack.
#include "common/expression.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace orv {
namespace {

// These are the messages of the error results that calculate() can return.
const char* const kTooManyTokens = "Formülde 100'den fazla terim var.";
const char* const kDivisionByZero = "Formülde sıfıra bölme var.";
const char* const kBadPowerBase = "Formülde sıfırın ya da negatif bir sayının üssü alınıyor.";
const char* const kNotFinite = "Formülün sonucu hesaplanamayacak kadar büyük.";

enum class TokenKind { Operand, Operator };

// Operand tokens hold text that is already resolved: a number, or the handler's answer for a name.
// Operator tokens hold one character, and after markNegations "~" stands for a negation.
struct Token {
  TokenKind kind;
  std::string text;  // the operand's text, or the operator's one character
  char op() const { return text[0]; }
};

// These characters end the current operand and become tokens of their own. "," is not among them
// because it is part of a number.
bool isOperatorChar(char c) {
  return c == '$' || c == '(' || c == ')' || c == '*' || c == '+' || c == '-' || c == '/';
}

bool isDroppedChar(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isDroppedChar(text.front())) text.remove_prefix(1);
  while (!text.empty() && isDroppedChar(text.back())) text.remove_suffix(1);
  return text;
}

// An operand is kept when it is a number, else replaced by its value as the owner gives it.
std::string resolvedOperand(const std::string& operand, const OrvanResolver::NameHandler& handler) {
  if (numberOfFormulaText(operand)) return operand;
  // Without a handler, every name counts as 0.
  if (!handler) return "0";
  return std::string(trimmed(handler(operand)));
}

// Builds the tokens in one pass. Characters collect in operand until an operator or the end, and
// each finished operand is resolved at once, so the handler is asked in left-to-right order. For
// example, "2*KDV" gives "2", "*" and the handler's answer for "KDV". When an add would pass
// kMaxTokens, tooMany is set and scanning stops.
Result<std::vector<Token>> tokensOf(const OrvanResolver& resolver) {
  std::vector<Token> tokens;
  std::string operand;
  bool tooMany = false;
  auto add = [&](TokenKind kind, std::string text) {
    if (static_cast<int>(tokens.size()) >= OrvanResolver::kMaxTokens) {
      tooMany = true;
      return;
    }
    if (kind == TokenKind::Operand) text = resolvedOperand(text, resolver.onCalculatingExtData);
    tokens.push_back({kind, std::move(text)});
  };
  auto finishOperand = [&] {
    if (!operand.empty()) add(TokenKind::Operand, std::move(operand));
    operand.clear();
  };
  for (char c : resolver.formula) {
    if (tooMany) break;
    if (isDroppedChar(c)) continue;
    if (isOperatorChar(c)) {
      finishOperand();
      add(TokenKind::Operator, std::string(1, c));
    } else {
      // "1,5" and "1.5" read alike, and a name passed to the handler also carries the point
      // instead of the comma.
      operand += c == ',' ? '.' : c;
    }
  }
  // The last operand is flushed only when the limit was not hit, so the handler is never asked
  // about a name past the limit.
  if (!tooMany) finishOperand();
  if (tooMany) return Result<std::vector<Token>>::error(kTooManyTokens);
  return tokens;
}

// A "-" that starts the formula or follows an operator other than ")" negates.
void markNegations(std::vector<Token>& tokens) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Operator || tokens[i].op() != '-') continue;
    // For example, in "3-(-2)" the first "-" follows an operand and subtracts, while the second
    // follows "(" and becomes "~". A resolved name is an operand too, so in "X-1" the minus
    // subtracts.
    bool afterValue = i > 0 && (tokens[i - 1].kind == TokenKind::Operand || tokens[i - 1].op() == ')');
    if (!afterValue) tokens[i].text = "~";
  }
}

// This is the priority of an operator while it sits on the stack. "(" never leaves through this
// test, because postfixOf excludes it explicitly.
int stackPrecedence(char op) {
  switch (op) {
    case '(': return 100;
    case ')': return 90;
    case '~': return 85;
    case '$': return 80;
    case '*': case '/': return 50;
    default: return 10;
  }
}

// An arriving "$" (75) ranks below a stacked "$" (80), so the earlier power is output first and
// powers group from the left: 2$3$2 becomes 2 3 $ 2 $, which is 64. An arriving "~" (85) stays
// above a stacked "$", so "2$-1" becomes 2 1 ~ $, which is 0.5.
int arrivingPrecedence(char op) { return op == '$' ? 75 : stackPrecedence(op); }

// An arriving operator first pops the stacked operators of equal or higher rank. A ")" pops down
// to its "(" and drops it, and a ")" with no "(" left is pushed. Any parentheses still on the
// stack at the end go to the output, where applied gives them 0.
std::vector<Token> postfixOf(const std::vector<Token>& tokens) {
  std::vector<Token> output;
  std::vector<Token> stack;
  for (const Token& token : tokens) {
    if (token.kind == TokenKind::Operand) {
      output.push_back(token);
      continue;
    }
    char arriving = token.op();
    while (!stack.empty()) {
      char top = stack.back().op();
      // A negation never takes an earlier negation off the stack: "--3" is -(-3).
      bool pops = top != '(' && arriving != '(' && !(arriving == '~' && top == '~') &&
                  (arriving == ')' || stackPrecedence(top) >= arrivingPrecedence(arriving));
      if (!pops) break;
      output.push_back(stack.back());
      stack.pop_back();
    }
    if (arriving == ')' && !stack.empty()) {
      stack.pop_back();  // its "("
    } else {
      stack.push_back(token);
    }
  }
  while (!stack.empty()) {
    output.push_back(stack.back());
    stack.pop_back();
  }
  return output;
}

// A value text that starts with "#" is the negative of the rest, so the answer "#4" is -4. A text
// that is no number counts as 0.
double operandValue(const std::string& text) {
  if (!text.empty() && text[0] == '#') return -numberOfFormulaText(std::string_view(text).substr(1)).value_or(0);
  return numberOfFormulaText(text).value_or(0);
}

Result<double> applied(char op, double l, double r) {
  double value = 0;
  switch (op) {
    case '+': value = l + r; break;
    case '-': value = l - r; break;
    case '*': value = l * r; break;
    case '/':
      if (r == 0) return Result<double>::error(kDivisionByZero);
      value = l / r;
      break;
    case '$':
      if (l <= 0) return Result<double>::error(kBadPowerBase);
      value = std::pow(l, r);
      break;
    default: value = 0;  // a "(" or ")" left without its partner
  }
  if (!std::isfinite(value)) return Result<double>::error(kNotFinite);
  return value;
}

// An operator with too few values takes 0 for each missing one, so "+5" gives 0+5. The first error
// from applied stops the evaluation and is returned.
Result<double> evaluated(const std::vector<Token>& postfix) {
  std::vector<double> values;
  auto pop = [&values] {
    if (values.empty()) return 0.0;
    double v = values.back();
    values.pop_back();
    return v;
  };
  for (const Token& token : postfix) {
    if (token.kind == TokenKind::Operand) {
      values.push_back(operandValue(token.text));
    } else if (token.op() == '~') {
      values.push_back(-pop());
    } else {
      double r = pop();
      double l = pop();
      Result<double> value = applied(token.op(), l, r);
      if (!value) return value;
      values.push_back(*value);
    }
  }
  // Only the top value is the result, and an empty list gives 0.
  return values.empty() ? 0.0 : values.back();
}

}  // namespace

std::optional<double> numberOfFormulaText(std::string_view text) {
  text = trimmed(text);
  // from_chars takes no leading "+", so one plus sign is removed here before the conversion.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Only digits, a point, an exponent and signs: no "inf", "nan" or hexadecimal.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must convert. "1e" and "1.2.3" stop early and are refused, and so is a value
  // too large for a double.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool OrvanResolver::isBalanced() const {
  long open = 0;
  long close = 0;
  for (char c : formula) {
    if (c == '(') ++open;
    if (c == ')') ++close;
  }
  return open == close;
}

// Negations are marked on the full token list before postfixOf, which tells "~" from "-" by its
// character alone.
Result<double> OrvanResolver::calculate() const {
  Result<std::vector<Token>> tokens = tokensOf(*this);
  if (!tokens) return Result<double>(tokens.status());
  markNegations(tokens.value());
  return evaluated(postfixOf(*tokens));
}

}  // namespace orv
