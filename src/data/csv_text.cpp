// CSV reading and writing for the batch commands.
#include "data/csv_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "common/turkish.h"

namespace orv::csv {
namespace {

// Read chunk size, shared by the census pass and the reader's buffer (64 KiB).
constexpr size_t kBufferSize = 1 << 16;
// readRecord stops with an error once one field passes this size (1 MiB), so an unclosed quote
// cannot swallow the rest of a large file.
constexpr size_t kLongestField = 1 << 20;

// Length of the UTF-8 sequence starting at s[i], 0 when it is malformed (overlong forms,
// surrogates and code points beyond U+10FFFF included).
size_t utf8Length(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  // The lead byte sets the length: C2–DF two bytes, E0–EF three, F0–F4 four; continuation bytes
  // 80–BF, the overlong leads C0–C1 and F5–FF give 0.
  size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  // A sequence cut off by the end of S counts as malformed, so a caller reading in pieces must
  // hold back a partial tail, as censusOf does.
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  // Only the second byte can make a well-shaped sequence invalid; for example, E0 9F BF would
  // spell U+07FF in three bytes where two suffice.
  if (c == 0xE0 && b(i + 1) < 0xA0) return 0;   // overlong
  if (c == 0xED && b(i + 1) >= 0xA0) return 0;  // surrogate
  if (c == 0xF0 && b(i + 1) < 0x90) return 0;   // overlong
  if (c == 0xF4 && b(i + 1) >= 0x90) return 0;  // beyond U+10FFFF
  return n;
}

// Whole-file look at the bytes: sequences of more than one byte that are valid UTF-8, and
// bytes that are not. A chunk's incomplete last sequence is carried into the next chunk.
struct Utf8Census {
  long long multiByte = 0, invalid = 0;
};

// Reads the stream from its current position to the end and then rewinds it to byte 0, so
// Reader::open reads the file again from the start.
Utf8Census censusOf(std::ifstream& in) {
  Utf8Census census;
  std::string chunk, carry;
  std::vector<char> buf(kBufferSize);
  while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0) {
    chunk = carry;
    chunk.append(buf.data(), static_cast<size_t>(in.gcount()));
    carry.clear();
    const bool last = in.eof();
    size_t i = 0;
    while (i < chunk.size()) {
      // In a chunk that is not the last, a non-ASCII byte with fewer than four bytes after its
      // position may start a sequence split across reads; it and the rest go into carry and are
      // put in front of the next chunk.
      if (!last && chunk.size() - i < 4 && static_cast<unsigned char>(chunk[i]) >= 0x80) {
        carry = chunk.substr(i);
        break;
      }
      const size_t n = utf8Length(chunk, i);
      if (n == 0) {
        ++census.invalid;
        ++i;
      } else {
        // Only sequences of two to four bytes are counted; ASCII adds nothing.
        census.multiByte += n > 1;
        i += n;
      }
    }
    if (last) break;
  }
  // The final short read leaves the fail and eof flags set; they are cleared so the seek back to 0
  // and the later reads work.
  in.clear();
  in.seekg(0);
  return census;
}

// Separators named in the Turkish messages: tab as "sekme", ';' quoted, and anything else shown as
// ",".
const char* separatorName(char c) { return c == '\t' ? "sekme" : c == ';' ? "\";\"" : "\",\""; }

bool isCandidateSeparator(char c) { return c == ',' || c == ';' || c == '\t'; }

}  // namespace

std::optional<Encoding> encodingByName(std::string_view name) {
  // trUpper may turn the lower-case i of "windows" into the dotted İ, which is why both upper-case
  // spellings are matched.
  const std::string n = trUpper(trim(name));
  if (n == "UTF-8" || n == "UTF8") return Encoding::Utf8;
  if (n == "CP1254" || n == "WİNDOWS-1254" || n == "WINDOWS-1254") return Encoding::Cp1254;
  return std::nullopt;
}

Result<std::unique_ptr<Reader>> Reader::open(const std::string& path, Encoding encoding) {
  using R = Result<std::unique_ptr<Reader>>;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    return R::error("Bu bir klasör, dosya değil: " + path);
  std::unique_ptr<Reader> r(new Reader());
  r->in_.open(path, std::ios::binary);
  if (!r->in_) return R::error("Dosya açılamadı: " + path);
  // Auto becomes UTF-8 unless the census below, run only for a regular file, finds the code page.
  r->encoding_ = encoding == Encoding::Auto ? Encoding::Utf8 : encoding;
  // A pipe cannot be read twice: it is taken as UTF-8 unless --encoding says otherwise.
  if (encoding == Encoding::Auto && std::filesystem::is_regular_file(path, ec)) {
    // A file without a single valid multi-byte sequence but with bytes that are not UTF-8 was
    // written in the Turkish code page; one with both is UTF-8 with faults, refused by field.
    const Utf8Census census = censusOf(r->in_);
    // For example, "Şişli" in the code page is the bytes 0xDE 'i' 0xFD 'l' 'i': 0xDE is not
    // followed by a continuation byte and 0xFD can never lead, so there are two invalid bytes and
    // no multi-byte sequence.
    if (census.invalid > 0 && census.multiByte == 0) {
      r->encoding_ = Encoding::Cp1254;
      r->notice_ =
          "Dosya UTF-8 değil; Windows-1254 (Türkçe) kod sayfasıyla okundu (başka bir kodlama "
          "için --encoding utf-8|cp1254).";
    }
  }
  // The buffer must have its size before the first get(), which fills it on demand.
  r->buffer_.resize(kBufferSize);
  // The three bytes come from the first fill at buffer position 0, so when they are not a
  // byte-order mark, resetting pos_ re-reads them without another file read.
  const bool byteOrderMark = r->get() == 0xEF && r->get() == 0xBB && r->get() == 0xBF;
  if (!byteOrderMark) r->pos_ = 0;  // read from the first byte again
  Record header;
  bool more = false;
  // Lines holding nothing but blanks are skipped; reaching the end before any other line makes the
  // file empty.
  do {
    auto got = r->readRecord(header, /*detectSeparator=*/true);
    if (!got) return got.status();
    more = *got;
  } while (more && header.fields.size() == 1 && trim(header.fields[0]).empty());
  if (!more) return R::error("Dosya boş: " + path);
  r->header_ = std::move(header);
  return r;
}

// A short final read still returns true with end_ set to the bytes got; false only when nothing
// more could be read.
bool Reader::fill() {
  if (!in_) return false;
  in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  end_ = static_cast<size_t>(in_.gcount());
  pos_ = 0;
  return end_ > 0;
}

// Bytes come back as 0–255, so 0xFF cannot be mistaken for the -1 that marks the end.
int Reader::get() {
  if (pos_ == end_ && !fill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_++]);
}

Result<bool> Reader::next(Record& record) {
  for (;;) {
    auto got = readRecord(record, /*detectSeparator=*/false);
    if (!got || !*got) return got;
    // A line with one empty field, whether blank or just "", is skipped; false is returned only at
    // the end of input.
    if (!(record.fields.size() == 1 && record.fields[0].empty())) return true;
  }
}

// One record from the current position. With detectSeparator the first of ",", ";" and tab
// outside quotes becomes the separator; a second kind is refused.
Result<bool> Reader::readRecord(Record& record, bool detectSeparator) {
  record.fields.clear();
  // The record keeps the line it starts on; line_ also advances at newlines inside quotes so later
  // records keep true numbers.
  record.line = line_;
  std::string field;
  bool inQuotes = false, quoted = false, detected = false;
  auto endField = [&] {
    record.fields.push_back(encoding_ == Encoding::Cp1254 ? cp1254ToUtf8(field) : std::move(field));
    field.clear();
    quoted = false;
  };
  int c = get();
  // False means no record at all, so a file ending in a line break yields no extra empty record.
  if (c < 0) return false;
  for (; c >= 0; c = get()) {
    // Checked before each character, so a field reaches one byte past the limit before the error.
    if (field.size() > kLongestField)
      return Result<bool>::error(lineError(record.line, "alan bir megabayttan uzun (kapanmayan tırnak?)"));
    if (inQuotes) {
      // Inside quotes "" is one literal quote; any other character after the closing quote falls
      // through to the branches below as plain text, so "ab"c reads as abc.
      if (c == '"') {
        const int n = get();
        if (n == '"') {
          field += '"';
          continue;
        }
        inQuotes = false;
        if (n < 0) break;
        c = n;  // handled below as a character after the closing quote
      } else {
        if (c == '\n') ++line_;
        field += static_cast<char>(c);
        continue;
      }
    }
    // A quote opens quoting only as the first character of a field and only once per field;
    // elsewhere it is kept, so ab"c stays ab"c.
    if (c == '"' && field.empty() && !quoted) {
      inQuotes = quoted = true;
    } else if (detectSeparator && isCandidateSeparator(static_cast<char>(c))) {
      if (detected && c != separator_)
        return Result<bool>::error(lineError(
            record.line, std::string("başlık satırında birden çok alan ayırıcısı var (") +
                             separatorName(separator_) + " ve " + separatorName(static_cast<char>(c)) + ")"));
      separator_ = static_cast<char>(c);
      detected = true;
      endField();
    } else if (!detectSeparator && c == separator_) {
      endField();
    } else if (c == '\n' || c == '\r') {
      // CR LF and a lone CR both end the line; a byte after CR that is not LF is given back by
      // stepping pos_ back, which stays in range because get() has just advanced it.
      if (c == '\r') {
        const int n = get();
        if (n != '\n' && n >= 0) --pos_;
      }
      ++line_;
      endField();
      return true;
    } else {
      field += static_cast<char>(c);
    }
  }
  // End of input inside quotes is an error; otherwise the last field is closed, so a final line
  // without a line break still counts.
  if (inQuotes) return Result<bool>::error(lineError(record.line, "kapanmayan tırnak işareti"));
  endField();
  return true;
}

std::optional<std::string> textProblem(std::string_view s, bool multiLine) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = utf8Length(s, i);
    if (n == 0) return "geçerli UTF-8 metni değil (Windows-1254 dosyası için --encoding cp1254)";
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const bool lineBreakOrTab = c == '\n' || c == '\r' || c == '\t';
    // C1 control characters U+0080–U+009F appear in UTF-8 as C2 followed by 80–9F.
    const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;
    if ((c < 0x20 && !(multiLine && lineBreakOrTab)) || c == 0x7F || c1)
      return "denetim karakteri içeriyor";
    i += n;
  }
  return std::nullopt;
}

std::string cp1254ToUtf8(std::string_view bytes) {
  // 0x80..0x9F of the code page; 0 marks a byte it leaves undefined.
  static const char16_t kHigh[32] = {
      0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0, 0, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0, 0x0178};
  std::u32string out;
  out.reserve(bytes.size());
  // Each byte becomes one code point: the range 0x80–0x9F goes through kHigh (an undefined byte
  // keeps its own value), the switch puts the six Turkish letters in place, and every other byte
  // keeps its Latin-1 value.
  for (unsigned char b : bytes) {
    char32_t cp = b;
    if (b >= 0x80 && b <= 0x9F) cp = kHigh[b - 0x80] ? kHigh[b - 0x80] : b;
    switch (b) {
      case 0xD0: cp = U'Ğ'; break;
      case 0xDD: cp = U'İ'; break;
      case 0xDE: cp = U'Ş'; break;
      case 0xF0: cp = U'ğ'; break;
      case 0xFD: cp = U'ı'; break;
      case 0xFE: cp = U'ş'; break;
      default: break;
    }
    out.push_back(cp);
  }
  return toUtf8(out);
}

namespace {

// "12.345,67" as "12345.67": groups of three digits after the first, at most one comma.
std::optional<std::string> commaToPoint(std::string_view t) {
  // For example, "-1.234,5" gives "-1234.5"; "1.23,4" (last group of two) and "1234.567" (first
  // group of four) are refused, as is a second comma.
  std::string out;
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) out += t[i++];
  const size_t intStart = i;
  size_t group = 0;
  bool grouped = false;
  for (; i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == '.'); ++i) {
    if (t[i] == '.') {
      if ((!grouped && (group == 0 || group > 3)) || (grouped && group != 3)) return std::nullopt;
      grouped = true;
      group = 0;
    } else {
      out += t[i];
      ++group;
    }
  }
  if (i == intStart || (grouped && group != 3)) return std::nullopt;
  if (i < t.size() && t[i] == ',') {
    out += '.';
    ++i;
  }
  // The part after the comma is copied unchecked except for separators; from_chars in parseNumber
  // rejects any other junk.
  for (; i < t.size(); ++i) {
    if (t[i] == '.' || t[i] == ',') return std::nullopt;
    out += t[i];
  }
  return out;
}

}  // namespace

std::optional<double> parseNumber(std::string_view text, bool decimalComma) {
  std::string t = trim(text);
  // A blank text counts as zero.
  if (t.empty()) return 0.0;
  if (decimalComma) {
    auto plain = commaToPoint(t);
    if (!plain) return std::nullopt;
    t = std::move(*plain);
  }
  const char* first = t.data();
  // std::from_chars does not take a leading '+', so it is stepped over.
  if (*first == '+') ++first;
  double v = 0;
  const auto r = std::from_chars(first, t.data() + t.size(), v);
  // The whole text must be used; an out-of-range value sets ec, and "inf" or "nan", which
  // from_chars accepts, are refused by isfinite.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<Date> parseDate(std::string_view text) {
  const std::string t = trim(text);
  if (t.empty()) return Date();
  return Date::parse(t);
}

std::optional<long long> parseInteger(std::string_view text) {
  const std::string t = trim(text);
  if (t.empty()) return 0LL;
  long long v = 0;
  // Unlike parseNumber, a leading '+' is not stepped over, so from_chars refuses "+5"; a value
  // beyond long long is refused as well.
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

std::optional<bool> parseLogical(std::string_view text) {
  const std::string t = trim(text);
  // Only a blank, "0" and "1" are accepted.
  if (t.empty() || t == "0") return false;
  if (t == "1") return true;
  return std::nullopt;
}

std::string formatNumber(double value) {
  // The shortest digits that read back the same value, never in exponent form ("500000",
  // not "5e+05"); the longest fixed form of a double has about 330 characters.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

std::string formatDate(Date date) { return date.iso(); }

// Excel mode writes a UTF-8 byte-order mark first, then uses ';' between fields, CR LF at line
// ends, a decimal comma and day.month.year dates.
Writer::Writer(std::ostream& out, bool excel) : out_(out), excel_(excel) {
  if (excel_) out_ << "\xEF\xBB\xBF";
}

std::string Writer::quote(std::string_view field) const {
  // The trailing '\0' ends the set for find_first_of; a field containing the separator, a quote,
  // CR or LF is quoted with its quotes doubled, so a"b becomes "a""b".
  const char special[] = {excel_ ? ';' : ',', '"', '\r', '\n', '\0'};
  if (field.find_first_of(special) == std::string_view::npos) return std::string(field);
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void Writer::record(const std::vector<std::string>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out_ << (excel_ ? ';' : ',');
    out_ << quote(fields[i]);
  }
  out_ << (excel_ ? "\r\n" : "\n");
}

std::string Writer::number(double value) const {
  std::string s = formatNumber(value);
  if (excel_) std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

std::string Writer::date(Date d) const {
  if (!excel_ || d.isNull()) return formatDate(d);
  const std::string iso = d.iso();  // yyyy-mm-dd
  // The yyyy-mm-dd form is cut by position and put together as dd.mm.yyyy; a null date keeps
  // formatDate's form.
  return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4);
}

namespace {

// The value as it may be shown in a message: escapes for control characters and invalid
// bytes, at most 60 characters.
std::string shownValue(std::string_view v) {
  std::string out;
  size_t chars = 0;
  // Counts characters, not bytes: each invalid or control byte counts as one and is shown as \xHH;
  // output stops after 60 and gets an ellipsis when text was left out.
  for (size_t i = 0; i < v.size() && chars < 60; ++chars) {
    const size_t n = utf8Length(v, i);
    const unsigned char c = static_cast<unsigned char>(v[i]);
    if (n == 0 || c < 0x20 || c == 0x7F) {
      static const char* hex = "0123456789ABCDEF";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
      ++i;
    } else {
      out.append(v.substr(i, n));
      i += n;
    }
  }
  if (chars == 60 && out.size() < v.size()) out += "…";
  return out;
}

// Levenshtein distance over a single row, with diagonal holding the previous row's value at j-1;
// "KOD" against "KOT" gives 1.
size_t editDistance(const std::u32string& a, const std::u32string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = up;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string fieldError(int line, std::string_view field, std::string_view what,
                       std::string_view value) {
  // Both the field name and the value pass through shownValue, so neither can put control bytes
  // into a message.
  std::string msg = "Satır " + std::to_string(line) + ", " + shownValue(field) + ": " + std::string(what);
  if (!value.empty()) msg += " (\"" + shownValue(value) + "\")";
  return msg;
}

void ImportSummary::addProblem(std::string text) {
  // Only the first kProblemsKept texts are stored, while problemCount counts every problem.
  if (problems.size() < kProblemsKept) problems.push_back(std::move(text));
  ++problemCount;
}

std::string lineError(int line, std::string_view what) {
  return "Satır " + std::to_string(line) + ": " + std::string(what);
}

std::optional<std::string> fieldCountProblem(const Record& record, const Record& header,
                                             char separator) {
  const size_t have = record.fields.size(), want = header.fields.size();
  if (have == want) return std::nullopt;
  std::string what = std::to_string(have) + " alan var, başlık satırında " + std::to_string(want);
  // A record read as one field that holds another candidate separator was probably written with
  // that separator, and the message names both.
  if (have == 1 && want > 1) {
    for (char other : {',', ';', '\t'})
      if (other != separator && record.fields[0].find(other) != std::string::npos)
        return lineError(record.line, what + "; alanlar " + separatorName(other) +
                                          " ile ayrılmış, başlık satırı " +
                                          separatorName(separator) + " ile");
  }
  // Too few fields names the first missing header field; too many suggests an unquoted separator.
  if (have < want) what += " (eksik: " + header.fields[have] + ")";
  else what += "; tırnak içine alınmamış bir ayırıcı olabilir";
  return lineError(record.line, what);
}

std::string closestName(std::string_view name, const std::vector<std::string>& known) {
  const std::u32string want = toU32(trUpper(trim(name)));
  std::string best;
  // A match must be closer than this: a distance of up to max(2, length / 3) is accepted, so a
  // nine-letter name allows three edits. The first of equally close names wins, and the result is
  // empty when none is close enough.
  size_t bestDistance = std::max<size_t>(2, want.size() / 3) + 1;
  for (const auto& k : known) {
    const size_t d = editDistance(want, toU32(trUpper(k)));
    if (d < bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  return best;
}

}  // namespace orv::csv
