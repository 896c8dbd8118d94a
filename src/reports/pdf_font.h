// A TrueType face as the PDF output needs it: the glyph of each character, advances and glyph
// boxes for placing and clipping text, and a subset of the face to embed. The face is read from
// its tables (the caller finds the font: the screens through Qt, tests from bytes of their own).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/result.h"

namespace orv::reports {

class TrueTypeFace {
 public:
  // Returns the raw table of the given four-letter tag ("glyf"), empty when the face has none.
  using TableSource = std::function<std::string(const char* tag)>;

  // Reads a face with TrueType outlines ("glyf"); a face without them (CFF outlines) or with a
  // damaged table is refused, and the caller draws with another engine.
  static Result<TrueTypeFace> read(const TableSource& tables);

  uint16_t glyph(char32_t c) const;   // 0 (the missing glyph) when the face has none
  int advance(uint16_t glyph) const;  // font units
  struct Box {
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  };
  const Box& box(uint16_t glyph) const;   // the outline's box; all zero for an empty glyph

  int unitsPerEm() const { return unitsPerEm_; }
  int numGlyphs() const { return static_cast<int>(advances_.size()); }
  // The ascent and descent of lines (hhea, or the typographic ones when the face asks for
  // them), in font units; descent is negative.
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int capHeight() const { return capHeight_; }
  double italicAngle() const { return italicAngle_; }
  bool fixedPitch() const { return fixedPitch_; }
  bool bold() const { return bold_; }
  const Box& fontBox() const { return fontBox_; }
  const std::string& postScriptName() const { return postScriptName_; }

  // A face of the same glyph numbers in which only the glyphs marked in `used` (and the parts
  // of composite ones) keep their outlines: the font program a PDF embeds.
  std::string subset(const std::vector<bool>& used) const;

 private:
  Status readTables(const TableSource& tables);
  void readCmap(std::string_view cmap);
  std::string_view glyphData(uint16_t glyph) const;

  std::string head_, hhea_, loca_, glyf_, hmtx_, maxp_, cvt_, fpgm_, prep_;
  bool longLoca_ = false;
  int unitsPerEm_ = 1000;
  int ascent_ = 0, descent_ = 0, capHeight_ = 0;
  double italicAngle_ = 0;
  bool fixedPitch_ = false, bold_ = false;
  Box fontBox_;
  std::string postScriptName_;
  std::vector<uint16_t> advances_;
  std::vector<Box> boxes_;
  std::vector<uint16_t> bmp_;                         // character → glyph below U+10000
  std::unordered_map<char32_t, uint16_t> astral_;     // the rest
};

}  // namespace orv::reports
