// "rates import" and "rates export": the revaluation rate table as CSV.
#include "definitions/revaluation_rates.h"
#include "programs/cli/command.h"
#include "programs/cli/import_report.h"
#include "programs/cli/session_setup.h"
#include "users/rights.h"

namespace orv::cli {
namespace {

// Used for both the usage error and the registration, so both show the same text.
const char* kImportUsage =
    "rates import --company FİRMA [--encoding utf-8|cp1254] [--dry-run] DOSYA.csv";

int runImport(Context& ctx) {
  auto args = parseArgs(ctx.args, {"company", "encoding"});
  if (!args) return reportFailure(ctx, args.status());
  definitions::RateImportOptions options;
  // --dry-run is unknown to parseArgs, so it is taken out of words before the count check below.
  options.dryRun = takeFlag(args.value().words, "--dry-run");
  // Both --company and exactly one file word are required.
  if (args->words.size() != 1 || !args->has("company")) return reportUsage(ctx, kImportUsage);
  auto encoding = encodingOption(ctx, *args);
  // A bad encoding ends with exit code 2, the usage-error code, rather than reportFailure's 1.
  if (!encoding) return 2;
  options.encoding = *encoding;
  // Import demands a login (needLogin true); export below opens without one.
  auto session = openCompanySession(ctx, args->option("company"), /*needLogin=*/true);
  if (!session) return reportFailure(ctx, session.status());
  if (Status s = requireRights(ctx, *session, {users::kRightRevaluationTable}); !s)
    return reportFailure(ctx, s);
  auto result = definitions::importRevaluationRates(session.value(), args->words[0], options);
  if (!result) return reportFailure(ctx, result.status());
  return reportImport(ctx, *result, options.dryRun, "oran");
}

int runExport(Context& ctx) {
  const std::string usage = "rates export --company FİRMA";
  auto args = parseArgs(ctx.args, {"company"});
  if (!args) return reportFailure(ctx, args.status());
  if (!args->words.empty() || !args->has("company")) return reportUsage(ctx, usage);
  auto session = openCompanySession(ctx, args->option("company"), /*needLogin=*/false);
  if (!session) return reportFailure(ctx, session.status());
  if (Status s = requireRights(ctx, *session, {users::kRightRevaluationTable}); !s)
    return reportFailure(ctx, s);
  try {
    definitions::exportRevaluationRates(*session->parameterDb, ctx.out);
  } catch (const db::DbError& e) {
    return reportFailure(ctx, Status::error(std::string("Oranlar okunamadı: ") + e.what()));
  }
  // The output stream is checked after writing, so a failed write to stdout gives exit code 1
  // without any message.
  return ctx.out ? 0 : 1;
}

const Registrar importCommand{{{"rates", "import"},
                               kImportUsage,
                               "Yeniden değerleme oranlarını CSV dosyasından kaydeder (Tur, Tarih, "
                               "Oran, AltLimit, UstLimit); --dry-run yalnız denetler.",
                               runImport}};
const Registrar exportCommand{{{"rates", "export"},
                               "rates export --company FİRMA",
                               "Yeniden değerleme oranlarını CSV olarak yazar.",
                               runExport}};

}  // namespace
}  // namespace orv::cli
