// A company with cards for the life-cycle tests: a recording prompter, a card builder and
// helpers that save, read back and count.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "assets/card.h"
#include "data/kart_repository.h"
#include "data/locks.h"
#include "fixtures/data_root.h"
#include "fixtures/recording_prompter.h"

namespace orv::test {

// Builds an unsaved card row with a purchase amount of 1000, a VAT rate of 18, a depreciation rate
// of 20 and depreciation starting on 1 January 2004, so tests only vary the department, code and
// name. addCard stores it.
inline db::KartRow makeCard(const std::string& bolum, const std::string& kod, const std::string& adi) {
  db::KartRow k;
  k.Bolum = bolum;
  k.SabitKiymet = kod;
  k.Adi = adi;
  k.Alis_Tutari = 1000;
  k.Kdv_Orani = 18;
  k.Amortisman_Orani = 20;
  k.Amortisman_Baslama = Date::fromYMD(2004, 1, 1);
  return k;
}

class AssetLifeTest : public ::testing::Test {
 protected:
  // Each test gets a fresh "ACME" company with its rights and department code list. The locks
  // object is built last because it needs the session's root database and the prompter to exist
  // already.
  void SetUp() override {
    root_.addCompany("ACME");
    session_ = root_.session("ACME");
    session_.rights = {30, 35, 50, 70, 73, 80, 83, 86, 90, 93, 95};
    // Code list 0 gets entries 01 to 03, so department 09, which the tests use, is not among them.
    session_.codeLists.codes[0] = {"000=", "01=İdari", "02=Üretim", "03=Depo"};
    locks_ = std::make_unique<locks::RecordLocks>(*session_.rootDb, locks::lockSettingsFor(session_), prompter_);
  }
  // The write fault hook is set through a static call, so it is cleared here to stop one test's
  // injected failures from reaching later tests.
  void TearDown() override { db::Database::setWriteFaultHook(nullptr); }

  long long addCard(const db::KartRow& k) {
    db::KartRepository repo(*session_.companyDb);
    return repo.insert(k);
  }
  // The book value is derived as 1000 minus the accumulated amount, so birikmis 400 gives
  // KasaDegeri 600. A voucher date is set only when a voucher number is given, and the creator is
  // always 7.
  void addLedgerRow(long long card, Date tarih, double birikmis, const std::string& fisNo = "") {
    db::LedgerRow row;
    row.UlasKart = card;
    row.Tarih = tarih;
    row.IlkDeger = 1000;
    row.BirikmisAmortisman = birikmis;
    row.KasaDegeri = 1000 - birikmis;
    row.MuhFisNo = fisNo;
    if (!fisNo.empty()) row.MuhFisTarih = tarih;
    row.CreateBy = 7;
    row.CreateDate = "3112041200";
    db::KartRepository(*session_.companyDb).insertLedgerRow(row);
  }
  // Dereferences the result of find, so call it only for an id known to be stored.
  db::KartRow stored(long long ulas) { return *db::KartRepository(*session_.companyDb).find(ulas); }
  // Both members of the record start as the same stored row, as on a freshly read card.
  assets::KartKaydi load(long long ulas) { return {stored(ulas), stored(ulas)}; }
  std::vector<db::LedgerRow> ledger(long long ulas) { return db::KartRepository(*session_.companyDb).ledgerOf(ulas); }
  // Counts straight from the company database rather than through the repository.
  int cardCount() {
    auto st = session_.companyDb->prepare("SELECT COUNT(*) FROM Kart");
    st.step();
    return static_cast<int>(st.getInt(0));
  }
  int ledgerCount() {
    auto st = session_.companyDb->prepare("SELECT COUNT(*) FROM KartAmortisman");
    st.step();
    return static_cast<int>(st.getInt(0));
  }

  TempDataRoot root_;
  Session session_;
  RecordingPrompter prompter_;
  std::unique_ptr<locks::RecordLocks> locks_;
};

}  // namespace orv::test
