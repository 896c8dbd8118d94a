// Whole numbers of text, padding, last position and the date-text check.
#include "common/text_helpers.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(IntegerOfText, ReadsWholeNumbersAndGivesZeroOtherwise) {
  // integerOfText trims spaces and takes a sign. Empty text, a sign alone, trailing characters, a
  // decimal point and values too large all give 0, so a 0 result cannot be told from a refusal.
  EXPECT_EQ(integerOfText("42"), 42);
  EXPECT_EQ(integerOfText(" -7 "), -7);
  EXPECT_EQ(integerOfText("+3"), 3);
  EXPECT_EQ(integerOfText("12a"), 0);
  EXPECT_EQ(integerOfText("1.5"), 0);
  EXPECT_EQ(integerOfText(""), 0);
  EXPECT_EQ(integerOfText("-"), 0);
  EXPECT_EQ(integerOfText("99999999999999999999"), 0);   // too large
}

struct PadCase {
  const char* text;
  const char* fill;
  int width;
  PadKind kind;
  const char* expected;
};

class PadTest : public testing::TestWithParam<PadCase> {};

TEST_P(PadTest, BringsTheTextToItsWidth) {
  const PadCase& c = GetParam();
  // pad measures width in characters, not bytes, and repeats the fill text as a whole.
  EXPECT_EQ(pad(c.text, c.fill, c.width, c.kind), c.expected);
}

// For Both, the fill goes on each side and the result is cut to the width, so an odd shortfall
// leaves the right side one character short.
INSTANTIATE_TEST_SUITE_P(Cases, PadTest, testing::Values(
    PadCase{"abc", " ", 6, PadKind::Left, "   abc"},
    PadCase{"abc", " ", 6, PadKind::Right, "abc   "},
    PadCase{"abc", "*", 7, PadKind::Both, "**abc**"},
    PadCase{"abc", "*", 6, PadKind::Both, "**abc*"},      // cut at the width
    PadCase{"abcdef", " ", 4, PadKind::Left, "abcd"},     // longer: first characters kept
    PadCase{"Şişli", " ", 7, PadKind::Right, "Şişli  "},  // characters, not bytes
    PadCase{"Çağ", " ", 2, PadKind::Right, "Ça"},
    PadCase{"7", "ab", 4, PadKind::Left, "abab7"},        // a long fill may overshoot
    PadCase{"7", "0", 3, PadKind::Left, "007"},
    PadCase{"x", "", 5, PadKind::Left, "x"}));            // no fill: nothing to add

TEST(LastPosition, FindsTheLastOccurrenceInCharacters) {
  // Positions are 1-based and counted in characters, and 0 means no match or an empty needle. The
  // last backslash of "C:\ORVAN\DATA" is the ninth character. In "ğıı", the last "ı" is the third
  // character even though it starts at a later byte.
  EXPECT_EQ(lastPosition("\\", "C:\\ORVAN\\DATA"), 9);
  EXPECT_EQ(lastPosition("a", "abca"), 4);
  EXPECT_EQ(lastPosition("x", "abc"), 0);
  EXPECT_EQ(lastPosition("", "abc"), 0);
  EXPECT_EQ(lastPosition("ı", "ğıı"), 3);
}

struct DateTextCase {
  const char* text;
  char separator;
  bool valid;
};

class DateTextTest : public testing::TestWithParam<DateTextCase> {};

TEST_P(DateTextTest, AcceptsOnlyRealDates) {
  EXPECT_EQ(isValidDateText(GetParam().text, GetParam().separator), GetParam().valid) << GetParam().text;
}

// A date text is day, month and year split by the given separator, and exactly three parts are
// required. Leap years are checked (2004 has 29 February, 2003 does not), as are day counts per
// month. Day 0 and month 13 fail, and 2210 is the last year accepted.
INSTANTIATE_TEST_SUITE_P(Cases, DateTextTest, testing::Values(
    DateTextCase{"29.02.2003", '.', false},
    DateTextCase{"29.02.2004", '.', true},
    DateTextCase{"01.13.2004", '.', false},
    DateTextCase{"31.04.2004", '.', false},
    DateTextCase{"30.04.2004", '.', true},
    DateTextCase{" 1. 2.2004", '.', true},           // parts are trimmed
    DateTextCase{"01.01.2210", '.', true},
    DateTextCase{"01.01.2211", '.', false},
    DateTextCase{"00.01.2004", '.', false},
    DateTextCase{"  .  .    ", '.', false},          // the empty date box
    DateTextCase{"01/02/2004", '.', false},          // another separator
    DateTextCase{"01/02/2004", '/', true},
    DateTextCase{"01.02", '.', false},
    DateTextCase{"01.02.2004.5", '.', false},
    DateTextCase{"aa.02.2004", '.', false}));

struct BreakCase {
  const char* message;
  const char* lines;
  const char* oneLine;
};

class LineBreakTest : public testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakTest, MessagesKeepTheirWordsApartOnAConsoleAndOnOneLine) {
  // textLines turns each CR or CR LF into a newline and keeps doubled breaks. oneLine replaces a
  // run of breaks, together with the spaces after it, by one space, and drops breaks at either
  // end.
  EXPECT_EQ(textLines(GetParam().message), GetParam().lines);
  EXPECT_EQ(oneLine(GetParam().message), GetParam().oneLine);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineBreakTest, testing::Values(
    BreakCase{"Kodu\rÖnceden", "Kodu\nÖnceden", "Kodu Önceden"},
    BreakCase{"alınamadı.\rBilgiler", "alınamadı.\nBilgiler", "alınamadı. Bilgiler"},
    BreakCase{"Kapatılmış!\r\r Veri", "Kapatılmış!\n\n Veri", "Kapatılmış! Veri"},
    BreakCase{"satır\r\nsonu", "satır\nsonu", "satır sonu"},
    BreakCase{"sonda\r", "sonda\n", "sonda"},
    BreakCase{"\rbaşta", "\nbaşta", "başta"},
    BreakCase{"düz metin", "düz metin", "düz metin"}));

TEST(StableHash, IsSixteenHexDigitsAndTellsTextsApart) {
  EXPECT_EQ(stableHash(""), "cbf29ce484222325");  // the FNV-1a offset basis
  // The hash is written as sixteen hex digits, and a one-character difference in the text gives a
  // different result.
  EXPECT_EQ(stableHash("/veri/DATA").size(), 16u);
  EXPECT_NE(stableHash("/veri/DATA"), stableHash("/veri/DATA2"));
}

}  // namespace
}  // namespace orv
