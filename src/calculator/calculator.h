// The desk calculator's state: the number being typed, the pending operation with its first
// operand, the memory and the paper tape. Keys of the keypad and of the keyboard arrive as
// `Key`s; conversions, "Fark" and function keys hand a finished value to `showValue`.
//
// Tape lines begin with their kind: "?" information, "C" a result, otherwise the operator
// (" ", "/", "-", "+", "x", "%") followed by the operand. Operands and results are kept as
// plain numbers with "." so the tape can be drawn again with any separators.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/format.h"

namespace orv::calculator {

enum class Key {
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Decimal,         // "," or "."
  Sign,            // "±"
  Add, Subtract, Multiply, Divide,
  Equals,
  Percent,
  Clear,           // "C": display, first operand and pending operation
  ClearDisplay,    // "AC": the display only
  Erase,           // the last typed character
  MemoryAdd, MemorySubtract, MemoryClear, MemoryRecall,
  Thousand,        // Page Up: three zeros more
  DropThousand,    // Page Down: three zeros less when the number ends in "000"
};

// The key of a button caption ("7", ",", "±", "+", "-", "x", "/", "=", "%", "C", "AC", "←",
// "M+", "M-", "MC", "MR"); nullopt for other captions.
std::optional<Key> keyOfCaption(std::string_view caption);

inline constexpr int kMaxIntegerDigits = 15;
inline constexpr int kMaxDecimalDigits = 4;
inline constexpr const char* kDisplayFormat = "###,0.00";
inline constexpr const char* kDivisionByZero = "?Sıfıra Bölünme";
inline constexpr const char* kTooLarge = "?Çok büyük sayı";

class Calculator {
 public:
  explicit Calculator(FormatSettings fs = {}) : fs_(fs) {}

  void press(Key key);
  // A value from outside (memory recall, "Fark", a conversion, a function key): shown as a
  // result; the next digit starts a new number. A value too large shows 0 and notes it.
  void showValue(double value);
  // Writes an information line ("?" is added in front).
  void note(const std::string& text);
  // "Ekranı Sil": empties the tape and the display.
  void clearTapeAndDisplay();
  // Up (+1, older lines) and Down (-1) on the tape.
  void scrollTape(int lines);

  // Currency button: with a selling rate above 0 notes the rate and the converted value and
  // shows display ÷ rate; false (nothing changes) otherwise.
  bool convert(const std::string& symbol, double sellingRate);
  // "&Fark": shows the caller's second value.
  void difference() { showValue(second_); }
  void setSecondValue(double v) { second_ = v; }
  double secondValue() const { return second_; }
  // Function key result: notes "name: value" and shows the value.
  void showFunctionResult(const std::string& name, double value);

  double display() const { return display_; }
  double first() const { return first_; }
  double memory() const { return memory_; }
  char pending() const { return pending_; }  // 0, '/', '-', '+', 'x'
  void setMemory(double m) { memory_ = m; }
  bool typing() const { return !newNumber_; }

  // The display as drawn: the number being typed as typed (with its trailing separator in
  // decimal entry), otherwise the value in "###,0.00".
  std::string displayText() const;
  // "İlk Değer: ...\rİkinci Değer: ...\rBellek: ..."
  std::string hintText() const;
  std::string format(double value) const;  // "###,0.00" with the settings' separators

  const std::vector<std::string>& tape() const { return tape_; }
  int tapeOffset() const { return tapeOffset_; }  // lines scrolled back from the newest

 private:
  void typeDigit(int digit);
  void typeDecimal();
  void erase();
  void changeSign();
  void operation(char op);
  void equals();
  void percent();
  void scaleByThousand(bool up);
  double compute(char entering);
  double checked(double value);
  void addLine(std::string line);
  void startNewNumber();
  void setEntry(std::string text);

  FormatSettings fs_;
  double display_ = 0;
  double first_ = 0;
  double memory_ = 0;
  double second_ = 0;
  char pending_ = 0;
  std::string entry_;          // the number being typed, "." as decimal point
  bool newNumber_ = true;      // the next digit starts a new number
  bool lastWasOperator_ = false;
  std::vector<std::string> tape_;
  int tapeOffset_ = 0;
};

// Plain number text with "." and no grouping (up to 10 decimals, trailing zeros dropped).
std::string plainNumber(double value);

// A tape line ready to draw.
struct TapeLine {
  enum class Kind { Information, Result, Operand } kind = Kind::Information;
  char op = ' ';       // operand lines: the operator column
  std::string text;    // information text, or the number in "###,0.00" ("HATA" when unreadable)
};
TapeLine describeTapeLine(const std::string& line, const FormatSettings& fs);

}  // namespace orv::calculator
