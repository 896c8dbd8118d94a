// "report run" and "report list": the list reports in batch, into .csv (the report table),
// .txt (the text print as the print-to-file style writes it), .pdf (the graphic print) or
// .xlsx, .html, .xml (the exported table).
#include <QString>
#include <algorithm>
#include <fstream>

#include "programs/cli/command.h"
#include "programs/cli/session_setup.h"
#include "reports/asset_list.h"
#include "reports/depreciation_list.h"
#include "reports/criteria_text.h"
#include "reports/table_export.h"
#include "reports/screens/report_painter.h"

namespace orv::cli {
namespace {

using namespace orv::reports;

const char* const kRunUsage =
    "report run asset-list|depreciation-revalued|depreciation-plain|depreciation-by-cost|inventory|exits|"
    "transfers --company FİRMA [--type N] [--set ÖLÇÜT=DEĞER ...] [--department ALT:ÜST] [--code ALT:ÜST] "
    "[--special N=ALT:ÜST] [--custodian ZİMMET] --output DOSYA";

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

// The card-selection ranges the other commands take as options, here shorthands of --set.
const std::vector<std::string> kRangeOptions = {"department", "code", "special", "custodian"};

// Applies every --set NAME=VALUE, and every --department, --code, --special N=..., --custodian
// as the --set of that name, through the report's own setter.
template <typename Criteria, typename Setter>
Status readCriteria(const ParsedArgs& args, const Session& session, Criteria& criteria, Setter set) {
  for (const auto& [option, text] : args.options) {
    std::string name = option, value = text;
    if (option == "special") {
      if (text.size() < 2 || text[1] != '=')
        return Status::error("--special N=ALT:ÜST biçiminde verilmelidir (N 1..4): " + text);
      name = "special" + text.substr(0, 1);
      value = text.substr(2);
    } else if (option == "set") {
      const size_t eq = text.find('=');
      if (eq == std::string::npos) return Status::error("--set ÖLÇÜT=DEĞER biçiminde verilmelidir: " + text);
      name = text.substr(0, eq);
      value = text.substr(eq + 1);
    } else if (std::find(kRangeOptions.begin(), kRangeOptions.end(), option) == kRangeOptions.end()) {
      continue;
    }
    if (Status s = set(criteria, name, value, session); !s) return s;
  }
  return Status::ok();
}

// The highest layout of a report: the end of its "0..N" in the catalog.
int maxType(const ReportInfo& info) {
  const size_t dots = info.types.find("..");
  return dots == std::string::npos ? 0 : std::stoi(info.types.substr(dots + 2));
}

std::shared_ptr<const ReportTable> share(BuiltReport built) {
  return std::make_shared<const ReportTable>(std::move(built.table));
}

Result<PreparedReport> depreciationReport(const ParsedArgs& args, const Session& session, DepreciationList list,
                                          int type) {
  DepreciationListCriteria criteria;
  criteria.grouping = type;
  if (Status s = readCriteria(args, session, criteria, setDepreciationListCriterion); !s) return s;
  SilentPrompter quiet;
  auto built = buildDepreciationList(*session.companyDb, list, criteria, DepreciationListSettings::of(session), quiet);
  if (!built) return built.status();
  const DepreciationHeading heading{criteria.date, revaluationRateAt(session.parameterDb.get(), criteria.date),
                                    criteria.summary && list != DepreciationList::ByCost};
  return prepareDepreciationList(list, share(std::move(built).value()), layoutContext(session), heading);
}

// Builds the named report with the criteria of the command line and prepares its layouts.
Result<PreparedReport> buildNamed(const std::string& name, int type, const ParsedArgs& args,
                                  const Session& session) {
  static const std::pair<const char*, DepreciationList> depreciationLists[] = {
      {"depreciation-revalued", DepreciationList::Revalued},
      {"depreciation-plain", DepreciationList::Plain},
      {"depreciation-by-cost", DepreciationList::ByCost}};
  for (const auto& [listName, list] : depreciationLists)
    if (name == listName) return depreciationReport(args, session, list, type);
  SilentPrompter quiet;
  const LayoutContext context = layoutContext(session);
  if (name == "inventory") {
    InventoryCriteria c;
    if (Status s = readCriteria(args, session, c, setInventoryCriterion); !s) return s;
    auto built = buildInventoryList(*session.companyDb, c, ListSettings::of(session), quiet);
    if (!built) return built.status();
    return prepareInventoryList(c.depreciationDate, share(std::move(built).value()), context);
  }
  if (name == "exits") {
    ExitListCriteria c;
    c.layout = type;
    if (Status s = readCriteria(args, session, c, setExitListCriterion); !s) return s;
    auto built = buildExitList(*session.companyDb, c, ListSettings::of(session), quiet);
    if (!built) return built.status();
    return prepareExitList(type, share(std::move(built).value()), context);
  }
  if (name == "transfers") {
    TransferListCriteria c;
    c.listType = type;
    if (Status s = readCriteria(args, session, c, setTransferListCriterion); !s) return s;
    auto built = buildTransferList(*session.companyDb, c, ListSettings::of(session), quiet);
    if (!built) return built.status();
    return prepareTransferList(type, share(std::move(built).value()), context);
  }
  AssetListCriteria c;
  c.listType = type;
  if (Status s = readCriteria(args, session, c, setAssetListCriterion); !s) return s;
  auto built = buildAssetList(*session.companyDb, c, AssetListSettings::of(session), quiet);
  if (!built) return built.status();
  return prepareAssetList(type, share(std::move(built).value()), context);
}

int runReport(Context& ctx) {
  std::vector<std::string> names = kRangeOptions;
  names.insert(names.end(), {"company", "type", "set", "output"});
  auto args = parseArgs(ctx.args, names);
  if (!args) return reportFailure(ctx, args.status());
  if (args->words.size() != 1 || !args->has("company") || !args->has("output"))
    return reportUsage(ctx, kRunUsage);
  const std::string& name = args->words[0];
  const ReportInfo* info = findReport(name);
  if (!info) return reportFailure(ctx, Status::error("Bilinmeyen rapor: " + name));
  int type = 0;
  if (args->has("type")) {
    const std::string text = args->option("type");
    const int last = maxType(*info);
    if (text.size() != 1 || text[0] < '0' || text[0] - '0' > last)
      return reportFailure(ctx, Status::error("--type 0 ile " + std::to_string(last) +
                                              " arasında olmalıdır: " + text));
    type = text[0] - '0';
  }
  auto session = openCompanySession(ctx, args->option("company"), /*needLogin=*/false);
  if (!session) return reportFailure(ctx, session.status());
  auto report = buildNamed(name, type, *args, *session);
  if (!report) return reportFailure(ctx, report.status());
  const std::string output = args->option("output");
  if (Status s = writeOutput(*report, *session, output); !s) return reportFailure(ctx, s);
  ctx.out << output << ": " << report->table->rowCount() << " satır.\n";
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
