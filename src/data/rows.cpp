// Generic row access over the catalogue.
#include "data/rows.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "common/turkish.h"

namespace orv::db {
namespace {

// Two names match when their trUpper forms are equal. Row lookups, set() and index names all go
// through this, so a name that differs only in case reaches the existing entry instead of adding a
// new one.
bool sameField(std::string_view a, std::string_view b) { return trUpper(a) == trUpper(b); }

// These are the types whose blank value is stored as NULL but must behave as text. keyExpr and
// keyParam wrap them in COALESCE, and readRow turns their NULL into "".
bool isTextLike(FieldType t) {
  return t == FieldType::Text || t == FieldType::Memo || t == FieldType::Date ||
         t == FieldType::Time || t == FieldType::DateTime;
}

// Whole numbers below 1e15 in size print without a fraction, so 42.0 gives "42". Any other value
// uses %.17g, which has enough digits to read back the same double, so 0.1 gives
// "0.10000000000000001".
std::string numberText(double d) {
  if (std::floor(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", d);
  return buf;
}

// The stored column of a catalogue field, null-safe for blank text and dates: a blank value
// is stored as NULL and must compare as the empty text.
std::string keyExpr(const TableDef& t, const std::string& field) {
  // The catalogue's spelling of the name is used when the field is known; an unknown field is
  // quoted as given. Text-like columns read NULL as '' and compare under the TR collation.
  const FieldDef* f = t.field(field);
  const std::string col = quoteIdent(f ? f->name : field);
  if (f && isTextLike(f->type)) return "COALESCE(" + col + ",'') COLLATE TR";
  return col;
}

// This mirrors keyExpr, so both sides of a key comparison treat NULL and "" alike: a blank text
// bound as NULL compares as ''.
std::string keyParam(const TableDef& t, const std::string& field) {
  const FieldDef* f = t.field(field);
  if (f && isTextLike(f->type)) return "COALESCE(?,'')";
  return "?";
}

// Builds "(a, b)"; an empty list gives "()".
std::string tuple(const std::vector<std::string>& items) {
  std::string s = "(";
  for (size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + items[i];
  return s + ")";
}

// "(k1, k2) >= (?, ?)" over the first `n` key fields.
std::string keyCompare(const TableDef& t, const std::vector<std::string>& fields, size_t n,
                       const char* op) {
  // A row-value comparison is lexicographic. (BOLUM, KOD) >= ('02', 'A') holds for ('02', 'B') and
  // ('03', '0') but not for ('01', 'Z'). Only the first n fields take part, so a partial key
  // compares on its prefix.
  std::vector<std::string> lhs, rhs;
  for (size_t i = 0; i < n; ++i) {
    lhs.push_back(keyExpr(t, fields[i]));
    rhs.push_back(keyParam(t, fields[i]));
  }
  return tuple(lhs) + " " + op + " " + tuple(rhs);
}

// Quoted field names joined by commas, each in ascending order.
std::string orderBy(const std::vector<std::string>& fields) {
  std::string s;
  for (size_t i = 0; i < fields.size(); ++i) s += (i ? ", " : "") + quoteIdent(fields[i]);
  return s;
}

// A criterion that matches the stored NULL: blank text, the zero date, no value.
bool isBlank(const Value& v) {
  // A zero number is a real value, not blank. Only no value, the empty text and the null date
  // count as blank.
  if (std::holds_alternative<std::monostate>(v)) return true;
  if (const auto* s = std::get_if<std::string>(&v)) return s->empty();
  if (const auto* d = std::get_if<Date>(&v)) return d->isNull();
  return false;
}

// "f1" = ?1 AND "f2" IS NULL ...: exact values compare with "=", which an index serves on
// both engines (the null-safe "IS ?" is IS NOT DISTINCT FROM on a server, which no index
// serves); a blank criterion matches the stored NULL and takes no parameter.
std::string whereClause(const Row& criteria, int firstParam) {
  // Parameters are numbered explicitly from firstParam, and a blank criterion takes no number. For
  // example, {A: "x", B: "", C: 5} from 3 gives "A" = ?3 AND "B" IS NULL AND "C" = ?4. Empty
  // criteria give "1 = 1", so callers can always append WHERE.
  std::string s;
  int n = firstParam;
  for (const auto& [name, v] : criteria.fields()) {
    s += (s.empty() ? "" : " AND ") + quoteIdent(name);
    s += isBlank(v) ? std::string(" IS NULL") : " = ?" + std::to_string(n++);
  }
  return s.empty() ? "1 = 1" : s;
}

// Binds the criteria of whereClause from parameter FIRST on.
void bindCriteria(Statement& st, const Row& criteria, int first) {
  // This must walk the criteria in the same order and skip the same blanks as whereClause;
  // otherwise every later parameter shifts by one.
  for (const auto& [name, v] : criteria.fields())
    if (!isBlank(v)) bindValue(st, first++, v);
}

std::string selectSql(const TableDef& t) { return "SELECT * FROM " + quoteIdent(t.name); }

// Steps until the statement is done and reads each row with the table's field types.
std::vector<Row> collect(Statement& st, const TableDef& t) {
  std::vector<Row> rows;
  while (st.step()) rows.push_back(readRow(st, &t));
  return rows;
}

// No value fits any field. Text, Memo, Time and DateTime need a string. Date takes a Date or an
// ISO text that Date::fromIso accepts. Every other type needs a long long or a double, so a Date
// value in a Text field is refused.
Status checkValueType(const TableDef& t, const FieldDef& f, const Value& v) {
  if (std::holds_alternative<std::monostate>(v)) return Status::ok();
  bool fits = true;
  switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Time:
    case FieldType::DateTime: fits = std::holds_alternative<std::string>(v); break;
    case FieldType::Date:
      fits = std::holds_alternative<Date>(v) ||
             (std::holds_alternative<std::string>(v) && Date::fromIso(std::get<std::string>(v)));
      break;
    default: fits = std::holds_alternative<long long>(v) || std::holds_alternative<double>(v);
  }
  if (fits) return Status::ok();
  return Status::error(t.name + " tablosunun " + f.name + " alanına uygun olmayan bir değer verildi.");
}

// Prefixes the database's error text with the table name; one template serves both the Result<long
// long> and the Result<int> writers.
template <typename T>
Result<T> fromDbError(const DbError& e, const TableDef& t) {
  return Result<T>::error(t.name + " tablosuna yazılamadı: " + e.what());
}

}  // namespace

// --- Row --------------------------------------------------------------------------------------

Row::Row(std::initializer_list<std::pair<std::string, Value>> fields) {
  // The list goes through set(), so a name repeated in it keeps its first position and takes its
  // last value.
  for (const auto& [n, v] : fields) set(n, v);
}

// A linear search. A replaced field keeps its place and its original spelling, and new fields are
// appended. fields() therefore gives insertion order, which insertRow, updateRows and whereClause
// use for column and parameter order.
Row& Row::set(std::string_view field, Value value) {
  for (auto& [n, v] : fields_)
    if (sameField(n, field)) {
      v = std::move(value);
      return *this;
    }
  fields_.emplace_back(std::string(field), std::move(value));
  return *this;
}

const Value* Row::find(std::string_view field) const {
  for (const auto& [n, v] : fields_)
    if (sameField(n, field)) return &v;
  return nullptr;
}

// A double is truncated toward zero, so 2.9 gives 2 and -2.9 gives -2. Text, Date, no value and a
// missing field all give 0.
long long Row::getInt(std::string_view field) const {
  const Value* v = find(field);
  if (!v) return 0;
  if (const auto* i = std::get_if<long long>(v)) return *i;
  if (const auto* d = std::get_if<double>(v)) return static_cast<long long>(*d);
  return 0;
}

double Row::getDouble(std::string_view field) const {
  const Value* v = find(field);
  if (!v) return 0;
  if (const auto* i = std::get_if<long long>(v)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(v)) return *d;
  return 0;
}

// A Date comes back as its ISO text; no value or a missing field gives "".
std::string Row::getText(std::string_view field) const {
  const Value* v = find(field);
  if (!v) return {};
  if (const auto* s = std::get_if<std::string>(v)) return *s;
  if (const auto* i = std::get_if<long long>(v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(v)) return numberText(*d);
  if (const auto* dt = std::get_if<Date>(v)) return dt->iso();
  return {};
}

// A text is parsed by its first ten characters, its ISO date part, so a date-time text still
// yields its date. Unparsable text, numbers and missing fields give the zero date.
Date Row::getDate(std::string_view field) const {
  const Value* v = find(field);
  if (!v) return Date();
  if (const auto* d = std::get_if<Date>(v)) return *d;
  if (const auto* s = std::get_if<std::string>(v)) {
    const auto parsed = Date::fromIso(s->substr(0, 10));
    return parsed ? *parsed : Date();
  }
  return Date();
}

// --- reading and binding ---------------------------------------------------------------------

void bindValue(Statement& st, int index, const Value& v) {
  // No value binds NULL; each other alternative goes to the Statement::bind overload for its type.
  std::visit(
      [&](const auto& x) {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, std::monostate>) st.bindNull(index);
        else st.bind(index, x);
      },
      v);
}

// The catalogue type wins over the stored kind. Date fields are always read through getDate, and
// Text and Memo through getText. Any other column that is NULL becomes "" when text-like (Time,
// DateTime) and no value otherwise. Only then does the stored kind choose integer, real or text.
// Without a table, every column, rowid included, is kept as stored.
Row readRow(const Statement& st, const TableDef* table) {
  Row row;
  for (int c = 0; c < st.columnCount(); ++c) {
    const std::string name = st.columnName(c);
    const FieldDef* f = table ? table->field(name) : nullptr;
    if (!f && table && name == "rowid") continue;   // a server table's own row order
    const auto kind = st.columnKind(c);
    if (f && f->type == FieldType::Date) row.set(name, st.getDate(c));
    else if (f && (f->type == FieldType::Text || f->type == FieldType::Memo)) row.set(name, st.getText(c));
    else if (kind == Statement::Kind::Null) row.set(name, f && isTextLike(f->type) ? Value(std::string()) : Value());
    else if (kind == Statement::Kind::Integer) row.set(name, st.getInt(c));
    else if (kind == Statement::Kind::Real) row.set(name, st.getDouble(c));
    else row.set(name, st.getText(c));
  }
  return row;
}

// --- writing ---------------------------------------------------------------------------------

Status checkRow(const TableDef& t, const Row& row) {
  // Stops at the first problem. Only string values are measured by checkWidth, under the
  // catalogue's spelling of the field name.
  for (const auto& [name, v] : row.fields()) {
    const FieldDef* f = t.field(name);
    if (!f) return Status::error(t.name + " tablosunda " + name + " adında bir alan yok.");
    if (Status s = checkValueType(t, *f, v); !s) return s;
    if (const auto* text = std::get_if<std::string>(&v))
      if (Status s = checkWidth(t, f->name, *text); !s) return s;
  }
  return Status::ok();
}

Result<long long> insertRow(Database& db, const TableDef& t, const Row& row) {
  // The check comes first, so t.field(name) below is never null. Columns use the catalogue
  // spelling and take plain "?" bound as 1..n in fields() order. An empty row inserts DEFAULT
  // VALUES, and the result is db.lastInsertId().
  if (Status s = checkRow(t, row); !s) return s;
  std::vector<std::string> cols, params;
  for (const auto& [name, v] : row.fields()) {
    (void)v;
    cols.push_back(quoteIdent(t.field(name)->name));
    params.push_back("?");
  }
  const std::string sql = cols.empty()
                              ? "INSERT INTO " + quoteIdent(t.name) + " DEFAULT VALUES"
                              : "INSERT INTO " + quoteIdent(t.name) + " " + tuple(cols) + " VALUES " + tuple(params);
  try {
    Statement st = db.prepare(sql);
    int i = 1;
    for (const auto& [name, v] : row.fields()) bindValue(st, i++, v);
    st.run();
    return db.lastInsertId();
  } catch (const DbError& e) {
    return fromDbError<long long>(e, t);
  }
}

Result<int> updateRows(Database& db, const TableDef& t, const Row& where, const Row& values) {
  // An empty where or an empty values row is refused, so an update can never reach every row of
  // the table.
  if (where.empty() || values.empty())
    return Result<int>::error(t.name + " tablosunda değiştirilecek kayıt belirtilmedi.");
  if (Status s = checkRow(t, values); !s) return s;
  if (Status s = checkRow(t, where); !s) return s;
  std::string set;
  int n = 1;
  // SET takes ?1..?k, and whereClause continues at k+1. The values are bound first, then the
  // criteria, in that order. For example, values {A, B} and where {C} give SET "A" = ?1, "B" = ?2
  // WHERE "C" = ?3.
  for (const auto& [name, v] : values.fields()) {
    (void)v;
    set += (set.empty() ? "" : ", ") + quoteIdent(t.field(name)->name) + " = ?" + std::to_string(n++);
  }
  try {
    Statement st = db.prepare("UPDATE " + quoteIdent(t.name) + " SET " + set + " WHERE " + whereClause(where, n));
    int i = 1;
    for (const auto& [name, v] : values.fields()) bindValue(st, i++, v);
    bindCriteria(st, where, i);
    st.run();
    return db.changes();
  } catch (const DbError& e) {
    return fromDbError<int>(e, t);
  }
}

Result<int> deleteRows(Database& db, const TableDef& t, const Row& where) {
  // An empty where is refused, so a call never deletes the whole table.
  if (where.empty()) return Result<int>::error(t.name + " tablosunda silinecek kayıt belirtilmedi.");
  if (Status s = checkRow(t, where); !s) return s;
  try {
    Statement st = db.prepare("DELETE FROM " + quoteIdent(t.name) + " WHERE " + whereClause(where, 1));
    bindCriteria(st, where, 1);
    st.run();
    return db.changes();
  } catch (const DbError& e) {
    return fromDbError<int>(e, t);
  }
}

// --- searching -------------------------------------------------------------------------------

std::vector<std::string> indexFields(const TableDef& t, std::string_view indexName) {
  // The index name is matched without regard to case. An unknown name throws std::logic_error,
  // since it can only come from program code.
  for (const auto& idx : t.indexes)
    if (sameField(idx.name, indexName)) return idx.fields;
  throw std::logic_error(t.name + " tablosunda " + std::string(indexName) + " dizini yok");
}

std::optional<Row> findNearest(Database& db, const TableDef& t, const std::vector<std::string>& fields,
                               const std::vector<Value>& values) {
  // Only as many fields as there are values are compared, but the ordering uses all fields, so a
  // partial key returns the first row of its group. With fields (BOLUM, KOD) and values {"02"},
  // the query is WHERE (BOLUM) >= (?) ORDER BY BOLUM, KOD LIMIT 1. With no values there is no
  // WHERE, and the result is the first row in key order.
  const size_t n = std::min(fields.size(), values.size());
  std::string sql = selectSql(t);
  if (n > 0) sql += " WHERE " + keyCompare(t, fields, n, ">=");
  sql += " ORDER BY " + orderBy(fields) + " LIMIT 1";
  Statement st = db.prepare(sql);
  for (size_t i = 0; i < n; ++i) bindValue(st, static_cast<int>(i + 1), values[i]);
  if (!st.step()) return std::nullopt;
  return readRow(st, &t);
}

std::vector<Row> selectRange(Database& db, const TableDef& t, const std::vector<std::string>& fields,
                             const std::vector<Value>& from, const std::vector<Value>& to) {
  // Either bound may be partial or empty. The lower bound's parameters are numbered before the
  // upper's, matching the two binding loops below. A partial upper bound (BOLUM) <= ('02') keeps
  // every row of department '02', whatever its KOD.
  const size_t nFrom = std::min(fields.size(), from.size());
  const size_t nTo = std::min(fields.size(), to.size());
  std::string where;
  if (nFrom) where = keyCompare(t, fields, nFrom, ">=");
  if (nTo) where += (where.empty() ? "" : " AND ") + keyCompare(t, fields, nTo, "<=");
  std::string sql = selectSql(t);
  if (!where.empty()) sql += " WHERE " + where;
  sql += " ORDER BY " + orderBy(fields);
  Statement st = db.prepare(sql);
  int i = 1;
  for (size_t k = 0; k < nFrom; ++k) bindValue(st, i++, from[k]);
  for (size_t k = 0; k < nTo; ++k) bindValue(st, i++, to[k]);
  return collect(st, t);
}

std::optional<Row> locate(Database& db, const TableDef& t, const Row& criteria) {
  // ORDER BY rowid makes the lowest rowid win when several rows match.
  Statement st = db.prepare(selectSql(t) + " WHERE " + whereClause(criteria, 1) + " ORDER BY rowid LIMIT 1");
  bindCriteria(st, criteria, 1);
  if (!st.step()) return std::nullopt;
  return readRow(st, &t);
}

std::vector<Row> selectWhere(Database& db, const TableDef& t, const Row& criteria,
                             const std::vector<std::string>& order) {
  // Without an order, rows come back by rowid, their order of insertion.
  Statement st = db.prepare(selectSql(t) + " WHERE " + whereClause(criteria, 1) + " ORDER BY " +
                            (order.empty() ? std::string("rowid") : orderBy(order)));
  bindCriteria(st, criteria, 1);
  return collect(st, t);
}

long long countRows(Database& db, const TableDef& t, const Row& criteria) {
  // COUNT(*) always yields one row, so a single step suffices. Empty criteria count every row.
  Statement st = db.prepare("SELECT COUNT(*) FROM " + quoteIdent(t.name) + " WHERE " + whereClause(criteria, 1));
  bindCriteria(st, criteria, 1);
  st.step();
  return st.getInt(0);
}

const TableDef& table(std::string_view name) {
  const TableDef* t = findTable(name);
  if (!t) throw std::logic_error("Katalogda olmayan tablo: " + std::string(name));
  return *t;
}

}  // namespace orv::db
