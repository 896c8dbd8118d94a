// A company with code lists and rights for the asset screen tests; with it the shared recording
// prompter and screenshots.
#pragma once

#include <QByteArray>
#include <memory>
#include <string>
#include <vector>

#include "data/kart_repository.h"
#include "fixtures/data_root.h"
#include "fixtures/recording_prompter.h"
#include "fixtures/screenshot.h"

namespace orv::test {

// Each instance makes its own temporary data root with one company, so tests that change rights or
// code lists do not affect each other.
struct AssetCompany {
  TempDataRoot root;
  Session session;

  AssetCompany() {
    // Points the configuration variable at a folder next to the temporary root before the session
    // is built.
    qputenv("ORVDEMIRBAS_CONFIG", QByteArray::fromStdString(root.parent() + "/config"));
    root.addCompany("ACME");
    session = root.session("ACME");
    // Tests add or erase rights from this set as their case needs.
    session.rights = {10, 20, 30, 35, 40, 50, 54, 100};
    session.values.dateSeparator = '/';
    // Each list begins with an empty "000=" entry. List 0 fills the department box and list 1 the
    // Ozel1 box: the card test expects 4 and 3 entries there.
    session.codeLists.codes[0] = {"000=", "01=İdari Bina", "02=Üretim", "03=Depo"};
    session.codeLists.codes[1] = {"000=", "A=Demirbaş", "B=Taşıt"};
    session.codeLists.codes[5] = {"000=", "1=Ahmet Yılmaz", "2=Ayşe Demir"};
  }

  // Inserts a card with fixed purchase and depreciation start dates and returns its id. VAT is
  // stored as 18% of the amount: 1000 gives 180.
  long long addCard(const std::string& bolum, const std::string& kod, const std::string& adi, double tutar = 1000) {
    db::KartRow k;
    k.Bolum = bolum;
    k.SabitKiymet = kod;
    k.Adi = adi;
    k.Alis_Tarihi = Date::fromYMD(2004, 1, 1);
    k.Alis_Tutari = tutar;
    k.Kdv_Orani = 18;
    k.Kdv_Tutari = tutar * 0.18;
    k.Amortisman_Orani = 20;
    k.Amortisman_Baslama = Date::fromYMD(2004, 1, 1);
    k.Zimmet = "Ahmet Yılmaz";
    return db::KartRepository(*session.companyDb).insert(k);
  }
};

}  // namespace orv::test
