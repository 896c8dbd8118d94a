// "migrate": copies an SQLite installation onto a PostgreSQL server in one transaction.
#include "data/migration.h"
#include "programs/cli/command.h"
#include "programs/cli/session_setup.h"

namespace orv::cli {
namespace {

int runMigrate(Context& ctx) {
  const std::string usage = "migrate --from KLASÖR --to postgresql://[kullanıcı@]sunucu[:kapı]/veritabanı";
  auto args = parseArgs(ctx.args, {"from", "to"});
  if (!args) return reportFailure(ctx, args.status());
  if (!args->words.empty() || !args->has("from") || !args->has("to")) return reportUsage(ctx, usage);
  CliPrompter prompter(ctx.out, ctx.err);
  auto report = db::migrateToServer(args->option("from"), args->option("to"), prompter);
  if (!report) return reportFailure(ctx, report.status());
  ctx.out << report->folders << " klasör, " << report->tables << " tablo, " << report->rows
          << " satır aktarıldı; her tablonun satır sayısı denetlendi.\n";
  return 0;
}

const Registrar migrate{{{"migrate"},
                         "migrate --from KLASÖR --to postgresql://[kullanıcı@]sunucu[:kapı]/veritabanı",
                         "Bir kök veri klasörünü (ORNEK, PARAMETRE ve bütün firmalarıyla) veritabanı "
                         "sunucusuna tek işlemde aktarır; bir hata olursa sunucuya hiçbir şey yazılmaz.",
                         runMigrate}};

}  // namespace
}  // namespace orv::cli
