// In-memory TR comparison against the engine's own ORDER BY, on both engines.
#include "data/collation.h"

#include <gtest/gtest.h>

#include <random>

#include "fixtures/engine_folder.h"

using namespace orv;
using namespace orv::db;

namespace {

class CollationTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(dir_);
    db_ = dir_.open();
    db_->exec("CREATE TABLE Metin (Id INTEGER PRIMARY KEY, S VARCHAR(40) COLLATE TR)");
  }
  // TEXTS in the engine's TR order.
  std::vector<std::string> sortedByEngine(const std::vector<std::string>& texts) {
    db_->exec("DELETE FROM Metin");
    auto ins = db_->prepare("INSERT INTO Metin (Id, S) VALUES (?, ?)");
    for (size_t i = 0; i < texts.size(); ++i) {
      ins.reset();
      ins.bind(1, static_cast<long long>(i + 1)).bind(2, texts[i]);
      ins.run();
    }
    std::vector<std::string> out;
    auto st = db_->prepare("SELECT S FROM Metin ORDER BY S");
    while (st.step()) out.push_back(st.getText(0));
    return out;
  }
  test::EngineFolder dir_{GetParam()};
  std::unique_ptr<Database> db_;
};

// Random texts of blanks, ASCII marks, digits, letters of both cases and the Turkish letters,
// many sharing prefixes: in the engine's order every pair compares as the engine put it.
TEST_P(CollationTest, AgreesWithTheEngineOnEveryPair) {
  const std::vector<std::string> alphabet = {" ", "-", ".", "/", ",", "'", "(", "_", "*", "&", "+", "$", "0",
                                             "1", "9", "a", "A", "c", "C", "ç", "Ç", "g", "ğ", "Ğ", "h",
                                             "ı", "I", "i", "İ", "o", "ö", "Ö", "s", "ş", "Ş", "u", "ü",
                                             "Ü", "q", "w", "x", "z", "Z"};
  std::mt19937 rng(3);
  std::vector<std::string> texts;
  for (int n = 0; n < 400; ++n) {
    std::string s = n % 4 ? "Ma" : "";  // shared prefixes reach the later characters
    for (int len = 1 + static_cast<int>(rng() % 5); len > 0; --len) s += alphabet[rng() % alphabet.size()];
    texts.push_back(s);
  }
  const std::vector<std::string> sorted = sortedByEngine(texts);
  ASSERT_EQ(sorted.size(), texts.size());
  for (size_t i = 0; i < sorted.size(); ++i)
    for (size_t j = i; j < sorted.size(); ++j) {
      const std::optional<int> c = compareTr(GetParam(), sorted[i], sorted[j]);
      ASSERT_TRUE(c.has_value()) << sorted[i] << " | " << sorted[j];
      if (sorted[i] == sorted[j]) ASSERT_EQ(*c, 0) << sorted[i];
      else ASSERT_LT(*c, 0) << "'" << sorted[i] << "' before '" << sorted[j] << "'";
    }
}

TEST(CollationServerSide, UnknownCharactersAreLeftToTheServer) {
  for (const char* text : {"é", "Kâğıt", "c\xCC\xA7", "Ω", "\t", "\xFF", "\xC1\x81", "\xC4"})
    EXPECT_FALSE(compareTr(Engine::PostgreSQL, "Kagıt", text).has_value()) << text;
  EXPECT_EQ(compareTr(Engine::PostgreSQL, "Masa", "masa"), 1);   // lower case first
  EXPECT_EQ(compareTr(Engine::PostgreSQL, "Masa", "masb"), -1);  // letters before case
  EXPECT_EQ(compareTr(Engine::PostgreSQL, "Ilık", "imik"), -1);  // ı before i
  EXPECT_EQ(compareTr(Engine::SQLite, "é", "e").has_value(), true);
}

INSTANTIATE_TEST_SUITE_P(Both, CollationTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
