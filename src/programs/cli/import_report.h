// What the import commands share: the --encoding option and the report of an import or a dry
// run (problems, warnings, the count and the exit code).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/csv_text.h"
#include "programs/cli/command.h"
#include "programs/cli/session_setup.h"

namespace orv::cli {

// --encoding utf-8|cp1254; Auto when absent; nullopt (usage printed) for another value.
std::optional<csv::Encoding> encodingOption(const Context& ctx, const ParsedArgs& args);

// Problems and warnings on stderr, the count on stdout. Exit code 0 when the file was saved
// (or, in a dry run, would be), else 1. `noun` names a row ("kart", "oran").
int reportImport(const Context& ctx, const csv::ImportSummary& summary, bool dryRun, const char* noun);

}  // namespace orv::cli
