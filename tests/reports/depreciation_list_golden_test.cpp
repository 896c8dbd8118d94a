// The depreciation lists of the fixture company against their golden files: the report table
// as CSV and the text print byte for byte for every list and form, and the drawing operations
// of the list with revaluation.
#include <sstream>

#include "depreciation_fixture.h"
#include "fixtures/golden.h"

namespace orv::test {
namespace {

using namespace reports;

// Checks each depreciation list of the fixture company against stored golden files. A GoldenCase
// names a list, a year, the summary flag and a grouping level. prepared builds the table at 31
// December of that year and prepares it with a heading that carries the revaluation rate found on
// that date. The parameterized test compares the table as CSV and the text print with files under
// reports/ named after the case. A separate test compares the drawing operations of the first
// case.
struct GoldenCase {
  const char* name;
  DepreciationList list;
  int year;
  bool summary;
  int grouping;
};

const GoldenCase kCases[] = {
    {"depreciation-revalued-2023", DepreciationList::Revalued, 2023, false, 0},
    {"depreciation-revalued-2022-summary", DepreciationList::Revalued, 2022, true, 0},
    {"depreciation-plain-2023", DepreciationList::Plain, 2023, false, 0},
    {"depreciation-plain-2022-summary", DepreciationList::Plain, 2022, true, 0},
    {"depreciation-by-cost-2022", DepreciationList::ByCost, 2022, false, 0},
    {"depreciation-by-cost-2023-level2", DepreciationList::ByCost, 2023, false, 2},
};

class DepreciationGolden : public DepreciationFixture, public ::testing::WithParamInterface<GoldenCase> {
 protected:
  PreparedReport prepared(const GoldenCase& g) {
    DepreciationListCriteria c = at(ymd(g.year, 12, 31));
    c.summary = g.summary;
    c.grouping = g.grouping;
    auto table = std::make_shared<const ReportTable>(buildList(g.list, c).table);
    // The heading rate is looked up in the parameter database at the list date: 12.5 at the end of
    // 2022 in this fixture and 0 at the end of 2023.
    const DepreciationHeading heading{c.date, revaluationRateAt(session_.parameterDb.get(), c.date), g.summary};
    return prepareDepreciationList(g.list, table, context(), heading);
  }
};

TEST_P(DepreciationGolden, TableAndTextPrintMatchTheirGoldenFiles) {
  const GoldenCase& g = GetParam();
  const PreparedReport report = prepared(g);
  std::ostringstream csv;
  writeCsv(*report.table, csv);
  expectGolden(std::string("reports/") + g.name + ".csv", csv.str());
  expectGolden(std::string("reports/") + g.name + ".txt", textBytes(textLines(report), report.indent, false));
}

INSTANTIATE_TEST_SUITE_P(EveryList, DepreciationGolden, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // Test parameter names may hold only letters, digits and underscores,
                           // so each hyphen of the case name becomes an underscore.
                           for (char& ch : n) if (ch == '-') ch = '_';
                           return n;
                         });

TEST_F(DepreciationGolden, RevaluedListDrawingOperationsMatchTheirGoldenFile) {
  // kCases[0] is the detailed revalued list at the end of 2023, so this operations file shares its
  // stem with that case's CSV and text files.
  const PreparedReport report = prepared(kCases[0]);
  const GraphicSettings settings = printGraphicSettings(session_.values);
  const auto geometry = pageGeometry(pdfPrinter(settings), settings, report.landscape);
  ASSERT_TRUE(geometry);
  FixedMeasurer measurer;
  std::ostringstream ops;
  writeDocument(ops, graphicDocument(report, *geometry, measurer));
  expectGolden("reports/depreciation-revalued-2023.ops", ops.str());
}

}  // namespace
}  // namespace orv::test
