/*
 * Exercises the row functions on the Kart table of a fresh company folder, once for each engine.
 * The fixture creates the tables in SetUp. addCard inserts a card by its two key fields, and
 * codeOf turns a found row into "Bolum/SabitKiymet" so one string can be compared. The tests check
 * that refused writes name the table and field and leave nothing written, and that values read
 * back with their types. They also cover nearest-key lookups in Turkish letter order, inclusive
 * ordered ranges, and blank criteria matching stored NULLs.
 */
#include "data/rows.h"

#include <gtest/gtest.h>

#include "fixtures/engine_folder.h"

using namespace orv;
using namespace orv::db;

namespace {

// On both engines (the PostgreSQL case skips without a test server).
class RowsTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    // The skip has to run before open(), so that a PostgreSQL case without a test server stops
    // before db is used.
    ORV_SKIP_WITHOUT_ENGINE(dir);
    db = dir.open();
    // Every test starts from newly created tables, which is why row counts can be expected to
    // start at 0.
    createTables(*db, FolderKind::Company);
  }
  // A failed insert records a non-fatal failure and returns 0, so the test goes on and the later
  // expectations show the effect.
  long long addCard(const std::string& bolum, const std::string& kod, const std::string& adi = "") {
    auto r = insertRow(*db, kart, Row{{"Bolum", bolum}, {"SabitKiymet", kod}, {"Adi", adi}});
    EXPECT_TRUE(r.isOk()) << r.message();
    return r.isOk() ? r.value() : 0;
  }
  std::string codeOf(const std::optional<Row>& r) {
    // For example, a row with Bolum "Ç" and SabitKiymet "050" gives "Ç/050", and no row gives
    // "<yok>".
    return r ? r->getText("Bolum") + "/" + r->getText("SabitKiymet") : "<yok>";
  }
  test::EngineFolder dir{GetParam()};
  std::unique_ptr<Database> db;
  // Members are initialised in declaration order, so dir is built before db is opened in SetUp;
  // kart comes from table() and does not use db.
  const TableDef& kart = table("Kart");
};

}  // namespace

TEST_P(RowsTest, TooLongTextIsRefusedNamingTableAndFieldAndNothingIsWritten) {
  // The length limit counts characters, not bytes: six two-byte letters are 6 characters and are
  // refused, while the five at the end are 10 bytes and are accepted.
  auto r = insertRow(*db, kart, Row{{"Bolum", "ÇĞŞİÖÜ"}, {"SabitKiymet", "1"}});  // 6 letters > 5
  ASSERT_FALSE(r.isOk());
  EXPECT_EQ(r.message(), "Kart tablosunun Bolum alanı en çok 5 karakter alabilir (girilen: 6 karakter).");
  EXPECT_EQ(countRows(*db, kart), 0);
  EXPECT_TRUE(insertRow(*db, kart, Row{{"Bolum", "ÇĞŞİÖ"}}).isOk());  // 5 letters, 10 bytes
}

TEST_P(RowsTest, UnknownFieldsAndWrongTypesAreRefused) {
  EXPECT_EQ(insertRow(*db, kart, Row{{"Yok", "x"}}).message(), "Kart tablosunda Yok adında bir alan yok.");
  EXPECT_FALSE(insertRow(*db, kart, Row{{"Alis_Tutari", "yüz"}}).isOk());
  EXPECT_FALSE(insertRow(*db, kart, Row{{"Alis_Tarihi", "31.12.2020"}}).isOk());
  EXPECT_EQ(countRows(*db, kart), 0);
}

TEST_P(RowsTest, ValuesReadBackWithTheirTypes) {
  // 29 February 2020 is a leap day, so the stored date has to round-trip exactly.
  const Date d = Date::fromYMD(2020, 2, 29);
  auto id = insertRow(*db, kart,
                      Row{{"Bolum", "A"}, {"Alis_Tarihi", d}, {"Alis_Tutari", 1234.5},
                          {"Degerlendirilir", 1LL}, {"Aciklama", ""}});
  ASSERT_TRUE(id.isOk());
  // The test relies on the value returned by insertRow being the row's Ulas, because it finds the
  // row again by that value.
  auto row = locate(*db, kart, Row{{"Ulas", id.value()}});
  ASSERT_TRUE(row);
  EXPECT_EQ(row->getDate("Alis_Tarihi"), d);
  EXPECT_DOUBLE_EQ(row->getDouble("Alis_Tutari"), 1234.5);
  EXPECT_TRUE(row->getBool("Degerlendirilir"));
  EXPECT_EQ(row->getText("Aciklama"), "");
  // A field that was never given reads back as a null date.
  EXPECT_TRUE(row->getDate("Sat_Tarih").isNull());
  // a blank criterion finds the stored NULL
  EXPECT_TRUE(locate(*db, kart, Row{{"Aciklama", ""}, {"Bolum", "A"}}));
}

TEST_P(RowsTest, NearestKeyFollowsTurkishOrderAndPartialKeys) {
  addCard("C", "100");
  addCard("Ç", "050");
  addCard("Ç", "200");
  addCard("D", "001");
  const auto fields = indexFields(kart, "ISABITKIYMET");
  // Cards in order are C/100, Ç/050, Ç/200, D/001, because Ç falls between C and D. The key C/101
  // is past C/100, so the next card, Ç/050, is found.
  EXPECT_EQ(codeOf(findNearest(*db, kart, fields, {std::string("C"), std::string("101")})), "Ç/050");
  // Under Ç, 050 is below 100, so the first card at or after Ç/100 is Ç/200.
  EXPECT_EQ(codeOf(findNearest(*db, kart, fields, {std::string("Ç"), std::string("100")})), "Ç/200");
  // A key with only its first part finds the first card of that Bolum.
  EXPECT_EQ(codeOf(findNearest(*db, kart, fields, {std::string("Ç")})), "Ç/050");
  // E comes after every stored Bolum, so no row is found.
  EXPECT_EQ(codeOf(findNearest(*db, kart, fields, {std::string("E")})), "<yok>");
}

TEST_P(RowsTest, BlankKeyPartsCountAsTheSmallestValue) {
  addCard("", "500");
  addCard("A", "");
  const auto fields = indexFields(kart, "ISABITKIYMET");
  // Blank sorts first, so a fully blank key finds the card with blank Bolum, "/500".
  EXPECT_EQ(codeOf(findNearest(*db, kart, fields, {std::string(""), std::string("")})), "/500");
  EXPECT_EQ(codeOf(findNearest(*db, kart, fields, {std::string("A"), std::string("")})), "A/");
}

TEST_P(RowsTest, RangeIsInclusiveAndOrdered) {
  for (const char* k : {"003", "001", "002", "004"}) addCard("B", k);
  addCard("A", "002");
  // Both bounds are included. A/002 is outside because its Bolum differs. The cards were inserted
  // as 003, 001, 002, 004, yet they come back ascending.
  const auto rows = selectRange(*db, kart, {"Bolum", "SabitKiymet"}, {std::string("B"), std::string("002")},
                                {std::string("B"), std::string("003")});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].getText("SabitKiymet"), "002");
  EXPECT_EQ(rows[1].getText("SabitKiymet"), "003");
}

TEST_P(RowsTest, UpdateAndDeleteTouchOnlyMatchingRows) {
  addCard("A", "1");
  addCard("A", "2");
  auto changed = updateRows(*db, kart, Row{{"Bolum", "A"}, {"SabitKiymet", "2"}}, Row{{"Adi", "Masa"}});
  ASSERT_TRUE(changed.isOk());
  EXPECT_EQ(changed.value(), 1);
  // "TOOLONG" is 7 characters against a limit of 5. The whole update is refused, so the count
  // below still finds only the one "Masa" row.
  EXPECT_FALSE(updateRows(*db, kart, Row{{"Bolum", "A"}}, Row{{"Bolum", "TOOLONG"}}).isOk());
  EXPECT_EQ(countRows(*db, kart, Row{{"Adi", "Masa"}}), 1);
  EXPECT_EQ(deleteRows(*db, kart, Row{{"SabitKiymet", "1"}}).value(), 1);
  EXPECT_EQ(countRows(*db, kart), 1);
  // Empty criteria are refused rather than deleting every row.
  EXPECT_FALSE(deleteRows(*db, kart, Row{}).isOk());
}

// Blank criteria (stored as NULL) between exact ones: each matches the stored blank, and the
// values after it still meet their own fields.
TEST_P(RowsTest, BlankCriteriaAmongExactOnesMatchTheStoredBlank) {
  addCard("A", "1", "Masa");
  addCard("A", "2");
  addCard("B", "2");
  // The blank name and the null Date() lie between exact criteria; only A/2 has both fields blank.
  const Row blankName{{"Bolum", "A"}, {"Adi", ""}, {"Alis_Tarihi", Date()}, {"SabitKiymet", "2"}};
  EXPECT_EQ(codeOf(locate(*db, kart, blankName)), "A/2");
  // A/1 has a name, so only A/2 and B/2 match the blank Adi.
  EXPECT_EQ(selectWhere(*db, kart, Row{{"Adi", ""}}, {"Bolum"}).size(), 2u);
  EXPECT_EQ(countRows(*db, kart, Row{{"Adi", ""}, {"SabitKiymet", "2"}}), 2);
  // Only A/2 matches, so exactly one row takes the new name; the blank Aciklama stores NULL.
  auto changed = updateRows(*db, kart, blankName, Row{{"Adi", "Dolap"}, {"Aciklama", ""}});
  ASSERT_TRUE(changed.isOk()) << changed.message();
  EXPECT_EQ(changed.value(), 1);
  EXPECT_EQ(countRows(*db, kart, Row{{"Adi", "Dolap"}, {"Bolum", "A"}}), 1);
  // This removes B/2 and leaves A/1 and A/2, hence the count of 2.
  EXPECT_EQ(deleteRows(*db, kart, Row{{"Adi", ""}, {"Bolum", "B"}}).value(), 1);
  EXPECT_EQ(countRows(*db, kart), 2);
}

// Each engine becomes its own instance, named by engineName.
INSTANTIATE_TEST_SUITE_P(Both, RowsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return test::engineName(info.param); });
