// The database of one data folder. Two engines sit behind it: SQLite (the embedded default, a
// single file "tables.db" per folder) and PostgreSQL (a folder is a schema of one server
// database, addressed as postgresql://[user@]host[:port]/database[/FOLDER...], see
// docs/postgresql.md). Both have the Turkish collation TR and the function TR_UPPER.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/date.h"
#include "common/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orv::db {

inline constexpr const char* kDatabaseFileName = "tables.db";

enum class Engine { SQLite, PostgreSQL };

// A folder given as a server address ("postgresql://..." or "postgres://...") rather than a path.
bool isServerAddress(std::string_view folder);

class StatementImpl;
class ConnectionImpl;

// An error of the database engine that the caller did not expect (disk full, corrupt file,
// an SQL mistake). Operations catch it at their boundary and report it as a Status. The
// engine's errors carry a Turkish text naming the cause and the database file.
class DbError : public std::runtime_error {
 public:
  enum class Cause { Other, Busy, NotWritable, DiskFull, DiskIo, Corrupt };
  explicit DbError(const std::string& what, Cause cause = Cause::Other)
      : std::runtime_error(what), cause_(cause) {}
  Cause cause() const { return cause_; }
  // A busy database, or an I/O error (a network share's hiccup), may pass with waiting; the
  // other causes (not writable, disk full, a broken file) stay until someone acts.
  bool passes() const { return cause_ == Cause::Busy || cause_ == Cause::DiskIo; }

 private:
  Cause cause_;
};

// The Turkish text and cause of an engine result code (primary or extended) on FILE; DETAIL
// is the engine's own text, kept for the causes that have no text of their own.
DbError engineError(int resultCode, const std::string& file, const std::string& detail);

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);   // on a bare SQLite connection (scratch use)
  explicit Statement(std::unique_ptr<StatementImpl> impl);
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  ~Statement();

  // Parameters are numbered from 1. Empty text and the zero date are stored as NULL.
  Statement& bindNull(int index);
  Statement& bind(int index, long long value);
  Statement& bind(int index, int value) { return bind(index, static_cast<long long>(value)); }
  Statement& bind(int index, bool value) { return bind(index, value ? 1LL : 0LL); }
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view value);
  Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, Date value);

  bool step();          // true while a row is available; throws DbError on failure
  void run();           // step to completion (for statements that return no rows)
  // Runs a write whose outcome the caller needs only by the end of the transaction (it reads
  // no changes() of it): on a server the statement is sent without waiting for the answer, so
  // the server works while the program goes on; the answer is read before the next statement
  // that waits for one, and a failure comes out there (at the latest at commit) as DbError.
  // SQLite runs it at once.
  void send();
  void reset();         // ready to run again; bindings stay

  bool isNull(int column) const;
  long long getInt(int column) const;
  double getDouble(int column) const;
  bool getBool(int column) const { return getInt(column) != 0; }
  std::string getText(int column) const;     // NULL gives ""
  // The text without a copy, nullopt for NULL; valid until the next step() or reset(). For
  // reads of many rows, where a string per value costs more than the read.
  std::optional<std::string_view> textView(int column) const;
  Date getDate(int column) const;            // NULL or malformed gives the zero date
  int columnCount() const;
  std::string columnName(int column) const;
  enum class Kind { Null, Integer, Real, Text, Blob };
  Kind columnKind(int column) const;        // storage class of the value in this row

 private:
  std::unique_ptr<StatementImpl> impl_;
};

struct ColumnInfo {
  std::string name;
  std::string type;
};

class Database {
 public:
  enum class Mode { CreateIfMissing, MustExist };

  // Opens (or creates) the database of a folder. The folder itself must exist.
  static Result<std::unique_ptr<Database>> open(const std::string& folder,
                                                Mode mode = Mode::CreateIfMissing);
  // On PostgreSQL the new database uses the connection of SHARED, so that one transaction
  // spans both folders (building a data root, migrating); SQLite opens a connection of its own.
  static Result<std::unique_ptr<Database>> openBeside(const Database& shared, const std::string& folder,
                                                      Mode mode = Mode::CreateIfMissing);
  static bool existsIn(const std::string& folder);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& folder() const { return folder_; }
  // The file of an SQLite folder; on a server the address of the folder's schema.
  std::string filePath() const;
  Engine engine() const;
  sqlite3* handle() const;   // the SQLite connection; nullptr on a server

  // Makes the tables of another folder readable and writable as ALIAS.table on this
  // connection (SQLite: ATTACH; PostgreSQL: the folder's schema, same server database).
  void attach(const std::string& folder, const std::string& alias);

  void exec(std::string_view sql);                 // one or more statements, no results
  Statement prepare(std::string_view sql);
  // A read of many rows (a whole list) by a statement without parameters, its columns read by
  // position: on a server the rows come in one stream instead of an answer built value by
  // value. Every read gets the rows as they are at its first step().
  Statement prepareManyRows(std::string_view sql);
  long long lastInsertId() const;
  int changes() const;

  bool hasTable(std::string_view name) const;       // names compared without regard to case
  std::string tableName(std::string_view name) const;  // the stored spelling, or ""
  std::vector<ColumnInfo> columns(std::string_view table) const;
  bool hasColumn(std::string_view table, std::string_view column) const;
  // Whether the index INDEX of TABLE is unique; nothing when the table has no such index.
  std::optional<bool> indexIsUnique(std::string_view table, std::string_view index) const;

  // Tests make writes fail with this hook (disk full, busy): when it returns true for the
  // SQL of a statement that writes, the statement fails as the engine would.
  using FaultHook = std::function<bool(std::string_view sql)>;
  static void setWriteFaultHook(FaultHook hook);
  static bool writeFaultFor(std::string_view sql);

  // The engine's statement behind a RowAppender.
  std::unique_ptr<StatementImpl> appendRows(std::string_view table, const std::vector<std::string>& columns);

  // Used by Transaction: a transaction inside another on the same connection is a savepoint.
  void begin();
  void commit();
  void rollback() noexcept;

 private:
  Database(std::unique_ptr<ConnectionImpl> impl, std::string folder);
  std::unique_ptr<ConnectionImpl> impl_;
  std::string folder_;
};

// Appends many rows to one table of the catalogue, faster than an INSERT each on a server: the
// rows stream to it in one COPY, which the server inserts as they come while the program goes
// on computing the next ones. SQLite runs one prepared INSERT per row. Values are bound to
// row() as to a Statement, numbered by the order of COLUMNS (empty text and the zero date are
// NULL); a table's auto-increment field left out of COLUMNS numbers the rows in the order they
// are appended. Nothing else may run on the database until finish() has returned, which it
// does once every row is in the table (inside the open transaction). A failure throws DbError
// from append() or finish() and the transaction must roll back; rows of an appender destroyed
// unfinished are abandoned with it.
class RowAppender {
 public:
  RowAppender(Database& db, std::string_view table, const std::vector<std::string>& columns);
  ~RowAppender();
  RowAppender(const RowAppender&) = delete;
  RowAppender& operator=(const RowAppender&) = delete;

  Statement& row() { return row_; }
  void append();   // the row bound to row()
  void finish();

 private:
  explicit RowAppender(std::unique_ptr<StatementImpl> impl);
  StatementImpl* impl_;   // owned by row_
  Statement row_;
  bool finished_ = false;
};

// BEGIN IMMEDIATE (SQLite) or BEGIN and the folder's writer lock (PostgreSQL) on creation, so
// that writers to one folder take turns on both engines; rolls back in the destructor unless
// committed.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Database& db_;
  bool done_ = false;
};

// Quotes an identifier from our own catalogue (never user text) for SQL.
std::string quoteIdent(std::string_view name);

}  // namespace orv::db
