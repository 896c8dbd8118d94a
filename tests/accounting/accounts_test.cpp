// The chart of accounts on the fixture company MUH (mask "999.99.999", accounts 253 > 25301 >
// 2530101 and the other three chains): code checks, masks, the parent search, new accounts
// with their missing parents, converting a parent with voucher lines, and what a refusal, a
// failure or another workstation's account leaves behind.
#include <gtest/gtest.h>

#include "accounting/accounts.h"
#include "accounting_fixture.h"
#include "data/locks.h"

using namespace orv;
using namespace orv::accounting;

namespace {

// One case: the code as typed, the mask, and whether HesapKoduGecerli must accept it.
struct MaskCase {
  const char* text;
  const char* mask;
  bool accepted;
};

class CodeCheck : public ::testing::TestWithParam<MaskCase> {};

TEST_P(CodeCheck, FollowsTheMaskSegmentBySegment) {
  const MaskCase& c = GetParam();
  EXPECT_EQ(HesapKoduGecerli(c.text, c.mask), c.accepted) << c.text << " / " << c.mask;
}

// The mask is 999.99.999 in every case, so segments are 3, 2 and 3 long. Trailing blank segments
// pass, but a blank inside a segment or before text fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodeCheck,
    ::testing::Values(MaskCase{"12 .  .   ", "999.99.999", true},    // three significant characters or fewer
                      MaskCase{"123.45.   ", "999.99.999", true},    // last segment left blank
                      MaskCase{"123.4 .   ", "999.99.999", false},   // blank inside a segment
                      MaskCase{"123.  .678", "999.99.999", false},   // blank segment with text after it
                      MaskCase{"123.45.678", "999.99.999", true},
                      MaskCase{"123.45.67 ", "999.99.999", true},    // a seven-digit code
                      MaskCase{"123.4 .6  ", "999.99.999", false},
                      MaskCase{"ĞÜŞ.İö.ışa", "999.99.999", true},   // Turkish letters except Ç
                      MaskCase{"123.4Ç.678", "999.99.999", false},
                      MaskCase{"1234.5.678", "999.99.999", false},   // a segment longer than the mask's
                      MaskCase{"123.45.678.9", "999.99.999", false},
                      MaskCase{"", "999.99.999", false},
                      MaskCase{"   .  .   ", "999.99.999", false}));  // a blank code under its mask

// Every test gets a fresh AccountingRoot.
class Accounts : public ::testing::Test {
 protected:
  // The write-fault hook is set through the class, not through one connection, so it is cleared
  // here to keep it from reaching later tests.
  void TearDown() override { db::Database::setWriteFaultHook(nullptr); }

  // Each call opens its own RecordLocks on the root and uses the default mask. The second rule row
  // is all empty, so tests can check that such a row is dropped.
  Result<YeniHesapSonucu> open(const std::string& code, const std::string& name = "Yeni Hesap") {
    locks::RecordLocks locks(*s.rootDb, locks::lockSettingsFor(s), prompter);
    YeniHesapIstegi istek{code, {}, kDefaultAccountMask, 0};
    istek.kart.hesapAdi = name;
    istek.kart.unvan = "Ünvan";
    istek.kart.kurallar = {{"K1=Kural bir", "", 2.5}, {"", "", 0}};
    return YeniHesapAc(*year, locks, prompter, istek);
  }
  std::string field(const std::string& code, const std::string& column) {
    // COALESCE turns NULL into "", while "<yok>" below means no such account; a cleared column and
    // a missing account therefore stay apart.
    auto st = year->prepare("SELECT COALESCE(" + column + ", '') FROM HESAP WHERE Hesap_No = ?1");
    return st.bind(1, code).step() ? st.getText(0) : "<yok>";
  }
  long long count(const std::string& sql, const std::string& key) {
    auto st = year->prepare(sql);
    st.bind(1, key).step();
    return st.getInt(0);
  }
  long long accounts() {
    auto st = year->prepare("SELECT COUNT(*) FROM HESAP");
    st.step();
    return st.getInt(0);
  }
  // A detail account 25302 (level 2) carrying two voucher lines and balances in months 0, 5 and 13.
  void addAccountWithLines() {
    // 25302 is added directly, with no card, so it starts as a plain account under 253.
    addAccounts(*year, {{"25302", "Taşıtlar"}}, kDefaultAccountMask);
    year->exec("UPDATE HESAP SET AyB0 = 10, AyA5 = 7, AyB13 = 99, ToplamBorc = 10, ToplamAlacak = 7, "
               "Islem_Sayisi = 2, Son_IslemTarihi = '2025-05-31' WHERE Hesap_No = '25302'");
    // The third line belongs to 2530101. It must stay where it is when the two lines of 25302
    // move.
    year->exec("INSERT INTO FisAlt (UlasFisTop, Hesap_No, B_A, FisTutari) VALUES (1, '25302', '0', 10), "
               "(1, '25302', '1', 7), (1, '2530101', '0', 1)");
  }

  // Member order matters: s and year are both built from acc, so acc must be declared first.
  test::AccountingRoot acc;
  Session s = acc.session();
  std::unique_ptr<db::Database> year = acc.year();
  test::RecordingPrompter prompter;
};

TEST_F(Accounts, TheMaskOfACodeComesFromItsOwnRowThenItsFirstThreeCharactersThenTheGeneralMask) {
  // '770' covers every code whose first three characters are 770; '7700101' covers only itself.
  year->exec("INSERT INTO HESMASKE (HESAP_NO, MASKE) VALUES ('770', 'AAA.99.9999'), ('7700101', '999-99-99')");
  EXPECT_EQ(HesapMaskesi(*year, "999.99.999", "7700101", 0), "999-99-99");
  // 7709999 has no row of its own and falls back to the '770' mask, which comes back in lower
  // case.
  EXPECT_EQ(HesapMaskesi(*year, "999.99.999", "7709999", 0), "aaa.99.9999");
  EXPECT_EQ(HesapMaskesi(*year, "999.99.999", "2530101", 0), "999.99.999");
  // A nonzero separator replaces the dots of the mask; 0 leaves them as stored.
  EXPECT_EQ(HesapMaskesi(*year, "999.99.999", "2530101", ','), "999,99,999");
}

TEST_F(Accounts, TheParentIsTheLongestExistingPrefixOneLevelUp) {
  // 2530199 has the existing prefix 25301 at level 2, so the new account goes one level below it,
  // at 3.
  EXPECT_EQ(UstHesapBul(*year, "2530199").kod, "25301");
  EXPECT_EQ(UstHesapBul(*year, "2530199").duzey, 3);
  // 2549999 has neither 254 nor 25499 above it, so no parent is found and the level is the top
  // one.
  EXPECT_EQ(UstHesapBul(*year, "2549999").kod, "");
  EXPECT_EQ(UstHesapBul(*year, "2549999").duzey, 1);
}

TEST_F(Accounts, ANewDetailAccountUnderAnExistingParentTakesTheCardAndTheNextLevel) {
  // The code is typed with the mask's dots but stored without them, as 2530102.
  auto made = open("253.01.02", "Bilgisayarlar");
  ASSERT_TRUE(made) << made.message();
  EXPECT_EQ(made->yaratilanlar, std::vector<std::string>{"2530102"});
  EXPECT_EQ(field("2530102", "Root_Hesap"), "25301");
  EXPECT_EQ(field("2530102", "Duzey"), "3");
  EXPECT_EQ(field("2530102", "AltKontrol"), "0");
  EXPECT_EQ(field("2530102", "Hesap_Adi"), "Bilgisayarlar");
  EXPECT_EQ(count("SELECT COUNT(*) FROM HesapAdres WHERE Hesap_no = ?1 AND Unvan = 'Ünvan'", "2530102"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM HesapKural WHERE Hesap_No = ?1 AND Kural_Kodu = 'K1' AND Sabit = 2.5",
                  "2530102"), 1);
  // Of the two rules, only K1 is stored.
  EXPECT_EQ(count("SELECT COUNT(*) FROM HesapKural WHERE Hesap_No = ?1", "2530102"), 1);  // the empty row is not kept
}

TEST_F(Accounts, AMissingParentIsCreatedFirstOneLevelAboveWithTheParentFlag) {
  auto made = open("2530201");  // 253 exists (level 1), 25302 does not
  ASSERT_TRUE(made) << made.message();
  // The parent is listed before the child, in the order of creation.
  EXPECT_EQ(made->yaratilanlar, (std::vector<std::string>{"25302", "2530201"}));
  EXPECT_EQ(field("25302", "Root_Hesap"), "253");
  EXPECT_EQ(field("25302", "Duzey"), "2");
  EXPECT_EQ(field("25302", "AltKontrol"), "1");
  EXPECT_EQ(field("2530201", "Root_Hesap"), "25302");
  EXPECT_EQ(field("2530201", "Duzey"), "3");
  EXPECT_EQ(field("2530201", "AltKontrol"), "0");
}

TEST_F(Accounts, AnAccountWithoutAnyParentGetsEveryLevelFromTheTop) {
  auto made = open("6000101");
  ASSERT_TRUE(made) << made.message();
  // Every level is created from the top down, and the first has no root account.
  EXPECT_EQ(made->yaratilanlar, (std::vector<std::string>{"600", "60001", "6000101"}));
  EXPECT_EQ(field("600", "Root_Hesap"), "");
  EXPECT_EQ(field("600", "Duzey"), "1");
  EXPECT_EQ(field("6000101", "Duzey"), "3");
}

TEST_F(Accounts, ConvertingAParentMovesItsLinesAndCopiesItsBalancesExceptTheClosingMonth) {
  addAccountWithLines();
  // The conversion asks three questions, and a Yes lets it go through.
  prompter = test::RecordingPrompter({Answer::Yes});
  auto made = open("2530201");
  ASSERT_TRUE(made) << made.message();
  ASSERT_EQ(prompter.questions.size(), 3u);
  EXPECT_NE(prompter.questions[0].find("253.02 Kodulu Hesabın Bir Alt Hesabı Olacak"), std::string::npos);
  EXPECT_NE(prompter.questions[0].find("253.02.01 Kodlu Hesaba Dönüşecektir."), std::string::npos);
  // Both 25302 lines move; the 2530101 line stays.
  EXPECT_EQ(made->tasinanSatir, 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM FisAlt WHERE Hesap_No = ?1", "2530201"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM FisAlt WHERE Hesap_No = ?1", "25302"), 0);
  EXPECT_EQ(field("25302", "AltKontrol"), "1");
  // Balances come back as the text of a real, hence "10.0".
  EXPECT_EQ(field("2530201", "AyB0"), "10.0");
  EXPECT_EQ(field("2530201", "AyA5"), "7.0");
  EXPECT_EQ(field("2530201", "Islem_Sayisi"), "2.0");
  EXPECT_EQ(field("2530201", "Son_IslemTarihi"), "2025-05-31");
  EXPECT_EQ(field("2530201", "AyB13"), "");       // the closing month stays on the parent
  EXPECT_EQ(field("25302", "AyB13"), "99.0");
}

TEST_F(Accounts, ANoToAnyConversionQuestionChangesNothing) {
  addAccountWithLines();
  // The loop answers Yes 0, 1 or 2 times and then No, so each of the three questions is refused
  // once. Each round starts from the same data, because a refusal must change nothing.
  for (int no = 0; no < 3; ++no) {
    std::vector<Answer> answers(static_cast<size_t>(no), Answer::Yes);
    answers.push_back(Answer::No);
    prompter = test::RecordingPrompter(answers);
    const long long before = accounts();
    auto made = open("2530201");
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->vazgecildi);
    EXPECT_EQ(prompter.questions.size(), static_cast<size_t>(no + 1));
    EXPECT_EQ(accounts(), before);
    EXPECT_EQ(field("25302", "AltKontrol"), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM FisAlt WHERE Hesap_No = ?1", "25302"), 2);
  }
}

TEST_F(Accounts, AFailureWhileMovingTheLinesLeavesNoAccountNoFlagAndTheLinesWhereTheyWere) {
  addAccountWithLines();
  const long long before = accounts();
  // Makes the line-moving write, UPDATE FisAlt, fail, so the conversion breaks after its earlier
  // steps. The checks below show that they were all undone.
  db::Database::setWriteFaultHook([](std::string_view sql) { return sql.find("UPDATE FisAlt") != std::string_view::npos; });
  auto made = open("2530201");
  EXPECT_FALSE(made);
  EXPECT_TRUE(prompter.told("Hesap açılamadı"));
  EXPECT_EQ(accounts(), before);
  EXPECT_EQ(field("25302", "AltKontrol"), "");
  EXPECT_EQ(count("SELECT COUNT(*) FROM FisAlt WHERE Hesap_No = ?1", "25302"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM HesapAdres WHERE Hesap_no = ?1", "2530201"), 0);
}

struct Refusal {
  const char* code;
  const char* message;
};

// Reuses the Accounts fixture, with one refused code and its expected message per case.
class AccountRefusals : public Accounts, public ::testing::WithParamInterface<Refusal> {};

TEST_P(AccountRefusals, AreToldAndWriteNothing) {
  const long long before = accounts();
  auto made = open(GetParam().code);
  EXPECT_FALSE(made);
  EXPECT_EQ(made.message(), GetParam().message);
  EXPECT_TRUE(prompter.told(GetParam().message));
  EXPECT_EQ(accounts(), before);
}

// "25" is refused because the existing 253 would sit below it, not because of its length.
INSTANTIATE_TEST_SUITE_P(Cases, AccountRefusals,
                         ::testing::Values(Refusal{"2530101", kAccountExists},
                                           Refusal{"253010199", kBadAccountCode},   // longer than the mask
                                           Refusal{"25", kAccountWouldBeParent},    // 253 would sit below it
                                           Refusal{"2530Ç01", kBadAccountCode},
                                           Refusal{"", kEmptyAccountCode},
                                           Refusal{" . . ", kEmptyAccountCode}));

TEST_F(Accounts, AnAccountOpenedElsewhereWhileWaitingForTheLockIsRefusedWithoutADuplicate) {
  // Another workstation holds slot 2 and opens the same account before it gives the slot back.
  test::RecordingPrompter otherPrompter;
  locks::RecordLocks other(*s.rootDb, locks::lockSettingsFor(s), otherPrompter);
  // The other workstation takes the account slot first, so mine must wait.
  ASSERT_TRUE(other.acquire(locks::kAccountSlot));
  locks::LockOptions fast;
  // Short waits keep the lock loop, and with it the test, fast.
  fast.pauseStep = std::chrono::milliseconds(5);
  fast.pollInterval = std::chrono::milliseconds(5);
  fast.pumpInterval = std::chrono::milliseconds(5);
  locks::RecordLocks mine(*s.rootDb, locks::lockSettingsFor(s), prompter, locks::systemLockClock(), fast);
  bool done = false;
  // The pump runs while mine waits for the slot. On its first call it creates 2530102 through a
  // second connection and releases the slot. done keeps it from running again.
  mine.setPump([&] {
    if (done) return;
    done = true;
    auto otherYear = acc.year();
    ASSERT_TRUE(HesapYarat(*otherYear, "2530102", "25301", "0", 3, HesapKarti{}, nullptr));
    other.release(locks::kAccountSlot);
  });
  YeniHesapIstegi istek{"2530102", {}, kDefaultAccountMask, 0};
  // After getting the slot, YeniHesapAc finds the account that now exists and refuses, instead of
  // inserting a second row.
  auto made = YeniHesapAc(*year, mine, prompter, istek);
  EXPECT_TRUE(done);
  EXPECT_FALSE(made);
  EXPECT_EQ(made.message(), kAccountExists);
  EXPECT_EQ(count("SELECT COUNT(*) FROM HESAP WHERE Hesap_No = ?1", "2530102"), 1);
}

TEST_F(Accounts, CorrectingAnAccountRewritesItsDataAddressAndRulesButNotItsCodeOrBalances) {
  year->exec("UPDATE HESAP SET AyB3 = 5 WHERE Hesap_No = '2530101'");
  year->exec("INSERT INTO HesapKural (Hesap_No, Kural_Kodu, Sabit) VALUES ('2530101', 'A', 1), "
             "('2530101', 'B', 2), ('2530101', 'C', 3)");
  // The description list fills in the text of rule B, so its description reads "İkinci kural".
  auto read = HesapKartiOku(*year, "2530101", {"B=İkinci kural"});
  ASSERT_TRUE(read) << read.message();
  HesapKarti card = read.value();
  ASSERT_EQ(card.kurallar.size(), 3u);
  EXPECT_EQ(card.kurallar[1].aciklama, "İkinci kural");
  card.hesapAdi = "Makineler";
  // Only the part before "=" is stored in Grup2.
  card.grup[1] = "G2=İkinci grup";
  card.il = "İzmir";
  card.kurallar = {{"X", "", 9}, {"", "", 0}};
  ASSERT_TRUE(HesapDuzelt(*year, "2530101", card));
  EXPECT_EQ(field("2530101", "Hesap_Adi"), "Makineler");
  EXPECT_EQ(field("2530101", "Grup2"), "G2");
  // The balances and the root account are untouched by the correction.
  EXPECT_EQ(field("2530101", "AyB3"), "5.0");
  EXPECT_EQ(field("2530101", "Root_Hesap"), "25301");
  EXPECT_EQ(count("SELECT COUNT(*) FROM HesapAdres WHERE Hesap_no = ?1 AND Il = 'İzmir'", "2530101"), 1);
  // The three old rules are replaced by the single X, and the empty row is dropped.
  EXPECT_EQ(count("SELECT COUNT(*) FROM HesapKural WHERE Hesap_No = ?1", "2530101"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM HesapKural WHERE Hesap_No = ?1 AND Kural_Kodu = 'X'", "2530101"), 1);
}

TEST_F(Accounts, TheStatusHasTheMonthBalancesAndTheirSums) {
  // Month 1 has 10 on the debit side and 30 on the credit side; month 13 has 5 on the credit side.
  year->exec("UPDATE HESAP SET AyB0 = 100, AyA1 = 30, AyB1 = 10, AyA13 = 5, AyGir2 = 4, AyDov_A3 = 8 "
             "WHERE Hesap_No = '2530101'");
  auto d = HesapDurumu(*year, "2530101");
  ASSERT_TRUE(d) << d.message();
  const auto& local = d->satirlar[static_cast<int>(DurumTuru::Yerel)];
  EXPECT_EQ(local[0].borcBakiye, 100);
  // Month 1: 30 - 10 leaves a credit balance of 20 and no debit balance.
  EXPECT_EQ(local[1].alacakBakiye, 20);
  EXPECT_EQ(local[1].borcBakiye, 0);
  // Row 14 holds the sums of months 0 to 13: debit 100 + 10 = 110, credit 30 + 5 = 35, debit
  // balance 110 - 35 = 75.
  EXPECT_EQ(local[14].borc, 110);
  EXPECT_EQ(local[14].alacak, 35);
  EXPECT_EQ(local[14].borcBakiye, 75);
  EXPECT_EQ(d->satirlar[static_cast<int>(DurumTuru::Miktar)][2].borcBakiye, 4);
  EXPECT_EQ(d->satirlar[static_cast<int>(DurumTuru::Doviz)][3].alacakBakiye, 8);
  // Equal sides give a zero balance on both sides.
  EXPECT_EQ(durumSatiri(5, 5).alacakBakiye, 0);
  // An account that does not exist yields an error.
  EXPECT_FALSE(HesapDurumu(*year, "999"));
}

}  // namespace
