// Rows appended in one stream (RowAppender, LedgerRowStream) and statements sent without
// waiting for their answers (Statement::send), on both engines.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "data/catalogue.h"
#include "data/database.h"
#include "data/kart_repository.h"
#include "fixtures/engine_folder.h"

using namespace orv;
using namespace orv::db;

namespace {

class Appending : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(folder_);
    db_ = folder_.open();
    createTables(*db_, FolderKind::Company);
  }

  long long count(const char* table) {
    auto st = db_->prepare(std::string("SELECT COUNT(*) FROM ") + quoteIdent(table));
    st.step();
    return st.getInt(0);
  }

  // One RowAppender for all codes; each row() binds the four listed columns by position, append
  // adds it to the stream, and finish ends the stream.
  void appendCards(std::initializer_list<const char*> codes) {
    RowAppender rows(*db_, "Kart", {"Bolum", "SabitKiymet", "Degerlendirilir", "Amortisman_Donemi"});
    for (const char* code : codes) {
      rows.row().bind(1, "01").bind(2, code).bind(3, true).bind(4, 2);
      rows.append();
    }
    rows.finish();
  }

  test::EngineFolder folder_{GetParam()};
  std::unique_ptr<Database> db_;
};

// Compares bit patterns, so results such as 0.1 + 0.2 and denorm_min must come back exactly, not
// just compare equal.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST_P(Appending, ValuesComeBackExactlyAndRowsAreNumberedInTheirOrder) {
  KartRepository repo(*db_);
  LedgerRow plain;
  plain.UlasKart = 1;
  plain.Tarih = Date::fromYMD(2019, 12, 31);
  // Ulas of an ordinary insert; the appended rows must be numbered after it.
  const long long before = repo.insertLedgerRow(plain);
  struct Case {
    long long kart;
    Date tarih;
    double value;
    std::string fis;
    long long by;
  };
  // Edge values: blank text and a default Date must come back NULL, plus extreme doubles, 2^53+1,
  // the lowest long long, and text with a tab, a backslash-N and SQL punctuation.
  const Case cases[] = {
      {7, Date::fromYMD(2020, 1, 31), 0.1 + 0.2, "", 0},                  // blank text: NULL
      {7, Date(), -1234567.891, "FİŞ-ığüşöç\t\\N", -5},                    // zero date: NULL
      {8, Date::fromYMD(2020, 2, 29), std::numeric_limits<double>::denorm_min(), "x", 9007199254740993LL},
      {8, Date::fromYMD(1900, 1, 1), -std::numeric_limits<double>::max(), "'; --", std::numeric_limits<long long>::min()},
  };
  {
    Transaction tx(*db_);
    LedgerRowStream rows(*db_);
    for (const auto& c : cases) {
      LedgerRow r;
      r.UlasKart = c.kart;
      r.Tarih = c.tarih;
      r.IlkDeger = c.value;
      r.MuhFisNo = c.fis;
      r.CreateBy = c.by;
      rows.append(r);
    }
    rows.finish();
    tx.commit();
  }
  auto st = db_->prepare(
      "SELECT Ulas, UlasKart, Tarih, IlkDeger, MuhFisNo, CreateBy, MuhFisTarih FROM KartAmortisman"
      " WHERE Ulas > ?1 ORDER BY Ulas");
  st.bind(1, before);
  long long expected = before;
  for (const auto& c : cases) {
    ASSERT_TRUE(st.step());
    // Ulas grows by one for each appended row, in append order.
    EXPECT_EQ(st.getInt(0), ++expected);
    EXPECT_EQ(st.getInt(1), c.kart);
    EXPECT_EQ(st.getDate(2), c.tarih);
    EXPECT_EQ(st.isNull(2), c.tarih.isNull());
    EXPECT_TRUE(sameBits(st.getDouble(3), c.value)) << st.getText(3);
    EXPECT_EQ(st.getText(4), c.fis);
    EXPECT_EQ(st.isNull(4), c.fis.empty());
    EXPECT_EQ(st.getInt(5), c.by);
    // MuhFisTarih is never set, so it stays NULL.
    EXPECT_TRUE(st.isNull(6));
  }
  EXPECT_FALSE(st.step());
  // The numbering of ordinary inserts goes on after the appended rows.
  EXPECT_EQ(repo.insertLedgerRow(plain), expected + 1);
}

// The third code repeats 01/100, so the whole stream and its transaction roll back to the one
// earlier card, and a new stream on the same connection still works.
TEST_P(Appending, ARefusedRowRollsTheWholeStreamBackAndTheDatabaseGoesOn) {
  appendCards({"100"});
  EXPECT_THROW(
      {
        Transaction tx(*db_);
        appendCards({"101", "102", "100", "103"});   // the code 01/100 is taken
        tx.commit();
      },
      DbError);
  EXPECT_EQ(count("Kart"), 1);
  {
    Transaction tx(*db_);
    appendCards({"101"});
    tx.commit();
  }
  const auto k = KartRepository(*db_).findByCode("01", "101");
  ASSERT_TRUE(k);
  EXPECT_TRUE(k->Degerlendirilir);
  EXPECT_EQ(k->Amortisman_Donemi, 2);
}

// The stream is dropped without finish and the transaction without commit, so no row remains, and
// an ordinary insert afterwards still succeeds.
TEST_P(Appending, AnUnfinishedStreamLeavesNothing) {
  {
    Transaction tx(*db_);
    LedgerRowStream rows(*db_);
    LedgerRow r;
    r.UlasKart = 3;
    rows.append(r);
    rows.append(r);
  }
  EXPECT_EQ(count("KartAmortisman"), 0);
  LedgerRow r;
  r.UlasKart = 4;
  EXPECT_GT(KartRepository(*db_).insertLedgerRow(r), 0);
  EXPECT_EQ(count("KartAmortisman"), 1);
}

// send does not wait, but the read inside the transaction sees all three rows. The duplicate 1
// surfaces as DbError by commit, so 4 and 5 are rolled back too.
TEST_P(Appending, SentStatementsAreSeenByTheNextReadAndAFailureStopsTheCommit) {
  db_->exec("CREATE TABLE t (a INTEGER UNIQUE)");
  auto insert = db_->prepare("INSERT INTO t (a) VALUES (?1)");
  auto values = [&] {
    std::string out;
    auto st = db_->prepare("SELECT a FROM t ORDER BY a");
    while (st.step()) out += (out.empty() ? "" : ",") + st.getText(0);
    return out;
  };
  {
    Transaction tx(*db_);
    for (int a : {3, 1, 2}) insert.bind(1, a).send();
    EXPECT_EQ(values(), "1,2,3");
    tx.commit();
  }
  EXPECT_THROW(
      {
        Transaction tx(*db_);
        for (int a : {4, 1, 5}) insert.bind(1, a).send();
        tx.commit();
      },
      DbError);
  EXPECT_EQ(values(), "1,2,3");
}

INSTANTIATE_TEST_SUITE_P(Both, Appending, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return test::engineName(info.param); });
