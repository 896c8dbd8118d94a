// ORVANCALC.INI round trips with both decimal separators, the named formulas and the rates of
// a currency symbol.
#include "calculator/calculator_store.h"

#include <gtest/gtest.h>

#include "data/catalogue.h"
#include "data/ini_file.h"
#include "fixtures/files.h"
#include "fixtures/temp_dir.h"

using namespace orv;
using namespace orv::calculator;

namespace {

// Parses the given text into an IniFile and saves it at the path, so a test can seed a settings
// file with its own sections and keys before the code under test reads or rewrites it. The
// ASSERT_TRUE ends only this helper on failure, not the calling test.
void writeFile(const std::string& path, const std::string& text) {
  auto file = IniFile::parse(text);
  ASSERT_TRUE(file.save(path));
}

}  // namespace

// The fresh temporary folder holds no settings file, so readSettings must fall back to memory 0,
// "$" and "€" as the currency symbols, and five zero function ids.
TEST(CalculatorSettings, MissingFileGivesTheDefaults) {
  test::TempDir dir;
  const CalculatorSettings s = readSettings(settingsPath(dir.str()));
  EXPECT_EQ(s.memory, 0);
  EXPECT_EQ(s.currency1, "$");
  EXPECT_EQ(s.currency2, "€");
  EXPECT_EQ(s.functionIds, (std::array<long long, 5>{}));
}

// The seeded file carries an extra key in [CALC] and a whole second section [DIGER]. The text
// checks at the end show that saveSettings rewrites only its own keys and leaves the others in the
// file.
TEST(CalculatorSettings, RoundTripKeepsEveryValueAndOtherKeys) {
  test::TempDir dir;
  const std::string path = settingsPath(dir.str());
  writeFile(path, "[CALC]\nEkstra=1\n[DIGER]\nA=b\n");
  CalculatorSettings s;
  s.memory = -1234.5678;
  s.currency1 = "USD";
  s.currency2 = "TL";
  // An id of 0 leaves a key without a formula. The fifth slot, holding 12, is written as
  // Func5ULAS, so the key names count from 1 while the array counts from 0.
  s.functionIds = {3, 0, 7, 0, 12};
  ASSERT_TRUE(saveSettings(path, s));
  const CalculatorSettings back = readSettings(path);
  EXPECT_DOUBLE_EQ(back.memory, s.memory);
  EXPECT_EQ(back.currency1, "USD");
  EXPECT_EQ(back.currency2, "TL");
  EXPECT_EQ(back.functionIds, s.functionIds);
  const std::string text = test::slurp(path);
  EXPECT_NE(text.find("Memory1=-1234.5678"), std::string::npos) << text;  // always with "."
  EXPECT_NE(text.find("Func5ULAS=12"), std::string::npos) << text;
  EXPECT_NE(text.find("A=b"), std::string::npos) << text;
  EXPECT_NE(text.find("Ekstra=1"), std::string::npos) << text;
}

// readMemoryText takes either "." or "," as the decimal separator, ignores blanks around the
// number and reads empty text as 0. It gives nullopt for text that is not a number, and also for
// "1.234,5", where both separators appear.
TEST(CalculatorSettings, MemoryReadsWithEitherDecimalSeparator) {
  struct Case { const char* text; std::optional<double> value; };
  const Case cases[] = {{"1234.5", 1234.5}, {"1234,5", 1234.5}, {"-0,25", -0.25},
                        {" 7 ", 7},         {"", 0},            {"1.234,5", std::nullopt},
                        {"abc", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(readMemoryText(c.text), c.value) << c.text;
}

// Memory stored as "12,75" still reads as 12.75. An empty Kur1 keeps the default "$", and the
// non-numeric Func2ULAS leaves the second slot (index 1) at 0.
TEST(CalculatorSettings, MemoryWrittenUnderCommaSettingIsNotLost) {
  test::TempDir dir;
  const std::string path = settingsPath(dir.str());
  writeFile(path, "[CALC]\nMemory1=12,75\nKur1=\nFunc2ULAS=x\n");
  const CalculatorSettings s = readSettings(path);
  EXPECT_DOUBLE_EQ(s.memory, 12.75);
  EXPECT_EQ(s.currency1, "$");  // an empty symbol keeps the default
  EXPECT_EQ(s.functionIds[1], 0);
}

// Every test gets a new database in its own temporary folder, with the parameter tables created.
class CalculatorData : public ::testing::Test {
 protected:
  void SetUp() override {
    // The result of open is unwrapped with value(), so the fixture depends on the open succeeding.
    db_ = std::move(db::Database::open(dir_.str())).value();
    db::createTables(*db_, db::FolderKind::Parameter);
  }
  // Adds one DOVIZTOP row, using the code as both KOD and DOVIZ, then one DOVIZALT row for each
  // tuple of (day of March 2024, buying rate, selling rate).
  void addRate(const std::string& code, const std::string& symbol, std::initializer_list<std::tuple<int, double, double>> rows) {
    db_->prepare("INSERT INTO DOVIZTOP (KOD, DOVIZ, SEMBOL) VALUES (?1, ?1, ?2)").bind(1, code).bind(2, symbol).run();
    for (auto [d, buy, sell] : rows)
      db_->prepare("INSERT INTO DOVIZALT (DovizKodu, Tarih, Alis, Satis) VALUES (?1, ?2, ?3, ?4)")
          .bind(1, code).bind(2, Date::fromYMD(2024, 3, d)).bind(3, buy).bind(4, sell).run();
  }
  test::TempDir dir_;
  std::unique_ptr<db::Database> db_;
};

// Rows exist for 1, 5 and 9 March. On the 5th the day's own row gives selling 33. On the 6th there
// is no row, so the latest earlier one (the 5th) gives buying 32. February has no earlier row and
// "€" has no currency, so both give 0. "TL" in either case gives 1 without any row at all.
TEST_F(CalculatorData, RatesOfTheDayElseTheLatestBefore) {
  addRate("USD", "$", {{1, 30, 31}, {5, 32, 33}, {9, 40, 41}});
  const Date day6 = Date::fromYMD(2024, 3, 6);
  EXPECT_EQ(ratesOfSymbol(*db_, "$", Date::fromYMD(2024, 3, 5)).selling, 33);
  EXPECT_EQ(ratesOfSymbol(*db_, "$", day6).buying, 32);
  EXPECT_EQ(ratesOfSymbol(*db_, "$", Date::fromYMD(2024, 2, 1)).selling, 0);  // none before
  EXPECT_EQ(ratesOfSymbol(*db_, "€", day6).selling, 0);                       // no such currency
  EXPECT_EQ(ratesOfSymbol(*db_, "tl", day6).selling, 1);
  EXPECT_EQ(ratesOfSymbol(*db_, "TL", day6).buying, 1);
}

// The fixture's database has both tables. A database opened in another empty folder has neither.
TEST_F(CalculatorData, TablesAreFoundInTheDataFolder) {
  EXPECT_TRUE(hasFormulas(*db_));
  EXPECT_TRUE(hasRates(*db_));
  test::TempDir other;
  auto empty = std::move(db::Database::open(other.str())).value();
  EXPECT_FALSE(hasFormulas(*empty));
  EXPECT_FALSE(hasRates(*empty));
}

// saveFormula with id 0 inserts a row and returns its new id. Saving again with that id changes
// the same row, which is why listFormulas still holds one entry. After deleteFormula, findFormula
// finds nothing.
TEST_F(CalculatorData, FormulasAreAddedChangedAndDeleted) {
  auto id = saveFormula(*db_, {0, "KDV Dahil", "EKRAN*1,18"});
  ASSERT_TRUE(id) << id.message();
  ASSERT_TRUE(saveFormula(*db_, {*id, "KDV Dahil Tutar", "EKRAN*(1+KDV_ORANI/100)"}));
  const auto f = findFormula(*db_, *id);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->ADI, "KDV Dahil Tutar");
  EXPECT_EQ(f->FONK, "EKRAN*(1+KDV_ORANI/100)");
  EXPECT_EQ(listFormulas(*db_).size(), 1u);
  ASSERT_TRUE(deleteFormula(*db_, *id));
  EXPECT_FALSE(findFormula(*db_, *id));
}

// A blank name and a 31-character name are both refused. The second message names the ADI column,
// and neither attempt stores a row.
TEST_F(CalculatorData, FormulaNeedsANameThatFits) {
  EXPECT_EQ(saveFormula(*db_, {0, " ", "1"}).message(), "Fonksiyonun adını giriniz.");
  auto tooLong = saveFormula(*db_, {0, std::string(31, 'A'), "1"});
  EXPECT_FALSE(tooLong);
  EXPECT_NE(tooLong.message().find("ADI"), std::string::npos) << tooLong.message();
  EXPECT_TRUE(listFormulas(*db_).empty());
}
