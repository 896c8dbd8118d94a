// A data folder on a PostgreSQL server: postgresql://[user[:password]@]host[:port]/database
// followed by the folder's path ("/DATA", "/DATA/ORNEK", "/FIRMA1"). The path names the
// folder's schema (in lower case: names are compared without regard to case); an address without a path is the data root, folder "DATA". Connection
// options go through libpq's environment (PGPASSWORD, PGSSLMODE, ~/.pgpass), not the address.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv::db {

inline constexpr const char* kServerRootFolderName = "DATA";

struct ServerAddress {
  std::string connection;   // the address without the folder path, for libpq
  std::string server;       // host:port/database, for messages (never the password)
  std::string user;         // as given; empty for libpq's default
  std::string schema;       // the folder path in lower case: "data", "data/ornek", "firma1"
};

std::optional<ServerAddress> parseServerAddress(std::string_view address);

// The address of a folder inside FOLDER (the template inside the root) and of a folder beside
// it (a company beside the root).
std::string serverChildFolder(std::string_view folder, std::string_view name);
std::string serverSiblingFolder(std::string_view folder, std::string_view name);

}  // namespace orv::db
