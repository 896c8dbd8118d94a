// A barcode scanner's file of asset codes applied to a count's working list: one code per
// line, with or without the code mask's separators, in any letter case, optionally followed by
// "," and the custodian. A byte-order mark, CRLF line ends and blank lines are allowed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "count/count.h"

namespace orv::count {

struct TaramaSonucu {
  int okunan = 0;                   // code lines read
  int isaretlenen = 0;              // lines ticked (added ones included)
  int eklenen = 0;                  // cards that were not on the list yet
  std::vector<std::string> sorunlar;  // "Satır N: ..." for each code left unapplied
};

// Ticks the line of every code found (adding the card when it is not listed; a custodian given
// replaces the line's). A code that matches no card, or cards of more than one department, is
// listed with its line number and changes nothing.
Result<TaramaSonucu> taramaUygula(Session& session, SayimListesi& liste, std::string_view dosya);

}  // namespace orv::count
