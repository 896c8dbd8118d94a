// "report run" and "report list": the list reports in batch, into .csv (the report table),
// .txt (the text print as the print-to-file style writes it), .pdf (the graphic print) or
// .xlsx, .html, .xml (the exported table).
#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "programs/cli/command.h"
#include "programs/cli/session_setup.h"
#include "reports/asset_list.h"
#include "reports/depreciation_list.h"
#include "reports/criteria_text.h"
#include "reports/inventory_lists.h"
#include "reports/page_pipeline.h"
#include "reports/table_export.h"
#include "render/report_painter.h"

namespace orv::cli {
namespace {

using namespace orv::reports;

const char* const kRunUsage =
    "report run asset-list|depreciation-revalued|depreciation-plain|depreciation-by-cost|inventory|exits|"
    "transfers --company FİRMA [--type N] [--set ÖLÇÜT=DEĞER ...] [--department ALT:ÜST] [--code ALT:ÜST] "
    "[--special N=ALT:ÜST] [--custodian ZİMMET] --output DOSYA";

// A report ready to run: its layouts, prepared over an empty table of its columns before any
// row is read, and its build, which hands the rows to a sink page by page or keeps them all.
struct ReportRun {
  PreparedReport prepared;
  std::function<Result<BuiltReport>(PageSink*)> build;
};

bool streamed(const std::string& ext) { return ext == "csv" || ext == "txt" || ext == "pdf"; }

// The csv, txt and pdf outputs are written page by page while the build reads the rows, into a
// file beside the target that replaces it only when complete: a failed run leaves the target
// as it was. Returns the number of report rows.
Result<size_t> writeStreamed(const ReportRun& run, const Session& session, const std::string& ext,
                             const std::string& path) {
  const std::string part = path + ".part";
  const auto failed = [&](const Status& s) {
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    return Result<size_t>(s);
  };
  Result<BuiltReport> built = Status::error("");
  if (ext == "csv") {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) return failed(Status::error("Dosyaya yazılamadı: " + path));
    CsvSink sink(out);
    built = run.build(&sink);
    if (built) out.flush();
    if (built && !out) return failed(Status::error("Dosyaya yazılamadı: " + path));
  } else if (ext == "txt") {
    const PreparedReport& r = run.prepared;
    TextPrintSink sink(*r.text, r.textFlags, r.indent, session.values.turkishLetters == 1,
                       TextTarget{{}, part, r.reportTitle + " DÖKÜMÜ"});
    if (Status s = sink.start(); !s) return failed(s);
    built = run.build(&sink);
    if (Status s = sink.finish(); built && !s) return failed(s);
  } else {
    auto sink = ReportPdfSink::open(run.prepared, printGraphicSettings(session.values), QString::fromStdString(part));
    if (!sink) return failed(sink.status());
    ReportPdfSink& pdf = **sink;
    if (pdf.drawsOffThread()) {
      // The pages are drawn and written on a second thread while the build reads on.
      PagePipeline pipeline(pdf);
      built = run.build(&pipeline);
      pipeline.finish();
    } else {
      built = run.build(&pdf);
    }
    if (Status s = pdf.finish(); built && !s) return failed(s);
  }
  if (!built) return failed(built.status());
  std::error_code error;
  std::filesystem::rename(part, path, error);
  if (error) return failed(Status::error("Dosyaya yazılamadı: " + path));
  return built->table.appendedRows();
}

Result<size_t> writeOutput(const ReportRun& run, const Session& session, const std::string& path) {
  const std::string ext = fileExtension(path);
  if (streamed(ext)) return writeStreamed(run, session, ext, path);
  const auto format = exportFormatOf(path);
  if (!format) return Status::error("Dosya uzantısı .csv, .txt, .pdf, .xlsx, .html veya .xml olmalıdır: " + path);
  auto built = run.build(nullptr);
  if (!built) return built.status();
  const size_t rows = built->table.rowCount();
  if (Status s = exportTable(built->table, *format, path); !s) return s;
  return rows;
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

// An empty table of a report's columns, for the layouts prepared before the build.
std::shared_ptr<const ReportTable> columnsOnly(std::vector<ReportColumn> columns) {
  return std::make_shared<const ReportTable>(std::move(columns));
}

Result<ReportRun> depreciationReport(const ParsedArgs& args, const Session& session, DepreciationList list,
                                     int type) {
  DepreciationListCriteria criteria;
  criteria.grouping = type;
  if (Status s = readCriteria(args, session, criteria, setDepreciationListCriterion); !s) return s;
  const DepreciationHeading heading{criteria.date, revaluationRateAt(session.parameterDb.get(), criteria.date),
                                    criteria.summary && list != DepreciationList::ByCost};
  ReportRun run;
  run.prepared = prepareDepreciationList(list, columnsOnly(depreciationListColumns(list)), layoutContext(session),
                                         heading);
  run.build = [&session, list, criteria](PageSink* sink) {
    SilentPrompter quiet;
    return buildDepreciationList(*session.companyDb, list, criteria, DepreciationListSettings::of(session), quiet,
                                 sink);
  };
  return run;
}

// Reads the named report's criteria from the command line and prepares its layouts; the rows
// are read when the run's build is called.
Result<ReportRun> prepareNamed(const std::string& name, int type, const ParsedArgs& args,
                               const Session& session) {
  static const std::pair<const char*, DepreciationList> depreciationLists[] = {
      {"depreciation-revalued", DepreciationList::Revalued},
      {"depreciation-plain", DepreciationList::Plain},
      {"depreciation-by-cost", DepreciationList::ByCost}};
  for (const auto& [listName, list] : depreciationLists)
    if (name == listName) return depreciationReport(args, session, list, type);
  const LayoutContext context = layoutContext(session);
  db::Database& company = *session.companyDb;
  ReportRun run;
  if (name == "inventory") {
    InventoryCriteria c;
    if (Status s = readCriteria(args, session, c, setInventoryCriterion); !s) return s;
    run.prepared = prepareInventoryList(c.depreciationDate, columnsOnly(inventoryColumns()), context);
    run.build = [&company, &session, c](PageSink* sink) {
      SilentPrompter quiet;
      return buildInventoryList(company, c, ListSettings::of(session), quiet, sink);
    };
  } else if (name == "exits") {
    ExitListCriteria c;
    c.layout = type;
    if (Status s = readCriteria(args, session, c, setExitListCriterion); !s) return s;
    run.prepared = prepareExitList(type, columnsOnly(exitListColumns(type)), context);
    run.build = [&company, &session, c](PageSink* sink) {
      SilentPrompter quiet;
      return buildExitList(company, c, ListSettings::of(session), quiet, sink);
    };
  } else if (name == "transfers") {
    TransferListCriteria c;
    c.listType = type;
    if (Status s = readCriteria(args, session, c, setTransferListCriterion); !s) return s;
    run.prepared = prepareTransferList(type, columnsOnly(transferListColumns()), context);
    run.build = [&company, &session, c](PageSink* sink) {
      SilentPrompter quiet;
      return buildTransferList(company, c, ListSettings::of(session), quiet, sink);
    };
  } else {
    AssetListCriteria c;
    c.listType = type;
    if (Status s = readCriteria(args, session, c, setAssetListCriterion); !s) return s;
    run.prepared = prepareAssetList(type, columnsOnly(assetListColumns(type)), context);
    run.build = [&company, &session, c](PageSink* sink) {
      SilentPrompter quiet;
      return buildAssetList(company, c, AssetListSettings::of(session), quiet, sink);
    };
  }
  return run;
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
  const std::string output = args->option("output");
  if (!streamed(fileExtension(output)) && !exportFormatOf(output))
    return reportFailure(ctx, Status::error("Dosya uzantısı .csv, .txt, .pdf, .xlsx, .html veya .xml olmalıdır: " +
                                            output));
  auto session = openCompanySession(ctx, args->option("company"), /*needLogin=*/false);
  if (!session) return reportFailure(ctx, session.status());
  auto run = prepareNamed(name, type, *args, *session);
  if (!run) return reportFailure(ctx, run.status());
  const auto rows = writeOutput(*run, *session, output);
  if (!rows) return reportFailure(ctx, rows.status());
  ctx.out << output << ": " << *rows << " satır.\n";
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
