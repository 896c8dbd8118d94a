// The desk calculator's state machine.
#include "calculator/calculator.h"

#include <algorithm>
#include <cmath>

#include "data/csv_text.h"

namespace orv::calculator {
namespace {

bool isOperator(Key k) {
  return k == Key::Add || k == Key::Subtract || k == Key::Multiply || k == Key::Divide;
}

// Only called with the four operator keys, so Divide is the default case.
char operatorChar(Key k) {
  switch (k) {
    case Key::Add: return '+';
    case Key::Subtract: return '-';
    case Key::Multiply: return 'x';
    default: return '/';
  }
}

// More than 15 digits before the decimal point, or no number at all.
bool tooLarge(double v) { return !std::isfinite(v) || std::fabs(v) >= 1e15; }

// "1234567" -> "1,234,567" with the given separator.
std::string grouped(const std::string& digits, char separator) {
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    // A separator goes before each digit that leaves a multiple of three digits to its right. For
    // "1234567" (n=7), i=1 and i=4 qualify, giving "1,234,567". A zero separator means no
    // grouping.
    if (i > 0 && (n - i) % 3 == 0 && separator) out += separator;
    out += digits[i];
  }
  return out;
}

}  // namespace

std::optional<Key> keyOfCaption(std::string_view c) {
  // Digit0..Digit9 are the enum's first ten values in order, so the digit value converts directly.
  if (c.size() == 1 && c[0] >= '0' && c[0] <= '9') return static_cast<Key>(c[0] - '0');
  static const std::pair<std::string_view, Key> keys[] = {
      {",", Key::Decimal},       {"±", Key::Sign},          {"+", Key::Add},
      {"-", Key::Subtract},      {"x", Key::Multiply},      {"/", Key::Divide},
      {"=", Key::Equals},        {"%", Key::Percent},       {"C", Key::Clear},
      {"AC", Key::ClearDisplay}, {"←", Key::Erase},         {"M+", Key::MemoryAdd},
      {"M-", Key::MemorySubtract}, {"MC", Key::MemoryClear}, {"MR", Key::MemoryRecall}};
  for (const auto& [caption, key] : keys)
    if (caption == c) return key;
  return std::nullopt;
}

std::string plainNumber(double value) {
  FormatSettings plain;
  plain.decimal = '.';
  return formatFloat("0.##########", value, plain);
}

// `operatorKey` is recorded for every key, so only a directly repeated operator is seen as one.
// Digits rely on the enum order and fall through the switch to the default.
void Calculator::press(Key key) {
  const bool operatorKey = isOperator(key);
  if (key <= Key::Digit9) typeDigit(static_cast<int>(key));
  switch (key) {
    case Key::Decimal: typeDecimal(); break;
    case Key::Sign: changeSign(); break;
    case Key::Add: case Key::Subtract: case Key::Multiply: case Key::Divide:
      operation(operatorChar(key));
      break;
    case Key::Equals: equals(); break;
    case Key::Percent: percent(); break;
    case Key::Clear:
      // Display, first operand and pending operation are reset; memory and tape stay.
      display_ = first_ = 0;
      pending_ = 0;
      startNewNumber();
      break;
    case Key::ClearDisplay:
      display_ = 0;
      startNewNumber();
      break;
    case Key::Erase: erase(); break;
    case Key::MemoryAdd: memory_ += display_; startNewNumber(); break;
    case Key::MemorySubtract: memory_ -= display_; startNewNumber(); break;
    case Key::MemoryClear: memory_ = 0; break;
    case Key::MemoryRecall: showValue(memory_); break;
    case Key::Thousand: scaleByThousand(true); break;
    case Key::DropThousand: scaleByThousand(false); break;
    default: break;
  }
  lastWasOperator_ = operatorKey;
}

void Calculator::startNewNumber() {
  newNumber_ = true;
  entry_.clear();
}

// Every edit of the typed text goes through here, keeping `display_` in step with `entry_`. A lone
// "-" or empty text counts as 0.
void Calculator::setEntry(std::string text) {
  entry_ = std::move(text);
  newNumber_ = false;
  display_ = csv::parseNumber(entry_ == "-" || entry_.empty() ? "0" : entry_).value_or(0);
}

// A new number starts from "0". The fraction stops at 4 digits and the integer part at 15; extra
// digits are dropped, but the entry still counts as being typed. A lone "0" or "-0" is replaced
// rather than extended: "0" then 5 gives "5", "-0" then 5 gives "-5".
void Calculator::typeDigit(int digit) {
  if (newNumber_) entry_ = "0";
  const auto point = entry_.find('.');
  std::string e = entry_;
  if (point != std::string::npos) {
    if (static_cast<int>(e.size() - point - 1) >= kMaxDecimalDigits) return;
    e += static_cast<char>('0' + digit);
  } else {
    const bool negative = !e.empty() && e[0] == '-';
    const int digits = static_cast<int>(e.size()) - (negative ? 1 : 0);
    if (e == "0" || e == "-0")
      e.back() = static_cast<char>('0' + digit);
    else if (digits < kMaxIntegerDigits)
      e += static_cast<char>('0' + digit);
  }
  setEntry(e);
}

// The point is added once; pressing it again leaves the entry unchanged.
void Calculator::typeDecimal() {
  if (newNumber_) entry_ = "0";
  setEntry(entry_.find('.') == std::string::npos ? entry_ + "." : entry_);
}

// Does nothing on a shown result. Removing down to nothing or a bare sign leaves "0": "-5" becomes
// "-", which becomes "0".
void Calculator::erase() {
  if (newNumber_) return;
  std::string e = entry_;
  e.pop_back();
  if (e.empty() || e == "-") e = "0";
  setEntry(e);
}

// On a shown result only the value is negated; while typing, the '-' is toggled in the text.
void Calculator::changeSign() {
  display_ = -display_;
  if (newNumber_) return;
  setEntry(entry_[0] == '-' ? entry_.substr(1) : "-" + entry_);
}

// Any new line scrolls the tape back to the newest line.
void Calculator::addLine(std::string line) {
  tape_.push_back(std::move(line));
  tapeOffset_ = 0;
}

void Calculator::note(const std::string& text) { addLine("?" + text); }

// Values that are not finite or reach 1e15 in magnitude become 0, with a tape note.
double Calculator::checked(double value) {
  if (!tooLarge(value)) return value;
  addLine(kTooLarge);
  return 0;
}

// Writes the operand with the operator being entered, then applies the pending operation.
double Calculator::compute(char entering) {
  addLine(std::string(1, entering) + plainNumber(display_));
  // With no pending operation the operand itself is the result. Dividing by zero notes it and
  // gives 0 without the size check.
  switch (pending_) {
    case '/':
      if (display_ == 0) {
        addLine(kDivisionByZero);
        return 0;
      }
      return checked(first_ / display_);
    case '-': return checked(first_ - display_);
    case '+': return checked(first_ + display_);
    case 'x': return checked(first_ * display_);
    default: return checked(display_);
  }
}

// The tape line carries the operator being entered, not the one applied. "5 + 3 x" writes "+5"
// (giving 5), then "x3" (applying '+', giving 8). A repeated operator key only replaces
// `pending_`, so "5 + -" leaves '-' pending.
void Calculator::operation(char op) {
  if (!lastWasOperator_) {
    first_ = compute(op);
    display_ = 0;
    startNewNumber();
  }
  pending_ = op;
}

// Writes the operand with a blank operator, then the result line. The result becomes both the
// first operand and the display, so a following operator continues from it.
void Calculator::equals() {
  const double result = compute(' ');
  addLine("C" + plainNumber(result));
  first_ = display_ = result;
  pending_ = 0;
  startNewNumber();
}

// Ignores the pending operation and takes `first_` percent of the display: first 200, display 15
// gives 30.
void Calculator::percent() {
  addLine("%" + plainNumber(display_));
  const double result = checked(first_ * display_ / 100);
  addLine("C" + plainNumber(result));
  first_ = display_ = result;
  pending_ = 0;
  startNewNumber();
}

void Calculator::scaleByThousand(bool up) {
  const std::string text = plainNumber(display_);
  // Dropping needs at least four characters ending in "000": "5000" becomes 5, while "000",
  // "1000.5" and "-000" are left alone. Raising is refused when the result would be too large.
  if (!up && (text.size() < 4 || text.compare(text.size() - 3, 3, "000") != 0)) return;
  const double value = up ? display_ * 1000 : display_ / 1000;
  if (up && tooLarge(value)) return;
  // On a shown result only the value changes. While typing, the entry is rewritten from the scaled
  // value, so "12.5" becomes "12500".
  if (newNumber_) {
    display_ = value;
    return;
  }
  setEntry(plainNumber(value));
}

void Calculator::showValue(double value) {
  display_ = checked(value);
  startNewNumber();
}

void Calculator::clearTapeAndDisplay() {
  tape_.clear();
  tapeOffset_ = 0;
  display_ = 0;
  startNewNumber();
}

void Calculator::scrollTape(int lines) {
  const int last = tape_.empty() ? 0 : static_cast<int>(tape_.size()) - 1;
  // Clamped between the newest line (0) and the oldest; an empty tape stays at 0.
  tapeOffset_ = std::clamp(tapeOffset_ + lines, 0, last);
}

bool Calculator::convert(const std::string& symbol, double sellingRate) {
  // Written as a negated comparison so a NaN rate is refused too.
  if (!(sellingRate > 0)) return false;
  const double value = display_ / sellingRate;
  note(symbol + " Doviz Kuru : " + format(sellingRate));
  note(symbol + " Doviz Değeri : " + format(value));
  showValue(value);
  return true;
}

void Calculator::showFunctionResult(const std::string& name, double value) {
  note(name + ": " + format(value));
  showValue(value);
}

std::string Calculator::format(double value) const { return formatFloat(kDisplayFormat, value, fs_); }

// While typing, the raw entry is regrouped with the user's separators, keeping a trailing point
// and the exact typed decimals. With thousand '.' and decimal ',', "-1234.5" shows "-1.234,5".
std::string Calculator::displayText() const {
  if (newNumber_) return format(display_);
  const bool negative = entry_[0] == '-';
  const std::string unsignedEntry = negative ? entry_.substr(1) : entry_;
  const auto point = unsignedEntry.find('.');
  std::string text = (negative ? "-" : "") + grouped(unsignedEntry.substr(0, point), fs_.thousand);
  if (point != std::string::npos) text += fs_.decimal + unsignedEntry.substr(point + 1);
  return text;
}

std::string Calculator::hintText() const {
  return "İlk Değer: " + format(first_) + "\rİkinci Değer: " + format(second_) +
         "\rBellek: " + format(memory_);
}

// Information lines lose their '?'. Any first character other than 'C' is taken as the operator:
// "+12.5" gives op '+' with the formatted number. An empty or unreadable number gives "HATA".
TapeLine describeTapeLine(const std::string& line, const FormatSettings& fs) {
  TapeLine t;
  if (line.empty()) return t;
  if (line[0] == '?') {
    t.text = line.substr(1);
    return t;
  }
  t.kind = line[0] == 'C' ? TapeLine::Kind::Result : TapeLine::Kind::Operand;
  if (t.kind == TapeLine::Kind::Operand) t.op = line[0];
  const auto value = csv::parseNumber(line.substr(1));
  t.text = value && !line.substr(1).empty() ? formatFloat(kDisplayFormat, *value, fs) : "HATA";
  return t;
}

}  // namespace orv::calculator
