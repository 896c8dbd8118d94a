// What voucher generation leaves in the accounting year and on the ledger, pinned as a whole:
// headers, lines in their written order, account balances, counters and the marks, for a
// year booked in two runs over plain, revalued yearly and revalued quarterly cards, several
// accounts, a foreign-currency account, a card lacking a code and a name whose line text is
// longer than a line holds; once with every line and once with equal accounts merged. Time
// stamps are left out.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <sstream>

#include "accounting/generation.h"
#include "accounting/installation.h"
#include "accounting_fixture.h"
#include "data/locks.h"
#include "fixtures/golden.h"

using namespace orv;
using namespace orv::accounting;

namespace {

struct Row {
  Date tarih;
  double dAmortisman, netDegerArtisi, amortismanTutari, dBirikmis;
};

struct CardSpec {
  const char* department;
  const char* code;
  const char* name;
  int period;      // Amortisman_Donemi
  bool revalued;   // Degerlendirilir
  std::array<const char*, 4> accounts;
  std::vector<Row> rows;
};

Date d(int y, int m, int day) { return Date::fromYMD(y, m, day); }

const std::array<const char*, 4> kFirst = {"2530101", "2570101", "7700101", "5220101"};
const std::array<const char*, 4> kSecond = {"2530102", "2570102", "7700102", "5220102"};

// Amounts whose texts sort apart from their values ("99.5" after "1000.1"), equal amounts,
// a revaluation below the normal depreciation, year-to-date quarterly rows whose value
// increase falls back in December, and a plain quarterly card.
const std::vector<CardSpec>& cards() {
  static const std::vector<CardSpec> specs = {
      {"01", "100", "Torna", 0, true, kFirst, {{d(2025, 12, 31), 1000.10, 500.55, 800.30, 0}}},
      {"01", "110", "Freze", 0, false, kFirst, {{d(2025, 12, 31), 99.50, 0, 99.50, 0}}},
      {"01", "120", "Matkap", 0, false, kFirst, {{d(2025, 12, 31), 0, 0, 100.25, 0}}},
      {"01", "130", "Pres", 0, false, kFirst, {{d(2025, 12, 31), 99.50, 0, 99.50, 0}}},
      {"01", "200", "Kamyon", 0, true, kSecond, {{d(2025, 12, 31), 700, 500, 800, 0}}},
      {"01", "300", "Forklift", 0, true, {"2530101", "2570101", "", "5220101"},
       {{d(2025, 12, 31), 300, 100, 250, 0}}},
      {"01", "400", "Kompresör", 1, true, kSecond,
       {{d(2024, 12, 31), 1200, 600, 1000, 5000},
        {d(2025, 3, 31), 310.33, 150.15, 250.10, 0},
        {d(2025, 6, 30), 640.71, 320.47, 250.10, 0},
        {d(2025, 9, 30), 960.99, 480.02, 250.10, 0},
        {d(2025, 12, 31), 1290.12, 470.50, 250.10, 6290.12}}},
      {"01", "420", "Vinç", 1, false, kFirst,
       {{d(2025, 3, 31), 0, 0, 125.13, 0}, {d(2025, 6, 30), 0, 0, 125.13, 0},
        {d(2025, 9, 30), 0, 0, 125.13, 0}, {d(2025, 12, 31), 0, 0, 125.12, 0}}},
      {"02", "500", "Çok Uzun Adlı Bir Demirbaş Kalemi Örneği", 0, true, kFirst,
       {{d(2025, 12, 31), 1000.10, 20.01, 950.05, 0}}},
  };
  return specs;
}

std::string value(const db::Statement& st, int column) {
  switch (st.columnKind(column)) {
    case db::Statement::Kind::Null: return {};
    case db::Statement::Kind::Integer: return std::to_string(st.getInt(column));
    case db::Statement::Kind::Real: {
      char text[40];
      std::snprintf(text, sizeof text, "%.17g", st.getDouble(column));
      return text;
    }
    default: return st.getText(column);
  }
}

// The stamps of the moment, and the row number a server keeps for a table without a key.
bool leftOut(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "userdate" || name == "usertime" || name == "modifieddate" || name == "rowid";
}

// Each row as "name=value" of its non-null columns, apart from those left out.
void dump(std::ostringstream& out, db::Database& db, const std::string& title, const std::string& sql) {
  out << "## " << title << "\n";
  auto st = db.prepare(sql);
  while (st.step()) {
    std::string line;
    for (int c = 0; c < st.columnCount(); ++c) {
      const std::string name = st.columnName(c);
      if (leftOut(name)) continue;
      const std::string v = value(st, c);
      if (!st.isNull(c)) line += (line.empty() ? "" : " ") + name + "=" + v;
    }
    out << line << "\n";
  }
}

class VoucherOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      auto year = acc.year();
      addAccounts(*year, {{"2530102", "Taşıtlar"}, {"2570102", "Birikmiş Amortismanlar Taşıt"},
                          {"7700102", "Taşıt Amortisman Giderleri"}, {"5220102", "Yeniden Değerleme Fonu Taşıt"}},
                  "999.99.999");
      year->exec("UPDATE HESAP SET Doviz = 'USD' WHERE Hesap_No = '5220102'");
    }
    s.parameterDb->exec(
        "INSERT INTO DOVIZALT (DovizKodu, Tarih, Satis) VALUES ('USD', '2025-03-15', 31.5), "
        "('USD', '2025-04-02', 32.4567), ('USD', '2026-01-05', 35.1234)");
    db::KartRepository repo(*s.companyDb);
    for (const CardSpec& c : cards()) {
      db::KartRow k;
      k.Bolum = c.department;
      k.SabitKiymet = c.code;
      k.Adi = c.name;
      k.Amortisman_Donemi = c.period;
      k.Degerlendirilir = c.revalued;
      k.MuhKod1 = c.accounts[0];
      k.MuhKod2 = c.accounts[1];
      k.MuhKod3 = c.accounts[2];
      k.MuhKod4 = c.accounts[3];
      const long long card = repo.insert(k);
      for (const Row& r : c.rows) {
        db::LedgerRow row;
        row.UlasKart = card;
        row.Tarih = r.tarih;
        row.DAmortisman = r.dAmortisman;
        row.NetDegerArtisi = r.netDegerArtisi;
        row.AmortismanTutari = r.amortismanTutari;
        row.DBirikmisAmortisman = r.dBirikmis;
        repo.insertLedgerRow(row);
      }
    }
  }

  // The unposted rows of 2025 dated up to `to`, booked with vouchers dated `to`.
  void book(Date to, bool merge) {
    AdayKriterleri k;
    k.yil = 2025;
    auto rows = AdaylariGetir(*s.companyDb, k);
    ASSERT_TRUE(rows) << rows.message();
    std::vector<Aday> chosen;
    for (const Aday& a : *rows)
      if (secilebilir(a, false) && a.tarih <= to) chosen.push_back(a);
    FisIstegi istek;
    istek.tarih = to;
    istek.yil = 2025;
    istek.aciklama1 = "Dönem amortismanı";
    istek.birlestir = merge;
    locks::RecordLocks locks(*s.rootDb, locks::lockSettingsFor(s), prompter);
    auto done = Muhasebelestir(s, locks, prompter, istek, chosen);
    ASSERT_TRUE(done) << done.message();
    ASSERT_EQ(done->fisler.size(), 2u) << to.iso();
  }

  std::string output() {
    std::ostringstream out;
    auto year = acc.year();
    dump(out, *year, "FisTop", "SELECT * FROM FisTop ORDER BY Ulas");
    dump(out, *year, "FisAlt", "SELECT * FROM FisAlt ORDER BY Ulas");
    dump(out, *year, "HESAP", "SELECT * FROM HESAP ORDER BY Hesap_No");
    dump(out, *year, "SAYACLAR", "SELECT * FROM SAYACLAR ORDER BY ALAN");
    dump(out, *year, "FirmaSabitleri", "SELECT FisNo_Maskesi, FisNo_Baslangic FROM FirmaSabitleri");
    dump(out, *s.companyDb, "KartAmortisman",
         "SELECT Ulas, UlasKart, Tarih, MuhFisNo, MuhFisTarih, ModifiedBy FROM KartAmortisman ORDER BY Ulas");
    return out.str();
  }

  test::AccountingRoot acc;
  Session s = acc.session();
  test::RecordingPrompter prompter;
};

TEST_F(VoucherOutput, EveryLineOfTwoRunsAsWritten) {
  book(d(2025, 3, 31), false);
  book(d(2025, 12, 31), false);
  test::expectGolden("accounting/vouchers-lines.txt", output());
}

TEST_F(VoucherOutput, EqualAccountsMergedInTwoRunsAsWritten) {
  book(d(2025, 3, 31), true);
  book(d(2025, 12, 31), true);
  test::expectGolden("accounting/vouchers-merged.txt", output());
}

}  // namespace
