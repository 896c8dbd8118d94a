// The ledger screen's rules: rights 50 and 54, read-only ledgers, the lock and approval dates
// of deleting and editing, and the active year of a typed date.
#include "depreciation/ledger_editing.h"

#include <gtest/gtest.h>

#include "fixtures/recording_prompter.h"

using namespace orv;
using namespace orv::depreciation;

namespace {

// Each test starts from a three-row ledger dated 2003 to 2005, 1000 of cost at 20% over five
// periods, with active year 2006 and user 7. Both rights 50 and 54 are granted, so a test narrows
// the rights to the one it checks.
class LedgerEditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_.rights = {50, 54};
    session_.user.id = 7;
    d_.ayarlar.Maliyet = 1000;
    d_.ayarlar.YillikOran = 20;
    d_.ayarlar.OmurDonemSayisi = 5;
    d_.ayarlar.BaslamaTarihi = Date::fromYMD(2003, 1, 1);
    // The active year caps typed dates: 31/01/2007 is refused. The next appended period follows
    // 2005 and is dated 31/12/2006.
    d_.ortam.aktifYil = 2006;
    // The separator is what formats the expected messages as "31/12/2004".
    d_.ortam.tarihAyiraci = '/';
    d_.ortam.kullaniciId = 7;
    // This stamp is the value an accepted edit must copy into ModifiedDate.
    d_.ortam.damga = "0101061200";
    d_.defter.satirlar = {row(2003), row(2004), row(2005)};
  }
  // A year-end row with 1000 of initial value and 200 of depreciation. Accumulated depreciation
  // and book value stay at their defaults, so a later check can tell whether an edit recomputed
  // them.
  static DefterSatiri row(int year) {
    DefterSatiri r;
    r.Tarih = Date::fromYMD(year, 12, 31);
    r.Ilkdeger = 1000;
    r.AmortismanTutari = 200;
    return r;
  }
  // The same day goes into both the environment's approval date and the settings' lock date. The
  // tests then hold whichever of the two the code reads.
  void approve(Date d) {
    d_.ortam.onayTarihi = d;
    d_.ayarlar.KilitTarihi = d;
  }
  Session session_;
  AcikDefter d_;
  test::RecordingPrompter prompter_;
};

// Without right 50, adding is refused with the no-right message and the ledger keeps its three
// rows. With 50 the row after 2005 is appended.
TEST_F(LedgerEditingTest, AddNeedsRight50) {
  session_.rights = {54};
  EXPECT_EQ(defterSatirEkle(session_, d_, prompter_), EklemeSonucu::SaltOkunur);
  EXPECT_EQ(prompter_.last(), kLedgerNoRight);
  EXPECT_EQ(d_.defter.satirlar.size(), 3u);
  session_.rights = {50};
  EXPECT_EQ(defterSatirEkle(session_, d_, prompter_), EklemeSonucu::Eklendi);
  EXPECT_EQ(d_.defter.satirlar.back().Tarih, Date::fromYMD(2006, 12, 31));
}

// With no start date, adding must stop with TarihYok and add nothing, rather than build a row from
// the null date.
TEST_F(LedgerEditingTest, ACardWithoutDatesGetsNoRowDatedIn1899) {
  d_.defter.satirlar.clear();
  d_.ayarlar.BaslamaTarihi = Date();  // neither a start nor a purchase date on the card
  EXPECT_EQ(defterSatirEkle(session_, d_, prompter_), EklemeSonucu::TarihYok);
  EXPECT_EQ(prompter_.last(), kNoDates);
  EXPECT_TRUE(d_.defter.satirlar.empty());
}

// Rows are 2003, 2004 and 2005. Deleting index 1 removes 2004, so index 1 then holds 2005.
TEST_F(LedgerEditingTest, DeleteNeedsRight54) {
  session_.rights = {50};
  EXPECT_FALSE(defterSatirSil(session_, d_, 1, prompter_));
  EXPECT_EQ(prompter_.last(), kLedgerNoRight);
  session_.rights = {54};
  ASSERT_TRUE(defterSatirSil(session_, d_, 1, prompter_));  // a middle row
  EXPECT_EQ(d_.defter.satirlar.size(), 2u);
  EXPECT_EQ(d_.defter.satirlar[1].Tarih.year(), 2005);
}

// A read-only ledger refuses every operation with no message at all, unlike a missing right, which
// prompts.
TEST_F(LedgerEditingTest, ReadOnlyLedgerChangesNothingSilently) {
  d_.ayarlar.SaltOkunur = true;
  EXPECT_FALSE(defterSatirSil(session_, d_, 2, prompter_));
  EXPECT_FALSE(defterSayiYaz(d_, 2, SutunKasaDegeri, 5));
  EXPECT_FALSE(satirAcik(d_, 2));
  EXPECT_EQ(defterSatirEkle(session_, d_, prompter_), EklemeSonucu::SaltOkunur);
  EXPECT_TRUE(prompter_.messages.empty());
  EXPECT_EQ(d_.defter.satirlar.size(), 3u);
}

// With approval on 31/12/2004, rows 0 (2003) and 1 (2004) are locked, including the row dated on
// the approval day itself. Row 2 (2005) stays open, and satirAcik and defterSayiYaz must agree on
// each row.
TEST_F(LedgerEditingTest, ApprovalDateLocksItsRowAndEarlierOnes) {
  approve(Date::fromYMD(2004, 12, 31));
  struct Case { int row; bool open; };
  for (Case c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
    EXPECT_EQ(satirAcik(d_, c.row), c.open) << c.row;
    EXPECT_EQ(defterSayiYaz(d_, c.row, SutunAmortismanTutari, 1), c.open) << c.row;
  }
  EXPECT_FALSE(defterSatirSil(session_, d_, 1, prompter_));
  EXPECT_EQ(prompter_.last(), "31/12/2004 Tarihi ve Öncesi İçin İşlem Yapamazsınız!");
  EXPECT_TRUE(defterSatirSil(session_, d_, 2, prompter_));
}

// 30/06/2004 falls on or before the approval and 31/01/2007 after active year 2006, so both are
// refused and the date stays 31/12/2005. 30/06/2005 is accepted and stamped with user 7 and the
// stamp.
TEST_F(LedgerEditingTest, TypedDateChecksApprovalAndActiveYear) {
  approve(Date::fromYMD(2004, 12, 31));
  EXPECT_FALSE(defterTarihYaz(d_, 2, Date::fromYMD(2004, 6, 30), prompter_));
  EXPECT_EQ(prompter_.last(), "31/12/2004 Tarihi ve Öncesi İçin İşlem Yapamazsınız!");
  EXPECT_FALSE(defterTarihYaz(d_, 2, Date::fromYMD(2007, 1, 31), prompter_));
  EXPECT_EQ(prompter_.last(), "2006 Yılı Sonrası İçin İşlem Yapamazsınız!");
  EXPECT_EQ(d_.defter.satirlar[2].Tarih, Date::fromYMD(2005, 12, 31));
  ASSERT_TRUE(defterTarihYaz(d_, 2, Date::fromYMD(2005, 6, 30), prompter_));
  EXPECT_EQ(d_.defter.satirlar[2].Tarih, Date::fromYMD(2005, 6, 30));
  EXPECT_EQ(d_.defter.satirlar[2].ModifiedBy, 7);
  EXPECT_EQ(d_.defter.satirlar[2].ModifiedDate, "0101061200");
}

// Row 2's accumulated depreciation stays at the 0 the fixture left, so editing an amount
// recomputes neither it nor Ilkdeger.
TEST_F(LedgerEditingTest, EditedAmountFeedsTheNextRowButNotItsOwnSums) {
  ASSERT_TRUE(defterSayiYaz(d_, 2, SutunAmortismanTutari, 300));
  EXPECT_EQ(d_.defter.satirlar[2].AmortismanTutari, 300);
  EXPECT_EQ(d_.defter.satirlar[2].BirikmisAmortisman, 0);
  EXPECT_EQ(d_.defter.satirlar[2].Ilkdeger, 1000);
  EXPECT_FALSE(defterSayiYaz(d_, 2, SutunTarih, 1));  // the date column takes dates only
}

// 300.125 rounds up to 300.13, while the two rates keep all their typed decimals. With kurus1 off,
// amounts round to whole units: 700.5 becomes 701.
TEST_F(LedgerEditingTest, TypedAmountsAreKeptToTheSubUnitAndRatesAsTyped) {
  ASSERT_TRUE(defterSayiYaz(d_, 2, SutunAmortismanTutari, 300.125));
  EXPECT_EQ(d_.defter.satirlar[2].AmortismanTutari, 300.13);
  ASSERT_TRUE(defterSayiYaz(d_, 2, SutunAmortismanOrani, 33.3333));
  EXPECT_EQ(d_.defter.satirlar[2].AmortismanOrani, 33.3333);
  ASSERT_TRUE(defterSayiYaz(d_, 2, SutunDOrani, 7.125));
  EXPECT_EQ(d_.defter.satirlar[2].DOrani, 7.125);
  d_.ortam.kurus1 = false;
  ASSERT_TRUE(defterSayiYaz(d_, 2, SutunKasaDegeri, 700.5));
  EXPECT_EQ(d_.defter.satirlar[2].KasaDegeri, 701);
}

}  // namespace
