// "migrate": copies an SQLite installation onto a PostgreSQL server in one transaction.
#include "data/migration.h"
#include "programs/cli/command.h"
#include "programs/cli/session_setup.h"

namespace orv::cli {
namespace {

int runMigrate(Context& ctx) {
  const std::string usage =
      "migrate --from KLASÖR --to postgresql://[kullanıcı@]sunucu[:kapı]/veritabanı [--accounting KLASÖR]";
  // --accounting is optional. Its value, as option() gives it, is passed straight to
  // migrateToServer.
  auto args = parseArgs(ctx.args, {"from", "to", "accounting"});
  if (!args) return reportFailure(ctx, args.status());
  if (!args->words.empty() || !args->has("from") || !args->has("to")) return reportUsage(ctx, usage);
  // The prompter lets migrateToServer ask questions on the terminal during the copy.
  CliPrompter prompter(ctx.out, ctx.err);
  auto report = db::migrateToServer(args->option("from"), args->option("to"), prompter, args->option("accounting"));
  if (!report) return reportFailure(ctx, report.status());
  // The totals come from the report, which counts folders, tables and rows copied.
  ctx.out << report->folders << " klasör, " << report->tables << " tablo, " << report->rows
          << " satır aktarıldı; her tablonun satır sayısı denetlendi.\n";
  // The accounting location is printed only when the report names one, so that ORVMUHROOT can be
  // pointed at it.
  if (!report->accountingData.empty())
    ctx.out << "Muhasebe klasörleri aktarıldı; ORVMUHROOT şu adrese yöneltilmeli: " << report->accountingData << "\n";
  return 0;
}

// "migrate" is a single-word command, and it takes all its input through options.
const Registrar migrate{{{"migrate"},
                         "migrate --from KLASÖR --to postgresql://[kullanıcı@]sunucu[:kapı]/veritabanı "
                         "[--accounting KLASÖR]",
                         "Bir kök veri klasörünü (ORNEK, PARAMETRE ve bütün firmalarıyla) ve --accounting ile "
                         "muhasebe programının kurulum klasörünü veritabanı sunucusuna tek işlemde aktarır; "
                         "bir hata olursa sunucuya hiçbir şey yazılmaz.",
                         runMigrate}};

}  // namespace
}  // namespace orv::cli
