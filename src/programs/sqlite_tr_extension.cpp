// orvtr: a loadable SQLite extension that registers the collation TR and the function
// TR_UPPER, so that the sqlite3 shell and other SQLite tools can read the tables of a data
// folder (their text columns and indexes use TR). In the sqlite3 shell:
//   .load /path/to/orvtr
// The entry point's name follows the file name, as SQLite looks for it.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "data/sqlite_turkish.h"

#ifdef _WIN32
#define ORV_EXPORT __declspec(dllexport)
#else
#define ORV_EXPORT __attribute__((visibility("default")))
#endif

extern "C" ORV_EXPORT int sqlite3_orvtr_init(sqlite3* db, char** /*errorMessage*/,
                                             const sqlite3_api_routines* api) {
  SQLITE_EXTENSION_INIT2(api);
  return orv::db::registerTurkish(db);
}
