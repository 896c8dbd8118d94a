// A small company for the report tests: fifteen cards over departments inside and outside the
// code list, sold, transferred, scrapped, revalued, without dates, with the custodians "ali",
// "Ali", "ALİ" and "ALI", and an older row without an exit type; pages of seven and six rows.
#pragma once

#include <gtest/gtest.h>

#include "data/kart_repository.h"
#include "fixtures/data_root.h"
#include "reports/asset_list.h"

namespace orv::test {

// Shorthand for Date::fromYMD.
inline Date ymd(int y, int m, int d) { return Date::fromYMD(y, m, d); }

// Sets only Bolum, SabitKiymet and Adi. All other fields keep the defaults of db::KartRow.
inline db::KartRow card(const std::string& bolum, const std::string& code, const std::string& name) {
  db::KartRow k;
  k.Bolum = bolum;
  k.SabitKiymet = code;
  k.Adi = name;
  return k;
}

inline std::vector<db::KartRow> fixtureCards() {
  std::vector<db::KartRow> cards;
  // Returns a pointer to the card just added. It is valid only until the next push, which is why k
  // is reassigned from each add before any further push.
  auto add = [&](db::KartRow k) { cards.push_back(std::move(k)); return &cards.back(); };
  // The custodians "ali", "Ali", "ALİ" and "ALI" are spread over four cards, so case-folding of
  // the custodian can be checked.
  db::KartRow* k = add(card("ADM", "001001001", "Çalışma Masası"));
  k->Aciklama = "Yönetim katı"; k->Zimmet = "ali"; k->Ozel1 = "A1"; k->Ozel2 = "B1";
  k->Alis_Tarihi = ymd(2020, 1, 15); k->Alis_Tutari = 1000; k->Kdv_Tutari = 180;
  k->Satici = "Mobilya A.Ş."; k->Alis_Aciklama = "Ofis"; k->Alis_FaturaNo = "A-001";
  k->Amortisman_Orani = 20; k->BirikmisAmortisman = 600; k->SonIslemTarihi = ymd(2022, 12, 31);
  k->DegerlenmisTutar = 1100; k->NetDegerArtisi = 100; k->DBirikmisAmortisman = 660;
  k->YeniKasaDegeri = 440; k->Amortisman_BitisYil = 2024; k->Degerlendirilir = true;
  k = add(card("ADM", "001001002", "Sandalye"));
  k->Zimmet = "Ali"; k->Ozel1 = "X9"; k->Alis_Tarihi = ymd(2021, 3, 1); k->Alis_Tutari = 500;
  k->BirikmisAmortisman = 500; k->Amortisman_Orani = 33.33; k->Amortisman_BitisYil = 2022;
  k = add(card("ADM", "001001003", "Dolap"));
  k->Zimmet = "ALİ";
  k = add(card("ADM", "001001004", "Dizüstü Bilgisayar"));
  // This card fills the warranty dates and both insurance periods, and has a custodian with an
  // apostrophe.
  k->Zimmet = "Ayşe'nin"; k->Hesap_Sekli = 1; k->Amortisman_Donemi = 2;
  k->Alis_Tarihi = ymd(2022, 6, 30); k->Alis_Tutari = 24000.5; k->BirikmisAmortisman = 12000.25;
  k->Gar_Tarih1 = ymd(2022, 6, 30); k->Gar_Tarih2 = ymd(2024, 6, 30); k->Gar_No = "G-77";
  k->Sig_Tarih1 = ymd(2023, 1, 1); k->Sig_Tarih2 = ymd(2023, 12, 31); k->Sig_No1 = "S-1";
  k->Sig_Tarih3 = ymd(2024, 1, 1); k->Sig_Tarih4 = ymd(2024, 12, 31); k->Sig_No2 = "S-2";
  k->Amortisman_BitisYil = 2026;
  k = add(card("ADM", "001001005", "Lazer Yazıcı"));
  k->Alis_Tarihi = ymd(2019, 9, 9); k->Alis_Tutari = 3000; k->BirikmisAmortisman = 2400;
  // A sold card with CikisTipi 1, carrying the sale date, amount, customer and invoice.
  k->Sat_Tarih = ymd(2023, 5, 10); k->Sat_Tutar = 300; k->Sat_musteri = "Müşteri Ltd. Şti.";
  k->Sat_Info = "Peşin satış"; k->Sat_FatNo = "F-100"; k->CikisTipi = 1;
  k = add(card("URT", "002001001", "Torna Tezgâhı"));
  k->Alis_Tarihi = ymd(2018, 4, 1); k->Alis_Tutari = 50000; k->BirikmisAmortisman = 30000;
  k->Degerlendirilir = true; k->DegerlenmisTutar = 60000; k->NetDegerArtisi = 10000;
  k->DBirikmisAmortisman = 36000; k->YeniKasaDegeri = 24000; k->SonIslemTarihi = ymd(2023, 12, 31);
  k->Amortisman_Orani = 10; k->Ozel2 = "B2"; k->Amortisman_BitisYil = 2027;
  k = add(card("URT", "002001002", "Hidrolik Pres"));
  k->Alis_Tarihi = ymd(2017, 2, 2); k->Alis_Tutari = 80000; k->BirikmisAmortisman = 40000;
  // A transferred card, with a transfer code and date but no CikisTipi.
  k->Transfer_Kod = "002001099"; k->Transfer_Tarih = ymd(2023, 3, 1);
  k = add(card("URT", "002001003", "Kaynak Makinesi"));
  k->Alis_Tarihi = ymd(2015, 5, 5); k->Alis_Tutari = 7000; k->BirikmisAmortisman = 7000;
  // A card with a HurdaDegeri and CikisTipi 2.
  k->HurdaDegeri = 150; k->CikisTipi = 2;
  k = add(card("URT", "002001004", "Forklift"));   // CikisTipi cleared below: an older row
  k->Alis_Tarihi = ymd(2021, 11, 11); k->Alis_Tutari = 120000; k->BirikmisAmortisman = 48000;
  k = add(card("URT", "002001005", "Kompresör"));
  k->Amortisman_Sekli = 1; k->Alis_Tarihi = ymd(2023, 7, 1); k->Alis_Tutari = 9000;
  k = add(card("URT", "002001006", "Köprü Vinç"));
  k->Amortisman_Donemi = 1; k->Alis_Tarihi = ymd(2019, 2, 28); k->Alis_Tutari = 250000;
  k->BirikmisAmortisman = 125000;
  // ZZZ is not among the department codes in codes[0].
  k = add(card("ZZZ", "009001001", "Listede Olmayan Bölüm"));
  k->Alis_Tarihi = ymd(2020, 8, 8); k->Alis_Tutari = 100;
  // A card with an empty Bolum and no purchase date.
  k = add(card("", "009001002", "Bölümsüz Kart"));
  k->Alis_Tutari = 50;
  k = add(card("ADM", "001002001", "Klima"));
  k->Zimmet = "ALI"; k->Alis_Tarihi = ymd(2020, 6, 1); k->Alis_Tutari = 15000;
  // The longest name, which storable is applied to when the fixture runs on a server.
  k = add(card("ADM", "001002002", "Çok İşlevli Fotokopi ve Tarayıcı Makinesi"));
  k->Aciklama = "Uzun adı kırpılan kart"; k->Alis_Tarihi = ymd(2022, 2, 2); k->Alis_Tutari = 45000;
  k->Ozel1 = "A2";
  return cards;
}

class ReportFixture : public ::testing::Test {
 protected:
  // Creates the company, inserts the cards, then overrides session values. The cards are built
  // before the separators below are set.
  void SetUp() override {
    CompanySetup setup;
    setup.title = "ÖRNEK SANAYİ VE TİCARET A.Ş.";
    root_.addCompany("RAPOR", setup);
    session_ = root_.session("RAPOR");
    db::KartRepository cards(*session_.companyDb);
    // A server refuses the long name the SQLite runs use to test the cut.
    const bool onServer = session_.companyDb->engine() == db::Engine::PostgreSQL;
    // storable is applied only on PostgreSQL; SQLite runs insert each card unchanged.
    for (const db::KartRow& k : fixtureCards()) cards.insert(onServer ? storable(k) : k);
    // Runs after the inserts, since the row must already exist, and leaves that one card with a
    // NULL CikisTipi.
    session_.companyDb->exec("UPDATE Kart SET CikisTipi = NULL WHERE SabitKiymet = '002001004'");
    session_.values.linesPerLandscapePage = 0;   // pages of 7, then 6 rows
    // '.' is the group separator in both the session values and the company, so "001.001.001"
    // reads as "001001001" in the criteria test.
    session_.values.accountGroupSeparator = session_.company.accountGroupSeparator = '.';
    session_.values.dateSeparator = '.';
    // Each code list holds "code=name" entries and starts with "000=".
    session_.codeLists.codes[0] = {"000=", "ADM=İdari İşler", "URT=Üretim"};
    session_.codeLists.codes[1] = {"000=", "A1=Ankara", "A2=İstanbul"};
    session_.codeLists.codes[2] = {"000=", "B1=Bina", "B2=Tesis"};
    session_.printer.codes[9] = "\x0f";
    session_.printer.codes[14] = "\x1b" "E";
    session_.printer.codes[15] = "\x1b" "F";
  }

  reports::BuiltReport build(const reports::AssetListCriteria& criteria) {
    // SilentPrompter is passed to buildAssetList in place of a prompter that asks the user.
    SilentPrompter quiet;
    auto built = reports::buildAssetList(*session_.companyDb, criteria,
                                         reports::AssetListSettings::of(session_), quiet);
    // A failed build is reported and gives an empty BuiltReport, so the calling test continues and
    // fails on its own checks.
    EXPECT_TRUE(built) << built.message();
    return built ? std::move(built).value() : reports::BuiltReport{};
  }

  // The codes (column 1) of the data rows, in order.
  static std::vector<std::string> codes(const reports::ReportTable& table) {
    std::vector<std::string> out;
    for (const auto& row : table.rows())
      if (row.kind == reports::RowKind::Data) out.push_back(row.text(1));
    return out;
  }

  // Fixes today at 2024-01-31, so values that depend on the current date stay the same on every
  // run.
  reports::LayoutContext context() const {
    reports::LayoutContext c = reports::layoutContext(session_);
    c.today = ymd(2024, 1, 31);
    return c;
  }

  // root_ holds the temporary data root and its RAPOR company. SetUp fills session_ from it.
  TempDataRoot root_;
  Session session_;
};

}  // namespace orv::test
