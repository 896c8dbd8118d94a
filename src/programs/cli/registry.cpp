// The list of commands that the command files register at start.
#include "programs/cli/command.h"

#include <initializer_list>

#include "users/rights.h"

namespace orv::cli {
namespace {

std::vector<Command>& registry() {
  // Being function-local, the vector is constructed on the first call, so a Registrar in another
  // file that runs registerCommand during static initialisation never finds it unconstructed.
  static std::vector<Command> list;  // function-local: filled during static initialisation
  return list;
}

// The note for commands that need no login and no right.
constexpr const char* kAdministration =
    "Yönetim komutu: kullanıcı girişi yok, veri klasörüne erişim yeterli.";

std::string optionalLogin(const std::string& rights) {
  return "--user olmadan yönetim komutu; --user ile yetki " + rights + ".";
}

std::string requiredLogin(const std::string& rights) {
  return "Kullanıcı girişi gerekir (--user); yetki " + rights + ".";
}

// Codes of the table as the notes write them: "800", "800 ve 805", "10, 700 ve 710", or with
// another last joint, "3530, 3540 ya da 3550".
std::string codes(std::initializer_list<int> list, const char* last = " ve ") {
  // Each code after the first is preceded by ", ", except the last, which takes LAST. For example,
  // {10, 700, 710} gives "10, 700 ve 710", one code gets no joint, and an empty list gives "".
  std::string out;
  size_t i = 0;
  for (int code : list) {
    if (i > 0) out += i + 1 == list.size() ? last : ", ";
    out += std::to_string(code);
    ++i;
  }
  return out;
}

}  // namespace

std::string accessNote(const std::vector<std::string>& words) {
  using namespace users;
  // The count's lines: a new count's first save, or a save over stored lines.
  static const std::string countLines =
      codes({kRightAssetMenu, kRightCountScreen, kRightNewCount}) + " ya da " +
      codes({kRightCountSave});
  // Built once on the first call. Keys are the full word lists of the commands.
  static const std::vector<std::pair<std::vector<std::string>, std::string>> notes = {
      {{"init"}, kAdministration},
      {{"migrate"}, kAdministration},
      {{"user", "add"}, kAdministration},
      {{"user", "passwd"}, kAdministration},
      {{"user", "grant"}, kAdministration},
      {{"user", "revoke"}, kAdministration},
      {{"user", "list"}, kAdministration},
      {{"company", "create"}, optionalLogin(codes({kRightCompanyCards, kRightNewCompany}))},
      {{"company", "set"}, optionalLogin(codes({kRightCompanyCards, kRightSaveCompany}))},
      {{"company", "list"}, optionalLogin(codes({kRightCompanyCards}))},
      {{"company", "orphans"}, optionalLogin(codes({kRightCompanyCards}) + "; --remove ile " +
                                               codes({kRightDeleteCompany}) + " de")},
      {{"param", "get"}, optionalLogin(codes({kRightParameters}))},
      {{"param", "set"}, optionalLogin(codes({kRightParameters}) +
                                       "; yazıcı ve etiket tanımlarında " +
                                       codes({kRightChangeParameters}) + " de")},
      {{"printer", "list"}, optionalLogin(codes({kRightParameters}))},
      {{"printer", "set"}, optionalLogin(codes({kRightParameters, kRightChangeParameters}))},
      {{"code", "list"}, optionalLogin(codes({kRightCodeDefinitions}))},
      {{"code", "add"}, optionalLogin(codes({kRightCodeDefinitions, kRightChangeCodes}))},
      {{"code", "remove"}, optionalLogin(codes({kRightCodeDefinitions, kRightChangeCodes}))},
      {{"ledger", "export"}, optionalLogin(codes({kRightAssetScreens}))},
      {{"asset", "export"}, optionalLogin(codes({kRightAssetScreens}))},
      {{"rates", "export"}, optionalLogin(codes({kRightRevaluationTable}))},
      {{"ledger", "extend"},
       requiredLogin(codes({kRightBulkRun}) + " (--all) ya da " + codes({kRightLedgerChanges}) +
                     " (--asset); " + codes({kRightLedgerChanges}) +
                     " olmadan atlanan kart varsa çıkış kodu 1")},
      {{"asset", "import"}, requiredLogin(codes({kRightAssetScreens, kRightNewCard}))},
      {{"rates", "import"},
       requiredLogin(codes({kRightRevaluationTable, kRightChangeRevaluationTable}))},
      {{"ledger", "run"}, requiredLogin(codes({kRightAssetMenu, kRightBulkRun}))},
      {{"period", "approve"},
       requiredLogin(codes({kRightService, kRightApproval}) + "; tarihi geri almak için " +
                     codes({kRightApprovalBack}) + " de")},
      {{"maintain"},
       requiredLogin(codes({kRightService}) + " ve türüne göre " +
                     codes({kRightCountMaintenance, kRightLedgerMaintenance, kRightDetailLinkCheck},
                           " ya da "))},
      {{"asset", "transfer"}, requiredLogin(codes({kRightTransfer}))},
      {{"asset", "exit"}, requiredLogin(codes({kRightExitOpen, kRightExitKeep}))},
      {{"asset", "cancel-transfer"},
       requiredLogin(codes({kRightCancelOutgoing}) + " (--outgoing) ya da " +
                     codes({kRightCancelIncoming}) + " (--incoming)")},
      {{"asset", "copy"}, requiredLogin(codes({kRightCopy}))},
      {{"accounting", "init"}, kAdministration},
      {{"accounting", "accounts"}, kAdministration},
      {{"accounting", "vouchers"}, kAdministration},
      {{"voucher", "generate"}, requiredLogin(codes({kRightVoucher}))},
      {{"voucher", "cancel"}, requiredLogin(codes({kRightCancelMarks}))},
      {{"accounting", "account", "add"}, optionalLogin(codes({kRightAccounts}))},
      {{"voucher", "list"}, optionalLogin(codes({kRightVoucher}))},
      {{"voucher", "show"}, optionalLogin(codes({kRightVoucher}))},
      {{"count", "create"},
       requiredLogin(codes({kRightAssetMenu, kRightCountScreen, kRightNewCount}))},
      {{"count", "add"}, requiredLogin(countLines)},
      {{"count", "scan"}, requiredLogin(countLines)},
      {{"count", "export"}, requiredLogin(codes({kRightAssetMenu, kRightCountScreen}))},
      {{"count", "close"}, requiredLogin(codes({kRightAssetMenu, kRightCountScreen}))},
      {{"form", "list"}, optionalLogin(codes({kRightSystem, kRightFormDesign}))},
      {{"form", "export"}, optionalLogin(codes({kRightSystem, kRightFormDesign}))},
      {{"form", "import"},
       optionalLogin(codes({kRightSystem, kRightFormDesign, kRightFormChange}))},
      {{"form", "print"}, optionalLogin(codes({kRightAssetScreens}))}};
  // The whole word list must match exactly; a prefix such as {"user"} or an unlisted command gives
  // an empty note.
  for (const auto& [w, note] : notes)
    if (w == words) return note;
  return {};
}

// Appends in registration order. Across files, that order follows static initialisation, which the
// language leaves unspecified between translation units.
void registerCommand(Command command) { registry().push_back(std::move(command)); }
// Returns the same vector that registerCommand fills, so later registrations show up through this
// reference.
const std::vector<Command>& commands() { return registry(); }

}  // namespace orv::cli
