// Report tables written as .xlsx, HTML and XML: the sheet's row layout, cell types (a leading
// "=" stays text, amounts are numbers, dates are dates), escaping, the extension rule and a
// failed write naming its file.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "fixtures/process.h"
#include "fixtures/temp_dir.h"
#include "reports/table_export.h"
#include "zip_reader.h"

namespace orv::test {
namespace {

using namespace reports;

// Holds a quote, a less-than, an ampersand and a greater-than, so every escape can be checked.
const std::string kQuoted = "Ali \"Usta\" <&>";

// Two data rows (one a would-be formula, one with markup characters), a page end, the total.
ReportTable sampleTable() {
  // Five columns: three text columns with widths 3, 11 and 30, a date and a number.
  ReportTable t({{"BOLUM", ColumnKind::Text, 3}, {"SABITKIYMET", ColumnKind::Text, 11},
                 {"ADI", ColumnKind::Text, 30}, {"Alis_Tarihi", ColumnKind::Date, 0},
                 {"Alis_Tutari", ColumnKind::Number, 0}});
  // newRow gives a row of the table's shape; the same row is filled again for the second data row.
  ReportRow r = t.newRow();
  r.cells = {std::string("001"), std::string("001.001.001"), std::string("=SUM(A1:A9)"),
             Date::fromYMD(2020, 1, 15), 1500.25};
  t.append(r);
  // The second data row has an empty Date and a zero amount; the date cell stays empty in every
  // format.
  r.cells = {std::string("001"), std::string("001.001.002"), kQuoted, Date(), 0.0};
  t.append(r);
  // The page end carries the page number under SABITKIYMET (cell 1) and the page's sum under
  // Alis_Tutari (cell 4).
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

// Binary read of the whole file; gives an empty string if the file cannot be opened.
std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// One member of the .xlsx (a zip), as text, read in the process so the check always runs.
std::string zipMember(const std::string& zip, const std::string& member) {
  // An empty member counts as a failure here but is still returned, so the caller's checks fail as
  // well.
  const std::string text = readZipMember(zip, member);
  EXPECT_FALSE(text.empty()) << member << " of " << zip;
  return text;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Sheet rows: 1 holds the column names, 2 is empty, 3 and 4 are the data rows, 5 is the page end
// and 6 is the grand total.
TEST(TableExport, XlsxSheetHasNamesThenAnEmptyRowThenEveryTableRowTyped) {
  TempDir dir;
  const std::string path = dir.str() + "/rapor.xlsx";
  ASSERT_TRUE(writeXlsx(sampleTable(), path).isOk());
  const std::string sheet = zipMember(path, "xl/worksheets/sheet1.xml");
  ASSERT_TRUE(contains(sheet, "<sheetData>")) << sheet;

  EXPECT_TRUE(contains(sheet, "<c r=\"A1\" t=\"inlineStr\"><is><t>BOLUM</t></is></c>")) << sheet;
  EXPECT_TRUE(contains(sheet, "<t>Alis_Tutari</t>"));
  // No A2 cell: the second row is left empty.
  EXPECT_FALSE(contains(sheet, "r=\"A2\""));
  EXPECT_FALSE(contains(sheet, "DIGER"));
  EXPECT_FALSE(contains(sheet, "r=\"F"));   // no sixth column: the marker stays behind
  // A leading "=" is a text cell, never a formula.
  EXPECT_TRUE(contains(sheet, "<c r=\"C3\" t=\"inlineStr\"><is><t>=SUM(A1:A9)</t></is></c>")) << sheet;
  EXPECT_FALSE(contains(sheet, "<f>"));
  // 2020-01-15 is day 43845 of the sheet's calendar, shown through a date format.
  EXPECT_TRUE(contains(sheet, "<c r=\"D3\" s=\"1\"><v>43845</v></c>")) << sheet;
  // An amount is a plain number cell, with no type and no style attribute.
  EXPECT_TRUE(contains(sheet, "<c r=\"E3\"><v>1500.25</v></c>")) << sheet;
  // Quotes may stay bare in element text, but the less-than, ampersand and greater-than must be
  // escaped.
  EXPECT_TRUE(contains(sheet, "<t>Ali &quot;Usta&quot; &lt;&amp;&gt;</t>") ||
              contains(sheet, "<t>Ali \"Usta\" &lt;&amp;&gt;</t>")) << sheet;
  EXPECT_FALSE(contains(sheet, "r=\"D4\""));   // the empty date of row 2 stays empty
  // The page end (page number under SABITKIYMET) and the grand total in rows 5 and 6.
  EXPECT_TRUE(contains(sheet, "<c r=\"B5\" t=\"inlineStr\"><is><t>1</t></is></c>")) << sheet;
  EXPECT_TRUE(contains(sheet, "<t>GENEL TOPLAM :</t>"));
  // Exactly six rows: a sixth but no seventh.
  EXPECT_TRUE(contains(sheet, "<row r=\"6\""));
  EXPECT_FALSE(contains(sheet, "<row r=\"7\""));

  // The date style's format in styles.xml shows day, month and year with dots.
  EXPECT_TRUE(contains(zipMember(path, "xl/styles.xml"), "formatCode=\"dd.mm.yyyy\""));
}

TEST(TableExport, HtmlEscapesTextAndKeepsEveryRowWithoutTheMarker) {
  TempDir dir;
  const std::string path = dir.str() + "/rapor.html";
  ASSERT_TRUE(writeHtml(sampleTable(), path).isOk());
  const std::string page = slurp(path);
  EXPECT_TRUE(contains(page, "<tr><th>BOLUM</th><th>SABITKIYMET</th><th>ADI</th><th>Alis_Tarihi</th>"
                             "<th>Alis_Tutari</th></tr>"));
  // HTML shows the date as dd.mm.yyyy and aligns numbers to the right.
  EXPECT_TRUE(contains(page, "<td>=SUM(A1:A9)</td><td>15.01.2020</td><td align=\"right\">1500.25</td>"));
  // The empty date of the second data row is an empty cell.
  EXPECT_TRUE(contains(page, "<td>Ali &quot;Usta&quot; &lt;&amp;&gt;</td><td></td>"));
  EXPECT_FALSE(contains(page, "DIGER"));
  size_t rows = 0;
  // Counts each "<tr>" by searching again from one past the last match.
  for (size_t at = page.find("<tr>"); at != std::string::npos; at = page.find("<tr>", at + 1)) ++rows;
  EXPECT_EQ(rows, 5u);   // header + 4 table rows
}

TEST(TableExport, XmlEscapesTextAndTypesItsColumns) {
  TempDir dir;
  const std::string path = dir.str() + "/rapor.xml";
  ASSERT_TRUE(writeXml(sampleTable(), path).isOk());
  const std::string doc = slurp(path);
  // rfind at position 0 checks that the document starts with the declaration and the report root.
  EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report>\n", 0), 0u);
  EXPECT_TRUE(contains(doc, "<column name=\"Alis_Tarihi\" kind=\"date\"/>"));
  // XML writes the date as yyyy-mm-dd, unlike the dotted HTML form.
  EXPECT_TRUE(contains(doc, "<row><cell>001</cell><cell>001.001.001</cell><cell>=SUM(A1:A9)</cell>"
                            "<cell>2020-01-15</cell><cell>1500.25</cell></row>"));
  // The empty date is a self-closing cell.
  EXPECT_TRUE(contains(doc, "<cell>Ali &quot;Usta&quot; &lt;&amp;&gt;</cell><cell/>"));
  EXPECT_TRUE(doc.ends_with("</report>\n"));
}

// Amounts as a ledger stored before rounding holds them and as float sums leave them, a rate
// with its own digits and a year: the amount column of a company with or without kuruş.
ReportTable noisyTable(bool kurus1) {
  // kurus1 goes to the table, and it decides how many decimals the Amount column TUTAR is written
  // with.
  ReportTable t({{"ADI", ColumnKind::Text, 30}, {"ORAN", ColumnKind::Number, 0},
                 {"YIL", ColumnKind::Number, 0}, {"TUTAR", ColumnKind::Amount, 0}},
                kurus1);
  // An exact amount, a float-sum tail, a tiny negative left by a sum, and two half-cents:
  // 300000.005 gives 300000.01 or 300000, and -2.675 gives -2.68 or -3.
  const double amounts[] = {500000, 250000.05000000002, -1.4551915228366852e-11, 300000.005, -2.675};
  for (double amount : amounts) {
    ReportRow r = t.newRow();
    r.cells = {std::string("satır"), 33.333333333333336, 2026.0, amount};
    t.append(r);
  }
  ReportRow tiny = t.newRow();
  // A rate of 1e-7 and a year of 1e21, which must come out in plain digits.
  tiny.cells = {std::string("küçük oran"), 1e-7, 1e21, 0.0};
  t.append(tiny);
  return t;
}

// The amounts of noisyTable as every text format writes them.
std::vector<std::string> amountTexts(bool kurus1) {
  // One text for each row in order; the tiny negative must come out as a plain zero, never as a
  // negative zero.
  if (kurus1) return {"500000.00", "250000.05", "0.00", "300000.01", "-2.68", "0.00"};
  return {"500000", "250000", "0", "300000", "-3", "0"};
}

// No exponent ("5e+05", "1e-07") and no run of noise digits anywhere in the text.
void expectNoExponentOrNoise(const std::string& text) {
  // An exponent is an e or E after a digit and before a sign or a digit, as in 5e+05.
  for (size_t i = 1; i + 1 < text.size(); ++i)
    if ((text[i] == 'e' || text[i] == 'E') && std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
        (text[i + 1] == '+' || text[i + 1] == '-' || std::isdigit(static_cast<unsigned char>(text[i + 1]))))
      ADD_FAILURE() << "exponent at " << i << ": " << text.substr(i > 10 ? i - 10 : 0, 24);
  std::smatch m;
  // Eight zeros or nines after a decimal point mark float noise; 250000.05000000002 written in
  // full would match.
  EXPECT_FALSE(std::regex_search(text, m, std::regex("[0-9]\\.[0-9]*(00000000|99999999)"))) << m.str(0);
  // Negative zero as it would show up at a cell's end in HTML or XML and between CSV commas.
  for (const char* noise : {"-0.00<", "-0<", ",-0,", "-0.00,"}) EXPECT_FALSE(contains(text, noise)) << noise;
}

// The parameter is kurus1: true when the company works with kuruş.
class ExportDecimals : public ::testing::TestWithParam<bool> {};

TEST_P(ExportDecimals, CsvHtmlAndXmlWriteAmountsInTheCompanysDecimalsWithoutExponents) {
  const bool kurus1 = GetParam();
  TempDir dir;
  const ReportTable table = noisyTable(kurus1);
  std::ostringstream out;
  writeCsv(table, out);
  ASSERT_TRUE(writeHtml(table, dir.str() + "/r.html").isOk());
  ASSERT_TRUE(writeXml(table, dir.str() + "/r.xml").isOk());
  const std::string csv = out.str(), html = slurp(dir.str() + "/r.html"), xml = slurp(dir.str() + "/r.xml");
  for (const std::string* text : {&csv, &html, &xml}) expectNoExponentOrNoise(*text);
  for (const std::string& amount : amountTexts(kurus1)) {
    // Each amount is bounded by commas in the CSV and is the last cell of its row in HTML and XML.
    EXPECT_TRUE(contains(csv, "," + amount + ",")) << amount << csv;
    EXPECT_TRUE(contains(html, "<td align=\"right\">" + amount + "</td></tr>")) << amount << html;
    EXPECT_TRUE(contains(xml, "<cell>" + amount + "</cell></row>")) << amount << xml;
  }
  // The rate and the year keep their own digits, in plain form.
  EXPECT_TRUE(contains(csv, "satır,33.333333333333336,2026,")) << csv;
  EXPECT_TRUE(contains(xml, "<cell>0.0000001</cell><cell>1000000000000000000000</cell>")) << xml;
  EXPECT_TRUE(contains(xml, "<column name=\"TUTAR\" kind=\"amount\"/>")) << xml;
  EXPECT_TRUE(contains(xml, "<column name=\"ORAN\" kind=\"number\"/>")) << xml;
}

// The index of the sheet's cell format whose number format has the code, in styles.xml.
int cellFormatIndex(const std::string& styles, const std::string& code) {
  std::smatch m;
  if (!std::regex_search(styles, m, std::regex("<numFmt numFmtId=\"([0-9]+)\" formatCode=\"" +
                                                 std::regex_replace(code, std::regex("[.#,]"), "\\$&") + "\"")))
    return -1;
  const std::string id = m[1];
  const size_t begin = styles.find("<cellXfs"), end = styles.find("</cellXfs>");
  int index = 0;
  for (size_t at = styles.find("<xf ", begin); at != std::string::npos && at < end;
       at = styles.find("<xf ", at + 1), ++index)
    if (styles.substr(at, styles.find('>', at) - at).find("numFmtId=\"" + id + "\"") != std::string::npos)
      return index;
  return -1;
}

TEST_P(ExportDecimals, XlsxAmountsAreRoundedNumbersWithTheAmountFormat) {
  const bool kurus1 = GetParam();
  TempDir dir;
  const std::string path = dir.str() + "/r.xlsx";
  ASSERT_TRUE(writeXlsx(noisyTable(kurus1), path).isOk());
  const std::string sheet = zipMember(path, "xl/worksheets/sheet1.xml");
  const std::string styles = zipMember(path, "xl/styles.xml");
  EXPECT_STREQ(amountNumberFormat(kurus1), kurus1 ? "#,##0.00" : "#,##0");
  const int amountStyle = cellFormatIndex(styles, amountNumberFormat(kurus1));
  // Index 0 is the sheet's first cell format, so the amount style must be a later one.
  ASSERT_GT(amountStyle, 0) << styles;
  const std::string s = " s=\"" + std::to_string(amountStyle) + "\"";
  const std::vector<std::string> values = kurus1 ? std::vector<std::string>{"500000", "250000.05", "0", "300000.01", "-2.68"}
                                                 : std::vector<std::string>{"500000", "250000", "0", "300000", "-3"};
  for (size_t i = 0; i < values.size(); ++i) {
    // The amounts sit in column D from row 3 on, after the names row and the empty row; only the
    // five noisy amounts are checked.
    const std::string ref = "D" + std::to_string(i + 3);
    EXPECT_TRUE(contains(sheet, "<c r=\"" + ref + "\"" + s + "><v>" + values[i] + "</v></c>")) << ref << sheet;
  }
  // The rate stays a plain number with all its digits.
  EXPECT_TRUE(contains(sheet, "<c r=\"B3\"><v>33.333333333333336</v></c>") ||
              contains(sheet, "<c r=\"B3\"><v>33.33333333333334</v></c>")) << sheet;
}

// Names the two instances Kurus and WholeUnits.
INSTANTIATE_TEST_SUITE_P(KurusAndWholeUnits, ExportDecimals, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Kurus" : "WholeUnits"; });

TEST(TableExport, AFailedWriteNamesTheFileForEveryFormat) {
  TempDir dir;
  // A path inside the missing folder "yok" and without an extension; the error must name it
  // exactly as it was given.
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
  // A 40000-character text in the ADI column fails the sheet after earlier rows were already
  // written.
  tooLong.cells[2] = std::string(40000, 'x');   // more than a sheet cell holds
  table.append(tooLong);
  EXPECT_EQ(writeXlsx(table, path).message(), "Dosyaya yazılamadı: " + path);
  // The failed write leaves no partial file behind.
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
  // The format's extension, in capitals, is added only when the file part has no dot: "rapor." and
  // "/a/rapor.txt" stay as they are, and a dot in a folder name does not count.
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

// Looks through the PATH folders, split on ':', for the first one holding name; gives an empty
// string when PATH is unset or no folder has it.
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
  // Columns 4 and 2, Alis_Tutari then ADI, in that order under the new captions; each keeps its
  // source column's kind.
  options.columns = {4, 2};
  options.headers = {"Alış Tutarı", "Sabit Kıymet Adı"};
  const std::string xlsx = dir.str() + "/secili.xlsx", xml = dir.str() + "/secili.xml";
  ASSERT_TRUE(exportTable(sampleTable(), ExportFormat::Xlsx, xlsx, options).isOk());
  const std::string sheet = zipMember(xlsx, "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(contains(sheet, "<c r=\"A1\" t=\"inlineStr\"><is><t>Alış Tutarı</t></is></c>")) << sheet;
  // Row 3 now holds the amount in A and the formula-like text in B.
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
  // Called after each row with the sheet row and the column count; it returns false on the second
  // call, so writing stops after sheet row 4.
  options.progress = [&](long long row, int column) {
    calls.emplace_back(row, column);
    return calls.size() < 2;
  };
  const auto stopped = writeXlsx(sampleTable(), path, options);
  ASSERT_TRUE(stopped);
  // The value is true because the write was stopped, yet the file is a complete sheet holding rows
  // 1 to 4.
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
  // Skipped when soffice is not found on PATH.
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  TempDir dir;
  const std::string path = dir.str() + "/rapor.xlsx";
  ASSERT_TRUE(writeXlsx(sampleTable(), path).isOk());
  // The LibreOffice profile goes under the temp folder, so the conversion needs no user profile of
  // its own.
  const ProcessResult r = runProcess({soffice, "--headless", "-env:UserInstallation=file://" + dir.str() + "/lo",
                                      "--convert-to", "csv", "--outdir", dir.str(), path});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string csv = slurp(dir.str() + "/rapor.csv");
  EXPECT_TRUE(contains(csv, "BOLUM,SABITKIYMET,ADI,Alis_Tarihi,Alis_Tutari")) << csv;
  EXPECT_TRUE(contains(csv, "=SUM(A1:A9)")) << "the text stays text, never evaluated: " << csv;
  // The date cell is read as a date: shown in the sheet's format, or in the date format of the
  // converting machine's locale, never as its day number.
  EXPECT_TRUE(contains(csv, "15.01.2020") || contains(csv, "01/15/2020")) << csv;
  // The date's day number must never appear in place of the date.
  EXPECT_FALSE(contains(csv, "43845")) << csv;
  EXPECT_TRUE(contains(csv, "1500.25")) << csv;
}

}  // namespace
}  // namespace orv::test
