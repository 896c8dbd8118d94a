// "ledger run", "period approve" and "maintain ...": the bulk depreciation run, period approval
// and data maintenance of the command line.
#include <algorithm>
#include <sstream>

#include "depreciation/bulk_run.h"
#include "depreciation/maintenance.h"
#include "depreciation/period_approval.h"
#include "programs/cli/command.h"
#include "programs/cli/criteria_reader.h"
#include "programs/cli/session_setup.h"
#include "users/login.h"
#include "users/rights.h"

namespace orv::cli {
namespace {

using users::kRightAssetMenu;
using users::kRightBulkRun;

using namespace orv::depreciation;

// Flags such as "--catch-up" are not in the option-name list, so parseArgs leaves them among the
// positional words. This looks for an exact match there.
bool hasFlag(const ParsedArgs& args, const std::string& flag) {
  return std::find(args.words.begin(), args.words.end(), flag) != args.words.end();
}

int runLedgerRun(Context& ctx) {
  const std::string usage =
      std::string("ledger run --company FİRMA --date yyyy-aa-gg [--catch-up] ") + kSelectionUsage;
  std::vector<std::string> names = kSelectionOptions;
  names.insert(names.end(), {"company", "date"});
  auto args = parseArgs(ctx.args, names);
  if (!args) return reportFailure(ctx, args.status());
  const bool catchUp = hasFlag(*args, "--catch-up");
  // The positional words may hold only the flag. With "--catch-up" exactly one word is allowed;
  // without it, none is. Any other word, or a missing --company or --date, prints the usage.
  if (args->words.size() != (catchUp ? 1u : 0u) || !args->has("company") || !args->has("date"))
    return reportUsage(ctx, usage);
  CriteriaReader read(*args);
  assets::CardSelection criteria;
  read.selection(criteria);
  TopluCalistirma run;
  // The run date goes through CriteriaReader::date, so it shares the error slot with the criteria.
  // The single check below then reports the first bad value before the company is opened.
  run.islemTarihi = read.date("date", args->option("date"));
  run.telafi = catchUp;
  if (!read.error().empty()) return reportFailure(ctx, Status::error(read.error()));
  auto session = openCompanySession(ctx, args->option("company"), /*needLogin=*/true);
  if (!session) return reportFailure(ctx, session.status());
  // Both the asset-menu right and the bulk-run right are required. The check comes after a login
  // session is opened, because the rights belong to the logged-in user.
  if (!session->hasRight(kRightAssetMenu) || !session->hasRight(kRightBulkRun))
    return reportFailure(ctx, Status::error(users::kNoRightText));
  // The asset-code range can be normalised only now, since the account-group separator comes from
  // the opened company.
  completeSelection(criteria, *session);
  CliPrompter prompter(ctx.out, ctx.err, Answer::Yes);  // the command is the confirmation
  // The callback prints each card's line as it is processed, followed by the reason in parentheses
  // when one is set.
  const auto summary = topluAmortisman(session.value(), run, criteria, prompter,
                                       [&](const TopluSonuc& r) {
                                         ctx.out << r.satir;
                                         if (!r.neden.empty()) ctx.out << " (" << r.neden << ")";
                                         ctx.out << "\n";
                                       });
  if (!summary) return 1;  // the refusal is already on stderr
  ctx.out << summary->hesaplanan << " hesaplandı, " << summary->tamAmortisman
          << " tam amortismana ulaştı, " << summary->uyumsuz << " tarihi uyumsuz, "
          << summary->uygunDegil << " uygun değil.\n";
  // The summary is printed either way, but the exit code is 1 when any card was counted as hatali.
  return summary->hatali > 0 ? 1 : 0;
}

int runApprove(Context& ctx) {
  const std::string usage = "period approve --company FİRMA --date yyyy-aa-gg";
  auto args = parseArgs(ctx.args, {"company", "date"});
  if (!args) return reportFailure(ctx, args.status());
  if (!args->words.empty() || !args->has("company") || !args->has("date"))
    return reportUsage(ctx, usage);
  // The date is parsed with Date::fromIso directly rather than through CriteriaReader::date as in
  // ledger run.
  const auto date = Date::fromIso(args->option("date"));
  if (!date) return reportFailure(ctx, Status::error("Geçersiz tarih: " + args->option("date")));
  auto session = openCompanySession(ctx, args->option("company"), /*needLogin=*/true);
  if (!session) return reportFailure(ctx, session.status());
  // Unlike ledger run, no default answer is passed, so onayTarihiKaydet's questions go through the
  // prompter as it is built by default.
  CliPrompter prompter(ctx.out, ctx.err);
  if (!onayTarihiKaydet(session.value(), *date, prompter)) return 1;  // already on stderr
  ctx.out << "Onay tarihi: " << date->iso() << "\n";
  return 0;
}

int runMaintain(Context& ctx) {
  const std::string usage = "maintain counts|ledgers|links [--delete] --company FİRMA";
  auto args = parseArgs(ctx.args, {"company"});
  if (!args) return reportFailure(ctx, args.status());
  const bool remove = hasFlag(*args, "--delete");
  std::vector<std::string> words = args->words;
  // "--delete" is removed from a copy of the words so that only the subcommand word remains. For
  // example, "links --delete" leaves {"links"}, and any extra word fails the size check.
  words.erase(std::remove(words.begin(), words.end(), "--delete"), words.end());
  if (words.size() != 1 || !args->has("company")) return reportUsage(ctx, usage);
  ServisTuru kind;
  if (words[0] == "counts")
    kind = ServisTuru::SayimTarihleri;
  else if (words[0] == "ledgers")
    kind = ServisTuru::AmortismanOzetleri;
  else if (words[0] == "links")
    kind = ServisTuru::BaglantiKontrolu;
  else
    return reportUsage(ctx, usage);
  // --delete is accepted only with "links". With "counts" or "ledgers" it prints the usage before
  // the company is opened.
  if (remove && kind != ServisTuru::BaglantiKontrolu) return reportUsage(ctx, usage);
  auto session = openCompanySession(ctx, args->option("company"), /*needLogin=*/true);
  if (!session) return reportFailure(ctx, session.status());
  CliPrompter prompter(ctx.out, ctx.err);
  const auto result = servisCalistir(session.value(), kind, remove, prompter);
  if (!result) return reportFailure(ctx, result.status());
  for (const auto& line : result->liste) ctx.out << line << "\n";
  // The updated-card count is printed for counts and ledgers. Links prints only its list.
  if (kind != ServisTuru::BaglantiKontrolu) ctx.out << result->islenen << " kart güncellendi.\n";
  return 0;
}

// Each Registrar is a namespace-scope object, so it is built during static initialisation. It
// takes the command words, the usage line, the help text and the handler.
const Registrar runCommand{{{"ledger", "run"},
                            "ledger run --company FİRMA --date yyyy-aa-gg [--catch-up] [ölçütler]",
                            "Seçilen sabit kıymetlerin amortismanını işlem tarihine kadar hesaplar.",
                            runLedgerRun}};
const Registrar approveCommand{{{"period", "approve"},
                                "period approve --company FİRMA --date yyyy-aa-gg",
                                "Firmanın onay tarihini değiştirir.", runApprove}};
// "maintain" is registered as a single word, so counts, ledgers or links arrives as a positional
// word that runMaintain checks itself.
const Registrar maintainCommand{{{"maintain"},
                                 "maintain counts|ledgers|links [--delete] --company FİRMA",
                                 "Sayım tarihlerini, amortisman özetlerini ve bağlantıları "
                                 "denetler.",
                                 runMaintain}};

}  // namespace
}  // namespace orv::cli
