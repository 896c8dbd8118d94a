// A year closed through the real orvdemirbas-cli, checked the way an auditor would: a company with
// kuruş, yearly, quarterly and monthly cards (revalued and plain) with kuruş costs, imported; rates
// for two years; the ledgers extended; 2024 and 2025 booked. Every stored amount is a whole number
// of kuruş, every voucher balances with header totals that are the sums of its lines, each card's
// booked depreciation is the year-end list's "Yıllık Amortisman" and its booked revaluation the
// card's figure of the year, and the list's files carry amounts without exponents or float noise.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "common/money.h"
#include "common/turkish.h"
#include "data/database.h"
#include "fixtures/cli_books.h"
#include "fixtures/files.h"

using namespace orv;

namespace {

constexpr const char* kCards =
    "Bolum,SabitKiymet,Adi,Alis_Tarihi,Alis_Tutari,Amortisman_Orani,Amortisman_Donemi,"
    "Degerlendirilir,MuhKod1,MuhKod2,MuhKod3,MuhKod4\n"
    "01,100,Torna,2023-02-10,120000.37,20,1,1,2530101,2570101,7700101,5220101\n"
    "01,101,Freze,2023-05-03,86400.55,25,2,1,2530101,2570101,7700101,5220101\n"
    "02,102,Pres,2023-07-01,75000.99,10,0,1,2530101,2570101,7700101,5220101\n"
    "02,103,Kamyon,2023-04-20,50000.15,10,1,0,2530101,2570101,7700101,5220101\n"
    "03,104,Masa,2024-03-15,1234.57,33.33,2,0,2530101,2570101,7700101,5220101\n"
    "03,105,Dolap,2022-11-30,999.99,20,0,0,2530101,2570101,7700101,5220101\n";

long long kurus(double amount) { return toSubUnits(amount, true); }

std::string monthEnd(int y, int m) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, daysInMonth(y, m));
  return buf;
}

// Quarterly (B), monthly (C) and yearly (A) rates of 2024 and 2025, each the year to date.
std::string ratesCsv() {
  std::string csv = "Tur,Tarih,Oran,AltLimit,UstLimit\n";
  const double quarters[2][4] = {{4.5, 9.25, 13.75, 18.5}, {3.25, 7.5, 11.0, 15.75}};
  for (int y = 0; y < 2; ++y) {
    const int year = 2024 + y;
    for (int q = 1; q <= 4; ++q)
      csv += "B," + monthEnd(year, q * 3) + "," + std::to_string(quarters[y][q - 1]) + ",0,0\n";
    for (int m = 1; m <= 12; ++m)
      csv += "C," + monthEnd(year, m) + "," + std::to_string(m * (y == 0 ? 1.55 : 1.2)) + ",0,0\n";
    csv += "A," + monthEnd(year, 12) + "," + std::to_string(quarters[y][3]) + ",0,0\n";
  }
  return csv;
}

class CliYearClose : public test::CliBooks {
 protected:
  void SetUp() override {
    setUpBooks({"2024", "2025"}, "2025");
    if (HasFatalFailure()) return;
    expectOk(cli({"asset", "import", "--company", "ACME", write("cards.csv", kCards)}));
    expectOk(cli({"rates", "import", "--company", "ACME", write("rates.csv", ratesCsv())}));
    expectOk(cli({"ledger", "extend", "--company", "ACME", "--all"}));
  }

  static void expectOk(const test::ProcessResult& r) { ASSERT_EQ(r.exitCode, 0) << r.out << r.err; }

  std::unique_ptr<db::Database> company() {
    return std::move(db::Database::open(root_.companyFolder("ACME"), db::Database::Mode::MustExist)).value();
  }

  // Kuruş per card name, as the voucher lines of the accounting export book them: the expense
  // account's debit for depreciation, the fund's credit for revaluation.
  struct Booked {
    std::map<std::string, long long> depreciation, revaluation;
  };
  Booked booked(int year) {
    const auto r = cli({"accounting", "vouchers", "--company", "ACME", "--year", std::to_string(year)}, false);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Booked b;
    std::istringstream in(r.out);
    std::string line;
    std::getline(in, line);  // field names
    std::map<std::string, long long> debit, credit, headerDebit, headerCredit;
    while (std::getline(in, line)) {
      const auto f = split(line, ',');
      if (f.size() < 14) continue;
      const std::string voucher = f[0], account = f[7], text = f[8];
      const long long amount = kurus(std::stod(f[10]));
      EXPECT_FALSE(hasMoreDecimalsThanSubUnit(std::stod(f[10]), true)) << line;
      (f[9] == "1" ? credit : debit)[voucher] += amount;
      headerDebit[voucher] = kurus(std::stod(f[4]));
      headerCredit[voucher] = kurus(std::stod(f[5]));
      const std::string card = text.substr(0, text.find(' '));
      if (account == "7700101") b.depreciation[card] += amount;
      if (account == "5220101") b.revaluation[card] += f[9] == "1" ? amount : -amount;
    }
    EXPECT_FALSE(headerDebit.empty()) << year;
    for (const auto& [voucher, total] : headerDebit) {
      EXPECT_EQ(total, debit[voucher]) << year << " " << voucher;
      EXPECT_EQ(headerCredit[voucher], credit[voucher]) << year << " " << voucher;
      EXPECT_EQ(debit[voucher], credit[voucher]) << year << " " << voucher;
    }
    return b;
  }

  // The year's revaluation of each revalued card from its ledger: the December row of a
  // quarterly or monthly card after its first year holds the year to date, else the year's
  // rows add up to it.
  std::map<std::string, long long> revaluationOfTheYear(int year) {
    auto st = company()->prepare(
        "SELECT A.Adi, A.Amortisman_Donemi, B.Tarih, B.NetDegerArtisi FROM KartAmortisman B "
        "JOIN Kart A ON A.Ulas = B.UlasKart WHERE A.Degerlendirilir = 1 ORDER BY A.Adi, B.Tarih");
    std::map<std::string, long long> out;
    while (st.step()) {
      if (st.getDate(2).year() != year) continue;
      const long long n = kurus(st.getDouble(3));
      if (st.getInt(1) != 0) out[st.getText(0)] = n;  // the last row of the year: year to date
      else out[st.getText(0)] += n;
    }
    return out;
  }

  // The data rows of the year-end revaluation list as .csv: card name -> its columns.
  std::map<std::string, std::map<std::string, std::string>> yearEndList(int year) {
    const std::string path = root_.parent() + "/liste" + std::to_string(year) + ".csv";
    expectOk(cli({"report", "run", "depreciation-revalued", "--company", "ACME", "--set",
                  "date=" + std::to_string(year) + "-12-31", "--output", path},
                 false));
    std::istringstream in(test::slurp(path));
    std::string line;
    std::getline(in, line);
    const auto names = split(line, ',');
    std::map<std::string, std::map<std::string, std::string>> rows;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const auto f = split(line, ',');
      if (f.size() != names.size() || f[1].empty()) continue;  // group and grand totals
      for (size_t i = 0; i < f.size(); ++i) rows[f[2]][names[i]] = f[i];
    }
    return rows;
  }

};

}  // namespace

TEST_F(CliYearClose, TheBooksOfTwoYearsReconcileToTheKurus) {
  auto st = company()->prepare(
      "SELECT IlkDeger, DTutar, DAmortisman, DBirikmisAmortisman, NetDegerArtisi, AmortismanTutari, "
      "BirikmisAmortisman, KasaDegeri FROM KartAmortisman");
  int rows = 0;
  while (st.step()) {
    ++rows;
    for (int c = 0; c < 8; ++c)
      EXPECT_FALSE(hasMoreDecimalsThanSubUnit(st.getDouble(c), true)) << "column " << c << ": " << st.getDouble(c);
  }
  EXPECT_GT(rows, 60);

  for (int year : {2024, 2025}) {
    SCOPED_TRACE(year);
    const std::string date = std::to_string(year) + "-12-31";
    const auto run = cli({"voucher", "generate", "--company", "ACME", "--date", date, "--year", std::to_string(year)});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const Booked b = booked(year);
    const auto list = yearEndList(year);
    ASSERT_EQ(list.size(), 6u);
    for (const auto& [card, columns] : list) {
      EXPECT_EQ(b.depreciation.count(card) ? b.depreciation.at(card) : 0,
                kurus(std::stod(columns.at("YILLIK_AMORTISMAN"))))
          << card;
    }
    const auto revaluation = revaluationOfTheYear(year);
    ASSERT_EQ(revaluation.size(), 3u);
    for (const auto& [card, want] : revaluation) {
      EXPECT_GT(want, 0) << card;
      EXPECT_EQ(b.revaluation.count(card) ? b.revaluation.at(card) : 0, want) << card;
      // In a card's first revalued year the list's fund column is the same figure.
      if (year == 2024) EXPECT_EQ(kurus(std::stod(list.at(card).at("ARTIS_FONU"))), want) << card;
    }
  }
}

TEST_F(CliYearClose, TheListsFilesCarryAmountsWithoutExponentsOrNoise) {
  const std::regex exponent("[0-9][eE][+-]?[0-9]");
  // A decimal number standing alone (not part of a date such as 10.02.2023): amounts have two
  // decimals, and the rates of these cards no more.
  const std::regex decimal("(?:^|[^0-9.])-?[0-9]+\\.([0-9]+)(?![0-9.])");
  for (const char* ext : {"csv", "html", "xml", "txt"}) {
    SCOPED_TRACE(ext);
    const std::string path = root_.parent() + "/liste." + ext;
    expectOk(cli({"report", "run", "depreciation-revalued", "--company", "ACME", "--set", "date=2025-06-30",
                  "--output", path},
                 false));
    const std::string text = test::slurp(path);
    EXPECT_FALSE(std::regex_search(text, exponent)) << text;
    if (std::string(ext) == "txt") continue;  // the print groups thousands: "120,000.37"
    for (std::sregex_iterator i(text.begin(), text.end(), decimal), end; i != end; ++i)
      EXPECT_LE((*i)[1].length(), 2) << (*i)[0];
    EXPECT_NE(text.find("120000.37"), std::string::npos);
  }
}
