// Request parsing and slot ownership of the lock server.
#include "lockd/slot_table.h"

#include "common/turkish.h"

namespace orv::lockd {

// Reads, in order, an optional trailing CR, the prefix, three decimal digits, eight characters and
// then "=", "0" or "1", and "@". Anything after the "@" is ignored. For example,
// "LOCK_:003042FIRMA01 =1@" gives slot 42, company "FIRMA01" and a take.
bool parseRequest(std::string_view line, ParsedRequest& out) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  constexpr std::string_view prefix = "LOCK_:003";
  if (line.substr(0, prefix.size()) != prefix) return false;
  line.remove_prefix(prefix.size());
  if (line.size() < 3) return false;
  int slot = 0;
  for (char c : line.substr(0, 3)) {
    if (c < '0' || c > '9') return false;
    slot = slot * 10 + (c - '0');
  }
  line.remove_prefix(3);
  const std::string company = leftChars(line, 8);
  // Fewer than eight characters left makes the line malformed; the bytes removed next are those of
  // the characters taken.
  if (charLength(company) != 8) return false;
  line.remove_prefix(company.size());
  if (line.size() < 3 || line[0] != '=' || (line[1] != '0' && line[1] != '1') || line[2] != '@')
    return false;
  // Drops trailing blanks; an all-blank company becomes empty because npos + 1 wraps to 0.
  out.company = company.substr(0, company.find_last_not_of(' ') + 1);
  out.slot = slot;
  out.take = line[1] == '1';
  return true;
}

std::string SlotTable::handleLine(ConnectionId connection, std::string_view line) {
  ParsedRequest request;
  if (!parseRequest(line, request)) return "R:0";
  const Key key{request.company, request.slot};
  const auto held = holders_.find(key);
  if (request.take) {
    // A repeated take by the holder is granted without counting the slot again.
    if (held != holders_.end()) return held->second == connection ? "R:1" : "R:0";
    // operator[] starts a new connection's count at zero.
    size_t& count = heldBy_[connection];
    if (count >= slotsPerConnection_) return "R:0";
    ++count;
    holders_.emplace(key, connection);
    return "R:1";
  }
  // Giving back a slot that is already free is granted.
  if (held == holders_.end()) return "R:1";
  if (held->second != connection) return "R:0";
  holders_.erase(held);
  // The count entry is removed at zero, so heldBy_ keeps only connections that hold slots.
  if (--heldBy_[connection] == 0) heldBy_.erase(connection);
  return "R:1";
}

// Frees every slot of the connection and forgets its count, so its slots become free to others at
// once.
void SlotTable::disconnect(ConnectionId connection) {
  for (auto it = holders_.begin(); it != holders_.end();)
    it = it->second == connection ? holders_.erase(it) : std::next(it);
  heldBy_.erase(connection);
}

}  // namespace orv::lockd
