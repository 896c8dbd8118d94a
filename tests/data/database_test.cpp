/*
 * Tests for the Database wrapper over SQLite and for one catalogue check. The areas covered are:
 * open errors, storing an empty text or a default Date as NULL, a Transaction rolling back unless
 * committed, the static write-fault hook, Turkish ordering and TR_UPPER, field widths counted in
 * characters, and mapping engine result codes to Turkish messages with a cause and a passes()
 * flag. Each database test opens its own database in a fresh TempDir.
 */
#include "data/database.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "data/catalogue.h"
#include "fixtures/temp_dir.h"

using namespace orv;
using namespace orv::db;

namespace {

// The open uses the default mode, which the tests rely on to succeed in an empty temporary folder.
std::unique_ptr<Database> openIn(const test::TempDir& dir) {
  auto r = Database::open(dir.str());
  EXPECT_TRUE(r.isOk()) << r.message();
  return std::move(r).value();
}

}  // namespace

TEST(Database, OpeningAMissingFolderFailsWithTurkishMessage) {
  auto r = Database::open("/nonexistent/orv/folder");
  ASSERT_FALSE(r.isOk());
  EXPECT_NE(r.message().find("Veri klasörü bulunamadı"), std::string::npos);
}

TEST(Database, EmptyTextAndZeroDateAreStoredAsNull) {
  test::TempDir dir;
  auto db = openIn(dir);
  db->exec("CREATE TABLE t (a TEXT, d DATE)");
  // bind returns the statement, so the binds chain. Both an empty std::string and a default Date
  // must land as NULL.
  db->prepare("INSERT INTO t VALUES (?1, ?2)").bind(1, std::string()).bind(2, Date()).run();
  auto st = db->prepare("SELECT a IS NULL, d IS NULL, a, d FROM t");
  ASSERT_TRUE(st.step());
  EXPECT_TRUE(st.getBool(0));
  EXPECT_TRUE(st.getBool(1));
  // Reading a NULL text column gives an empty string, and a NULL date reads back as a null Date.
  EXPECT_EQ(st.getText(2), "");
  EXPECT_TRUE(st.getDate(3).isNull());
}

TEST(Database, TransactionRollsBackUnlessCommitted) {
  test::TempDir dir;
  auto db = openIn(dir);
  db->exec("CREATE TABLE t (a INTEGER)");
  {
    // This Transaction is destroyed without commit(), so its insert of 1 is rolled back. Only the
    // committed 2 is left for group_concat.
    Transaction tx(*db);
    db->exec("INSERT INTO t VALUES (1)");
  }
  {
    Transaction tx(*db);
    db->exec("INSERT INTO t VALUES (2)");
    tx.commit();
  }
  auto st = db->prepare("SELECT group_concat(a) FROM t");
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.getText(0), "2");
}

TEST(Database, WriteFaultHookMakesWritesFail) {
  test::TempDir dir;
  auto db = openIn(dir);
  db->exec("CREATE TABLE t (a INTEGER)");
  // The hook applies process-wide and returns true for SQL that must fail. Any INSERT then throws
  // DbError, and clearing the hook lets the same statement run.
  Database::setWriteFaultHook([](std::string_view sql) { return sql.find("INSERT") != sql.npos; });
  EXPECT_THROW(db->prepare("INSERT INTO t VALUES (1)").run(), DbError);
  Database::setWriteFaultHook(nullptr);
  EXPECT_NO_THROW(db->prepare("INSERT INTO t VALUES (1)").run());
}

TEST(Database, TurkishCollationOrdersDottedAndUndottedI) {
  test::TempDir dir;
  auto db = openIn(dir);
  db->exec("CREATE TABLE t (a TEXT COLLATE TR)");
  for (const char* w : {"Zeki", "Çağrı", "Ilgaz", "İnci", "Ceren", "Şule", "Sema", "Ömer", "Oya"})
    db->prepare("INSERT INTO t VALUES (?1)").bind(1, w).run();
  auto st = db->prepare("SELECT group_concat(a, ',') FROM (SELECT a FROM t ORDER BY a)");
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.getText(0), "Ceren,Çağrı,Ilgaz,İnci,Oya,Ömer,Sema,Şule,Zeki");
}

TEST(Database, TrUpperFollowsTurkishRules) {
  test::TempDir dir;
  auto db = openIn(dir);
  auto st = db->prepare("SELECT TR_UPPER('ılık iğne şöğüç')");
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.getText(0), "ILIK İĞNE ŞÖĞÜÇ");
}

TEST(Catalogue, WidthIsCheckedInCharactersNotBytes) {
  // The table is found by the name with ".DB" on the end, and the error message names it without
  // that ending.
  const TableDef* firma = findTable("FIRMA.DB");
  ASSERT_NE(firma, nullptr);
  EXPECT_TRUE(checkWidth(*firma, "Adi", "ŞİŞLİĞÜÇÖ").isOk() == false);  // 10 letters
  EXPECT_TRUE(checkWidth(*firma, "Adi", "ŞİŞLİĞÜÇ").isOk());            // 8 letters, 16 bytes
  // A lowercase field name is still accepted, and the message uses the catalogue's spelling "Adi"
  // along with the width limit of 8.
  const Status s = checkWidth(*firma, "adi", "123456789");
  ASSERT_FALSE(s.isOk());
  EXPECT_EQ(s.message(), "FIRMA tablosunun Adi alanı en çok 8 karakter alabilir (girilen: 9 karakter).");
}

TEST(Database, EngineErrorsReachUsersAsTurkishCausesNamingTheFile) {
  struct Case {
    int code;
    const char* start;
    DbError::Cause cause;
  };
  // Extended result codes keep the primary code in the low byte. For example, 8 | (4 << 8) = 1032
  // must still map to NotWritable, and 10 | (3 << 8) = 778 to DiskIo.
  const Case cases[] = {
      {5 /*BUSY*/, "Veritabanı dosyası başka bir program tarafından kullanılıyor", DbError::Cause::Busy},
      {8 /*READONLY*/, "Veritabanı dosyasına yazılamıyor", DbError::Cause::NotWritable},
      {8 | (4 << 8) /*READONLY_DBMOVED*/, "Veritabanı dosyasına yazılamıyor", DbError::Cause::NotWritable},
      {14 /*CANTOPEN*/, "Veritabanı dosyası ya da yanındaki", DbError::Cause::NotWritable},
      {13 /*FULL*/, "Disk dolu", DbError::Cause::DiskFull},
      {10 | (3 << 8) /*IOERR_WRITE*/, "Disk okuma/yazma hatası", DbError::Cause::DiskIo},
      {26 /*NOTADB*/, "Veritabanı dosyası bozuk", DbError::Cause::Corrupt}};
  for (const Case& c : cases) {
    // Every message must start with its Turkish opening, name the file path and leave out the
    // engine's own English text. passes() is expected to be true only for Busy and DiskIo.
    const DbError e = engineError(c.code, "/veri/DATA/tables.db", "english text");
    EXPECT_EQ(std::string(e.what()).rfind(c.start, 0), 0u) << c.code << ": " << e.what();
    EXPECT_NE(std::string(e.what()).find("/veri/DATA/tables.db"), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find("english"), std::string::npos) << e.what();
    EXPECT_EQ(e.cause(), c.cause);
    EXPECT_EQ(e.passes(), c.cause == DbError::Cause::Busy || c.cause == DbError::Cause::DiskIo);
  }
}

TEST(Database, AWriteToAReadOnlyDatabaseSaysItIsNotWritable) {
  test::TempDir dir;
  auto db = openIn(dir);
  db->exec("CREATE TABLE t (a INTEGER)");
  // With query_only set, the engine refuses writes, which produces a real read-only failure
  // without changing file permissions.
  db->exec("PRAGMA query_only = 1");
  try {
    db->prepare("INSERT INTO t VALUES (1)").run();
    FAIL() << "the write went through";
  } catch (const DbError& e) {
    EXPECT_EQ(e.cause(), DbError::Cause::NotWritable);
    EXPECT_NE(std::string(e.what()).find(db->filePath()), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find("readonly"), std::string::npos) << e.what();
  }
}

TEST(Database, ABusyDatabaseSaysAnotherProgramHoldsIt) {
  test::TempDir dir;
  auto holder = openIn(dir);
  holder->exec("CREATE TABLE t (a INTEGER)");
  auto waiter = openIn(dir);
  // A 20 ms busy timeout makes the waiter give up quickly instead of waiting for the held lock.
  sqlite3_busy_timeout(waiter->handle(), 20);
  Transaction held(*holder);
  try {
    // The constructor itself is expected to throw, because beginning a Transaction already needs
    // the write lock that holder keeps.
    Transaction tx(*waiter);
    FAIL() << "two writers at once";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.passes());
    EXPECT_EQ(std::string(e.what()).find("locked"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(waiter->filePath()), std::string::npos) << e.what();
  }
}
