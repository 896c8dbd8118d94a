// Every look-up of the card repository, the card import and the ledger batch is answered from an
// index on both engines: over a few thousand analysed cards and ledger rows, no plan reads the
// whole of Kart or KartAmortisman, which have an index for each column these look-ups compare.
// A server answers SQLite's null-safe "x IS ?" (IS NOT DISTINCT FROM) only by reading the
// whole table, which made an import check each row's code against every card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "data/catalogue.h"
#include "data/database.h"
#include "data/kart_repository.h"
#include "depreciation/ledger_batch.h"
#include "fixtures/engine_folder.h"

using namespace orv;
using namespace orv::db;

namespace {

constexpr long long kCards = 3000;
constexpr int kLedgerRowsPerCard = 3;

using Param = std::variant<long long, std::string>;

// A look-up as the program runs it: its SQL and the values bound to it by parameter number
// (the others stay NULL: they are written values, not searched ones).
struct Lookup {
  std::string name;
  std::string sql;
  std::map<int, Param> params;
  bool sqlite = true;   // FOR UPDATE is the server's alone
};

// The import's check of a batch: half of the codes are the table's.
Lookup codesTakenOfABatch() {
  const size_t n = KartRepository::kCodesPerStatement;
  Lookup l{"codesTaken (the import's check of a batch)", kart_sql::codesTaken(n), {}};
  for (size_t i = 0; i < n; ++i) {
    const long long card = i % 2 ? 1000 + static_cast<long long>(i) : kCards + static_cast<long long>(i);
    l.params[static_cast<int>(2 * i + 1)] = "B" + std::to_string(card % 10);
    l.params[static_cast<int>(2 * i + 2)] = std::to_string(100000 + card);
  }
  return l;
}

std::vector<Lookup> lookups() {
  const int cardUlas = static_cast<int>(kartFields().size());
  const int ledgerUlas = static_cast<int>(ledgerFields().size()) - 3;  // after the engine's 15 columns
  return {
      {"find", kart_sql::find(), {{1, 1500LL}}},
      {"findByCode", kart_sql::findByCode("B3", "101503"), {{1, "B3"}, {2, "101503"}}},
      {"findByCode, blank department", kart_sql::findByCode("", "900001"), {{1, "900001"}}},
      {"findByCode, blank code", kart_sql::findByCode("B1", ""), {{1, "B1"}}},
      {"findByCode, both blank", kart_sql::findByCode("", ""), {}},
      {"hasCode (the import's check)", kart_sql::hasCode("B3", "101503"), {{1, "B3"}, {2, "101503"}}},
      {"hasCode, blank department", kart_sql::hasCode("", "900001"), {{1, "900001"}}},
      {"idsByCode (one card's ledger export)", kart_sql::idsByCode("B3", "101503"), {{1, "B3"}, {2, "101503"}}},
      {"idsByCode, blank code", kart_sql::idsByCode("B1", ""), {{1, "B1"}}},
      {"update", kart_sql::update(), {{cardUlas, 1500LL}}},
      {"updateSummary", kart_sql::updateSummary(), {{8, 1500LL}}},
      {"lockCards", kart_sql::lockCards(), {{1, 1001LL}, {2, 1064LL}}, false},
      {"nextSlice", kart_sql::nextSlice(), {{1, 1000LL}, {2, 500LL}}},
      {"ledgerOf", kart_sql::ledgerOf(), {{1, 1500LL}}},
      {"ledgerIdsOf", kart_sql::ledgerIdsOf(), {{1, 1500LL}}},
      {"ledgersOf", kart_sql::ledgersOf(), {{1, 1001LL}, {2, 1064LL}}},
      {"updateLedgerRow", kart_sql::updateLedgerRow(), {{ledgerUlas, 4500LL}, {ledgerUlas + 1, 1500LL}}},
      {"deleteLedgerRow", kart_sql::deleteLedgerRow(), {{1, 4500LL}}},
      {"ledger export rows", depreciation::kLedgerExportRowsSql, {{1, 1500LL}}},
      codesTakenOfABatch(),
  };
}

void bindParams(Statement& st, const std::map<int, Param>& params) {
  for (const auto& [n, v] : params) std::visit([&](const auto& value) { st.bind(n, value); }, v);
}

std::string lines(const std::vector<std::string>& plan) {
  std::string s;
  for (const auto& line : plan) s += "\n  " + line;
  return s;
}

class LookupPlans : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(folder_);
    db_ = folder_.open();
    createTables(*db_, FolderKind::Company);
    fill();
  }

  // Cards in ten departments, a few with a blank department or code, and their ledger rows;
  // then the statistics a register in use has.
  void fill() {
    Transaction tx(*db_);
    RowAppender cards(*db_, "Kart", {"Bolum", "SabitKiymet", "Adi"});
    for (long long i = 1; i <= kCards; ++i) {
      const bool blankBolum = i % 500 == 0, blankCode = i % 700 == 0;
      cards.row()
          .bind(1, blankBolum ? std::string() : "B" + std::to_string(i % 10))
          .bind(2, blankCode ? std::string() : std::to_string((blankBolum ? 900000 : 100000) + i))
          .bind(3, "Demirbaş " + std::to_string(i));
      cards.append();
    }
    cards.finish();
    RowAppender ledger(*db_, "KartAmortisman", {"UlasKart", "Tarih", "KasaDegeri"});
    for (long long i = 1; i <= kCards; ++i)
      for (int year = 0; year < kLedgerRowsPerCard; ++year) {
        ledger.row().bind(1, i).bind(2, Date::fromYMD(2020 + year, 12, 31)).bind(3, 1000.0 * year);
        ledger.append();
      }
    ledger.finish();
    tx.commit();
    db_->exec("ANALYZE \"Kart\"");
    db_->exec("ANALYZE \"KartAmortisman\"");
  }

  // The plan with the values bound, as the program's statement is planned when it runs.
  std::vector<std::string> plan(const Lookup& l) {
    const bool sqlite = GetParam() == Engine::SQLite;
    auto st = db_->prepare((sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + l.sql);
    bindParams(st, l.params);
    std::vector<std::string> out;
    while (st.step()) out.push_back(st.getText(sqlite ? 3 : 0));
    return out;
  }

  // The server's plan for the statement prepared once and run many times, whatever the values
  // (the plan it settles on after a few runs of a prepared statement).
  std::vector<std::string> genericPlan(const Lookup& l) {
    const std::string name = "orv_plan_check" + std::to_string(++prepared_);
    db_->exec("PREPARE " + name + " AS " + l.sql);
    db_->exec("SET plan_cache_mode = force_generic_plan");
    std::string nulls;
    for (int i = 0; i < highestParameter(l.sql); ++i) nulls += i ? ", NULL" : "(NULL";
    auto st = db_->prepare("EXPLAIN EXECUTE " + name + nulls + (nulls.empty() ? "" : ")"));
    std::vector<std::string> out;
    while (st.step()) out.push_back(st.getText(0));
    db_->exec("RESET plan_cache_mode");
    db_->exec("DEALLOCATE " + name);
    return out;
  }

  static int highestParameter(const std::string& sql) {
    int highest = 0;
    for (size_t at = sql.find('?'); at != std::string::npos; at = sql.find('?', at + 1))
      highest = std::max(highest, std::atoi(sql.c_str() + at + 1));
    return highest;
  }

  int prepared_ = 0;

  test::EngineFolder folder_{GetParam()};
  std::unique_ptr<Database> db_;
};

// SQLite names a whole-table read "SCAN t" (also "SCAN t USING ... INDEX", every row of an
// index); a look-up is "SEARCH t USING ...". A list of values in the statement is scanned too
// ("SCAN 256 CONSTANT ROWS", "SCAN v" of its "CO-ROUTINE v"): that is no table.
bool sqliteReadsWholeTable(const std::vector<std::string>& plan) {
  std::set<std::string> subqueries;
  for (const auto& line : plan)
    for (const char* kind : {"CO-ROUTINE ", "MATERIALIZE "})
      if (line.rfind(kind, 0) == 0) subqueries.insert(line.substr(std::string(kind).size()));
  for (const auto& line : plan) {
    if (line.rfind("SCAN ", 0) != 0) continue;
    const std::string what = line.substr(5, line.find(' ', 5) - 5);
    if (!subqueries.count(what) && line.find("CONSTANT ROWS") == std::string::npos) return true;
  }
  return false;
}

bool serverReadsWholeTable(const std::vector<std::string>& plan) {
  for (const auto& line : plan)
    if (line.find("Seq Scan") != std::string::npos) return true;
  return false;
}

bool usesIndex(const std::vector<std::string>& plan) {
  for (const auto& line : plan)
    if (line.find("Index") != std::string::npos || line.find("INDEX") != std::string::npos ||
        line.find("PRIMARY KEY") != std::string::npos)
      return true;
  return false;
}

}  // namespace

TEST_P(LookupPlans, EveryLookupIsAnsweredFromAnIndex) {
  for (const auto& l : lookups()) {
    if (GetParam() == Engine::SQLite && !l.sqlite) continue;
    SCOPED_TRACE(l.name);
    const auto p = plan(l);
    if (GetParam() == Engine::SQLite) {
      EXPECT_FALSE(sqliteReadsWholeTable(p)) << l.sql << lines(p);
    } else {
      EXPECT_FALSE(serverReadsWholeTable(p)) << l.sql << lines(p);
      const auto generic = genericPlan(l);
      EXPECT_FALSE(serverReadsWholeTable(generic)) << "generic plan of " << l.sql << lines(generic);
      EXPECT_TRUE(usesIndex(generic)) << l.sql << lines(generic);
    }
    EXPECT_TRUE(usesIndex(p)) << l.sql << lines(p);
  }
}

// The check itself: the null-safe comparison a server cannot answer from the index is caught.
TEST_P(LookupPlans, AWholeTableReadIsCaught) {
  const Lookup nullSafe{"null-safe", "SELECT 1 FROM \"Kart\" WHERE \"Bolum\" IS ?1 AND \"SabitKiymet\" IS ?2 LIMIT 1",
                        {{1, "B3"}, {2, "101503"}}};
  const Lookup coalesced{"coalesced", "SELECT 1 FROM \"Kart\" WHERE COALESCE(\"Bolum\", '') = ?1 LIMIT 1", {{1, "B3"}}};
  if (GetParam() == Engine::SQLite) {
    EXPECT_TRUE(sqliteReadsWholeTable(plan(coalesced))) << lines(plan(coalesced));
  } else {
    EXPECT_TRUE(serverReadsWholeTable(plan(nullSafe))) << lines(plan(nullSafe));
    EXPECT_TRUE(serverReadsWholeTable(genericPlan(nullSafe))) << lines(genericPlan(nullSafe));
  }
}

INSTANTIATE_TEST_SUITE_P(Both, LookupPlans, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return test::engineName(info.param); });
