// Function keys: the words of a formula, the questions of DEGER1-3, the rate words (also the
// misspelt one older formulas use), and what the tape and the display show.
#include "calculator/function_keys.h"

#include <gtest/gtest.h>

#include <deque>

#include "fixtures/recording_prompter.h"

using namespace orv;
using namespace orv::calculator;

namespace {

using test::RecordingPrompter;

// These are the values the formula words read: display 200, memory -5, VAT rate 18, and two
// symbols with their (buying, selling) rates.
FunctionValues sample() {
  FunctionValues v;
  v.display = 200;
  v.memory = -5;
  v.vatRate = 18;
  v.currency1 = "$";
  v.currency2 = "€";
  v.rates1 = {30, 31};
  v.rates2 = {40, 41};
  return v;
}

// Answers the questions in turn; nullopt stands for "İptal".
AskValue answers(std::deque<std::optional<std::string>>& queue, int& asked) {
  // The lambda holds the queue and the counter by reference, so the test can read how many
  // questions were asked after the evaluation. Each call counts once and answers with the front of
  // the queue.
  return [&queue, &asked]() -> std::optional<std::string> {
    ++asked;
    auto a = queue.front();
    queue.pop_front();
    return a;
  };
}

}  // namespace

// Words match as whole words in any case. EKRAN*(1+KDV_ORANI/100) = 200*1.18 = 236, ekran+bellek =
// 200-5 = 195, KUR1 buying plus selling = 30+31 = 61, and "1,5" reads as 1.5.
TEST(FunctionKeys, WordsAreResolvedAsWholeWordsInAnyCase) {
  struct Case { const char* formula; double value; };
  const Case cases[] = {
      {"EKRAN*(1+KDV_ORANI/100)", 236},
      {"ekran+bellek", 195},
      {"Bellek*2", -10},
      {"KUR1DEGERIALIS+KUR1DEGERISATIS", 61},   // never KUR1 inside the longer word
      {"KUR2DEGERIALIS*0+KUR2DEGERISATIS", 41},
      {"KUR21DEGERISATIS", 41},                 // the misspelt key reads the same rate
      {"EKRAN/KUR1DEGERISATIS*KUR2DEGERISATIS", 200.0 / 31 * 41},
      {"1,5+1", 2.5},
  };
  // An empty ask is passed, because none of these formulas contains a DEGER word.
  for (const Case& c : cases) {
    auto r = evaluateFormula(c.formula, sample(), {});
    ASSERT_TRUE(r) << c.formula << ": " << r.message();
    EXPECT_DOUBLE_EQ(*r, c.value) << c.formula;
  }
}

// Every occurrence of a DEGER word asks again, even a repeated DEGER1. The answers 10, "2,5" and 4
// give 10*2.5+4 = 29 after three questions.
TEST(FunctionKeys, EachDegerIsAskedWhereItOccurs) {
  std::deque<std::optional<std::string>> queue{"10", "2,5", "4"};
  int asked = 0;
  auto r = evaluateFormula("DEGER1*DEGER2+DEGER1", sample(), answers(queue, asked));
  ASSERT_TRUE(r) << r.message();
  EXPECT_DOUBLE_EQ(*r, 29);  // 10 * 2.5 + 4
  EXPECT_EQ(asked, 3);
}

// The failure message quotes the unknown word or the bad answer. An unclosed parenthesis also
// fails.
TEST(FunctionKeys, UnknownWordAndBadAnswerFailNamingThem) {
  EXPECT_EQ(evaluateFormula("EKRAN*ORAN", sample(), {}).message(), "Fonksiyonda tanınmayan kelime: ORAN");
  std::deque<std::optional<std::string>> queue{"on"};
  int asked = 0;
  EXPECT_EQ(evaluateFormula("DEGER1+1", sample(), answers(queue, asked)).message(), "\"on\" bir sayı değil.");
  EXPECT_FALSE(evaluateFormula("(EKRAN+1", sample(), {}));
}

// A nullopt answer cancels the evaluation: it fails with an empty message, and DEGER2 is never
// asked.
TEST(FunctionKeys, CancelledQuestionStopsWithoutAskingMore) {
  std::deque<std::optional<std::string>> queue{std::nullopt, "3"};
  int asked = 0;
  auto r = evaluateFormula("DEGER1+DEGER2", sample(), answers(queue, asked));
  EXPECT_FALSE(r);
  EXPECT_EQ(r.message(), "");
  EXPECT_EQ(asked, 1);
}

// A key with id 0 and a blank formula makes runFunctionKey return false and show one Information
// message with kNoFunction, while the display stays at 7.
TEST(FunctionKeys, KeyWithoutFormulaTellsSoAndKeepsTheDisplay) {
  Calculator calc;
  calc.showValue(7);
  RecordingPrompter p;
  EXPECT_FALSE(runFunctionKey(calc, {0, "", " "}, sample(), {}, p));
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_EQ(p.messages[0].first, MessageKind::Information);
  EXPECT_EQ(p.messages[0].second, kNoFunction);
  EXPECT_DOUBLE_EQ(calc.display(), 7);
}

// On success the display shows 200*1.18 = 236 and the tape notes it. A division by zero notes its
// error on the tape, leaves the display alone and sends nothing to the prompter.
TEST(FunctionKeys, ResultGoesToTapeAndDisplayAndFailureOnlyToTape) {
  Calculator calc;
  RecordingPrompter p;
  EXPECT_TRUE(runFunctionKey(calc, {1, "KDV Dahil", "EKRAN*1,18"}, sample(), {}, p));
  EXPECT_DOUBLE_EQ(calc.display(), 236);
  EXPECT_EQ(calc.tape().back(), "?KDV Dahil: 236.00");
  EXPECT_FALSE(runFunctionKey(calc, {2, "Bölüm", "EKRAN/0"}, sample(), {}, p));
  EXPECT_DOUBLE_EQ(calc.display(), 236);
  EXPECT_EQ(calc.tape().back(), "?Bölüm: Formülde sıfıra bölme var.");
  EXPECT_TRUE(p.messages.empty());
}
