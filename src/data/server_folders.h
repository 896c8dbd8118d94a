// Data folders of a server database handled whole: a folder is a schema, so listing the
// folders beside one, renaming a folder and copying its tables are statements on the
// connection of a database already open on that server, and join its open transaction.
// Every function throws DbError on a failure of the server (or a folder address that is not
// one of the same server database).
#pragma once

#include <string>
#include <vector>

#include "data/database.h"

namespace orv::db {

// The addresses of the folders directly beside FOLDER (FOLDER's own included), in name order;
// their names are in lower case, as the server keeps them.
std::vector<std::string> serverFoldersBeside(Database& db, const std::string& folder);

// Whether FOLDER or a folder inside it exists (on a server a folder inside, such as a
// backup, is a schema of its own that may outlive its parent's).
bool serverFolderExists(Database& db, const std::string& folder);

// The last part of a folder's path on the server, in lower case ("firma1"); "" for an
// address that is not understood.
std::string serverFolderName(const std::string& folder);

// Whether two addresses name the same folder (names compared without regard to case).
bool sameServerFolder(const std::string& a, const std::string& b);

// Renames folder FROM to TO with the folders inside it, as a moved directory takes its
// contents along (a folder of that name must not exist).
void renameServerFolder(Database& db, const std::string& from, const std::string& to);

// Makes the new folder TO with a copy of every table of FROM (rows only: a backup).
void copyServerFolder(Database& db, const std::string& from, const std::string& to);

}  // namespace orv::db
