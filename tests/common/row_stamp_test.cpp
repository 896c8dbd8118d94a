// The row stamp: day, month, two-digit year, hour and minute; seconds are dropped, never
// rounded into the minute.
#include "common/row_stamp.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(RowStamp, DayMonthTwoDigitYearHourMinute) {
  struct Case {
    YMD day;
    TimeOfDay time;
    const char* stamp;
  };
  for (const Case& c : {Case{{2005, 1, 2}, {13, 4, 59, 0}, "0201051304"},
                        Case{{1999, 12, 31}, {23, 59, 59, 999}, "3112992359"},
                        Case{{2000, 1, 1}, {0, 0, 0, 0}, "0101000000"},
                        Case{{2031, 10, 9}, {7, 30, 0, 0}, "0910310730"}}) {
    const DateTime t{Date::fromYMD(c.day.year, c.day.month, c.day.day), c.time};
    EXPECT_EQ(damgaMetni(t), c.stamp) << c.stamp;
  }
}
