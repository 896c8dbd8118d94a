// Texts compared in memory exactly as an engine's TR collation compares them, so that a list
// read in the engine's order can be searched without asking the engine again.
#pragma once

#include <optional>
#include <string_view>

#include "data/database.h"

namespace orv::db {

// <0, 0 or >0 as the TR collation of ENGINE orders A before, with or after B. SQLite's TR is our
// own trCompare. On PostgreSQL, TR is ICU's Turkish collation ("tr-TR-x-icu": letters without
// regard to case first, lower case before upper, blanks and marks before digits, digits before
// letters); this side knows its order for the blank, printable ASCII and the Turkish letters
// and gives nullopt for a text with any other character (an accented letter, a combining mark),
// which the caller then leaves to the server.
std::optional<int> compareTr(Engine engine, std::string_view a, std::string_view b);

}  // namespace orv::db
