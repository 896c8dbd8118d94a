// The bulk run over an activated company: candidate query and its bound criteria, the
// eligibility tests, catch-up on and off, result lines, per-card saving and stopping.
#include "depreciation/bulk_run.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "depreciation/ledger_batch.h"
#include "depreciation/ledger_editing.h"
#include "depreciation/ledger_store.h"
#include "depreciation/period_approval.h"
#include "fixtures/data_root.h"
#include "fixtures/recording_prompter.h"

using namespace orv;
using namespace orv::depreciation;

namespace {

Date ymd(int y, int m, int d) { return Date::fromYMD(y, m, d); }

// Counts the writes of the SQL it sees starting with each prefix; fails none.
class WriteCounter {
 public:
  explicit WriteCounter(std::vector<std::string> prefixes) : prefixes_(std::move(prefixes)), counts_(prefixes_.size()) {
    db::Database::setWriteFaultHook([this](std::string_view sql) {
      for (size_t i = 0; i < prefixes_.size(); ++i)
        if (sql.rfind(prefixes_[i], 0) == 0) ++counts_[i];
      return false;
    });
  }
  ~WriteCounter() { db::Database::setWriteFaultHook(nullptr); }
  int operator[](size_t i) const { return counts_[i]; }

 private:
  std::vector<std::string> prefixes_;
  std::vector<int> counts_;
};

class BulkRun : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.addCompany("DENEME");
    session_ = root_.session("DENEME");
    session_.values.depreciationYear = 2010;
    session_.values.dateSeparator = '/';
    session_.values.assetCodeMask = "999.999";
  }

  long long addCard(const std::string& code, int period = 0, Date start = ymd(2004, 3, 15),
                    std::function<void(db::KartRow&)> edit = {}) {
    db::KartRow k;
    k.Bolum = "01";
    k.SabitKiymet = code;
    k.Adi = "Kart " + code;
    k.Alis_Tutari = 10000;
    k.Alis_Tarihi = start;
    k.Amortisman_Orani = 20;
    k.Amortisman_Donemi = period;
    if (edit) edit(k);
    return db::KartRepository(*session_.companyDb).insert(k);
  }

  // Computes the card's ledger up to and including `until` and stores it.
  void ledgerUntil(long long ulas, Date until) {
    db::KartRepository repo(*session_.companyDb);
    const auto kart = repo.find(ulas);
    AmortismanAyarlari a = AmortismanAyarlariOlustur(*kart, AyarSecenekleri{});
    CalismaDefteri d;
    d.ulasKart = ulas;
    HesapOrtami o = HesapOrtami::fromSession(session_, nullptr);
    SilentPrompter p;
    while (SonrakiDonemEkle(a, d, o, p) == EklemeSonucu::Eklendi && d.satirlar.back().Tarih < until) {}
    ASSERT_TRUE(DefterKaydet(*session_.companyDb, d));
  }

  std::vector<long long> addCards(int n) {
    std::vector<long long> out;
    for (int i = 0; i < n; ++i) out.push_back(addCard(std::to_string(100100 + nextCode_++)));
    return out;
  }

  std::vector<Date> dates(long long ulas) {
    std::vector<Date> out;
    for (const auto& r : db::KartRepository(*session_.companyDb).ledgerOf(ulas)) out.push_back(r.Tarih);
    return out;
  }

  std::vector<TopluSonuc> run(std::vector<long long> marked, Date d, bool catchUp, int perBatch = 500) {
    std::vector<TopluSonuc> out;
    TopluCalistirma c;
    c.islemTarihi = d;
    c.telafi = catchUp;
    c.kartPerIslem = perBatch;
    last_ = topluAmortisman(session_, c, marked, prompter_, [&](const TopluSonuc& r) { out.push_back(r); });
    return out;
  }

  test::TempDataRoot root_;
  Session session_;
  test::RecordingPrompter prompter_;
  Result<TopluOzet> last_ = TopluOzet{};
  int nextCode_ = 0;
};

}  // namespace

TEST_F(BulkRun, CatchUpAddsEveryMissedPeriodAndStores) {
  const long long ulas = addCard("100001");
  ledgerUntil(ulas, ymd(2004, 12, 31));
  const auto r = run({ulas}, ymd(2006, 12, 31), true);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].satir, "1=01 100.001 Kodlu Sabit Kıymet için Hesaplama Yapıldı.");
  EXPECT_EQ(dates(ulas), (std::vector<Date>{ymd(2004, 12, 31), ymd(2005, 12, 31), ymd(2006, 12, 31)}));
  EXPECT_EQ(db::KartRepository(*session_.companyDb).find(ulas)->SonIslemTarihi, ymd(2006, 12, 31));
  ASSERT_EQ(prompter_.questions.size(), 1u);
  EXPECT_NE(prompter_.questions[0].find("31/12/2006 Tarihine Göre"), std::string::npos);
}

TEST_F(BulkRun, WithoutCatchUpOneRowIsAddedAndNothingStoredWhenShort) {
  const long long ulas = addCard("100001");
  ledgerUntil(ulas, ymd(2004, 12, 31));
  const auto r = run({ulas}, ymd(2006, 12, 31), false);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].tur, SonucTuru::TarihUyumsuz);
  EXPECT_EQ(r[0].satir, "2=01 100.001 Kodlu Sabit Kıymet için Hesaplama Tarihi Uyumlu Değil!");
  EXPECT_EQ(dates(ulas).size(), 1u);
}

TEST_F(BulkRun, MonthlyCatchUpFromMarchToJune) {
  const long long ulas = addCard("100002", 2, ymd(2005, 1, 1));
  ledgerUntil(ulas, ymd(2005, 3, 31));
  const auto r = run({ulas}, ymd(2005, 6, 30), true);
  EXPECT_EQ(r[0].tur, SonucTuru::Hesaplandi);
  const auto d = dates(ulas);
  ASSERT_EQ(d.size(), 6u);
  EXPECT_EQ(d[3], ymd(2005, 4, 30));
  EXPECT_EQ(d[5], ymd(2005, 6, 30));
}

TEST_F(BulkRun, QuarterlyOnFifteenthOfJuneIsNotStored) {
  const long long ulas = addCard("100003", 1, ymd(2005, 1, 1));
  ledgerUntil(ulas, ymd(2005, 3, 31));
  const auto r = run({ulas}, ymd(2005, 6, 15), true);
  EXPECT_EQ(r[0].tur, SonucTuru::TarihUyumsuz);
  EXPECT_EQ(dates(ulas).size(), 1u);
}

TEST(HesaplamayaUygun, SixTests) {
  struct Case {
    const char* what;
    std::function<void(db::KartRow&)> edit;
    Date d;
    bool want;
  };
  const Case cases[] = {
      {"never processed", [](db::KartRow&) {}, ymd(2005, 12, 31), true},
      {"processed 16 days ago", [](db::KartRow& k) { k.SonIslemTarihi = ymd(2005, 12, 15); },
       ymd(2005, 12, 31), false},
      {"last row 30 Nov, on 31 Dec", [](db::KartRow& k) { k.SonIslemTarihi = ymd(2005, 11, 30); },
       ymd(2005, 12, 31), false},
      {"last row 30 Nov, on 1 Jan", [](db::KartRow& k) { k.SonIslemTarihi = ymd(2005, 11, 30); },
       ymd(2006, 1, 1), true},
      {"starts later", [](db::KartRow& k) { k.Amortisman_Baslama = ymd(2006, 1, 1); },
       ymd(2005, 12, 31), false},
      {"sold before", [](db::KartRow& k) { k.Sat_Tarih = ymd(2005, 6, 10); }, ymd(2005, 6, 30),
       false},
      {"sold on the date", [](db::KartRow& k) { k.Sat_Tarih = ymd(2005, 6, 30); },
       ymd(2005, 6, 30), true},
      {"transferred out before", [](db::KartRow& k) { k.Transfer_Tarih = ymd(2005, 6, 1); },
       ymd(2005, 6, 30), false},
      {"transferred in after", [](db::KartRow& k) { k.GelenTransferTarihi = ymd(2005, 7, 1); },
       ymd(2005, 6, 30), false},
      {"end month reached",
       [](db::KartRow& k) {
         k.SonIslemTarihi = ymd(2008, 12, 31);
         k.Amortisman_BitisYil = 2008;
         k.Amortisman_BitisAy = 12;
       },
       ymd(2009, 12, 31), false},
      {"no end month on the card", [](db::KartRow& k) { k.SonIslemTarihi = ymd(2008, 12, 31); },
       ymd(2009, 12, 31), true},
  };
  for (const auto& c : cases) {
    db::KartRow k;
    k.Alis_Tarihi = ymd(2004, 1, 1);
    c.edit(k);
    EXPECT_EQ(hesaplamayaUygun(k, c.d), c.want) << c.what;
  }
}

TEST_F(BulkRun, NotEligibleCardGetsLineZeroAndTheRunGoesOn) {
  const long long sold = addCard("100001", 0, ymd(2004, 3, 15),
                                 [](db::KartRow& k) { k.Sat_Tarih = ymd(2004, 6, 10); });
  const long long fine = addCard("100002");
  const auto r = run({fine, sold}, ymd(2004, 12, 31), false);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].satir, "0=01 100.001 Kodlu Sabit Kıymet Hesaplamaya Uygun Değil!");
  EXPECT_EQ(r[1].tur, SonucTuru::Hesaplandi);
  EXPECT_EQ(last_->hesaplanan, 1);
  EXPECT_EQ(last_->uygunDegil, 1);
}

TEST_F(BulkRun, RefusalsBeforeTheRunStartNothing) {
  const long long ulas = addCard("100001");
  run({ulas}, Date(), false);
  EXPECT_EQ(prompter_.last(), "Lütfen İşlem Tarihini Belirleyiniz!");
  run({}, ymd(2004, 12, 31), false);
  EXPECT_EQ(prompter_.last(), "Lütfen Sabit Kıymet Seçimi Yapınız!");
  run({ulas}, ymd(2011, 12, 31), false);
  EXPECT_EQ(prompter_.last(), "2010 Yılı Sonrası İçin İşlem Yapamazsınız!");
  prompter_.answer = Answer::No;
  EXPECT_TRUE(run({ulas}, ymd(2004, 12, 31), false).empty());
  EXPECT_FALSE(last_);
  EXPECT_TRUE(dates(ulas).empty());
}

TEST_F(BulkRun, ApprovalGivenElsewhereTakesEffectAtOnce) {
  const long long ulas = addCard("100001");
  // Another workstation approves 2004 after this session was activated.
  auto st = session_.rootDb->prepare("UPDATE \"FIRMA\" SET \"OnayTarihi\" = ?1 WHERE \"Adi\" = ?2");
  st.bind(1, ymd(2004, 12, 31)).bind(2, std::string("DENEME"));
  st.run();
  EXPECT_TRUE(run({ulas}, ymd(2004, 12, 31), false).empty());
  EXPECT_EQ(prompter_.last(), "31/12/2004 Tarihi ve Öncesi İçin İşlem Yapamazsınız!");
}

TEST_F(BulkRun, StopEndsAfterTheCurrentCardAndEarlierCardsStayStored) {
  const long long a = addCard("100001");
  const long long b = addCard("100002");
  prompter_.stopAt = 1;
  const auto r = run({a, b}, ymd(2004, 12, 31), false);
  EXPECT_EQ(r.size(), 1u);
  EXPECT_TRUE(last_->durduruldu);
  EXPECT_EQ(dates(a).size(), 1u);
  EXPECT_TRUE(dates(b).empty());
}

TEST_F(BulkRun, AFailedSaveIsThatCardsLineAndTheRunGoesOn) {
  const long long a = addCard("100001");
  const long long b = addCard("100002");
  int inserts = 0;
  db::Database::setWriteFaultHook([&](std::string_view sql) {
    return sql.find("INSERT INTO \"KartAmortisman\"") != std::string_view::npos && inserts++ == 0;
  });
  const auto r = run({a, b}, ymd(2004, 12, 31), false);
  db::Database::setWriteFaultHook(nullptr);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].tur, SonucTuru::TarihUyumsuz);
  EXPECT_FALSE(r[0].neden.empty());
  EXPECT_TRUE(dates(a).empty());
  EXPECT_TRUE(db::KartRepository(*session_.companyDb).find(a)->SonIslemTarihi.isNull());
  EXPECT_EQ(r[1].tur, SonucTuru::Hesaplandi);
  EXPECT_EQ(dates(b).size(), 1u);
}

TEST_F(BulkRun, CandidatesByCriteriaWithBoundValues) {
  auto card = [&](const std::string& bolum, const std::string& code, int period, int method) {
    return addCard(code, period, ymd(2004, 3, 15), [&](db::KartRow& k) {
      k.Bolum = bolum;
      k.Hesap_Sekli = method;
      k.Ozel1 = "X'Y";
    });
  };
  card("05", "100", 0, 0);
  card("10", "200", 1, 0);
  card("20", "300", 2, 1);
  addCard("400", 0, ymd(2004, 3, 15), [](db::KartRow& k) {
    k.Bolum = "30";
    k.Sat_Tarih = ymd(2004, 5, 1);  // sold before the date: no candidate
  });
  auto codes = [&](const assets::CardSelection& k) {
    auto r = adayKartlar(*session_.companyDb, k, ymd(2004, 12, 31));
    EXPECT_TRUE(r) << r.message();
    std::vector<std::string> out;
    for (const auto& a : r.value()) out.push_back(a.Bolum + "/" + a.SabitKiymet);
    return out;
  };
  using V = std::vector<std::string>;
  assets::CardSelection k;
  EXPECT_EQ(codes(k), (V{"05/100", "10/200", "20/300"}));
  k.department = {"10", "000"};  // upper on the first entry: every department from 10 on
  EXPECT_EQ(codes(k), (V{"10/200", "20/300"}));
  k.department = {"10", "10"};
  EXPECT_EQ(codes(k), (V{"10/200"}));
  k.department = {"", "10"};
  EXPECT_EQ(codes(k), (V{"05/100", "10/200"}));
  k = {};
  k.period = assets::MultiChoice::of({1, 2}, 4);
  k.method = assets::MultiChoice::of({0, 1}, 3);  // every choice ticked: no condition
  EXPECT_EQ(codes(k), (V{"10/200", "20/300"}));
  k = {};
  k.special[0] = {"X'Y", "X'Y"};  // a quote is a value, never SQL
  EXPECT_EQ(codes(k).size(), 3u);
  k.special[0] = {"X'Z", ""};
  EXPECT_TRUE(codes(k).empty());
  auto all = adayKartlar(*session_.companyDb, {}, Date());  // no date yet: every card
  ASSERT_TRUE(all) << all.message();
  EXPECT_EQ(all->size(), 4u);
}

TEST_F(BulkRun, CriteriaRunGoesOverEveryCandidate) {
  addCard("100001");
  addCard("100002", 2);
  assets::CardSelection k;
  k.period = assets::MultiChoice::of({0}, 4);
  TopluCalistirma c;
  c.islemTarihi = ymd(2004, 12, 31);
  std::vector<TopluSonuc> out;
  auto r = topluAmortisman(session_, c, k, prompter_, [&](const TopluSonuc& s) { out.push_back(s); });
  ASSERT_TRUE(r) << r.message();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].tur, SonucTuru::Hesaplandi);
}

TEST_F(BulkRun, ApprovalWithAndWithoutRight3563) {
  session_.rights = {kRightService, kRightApproval};
  ASSERT_TRUE(onayTarihiKaydet(session_, ymd(2004, 12, 31), prompter_));
  EXPECT_FALSE(onayTarihiKaydet(session_, ymd(2004, 6, 30), prompter_));
  EXPECT_EQ(prompter_.last(),
            "Girdiğiniz Onay Tarihi, Önceden Yapılan Onay Tarihinden Küçük Bir Tarih Olamaz!");
  EXPECT_EQ(guncelOnayTarihi(session_), ymd(2004, 12, 31));
  session_.rights.insert(kRightApprovalBack);
  ASSERT_TRUE(onayTarihiKaydet(session_, ymd(2004, 6, 30), prompter_));
  EXPECT_EQ(session_.company.approvalDate, ymd(2004, 6, 30));
  session_.rights = {};
  EXPECT_FALSE(onayTarihiKaydet(session_, ymd(2005, 6, 30), prompter_));
}

TEST_F(BulkRun, ApprovalGivenElsewhereStopsAnOpenLedgerScreenToo) {
  const long long ulas = addCard("100001");
  session_.rights = {kRightLedgerChanges, kRightLedgerDelete};
  AcikDefter d;
  d.ayarlar = AmortismanAyarlariOlustur(*db::KartRepository(*session_.companyDb).find(ulas), session_);
  d.ortam = HesapOrtami::fromSession(session_, nullptr);
  ASSERT_EQ(defterSatirEkle(session_, d, prompter_), EklemeSonucu::Eklendi);
  auto st = session_.rootDb->prepare("UPDATE \"FIRMA\" SET \"OnayTarihi\" = ?1 WHERE \"Adi\" = ?2");
  st.bind(1, ymd(2005, 12, 31)).bind(2, std::string("DENEME"));
  st.run();
  EXPECT_EQ(defterSatirEkle(session_, d, prompter_), EklemeSonucu::OnayTarihi);
  EXPECT_FALSE(defterSatirSil(session_, d, 0, prompter_));
  EXPECT_EQ(d.defter.satirlar.size(), 1u);
}

TEST_F(BulkRun, CatchUpKeepsTheRowsOfACardThatEndsBeforeTheDate) {
  const long long yearly = addCard("100010");                   // ends 31.12.2008
  const long long quarterly = addCard("100011", 1, ymd(2006, 2, 1), [](db::KartRow& k) {
    k.Amortisman_Orani = 50;                                    // ends in 2007
    k.Alis_Tutari = 24691.34;
  });
  const auto r = run({yearly, quarterly}, ymd(2009, 12, 31), true);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].tur, SonucTuru::TamAmortisman);
  EXPECT_EQ(r[0].satir,
            "1=01 100.010 Kodlu Sabit Kıymet 31/12/2008 Tarihinde Tam Amortismana Ulaştı.");
  EXPECT_EQ(dates(yearly).size(), 5u);
  EXPECT_EQ(r[1].tur, SonucTuru::TamAmortisman);
  const auto q = db::KartRepository(*session_.companyDb).ledgerOf(quarterly);
  ASSERT_EQ(q.size(), 8u);
  EXPECT_EQ(q.back().KasaDegeri, 1);
  EXPECT_EQ(last_.value().tamAmortisman, 2);
  EXPECT_EQ(last_.value().uyumsuz, 0);
  // A second run finds nothing left to compute and changes nothing.
  const auto again = run({yearly}, ymd(2010, 12, 31), true);
  EXPECT_EQ(again[0].tur, SonucTuru::TamAmortisman);
  EXPECT_EQ(dates(yearly).size(), 5u);
}

TEST_F(BulkRun, CatchUpBeyondTheCallBoundIsNamedAndLeavesTheLedgerAlone) {
  const long long ulas = addCard("100012", 2, ymd(2000, 1, 1), [](db::KartRow& k) {
    k.Amortisman_Orani = 2;  // 600 months of life
  });
  const auto r = run({ulas}, ymd(2010, 12, 31), true);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].tur, SonucTuru::TarihUyumsuz);
  EXPECT_EQ(r[0].neden, "101 dönemde işlem tarihine ulaşılamadı");
  EXPECT_TRUE(dates(ulas).empty());
}

// The same cards in a second company, one extended by `ledger extend`, the other by the bulk
// run's catch-up to the end of the active year: the ledgers agree row for row.
TEST_F(BulkRun, CatchUpAndExtendGiveTheSameLedgers) {
  root_.addCompany("IKINCI");
  Session other = root_.session("IKINCI");
  other.values.depreciationYear = 2010;
  other.rights = {kRightLedgerChanges};
  struct CardMade {
    int period;
    Date start;
    double rate, cost;
    bool revalued;
  };
  const CardMade made[] = {
      {0, ymd(2004, 3, 15), 20, 10000, false},  {0, ymd(2007, 6, 1), 25, 4321.09, true},
      {1, ymd(2006, 2, 10), 50, 24691.34, false}, {1, ymd(2008, 8, 20), 10, 777.77, true},
      {2, ymd(2008, 5, 5), 33.33, 15000.5, false}, {2, ymd(2009, 1, 1), 20, 9999.99, true}};
  std::vector<long long> marked;
  int n = 0;
  for (const CardMade& s : made) {
    auto edit = [&](db::KartRow& k) {
      k.Amortisman_Orani = s.rate;
      k.Alis_Tutari = s.cost;
      k.Degerlendirilir = s.revalued;
    };
    const std::string code = std::to_string(100020 + n++);
    marked.push_back(addCard(code, s.period, s.start, edit));
    db::KartRow k;
    k.Bolum = "01";
    k.SabitKiymet = code;
    k.Alis_Tarihi = s.start;
    k.Amortisman_Donemi = s.period;
    edit(k);
    db::KartRepository(*other.companyDb).insert(k);
  }
  run(marked, ymd(2010, 12, 31), true);
  ASSERT_TRUE(extendLedgers(other, {}, [](const UzatmaSonucu&) {}));
  db::KartRepository bulk(*session_.companyDb), extended(*other.companyDb);
  for (size_t i = 0; i < marked.size(); ++i) {
    const auto a = bulk.ledgerOf(marked[i]);
    const auto b = extended.ledgerOf(static_cast<long long>(i) + 1);
    ASSERT_EQ(a.size(), b.size()) << "card " << i;
    ASSERT_FALSE(a.empty()) << "card " << i;
    for (size_t j = 0; j < a.size(); ++j) {
      EXPECT_EQ(a[j].Tarih, b[j].Tarih) << "card " << i << " row " << j;
      EXPECT_EQ(a[j].DAmortisman, b[j].DAmortisman) << "card " << i << " row " << j;
      EXPECT_EQ(a[j].AmortismanTutari, b[j].AmortismanTutari) << "card " << i << " row " << j;
      EXPECT_EQ(a[j].KasaDegeri, b[j].KasaDegeri) << "card " << i << " row " << j;
    }
  }
}

// A run that appends one period writes that row and the card's summary: the stored rows are
// not written again, and the cards of a batch are committed together.
TEST_F(BulkRun, OnlyTheNewRowsAreWrittenAndEachBatchIsOneTransaction) {
  const auto cards = addCards(5);
  for (long long ulas : cards) ledgerUntil(ulas, ymd(2006, 12, 31));
  const long long fresh = addCard("100199");  // its first period ends before the date: kept unwritten
  WriteCounter writes({"INSERT INTO \"KartAmortisman\"", "UPDATE \"KartAmortisman\"",
                       "DELETE FROM \"KartAmortisman\"", "UPDATE \"Kart\"", "BEGIN", "SAVEPOINT"});
  std::vector<long long> marked = cards;
  marked.push_back(fresh);
  const auto r = run(marked, ymd(2007, 12, 31), false, 2);
  ASSERT_EQ(r.size(), 6u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(r[i].tur, SonucTuru::Hesaplandi) << r[i].satir;
  EXPECT_EQ(r[5].tur, SonucTuru::TarihUyumsuz);
  EXPECT_EQ(writes[1], 0);
  EXPECT_EQ(writes[2], 0);
  EXPECT_EQ(writes[3], 5);
  if (session_.companyDb->engine() == db::Engine::SQLite) {  // a server streams rows and begins otherwise
    EXPECT_EQ(writes[0], 5);
    EXPECT_EQ(writes[4], 3);  // batches of 2, 2 and 2
    EXPECT_EQ(writes[5], 3);  // the writes of each batch in one savepoint
  }
  for (long long ulas : cards) EXPECT_EQ(dates(ulas).size(), 4u);
  EXPECT_TRUE(dates(fresh).empty());
}

// A stop keeps every card finished before it, the current batch's ones included, and nothing
// after it; batches are 2 cards.
TEST_F(BulkRun, StopBetweenOrInsideBatchesKeepsEveryFinishedCard) {
  for (int stopAfter : {1, 2, 3, 4}) {
    const auto cards = addCards(5);
    prompter_.stopAt = stopAfter;
    const auto r = run(cards, ymd(2004, 12, 31), false, 2);
    ASSERT_TRUE(last_) << last_.message();
    EXPECT_TRUE(last_->durduruldu) << stopAfter;
    EXPECT_EQ(r.size(), static_cast<size_t>(stopAfter));
    EXPECT_EQ(last_->hesaplanan, stopAfter);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(dates(cards[static_cast<size_t>(i)]).size(), i < stopAfter ? 1u : 0u)
          << "stop after " << stopAfter << ", card " << i;
  }
}

// A card whose write fails rolls back its rows and summary only: the card before it in the
// same batch stays written, the failed one is not tried again, and the run goes on after it.
TEST_F(BulkRun, AFailedCardInsideABatchRollsBackAlone) {
  const auto cards = addCards(3);
  int summaries = 0;
  db::Database::setWriteFaultHook([&](std::string_view sql) {
    return sql.rfind("UPDATE \"Kart\"", 0) == 0 && summaries++ == 1;  // the second card's
  });
  const auto r = run(cards, ymd(2004, 12, 31), false);
  db::Database::setWriteFaultHook(nullptr);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].tur, SonucTuru::Hesaplandi);
  EXPECT_EQ(r[1].tur, SonucTuru::TarihUyumsuz);
  EXPECT_TRUE(r[1].hata);
  EXPECT_EQ(r[1].neden.rfind("Saklanamadı: ", 0), 0u) << r[1].neden;
  EXPECT_EQ(r[2].tur, SonucTuru::Hesaplandi);
  EXPECT_EQ(dates(cards[0]).size(), 1u);
  EXPECT_TRUE(dates(cards[1]).empty());
  EXPECT_TRUE(db::KartRepository(*session_.companyDb).find(cards[1])->SonIslemTarihi.isNull());
  EXPECT_EQ(dates(cards[2]).size(), 1u);
  EXPECT_EQ(last_->hatali, 1);
  EXPECT_EQ(last_->hesaplanan, 2);
}

// An approval given on another workstation while a batch is being computed covers the rows of
// that batch: none of them is committed, each card names the approval.
TEST_F(BulkRun, AnApprovalGivenDuringABatchHoldsForTheWholeBatch) {
  const auto cards = addCards(3);
  prompter_.onProgress = [&](int done) {
    if (done != 1) return;
    auto other = root_.openRoot();
    other->prepare("UPDATE \"FIRMA\" SET \"OnayTarihi\" = ?1 WHERE \"Adi\" = ?2")
        .bind(1, ymd(2004, 12, 31))
        .bind(2, std::string("DENEME"))
        .run();
  };
  const auto r = run(cards, ymd(2004, 12, 31), false);
  ASSERT_EQ(r.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r[i].tur, SonucTuru::TarihUyumsuz) << i;
    EXPECT_NE(r[i].neden.find("31/12/2004 Tarihi ve Öncesi İçin İşlem Yapamazsınız!"), std::string::npos)
        << r[i].neden;
    EXPECT_TRUE(dates(cards[i]).empty()) << i;
  }
}

// Another workstation writes between two batches of the run: the database is free for it then
// (the run holds no transaction and no open read), it finds the first batch committed, and the
// run's later batch reads the cards afresh and keeps what it wrote: a ledger computed elsewhere
// is not computed again, a renamed card keeps its name, a voucher mark stays.
TEST_F(BulkRun, AnotherWriterBetweenBatchesIsNeitherBlockedNorOverwritten) {
  const auto cards = addCards(4);
  for (long long ulas : cards) ledgerUntil(ulas, ymd(2004, 12, 31));
  Session other = root_.session("DENEME");
  other.values.depreciationYear = 2010;
  other.rights = {kRightLedgerChanges};
  bool wrote = false;
  prompter_.onProgress = [&](int done) {
    if (done != 2) return;
    db::KartRepository repo(*other.companyDb);
    EXPECT_EQ(repo.ledgerOf(cards[0]).size(), 2u);  // the first batch is committed
    // The other writer waits for no one: on SQLite it does not wait at all, so a lock still
    // held by the run fails it at once.
    if (sqlite3* raw = other.companyDb->handle()) sqlite3_busy_timeout(raw, 0);
    db::Transaction tx(*other.companyDb);
    auto third = repo.find(cards[2]);
    third->Adi = "Başka Ad";
    ASSERT_TRUE(repo.update(*third));
    other.companyDb->prepare("UPDATE \"KartAmortisman\" SET \"MuhFisNo\" = 'F9' WHERE \"UlasKart\" = ?1")
        .bind(1, cards[2])
        .run();
    CalismaDefteri d;  // the fourth card's ledger extended and saved on the other workstation
    ASSERT_TRUE(DefterYukle(*other.companyDb, cards[3], d));
    AmortismanAyarlari a = AmortismanAyarlariOlustur(*repo.find(cards[3]), other);
    HesapOrtami o = HesapOrtami::fromSession(other, nullptr);
    SilentPrompter quiet;
    ASSERT_EQ(SonrakiDonemEkle(a, d, o, quiet), EklemeSonucu::Eklendi);
    defterYaz(repo, d, repo.ledgerOf(cards[3]));
    tx.commit();
    wrote = true;
  };
  const auto r = run(cards, ymd(2005, 12, 31), false, 2);
  ASSERT_TRUE(wrote);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[2].tur, SonucTuru::Hesaplandi);
  EXPECT_EQ(r[3].tur, SonucTuru::UygunDegil);  // processed meanwhile: not computed twice
  db::KartRepository repo(*session_.companyDb);
  EXPECT_EQ(repo.find(cards[2])->Adi, "Başka Ad");
  const auto third = repo.ledgerOf(cards[2]);
  ASSERT_EQ(third.size(), 2u);
  EXPECT_EQ(third[0].MuhFisNo, "F9");
  EXPECT_EQ(third[1].Tarih, ymd(2005, 12, 31));
  EXPECT_EQ(repo.ledgerOf(cards[3]).size(), 2u);
}

// A card that cannot be saved (here a trigger refuses its summary) fails alone in the middle
// of a chunk: the cards before it are written card by card, the ones after it in the next
// batch, and each line tells what happened to its card.
TEST_F(BulkRun, ACardThatCannotBeSavedFailsAloneInTheMiddleOfItsChunk) {
  if (session_.companyDb->engine() != db::Engine::SQLite) GTEST_SKIP() << "the refusal is an SQLite trigger";
  const auto cards = addCards(5);
  session_.companyDb->exec(
      "CREATE TRIGGER \"KartRefused\" BEFORE UPDATE OF \"SonIslemTarihi\" ON \"Kart\" WHEN NEW.\"Ulas\" = " +
      std::to_string(cards[2]) + " BEGIN SELECT RAISE(ABORT, 'kart kilitli'); END");
  const auto r = run(cards, ymd(2004, 12, 31), false);
  ASSERT_EQ(r.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(r[i].ulasKart, cards[i]);
    EXPECT_EQ(r[i].hata, i == 2) << i;
    EXPECT_EQ(r[i].tur, i == 2 ? SonucTuru::TarihUyumsuz : SonucTuru::Hesaplandi) << i;
    EXPECT_EQ(dates(cards[i]).size(), i == 2 ? 0u : 1u) << i;
  }
  EXPECT_NE(r[2].neden.find("kart kilitli"), std::string::npos) << r[2].neden;
  EXPECT_EQ(last_->hatali, 1);
  EXPECT_EQ(last_->hesaplanan, 4);
}
