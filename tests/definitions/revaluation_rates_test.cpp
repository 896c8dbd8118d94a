// The revaluation rate table: grid operations, uniqueness of a series' dates, CSV import that
// saves all or nothing, export, and the exact-date lookup of the engine.
#include "definitions/revaluation_rates.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "definitions/rates_fixture.h"

using namespace orv;
using namespace orv::definitions;

namespace {

// Year-end date, the date of a yearly revaluation row.
Date ye(int y) { return Date::fromYMD(y, 12, 31); }

// Each test gets a session on a fresh parameter database holding rights 2020, 2023, 2040 and 2043.
class RevaluationRates : public ::testing::Test {
 protected:
  // Overwrites rates.csv in the test folder with the given text and returns its path. The
  // temporary stream is flushed and closed at the end of the statement, before the path is used.
  std::string file(const std::string& text) {
    const std::string path = dir_.str() + "/rates.csv";
    std::ofstream(path) << text;
    return path;
  }
  // dir_ must precede s_ so the folder exists when the session opens its database there.
  test::TempDir dir_;
  Session s_ = test::parameterSession(dir_);
};

}  // namespace

// A new row takes the series letter as its Tur text. Dates must be unique only within a series:
// the copy with the same date is refused in "C", with the date in ISO form in the message, and
// accepted once moved to "A".
TEST_F(RevaluationRates, AddTakesTheSeriesLetterAndUpdateRefusesASecondRowOfADate) {
  auto c = addRevaluationRate(s_, 'C');
  ASSERT_TRUE(c);
  auto rows = listRevaluationRates(*s_.parameterDb, 'C');
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Tur, "C");
  rows[0].Tarih = ye(2005);
  rows[0].Oran = 4;
  ASSERT_TRUE(updateRevaluationRate(s_, rows[0]));
  auto other = addRevaluationRate(s_, 'C');
  DegerlemeOrani dup = rows[0];
  dup.Ulas = *other;
  const Status s = updateRevaluationRate(s_, dup);
  EXPECT_FALSE(s);
  EXPECT_NE(s.message().find("2005-12-31"), std::string::npos);
  dup.Tur = "A";  // the same date in another series is fine
  EXPECT_TRUE(updateRevaluationRate(s_, dup));
  EXPECT_TRUE(deleteRevaluationRate(s_, *c));
  EXPECT_TRUE(listRevaluationRates(*s_.parameterDb, 'C').empty());
}

// Right 2040 alone allows reading. Adding and importing both need 2043.
TEST_F(RevaluationRates, WithoutRight2043TheTableCannotChange) {
  Session s = test::parameterSession(dir_, {2040});
  EXPECT_FALSE(addRevaluationRate(s, 'A'));
  EXPECT_FALSE(importRevaluationRates(s, file("Tur,Tarih\nA,2005-12-31\n")));
}

// A comma-separated file accepts both ISO and day.month.year dates. Export sorts by series letter
// and writes ISO dates and numbers without trailing zeros, so the A row comes out first.
TEST_F(RevaluationRates, ImportThenExportRoundTrips) {
  auto r = importRevaluationRates(
      s_, file("Tur,Tarih,Oran,AltLimit,UstLimit\nB,2005-03-31,5,0,0\nA,31.12.2005,10.25,100,"
               "200.5\n"));
  ASSERT_TRUE(r) << r.message();
  EXPECT_TRUE(r->saved);
  EXPECT_EQ(r->rows, 2);
  std::ostringstream out;
  exportRevaluationRates(*s_.parameterDb, out);
  EXPECT_EQ(out.str(),
            "Tur,Tarih,Oran,AltLimit,UstLimit\nA,2005-12-31,10.25,100,200.5\n"
            "B,2005-03-31,5,0,0\n");
  // Importing the export again replaces the rows instead of doubling them.
  ASSERT_TRUE(importRevaluationRates(s_, file(out.str()))->saved);
  EXPECT_EQ(listAllRevaluationRates(*s_.parameterDb).size(), 2u);
}

// In each file the first data row is valid and the second is not, yet nothing is saved: the import
// is all or nothing. Each file gives exactly one problem, and rfind(want, 0) checks that the
// problem text starts with want.
TEST_F(RevaluationRates, AnImportErrorNamesLineAndFieldAndSavesNothing) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"Tur,Tarih,Oran\nA,2005-12-31,5\nA,2006-12-31,abc\n", "Satır 3, Oran: sayı değil"},
      {"Tur,Tarih,Oran\nA,2005-12-31,5\nD,2006-12-31,1\n", "Satır 3, Tur"},
      {"Tur,Tarih,Oran\nA,2005-12-31,5\nA,2006-02-30,1\n", "Satır 3, Tarih"},
      {"Tur,Tarih,Oran\nA,2005-12-31,5\nA,31.12.2005,1\n", "Satır 3, Tarih"},
      {"Tur,Tarih,Oran\nA,2005-12-31,5\nA,2006-12-31,5,0\n", "Satır 3: 4 alan var"},
      {"Tur,Tarih,Oran\nA,2005-12-31\n", "Satır 2: 2 alan var, başlık satırında 3 (eksik: Oran)"},
      {"Tur,Tarih,Oran\nA,2005-12-31,1e20\n", "Satır 2, Oran: izin verilen aralığın dışında"},
      {"Tur;Tarih;Oran\nA;2005-12-31;1,234.5\n", "Satır 2, Oran: sayı değil"},
  };
  for (const auto& c : cases) {
    auto r = importRevaluationRates(s_, file(c.text));
    ASSERT_TRUE(r) << r.message();
    ASSERT_EQ(r->problemCount, 1) << c.text;
    EXPECT_EQ(r->problems[0].rfind(c.want, 0), 0u) << r->problems[0];
    EXPECT_FALSE(r->saved);
    EXPECT_TRUE(listAllRevaluationRates(*s_.parameterDb).empty());
  }
  // Header faults fail the whole call instead of becoming row problems: an unknown column "Fark",
  // or a header without Tarih.
  for (const char* header : {"Tur,Tarih,Fark\n", "Tur,Oran\n"}) {
    auto r = importRevaluationRates(s_, file(header));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.message().rfind("Satır 1, ", 0), 0u) << r.message();
  }
  // A misspelt column name gets the nearest known name suggested.
  EXPECT_NE(importRevaluationRates(s_, file("Tur,Tarih,Orn\n")).message().find("yakın alan: Oran"),
            std::string::npos);
}

// CRLF line ends and a semicolon separator, with "." as the thousands sign and "," as the decimal
// sign: "2.000,5" becomes 2000.5. The dry run parses and counts the rows but writes nothing.
TEST_F(RevaluationRates, SemicolonFileWithDecimalCommaAndADryRun) {
  const std::string text = "Tur;Tarih;Oran;AltLimit;UstLimit\r\nA;31.12.2005;10,25;1.000;2.000,5\r\n";
  auto dry = importRevaluationRates(s_, file(text), {csv::Encoding::Auto, /*dryRun=*/true});
  ASSERT_TRUE(dry);
  EXPECT_EQ(dry->rows, 1);
  EXPECT_FALSE(dry->saved);
  EXPECT_TRUE(listAllRevaluationRates(*s_.parameterDb).empty());
  ASSERT_TRUE(importRevaluationRates(s_, file(text))->saved);
  const auto rows = listAllRevaluationRates(*s_.parameterDb);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Oran, 10.25);
  EXPECT_EQ(rows[0].AltLimit, 1000);
  EXPECT_EQ(rows[0].UstLimit, 2000.5);
}

// Lookup matches the letter and the exact date only. The C row of 30 November is not returned for
// 31 December of the same year.
TEST_F(RevaluationRates, LookupFindsTheRowOfTheLetterDatedExactly) {
  ASSERT_TRUE(
      importRevaluationRates(s_, file("Tur,Tarih,Oran\nA,2005-12-31,10\nC,2005-11-30,2\n"))->saved);
  const auto table = DegerlemeOranTablosu::load(*s_.parameterDb);
  ASSERT_NE(table.find('A', ye(2005)), nullptr);
  EXPECT_DOUBLE_EQ(table.find('A', ye(2005))->Oran, 10);
  EXPECT_EQ(table.find('B', ye(2005)), nullptr);
  EXPECT_EQ(table.find('C', ye(2005)), nullptr);  // an earlier row of the year is not taken
  EXPECT_NE(table.find('C', Date::fromYMD(2005, 11, 30)), nullptr);
}
