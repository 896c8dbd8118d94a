// The depreciation lists over ledgers the engine extends: quarterly and monthly cards, plain and
// revalued, and a revalued yearly one, with kuruş costs, over two years. A line shows the card's
// depreciation of its year through the date and its values at the start of that year (its last
// row of the year before), so that every line foots; a revalued quarterly or monthly row after
// the first year already holds the year to date, the other rows add up to it.
#include <gtest/gtest.h>

#include <map>

#include "accounting/candidates.h"
#include "accounting/generation.h"
#include "common/money.h"
#include "depreciation/engine.h"
#include "depreciation/ledger_batch.h"
#include "fixtures/data_root.h"
#include "reports/depreciation_list.h"

namespace orv::test {
namespace {

using namespace reports;

struct Card {
  const char* code;
  int period;   // Amortisman_Donemi
  bool revalued;
  double cost;
  double rate;
  Date start;
};

const Card kCards[] = {
    {"100", 1, true, 120000.37, 20, Date::fromYMD(2023, 2, 10)},
    {"200", 2, true, 86400.55, 25, Date::fromYMD(2023, 5, 3)},
    {"300", 1, false, 50000.15, 10, Date::fromYMD(2023, 4, 20)},
    {"400", 2, false, 24000.51, 33.33, Date::fromYMD(2023, 6, 30)},
    {"500", 0, true, 75000.99, 10, Date::fromYMD(2023, 7, 1)},
};

// A stored ledger row in kuruş.
struct Row {
  Date date;
  long long ilk, dTutar, dAmortisman, dBirikmis, amortisman, birikmis, kasa;
};

long long kurus(double amount) { return toSubUnits(amount, true); }

Date monthEnd(int y, int m) { return Date::fromYMD(y, m, daysInMonth(y, m)); }

// The columns of the lists, by name.
long long cell(const ReportTable& t, const ReportRow& row, const char* column) {
  return kurus(row.number(t.columnIndex(column)));
}

class DepreciationYear : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.addCompany("YIL");
    session_ = root_.session("YIL");
    session_.rights.insert(depreciation::kRightLedgerChanges);
    session_.values.depreciationYear = 2024;
    addRates();
    db::KartRepository repo(*session_.companyDb);
    for (const Card& c : kCards) repo.insert(cardOf(c));
    const Status run = depreciation::extendLedgers(session_, {}, [](const depreciation::UzatmaSonucu& r) {
      EXPECT_GT(r.eklenen, 0) << r.sabitKiymet << ": " << depreciation::nedenMetni(r);
    });
    ASSERT_TRUE(run) << run.message();
  }

  // Year-to-date rates of the quarterly ("B") and monthly ("C") series, the yearly ones ("A").
  void addRates() {
    auto st = session_.parameterDb->prepare(
        "INSERT INTO YeniDegerlemeTablosu (Tur, Tarih, Oran, AltLimit, UstLimit) VALUES (?1, ?2, ?3, 0, 0)");
    const auto add = [&](const char* series, Date d, double rate) {
      st.reset();
      st.bind(1, series).bind(2, d).bind(3, rate).run();
    };
    const double quarters[] = {4.5, 9.25, 13.75, 18.5};
    for (int q = 1; q <= 4; ++q) add("B", monthEnd(2024, q * 3), quarters[q - 1]);
    for (int m = 1; m <= 12; ++m) add("C", monthEnd(2024, m), m * 1.55);
    add("A", monthEnd(2024, 12), 18.5);
  }

  static db::KartRow cardOf(const Card& c) {
    db::KartRow k;
    k.Bolum = "01";
    k.SabitKiymet = c.code;
    k.Adi = std::string("Kart ") + c.code;
    k.Alis_Tarihi = k.Amortisman_Baslama = c.start;
    k.Alis_Tutari = c.cost;
    k.Amortisman_Orani = c.rate;
    k.Amortisman_Donemi = c.period;
    k.Degerlendirilir = c.revalued;
    return k;
  }

  std::vector<Row> ledgerOf(const Card& c) {
    auto st = session_.companyDb->prepare(
        "SELECT L.Tarih, L.IlkDeger, L.DTutar, L.DAmortisman, L.DBirikmisAmortisman, L.AmortismanTutari, "
        "L.BirikmisAmortisman, L.KasaDegeri FROM KartAmortisman L JOIN Kart K ON K.Ulas = L.UlasKart "
        "WHERE K.SabitKiymet = ?1 ORDER BY L.Tarih");
    st.bind(1, c.code);
    std::vector<Row> rows;
    while (st.step())
      rows.push_back({st.getDate(0), kurus(st.getDouble(1)), kurus(st.getDouble(2)), kurus(st.getDouble(3)),
                      kurus(st.getDouble(4)), kurus(st.getDouble(5)), kurus(st.getDouble(6)),
                      kurus(st.getDouble(7))});
    return rows;
  }

  ReportTable build(DepreciationList list, Date date) {
    SilentPrompter quiet;
    DepreciationListCriteria c;
    c.date = date;
    auto built = buildDepreciationList(*session_.companyDb, list, c, DepreciationListSettings::of(session_), quiet);
    EXPECT_TRUE(built) << built.message();
    return built ? std::move(built->table) : ReportTable();
  }

  static std::map<std::string, const ReportRow*> linesByCode(const ReportTable& t) {
    std::map<std::string, const ReportRow*> lines;
    for (const ReportRow& row : t.rows())
      if (row.kind == RowKind::Data) lines[row.text(1)] = &row;
    return lines;
  }

  TempDataRoot root_;
  Session session_;
};

// What the list should show for a card at a date, worked out from its stored rows: the year's
// rows as a voucher run books them one by one (a revalued quarterly or monthly row after the
// card's first year holds the year to date, so it books what it adds to the year's previous
// row), and the last row before the year (the last before the date for a yearly card).
struct Expected {
  bool listed = false;
  std::optional<Row> before;
  Row at{};
  long long yearPlain = 0, yearRevalued = 0;
};

Expected expected(const Card& c, const std::vector<Row>& rows, Date date) {
  Expected e;
  const Date yearStart = c.period == 0 ? date : Date::fromYMD(date.year(), 1, 1);
  long long previousInYear = 0;
  for (const Row& r : rows) {
    if (r.date < yearStart) e.before = r;
    if (r.date < yearStart || r.date > date) continue;
    const bool yearToDate = c.revalued && c.period != 0 && r.date.year() > c.start.year();
    e.yearPlain += r.amortisman;
    e.yearRevalued += yearToDate ? r.dAmortisman - previousInYear : r.dAmortisman;
    previousInYear = r.dAmortisman;
    if (r.date == date) {
      e.listed = true;
      e.at = r;
    }
  }
  return e;
}

const Date kDates[] = {monthEnd(2023, 12), monthEnd(2024, 9), monthEnd(2024, 12)};

TEST_F(DepreciationYear, ThePlainListShowsTheYearToDateOffTheStartOfTheYear) {
  for (const Date date : kDates) {
    const ReportTable t = build(DepreciationList::Plain, date);
    const auto lines = linesByCode(t);
    for (const Card& c : kCards) {
      const Expected e = expected(c, ledgerOf(c), date);
      const auto found = lines.find(c.code);
      ASSERT_EQ(found != lines.end(), e.listed) << c.code << " " << date.iso();
      if (!e.listed) continue;
      const ReportRow& row = *found->second;
      const std::string what = std::string(c.code) + " " + date.iso();
      const long long cost = kurus(c.cost);
      EXPECT_EQ(cell(t, row, "SABIT_DEGER1"), e.before ? e.before->ilk : cost) << what;
      EXPECT_EQ(cell(t, row, "BIRIKMIS_AMORTISMAN1"), e.before ? e.before->birikmis : 0) << what;
      EXPECT_EQ(cell(t, row, "NET_DEGER1"), e.before ? e.before->kasa : cost) << what;
      EXPECT_EQ(cell(t, row, "YILLIK_AMORTISMAN"), e.yearPlain) << what;
      EXPECT_EQ(cell(t, row, "BIRIKMIS_AMORTISMAN"), e.at.birikmis) << what;
      EXPECT_EQ(cell(t, row, "SON_NET_DEGER"), e.at.kasa) << what;
      // The accumulation grows by the year's depreciation; a card kept without revaluation
      // loses it from its book value.
      EXPECT_EQ(cell(t, row, "BIRIKMIS_AMORTISMAN1") + cell(t, row, "YILLIK_AMORTISMAN"),
                cell(t, row, "BIRIKMIS_AMORTISMAN")) << what;
      if (!c.revalued) {
        EXPECT_EQ(cell(t, row, "NET_DEGER1") - cell(t, row, "YILLIK_AMORTISMAN"), cell(t, row, "SON_NET_DEGER"))
            << what;
      }
    }
  }
}

TEST_F(DepreciationYear, TheRevaluedListShowsTheYearsRevaluedDepreciationAndFoots) {
  for (const Date date : kDates) {
    const ReportTable t = build(DepreciationList::Revalued, date);
    const auto lines = linesByCode(t);
    for (const Card& c : kCards) {
      const Expected e = expected(c, ledgerOf(c), date);
      if (!e.listed) continue;
      ASSERT_TRUE(lines.count(c.code)) << c.code << " " << date.iso();
      const ReportRow& row = *lines.at(c.code);
      const std::string what = std::string(c.code) + " " + date.iso();
      const long long cost = kurus(c.cost);
      const long long year = c.revalued ? e.yearRevalued : e.yearPlain;
      EXPECT_EQ(cell(t, row, "SABIT_DEGER1"), e.before ? (c.revalued ? e.before->dTutar : e.before->ilk) : cost)
          << what;
      EXPECT_EQ(cell(t, row, "BIRIKMIS_AMORTISMAN1"),
                e.before ? (c.revalued ? e.before->dBirikmis : e.before->birikmis) : 0) << what;
      EXPECT_EQ(cell(t, row, "NET_DEGER1"), e.before ? e.before->kasa : cost) << what;
      EXPECT_EQ(cell(t, row, "YILLIK_AMORTISMAN"), year) << what;
      EXPECT_EQ(cell(t, row, "BIRIKMIS_AMORTISMAN"), c.revalued ? e.at.dBirikmis : e.at.birikmis) << what;
      EXPECT_EQ(cell(t, row, "SON_NET_DEGER"), e.at.kasa) << what;
      // Before - the year's depreciation + the revaluation = after, and the accumulation after
      // the revaluation grows by the year's depreciation.
      EXPECT_EQ(cell(t, row, "NET_DEGER1") - cell(t, row, "YILLIK_AMORTISMAN") + cell(t, row, "ARTIS_FONU"),
                cell(t, row, "SON_NET_DEGER")) << what;
      EXPECT_EQ(cell(t, row, "BIRIKMIS_AMORTISMAN2") + cell(t, row, "YILLIK_AMORTISMAN"),
                cell(t, row, "BIRIKMIS_AMORTISMAN")) << what;
      EXPECT_EQ(cell(t, row, "NET_DEGER2") - cell(t, row, "YILLIK_AMORTISMAN"), cell(t, row, "SON_NET_DEGER"))
          << what;
    }
  }
}

TEST_F(DepreciationYear, AtTheYearEndAQuarterlyCardShowsItsYearNotItsLastQuarter) {
  const Date yearEnd = monthEnd(2024, 12);
  const ReportTable t = build(DepreciationList::Plain, yearEnd);
  const auto lines = linesByCode(t);
  const std::vector<Row> rows = ledgerOf(kCards[2]);   // quarterly, not revalued
  long long quarters = 0;
  for (const Row& r : rows)
    if (r.date.year() == 2024) quarters += r.amortisman;
  ASSERT_TRUE(lines.count("300"));
  ASSERT_EQ(rows.back().date, yearEnd);
  EXPECT_GT(quarters, rows.back().amortisman);
  EXPECT_EQ(kurus(lines.at("300")->number(10)), quarters);   // YILLIK_AMORTISMAN
}

TEST_F(DepreciationYear, ARevaluedQuarterlyRowAfterTheFirstYearIsTakenAsTheYearToDate) {
  // Its year-end DAmortisman is the year so far: the list shows it once, not added to the
  // quarters before it; in its first year each row holds its own quarter and they add up.
  const Card& lathe = kCards[0];
  const std::vector<Row> rows = ledgerOf(lathe);
  long long firstYear = 0;
  for (const Row& r : rows)
    if (r.date.year() == 2023) firstYear += r.dAmortisman;
  const ReportTable t2023 = build(DepreciationList::Revalued, monthEnd(2023, 12));
  const ReportTable t2024 = build(DepreciationList::Revalued, monthEnd(2024, 12));
  const auto at2023 = linesByCode(t2023), at2024 = linesByCode(t2024);
  ASSERT_TRUE(at2023.count("100") && at2024.count("100"));
  EXPECT_EQ(kurus(at2023.at("100")->number(14)), firstYear);
  EXPECT_EQ(kurus(at2024.at("100")->number(14)), rows.back().dAmortisman);
}

TEST_F(DepreciationYear, AtTheYearEndEveryLineShowsWhatTheVouchersBookForTheYear) {
  // The depreciation voucher (kind 1) of each of the year's rows, as voucher generation works
  // it out, added up per card.
  accounting::AdayKriterleri year;
  year.yil = 2024;
  auto rows = accounting::AdaylariGetir(*session_.companyDb, year);
  ASSERT_TRUE(rows) << rows.message();
  auto figures = accounting::DonemTutarlari(*session_.companyDb, "", *rows, true);
  ASSERT_TRUE(figures) << figures.message();
  ASSERT_EQ(figures->size(), rows->size());
  std::map<std::string, long long> booked;
  for (size_t i = 0; i < rows->size(); ++i) booked[(*rows)[i].sabitKiymet] += (*figures)[i].amortismanFisiTutari();
  const ReportTable t = build(DepreciationList::Revalued, monthEnd(2024, 12));
  const auto lines = linesByCode(t);
  for (const Card& c : kCards) {
    ASSERT_TRUE(lines.count(c.code)) << c.code;
    EXPECT_GT(booked[c.code], 0) << c.code;
    EXPECT_EQ(cell(t, *lines.at(c.code), "YILLIK_AMORTISMAN"), booked[c.code]) << c.code;
  }
}

}  // namespace
}  // namespace orv::test
