// CSV of the batch commands: separators taken from the header, number forms, encodings, the
// byte-order mark, line ends, quoting, refusals naming the line, and the spreadsheet form of
// the writer read back.
#include "data/csv_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixtures/temp_dir.h"

using namespace orv;

namespace {

// Writes the test bytes to a fresh numbered file in binary mode, so line ends and the byte-order
// mark reach the reader unchanged.
class CsvFile : public ::testing::Test {
 protected:
  std::string write(const std::string& bytes) {
    const std::string path = dir_.str() + "/f" + std::to_string(++n_) + ".csv";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Every record of the file, the header first.
  std::vector<csv::Record> readAll(const std::string& bytes,
                                   csv::Encoding enc = csv::Encoding::Auto) {
    auto r = csv::Reader::open(write(bytes), enc);
    EXPECT_TRUE(r) << r.message();
    if (!r) return {};
    // reader_ is kept after readAll so that a test can ask for its separator, encoding or decimal
    // form.
    reader_ = std::move(r).value();
    std::vector<csv::Record> out{reader_->header()};
    csv::Record rec;
    for (;;) {
      // next gives an error, false at the end, or true with a record in rec; an error fails the
      // test and stops the loop.
      auto more = reader_->next(rec);
      EXPECT_TRUE(more) << more.message();
      if (!more || !*more) break;
      out.push_back(rec);
    }
    return out;
  }
  test::TempDir dir_;
  int n_ = 0;
  std::unique_ptr<csv::Reader> reader_;
};

using Fields = std::vector<std::string>;

}  // namespace

TEST_F(CsvFile, SeparatorComesFromTheHeaderWithQuotingLineEndsAndTheByteOrderMark) {
  struct Case {
    const char* name;
    std::string bytes;
    char separator;
  };
  // Each case has the same header, a record with a quoted separator and doubled quotes, a blank
  // line, and a quoted field over two lines; only the separator and the line ends differ.
  const Case cases[] = {
      {"comma, LF", "a,b\n\"x, y\",\"he said \"\"hi\"\"\"\n\n\"two\nlines\",z\n", ','},
      {"semicolon, CRLF, BOM", "\xEF\xBB\xBF" "a;b\r\n\"x; y\";\"he said \"\"hi\"\"\"\r\n\r\n\"two\nlines\";z\r\n", ';'},
      {"tab, CR LF, quoted header", "\"a\"\t\"b\"\r\n\"x\t y\"\t\"he said \"\"hi\"\"\"\r\n\n\"two\nlines\"\tz", '\t'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto recs = readAll(c.bytes);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(reader_->separator(), c.separator);
    EXPECT_EQ(recs[0].fields, (Fields{"a", "b"}));
    EXPECT_EQ(recs[1].fields[1], "he said \"hi\"");
    EXPECT_EQ(recs[1].fields[0].substr(0, 2), "x" + std::string(1, c.separator));
    EXPECT_EQ(recs[2].fields, (Fields{"two\nlines", "z"}));
    EXPECT_EQ(recs[2].line, 4);  // the blank line is skipped but counted
  }
}

TEST_F(CsvFile, RefusalsNameTheLine) {
  struct Case {
    std::string bytes;
    const char* want;
  };
  const Case cases[] = {
      {"a,b;c\n1,2,3\n", "Satır 1: başlık satırında birden çok alan ayırıcısı var"},
      {"a;b\n1;2\n3;\"open\n\n", "Satır 3: kapanmayan tırnak"},
      {"", "Dosya boş"},
      {"\xEF\xBB\xBF\r\n\r\n", "Dosya boş"},
  };
  for (const auto& c : cases) {
    auto r = csv::Reader::open(write(c.bytes));
    std::string message = r ? "" : r.message();
    if (r) {
      csv::Record rec;
      Result<bool> more = true;
      while (more && *more) more = (*r)->next(rec);
      if (!more) message = more.message();
    }
    EXPECT_EQ(message.rfind(c.want, 0), 0u) << message;
  }
  // A folder is refused with a message that mentions "klasör", and a missing file is refused too.
  auto folder = csv::Reader::open(dir_.str());
  ASSERT_FALSE(folder);
  EXPECT_NE(folder.message().find("klasör"), std::string::npos) << folder.message();
  EXPECT_FALSE(csv::Reader::open(dir_.str() + "/yok.csv"));
}

TEST_F(CsvFile, FieldCountDifferingFromTheHeaderNamesTheLine) {
  const auto recs = readAll("Bolum,Adi,Tutar\n01,Masa, büyük,5\n01,Dolap\n01;Sehpa;5\n");
  ASSERT_EQ(recs.size(), 4u);
  auto problem = [&](size_t i) {
    return csv::fieldCountProblem(recs[i], recs[0], ',').value_or("");
  };
  EXPECT_EQ(problem(1), "Satır 2: 4 alan var, başlık satırında 3; tırnak içine alınmamış bir ayırıcı olabilir");
  EXPECT_EQ(problem(2), "Satır 3: 2 alan var, başlık satırında 3 (eksik: Tutar)");
  EXPECT_NE(problem(3).find("\";\" ile ayrılmış"), std::string::npos) << problem(3);
}

TEST_F(CsvFile, TurkishLettersArriveIntactInEveryEncoding) {
  const std::string utf8 = "ÇĞİÖŞÜçğıöşü";
  const std::string cp1254 = "\xC7\xD0\xDD\xD6\xDE\xDC\xE7\xF0\xFD\xF6\xFE\xFC";
  struct Case {
    const char* name;
    std::string bytes;
    csv::Encoding encoding;
    bool notice;
  };
  // Code-page bytes become the same UTF-8 text in both cases, but only detection, not a forced
  // encoding, leaves a notice.
  const Case cases[] = {
      {"UTF-8", "Adi;Not\n" + utf8 + ";x\n", csv::Encoding::Auto, false},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" "Adi;Not\n" + utf8 + ";x\n", csv::Encoding::Auto, false},
      {"cp1254 found", "Adi;Not\n" + cp1254 + ";x\n", csv::Encoding::Auto, true},
      {"cp1254 forced", "Adi;Not\n" + cp1254 + ";x\n", csv::Encoding::Cp1254, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto recs = readAll(c.bytes, c.encoding);
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].fields[0], "Adi");
    EXPECT_EQ(recs[1].fields[0], utf8);
    EXPECT_EQ(reader_->encodingNotice().empty(), !c.notice);
  }
  // Forced UTF-8 keeps the bytes; the field check then refuses them.
  const auto recs = readAll("Adi\n" + cp1254 + "\n", csv::Encoding::Utf8);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(csv::textProblem(recs[1].fields[0], false).value_or("").rfind("geçerli UTF-8 metni değil", 0), 0u);
  // UTF-8 letters beside a stray byte: a faulty UTF-8 file, not the code page.
  readAll("Adi\n" + utf8 + "\n\xFF\n");
  EXPECT_EQ(reader_->encoding(), csv::Encoding::Utf8);
  EXPECT_EQ(csv::encodingByName("cp1254"), csv::Encoding::Cp1254);
  EXPECT_EQ(csv::encodingByName("UTF-8"), csv::Encoding::Utf8);
  EXPECT_FALSE(csv::encodingByName("latin1"));
}

TEST(CsvText, ControlCharactersAndInvalidUtf8AreProblems) {
  struct Case {
    std::string text;
    bool multiLine;
    bool sound;
  };
  // multiLine admits CR, LF and tab, as in "iki\r\nsatır\t"; without it a line break is a problem.
  // NUL, escape and DEL are refused either way, and so are the other multibyte cases except the
  // four-byte one.
  const Case cases[] = {
      {"Masa ÇĞİ", false, true},      {std::string("a\0b", 3), true, false},
      {"a\x1b[31mb", true, false},    {"a\x7f", false, false},
      {"a\xC2\x85" "b", true, false}, {"a\xC3", false, false},
      {"\xED\xA0\x80", false, false}, {"iki\r\nsatır\t", true, true},
      {"iki\nsatır", false, false},   {"\xF0\x9F\x98\x80", false, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!csv::textProblem(c.text, c.multiLine), c.sound) << c.text;
}

TEST(CsvNumbers, BothDecimalFormsAndRefusals) {
  struct Case {
    const char* text;
    bool decimalComma;
    std::optional<double> want;
  };
  // Without decimalComma, only a dot marks decimals, sign and exponent are allowed, and an empty
  // field reads as 0. With it, dots group thousands in threes and the comma is the decimal mark,
  // so "1.5", "1.2345" and "12.34,5" are refused; blanks are trimmed.
  const Case cases[] = {
      {"12345.67", false, 12345.67}, {"-0.5", false, -0.5},     {"+3", false, 3},
      {"1e3", false, 1000},          {"", false, 0},            {"1,5", false, std::nullopt},
      {"nan", false, std::nullopt},  {"inf", false, std::nullopt}, {"1e400", false, std::nullopt},
      {"12.345,67", true, 12345.67}, {"12345,67", true, 12345.67}, {"1.234.567", true, 1234567},
      {"-1.000,5", true, -1000.5},   {"0,1", true, 0.1},        {" 7 ", true, 7},
      {"1,234.5", true, std::nullopt}, {"1.5", true, std::nullopt}, {"12.34,5", true, std::nullopt},
      {"1,2,3", true, std::nullopt}, {".5", true, std::nullopt}, {"1.2345", true, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(csv::parseNumber(c.text, c.decimalComma), c.want) << c.text << " " << c.decimalComma;
  // formatNumber keeps enough digits that parsing gives back the exact double, for example 1/3 and
  // 9999.999999999998.
  for (double v : {0.0, 10000.0, 0.1, 1.0 / 3, -2.5, 1e300, 9999.999999999998})
    EXPECT_EQ(csv::parseNumber(csv::formatNumber(v)), v);
}

TEST(CsvDates, BothFormsAndRefusals) {
  // Dates are read as year-month-day with dashes or as day.month.year; an empty text gives the
  // empty Date, while an impossible day or a slashed form gives nothing.
  EXPECT_EQ(csv::parseDate("2005-12-31"), Date::fromYMD(2005, 12, 31));
  EXPECT_EQ(csv::parseDate("31.12.2005"), Date::fromYMD(2005, 12, 31));
  EXPECT_EQ(csv::parseDate(""), Date());
  EXPECT_FALSE(csv::parseDate("2005-02-30"));
  EXPECT_FALSE(csv::parseDate("12/31/2005"));
  EXPECT_EQ(csv::parseLogical("1"), true);
  EXPECT_FALSE(csv::parseLogical("2"));
}

TEST_F(CsvFile, SpreadsheetFormReadsBackTheSameValues) {
  std::ostringstream out;
  // The spreadsheet form writes a byte-order mark, semicolons, CRLF, decimal commas and
  // day.month.year dates. An empty Date becomes an empty field, and fields holding the separator,
  // quotes or a line break are quoted with their quotes doubled.
  csv::Writer w(out, /*excel=*/true);
  w.record({"Adi", "Tutar", "Tarih"});
  w.record({"a;b \"q\"\nçğ", w.number(12345.678), w.date(Date::fromYMD(2004, 2, 29))});
  w.record({"", w.number(-0.1), w.date(Date())});
  EXPECT_EQ(out.str(),
            "\xEF\xBB\xBF" "Adi;Tutar;Tarih\r\n\"a;b \"\"q\"\"\nçğ\";12345,678;29.02.2004\r\n;-0,1;\r\n");
  const auto recs = readAll(out.str());
  ASSERT_EQ(recs.size(), 3u);
  // The reader infers the decimal comma from the file, so the values come back unchanged.
  EXPECT_TRUE(reader_->decimalComma());
  EXPECT_EQ(recs[1].fields[0], "a;b \"q\"\nçğ");
  EXPECT_EQ(csv::parseNumber(recs[1].fields[1], true), 12345.678);
  EXPECT_EQ(csv::parseDate(recs[1].fields[2]), Date::fromYMD(2004, 2, 29));

  std::ostringstream plain;
  // The plain form uses commas, LF, a decimal point and year-month-day dates, and quotes only the
  // fields that need it.
  csv::Writer p(plain, false);
  p.record({"düz", "a,b", "\"q\"", "x\ny", p.number(0.5), p.date(Date::fromYMD(2004, 2, 29))});
  EXPECT_EQ(plain.str(), "düz,\"a,b\",\"\"\"q\"\"\",\"x\ny\",0.5,2004-02-29\n");
}

TEST(CsvText, MessagesEscapeWhatTheyShowAndHintAtNames) {
  // Control bytes in the shown value are written as hex escapes; closestName returns the nearest
  // known name, or an empty text when none is near.
  EXPECT_EQ(csv::fieldError(3, "Adi", "denetim karakteri içeriyor", "a\x1b[2Jb"),
            "Satır 3, Adi: denetim karakteri içeriyor (\"a\\x1B[2Jb\")");
  EXPECT_EQ(csv::closestName("Alis_Tutar", {"Adi", "Alis_Tutari", "Alis_Tarihi"}), "Alis_Tutari");
  EXPECT_EQ(csv::closestName("Renk", {"Adi", "Alis_Tutari"}), "");
}
