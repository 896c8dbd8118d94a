// Our PDF writer for the graphic print: pages streamed to the file, faces embedded at the end.
#include "reports/pdf_writer.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "common/date.h"
#include "reports/text_print.h"

namespace orv::reports {
namespace {

// The next character of UTF-8 text; a broken sequence gives U+FFFD and moves on by one byte.
char32_t nextChar(std::string_view s, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  // ASCII bytes are their own character. For example, 'A' (0x41) returns 0x41 and advances one
  // byte.
  if (c < 0x80) return ++i, c;
  // The lead byte gives the count of continuation bytes. A byte in 0x80–0xBF cannot start a
  // character and gets -1.
  const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  // A sequence that would run past the end of the text is refused. Only one byte is consumed, so
  // the bytes after it are read as characters of their own.
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return ++i, 0xFFFD;
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
  // continuation bytes. For "é" (C3 A9), value starts as 0x03 and becomes (0x03 << 6) | 0x29 =
  // 0xE9.
  char32_t value = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return ++i, 0xFFFD;
    value = (value << 6) | (b(i + k) & 0x3F);
  }
  // The whole sequence is consumed only after every continuation byte has checked out.
  i += 1 + extra;
  return value;
}

// A number in the shortest form with at most six decimals ("12", "41.765625", "-0.24"): the
// positions of text lie on a 1/64 grid, which six decimals hold exactly.
void appendNumber(std::string& out, double value) {
  // Rounding to six decimals first makes 11.9999999 print as "12" rather than a long fraction.
  const double rounded = std::round(value * 1e6) / 1e6;
  // Whole values are printed through long long. The 1e15 bound keeps the cast within range.
  if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e15) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(rounded));
    out.append(buf, r.ptr);
    return;
  }
  char buf[48];
  const auto r = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 6);
  // Trailing zeros and then a bare point are cut. For example, -0.24 prints as "-0.240000" and is
  // trimmed to "-0.24".
  const char* end = r.ptr;
  while (end[-1] == '0') --end;
  if (end[-1] == '.') --end;
  out.append(buf, static_cast<size_t>(end - buf));
}

// Writes the low 16 bits as four uppercase hex digits. For example, 0xE9 gives "00E9".
void appendHex4(std::string& out, unsigned value) {
  static const char digits[] = "0123456789ABCDEF";
  const char four[4] = {digits[(value >> 12) & 15], digits[(value >> 8) & 15], digits[(value >> 4) & 15],
                        digits[value & 15]};
  out.append(four, 4);
}

// A character in UTF-16BE, as hex.
void appendUtf16(std::string& out, char32_t c) {
  // Characters beyond the BMP become a surrogate pair. For example, U+1F600 gives 0xF600 after the
  // subtraction, then D800+0x3D = D83D and DC00+0x200 = DE00.
  if (c < 0x10000) {
    appendHex4(out, c);
  } else {
    appendHex4(out, 0xD800 + ((c - 0x10000) >> 10));
    appendHex4(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
  }
}

// A PDF text string in UTF-16BE with its byte-order mark, as hex.
std::string textString(std::string_view utf8) {
  // The FEFF mark tells a PDF reader that the hex string holds UTF-16BE rather than
  // PDFDocEncoding.
  std::string out = "<FEFF";
  for (size_t i = 0; i < utf8.size();) appendUtf16(out, nextChar(utf8, i));
  return out + ">";
}

// The creation date of a file's information, "D:YYYYMMDDHHmmSS" in local time.
std::string nowText() {
  const DateTime now = DateTime::now();
  const YMD d = now.date.ymd();
  char buf[32];
  std::snprintf(buf, sizeof buf, "D:%04d%02d%02d%02d%02d%02d", d.year, d.month, d.day, now.time.hour,
                now.time.minute, now.time.second);
  return buf;
}

// Font units of a face at a pixel size.
double scaleOf(const TrueTypeFace& face, int pixels) { return static_cast<double>(pixels) / face.unitsPerEm(); }

// The ascent of a line in drawing units, on the 1/64 grid Qt's text layout keeps.
double ascentOf(const TrueTypeFace& face, int pixels) {
  // Example: an ascent of 1854 units at 2048 units per em and 20 pixels is 18.10546875. Times 64
  // that is 1158.75, rounded to 1159, which gives 18.109375.
  return std::round(face.ascent() * scaleOf(face, pixels) * 64) / 64;
}

// PDF font dictionaries measure in thousandths of an em. For example, 1854 units at 2048 per em
// gives 905.
int thousandths(const TrueTypeFace& face, int units) {
  return static_cast<int>(std::lround(units * 1000.0 / face.unitsPerEm()));
}

// Six capital letters naming the subset, the same for the same glyphs.
std::string subsetTag(const std::vector<bool>& used, int salt) {
  // An xor-then-multiply hash over the numbers of the marked glyphs. The salt (the face index)
  // keeps the regular and bold subsets apart even when they use the same glyph numbers.
  uint32_t hash = 2166136261u + static_cast<uint32_t>(salt);
  for (size_t g = 0; g < used.size(); ++g)
    if (used[g]) hash = (hash ^ static_cast<uint32_t>(g)) * 16777619u;
  std::string tag;
  // The hash is read as six base-26 digits, least significant first, each mapped to 'A'–'Z'.
  for (int i = 0; i < 6; ++i, hash /= 26) tag.push_back(static_cast<char>('A' + hash % 26));
  return tag;
}

// Bytes of a literal string that need no escape: every byte from the space on but the
// parentheses and the backslash.
bool plainByte(unsigned b) { return b >= 0x20 && b != '(' && b != ')' && b != '\\'; }

// The order in which glyphs of characters beyond Latin-1 take codes: first the bytes no
// Latin-1 text uses (0x80 to 0x9F, 0x7F), then from the top down, so that the letters of a
// text keep their own bytes as long as possible.
const std::vector<uint8_t>& spareCodes() {
  // Built once. The result has 221 codes: all 221 plain bytes, with the 33 bytes 0x7F and
  // 0x80–0x9F moved to the front. This is the most codes one slot font can hand out.
  static const std::vector<uint8_t> order = [] {
    std::vector<uint8_t> codes;
    for (unsigned b = 0x80; b <= 0x9F; ++b) codes.push_back(static_cast<uint8_t>(b));
    codes.push_back(0x7F);
    // The loop is unsigned but still ends, because b stops once it drops to 0x1F.
    for (unsigned b = 0xFF; b >= 0x20; --b)
      if (plainByte(b) && b != 0x7F && (b < 0x80 || b > 0x9F)) codes.push_back(static_cast<uint8_t>(b));
    return codes;
  }();
  return order;
}

}  // namespace

// The width is the sum of the glyph advances in font units, scaled once and rounded at the end.
// Rounding only once keeps per-character rounding from piling up over a long text.
int PdfMeasurer::textWidth(std::string_view utf8, const FontSpec& font) {
  const TrueTypeFace& face = faces_.face(font);
  long long units = 0;
  for (size_t i = 0; i < utf8.size();) units += face.advance(face.glyph(nextChar(utf8, i)));
  return static_cast<int>(std::lround(units * scaleOf(face, fontPixelHeight(font))));
}

// Index 0 is the regular face and index 1 the bold one, matching `which` in text() and
// writeFace(). Every glyph starts unused, with no code (-1).
PdfWriter::PdfWriter(PdfFaces faces, PdfSetup setup) : faces_(std::move(faces)), setup_(std::move(setup)) {
  for (int i = 0; i < 2; ++i) {
    const TrueTypeFace& face = i == 0 ? *faces_.regular : *faces_.bold;
    uses_[i].used.assign(static_cast<size_t>(face.numGlyphs()), false);
    uses_[i].code.assign(static_cast<size_t>(face.numGlyphs()), -1);
  }
}

// A file that was opened but never finished is removed. This also covers a finish() whose close
// failed, so no broken PDF is left behind.
PdfWriter::~PdfWriter() {
  if (file_) std::fclose(file_);
  if (!path_.empty() && !finished_) {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
}

// failed_ is sticky: once set, addPage() and finish() refuse at their first check.
Status PdfWriter::fail() {
  failed_ = true;
  return Status::error(kPrintErrorText);
}

// Must come before addPage() and finish(), which fail while file_ is null.
Status PdfWriter::open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return fail();
  path_ = path;
  // The comment line of high bytes after the header marks the file as binary for readers and
  // transfer tools.
  put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  // Ids 1, 2 and 3 are reserved here so that pages and forms can refer to them. Their objects are
  // only written in finish(), once the fonts and pages are known.
  catalogId_ = newObject();
  pagesId_ = newObject();
  resourcesId_ = newObject();
  return flush() ? Status::ok() : fail();
}

// Ids start at 1 and index offsets_ at id-1. The -1 marks an object not yet written.
int PdfWriter::newObject() {
  offsets_.push_back(-1);
  return static_cast<int>(offsets_.size());
}

void PdfWriter::beginObject(int id) {
  // The offset counts both the bytes already flushed and those still buffered, so it is the
  // object's position in the file.
  offsets_[static_cast<size_t>(id - 1)] = written_ + static_cast<long long>(buffer_.size());
  put(std::to_string(id) + " 0 obj\n");
}

void PdfWriter::put(const std::string& bytes) {
  buffer_ += bytes;
  // The buffer is flushed at 1 MiB. A failed write only sets failed_ here, which the next
  // addPage() or finish() reports.
  if (buffer_.size() >= (1u << 20)) flush();
}

bool PdfWriter::flush() {
  // Returns false without writing once anything has failed, so the file is never continued past a
  // bad write.
  if (failed_ || !file_) return false;
  if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
    failed_ = true;
    return false;
  }
  written_ += static_cast<long long>(buffer_.size());
  buffer_.clear();
  return true;
}

// `dictionary` is appended right after the /Length (and /Filter) entries, so it must start with a
// space or be empty.
void PdfWriter::writeStream(int id, const std::string& data, const std::string& dictionary, bool compress) {
  const std::string* body = &data;
  if (compress) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    // compressBound gives the largest output zlib can produce, so compress2 cannot run short of
    // room. packed_ is reused across streams.
    packed_.resize(size);
    // The fastest level: page content is mostly numbers and glyph codes, and the time a page
    // takes is what a long report feels.
    if (compress2(reinterpret_cast<Bytef*>(packed_.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), Z_BEST_SPEED) != Z_OK) {
      failed_ = true;
      return;
    }
    // The buffer is shrunk to the size compress2 reported, so that /Length matches the bytes
    // written.
    packed_.resize(size);
    body = &packed_;
  }
  beginObject(id);
  // /Length is the size of the bytes actually written, the compressed ones when compress is set.
  put("<< /Length " + std::to_string(body->size()) + (compress ? " /Filter /FlateDecode" : "") + dictionary +
       " >>\nstream\n");
  put(*body);
  put("\nendstream\nendobj\n");
}

// Returns slot * 256 + byte. The first character to reach a glyph fixes its code and the character
// given for it in ToUnicode. Later characters that land on the same glyph, such as several missing
// ones on glyph 0, reuse that code.
int PdfWriter::codeOf(FaceUse& use, uint16_t glyph, char32_t c) {
  if (use.code[glyph] >= 0) return use.code[glyph];
  use.used[glyph] = true;
  // A Latin-1 character keeps its own byte where it is free, so the content reads as text.
  for (size_t s = 0;; ++s) {
    if (s == use.slotFonts.size()) use.slotFonts.emplace_back();
    Slot& slot = use.slotFonts[s];
    int code = -1;
    // Example: 'é' (U+00E9) takes byte 0xE9 in the first slot where it is free. 'Ω' takes 0x80,
    // the first spare code.
    if (c < 0x100 && plainByte(c) && !slot.taken[c]) {
      code = static_cast<int>(c);
    } else {
      const std::vector<uint8_t>& spare = spareCodes();
      while (slot.next < spare.size() && slot.taken[spare[slot.next]]) ++slot.next;
      // slot.next only moves forward, since codes are never freed. Each slot therefore scans the
      // spare list at most once.
      if (slot.next < spare.size()) code = spare[slot.next];
    }
    // When the slot is full (all 221 codes taken), the loop tries the next slot. A new slot is
    // appended when needed, so the loop always ends.
    if (code < 0) continue;
    slot.taken[code] = true;
    slot.glyph[code] = glyph;
    slot.text[code] = c;
    // A glyph keeps this code for the whole document. All pages share one set of slot fonts,
    // written in finish().
    return use.code[glyph] = static_cast<int>(s) * 256 + code;
  }
}

// The Tf is skipped when face, slot and size are unchanged. Setting textFace_ to -1 forces the
// next call to write one.
void PdfWriter::setFont(std::string& content, int face, int slot, int pixels) {
  if (textFace_ == face && textSlot_ == slot && textSize_ == pixels) return;
  // The names R0, B1 and so on are those writeFace() gives each slot's font in the shared
  // resources. The size is in pixels because the page matrix already scales pixels to points.
  content += face ? "/B" : "/R";
  appendNumber(content, slot);
  content += ' ';
  appendNumber(content, pixels);
  content += " Tf\n";
  textFace_ = face;
  textSlot_ = slot;
  textSize_ = pixels;
}

// An empty rectangle means the text is never clipped. Otherwise a clip is set only when the inked
// glyph boxes would stick out of the rectangle.
void PdfWriter::text(const DrawOp& op, const FontSpec& font, std::string& content) {
  const int which = font.bold ? 1 : 0;
  const TrueTypeFace& face = faces_.face(font);
  const int pixels = fontPixelHeight(font);
  FaceUse& use = uses_[which];
  const Rect& r = op.rect;
  const bool clipped = r != Rect{};

  // The codes (slot * 256 + byte) and, for a clipped text, the box of the glyphs' outlines
  // from the pen position (font units, y up).
  codes_.clear();
  slotsOfText_.clear();
  long long pen = 0, inkLeft = 0, inkRight = 0, inkBottom = 0, inkTop = 0;
  bool ink = false;
  for (size_t i = 0; i < op.text.size();) {
    const char32_t c = nextChar(op.text, i);
    const uint16_t g = face.glyph(c);
    const int code = codeOf(use, g, c);
    codes_.push_back(static_cast<char>(code & 0xFF));
    slotsOfText_.push_back(code >> 8);
    if (!clipped) continue;
    const TrueTypeFace::Box& box = face.box(g);
    // Empty glyphs such as the space have all-zero boxes and add no ink. The pen still moves past
    // them.
    if (box.xMax > box.xMin || box.yMax > box.yMin) {
      inkLeft = ink ? std::min(inkLeft, pen + box.xMin) : pen + box.xMin;
      inkRight = ink ? std::max(inkRight, pen + box.xMax) : pen + box.xMax;
      // The vertical ink extent ignores the pen, because all glyphs share one baseline.
      inkBottom = ink ? std::min<long long>(inkBottom, box.yMin) : box.yMin;
      inkTop = ink ? std::max<long long>(inkTop, box.yMax) : box.yMax;
      ink = true;
    }
    pen += face.advance(g);
  }
  // An empty text writes nothing, not even a font change.
  if (codes_.empty()) return;

  const double scale = scaleOf(face, pixels);
  // op.y is the top of the line in the page's y-down pixels. The baseline lies the 1/64-rounded
  // ascent below it.
  const double baseline = op.y + ascentOf(face, pixels);
  // The page runs y downward, so the ink's top lies at baseline - inkTop * scale and is compared
  // with r.top.
  const bool clip = clipped && ink &&
                    (op.x + inkLeft * scale < r.left || op.x + inkRight * scale > r.right ||
                     baseline - inkTop * scale < r.top || baseline - inkBottom * scale > r.bottom);
  // The graphics state operators q, re and W may not appear inside a text object. The clip
  // therefore closes any open one first, and opens its own text object inside q … Q.
  if (clip) {
    if (inText_) content += "ET\n";
    inText_ = false;
    content += "q ";
    for (int v : {r.left, r.top, r.right - r.left, r.bottom - r.top}) {
      appendNumber(content, v);
      content += ' ';
    }
    content += "re W n\n";
  }
  if (!inText_) {
    content += "BT\n";
    inText_ = true;
    placed_ = false;
    // A new text object resets the text matrix, so the font and position must be written again.
    textFace_ = -1;
  }
  setFont(content, which, slotsOfText_[0], pixels);
  // The first text of a text object sets the text matrix, turning y up again for the glyphs;
  // the next ones move from the previous one's start.
  if (!placed_) {
    // The page matrix flips y, and this matrix flips it back so glyphs stand upright with their
    // origin on the baseline.
    content += "1 0 0 -1 ";
    appendNumber(content, op.x);
    content += ' ';
    appendNumber(content, baseline);
    content += " Tm (";
  } else {
    // Td moves from the previous text's start in the flipped text space. Example: a previous
    // baseline of 100 and a new one of 120 give a Td y of -20, which is 20 pixels down the page.
    appendNumber(content, op.x - lineX_);
    content += ' ';
    appendNumber(content, lineY_ - baseline);
    content += " Td (";
  }
  placed_ = true;
  lineX_ = op.x;
  lineY_ = baseline;
  // Glyphs of another slot continue the text in that slot's font.
  for (size_t i = 0; i < codes_.size(); ++i) {
    if (slotsOfText_[i] != textSlot_) {
      content += ") Tj\n";
      setFont(content, which, slotsOfText_[i], pixels);
      content += '(';
    }
    // The bytes go into the literal string unescaped. Every code is a plain byte (no control
    // bytes, parentheses or backslash), so none needs an escape.
    content += codes_[i];
  }
  content += ") Tj\n";
  // Closing the text object and the saved state here keeps the clip from reaching any later
  // drawing.
  if (clip) {
    content += "ET Q\n";
    inText_ = false;
  }
}

void PdfWriter::shape(const DrawOp& op, std::string& content) {
  if (inText_) content += "ET\n";
  inText_ = false;
  const bool line = op.kind == DrawOp::Kind::Line;
  // Rectangle edges are inclusive, hence the +1. For example, left 10 and right 19 give a width of
  // 10 pixels.
  const int values[4] = {line ? op.x : op.rect.left, line ? op.y : op.rect.top,
                         line ? op.x2 : op.rect.right - op.rect.left + 1,
                         line ? op.y2 : op.rect.bottom - op.rect.top + 1};
  for (int i = 0; i < 4; ++i) {
    appendNumber(content, values[i]);
    content += line && i == 1 ? " m " : " ";
  }
  content += line ? "l S\n" : "re S\n";
}

// `font` is updated in place by Font operations, so the caller keeps the font in effect after the
// drawn run.
void PdfWriter::draw(const DrawOp* ops, size_t count, FontSpec& font, std::string& content) {
  for (size_t i = 0; i < count; ++i) {
    const DrawOp& op = ops[i];
    switch (op.kind) {
      case DrawOp::Kind::Font: font = op.font; break;
      case DrawOp::Kind::Text: text(op, font, content); break;
      case DrawOp::Kind::Line:
      case DrawOp::Kind::Rect: shape(op, content); break;
    }
  }
}

// The operations `from` .. `from + count` of the first page, drawn once into a form the pages
// show; the same run in the same font is the same form.
std::string PdfWriter::repeatedForm(size_t from, size_t count, const FontSpec& font) {
  // The key is taken from the first page's run and the font it starts in. A hit returns the name
  // of the form written earlier.
  const auto key = std::make_tuple(from, count, font.size, font.bold);
  if (const auto found = forms_.find(key); found != forms_.end()) return found->second;
  // The form's own text state, the page's kept around it.
  const bool inText = inText_, placed = placed_;
  const int face = textFace_, slot = textSlot_, size = textSize_;
  const double lineX = lineX_, lineY = lineY_;
  // The form is its own content stream and must open its own text object and set its own font. The
  // page's text state is kept aside and restored after drawing.
  inText_ = false;
  textFace_ = -1;
  std::string form;
  FontSpec current = font;
  draw(first_.data() + from, count, current, form);
  if (inText_) form += "ET\n";
  // Restoring the text state lets the page continue, after the Do, exactly as before the form was
  // built.
  inText_ = inText, placed_ = placed, textFace_ = face, textSlot_ = slot, textSize_ = size;
  lineX_ = lineX, lineY_ = lineY;

  // Forms are named X1, X2 and so on in creation order, and they use the shared resources. Their
  // box covers the page in pixels, since the form is painted under the page's pixel matrix.
  const std::string name = "X" + std::to_string(forms_.size() + 1);
  const int id = newObject();
  std::string box = " /Type /XObject /Subtype /Form /BBox [0 0 ";
  // The box size converts points to pixels. For example, a width of 595 points at 300 dpi gives
  // 2479.166667.
  appendNumber(box, setup_.pageWidth * setup_.resX / 72);
  box += ' ';
  appendNumber(box, setup_.pageHeight * setup_.resY / 72);
  box += "] /Resources " + std::to_string(resourcesId_) + " 0 R";
  writeStream(id, form, box, true);
  formResources_ += " /" + name + " " + std::to_string(id) + " 0 R";
  return forms_[key] = name;
}

// Fails immediately once an earlier write or compression failed, or when open() was never called
// or failed.
Status PdfWriter::addPage(const Page& page) {
  if (failed_ || !file_) return fail();
  content_.clear();
  inText_ = false;
  textFace_ = -1;
  content_ += "q\n";
  // The matrix maps pixels to points, with y running down from the page top. At 300 dpi the scale
  // is 0.24, and pixel (0, 0) lands at point (0, pageHeight).
  appendNumber(content_, 72.0 / setup_.resX);
  content_ += " 0 0 ";
  appendNumber(content_, -72.0 / setup_.resY);
  content_ += " 0 ";
  appendNumber(content_, setup_.pageHeight);
  content_ += " cm\n";
  // The line width is in pixels, one per 150 dpi: at 300 dpi this gives 2. The operators 2 J and 2
  // j select projecting square caps and bevel joins.
  appendNumber(content_, std::max(1, setup_.resX / 150));
  content_ += " w 2 J 2 j\n";
  FontSpec font;
  const bool first = pages_.empty();
  for (size_t i = 0; i < page.size();) {
    // A run of operations the first page has at the same place (its header, captions and
    // rules, all but the page number) is a form drawn once.
    size_t run = 0;
    // Only runs that match the first page's operations at the same indices count. The first page
    // itself is drawn plainly and becomes the reference once it is finished.
    if (!first)
      while (i + run < page.size() && i + run < first_.size() && page[i + run] == first_[i + run]) ++run;
    // A run shorter than kRepeatedRun is drawn one operation at a time. The run is measured again
    // at the next index.
    if (run >= kRepeatedRun) {
      const std::string form = repeatedForm(i, run, font);
      if (inText_) content_ += "ET\n";
      inText_ = false;
      content_ += "/" + form + " Do\n";
      // The form does not change the page's font, so Font operations inside the run are replayed
      // here to keep the following text in the right font.
      for (size_t k = i; k < i + run; ++k)
        if (page[k].kind == DrawOp::Kind::Font) font = page[k].font;
      i += run;
      continue;
    }
    draw(&page[i], 1, font, content_);
    ++i;
  }
  // Only the first page's operations are kept as the reference for later pages.
  if (first) first_ = page;
  if (inText_) content_ += "ET\n";
  inText_ = false;
  content_ += "Q\n";

  const int contentId = newObject();
  writeStream(contentId, content_, "", true);
  const int pageId = newObject();
  beginObject(pageId);
  // The media box is in points. All pages and forms share the one resources object written in
  // finish().
  std::string dictionary = "<< /Type /Page /Parent " + std::to_string(pagesId_) + " 0 R /MediaBox [0 0 ";
  appendNumber(dictionary, setup_.pageWidth);
  dictionary += ' ';
  appendNumber(dictionary, setup_.pageHeight);
  dictionary += "] /Resources " + std::to_string(resourcesId_) + " 0 R /Contents " + std::to_string(contentId) +
                " 0 R >>\nendobj\n";
  put(dictionary);
  pages_.push_back(pageId);
  return failed_ ? fail() : Status::ok();
}

std::string PdfWriter::writeFace(int which, const TrueTypeFace& face, const FaceUse& use) {
  // The subset name is the six-letter tag, a plus sign and the face's PostScript name, as PDF
  // names embedded subsets.
  const std::string name = "/" + subsetTag(use.used, which) + "+" + face.postScriptName();
  const int descriptor = newObject(), program = newObject();
  const TrueTypeFace::Box& box = face.fontBox();
  // The font descriptor flags are 32 (nonsymbolic), plus 1 for fixed pitch and 64 for italic.
  const int flags = 32 | (face.fixedPitch() ? 1 : 0) | (face.italicAngle() != 0 ? 64 : 0);
  std::string italic;
  appendNumber(italic, face.italicAngle());
  beginObject(descriptor);
  put("<< /Type /FontDescriptor /FontName " + name + " /Flags " + std::to_string(flags) + " /FontBBox [" +
      std::to_string(thousandths(face, box.xMin)) + " " + std::to_string(thousandths(face, box.yMin)) + " " +
      std::to_string(thousandths(face, box.xMax)) + " " + std::to_string(thousandths(face, box.yMax)) +
      "] /ItalicAngle " + italic + " /Ascent " + std::to_string(thousandths(face, face.ascent())) +
      " /Descent " + std::to_string(thousandths(face, face.descent())) + " /CapHeight " +
      std::to_string(thousandths(face, face.capHeight())) + " /StemV " + (face.bold() ? "120" : "80") +
      " /FontFile2 " + std::to_string(program) + " 0 R >>\nendobj\n");
  const std::string font = face.subset(use.used);
  // /Length1 is the size of the font program before compression.
  writeStream(program, font, " /Length1 " + std::to_string(font.size()), true);

  // Each slot: a font whose encoding takes its one-byte codes to glyph numbers (the CIDs), with
  // the widths and the characters of those glyphs.
  std::string resources;
  for (size_t s = 0; s < use.slotFonts.size(); ++s) {
    const Slot& slot = use.slotFonts[s];
    const std::string slotName = std::string(which ? "B" : "R") + std::to_string(s);
    // Each slot gets four objects: a Type0 font, its CIDFontType2 descendant, an encoding CMap
    // from byte to CID, and a ToUnicode CMap from byte to text.
    const int type0 = newObject(), cidFont = newObject(), encoding = newObject(), toUnicode = newObject();
    resources += " /" + slotName + " " + std::to_string(type0) + " 0 R";
    beginObject(type0);
    put("<< /Type /Font /Subtype /Type0 /BaseFont " + name + " /Encoding " + std::to_string(encoding) +
        " 0 R /DescendantFonts [" + std::to_string(cidFont) + " 0 R] /ToUnicode " + std::to_string(toUnicode) +
        " 0 R >>\nendobj\n");
    std::string widths = "[";
    std::vector<uint16_t> glyphs;
    // The width list covers each glyph the slot uses once, in ascending order. Each entry is
    // written as "glyph [width]" in thousandths.
    for (int code = 0; code < 256; ++code)
      if (slot.taken[code]) glyphs.push_back(slot.glyph[code]);
    std::sort(glyphs.begin(), glyphs.end());
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
    for (uint16_t g : glyphs)
      widths += std::to_string(g) + " [" + std::to_string(thousandths(face, face.advance(g))) + "] ";
    widths += "]";
    beginObject(cidFont);
    // With /CIDToGIDMap /Identity, a CID is the glyph number itself, so the encoding CMap maps
    // each byte straight to its glyph.
    put("<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
        std::to_string(descriptor) + " 0 R /CIDToGIDMap /Identity /DW " +
        std::to_string(thousandths(face, face.advance(0))) + " /W " + widths + " >>\nendobj\n");

    const std::string head = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n";
    const std::string tail = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    std::string cids = head + "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> def\n"
                              "/CMapName /Orv" + slotName + " def\n/CMapType 1 def\n"
                              "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    std::string unicode = head + "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                                 "/CMapName /Orv" + slotName + "-UCS def\n/CMapType 2 def\n"
                                 "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    std::vector<int> codes;
    for (int code = 0; code < 256; ++code)
      if (slot.taken[code]) codes.push_back(code);
    // Mappings are written in blocks of at most 100, the limit for a begincidchar or beginbfchar
    // block.
    for (size_t from = 0; from < codes.size(); from += 100) {
      const size_t to = std::min(codes.size(), from + 100);
      cids += std::to_string(to - from) + " begincidchar\n";
      unicode += std::to_string(to - from) + " beginbfchar\n";
      for (size_t k = from; k < to; ++k) {
        const int code = codes[k];
        // The code is written as a two-digit hex string, matching the one-byte code space
        // <00>–<FF>.
        const char hex[] = {'<', "0123456789ABCDEF"[code >> 4], "0123456789ABCDEF"[code & 15], '>', '\0'};
        cids += std::string(hex) + " " + std::to_string(slot.glyph[code]) + "\n";
        unicode += std::string(hex) + " <";
        appendUtf16(unicode, slot.text[code]);
        unicode += ">\n";
      }
      cids += "endcidchar\n";
      unicode += "endbfchar\n";
    }
    // Both CMaps are compressed streams. The encoding CMap also carries its name and system info
    // in the stream dictionary.
    writeStream(encoding, cids + tail,
                " /Type /CMap /CMapName /Orv" + slotName +
                    " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>",
                true);
    writeStream(toUnicode, unicode + tail, "", true);
  }
  return resources;
}

Status PdfWriter::finish() {
  if (failed_ || !file_) return fail();
  std::string fonts;
  // A face no text used gets no font objects at all.
  for (int i = 0; i < 2; ++i)
    if (!uses_[i].slotFonts.empty()) fonts += writeFace(i, i == 0 ? *faces_.regular : *faces_.bold, uses_[i]);
  beginObject(resourcesId_);
  // Written last, because it must name every slot font and every form created on any page.
  put("<< /Font <<" + fonts + " >> /XObject <<" + formResources_ + " >> /ProcSet [/PDF /Text] >>\nendobj\n");

  std::string kids;
  for (int id : pages_) kids += std::to_string(id) + " 0 R ";
  beginObject(pagesId_);
  put("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + " >>\nendobj\n");
  beginObject(catalogId_);
  put("<< /Type /Catalog /Pages " + std::to_string(pagesId_) + " 0 R >>\nendobj\n");
  const int info = newObject();
  beginObject(info);
  put("<< /Title " + textString(setup_.title) + " /Creator " + textString(setup_.creator) + " /Producer " +
       textString(setup_.creator) + " /CreationDate (" +
       (setup_.creationDate.empty() ? nowText() : setup_.creationDate) + ") >>\nendobj\n");

  // The cross-reference table starts at the current file position, counting buffered bytes.
  // startxref gives this value.
  const long long xref = written_ + static_cast<long long>(buffer_.size());
  std::string table = "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
  char entry[40];
  for (long long offset : offsets_) {
    // An id that was reserved but whose object was never written gets a free entry, so the
    // numbering of the table stays whole.
    if (offset < 0) {
      table += "0000000000 65535 f \n";
    } else {
      // Each entry is exactly 20 bytes, as the xref format requires: ten offset digits, five
      // generation digits, the type and a two-byte line end.
      std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", offset);
      table += entry;
    }
    // Long tables are handed to put() in 1 MiB pieces.
    if (table.size() >= (1u << 20)) {
      put(table);
      table.clear();
    }
  }
  put(table);
  put("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(catalogId_) +
       " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
  // file_ is cleared whether or not the close succeeded, so the destructor never closes it again.
  // finished_ stays false on failure, so the destructor removes the broken file.
  if (!flush() || std::fclose(file_) != 0) {
    file_ = nullptr;
    return fail();
  }
  file_ = nullptr;
  finished_ = true;
  return Status::ok();
}

}  // namespace orv::reports
