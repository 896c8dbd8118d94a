// DefterYukle and DefterKaydet against a company database: rows written back by identity,
// voucher marks kept with their own period, the card summary, and all-or-nothing saves.
#include "depreciation/ledger_store.h"

#include <functional>

#include <gtest/gtest.h>

#include "data/catalogue.h"
#include "fixtures/temp_dir.h"

using namespace orv;
using namespace orv::depreciation;

namespace {

// Each test gets a fresh company database in a temporary folder holding one card: 10000 bought on
// 15/03/2004 at 20%.
class LedgerStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tables must exist before the card is inserted.
    db_ = std::move(db::Database::open(dir_.str())).value();
    db::createTables(*db_, db::FolderKind::Company);
    db::KartRow k;
    k.Bolum = "01";
    k.SabitKiymet = "100";
    k.Adi = "Masa";
    k.Alis_Tutari = 10000;
    k.Alis_Tarihi = Date::fromYMD(2004, 3, 15);
    k.Amortisman_Orani = 20;
    db::KartRepository repo(*db_);
    kart_ = k;
    // kart_ is copied before the insert and then takes the new identity that insert returns.
    kart_.Ulas = repo.insert(k);
  }

  // Five yearly rows computed by the engine and saved.
  CalismaDefteri savedLedger() {
    // Periods are appended until SonrakiDonemEkle stops reporting Eklendi. Active year 2030 lies
    // far beyond the asset's life, so the loop ends when depreciation runs out: five rows, 2004 to
    // 2008.
    CalismaDefteri d;
    EXPECT_TRUE(DefterYukle(*db_, kart_.Ulas, d));
    auto s = AmortismanAyarlariOlustur(kart_, AyarSecenekleri{});
    HesapOrtami o;
    o.aktifYil = 2030;
    SilentPrompter p;
    while (SonrakiDonemEkle(s, d, o, p) == EklemeSonucu::Eklendi) {}
    EXPECT_TRUE(DefterKaydet(*db_, d));
    return d;
  }

  // Sets a voucher number straight in the table, by row date, without going through DefterKaydet.
  void markVoucher(Date tarih, const std::string& fisNo) {
    db_->prepare("UPDATE KartAmortisman SET MuhFisNo = ?1 WHERE Tarih = ?2")
        .bind(1, fisNo)
        .bind(2, tarih)
        .run();
  }

  // Reads the card's rows back from the database, so the checks see what was stored, not what is
  // in memory.
  std::vector<db::LedgerRow> stored() { return db::KartRepository(*db_).ledgerOf(kart_.Ulas); }

  test::TempDir dir_;
  std::unique_ptr<db::Database> db_;
  db::KartRow kart_;
};

Date yearEnd(int y) { return Date::fromYMD(y, 12, 31); }

}  // namespace

// 10000 at 20% gives 2000 a year for 2004 to 2007 and 1999 in 2008, leaving 1. The card summary
// takes 9999 and 1 from that last row.
TEST_F(LedgerStore, SaveWritesRowsAndTheCardSummaryFromTheLastRow) {
  const auto d = savedLedger();
  const auto rows = stored();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[4].Tarih, yearEnd(2008));
  EXPECT_DOUBLE_EQ(rows[4].AmortismanTutari, 1999);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].Ulas, d.satirlar[i].kayitUlas);
  const auto card = db::KartRepository(*db_).find(kart_.Ulas);
  EXPECT_EQ(card->SonIslemTarihi, yearEnd(2008));
  EXPECT_DOUBLE_EQ(card->BirikmisAmortisman, 9999);
  EXPECT_DOUBLE_EQ(card->YeniKasaDegeri, 1);
  EXPECT_DOUBLE_EQ(card->DegerlenmisTutar, 10000);  // DTutar 0: the Ilkdeger
  EXPECT_EQ(card->Adi, "Masa");                     // other fields untouched
}

// Once the 2006 row is erased, index 2 is the 2007 row. That row must keep its identity and its
// F2007 mark, and the 2008 row gains none.
TEST_F(LedgerStore, DeletingAMiddleRowTakesItsVoucherMarkAndMovesNoOther) {
  savedLedger();
  markVoucher(yearEnd(2006), "F2006");
  markVoucher(yearEnd(2007), "F2007");
  CalismaDefteri d;
  ASSERT_TRUE(DefterYukle(*db_, kart_.Ulas, d));
  const long long ulas2007 = d.satirlar[3].kayitUlas;
  d.satirlar.erase(d.satirlar.begin() + 2);  // the 2006 row
  d.satirlar[2].AmortismanTutari = 1234;     // edit the 2007 row
  ASSERT_TRUE(DefterKaydet(*db_, d));
  const auto rows = stored();
  ASSERT_EQ(rows.size(), 4u);
  for (const auto& r : rows) EXPECT_NE(r.MuhFisNo, "F2006");
  EXPECT_EQ(rows[2].Tarih, yearEnd(2007));
  EXPECT_EQ(rows[2].Ulas, ulas2007);
  EXPECT_EQ(rows[2].MuhFisNo, "F2007");
  EXPECT_DOUBLE_EQ(rows[2].AmortismanTutari, 1234);
  EXPECT_TRUE(rows[3].MuhFisNo.empty());
}

// A save writes the rows that differ from their stored rows and nothing else: the ledger screen
// that edits one row of a long ledger, or the bulk run that appends one, writes that row.
TEST_F(LedgerStore, ASaveWritesOnlyTheRowsThatChanged) {
  // One change applied to a freshly loaded ledger, with the counts of UPDATE, INSERT and DELETE
  // statements on the ledger table that the save should send.
  struct Case {
    const char* what;
    std::function<void(CalismaDefteri&)> change;
    int updates, inserts, deletes;
  };
  const Case cases[] = {
      {"unchanged", [](CalismaDefteri&) {}, 0, 0, 0},
      {"one amount edited", [](CalismaDefteri& d) { d.satirlar[3].AmortismanTutari = 1234; }, 1, 0, 0},
      {"one stamp changed", [](CalismaDefteri& d) { d.satirlar[1].ModifiedDate = "0101050000"; }, 1, 0, 0},
      {"a row deleted", [](CalismaDefteri& d) { d.satirlar.erase(d.satirlar.begin() + 2); }, 0, 0, 1},
      {"a row appended", [](CalismaDefteri& d) {
         d.satirlar.push_back(d.satirlar.back());
         d.satirlar.back().kayitUlas = 0;
         d.satirlar.back().Tarih = yearEnd(2009);
       }, 0, 1, 0},
  };
  for (const auto& c : cases) {
    savedLedger();
    CalismaDefteri d;
    ASSERT_TRUE(DefterYukle(*db_, kart_.Ulas, d));
    c.change(d);
    int updates = 0, inserts = 0, deletes = 0;
    // Returning false lets every write run, so the hook only counts. Statements that do not name
    // the quoted ledger table, such as the card summary update, are ignored.
    db::Database::setWriteFaultHook([&](std::string_view sql) {
      if (sql.find("\"KartAmortisman\"") == std::string_view::npos) return false;
      // rfind with position 0 matches only at the start, so each count is a starts-with test.
      updates += sql.rfind("UPDATE", 0) == 0;
      inserts += sql.rfind("INSERT", 0) == 0;
      deletes += sql.rfind("DELETE", 0) == 0;
      return false;
    });
    const Status saved = DefterKaydet(*db_, d);
    db::Database::setWriteFaultHook(nullptr);
    ASSERT_TRUE(saved) << c.what << ": " << saved.message();
    EXPECT_EQ(updates, c.updates) << c.what;
    EXPECT_EQ(inserts, c.inserts) << c.what;
    EXPECT_EQ(deletes, c.deletes) << c.what;
    const auto rows = stored();
    ASSERT_EQ(rows.size(), d.satirlar.size()) << c.what;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].Ulas, d.satirlar[i].kayitUlas) << c.what << " row " << i;
      EXPECT_EQ(rows[i].AmortismanTutari, d.satirlar[i].AmortismanTutari) << c.what << " row " << i;
      EXPECT_EQ(rows[i].ModifiedDate, d.satirlar[i].ModifiedDate) << c.what << " row " << i;
    }
    // Saving an empty ledger deletes every row. Without this, the next savedLedger would append to
    // the rows left over from this case.
    CalismaDefteri bos;  // the next case starts from the engine's five rows again
    bos.ulasKart = kart_.Ulas;
    ASSERT_TRUE(DefterKaydet(*db_, bos));
  }
}

// The second save of the same ledger adds no rows. This shows the first save wrote the new
// identities back into the rows' kayitUlas.
TEST_F(LedgerStore, AppendedRowsGetTheirIdentitySoASecondSaveDoesNotDuplicate) {
  auto d = savedLedger();
  ASSERT_TRUE(DefterKaydet(*db_, d));
  EXPECT_EQ(stored().size(), 5u);
}

// An empty ledger deletes the stored rows and resets the summary: a null last date and zero
// accumulated depreciation.
TEST_F(LedgerStore, EmptyLedgerClearsRowsAndSummary) {
  savedLedger();
  CalismaDefteri d;
  d.ulasKart = kart_.Ulas;
  ASSERT_TRUE(DefterKaydet(*db_, d));
  EXPECT_TRUE(stored().empty());
  const auto card = db::KartRepository(*db_).find(kart_.Ulas);
  EXPECT_TRUE(card->SonIslemTarihi.isNull());
  EXPECT_DOUBLE_EQ(card->BirikmisAmortisman, 0);
}

// No card 999 exists, yet the save still succeeds and stores the row.
TEST_F(LedgerStore, MissingCardStillGetsItsRows) {
  CalismaDefteri d;
  d.ulasKart = 999;
  d.satirlar.push_back(DefterSatiri{});
  d.satirlar[0].Tarih = yearEnd(2004);
  ASSERT_TRUE(DefterKaydet(*db_, d));
  EXPECT_EQ(db::KartRepository(*db_).ledgerOf(999).size(), 1u);
}

// Every INSERT is made to fail, after the same save has already deleted the first row. The deleted
// row must return, the appended row's kayitUlas must stay 0 and the card must keep 2008, so
// nothing of the save remains.
TEST_F(LedgerStore, AFailedSaveChangesNothing) {
  savedLedger();
  CalismaDefteri d;
  ASSERT_TRUE(DefterYukle(*db_, kart_.Ulas, d));
  d.satirlar.erase(d.satirlar.begin());
  d.satirlar.push_back(d.satirlar.back());
  d.satirlar.back().kayitUlas = 0;
  d.satirlar.back().Tarih = yearEnd(2009);
  db::Database::setWriteFaultHook(
      [](std::string_view sql) { return sql.find("INSERT INTO") != std::string_view::npos; });
  const Status s = DefterKaydet(*db_, d);
  db::Database::setWriteFaultHook(nullptr);
  EXPECT_FALSE(s);
  EXPECT_NE(s.message().find("saklanamadı"), std::string::npos);
  EXPECT_EQ(stored().size(), 5u);
  EXPECT_EQ(d.satirlar.back().kayitUlas, 0);
  EXPECT_EQ(db::KartRepository(*db_).find(kart_.Ulas)->SonIslemTarihi, yearEnd(2008));
}

// mine was loaded before theirs removed a row, so mine's save is refused with kDefterDegisti. The
// stored ledger keeps four rows and 2000 in its first row.
TEST_F(LedgerStore, SaveIsRefusedWhenTheStoredLedgerChangedSinceItWasLoaded) {
  savedLedger();
  CalismaDefteri mine;
  ASSERT_TRUE(DefterYukle(*db_, kart_.Ulas, mine));
  CalismaDefteri theirs;  // a second screen, or the bulk run, saves first
  ASSERT_TRUE(DefterYukle(*db_, kart_.Ulas, theirs));
  theirs.satirlar.pop_back();
  ASSERT_TRUE(DefterKaydet(*db_, theirs));
  mine.satirlar[0].AmortismanTutari = 1;
  const Status s = DefterKaydet(*db_, mine);
  EXPECT_FALSE(s);
  EXPECT_EQ(s.message(), kDefterDegisti);
  EXPECT_EQ(stored().size(), 4u);
  EXPECT_DOUBLE_EQ(stored()[0].AmortismanTutari, 2000);
  // The screen that saved last may save again; a voucher mark set meanwhile is no change.
  markVoucher(yearEnd(2004), "F1");
  theirs.satirlar[0].AmortismanTutari = 1500;
  EXPECT_TRUE(DefterKaydet(*db_, theirs));
}
