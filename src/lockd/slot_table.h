// The lock server's slots: keyed by company and slot number, each owned by the connection that
// took it. Every request line gets a reply line; a connection's slots are freed when it ends.
#pragma once

#include <cstdint>
#include <cstddef>
#include <map>
#include <unordered_map>
#include <string>
#include <string_view>
#include <utility>

namespace orv::lockd {

using ConnectionId = std::uint64_t;

// Clients use two slots per company; the bound keeps one connection from filling the table.
inline constexpr size_t kDefaultSlotsPerConnection = 16;

class SlotTable {
 public:
  explicit SlotTable(size_t slotsPerConnection = kDefaultSlotsPerConnection)
      : slotsPerConnection_(slotsPerConnection) {}

  // The reply to one request line (without its line end): "R:1" granted, "R:0" refused.
  // A take is granted when the slot is free or already held by this connection; a give-back
  // frees a slot held by this connection (or finds it free) and is refused for another's slot.
  // A take beyond the connection's bound of slots is refused, and so is a line that is not a
  // well-formed request.
  std::string handleLine(ConnectionId connection, std::string_view line);
  void disconnect(ConnectionId connection);
  size_t heldCount() const { return holders_.size(); }

 private:
  using Key = std::pair<std::string, int>;  // company (trailing blanks dropped), slot
  size_t slotsPerConnection_;
  std::map<Key, ConnectionId> holders_;
  std::unordered_map<ConnectionId, size_t> heldBy_;
};

struct ParsedRequest {
  std::string company;
  int slot = 0;
  bool take = false;
};
// The parts of "LOCK_:003" + 3 digits + 8 characters + "=" + mode + "@" ...; false when malformed.
bool parseRequest(std::string_view line, ParsedRequest& out);

}  // namespace orv::lockd
