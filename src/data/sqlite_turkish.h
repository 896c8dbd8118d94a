// The Turkish collation TR and the function TR_UPPER(text) of SQLite: one implementation for
// every connection the programs open (database.cpp) and for the loadable extension orvtr,
// with which the sqlite3 shell and other tools read a data folder (programs/sqlite_tr_extension.cpp).
// sqlite_turkish.cpp is compiled a second time for the extension, with ORV_SQLITE_EXTENSION,
// so that its SQLite calls go through the routines the loading program hands over.
#pragma once

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace orv::db {

// Turkish alphabetical order (see trCompare), for sqlite3_create_collation_v2.
int collateTurkish(void*, int la, const void* a, int lb, const void* b);
// TR_UPPER(x): x upper-cased with the Turkish letter rules; NULL stays NULL.
void trUpperFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv);
// Registers both on a connection; an SQLite result code.
int registerTurkish(sqlite3* db);

}  // namespace orv::db
