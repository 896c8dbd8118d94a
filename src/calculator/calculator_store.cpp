// The calculator's settings file, its named formulas and the rates of a currency symbol.
#include "calculator/calculator_store.h"

#include "common/turkish.h"
#include "data/catalogue.h"
#include "data/csv_text.h"
#include "data/ini_file.h"
#include "data/rows.h"

namespace orv::calculator {
namespace {

// n=3 gives "Func3ULAS".
std::string functionKey(int n) { return "Func" + std::to_string(n) + "ULAS"; }

}  // namespace

std::string settingsPath(const std::string& configFolder) {
  return configFolder + "/" + kSettingsFile;
}

// Text without a comma is parsed as is. Text with both a comma and a point is refused. Comma-only
// text such as "12,5" is parsed with the parser's second argument set.
std::optional<double> readMemoryText(const std::string& text) {
  const std::string t = trim(text);
  if (t.find(',') == std::string::npos) return csv::parseNumber(t);
  if (t.find('.') != std::string::npos) return std::nullopt;  // never written with both
  return csv::parseNumber(t, true);
}

// Keys are read independently. An unreadable memory or function id becomes 0, and empty currency
// keys keep the defaults.
CalculatorSettings readSettings(const std::string& path) {
  CalculatorSettings s;
  auto file = IniFile::load(path);
  if (!file) return s;
  auto value = [&](const std::string& key) { return file->value(kSettingsSection, key); };
  if (auto m = value("Memory1")) s.memory = readMemoryText(*m).value_or(0);
  if (auto k = value("Kur1"); k && !k->empty()) s.currency1 = *k;
  if (auto k = value("Kur2"); k && !k->empty()) s.currency2 = *k;
  for (int n = 1; n <= kFunctionKeys; ++n)
    if (auto id = value(functionKey(n))) s.functionIds[n - 1] = csv::parseInteger(trim(*id)).value_or(0);
  return s;
}

// The file is loaded first so its other entries survive. If loading fails, that status is returned
// and nothing is written.
Status saveSettings(const std::string& path, const CalculatorSettings& s) {
  auto loaded = IniFile::load(path);
  if (!loaded) return loaded.status();
  IniFile file = std::move(loaded).value();
  file.setValue(kSettingsSection, "Memory1", csv::formatNumber(s.memory));
  file.setValue(kSettingsSection, "Kur1", s.currency1);
  file.setValue(kSettingsSection, "Kur2", s.currency2);
  for (int n = 1; n <= kFunctionKeys; ++n)
    file.setValue(kSettingsSection, functionKey(n), std::to_string(s.functionIds[n - 1]));
  return file.save(path);
}

bool hasFormulas(db::Database& db) { return db.hasTable("CALCFONK"); }

bool hasRates(db::Database& db) { return db.hasTable("DOVIZTOP") && db.hasTable("DOVIZALT"); }

std::vector<Formula> listFormulas(db::Database& db) {
  auto st = db.prepare("SELECT \"ULAS\", \"ADI\", \"FONK\" FROM \"CALCFONK\" ORDER BY \"ULAS\"");
  std::vector<Formula> out;
  while (st.step()) out.push_back({st.getInt(0), st.getText(1), st.getText(2)});
  return out;
}

std::optional<Formula> findFormula(db::Database& db, long long ulas) {
  auto st = db.prepare("SELECT \"ULAS\", \"ADI\", \"FONK\" FROM \"CALCFONK\" WHERE \"ULAS\" = ?1");
  st.bind(1, ulas);
  if (!st.step()) return std::nullopt;
  return Formula{st.getInt(0), st.getText(1), st.getText(2)};
}

// A blank name is refused before any database work. ULAS 0 inserts and returns the new ULAS.
// Otherwise the row with that ULAS is updated; zero changed rows means it no longer exists.
// Database exceptions become error results.
Result<long long> saveFormula(db::Database& db, const Formula& f) {
  if (trim(f.ADI).empty()) return Result<long long>::error("Fonksiyonun adını giriniz.");
  const auto* table = db::findTable("CALCFONK");
  const db::Row values{{"ADI", f.ADI}, {"FONK", f.FONK}};
  try {
    if (f.ULAS == 0) return db::insertRow(db, *table, values);
    auto changed = db::updateRows(db, *table, db::Row{{"ULAS", f.ULAS}}, values);
    if (!changed) return Result<long long>::error(changed.message());
    if (*changed == 0) return Result<long long>::error("Fonksiyon kaydına ulaşılamıyor.");
    return f.ULAS;
  } catch (const db::DbError& e) {
    return Result<long long>::error(std::string("Fonksiyon saklanamadı: ") + e.what());
  }
}

// Only a failing delete is an error; deleting no rows still returns ok.
Status deleteFormula(db::Database& db, long long ulas) {
  auto gone = db::deleteRows(db, *db::findTable("CALCFONK"), db::Row{{"ULAS", ulas}});
  if (!gone) return Status::error(gone.message());
  return Status::ok();
}

// "tl" or " TL " give 1 and 1 without a query, but the query binds the symbol untrimmed. Among
// rows with the symbol, the lowest DOVIZTOP ULAS wins, then the latest date on or before `day`,
// then the highest Ulas. With no row the result is 0 and 0, which `convert` refuses.
Rates ratesOfSymbol(db::Database& db, const std::string& symbol, Date day) {
  if (trUpper(trim(symbol)) == "TL") return {1, 1};
  auto st = db.prepare(
      "SELECT a.\"Alis\", a.\"Satis\" FROM \"DOVIZTOP\" t"
      " JOIN \"DOVIZALT\" a ON a.\"DovizKodu\" = t.\"KOD\""
      " WHERE t.\"SEMBOL\" = ?1 AND a.\"Tarih\" <= ?2"
      " ORDER BY t.\"ULAS\", a.\"Tarih\" DESC, a.\"Ulas\" DESC LIMIT 1");
  st.bind(1, symbol).bind(2, day);
  if (!st.step()) return {};
  return {st.getDouble(0), st.getDouble(1)};
}

}  // namespace orv::calculator
