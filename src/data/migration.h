// Moving an SQLite installation onto a database server: the root, the template, the shared
// parameters, every company of the FIRMA table and the accounting program's folders, each
// folder into its schema, in one transaction on one connection. Every table's row count is compared after its copy; any
// failure rolls everything back, so the server is left as it was.
#pragma once

#include <string>

#include "common/prompter.h"
#include "common/result.h"

namespace orv::db {

struct MigrationReport {
  int folders = 0;
  int tables = 0;
  long long rows = 0;
  std::string accountingData;   // the new address of the accounting alias (ORVMUHROOT), if copied
};

// FROM_ROOT: the root folder of the installation; TO_ROOT: the server address of the new root
// (postgresql://...), whose database holds no data root yet. FROM_ACCOUNTING, when given: the
// accounting program's installation folder (the parent of its alias folder "Data"), copied
// beside the new root under its own name with its Data, Data/Parametre, every company of its
// FIRMA table and each company's year folders.
Result<MigrationReport> migrateToServer(const std::string& fromRoot, const std::string& toRoot, Prompter& prompter,
                                        const std::string& fromAccounting = {});

}  // namespace orv::db
