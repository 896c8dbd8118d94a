/*
 * Checks the rights layer. loadRights reads one user's granted codes for this program from
 * Yetkiler, and hasRight tests a code given as text against that set or against a Session.
 * loginToSession joins a login with loading its rights. The fixed table of rights is pinned as 61
 * ascending codes, each name unique and each text non-empty. findRight finds only an exact code.
 */
#include "users/rights.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "root_fixture.h"
#include "users/login.h"
#include "users/user_admin.h"

using namespace orv;
using namespace orv::users;

namespace {

// addRightRow writes one Yetkiler row directly, so a test sets program, user, code and Durum
// without going through grantRights.
class Rights : public test::RootTables {
 protected:
  void addRightRow(int project, long long user, int code, bool granted) {
    root->prepare("INSERT INTO Yetkiler (UlasProje, UlasUser, Yetki_Id, Durum) VALUES (?1,?2,?3,?4)")
        .bind(1, project).bind(2, user).bind(3, code).bind(4, granted).run();
  }
};

}  // namespace

TEST_F(Rights, OnlyGrantedRowsOfThisProgramAndUserCount) {
  const long long ayse = addUser("AYSE", "p");
  const long long ali = addUser("ALI", "p");
  // Only program 4's granted rows for this user are expected back, so the rows for program 5, for
  // ALI, and with Durum false are all left out.
  addRightRow(4, ayse, 10, true);
  addRightRow(4, ayse, 2010, true);
  addRightRow(4, ayse, 20, false);   // Durum false: denied like a missing row
  addRightRow(5, ayse, 30, true);    // another program
  addRightRow(4, ali, 40, true);     // another user
  const auto rights = loadRights(*root, ayse);
  ASSERT_TRUE(rights.isOk());
  EXPECT_EQ(rights.value(), (std::set<int>{10, 2010}));
  struct Case { const char* code; bool granted; };
  // Surrounding spaces are ignored, but the whole text must be a number in the set: "10a", "abc",
  // the empty string and codes outside the set hold no right.
  for (const Case& c : {Case{"10", true}, Case{"2010", true}, Case{" 2010 ", true},
                        Case{"20", false}, Case{"30", false}, Case{"40", false},
                        Case{"", false}, Case{"10a", false}, Case{"abc", false}})
    EXPECT_EQ(hasRight(rights.value(), c.code), c.granted) << c.code;
}

TEST_F(Rights, LoginToSessionFillsUserAndRightsAndLeavesThemOnFailure) {
  const long long id = addUser("AYSE", "p", "Ayşe");
  addRightRow(4, id, 800, true);
  Session session;
  EXPECT_FALSE(loginToSession(session, *root, "AYSE", "q").isOk());
  // A failed login leaves the session untouched, its user id still 0.
  EXPECT_EQ(session.user.id, 0);
  ASSERT_TRUE(loginToSession(session, *root, "AYSE", "p").isOk());
  EXPECT_EQ(session.user.fullName, "Ayşe");
  // The session's rights come from the same call, so the Session overload sees code 800 and not
  // 805.
  EXPECT_TRUE(hasRight(session, "800"));
  EXPECT_FALSE(hasRight(session, "805"));
}

TEST_F(Rights, AUserWithoutRowsHoldsNoRight) {
  const long long id = addUser("YENI", "p");
  const auto rights = loadRights(*root, id);
  ASSERT_TRUE(rights.isOk());
  // No known code is held by a user without rows, so nothing is granted by default.
  for (int code : allRightCodes()) EXPECT_FALSE(hasRight(rights.value(), std::to_string(code)));
}

TEST(RightCodes, AreAscendingAndKnown) {
  const auto& codes = allRightCodes();
  EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
  // The count is pinned next to the full list below. 11 lies between the known codes 10 and 20 but
  // is not one of them.
  EXPECT_EQ(codes.size(), 61u);
  EXPECT_TRUE(isKnownRightCode(3563));
  EXPECT_FALSE(isKnownRightCode(11));
}

// The codes are the Yetki_Id of stored Yetkiler rows and of the outside administration: a code
// renumbered or dropped would silently take a right from every user who holds it.
TEST(RightTable, KeepsEveryCodeOnce) {
  std::vector<int> codes;
  std::set<std::string_view> names;
  for (const Right& r : rightTable()) {
    codes.push_back(r.code);
    // The second member of insert's result is false on a repeated name, so each name must be new.
    EXPECT_TRUE(names.insert(r.name).second) << r.name;
    EXPECT_FALSE(r.text.empty()) << r.code;
  }
  EXPECT_EQ(codes, (std::vector<int>{10,   20,   30,   35,   40,   50,   54,   60,   70,   73,   80,
                                     83,   86,   90,   93,   95,   100,  500,  700,  710,  715,  720,
                                     725,  750,  760,  765,  800,  805,  810,  815,  1000, 1010, 1026,
                                     1028, 1030, 1050, 1070, 1090, 1110, 2000, 2010, 2013, 2020, 2023,
                                     2030, 2033, 2040, 2043, 2050, 2053, 3000, 3010, 3020, 3500, 3510,
                                     3520, 3530, 3540, 3550, 3560, 3563}));
  // allRightCodes must equal the table's own codes, in the same order.
  EXPECT_EQ(allRightCodes(), codes);
}

TEST(RightTable, FindsARowByItsCodeOnly) {
  struct Case { int code; const char* name; };
  for (const Case& c : {Case{10, "AssetMenu"}, Case{50, "LedgerChanges"}, Case{1030, "RevaluedList"},
                        Case{3500, "Service"}, Case{3563, "ApprovalBack"}}) {
    const Right* r = findRight(c.code);
    ASSERT_NE(r, nullptr) << c.code;
    EXPECT_EQ(r->code, c.code);
    EXPECT_EQ(r->name, c.name);
  }
  // Zero, a negative code and the neighbours of known codes give nullptr, so the lookup matches
  // exact codes only, never the nearest one.
  for (int unknown : {0, 9, 11, 51, 3562, 3564, -10})
    EXPECT_EQ(findRight(unknown), nullptr) << unknown;
}
