// The program's permanent tables: fields in order with types and widths, named indexes, and
// which kind of data folder holds them. Creating tables and checking text widths go by it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "data/database.h"

namespace orv::db {

enum class FieldType { AutoInc, LongInt, ShortInt, Number, Date, Time, DateTime, Logical, Text, Memo };

struct FieldDef {
  std::string name;
  FieldType type;
  int width = 0;  // characters, for Text only
};

struct IndexDef {
  std::string name;                  // as the program names it ("ISABITKIYMET")
  std::vector<std::string> fields;
  bool unique = false;
};

// The program's own folders, and the accounting program's: its data folder (root + "/Data",
// the company list), its parameter folder (root + "/Data/Parametre", and each accounting
// company folder) and the year folder of an accounting company.
enum class FolderKind { Root, Company, Parameter, AccountingData, AccountingParameter, AccountingYear };

struct TableDef {
  std::string name;                  // without ".DB"
  FolderKind folder;
  std::vector<FieldDef> fields;
  std::vector<IndexDef> indexes;

  const FieldDef* field(std::string_view fieldName) const;  // case-insensitive
  int fieldIndex(std::string_view fieldName) const;          // -1 when absent
};

const std::vector<TableDef>& allTables();
// Case-insensitive, ".DB" ignored. Without a folder kind the program's own tables come first
// (the accounting program has tables of the same names: FIRMA, ParamAlt, KodTop, KodAlt).
const TableDef* findTable(std::string_view name);
const TableDef* findTable(std::string_view name, FolderKind kind);
std::vector<const TableDef*> tablesIn(FolderKind kind);

std::string sqlType(const FieldDef& f);                      // column type in CREATE/ALTER
std::string createTableSql(const TableDef& t);
// Index names carry the table. ENDING_ID (a server's) ends every index: see the definition.
std::vector<std::string> createIndexSql(const TableDef& t, const FieldDef* endingId = nullptr);
std::string physicalIndexName(const TableDef& t, const IndexDef& i);

void createTable(Database& db, const TableDef& t);           // no-op when present
void createTables(Database& db, FolderKind kind);

// A text too wide for its field: the Turkish message naming table and field, else ok.
Status checkWidth(const TableDef& t, std::string_view field, std::string_view value);
// "en çok 40 karakter alabilir (girilen: 41 karakter)."
std::string tooWideText(int width, size_t length);

}  // namespace orv::db
