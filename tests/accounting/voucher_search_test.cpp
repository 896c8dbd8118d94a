// The voucher search and preview on vouchers written by voucher generation into the fixture
// company: criteria with bound values, the incremental-search keys, the preview's lines and
// totals, and a failing query.
#include <gtest/gtest.h>

#include "accounting/generation.h"
#include "accounting/voucher_search.h"
#include "accounting_fixture.h"

using namespace orv;
using namespace orv::accounting;

namespace {

// Fixture for the search and preview tests. SetUp posts two account rows and turns the fixture
// year's candidate rows into vouchers through Muhasebelestir. It then keeps the written vouchers
// and opens the year database that FisAra, FisOnizleme and the raw SQL of the tests use.
class VoucherSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp asserts that exactly two vouchers come out of these rows, so every test may index
    // written[0] and written[1] without a size check.
    acc.addRow(s, "100", 50, 20, 40);
    acc.addRow(s, "101", 25.5, 0, 30);
    // Only the year is set on the criteria, so the candidates are not narrowed by anything else.
    AdayKriterleri k;
    k.yil = test::AccountingRoot::kYear;
    auto rows = AdaylariGetir(*s.companyDb, k);
    ASSERT_TRUE(rows) << rows.message();
    FisIstegi istek;
    istek.tarih = Date::fromYMD(2025, 12, 31);
    istek.yil = 2025;
    istek.aciklama1 = "Yıl sonu işlemi";
    // The record locks are built on the root database with the session's lock settings, and they
    // share the prompter given to Muhasebelestir.
    locks::RecordLocks locks(*s.rootDb, locks::lockSettingsFor(s), prompter);
    auto done = Muhasebelestir(s, locks, prompter, istek, rows.value());
    ASSERT_TRUE(done) << done.message();
    ASSERT_EQ(done->fisler.size(), 2u);
    // The vouchers are kept in the order Muhasebelestir returns them; the empty-criteria search
    // expects that same order, first then second.
    written = done->fisler;
    // The year database is opened only after the vouchers are written, and every test afterwards
    // queries or alters it directly.
    year = acc.year();
  }

  // Returns the numbers in the order FisAra yields them. A failing search is recorded as a test
  // failure and still returns an empty list, so callers comparing against an empty list also rely
  // on that EXPECT.
  std::vector<std::string> numbers(const FisKriterleri& k) {
    auto found = FisAra(*year, k);
    EXPECT_TRUE(found) << found.message();
    std::vector<std::string> out;
    if (found)
      for (const auto& f : *found) out.push_back(f.fisNo);
    return out;
  }

  test::AccountingRoot acc;
  Session s = acc.session();
  test::RecordingPrompter prompter;
  std::vector<YazilanFis> written;
  std::unique_ptr<db::Database> year;
};

TEST_F(VoucherSearch, FindsTheWrittenVouchersByNumberDateAndDescription) {
  const std::string first = written[0].fisNo, second = written[1].fisNo;
  FisKriterleri k;
  // With no criterion set, no condition applies and both written vouchers come back.
  EXPECT_EQ(numbers(k), (std::vector<std::string>{first, second}));
  // Equal lower and upper bounds select exactly one number.
  k.fisNoA = k.fisNoB = second;
  EXPECT_EQ(numbers(k), std::vector<std::string>{second});
  k = {};
  // A one-day range on the voucher date finds both vouchers, and the day before finds none.
  k.tarihA = k.tarihB = Date::fromYMD(2025, 12, 31);
  EXPECT_EQ(numbers(k).size(), 2u);
  k.tarihA = k.tarihB = Date::fromYMD(2025, 12, 30);
  EXPECT_TRUE(numbers(k).empty());
  k = {};
  k.aciklama = "YIL SONU İŞLEMİ";    // Aciklama3 and Aciklama4 are empty; Turkish upper case
  EXPECT_EQ(numbers(k).size(), 2u);
  // A fragment from the middle of the description also matches, so the description test is a
  // substring match.
  k.aciklama = "sonu i";
  EXPECT_EQ(numbers(k).size(), 2u);
  k.aciklama = "%";                  // a wildcard typed is a plain character
  EXPECT_TRUE(numbers(k).empty());
}

TEST_F(VoucherSearch, RangesTypesAndAmountsCombine) {
  const std::string second = written[1].fisNo;
  FisKriterleri k;
  k.fisNoB = written[0].fisNo;      // only the end: also vouchers without a number
  // This voucher has no FisNo, has type 'B', and has unequal totals, 5 against 6. It is the only
  // row any later criterion in this test can single out.
  year->exec("INSERT INTO FisTop (Ulas, Fis_Cinsi, Toplam_Borc, Toplam_Alacak) VALUES (900, 'B', 5, 6)");
  // The numberless voucher comes back as an empty string and sorts before the written number.
  EXPECT_EQ(numbers(k), (std::vector<std::string>{"", written[0].fisNo}));
  k = {};
  k.turler = {'B'};
  EXPECT_EQ(numbers(k), std::vector<std::string>{""});
  k.turler = {'A', 'B', 'C', 'D', 'E'};   // all types: no condition
  EXPECT_EQ(numbers(k).size(), 3u);
  k = {};
  // Farkli selects vouchers whose debit and credit totals differ, which here is only the 5/6 row.
  k.tutarDurumu = TutarDurumu::Farkli;
  EXPECT_EQ(numbers(k), std::vector<std::string>{""});
  k = {};
  k.yevmiyeA = k.yevmiyeB = written[1].yevmiyeNo;
  EXPECT_EQ(numbers(k), std::vector<std::string>{second});
  k = {};
  // The amount range is a single value, so this relies on the two written vouchers having
  // different debit totals.
  k.tutarA = written[1].borc;
  k.tutarB = written[1].borc;
  EXPECT_EQ(numbers(k), std::vector<std::string>{second});
}

TEST_F(VoucherSearch, DebitAndCreditAreComparedOnTheKurus) {
  // Totals written as running sums of doubles: equal to the kuruş, apart by a kuruş.
  year->exec("INSERT INTO FisTop (Ulas, Fis_Cinsi, FisNo, Toplam_Borc, Toplam_Alacak) VALUES "
             "(901, 'D', 'G1', 6047232.869999998, 6047232.870000005), (902, 'D', 'G2', 10.004, 10.006)");
  FisKriterleri k;
  // The number range G1..G2 keeps the written vouchers out of the two status checks below.
  k.fisNoA = "G1";
  k.fisNoB = "G2";
  k.tutarDurumu = TutarDurumu::Esit;
  // G1 rounds to 6047232.87 on both sides, so it counts as equal despite a gap of about 7e-9. G2
  // rounds to 10.00 against 10.01, one kuruş apart, so it counts as different.
  EXPECT_EQ(numbers(k), std::vector<std::string>{"G1"});
  k.tutarDurumu = TutarDurumu::Farkli;
  EXPECT_EQ(numbers(k), std::vector<std::string>{"G2"});
  auto found = FisAra(*year, FisKriterleri{});
  ASSERT_TRUE(found);
  // dengesiz on each summary must agree with the query for all four vouchers: the two written
  // ones, G1 and G2.
  for (const auto& f : *found) EXPECT_EQ(f.dengesiz(), f.fisNo == "G2") << f.fisNo;
}

TEST_F(VoucherSearch, TypedTextIsBoundNeverPartOfTheQuery) {
  FisKriterleri k;
  // Both texts carry quotes and SQL fragments. They match nothing because they are compared as
  // values.
  k.fisNoA = "0' OR '1'='1";
  k.kod[0] = "X' OR 1=1 --=açıklama";
  EXPECT_TRUE(numbers(k).empty());
  const FisSorgusu q = fisSorgusu(k);
  // No single quote appears in the generated SQL, so no typed text was pasted into it. The two
  // filled criteria give two conditions.
  EXPECT_EQ(q.sql.find('\''), std::string::npos) << q.sql;
  EXPECT_EQ(q.kosulSayisi, 2);
}

TEST_F(VoucherSearch, AFailingQueryGivesItsErrorAndNoVouchers) {
  // Renaming the column that the description condition reads makes the search query fail at run
  // time.
  year->exec("ALTER TABLE FisTop RENAME COLUMN Aciklama1 TO Baska");
  FisKriterleri k;
  k.aciklama = "yıl";
  auto found = FisAra(*year, k);
  EXPECT_FALSE(found);
  EXPECT_NE(found.message().find("Fiş arama sorgusu çalıştırılamadı"), std::string::npos);
}

TEST_F(VoucherSearch, ThePreviewShowsTheLinesWithAccountNamesAndBalancedTotals) {
  // The 18 passed here is returned as the kdv of the preview lines, and the row count must equal
  // the line count the writer reported.
  auto p = FisOnizleme(*year, written[0].ulas, 18);
  ASSERT_TRUE(p) << p.message();
  ASSERT_EQ(p->satirlar.size(), static_cast<size_t>(written[0].satirSayisi));
  EXPECT_EQ(p->baslik.fisNo, written[0].fisNo);
  EXPECT_EQ(p->satirlar[0].indexBilgi, "000001");
  EXPECT_TRUE(p->satirlar[0].hesapVar);
  EXPECT_FALSE(p->satirlar[0].hesapAdi.empty());
  EXPECT_EQ(p->satirlar[0].kdv, 18);
  EXPECT_DOUBLE_EQ(p->toplamBorc, written[0].borc);
  EXPECT_DOUBLE_EQ(p->toplamAlacak, written[0].alacak);
  EXPECT_DOUBLE_EQ(p->toplamBorc, p->toplamAlacak);
  EXPECT_EQ(p->bakiyeBorc, 0);
  EXPECT_EQ(p->bakiyeAlacak, 0);
  // Adding 1 to the FisAlt lines with B_A = '1' of this voucher unbalances it. The expected result
  // puts the difference in bakiyeAlacak and keeps bakiyeBorc at zero.
  year->exec("UPDATE FisAlt SET FisTutari = FisTutari + 1 WHERE B_A = '1' AND UlasFisTop = " +
             std::to_string(written[0].ulas));
  year->exec("UPDATE FisAlt SET Hesap_No = '999' WHERE Ulas = (SELECT MIN(Ulas) FROM FisAlt)");
  p = FisOnizleme(*year, written[0].ulas, 18);
  ASSERT_TRUE(p);
  EXPECT_GT(p->bakiyeAlacak, 0);
  EXPECT_EQ(p->bakiyeBorc, 0);
  EXPECT_FALSE(p->satirlar[0].hesapVar);
}

TEST(VoucherSearchKeys, NumberJournalAndDateKeys) {
  // With mode 1 a numeric text is zero-padded to width 6: "42" gives "000042". A non-numeric text
  // gives all zeros. Mode 0 keeps the text as typed, and empty text gives no key.
  EXPECT_EQ(fisNoAramaAnahtari("42", 1, 6), "000042");
  EXPECT_EQ(fisNoAramaAnahtari("4x", 1, 6), "000000");
  EXPECT_EQ(fisNoAramaAnahtari("A-7", 0, 6), "A-7");
  EXPECT_FALSE(fisNoAramaAnahtari("", 0, 6));
  // A journal key that is not a number reads as 0.
  EXPECT_EQ(yevmiyeAramaAnahtari("12"), 12);
  EXPECT_EQ(yevmiyeAramaAnahtari("x"), 0);
  // After two day digits the separator is added, giving "05.". A '/' typed at that point also
  // becomes the '.' separator.
  std::string typed = tarihYazimi("", U'0', '.');
  typed = tarihYazimi(typed, U'5', '.');
  EXPECT_EQ(typed, "05.");
  EXPECT_EQ(tarihYazimi("05.0", U'3', '.'), "05.03.");
  EXPECT_EQ(tarihYazimi("05", U'/', '.'), "05.");
  // Missing parts come from the reference date 12.03.2005. "05." takes month 3 and year 2005, and
  // "05.04" takes only the year.
  EXPECT_EQ(tarihAramaAnahtari("05.", "12.03.2005", '.'), Date::fromYMD(2005, 3, 5));
  EXPECT_EQ(tarihAramaAnahtari("05.04", "12.03.2005", '.'), Date::fromYMD(2005, 4, 5));
  EXPECT_FALSE(tarihAramaAnahtari("05.04.", "12.03.2005", '.'));   // six characters: as typed
  EXPECT_EQ(tarihAramaAnahtari("05.04.2006", "12.03.2005", '.'), Date::fromYMD(2006, 4, 5));
  // A day that does not exist in the month gives no key.
  EXPECT_FALSE(tarihAramaAnahtari("31.02.", "12.03.2005", '.'));
}

TEST(VoucherSearchKeys, TheNearestRowIsTheFirstAtOrAfterTheKeyElseTheLast) {
  std::vector<FisOzeti> rows(3);
  rows[0].fisNo = "000010";
  rows[1].fisNo = "000042";
  rows[2].fisNo = "000050";
  // The exact number gives index 1, and "000041" gives the first row at or after it, also 1.
  EXPECT_EQ(enYakinFis(rows, FisSirasi::FisNo, "000042", 0, {}, ""), 1);
  EXPECT_EQ(enYakinFis(rows, FisSirasi::FisNo, "000041", 0, {}, ""), 1);
  // A key past every row gives the last index, and an empty list gives -1.
  EXPECT_EQ(enYakinFis(rows, FisSirasi::FisNo, "000099", 0, {}, ""), 2);
  EXPECT_EQ(enYakinFis({}, FisSirasi::FisNo, "1", 0, {}, ""), -1);
  EXPECT_EQ(fisTuruKisa("D"), "Mahsup");
  EXPECT_EQ(fisTuruUzun("E"), "Kapanış Fişi");
  // An unknown voucher type gives "-".
  EXPECT_EQ(fisTuruUzun("X"), "-");
}

}  // namespace
