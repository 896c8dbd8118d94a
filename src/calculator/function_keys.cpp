// Function keys: the words of a formula and its evaluation.
#include "calculator/function_keys.h"

#include <cctype>

#include "common/expression.h"
#include "common/turkish.h"
#include "data/csv_text.h"

namespace orv::calculator {
namespace {

// Byte-wise `toupper`, used to match the ASCII formula words below.
std::string asciiUpper(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string number(double v) { return csv::formatNumber(v); }

}  // namespace

// Each DEGER word asks anew. A missing asker or a cancelled answer gives an error with an empty
// message, which `runFunctionKey` keeps off the tape. The answer is read like the stored memory,
// so "." and "," both work.
Result<std::string> wordValue(std::string_view word, const FunctionValues& v, const AskValue& ask) {
  const std::string w = asciiUpper(trim(word));
  if (w == "DEGER1" || w == "DEGER2" || w == "DEGER3") {
    const auto answer = ask ? ask() : std::nullopt;
    if (!answer) return Result<std::string>::error("");
    const auto value = readMemoryText(*answer);
    if (!value) return Result<std::string>::error("\"" + trim(*answer) + "\" bir sayı değil.");
    return number(*value);
  }
  const std::pair<const char*, std::string> words[] = {
      {"EKRAN", number(v.display)},
      {"BELLEK", number(v.memory)},
      {"KDV_ORANI", number(v.vatRate)},
      {"KUR1", v.currency1},
      {"KUR2", v.currency2},
      {"KUR1DEGERIALIS", number(v.rates1.buying)},
      {"KUR1DEGERISATIS", number(v.rates1.selling)},
      {"KUR2DEGERIALIS", number(v.rates2.buying)},
      {"KUR2DEGERISATIS", number(v.rates2.selling)},
      {"KUR21DEGERISATIS", number(v.rates2.selling)},  // the spelling older formulas use
  };
  for (const auto& [name, value] : words)
    if (w == name) return value;
  return Result<std::string>::error("Fonksiyonda tanınmayan kelime: " + std::string(trim(word)));
}

// Unbalanced parentheses are refused before evaluation. During evaluation the first failing word
// is recorded; later words get "0" without asking. A recorded failure replaces whatever the
// resolver computed.
Result<double> evaluateFormula(const std::string& formula, const FunctionValues& values, const AskValue& ask) {
  OrvanResolver resolver;
  resolver.formula = formula;
  if (!resolver.isBalanced())
    return Result<double>::error("Formülde açılan ve kapanan parantezlerin sayısı eşit değil.");
  std::optional<std::string> failure;  // the first word that had no value; later words are not asked
  resolver.onCalculatingExtData = [&](const std::string& word) -> std::string {
    if (failure) return "0";
    auto value = wordValue(word, values, ask);
    if (value) return *value;
    failure = value.message();
    return "0";
  };
  auto result = resolver.calculate();
  if (failure) return Result<double>::error(*failure);
  return result;
}

// A blank formula only shows a message. An evaluation error is noted on the tape as "name:
// message" unless its message is empty. Success shows the value through `showFunctionResult`.
bool runFunctionKey(Calculator& calc, const Formula& formula, const FunctionValues& values,
                    const AskValue& ask, Prompter& prompter) {
  if (trim(formula.FONK).empty()) {
    prompter.message(MessageKind::Information, kNoFunction);
    return false;
  }
  const auto value = evaluateFormula(formula.FONK, values, ask);
  if (!value) {
    if (!value.message().empty()) calc.note(formula.ADI + ": " + value.message());
    return false;
  }
  calc.showFunctionResult(formula.ADI, *value);
  return true;
}

}  // namespace orv::calculator
