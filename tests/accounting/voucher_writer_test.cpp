// Writing one voucher: account balances summed in whole sub-units, the checks against the
// accounts in the order the lines come, detail accounts, and the lines given in batches.
#include <gtest/gtest.h>

#include "accounting/installation.h"
#include "accounting/voucher_writer.h"
#include "accounting_fixture.h"
#include "common/format.h"
#include "common/money.h"

using namespace orv;
using namespace orv::accounting;

namespace {

// Returns the first column of the first row, or -1 when there is no row, so a missing account
// reads as -1 rather than a balance of 0.
double number(db::Database& db, const std::string& sql) {
  auto st = db.prepare(sql);
  return st.step() ? st.getDouble(0) : -1;
}

// Builds one line. Foreign amounts are the local amounts divided by the rate when the rate is
// positive, otherwise 0. For example, 0.1 at rate 3 gives a foreign debit of about 0.0333.
FisSatiri line(const std::string& account, double borc, double alacak, double kur = 0) {
  FisSatiri l;
  l.hesapNo = account;
  l.borc = borc;
  l.alacak = alacak;
  l.dovizKuru = kur;
  l.dBorc = kur > 0 ? borc / kur : 0;
  l.dAlacak = kur > 0 ? alacak / kur : 0;
  return l;
}

// Fixture for writing one voucher into the year database of the accounting root. Every test uses
// the same numbering scheme and a header dated 2025-03-01.
class VoucherWriter : public ::testing::Test {
 protected:
  // COALESCE makes a NULL column read as 0, while an absent account still reads as -1 through
  // number.
  double balance(const std::string& column, const std::string& account) {
    return number(*year, "SELECT COALESCE(" + column + ", 0) FROM HESAP WHERE Hesap_No = '" + account + "'");
  }

  test::AccountingRoot acc;
  std::unique_ptr<db::Database> year = acc.year();
  test::RecordingPrompter prompter;
  FisNoAyarlari scheme{"1", "", 6};
  const FisBasligi header{Date::fromYMD(2025, 3, 1), "", "", "ali", true};
};

TEST_F(VoucherWriter, BalancesAreSumsInWholeKurusNotRunningSumsOfDoubles) {
  // Ten lines of 0.10 on one account: a running sum of doubles gives 0.9999999999999999.
  std::vector<FisSatiri> lines(10, line("7700101", 0.1, 0, 3));
  lines.push_back(line("2570101", 0, 1.0));
  auto written = MuhasebeFisiYaz(*year, scheme, "000001", lines, header, prompter);
  ASSERT_TRUE(written) << written.message();
  // The line's account and the parents named by its prefixes, 77001 and 770, each get 1.0 from the
  // ten 0.10 debits.
  for (const char* account : {"7700101", "77001", "770"}) {
    EXPECT_EQ(balance("AyB3", account), 1.0) << account;
    EXPECT_EQ(balance("ToplamBorc", account), 1.0) << account;
    EXPECT_EQ(balance("AyDov_B3", account), 0.3) << account;  // ten times 0.03
  }
  // The credit line on 2570101 is booked on its parent 257 as well.
  EXPECT_EQ(balance("ToplamAlacak", "257"), 1.0);
}

TEST_F(VoucherWriter, AnAccountAndItsParentBookTheLinesOfEverySubAccountOnce) {
  // This adds a sibling under the same parent 77001, so the parent receives lines from two
  // sub-accounts.
  addAccounts(*year, {{"7700102", "Taşıt Amortisman Giderleri"}}, "999.99.999");
  // 7700101 appears twice, 100.25 + 0.25 = 100.5. Its parents get 100.5 + 50.5 = 151, with each
  // line counted once.
  auto written = MuhasebeFisiYaz(*year, scheme, "000001",
                                 {line("7700101", 100.25, 0), line("7700102", 50.5, 0), line("7700101", 0.25, 0),
                                  line("2570101", 0, 151)},
                                 header, prompter);
  ASSERT_TRUE(written) << written.message();
  EXPECT_EQ(balance("ToplamBorc", "7700101"), 100.5);
  EXPECT_EQ(balance("ToplamBorc", "7700102"), 50.5);
  EXPECT_EQ(balance("ToplamBorc", "77001"), 151);
  EXPECT_EQ(balance("ToplamBorc", "770"), 151);
  EXPECT_EQ(balance("ToplamAlacak", "770"), 0);  // the credit side untouched
  // The credit month column of 770 stays NULL, so a side with no lines is not written at all, not
  // even as 0.
  EXPECT_EQ(number(*year, "SELECT COUNT(*) FROM HESAP WHERE Hesap_No = '770' AND AyA3 IS NULL"), 1);
}

TEST_F(VoucherWriter, TheFirstMissingAccountInTheOrderOfTheLinesIsNamed) {
  // Sorted, the debit line of 9990202 would come first; the check follows the lines as given.
  auto written = MuhasebeFisiYaz(*year, scheme, "000001",
                                 {line("2570101", 0, 10), line("8880101", 0, 5), line("9990202", 15, 0)}, header,
                                 prompter);
  // 8880101 is the first missing account in line order, so the error names it even though 9990202
  // would sort first. No FisTop row is written.
  ASSERT_FALSE(written);
  EXPECT_EQ(written.message(), hesapYokMesaji("8880101"));
  EXPECT_EQ(number(*year, "SELECT COUNT(*) FROM FisTop"), 0);
}

TEST_F(VoucherWriter, LinesGivenInBatchesAreWrittenInTheirOrderUnderOneHeader) {
  // FisYazici splits writing into start, any number of lines calls, and finish, all under one
  // header.
  FisYazici writer(*year, scheme, header, prompter);
  FisSatirOzeti summary;
  summary.hesaplar = {"7700101", "2570101"};
  // The summary totals of 600 do not match the lines. The voucher's borc of 6 checked after finish
  // comes from the lines actually given.
  summary.borc = summary.alacak = 600;
  summary.satirSayisi = 4;
  auto started = writer.start("000001", summary);
  ASSERT_TRUE(started) << started.message();
  writer.lines({line("7700101", 2, 0), line("7700101", 4, 0)});
  // An empty batch is accepted and adds nothing.
  writer.lines({});
  writer.lines({line("2570101", 0, 1), line("2570101", 0, 5)});
  const YazilanFis fis = writer.finish();
  EXPECT_EQ(fis.borc, 6);
  EXPECT_EQ(fis.satirSayisi, 4);
  // The four rows come back in the order they were given across batches. Each carries the voucher
  // number and the Ulas that finish returned.
  auto st = year->prepare("SELECT FisTutari, FisNo, UlasFisTop FROM FisAlt ORDER BY Ulas");
  for (double amount : {2, 4, 1, 5}) {
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.getDouble(0), amount);
    EXPECT_EQ(st.getText(1), "000001");
    EXPECT_EQ(st.getInt(2), fis.ulas);
  }
  EXPECT_FALSE(st.step());
  EXPECT_EQ(balance("ToplamBorc", "7700101"), 6);
}

TEST_F(VoucherWriter, ADetailAccountTakesTheLinesOfItsCode) {
  // The detail account is referenced on the line as Cinsi followed by Kodu, here "A001".
  year->exec("INSERT INTO DetayHesap (Cinsi, Kodu) VALUES ('A', '001')");
  FisSatiri debit = line("7700101", 12.5, 0);
  debit.detayHesap = "A001";
  debit.miktar = 5;
  auto written = MuhasebeFisiYaz(*year, scheme, "000001", {debit, line("2570101", 0, 12.5)}, header, prompter);
  ASSERT_TRUE(written) << written.message();
  // The detail account gets the 12.5 debit. Its Son_Giris_Tutar is 12.5 / 5 = 2.5, per unit of the
  // line's miktar, and the account's AyGir3 gets the quantity 5.
  EXPECT_EQ(number(*year, "SELECT AYB3 FROM DetayHesap WHERE Kodu = '001'"), 12.5);
  EXPECT_EQ(number(*year, "SELECT Son_Giris_Tutar FROM DetayHesap WHERE Kodu = '001'"), 2.5);
  EXPECT_EQ(balance("AyGir3", "7700101"), 5);
}

// siraTutarMetni must give the same text as formatFloat with the picture for the kurus1 setting.
// This is checked for every sub-unit count from 0 to 20000 and for some large counts, each turned
// into an amount by fromSubUnits.
TEST(SiraTutarMetni, IsTheTextOfThePictureForEveryAmountOnTheSubUnit) {
  const FormatSettings fs;
  for (bool kurus1 : {true, false}) {
    const char* picture = kurus1 ? "###############.##" : "##################";
    std::vector<long long> units;
    for (long long u = 0; u <= 20000; ++u) units.push_back(u);
    for (long long big : {123456789012LL, 99999999999999LL, 999999999999999LL, 1000000000000000LL,
                          1234567890123456LL, 98765432109876543LL})
      units.push_back(big);
    for (long long u : units) {
      const double amount = fromSubUnits(u, kurus1);
      ASSERT_EQ(siraTutarMetni(amount, kurus1), formatFloat(picture, amount, fs)) << u << " " << kurus1;
    }
    // Amounts that fall between sub-units must match the picture too.
    for (double off : {0.005, 12.345, 0.5, 1e-9})  // not on the sub-unit
      EXPECT_EQ(siraTutarMetni(off, kurus1), formatFloat(picture, off, fs)) << off;
  }
}

}  // namespace
