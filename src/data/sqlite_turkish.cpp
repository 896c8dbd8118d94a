// The Turkish collation and upper-casing of SQLite, for the programs and for the extension.
#include "data/sqlite_turkish.h"

#ifdef ORV_SQLITE_EXTENSION
#include <sqlite3ext.h>
// Declares the routine table that the extension's init function fills, so the sqlite3_* calls
// below go through the loading program's copy of SQLite.
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#include <string>
#include <string_view>

#include "common/turkish.h"

namespace orv::db {

// SQLite hands over byte lengths with text that need not end in NUL, so each view is built from
// pointer and length. The sign of trCompare gives the order.
int collateTurkish(void*, int la, const void* a, int lb, const void* b) {
  return trCompare(std::string_view(static_cast<const char*>(a), static_cast<size_t>(la)),
                   std::string_view(static_cast<const char*>(b), static_cast<size_t>(lb)));
}

void trUpperFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // Checked before the text is read, so NULL stays NULL rather than becoming "".
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const std::string up = trUpper(text ? text : "");
  // SQLITE_TRANSIENT makes SQLite copy the bytes, since up is destroyed on return.
  sqlite3_result_text(ctx, up.c_str(), static_cast<int>(up.size()), SQLITE_TRANSIENT);
}

int registerTurkish(sqlite3* db) {
  const int rc = sqlite3_create_collation_v2(db, "TR", SQLITE_UTF8, nullptr, collateTurkish, nullptr);
  // When the collation fails, TR_UPPER is not registered.
  if (rc != SQLITE_OK) return rc;
  return sqlite3_create_function_v2(db, "TR_UPPER", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                    trUpperFunction, nullptr, nullptr, nullptr);
}

}  // namespace orv::db
