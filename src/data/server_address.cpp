// Parsing and composing the addresses of folders on a PostgreSQL server.
#include "data/server_address.h"

#include <cctype>

namespace orv::db {
namespace {

// The two scheme prefixes that schemeOf looks for. Neither is a prefix of the other, so their
// order here does not change which one matches.
constexpr std::string_view kSchemes[] = {"postgresql://", "postgres://"};

// Returns the matching scheme, or an empty view when none matches, so callers can skip
// scheme.size() characters in either case.
std::string_view schemeOf(std::string_view address) {
  for (std::string_view s : kSchemes)
    if (address.starts_with(s)) return s;
  return {};
}

// The address up to and including the database, and the folder path after it ("" when none).
std::pair<std::string, std::string> splitFolder(std::string_view address) {
  const std::string_view scheme = schemeOf(address);
  std::string_view rest = address.substr(scheme.size());
  const size_t hostEnd = rest.find('/');
  // With no slash after the host there is no database, and the whole address comes back with no
  // folder.
  if (hostEnd == rest.npos) return {std::string(address), ""};
  const size_t dbEnd = rest.find('/', hostEnd + 1);
  if (dbEnd == rest.npos) return {std::string(address), ""};
  std::string folder(rest.substr(dbEnd + 1));
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return {std::string(scheme) + std::string(rest.substr(0, dbEnd)), folder};
}

}  // namespace

std::optional<ServerAddress> parseServerAddress(std::string_view address) {
  const std::string_view scheme = schemeOf(address);
  if (scheme.empty()) return std::nullopt;
  auto [connection, folder] = splitFolder(address);
  std::string_view rest = std::string_view(connection).substr(scheme.size());
  const size_t slash = rest.find('/');
  if (slash == rest.npos || slash + 1 >= rest.size()) return std::nullopt;  // a database is needed
  std::string_view hostPart = rest.substr(0, slash);
  std::string user;
  // The user runs up to the first ':' or '@', so a password after ':' is never kept. The host
  // starts after the last '@': "u:p@h:5432" gives user "u" and host "h:5432".
  if (const size_t at = hostPart.rfind('@'); at != hostPart.npos) {
    user = std::string(hostPart.substr(0, hostPart.find_first_of(":@")));
    hostPart = hostPart.substr(at + 1);
  }
  ServerAddress a;
  a.connection = connection;
  // An empty host reads as "localhost" in the message text only; connection keeps the address as
  // given.
  a.server = std::string(hostPart.empty() ? "localhost" : hostPart) + "/" + std::string(rest.substr(slash + 1));
  a.user = user;
  a.schema = folder.empty() ? kServerRootFolderName : folder;
  // Each byte is cast to unsigned char so that bytes above 127 do not reach tolower as negative
  // values.
  for (char& c : a.schema) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return a;
}

std::string serverChildFolder(std::string_view folder, std::string_view name) {
  auto [connection, path] = splitFolder(folder);
  if (path.empty()) path = kServerRootFolderName;
  return connection + "/" + path + "/" + std::string(name);
}

// The last path part is replaced by NAME. ".../db/DATA" with "FIRMA1" gives ".../db/FIRMA1", and
// ".../db/DATA/ORNEK" with "X" gives ".../db/DATA/X".
std::string serverSiblingFolder(std::string_view folder, std::string_view name) {
  auto [connection, path] = splitFolder(folder);
  const size_t slash = path.rfind('/');
  const std::string parent = slash == std::string::npos ? "" : path.substr(0, slash);
  return connection + "/" + (parent.empty() ? "" : parent + "/") + std::string(name);
}

}  // namespace orv::db
