// The list of commands that the command files register at start.
#include "programs/cli/command.h"

namespace orv::cli {
namespace {

std::vector<Command>& registry() {
  static std::vector<Command> list;  // function-local: filled during static initialisation
  return list;
}

constexpr const char* kAdministration =
    "Yönetim komutu: kullanıcı girişi yok, veri klasörüne erişim yeterli.";

std::string optionalLogin(const std::string& rights) {
  return "--user olmadan yönetim komutu; --user ile yetki " + rights + ".";
}

std::string requiredLogin(const std::string& rights) {
  return "Kullanıcı girişi gerekir (--user); yetki " + rights + ".";
}

}  // namespace

std::string accessNote(const std::vector<std::string>& words) {
  static const std::vector<std::pair<std::vector<std::string>, std::string>> notes = {
      {{"init"}, kAdministration},
      {{"migrate"}, kAdministration},
      {{"user", "add"}, kAdministration},
      {{"user", "passwd"}, kAdministration},
      {{"user", "grant"}, kAdministration},
      {{"user", "revoke"}, kAdministration},
      {{"user", "list"}, kAdministration},
      {{"company", "create"}, optionalLogin("800 ve 805")},
      {{"company", "set"}, optionalLogin("800 ve 810")},
      {{"company", "list"}, optionalLogin("800")},
      {{"company", "orphans"}, optionalLogin("800; --remove ile 815 de")},
      {{"param", "get"}, optionalLogin("2010")},
      {{"param", "set"}, optionalLogin("2010; yazıcı ve etiket tanımlarında 2013 de")},
      {{"printer", "list"}, optionalLogin("2010")},
      {{"printer", "set"}, optionalLogin("2010 ve 2013")},
      {{"code", "list"}, optionalLogin("2030")},
      {{"code", "add"}, optionalLogin("2030 ve 2033")},
      {{"code", "remove"}, optionalLogin("2030 ve 2033")},
      {{"ledger", "export"}, optionalLogin("20")},
      {{"asset", "export"}, optionalLogin("20")},
      {{"rates", "export"}, optionalLogin("2040")},
      {{"ledger", "extend"},
       requiredLogin("500 (--all) ya da 50 (--asset); 50 olmadan atlanan kart varsa çıkış kodu 1")},
      {{"asset", "import"}, requiredLogin("20 ve 30")},
      {{"rates", "import"}, requiredLogin("2040 ve 2043")},
      {{"ledger", "run"}, requiredLogin("10 ve 500")},
      {{"period", "approve"}, requiredLogin("3500 ve 3560; tarihi geri almak için 3563 de")},
      {{"maintain"}, requiredLogin("3500 ve türüne göre 3530, 3540 ya da 3550")},
      {{"asset", "transfer"}, requiredLogin("80")},
      {{"asset", "exit"}, requiredLogin("90 ve 93")},
      {{"asset", "cancel-transfer"}, requiredLogin("83 (--outgoing) ya da 86 (--incoming)")},
      {{"asset", "copy"}, requiredLogin("95")},
      {{"accounting", "init"}, kAdministration},
      {{"accounting", "accounts"}, kAdministration},
      {{"accounting", "vouchers"}, kAdministration},
      {{"voucher", "generate"}, requiredLogin("760")},
      {{"voucher", "cancel"}, requiredLogin("765")},
      {{"accounting", "account", "add"}, optionalLogin("750")},
      {{"voucher", "list"}, optionalLogin("760")},
      {{"voucher", "show"}, optionalLogin("760")},
      {{"count", "create"}, requiredLogin("10, 700 ve 710")},
      {{"count", "add"}, requiredLogin("10, 700 ve 710 ya da 715")},
      {{"count", "scan"}, requiredLogin("10, 700 ve 710 ya da 715")},
      {{"count", "export"}, requiredLogin("10 ve 700")},
      {{"count", "close"}, requiredLogin("10 ve 700")},
      {{"form", "list"}, optionalLogin("2000 ve 2050")},
      {{"form", "export"}, optionalLogin("2000 ve 2050")},
      {{"form", "import"}, optionalLogin("2000, 2050 ve 2053")},
      {{"form", "print"}, optionalLogin("20")}};
  for (const auto& [w, note] : notes)
    if (w == words) return note;
  return {};
}

void registerCommand(Command command) { registry().push_back(std::move(command)); }
const std::vector<Command>& commands() { return registry(); }

}  // namespace orv::cli
