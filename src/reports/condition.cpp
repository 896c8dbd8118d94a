// The report-only criteria forms. A missing value of an older row (NULL) counts as zero.
#include "reports/condition.h"

namespace orv::reports {

void addYearRange(Condition& w, const std::string& column, const YearRange& r) {
  const std::string c = "{col}" + column;
  const bool fromSet = r.from >= 1, toSet = r.to >= 1;
  const long long from = r.from, to = r.to;
  if (!fromSet && !toSet) return;
  if (!fromSet) w.add("(" + c + " <= ? OR " + c + " IS NULL)", {to});
  else if (r.from == r.to) w.add("(" + c + " = ?)", {from});
  else if (!toSet) w.add("(" + c + " >= ?)", {from});
  else w.add("(" + c + " >= ? AND " + c + " <= ?)", {from, to});
}

}  // namespace orv::reports
