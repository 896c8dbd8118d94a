// The calculator's key sequences: chained operations, percent, memory, "Fark", entry limits,
// the thousands keys, the tape lines and the conversion into a currency.
#include "calculator/calculator.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace orv;
using namespace orv::calculator;

namespace {

// Presses the keys of a blank-separated sequence: button captions, numbers (one key per
// digit), "PgUp", "PgDn" and "Fark".
void run(Calculator& c, const std::string& keys) {
  // Tokens are split on whitespace, so each key in the sequence must be separated by blanks.
  std::istringstream in(keys);
  for (std::string token; in >> token;) {
    // A token of two or more digits is pressed one digit at a time. A single digit falls through
    // to keyOfCaption like any other caption. "Fark" calls difference() rather than pressing a
    // key.
    if (token.size() > 1 && token.find_first_not_of("0123456789") == std::string::npos)
      for (char digit : token) c.press(*keyOfCaption(std::string(1, digit)));
    else if (token == "PgUp") c.press(Key::Thousand);
    else if (token == "PgDn") c.press(Key::DropThousand);
    else if (token == "Fark") c.difference();
    else if (auto key = keyOfCaption(token)) c.press(*key);
    else ADD_FAILURE() << "unknown key " << token;
  }
}

// One sequence of keys, with the display value expected afterwards and every tape line expected in
// order.
struct Case {
  const char* keys;
  double display;
  std::vector<std::string> tape;
};

class KeySequence : public ::testing::TestWithParam<Case> {};

}  // namespace

// Every case starts from a new Calculator whose second value is 250, which is what "Fark" brings
// in.
TEST_P(KeySequence, GivesDisplayAndTape) {
  const Case& c = GetParam();
  Calculator calc;
  calc.setSecondValue(250);
  run(calc, c.keys);
  EXPECT_DOUBLE_EQ(calc.display(), c.display) << c.keys;
  EXPECT_EQ(calc.tape(), c.tape) << c.keys;
}

// Each tape line starts with a mark: the operator for an operand, a blank for the operand before
// "=", "C" for a result and "?" for a note. Operations chain from left to right, so "2 + 3 x 4 ="
// is (2+3)*4 = 20. "200 + 10 %" gives 10% of 200 = 20. Division by zero and overflow each note a
// "?" line and show 0. Sixteen ones keep only fifteen digits.
INSTANTIATE_TEST_SUITE_P(
    Calculator, KeySequence,
    ::testing::Values(
        Case{"5 + 3 =", 8, {"+5", " 3", "C8"}},
        Case{"200 + 10 %", 20, {"+200", "%10", "C20"}},
        Case{"2 + 3 x 4 =", 20, {"+2", "x3", " 4", "C20"}},
        Case{"2 + 3 = + 1 =", 6, {"+2", " 3", "C5", "+5", " 1", "C6"}},
        Case{"6 + - 2 =", 4, {"+6", " 2", "C4"}},                 // the later operator wins
        Case{"2 + 3 = 4", 4, {"+2", " 3", "C5"}},                // a digit after "=" starts anew
        Case{"8 / 0 =", 0, {"/8", " 0", "?Sıfıra Bölünme", "C0"}},
        Case{"999999999 x 99999999 =", 0, {"x999999999", " 99999999", "?Çok büyük sayı", "C0"}},
        Case{"5 , 0 5", 5.05, {}},
        Case{"1 , 2 3 4 5 6", 1.2345, {}},                       // four decimals at most
        Case{"1111111111111111", 111111111111111, {}},           // fifteen digits at most
        Case{"0 0 7", 7, {}},
        Case{"1 2 3 ← ←", 1, {}},
        Case{"7 ← ← 4", 4, {}},                                  // an empty number is 0
        Case{"5 ± + 3 =", -2, {"+-5", " 3", "C-2"}},
        Case{"5 + 3 C 2 =", 2, {"+5", " 2", "C2"}},              // "C" drops the pending "+"
        Case{"5 + 3 AC 2 =", 7, {"+5", " 2", "C7"}},
        Case{"5 M+ 3 M+ MR", 8, {}},
        Case{"5 M+ 2 M- MR", 3, {}},
        Case{"5 M+ C MR", 5, {}},                                // memory survives "C"
        Case{"5 M+ MC MR", 0, {}},
        Case{"1 2 PgUp", 12000, {}},
        Case{"1 2 0 0 0 PgDn", 12, {}},
        Case{"1 2 3 4 PgDn", 1234, {}},
        Case{"1 2 PgUp 5", 120005, {}},                          // typing goes on after Page Up
        Case{"Fark + 50 =", 300, {"+250", " 50", "C300"}},
        Case{"100 - Fark =", -150, {"-100", " 250", "C-150"}}));

// With "." for thousands and "," for decimals, the text shows the number as typed, including a
// trailing separator while decimals are being entered. A result is shown with two decimals, as in
// "1.235,00".
TEST(Calculator, DisplayShowsTheNumberAsTypedWithItsSeparator) {
  FormatSettings fs;
  fs.thousand = '.';
  fs.decimal = ',';
  Calculator calc(fs);
  run(calc, "1 2 3 4 ,");
  EXPECT_EQ(calc.displayText(), "1.234,");
  run(calc, "0");
  EXPECT_EQ(calc.displayText(), "1.234,0");
  run(calc, "←");
  EXPECT_EQ(calc.displayText(), "1.234,");
  run(calc, "←");  // leaves decimal entry
  EXPECT_EQ(calc.displayText(), "1.234");
  run(calc, "+ 1 =");
  EXPECT_EQ(calc.displayText(), "1.235,00");
}

// convert divides the display by the rate, so 100 / 2.5 = 40. Both notes use "." and two decimals,
// since the Calculator here is built with default format settings.
TEST(Calculator, CurrencyWithARateDividesAndNotesBothValues) {
  Calculator calc;
  run(calc, "100");
  EXPECT_TRUE(calc.convert("$", 2.5));
  EXPECT_DOUBLE_EQ(calc.display(), 40);
  EXPECT_EQ(calc.tape(), (std::vector<std::string>{"?$ Doviz Kuru : 2.50", "?$ Doviz Değeri : 40.00"}));
  run(calc, "3");  // the converted value is a result: a digit starts a new number
  EXPECT_DOUBLE_EQ(calc.display(), 3);
}

// A rate of 0 makes convert return false and change nothing. Typing then continues the same
// number, so 100 followed by 5 gives 1005.
TEST(Calculator, CurrencyWithoutARateLeavesTheDisplay) {
  Calculator calc;
  run(calc, "100");
  EXPECT_FALSE(calc.convert("€", 0));
  EXPECT_DOUBLE_EQ(calc.display(), 100);
  EXPECT_TRUE(calc.tape().empty());
  run(calc, "5");  // still typing
  EXPECT_DOUBLE_EQ(calc.display(), 1005);
}

// The note reads "name: value", formatted with the default separators as 1,180.00, and the value
// is also shown on the display.
TEST(Calculator, FunctionResultIsNotedAndShown) {
  Calculator calc;
  calc.showFunctionResult("KDV Dahil", 1180);
  EXPECT_EQ(calc.tape(), std::vector<std::string>{"?KDV Dahil: 1,180.00"});
  EXPECT_DOUBLE_EQ(calc.display(), 1180);
}

// "1 + 2 =" leaves three tape lines, so the offset is clamped between 0 and 2: +5 stops at 2, -1
// gives 1, and -3 stops at 0.
TEST(Calculator, TapeScrollsWithinItsLines) {
  Calculator calc;
  run(calc, "1 + 2 =");
  calc.scrollTape(5);
  EXPECT_EQ(calc.tapeOffset(), 2);
  calc.scrollTape(-1);
  EXPECT_EQ(calc.tapeOffset(), 1);
  calc.scrollTape(-3);
  EXPECT_EQ(calc.tapeOffset(), 0);
  calc.clearTapeAndDisplay();
  EXPECT_TRUE(calc.tape().empty());
}

// describeTapeLine splits off the mark and formats the value with the given separators. "x1234.5"
// becomes an operand with op 'x' and text "1.234,50". A "?" note shows its text unchanged. A value
// that does not parse, or no value at all, shows "HATA".
TEST(Calculator, TapeLinesAreDrawnByKind) {
  FormatSettings fs;
  fs.thousand = '.';
  fs.decimal = ',';
  const TapeLine operand = describeTapeLine("x1234.5", fs);
  EXPECT_EQ(operand.kind, TapeLine::Kind::Operand);
  EXPECT_EQ(operand.op, 'x');
  EXPECT_EQ(operand.text, "1.234,50");
  EXPECT_EQ(describeTapeLine("C-2", fs).kind, TapeLine::Kind::Result);
  EXPECT_EQ(describeTapeLine("C-2", fs).text, "-2,00");
  EXPECT_EQ(describeTapeLine("?Sıfıra Bölünme", fs).text, "Sıfıra Bölünme");
  EXPECT_EQ(describeTapeLine("+abc", fs).text, "HATA");
  EXPECT_EQ(describeTapeLine("C", fs).text, "HATA");
}

// The three parts are joined with "\r", each with two decimals. After "7 M+ +", both the first
// operand and the memory are 7.
TEST(Calculator, HintNamesFirstOperandSecondValueAndMemory) {
  Calculator calc;
  calc.setSecondValue(3);
  run(calc, "7 M+ + ");
  EXPECT_EQ(calc.hintText(), "İlk Değer: 7.00\rİkinci Değer: 3.00\rBellek: 7.00");
}
