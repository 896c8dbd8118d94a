// Reads a PDF file of the report writer back in the test process: the pages in order, each
// text with its position (drawing units, the baseline), font, size, characters (through the
// font's ToUnicode map) and clip rectangle, and each line. Enough of the format for what the
// writer produces; no outside program, so the read-back always runs.
#pragma once

#include <zlib.h>

#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/turkish.h"

namespace orv::test {

// x and baseline are the last Tm/Td position before the text, unscaled; clip is the rectangle in
// force when the text was shown.
struct PdfText {
  double x = 0, baseline = 0;
  std::string font;   // the resource name: R0, B0, R1 ...
  double size = 0;
  std::string text;   // UTF-8
  std::optional<std::vector<double>> clip;   // left, top, width, height
};

// An m operator starts a line at its point and the following l sets the end.
struct PdfLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct PdfPage {
  std::vector<PdfText> texts;
  std::vector<PdfLine> lines;
  std::string mediaBox;
  // Nested Do operators are counted too, since readContent adds one for each form shown.
  int forms = 0;   // forms shown: the parts written once for every page
};

struct PdfFile {
  std::vector<PdfPage> pages;
  std::string title;   // UTF-8
  std::map<std::string, std::string> fontNames;   // resource name -> BaseFont
  // Set only when the header or the end marker is missing; pages then stay empty.
  std::string error;
};

namespace pdf_detail {

struct Object {
  // The dictionary text runs up to "stream"; the stream bytes are inflated when the dictionary
  // names FlateDecode.
  std::string dictionary, stream;
};

// Inflates in 64 KiB chunks while zlib reports Z_OK. Any error, or input that ends before the
// stream end, gives an empty string rather than partial output.
inline std::string inflateAll(const std::string& packed) {
  std::string out;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return {};
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  char buf[65536];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, sizeof buf - z.avail_out);
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END ? out : std::string();
}

inline std::map<int, Object> objects(const std::string& file) {
  std::map<int, Object> all;
  size_t at = 0;
  // Only objects of generation 0 are found. The digits before the match are walked back over to
  // read the object number.
  while ((at = file.find(" 0 obj\n", at)) != std::string::npos) {
    size_t start = at;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(file[start - 1]))) --start;
    const int id = std::stoi(file.substr(start, at - start));
    const size_t body = at + 7;
    const size_t streamAt = file.find("stream\n", body), end = file.find("endobj", body);
    Object o;
    if (streamAt != std::string::npos && streamAt < end) {
      o.dictionary = file.substr(body, streamAt - body);
      const size_t lengthAt = o.dictionary.find("/Length ");
      // The /Length value must be a direct number, because the length is read right after the key.
      const size_t length = std::stoul(o.dictionary.substr(lengthAt + 8));
      o.stream = file.substr(streamAt + 7, length);
      if (o.dictionary.find("/FlateDecode") != std::string::npos) o.stream = inflateAll(o.stream);
      // The search resumes after the stream, so stream bytes are never scanned for object headers.
      at = file.find("endobj", streamAt + 7 + length);
    } else {
      o.dictionary = file.substr(body, end - body);
      at = end;
    }
    // A later object with the same number replaces the earlier one.
    all[id] = o;
  }
  return all;
}

// The object number after KEY ("/Contents 12 0 R" gives 12); 0 when absent.
inline int reference(const std::string& text, const std::string& key) {
  const size_t at = text.find(key + " ");
  if (at == std::string::npos) return 0;
  // For "/Contents 12 0 R", rest is "12 0 R" and stoi stops at the space, giving 12. A non-digit
  // after the key gives 0.
  const std::string rest = text.substr(at + key.size() + 1);
  if (rest.empty() || !std::isdigit(static_cast<unsigned char>(rest[0]))) return 0;
  return std::stoi(rest);
}

inline std::string utf16ToUtf8(const std::string& hex) {
  std::u32string text;
  // Four hex digits make one UTF-16 unit and a trailing shorter group is ignored. A high surrogate
  // joins the next unit: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  for (size_t i = 0; i + 4 <= hex.size(); i += 4) {
    char32_t unit = static_cast<char32_t>(std::stoul(hex.substr(i, 4), nullptr, 16));
    if (unit >= 0xD800 && unit < 0xDC00 && i + 8 <= hex.size()) {
      const char32_t low = static_cast<char32_t>(std::stoul(hex.substr(i + 4, 4), nullptr, 16));
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      i += 4;
    }
    text.push_back(unit);
  }
  return toUtf8(text);
}

struct Font {
  // codeBytes is the width of one character code in a shown string; text maps each code to its
  // UTF-8.
  int codeBytes = 1;
  std::map<unsigned, std::string> text;
};

inline Font toUnicode(const std::string& cmap) {
  Font f;
  const size_t space = cmap.find("begincodespacerange");
  const size_t open = cmap.find('<', space), close = cmap.find('>', open);
  // The width comes from the first codespace bound: "<0000>" has four hex digits, so two bytes per
  // code. Without a range, one byte is kept.
  if (space != std::string::npos) f.codeBytes = static_cast<int>(close - open - 1) / 2;
  size_t at = 0;
  while ((at = cmap.find("beginbfchar", at)) != std::string::npos) {
    const size_t end = cmap.find("endbfchar", at);
    std::istringstream lines(cmap.substr(at + 11, end - at - 11));
    std::string code, unicode;
    // Each bfchar block is read as pairs of <code> <unicode>; bfrange blocks are not read.
    while (lines >> code >> unicode)
      f.text[static_cast<unsigned>(std::stoul(code.substr(1, code.size() - 2), nullptr, 16))] =
          utf16ToUtf8(unicode.substr(1, unicode.size() - 2));
    at = end;
  }
  return f;
}

// The bytes of a literal string with its escapes, or of a hex string.
inline std::string literal(const std::string& s, size_t& i) {
  std::string out;
  // On entry i is at the opening parenthesis and on return at the matching closing one. Balanced
  // inner parentheses stay in the text.
  int depth = 1;
  for (++i; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\\' && i + 1 < s.size()) {
      const char e = s[++i];
      if (e >= '0' && e <= '7') {
        int v = 0, n = 0;
        while (n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7') v = v * 8 + (s[i++] - '0'), ++n;
        // Steps back over the last octal digit, since the loop increment moves past it. For
        // example, \050 gives byte 40.
        --i;
        out.push_back(static_cast<char>(v));
      } else {
        // Other escapes keep the escaped character itself, as with \( \) and \\.
        out.push_back(e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e);
      }
    } else if (c == '(') {
      ++depth;
      out.push_back(c);
    } else if (c == ')') {
      if (--depth == 0) return out;
      out.push_back(c);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The content of a page, or of a form it shows ("Do"), which draws in the state of the page.
inline void readContent(const std::string& s, const std::map<std::string, Font>& fonts,
                        const std::map<std::string, std::string>& forms, PdfPage& page,
                        std::optional<std::vector<double>> clip = {}) {
  std::vector<std::string> operands;
  std::string font;
  double size = 0, x = 0, y = 0, startX = 0, startY = 0;
  bool continues = false;   // a Tj right after a Tj goes on with the same text
  std::optional<std::vector<double>> pendingRect;
  // A stack of clips for q and Q, so Q restores the clip of its matching q.
  std::vector<std::optional<std::vector<double>>> saved;
  bool clipNext = false;
  // number(1) is the last operand. For "10 20 300 40 re", number(4) is 10 and number(1) is 40.
  const auto number = [&](size_t k) { return std::stod(operands.at(operands.size() - k)); };
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '(') {
      operands.push_back(literal(s, i));
      ++i;
    } else if (c == '<') {
      const size_t end = s.find('>', i);
      std::string bytes;
      // Each pair of hex digits becomes one byte; a lone final digit is dropped.
      for (size_t k = i + 1; k + 1 < end; k += 2)
        bytes.push_back(static_cast<char>(std::stoi(s.substr(k, 2), nullptr, 16)));
      operands.push_back(bytes);
      i = end + 1;
    } else if (c == '/' || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') {
      const size_t start = i;
      ++i;
      // A name or number ends at whitespace or at the next string, name or array start.
      while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && s[i] != '(' && s[i] != '<' &&
             s[i] != '/' && s[i] != '[')
        ++i;
      operands.push_back(s.substr(start, i - start));
    } else {
      const size_t start = i;
      while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && s[i] != '(' && s[i] != '<' &&
             s[i] != '/')
        ++i;
      const std::string op = s.substr(start, i - start);
      if (op == "q") {
        saved.push_back(clip);
      } else if (op == "Q") {
        if (!saved.empty()) clip = saved.back(), saved.pop_back();
      } else if (op == "re") {
        // The rectangle becomes the clip only when W and then n follow. The new clip replaces the
        // old one and is not intersected with it.
        pendingRect = std::vector<double>{number(4), number(3), number(2), number(1)};
      } else if (op == "W") {
        clipNext = true;
      } else if (op == "n") {
        if (clipNext) clip = pendingRect;
        clipNext = false;
      } else if (op == "Tf") {
        // For "/R0 9 Tf" the font is "R0" without the slash and the size is 9.
        font = operands.at(operands.size() - 2).substr(1);
        size = number(1);
      } else if (op == "Tm") {
        // Only the last two Tm operands, the translation, are read; scaling and rotation are
        // ignored.
        x = startX = number(2);
        y = startY = number(1);
        continues = false;
      } else if (op == "Td") {
        // Td moves from the start of the current line, not from the end of the last text.
        x = startX = startX + number(2);
        y = startY = startY - number(1);
        continues = false;
      } else if (op == "Tj") {
        const Font& f = fonts.at(font);
        const std::string& bytes = operands.back();
        std::string text;
        // Codes are read codeBytes at a time, high byte first; a trailing partial code is dropped.
        // A code missing from the map adds a fixed placeholder, so each code still leaves a mark.
        for (size_t k = 0; k + f.codeBytes <= bytes.size(); k += static_cast<size_t>(f.codeBytes)) {
          unsigned code = 0;
          for (int b = 0; b < f.codeBytes; ++b) code = code * 256 + static_cast<unsigned char>(bytes[k + b]);
          const auto found = f.text.find(code);
          text += found == f.text.end() ? "\xEF\xBF\xBD" : found->second;
        }
        // A Tj with no positioning since the previous one is appended to it, so the text keeps the
        // first position and clip.
        if (continues && !page.texts.empty()) {
          page.texts.back().text += text;
        } else {
          page.texts.push_back({x, y, font, size, text, clip});
        }
        continues = true;
      } else if (op == "BT" || op == "ET") {
        continues = false;
      } else if (op == "Do") {
        // The form is read with the current clip and the page's fonts and forms, so its texts land
        // in this page.
        readContent(forms.at(operands.back().substr(1)), fonts, forms, page, clip);
        ++page.forms;
      } else if (op == "m") {
        page.lines.push_back({number(2), number(1), 0, 0});
      } else if (op == "l") {
        page.lines.back().x2 = number(2);
        page.lines.back().y2 = number(1);
      }
      // Operands are cleared after every operator, unknown ones included.
      operands.clear();
    }
  }
}

}  // namespace pdf_detail

inline PdfFile readPdf(const std::string& path) {
  using namespace pdf_detail;
  PdfFile result;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  const std::string file = all.str();
  // A file that cannot be opened reads as empty and fails this check too.
  if (file.rfind("%PDF-", 0) != 0 || file.find("%%EOF") == std::string::npos) {
    result.error = "not a complete PDF file";
    return result;
  }
  const std::map<int, Object> objects = pdf_detail::objects(file);
  // The Info reference is taken from the last trailer in the file.
  int catalog = 0, info = reference(file.substr(file.rfind("trailer")), "/Info");
  for (const auto& [id, o] : objects)
    if (o.dictionary.find("/Type /Catalog") != std::string::npos) catalog = id;
  if (info && objects.count(info)) {
    const std::string& d = objects.at(info).dictionary;
    const size_t at = d.find("/Title <FEFF");
    // The 12 characters of "/Title <FEFF" are skipped, so the byte order mark is not decoded as
    // text.
    if (at != std::string::npos) result.title = utf16ToUtf8(d.substr(at + 12, d.find('>', at) - at - 12));
  }
  const std::string& pages = objects.at(reference(objects.at(catalog).dictionary, "/Pages")).dictionary;
  // The kids are read from a single Pages object as "id generation R" triples up to the first
  // closing bracket; nested page trees are not followed.
  std::istringstream kids(pages.substr(pages.find("/Kids [") + 7, pages.find(']') - pages.find("/Kids [") - 7));
  int id, generation;
  std::string r;
  while (kids >> id >> generation >> r) {
    const std::string& page = objects.at(id).dictionary;
    // The resources must be an indirect reference to their own object.
    const std::string& resources = objects.at(reference(page, "/Resources")).dictionary;
    std::map<std::string, Font> fonts;
    const size_t fontsAt = resources.find("/Font <<");
    std::istringstream entries(resources.substr(fontsAt + 8, resources.find(">>", fontsAt) - fontsAt - 8));
    std::string name;
    int fontId;
    while (entries >> name >> fontId >> generation >> r) {
      const std::string& font = objects.at(fontId).dictionary;
      fonts[name.substr(1)] = toUnicode(objects.at(reference(font, "/ToUnicode")).stream);
      const size_t base = font.find("/BaseFont /");
      // The BaseFont name runs to the next space. fontNames is shared by all pages, so a later
      // page overwrites the same resource name.
      result.fontNames[name.substr(1)] = font.substr(base + 11, font.find(' ', base + 11) - base - 11);
    }
    std::map<std::string, std::string> forms;
    const size_t formsAt = resources.find("/XObject <<");
    if (formsAt != std::string::npos) {
      std::istringstream list(resources.substr(formsAt + 11, resources.find(">>", formsAt) - formsAt - 11));
      int formId;
      while (list >> name >> formId >> generation >> r) forms[name.substr(1)] = objects.at(formId).stream;
    }
    PdfPage p;
    const size_t box = page.find("/MediaBox [");
    // The MediaBox is kept as the raw text between its brackets.
    p.mediaBox = page.substr(box + 11, page.find(']', box) - box - 11);
    readContent(objects.at(reference(page, "/Contents")).stream, fonts, forms, p);
    result.pages.push_back(std::move(p));
  }
  return result;
}

}  // namespace orv::test
