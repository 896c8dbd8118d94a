// Voucher numbers under the five schemes, journal numbers, counters, and the write's search
// for a free number.
#include <gtest/gtest.h>

#include "accounting/numbering.h"
#include "accounting/voucher_writer.h"
#include "accounting_fixture.h"

using namespace orv;
using namespace orv::accounting;

namespace {

// Four headers of types D, B, D and C, with numbers stored as text, one of them non-numeric. The
// year database stays open for the whole test.
class Numbering : public ::testing::Test {
 protected:
  void SetUp() override {
    year = acc.year();
    year->exec(
        "INSERT INTO FisTop (Ulas, Fis_Cinsi, YevmiyeNo, FisNo, Tarih) VALUES "
        "(1, 'D', 7, '000009', '2025-03-01'), (2, 'B', 8, '12', '2025-03-01'), "
        "(3, 'D', 9, 'X-1', '2025-04-01'), (4, 'C', 10, '000100', '2025-05-01')");
  }
  // Asks for the next number with width 6 under the given mask and start number; returns "" after
  // recording a failure.
  std::string next(const std::string& maske, Date date, const std::string& baslangic = "") {
    FisNoAyarlari a{maske, baslangic, 6};
    auto n = SonrakiFisNo(*year, a, date);
    EXPECT_TRUE(n) << n.message();
    return n ? n.value() : "";
  }
  test::AccountingRoot acc;
  std::unique_ptr<db::Database> year;
};

TEST_F(Numbering, EachSchemeCountsOnFromItsOwnVouchersAsNumbers) {
  const Date march = Date::fromYMD(2025, 3, 1), june = Date::fromYMD(2025, 6, 1);
  EXPECT_EQ(next("1", june), "000101");          // the largest of all, "12" and "000100" as numbers
  EXPECT_EQ(next("2", march), "000013");         // the largest of that date
  EXPECT_EQ(next("2", june), "000002");          // none on that date
  EXPECT_EQ(next("3", june), "000010");          // type D only; "X-1" counts as 0
  EXPECT_EQ(next("4", march), "000010");         // type D on the date
  EXPECT_EQ(next("4", june), "000001");          // none on the date, but a type D exists
  EXPECT_EQ(next("rrrrrr", june, "000041"), "000042");  // the mask numbering
}

TEST_F(Numbering, ANumberIsTakenWhenItsValueIsUsedWithinTheScheme) {
  const Date march = Date::fromYMD(2025, 3, 1), june = Date::fromYMD(2025, 6, 1);
  FisNoAyarlari all{"1", "", 6}, byDate{"2", "", 6}, typeD{"3", "", 6};
  // Under scheme 1, "9" counts as taken because "000009" has the value 9. Under scheme 2, "000012"
  // is taken only on 1 March, the date of the header "12".
  EXPECT_TRUE(FisNoKullanimda(*year, all, "000012", june));
  EXPECT_TRUE(FisNoKullanimda(*year, all, "9", june));
  EXPECT_FALSE(FisNoKullanimda(*year, byDate, "000012", june));
  EXPECT_TRUE(FisNoKullanimda(*year, byDate, "000012", march));
  EXPECT_FALSE(FisNoKullanimda(*year, typeD, "000012", june));
  EXPECT_TRUE(FisNoKullanimda(*year, typeD, "X-1", june));
}

TEST_F(Numbering, JournalNumbersAndCountersGoOnByOne) {
  // The largest journal number is 10, so the next is 11. With no headers the next is 2.
  EXPECT_EQ(YevmiyeNoBul(*year), 11);
  year->exec("DELETE FROM FisTop");
  EXPECT_EQ(YevmiyeNoBul(*year), 2);
  // Each call raises the counter by one and returns the new value. An unknown counter name gives
  // no value.
  EXPECT_EQ(SayacArtir(*year, kVoucherCounter), 1);
  EXPECT_EQ(SayacArtir(*year, kVoucherCounter), 2);
  EXPECT_FALSE(SayacArtir(*year, "YOK").has_value());
}

TEST_F(Numbering, TheWriteSkipsTakenNumbersAndStoresTheLastUnderTheMask) {
  test::RecordingPrompter prompter;
  FisSatiri debit, credit;
  debit.hesapNo = "7700101";
  debit.borc = 10;
  credit.hesapNo = "2570101";
  credit.alacak = 10;
  const FisBasligi header{Date::fromYMD(2025, 3, 1), "", "", "ali", true};
  FisNoAyarlari scheme{"1", "", 6};
  // Scheme 1 finds "000009" taken and moves to "000010".
  auto written = MuhasebeFisiYaz(*year, scheme, "000009", {debit, credit}, header, prompter);
  ASSERT_TRUE(written) << written.message();
  EXPECT_EQ(written->fisNo, "000010");
  FisNoAyarlari mask{"rrrrrr", "000008", 6};
  // With the mask, the search skips "000009" and the just written "000010". The number it used,
  // "000011", is stored back as the mask's start.
  written = MuhasebeFisiYaz(*year, mask, "000009", {debit, credit}, header, prompter);
  ASSERT_TRUE(written) << written.message();
  EXPECT_EQ(written->fisNo, "000011");
  EXPECT_EQ(readFisNoAyarlari(*year, 6).baslangic, "000011");
}

TEST_F(Numbering, AVoucherThatDoesNotBalanceIsRefused) {
  test::RecordingPrompter prompter;
  FisSatiri debit, credit;
  debit.hesapNo = "7700101";
  debit.borc = 10;
  credit.hesapNo = "2570101";
  credit.alacak = 9.99;
  FisNoAyarlari scheme{"1", "", 6};
  // Debit 10 against credit 9.99 does not balance, so nothing is written and the message contains
  // "tutmuyor".
  auto written = MuhasebeFisiYaz(*year, scheme, "000001", {debit, credit},
                                 {Date::fromYMD(2025, 3, 1), "", "", "ali", true}, prompter);
  ASSERT_FALSE(written);
  EXPECT_NE(written.message().find("tutmuyor"), std::string::npos);
  auto st = year->prepare("SELECT COUNT(*) FROM FisAlt");
  st.step();
  EXPECT_EQ(st.getInt(0), 0);
}

}  // namespace
