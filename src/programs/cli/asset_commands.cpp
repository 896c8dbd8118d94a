// "asset import" and "asset export": asset cards as CSV.
#include "assets/card.h"
#include "data/kart_csv.h"
#include "data/locks.h"
#include "programs/cli/command.h"
#include "programs/cli/import_report.h"
#include "programs/cli/session_setup.h"
#include "users/rights.h"

namespace orv::cli {
namespace {

using users::kRightAssetScreens;

// The same usage text is printed by runImport's usage error and registered with the command, so
// the two cannot drift apart.
const char* kImportUsage =
    "asset import --company FİRMA [--encoding utf-8|cp1254] [--dry-run] DOSYA.csv";

// Parses the options, opens the company with login, checks the asset screens' right, then imports
// under record locks; parse and usage errors all end before the company is opened.
int runImport(Context& ctx) {
  auto args = parseArgs(ctx.args, {"company", "encoding"});
  if (!args) return reportFailure(ctx, args.status());
  assets::AktarimSecenekleri options;
  // The flag is taken out of the plain words before they are counted, so "--dry-run DOSYA.csv"
  // still leaves exactly one word, the file path.
  options.deneme = takeFlag(args.value().words, "--dry-run");
  if (args->words.size() != 1 || !args->has("company")) return reportUsage(ctx, kImportUsage);
  auto encoding = encodingOption(ctx, *args);
  // A refused --encoding ends with exit code 2, and nothing more is printed here.
  if (!encoding) return 2;
  options.kodlama = *encoding;
  auto session = openCompanySession(ctx, args->option("company"), /*needLogin=*/true);
  if (!session) return reportFailure(ctx, session.status());
  if (Status s = requireRights(ctx, *session, {kRightAssetScreens}); !s)
    return reportFailure(ctx, s);
  // Saved as the card screen saves: under lock slot 1, waiting for another workstation's save.
  CliPrompter waiting(ctx.out, ctx.err, Answer::Yes);
  locks::RecordLocks locks(*session->rootDb, locks::lockSettingsFor(*session), waiting);
  // The import gets the open session, the locks, the file path as typed and the options, including
  // the dry-run flag.
  auto result = assets::KartlariAktar(session.value(), locks, args->words[0], options);
  if (!result) return reportFailure(ctx, result.status());
  // The same dry-run flag goes to the report, and "kart" is passed as the kind of record it
  // counts.
  return reportImport(ctx, *result, options.deneme, "kart");
}

int runExport(Context& ctx) {
  const std::string usage = "asset export --company FİRMA [--excel]";
  auto args = parseArgs(ctx.args, {"company"});
  if (!args) return reportFailure(ctx, args.status());
  // The flag is removed before the check below, because the command takes no plain words and
  // "--excel" would otherwise count as one.
  const bool excel = takeFlag(args.value().words, "--excel");
  if (!args->words.empty() || !args->has("company")) return reportUsage(ctx, usage);
  // Login is not required here, unlike the import, but the asset screens' right is still checked.
  auto session = openCompanySession(ctx, args->option("company"), /*needLogin=*/false);
  if (!session) return reportFailure(ctx, session.status());
  if (Status s = requireRights(ctx, *session, {kRightAssetScreens}); !s)
    return reportFailure(ctx, s);
  try {
    // The cards are written straight to the output stream, and the company's kurus1 setting goes
    // to the writer with the excel flag.
    db::exportKartCsv(*session->companyDb, ctx.out, excel, session->company.kurus1);
  } catch (const db::DbError& e) {
    return reportFailure(ctx, Status::error(std::string("Kartlar okunamadı: ") + e.what()));
  }
  // The exit code follows the stream: if a write to the output failed after a good read, the
  // command still ends with 1.
  return ctx.out ? 0 : 1;
}

const Registrar importCommand{
    {{"asset", "import"},
     kImportUsage,
     "CSV dosyasındaki kartları kaydeder (\",\", \";\" veya sekme ayırıcılı; UTF-8 ya da "
     "Windows-1254); hatalı dosyadan hiçbir şey kaydedilmez. --dry-run yalnız denetler.",
     runImport}};
const Registrar exportCommand{{{"asset", "export"},
                               "asset export --company FİRMA [--excel]",
                               "Kartları CSV olarak yazar; --excel Türkçe ayarlı tablolama "
                               "programı için (\";\", ondalık virgül, UTF-8 BOM).",
                               runExport}};

}  // namespace
}  // namespace orv::cli
