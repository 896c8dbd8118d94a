// The table of rights.
#include "users/rights.h"

#include <algorithm>

namespace orv::users {

// Built once, on first call, from ORV_RIGHTS; rows keep its ascending code order, which
// findRight's binary search needs.
const std::vector<Right>& rightTable() {
#define ORV_RIGHT_ROW(name, code, text) Right{code, #name, text},
  static const std::vector<Right> table = {ORV_RIGHTS(ORV_RIGHT_ROW)};
#undef ORV_RIGHT_ROW
  return table;
}

const Right* findRight(int code) {
  const auto& table = rightTable();
  // Finds the first row whose code is not below the one asked for: for 36 that is the row of 40,
  // which differs, so the result is nullptr.
  const auto it = std::lower_bound(table.begin(), table.end(), code,
                                   [](const Right& r, int c) { return r.code < c; });
  return it != table.end() && it->code == code ? &*it : nullptr;
}

const std::vector<int>& allRightCodes() {
  // Filled once, in table order.
  static const std::vector<int> codes = [] {
    std::vector<int> out;
    for (const Right& r : rightTable()) out.push_back(r.code);
    return out;
  }();
  return codes;
}

bool isKnownRightCode(int code) { return findRight(code) != nullptr; }

}  // namespace orv::users
