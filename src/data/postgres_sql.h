// SQL of the program rewritten for PostgreSQL: the storage layer's one place for the
// differences of the two engines' dialects (see docs/postgresql.md).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orv::db {

struct PostgresSql {
  std::string text;
  int parameters = 0;      // the highest parameter number
  std::vector<bool> used;  // by parameter number - 1: whether the text refers to it (SQLite
                           // lets "?2" stand without "?1"; the server must be told its type)
  bool readOnly = true;    // a SELECT (or WITH ... SELECT) that writes nothing
  bool insert = false;     // an INSERT (the new row's rowid comes back with it)
};

// Rewrites SQLITE_SQL for PostgreSQL:
// - parameters ?, ?N become $N;
// - identifiers fold to lower case, also quoted ones ("Kart" = kart), since SQLite compares
//   names without regard to case; USER (a column of the accounting tables) stays a column;
// - ALIAS.table of an attached folder becomes "schema".table (ALIASES: lower-case alias ->
//   schema name);
// - every ORDER BY item and index column gets SQLite's place of NULL (first when ascending);
// - SQLite's null-safe "x IS ?" and "x IS NOT ?" become IS [NOT] DISTINCT FROM;
// - BEGIN IMMEDIATE/EXCLUSIVE/DEFERRED is a plain BEGIN; IFNULL is COALESCE;
//   INSERT OR IGNORE is INSERT ... ON CONFLICT DO NOTHING;
// - in CREATE TABLE and ALTER TABLE the SQLite column types become PostgreSQL's (INTEGER
//   BIGINT, REAL DOUBLE PRECISION, dates and times TEXT, INTEGER PRIMARY KEY BIGSERIAL).
// Text in quotes '...' is never touched.
PostgresSql toPostgres(std::string_view sqliteSql, const std::map<std::string, std::string>& aliases = {});

}  // namespace orv::db
