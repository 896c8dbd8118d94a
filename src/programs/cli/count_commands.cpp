// "count create|add|scan|export|close": inventory counts from the command line, with the codes
// of a barcode scanner's file ticking the lines of a count.
#include <fstream>
#include <iterator>
#include <sstream>

#include "count/count.h"
#include "count/scanner_file.h"
#include "data/csv_text.h"
#include "programs/cli/command.h"
#include "programs/cli/criteria_reader.h"
#include "users/rights.h"

namespace orv::cli {
namespace {

using users::kRightAssetMenu;
using users::kRightCountScreen;

using namespace orv::count;

// The session on the company with the count screen's right; refusals come back as values, so
// the prompter of the core stays silent and each failure is printed once.
Result<Session> countSession(const Context& ctx, const ParsedArgs& args) {
  auto session = openCompanySession(ctx, args.option("company"), /*needLogin=*/true);
  if (!session) return session;
  if (auto rights = requireRights(ctx, *session, {kRightAssetMenu, kRightCountScreen}); !rights)
    return rights;
  return session;
}

// Refuses both a date that does not parse and one that parses to a null date; the message quotes
// the --date text.
Result<Date> dateOption(const ParsedArgs& args) {
  const auto d = Date::fromIso(args.option("date"));
  if (!d || d->isNull())
    return Result<Date>::error("--date yyyy-aa-gg biçiminde verilmelidir: " + args.option("date"));
  return *d;
}

// The stored lines of the count of --date.
Result<SayimListesi> openCount(Session& session, const ParsedArgs& args) {
  const auto date = dateOption(args);
  if (!date) return date.status();
  const auto count = sayimBul(session, *date);
  if (!count) return count.status();
  return sayimAc(session, count->Ulas);
}

// The date is checked before the company is opened, so a bad date fails without touching the data.
int runCreate(Context& ctx) {
  const std::string usage = "count create --company FİRMA --date yyyy-aa-gg [--note METİN]";
  auto args = parseArgs(ctx.args, {"company", "date", "note"});
  if (!args) return reportFailure(ctx, args.status());
  if (!args->words.empty() || !args->has("company") || !args->has("date")) return reportUsage(ctx, usage);
  const auto date = dateOption(*args);
  if (!date) return reportFailure(ctx, date.status());
  auto session = countSession(ctx, *args);
  if (!session) return reportFailure(ctx, session.status());
  // This prompter answers no to any question, so the core asks nothing and reports through its
  // returned status.
  SilentPrompter quiet(Answer::No);
  const auto count = yeniSayim(session.value(), *date, args->option("note"), quiet);
  if (!count) return reportFailure(ctx, count.status());
  ctx.out << date->iso() << " tarihli sayım oluşturuldu.\n";
  return 0;
}

int runAdd(Context& ctx) {
  // The usage and the accepted option names are both built from the selection options, with
  // company and date added.
  const std::string usage = std::string("count add --company FİRMA --date yyyy-aa-gg ") + kSelectionUsage;
  std::vector<std::string> names = kSelectionOptions;
  names.insert(names.end(), {"company", "date"});
  auto args = parseArgs(ctx.args, names);
  if (!args) return reportFailure(ctx, args.status());
  if (!args->words.empty() || !args->has("company") || !args->has("date")) return reportUsage(ctx, usage);
  CriteriaReader read(*args);
  assets::CardSelection criteria;
  read.selection(criteria);
  // A bad selection option is reported before the company is opened.
  if (!read.error().empty()) return reportFailure(ctx, Status::error(read.error()));
  auto session = countSession(ctx, *args);
  if (!session) return reportFailure(ctx, session.status());
  // The selection is completed only once the session exists, because completeSelection takes the
  // company's session.
  completeSelection(criteria, *session);
  auto list = openCount(session.value(), *args);
  if (!list) return reportFailure(ctx, list.status());
  SilentPrompter quiet(Answer::No);
  const auto added = topluEkle(session.value(), list.value(), criteria, quiet);
  if (!added) return reportFailure(ctx, added.status());
  // The list is saved with kaydet after the add. A save failure ends the command before the number
  // added is printed.
  if (auto saved = kaydet(session.value(), list.value(), quiet); !saved) return reportFailure(ctx, saved);
  ctx.out << *added << " sabit kıymet sayıma eklendi.\n";
  return 0;
}

// Reads the whole file in binary mode, so its bytes are passed on with no newline translation.
Result<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<std::string>::error("Dosya açılamadı: " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int runScan(Context& ctx) {
  const std::string usage = "count scan --company FİRMA --date yyyy-aa-gg DOSYA";
  auto args = parseArgs(ctx.args, {"company", "date"});
  if (!args) return reportFailure(ctx, args.status());
  if (args->words.size() != 1 || !args->has("company") || !args->has("date")) return reportUsage(ctx, usage);
  // The file is read before the company is opened, so a missing file fails without touching the
  // data.
  const auto file = readFile(args->words[0]);
  if (!file) return reportFailure(ctx, file.status());
  auto session = countSession(ctx, *args);
  if (!session) return reportFailure(ctx, session.status());
  auto list = openCount(session.value(), *args);
  if (!list) return reportFailure(ctx, list.status());
  const auto scan = taramaUygula(session.value(), list.value(), *file);
  if (!scan) return reportFailure(ctx, scan.status());
  // Each code that could not be applied is written to the error stream, one per line.
  for (const auto& problem : scan->sorunlar) ctx.err << problem << "\n";
  SilentPrompter quiet(Answer::No);
  // The list is saved only when the scan changed it, so a file that ticks nothing writes nothing.
  if (list->degisti) {
    if (auto saved = kaydet(session.value(), list.value(), quiet); !saved) return reportFailure(ctx, saved);
  }
  ctx.out << scan->okunan << " kod okundu, " << scan->isaretlenen << " satır sayıldı işaretlendi ("
          << scan->eklenen << " yeni), " << scan->sorunlar.size() << " kod uygulanmadı.\n";
  // The exit code is 1 when any code was not applied, even though the lines it did tick have been
  // saved.
  return scan->sorunlar.empty() ? 0 : 1;
}

int runExport(Context& ctx) {
  const std::string usage = "count export --company FİRMA --date yyyy-aa-gg";
  auto args = parseArgs(ctx.args, {"company", "date"});
  if (!args) return reportFailure(ctx, args.status());
  if (!args->words.empty() || !args->has("company") || !args->has("date")) return reportUsage(ctx, usage);
  auto session = countSession(ctx, *args);
  if (!session) return reportFailure(ctx, session.status());
  const auto list = openCount(session.value(), *args);
  if (!list) return reportFailure(ctx, list.status());
  // Writes a header row, then one record per line in the order of satirlar, with Sayildi given as
  // "1" or "0".
  csv::Writer csv(ctx.out, /*excel=*/false);
  csv.record({"SabitKiymet", "Adi", "Zimmet", "Sayildi"});
  for (const auto& [card, line] : list->satirlar)
    csv.record({line.SabitKiymet, line.Adi, line.Zimmet, line.Sayildi ? "1" : "0"});
  return 0;
}

// Takes no --date and names no count; the number kartlaraAktar returns is printed as the count of
// cards whose last count date was updated.
int runClose(Context& ctx) {
  const std::string usage = "count close --company FİRMA";
  auto args = parseArgs(ctx.args, {"company"});
  if (!args) return reportFailure(ctx, args.status());
  if (!args->words.empty() || !args->has("company")) return reportUsage(ctx, usage);
  auto session = countSession(ctx, *args);
  if (!session) return reportFailure(ctx, session.status());
  SilentPrompter quiet(Answer::No);
  const auto done = kartlaraAktar(session.value(), quiet);
  if (!done) return reportFailure(ctx, done.status());
  ctx.out << *done << " kartın son sayım tarihi güncellendi.\n";
  return 0;
}

// The usage text here matches the usage string inside runCreate; keep the two in step.
const Registrar createCommand{{{"count", "create"},
                               "count create --company FİRMA --date yyyy-aa-gg [--note METİN]",
                               "Yeni sayım oluşturur.", runCreate}};
const Registrar addCommand{{{"count", "add"},
                            "count add --company FİRMA --date yyyy-aa-gg [ölçütler]",
                            "Ölçütlere uyan sabit kıymetleri sayıma ekler.", runAdd}};
const Registrar scanCommand{{{"count", "scan"},
                             "count scan --company FİRMA --date yyyy-aa-gg DOSYA",
                             "Barkod okuyucu dosyasındaki kodları sayıldı işaretler.", runScan}};
const Registrar exportCommand{{{"count", "export"},
                               "count export --company FİRMA --date yyyy-aa-gg",
                               "Sayım satırlarını CSV olarak yazar.", runExport}};
const Registrar closeCommand{{{"count", "close"},
                              "count close --company FİRMA",
                              "Sayım sonuçlarını kartlara son sayım tarihi olarak aktarır.",
                              runClose}};

}  // namespace
}  // namespace orv::cli
