// Typed Kart and KartAmortisman rows: every field through insert and read, width checks
// naming the field, ledger updates that leave the voucher marks alone.
#include "data/kart_repository.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/catalogue.h"
#include "fixtures/engine_folder.h"

using namespace orv;
using namespace orv::db;

namespace {

// A distinct value of the field's type for field number i.
template <typename Row>
void fill(Row& row, const RowField<Row>& f, int i) {
  // Visits the member pointer that the field holds and writes a value of the member's type derived
  // from i. For example, i = 3 gives "ş3" for text, 3.1 for double, 2000-01-04 for Date, true for
  // bool and 3 for any other type. Each text value starts with a character outside ASCII.
  std::visit(
      [&](auto member) {
        // Dereferencing the member pointer gives a reference into row, so the assignments below
        // change the row itself.
        auto& v = row.*member;
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
          v = "ş" + std::to_string(i);
        else if constexpr (std::is_same_v<T, double>)
          v = i + 0.1;
        else if constexpr (std::is_same_v<T, bool>)
          v = true;
        else if constexpr (std::is_same_v<T, Date>)
          v = Date::fromYMD(2000, 1, 1).addDays(i);
        else
          v = static_cast<T>(i);
      },
      f.member);
}

// Compares a single field of two rows. The callers stream f.name after it, so a failure names the
// field.
template <typename Row>
bool sameField(const Row& a, const Row& b, const RowField<Row>& f) {
  return std::visit([&](auto member) { return a.*member == b.*member; }, f.member);
}

// On both engines (the PostgreSQL case skips without a test server).
class KartRepositoryTest : public ::testing::TestWithParam<Engine> {
 protected:
  // The skip macro ends SetUp early when the engine cannot be reached. Company tables are created
  // so that both Kart and KartAmortisman exist.
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(dir_);
    db_ = dir_.open();
    createTables(*db_, FolderKind::Company);
  }
  test::EngineFolder dir_{GetParam()};
  std::unique_ptr<Database> db_;
};

}  // namespace

// Entry i of each field list must carry the name of column i of its table, in the same count and
// order.
TEST_P(KartRepositoryTest, FieldListsFollowTheTableLayouts) {
  ASSERT_EQ(kartFields().size(), findTable("Kart")->fields.size());
  ASSERT_EQ(ledgerFields().size(), findTable("KartAmortisman")->fields.size());
  for (size_t i = 0; i < kartFields().size(); ++i)
    EXPECT_EQ(kartFields()[i].name, findTable("Kart")->fields[i].name);
  for (size_t i = 0; i < ledgerFields().size(); ++i)
    EXPECT_EQ(ledgerFields()[i].name, findTable("KartAmortisman")->fields[i].name);
}

TEST_P(KartRepositoryTest, EveryKartFieldIsWrittenAndReadBack) {
  KartRow row;
  // Field 0 is left at its default. The id comes from insert below, and it is then compared along
  // with every other field.
  for (size_t i = 1; i < kartFields().size(); ++i) fill(row, kartFields()[i], static_cast<int>(i));
  // The filled values must pass the width check before they are stored. On failure, message()
  // tells which field did not fit.
  ASSERT_TRUE(checkKartWidths(row)) << checkKartWidths(row).message();
  KartRepository repo(*db_);
  // insert returns the new row's id. Storing it in the row lets the full comparison below include
  // it.
  row.Ulas = repo.insert(row);
  const auto back = repo.find(row.Ulas);
  ASSERT_TRUE(back);
  for (const auto& f : kartFields()) EXPECT_TRUE(sameField(row, *back, f)) << f.name;
  EXPECT_TRUE(repo.findByCode(row.Bolum, row.SabitKiymet));
  row.Adi = "değişti";
  // update finds the row by Ulas. Only Adi differs from the stored row.
  EXPECT_TRUE(repo.update(row));
  EXPECT_EQ(repo.find(row.Ulas)->Adi, "değişti");
}

TEST_P(KartRepositoryTest, EveryLedgerFieldIsWrittenAndReadBack) {
  LedgerRow row;
  for (size_t i = 1; i < ledgerFields().size(); ++i)
    fill(row, ledgerFields()[i], static_cast<int>(i));
  KartRepository repo(*db_);
  row.Ulas = repo.insertLedgerRow(row);
  // ledgerOf returns all rows of one card, and this card has just the one inserted.
  const auto back = repo.ledgerOf(row.UlasKart);
  ASSERT_EQ(back.size(), 1u);
  for (const auto& f : ledgerFields()) EXPECT_TRUE(sameField(row, back[0], f)) << f.name;
}

// Both MuhFisNo and MuhFisTarih are cleared in the row passed to update, yet the stored values
// must remain.
TEST_P(KartRepositoryTest, LedgerUpdateLeavesVoucherMarksAndOtherCardsAlone) {
  KartRepository repo(*db_);
  LedgerRow row;
  row.UlasKart = 5;
  row.MuhFisNo = "F1";
  row.MuhFisTarih = Date::fromYMD(2005, 1, 1);
  row.Ulas = repo.insertLedgerRow(row);
  row.MuhFisNo.clear();
  row.MuhFisTarih = Date();
  row.AmortismanTutari = 77;
  EXPECT_TRUE(repo.updateLedgerRow(row));
  const auto back = repo.ledgerOf(5)[0];
  EXPECT_EQ(back.MuhFisNo, "F1");
  EXPECT_EQ(back.MuhFisTarih, Date::fromYMD(2005, 1, 1));
  EXPECT_DOUBLE_EQ(back.AmortismanTutari, 77);
  // With UlasKart changed, the same Ulas no longer matches, so the update reports that nothing was
  // changed.
  row.UlasKart = 6;  // the row is not this card's
  EXPECT_FALSE(repo.updateLedgerRow(row));
}

// Widths are counted in characters. Five two-byte "Ç" pass for Ozel3, while six digits are too
// many for Bolum.
TEST_P(KartRepositoryTest, WidthCheckNamesTheField) {
  KartRow row;
  row.Ozel3 = "ÇÇÇÇÇ";  // five characters fit, whatever their bytes
  EXPECT_TRUE(checkKartWidths(row));
  row.Bolum = "123456";
  const Status s = checkKartWidths(row);
  EXPECT_FALSE(s);
  EXPECT_NE(s.message().find("Bolum"), std::string::npos);
}

TEST_P(KartRepositoryTest, BlankDepartmentIsFoundByItsCode) {
  KartRepository repo(*db_);
  KartRow row;
  row.SabitKiymet = "7";
  repo.insert(row);
  // A blank department is looked up with an empty string and must not match any given department.
  EXPECT_TRUE(repo.findByCode("", "7"));
  EXPECT_FALSE(repo.findByCode("01", "7"));
}

// A blank department or code is stored as NULL and looked up with IS NULL, a given one with
// "="; each form binds only the values it compares.
TEST_P(KartRepositoryTest, CodeLookupsMatchGivenAndBlankKeysAlike) {
  KartRepository repo(*db_);
  auto add = [&](const char* bolum, const char* code) {
    KartRow row;
    row.Bolum = bolum;
    row.SabitKiymet = code;
    return repo.insert(row);
  };
  // Six cards, one of them in B2: a full key, each half blank, two fully blank cards and a decoy.
  const long long both = add("B1", "100"), noBolum = add("", "100"), noCode = add("B1", "");
  const long long blank1 = add("", ""), blank2 = add("", "");
  add("B2", "100");
  struct Case {
    const char* bolum;
    const char* code;
    std::vector<long long> ids;
  };
  const std::vector<Case> cases = {
      {"B1", "100", {both}},
      {"", "100", {noBolum}},
      {"B1", "", {noCode}},
      {"", "", {blank1, blank2}},
      {"b1", "100", {}},    // letter case counts
      {"B1", "100 ", {}},   // and so does a trailing blank
      {"B3", "", {}},
      {"", "999", {}},
  };
  // Each case's key and its expected answer are gathered, so that codesTaken is checked on all
  // eight keys in one call and in the same order.
  std::vector<KartRepository::Code> codes;
  std::vector<bool> taken;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bolum) + "/" + c.code);
    EXPECT_EQ(repo.idsByCode(c.bolum, c.code), c.ids);
    EXPECT_EQ(repo.hasCode(c.bolum, c.code), !c.ids.empty());
    const auto first = repo.findByCode(c.bolum, c.code);
    // findByCode must give the first id that idsByCode lists. For the two blank cards that is
    // blank1, inserted first.
    EXPECT_EQ(first ? first->Ulas : 0, c.ids.empty() ? 0 : c.ids.front());
    codes.emplace_back(c.bolum, c.code);
    taken.push_back(!c.ids.empty());
  }
  EXPECT_EQ(repo.codesTaken(codes), taken);
}

// Many codes are looked up a statement's worth at a time; each answer stays with its code.
TEST_P(KartRepositoryTest, CodesTakenAnswersEachCodeOfManyStatements) {
  KartRepository repo(*db_);
  // Twice the batch size plus 3 makes the codes span three statements, with 3 codes in the last
  // one.
  const size_t n = 2 * KartRepository::kCodesPerStatement + 3;
  std::vector<KartRepository::Code> codes;
  std::vector<bool> expected;
  for (size_t i = 0; i < n; ++i) {
    codes.emplace_back("B" + std::to_string(i % 3), std::to_string(i));
    // Codes whose index is a multiple of 7 are inserted, and so is the last one: i = 0, 7, 14, …
    // and n - 1.
    expected.push_back(i % 7 == 0 || i == n - 1);
    if (expected.back()) {
      KartRow row;
      row.Bolum = codes.back().first;
      row.SabitKiymet = codes.back().second;
      repo.insert(row);
    }
  }
  // ("B0", "0") is also the code of i = 0. The repeat must be answered true again, in its own
  // position.
  codes.emplace_back("B0", "0");   // asked twice
  expected.push_back(true);
  EXPECT_EQ(repo.codesTaken(codes), expected);
}

TEST_P(KartRepositoryTest, LedgersOfASliceComeByCardInDateOrder) {
  KartRepository repo(*db_);
  // The rows are inserted out of date order for cards 1 and 2. Card 3 lies outside the slice.
  for (const auto& [kart, month] : std::vector<std::pair<long long, int>>{{2, 3}, {1, 2}, {2, 1}, {3, 1}, {1, 1}, {2, 2}}) {
    LedgerRow row;
    row.UlasKart = kart;
    row.Tarih = Date::fromYMD(2020, month, 1);
    repo.insertLedgerRow(row);
  }
  // The result is keyed by card, and at() throws if a card is missing.
  const auto slice = repo.ledgersOf(1, 2);
  ASSERT_EQ(slice.size(), 2u);   // card 3 is outside the slice
  for (long long kart : {1, 2}) {
    std::vector<std::string> got, expected;
    for (const auto& row : slice.at(kart)) got.push_back(std::to_string(row.Ulas) + " " + row.Tarih.iso());
    for (const auto& row : repo.ledgerOf(kart)) expected.push_back(std::to_string(row.Ulas) + " " + row.Tarih.iso());
    EXPECT_EQ(got, expected) << kart;
    // Only the text after the space is compared: the ISO date, which sorts as text in date order.
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end(), [](const auto& a, const auto& b) { return a.substr(a.find(' ')) < b.substr(b.find(' ')); }));
  }
}

// Each test runs once per engine, and its name carries the engine's name.
INSTANTIATE_TEST_SUITE_P(Both, KartRepositoryTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return test::engineName(info.param); });
