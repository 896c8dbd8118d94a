// Reads of a whole list (Database::prepareManyRows), on both engines: every value comes back
// as an ordinary statement reads it, whatever characters a text holds, and each read sees the
// rows as they are when it starts.
#include <gtest/gtest.h>

#include "data/catalogue.h"
#include "data/database.h"
#include "fixtures/engine_folder.h"

using namespace orv;
using namespace orv::db;

namespace {

class ManyRows : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(folder_);
    db_ = folder_.open();
    createTables(*db_, FolderKind::Company);
  }

  void addCard(const char* kod, std::optional<std::string> adi, double tutar, bool degerlendirilir) {
    auto st = db_->prepare("INSERT INTO Kart (Bolum, SabitKiymet, Adi, Alis_Tutari, Degerlendirilir) VALUES (?, ?, ?, ?, ?)");
    st.bind(1, "01").bind(2, kod).bind(4, tutar).bind(5, degerlendirilir);
    if (adi) st.bind(3, *adi);
    else st.bindNull(3);
    st.run();
  }

  // Every row of STATEMENT as text: each column's view, its integer and its double.
  static std::vector<std::string> rowsOf(Statement& st, int columns) {
    std::vector<std::string> rows;
    while (st.step()) {
      std::string row;
      for (int c = 0; c < columns; ++c) {
        const auto text = st.textView(c);
        row += (text ? "[" + std::string(*text) + "]" : std::string("NULL")) + std::to_string(st.getInt(c)) + "/" +
               std::to_string(st.getDouble(c)) + (st.isNull(c) ? "n" : "") + "|";
      }
      rows.push_back(row);
    }
    return rows;
  }

  test::EngineFolder folder_{GetParam()};
  std::unique_ptr<Database> db_;
};

}  // namespace

TEST_P(ManyRows, ValuesComeBackAsAStatementReadsThem) {
  addCard("1", "tab\there", 0.1, true);
  addCard("2", "line\nend\r", -1e-300, false);
  addCard("3", "back\\slash \\N \\t", 123456789.25, true);
  addCard("4", "\\N", 0, false);
  addCard("5", std::nullopt, 9007199254740993.0, true);
  addCard("6", "Şişli çığ ÖĞÜ İı", -42, false);
  addCard("7", "t", 1, true);   // a text that reads like a boolean stays a text
  const char* sql = "SELECT Ulas, Adi, Alis_Tutari, Degerlendirilir, SabitKiymet FROM Kart ORDER BY SabitKiymet";
  auto plain = db_->prepare(sql);
  auto many = db_->prepareManyRows(sql);
  const auto expected = rowsOf(plain, 5);
  ASSERT_EQ(expected.size(), 7u);
  EXPECT_EQ(rowsOf(many, 5), expected);
  many.reset();
  ASSERT_TRUE(many.step());
  EXPECT_EQ(many.getText(1), "tab\there");
  ASSERT_TRUE(many.step());
  EXPECT_EQ(many.getText(1), "line\nend\r");
  ASSERT_TRUE(many.step());
  EXPECT_EQ(many.getText(1), "back\\slash \\N \\t");
  ASSERT_TRUE(many.step());
  EXPECT_FALSE(many.isNull(1));
  EXPECT_EQ(many.getText(1), "\\N");
  ASSERT_TRUE(many.step());
  EXPECT_TRUE(many.isNull(1));
  EXPECT_EQ(many.getText(1), "");
}

TEST_P(ManyRows, EachReadSeesTheRowsOfItsStartAndOwnUnsavedWork) {
  addCard("1", "bir", 1, true);
  auto many = db_->prepareManyRows("SELECT SabitKiymet FROM Kart ORDER BY SabitKiymet");
  ASSERT_TRUE(many.step());
  EXPECT_EQ(many.getText(0), "1");
  many.reset();   // left in the middle of nothing: the connection serves other statements
  addCard("2", "iki", 2, false);
  EXPECT_EQ(rowsOf(many, 1).size(), 2u);
  many.reset();
  {
    Transaction tx(*db_);
    addCard("3", "üç", 3, true);
    EXPECT_EQ(rowsOf(many, 1).size(), 3u);
    many.reset();
  }   // rolled back
  EXPECT_EQ(rowsOf(many, 1).size(), 2u);
}

TEST_P(ManyRows, AFaultyReadFailsAndTheConnectionGoesOn) {
  EXPECT_THROW(db_->prepareManyRows("SELECT NoSuchColumn FROM Kart").step(), DbError);
  addCard("1", "bir", 1, true);
  auto many = db_->prepareManyRows("SELECT COUNT(*) FROM Kart");
  ASSERT_TRUE(many.step());
  EXPECT_EQ(many.getInt(0), 1);
  EXPECT_FALSE(many.step());
}

INSTANTIATE_TEST_SUITE_P(Both, ManyRows, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return test::engineName(info.param); });
