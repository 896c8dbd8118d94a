// The report fixture company with depreciation ledgers: rows at the year ends 2022 and 2023
// (and 2021 for some), revalued cards with and without depreciation on the purchase cost, a
// card with a single row, one sold and one transferred out between the two dates, one
// transferred in between them, a department outside the code list; revaluation rates "B" and
// "C" at the end of 2022 and none at the end of 2023; code lists 007 and 008 for the code levels.
#pragma once

#include "reports/depreciation_list.h"
#include "report_fixture.h"

namespace orv::test {

inline const Date kYearEnd2022 = Date::fromYMD(2022, 12, 31);
inline const Date kYearEnd2023 = Date::fromYMD(2023, 12, 31);

// IlkDeger, DTutar, DAmortisman, DBirikmisAmortisman, NetDegerArtisi, AmortismanTutari,
// BirikmisAmortisman, KasaDegeri.
struct LedgerAmounts {
  double ilk, dTutar, dAmortisman, dBirikmis, netArtis, amortisman, birikmis, kasa;
};

inline void addLedgerRow(Session& session, const std::string& code, Date date, const LedgerAmounts& a) {
  db::KartRepository cards(*session.companyDb);
  std::optional<db::KartRow> card;
  for (const char* department : {"ADM", "URT", "ZZZ"})
    if (!card) card = cards.findByCode(department, code);
  ASSERT_TRUE(card) << code;
  db::LedgerRow row;
  row.UlasKart = card->Ulas;
  row.Tarih = date;
  row.IlkDeger = a.ilk;
  row.DTutar = a.dTutar;
  row.DAmortisman = a.dAmortisman;
  row.DBirikmisAmortisman = a.dBirikmis;
  row.NetDegerArtisi = a.netArtis;
  row.AmortismanTutari = a.amortisman;
  row.BirikmisAmortisman = a.birikmis;
  row.KasaDegeri = a.kasa;
  cards.insertLedgerRow(row);
}

// Adds the ledgers, card flags and rates to a session holding the fixture cards.
inline void addDepreciationData(Session& session) {
  db::Database& db = *session.companyDb;
  db.exec("UPDATE Kart SET AmortismanAlimUzerinden = 1 WHERE SabitKiymet = '002001001'");
  db.exec("UPDATE Kart SET Degerlendirilir = 1 WHERE SabitKiymet = '001002001'");
  db.exec("UPDATE Kart SET GelenTransferKodu = '777', GelenTransferTarihi = '2023-06-01' "
          "WHERE SabitKiymet = '002001006'");
  const auto ledger = [&session](const std::string& code, Date date, const LedgerAmounts& a) {
    addLedgerRow(session, code, date, a);
  };
  // Çalışma Masası: revalued, three rows.
  ledger("001001001", ymd(2021, 12, 31), {1000, 1050, 210, 420, 50, 200, 400, 630});
  ledger("001001001", kYearEnd2022, {1000, 1100, 220, 660, 40, 200, 600, 440});
  ledger("001001001", kYearEnd2023, {1000, 1210, 242, 968, 44, 200, 800, 242});
  // Sandalye: not revalued, no row at the end of 2023.
  ledger("001001002", ymd(2021, 12, 31), {500, 0, 0, 0, 0, 166.65, 166.65, 333.35});
  ledger("001001002", kYearEnd2022, {500, 0, 0, 0, 0, 166.65, 333.3, 166.7});
  // Dizüstü Bilgisayar: accelerated, its first row at the end of 2022.
  ledger("001001004", kYearEnd2022, {24000.5, 0, 0, 0, 0, 12000.25, 12000.25, 12000.25});
  ledger("001001004", kYearEnd2023, {24000.5, 0, 0, 0, 0, 6000.13, 18000.38, 6000.12});
  // Lazer Yazıcı: sold on 10.05.2023.
  ledger("001001005", kYearEnd2022, {3000, 0, 0, 0, 0, 600, 2400, 600});
  ledger("001001005", kYearEnd2023, {3000, 0, 0, 0, 0, 600, 3000, 0});
  // Klima: revalued.
  ledger("001002001", kYearEnd2022, {15000, 15000, 3000, 3000, 0, 3000, 3000, 12000});
  ledger("001002001", kYearEnd2023, {15000, 18000, 3600, 7200, 600, 3000, 6000, 10800});
  // Torna Tezgâhı: revalued, depreciation kept on the purchase cost.
  ledger("002001001", kYearEnd2022, {50000, 55000, 5500, 33000, 5000, 5000, 30000, 22000});
  ledger("002001001", kYearEnd2023, {50000, 60000, 6000, 36000, 10000, 5000, 35000, 24000});
  // Hidrolik Pres: transferred out on 01.03.2023.
  ledger("002001002", kYearEnd2022, {80000, 0, 0, 0, 0, 8000, 40000, 40000});
  ledger("002001002", kYearEnd2023, {80000, 0, 0, 0, 0, 8000, 48000, 32000});
  // Forklift: not revalued.
  ledger("002001004", kYearEnd2022, {120000, 0, 0, 0, 0, 24000, 48000, 72000});
  ledger("002001004", kYearEnd2023, {120000, 0, 0, 0, 0, 24000, 72000, 48000});
  // Köprü Vinç: transferred in on 01.06.2023.
  ledger("002001006", kYearEnd2022, {250000, 0, 0, 0, 0, 25000, 125000, 125000});
  ledger("002001006", kYearEnd2023, {250000, 0, 0, 0, 0, 25000, 150000, 100000});
  // Listede Olmayan Bölüm: a single row.
  ledger("009001001", kYearEnd2023, {100, 0, 0, 0, 0, 20, 20, 80});

  db::Database& params = *session.parameterDb;
  params.exec("INSERT INTO YeniDegerlemeTablosu (Tur, Tarih, Oran) VALUES ('C', '2022-12-31', 9)");
  params.exec("INSERT INTO YeniDegerlemeTablosu (Tur, Tarih, Oran) VALUES ('B', '2022-12-31', 12.5)");
  params.exec("INSERT INTO YeniDegerlemeTablosu (Tur, Tarih, Oran) VALUES ('A', '2023-06-30', 30)");
  session.values.assetCodeMask = "999.999.999";
  session.values.linesPerLandscapePage = 4;   // pages of 6, then 5 lines
  session.codeLists.codes[6] = {"000=", "001=Büro Demirbaşları", "002=Makine Parkı"};
  session.codeLists.codes[7] = {"000=", "001001=Mobilyalar", "002001=Tezgâhlar"};
}

class DepreciationFixture : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    addDepreciationData(session_);
  }

  reports::BuiltReport buildList(reports::DepreciationList list, const reports::DepreciationListCriteria& c) {
    SilentPrompter quiet;
    auto built = reports::buildDepreciationList(*session_.companyDb, list, c,
                                                reports::DepreciationListSettings::of(session_), quiet);
    EXPECT_TRUE(built) << built.message();
    return built ? std::move(built).value() : reports::BuiltReport{};
  }

  static reports::DepreciationListCriteria at(Date date) {
    reports::DepreciationListCriteria c;
    c.date = date;
    return c;
  }
};

}  // namespace orv::test
