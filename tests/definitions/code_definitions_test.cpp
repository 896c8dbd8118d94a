// Code values: added, changed and removed, with the code lists refilled, and a code that
// cards use never taken from under them.
#include "definitions/code_definitions.h"

#include <gtest/gtest.h>

#include "data/rows.h"
#include "fixtures/data_root.h"

using namespace orv;
using namespace orv::definitions;

namespace {

// Sets up two companies under one data root, with a session on ABC. departments_ is the Ulas of
// code header "001", which add uses when no header is given.
class CodeValues : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.addCompany("ABC");
    root_.addCompany("XYZ");
    s_ = root_.session("ABC");
    // The header is dereferenced without a check, so the standard parameters are expected to hold
    // header "001".
    departments_ = findCodeHeader(*s_.parameterDb, "001")->ulas;
  }
  // A header of 0 means departments_. On failure, add records a non-fatal failure and returns 0.
  long long add(const std::string& kodu, const std::string& aciklama, long long header = 0) {
    auto r = addCodeValue(s_, header ? header : departments_, {0, kodu, aciklama});
    EXPECT_TRUE(r) << r.message();
    return r ? *r : 0;
  }
  static void addCard(db::Database& company, db::Row row) {
    // The code is derived from the last insert id, so successive cards get different codes; for
    // example, a last id of 1 gives "101".
    row.set("SabitKiymet", std::to_string(company.lastInsertId() + 100));
    auto r = db::insertRow(company, db::table("Kart"), row);
    // Because the helper returns void, a failing ASSERT leaves only the helper, not the test.
    ASSERT_TRUE(r) << r.message();
  }
  test::TempDataRoot root_;
  Session s_;
  long long departments_ = 0;
};

}  // namespace

TEST_F(CodeValues, AddedChangedAndRemovedValuesReachTheCodeList) {
  const long long a = add("10", "Muhasebe");
  add("20", "Üretim");
  ASSERT_TRUE(changeCodeValue(s_, {a, "11", "Mali İşler"}));
  ASSERT_TRUE(reloadCodeLists(s_));
  // The list opens with the empty choice "000=", followed by "kodu=aciklama" entries. The changed
  // value now shows as 11.
  EXPECT_EQ(s_.codeLists.codes[0], (CodeList{"000=", "11=Mali İşler", "20=Üretim"}));
  ASSERT_TRUE(removeCodeValue(s_, a));
  ASSERT_TRUE(reloadCodeLists(s_));
  EXPECT_EQ(s_.codeLists.codes[0], (CodeList{"000=", "20=Üretim"}));
}

TEST_F(CodeValues, TwoEmptyValuesFromEkleAreAllowedADuplicateCodeIsNot) {
  add("", "");
  add("", "");
  add("10", "Muhasebe");
  // Two empty values were allowed, but a second "10" is refused as already present.
  auto r = addCodeValue(s_, departments_, {0, "10", "Başka"});
  ASSERT_FALSE(r);
  EXPECT_NE(r.message().find("zaten var"), std::string::npos);
  ASSERT_TRUE(reloadCodeLists(s_));
  EXPECT_EQ(s_.codeLists.codes[0], (CodeList{"000=", "=", "=", "10=Muhasebe"}));
}

TEST_F(CodeValues, ValuesTooLongForTheirFieldsAreRefusedNamingTheField) {
  // "123456" is 6 characters and too long for Kodu. The 51-character text below is too long for
  // Aciklama. Neither is stored, so the list stays empty.
  auto code = addCodeValue(s_, departments_, {0, "123456", "x"});
  ASSERT_FALSE(code);
  EXPECT_NE(code.message().find("Kodu"), std::string::npos) << code.message();
  auto text = addCodeValue(s_, departments_, {0, "1", std::string(51, 'a')});
  ASSERT_FALSE(text);
  EXPECT_NE(text.message().find("Aciklama"), std::string::npos) << text.message();
  EXPECT_TRUE(listCodeValues(*s_.parameterDb, departments_).empty());
}

TEST_F(CodeValues, ACodeCardsUseIsNeitherRemovedNorRenamedButItsTextMayChange) {
  const long long a = add("10", "Muhasebe");
  // This card's Bolum uses code 10 of the department header.
  addCard(*s_.companyDb, db::Row{{"Bolum", std::string("10")}});
  const Status removed = removeCodeValue(s_, a);
  ASSERT_FALSE(removed);
  EXPECT_NE(removed.message().find("1 sabit kıymet kartında"), std::string::npos) << removed.message();
  // The code cannot change while a card uses it, but its text can.
  EXPECT_FALSE(changeCodeValue(s_, {a, "11", "Muhasebe"}));
  EXPECT_TRUE(changeCodeValue(s_, {a, "10", "Mali İşler"}));
  const auto values = listCodeValues(*s_.parameterDb, departments_);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].kodu, "10");
  EXPECT_EQ(values[0].aciklama, "Mali İşler");
}

TEST_F(CodeValues, CustodianNamesOnCardsOfAnotherCompanySharingTheParametersStay) {
  const long long custodians = findCodeHeader(*s_.parameterDb, "006")->ulas;
  const long long a = add("Z1", "Ali Veli", custodians);
  Session other = root_.session("XYZ");
  // The other company shares the parameter folder, and its card holds the custodian's name in
  // upper case. Removing the value and changing its name are both refused, with the message naming
  // XYZ. Changing only the code is allowed.
  addCard(*other.companyDb, db::Row{{"Zimmet", std::string("ALİ VELİ")}});  // cards keep the name
  const Status removed = removeCodeValue(s_, a);
  ASSERT_FALSE(removed);
  EXPECT_NE(removed.message().find("XYZ"), std::string::npos) << removed.message();
  EXPECT_FALSE(changeCodeValue(s_, {a, "Z1", "Ali Veli Kaya"}));
  EXPECT_TRUE(changeCodeValue(s_, {a, "Z2", "Ali Veli"}));  // the code is not on the cards
}

TEST_F(CodeValues, CodesOfHeadersNoCardFieldTakesAreFreeToGo) {
  // Header "007" feeds no card field, so a card whose Bolum is 10 does not block removing its
  // value 10.
  const long long header = findCodeHeader(*s_.parameterDb, "007")->ulas;
  const long long a = add("10", "x", header);
  addCard(*s_.companyDb, db::Row{{"Bolum", std::string("10")}});
  EXPECT_TRUE(removeCodeValue(s_, a));
}

TEST_F(CodeValues, RemovingTheValue000BringsBackTheEmptyChoice) {
  // A stored value "000" takes the place of the leading empty choice; once it is removed, "000="
  // comes back.
  const long long zero = add("000", "Tanımsız");
  add("10", "Muhasebe");
  ASSERT_TRUE(reloadCodeLists(s_));
  EXPECT_EQ(s_.codeLists.codes[0].front(), "000=Tanımsız");
  ASSERT_TRUE(removeCodeValue(s_, zero));
  ASSERT_TRUE(reloadCodeLists(s_));
  EXPECT_EQ(s_.codeLists.codes[0], (CodeList{"000=", "10=Muhasebe"}));
}
