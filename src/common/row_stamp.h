// The stamp that created and changed rows carry in their CreateDate and ModifiedDate fields:
// day, month, two-digit year, hour and minute of the moment, "ddmmyyhhmm".
#pragma once

#include <string>

#include "common/date.h"

namespace orv {

std::string damgaMetni(const DateTime& t);

}  // namespace orv
