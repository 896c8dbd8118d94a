// "report run" and "report list": the list reports in batch, into .csv (the report table),
// .txt (the text print as the print-to-file style writes it), .pdf (the graphic print) or
// .xlsx, .html, .xml (the exported table).
#include <QString>
#include <fstream>

#include "programs/cli/command.h"
#include "programs/cli/session_setup.h"
#include "reports/asset_list.h"
#include "reports/criteria_text.h"
#include "reports/table_export.h"
#include "reports/screens/report_painter.h"

namespace orv::cli {
namespace {

using namespace orv::reports;

const char* const kRunUsage =
    "report run asset-list --company FİRMA [--type 0..6] [--set ÖLÇÜT=DEĞER ...] --output DOSYA";

Status writeOutput(const PreparedReport& report, const Session& session, const std::string& path) {
  const std::string ext = fileExtension(path);
  if (ext == "csv") {
    std::ofstream out(path, std::ios::binary);
    writeCsv(*report.table, out);
    out.flush();
    return out ? Status::ok() : Status::error("Dosyaya yazılamadı: " + path);
  }
  if (ext == "txt") {
    const TextTarget target{{}, path, report.reportTitle + " DÖKÜMÜ"};
    return printText(textLines(report), report.indent, session.values.turkishLetters == 1, target);
  }
  if (ext == "pdf")
    return writeReportPdf(report, printGraphicSettings(session.values), QString::fromStdString(path));
  if (const auto format = exportFormatOf(path)) return exportTable(*report.table, *format, path);
  return Status::error("Dosya uzantısı .csv, .txt, .pdf, .xlsx, .html veya .xml olmalıdır: " + path);
}

Status readCriteria(const ParsedArgs& args, const Session& session, AssetListCriteria& criteria) {
  for (const auto& [name, value] : args.options) {
    if (name != "set") continue;
    const size_t eq = value.find('=');
    if (eq == std::string::npos) return Status::error("--set ÖLÇÜT=DEĞER biçiminde verilmelidir: " + value);
    if (Status s = setAssetListCriterion(criteria, value.substr(0, eq), value.substr(eq + 1), session); !s)
      return s;
  }
  return Status::ok();
}

int runReport(Context& ctx) {
  auto args = parseArgs(ctx.args, {"company", "type", "set", "output"});
  if (!args) return reportFailure(ctx, args.status());
  if (args->words.size() != 1 || !args->has("company") || !args->has("output"))
    return reportUsage(ctx, kRunUsage);
  if (!findReport(args->words[0]))
    return reportFailure(ctx, Status::error("Bilinmeyen rapor: " + args->words[0]));
  AssetListCriteria criteria;
  if (args->has("type")) {
    const std::string type = args->option("type");
    if (type.size() != 1 || type[0] < '0' || type[0] > '6')
      return reportFailure(ctx, Status::error("--type 0 ile 6 arasında olmalıdır: " + type));
    criteria.listType = type[0] - '0';
  }
  auto session = openCompanySession(ctx, args->option("company"), /*needLogin=*/false);
  if (!session) return reportFailure(ctx, session.status());
  if (Status s = readCriteria(*args, *session, criteria); !s) return reportFailure(ctx, s);
  SilentPrompter quiet;
  auto built = buildAssetList(*session->companyDb, criteria, AssetListSettings::of(*session), quiet);
  if (!built) return reportFailure(ctx, built.status());
  auto table = std::make_shared<const ReportTable>(std::move(built->table));
  const PreparedReport report = prepareAssetList(criteria.listType, table, layoutContext(*session));
  const std::string output = args->option("output");
  if (Status s = writeOutput(report, *session, output); !s) return reportFailure(ctx, s);
  ctx.out << output << ": " << table->rowCount() << " satır.\n";
  return 0;
}

int runList(Context& ctx) {
  if (!ctx.args.empty()) return reportUsage(ctx, "report list");
  for (const ReportInfo& r : reportCatalog()) {
    ctx.out << r.name << "  \"" << r.title << "\"  --type " << r.types << "  ölçütler:";
    for (const CriterionInfo& c : r.criteria) ctx.out << ' ' << c.name;
    ctx.out << "\n";
  }
  return 0;
}

const Registrar runCommand{{{"report", "run"}, kRunUsage,
                            "Raporu hazırlar ve .csv, .txt, .pdf, .xlsx, .html veya .xml dosyasına yazar.", runReport}};
const Registrar listCommand{{{"report", "list"}, "report list",
                             "Raporları ve ölçütlerini listeler.", runList}};

}  // namespace
}  // namespace orv::cli
