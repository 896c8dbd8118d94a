// The report fixture extended for the inventory, exit and transfer lists: ledger rows at two
// year ends (revalued, not revalued, revalued on the purchase cost, a single row), cards sold
// before and after the depreciation date, transferred out and in on either side of it, and
// exit types 0, 1, 2 and missing.
#pragma once

#include "report_fixture.h"
#include "reports/inventory_lists.h"

namespace orv::test {

inline const Date kYearEnd2022 = Date::fromYMD(2022, 12, 31);
inline const Date kYearEnd2023 = Date::fromYMD(2023, 12, 31);   // the depreciation date of the tests

inline std::vector<db::KartRow> exitFixtureCards() {
  std::vector<db::KartRow> cards;
  auto add = [&](db::KartRow k) { cards.push_back(std::move(k)); return &cards.back(); };
  db::KartRow* k = add(card("ADM", "001003001", "Sunucu"));   // sold after the date, type 0
  k->Alis_Tarihi = ymd(2021, 1, 4); k->Alis_Tutari = 10000; k->Amortisman_Orani = 25;
  k->Degerlendirilir = true; k->DegerlenmisTutar = 12000; k->BirikmisAmortisman = 6000;
  k->DBirikmisAmortisman = 7200; k->YeniKasaDegeri = 4800; k->Amortisman_BitisYil = 2025;
  k->Sat_Tarih = ymd(2024, 2, 10); k->Sat_Tutar = 5000; k->CikisTipi = 0; k->Ozel1 = "A1";
  k = add(card("ADM", "001003002", "Kayıp Tablet"));           // lost, revaluation of 5 only
  k->Alis_Tarihi = ymd(2022, 3, 3); k->Alis_Tutari = 2000; k->Degerlendirilir = true;
  k->DegerlenmisTutar = 5; k->BirikmisAmortisman = 800; k->YeniKasaDegeri = 1200;
  k->Sat_Tarih = ymd(2023, 9, 9); k->CikisTipi = 2; k->Hesap_Sekli = 1;
  k = add(card("URT", "002002001", "Jeneratör"));              // sold before the date, no exit type
  k->Alis_Tarihi = ymd(2020, 5, 5); k->Alis_Tutari = 30000; k->BirikmisAmortisman = 12000;
  k->YeniKasaDegeri = 18000; k->Sat_Tarih = ymd(2023, 6, 15); k->Sat_Tutar = 20000;
  k->Amortisman_Orani = 20; k->Amortisman_BitisYil = 2024;
  k = add(card("URT", "002002002", "Paketleme Hattı"));        // transferred in after the date
  k->Alis_Tarihi = ymd(2019, 1, 1); k->Alis_Tutari = 40000; k->BirikmisAmortisman = 20000;
  k->GelenTransferKodu = "009009009"; k->GelenTransferTarihi = ymd(2024, 3, 1); k->Zimmet = "Veli";
  k = add(card("URT", "002002003", "Boya Kabini"));            // transferred in before, one ledger row
  k->Alis_Tarihi = ymd(2023, 2, 1); k->Alis_Tutari = 6000; k->Degerlendirilir = true;
  k->Amortisman_Orani = 10; k->GelenTransferKodu = "002001099"; k->GelenTransferTarihi = ymd(2023, 2, 1);
  k->Ozel2 = "B2";
  k = add(card("URT", "002001007", "Eski Kazan"));             // transferred out after the date
  k->Alis_Tarihi = ymd(2016, 6, 6); k->Alis_Tutari = 9000; k->BirikmisAmortisman = 8000;
  k->Transfer_Kod = "002001098"; k->Transfer_Tarih = ymd(2024, 1, 15);
  return cards;
}

struct LedgerLine {
  const char* code;
  Date date;
  double ilkDeger, dTutar, dAmortisman, dBirikmis, netArtis, amortisman, birikmis, kasa;
};

inline const std::vector<LedgerLine>& exitFixtureLedger() {
  static const std::vector<LedgerLine> lines = {
      {"001001001", kYearEnd2022, 1000, 1050, 200, 420, 50, 200, 400, 630},      // revalued
      {"001001001", kYearEnd2023, 1000, 1100, 240, 660, 100, 200, 600, 440},
      {"001001002", kYearEnd2022, 500, 0, 0, 0, 0, 166.65, 333.3, 166.7},         // not revalued
      {"001001002", kYearEnd2023, 500, 0, 0, 0, 0, 166.7, 500, 0},
      {"002001001", kYearEnd2022, 50000, 55000, 5500, 33000, 5000, 5000, 25000, 25000},   // on cost
      {"002001001", kYearEnd2023, 50000, 60000, 6000, 36000, 10000, 5000, 30000, 20000},
      {"001003001", kYearEnd2022, 10000, 11000, 2750, 4125, 1000, 2500, 3500, 6500},
      {"001003001", kYearEnd2023, 10000, 12000, 3000, 7200, 2000, 2500, 6000, 4000},
      {"002002001", kYearEnd2023, 30000, 0, 0, 0, 0, 6000, 12000, 18000},          // sold before
      {"002002002", kYearEnd2023, 40000, 0, 0, 0, 0, 4000, 20000, 20000},          // came after
      {"002002003", kYearEnd2023, 6000, 6600, 600, 600, 600, 600, 600, 5400},      // single row
      {"002001007", kYearEnd2023, 9000, 0, 0, 0, 0, 1000, 8000, 1000},             // left after
  };
  return lines;
}

class ExitsFixture : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    db::Database& company = *session_.companyDb;
    db::KartRepository cards(company);
    // A server refuses the long name the SQLite runs use to test the cut.
    const bool onServer = session_.companyDb->engine() == db::Engine::PostgreSQL;
    for (const db::KartRow& k : exitFixtureCards()) cards.insert(onServer ? storable(k) : k);
    company.exec("UPDATE Kart SET CikisTipi = NULL WHERE SabitKiymet = '002002001'");
    company.exec("UPDATE Kart SET AmortismanAlimUzerinden = 1 WHERE SabitKiymet = '002001001'");
    auto st = company.prepare(
        "INSERT INTO KartAmortisman (UlasKart, Tarih, IlkDeger, DTutar, DAmortisman, DBirikmisAmortisman, "
        "NetDegerArtisi, AmortismanTutari, BirikmisAmortisman, KasaDegeri) "
        "SELECT Ulas, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM Kart WHERE SabitKiymet = ?");
    for (const LedgerLine& l : exitFixtureLedger()) {
      const db::Value values[] = {l.date, l.ilkDeger, l.dTutar, l.dAmortisman, l.dBirikmis,
                                  l.netArtis, l.amortisman, l.birikmis, l.kasa, std::string(l.code)};
      for (int i = 0; i < 10; ++i) db::bindValue(st, i + 1, values[i]);
      st.step();
      st.reset();
    }
    session_.values.linesPerLandscapePage = 5;   // grouped pages of 7 lines, transfer pages of 12
    session_.codeLists.codes[6] = {"000=", "001=Merkez", "002=Fabrika"};
    session_.codeLists.codes[7] = {"000=", "001001=Yönetim", "002001=Makine"};
  }

  template <typename Build, typename Criteria>
  reports::BuiltReport run(Build build, const Criteria& criteria) {
    SilentPrompter quiet;
    auto built = build(*session_.companyDb, criteria, reports::ListSettings::of(session_), quiet, nullptr);
    EXPECT_TRUE(built) << built.message();
    return built ? std::move(built).value() : reports::BuiltReport{};
  }
};

}  // namespace orv::test
