// Row stamps.
#include "common/row_stamp.h"

#include <cstdio>

namespace orv {

// Each field is written with two digits and year % 100 keeps the year's last two, so in-range
// values give ten characters.
std::string damgaMetni(const DateTime& t) {
  const YMD v = t.date.ymd();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d%02d%02d", v.day, v.month, v.year % 100, t.time.hour,
                t.time.minute);
  return buf;
}

}  // namespace orv
