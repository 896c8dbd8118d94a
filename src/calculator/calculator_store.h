// What the calculator keeps and reads: its settings file ORVANCALC.INI in the configuration
// folder (memory, the two currency symbols, the formulas of the five function keys), the
// named formulas of CALCFONK and the day's rates of a currency symbol.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/date.h"
#include "common/result.h"
#include "data/database.h"

namespace orv::calculator {

inline constexpr const char* kSettingsFile = "ORVANCALC.INI";
inline constexpr const char* kSettingsSection = "CALC";
inline constexpr int kFunctionKeys = 5;

struct CalculatorSettings {
  double memory = 0;
  std::string currency1 = "$";
  std::string currency2 = "€";
  std::array<long long, kFunctionKeys> functionIds{};  // CALCFONK.ULAS, 0: none
};

// configFolder + "/ORVANCALC.INI"
std::string settingsPath(const std::string& configFolder);

// A missing file or key gives the defaults. The memory is read with "." or "," as decimal
// point, so a change of the decimal separator setting never loses it.
CalculatorSettings readSettings(const std::string& path);
// Keeps the file's other sections and keys; the memory is written with ".".
Status saveSettings(const std::string& path, const CalculatorSettings& settings);
// The memory text of the file as a number ("." or ","; nullopt when neither reads).
std::optional<double> readMemoryText(const std::string& text);

// One named formula of CALCFONK.
struct Formula {
  long long ULAS = 0;
  std::string ADI;
  std::string FONK;
};

// The data folder's tables the calculator uses.
bool hasFormulas(db::Database& db);     // CALCFONK
bool hasRates(db::Database& db);        // DOVIZTOP and DOVIZALT

std::vector<Formula> listFormulas(db::Database& db);  // by ULAS
std::optional<Formula> findFormula(db::Database& db, long long ulas);
// Appends (ULAS 0) or changes a formula; a name is required and must fit ADI.
Result<long long> saveFormula(db::Database& db, const Formula& formula);
Status deleteFormula(db::Database& db, long long ulas);

// Buying and selling rate of a currency symbol: "TL" (any case) is 1 and 1; otherwise the
// DOVIZTOP row with that SEMBOL and its DOVIZALT row dated `day`, else the latest before it;
// 0 and 0 when there is none.
struct Rates {
  double buying = 0;
  double selling = 0;
};
Rates ratesOfSymbol(db::Database& db, const std::string& symbol, Date day);

}  // namespace orv::calculator
