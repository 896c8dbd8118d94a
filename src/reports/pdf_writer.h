// The graphic print written as a PDF file by our own writer: each page's drawing operations are
// turned into PDF content and written to the file as soon as the page is drawn, so a long
// report never sits in memory; the faces are embedded at the end as subsets of the glyphs used.
//
// The page is the one a QPainter replay on a PDF device gives: drawing units scaled to points,
// the text's top-left at the operation's position (baseline one ascent lower), a text clipped
// to its rectangle, lines with a pen of ResX / 150 units. A text whose glyphs lie inside its
// rectangle is written without the clip, which draws the same page. What every page repeats
// (the header, captions and rules) is written once and shown on each page.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "common/result.h"
#include "reports/graphic_print.h"
#include "reports/pdf_font.h"

namespace orv::reports {

// The regular and the bold face of the report font.
struct PdfFaces {
  std::shared_ptr<const TrueTypeFace> regular, bold;
  const TrueTypeFace& face(const FontSpec& font) const { return font.bold ? *bold : *regular; }
};

// Text widths with the faces the PDF embeds, so what a layout right-aligns or centres on
// measured widths lands where it is meant to in the file.
class PdfMeasurer : public TextMeasurer {
 public:
  explicit PdfMeasurer(PdfFaces faces) : faces_(std::move(faces)) {}
  int textWidth(std::string_view utf8, const FontSpec& font) override;

 private:
  PdfFaces faces_;
};

struct PdfSetup {
  double pageWidth = 842, pageHeight = 595;   // points, the page as it is oriented
  int resX = 300, resY = 300;                 // drawing units per inch
  std::string title;
  std::string creator = "OrvDemirbas";
  std::string creationDate;                   // "D:YYYYMMDDHHmmSS"; empty: now
};

class PdfWriter {
 public:
  PdfWriter(PdfFaces faces, PdfSetup setup);
  ~PdfWriter();   // an unfinished file is removed
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  // Creates the file; a file that cannot be created gives the print error.
  Status open(const std::string& path);
  // Writes one page at once.
  Status addPage(const Page& page);
  // Writes the faces, the page tree and the cross-reference table: the file is complete.
  Status finish();
  int pageCount() const { return static_cast<int>(pages_.size()); }

 private:
  // A face's glyphs get one-byte codes as they are first drawn (a Latin-1 character its own
  // byte where free), so a text is a short literal string; every 221 codes make a font of
  // their own (a slot) over the same embedded subset.
  struct Slot {
    uint16_t glyph[256] = {};
    char32_t text[256] = {};   // a character of each glyph (ToUnicode)
    bool taken[256] = {};
    size_t next = 0;           // the next spare code to try
  };
  struct FaceUse {
    std::vector<bool> used;    // glyphs drawn: what the subset keeps
    std::vector<int> code;     // per glyph: slot * 256 + code, -1 before it is drawn
    std::vector<Slot> slotFonts;
  };
  int codeOf(FaceUse& use, uint16_t glyph, char32_t c);
  int newObject();
  void beginObject(int id);
  void writeStream(int id, const std::string& data, const std::string& dictionary, bool compress);
  void put(const std::string& bytes);
  bool flush();
  void text(const DrawOp& op, const FontSpec& font, std::string& content);
  void shape(const DrawOp& op, std::string& content);
  void draw(const DrawOp* ops, size_t count, FontSpec& font, std::string& content);
  std::string repeatedForm(size_t from, size_t count, const FontSpec& font);
  void setFont(std::string& content, int face, int slot, int pixels);
  std::string writeFace(int face, const TrueTypeFace& program, const FaceUse& use);
  Status fail();

  PdfFaces faces_;
  PdfSetup setup_;
  std::string path_;
  std::FILE* file_ = nullptr;
  bool failed_ = false, finished_ = false;
  std::string buffer_;
  long long written_ = 0;
  std::vector<long long> offsets_;        // per object id (1-based), -1 before it is written
  std::vector<int> pages_;
  int catalogId_ = 0, pagesId_ = 0, resourcesId_ = 0;
  FaceUse uses_[2];
  // Content of the page in hand and its text state.
  std::string content_, packed_, codes_;
  std::vector<int> slotsOfText_;
  bool inText_ = false, placed_ = false;
  int textFace_ = -1, textSlot_ = -1, textSize_ = 0;
  double lineX_ = 0, lineY_ = 0;   // where the text matrix's line starts
  // The parts every page repeats: runs of at least kRepeatedRun operations equal to the first
  // page's at the same place, each drawn once into a form (an XObject) the pages show.
  static constexpr size_t kRepeatedRun = 8;
  Page first_;
  std::map<std::tuple<size_t, size_t, int, bool>, std::string> forms_;
  std::string formResources_;
};

}  // namespace orv::reports
