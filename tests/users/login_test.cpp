/*
 * Checks the login layer against a fresh root database from the RootTables fixture. It covers
 * login() by name and password and the separate messages for an unknown user and a wrong password.
 * It also covers LoginAttempts with its limit of three wrong passwords, the encoded form of a
 * stored password, the Turkish order of user names, and the parsing of the command-line login
 * string. Users come from the fixture's addUser, which returns the row's Ulas id, as the first
 * test shows.
 */
#include "users/login.h"

#include <gtest/gtest.h>

#include "root_fixture.h"
#include "users/password.h"
#include "users/user_admin.h"

using namespace orv;
using namespace orv::users;

namespace {

// Adds nothing to the fixture: each test uses its open root database and its addUser helper.
class Login : public test::RootTables {};

}  // namespace

TEST_F(Login, RightPasswordFillsTheCurrentUserFromTheRow) {
  const long long id = addUser("AYSE", "gizli", "Ayşe Yılmaz");
  // IP is written straight into the row, so the test shows that login() copies that column into
  // address.
  root->prepare("UPDATE users SET IP = '10.0.0.7' WHERE Ulas = ?1").bind(1, id).run();
  const auto who = login(*root, "AYSE", "gizli");
  ASSERT_TRUE(who.isOk()) << who.message();
  EXPECT_EQ(who->id, id);
  EXPECT_EQ(who->userName, "AYSE");
  EXPECT_EQ(who->fullName, "Ayşe Yılmaz");
  EXPECT_EQ(who->address, "10.0.0.7");
}

TEST_F(Login, WrongUserAndWrongPasswordGiveTheirOwnMessages) {
  addUser("AYSE", "gizli");
  struct Case { const char* user; const char* password; const char* message; };
  // Names match case-sensitively, so "ayse" is unknown, as is an empty name. A password that
  // differs only in case, is empty, or has a trailing space is wrong, so it is not trimmed.
  const Case cases[] = {{"MEHMET", "gizli", kUnknownUserText},
                        {"ayse", "gizli", kUnknownUserText},
                        {"", "", kUnknownUserText},
                        {"AYSE", "Gizli", kWrongPasswordText},
                        {"AYSE", "", kWrongPasswordText},
                        {"AYSE", "gizli ", kWrongPasswordText}};
  for (const auto& c : cases) {
    const auto who = login(*root, c.user, c.password);
    ASSERT_FALSE(who.isOk()) << c.user << "/" << c.password;
    EXPECT_EQ(who.message(), c.message) << c.user << "/" << c.password;
  }
  // Pins the exact message text, including the carriage return between its two sentences.
  EXPECT_EQ(std::string(kWrongPasswordText), "Hatalı şifre girişi !...\rLütfen tekrar deneyiniz..");
}

TEST_F(Login, EmptyPasswordMatchesOnlyAnEmptyStoredPassword) {
  addUser("BOS", "");
  addUser("DOLU", "x");
  // An empty password is compared like any other: it logs in only where the stored password is
  // empty too.
  EXPECT_TRUE(login(*root, "BOS", "").isOk());
  EXPECT_FALSE(login(*root, "BOS", "x").isOk());
  EXPECT_FALSE(login(*root, "DOLU", "").isOk());
}

TEST_F(Login, TwoWrongPasswordsThenTheRightOneLogIn) {
  addUser("AYSE", "gizli");
  // LoginAttempts counts wrong passwords over its lifetime; two misses still leave it open.
  LoginAttempts attempts(*root);
  EXPECT_FALSE(attempts.tryLogin("AYSE", "a").isOk());
  EXPECT_FALSE(attempts.tryLogin("AYSE", "b").isOk());
  EXPECT_FALSE(attempts.exhausted());
  EXPECT_TRUE(attempts.tryLogin("AYSE", "gizli").isOk());
}

TEST_F(Login, ThirdWrongPasswordEndsTheLoginButUnknownNamesDoNotCount) {
  addUser("AYSE", "gizli");
  LoginAttempts attempts(*root);
  // Each unknown name gives a status that isUnknownUser recognizes and adds nothing to
  // failedPasswords, however often it happens.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(isUnknownUser(attempts.tryLogin("YOK", "x").status()));
  EXPECT_EQ(attempts.failedPasswords(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(attempts.tryLogin("AYSE", "yanlis").isOk());
  EXPECT_TRUE(attempts.exhausted());
  // Once exhausted, even the right password is refused.
  EXPECT_FALSE(attempts.tryLogin("AYSE", "gizli").isOk());
}

TEST_F(Login, StoredPasswordIsTheEncodedForm) {
  addUser("AYSE", "gizli");
  // The column is read directly: it must hold what encodePassword gives for the plain password,
  // not the plain text.
  auto st = root->prepare("SELECT Password FROM users WHERE Username = 'AYSE'");
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.getText(0), encodePassword("gizli").value());
}

TEST_F(Login, UserNamesComeInTurkishOrder) {
  // With a byte-wise sort, Ç and Ö would fall after Z. The expected list puts Ç after C and Ö
  // after O.
  for (const char* name : {"ZEKI", "ÇETIN", "CAN", "ÖMER", "OSMAN"}) addUser(name, "p");
  const auto names = userNames(*root);
  ASSERT_TRUE(names.isOk());
  EXPECT_EQ(names.value(), (std::vector<std::string>{"CAN", "ÇETIN", "OSMAN", "ÖMER", "ZEKI"}));
}

TEST(CommandLineLogin, NeedsTheMarkerAndFourPartsEachEndedByAt) {
  // Accepted only with the marker first and user, password and company each followed by @. A
  // missing final @, another marker, or a bare name is refused, while empty fields are accepted.
  const auto parsed = parseCommandLineLogin("Q_7_KP_482@DEMO@demo@FIRMA1@");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->user, "DEMO");
  EXPECT_EQ(parsed->password, "demo");
  EXPECT_EQ(parsed->company, "FIRMA1");
  EXPECT_FALSE(parseCommandLineLogin("Q_7_KP_482@DEMO@demo@FIRMA1").has_value());
  EXPECT_FALSE(parseCommandLineLogin("X@DEMO@demo@FIRMA1@").has_value());
  EXPECT_FALSE(parseCommandLineLogin("FIRMA1").has_value());
  EXPECT_TRUE(parseCommandLineLogin("Q_7_KP_482@DEMO@@@").has_value());
}

TEST(CommandLineLogin, AnEmptyPasswordFieldTakesTheEnvironmentsPasswordOrLeavesItToTheForm) {
  const CommandLineLogin given{"DEMO", "demo", "FIRMA1"}, empty{"DEMO", "", "FIRMA1"};
  EXPECT_EQ(commandLinePassword(given, "ortam"), "demo");  // the form's own field wins
  EXPECT_EQ(commandLinePassword(empty, "ortam"), "ortam");
  EXPECT_EQ(commandLinePassword(empty, ""), "");           // set but empty: an empty password
  // A null environment value, unlike an empty one, gives no password at all, which leaves it to
  // the form.
  EXPECT_FALSE(commandLinePassword(empty, nullptr).has_value());
}
