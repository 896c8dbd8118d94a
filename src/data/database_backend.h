// The engines behind db::Database and db::Statement: one connection and statement class per
// engine (SQLite in database.cpp, PostgreSQL in postgres_backend.cpp). Only the storage layer
// includes this file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/date.h"
#include "data/database.h"

namespace orv::db {

// How long a writer waits for another connection's write to end before giving up with a busy
// error: SQLite's busy timeout and the server's lock_timeout, as long as a lock slot is waited for.
inline constexpr int kBusyWaitMs = 30000;

class StatementImpl {
 public:
  virtual ~StatementImpl() = default;
  virtual void bindNull(int index) = 0;
  virtual void bindInt(int index, long long value) = 0;
  virtual void bindDouble(int index, double value) = 0;
  virtual void bindText(int index, std::string_view value) = 0;  // never empty
  virtual bool step() = 0;
  virtual void send() {   // Statement::send; engines that cannot defer the answer run it
    while (step()) {
    }
    finish();
  }
  virtual void endRows() {}   // RowAppender::finish: the last row is appended
  virtual void finish() = 0;   // after the last row of run()
  virtual void reset() = 0;
  virtual bool isNull(int column) const = 0;
  virtual long long getInt(int column) const = 0;
  virtual double getDouble(int column) const = 0;
  virtual std::string getText(int column) const = 0;
  virtual std::optional<std::string_view> textView(int column) const = 0;
  virtual int columnCount() const = 0;
  virtual std::string columnName(int column) const = 0;
  virtual Statement::Kind columnKind(int column) const = 0;
};

class ConnectionImpl {
 public:
  virtual ~ConnectionImpl() = default;
  virtual Engine engine() const = 0;
  virtual std::string location() const = 0;   // file or server address, for messages
  virtual sqlite3* sqliteHandle() const { return nullptr; }
  virtual void exec(std::string_view sql) = 0;
  virtual std::unique_ptr<StatementImpl> prepare(std::string_view sql) = 0;
  virtual std::unique_ptr<StatementImpl> prepareManyRows(std::string_view sql) { return prepare(sql); }
  // A RowAppender's statement: nullptr where the prepared INSERT (SQL) is the engine's fastest
  // way; step() appends the bound row.
  virtual std::unique_ptr<StatementImpl> streamRows(const std::string& /*table*/,
                                                    const std::vector<std::string>& /*columns*/,
                                                    std::string_view /*insertSql*/) {
    return nullptr;
  }
  virtual long long lastInsertId() const = 0;
  virtual int changes() const = 0;
  virtual std::string tableName(std::string_view name) = 0;
  virtual std::vector<ColumnInfo> columns(const std::string& storedTable) = 0;
  virtual std::optional<bool> indexIsUnique(const std::string& storedTable, std::string_view index) = 0;
  virtual void attach(const std::string& folder, const std::string& alias) = 0;
  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() noexcept = 0;
};

// PostgreSQL (postgres_backend.cpp).
bool serverSchemaExists(const std::string& folder, std::string& error);
Result<std::unique_ptr<ConnectionImpl>> openServerFolder(const std::string& folder, bool create,
                                                         const ConnectionImpl* shared);

}  // namespace orv::db
