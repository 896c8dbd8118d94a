// extendLedgers over an activated company: why each card stopped, slices committed one by one
// and a failing write leaving the slice unsaved; exportLedgers in code and date order.
#include "depreciation/ledger_batch.h"

#include <gtest/gtest.h>

#include <sstream>

#include "depreciation/ledger_store.h"
#include "fixtures/data_root.h"
#include "ledger_invariants.h"

using namespace orv;
using namespace orv::depreciation;

namespace {

// Each test gets a fresh data root with one company, DENEME. The session holds the ledger-changes
// right and depreciation year 2020, which lies past the default card's last row in 2008.
class LedgerBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.addCompany("DENEME");
    session_ = root_.session("DENEME");
    session_.rights = {kRightLedgerChanges};
    session_.values.depreciationYear = 2020;
  }

  // Adds a card in section "01" with cost 10 000 bought on 15.03.2004 at 20 %. A non-empty
  // transfer code makes its ledger read-only. Returns the new card's Ulas.
  long long addCard(const std::string& code, const std::string& transfer = "") {
    db::KartRow k;
    k.Bolum = "01";
    k.SabitKiymet = code;
    k.Adi = "Kart " + code;
    k.Alis_Tutari = 10000;
    k.Alis_Tarihi = Date::fromYMD(2004, 3, 15);
    k.Amortisman_Orani = 20;
    k.Transfer_Kod = transfer;
    return db::KartRepository(*session_.companyDb).insert(k);
  }

  // Runs extendLedgers over the session and collects one result per card in the order the callback
  // reports them. The returned Status is kept in status_ for the test to check.
  std::vector<UzatmaSonucu> extend(UzatmaSecenekleri options = {}) {
    std::vector<UzatmaSonucu> out;
    status_ = extendLedgers(session_, options, [&](const UzatmaSonucu& r) { out.push_back(r); });
    return out;
  }

  // Counts the card's ledger rows as stored in the database, not as held in memory.
  size_t storedRows(long long ulas) {
    return db::KartRepository(*session_.companyDb).ledgerOf(ulas).size();
  }

  test::TempDataRoot root_;
  Session session_;
  Status status_;
};

}  // namespace

TEST_F(LedgerBatch, EachCardTellsWhyItStopped) {
  const long long full = addCard("100");
  const long long readOnly = addCard("101", "999");
  auto results = extend();
  ASSERT_TRUE(status_) << status_.message();
  ASSERT_EQ(results.size(), 2u);
  // The full card reaches the trace value in five rows, 2004 to 2008, well before the 2020 limit.
  EXPECT_EQ(results[0].eklenen, 5);
  EXPECT_EQ(results[0].neden, EklemeSonucu::TamAmortisman);
  EXPECT_EQ(storedRows(full), 5u);
  EXPECT_EQ(results[1].eklenen, 0);
  EXPECT_EQ(results[1].neden, EklemeSonucu::SaltOkunur);
  EXPECT_EQ(storedRows(readOnly), 0u);

  // Lowering the year to 2005 lets the new card book only 2004 and 2005 before the year check
  // refuses.
  session_.values.depreciationYear = 2005;
  const long long limited = addCard("102");
  UzatmaSecenekleri one;
  one.asset = AssetCode{"01", "102"};
  // options.asset limits the run to card 01/102, so the two earlier cards give no results.
  results = extend(one);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].eklenen, 2);
  EXPECT_EQ(results[0].neden, EklemeSonucu::AktifYil);
  // nedenMetni puts a short reason prefix before the engine's refusal message.
  EXPECT_EQ(nedenMetni(results[0]), "aktif yıl: 2005 Yılı Sonrası İçin İşlem Yapamazsınız!");
  EXPECT_EQ(storedRows(limited), 2u);
}

TEST_F(LedgerBatch, CardWithoutAnyDateIsLeftAlone) {
  const long long ulas = addCard("100");
  db::KartRow k = *db::KartRepository(*session_.companyDb).find(ulas);
  // Clearing the purchase date leaves the card with no date to start from, so it is reported as
  // tarihYok and never extended.
  k.Alis_Tarihi = Date();
  db::KartRepository(*session_.companyDb).update(k);
  const auto results = extend();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].tarihYok);
  EXPECT_EQ(results[0].eklenen, 0);
  EXPECT_EQ(storedRows(ulas), 0u);
}

TEST_F(LedgerBatch, ApprovalDateStopsBeforeTheFirstOpenPeriod) {
  addCard("100");
  session_.company.approvalDate = Date::fromYMD(2004, 12, 31);
  session_.values.dateSeparator = '.';
  const auto results = extend();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].eklenen, 0);
  // The first period end, 31.12.2004, is not after the approval date, so the card books nothing.
  // The message uses the '.' separator.
  EXPECT_EQ(results[0].mesaj, "31.12.2004 Tarihi ve Öncesi İçin İşlem Yapamazsınız!");
}

TEST_F(LedgerBatch, SlicesCoverEveryCardInUlasOrder) {
  std::vector<long long> ids;
  // Codes are added from 200 down to 196, so code order and Ulas order run opposite. The results
  // follow Ulas.
  for (int i = 0; i < 5; ++i) ids.push_back(addCard(std::to_string(200 - i)));
  UzatmaSecenekleri options;
  // Two cards per transaction splits the five cards into slices of 2, 2 and 1. All five must still
  // be reported.
  options.cardsPerTransaction = 2;
  const auto results = extend(options);
  ASSERT_EQ(results.size(), 5u);
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(results[i].ulasKart, ids[i]);
}

TEST_F(LedgerBatch, AFailingWriteLeavesTheSliceUnsavedAndReportsIt) {
  const long long ulas = addCard("100");
  // The hook fails every insert into KartAmortisman. It is static, so it is cleared right after
  // the run, before any assertion can end the test with the hook still set.
  db::Database::setWriteFaultHook([](std::string_view sql) {
    return sql.find("INSERT INTO \"KartAmortisman\"") != std::string_view::npos;
  });
  const auto results = extend();
  db::Database::setWriteFaultHook(nullptr);
  EXPECT_FALSE(status_);
  // A failed slice is not reported card by card. Its rows and the card's SonIslemTarihi stay
  // unsaved.
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(storedRows(ulas), 0u);
  EXPECT_TRUE(db::KartRepository(*session_.companyDb).find(ulas)->SonIslemTarihi.isNull());
}

TEST_F(LedgerBatch, ExportIsInCodeAndDateOrder) {
  addCard("200");
  addCard("100");
  extend();
  std::ostringstream out;
  ASSERT_TRUE(exportLedgers(*session_.companyDb, std::nullopt, out));
  std::istringstream lines(out.str());
  std::string line, previous;
  std::getline(lines, line);  // header
  int count = 0;
  while (std::getline(lines, line)) {
    // Each line starts with section, code and ISO date, so strictly increasing text means code
    // order, then date order. The empty previous line is below any line.
    EXPECT_LT(previous, line);
    previous = line;
    ++count;
  }
  // Two cards of five rows each give ten lines after the header.
  EXPECT_EQ(count, 10);
  std::ostringstream one;
  ASSERT_TRUE(exportLedgers(*session_.companyDb, AssetCode{"01", "200"}, one));
  // Limited to 01/200, the export has no row of card 100 and still has 200's first row on
  // 31.12.2004.
  EXPECT_EQ(one.str().find("01,100,"), std::string::npos);
  EXPECT_NE(one.str().find("01,200,2004-12-31,"), std::string::npos);
}

// Every kind and method, revalued without rate rows, in companies whose fiscal year starts in
// January and in July: each ledger ends on the trace value and keeps the invariants.
TEST(LedgerBatchFiscalYears, ExtendAllKeepsTheInvariants) {
  test::TempDataRoot root;
  for (int fiscal : {1, 7}) {
    const std::string name = "MALI" + std::to_string(fiscal);
    test::CompanySetup setup;
    setup.fiscalYearStart = fiscal;
    root.addCompany(name, setup);
    Session session = root.session(name);
    session.values.depreciationYear = 2030;
    session.rights = {kRightLedgerChanges};
    db::KartRepository repo(*session.companyDb);
    int code = 100;
    // 3 periods x 2 methods x 2 costs gives twelve cards per company, all bought on 20.09.2004 at
    // 20 % and revalued without rate rows.
    for (int period : {Yillik, UcAylik, Aylik})
      for (int method : {0, 1})
        for (double cost : {10000.0, 1121.50}) {
          db::KartRow k;
          k.Bolum = "01";
          k.SabitKiymet = std::to_string(code++);
          k.Adi = "Kart";
          k.Alis_Tutari = cost;
          k.Alis_Tarihi = Date::fromYMD(2004, 9, 20);
          k.Amortisman_Orani = 20;
          k.Amortisman_Donemi = period;
          k.Hesap_Sekli = method;
          k.Amortisman_Sekli = method;  // pro-rata with the accelerated cards
          k.Degerlendirilir = true;
          repo.insert(k);
        }
    std::vector<UzatmaSonucu> results;
    ASSERT_TRUE(extendLedgers(session, {}, [&](const UzatmaSonucu& r) { results.push_back(r); }));
    ASSERT_EQ(results.size(), 12u);
    for (const auto& r : results) {
      const std::string label = name + " " + r.sabitKiymet;
      EXPECT_EQ(r.neden, EklemeSonucu::TamAmortisman) << label;
      CalismaDefteri d;
      // Each ledger is read back from the database, so the check covers the stored rows rather
      // than what the engine held in memory.
      ASSERT_TRUE(DefterYukle(*session.companyDb, r.ulasKart, d));
      ASSERT_FALSE(d.satirlar.empty()) << label;
      EXPECT_NEAR(d.satirlar.back().KasaDegeri, 1, 1e-6) << label;
      const int period = repo.find(r.ulasKart)->Amortisman_Donemi;
      checks::expectSoundLedger(d.satirlar, 1, label);
      checks::expectRevaluedEqualsPlain(d.satirlar, period, label);
    }
  }
}

// A second extend over more cards than one read takes: the stored rows keep their ids and
// voucher marks, the new rows follow them in card order and each card's summary is its last row.
class LedgerBatchEngines : public ::testing::TestWithParam<db::Engine> {};

TEST_P(LedgerBatchEngines, SecondExtendAppendsAfterTheStoredRows) {
  test::TempDataRoot root(GetParam());
  // Skips when the root's engine is unavailable, so the PostgreSQL instance can run where that
  // server exists.
  ORV_SKIP_WITHOUT_ENGINE(root);
  root.addCompany("DENEME");
  Session session = root.session("DENEME");
  session.rights = {kRightLedgerChanges};
  session.values.depreciationYear = 2005;
  db::KartRepository repo(*session.companyDb);
  // Seventy cards, each with a slightly different cost.
  constexpr int kCards = 70;
  std::vector<long long> cards;
  for (int i = 0; i < kCards; ++i) {
    db::KartRow k;
    k.Bolum = "01";
    k.SabitKiymet = std::to_string(100 + i);
    k.Alis_Tutari = 1000 + i;
    k.Alis_Tarihi = Date::fromYMD(2004, 3, 15);
    k.Amortisman_Orani = 20;
    cards.push_back(repo.insert(k));
  }
  auto extendAll = [&] {
    int cards = 0;
    const Status s = extendLedgers(session, {}, [&](const UzatmaSonucu&) { ++cards; });
    EXPECT_TRUE(s) << s.message();
    EXPECT_EQ(cards, kCards);
  };
  // Year 2005 gives each card two rows, 2004 and 2005.
  extendAll();
  const auto first = repo.ledgerOf(cards[0]);
  ASSERT_EQ(first.size(), 2u);
  // The voucher mark is written straight to the first stored row, so the second extend must keep
  // it.
  session.companyDb->prepare("UPDATE KartAmortisman SET MuhFisNo = 'F7' WHERE Ulas = ?1").bind(1, first[0].Ulas).run();

  // Raising the year to 2020 lets each card add its last three rows, 2006 to 2008.
  session.values.depreciationYear = 2020;
  extendAll();
  long long id = first[0].Ulas;   // every row in card order, the first extend's before the second's
  // Pass 0 checks rows 0–1 of every card and pass 1 rows 2–4. Ids must count up by one through all
  // cards in the first pass, then through all cards again in the second.
  for (size_t pass : {0, 1})
    for (long long kart : cards) {
      const auto rows = repo.ledgerOf(kart);
      ASSERT_EQ(rows.size(), 5u) << kart;
      for (size_t i = pass ? 2 : 0; i < (pass ? 5u : 2u); ++i) EXPECT_EQ(rows[i].Ulas, id++) << kart;
      const auto card = repo.find(kart);
      // After the second extend, each card's summary fields must match its last stored row.
      EXPECT_EQ(card->SonIslemTarihi, rows.back().Tarih);
      EXPECT_DOUBLE_EQ(card->BirikmisAmortisman, rows.back().BirikmisAmortisman);
    }
  EXPECT_EQ(repo.ledgerOf(cards[0])[0].MuhFisNo, "F7");
}

// Runs the suite once per engine, naming each instance by its engine.
INSTANTIATE_TEST_SUITE_P(Both, LedgerBatchEngines, ::testing::Values(db::Engine::SQLite, db::Engine::PostgreSQL),
                         [](const auto& info) { return test::engineName(info.param); });
