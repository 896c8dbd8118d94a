// The calculator's function keys: a named formula of CALCFONK evaluated by the shared
// expression evaluator, with the calculator's words as its names.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "calculator/calculator.h"
#include "calculator/calculator_store.h"
#include "common/prompter.h"
#include "common/result.h"

namespace orv::calculator {

inline constexpr const char* kNoFunction = "Bu fonksiyon tuşu için bir tanım yapılmamıştır...";
inline constexpr const char* kAskCaption = "Bilgi Girişi";
inline constexpr const char* kAskPrompt = "Değer: ";

// The values a formula's words stand for.
struct FunctionValues {
  double display = 0;      // EKRAN
  double memory = 0;       // BELLEK
  double vatRate = 0;      // KDV_ORANI: the general VAT rate of the parameters
  std::string currency1;   // KUR1
  std::string currency2;   // KUR2
  Rates rates1;            // KUR1DEGERIALIS, KUR1DEGERISATIS
  Rates rates2;            // KUR2DEGERIALIS, KUR2DEGERISATIS (also read as KUR21DEGERISATIS)
};

// Asks the user for DEGER1 ... DEGER3 ("Bilgi Girişi" / "Değer: "); nullopt when cancelled.
using AskValue = std::function<std::optional<std::string>()>;

// The value text of one word, compared in upper case as a whole word; DEGER1-3 ask each time
// they occur. Errors: an unknown word, an answer that is not a number, a cancelled answer
// (empty message).
Result<std::string> wordValue(std::string_view word, const FunctionValues& values, const AskValue& ask);

// The formula's value. Errors name the word or the problem; a cancelled question gives an
// error with an empty message.
Result<double> evaluateFormula(const std::string& formula, const FunctionValues& values, const AskValue& ask);

// A function key pressed: an empty formula is told as information; otherwise the value is
// noted on the tape and shown. A failure is noted on the tape, like every failed calculation,
// and leaves the display; a cancelled question changes nothing. True when the display changed.
bool runFunctionKey(Calculator& calc, const Formula& formula, const FunctionValues& values,
                    const AskValue& ask, Prompter& prompter);

}  // namespace orv::calculator
