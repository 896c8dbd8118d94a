// Booking the ledgers of three years: a revalued quarterly, a revalued monthly, a revalued
// yearly and a plain quarterly card with kuruş costs, their ledgers extended by the engine,
// and each year booked in one or in several runs. Per card and year the vouchers take the
// year's depreciation and revaluation once, and every voucher balances to the kuruş with
// header totals that are the sums of its lines.
#include <gtest/gtest.h>

#include <map>

#include "accounting/generation.h"
#include "accounting_fixture.h"
#include "common/money.h"
#include "data/locks.h"
#include "depreciation/ledger_batch.h"

using namespace orv;
using namespace orv::accounting;

namespace {

// Test description of a fixed asset card. In kCards, periods 1, 2 and 0 go with the quarterly,
// monthly and yearly cards, and revalued controls Degerlendirilir.
struct Card {
  const char* code;
  const char* name;
  int period;  // Amortisman_Donemi
  bool revalued;
  double cost;
  double rate;
  Date start;
};

const Card kCards[] = {
    {"100", "Torna Üç Aylık", 1, true, 120000.37, 20, Date::fromYMD(2023, 2, 10)},
    {"200", "Freze Aylık", 2, true, 86400.55, 25, Date::fromYMD(2023, 5, 3)},
    {"300", "Pres Yıllık", 0, true, 75000.99, 10, Date::fromYMD(2023, 7, 1)},
    {"400", "Kamyon Düz", 1, false, 50000.15, 10, Date::fromYMD(2023, 4, 20)},
};

// Converts an amount to whole kuruş, so sums are compared as integers without double drift.
long long kurus(double amount) { return toSubUnits(amount, true); }

class PeriodBooking : public ::testing::Test {
 protected:
  // Creates accounting years 2023 and 2024 so that every booked year has a year database.
  void SetUp() override {
    for (int year : {2023, 2024}) {
      const Status made = createAccountingCompany({acc.installation(), "MUH", year, test::demoAccounts()});
      ASSERT_TRUE(made) << made.message();
    }
    addRates();
    db::KartRepository repo(*s.companyDb);
    for (const Card& c : kCards) repo.insert(card(c));
    // Extending ledgers needs this right. Every one of the four cards must gain ledger rows, or
    // SetUp stops.
    s.rights.insert(depreciation::kRightLedgerChanges);
    int extended = 0;
    const Status run = depreciation::extendLedgers(s, {}, [&](const depreciation::UzatmaSonucu& r) {
      EXPECT_GT(r.eklenen, 0) << r.sabitKiymet << ": " << depreciation::nedenMetni(r);
      extended += r.eklenen > 0;
    });
    ASSERT_TRUE(run) << run.message();
    ASSERT_EQ(extended, 4);
  }

  // Year-to-date rates of the quarterly and monthly series, and the yearly ones.
  void addRates() {
    // Rates for 2024 and 2025 only: series B at quarter ends, C at month ends and A at year end.
    // 2023 has none.
    auto st = s.parameterDb->prepare(
        "INSERT INTO \"YeniDegerlemeTablosu\" (\"Tur\", \"Tarih\", \"Oran\", \"AltLimit\", \"UstLimit\") "
        "VALUES (?1, ?2, ?3, 0, 0)");
    auto add = [&](const char* series, Date d, double rate) {
      st.reset();
      st.bind(1, series).bind(2, d).bind(3, rate).run();
    };
    const double quarters[2][4] = {{4.5, 9.25, 13.75, 18.5}, {3.25, 7.5, 11.0, 15.75}};
    for (int y = 0; y < 2; ++y) {
      for (int q = 1; q <= 4; ++q) add("B", quarterEnd(2024 + y, q), quarters[y][q - 1]);
      // The monthly rate grows by month, e.g. March 2025 gives 3 * 1.2 = 3.6.
      for (int m = 1; m <= 12; ++m) add("C", monthEnd(2024 + y, m), m * (y == 0 ? 1.55 : 1.2));
      add("A", Date::fromYMD(2024 + y, 12, 31), quarters[y][3]);
    }
  }

  static Date monthEnd(int y, int m) { return Date::fromYMD(y, m, daysInMonth(y, m)); }
  static Date quarterEnd(int y, int q) { return monthEnd(y, q * 3); }

  static db::KartRow card(const Card& c) {
    db::KartRow k;
    k.Bolum = "01";
    k.SabitKiymet = c.code;
    k.Adi = c.name;
    k.Alis_Tarihi = k.Amortisman_Baslama = c.start;
    k.Alis_Tutari = c.cost;
    k.Amortisman_Orani = c.rate;
    k.Amortisman_Donemi = c.period;
    k.Degerlendirilir = c.revalued;
    k.MuhKod1 = "2530101";
    k.MuhKod2 = "2570101";
    k.MuhKod3 = "7700101";
    k.MuhKod4 = "5220101";
    return k;
  }

  // Keeps the year's candidates dated within [from, to], both ends included.
  std::vector<Aday> rowsOf(int year, Date from, Date to) {
    AdayKriterleri k;
    k.yil = year;
    auto rows = AdaylariGetir(*s.companyDb, k);
    EXPECT_TRUE(rows) << rows.message();
    std::vector<Aday> out;
    for (const Aday& a : rows ? *rows : std::vector<Aday>{})
      if (a.tarih >= from && a.tarih <= to) out.push_back(a);
    return out;
  }

  // Books the year's rows dated in [from, to] with a voucher of each kind dated `to` (the
  // first year has no revaluation: one voucher).
  void book(int year, Date from, Date to, size_t vouchers = 2) {
    FisIstegi istek;
    istek.tarih = to;
    istek.yil = year;
    locks::RecordLocks locks(*s.rootDb, locks::lockSettingsFor(s), prompter);
    auto done = Muhasebelestir(s, locks, prompter, istek, rowsOf(year, from, to));
    ASSERT_TRUE(done) << done.message();
    ASSERT_EQ(done->fisler.size(), vouchers) << to.iso();
  }

  // The year folder lies under the company folder "MUH" of the installation.
  std::unique_ptr<db::Database> yearDb(int year) {
    return std::move(db::Database::open(accounting::yearFolderOf(acc.installation() + "/MUH", year),
                                        db::Database::Mode::MustExist))
        .value();
  }

  // Kuruş booked on an account by the lines of one text: debit positive.
  long long booked(int year, const std::string& account, const std::string& text) {
    auto db = yearDb(year);  // alive while its statement reads
    auto st = db->prepare("SELECT B_A, FisTutari FROM FisAlt WHERE Hesap_No = ?1 AND Aciklama = ?2");
    st.bind(1, account).bind(2, text);
    long long sum = 0;
    while (st.step()) sum += (st.getText(0) == "1" ? -1 : 1) * kurus(st.getDouble(1));
    return sum;
  }

  struct YearFigures {
    long long depreciation = 0, revaluation = 0;
  };
  // The card's figures of the year from its ledger: a revalued quarterly or monthly row after
  // the first year holds the year to date, so its year-end row has them; else the year's
  // rows add up to them.
  YearFigures yearFigures(const Card& c, int year) {
    auto st = s.companyDb->prepare(
        "SELECT B.Tarih, B.DAmortisman, B.NetDegerArtisi, B.AmortismanTutari FROM KartAmortisman B "
        "JOIN Kart A ON A.Ulas = B.UlasKart WHERE A.SabitKiymet = ?1 ORDER BY B.Tarih");
    st.bind(1, c.code);
    YearFigures f;
    while (st.step()) {
      if (st.getDate(0).year() != year) continue;
      const long long d = kurus(st.getDouble(1)), n = kurus(st.getDouble(2)), t = kurus(st.getDouble(3));
      // For year-to-date rows each row of the year overwrites the figures, so the last row in date
      // order gives them. Other cards add up the year's rows: DAmortisman for revalued cards and
      // AmortismanTutari for plain ones.
      const bool yearToDate = c.revalued && c.period != 0 && year > c.start.year();
      if (yearToDate) f = {d, n};
      else f = {f.depreciation + (c.revalued ? d : t), f.revaluation + n};
    }
    return f;
  }

  void expectEachCardBookedItsYear(int year) {
    for (const Card& c : kCards) {
      const YearFigures want = yearFigures(c, year);
      EXPECT_GT(want.depreciation, 0) << c.name << " " << year;
      // The expense lines titled with the card's name must add up to the year's depreciation. The
      // revaluation lines on 5220101 are credits, so their signed sum is negated.
      EXPECT_EQ(booked(year, "7700101", std::string(c.name) + " Amortisman Gideri"), want.depreciation)
          << c.name << " " << year;
      EXPECT_EQ(-booked(year, "5220101", std::string(c.name) + " Yeniden Değerleme"), want.revaluation)
          << c.name << " " << year;
    }
  }

  void expectVouchersFootToTheKurus(int year) {
    auto y = yearDb(year);
    // For every header, each line must be in whole kuruş, the header totals must equal the line
    // sums, and debit must equal credit.
    auto headers = y->prepare("SELECT Ulas, FisNo, Toplam_Borc, Toplam_Alacak FROM FisTop");
    auto lines = y->prepare("SELECT B_A, FisTutari FROM FisAlt WHERE UlasFisTop = ?1");
    int count = 0;
    while (headers.step()) {
      ++count;
      const std::string fisNo = headers.getText(1);
      long long debit = 0, credit = 0;
      // The line statement is reset before it is bound to the next header's key.
      lines.reset();
      lines.bind(1, headers.getInt(0));
      while (lines.step()) {
        const double amount = lines.getDouble(1);
        EXPECT_FALSE(hasMoreDecimalsThanSubUnit(amount, true)) << fisNo << " " << amount;
        (lines.getText(0) == "1" ? credit : debit) += kurus(amount);
      }
      EXPECT_FALSE(hasMoreDecimalsThanSubUnit(headers.getDouble(2), true)) << fisNo;
      EXPECT_EQ(kurus(headers.getDouble(2)), debit) << fisNo;
      EXPECT_EQ(kurus(headers.getDouble(3)), credit) << fisNo;
      EXPECT_EQ(debit, credit) << fisNo;
    }
    EXPECT_GT(count, 0) << year;
  }

  test::AccountingRoot acc;
  Session s = acc.session();
  test::RecordingPrompter prompter;
};

TEST_F(PeriodBooking, TheFirstYearInOneRunBooksEachRowsOwnPeriod) {
  // 2023 has no revaluation rates, so its run writes one voucher.
  book(2023, Date::fromYMD(2023, 1, 1), Date::fromYMD(2023, 12, 31), 1);
  expectEachCardBookedItsYear(2023);
  expectVouchersFootToTheKurus(2023);
}

TEST_F(PeriodBooking, AYearBookedQuarterByQuarterTakesTheYearToDateFiguresOnce) {
  // Quarter q runs from the first of month 3q-2 to the end of month 3q, e.g. q = 2 gives 1 April
  // to 30 June.
  for (int q = 1; q <= 4; ++q)
    book(2024, Date::fromYMD(2024, q * 3 - 2, 1), quarterEnd(2024, q));
  expectEachCardBookedItsYear(2024);
  expectVouchersFootToTheKurus(2024);
}

TEST_F(PeriodBooking, AYearBookedInOneRunTakesTheYearToDateFiguresOnce) {
  book(2025, Date::fromYMD(2025, 1, 1), Date::fromYMD(2025, 12, 31));
  expectEachCardBookedItsYear(2025);
  expectVouchersFootToTheKurus(2025);
}

TEST_F(PeriodBooking, OnlyQuarterlyAndMonthlyRevaluedRowsAfterTheFirstYearAreYearToDate) {
  for (const Card& c : kCards)
    for (int year : {2023, 2024, 2025}) {
      AdayKriterleri k;
      k.yil = year;
      auto rows = AdaylariGetir(*s.companyDb, k);
      ASSERT_TRUE(rows) << rows.message();
      std::erase_if(rows.value(), [&](const Aday& a) { return a.sabitKiymet != c.code; });
      // One figure per row. The flag tells whether the row holds year-to-date figures, and
      // oncekiDAmortisman carries the previous row's DAmortisman in kuruş.
      auto figures = DonemTutarlari(*s.companyDb, "", *rows, true);
      ASSERT_TRUE(figures) << figures.message();
      ASSERT_EQ(figures->size(), rows->size());
      const bool want = c.revalued && c.period != 0 && year > c.start.year();
      for (size_t i = 0; i < figures->size(); ++i) {
        const DonemTutari& f = (*figures)[i];
        EXPECT_EQ(f.yilBasindan, want) << c.name << " " << (*rows)[i].tarih.iso();
        // Only year-to-date rows after the first row of the year carry the previous row's
        // DAmortisman; all others carry 0.
        const long long previous = want && i > 0 ? kurus((*rows)[i - 1].dAmortisman) : 0;
        EXPECT_EQ(f.oncekiDAmortisman, previous) << c.name << " " << (*rows)[i].tarih.iso();
      }
    }
}

}  // namespace
