// JSON reading (recursive descent, depth-limited) and writing.
#include "common/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace orv {
namespace {

// value refuses a depth above this, so input nested more than 64 levels below the top ends in an
// error rather than in deeper recursion.
constexpr int kMaxDepth = 64;

// The parser reads through a view of text it does not own, so the text must outlive the parser.
// pos_ only moves forward as each piece is accepted, and error_ holds the message of the failure.
// The members signal failure by returning false up the recursion, and document turns that into an
// error result.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Result<JsonValue> document() {
    // literal moves pos_ only on a match, so text without the mark is read from its first byte.
    literal("\xEF\xBB\xBF");  // a byte-order mark some editors put before UTF-8 text
    JsonValue v;
    if (!value(v, 0)) return Result<JsonValue>::error(error_);
    skipBlanks();
    // Only blanks may follow the top value, so "1 2" fails here.
    if (pos_ != text_.size()) return fail("beklenmeyen karakter");
    return v;
  }

 private:
  Status fail(const std::string& what) {
    // The position is the byte offset in the text where reading stood at the failure.
    error_ = "JSON dosyası okunamadı: " + what + " (konum " + std::to_string(pos_) + ").";
    return Status::error(error_);
  }
  void skipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }
  // substr clips at the end of the text, so a tail shorter than word simply fails to match.
  bool literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  // Chooses by the first character. Anything that is not a container, a string or one of the three
  // words goes to number, which reports "geçersiz değer" for text such as "tru".
  bool value(JsonValue& out, int depth) {
    if (depth > kMaxDepth) return failed("çok derin iç içe yapı");
    skipBlanks();
    if (pos_ >= text_.size()) return failed("beklenmeyen dosya sonu");
    const char c = text_[pos_];
    if (c == '{') return object(out, depth);
    if (c == '[') return array(out, depth);
    if (c == '"') {
      std::string s;
      if (!string(s)) return false;
      out = JsonValue(std::move(s));
      return true;
    }
    if (literal("true")) { out = JsonValue(true); return true; }
    if (literal("false")) { out = JsonValue(false); return true; }
    if (literal("null")) { out = JsonValue(); return true; }
    return number(out);
  }

  bool failed(const std::string& what) {
    fail(what);
    return false;
  }

  bool object(JsonValue& out, int depth) {
    out = JsonValue::object();
    ++pos_;
    skipBlanks();
    // "{}" is accepted here. After a "," another member is required, so a trailing comma as in
    // {"a":1,} fails with "alan adı bekleniyordu".
    if (pos_ < text_.size() && text_[pos_] == '}') { ++pos_; return true; }
    for (;;) {
      skipBlanks();
      std::string key;
      if (pos_ >= text_.size() || text_[pos_] != '"') return failed("alan adı bekleniyordu");
      if (!string(key)) return false;
      skipBlanks();
      if (pos_ >= text_.size() || text_[pos_] != ':') return failed("':' bekleniyordu");
      ++pos_;
      JsonValue member;
      if (!value(member, depth + 1)) return false;
      // Members are appended in reading order, so a repeated key is kept twice and member() finds
      // the first one.
      out.set(std::move(key), std::move(member));
      skipBlanks();
      if (pos_ < text_.size() && text_[pos_] == ',') { ++pos_; continue; }
      if (pos_ < text_.size() && text_[pos_] == '}') { ++pos_; return true; }
      return failed("',' ya da '}' bekleniyordu");
    }
  }

  bool array(JsonValue& out, int depth) {
    out = JsonValue::array();
    ++pos_;
    skipBlanks();
    // "[]" is accepted here. A trailing comma as in [1,] reaches value with "]", which number
    // refuses as "geçersiz değer".
    if (pos_ < text_.size() && text_[pos_] == ']') { ++pos_; return true; }
    for (;;) {
      JsonValue item;
      if (!value(item, depth + 1)) return false;
      out.push(std::move(item));
      skipBlanks();
      if (pos_ < text_.size() && text_[pos_] == ',') { ++pos_; continue; }
      if (pos_ < text_.size() && text_[pos_] == ']') { ++pos_; return true; }
      return failed("',' ya da ']' bekleniyordu");
    }
  }

  // -? (0 | [1-9][0-9]*) (.[0-9]+)? ([eE][+-]?[0-9]+)?; anything else ("01", "1.", ".5", "+1",
  // "0x10") is no number.
  size_t numberEnd(size_t p) const {
    const auto digits = [&](size_t at) {
      size_t end = at;
      while (end < text_.size() && text_[end] >= '0' && text_[end] <= '9') ++end;
      return end;
    };
    if (p < text_.size() && text_[p] == '-') ++p;
    if (p < text_.size() && text_[p] == '0') {
      ++p;
    } else {
      const size_t end = digits(p);
      if (end == p) return std::string_view::npos;
      p = end;
    }
    if (p < text_.size() && text_[p] == '.') {
      const size_t end = digits(p + 1);
      if (end == p + 1) return std::string_view::npos;
      p = end;
    }
    if (p < text_.size() && (text_[p] == 'e' || text_[p] == 'E')) {
      ++p;
      if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) ++p;
      const size_t end = digits(p);
      if (end == p) return std::string_view::npos;
      p = end;
    }
    return p;
  }

  // The grammar check fixes the span first, and from_chars converts exactly that span. A number
  // beyond the range of a double, such as 1e400, is refused as "geçersiz sayı".
  bool number(JsonValue& out) {
    const size_t end = numberEnd(pos_);
    double v = 0;
    if (end == std::string_view::npos) return failed("geçersiz değer");
    const auto [last, ec] = std::from_chars(text_.data() + pos_, text_.data() + end, v);
    if (ec != std::errc() || last != text_.data() + end || !std::isfinite(v)) return failed("geçersiz sayı");
    pos_ = end;
    out = JsonValue(v);
    return true;
  }

  // Writes one to four bytes by the size of the code point. For example, U+00E7 becomes 0xC3 0xA7.
  // The callers pass only values up to U+10FFFF.
  static void appendUtf8(std::string& s, unsigned cp) {
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Requires exactly four hex digits; from_chars with base 16 accepts either letter case but no
  // sign and no "0x".
  bool hex4(unsigned& cp) {
    if (pos_ + 4 > text_.size()) return failed("eksik \\u kodu");
    cp = 0;
    const auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, cp, 16);
    if (ec != std::errc() || end != text_.data() + pos_ + 4) return failed("geçersiz \\u kodu");
    pos_ += 4;
    return true;
  }

  bool escape(std::string& s) {
    if (pos_ >= text_.size()) return failed("yarım kaçış dizisi");
    const char e = text_[pos_++];
    switch (e) {
      case '"': case '\\': case '/': s += e; return true;
      case 'b': s += '\b'; return true;
      case 'f': s += '\f'; return true;
      case 'n': s += '\n'; return true;
      case 'r': s += '\r'; return true;
      case 't': s += '\t'; return true;
      case 'u': {
        unsigned cp = 0;
        if (!hex4(cp)) return false;
        // A surrogate is only half a character: the high half must be followed by the low one.
        if (cp >= 0xDC00 && cp <= 0xDFFF) return failed("geçersiz \\u kodu");
        if (cp >= 0xD800 && cp < 0xDC00) {
          unsigned low = 0;
          if (!literal("\\u") || !hex4(low)) return failed("eksik \\u kodu");
          if (low < 0xDC00 || low > 0xDFFF) return failed("geçersiz \\u kodu");
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(s, cp);
        return true;
      }
      default: return failed("geçersiz kaçış dizisi");
    }
  }

  // Bytes of the well-formed UTF-8 character at `at` (no overlong forms, no surrogates, at most
  // U+10FFFF), 0 when malformed: a file in another code page is refused, not stored as garbage.
  size_t utf8Length(size_t at) const {
    // byte() gives 0 past the end, so a character cut off by the end of the text fails the
    // continuation test.
    const auto byte = [&](size_t i) { return i < text_.size() ? static_cast<unsigned char>(text_[i]) : 0u; };
    const unsigned lead = byte(at);
    size_t length = 0;
    unsigned cp = 0;
    // Lead bytes 0xC0, 0xC1 and 0xF5 and above are refused at once, and the smallest[] test below
    // catches the other overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, cp = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, cp = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, cp = lead & 0x07;
    else return 0;
    for (size_t i = 1; i < length; ++i) {
      if ((byte(at + i) & 0xC0) != 0x80) return 0;
      cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    const unsigned smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
  }

  // Called with pos_ on the opening quote, it returns with pos_ just past the closing one. ASCII
  // bytes are copied, escapes are decoded, and multibyte characters are checked and copied
  // unchanged. Raw control bytes below 0x20 are refused.
  bool string(std::string& s) {
    ++pos_;  // opening quote
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      if (c == '\\') {
        if (!escape(s)) return false;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        return failed("metin içinde denetim karakteri");
      } else if (static_cast<unsigned char>(c) < 0x80) {
        s += c;
      } else {
        const size_t start = pos_ - 1;
        const size_t length = utf8Length(start);
        if (length == 0) {
          // pos_ goes back to the lead byte so the reported position points at the bad character.
          pos_ = start;
          return failed("geçersiz UTF-8 karakteri");
        }
        s.append(text_.substr(start, length));
        pos_ = start + length;
      }
    }
    return failed("kapanmayan metin");
  }

  std::string_view text_;
  size_t pos_ = 0;
  std::string error_;
};

// Escapes the quote, the backslash and control characters. Bytes of 0x80 and above are copied
// unchanged, so UTF-8 text stays as it is, and "/" is not escaped.
void writeString(std::string& out, const std::string& s) {
  out += '"';
  for (const char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void writeNumber(std::string& out, double v) {
  if (!std::isfinite(v)) {  // JSON has no infinity; null reads back as a missing value
    out += "null";
    return;
  }
  char buf[32];
  // to_chars without a format writes the shortest text that reads back to the same double, so 0.1
  // prints as "0.1". If it fails, nothing is appended.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, ec == std::errc() ? end : buf);
}

// Each level is indented two more spaces, and empty containers stay on one line. For example,
// {"a":[1]} is written as five lines with the 1 indented by four spaces.
void write(std::string& out, const JsonValue& v, int indent) {
  const std::string pad(static_cast<size_t>(indent + 2), ' ');
  switch (v.kind()) {
    case JsonValue::Kind::Null: out += "null"; return;
    case JsonValue::Kind::Bool: out += v.asBool() ? "true" : "false"; return;
    case JsonValue::Kind::Number: writeNumber(out, v.asNumber()); return;
    case JsonValue::Kind::String: writeString(out, v.asString()); return;
    case JsonValue::Kind::Array:
      if (v.items().empty()) { out += "[]"; return; }
      out += "[\n";
      for (size_t i = 0; i < v.items().size(); ++i) {
        out += pad;
        write(out, v.items()[i], indent + 2);
        out += i + 1 < v.items().size() ? ",\n" : "\n";
      }
      out += std::string(static_cast<size_t>(indent), ' ') + "]";
      return;
    case JsonValue::Kind::Object:
      if (v.members().empty()) { out += "{}"; return; }
      out += "{\n";
      for (size_t i = 0; i < v.members().size(); ++i) {
        out += pad;
        writeString(out, v.members()[i].first);
        out += ": ";
        write(out, v.members()[i].second, indent + 2);
        out += i + 1 < v.members().size() ? ",\n" : "\n";
      }
      out += std::string(static_cast<size_t>(indent), ' ') + "}";
      return;
  }
}

}  // namespace

// Searches members_ in order and returns the first member with that key, or null when there is
// none.
const JsonValue* JsonValue::member(std::string_view key) const {
  for (const auto& [k, v] : members_) {
    if (k == key) return &v;
  }
  return nullptr;
}

std::string JsonValue::text(std::string_view key, const std::string& fallback) const {
  const JsonValue* v = member(key);
  return v && v->kind_ == Kind::String ? v->string_ : fallback;
}

// Returns the fallback when the key is missing, is no number or exceeds 9e15 in magnitude, which
// stays within the integers a double holds exactly. A fraction is cut toward zero, so 2.9 gives 2.
long long JsonValue::integer(std::string_view key, long long fallback) const {
  const JsonValue* v = member(key);
  if (!v || v->kind_ != Kind::Number || std::abs(v->number_) > 9.0e15) return fallback;
  return static_cast<long long>(v->number_);
}

bool JsonValue::flag(std::string_view key, bool fallback) const {
  const JsonValue* v = member(key);
  return v && v->kind_ == Kind::Bool ? v->bool_ : fallback;
}

// Appends without looking for an existing key.
JsonValue& JsonValue::set(std::string key, JsonValue value) {
  members_.emplace_back(std::move(key), std::move(value));
  return *this;
}

JsonValue& JsonValue::push(JsonValue value) {
  items_.push_back(std::move(value));
  return *this;
}

Result<JsonValue> parseJson(std::string_view text) { return Parser(text).document(); }

std::string writeJson(const JsonValue& value) {
  std::string out;
  write(out, value, 0);
  // The written text always ends with a newline after the top value.
  return out + "\n";
}

}  // namespace orv
