// What printer definitions and label layouts share: items joined with "@" into one field,
// each checked before it is written, and the one row of a group marked current.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "data/database.h"

namespace orv::definitions {

// An item shown in the box `caption`: at most `width` characters and without `separator`.
Status checkItem(std::string_view caption, std::string_view value, size_t width, char separator);

// A field composed of items must fit the width of its column; the refusal names the field by
// what the user sees (`what`) and says how many characters are too many.
Status checkComposedWidth(std::string_view what, std::string_view composed, size_t width);

// Every item followed by "@".
std::string joinItems(const std::vector<std::string>& items);

// Sets the first character of Deger1 to "0" in every row of the group but `keep` (an empty
// Deger1 becomes "0@"). Run inside the caller's transaction.
void clearCurrentMarks(db::Database& params, int group, long long keep);

}  // namespace orv::definitions
