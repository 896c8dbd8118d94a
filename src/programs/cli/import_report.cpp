// Reports of the import commands.
#include "programs/cli/import_report.h"

#include <ostream>

namespace orv::cli {

// Without the option, the result is Auto. For an unknown name, the message goes to stderr and the
// empty optional from encodingByName is returned.
std::optional<csv::Encoding> encodingOption(const Context& ctx, const ParsedArgs& args) {
  if (!args.has("encoding")) return csv::Encoding::Auto;
  auto encoding = csv::encodingByName(args.option("encoding"));
  if (!encoding)
    ctx.err << "--encoding utf-8 veya cp1254 olmalıdır: " << args.option("encoding") << "\n";
  return encoding;
}

int reportImport(const Context& ctx, const csv::ImportSummary& o, bool dryRun, const char* noun) {
  for (const auto& p : o.problems) ctx.err << p << "\n";
  // problems may list fewer entries than problemCount. For example, 120 problems with 100 listed
  // prints "... ve 20 sorun daha.".
  const long long unlisted = o.problemCount - static_cast<long long>(o.problems.size());
  if (unlisted > 0) ctx.err << "... ve " << unlisted << " sorun daha.\n";
  for (const auto& w : o.warnings) ctx.err << "Uyarı: " << w << "\n";
  // Any problem makes the exit code 1 and saves nothing, whether or not this is a dry run.
  // Warnings alone do not fail the import.
  if (o.problemCount > 0) {
    ctx.err << o.problemCount << " sorun bulundu; hiçbir şey kaydedilmedi.\n";
    return 1;
  }
  // A dry run reports the rows read with the same count, but says that nothing was saved.
  if (dryRun)
    ctx.out << "Deneme: " << o.rows << " " << noun
            << " okundu, sorun yok; hiçbir şey kaydedilmedi.\n";
  else
    ctx.out << o.rows << " " << noun << " kaydedildi.\n";
  return 0;
}

}  // namespace orv::cli
