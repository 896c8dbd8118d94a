// Criteria options of the command line shared by the commands that choose cards by ranges
// ("ledger run", "count add"): "--department ALT:ÜST", "--special N=ALT:ÜST", date ranges and
// choice lists, each checked with a Turkish message for stderr.
#pragma once

#include <array>
#include <set>
#include <sstream>
#include <string>

#include "depreciation/bulk_run.h"
#include "programs/cli/session_setup.h"

namespace orv::cli {

// "FROM:TO", either side may be empty; false when there is no ":".
inline bool splitRange(const std::string& text, std::string& from, std::string& to) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return false;
  from = text.substr(0, colon);
  to = text.substr(colon + 1);
  return true;
}

// The option's values, each checked; every failure is a message for stderr.
class CriteriaReader {
 public:
  using KodAraligi = depreciation::KodAraligi;
  using TarihAraligi = depreciation::TarihAraligi;

  explicit CriteriaReader(const ParsedArgs& args) : args_(args) {}

  void codes(const char* name, KodAraligi& range) {
    if (!args_.has(name)) return;
    if (!splitRange(args_.option(name), range.alt, range.ust))
      fail(std::string("--") + name + " ALT:ÜST biçiminde verilmelidir.");
  }

  void dates(const char* name, TarihAraligi& range) {
    if (!args_.has(name)) return;
    std::string from, to;
    if (!splitRange(args_.option(name), from, to)) {
      fail(std::string("--") + name + " yyyy-aa-gg:yyyy-aa-gg biçiminde verilmelidir.");
      return;
    }
    range.alt = date(name, from);
    range.ust = date(name, to);
  }

  void choices(const char* name, int count, std::set<int>& out) {
    if (!args_.has(name)) return;
    std::istringstream in(args_.option(name));
    std::string item;
    while (std::getline(in, item, ',')) {
      if (item.size() != 1 || item[0] < '0' || item[0] >= '0' + count)
        fail(std::string("--") + name + " için geçersiz seçim: " + item);
      else
        out.insert(item[0] - '0');
    }
  }

  void specials(std::array<KodAraligi, 4>& out) {
    for (const auto& [name, value] : args_.options) {
      if (name != "special") continue;
      const auto eq = value.find('=');
      const int n = eq == 1 ? value[0] - '0' : 0;
      if (n < 1 || n > 4 || !splitRange(value.substr(2), out[static_cast<size_t>(n - 1)].alt,
                                        out[static_cast<size_t>(n - 1)].ust))
        fail("--special N=ALT:ÜST biçiminde verilmelidir (N 1..4): " + value);
    }
  }

  Date date(const char* name, const std::string& text) {
    if (text.empty()) return Date();
    auto d = Date::fromIso(text);
    if (!d) fail(std::string("--") + name + " için geçersiz tarih: " + text);
    return d.value_or(Date());
  }

  const std::string& error() const { return error_; }

 private:
  void fail(std::string text) {
    if (error_.empty()) error_ = std::move(text);
  }
  const ParsedArgs& args_;
  std::string error_;
};

}  // namespace orv::cli
