// "ledger extend" and "ledger export": depreciation ledgers in batch.
#include <algorithm>

#include "depreciation/ledger_batch.h"
#include "programs/cli/command.h"
#include "programs/cli/session_setup.h"
#include "users/rights.h"

namespace orv::cli {
namespace {

using depreciation::AssetCode;

using users::kRightAssetScreens;  // the ledgers are seen from the asset card
using users::kRightBulkRun;
using users::kRightLedgerChanges;

// The --asset option as BOLUM/CODE; nullopt with an error printed when malformed.
bool readAsset(const Context& ctx, const ParsedArgs& args, std::optional<AssetCode>& asset) {
  // Without --asset, this returns true and leaves asset unchanged, so callers keep nullopt. A
  // malformed value prints a message and returns false, and both callers then exit with 2.
  if (!args.has("asset")) return true;
  asset = depreciation::parseAssetCode(args.option("asset"));
  if (!asset)
    ctx.err << "--asset BÖLÜM/KOD biçiminde verilmelidir: " << args.option("asset") << "\n";
  return asset.has_value();
}

int runExtend(Context& ctx) {
  const std::string usage = "ledger extend --company FİRMA (--asset BÖLÜM/KOD | --all)";
  auto args = parseArgs(ctx.args, {"company", "asset"});
  if (!args) return reportFailure(ctx, args.status());
  // "--all" is not an option name, so it stays among the positional words.
  const bool all = std::find(args->words.begin(), args->words.end(), "--all") != args->words.end();
  // Exactly one of --all and --asset must be given. The equality rejects both together and
  // neither.
  if (args->words.size() != (all ? 1u : 0u) || !args->has("company") || all == args->has("asset"))
    return reportUsage(ctx, usage);
  depreciation::UzatmaSecenekleri options;
  if (!readAsset(ctx, *args, options.asset)) return 2;
  auto session = openCompanySession(ctx, args->option("company"), /*needLogin=*/true);
  if (!session) return reportFailure(ctx, session.status());
  // A run over every card is the bulk run (500); one card is its ledger screen (50).
  if (Status s = requireRights(ctx, *session, {all ? kRightBulkRun : kRightLedgerChanges}); !s)
    return reportFailure(ctx, s);
  // A bulk run is allowed without the ledger-change right. The right is read here so that cards
  // coming back as SaltOkunur can be counted as skipped for that reason.
  const bool mayChange = session->hasRight(kRightLedgerChanges);
  long long cards = 0, periods = 0, withoutRight = 0;
  // The callback runs once per card. It prints the card's line and adds its new periods to the
  // totals.
  const Status s = depreciation::extendLedgers(session.value(), options, [&](const auto& r) {
    ctx.out << r.bolum << "/" << r.sabitKiymet << ": " << r.eklenen << " dönem eklendi; "
            << depreciation::nedenMetni(r) << "\n";
    ++cards;
    periods += r.eklenen;
    if (!mayChange && r.neden == depreciation::EklemeSonucu::SaltOkunur) ++withoutRight;
  });
  if (!s) return reportFailure(ctx, s);
  ctx.out << cards << " kart, " << periods << " dönem.\n";
  // Skipped cards turn an otherwise finished run into a failure after the totals are printed. For
  // example, 3 such cards give "3 kart, ...", naming the required right's number.
  if (withoutRight > 0)
    return reportFailure(ctx, Status::error(std::to_string(withoutRight) +
                                            " kart, amortisman tablosunu değiştirme yetkisi (" +
                                            std::to_string(kRightLedgerChanges) +
                                            ") olmadığı için atlandı."));
  return 0;
}

int runExport(Context& ctx) {
  const std::string usage = "ledger export --company FİRMA [--asset BÖLÜM/KOD] [--excel]";
  auto args = parseArgs(ctx.args, {"company", "asset"});
  if (!args) return reportFailure(ctx, args.status());
  // --excel is read from the positional words before they are required to be empty.
  const bool excel = takeFlag(args.value().words, "--excel");
  if (!args->words.empty() || !args->has("company")) return reportUsage(ctx, usage);
  std::optional<AssetCode> asset;
  // Without --asset, asset stays nullopt and is passed to exportLedgers as it is.
  if (!readAsset(ctx, *args, asset)) return 2;
  // Exporting needs no login, unlike extend. Only the asset-screen right is checked.
  auto session = openCompanySession(ctx, args->option("company"), /*needLogin=*/false);
  if (!session) return reportFailure(ctx, session.status());
  if (Status s = requireRights(ctx, *session, {kRightAssetScreens}); !s) return reportFailure(ctx, s);
  // The ledgers are written straight to stdout. A failure partway leaves whatever was already
  // written.
  const Status s = depreciation::exportLedgers(*session->companyDb, asset, ctx.out, excel);
  return s ? 0 : reportFailure(ctx, s);
}

const Registrar extendCommand{{{"ledger", "extend"},
                               "ledger extend --company FİRMA (--asset BÖLÜM/KOD | --all)",
                               "Amortisman tablolarına hesaplanabilen dönemleri ekler ve saklar.",
                               runExtend}};
const Registrar exportCommand{{{"ledger", "export"},
                               "ledger export --company FİRMA [--asset BÖLÜM/KOD] [--excel]",
                               "Saklı amortisman tablolarını CSV olarak yazar; --excel Türkçe "
                               "ayarlı tablolama programı için.",
                               runExport}};

}  // namespace
}  // namespace orv::cli
