// The shared print engines: graphic page geometry, the text print's bytes and raw job, the
// print file name, the page-file text form and the text criteria.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/text_helpers.h"
#include "fixtures/temp_dir.h"
#include "report_fixture.h"
#include "reports/criteria_text.h"

namespace orv::test {
namespace {

using namespace reports;

// Gives printer metrics for an A4 sheet of 8.27 by 11.69 inches. For example, at 300 dpi it is
// 2481 by 3507 pixels.
PrinterMetrics a4At(int dpi) { return {dpi, dpi, 827 * dpi / 100, 1169 * dpi / 100}; }

// The expected row height is 2481 / 59 = 42 pixels, in integer division. In landscape, the long
// side of 3507 pixels is the page width.
TEST(PageGeometry, LandscapeRowsDivideThePortraitWidthBy59WithTheElevenExtraRows) {
  GraphicSettings s;
  s.landscapeRows = 40 + 11;
  s.resolutionX = s.resolutionY = 0;   // the printer's own
  const auto g = pageGeometry(a4At(300), s, true);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->rowHeight, 2481 / 59);
  EXPECT_EQ(g->leftMargin, 60);
  EXPECT_EQ(g->pageWidth, 3507);
}

// At 1200 dpi the short side is 9924 pixels. 9924 / 59 = 168, and scaling to 300 dpi gives 168 ×
// 300 / 1200 = 42.
TEST(PageGeometry, ParameterResolutionRescalesTheRowHeight) {
  GraphicSettings s;
  s.landscapeRows = 51;
  s.resolutionX = s.resolutionY = 300;
  const auto g = pageGeometry(a4At(1200), s, true);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->resX, 300);
  EXPECT_EQ(g->rowHeight, (9924 / 59) * 300 / 1200);
}

// Metrics that are all zero, that lack a vertical resolution, or that lack a page size each give
// the print error.
TEST(PageGeometry, PrinterWithoutResolutionOrRowsGivesThePrintError) {
  GraphicSettings s;
  for (const PrinterMetrics& p : {PrinterMetrics{}, PrinterMetrics{300, 0, 2480, 3508},
                                  PrinterMetrics{300, 300, 0, 0}}) {
    const auto g = pageGeometry(p, s, true);
    ASSERT_FALSE(g);
    EXPECT_EQ(g.message(), kPrintErrorText);
  }
  s.landscapeRows = 100000;   // a row height of zero
  s.resolutionY = 0;
  EXPECT_FALSE(pageGeometry(a4At(300), s, true));
}

// The arguments go from page, to page, copies, then collate. Collated copies repeat the whole
// range, uncollated ones repeat each page, and a range with from after to prints nothing.
TEST(PagePrintOrder, CollatedRangeRepeatsWholeOtherwiseEachPage) {
  EXPECT_EQ(pagePrintOrder(2, 3, 2, true), (std::vector<int>{2, 3, 2, 3}));
  EXPECT_EQ(pagePrintOrder(2, 3, 2, false), (std::vector<int>{2, 2, 3, 3}));
  EXPECT_TRUE(pagePrintOrder(3, 2, 1, true).empty());
}

// .TXT is added only when the last path part has no extension. The dots in "a.b" and "dökümler.x"
// are directory names and do not count.
TEST(PrintFileName, NameWithoutExtensionGetsTxtLookingAtTheFileNameOnly) {
  EXPECT_EQ(printFileName("/tmp/rapor"), "/tmp/rapor.TXT");
  EXPECT_EQ(printFileName("/tmp/a.b/rapor"), "/tmp/a.b/rapor.TXT");
  EXPECT_EQ(printFileName("C:\\dökümler.x\\liste.prn"), "C:\\dökümler.x\\liste.prn");
}

TEST(Field, PadsLikeThePadHelper) {
  for (const std::string text : {"", "ab", "abc", "Şişli", "çok uzun bir metin"})
    for (int width : {0, 3, 4, 7}) {
      // The widths include some shorter than the text, such as 3 for "Şişli", so field must cut
      // text the same way pad does.
      EXPECT_EQ(field(text, width), pad(text, " ", width, PadKind::Right)) << text << width;
      EXPECT_EQ(field(text, width, Align::Centre), pad(text, " ", width, PadKind::Both)) << text << width;
    }
}

TEST(TextBytes, IndentConversionLineEndsAndFormFeed) {
  // Each line gets the indent and CR LF, and the job ends with a form feed and CR LF. With
  // conversion off, Turkish letters fold to ASCII, so "Şişli" becomes "Sisli".
  EXPECT_EQ(textBytes({"Şişli", ""}, "  ", true), "  \x9Ei\x9Fli\r\n  \r\n\f\r\n");
  EXPECT_EQ(textBytes({"Şişli"}, "", false), "Sisli\r\n\f\r\n");
}

TEST(PrintText, FileTargetGetsExactlyTheBytes) {
  TempDir dir;
  const std::string path = dir.str() + "/print.txt";
  ASSERT_TRUE(printText({"Ağ", "x"}, "     ", true, {{}, path, "DENEME"}));
  std::ifstream in(path, std::ios::binary);
  std::ostringstream got;
  got << in.rdbuf();
  // The file must hold exactly what textBytes produces for the same lines, indent and conversion
  // flag.
  EXPECT_EQ(got.str(), textBytes({"Ağ", "x"}, "     ", true));
}

TEST(PrintText, FailedStartIsThePrintErrorNotDone) {
  TempDir dir;
  // The target's parent directory does not exist, so starting the print fails.
  const Status s = printText({"x"}, "", true, {{}, dir.str() + "/yok/print.txt", "DENEME"});
  ASSERT_FALSE(s);
  EXPECT_EQ(s.message(), kPrintErrorText);
}

TEST_F(ReportFixture, PageFileTextFormReadsBackEveryPage) {
  AssetListCriteria c;
  c.listType = 3;
  auto table = std::make_shared<const ReportTable>(build(c).table);
  const PreparedReport report = prepareAssetList(3, table, context());
  const GraphicSettings settings = printGraphicSettings(session_.values);
  // The geometry comes from the PDF printer's metrics, with the session's graphic settings.
  const auto geometry = pageGeometry(pdfPrinter(settings), settings, true);
  ASSERT_TRUE(geometry);
  // A fixed measurer keeps text widths independent of any font.
  FixedMeasurer measurer;
  const GraphicDocument document = graphicDocument(report, *geometry, measurer);
  std::stringstream file;
  // Writes the document into the stream, then reads it back from that same stream.
  writeDocument(file, document);
  const auto stored = readDocument(file);
  ASSERT_TRUE(stored) << stored.message();
  ASSERT_EQ(static_cast<int>(stored->pages.size()), document.pageCount());
  EXPECT_EQ(document.pageCount(), 3);
  for (int i = 0; i < document.pageCount(); ++i) EXPECT_EQ(stored->pages[i], document.page(i));
  EXPECT_EQ(stored->geometry.rowHeight, geometry->rowHeight);
  // A text line with only two numbers must make the whole read fail.
  std::istringstream broken("geometry landscape 300 300\npage 1\ntext 1 2\n");
  EXPECT_FALSE(readDocument(broken));
}

TEST_F(ReportFixture, TextCriteriaSetRangesDatesAndChoices) {
  AssetListCriteria c;
  // The part after the colon is the upper bound of the range, here "000".
  ASSERT_TRUE(setAssetListCriterion(c, "department", "URT:000", session_));
  EXPECT_EQ(c.department.to, "000");
  // With '.' as the group separator, the dots are dropped. A trailing colon leaves the upper bound
  // empty.
  ASSERT_TRUE(setAssetListCriterion(c, "code", "001.001.001:", session_));
  EXPECT_EQ(c.code.from, "001001001");
  EXPECT_TRUE(c.code.to.empty());
  // Both yyyy-mm-dd and dd.mm.yyyy dates are accepted within one range.
  ASSERT_TRUE(setAssetListCriterion(c, "purchase-date", "2020-01-01:31.12.2020", session_));
  EXPECT_EQ(c.purchase.to, ymd(2020, 12, 31));
  ASSERT_TRUE(setAssetListCriterion(c, "status", "current,sold", session_));
  // Each status name checks its own box. Here "current" and "sold" check indexes 3 and 5.
  EXPECT_EQ(c.status.checked, (std::vector<bool>{false, false, false, true, false, true}));
  // Each bad value must fail with a message that names the criterion.
  for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"purchase-date", "2020-13-01"}, {"status", "gone"}, {"end-year", "abc"}, {"colour", "red"}}) {
    const Status s = setAssetListCriterion(c, name, value, session_);
    EXPECT_FALSE(s) << name;
    EXPECT_NE(s.message().find(name), std::string::npos);
  }
}

}  // namespace
}  // namespace orv::test
