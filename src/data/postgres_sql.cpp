// The SQLite dialect of the program's SQL rewritten for PostgreSQL, token by token.
#include "data/postgres_sql.h"

#include <cctype>
#include <vector>

namespace orv::db {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool isWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

std::string quoted(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The first COUNT words of SQL, upper-cased and joined by blanks.
std::string firstWords(std::string_view sql, int count) {
  std::string out;
  size_t i = 0;
  for (int n = 0; n < count; ++n) {
    while (i < sql.size() && !isWordStart(sql[i])) ++i;
    const size_t start = i;
    while (i < sql.size() && isWordChar(sql[i])) ++i;
    if (n) out += ' ';
    for (size_t k = start; k < i; ++k) out += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[k])));
  }
  return out;
}

// Rewrites one statement in a single left-to-right pass over sql_: run() dispatches on each
// character, and the private state below carries context between tokens, such as the previous
// word, the paren depth and the ORDER BY item being built.
class Rewriter {
 public:
  Rewriter(std::string_view sql, const std::map<std::string, std::string>& aliases)
      : sql_(sql), aliases_(aliases) {
    // Statement kind comes from the leading words, skipping any non-word characters before them;
    // for example "create unique index ix on t(a)" gives head "CREATE UNIQUE" and three words
    // "CREATE UNIQUE INDEX", so index_ is set.
    const std::string head = firstWords(sql, 2);
    ddl_ = head == "CREATE TABLE" || head == "ALTER TABLE";
    const std::string first = firstWords(sql, 1);
    index_ = head == "CREATE INDEX" || firstWords(sql, 3) == "CREATE UNIQUE INDEX";
    out_.readOnly = first == "SELECT" || first == "WITH" || first == "VALUES";
    out_.insert = first == "INSERT";
  }

  PostgresSql run() {
    while (i_ < sql_.size()) {
      const char c = sql_[i_];
      if (c == '\'') copyLiteral();
      else if (c == '"') identifier(readQuoted());
      else if (c == '?') parameter();
      else if (isWordStart(c)) word();
      else if (c == '(') openParen();
      else if (c == ')') closeParen();
      else if (c == ',' && ordering_ && depth_ == orderDepth_) {
        endOrderItem();
        out_.text += sql_[i_++];
      } else out_.text += sql_[i_++];
    }
    // A list that runs to the end of the statement still needs its last item closed.
    if (ordering_) endOrderItem();
    // Appended after everything else in the statement, as the conflict clause of an INSERT OR
    // IGNORE.
    if (ignoreConflicts_) out_.text += " ON CONFLICT DO NOTHING";
    return std::move(out_);
  }

 private:
  // Copies a string literal verbatim, treating a doubled quote as part of the text, so 'it''s' is
  // one literal; an unterminated literal runs to the end of the input.
  void copyLiteral() {
    const size_t start = i_++;
    while (i_ < sql_.size()) {
      if (sql_[i_++] != '\'') continue;
      if (i_ < sql_.size() && sql_[i_] == '\'') ++i_;
      else break;
    }
    out_.text.append(sql_.substr(start, i_ - start));
  }

  // Returns the name without its surrounding quotes and with "" reduced to one quote; identifier()
  // quotes it again.
  std::string readQuoted() {
    std::string name;
    ++i_;
    while (i_ < sql_.size()) {
      const char c = sql_[i_++];
      if (c == '"') {
        if (i_ < sql_.size() && sql_[i_] == '"') ++i_;
        else break;
      }
      name += c;
    }
    return name;
  }

  // After "IS": whether a parameter follows, directly or after NOT (SQLite's null-safe
  // comparison "x IS ?", "x IS NOT ?").
  size_t skipSpace(size_t k) const {
    while (k < sql_.size() && std::isspace(static_cast<unsigned char>(sql_[k]))) ++k;
    return k;
  }
  bool parameterAt(size_t k) const { k = skipSpace(k); return k < sql_.size() && sql_[k] == '?'; }
  void nullSafeComparison() {
    if (parameterAt(i_)) return emit("IS NOT DISTINCT FROM");
    const size_t k = skipSpace(i_);
    // NOT must be a whole word followed by a parameter: "IS NOT ?" becomes "IS DISTINCT FROM ?",
    // while "IS NOTHING" or "IS NOT NULL" keep plain IS.
    if (upper(sql_.substr(k, 3)) == "NOT" && k + 3 < sql_.size() && !isWordChar(sql_[k + 3]) && parameterAt(k + 3)) {
      i_ = k + 3;
      return emit("IS DISTINCT FROM");
    }
    emit("IS");
  }

  bool followedByDot() const { return i_ < sql_.size() && sql_[i_] == '.'; }

  // An identifier, quoted or not: an attached folder's alias, or a name folded to lower case.
  void identifier(const std::string& name) {
    const std::string folded = lower(name);
    // Only a name followed by a dot, that is a qualifier, is looked up as an alias; with aliases
    // {"arc": "x"}, arc.t becomes "x".t.
    if (followedByDot())
      if (auto a = aliases_.find(folded); a != aliases_.end()) {
        out_.text += quoted(a->second);
        return;
      }
    out_.text += quoted(folded);
  }

  // SQLite puts NULL (blank text, the zero date) first in ascending order, PostgreSQL last:
  // every item of an ORDER BY, and of an index (so that the index serves the order), gets
  // SQLite's place of NULL unless it names its own.
  void openParen() {
    out_.text += sql_[i_++];
    ++depth_;
    // The first paren of an index statement opens its column list, which is treated like an ORDER
    // BY list.
    if (index_ && depth_ == 1 && !ordering_) startOrdering();
  }
  void closeParen() {
    // A closing paren at the list's own depth ends it, as for an index column list or an ORDER BY
    // inside a subquery.
    if (ordering_ && depth_ == orderDepth_) {
      endOrderItem();
      ordering_ = false;
    }
    --depth_;
    out_.text += sql_[i_++];
  }
  void startOrdering() {
    ordering_ = true;
    orderDepth_ = depth_;
    descending_ = nullsGiven_ = false;
  }
  void endOrderItem() {
    if (!nullsGiven_) {
      // The blank before the next token is dropped so the clause sits after the item: "created
      // DESC " becomes "created DESC NULLS LAST".
      dropTrailingSpace();
      out_.text += descending_ ? " NULLS LAST" : " NULLS FIRST";
    }
    descending_ = nullsGiven_ = false;
  }
  // A word inside an ORDER BY list: its direction, or the end of the list (a LIMIT, or the
  // row locks of FOR UPDATE).
  void orderWord(const std::string& up) {
    if (up == "DESC") descending_ = true;
    if (up == "NULLS") nullsGiven_ = true;
    if (depth_ == orderDepth_ && (up == "LIMIT" || up == "OFFSET" || up == "FOR")) {
      endOrderItem();
      ordering_ = false;
      // endOrderItem removed the blank before this word, so one is put back before it is emitted.
      out_.text += ' ';
    }
  }

  void parameter() {
    ++i_;
    size_t start = i_;
    while (i_ < sql_.size() && std::isdigit(static_cast<unsigned char>(sql_[i_]))) ++i_;
    // A bare ? takes the next number after the highest seen so far, and ?N keeps N: "?, ?5, ?"
    // becomes "$1, $5, $6".
    const int n = start == i_ ? out_.parameters + 1 : std::stoi(std::string(sql_.substr(start, i_ - start)));
    if (n > out_.parameters) out_.parameters = n;
    if (out_.used.size() < static_cast<size_t>(n)) out_.used.resize(static_cast<size_t>(n));
    // used records which numbers appear; it grows to the highest, leaving gaps false.
    out_.used[static_cast<size_t>(n - 1)] = true;
    out_.text += "$" + std::to_string(n);
  }

  void word() {
    const size_t start = i_;
    while (i_ < sql_.size() && isWordChar(sql_[i_])) ++i_;
    const std::string_view w = sql_.substr(start, i_ - start);
    const std::string up = upper(w);
    // previous_ is updated only by words, so literals and punctuation between two words are
    // ignored when pairing them.
    const std::string previous = previous_;
    previous_ = up;
    if (ordering_) orderWord(up);
    // BY is emitted before ordering starts, so BY itself is not taken as an order item word.
    if (previous == "ORDER" && up == "BY") {
      emit(w);
      return startOrdering();
    }
    if (followedByDot() && aliases_.count(lower(w))) return identifier(std::string(w));
    // The transaction mode has no place here, so it is dropped along with the blank before it.
    if (previous == "BEGIN" && (up == "IMMEDIATE" || up == "EXCLUSIVE" || up == "DEFERRED")) return dropTrailingSpace();
    if (previous == "INSERT" && up == "OR") return skipOrIgnore();
    // USER is always emitted as a quoted lower-case name, never as a keyword.
    if (up == "USER") return identifier(std::string(w));
    if (up == "IS") return nullSafeComparison();
    if (up == "IFNULL") return emit("COALESCE");
    // Type names are mapped only in CREATE TABLE and ALTER TABLE statements.
    if (ddl_) return typeWord(up, w);
    emit(w);
  }

  // Consumes the conflict word after INSERT OR; only IGNORE sets ignoreConflicts_, and previous_
  // is reset so OR leaves no trace for the next word.
  void skipOrIgnore() {
    while (i_ < sql_.size() && std::isspace(static_cast<unsigned char>(sql_[i_]))) ++i_;
    const size_t start = i_;
    while (i_ < sql_.size() && isWordChar(sql_[i_])) ++i_;
    ignoreConflicts_ = upper(sql_.substr(start, i_ - start)) == "IGNORE";
    previous_ = "INSERT";
    dropTrailingSpace();
  }

  // On empty or all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, clearing the
  // text.
  void dropTrailingSpace() { out_.text.resize(out_.text.find_last_not_of(' ') + 1); }

  void typeWord(const std::string& up, std::string_view w) {
    if (up == "INTEGER") {
      // Only an INTEGER directly followed by PRIMARY KEY becomes an auto-numbered column.
      if (startsPrimaryKey()) return emit("BIGSERIAL");
      return emit("BIGINT");
    }
    if (up == "REAL") return emit("DOUBLE PRECISION");
    if (up == "BOOLEAN") return emit("SMALLINT");
    if (up == "DATE" || up == "TIME" || up == "DATETIME") return emit("TEXT");
    if (up == "AUTOINCREMENT") return dropTrailingSpace();
    emit(w);
  }

  bool startsPrimaryKey() const { return firstWords(sql_.substr(i_), 2) == "PRIMARY KEY"; }

  void emit(std::string_view w) { out_.text.append(w); }

  static std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
  }

  // A view into the caller's text; that text, like the aliases map, must outlive the Rewriter.
  std::string_view sql_;
  const std::map<std::string, std::string>& aliases_;
  size_t i_ = 0;
  bool ddl_ = false;
  bool ignoreConflicts_ = false;
  bool index_ = false;
  // depth_ counts open parens; orderDepth_ is the depth where the current ORDER BY list began.
  int depth_ = 0;
  bool ordering_ = false;
  int orderDepth_ = 0;
  bool descending_ = false;
  bool nullsGiven_ = false;
  std::string previous_;
  PostgresSql out_;
};

}  // namespace

PostgresSql toPostgres(std::string_view sqliteSql, const std::map<std::string, std::string>& aliases) {
  // Each call uses a fresh Rewriter, so no state carries over between statements.
  return Rewriter(sqliteSql, aliases).run();
}

}  // namespace orv::db
