// A small TrueType face built in memory for the PDF writer's tests: 1000 units per em, ascent
// 800 and descent -200, a square outline per letter, "Ş" a composite of "S" and a cedilla, and
// as many extra glyphs from U+0400 on as a test asks for.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "reports/pdf_font.h"

namespace orv::test {

struct TestGlyph {
  TestGlyph(char32_t c = 0, int width = 500, int x0 = 50, int y0 = 0, int x1 = 450, int y1 = 700,
            std::vector<int> of = {})
      : character(c), advance(width), xMin(x0), yMin(y0), xMax(x1), yMax(y1), parts(std::move(of)) {}
  char32_t character;   // 0: reached only as a part of another glyph
  int advance;
  int xMin, yMin, xMax, yMax;   // all zero: no outline
  std::vector<int> parts;       // glyph numbers of a composite
};

class TestFont {
 public:
  static constexpr int kSpace = 1, kA = 2, kS = 5, kCedilla = 6, kSCedilla = 7;

  explicit TestFont(int extraGlyphs = 0) {
    glyphs_ = {{0, 600},                          // .notdef
               {U' ', 250, 0, 0, 0, 0},
               {U'A', 600},
               {U'B', 550},
               {U'x', 300, -40, 0, 360, 500},      // its outline reaches past both sides
               {U'S', 500},
               {0, 0, 100, -200, 300, 0},          // the cedilla
               {U'Ş', 500, 50, -200, 450, 700, {kS, kCedilla}},
               {U'İ', 280, 50, 0, 230, 900},       // taller than the ascent
               {U'(', 300}, {U')', 300}, {U'\\', 300}, {U'ç', 500}};
    for (int i = 0; i < extraGlyphs; ++i) glyphs_.push_back({static_cast<char32_t>(0x400 + i), 400});
    build();
  }

  const std::string& table(const std::string& tag) const {
    static const std::string none;
    const auto found = tables_.find(tag);
    return found == tables_.end() ? none : found->second;
  }
  reports::TrueTypeFace::TableSource source() const {
    return [this](const char* tag) { return table(tag); };
  }
  std::shared_ptr<const reports::TrueTypeFace> face() const {
    auto face = reports::TrueTypeFace::read(source());
    return face ? std::make_shared<const reports::TrueTypeFace>(std::move(face).value()) : nullptr;
  }
  const std::vector<TestGlyph>& glyphs() const { return glyphs_; }
  void drop(const std::string& tag) { tables_.erase(tag); }

 private:
  static void u16(std::string& s, int v) {
    s.push_back(static_cast<char>((v >> 8) & 0xff));
    s.push_back(static_cast<char>(v & 0xff));
  }
  static void u32(std::string& s, long long v) {
    u16(s, static_cast<int>((v >> 16) & 0xffff));
    u16(s, static_cast<int>(v & 0xffff));
  }

  std::string outline(const TestGlyph& g) const {
    std::string data;
    if (!g.parts.empty()) {
      u16(data, 0xffff);   // numberOfContours -1: a composite
      for (int v : {g.xMin, g.yMin, g.xMax, g.yMax}) u16(data, v & 0xffff);
      for (size_t i = 0; i < g.parts.size(); ++i) {
        u16(data, 0x0003 | (i + 1 < g.parts.size() ? 0x0020 : 0));   // word x/y offsets, more
        u16(data, g.parts[i]);
        u16(data, 0);
        u16(data, 0);
      }
      return data;
    }
    if (g.xMin == 0 && g.xMax == 0 && g.yMin == 0 && g.yMax == 0) return data;
    u16(data, 1);
    for (int v : {g.xMin, g.yMin, g.xMax, g.yMax}) u16(data, v & 0xffff);
    u16(data, 3);   // the last point of the one contour
    u16(data, 0);   // no instructions
    for (int i = 0; i < 4; ++i) data.push_back('\x01');   // on curve, x and y as words
    for (int dx : {g.xMin, g.xMax - g.xMin, 0, g.xMin - g.xMax}) u16(data, dx & 0xffff);
    for (int dy : {g.yMin, 0, g.yMax - g.yMin, 0}) u16(data, dy & 0xffff);
    return data;
  }

  void build() {
    const int count = static_cast<int>(glyphs_.size());
    std::string head;
    u32(head, 0x00010000);
    u32(head, 0x00010000);
    u32(head, 0);            // checkSumAdjustment
    u32(head, 0x5F0F3CF5);
    u16(head, 0);
    u16(head, 1000);         // unitsPerEm
    for (int i = 0; i < 16; ++i) head.push_back('\0');   // created, modified
    for (int v : {-40, -200, 600, 900}) u16(head, v & 0xffff);
    u16(head, 0);            // macStyle
    u16(head, 8);
    u16(head, 2);
    u16(head, 1);            // long loca offsets
    u16(head, 0);
    tables_["head"] = head;

    std::string hhea;
    u32(hhea, 0x00010000);
    u16(hhea, 800);
    u16(hhea, -200 & 0xffff);
    u16(hhea, 0);
    for (int i = 0; i < 12; ++i) u16(hhea, 0);
    u16(hhea, count);        // numberOfHMetrics
    tables_["hhea"] = hhea;

    std::string maxp;
    u32(maxp, 0x00005000);
    u16(maxp, count);
    tables_["maxp"] = maxp;

    std::string hmtx, loca, glyf;
    for (const TestGlyph& g : glyphs_) {
      u16(hmtx, g.advance);
      u16(hmtx, g.xMin & 0xffff);
      u32(loca, static_cast<long long>(glyf.size()));
      glyf += outline(g);
      while (glyf.size() % 4) glyf.push_back('\0');
    }
    u32(loca, static_cast<long long>(glyf.size()));
    tables_["hmtx"] = hmtx;
    tables_["loca"] = loca;
    tables_["glyf"] = glyf;
    tables_["prep"] = std::string("\xB0\x01", 2);

    // cmap: one format 4 subtable (Windows, Unicode BMP), one segment per character.
    std::map<char32_t, int> chars;
    for (int i = 0; i < count; ++i)
      if (glyphs_[i].character) chars[glyphs_[i].character] = i;
    const int segments = static_cast<int>(chars.size()) + 1;
    std::string sub;
    u16(sub, 4);
    u16(sub, 16 + segments * 8);
    u16(sub, 0);
    u16(sub, segments * 2);
    u16(sub, 0);
    u16(sub, 0);
    u16(sub, 0);
    for (const auto& [c, g] : chars) u16(sub, static_cast<int>(c));
    u16(sub, 0xffff);
    u16(sub, 0);
    for (const auto& [c, g] : chars) u16(sub, static_cast<int>(c));
    u16(sub, 0xffff);
    for (const auto& [c, g] : chars) u16(sub, (g - static_cast<int>(c)) & 0xffff);
    u16(sub, 1);
    for (int i = 0; i < segments; ++i) u16(sub, 0);
    std::string cmap;
    u16(cmap, 0);
    u16(cmap, 1);
    u16(cmap, 3);
    u16(cmap, 1);
    u32(cmap, 12);
    tables_["cmap"] = cmap + sub;

    std::string name;   // one record: the PostScript name
    const std::string ps = "OrvTest-Regular";
    u16(name, 0);
    u16(name, 1);
    u16(name, 18);
    for (int v : {1, 0, 0, 6, static_cast<int>(ps.size()), 0}) u16(name, v);
    tables_["name"] = name + ps;
  }

  std::vector<TestGlyph> glyphs_;
  std::map<std::string, std::string> tables_;
};

}  // namespace orv::test
