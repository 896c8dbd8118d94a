// The WHERE condition of a report query. Which cards a report takes is the card selection of
// assets/card_selection.h, shared with the voucher run, the bulk run and the count; this file
// adds the criteria forms only reports have.
#pragma once

#include "assets/card_selection.h"

namespace orv::reports {

using assets::CodeRange;
using assets::Condition;
using assets::DateRange;
using assets::MultiChoice;
using assets::addDateRange;
using assets::addMultiChoice;
using assets::addTextEquals;

struct YearRange {
  int from = 0, to = 0;   // a year counts as set when at least 1
};

void addYearRange(Condition& w, const std::string& column, const YearRange& range);

}  // namespace orv::reports
