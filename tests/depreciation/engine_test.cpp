// The engine against hand-computed ledgers: periods, methods, kinds, revaluation, trace value,
// the last period of the life, the fiscal-year start and the date checks.
#include "depreciation/engine.h"

#include <gtest/gtest.h>

#include "fixtures/recording_prompter.h"
#include "ledger_invariants.h"

using namespace orv;
using namespace orv::depreciation;

namespace {

using test::RecordingPrompter;

// Builds a Date from year, month and day. Every date below goes through this helper.
Date ymd(int y, int m, int d) { return Date::fromYMD(y, m, d); }

// Defaults that most tests rely on: 20 % on a cost of 10 000 bought on 15.03.2004, period Yillik,
// method 0, kind 0, not revalued. With these, the plain ledger is five rows of 2000, 2000, 2000,
// 2000 and 1999.
struct Asset {
  double rate = 20;
  Date start = ymd(2004, 3, 15);
  int period = Yillik;
  int method = 0;
  int kind = 0;
  bool revalued = false;
  double cost = 10000;
};

// Copies an Asset into the card fields the engine reads. Ulas is fixed at 7 because no test here
// looks a card up by id.
db::KartRow card(const Asset& a) {
  db::KartRow k;
  k.Ulas = 7;
  k.Alis_Tutari = a.cost;
  k.Alis_Tarihi = a.start;
  k.Amortisman_Orani = a.rate;
  k.Amortisman_Donemi = a.period;
  k.Hesap_Sekli = a.method;
  k.Amortisman_Sekli = a.kind;
  k.Degerlendirilir = a.revalued;
  return k;
}

// Builds the run environment shared by the tests. aktifYil 2030 lies well past the default asset's
// last row in 2008, so the year limit only stops a ledger when a test lowers it. The user id 3 and
// the stamp string are checked on the first row as CreateBy and CreateDate. Without a rate table
// (`rates` left null), no row is revalued.
HesapOrtami ortam(const definitions::DegerlemeOranTablosu* rates = nullptr) {
  HesapOrtami o;
  o.aktifYil = 2030;
  o.kullaniciId = 3;
  o.damga = "0101051200";
  o.oranlar = rates;
  return o;
}

// Appends rows until the engine stops or `limit` rows are there.
CalismaDefteri ledger(const Asset& a, const HesapOrtami& o, size_t limit = 1000) {
  // Settings come from a fresh card with default options, so every ledger built here starts with
  // no rows and is not read-only.
  AmortismanAyarlari s = AmortismanAyarlariOlustur(card(a), AyarSecenekleri{});
  CalismaDefteri d;
  RecordingPrompter p;
  // The size check comes first, so once `limit` rows exist no further call is made. Any refusal
  // message stays in the local prompter and is dropped.
  while (d.satirlar.size() < limit && SonrakiDonemEkle(s, d, o, p) == EklemeSonucu::Eklendi) {}
  return d;
}

// Reads one member of every row through a pointer to member, in row order, so a whole column can
// be compared in one go.
std::vector<double> column(const CalismaDefteri& d, double DefterSatiri::*field) {
  std::vector<double> out;
  for (const auto& s : d.satirlar) out.push_back(s.*field);
  return out;
}

void expectNear(const std::vector<double>& got, const std::vector<double>& want) {
  // The size check is an ASSERT, so a length mismatch ends the test before the loop can index past
  // the shorter vector.
  ASSERT_EQ(got.size(), want.size());
  // The tolerance of 1e-6 absorbs floating error in fractions such as 20/12. The row index is
  // printed so a failure points at the row.
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << "row " << i;
}

}  // namespace

TEST(DonemSonu, EndsThePeriodThatHoldsTheDate) {
  struct Case {
    int kind;
    Date date;
    int fiscalStart;
    Date want;
  };
  // Yillik ends follow the fiscal start. With April (4), 15.03.2004 still belongs to the year
  // ending 31.03.2004, while 01.04.2004 opens the year ending 31.03.2005. A date that is already
  // the last day of its period (30.06 with start 7) is its own end. For UcAylik with start 4,
  // November still ends on 31.12. The Aylik cases end on the last day of the month, including
  // 29.02 in the leap year 2004.
  const Case cases[] = {
      {Yillik, ymd(2004, 3, 15), 1, ymd(2004, 12, 31)},
      {Yillik, ymd(2004, 3, 15), 4, ymd(2004, 3, 31)},
      {Yillik, ymd(2004, 4, 1), 4, ymd(2005, 3, 31)},
      {Yillik, ymd(2004, 8, 1), 7, ymd(2005, 6, 30)},
      {Yillik, ymd(2004, 6, 30), 7, ymd(2004, 6, 30)},
      {Yillik, ymd(2004, 1, 1), 2, ymd(2004, 1, 31)},
      {UcAylik, ymd(2004, 5, 15), 1, ymd(2004, 6, 30)},
      {UcAylik, ymd(2004, 11, 2), 4, ymd(2004, 12, 31)},
      {Aylik, ymd(2004, 2, 3), 1, ymd(2004, 2, 29)},
      {Aylik, ymd(2005, 2, 28), 1, ymd(2005, 2, 28)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DonemSonu(c.kind, c.date, c.fiscalStart), c.want)
        << c.kind << " " << c.date.iso() << " " << c.fiscalStart;
}

TEST(OmurDonemSayisi, TruncatesTwiceAndCountsPeriods) {
  struct Case {
    double rate;
    int kind;
    long long want;
  };
  // Lives follow 100 / rate truncated to whole years, then multiplied by the periods per year.
  // 33.33 gives 3 (100 / 33.33 is 3.0003), 15 gives 6 and 12.5 gives 8. A rate of 0 or below gives
  // 5 in both listed cases. 20 % gives 20 UcAylik or 60 Aylik periods, and 1 % UcAylik gives 100 x
  // 4 = 400.
  const Case cases[] = {{20, Yillik, 5}, {33.33, Yillik, 3}, {15, Yillik, 6},   {12.5, Yillik, 8},
                        {0, Yillik, 5},  {-3, Aylik, 5},     {20, UcAylik, 20}, {20, Aylik, 60},
                        {2, Aylik, 600}, {1, UcAylik, 400}};
  for (const auto& c : cases) EXPECT_EQ(omurDonemSayisi(c.rate, c.kind), c.want) << c.rate;
}

TEST(AmortismanAyarlari, DoublesTheAcceleratedRateUpToFifty) {
  Asset a;
  a.method = 1;
  a.rate = 20;
  EXPECT_DOUBLE_EQ(AmortismanAyarlariOlustur(card(a), AyarSecenekleri{}).YillikOran, 40);
  a.rate = 33.33;
  // 33.33 doubled is 66.66, which the cap brings down to 50.
  EXPECT_DOUBLE_EQ(AmortismanAyarlariOlustur(card(a), AyarSecenekleri{}).YillikOran, 50);
}

TEST(AmortismanAyarlari, ReadOnlyForTransferExitOrMissingRightButNeverInBulk) {
  db::KartRow k = card(Asset{});
  AyarSecenekleri s;
  // A plain card with default options, where hakVar is left at its default, is editable. Each
  // following step changes one input.
  EXPECT_FALSE(AmortismanAyarlariOlustur(k, s).SaltOkunur);
  k.Transfer_Kod = "123";
  EXPECT_TRUE(AmortismanAyarlariOlustur(k, s).SaltOkunur);
  s.topluIslem = true;
  // topluIslem overrides the transfer code, so the same card becomes editable again.
  EXPECT_FALSE(AmortismanAyarlariOlustur(k, s).SaltOkunur);
  // The card is reset so the sale date is tested alone. The next call uses fresh options, not the
  // bulk ones.
  k = card(Asset{});
  k.Sat_Tarih = ymd(2006, 1, 1);
  EXPECT_TRUE(AmortismanAyarlariOlustur(k, AyarSecenekleri{}).SaltOkunur);
  AyarSecenekleri noRight;
  noRight.hakVar = false;
  EXPECT_TRUE(AmortismanAyarlariOlustur(card(Asset{}), noRight).SaltOkunur);
}

TEST(AmortismanAyarlari, StartDateAndLockDate) {
  db::KartRow k = card(Asset{});
  k.Amortisman_Baslama = ymd(2004, 7, 1);
  k.GelenTransferTarihi = ymd(2004, 5, 1);
  AyarSecenekleri s;
  s.onayTarihi = ymd(2005, 12, 31);
  // Amortisman_Baslama (01.07.2004) wins over both the incoming transfer date (01.05.2004) and the
  // purchase date. The lock date is copied from onayTarihi.
  const auto a = AmortismanAyarlariOlustur(k, s);
  EXPECT_EQ(a.BaslamaTarihi, ymd(2004, 7, 1));
  EXPECT_EQ(a.KilitTarihi, ymd(2005, 12, 31));
  // With Amortisman_Baslama at serial -400, the start is neither that value nor the transfer date:
  // it is the fallback yedekTarih.
  k.Amortisman_Baslama = Date::fromSerial(-400);
  s.yedekTarih = ymd(2006, 2, 2);
  EXPECT_EQ(AmortismanAyarlariOlustur(k, s).BaslamaTarihi, ymd(2006, 2, 2));
}

TEST(SonrakiDonemEkle, NormalYearlyEndsWithTheTraceValue) {
  // The default asset takes the full 20 % in its purchase year even though it was bought in March,
  // so the first row is 31.12.2004 and the fifth is 31.12.2008.
  const auto d = ledger(Asset{}, ortam());
  ASSERT_EQ(d.satirlar.size(), 5u);
  EXPECT_EQ(d.satirlar.front().Tarih, ymd(2004, 12, 31));
  EXPECT_EQ(d.satirlar.back().Tarih, ymd(2008, 12, 31));
  expectNear(column(d, &DefterSatiri::AmortismanOrani), {20, 20, 20, 20, 20});
  // The last row books 1999 instead of 2000, which leaves the trace value of 1 as the book value:
  // 10 000 - 9999.
  expectNear(column(d, &DefterSatiri::AmortismanTutari), {2000, 2000, 2000, 2000, 1999});
  EXPECT_DOUBLE_EQ(d.satirlar.back().BirikmisAmortisman, 9999);
  EXPECT_DOUBLE_EQ(d.satirlar.back().KasaDegeri, 1);
  EXPECT_EQ(d.satirlar[0].CreateBy, 3);
  EXPECT_EQ(d.satirlar[0].CreateDate, "0101051200");
}

TEST(SonrakiDonemEkle, SixthCallOnAFullyDepreciatedAssetAddsNothingSilently) {
  Asset a;
  // The settings come from the same card as the ledger, so the sixth call sees five rows that
  // already reach the trace value.
  AmortismanAyarlari s = AmortismanAyarlariOlustur(card(a), AyarSecenekleri{});
  CalismaDefteri d = ledger(a, ortam());
  RecordingPrompter p;
  // A fully depreciated asset is a quiet stop. The result says so, but nothing is shown to the
  // user, unlike the date refusals below.
  EXPECT_EQ(SonrakiDonemEkle(s, d, ortam(), p), EklemeSonucu::TamAmortisman);
  EXPECT_EQ(d.satirlar.size(), 5u);
  EXPECT_TRUE(p.messages.empty());
}

TEST(SonrakiDonemEkle, ProRataStartYearAndLastPeriodOfTheLife) {
  Asset a;
  a.kind = 1;
  a.start = ymd(2004, 7, 15);
  const auto d = ledger(a, ortam());
  // Kind 1 counts the months from July to December, 6 of 12, so 2004 takes 10 %. The five-period
  // life ends in 2008, whose row takes its own 20 plus the 10 left over from the start year: 30 %,
  // or 2999, which stops at the trace value.
  expectNear(column(d, &DefterSatiri::AmortismanOrani), {10, 20, 20, 20, 30});
  expectNear(column(d, &DefterSatiri::AmortismanTutari), {1000, 2000, 2000, 2000, 2999});
}

TEST(SonrakiDonemEkle, AcceleratedTakesTheBookValueAtTheLastYearEnd) {
  Asset a;
  a.method = 1;
  const auto d = ledger(a, ortam());
  // The rate doubles to 40 % and works on the book value at the previous year end: 40 % of 10 000
  // is 4000, of 6000 is 2400, of 3600 is 1440 and of 2160 is 864. The last period of the life
  // takes the whole remaining 1296 less the trace value 1, which is 1295.
  expectNear(column(d, &DefterSatiri::AmortismanTutari), {4000, 2400, 1440, 864, 1295});
  expectNear(column(d, &DefterSatiri::AmortismanOrani), {40, 40, 40, 40, 40});
}

TEST(SonrakiDonemEkle, QuarterlyStartYearRows) {
  Asset a;
  a.period = UcAylik;
  a.start = ymd(2004, 5, 15);
  auto d = ledger(a, ortam(), 4);
  EXPECT_EQ(d.satirlar[0].Tarih, ymd(2004, 6, 30));
  EXPECT_EQ(d.satirlar[2].Tarih, ymd(2004, 12, 31));
  // The first row on 30.06 carries 10 %: the first two quarters of 2004, at 5 each, for a start in
  // May. After that each quarter takes 5.
  expectNear(column(d, &DefterSatiri::AmortismanOrani), {10, 5, 5, 5});
  a.start = ymd(2004, 11, 3);
  d = ledger(a, ortam(), 2);
  EXPECT_EQ(d.satirlar[0].Tarih, ymd(2004, 12, 31));
  // A November start puts all four quarters of 2004 into the first row on 31.12, so it takes 20 %.
  expectNear(column(d, &DefterSatiri::AmortismanOrani), {20, 5});
}

TEST(SonrakiDonemEkle, QuarterlyProRataStartQuarterInThirds) {
  Asset a;
  a.period = UcAylik;
  a.kind = 1;
  a.start = ymd(2004, 5, 15);  // May and June: two thirds of a quarter
  const auto d = ledger(a, ortam(), 3);
  // Kind 1 counts whole months inside the start quarter. May and June give 2/3 of the quarter's 5
  // %.
  expectNear(column(d, &DefterSatiri::AmortismanOrani), {2.0 / 3 * 5, 5, 5});
}

TEST(SonrakiDonemEkle, MonthlyStartYearPutsTheEarlierMonthsIntoDecember) {
  Asset a;
  a.period = Aylik;
  a.start = ymd(2004, 3, 10);
  const auto d = ledger(a, ortam(), 11);
  // March to November are nine rows of one month each. The tenth row, 31.12, also carries January
  // and February, which the start year did not book: 3 x 20/12.
  std::vector<double> want(9, 20.0 / 12);
  want.push_back(3 * 20.0 / 12);
  want.push_back(20.0 / 12);  // January of the next year
  expectNear(column(d, &DefterSatiri::AmortismanOrani), want);
  EXPECT_EQ(d.satirlar[9].Tarih, ymd(2004, 12, 31));
}

TEST(SonrakiDonemEkle, LifeLongerThan255PeriodsIsKept) {
  Asset a;
  a.period = Aylik;
  a.rate = 2;  // 50 years, 600 months
  a.start = ymd(2000, 1, 1);
  auto s = AmortismanAyarlariOlustur(card(a), AyarSecenekleri{});
  // 2 % monthly gives 50 x 12 = 600 periods. The count is checked directly, and row 299 below
  // still books a full month.
  EXPECT_EQ(s.OmurDonemSayisi, 600);
  HesapOrtami o = ortam();
  // aktifYil is raised so the year limit does not stop the ledger before row 300, which falls in
  // 2024.
  o.aktifYil = 2100;
  const auto d = ledger(a, o);
  ASSERT_GE(d.satirlar.size(), 300u);
  EXPECT_NEAR(d.satirlar[299].AmortismanOrani, 2.0 / 12, 1e-12);
}

TEST(SonrakiDonemEkle, RevaluedYearlyRow) {
  definitions::DegerlemeOranTablosu rates;
  rates.add({1, "A", ymd(2005, 12, 31), 10, 0, 0, {}});
  Asset a;
  a.revalued = true;
  a.start = ymd(2004, 1, 1);
  // The rate row lies on 31.12.2005, the second row's date, so only that row is revalued.
  const auto d = ledger(a, ortam(&rates), 2);
  const auto& r = d.satirlar[1];
  EXPECT_DOUBLE_EQ(r.DOrani, 10);
  // The cost rises by 10 % to 11 000, and 20 % of it gives DAmortisman 2200. The accumulation is
  // 2000 raised by 10 % plus 2200, which is 4400. NetDegerArtisi is the cost increase of 1000 less
  // the accumulation increase of 200, so 800. The plain amount and Ilkdeger are unchanged, and
  // KasaDegeri is 11 000 - 4400 = 6600.
  EXPECT_DOUBLE_EQ(r.DTutar, 11000);
  EXPECT_DOUBLE_EQ(r.DAmortisman, 2200);
  EXPECT_DOUBLE_EQ(r.DBirikmisAmortisman, 4400);
  EXPECT_DOUBLE_EQ(r.NetDegerArtisi, 800);
  EXPECT_DOUBLE_EQ(r.AmortismanTutari, 2000);
  EXPECT_DOUBLE_EQ(r.KasaDegeri, 6600);
  EXPECT_DOUBLE_EQ(r.Ilkdeger, 10000);
}

TEST(SonrakiDonemEkle, RateRowAppliesOnlyInsideItsBandAndAfterTheStartYear) {
  struct Case {
    Date date;
    double low, high;
    double want;
  };
  // Low and high of 0 mean no band, so the row applies to any cost. The cost here is the default
  // 10 000.
  const Case cases[] = {
      {ymd(2005, 12, 31), 20000, 50000, 0},  // band excludes 10 000
      {ymd(2005, 12, 31), 5000, 20000, 10},  // band holds it
      {ymd(2005, 12, 30), 0, 0, 0},          // not on the period end
      {ymd(2004, 12, 31), 0, 0, 0},          // start year: never applied
  };
  for (const auto& c : cases) {
    definitions::DegerlemeOranTablosu rates;
    rates.add({1, "A", c.date, 10, c.low, c.high, {}});
    Asset a;
    a.revalued = true;
    const auto d = ledger(a, ortam(&rates), 2);
    // The first row lies in the start year, which is never revalued whatever the table holds.
    EXPECT_DOUBLE_EQ(d.satirlar[0].DOrani, 0);
    EXPECT_DOUBLE_EQ(d.satirlar[1].DOrani, c.want) << c.date.iso() << " " << c.low;
  }
}

TEST(SonrakiDonemEkle, RevaluedQuarterlyYearToDate) {
  definitions::DegerlemeOranTablosu rates;
  rates.add({1, "B", ymd(2005, 3, 31), 5, 0, 0, {}});
  rates.add({2, "B", ymd(2005, 6, 30), 5, 0, 0, {}});
  Asset a;
  a.revalued = true;
  a.period = UcAylik;
  a.start = ymd(2004, 1, 10);
  const auto d = ledger(a, ortam(&rates), 7);
  // The four rows of 2004 book 500 each, 5 % of 10 000. March 2005 books 525, 5 % of the revalued
  // 10 500. DAmortisman then runs year to date: June's 1050 is twice 525 and September's 1500 is
  // three quarters of 500.
  expectNear(column(d, &DefterSatiri::DAmortisman), {500, 500, 500, 500, 525, 1050, 1500});
  EXPECT_DOUBLE_EQ(d.satirlar[3].DBirikmisAmortisman, 2000);
  const auto& march = d.satirlar[4];
  EXPECT_DOUBLE_EQ(march.DTutar, 10500);
  // 2625 is the 2000 of 2004 raised 5 % (2100) plus 525. NetDegerArtisi is 500 - 100 = 400, and
  // the book value is 10 500 - 2625 = 7875.
  EXPECT_DOUBLE_EQ(march.DBirikmisAmortisman, 2625);
  EXPECT_DOUBLE_EQ(march.NetDegerArtisi, 400);
  EXPECT_DOUBLE_EQ(march.KasaDegeri, 7875);
  EXPECT_DOUBLE_EQ(d.satirlar[5].DBirikmisAmortisman, 3150);
  // September has no rate row, and its DTutar is the unrevalued 10 000.
  EXPECT_DOUBLE_EQ(d.satirlar[6].DTutar, 10000);
}

TEST(SonrakiDonemEkle, BookValueNetOfUnrevaluedAccumulationWhenAsked) {
  definitions::DegerlemeOranTablosu rates;
  rates.add({1, "A", ymd(2005, 12, 31), 10, 0, 0, {}});
  Asset a;
  a.revalued = true;
  a.start = ymd(2004, 1, 1);
  db::KartRow k = card(a);
  k.AmortismanAlimUzerinden = true;
  auto s = AmortismanAyarlariOlustur(k, AyarSecenekleri{});
  CalismaDefteri d;
  RecordingPrompter p;
  const auto o = ortam(&rates);
  SonrakiDonemEkle(s, d, o, p);
  SonrakiDonemEkle(s, d, o, p);
  // With AmortismanAlimUzerinden set, the book value is the revalued cost 11 000 less the plain
  // accumulation of two years at 2000, rather than less the revalued 4400.
  EXPECT_DOUBLE_EQ(d.satirlar[1].KasaDegeri, 11000 - 4000);
}

TEST(SonrakiDonemEkle, FiscalYearStartMovesYearlyRowsAndYearEndSums) {
  Asset a;
  a.method = 1;  // declining balance needs the year-end sums
  a.start = ymd(2004, 5, 1);
  HesapOrtami o = ortam();
  o.maliDonemBaslangici = 4;
  // With an April start, a purchase in May 2004 first closes on 31.03.2005.
  const auto d = ledger(a, o, 3);
  EXPECT_EQ(d.satirlar[0].Tarih, ymd(2005, 3, 31));
  EXPECT_EQ(d.satirlar[1].Tarih, ymd(2006, 3, 31));
  // Sums taken at the March rows: the second year works on the book value 6 000.
  expectNear(column(d, &DefterSatiri::AmortismanTutari), {4000, 2400, 1440});
  // With a July start, the same May purchase closes on 30.06.2004 instead.
  o.maliDonemBaslangici = 7;
  EXPECT_EQ(ledger(a, o, 1).satirlar[0].Tarih, ymd(2004, 6, 30));
}

TEST(SonrakiDonemEkle, DateChecksRefuseWithTheirMessages) {
  Asset a;
  HesapOrtami o = ortam();
  o.onayTarihi = ymd(2004, 12, 31);
  o.tarihAyiraci = '/';
  AmortismanAyarlari s = AmortismanAyarlariOlustur(card(a), AyarSecenekleri{});
  CalismaDefteri d;
  RecordingPrompter p;
  // The first period end 31.12.2004 is not after the approval date, so the very first call is
  // refused and adds no row.
  EXPECT_EQ(SonrakiDonemEkle(s, d, o, p), EklemeSonucu::OnayTarihi);
  ASSERT_EQ(p.messages.size(), 1u);
  // The message shows the approval date as day/month/year with the configured separator '/'.
  EXPECT_EQ(p.messages[0].second, "31/12/2004 Tarihi ve Öncesi İçin İşlem Yapamazsınız!");
  EXPECT_EQ(p.messages[0].first, MessageKind::Error);
  EXPECT_TRUE(d.satirlar.empty());

  // Clearing the approval date leaves only the year limit. 2004 and 2005 are added, and the 2006
  // row is refused.
  o.onayTarihi = Date();
  o.aktifYil = 2005;
  while (SonrakiDonemEkle(s, d, o, p) == EklemeSonucu::Eklendi) {}
  EXPECT_EQ(d.satirlar.size(), 2u);
  EXPECT_EQ(p.last(), "2005 Yılı Sonrası İçin İşlem Yapamazsınız!");
}

TEST(SonrakiDonemEkle, ReadOnlyLedgerDoesNothing) {
  db::KartRow k = card(Asset{});
  k.Transfer_Kod = "X";
  auto s = AmortismanAyarlariOlustur(k, AyarSecenekleri{});
  CalismaDefteri d;
  RecordingPrompter p;
  EXPECT_EQ(SonrakiDonemEkle(s, d, ortam(), p), EklemeSonucu::SaltOkunur);
  EXPECT_TRUE(d.satirlar.empty());
}

// Each call reads the previous row back, so edits made between calls change what follows.
TEST(SonrakiDonemEkle, EditedRowFeedsTheNextAndLastIlkdegerReplacesCost) {
  Asset a;
  AmortismanAyarlari s = AmortismanAyarlariOlustur(card(a), AyarSecenekleri{});
  CalismaDefteri d;
  RecordingPrompter p;
  SonrakiDonemEkle(s, d, ortam(), p);
  d.satirlar[0].Ilkdeger = 20000;  // the user edited the row
  d.satirlar[0].AmortismanTutari = 4000;
  SonrakiDonemEkle(s, d, ortam(), p);
  // The second call takes the edited Ilkdeger into the settings as Maliyet. Its row adds 20 % of
  // 20 000 to the edited 4000, giving 8000.
  EXPECT_DOUBLE_EQ(s.Maliyet, 20000);
  EXPECT_DOUBLE_EQ(d.satirlar[1].Ilkdeger, 20000);
  EXPECT_DOUBLE_EQ(d.satirlar[1].BirikmisAmortisman, 8000);
  d.satirlar.clear();  // every row deleted: the first row takes the Ilkdeger seen last
  SonrakiDonemEkle(s, d, ortam(), p);
  // With no rows left, the first row starts from Maliyet, which still holds 20 000, not the card's
  // 10 000.
  EXPECT_DOUBLE_EQ(d.satirlar[0].Ilkdeger, 20000);
}

TEST(SonrakiDonemEkle, RunningSumsGiveTheSameLedgerAsAFreshPassEachCall) {
  definitions::DegerlemeOranTablosu rates;
  // A rate row for three groups at every month end from 2005 to 2011 gives each period of every
  // Yillik, UcAylik and Aylik ledger a row on its date.
  for (int y = 2005; y < 2012; ++y)
    for (int m = 1; m <= 12; ++m) {
      const Date end = ymd(y, m, 1).endOfMonth();
      rates.add({0, "A", end, 7.5, 0, 0, {}});
      rates.add({0, "B", end, 2.25, 0, 0, {}});
      rates.add({0, "C", end, 0.7, 0, 0, {}});
    }
  // Covers all three period values with both methods. 12.5 % gives an eight-year life that lies
  // within the 2005–2011 rate rows.
  for (int period : {Yillik, UcAylik, Aylik})
    for (int method : {0, 1}) {
      Asset a;
      a.period = period;
      a.method = method;
      a.revalued = true;
      a.rate = 12.5;
      a.start = ymd(2004, 5, 20);
      HesapOrtami o = ortam(&rates);
      o.maliDonemBaslangici = 1;
      const CalismaDefteri fresh = ledger(a, o);
      auto s = AmortismanAyarlariOlustur(card(a), AyarSecenekleri{});
      CalismaDefteri d;
      YuruyenToplamlar running;
      SilentPrompter p;
      // The same card is run once with a YuruyenToplamlar carried across calls and once through
      // ledger without it.
      while (SonrakiDonemEkle(s, d, o, p, &running) == EklemeSonucu::Eklendi) {}
      ASSERT_EQ(d.satirlar.size(), fresh.satirlar.size());
      for (size_t i = 0; i < d.satirlar.size(); ++i) {
        // Exact equality, not a tolerance: carrying the sums across calls must give the same
        // doubles as recomputing them at each call.
        EXPECT_EQ(d.satirlar[i].DBirikmisAmortisman, fresh.satirlar[i].DBirikmisAmortisman);
        EXPECT_EQ(d.satirlar[i].KasaDegeri, fresh.satirlar[i].KasaDegeri);
      }
    }
}

TEST(SonrakiDonemEkle, RevaluedWithoutRatesEqualsPlainInEveryFiscalYear) {
  struct Start {
    Date date;
    int kind;  // Amortisman_Sekli
  };
  // 3 fiscal starts x 3 periods x 2 methods x 2 kinds x 3 rates x 2 costs x 3 start dates gives
  // 648 ledgers, all revalued but without a rate table.
  for (int fiscal : {1, 4, 7})
    for (int period : {Yillik, UcAylik, Aylik})
      for (int method : {0, 1})
        for (int kist : {0, 1})
          for (double rate : {20.0, 15.0, 33.33})
            for (double cost : {10000.0, 1121.50})
              for (Date start : {ymd(2004, 2, 10), ymd(2004, 5, 15), ymd(2004, 11, 3)}) {
                Asset a;
                a.period = period;
                a.method = method;
                a.kind = kist;
                a.rate = rate;
                a.cost = cost;
                a.start = start;
                a.revalued = true;
                HesapOrtami o = ortam();
                o.maliDonemBaslangici = fiscal;
                const std::string label = "fiscal " + std::to_string(fiscal) + " period " +
                                          std::to_string(period) + " method " +
                                          std::to_string(method) + " kist " +
                                          std::to_string(kist) + " rate " +
                                          std::to_string(rate) + " cost " +
                                          std::to_string(cost) + " start " + start.iso();
                AmortismanAyarlari s = AmortismanAyarlariOlustur(card(a), AyarSecenekleri{});
                CalismaDefteri d;
                SilentPrompter p;
                EklemeSonucu last;
                // The size check caps a ledger that never stops at 1000 rows. The ASSERT after the
                // loop then reports it as a missing TamAmortisman.
                while ((last = SonrakiDonemEkle(s, d, o, p)) == EklemeSonucu::Eklendi &&
                       d.satirlar.size() < 1000) {}
                ASSERT_EQ(last, EklemeSonucu::TamAmortisman) << label;
                // At most one row more than the life, which leaves room for a row that a pro-rata
                // start may add.
                EXPECT_LE(static_cast<long long>(d.satirlar.size()), s.OmurDonemSayisi + 1)
                    << label;
                EXPECT_NEAR(d.satirlar.back().KasaDegeri, 1, 1e-6) << label;
                checks::expectSoundLedger(d.satirlar, 1, label);
                checks::expectRevaluedEqualsPlain(d.satirlar, period, label);
                a.revalued = false;
                // The same card, not revalued, must book the same amount in each row.
                const auto plain = ledger(a, o);
                expectNear(column(plain, &DefterSatiri::AmortismanTutari),
                           column(d, &DefterSatiri::AmortismanTutari));
              }
}

TEST(SonrakiDonemEkle, FractionalCostEndsOnTheTraceValue) {
  Asset a;
  a.cost = 1121.50;
  const auto d = ledger(a, ortam());
  ASSERT_EQ(d.satirlar.size(), 5u);
  // 20 % of 1121.50 is 224.30. Four rows use 897.20, and the fifth takes what is left less the
  // trace value: 224.30 - 1 = 223.30.
  EXPECT_NEAR(d.satirlar[4].AmortismanTutari, 223.30, 1e-9);
  EXPECT_NEAR(d.satirlar[4].KasaDegeri, 1, 1e-9);
}

TEST(SonrakiDonemEkle, SmallMonthlyAssetEndsWithoutNegativeRows) {
  Asset a;
  a.period = Aylik;
  a.rate = 2;
  a.cost = 100;
  a.start = ymd(2000, 1, 1);
  HesapOrtami o = ortam();
  o.aktifYil = 2100;
  const auto d = ledger(a, o, 5000);
  // Each month books 100 x 2 / 12 % = 0.1666... rounded to 0.17, so the 99 above the trace
  // value are used up after 583 months (582 x 0.17 = 98.94, then the last 0.06).
  EXPECT_EQ(d.satirlar.size(), 583u);
  // Exact comparison: the last amount is 99 - 98.94, rounded to the sub-unit.
  EXPECT_EQ(d.satirlar.back().AmortismanTutari, 0.06);
  checks::expectSoundLedger(d.satirlar, 1, "2 % monthly");
  EXPECT_NEAR(d.satirlar.back().KasaDegeri, 1, 1e-9);
}

TEST(SonrakiDonemEkle, RevaluedBookValueStopsAtTheTraceValue) {
  definitions::DegerlemeOranTablosu rates;
  rates.add({1, "A", ymd(2005, 12, 31), 10, 0, 0, {}});
  Asset a;
  a.revalued = true;
  a.start = ymd(2004, 1, 1);
  const auto d = ledger(a, ortam(&rates));
  ASSERT_EQ(d.satirlar.size(), 5u);
  // After the 2005 revaluation the accumulation still ends at 9999, the plain total. The rows up
  // to 2007 reach 8400, so the last one books 1599.
  EXPECT_NEAR(d.satirlar[4].KasaDegeri, 1, 1e-9);
  EXPECT_NEAR(d.satirlar[4].DAmortisman, 1599, 1e-9);
  EXPECT_NEAR(d.satirlar[4].DBirikmisAmortisman, 9999, 1e-9);
  checks::expectSoundLedger(d.satirlar, 1, "revalued");
}

TEST(SonrakiDonemEkle, YearlyProRataCountsTheMonthsOfTheFiscalYear) {
  struct Case {
    int fiscal;
    Date start;
    Date firstEnd;
    double months;
  };
  // April start: a 10 February purchase counts February and March, 2 months. A 10 May purchase
  // counts May to March, 11. A 1 July purchase in a July year counts all 12. A 15 July purchase in
  // a calendar year counts July to December, 6. The month of purchase counts in full.
  const Case cases[] = {
      {4, ymd(2004, 2, 10), ymd(2004, 3, 31), 2},
      {4, ymd(2004, 5, 10), ymd(2005, 3, 31), 11},
      {7, ymd(2004, 7, 1), ymd(2005, 6, 30), 12},
      {1, ymd(2004, 7, 15), ymd(2004, 12, 31), 6},
  };
  for (const auto& c : cases) {
    Asset a;
    a.kind = 1;
    a.start = c.start;
    HesapOrtami o = ortam();
    o.maliDonemBaslangici = c.fiscal;
    const auto d = ledger(a, o, 2);
    EXPECT_EQ(d.satirlar[0].Tarih, c.firstEnd) << c.start.iso();
    EXPECT_NEAR(d.satirlar[0].AmortismanOrani, c.months * 20 / 12, 1e-9) << c.start.iso();
    EXPECT_NEAR(d.satirlar[1].AmortismanOrani, 20, 1e-9) << c.start.iso();
  }
}

TEST(SonrakiDonemEkle, RevaluationStartsAfterTheFirstFiscalYear) {
  definitions::DegerlemeOranTablosu rates;
  rates.add({1, "A", ymd(2005, 3, 31), 10, 0, 0, {}});
  rates.add({2, "A", ymd(2006, 3, 31), 10, 0, 0, {}});
  Asset a;
  a.revalued = true;
  HesapOrtami o = ortam(&rates);
  o.maliDonemBaslangici = 4;
  a.start = ymd(2004, 2, 10);  // first fiscal year ends 31.03.2004
  // The rows on 31.03.2005 and 31.03.2006 are revalued, but the first fiscal year's row is not.
  expectNear(column(ledger(a, o, 3), &DefterSatiri::DOrani), {0, 10, 10});
  a.start = ymd(2004, 5, 10);  // first fiscal year ends 31.03.2005
  // Here 31.03.2005 closes the first fiscal year, so its rate row is not applied.
  expectNear(column(ledger(a, o, 2), &DefterSatiri::DOrani), {0, 10});
}

TEST(SonrakiDonemEkle, QuarterlyYearEndSumsStayInDecemberForFiscalCompanies) {
  Asset a;
  a.period = UcAylik;
  a.revalued = true;
  a.start = ymd(2004, 7, 1);
  HesapOrtami o = ortam();
  o.maliDonemBaslangici = 4;
  // The quarterly rows keep calendar quarters with an April fiscal start, as the dates in the next
  // comment show.
  const auto d = ledger(a, o, 7);
  // Sep 04, Dec 04, Mar 05, Jun 05, Sep 05, Dec 05, Mar 06
  EXPECT_EQ(d.satirlar[6].Tarih, ymd(2006, 3, 31));
  // This matches a first row carrying 15 % (1500, January to September, for a July start), plus
  // 500 for each of December 2004 and March 2005.
  EXPECT_NEAR(d.satirlar[2].DBirikmisAmortisman, 2500, 1e-9);
  // Four more quarters of 500 bring the accumulation to 4500, so the book value on 31.03.2006 is
  // 10 000 - 4500 = 5500.
  EXPECT_NEAR(d.satirlar[6].KasaDegeri, 5500, 1e-9);
}

TEST(SonrakiDonemEkle, EditedLedgerPastItsLifeReachesTheTraceValueInOnePeriod) {
  Asset a;
  AmortismanAyarlari s = AmortismanAyarlariOlustur(card(a), AyarSecenekleri{});
  CalismaDefteri d;
  SilentPrompter p;
  SonrakiDonemEkle(s, d, ortam(), p);
  SonrakiDonemEkle(s, d, ortam(), p);
  d.satirlar[1].AmortismanTutari = 0;  // the user took no depreciation in 2005
  // The edit leaves 8000 after the 2008 row, the last one of the five-year life. The 2009 row then
  // books all that remains, 1999, and the ledger stops after six rows.
  while (SonrakiDonemEkle(s, d, ortam(), p) == EklemeSonucu::Eklendi && d.satirlar.size() < 50) {}
  ASSERT_EQ(d.satirlar.size(), 6u);
  EXPECT_NEAR(d.satirlar[5].AmortismanTutari, 1999, 1e-9);
  EXPECT_NEAR(d.satirlar[5].KasaDegeri, 1, 1e-9);
}

TEST(SonrakiDonemEkle, ActiveYearOutsideItsRangeIsRefused) {
  // The accepted range is 1900 to 2500. 1899 and 2501 sit just outside it, and 99999 is far
  // beyond.
  for (int year : {1899, 2501, 99999}) {
    HesapOrtami o = ortam();
    o.aktifYil = year;
    AmortismanAyarlari s = AmortismanAyarlariOlustur(card(Asset{}), AyarSecenekleri{});
    CalismaDefteri d;
    RecordingPrompter p;
    EXPECT_EQ(SonrakiDonemEkle(s, d, o, p), EklemeSonucu::AktifYil);
    EXPECT_TRUE(d.satirlar.empty());
    ASSERT_EQ(p.messages.size(), 1u);
    // The refused year appears in the message as given.
    EXPECT_EQ(p.messages[0].second, "Amortisman Hesaplama Aktif Yılı (" + std::to_string(year) +
                              ") 1900 ile 2500 arasında olmalıdır.");
  }
}

TEST(SonrakiDonemEkle, EveryStoredAmountIsOnTheCompanysSubUnit) {
  definitions::DegerlemeOranTablosu rates;
  for (int y = 2005; y < 2030; ++y)
    for (int m = 1; m <= 12; ++m) {
      const Date end = ymd(y, m, 1).endOfMonth();
      rates.add({0, "A", end, 7.37, 0, 0, {}});
      rates.add({0, "B", end, 2.19, 0, 0, {}});
      rates.add({0, "C", end, 0.71, 0, 0, {}});
    }
  // 2 sub-unit settings x 3 periods x 2 methods x 2 revaluation flags x 3 costs gives 72 ledgers
  // at 33.33 %, a rate whose shares are never whole sub-units.
  for (bool kurus1 : {true, false})
    for (int period : {Yillik, UcAylik, Aylik})
      for (int method : {0, 1})
        for (bool revalued : {false, true})
          for (double cost : {12345.67, 1121.5, 999.99}) {
            Asset a;
            a.period = period;
            a.method = method;
            a.kind = 1;
            a.rate = 33.33;
            // Without kurus1, the cost is the whole 12 345, so a fractional cost cannot leak into
            // rows that must be whole.
            a.cost = kurus1 ? cost : 12345;
            a.revalued = revalued;
            a.start = ymd(2004, 5, 17);
            HesapOrtami o = ortam(&rates);
            o.kurus1 = kurus1;
            const std::string label = std::string(kurus1 ? "kurus" : "whole") + " period " +
                                      std::to_string(period) + " method " +
                                      std::to_string(method) + (revalued ? " revalued" : "") +
                                      " cost " + std::to_string(cost);
            const CalismaDefteri d = ledger(a, o);
            ASSERT_FALSE(d.satirlar.empty()) << label;
            checks::expectAmountsOnTheSubUnit(d.satirlar, kurus1, label);
            checks::expectSoundLedger(d.satirlar, 1, label);
            // The trace rule lands the book value exactly, not within a tolerance.
            const DefterSatiri& last = d.satirlar.back();
            const double bookValue =
                revalued ? last.Ilkdeger - last.BirikmisAmortisman : last.KasaDegeri;
            EXPECT_EQ(bookValue, 1) << label;
          }
}

TEST(SonrakiDonemEkle, KurusCostGivesKurusRowsBuiltFromTheRoundedOnes) {
  Asset a;
  a.cost = 24691.34;
  a.rate = 20;
  a.period = UcAylik;
  a.start = ymd(2021, 1, 4);
  const auto d = ledger(a, ortam(), 6);
  // 5 % of 24 691.34 is 1 234.567: each quarter books 1 234.57 and the sum follows.
  expectNear(column(d, &DefterSatiri::AmortismanTutari), {1234.57, 1234.57, 1234.57, 1234.57,
                                                          1234.57, 1234.57});
  // Exact equality holds because the sum adds the rounded quarters: 4 x 1234.57 = 4938.28, and 24
  // 691.34 - 4938.28 = 19 753.06.
  EXPECT_EQ(d.satirlar[3].BirikmisAmortisman, 4938.28);
  EXPECT_EQ(d.satirlar[3].KasaDegeri, 19753.06);
}
