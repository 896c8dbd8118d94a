// TrueType tables read for the PDF output, and the subset of a face that a PDF embeds.
#include "reports/pdf_font.h"

#include <algorithm>
#include <map>

namespace orv::reports {
namespace {

const char* const kDamaged = "Yazı tipi okunamadı.";

// Big-endian reads that give 0 past the end, so a short table never reads outside its bytes.
uint16_t u16(std::string_view s, size_t at) {
  if (at + 2 > s.size()) return 0;
  return static_cast<uint16_t>((static_cast<uint8_t>(s[at]) << 8) | static_cast<uint8_t>(s[at + 1]));
}
int16_t s16(std::string_view s, size_t at) { return static_cast<int16_t>(u16(s, at)); }
uint32_t u32(std::string_view s, size_t at) {
  return (static_cast<uint32_t>(u16(s, at)) << 16) | u16(s, at + 2);
}

void put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v >> 8);
  s[at + 1] = static_cast<char>(v & 0xff);
}
void put32(std::string& s, size_t at, uint32_t v) {
  put16(s, at, static_cast<uint16_t>(v >> 16));
  put16(s, at + 2, static_cast<uint16_t>(v & 0xffff));
}
void append16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v >> 8));
  s.push_back(static_cast<char>(v & 0xff));
}
void append32(std::string& s, uint32_t v) {
  append16(s, static_cast<uint16_t>(v >> 16));
  append16(s, static_cast<uint16_t>(v & 0xffff));
}

// Sums big-endian 32-bit words modulo 2^32, with the last word padded with zero bytes, as TrueType
// table checksums are.
uint32_t checksum(std::string_view data) {
  uint32_t sum = 0;
  for (size_t i = 0; i < data.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k)
      word = (word << 8) | (i + k < data.size() ? static_cast<uint8_t>(data[i + k]) : 0u);
    sum += word;
  }
  return sum;
}

// The PostScript name (name 6) in the Windows (UTF-16) or Macintosh (one byte) records; only
// the characters a PDF name allows without escapes are kept.
std::string nameOf(std::string_view name) {
  // The name table header holds the record count at 2 and the string storage offset at 4. The
  // 12-byte records start at 6, with the name ID at +6. Platforms 0 and 3 are read two bytes per
  // character, others one byte. The first record that gives any kept character wins, and a name
  // with none becomes "Font".
  const uint16_t count = u16(name, 2), strings = u16(name, 4);
  std::string found;
  for (uint16_t i = 0; i < count && found.empty(); ++i) {
    const size_t record = 6 + 12u * i;
    if (u16(name, record + 6) != 6) continue;
    const uint16_t platform = u16(name, record), length = u16(name, record + 8);
    const size_t at = strings + static_cast<size_t>(u16(name, record + 10));
    const bool wide = platform == 0 || platform == 3;
    for (size_t k = 0; k < length; k += wide ? 2 : 1) {
      const unsigned c = wide ? u16(name, at + k) : static_cast<uint8_t>(at + k < name.size() ? name[at + k] : 0);
      if (c > 32 && c < 127 && std::string_view("()<>[]{}/%#").find(static_cast<char>(c)) == std::string_view::npos)
        found.push_back(static_cast<char>(c));
    }
  }
  return found.empty() ? "Font" : found;
}

}  // namespace

Result<TrueTypeFace> TrueTypeFace::read(const TableSource& tables) {
  TrueTypeFace face;
  if (Status s = face.readTables(tables); !s) return s;
  return face;
}

// The minimum sizes cover the last field read from each table: head's index-to-loca format at 50,
// hhea's metric count at 34, and maxp's glyph count at 4. loca needs glyphs+1 entries, e.g. 100
// glyphs need 202 bytes of short offsets or 404 of long ones.
Status TrueTypeFace::readTables(const TableSource& tables) {
  head_ = tables("head");
  hhea_ = tables("hhea");
  loca_ = tables("loca");
  glyf_ = tables("glyf");
  hmtx_ = tables("hmtx");
  maxp_ = tables("maxp");
  cvt_ = tables("cvt ");
  fpgm_ = tables("fpgm");
  prep_ = tables("prep");
  if (head_.size() < 54 || hhea_.size() < 36 || maxp_.size() < 6 || glyf_.empty() || loca_.empty())
    return Status::error(kDamaged);
  unitsPerEm_ = u16(head_, 18);
  if (unitsPerEm_ <= 0) return Status::error(kDamaged);
  fontBox_ = {s16(head_, 36), s16(head_, 38), s16(head_, 40), s16(head_, 42)};
  longLoca_ = s16(head_, 50) == 1;
  // Bold comes from bit 0 of macStyle, or below from an OS/2 weight class of 600 or more.
  bold_ = (u16(head_, 44) & 1) != 0;
  const size_t glyphs = u16(maxp_, 4);
  if (glyphs == 0 || loca_.size() < (glyphs + 1) * (longLoca_ ? 4 : 2)) return Status::error(kDamaged);

  ascent_ = s16(hhea_, 4);
  descent_ = s16(hhea_, 6);
  const std::string os2 = tables("OS/2");
  // A face that asks for its typographic line metrics (fsSelection bit 7) gets them, as Qt does.
  if (os2.size() >= 72 && (u16(os2, 62) & 0x80)) {
    ascent_ = s16(os2, 68);
    descent_ = s16(os2, 70);
  }
  // Cap height exists from OS/2 version 2 on; older or absent tables use the ascent.
  capHeight_ = os2.size() >= 90 && u16(os2, 0) >= 2 ? s16(os2, 88) : ascent_;
  if (os2.size() >= 6 && u16(os2, 4) >= 600) bold_ = true;
  const std::string post = tables("post");
  if (post.size() >= 16) {
    // The italic angle is 16.16 fixed point, e.g. 0xFFF40000 gives -12.0 degrees.
    italicAngle_ = static_cast<int32_t>(u32(post, 4)) / 65536.0;
    fixedPitch_ = u32(post, 12) != 0;
  }
  postScriptName_ = nameOf(tables("name"));

  // At least one metric is used. Glyphs past the last long metric take its advance. Glyphs with
  // fewer than 10 bytes, e.g. spaces, keep the default box.
  const size_t metrics = std::max<size_t>(1, u16(hhea_, 34));
  advances_.resize(glyphs);
  boxes_.resize(glyphs);
  for (size_t g = 0; g < glyphs; ++g) {
    advances_[g] = u16(hmtx_, 4 * std::min(g, metrics - 1));
    const std::string_view data = glyphData(static_cast<uint16_t>(g));
    if (data.size() >= 10) boxes_[g] = {s16(data, 2), s16(data, 4), s16(data, 6), s16(data, 8)};
  }
  readCmap(tables("cmap"));
  return Status::ok();
}

// Short loca offsets are stored halved, so they are doubled. Empty, reversed or out-of-range
// entries give an empty view.
std::string_view TrueTypeFace::glyphData(uint16_t glyph) const {
  if (glyph >= advances_.size() && !advances_.empty()) return {};
  const size_t from = longLoca_ ? u32(loca_, 4u * glyph) : 2u * u16(loca_, 2u * glyph);
  const size_t to = longLoca_ ? u32(loca_, 4u * glyph + 4) : 2u * u16(loca_, 2u * glyph + 2);
  if (to <= from || to > glyf_.size()) return {};
  return std::string_view(glyf_).substr(from, to - from);
}

// The Unicode subtable: format 12 (all planes) before format 4 (the basic plane), Windows
// records before Unicode-platform ones.
void TrueTypeFace::readCmap(std::string_view cmap) {
  bmp_.assign(0x10000, 0);
  const uint16_t count = u16(cmap, 2);
  size_t format4 = 0, format12 = 0;
  int rank4 = 0, rank12 = 0;
  for (uint16_t i = 0; i < count; ++i) {
    const size_t record = 4 + 8u * i;
    const uint16_t platform = u16(cmap, record), encoding = u16(cmap, record + 2);
    const size_t at = u32(cmap, record + 4);
    const int rank = platform == 3 && (encoding == 1 || encoding == 10) ? 2 : platform == 0 ? 1 : 0;
    if (rank == 0) continue;
    const uint16_t format = u16(cmap, at);
    if (format == 4 && rank > rank4) format4 = at, rank4 = rank;
    if (format == 12 && rank > rank12) format12 = at, rank12 = rank;
  }
  const auto map = [&](uint32_t c, uint32_t glyph) {
    if (glyph == 0 || glyph >= advances_.size()) return;
    if (c < 0x10000) bmp_[c] = static_cast<uint16_t>(glyph);
    else if (c <= 0x10FFFF) astral_.emplace(static_cast<char32_t>(c), static_cast<uint16_t>(glyph));
  };
  if (rank12 > 0) {
    // Each 12-byte group from offset 16 holds a first and last character and a start glyph.
    // Characters map to consecutive glyphs, and the last character is capped at 0x10FFFF.
    const uint32_t groups = u32(cmap, format12 + 12);
    for (uint32_t i = 0; i < groups && format12 + 16 + 12ull * (i + 1) <= cmap.size(); ++i) {
      const size_t g = format12 + 16 + 12ull * i;
      const uint32_t first = u32(cmap, g), last = std::min<uint32_t>(u32(cmap, g + 4), 0x10FFFF);
      const uint32_t start = u32(cmap, g + 8);
      for (uint32_t c = first; c <= last && c >= first; ++c) map(c, start + (c - first));
    }
    return;
  }
  if (rank4 == 0) return;
  // Format 4 keeps its segment count doubled at 6. The end codes start at 14, and a 2-byte pad
  // comes before the start codes, then the deltas and range offsets.
  const size_t segments = u16(cmap, format4 + 6) / 2;
  const size_t ends = format4 + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
               offsets = deltas + 2 * segments;
  for (size_t s = 0; s < segments; ++s) {
    const uint16_t end = u16(cmap, ends + 2 * s), start = u16(cmap, starts + 2 * s);
    const uint16_t delta = u16(cmap, deltas + 2 * s), rangeOffset = u16(cmap, offsets + 2 * s);
    for (uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
      uint32_t glyph;
      if (rangeOffset == 0) {
        // The delta wraps modulo 65536, e.g. character 0x41 with delta 0xFFE3 gives glyph 0x24.
        glyph = (c + delta) & 0xFFFF;
      } else {
        // A range offset counts in bytes from its own slot in the offsets array to the glyph index
        // for this character.
        glyph = u16(cmap, offsets + 2 * s + rangeOffset + 2 * (c - start));
        if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
      }
      map(c, glyph);
    }
  }
}

// Characters with no mapping give glyph 0.
uint16_t TrueTypeFace::glyph(char32_t c) const {
  if (c < 0x10000) return bmp_.empty() ? 0 : bmp_[c];
  const auto found = astral_.find(c);
  return found == astral_.end() ? 0 : found->second;
}

int TrueTypeFace::advance(uint16_t glyph) const {
  return glyph < advances_.size() ? advances_[glyph] : 0;
}

// Out-of-range glyphs return a shared empty box.
const TrueTypeFace::Box& TrueTypeFace::box(uint16_t glyph) const {
  static const Box none;
  return glyph < boxes_.size() ? boxes_[glyph] : none;
}

// Glyph numbers are kept as they are. Dropped glyphs get zero-length loca entries, so the hmtx and
// cmap IDs still match. The new loca always uses long offsets, and head is changed to say so.
std::string TrueTypeFace::subset(const std::vector<bool>& used) const {
  const size_t glyphs = advances_.size();
  std::vector<bool> keep(glyphs, false);
  std::vector<uint16_t> pending;
  if (glyphs > 0) pending.push_back(0);   // the missing glyph is always there
  for (size_t g = 0; g < std::min(glyphs, used.size()); ++g)
    if (used[g]) pending.push_back(static_cast<uint16_t>(g));
  // Composite glyphs draw other glyphs: those are kept too.
  while (!pending.empty()) {
    const uint16_t g = pending.back();
    pending.pop_back();
    if (g >= glyphs || keep[g]) continue;
    keep[g] = true;
    const std::string_view data = glyphData(g);
    // A negative contour count marks a composite glyph. Each component holds flags, a glyph index,
    // arguments of 2 or 4 bytes (flag 0x0001), and a 2-, 4- or 8-byte transform (flags 0x0008,
    // 0x0040, 0x0080). Flag 0x20 says more follow.
    if (data.size() < 10 || s16(data, 0) >= 0) continue;
    size_t at = 10;
    for (uint16_t flags = 0x20; (flags & 0x20) && at + 4 <= data.size();) {
      flags = u16(data, at);
      pending.push_back(u16(data, at + 2));
      at += 4 + ((flags & 0x0001) ? 4 : 2) + ((flags & 0x0008) ? 2 : (flags & 0x0040) ? 4 : (flags & 0x0080) ? 8 : 0);
    }
  }

  std::string glyf, loca;
  for (size_t g = 0; g < glyphs; ++g) {
    append32(loca, static_cast<uint32_t>(glyf.size()));
    if (!keep[g]) continue;
    glyf += glyphData(static_cast<uint16_t>(g));
    while (glyf.size() % 4) glyf.push_back('\0');
  }
  append32(loca, static_cast<uint32_t>(glyf.size()));
  std::string head = head_;
  put32(head, 8, 0);    // checkSumAdjustment, set below
  put16(head, 50, 1);   // long offsets in loca

  // std::map orders the tags ascending, which gives the directory order TrueType requires.
  std::map<std::string, const std::string*> tables = {{"glyf", &glyf}, {"head", &head}, {"hhea", &hhea_},
                                                      {"hmtx", &hmtx_}, {"loca", &loca}, {"maxp", &maxp_}};
  if (!cvt_.empty()) tables["cvt "] = &cvt_;
  if (!fpgm_.empty()) tables["fpgm"] = &fpgm_;
  if (!prep_.empty()) tables["prep"] = &prep_;

  const uint16_t count = static_cast<uint16_t>(tables.size());
  uint16_t power = 1, log2 = 0;
  while (power * 2 <= count) power *= 2, ++log2;
  std::string out;
  append32(out, 0x00010000);
  append16(out, count);
  append16(out, static_cast<uint16_t>(power * 16));
  append16(out, log2);
  append16(out, static_cast<uint16_t>(count * 16 - power * 16));
  // The data starts after the 12-byte header and the 16-byte entries. Each table is padded to 4
  // bytes, and only the checksum covers its real length.
  size_t offset = 12 + 16u * count;
  size_t headOffset = 0;
  for (const auto& [tag, data] : tables) {
    out += tag;
    append32(out, checksum(*data));
    append32(out, static_cast<uint32_t>(offset));
    append32(out, static_cast<uint32_t>(data->size()));
    if (tag == "head") headOffset = offset;
    offset += (data->size() + 3) / 4 * 4;
  }
  for (const auto& [tag, data] : tables) {
    out += *data;
    while (out.size() % 4) out.push_back('\0');
  }
  // checkSumAdjustment was zeroed above. It is set to 0xB1B0AFBA minus the whole file's checksum,
  // as TrueType defines it.
  put32(out, headOffset + 8, 0xB1B0AFBAu - checksum(out));
  return out;
}

}  // namespace orv::reports
