// The report PDF writer over a face built in the test: pages and texts read back in place,
// clips only where a text leaves its rectangle, glyphs beyond one font's codes, the subset of
// the embedded face, the face's tables, and a file that cannot be written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures/temp_dir.h"
#include "pdf_reader.h"
#include "reports/pdf_writer.h"
#include "reports/text_print.h"
#include "test_font.h"

namespace orv::test {
namespace {

using namespace reports;

// Builds a Font operation. Every later Text operation on the page uses this size and weight until
// the next Font operation, as the first test's expected sizes and weights show.
DrawOp fontOp(int size, bool bold) {
  DrawOp op;
  op.kind = DrawOp::Kind::Font;
  op.font = {size, bold};
  return op;
}

// Builds a Text operation whose top-left corner is (x, y). With the default Rect, as every text of
// the first test has, no text comes back clipped.
DrawOp textOp(int x, int y, std::string text, Rect clip = {}) {
  DrawOp op;
  op.kind = DrawOp::Kind::Text;
  op.x = x;
  op.y = y;
  op.rect = clip;
  op.text = std::move(text);
  return op;
}

// Builds a line from (x1, y1) to (x2, y2), in the same page units as text positions.
DrawOp lineOp(int x1, int y1, int x2, int y2) {
  DrawOp op;
  op.kind = DrawOp::Kind::Line;
  op.x = x1;
  op.y = y1;
  op.x2 = x2;
  op.y2 = y2;
  return op;
}

// The baseline of a text drawn at `top` in a font of `size` points: the test face's ascent is
// 800 of 1000 units, on the 1/64 grid of text layout.
double baselineOf(int top, int size) { return top + std::round(0.8 * fontPixelHeight({size, false}) * 64) / 64; }

// Writes pages through a PdfWriter into a temporary directory and reads the file back with
// readPdf. The two TestFonts supply the regular and bold faces.
class PdfWriterTest : public ::testing::Test {
 protected:
  // Regular comes first and bold second. Read-back font names start with 'R' for texts drawn in
  // the regular face and 'B' for bold ones.
  PdfFaces faces() const { return {font_.face(), bold_.face()}; }

  // Runs open, addPage for each page, then finish, in that order. Each step uses EXPECT rather
  // than ASSERT, so a failing step is reported and the file is still read back.
  PdfFile write(const std::vector<Page>& pages) {
    PdfSetup setup;
    // The title is compared character for character after reading, so its runs of spaces and its
    // non-ASCII letters must survive into the document.
    setup.title = "D E M İ R B A Ş     L İ S T E S İ DÖKÜMÜ";
    PdfWriter writer(faces(), setup);
    EXPECT_TRUE(writer.open(path()));
    for (const Page& page : pages) EXPECT_TRUE(writer.addPage(page));
    EXPECT_TRUE(writer.finish());
    return readPdf(path());
  }
  // Every call gives the same file, so each test writes exactly one file. The last test relies on
  // this to check that the file is removed.
  std::string path() const { return dir_.str() + "/liste.pdf"; }

  TestFont font_, bold_;
  TempDir dir_;
};

TEST_F(PdfWriterTest, EveryPageComesBackWithItsTextsInPlaceAndItsLines) {
  // Page 0 has a bold 34-point heading, 24-point texts and one line. Page 1 covers parentheses and
  // a backslash, which PDF literal strings treat specially, an empty text, and a switch back to
  // bold.
  const std::vector<Page> pages = {
      {fontOp(34, true), textOp(994, 123, "AB AB"), fontOp(24, false), textOp(135, 207, "ŞAxİ ç"),
       textOp(2691, 207, " BAŞ ç"), lineOp(135, 366, 279, 366)},
      {fontOp(24, false), textOp(135, 400, "A(B)\\x"), textOp(135, 440, ""), textOp(700, 440, "BA"),
       fontOp(34, true), textOp(10, 20, "Ş")}};
  const PdfFile pdf = write(pages);
  ASSERT_EQ(pdf.error, "");
  EXPECT_EQ(pdf.title, "D E M İ R B A Ş     L İ S T E S İ DÖKÜMÜ");
  ASSERT_EQ(pdf.pages.size(), 2u);
  // Holds the page, x, baseline, text, weight and point size that each drawn text must come back
  // with.
  struct Expected { size_t page; double x, baseline; const char* text; bool bold; int size; };
  const Expected expected[] = {
      {0, 994, baselineOf(123, 34), "AB AB", true, 34},       {0, 135, baselineOf(207, 24), "ŞAxİ ç", false, 24},
      {0, 2691, baselineOf(207, 24), " BAŞ ç", false, 24}, {1, 135, baselineOf(400, 24), "A(B)\\x", false, 24},
      {1, 700, baselineOf(440, 24), "BA", false, 24},         {1, 10, baselineOf(20, 34), "Ş", true, 34}};
  // Texts come back in drawing order, so each page keeps its own cursor and the expected entries
  // are matched in sequence.
  size_t next[2] = {0, 0};
  for (const Expected& e : expected) {
    // The ASSERT stops the test before the vector is indexed past the texts that were read.
    ASSERT_LT(next[e.page], pdf.pages[e.page].texts.size()) << e.text;
    const PdfText& t = pdf.pages[e.page].texts[next[e.page]++];
    EXPECT_EQ(t.text, e.text);
    EXPECT_DOUBLE_EQ(t.x, e.x) << e.text;
    EXPECT_DOUBLE_EQ(t.baseline, e.baseline) << e.text;
    // Size is compared in pixels, not points. For example, 24 points are 32 pixels, as the
    // measurer test states.
    EXPECT_EQ(t.size, fontPixelHeight({e.size, e.bold})) << e.text;
    EXPECT_EQ(t.font[0], e.bold ? 'B' : 'R') << e.text;
    EXPECT_FALSE(t.clip) << e.text;
  }
  // The cursor must equal the text count, so there are no extra texts. The empty text at (135,
  // 440) on page 1 adds none.
  EXPECT_EQ(next[0], pdf.pages[0].texts.size());
  EXPECT_EQ(next[1], pdf.pages[1].texts.size()) << "an empty text draws nothing";
  ASSERT_EQ(pdf.pages[0].lines.size(), 1u);
  EXPECT_EQ(pdf.pages[0].lines[0].x1, 135);
  EXPECT_EQ(pdf.pages[0].lines[0].x2, 279);
  EXPECT_EQ(pdf.pages[0].lines[0].y2, 366);
  // 842 by 595 points is an A4 page in landscape.
  EXPECT_EQ(pdf.pages[0].mediaBox, "0 0 842 595");
  // substr(6) skips the six-letter subset tag that comes before the '+'.
  EXPECT_EQ(pdf.fontNames.at("R0").substr(6), "+OrvTest-Regular") << "a subset tag and the face's name";
}

TEST_F(PdfWriterTest, ATextIsClippedOnlyWhereItsGlyphsLeaveItsRectangle) {
  // Size 30 is 40 pixels: ascent 32, an outline 20 wide per "A" (600 units advance, 50..450
  // inked), "x" inked from -1.6 to 14.4, "İ" 36 high above the baseline.
  struct Case { const char* text; Rect rect; bool clipped; };
  // Each text is drawn at (100, 100) at size 30, so its baseline is 132. In "AA", the first
  // outline starts at 100 + 50 × 40 / 1000 = 102, and the second ends at 100 + 24 + 18 = 142. A
  // right edge of 139 clips and 142 does not; a left edge of 102 fits and 103 clips.
  const Case cases[] = {
      {"AA", {100, 100, 200, 150}, false},     // well inside
      {"AA", {100, 100, 139, 150}, true},      // the second outline ends at 100 + 24 + 18 = 142
      {"AA", {100, 100, 142, 150}, false},     // ... exactly at the edge
      {"AA", {102, 100, 200, 150}, false},     // the first outline starts at 102
      {"AA", {103, 100, 200, 150}, true},
      {"xA", {100, 100, 200, 150}, true},      // "x" reaches left of its origin
      {"İ", {100, 100, 200, 150}, true},       // taller than its line: above the top
      {"Ş", {100, 100, 200, 139}, true},       // the cedilla hangs down to 132 + 8
      {"Ş", {100, 100, 200, 140}, false},
      {"  ", {100, 100, 101, 101}, false},     // nothing inked
  };
  // One page per case, so each text comes back as the only text on its page.
  std::vector<Page> pages;
  for (const Case& c : cases) pages.push_back({fontOp(30, false), textOp(100, 100, c.text, c.rect)});
  const PdfFile pdf = write(pages);
  ASSERT_EQ(pdf.pages.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].text);
    ASSERT_EQ(pdf.pages[i].texts.size(), 1u);
    const PdfText& t = pdf.pages[i].texts[0];
    EXPECT_EQ(t.text, cases[i].text);
    EXPECT_EQ(t.clip.has_value(), cases[i].clipped) << "rect " << cases[i].rect.left << ".." << cases[i].rect.right;
    // The clip is read back as x, y, width and height. For example, {100, 100, 139, 150} becomes
    // 100, 100, 39, 50.
    if (t.clip) {
      const Rect& r = cases[i].rect;
      EXPECT_EQ(*t.clip, (std::vector<double>{double(r.left), double(r.top), double(r.right - r.left),
                                              double(r.bottom - r.top)}));
    }
  }
}

TEST_F(PdfWriterTest, GlyphsBeyondOneFontsCodesGoOnInASecondFontWithinTheSameText) {
  // The test takes only this face's glyphs at 0x400 and above. Per the message below, that many
  // glyphs is more than one font's codes hold.
  const TestFont many(300);
  PdfWriter writer({many.face(), bold_.face()}, PdfSetup{});
  ASSERT_TRUE(writer.open(path()));
  std::u32string all;
  for (const TestGlyph& g : many.glyphs())
    if (g.character >= 0x400) all.push_back(g.character);
  const std::string text = toUtf8(all);
  // The second text puts "AŞ" before the first four bytes of the long text. Both texts must read
  // back whole, so a switch of font within a text must not drop characters.
  ASSERT_TRUE(writer.addPage({fontOp(24, false), textOp(50, 60, text), textOp(50, 120, "AŞ" + text.substr(0, 4))}));
  ASSERT_TRUE(writer.finish());
  const PdfFile pdf = readPdf(path());
  ASSERT_EQ(pdf.pages.size(), 1u);
  ASSERT_EQ(pdf.pages[0].texts.size(), 2u);
  EXPECT_EQ(pdf.pages[0].texts[0].text, text);
  EXPECT_EQ(pdf.pages[0].texts[1].text, "AŞ" + text.substr(0, 4));
  EXPECT_EQ(pdf.fontNames.count("R1"), 1u) << "300 glyphs need a second font of codes";
  // Both code fonts must name the same embedded face, not two embeddings of it.
  EXPECT_EQ(pdf.fontNames.at("R0"), pdf.fontNames.at("R1")) << "over the same embedded face";
}

TEST_F(PdfWriterTest, WhatEveryPageRepeatsIsWrittenOnceAndShownOnEachPage) {
  // A header of ten operations, the page number, ten more, then rows of each page's own.
  const auto header = [](Page& page, int from) {
    for (int i = 0; i < 10; ++i) page.push_back(i == 0 ? fontOp(24, i % 2) : textOp(100 * i, from, "AB"));
  };
  std::vector<Page> pages;
  for (int n = 1; n <= 3; ++n) {
    Page page;
    header(page, 10);
    // The page number differs on every page and divides the two headers, which are the same on
    // every page.
    page.push_back(textOp(900, 10, std::string(n, 'x')));
    header(page, 50);
    page.push_back(lineOp(0, 60, 3000, 60));
    const char* rows[] = {"ŞA", "BA", "AB"};
    // Twelve rows at tops 100, 140, ... 540, with each page using its own text.
    for (int row = 0; row < 12; ++row) page.push_back(textOp(100, 100 + 40 * row, rows[n - 1]));
    pages.push_back(page);
  }
  const PdfFile pdf = write(pages);
  ASSERT_EQ(pdf.pages.size(), 3u);
  EXPECT_EQ(pdf.pages[0].forms, 0) << "the first page shows what it draws";
  for (size_t p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    const PdfPage& page = pdf.pages[p];
    // 9 header texts, the page number, 9 more header texts and 12 rows make 31 texts.
    ASSERT_EQ(page.texts.size(), 9u + 1 + 9 + 12);
    // Index 9 is the page number, right after the first header's nine texts.
    EXPECT_EQ(page.texts[9].text, std::string(p + 1, 'x'));
    // Index 10 is the first text of the second header, drawn at top 50.
    EXPECT_EQ(page.texts[10].baseline, baselineOf(50, 24));
    EXPECT_EQ(page.texts.back().text, (std::vector<std::string>{"ŞA", "BA", "AB"}[p]));
    EXPECT_EQ(page.lines.size(), 1u);
  }
  // From the second page on, the repeated parts are shown as at least two forms, one for each
  // header around the page number.
  EXPECT_GE(pdf.pages[1].forms, 2);
  EXPECT_EQ(pdf.pages[2].forms, pdf.pages[1].forms) << "the third page shows the second's forms";
  std::ifstream in(path(), std::ios::binary);
  std::ostringstream file;
  file << in.rdbuf();
  size_t forms = 0;
  // Counts every occurrence of "/Subtype /Form" in the raw bytes. The ++at steps past each match
  // so the search moves on.
  for (size_t at = 0; (at = file.str().find("/Subtype /Form", at)) != std::string::npos; ++at) ++forms;
  // The file must hold exactly as many forms as one page shows, so no form object is written
  // twice.
  EXPECT_EQ(forms, static_cast<size_t>(pdf.pages[1].forms)) << "each form is written once";
}

TEST_F(PdfWriterTest, TheMeasurerAddsTheAdvancesTheFileDrawsWith) {
  PdfMeasurer measurer(faces());
  // 24 points are 32 pixels: "AB" is 600 + 550 units of 1000, 36.8 pixels.
  EXPECT_EQ(measurer.textWidth("AB", {24, false}), 37);
  EXPECT_EQ(measurer.textWidth("", {24, false}), 0);
  EXPECT_EQ(measurer.textWidth("Ş ", {30, false}), 30);   // (500 + 250) × 40 / 1000
}

TEST_F(PdfWriterTest, AFileThatCannotBeWrittenIsThePrintErrorAndAnUnfinishedOneIsRemoved) {
  {
    // Each writer lives in its own block, so its destructor runs at the closing brace.
    PdfWriter writer(faces(), PdfSetup{});
    // The parent directory does not exist, so open must fail.
    const Status s = writer.open(dir_.str() + "/yok/liste.pdf");
    ASSERT_FALSE(s);
    EXPECT_EQ(s.message(), kPrintErrorText);
    // After a failed open, addPage also fails.
    EXPECT_FALSE(writer.addPage({textOp(1, 1, "A")}));
  }
  {
    PdfWriter writer(faces(), PdfSetup{});
    // This writer gets as far as adding a page but never calls finish.
    ASSERT_TRUE(writer.open(path()));
    ASSERT_TRUE(writer.addPage({fontOp(24, false), textOp(1, 1, "A")}));
    EXPECT_TRUE(std::filesystem::exists(path()));
  }
  // The writer's destructor ran without finish, so the partly written file must be gone.
  EXPECT_FALSE(std::filesystem::exists(path())) << "a writer left before its end takes its file away";
}

// ---- the face ------------------------------------------------------------------------------

TEST(TrueTypeFace, CharactersAdvancesAndBoxesComeFromTheTables) {
  // The default test face has 1000 units per em, an ascent of 800 and a descent of -200.
  const TestFont font;
  const auto face = font.face();
  ASSERT_TRUE(face);
  EXPECT_EQ(face->unitsPerEm(), 1000);
  EXPECT_EQ(face->ascent(), 800);
  EXPECT_EQ(face->descent(), -200);
  EXPECT_EQ(face->numGlyphs(), static_cast<int>(font.glyphs().size()));
  EXPECT_EQ(face->postScriptName(), "OrvTest-Regular");
  EXPECT_EQ(face->glyph(U'A'), TestFont::kA);
  EXPECT_EQ(face->glyph(U'Ş'), TestFont::kSCedilla);
  // A character missing from the face's character table maps to glyph 0.
  EXPECT_EQ(face->glyph(U'ğ'), 0) << "a character the face has not is its missing glyph";
  EXPECT_EQ(face->advance(TestFont::kA), 600);
  EXPECT_EQ(face->box(TestFont::kSCedilla).yMin, -200);
  // The space has no outline, so its box stays zero.
  EXPECT_EQ(face->box(TestFont::kSpace).xMax, 0);
}

TEST(TrueTypeFace, AFaceWithoutTrueTypeOutlinesIsRefused) {
  TestFont font;
  // Without the glyf table there are no TrueType outlines, so read must refuse the face.
  font.drop("glyf");
  EXPECT_FALSE(TrueTypeFace::read(font.source()));
  // A source that returns an empty string for every table is refused as well.
  EXPECT_FALSE(TrueTypeFace::read([](const char*) { return std::string(); }));
}

// The tables of an sfnt file, as a font program reader finds them.
std::map<std::string, std::string> sfntTables(const std::string& file) {
  // Reads big-endian 16-bit values; u32 joins two of them.
  const auto u16 = [&](size_t at) { return (static_cast<unsigned char>(file[at]) << 8) | static_cast<unsigned char>(file[at + 1]); };
  const auto u32 = [&](size_t at) { return (static_cast<uint32_t>(u16(at)) << 16) | u16(at + 2); };
  std::map<std::string, std::string> tables;
  // The table count is at offset 4. Table records start at offset 12 and are 16 bytes each, with
  // the offset at +8 and the length at +12.
  for (int i = 0; i < u16(4); ++i) {
    const size_t record = 12 + 16u * i;
    tables[file.substr(record, 4)] = file.substr(u32(record + 8), u32(record + 12));
  }
  return tables;
}

TEST(TrueTypeFace, TheSubsetKeepsTheOutlinesDrawnAndTheirPartsAndNothingElse) {
  const TestFont font;
  const auto face = font.face();
  // Flags are indexed by glyph number. Only Ş and the space are marked used.
  std::vector<bool> used(font.glyphs().size(), false);
  used[TestFont::kSCedilla] = true;
  used[TestFont::kSpace] = true;
  const std::string file = face->subset(used);

  uint32_t sum = 0;   // with the head's adjustment the whole file sums to the magic number
  // Adds every big-endian 32-bit word of the file, wrapping around in uint32.
  for (size_t i = 0; i < file.size(); i += 4)
    sum += (static_cast<uint32_t>(static_cast<unsigned char>(file[i])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(file[i + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(file[i + 2])) << 8) |
           static_cast<unsigned char>(file[i + 3]);
  EXPECT_EQ(sum, 0xB1B0AFBAu);

  const auto tables = sfntTables(file);
  // The subset has no cmap table.
  EXPECT_EQ(tables.count("cmap"), 0u);
  // The prep table is copied byte for byte.
  EXPECT_EQ(tables.at("prep"), font.table("prep"));
  // Reads the subset back through the same reader. A table missing from the subset is handed over
  // as an empty string.
  const auto subset = TrueTypeFace::read([&](const char* tag) {
    const auto found = tables.find(tag);
    return found == tables.end() ? std::string() : found->second;
  });
  ASSERT_TRUE(subset);
  // Glyph numbers are not renumbered, so the glyph count stays the same.
  ASSERT_EQ(subset->numGlyphs(), face->numGlyphs()) << "glyph numbers stay";
  for (int g = 0; g < face->numGlyphs(); ++g) {
    // Kept glyphs are glyph 0, Ş, and the S and cedilla that Ş is built from. The space is marked
    // used, but it has no outline, so its box stays zero.
    const bool kept = g == 0 || g == TestFont::kSCedilla || g == TestFont::kS || g == TestFont::kCedilla;
    const auto& box = subset->box(static_cast<uint16_t>(g));
    // A dropped glyph has an all-zero box, so a nonzero xMax or yMin marks a glyph as kept.
    EXPECT_EQ(box.xMax != 0 || box.yMin != 0, kept) << "glyph " << g;
    // Every glyph keeps its advance, including the dropped ones.
    EXPECT_EQ(subset->advance(static_cast<uint16_t>(g)), face->advance(static_cast<uint16_t>(g)));
  }
}

}  // namespace
}  // namespace orv::test
