// Data maintenance: count dates rebuilt from the newest ticked count, summaries rebuilt from
// the ledgers, rows without their parent listed and deleted.
#include "depreciation/maintenance.h"

#include <gtest/gtest.h>

#include "depreciation/ledger_store.h"
#include "depreciation/period_approval.h"
#include "fixtures/data_root.h"
#include "fixtures/recording_prompter.h"

using namespace orv;
using namespace orv::depreciation;

namespace {

// Date shorthand for the count and ledger dates below.
Date ymd(int y, int m, int d) { return Date::fromYMD(y, m, d); }

// Each test runs on one company, DENEME, with the service right plus 3530, 3540 and 3550. The '/'
// separator shapes the dates in the orphan listing.
class Maintenance : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.addCompany("DENEME");
    session_ = root_.session("DENEME");
    session_.rights = {kRightService, 3530, 3540, 3550};
    session_.values.dateSeparator = '/';
  }

  db::KartRepository repo() { return db::KartRepository(*session_.companyDb); }

  // Inserts a card with no ledger and returns its identity.
  long long addCard(const std::string& code) {
    db::KartRow k;
    k.Bolum = "01";
    k.SabitKiymet = code;
    k.Alis_Tutari = 1000;
    k.Alis_Tarihi = ymd(2004, 1, 1);
    k.Amortisman_Orani = 20;
    return repo().insert(k);
  }

  // Binds the values in order to ?1, ?2 and so on. The returned insert id means something only
  // after an INSERT.
  long long exec(const std::string& sql, const std::vector<long long>& values) {
    auto st = session_.companyDb->prepare(sql);
    for (size_t i = 0; i < values.size(); ++i) st.bind(static_cast<int>(i + 1), values[i]);
    st.run();
    return session_.companyDb->lastInsertId();
  }

  long long addCount(Date d) {
    auto st = session_.companyDb->prepare("INSERT INTO \"SayimTop\" (\"SayimTarihi\") VALUES (?1)");
    st.bind(1, d);
    st.run();
    return session_.companyDb->lastInsertId();
  }

  // Links a card to a count. The tick is stored as 1 or 0, and the count identity is not checked,
  // so a line can point to a count that does not exist.
  long long addCountLine(long long count, long long card, bool counted) {
    return exec("INSERT INTO \"SayimAlt\" (\"UlasSayimTop\", \"UlasDemirbas\", \"Sayildi\") VALUES (?1, ?2, ?3)",
                {count, card, counted ? 1 : 0});
  }

  // A silent prompter never stops the run. remove asks the link check to delete what it lists.
  Result<ServisSonucu> run(ServisTuru kind, bool remove = false) {
    SilentPrompter p;
    return servisCalistir(session_, kind, remove, p);
  }

  test::TempDataRoot root_;
  Session session_;
};

}  // namespace

// Card a is ticked in the 2005 count and only listed in the 2006 one, so it takes 2005. Card b is
// never ticked and gets a null date, yet both cards count as processed.
TEST_F(Maintenance, CountDateIsTheNewestTickedCount) {
  const long long a = addCard("100");
  const long long b = addCard("101");
  const long long first = addCount(ymd(2005, 1, 10));
  const long long second = addCount(ymd(2006, 1, 10));
  addCountLine(first, a, true);
  addCountLine(second, a, false);  // listed, not ticked
  addCountLine(second, b, false);
  auto r = run(ServisTuru::SayimTarihleri);
  ASSERT_TRUE(r) << r.message();
  EXPECT_EQ(r->islenen, 2);
  EXPECT_EQ(repo().find(a)->SayimTarihi, ymd(2005, 1, 10));
  EXPECT_TRUE(repo().find(b)->SayimTarihi.isNull());
}

// The newest count is chosen by its count date, not by the order in which counts were entered.
TEST_F(Maintenance, ABackDatedCountMadeLaterDoesNotReplaceALaterCountDate) {
  const long long a = addCard("100");
  addCountLine(addCount(ymd(2006, 1, 10)), a, true);
  addCountLine(addCount(ymd(2005, 1, 10)), a, true);  // entered afterwards, dated earlier
  ASSERT_TRUE(run(ServisTuru::SayimTarihleri));
  EXPECT_EQ(repo().find(a)->SayimTarihi, ymd(2006, 1, 10));
}

// Card a's single row (31/12/2004: 1000, 200, 800) rebuilds the summary. Card b has no rows, so
// its book value goes to 0 and its date to null.
TEST_F(Maintenance, SummaryRebuiltFromTheLastRowAndZeroedForAnEmptyLedger) {
  const long long a = addCard("100");
  const long long b = addCard("101");
  CalismaDefteri d;
  d.ulasKart = a;
  DefterSatiri s;
  s.Tarih = ymd(2004, 12, 31);
  s.Ilkdeger = 1000;
  s.BirikmisAmortisman = 200;
  s.KasaDegeri = 800;
  d.satirlar.push_back(s);
  ASSERT_TRUE(DefterKaydet(*session_.companyDb, d));
  db::KartRow k = *repo().find(a);
  k.YeniKasaDegeri = 5;  // summaries out of step with the ledgers
  k.SonIslemTarihi = ymd(2001, 1, 1);
  repo().update(k);
  k = *repo().find(b);
  k.YeniKasaDegeri = 7;
  k.SonIslemTarihi = ymd(2001, 1, 1);
  repo().update(k);
  ASSERT_TRUE(run(ServisTuru::AmortismanOzetleri));
  EXPECT_EQ(repo().find(a)->YeniKasaDegeri, 800);
  EXPECT_EQ(repo().find(a)->DegerlenmisTutar, 1000);
  EXPECT_EQ(repo().find(a)->SonIslemTarihi, ymd(2004, 12, 31));
  EXPECT_EQ(repo().find(b)->YeniKasaDegeri, 0);
  EXPECT_TRUE(repo().find(b)->SonIslemTarihi.isNull());
}

// One ledger row belongs to card 999 and one count line to count 77; neither parent exists. Each
// orphan is listed as identity, parent and then date or card. A listing with remove still shows
// what it deletes, and only the next run comes back empty.
TEST_F(Maintenance, OrphansListedThenDeletedAndASecondRunListsNothing) {
  const long long card = addCard("100");
  const long long count = addCount(ymd(2005, 1, 1));
  addCountLine(count, card, true);
  auto ins = session_.companyDb->prepare(
      "INSERT INTO \"KartAmortisman\" (\"UlasKart\", \"Tarih\") VALUES (?1, ?2)");
  ins.bind(1, 999LL).bind(2, ymd(2004, 12, 31));
  ins.run();
  const long long orphanRow = session_.companyDb->lastInsertId();
  const long long orphanLine = addCountLine(77, card, true);
  const std::vector<std::string> want = {
      "Amortisman Dosyası : " + std::to_string(orphanRow) + "; 999; 31/12/2004",
      "Sayım Detay Dosyası : " + std::to_string(orphanLine) + "; 77; " + std::to_string(card),
      kServisBitti};
  auto listed = run(ServisTuru::BaglantiKontrolu);
  ASSERT_TRUE(listed) << listed.message();
  EXPECT_EQ(listed->liste, want);
  EXPECT_EQ(run(ServisTuru::BaglantiKontrolu)->liste, want);  // listing deletes nothing
  EXPECT_EQ(run(ServisTuru::BaglantiKontrolu, true)->liste, want);
  EXPECT_EQ(run(ServisTuru::BaglantiKontrolu)->liste, std::vector<std::string>{kServisBitti});
}

// With 3540 as the only numbered right, only the summary rebuild runs. The count dates and the
// link check are refused.
TEST_F(Maintenance, EachKindNeedsItsRight) {
  session_.rights = {kRightService, 3540};
  EXPECT_FALSE(run(ServisTuru::SayimTarihleri));
  EXPECT_TRUE(run(ServisTuru::AmortismanOzetleri));
  EXPECT_EQ(run(ServisTuru::BaglantiKontrolu).message(),
            "Programda Bu İşlemi Yapmaya Yetkili Değilsiniz");
}

// Only the cards whose rebuilt value differs are written; the rest of the table is left alone.
TEST_F(Maintenance, OnlyCardsWhoseValueIsWrongAreWritten) {
  // Four cards share one correct one-row ledger. Card 0 already has its right count date, card 1
  // is untouched, card 2 has a wrong book value of 5, and card 3 has a count date but no ticked
  // count.
  std::vector<long long> cards;
  for (int i = 0; i < 4; ++i) cards.push_back(addCard(std::to_string(200 + i)));
  for (long long ulas : cards) {
    CalismaDefteri d;
    d.ulasKart = ulas;
    DefterSatiri s;
    s.Tarih = ymd(2004, 12, 31);
    s.Ilkdeger = 1000;
    s.BirikmisAmortisman = 200;
    s.KasaDegeri = 800;
    d.satirlar.push_back(s);
    ASSERT_TRUE(DefterKaydet(*session_.companyDb, d));
  }
  addCountLine(addCount(ymd(2005, 1, 10)), cards[0], true);
  exec("UPDATE \"Kart\" SET \"SayimTarihi\" = '2005-01-10' WHERE \"Ulas\" = ?1", {cards[0]});
  exec("UPDATE \"Kart\" SET \"YeniKasaDegeri\" = 5 WHERE \"Ulas\" = ?1", {cards[2]});
  exec("UPDATE \"Kart\" SET \"SayimTarihi\" = '2001-01-01' WHERE \"Ulas\" = ?1", {cards[3]});
  std::vector<std::string> written;
  // Records the start of each card UPDATE while letting it run, so the test can count writes
  // without changing them.
  db::Database::setWriteFaultHook([&](std::string_view sql) {
    if (sql.rfind("UPDATE \"Kart\"", 0) == 0) written.emplace_back(sql.substr(0, 30));
    return false;
  });
  auto summaries = run(ServisTuru::AmortismanOzetleri);
  // The number of writes recorded so far divides them between the summary run and the count-date
  // run.
  const size_t afterSummaries = written.size();
  auto counts = run(ServisTuru::SayimTarihleri);
  db::Database::setWriteFaultHook(nullptr);
  ASSERT_TRUE(summaries) << summaries.message();
  ASSERT_TRUE(counts) << counts.message();
  EXPECT_EQ(afterSummaries, 1u);                     // the third card's summary
  EXPECT_EQ(written.size() - afterSummaries, 1u);    // the fourth card's count date
  EXPECT_EQ(repo().find(cards[2])->YeniKasaDegeri, 800);
  EXPECT_TRUE(repo().find(cards[3])->SayimTarihi.isNull());
  EXPECT_EQ(repo().find(cards[0])->SayimTarihi, ymd(2005, 1, 10));
  // All four cards are processed even though only one summary is written.
  EXPECT_EQ(summaries->islenen, 4);
}

// A stop inside a slice commits the cards done before it and leaves the others as they were.
TEST_F(Maintenance, AStopKeepsTheCardsDone) {
  // Three cards without ledgers carry a wrong book value of 5. A stop after two cards must leave
  // the first two at 0 and the third at 5.
  std::vector<long long> cards;
  for (int i = 0; i < 3; ++i) cards.push_back(addCard(std::to_string(300 + i)));
  for (long long ulas : cards)
    exec("UPDATE \"Kart\" SET \"YeniKasaDegeri\" = 5 WHERE \"Ulas\" = ?1", {ulas});
  test::RecordingPrompter stop;
  stop.stopAt = 2;
  auto r = servisCalistir(session_, ServisTuru::AmortismanOzetleri, false, stop);
  ASSERT_TRUE(r) << r.message();
  EXPECT_TRUE(r->durduruldu);
  EXPECT_EQ(r->islenen, 2);
  EXPECT_EQ(repo().find(cards[0])->YeniKasaDegeri, 0);
  EXPECT_EQ(repo().find(cards[1])->YeniKasaDegeri, 0);
  EXPECT_EQ(repo().find(cards[2])->YeniKasaDegeri, 5);
}
