// The formula evaluator: values, names, negation, grouping and every error result.
#include "common/expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace orv {
namespace {

// Each call builds a fresh OrvanResolver, so no formula or handler carries over between cases. The
// empty default handler stands for a resolver that has no name lookup at all.
Result<double> calc(const std::string& formula, OrvanResolver::NameHandler handler = {}) {
  OrvanResolver resolver;
  resolver.formula = formula;
  resolver.onCalculatingExtData = std::move(handler);
  return resolver.calculate();
}

// Returns a lookup that answers from its captured copy of the map. Any name not in the map gets
// "yok", which is no number, so the unknown-name case X+1 takes the non-number path and gives 0+1.
OrvanResolver::NameHandler names(std::map<std::string, std::string> values) {
  return [values](const std::string& name) {
    auto it = values.find(name);
    return it == values.end() ? std::string("yok") : it->second;
  };
}

struct ValueCase {
  const char* formula;
  double expected;
};

class FormulaValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(FormulaValueTest, GivesTheValue) {
  const ValueCase& c = GetParam();
  // Every value case shares this one table. A is a plain number, B uses the "#" minus form, C has
  // a leading minus, D is padded with spaces and E is plain text. The key "#x" is a name that
  // itself starts with "#".
  Result<double> value = calc(c.formula, names({{"A", "4"}, {"B", "#4"}, {"C", "-4"}, {"D", " 2.5 "},
                                                {"E", "metin"}, {"#x", "3"}}));
  ASSERT_TRUE(value.isOk()) << c.formula << ": " << value.message();
  EXPECT_DOUBLE_EQ(*value, c.expected) << c.formula;
}

// The cases fix precedence and grouping. "2$3$2" is 64, so "$" groups from the left: (2$3)$2 =
// 8$2. "0-2$2" is -4 and "3*2$2" is 12, so "$" binds tighter than binary minus and "*". "2-3-4"
// and "8/2/2" group from the left. A comma works as the decimal point, and spaces are skipped even
// inside a number.
INSTANTIATE_TEST_SUITE_P(Formulas, FormulaValueTest, testing::Values(
    ValueCase{"", 0},
    ValueCase{" \t\r\n", 0},
    ValueCase{"2+3*4", 14},
    ValueCase{"(2+3)*4", 20},
    ValueCase{"-2*3", -6},
    ValueCase{"2*-3", -6},
    ValueCase{"2-3-4", -5},
    ValueCase{"8/2/2", 2},
    ValueCase{"2$3$2", 64},
    ValueCase{"2$3", 8},
    ValueCase{"2$-1", 0.5},
    ValueCase{"0-2$2", -4},
    ValueCase{"3*2$2", 12},
    ValueCase{"1,5+1", 2.5},
    ValueCase{" 1 . 5 + 1 ", 2.5},
    ValueCase{"--3", 3},    // negations group from the right
    ValueCase{"2*--3", 6},
    ValueCase{"-(2+3)", -5},
    ValueCase{"1e2+1", 101},
    ValueCase{"A+1", 5},
    ValueCase{"B+1", -3},   // "#4" is minus four
    ValueCase{"C+1", -3},
    ValueCase{"B-1", -5},   // a name's answer is an operand whatever its text: "-" subtracts
    ValueCase{"E-1", -1},   // an answer that is no number counts as 0
    ValueCase{"D*2", 5},
    ValueCase{"#x*2", 6},   // a typed "#" is part of the name
    ValueCase{"X+1", 1},    // an unknown name answered with a non-number
    ValueCase{"(4", 0},     // unbalanced (callers check isBalanced first): a lone "(" gives 0
    ValueCase{"1)+(2", 0}));

// With no handler, every name is 0, so "A+7" is 0+7.
TEST(FormulaTest, NamesWithoutAHandlerCountAsZero) {
  Result<double> value = calc("A+7");
  ASSERT_TRUE(value.isOk());
  EXPECT_EQ(*value, 7);
}

// The handler is called for every occurrence, left to right, so the second B is asked again. "x1"
// is read as one name. With every answer "1", the value is 1*1+1+1.5+1 = 4.5.
TEST(FormulaTest, AsksTheHandlerOncePerNameInOrder) {
  std::vector<std::string> asked;
  Result<double> value = calc("B*A+B+1,5+x1", [&asked](const std::string& name) {
    asked.push_back(name);
    return std::string("1");
  });
  ASSERT_TRUE(value.isOk());
  EXPECT_EQ(asked, (std::vector<std::string>{"B", "A", "B", "x1"}));
  EXPECT_DOUBLE_EQ(*value, 4.5);
}

struct ErrorCase {
  const char* formula;
  const char* message;
};

class FormulaErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(FormulaErrorTest, GivesAnErrorResult) {
  const ErrorCase& c = GetParam();
  // Z answers "0" to divide by zero through a name. N answers "#2", which is -2, for a negative
  // base.
  Result<double> value = calc(c.formula, names({{"Z", "0"}, {"N", "#2"}}));
  ASSERT_FALSE(value.isOk()) << c.formula << " = " << *value;
  EXPECT_EQ(value.message(), c.message) << c.formula;
}

const char* const kDivision = "Formülde sıfıra bölme var.";
const char* const kPower = "Formülde sıfırın ya da negatif bir sayının üssü alınıyor.";
const char* const kHuge = "Formülün sonucu hesaplanamayacak kadar büyük.";

// "-2$2" fails while "0-2$2" works, so a leading negation applies before "$". In the last case
// both sides are finite (1e300 and 1e-300), but their quotient is 1e600. The overflow of the
// division itself must therefore be caught, not only that of a power.
INSTANTIATE_TEST_SUITE_P(Errors, FormulaErrorTest, testing::Values(
    ErrorCase{"1/0", kDivision},
    ErrorCase{"0/0", kDivision},
    ErrorCase{"5/Z", kDivision},
    ErrorCase{"5/(2-2)", kDivision},
    ErrorCase{"-2$2", kPower},
    ErrorCase{"0$2", kPower},
    ErrorCase{"N$2", kPower},
    ErrorCase{"10$400", kHuge},
    ErrorCase{"1e300*1e300", kHuge},
    ErrorCase{"(10$300)/(10$-300)", kHuge}));

// Concatenates piece the given number of times. A count of 0 or less gives an empty string.
std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(FormulaTest, AHundredTokensAreCalculatedOneMoreIsAnError) {
  // "1", then 49 times "+1", then "+" is 1 + 98 + 1 = 100 tokens, and the value is 1 + 49 = 50.
  // Appending "1" makes 101 tokens.
  std::string exactly100 = "1" + repeated("+1", 49) + "+";  // a dangling "+" adds to 0
  Result<double> atLimit = calc(exactly100);
  ASSERT_TRUE(atLimit.isOk()) << atLimit.message();
  EXPECT_EQ(*atLimit, 50);
  Result<double> over = calc(exactly100 + "1");
  ASSERT_FALSE(over.isOk());
  EXPECT_EQ(over.message(), "Formülde 100'den fazla terim var.");
}

TEST(FormulaTest, StopsAskingForNamesPastTheLimit) {
  int asked = 0;
  // 200 times "A+" plus "A" is 401 tokens and 201 names. The bound on asked shows the handler is
  // not called for every name once the limit is passed.
  Result<double> value = calc(repeated("A+", 200) + "A", [&asked](const std::string&) {
    ++asked;
    return std::string("1");
  });
  EXPECT_FALSE(value.isOk());
  EXPECT_LE(asked, OrvanResolver::kMaxTokens);
}

TEST(FormulaTest, BalanceCountsParenthesesOnly) {
  OrvanResolver resolver;
  // Only the counts of "(" and ")" matter. ")(" passes even though it closes before it opens, and
  // "((1)" and "1)" each differ by one.
  for (auto [formula, balanced] : std::vector<std::pair<std::string, bool>>{
           {"", true}, {"(1+2)*3", true}, {")(", true}, {"((1)", false}, {"1)", false}}) {
    resolver.formula = formula;
    EXPECT_EQ(resolver.isBalanced(), balanced) << formula;
  }
}

TEST(FormulaTest, NumberTextsConvertOnlyWhenWhole) {
  // A name's answer must be a whole number text: surrounding spaces, a sign and an exponent pass.
  // Trailing letters, non-finite words, overflow to "1e999", hex, a comma decimal, a doubled sign
  // and the "#" form are all refused, even though the formula text itself accepts "," and "#".
  EXPECT_EQ(numberOfFormulaText(" 12.5 "), 12.5);
  EXPECT_EQ(numberOfFormulaText("-3"), -3);
  EXPECT_EQ(numberOfFormulaText("+3"), 3);
  EXPECT_EQ(numberOfFormulaText("2e3"), 2000);
  for (const char* text : {"", "12a", "inf", "nan", "0x10", "1e999", "1,5", "--1", "#4"}) {
    EXPECT_FALSE(numberOfFormulaText(text).has_value()) << text;
  }
}

// Random formulas of numbers, names, operators, parentheses and odd characters: every one ends
// with a finite value or an error with a message.
TEST(FormulaTest, RandomFormulasNeverCrashNorGiveInfinities) {
  // The fixed seed makes every run draw the same 5000 formulas, so a failure is repeatable.
  std::mt19937 random(20261212);
  // The pieces mix valid tokens with characters outside the grammar ("~", "Ç", a lone "e") and
  // with values near the limits of double.
  const std::string pieces[] = {"0", "1", "2", "9", "0.5", "1e308", "1e-308", "99999", ",", ".",
                                "$", "(", ")", "*", "+", "-", "/", "~", "#", " ", "A", "B", "Ç",
                                "e", "E"};
  // The answers include an empty text, non-numbers, a lone "#" and "(", and a value below the
  // normal double range, so name conversion is stressed too.
  const std::string answers[] = {"0", "#3", "-2", "1e308", "abc", "", " 7 ", "#", "~", "(", "1e-320"};
  auto handler = [&random, &answers](const std::string&) {
    return answers[random() % std::size(answers)];
  };
  for (int round = 0; round < 5000; ++round) {
    std::string formula;
    // Lengths run from 0 to 159 pieces, so many formulas pass the 100-token limit and take the
    // error path.
    int length = static_cast<int>(random() % 160);
    for (int i = 0; i < length; ++i) formula += pieces[random() % std::size(pieces)];
    OrvanResolver resolver;
    resolver.formula = formula;
    resolver.onCalculatingExtData = handler;
    Result<double> value = resolver.calculate();
    if (value.isOk()) {
      ASSERT_TRUE(std::isfinite(*value)) << formula;
    } else {
      ASSERT_FALSE(value.message().empty()) << formula;
    }
  }
}

}  // namespace
}  // namespace orv
