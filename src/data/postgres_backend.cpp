// The PostgreSQL engine of db::Database: a data folder is a schema of one server database,
// statements are rewritten by toPostgres and prepared once per connection, a transaction inside
// another is a savepoint. Errors name the server and never its password.
#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "common/turkish.h"
#include "data/catalogue.h"
#include "data/database_backend.h"
#include "data/postgres_sql.h"
#include "data/server_address.h"

namespace orv::db {
namespace {

constexpr Oid kInt8 = 20, kFloat8 = 701, kBool = 16, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kNumeric = 1700, kText = 25;

// Shared objects of the installation in the schema "public": the collation TR (ICU Turkish),
// TR_UPPER, SQLite's ROUND of a real to digits (the server rounds only numeric to digits; both
// round half away from zero), and the trigger that numbers auto-increment fields and keeps their sequence ahead
// of ids written explicitly (a copied table), so an id is never given twice.
constexpr const char* kSharedObjects = R"SQL(
SELECT pg_advisory_xact_lock(1957);
CREATE COLLATION IF NOT EXISTS public.tr FROM "tr-TR-x-icu";
CREATE OR REPLACE FUNCTION public.tr_upper(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT
  PARALLEL SAFE AS $$ SELECT upper($1 COLLATE public.tr) $$;
CREATE OR REPLACE FUNCTION public.round(double precision, integer) RETURNS double precision
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT round($1::numeric, $2)::double precision $$;
CREATE OR REPLACE FUNCTION public.orv_autoinc() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  v bigint := (to_jsonb(NEW) ->> TG_ARGV[0])::bigint;
  seq regclass := (quote_ident(TG_TABLE_SCHEMA) || '.' || quote_ident(TG_ARGV[1]))::regclass;
BEGIN
  IF v IS NULL THEN
    NEW := jsonb_populate_record(NEW, jsonb_build_object(TG_ARGV[0], nextval(seq)));
  ELSIF v > coalesce(pg_sequence_last_value(seq), 0) THEN
    PERFORM setval(seq, v);
  END IF;
  RETURN NEW;
END $$;
)SQL";

std::string quoted(std::string_view name) { return quoteIdent(name); }

bool connectionLost(const char* state) {
  return state && (std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "57P", 3) == 0);
}

std::string firstLine(const char* text) {
  std::string s = text ? text : "";
  if (s.starts_with("ERROR:  ")) s = s.substr(8);
  return s.substr(0, s.find('\n'));
}

DbError serverError(const char* state, const char* message, const std::string& server) {
  using C = DbError::Cause;
  const std::string st = state ? state : "";
  const std::string detail = firstLine(message);
  if (st.empty() || connectionLost(state))
    return DbError("Veritabanı sunucusuyla bağlantı kesildi: " + server +
                       ". Yarım kalan işlem geri alındı; sunucu yeniden çalışınca işlem tekrarlanabilir.",
                   C::DiskIo);
  if (st == "40001" || st == "40P01" || st == "55P03")
    return DbError("Veritabanı sunucusunda kayıtlar başka bir bağlantı tarafından kilitli; işlem geri "
                   "alındı: " + server, C::Busy);
  if (st == "42501" || st == "25006")
    return DbError("Veritabanı sunucusunda bu işlem için yetki yok (" + detail + "): " + server, C::NotWritable);
  if (st == "53100") return DbError("Veritabanı sunucusunun diski dolu: " + server, C::DiskFull);
  if (st.starts_with("23")) return DbError("Kayıt, tablonun kurallarına aykırı (" + detail + "): " + server);
  return DbError("Veritabanı hatası (" + detail + "): " + server);
}

// The Turkish message of a connection that could not be made.
std::string connectFailure(const ServerAddress& a, const std::string& libpqText) {
  const std::string detail = firstLine(libpqText.c_str());
  if (libpqText.find("password authentication failed") != std::string::npos ||
      libpqText.find("no password supplied") != std::string::npos)
    return "Veritabanı sunucusu kullanıcıyı ya da parolayı kabul etmedi" +
           (a.user.empty() ? std::string() : " (kullanıcı " + a.user + ")") + ": " + a.server +
           ". Parola PGPASSWORD ortam değişkeniyle ya da ~/.pgpass dosyasıyla verilir.";
  if (libpqText.find("database \"") != std::string::npos && libpqText.find("does not exist") != std::string::npos)
    return "Veritabanı sunucusunda bu veritabanı yok: " + a.server +
           ". Önce sunucuda boş bir veritabanı oluşturulmalı (createdb).";
  return "Veritabanı sunucusuna ulaşılamıyor: " + a.server +
         " (sunucu çalışıyor mu, adres ve kapı doğru mu? " + detail + ")";
}

// One server connection, shared by the databases opened beside each other.
struct Link {
  PGconn* conn = nullptr;
  ServerAddress address;
  std::string searchPath;             // the schema the connection's search_path names now
  int depth = 0;                      // open transactions and savepoints
  int changes = 0;
  std::optional<long long> lastRowid;
  std::map<std::string, std::string> prepared;  // schema, types and SQL -> statement name

  ~Link() { PQfinish(conn); }

  // Reads the answers of statements sent before, so the connection is free for one that waits.
  // A lost connection is made again between transactions; inside one the work is gone.
  void ensureConnected() {
    if (PQstatus(conn) == CONNECTION_OK) readAnswers();
    if (PQstatus(conn) == CONNECTION_OK) return;
    if (depth > 0) throw serverError(nullptr, nullptr, address.server);
    PQreset(conn);
    prepared.clear();
    searchPath.clear();
    if (PQstatus(conn) != CONNECTION_OK) throw DbError(connectFailure(address, PQerrorMessage(conn)), DbError::Cause::DiskIo);
  }

  PGresult* check(PGresult* r) {
    const ExecStatusType s = PQresultStatus(r);
    if (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK) return r;
    DbError failure = failureOf(r);
    PQclear(r);
    throw failure;
  }

  DbError failureOf(const PGresult* r) {
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const std::string message = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
    if (PQstatus(conn) != CONNECTION_OK) depth = 0;   // the server rolled the transaction back
    return serverError(state && *state ? state : nullptr, message.c_str(), address.server);
  }

  // Statements sent without waiting (Statement::send) go in libpq's pipeline mode; their
  // answers are read here, before anything that waits for an answer of its own.
  void send(const std::string& name, int count, const char* const* values) {
    if (PQpipelineStatus(conn) == PQ_PIPELINE_OFF && PQenterPipelineMode(conn) != 1) throw failureOf(nullptr);
    if (PQsendQueryPrepared(conn, name.c_str(), count, values, nullptr, nullptr, 0) != 1 || PQflush(conn) != 0) {
      const DbError failure = failureOf(nullptr);
      abandonAnswers();
      throw failure;
    }
  }

  void readAnswers() {
    if (PQpipelineStatus(conn) == PQ_PIPELINE_OFF) return;
    std::optional<DbError> failure;
    if (PQpipelineSync(conn) != 1) failure = failureOf(nullptr);
    while (!failure || PQstatus(conn) == CONNECTION_OK) {
      PGresult* r = PQgetResult(conn);
      if (!r) {   // the end of one statement's answer, or of a lost connection's
        if (PQstatus(conn) != CONNECTION_OK) break;
        continue;
      }
      const ExecStatusType s = PQresultStatus(r);
      if (s == PGRES_PIPELINE_SYNC) {
        PQclear(r);
        break;
      }
      if (s == PGRES_FATAL_ERROR && !failure) failure = failureOf(r);
      PQclear(r);
    }
    PQexitPipelineMode(conn);
    if (PQstatus(conn) != CONNECTION_OK && !failure) failure = failureOf(nullptr);
    if (failure) throw *failure;
  }

  void abandonAnswers() noexcept {
    try {
      readAnswers();
    } catch (const DbError&) {
    }
  }

  void run(const std::string& sql) {
    ensureConnected();
    PQclear(check(PQexec(conn, sql.c_str())));
  }

  void useSchema(const std::string& schema) {
    if (searchPath == schema) return;
    run("SET search_path TO " + quoted(schema) + ", public");
    searchPath = schema;
  }
};

std::string asciiLower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The catalogue's table and field of a name in any case (ASCII only: trUpper would make
// "adi" "ADİ").
const TableDef* catalogueTable(std::string_view name) {
  const std::string folded = asciiLower(std::string(name));
  for (const auto& t : allTables())
    if (asciiLower(t.name) == folded) return &t;
  return nullptr;
}

const FieldDef* catalogueField(const TableDef& t, std::string_view name) {
  const std::string folded = asciiLower(std::string(name));
  for (const auto& f : t.fields)
    if (asciiLower(f.name) == folded) return &f;
  return nullptr;
}

// Result column names come back folded to lower case; the program reads them in the spelling
// of its catalogue or of the statement.
class ColumnNames {
 public:
  explicit ColumnNames(std::string_view sql) {
    std::string word;
    auto flush = [&] {
      if (!word.empty()) spelling_.emplace(asciiLower(word), word);
      word.clear();
    };
    for (char c : sql) {
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') word += c;
      else flush();
    }
    flush();
  }
  std::string operator()(const std::string& folded) const {
    if (auto s = spelling_.find(folded); s != spelling_.end() && s->second != folded) return s->second;
    for (const auto& t : allTables()) {
      if (!spelling_.count(asciiLower(t.name))) continue;
      if (const FieldDef* f = catalogueField(t, folded)) return f->name;
    }
    if (auto s = spelling_.find(folded); s != spelling_.end()) return s->second;
    return folded;
  }

 private:
  std::map<std::string, std::string> spelling_;
};

class PgConnection;

class PgStatement final : public StatementImpl {
 public:
  PgStatement(Link& link, std::string schema, PostgresSql sql, std::string_view original)
      : link_(link), schema_(std::move(schema)), sql_(std::move(sql)), original_(original), names_(original) {
    values_.resize(sql_.parameters);
    types_.assign(sql_.parameters, 0);
    for (int i = 1; i <= sql_.parameters; ++i) types_[i - 1] = typeFor(i, 0);
    if (sql_.insert && sql_.text.find(" RETURNING ") == std::string::npos && insertsIntoCatalogue(original)) {
      sql_.text += " RETURNING rowid";
      returnsRowid_ = true;
    }
  }
  ~PgStatement() override { PQclear(result_); }

  void bindNull(int i) override { set(i, std::nullopt, 0); }
  // Integers go untyped, so that the server takes the type the place needs (an int4
  // argument of a function has no implicit cast from bigint); doubles typed, so that
  // "? * 2" stays a double.
  void bindInt(int i, long long v) override { set(i, std::to_string(v), 0); }
  void bindDouble(int i, double v) override {
    // The shortest text that reads back as the same double (printf's "%.17g" cost a ledger
    // extend a tenth of its time).
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    set(i, std::string(text, end), kFloat8);
  }
  void bindText(int i, std::string_view v) override { set(i, std::string(v), 0); }

  bool step() override {
    if (!result_ || exhausted_) execute();
    else ++row_;
    if (row_ < PQntuples(result_)) return true;
    exhausted_ = true;
    return false;
  }
  void send() override {
    // An insert's rowid and every read need their answer now.
    if (sql_.readOnly || returnsRowid_) {
      execute();
      return;
    }
    if (Database::writeFaultFor(original_)) throw serverError(nullptr, nullptr, link_.address.server);
    if (PQpipelineStatus(link_.conn) == PQ_PIPELINE_OFF) link_.ensureConnected();
    link_.useSchema(schema_);
    const std::string& name = preparedName();
    const auto values = valuePointers();
    reset();
    if (sql_.insert) link_.lastRowid.reset();
    link_.send(name, sql_.parameters, values.data());
  }
  void finish() override {}
  void reset() override {
    PQclear(result_);
    result_ = nullptr;
    exhausted_ = false;
  }

  bool isNull(int c) const override { return !result_ || PQgetisnull(result_, row_, c); }
  long long getInt(int c) const override {
    if (isNull(c)) return 0;
    const char* v = PQgetvalue(result_, row_, c);
    if (PQftype(result_, c) == kBool) return *v == 't' ? 1 : 0;
    char* end = nullptr;
    const long long n = std::strtoll(v, &end, 10);
    return (end && (*end == '.' || *end == 'e' || *end == 'E')) ? static_cast<long long>(std::strtod(v, nullptr)) : n;
  }
  double getDouble(int c) const override { return isNull(c) ? 0.0 : std::strtod(PQgetvalue(result_, row_, c), nullptr); }
  std::string getText(int c) const override {
    if (isNull(c)) return {};
    if (PQftype(result_, c) == kBool) return getInt(c) ? "1" : "0";
    return std::string(PQgetvalue(result_, row_, c), PQgetlength(result_, row_, c));
  }
  std::optional<std::string_view> textView(int c) const override {
    if (isNull(c)) return std::nullopt;
    if (PQftype(result_, c) == kBool) return getInt(c) ? "1" : "0";
    return std::string_view(PQgetvalue(result_, row_, c), static_cast<size_t>(PQgetlength(result_, row_, c)));
  }
  int columnCount() const override { return result_ ? PQnfields(result_) : 0; }
  std::string columnName(int c) const override { return names_(PQfname(result_, c)); }
  Statement::Kind columnKind(int c) const override {
    if (isNull(c)) return Statement::Kind::Null;
    switch (PQftype(result_, c)) {
      case kInt8: case kInt2: case kInt4: case kBool: case kOid: return Statement::Kind::Integer;
      case kFloat4: case kFloat8: case kNumeric: return Statement::Kind::Real;
      default: return Statement::Kind::Text;
    }
  }

 private:
  static bool insertsIntoCatalogue(std::string_view sql) {
    const std::string up = trUpper(sql);
    const size_t into = up.find("INTO ");
    if (into == std::string::npos) return false;
    size_t i = into + 5;
    std::string name;
    for (; i < sql.size() && sql[i] != '(' && sql[i] != ' '; ++i)
      if (sql[i] != '"') name += sql[i];
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
    return catalogueTable(name) != nullptr;
  }

  void set(int i, std::optional<std::string> value, Oid type) {
    if (i < 1 || i > sql_.parameters) throw DbError("Veritabanı hatası (parametre " + std::to_string(i) + " yok)");
    values_[i - 1] = std::move(value);
    types_[i - 1] = typeFor(i, type);
  }

  // A parameter the text does not refer to has a type only if given one: text, whatever is bound.
  Oid typeFor(int i, Oid type) const {
    const auto at = static_cast<size_t>(i - 1);
    return at < sql_.used.size() && !sql_.used[at] ? kText : type;
  }

  const std::string& preparedName() {
    std::string key = schema_ + "|";
    for (Oid t : types_) key += std::to_string(t) + ",";
    key += "|" + sql_.text;
    auto found = link_.prepared.find(key);
    if (found != link_.prepared.end()) return found->second;
    link_.readAnswers();
    const std::string name = "orv" + std::to_string(link_.prepared.size() + 1);
    try {
      link_.check(PQprepare(link_.conn, name.c_str(), sql_.text.c_str(), sql_.parameters, types_.data()));
    } catch (const DbError& e) {
      if (e.cause() != DbError::Cause::Other) throw;
      throw DbError("SQL hazırlanamadı (" + sql_.text.substr(0, 80) + "): " + e.what());
    }
    return link_.prepared.emplace(key, name).first->second;
  }

  std::vector<const char*> valuePointers() const {
    std::vector<const char*> values;
    for (const auto& v : values_) values.push_back(v ? v->c_str() : nullptr);
    return values;
  }

  void execute() {
    reset();
    if (!sql_.readOnly && Database::writeFaultFor(original_)) throw serverError(nullptr, nullptr, link_.address.server);
    link_.ensureConnected();
    link_.useSchema(schema_);
    const auto values = valuePointers();
    const std::string& name = preparedName();
    result_ = link_.check(PQexecPrepared(link_.conn, name.c_str(), sql_.parameters, values.data(), nullptr, nullptr, 0));
    row_ = 0;
    const char* affected = PQcmdTuples(result_);
    if (affected && *affected) link_.changes = std::atoi(affected);
    if (returnsRowid_) {
      const int n = PQntuples(result_);
      if (n > 0) link_.lastRowid = std::strtoll(PQgetvalue(result_, n - 1, 0), nullptr, 10);
      row_ = n;   // the rowid is ours, not the caller's
    } else if (sql_.insert) {
      link_.lastRowid.reset();
    }
  }

  Link& link_;
  std::string schema_;
  PostgresSql sql_;
  std::string original_;   // as the caller wrote it, for the fault hook of the tests
  ColumnNames names_;
  std::vector<std::optional<std::string>> values_;
  std::vector<Oid> types_;
  PGresult* result_ = nullptr;
  int row_ = 0;
  bool exhausted_ = false;
  bool returnsRowid_ = false;
};

// A read of many rows without parameters (Database::prepareManyRows): the answer comes as one
// COPY in text form, kept whole and split into fields row by row. Unlike a statement's answer
// it needs no structure per value on either side, which halves the cost of reading a whole
// list. The text form writes NULL as \N and escapes a backslash, tab and line end in a value;
// it does not carry the columns' types, which are described once per statement.
class PgManyRows final : public StatementImpl {
 public:
  PgManyRows(Link& link, std::string schema, PostgresSql sql) : link_(link), schema_(std::move(schema)), sql_(std::move(sql)) {
    if (sql_.parameters > 0) throw DbError("Veritabanı hatası (çok satırlı okuma parametre almaz)");
  }

  void bindNull(int i) override { noParameter(i); }
  void bindInt(int i, long long) override { noParameter(i); }
  void bindDouble(int i, double) override { noParameter(i); }
  void bindText(int i, std::string_view) override { noParameter(i); }

  bool step() override {
    if (!read_) readAll();
    if (next_ >= data_.size()) {
      fields_.clear();
      return false;
    }
    const size_t end = data_.find('\n', next_);
    splitRow(std::string_view(data_).substr(next_, (end == std::string::npos ? data_.size() : end) - next_));
    next_ = end == std::string::npos ? data_.size() : end + 1;
    return true;
  }
  void finish() override {}
  void reset() override {
    data_.clear();
    fields_.clear();
    next_ = 0;
    read_ = false;
  }

  bool isNull(int c) const override { return !field(c); }
  long long getInt(int c) const override {
    const auto v = field(c);
    if (!v || v->empty()) return 0;
    if (typeOf(c) == kBool) return *v == "t";
    long long n = 0;
    const auto [end, error] = std::from_chars(v->data(), v->data() + v->size(), n);
    if (error == std::errc() && end == v->data() + v->size()) return n;
    return static_cast<long long>(getDouble(c));
  }
  double getDouble(int c) const override {
    const auto v = field(c);
    if (!v) return 0;
    if (*v == "Infinity" || *v == "-Infinity") return (*v)[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    if (*v == "NaN") return std::nan("");
    double d = 0;
    std::from_chars(v->data(), v->data() + v->size(), d);
    return d;
  }
  std::string getText(int c) const override {
    const auto v = textView(c);
    return v ? std::string(*v) : std::string();
  }
  std::optional<std::string_view> textView(int c) const override {
    const auto v = field(c);
    if (v && typeOf(c) == kBool) return *v == "t" ? "1" : "0";
    return v;
  }
  int columnCount() const override { return static_cast<int>(fields_.size()); }
  std::string columnName(int) const override { return {}; }   // read by position only
  Statement::Kind columnKind(int c) const override {
    if (!field(c)) return Statement::Kind::Null;
    switch (typeOf(c)) {
      case kInt8: case kInt2: case kInt4: case kBool: case kOid: return Statement::Kind::Integer;
      case kFloat4: case kFloat8: case kNumeric: return Statement::Kind::Real;
      default: return Statement::Kind::Text;
    }
  }

 private:
  [[noreturn]] static void noParameter(int i) {
    throw DbError("Veritabanı hatası (parametre " + std::to_string(i) + " yok)");
  }

  Oid typeOf(int c) const { return static_cast<size_t>(c) < types_.size() ? types_[static_cast<size_t>(c)] : 0; }

  // The columns' types, which the text form does not carry (a boolean reads "t", as a text
  // may): asked of the server once, by describing the statement.
  void describe() {
    PQclear(link_.check(PQprepare(link_.conn, "", sql_.text.c_str(), 0, nullptr)));
    PGresult* d = link_.check(PQdescribePrepared(link_.conn, ""));
    for (int c = 0; c < PQnfields(d); ++c) types_.push_back(PQftype(d, c));
    PQclear(d);
  }

  void readAll() {
    link_.ensureConnected();
    link_.useSchema(schema_);
    if (types_.empty()) describe();
    try {
      copyOut();
    } catch (const DbError&) {
      data_.clear();   // no rows of a failed read
      throw;
    }
    read_ = true;
  }

  void copyOut() {
    PGresult* r = PQexec(link_.conn, ("COPY (" + sql_.text + ") TO STDOUT").c_str());
    if (PQresultStatus(r) != PGRES_COPY_OUT) {
      PQclear(link_.check(r));
      throw DbError("Veritabanı hatası (satırlar okunamadı): " + link_.address.server);
    }
    PQclear(r);
    char* row = nullptr;
    int length;
    while ((length = PQgetCopyData(link_.conn, &row, 0)) > 0) {
      data_.append(row, static_cast<size_t>(length));
      PQfreemem(row);
    }
    PGresult* last = PQgetResult(link_.conn);
    while (PGresult* more = PQgetResult(link_.conn)) PQclear(more);
    if (length == -2 || !last) {
      const DbError failure = link_.failureOf(last);
      PQclear(last);
      throw failure;
    }
    PQclear(link_.check(last));
  }

  void splitRow(std::string_view line) {
    fields_.clear();
    unescaped_.clear();
    size_t begin = 0;
    while (true) {
      const size_t tab = line.find('\t', begin);
      addField(line.substr(begin, tab == std::string_view::npos ? std::string_view::npos : tab - begin));
      if (tab == std::string_view::npos) break;
      begin = tab + 1;
    }
  }

  void addField(std::string_view text) {
    if (text == "\\N") {
      fields_.push_back(std::nullopt);
      return;
    }
    if (text.find('\\') == std::string_view::npos) {
      fields_.push_back(text);
      return;
    }
    std::string& plain = unescaped_.emplace_back();
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\\' || i + 1 == text.size()) {
        plain += text[i];
        continue;
      }
      switch (const char e = text[++i]) {
        case 'b': plain += '\b'; break;
        case 'f': plain += '\f'; break;
        case 'n': plain += '\n'; break;
        case 'r': plain += '\r'; break;
        case 't': plain += '\t'; break;
        case 'v': plain += '\v'; break;
        default: plain += e;
      }
    }
    fields_.push_back(std::string_view(plain));
  }

  std::optional<std::string_view> field(int c) const {
    if (c < 0 || static_cast<size_t>(c) >= fields_.size()) return std::nullopt;
    return fields_[static_cast<size_t>(c)];
  }

  Link& link_;
  std::string schema_;
  PostgresSql sql_;
  bool read_ = false;
  std::string data_;                                   // the rows, one line each
  size_t next_ = 0;                                    // where the next row's line begins
  std::vector<std::optional<std::string_view>> fields_;   // the current row's
  std::deque<std::string> unescaped_;                  // its values that held escapes
  std::vector<Oid> types_;                             // by column, once described
};

// The key of a folder's writer lock (a transaction-scoped advisory lock): FNV-1a of the
// schema's name with the sign bit set. The other advisory locks of the program are
// non-negative (the shared objects' and the markers' keys), so none can meet a folder's.
long long folderLockKey(std::string_view schema) {
  unsigned long long h = 14695981039346656037ULL;
  for (unsigned char c : schema) h = (h ^ c) * 1099511628211ULL;
  return static_cast<long long>(h | (1ULL << 63));
}

// A RowAppender on a server: the rows go in one COPY of PostgreSQL's binary format, sent in
// pieces as they are appended, so the server inserts them while the program computes the next
// ones. Each value is written in the type of its column in the catalogue, so the server
// converts nothing (a double is its eight bytes, exact).
class PgRowStream final : public StatementImpl {
 public:
  PgRowStream(Link& link, const std::string& schema, const TableDef& table, const std::vector<std::string>& columns)
      : link_(link) {
    std::string names;
    for (const auto& c : columns) {
      const FieldDef* f = catalogueField(table, c);
      if (!f) throw DbError("Veritabanı hatası (" + table.name + " tablosunda " + c + " alanı yok)");
      kinds_.push_back(kindOf(f->type));
      names += (names.empty() ? "" : ", ") + quoted(asciiLower(f->name));
    }
    values_.resize(columns.size());
    link_.ensureConnected();
    link_.useSchema(schema);
    PGresult* r = PQexec(link_.conn, ("COPY " + quoted(asciiLower(table.name)) + " (" + names + ") FROM STDIN (FORMAT binary)").c_str());
    if (PQresultStatus(r) != PGRES_COPY_IN) {
      PQclear(link_.check(r));
      throw DbError("Veritabanı hatası (satır akışı başlamadı): " + link_.address.server);
    }
    PQclear(r);
    open_ = true;
    static constexpr char kHeader[] = "PGCOPY\n\377\r\n";   // and its NUL, then flags and extension length
    buffer_.assign(kHeader, sizeof kHeader);
    putInt(0, 4);
    putInt(0, 4);
  }
  ~PgRowStream() override {
    if (!open_) return;
    // Abandoned: the server discards the rows and the transaction is left to roll back.
    if (PQputCopyEnd(link_.conn, "abandoned") == 1)
      while (PGresult* r = PQgetResult(link_.conn)) PQclear(r);
  }

  void bindNull(int i) override { slot(i).reset(); }
  void bindInt(int i, long long v) override {
    switch (kinds_[index(i)]) {
      case Kind::Int2: return setBytes(i, v, 2);
      case Kind::Int8: return setBytes(i, v, 8);
      case Kind::Float8: return bindDouble(i, static_cast<double>(v));
      case Kind::Text: return bindText(i, std::to_string(v));
    }
  }
  void bindDouble(int i, double v) override {
    if (kinds_[index(i)] != Kind::Float8) throw DbError("Veritabanı hatası (sayı alanı olmayan yere ondalık sayı)");
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    setBytes(i, static_cast<long long>(bits), 8);
  }
  void bindText(int i, std::string_view v) override {
    if (kinds_[index(i)] != Kind::Text) throw DbError("Veritabanı hatası (metin alanı olmayan yere metin)");
    slot(i) = std::string(v);
  }

  bool step() override {
    putInt(static_cast<long long>(values_.size()), 2);
    for (const auto& v : values_) {
      putInt(v ? static_cast<long long>(v->size()) : -1, 4);
      if (v) buffer_ += *v;
    }
    if (buffer_.size() >= kPiece) flush();
    return false;
  }
  void finish() override {}
  void reset() override {}
  void endRows() override {
    putInt(-1, 2);
    flush();
    open_ = false;
    if (PQputCopyEnd(link_.conn, nullptr) != 1) throw link_.failureOf(nullptr);
    PGresult* r = PQgetResult(link_.conn);
    while (PGresult* more = PQgetResult(link_.conn)) PQclear(more);
    PQclear(link_.check(r));
  }

  bool isNull(int) const override { return true; }
  long long getInt(int) const override { return 0; }
  double getDouble(int) const override { return 0; }
  std::string getText(int) const override { return {}; }
  std::optional<std::string_view> textView(int) const override { return std::nullopt; }
  int columnCount() const override { return 0; }
  std::string columnName(int) const override { return {}; }
  Statement::Kind columnKind(int) const override { return Statement::Kind::Null; }

 private:
  enum class Kind { Int2, Int8, Float8, Text };
  static constexpr size_t kPiece = 64 * 1024;

  static Kind kindOf(FieldType t) {
    switch (t) {
      case FieldType::AutoInc: case FieldType::LongInt: case FieldType::ShortInt: return Kind::Int8;
      case FieldType::Logical: return Kind::Int2;
      case FieldType::Number: return Kind::Float8;
      default: return Kind::Text;
    }
  }

  size_t index(int i) const {
    if (i < 1 || static_cast<size_t>(i) > values_.size())
      throw DbError("Veritabanı hatası (parametre " + std::to_string(i) + " yok)");
    return static_cast<size_t>(i - 1);
  }
  std::optional<std::string>& slot(int i) { return values_[index(i)]; }

  // VALUE in BYTES bytes, most significant first (the network order of the format).
  static void bigEndian(std::string& out, long long value, int bytes) {
    const auto v = static_cast<std::uint64_t>(value);
    for (int b = bytes - 1; b >= 0; --b) out += static_cast<char>((v >> (8 * b)) & 0xff);
  }
  void putInt(long long value, int bytes) { bigEndian(buffer_, value, bytes); }
  void setBytes(int i, long long value, int bytes) {
    auto& v = slot(i);
    if (!v) v.emplace();
    v->clear();
    bigEndian(*v, value, bytes);
  }

  void flush() {
    if (buffer_.empty()) return;
    if (PQputCopyData(link_.conn, buffer_.data(), static_cast<int>(buffer_.size())) != 1) {
      open_ = false;
      throw link_.failureOf(nullptr);
    }
    buffer_.clear();
  }

  Link& link_;
  std::vector<Kind> kinds_;
  std::vector<std::optional<std::string>> values_;
  std::string buffer_;
  bool open_ = false;
};

class PgConnection final : public ConnectionImpl {
 public:
  PgConnection(std::shared_ptr<Link> link, std::string schema) : link_(std::move(link)), schema_(std::move(schema)) {}

  Engine engine() const override { return Engine::PostgreSQL; }
  std::string location() const override { return link_->address.server + " (" + schema_ + ")"; }
  const std::shared_ptr<Link>& link() const { return link_; }
  const std::string& schema() const { return schema_; }

  void exec(std::string_view sql) override {
    const PostgresSql pg = toPostgres(sql, aliases_);
    if (!pg.readOnly && Database::writeFaultFor(sql)) throw serverError(nullptr, nullptr, link_->address.server);
    link_->ensureConnected();
    link_->useSchema(schema_);
    PGresult* r = link_->check(PQexec(link_->conn, pg.text.c_str()));
    const char* affected = PQcmdTuples(r);
    if (affected && *affected) link_->changes = std::atoi(affected);
    PQclear(r);
  }
  std::unique_ptr<StatementImpl> prepare(std::string_view sql) override {
    return std::make_unique<PgStatement>(*link_, schema_, toPostgres(sql, aliases_), sql);
  }
  std::unique_ptr<StatementImpl> prepareManyRows(std::string_view sql) override {
    return std::make_unique<PgManyRows>(*link_, schema_, toPostgres(sql, aliases_));
  }
  std::unique_ptr<StatementImpl> streamRows(const std::string& table, const std::vector<std::string>& columns,
                                            std::string_view insertSql) override {
    const TableDef* t = catalogueTable(table);
    if (!t) return nullptr;   // a working table: row by row
    if (Database::writeFaultFor(insertSql)) throw serverError(nullptr, nullptr, link_->address.server);
    return std::make_unique<PgRowStream>(*link_, schema_, *t, columns);
  }
  long long lastInsertId() const override {
    if (link_->lastRowid) return *link_->lastRowid;
    try {
      PgStatement st(*link_, schema_, toPostgres("SELECT lastval()"), "");
      return st.step() ? st.getInt(0) : 0;
    } catch (const DbError&) {
      return 0;
    }
  }
  int changes() const override { return link_->changes; }

  std::string tableName(std::string_view name) override {
    PgStatement st(*link_, schema_,
                   toPostgres("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                              "WHERE n.nspname = ?1 AND c.relkind IN ('r', 'p') AND lower(c.relname) = lower(?2)"),
                   "");
    st.bindText(1, schema_);
    st.bindText(2, name.empty() ? std::string_view(" ") : name);
    if (!st.step()) return {};
    const TableDef* t = catalogueTable(name);
    return t ? t->name : st.getText(0);
  }

  std::vector<ColumnInfo> columns(const std::string& storedTable) override {
    std::vector<ColumnInfo> cols;
    if (storedTable.empty()) return cols;
    PgStatement st(*link_, schema_,
                   toPostgres("SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                              "WHERE a.attrelid = to_regclass(?1) AND a.attnum > 0 AND NOT a.attisdropped "
                              "AND a.attname <> 'rowid' ORDER BY a.attnum"),
                   "");
    st.bindText(1, quoted(schema_) + "." + quoted(asciiLower(storedTable)));
    const TableDef* t = catalogueTable(storedTable);
    while (st.step()) {
      const FieldDef* f = t ? catalogueField(*t, st.getText(0)) : nullptr;
      cols.push_back({f ? f->name : st.getText(0), st.getText(1)});
    }
    return cols;
  }

  std::optional<bool> indexIsUnique(const std::string& storedTable, std::string_view index) override {
    PgStatement st(*link_, schema_,
                   toPostgres("SELECT i.indisunique FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                              "WHERE i.indrelid = to_regclass(?1) AND c.relname = lower(?2)"),
                   "");
    st.bindText(1, quoted(schema_) + "." + quoted(asciiLower(storedTable.empty() ? " " : storedTable)));
    st.bindText(2, index);
    if (!st.step()) return std::nullopt;
    return st.getInt(0) != 0;
  }

  void attach(const std::string& folder, const std::string& alias) override {
    const auto a = parseServerAddress(folder);
    if (!a || a->connection != link_->address.connection)
      throw DbError("Farklı sunucudaki ya da sunucuda olmayan klasör birlikte açılamaz: " + folder);
    aliases_[asciiLower(alias)] = a->schema;
  }

  // A transaction is a writer's, as SQLite's BEGIN IMMEDIATE makes it: it first takes the lock
  // of its folder and of every folder attached to it, so writers to one folder take turns (a
  // read-then-write never loses another's save) while readers and writers of other folders go
  // on. The locks are taken in one order everywhere, so two writers never wait for each other.
  // The wait is bounded as SQLite's.
  void begin() override {
    if (link_->depth > 0) {
      link_->run("SAVEPOINT orv_" + std::to_string(link_->depth));
      ++link_->depth;
      return;
    }
    std::set<long long> keys{folderLockKey(schema_)};
    for (const auto& [alias, schema] : aliases_) keys.insert(folderLockKey(schema));
    std::string sql = "BEGIN; SET LOCAL lock_timeout = " + std::to_string(kBusyWaitMs);
    for (long long key : keys) sql += "; SELECT pg_advisory_xact_lock(" + std::to_string(key) + ")";
    try {
      link_->run(sql);
    } catch (const DbError& e) {
      if (PQstatus(link_->conn) == CONNECTION_OK) PQclear(PQexec(link_->conn, "ROLLBACK"));
      link_->searchPath.clear();
      if (e.cause() != DbError::Cause::Busy) throw;
      throw DbError("Veri klasörüne başka bir bağlantı yazıyor; beklendi ama serbest kalmadı: " + location(),
                    DbError::Cause::Busy);
    }
    ++link_->depth;
  }
  void commit() override {
    if (link_->depth > 1) {
      link_->run("RELEASE SAVEPOINT orv_" + std::to_string(link_->depth - 1));
    } else {
      // The server answers COMMIT of a transaction in which a statement failed with a
      // rollback, not an error: that is a failed save, never a success.
      link_->ensureConnected();
      PGresult* r = link_->check(PQexec(link_->conn, "COMMIT"));
      const bool rolledBack = std::strcmp(PQcmdStatus(r), "ROLLBACK") == 0;
      PQclear(r);
      if (rolledBack) {
        link_->depth = 0;
        throw DbError("Veritabanı sunucusu işlemi geri aldı (işlemdeki bir komut başarısız oldu): " +
                      link_->address.server);
      }
    }
    --link_->depth;
  }
  void rollback() noexcept override {
    if (link_->depth == 0) return;
    --link_->depth;
    link_->searchPath.clear();   // SET inside the transaction is undone with it
    link_->abandonAnswers();
    if (PQstatus(link_->conn) != CONNECTION_OK) {
      link_->depth = 0;
      return;
    }
    const std::string sql = link_->depth == 0 ? "ROLLBACK" : "ROLLBACK TO SAVEPOINT orv_" + std::to_string(link_->depth) +
                                                                 "; RELEASE SAVEPOINT orv_" + std::to_string(link_->depth);
    PQclear(PQexec(link_->conn, sql.c_str()));
  }

 private:
  std::shared_ptr<Link> link_;
  std::string schema_;
  std::map<std::string, std::string> aliases_;
};

Result<std::shared_ptr<Link>> connect(const ServerAddress& a) {
  using R = Result<std::shared_ptr<Link>>;
  const char* keys[] = {"dbname", "connect_timeout", "application_name", "client_encoding", nullptr};
  const char* values[] = {a.connection.c_str(), "10", "orvdemirbas", "UTF8", nullptr};
  auto link = std::make_shared<Link>();
  link->address = a;
  link->conn = PQconnectdbParams(keys, values, 1);
  if (PQstatus(link->conn) != CONNECTION_OK) return R::error(connectFailure(a, PQerrorMessage(link->conn)));
  PQclear(PQexec(link->conn, "SET client_min_messages TO warning"));
  try {
    PgStatement probe(*link, "public",
                      toPostgres("SELECT to_regprocedure('public.orv_autoinc()') IS NOT NULL AND "
                                 "to_regprocedure('public.round(double precision, integer)') IS NOT NULL AND "
                                 "EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'tr')"),
                      "");
    if (!(probe.step() && probe.getInt(0))) link->run(std::string("BEGIN;") + kSharedObjects + "COMMIT;");
  } catch (const DbError& e) {
    PQclear(PQexec(link->conn, "ROLLBACK"));
    return R::error(std::string("Veritabanı sunucusunda ortak nesneler oluşturulamadı: ") + e.what());
  }
  return link;
}

}  // namespace

bool serverSchemaExists(const std::string& folder, std::string& error) {
  const auto a = parseServerAddress(folder);
  if (!a) return false;
  auto link = connect(*a);
  if (!link) {
    error = link.message();
    return false;
  }
  PgStatement st(*link.value(), "public", toPostgres("SELECT 1 FROM pg_namespace WHERE nspname = ?1"), "");
  st.bindText(1, a->schema);
  return st.step();
}

Result<std::unique_ptr<ConnectionImpl>> openServerFolder(const std::string& folder, bool create,
                                                         const ConnectionImpl* shared) {
  using R = Result<std::unique_ptr<ConnectionImpl>>;
  const auto a = parseServerAddress(folder);
  if (!a) return R::error("Veritabanı sunucusu adresi anlaşılamadı (postgresql://[kullanıcı@]sunucu[:kapı]/veritabanı): " + folder);
  std::shared_ptr<Link> link;
  if (const auto* other = dynamic_cast<const PgConnection*>(shared); other && other->link()->address.connection == a->connection) {
    link = other->link();
  } else {
    auto made = connect(*a);
    if (!made) return R::error(made.message());
    link = std::move(made).value();
  }
  try {
    PgStatement st(*link, "public", toPostgres("SELECT 1 FROM pg_namespace WHERE nspname = ?1"), "");
    st.bindText(1, a->schema);
    if (!st.step()) {
      if (!create) return R::error("Veri klasörü sunucuda yok: " + a->schema + " (" + a->server + ")");
      link->run("CREATE SCHEMA IF NOT EXISTS " + quoted(a->schema));
    }
  } catch (const DbError& e) {
    return R::error(std::string("Veritabanı açılamadı: ") + e.what());
  }
  return std::unique_ptr<ConnectionImpl>(std::make_unique<PgConnection>(link, a->schema));
}

}  // namespace orv::db
