// The asset list of the fixture company against its golden files: the report table of every
// layout as CSV, the text prints byte for byte, and the drawing operations of one layout.
#include <sstream>

#include "fixtures/golden.h"
#include "report_fixture.h"

namespace orv::test {
namespace {

using namespace reports;

// Runs once for every list type from 0 to kAssetListTypes - 1.
class AssetListGolden : public ReportFixture, public ::testing::WithParamInterface<int> {};

TEST_P(AssetListGolden, TableAndTextPrintMatchTheirGoldenFiles) {
  const int type = GetParam();
  AssetListCriteria criteria;
  criteria.listType = type;
  // The table is built once and shared as const, so the CSV and the prepared text print come from
  // the same rows.
  auto table = std::make_shared<const ReportTable>(build(criteria).table);
  std::ostringstream csv;
  writeCsv(*table, csv);
  const std::string name = "reports/asset-list-type" + std::to_string(type);
  expectGolden(name + ".csv", csv.str());
  const PreparedReport report = prepareAssetList(type, table, context());
  // The last argument false leaves the text print in its default encoding; the next test passes
  // true to produce the code page 857 bytes.
  expectGolden(name + ".txt", textBytes(textLines(report), report.indent, false));
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, AssetListGolden, ::testing::Range(0, kAssetListTypes));

TEST_F(ReportFixture, DetailListTextPrintInCodePage857MatchesItsGoldenFile) {
  AssetListCriteria criteria;
  criteria.listType = 1;
  auto table = std::make_shared<const ReportTable>(build(criteria).table);
  const PreparedReport report = prepareAssetList(1, table, context());
  expectGolden("reports/asset-list-type1-cp857.txt", textBytes(textLines(report), report.indent, true));
}

TEST_F(ReportFixture, DetailListDrawingOperationsMatchTheirGoldenFile) {
  AssetListCriteria criteria;
  criteria.listType = 1;
  auto table = std::make_shared<const ReportTable>(build(criteria).table);
  const PreparedReport report = prepareAssetList(1, table, context());
  // The page geometry comes from the PDF printer of the session's graphic settings; the ASSERT
  // stops the test if no geometry is returned.
  const GraphicSettings settings = printGraphicSettings(session_.values);
  const auto geometry = pageGeometry(pdfPrinter(settings), settings, report.landscape);
  ASSERT_TRUE(geometry);
  // FixedMeasurer supplies the text measurements used by graphicDocument.
  FixedMeasurer measurer;
  std::ostringstream ops;
  writeDocument(ops, graphicDocument(report, *geometry, measurer));
  expectGolden("reports/asset-list-type1.ops", ops.str());
}

}  // namespace
}  // namespace orv::test
