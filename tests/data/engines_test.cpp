// The storage layer on both engines: every case runs on SQLite and, with a test server
// (tests/pg/cluster.sh), on PostgreSQL.
#include <gtest/gtest.h>

#include "data/catalogue.h"
#include "data/data_root.h"
#include "data/database.h"
#include "data/integrity_check.h"
#include "data/postgres_sql.h"
#include "data/rows.h"
#include "fixtures/engine_folder.h"
#include "common/prompter.h"

using namespace orv;
using namespace orv::db;

namespace {

// Each case runs once per Engine. Every test calls ORV_SKIP_WITHOUT_ENGINE first, so PostgreSQL
// cases are skipped when no test server is configured.
class Engines : public ::testing::TestWithParam<Engine> {
 protected:
  test::EngineFolder folder{GetParam()};
};

// This joins column 0 of every remaining row with commas, and gives an empty string when there are
// no rows. The rvalue overload lets a statement returned by prepare() be passed directly.
std::string joined(Statement& st) {
  std::string out;
  while (st.step()) out += (out.empty() ? "" : ",") + st.getText(0);
  return out;
}
std::string joined(Statement&& st) { return joined(st); }

TEST_P(Engines, EmptyTextAndZeroDateAreStoredAsNull) {
  ORV_SKIP_WITHOUT_ENGINE(folder);
  auto db = folder.open();
  db->exec("CREATE TABLE t (a TEXT, d DATE, n INTEGER, x REAL)");
  // Besides the NULLs, the integer and the real must keep their kinds. 0.1 is compared with
  // EXPECT_EQ, so it must come back bit for bit.
  db->prepare("INSERT INTO t VALUES (?1, ?2, ?3, ?4)").bind(1, std::string()).bind(2, Date()).bind(3, 7).bind(4, 0.1).run();
  auto st = db->prepare("SELECT a, d, n, x FROM t WHERE a IS NULL AND d IS NULL");
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.columnKind(0), Statement::Kind::Null);
  EXPECT_TRUE(st.getDate(1).isNull());
  EXPECT_EQ(st.getInt(2), 7);
  EXPECT_EQ(st.columnKind(2), Statement::Kind::Integer);
  EXPECT_EQ(st.getDouble(3), 0.1);   // a double comes back exactly
  EXPECT_EQ(st.columnKind(3), Statement::Kind::Real);
}

// Three outcomes are checked: the first block rolls back its 1, the uncommitted inner Transaction
// undoes only its own 3, and the outer commit keeps 2.
TEST_P(Engines, TransactionRollsBackUnlessCommittedAndInnerOneIsASavepoint) {
  ORV_SKIP_WITHOUT_ENGINE(folder);
  auto db = folder.open();
  db->exec("CREATE TABLE t (a INTEGER)");
  {
    Transaction tx(*db);
    db->exec("INSERT INTO t VALUES (1)");
  }
  {
    Transaction tx(*db);
    db->exec("INSERT INTO t VALUES (2)");
    {
      Transaction inner(*db);
      db->exec("INSERT INTO t VALUES (3)");
    }
    tx.commit();
  }
  EXPECT_EQ(joined(db->prepare("SELECT a FROM t ORDER BY a")), "2");
}

// The second insert of 1 breaks UNIQUE inside the transaction. committed becomes true only if
// commit() returns, and the final check ties the rows that remain to whether success was reported.
TEST_P(Engines, CommitAfterACaughtFailureNeverReportsSuccessForLostRows) {
  ORV_SKIP_WITHOUT_ENGINE(folder);
  auto db = folder.open();
  db->exec("CREATE TABLE t (a INTEGER UNIQUE)");
  db->exec("INSERT INTO t VALUES (1)");
  bool committed = false;
  try {
    Transaction tx(*db);
    db->exec("INSERT INTO t VALUES (2)");
    EXPECT_THROW(db->exec("INSERT INTO t VALUES (1)"), DbError);
    tx.commit();
    committed = true;
  } catch (const DbError&) {
  }
  // SQLite keeps the transaction after a failed statement; PostgreSQL loses it and must say so.
  EXPECT_EQ(joined(db->prepare("SELECT a FROM t ORDER BY a")), committed ? "1,2" : "1");
}

TEST_P(Engines, TurkishOrderAndUpperCase) {
  ORV_SKIP_WITHOUT_ENGINE(folder);
  auto db = folder.open();
  db->exec("CREATE TABLE t (a TEXT COLLATE TR)");
  for (const char* w : {"Zeki", "Çağrı", "Ilgaz", "İnci", "Ceren", "Şule", "Sema", "Ömer", "Oya"})
    db->prepare("INSERT INTO t VALUES (?)").bind(1, w).run();
  EXPECT_EQ(joined(db->prepare("SELECT a FROM t ORDER BY a")), "Ceren,Çağrı,Ilgaz,İnci,Oya,Ömer,Sema,Şule,Zeki");
  EXPECT_EQ(joined(db->prepare("SELECT TR_UPPER(?1)").bind(1, "ılık iğde")), "ILIK İĞDE");
}

// Trace: the first insert gets some id, the explicit Ulas 10 moves numbering past it, so the next
// insert gets 11. After 11 is deleted, the following insert gets 12, not 11 again.
TEST_P(Engines, CatalogueTablesNumberRowsAndNeverReuseIds) {
  ORV_SKIP_WITHOUT_ENGINE(folder);
  auto db = folder.open();
  createTables(*db, FolderKind::Parameter);
  const TableDef& kodTop = table("KodTop");
  auto first = insertRow(*db, kodTop, Row{{"Kodu", std::string("001")}});
  ASSERT_TRUE(first.isOk()) << first.message();
  // An id written explicitly (a copied row) keeps the numbering ahead of it.
  ASSERT_TRUE(insertRow(*db, kodTop, Row{{"Ulas", 10LL}, {"Kodu", std::string("002")}}).isOk());
  auto next = insertRow(*db, kodTop, Row{{"Kodu", std::string("003")}});
  ASSERT_TRUE(next.isOk()) << next.message();
  EXPECT_EQ(*next, 11);
  ASSERT_EQ(*deleteRows(*db, kodTop, Row{{"Ulas", *next}}), 1);
  EXPECT_EQ(*insertRow(*db, kodTop, Row{{"Kodu", std::string("004")}}), 12);
  // The condition uses "kodu" in lowercase, and the row is still found and read back under the
  // catalogue's "Ulas".
  auto found = locate(*db, kodTop, Row{{"kodu", std::string("002")}});
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->getInt("Ulas"), 10);   // the catalogue's spelling of the field
}

// Lookups ignore case, the implicit rowid is never reported as a column, and indexIsUnique returns
// nullopt for an index that does not exist.
TEST_P(Engines, TableAndColumnNamesAreFoundWithoutRegardToCase) {
  ORV_SKIP_WITHOUT_ENGINE(folder);
  auto db = folder.open();
  createTables(*db, FolderKind::Root);
  EXPECT_EQ(db->tableName("firma"), "FIRMA");
  EXPECT_TRUE(db->hasColumn("FIRMA", "yerelpara"));
  EXPECT_FALSE(db->hasColumn("FIRMA", "rowid"));
  EXPECT_FALSE(db->hasTable("Kart"));
  EXPECT_EQ(db->indexIsUnique("LOCK", "LOCK_ISIRA"), std::optional<bool>(true));
  EXPECT_EQ(db->indexIsUnique("LOCK", "LOCK_YOK"), std::nullopt);
}

// Codes are inserted out of order. The nearest key at or after ("01", "B") is ("01", "B2"), and a
// range given only on Bolum from "01" to "01" covers all three cards.
TEST_P(Engines, NearestKeySearchTreatsBlankAsSmallest) {
  ORV_SKIP_WITHOUT_ENGINE(folder);
  auto db = folder.open();
  createTables(*db, FolderKind::Company);
  const TableDef& kart = table("Kart");
  for (const char* code : {"B2", "A1", "C3"})
    ASSERT_TRUE(insertRow(*db, kart, Row{{"Bolum", std::string("01")}, {"SabitKiymet", std::string(code)}}).isOk());
  auto near = findNearest(*db, kart, {"Bolum", "SabitKiymet"}, {std::string("01"), std::string("B")});
  ASSERT_TRUE(near.has_value());
  EXPECT_EQ(near->getText("SabitKiymet"), "B2");
  EXPECT_EQ(selectRange(*db, kart, {"Bolum", "SabitKiymet"}, {std::string("01")}, {std::string("01")}).size(), 3u);
}

TEST_P(Engines, AttachedFolderTakesPartInOneTransaction) {
  ORV_SKIP_WITHOUT_ENGINE(folder);
  auto root = folder.open("A");
  auto other = folder.open("B");
  other->exec("CREATE TABLE t (a INTEGER)");
  root->exec("CREATE TABLE t (a INTEGER)");
  // B is attached to root's connection as schema "b", so statements on root can write to both
  // folders.
  root->attach(folder.sub("B"), "b");
  {
    Transaction tx(*root);
    root->exec("INSERT INTO t VALUES (1)");
    root->exec("INSERT INTO b.t SELECT a + 1 FROM t");
  }
  // The transaction was not committed, so B's own connection sees neither write.
  EXPECT_EQ(joined(other->prepare("SELECT a FROM t")), "");
  {
    Transaction tx(*root);
    root->exec("INSERT INTO t VALUES (1)");
    root->exec("INSERT INTO b.t SELECT a + 1 FROM t");
    tx.commit();
  }
  // The first block was rolled back, so t holds a single 1 and b.t receives 1 + 1 = 2.
  EXPECT_EQ(joined(other->prepare("SELECT a FROM t")), "2");
}

// A local folder and a server's cannot be opened together: a clear refusal, not a file that
// cannot be opened under a server's address.
TEST_P(Engines, AFolderOfTheOtherKindIsNotAttached) {
  ORV_SKIP_WITHOUT_ENGINE(folder);
  auto db = folder.open();
  const bool server = GetParam() == Engine::PostgreSQL;
  // The other kind is always chosen: a local path when running on the server, a server address
  // when running locally.
  const std::string other = server ? "/tmp/orv-local-folder" : "postgresql://orv@127.0.0.1:1/orv/DATA";
  try {
    db->attach(other, "o");
    FAIL() << "attached " << other;
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find(server ? "sunucuda olmayan klasör" : "Sunucudaki klasör"), std::string::npos)
        << e.what();
  }
}

// A statement whose text names "?2" but not "?1" (the optional parts of a query put
// together) runs on both engines, with or without a value for the missing one.
TEST_P(Engines, AParameterNumberTheTextSkipsIsNoError) {
  ORV_SKIP_WITHOUT_ENGINE(folder);
  auto db = folder.open();
  db->exec("CREATE TABLE t (a INTEGER, b TEXT)");
  db->exec("INSERT INTO t VALUES (1, 'x'), (2, 'y')");
  // The text names only ?2, yet binding it must work, and the query must find row 2.
  auto onlySecond = db->prepare("SELECT a FROM t WHERE 1 = 1 AND b = ?2");
  onlySecond.bind(2, "y");
  EXPECT_EQ(joined(onlySecond), "2");
  // Binding numbers 1 and 2, which the text never names, must not fail. With ?3 = 2, only a = 2
  // passes.
  auto bothBound = db->prepare("SELECT a FROM t WHERE a >= ?3 AND 1 = 1");
  bothBound.bind(1, 5).bind(2, 2.5).bind(3, 2);
  EXPECT_EQ(joined(bothBound), "2");
}

TEST_P(Engines, LockSlotIsTakenOnceByTheConditionalUpdate) {
  ORV_SKIP_WITHOUT_ENGINE(folder);
  auto a = folder.open();
  createTables(*a, FolderKind::Root);
  ASSERT_TRUE(insertRow(*a, table("LOCK"), Row{{"SIRA", 1LL}, {"DURUM", 0LL}}).isOk());
  auto b = folder.open();
  // The update changes the row only while the slot is free, so changes() == 1 means this
  // connection took it. The second connection then sees DURUM = 1 and changes nothing.
  auto take = [](Database& db) {
    Transaction tx(db);
    db.prepare("UPDATE LOCK SET DURUM = 1, SAAT = ?1 WHERE SIRA = ?2 AND (DURUM = 0 OR DURUM IS NULL)")
        .bind(1, "10:00").bind(2, 1).run();
    const bool taken = db.changes() == 1;
    tx.commit();
    return taken;
  };
  EXPECT_TRUE(take(*a));
  EXPECT_FALSE(take(*b));
}

TEST_P(Engines, DataRootIsCreatedOnceAndCompaniesLiveBesideIt) {
  ORV_SKIP_WITHOUT_ENGINE(folder);
  SilentPrompter prompter;
  const std::string root = folder.sub("DATA");
  // Called without a home argument. Success here and again at the end shows the second call leaves
  // an existing root alone.
  ASSERT_TRUE(initDataRoot(root, prompter).isOk());
  EXPECT_TRUE(isDataRoot(root));
  auto params = Database::open(sharedParameterFolder(root), Database::Mode::MustExist);
  ASSERT_TRUE(params.isOk()) << params.message();
  EXPECT_EQ(countRows(**params, table("KodTop"), Row{{"Kodu", std::string("001")}}), 1);
  EXPECT_TRUE(Database::existsIn(templateFolder(root)));
  // The company folder is a sibling of DATA, on either engine.
  EXPECT_EQ(companyFolderOf(root, "FIRMA1"), folder.sub("FIRMA1"));
  ASSERT_TRUE(initDataRoot(root, prompter).isOk());   // the second time changes nothing
}

TEST_P(Engines, AFailingRootCreationLeavesNothing) {
  ORV_SKIP_WITHOUT_ENGINE(folder);
  SilentPrompter prompter;
  const std::string root = folder.sub("DATA");
  // The hook is static, so it is cleared before the ASSERTs below can return early. It fails the
  // seeding inserts for KodTop, which leaves a partly built root that must be undone.
  Database::setWriteFaultHook([](std::string_view sql) { return sql.find("KodTop") != sql.npos && sql.find("INSERT") != sql.npos; });
  const Status s = initDataRoot(root, prompter);
  Database::setWriteFaultHook(nullptr);
  ASSERT_FALSE(s.isOk());
  EXPECT_NE(s.message().find("Hiçbir şey yazılmadı"), std::string::npos);
  EXPECT_FALSE(isDataRoot(root));
  // Neither the root marker nor the template folder may survive the failure.
  EXPECT_FALSE(Database::existsIn(templateFolder(root)));
}

TEST_P(Engines, RoundOfARealToDigitsGivesTheSameNumbers) {
  ORV_SKIP_WITHOUT_ENGINE(folder);
  auto db = folder.open();
  db->exec("CREATE TABLE t (x REAL)");
  // 12345678901 / 1000000 = 12345.678901, which must round to 12345.68 on both engines, and to
  // -12345.68 when negated.
  db->prepare("INSERT INTO t (x) VALUES (?)").bind(1, 12345678901.0).run();
  auto st = db->prepare("SELECT ROUND(x / 1000000.0, 2), ROUND(-x / 1000000.0, 2), ROUND(?1, 0) FROM t");
  st.bind(1, -2.5);
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.getDouble(0), 12345.68);
  EXPECT_EQ(st.getDouble(1), -12345.68);
  EXPECT_EQ(st.getDouble(2), -3.0);  // half away from zero
}

// A freshly built root folder must pass the integrity check with no problems. The note is empty on
// SQLite and equals serverCheckNote on the server.
TEST_P(Engines, IntegrityCheckOfAFolderPasses) {
  ORV_SKIP_WITHOUT_ENGINE(folder);
  auto db = folder.open();
  createTables(*db, FolderKind::Root);
  const IntegrityReport report = checkFolderDatabase(folder.str());
  EXPECT_EQ(report.code, kCheckFine);
  EXPECT_TRUE(report.problems.empty());
  EXPECT_EQ(report.note, GetParam() == Engine::SQLite ? "" : serverCheckNote(folder.str()));
}

// The name generator puts the engine's name into each test name, so the SQLite and PostgreSQL runs
// can be told apart.
INSTANTIATE_TEST_SUITE_P(Both, Engines, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return test::engineName(info.param); });

// --- the SQL rewriting and the server's messages, without a server ----------------------------

TEST(PostgresSql, RewritesTheDifferencesOfTheDialects) {
  // The cases pin several rewrites. Unnumbered ? become $1, $2 in order, ?N becomes $N, and quoted
  // literals stay untouched. Double-quoted identifiers are lowercased. Ascending ORDER BY terms
  // and index columns get NULLS FIRST, DESC terms get NULLS LAST, explicit NULLS stay as written,
  // and subqueries are rewritten too. IS ? becomes IS NOT DISTINCT FROM, IFNULL becomes COALESCE,
  // the bare User becomes quoted lowercase, INSERT OR IGNORE becomes ON CONFLICT DO NOTHING, and
  // the column types are mapped.
  struct Case { const char* sqlite; const char* postgres; };
  const Case cases[] = {
      {"SELECT \"Ulas\" FROM Kart WHERE Adi = ? AND x = ?", "SELECT \"ulas\" FROM Kart WHERE Adi = $1 AND x = $2"},
      {"UPDATE LOCK SET SAAT = ?1 WHERE SIRA = ?2 AND SAAT <> '?1 \"X\"'", "UPDATE LOCK SET SAAT = $1 WHERE SIRA = $2 AND SAAT <> '?1 \"X\"'"},
      {"BEGIN IMMEDIATE", "BEGIN"},
      {"SELECT a FROM t ORDER BY COALESCE(a, ''), b DESC LIMIT 1", "SELECT a FROM t ORDER BY COALESCE(a, '') NULLS FIRST, b DESC NULLS LAST LIMIT 1"},
      {"SELECT a FROM t ORDER BY a FOR UPDATE", "SELECT a FROM t ORDER BY a NULLS FIRST FOR UPDATE"},
      {"SELECT (SELECT x FROM u ORDER BY x) FROM t ORDER BY a NULLS LAST", "SELECT (SELECT x FROM u ORDER BY x NULLS FIRST) FROM t ORDER BY a NULLS LAST"},
      {"CREATE UNIQUE INDEX IF NOT EXISTS \"Kart_I\" ON \"Kart\" (\"Bolum\", \"SabitKiymet\")",
       "CREATE UNIQUE INDEX IF NOT EXISTS \"kart_i\" ON \"kart\" (\"bolum\" NULLS FIRST, \"sabitkiymet\" NULLS FIRST)"},
      {"DELETE FROM t WHERE a IS ?1 AND b IS NOT ? AND c IS NULL", "DELETE FROM t WHERE a IS NOT DISTINCT FROM $1 AND b IS DISTINCT FROM $2 AND c IS NULL"},
      {"SELECT IFNULL(User, '') FROM FisTop", "SELECT COALESCE(\"user\", '') FROM FisTop"},
      {"INSERT OR IGNORE INTO t (a) VALUES (?)", "INSERT INTO t (a) VALUES ($1) ON CONFLICT DO NOTHING"},
      {"CREATE TABLE w (id INTEGER PRIMARY KEY AUTOINCREMENT, n INTEGER, x REAL, d DATE)",
       "CREATE TABLE w (id BIGSERIAL PRIMARY KEY, n BIGINT, x DOUBLE PRECISION, d TEXT)"},
      {"SELECT a FROM dem.Kart JOIN \"Dem\".x", "SELECT a FROM \"my/schema\".Kart JOIN \"my/schema\".x"},
  };
  // The schema map replaces "dem" whether it is bare or quoted as "Dem", so the match ignores
  // case.
  for (const auto& c : cases)
    EXPECT_EQ(toPostgres(c.sqlite, {{"dem", "my/schema"}}).text, c.postgres) << c.sqlite;
  // parameters is the highest number named, 3 here, and readOnly is detected even with leading
  // spaces and a lowercase select.
  EXPECT_EQ(toPostgres("SELECT ?3").parameters, 3);
  EXPECT_TRUE(toPostgres("  select 1").readOnly);
  EXPECT_FALSE(toPostgres("DELETE FROM t").readOnly);
}

TEST(PostgresServer, UnreachableServerIsNamedInTurkish) {
  // Port 1 gives an address that cannot be reached, and the message must name host, port and
  // database.
  auto r = Database::open("postgresql://orv@127.0.0.1:1/yok");
  ASSERT_FALSE(r.isOk());
  EXPECT_NE(r.message().find("Veritabanı sunucusuna ulaşılamıyor: 127.0.0.1:1/yok"), std::string::npos) << r.message();
}

TEST(PostgresServer, MissingDatabaseIsNamed) {
  // An empty address means no test server, so the test is skipped. Otherwise the last path part is
  // replaced by a database name that does not exist.
  const std::string server = test::testServerAddress();
  if (server.empty()) GTEST_SKIP() << "ORV_TEST_PG_URI yok";
  const std::string missing = server.substr(0, server.rfind('/')) + "/orv_olmayan_veritabani";
  auto r = Database::open(missing);
  ASSERT_FALSE(r.isOk());
  EXPECT_NE(r.message().find("bu veritabanı yok"), std::string::npos) << r.message();
  EXPECT_NE(r.message().find("orv_olmayan_veritabani"), std::string::npos);
}

TEST(PostgresServer, AddressWithoutFolderIsTheRootDATA) {
  // A server address with no folder path means the root is DATA, so the template goes under
  // DATA/ORNEK and companies sit beside DATA.
  EXPECT_EQ(templateFolder("postgresql://u@h:5/db"), "postgresql://u@h:5/db/DATA/ORNEK");
  EXPECT_EQ(companyFolderOf("postgresql://u@h:5/db", "F1"), "postgresql://u@h:5/db/F1");
  EXPECT_EQ(companyFolderOf("postgresql://h/db/x/DATA", "F1"), "postgresql://h/db/x/F1");
}

}  // namespace

namespace {

// A second connection ends the first one's server process in the middle of a transaction. The next
// statement must fail with a lost-connection message saying the work was rolled back, and passes()
// must be true.
TEST(PostgresServer, LostConnectionRollsBackAndTheNextWorkConnectsAgain) {
  test::EngineFolder folder(Engine::PostgreSQL);
  ORV_SKIP_WITHOUT_ENGINE(folder);
  auto db = folder.open();
  auto admin = folder.open();
  db->exec("CREATE TABLE t (a INTEGER)");
  // The server process id is read before the transaction starts, so the admin connection knows
  // which process to end.
  auto pid = db->prepare("SELECT pg_backend_pid()");
  ASSERT_TRUE(pid.step());
  try {
    Transaction tx(*db);
    db->exec("INSERT INTO t VALUES (1)");
    admin->prepare("SELECT pg_terminate_backend(?1)").bind(1, pid.getInt(0)).run();
    db->exec("INSERT INTO t VALUES (2)");
    tx.commit();
    FAIL() << "the lost connection went unnoticed";
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("Veritabanı sunucusuyla bağlantı kesildi"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("geri alındı"), std::string::npos);
    EXPECT_TRUE(e.passes());
  }
  // db must connect again for the next work. Only 3 remains, because 1 and 2 went with the lost
  // transaction.
  db->exec("INSERT INTO t VALUES (3)");
  EXPECT_EQ(joined(db->prepare("SELECT a FROM t")), "3");
}

}  // namespace
