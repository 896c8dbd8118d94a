// Report tables written as .xlsx, HTML and XML: the sheet's row layout, cell types (a leading
// "=" stays text, amounts are numbers, dates are dates), escaping, the extension rule and a
// failed write naming its file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures/process.h"
#include "fixtures/temp_dir.h"
#include "reports/table_export.h"
#include "zip_reader.h"

namespace orv::test {
namespace {

using namespace reports;

const std::string kQuoted = "Ali \"Usta\" <&>";

// Two data rows (one a would-be formula, one with markup characters), a page end, the total.
ReportTable sampleTable() {
  ReportTable t({{"BOLUM", ColumnKind::Text, 3}, {"SABITKIYMET", ColumnKind::Text, 11},
                 {"ADI", ColumnKind::Text, 30}, {"Alis_Tarihi", ColumnKind::Date, 0},
                 {"Alis_Tutari", ColumnKind::Number, 0}});
  ReportRow r = t.newRow();
  r.cells = {std::string("001"), std::string("001.001.001"), std::string("=SUM(A1:A9)"),
             Date::fromYMD(2020, 1, 15), 1500.25};
  t.append(r);
  r.cells = {std::string("001"), std::string("001.001.002"), kQuoted, Date(), 0.0};
  t.append(r);
  ReportRow page = t.newRow(RowKind::PageEnd);
  page.cells[1] = std::string("1");
  page.cells[4] = 1500.25;
  t.append(page);
  ReportRow total = t.newRow(RowKind::GrandTotal);
  total.cells[2] = std::string("GENEL TOPLAM :");
  total.cells[4] = 1500.25;
  t.append(total);
  return t;
}

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// One member of the .xlsx (a zip), as text, read in the process so the check always runs.
std::string zipMember(const std::string& zip, const std::string& member) {
  const std::string text = readZipMember(zip, member);
  EXPECT_FALSE(text.empty()) << member << " of " << zip;
  return text;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(TableExport, XlsxSheetHasNamesThenAnEmptyRowThenEveryTableRowTyped) {
  TempDir dir;
  const std::string path = dir.str() + "/rapor.xlsx";
  ASSERT_TRUE(writeXlsx(sampleTable(), path).isOk());
  const std::string sheet = zipMember(path, "xl/worksheets/sheet1.xml");
  ASSERT_TRUE(contains(sheet, "<sheetData>")) << sheet;

  EXPECT_TRUE(contains(sheet, "<c r=\"A1\" t=\"inlineStr\"><is><t>BOLUM</t></is></c>")) << sheet;
  EXPECT_TRUE(contains(sheet, "<t>Alis_Tutari</t>"));
  EXPECT_FALSE(contains(sheet, "r=\"A2\""));
  EXPECT_FALSE(contains(sheet, "DIGER"));
  EXPECT_FALSE(contains(sheet, "r=\"F"));   // no sixth column: the marker stays behind
  // A leading "=" is a text cell, never a formula.
  EXPECT_TRUE(contains(sheet, "<c r=\"C3\" t=\"inlineStr\"><is><t>=SUM(A1:A9)</t></is></c>")) << sheet;
  EXPECT_FALSE(contains(sheet, "<f>"));
  // 2020-01-15 is day 43845 of the sheet's calendar, shown through a date format.
  EXPECT_TRUE(contains(sheet, "<c r=\"D3\" s=\"1\"><v>43845</v></c>")) << sheet;
  EXPECT_TRUE(contains(sheet, "<c r=\"E3\"><v>1500.25</v></c>")) << sheet;
  EXPECT_TRUE(contains(sheet, "<t>Ali &quot;Usta&quot; &lt;&amp;&gt;</t>") ||
              contains(sheet, "<t>Ali \"Usta\" &lt;&amp;&gt;</t>")) << sheet;
  EXPECT_FALSE(contains(sheet, "r=\"D4\""));   // the empty date of row 2 stays empty
  // The page end (page number under SABITKIYMET) and the grand total in rows 5 and 6.
  EXPECT_TRUE(contains(sheet, "<c r=\"B5\" t=\"inlineStr\"><is><t>1</t></is></c>")) << sheet;
  EXPECT_TRUE(contains(sheet, "<t>GENEL TOPLAM :</t>"));
  EXPECT_TRUE(contains(sheet, "<row r=\"6\""));
  EXPECT_FALSE(contains(sheet, "<row r=\"7\""));

  EXPECT_TRUE(contains(zipMember(path, "xl/styles.xml"), "formatCode=\"dd.mm.yyyy\""));
}

TEST(TableExport, HtmlEscapesTextAndKeepsEveryRowWithoutTheMarker) {
  TempDir dir;
  const std::string path = dir.str() + "/rapor.html";
  ASSERT_TRUE(writeHtml(sampleTable(), path).isOk());
  const std::string page = slurp(path);
  EXPECT_TRUE(contains(page, "<tr><th>BOLUM</th><th>SABITKIYMET</th><th>ADI</th><th>Alis_Tarihi</th>"
                             "<th>Alis_Tutari</th></tr>"));
  EXPECT_TRUE(contains(page, "<td>=SUM(A1:A9)</td><td>15.01.2020</td><td align=\"right\">1500.25</td>"));
  EXPECT_TRUE(contains(page, "<td>Ali &quot;Usta&quot; &lt;&amp;&gt;</td><td></td>"));
  EXPECT_FALSE(contains(page, "DIGER"));
  size_t rows = 0;
  for (size_t at = page.find("<tr>"); at != std::string::npos; at = page.find("<tr>", at + 1)) ++rows;
  EXPECT_EQ(rows, 5u);   // header + 4 table rows
}

TEST(TableExport, XmlEscapesTextAndTypesItsColumns) {
  TempDir dir;
  const std::string path = dir.str() + "/rapor.xml";
  ASSERT_TRUE(writeXml(sampleTable(), path).isOk());
  const std::string doc = slurp(path);
  EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report>\n", 0), 0u);
  EXPECT_TRUE(contains(doc, "<column name=\"Alis_Tarihi\" kind=\"date\"/>"));
  EXPECT_TRUE(contains(doc, "<row><cell>001</cell><cell>001.001.001</cell><cell>=SUM(A1:A9)</cell>"
                            "<cell>2020-01-15</cell><cell>1500.25</cell></row>"));
  EXPECT_TRUE(contains(doc, "<cell>Ali &quot;Usta&quot; &lt;&amp;&gt;</cell><cell/>"));
  EXPECT_TRUE(doc.ends_with("</report>\n"));
}

TEST(TableExport, AFailedWriteNamesTheFileForEveryFormat) {
  TempDir dir;
  const std::string path = dir.str() + "/yok/rapor";
  for (ExportFormat format : {ExportFormat::Xlsx, ExportFormat::Html, ExportFormat::Xml}) {
    const Status s = exportTable(sampleTable(), format, path);
    EXPECT_FALSE(s.isOk());
    EXPECT_EQ(s.message(), "Dosyaya yazılamadı: " + path);
  }
}

TEST(TableExport, ASheetThatFailsMidwayLeavesNoFile) {
  TempDir dir;
  const std::string path = dir.str() + "/rapor.xlsx";
  ReportTable table = sampleTable();
  ReportRow tooLong = table.newRow();
  tooLong.cells[2] = std::string(40000, 'x');   // more than a sheet cell holds
  table.append(tooLong);
  EXPECT_EQ(writeXlsx(table, path).message(), "Dosyaya yazılamadı: " + path);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TableExport, FormatFollowsTheFileNameNotAFolderName) {
  struct Case { const char* path; std::optional<ExportFormat> format; };
  const Case cases[] = {
      {"rapor.xlsx", ExportFormat::Xlsx},   {"/a/RAPOR.XLSX", ExportFormat::Xlsx},
      {"rapor.htm", ExportFormat::Html},    {"rapor.Html", ExportFormat::Html},
      {"c:\\x\\rapor.xml", ExportFormat::Xml}, {"/a/rapor.xml.d/RAPOR", std::nullopt},
      {"dir.xlsx\\RAPOR", std::nullopt},    {"rapor.xls", std::nullopt},
      {"rapor", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(exportFormatOf(c.path), c.format) << c.path;
}

TEST(TableExport, ANameWithoutADotInItsFilePartGetsTheFormatsExtension) {
  struct Case { const char* chosen; ExportFormat format; const char* written; };
  const Case cases[] = {
      {"RAPOR", ExportFormat::Xlsx, "RAPOR.XLSX"},
      {"/a/rapor.d/RAPOR", ExportFormat::Html, "/a/rapor.d/RAPOR.HTML"},
      {"c:\\x.y\\RAPOR", ExportFormat::Xml, "c:\\x.y\\RAPOR.XML"},
      {"/a/rapor.txt", ExportFormat::Xlsx, "/a/rapor.txt"},
      {"rapor.", ExportFormat::Xml, "rapor."},
  };
  for (const Case& c : cases) EXPECT_EQ(exportFileName(c.chosen, c.format), c.written) << c.chosen;
}

}  // namespace
}  // namespace orv::test

namespace orv::test {
namespace {

using namespace reports;

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (std::filesystem::exists(dir + "/" + name)) return dir + "/" + name;
  return {};
}

TEST(TableExport, ChosenColumnsGoUnderTheirCaptionsInTheirOrder) {
  TempDir dir;
  ExportOptions options;
  options.columns = {4, 2};
  options.headers = {"Alış Tutarı", "Sabit Kıymet Adı"};
  const std::string xlsx = dir.str() + "/secili.xlsx", xml = dir.str() + "/secili.xml";
  ASSERT_TRUE(exportTable(sampleTable(), ExportFormat::Xlsx, xlsx, options).isOk());
  const std::string sheet = zipMember(xlsx, "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(contains(sheet, "<c r=\"A1\" t=\"inlineStr\"><is><t>Alış Tutarı</t></is></c>")) << sheet;
  EXPECT_TRUE(contains(sheet, "<c r=\"A3\"><v>1500.25</v></c>")) << sheet;
  EXPECT_TRUE(contains(sheet, "<c r=\"B3\" t=\"inlineStr\"><is><t>=SUM(A1:A9)</t></is></c>")) << sheet;
  EXPECT_FALSE(contains(sheet, "r=\"C")) << "only the two chosen columns";
  ASSERT_TRUE(exportTable(sampleTable(), ExportFormat::Xml, xml, options).isOk());
  EXPECT_TRUE(contains(slurp(xml), "<columns><column name=\"Alış Tutarı\" kind=\"number\"/>"
                                   "<column name=\"Sabit Kıymet Adı\" kind=\"text\"/></columns>"));
}

TEST(TableExport, AStopAfterARowKeepsTheRowsBeforeItInACompleteSheet) {
  TempDir dir;
  const std::string path = dir.str() + "/kesik.xlsx";
  std::vector<std::pair<long long, int>> calls;
  ExportOptions options;
  options.progress = [&](long long row, int column) {
    calls.emplace_back(row, column);
    return calls.size() < 2;
  };
  const auto stopped = writeXlsx(sampleTable(), path, options);
  ASSERT_TRUE(stopped);
  EXPECT_TRUE(*stopped);
  EXPECT_EQ(calls, (std::vector<std::pair<long long, int>>{{3, 5}, {4, 5}}));
  const std::string sheet = zipMember(path, "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(contains(sheet, "<row r=\"4\"")) << sheet;
  EXPECT_FALSE(contains(sheet, "<row r=\"5\"")) << sheet;
}

// The sheet as the spreadsheet program reads it: LibreOffice converts it to CSV, which shows
// the formula-like text as text, the amount as a number and the date as a date.
TEST(TableExport, LibreOfficeReadsTheSheetWithItsTypes) {
  const std::string soffice = findProgram("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  TempDir dir;
  const std::string path = dir.str() + "/rapor.xlsx";
  ASSERT_TRUE(writeXlsx(sampleTable(), path).isOk());
  const ProcessResult r = runProcess({soffice, "--headless", "-env:UserInstallation=file://" + dir.str() + "/lo",
                                      "--convert-to", "csv", "--outdir", dir.str(), path});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string csv = slurp(dir.str() + "/rapor.csv");
  EXPECT_TRUE(contains(csv, "BOLUM,SABITKIYMET,ADI,Alis_Tarihi,Alis_Tutari")) << csv;
  EXPECT_TRUE(contains(csv, "=SUM(A1:A9)")) << "the text stays text, never evaluated: " << csv;
  EXPECT_TRUE(contains(csv, "15.01.2020")) << csv;
  EXPECT_TRUE(contains(csv, "1500.25")) << csv;
}

}  // namespace
}  // namespace orv::test
