// Database, statements and transactions over their engine, and the SQLite engine; every
// error path ends in DbError.
#include "data/database.h"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>

#include "common/turkish.h"
#include "data/database_backend.h"
#include "data/server_address.h"
#include "data/sqlite_turkish.h"

namespace orv::db {
namespace fs = std::filesystem;

namespace {

// Function-local statics give one hook and one mutex per process, shared by every connection. The
// mutex orders replacing the hook against calls to it from any thread.
std::mutex& hookMutex() {
  static std::mutex m;
  return m;
}
Database::FaultHook& faultHook() {
  static Database::FaultHook hook;
  return hook;
}

// The path of the "main" database. A null handle or an empty name, as for an in-memory database,
// is shown as "(bellek)".
std::string fileOf(sqlite3* db) {
  const char* f = db ? sqlite3_db_filename(db, "main") : nullptr;
  return f && *f ? f : "(bellek)";
}

// A null handle means the connection never opened. When engineError finds a known cause (busy, not
// writable, disk full, I/O, corrupt), that error is thrown unchanged so callers can test cause().
// Otherwise the message is prefixed with `what`.
[[noreturn]] void fail(sqlite3* db, std::string_view what) {
  if (!db) throw DbError(std::string(what) + ": veritabanı açılamadı");
  DbError e = engineError(sqlite3_extended_errcode(db), fileOf(db), sqlite3_errmsg(db));
  if (e.cause() != DbError::Cause::Other) throw e;
  throw DbError(std::string(what) + ": " + e.what());
}

}  // namespace

// Extended codes are masked to their primary code. For example, SQLITE_IOERR_WRITE (778) & 0xff is
// 10, which is SQLITE_IOERR. Only the constraint and default cases include the engine's own
// message text.
DbError engineError(int resultCode, const std::string& file, const std::string& detail) {
  using C = DbError::Cause;
  switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return DbError("Veritabanı dosyası başka bir program tarafından kullanılıyor; beklendi ama "
                     "serbest kalmadı: " + file, C::Busy);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return DbError("Veritabanı dosyasına yazılamıyor (salt okunur ya da yazma izni yok): " + file,
                     C::NotWritable);
    case SQLITE_CANTOPEN:
      return DbError("Veritabanı dosyası ya da yanındaki geçici günlük dosyası açılamadı (klasöre "
                     "yazma izni var mı?): " + file, C::NotWritable);
    case SQLITE_FULL:
      return DbError("Disk dolu, veritabanına yazılamadı: " + file, C::DiskFull);
    case SQLITE_IOERR:
      return DbError("Disk okuma/yazma hatası: " + file, C::DiskIo);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return DbError("Veritabanı dosyası bozuk ya da bir veritabanı değil: " + file, C::Corrupt);
    case SQLITE_CONSTRAINT:
      return DbError("Kayıt, tablonun kurallarına aykırı (" + detail + "): " + file);
    default:
      return DbError("Veritabanı hatası (" + detail + "): " + file);
  }
}

// --- SQLite -------------------------------------------------------------------------------

namespace {

// Wraps one prepared SQLite statement. A failed prepare throws with at most the first 80
// characters of the SQL.
class SqliteStatement final : public StatementImpl {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
      fail(db, "SQL hazırlanamadı (" + std::string(sql.substr(0, 80)) + ")");
    // SQL holding no statement, such as only a comment, leaves stmt_ null and counts as read-only.
    // Only statements that may write are passed to the fault hook.
    readOnly_ = stmt_ == nullptr || sqlite3_stmt_readonly(stmt_);
  }
  // sqlite3_finalize accepts a null statement, so an empty prepare is released without a check.
  ~SqliteStatement() override { sqlite3_finalize(stmt_); }

  void bindNull(int i) override { check(sqlite3_bind_null(stmt_, i)); }
  void bindInt(int i, long long v) override { check(sqlite3_bind_int64(stmt_, i, v)); }
  void bindDouble(int i, double v) override { check(sqlite3_bind_double(stmt_, i, v)); }
  void bindText(int i, std::string_view v) override {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's view need not outlive the bind.
    check(sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
  }

  // The fault hook is asked before the engine runs and fakes a disk I/O error for writes. A real
  // error is built before sqlite3_reset, which clears the statement for reuse and could otherwise
  // change the connection's last error.
  bool step() override {
    if (!readOnly_ && Database::writeFaultFor(sqlite3_sql(stmt_)))
      throw engineError(SQLITE_IOERR, fileOf(db_), "");
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    DbError e = engineError(sqlite3_extended_errcode(db_), fileOf(db_), sqlite3_errmsg(db_));
    sqlite3_reset(stmt_);
    throw e;
  }
  void finish() override { sqlite3_reset(stmt_); }
  void reset() override { sqlite3_reset(stmt_); }

  bool isNull(int c) const override { return sqlite3_column_type(stmt_, c) == SQLITE_NULL; }
  long long getInt(int c) const override { return sqlite3_column_int64(stmt_, c); }
  double getDouble(int c) const override { return sqlite3_column_double(stmt_, c); }
  // The byte count is read after the text pointer so it matches the UTF-8 form. Using the length
  // keeps embedded NUL bytes. A NULL column gives an empty string.
  std::string getText(int c) const override {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
    return t ? std::string(t, sqlite3_column_bytes(stmt_, c)) : std::string();
  }
  // Unlike getText, this keeps NULL (nullopt) apart from empty text. The view points into SQLite's
  // buffer and lasts only until the next step, reset or finalize.
  std::optional<std::string_view> textView(int c) const override {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
    if (!t) return std::nullopt;
    return std::string_view(t, static_cast<size_t>(sqlite3_column_bytes(stmt_, c)));
  }
  int columnCount() const override { return sqlite3_column_count(stmt_); }
  std::string columnName(int c) const override { return sqlite3_column_name(stmt_, c); }
  // SQLite types each value, not each column, so the kind can differ from row to row.
  Statement::Kind columnKind(int c) const override {
    switch (sqlite3_column_type(stmt_, c)) {
      case SQLITE_INTEGER: return Statement::Kind::Integer;
      case SQLITE_FLOAT: return Statement::Kind::Real;
      case SQLITE_TEXT: return Statement::Kind::Text;
      case SQLITE_BLOB: return Statement::Kind::Blob;
      default: return Statement::Kind::Null;
    }
  }

 private:
  void check(int rc) const {
    if (rc != SQLITE_OK) fail(db_, "bind");
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  bool readOnly_ = true;
};

// Owns the sqlite3 handle and closes it with sqlite3_close_v2 on destruction. depth_ counts open
// begin() calls so nested transactions become savepoints.
class SqliteConnection final : public ConnectionImpl {
 public:
  SqliteConnection(sqlite3* db, std::string file) : db_(db), file_(std::move(file)) {}
  ~SqliteConnection() override { sqlite3_close_v2(db_); }

  Engine engine() const override { return Engine::SQLite; }
  std::string location() const override { return file_; }
  sqlite3* sqliteHandle() const override { return db_; }

  // The SQL is copied to get NUL-terminated text. sqlite3_exec runs every statement in it, and the
  // engine's error text is freed before it is rethrown as DbError.
  void exec(std::string_view sql) override {
    const std::string text(sql);
    if (Database::writeFaultFor(text)) throw engineError(SQLITE_IOERR, file_, "");
    char* err = nullptr;
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      const std::string msg = err ? err : "bilinmeyen hata";
      sqlite3_free(err);
      throw engineError(sqlite3_extended_errcode(db_), file_, msg);
    }
  }
  std::unique_ptr<StatementImpl> prepare(std::string_view sql) override {
    return std::make_unique<SqliteStatement>(db_, sql);
  }
  long long lastInsertId() const override { return sqlite3_last_insert_rowid(db_); }
  int changes() const override { return sqlite3_changes(db_); }

  // Finds a table case-insensitively and returns the name as stored, or empty when none matches.
  // An empty name is bound as a single space so a text value is always bound.
  std::string tableName(std::string_view name) override {
    SqliteStatement st(db_, "SELECT name FROM sqlite_master WHERE type='table' AND lower(name)=lower(?1)");
    st.bindText(1, name.empty() ? std::string_view(" ") : name);
    return st.step() ? st.getText(0) : std::string();
  }
  std::vector<ColumnInfo> columns(const std::string& storedTable) override {
    std::vector<ColumnInfo> cols;
    SqliteStatement st(db_, "SELECT name, type FROM pragma_table_info(?1)");
    st.bindText(1, storedTable.empty() ? std::string_view(" ") : storedTable);
    while (st.step()) cols.push_back({st.getText(0), st.getText(1)});
    return cols;
  }
  // nullopt when the table has no index of that name. Otherwise true when the index's "unique"
  // flag is set.
  std::optional<bool> indexIsUnique(const std::string& storedTable, std::string_view index) override {
    SqliteStatement st(db_, "SELECT \"unique\" FROM pragma_index_list(?1) WHERE name = ?2");
    st.bindText(1, storedTable.empty() ? std::string_view(" ") : storedTable);
    st.bindText(2, index);
    if (!st.step()) return std::nullopt;
    return st.getInt(0) != 0;
  }
  // Only local folders can be attached, since SQLite attaches files. The database file inside the
  // folder is attached under the quoted alias, and the loop steps the statement to completion.
  void attach(const std::string& folder, const std::string& alias) override {
    if (const auto server = parseServerAddress(folder))
      throw DbError("Sunucudaki klasör, yerel klasördeki veritabanıyla birlikte açılamaz: " + server->server + " (" +
                    server->schema + "). İkisi aynı yerde olmalı: aynı veritabanı sunucusunda ya da ikisi de yerel klasörlerde.");
    SqliteStatement st(db_, "ATTACH DATABASE ?1 AS " + quoteIdent(alias));
    st.bindText(1, (fs::path(folder) / kDatabaseFileName).string());
    while (st.step()) {
    }
  }

  // The outermost begin is BEGIN IMMEDIATE, which takes the write lock at once, so contention
  // shows at begin after the busy wait and not midway. Nested calls become savepoints named by the
  // depth before the increment. Two begins give "BEGIN IMMEDIATE" and then "SAVEPOINT orv_1",
  // leaving depth_ at 2.
  void begin() override { exec(depth_ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT orv_" + std::to_string(depth_)); ++depth_; }
  void commit() override {
    const std::string sql = depth_ == 1 ? "COMMIT" : "RELEASE orv_" + std::to_string(depth_ - 1);
    // Commit bypasses the fault hook. depth_ drops only after success, so a failed commit leaves
    // the level open for rollback. At depth 2 this releases orv_1, and at depth 1 it runs COMMIT.
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(db_, "COMMIT");
    --depth_;
  }
  // ROLLBACK TO keeps the savepoint open, so it is released afterwards. Errors are ignored because
  // this is noexcept, and depth_ never goes below 0.
  void rollback() noexcept override {
    const std::string sql = depth_ <= 1 ? "ROLLBACK"
                                        : "ROLLBACK TO orv_" + std::to_string(depth_ - 1) +
                                              "; RELEASE orv_" + std::to_string(depth_ - 1);
    sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (depth_ > 0) --depth_;
  }

 private:
  sqlite3* db_;
  std::string file_;
  int depth_ = 0;
};

// The folder must exist; with MustExist the database file must exist too, otherwise it is created.
// FULLMUTEX serialises use of the handle across threads.
Result<std::unique_ptr<ConnectionImpl>> openSqliteFolder(const std::string& folder, Database::Mode mode) {
  using R = Result<std::unique_ptr<ConnectionImpl>>;
  std::error_code ec;
  if (!fs::is_directory(fs::path(folder), ec)) return R::error("Veri klasörü bulunamadı: " + folder);
  if (mode == Database::Mode::MustExist && !Database::existsIn(folder))
    return R::error("Veri klasöründe veritabanı yok: " + folder);
  const std::string path = (fs::path(folder) / kDatabaseFileName).string();
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr); rc != SQLITE_OK) {
    // A failed open can still return a handle carrying the message, which must be closed. A null
    // handle means SQLite could not allocate one.
    const std::string msg = raw ? engineError(rc, path, sqlite3_errmsg(raw)).what() : "bellek yetersiz";
    sqlite3_close(raw);
    return R::error("Veritabanı açılamadı: " + msg);
  }
  auto conn = std::make_unique<SqliteConnection>(raw, path);
  // Another process's read or write is waited for as long as a lock slot is (about 30 s).
  sqlite3_busy_timeout(raw, kBusyWaitMs);
  registerTurkish(raw);
  try {
    // A rollback journal that is deleted after each transaction, and a full sync on every commit.
    conn->exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
  } catch (const DbError& e) {
    return R::error(std::string("Veritabanı açılamadı: ") + e.what());
  }
  return std::unique_ptr<ConnectionImpl>(std::move(conn));
}

}  // namespace

// --- Statement ------------------------------------------------------------------------------

Statement::Statement(sqlite3* db, std::string_view sql) : impl_(std::make_unique<SqliteStatement>(db, sql)) {}
Statement::Statement(std::unique_ptr<StatementImpl> impl) : impl_(std::move(impl)) {}
Statement::Statement(Statement&& other) noexcept = default;
Statement::~Statement() = default;

Statement& Statement::bindNull(int i) {
  impl_->bindNull(i);
  return *this;
}

Statement& Statement::bind(int i, long long v) {
  impl_->bindInt(i, v);
  return *this;
}

Statement& Statement::bind(int i, double v) {
  impl_->bindDouble(i, v);
  return *this;
}

// Empty text is stored as NULL. Since getText reads NULL as empty, the value reads back the same.
Statement& Statement::bind(int i, std::string_view v) {
  if (v.empty()) return bindNull(i);
  impl_->bindText(i, v);
  return *this;
}

// The zero date is stored as NULL, and any other date as yyyy-mm-dd text.
Statement& Statement::bind(int i, Date v) {
  if (v.isNull()) return bindNull(i);
  return bind(i, v.iso());
}

bool Statement::step() { return impl_->step(); }

// Steps through and discards every row, then resets the statement so it can be bound and run
// again.
void Statement::run() {
  while (step()) {
  }
  impl_->finish();
}

void Statement::send() { impl_->send(); }

void Statement::reset() { impl_->reset(); }

bool Statement::isNull(int c) const { return impl_->isNull(c); }
long long Statement::getInt(int c) const { return impl_->getInt(c); }
double Statement::getDouble(int c) const { return impl_->getDouble(c); }
std::string Statement::getText(int c) const { return impl_->getText(c); }
std::optional<std::string_view> Statement::textView(int c) const { return impl_->textView(c); }

// Only the first ten characters are parsed, so a value with a time after the yyyy-mm-dd part still
// reads. Text that does not parse, or NULL, gives the zero date.
Date Statement::getDate(int c) const {
  const auto d = Date::fromIso(getText(c).substr(0, 10));
  return d ? *d : Date();
}

int Statement::columnCount() const { return impl_->columnCount(); }
std::string Statement::columnName(int c) const { return impl_->columnName(c); }
Statement::Kind Statement::columnKind(int c) const { return impl_->columnKind(c); }

// --- Database -------------------------------------------------------------------------------

bool isServerAddress(std::string_view folder) {
  // Only the scheme prefix decides; the rest of the address is not checked here.
  return folder.starts_with("postgresql://") || folder.starts_with("postgres://");
}

// For a server the schema is looked up and its error text discarded. Locally, the database file
// must be a regular file.
bool Database::existsIn(const std::string& folder) {
  if (isServerAddress(folder)) {
    std::string error;
    return serverSchemaExists(folder, error);
  }
  std::error_code ec;
  return fs::is_regular_file(fs::path(folder) / kDatabaseFileName, ec);
}

Database::Database(std::unique_ptr<ConnectionImpl> impl, std::string folder)
    : impl_(std::move(impl)), folder_(std::move(folder)) {}

// The server path creates the schema only under CreateIfMissing and shares no connection. Local
// folders go to openSqliteFolder.
Result<std::unique_ptr<Database>> Database::open(const std::string& folder, Mode mode) {
  auto conn = isServerAddress(folder) ? openServerFolder(folder, mode == Mode::CreateIfMissing, nullptr)
                                      : openSqliteFolder(folder, mode);
  if (!conn) return Result<std::unique_ptr<Database>>::error(conn.message());
  return std::unique_ptr<Database>(new Database(std::move(conn).value(), folder));
}

Result<std::unique_ptr<Database>> Database::openBeside(const Database& shared, const std::string& folder,
                                                       Mode mode) {
  // The connection is shared only when `shared` is on PostgreSQL and `folder` is a server address.
  // Otherwise this is a separate open with its own transactions.
  if (shared.engine() != Engine::PostgreSQL || !isServerAddress(folder)) return open(folder, mode);
  auto conn = openServerFolder(folder, mode == Mode::CreateIfMissing, shared.impl_.get());
  if (!conn) return Result<std::unique_ptr<Database>>::error(conn.message());
  return std::unique_ptr<Database>(new Database(std::move(conn).value(), folder));
}

Database::~Database() = default;

std::string Database::filePath() const { return impl_->location(); }
Engine Database::engine() const { return impl_->engine(); }
sqlite3* Database::handle() const { return impl_->sqliteHandle(); }
void Database::attach(const std::string& folder, const std::string& alias) { impl_->attach(folder, alias); }

void Database::exec(std::string_view sql) { impl_->exec(sql); }
Statement Database::prepare(std::string_view sql) { return Statement(impl_->prepare(sql)); }
Statement Database::prepareManyRows(std::string_view sql) { return Statement(impl_->prepareManyRows(sql)); }
long long Database::lastInsertId() const { return impl_->lastInsertId(); }
int Database::changes() const { return impl_->changes(); }

std::string Database::tableName(std::string_view name) const { return impl_->tableName(name); }

bool Database::hasTable(std::string_view name) const { return !tableName(name).empty(); }

std::vector<ColumnInfo> Database::columns(std::string_view table) const {
  return impl_->columns(tableName(table));
}

// Names are compared after Turkish upper-casing, so "sıra" matches "SIRA".
bool Database::hasColumn(std::string_view table, std::string_view column) const {
  const std::string want = trUpper(column);
  for (const auto& c : columns(table))
    if (trUpper(c.name) == want) return true;
  return false;
}

std::optional<bool> Database::indexIsUnique(std::string_view table, std::string_view index) const {
  return impl_->indexIsUnique(tableName(table), index);
}

// An empty hook turns fault injection off.
void Database::setWriteFaultHook(FaultHook hook) {
  std::lock_guard lock(hookMutex());
  faultHook() = std::move(hook);
}

// The lock is held while the hook runs, so a hook must not call setWriteFaultHook or
// writeFaultFor; the mutex is not recursive.
bool Database::writeFaultFor(std::string_view sql) {
  std::lock_guard lock(hookMutex());
  return faultHook() && faultHook()(sql);
}

void Database::begin() { impl_->begin(); }
void Database::commit() { impl_->commit(); }
void Database::rollback() noexcept { impl_->rollback(); }

// Builds an insert with numbered parameters. Columns {"A","B"} on table T give INSERT INTO "T"
// ("A", "B") VALUES (?1, ?2). The engine may return a bulk row stream; otherwise a plain prepared
// statement is used.
std::unique_ptr<StatementImpl> Database::appendRows(std::string_view table, const std::vector<std::string>& columns) {
  std::string names, params;
  for (size_t i = 0; i < columns.size(); ++i) {
    names += (i ? ", " : "") + quoteIdent(columns[i]);
    params += (i ? ", ?" : "?") + std::to_string(i + 1);
  }
  const std::string sql = "INSERT INTO " + quoteIdent(table) + " (" + names + ") VALUES (" + params + ")";
  if (auto stream = impl_->streamRows(std::string(table), columns, sql)) return stream;
  return impl_->prepare(sql);
}

// --- RowAppender ----------------------------------------------------------------------------

RowAppender::RowAppender(Database& db, std::string_view table, const std::vector<std::string>& columns)
    : RowAppender(db.appendRows(table, columns)) {}

// impl_ is a raw pointer to the same object row_ owns, kept so finish() can call endRows.
RowAppender::RowAppender(std::unique_ptr<StatementImpl> impl) : impl_(impl.get()), row_(std::move(impl)) {}

RowAppender::~RowAppender() = default;

// Runs the statement with the values bound so far. After finish() no row may be added.
void RowAppender::append() {
  if (finished_) throw DbError("Veritabanı hatası (satır akışı bitmişken satır eklenemez)");
  row_.run();
}

// Ends the stream once; later calls do nothing.
void RowAppender::finish() {
  if (finished_) return;
  finished_ = true;
  impl_->endRows();
}

// --- Transaction ----------------------------------------------------------------------------

Transaction::Transaction(Database& db) : db_(db) { db_.begin(); }

// Without commit, leaving scope by any path rolls back. A commit that throws also leaves done_
// false, so the destructor rolls back.
Transaction::~Transaction() {
  if (!done_) db_.rollback();
}

void Transaction::commit() {
  db_.commit();
  done_ = true;
}

// Wraps the name in double quotes and doubles any quote inside it, so a"b becomes "a""b".
std::string quoteIdent(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace orv::db
