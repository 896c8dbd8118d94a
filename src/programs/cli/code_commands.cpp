// "code list|add|remove": the values of a code definition (001 ... 009) of a company's
// parameter folder, as the code definition screen keeps them.
#include "definitions/code_definitions.h"
#include "programs/cli/command.h"
#include "programs/cli/session_setup.h"
#include "users/rights.h"

namespace orv::cli {
namespace {

using definitions::KodBaslik;
using definitions::KodDegeri;

// The company session with the rights of the screen, and the header named by the first word.
struct CodeSession {
  Session session;
  KodBaslik header;
};

// With change set, both the code-definitions right and the change-codes right are required;
// otherwise only the first. The header is looked up by words[0], so callers check the word count
// first.
Result<CodeSession> openCodes(Context& ctx, const ParsedArgs& args, bool change) {
  auto session = openCompanySession(ctx, args.option("company"), /*needLogin=*/false);
  if (!session) return session.status();
  const Status rights = change ? requireRights(ctx, *session, {users::kRightCodeDefinitions,
                                                               users::kRightChangeCodes})
                               : requireRights(ctx, *session, {users::kRightCodeDefinitions});
  if (!rights) return rights;
  // Database errors during the header lookup are caught and become an error result instead of
  // escaping the command.
  try {
    auto header = definitions::findCodeHeader(*session->parameterDb, args.words[0]);
    if (!header) return Result<CodeSession>::error("Kod tanımı bulunamadı: " + args.words[0]);
    return CodeSession{std::move(session).value(), *header};
  } catch (const db::DbError& e) {
    return Result<CodeSession>::error(std::string("Kod tanımları okunamadı: ") + e.what());
  }
}

// Reads all values of the header and returns the first whose code matches exactly. Each call reads
// the list again from the parameter folder.
std::optional<KodDegeri> valueOf(db::Database& params, long long header, const std::string& code) {
  for (auto& v : definitions::listCodeValues(params, header))
    if (v.kodu == code) return v;
  return std::nullopt;
}

// Prints the header's own KOD=AÇIKLAMA line first, then one line for each value of that header.
int runList(Context& ctx) {
  const std::string usage = "code list --company FİRMA KOD_TANIMI";
  auto args = parseArgs(ctx.args, {"company"});
  if (!args) return reportFailure(ctx, args.status());
  if (args->words.size() != 1 || !args->has("company")) return reportUsage(ctx, usage);
  auto codes = openCodes(ctx, *args, /*change=*/false);
  if (!codes) return reportFailure(ctx, codes.status());
  auto& c = codes.value();
  ctx.out << c.header.kodu << "=" << c.header.aciklama << "\n";
  for (const auto& v : definitions::listCodeValues(*c.session.parameterDb, c.header.ulas))
    ctx.out << v.kodu << "=" << v.aciklama << "\n";
  return 0;
}

// A new code, or a new description of a code the definition already has.
int runAdd(Context& ctx) {
  const std::string usage = "code add --company FİRMA KOD_TANIMI KOD [--text AÇIKLAMA]";
  auto args = parseArgs(ctx.args, {"company", "text"});
  if (!args) return reportFailure(ctx, args.status());
  // An empty code word counts as a usage error, so "" cannot be added as a value.
  if (args->words.size() != 2 || !args->has("company") || args->words[1].empty()) return reportUsage(ctx, usage);
  auto codes = openCodes(ctx, *args, /*change=*/true);
  if (!codes) return reportFailure(ctx, codes.status());
  auto& c = codes.value();
  const std::string& code = args->words[1];
  // A code that already exists is refused without --text; with --text, only its description is
  // replaced, and the value keeps its ulas.
  if (auto existing = valueOf(*c.session.parameterDb, c.header.ulas, code)) {
    if (!args->has("text")) return reportFailure(ctx, Status::error("\"" + code + "\" kodu bu tanımda zaten var."));
    existing->aciklama = args->option("text");
    if (Status s = definitions::changeCodeValue(c.session, *existing); !s) return reportFailure(ctx, s);
    ctx.out << "Kod değeri değiştirildi: " << code << "\n";
    return 0;
  }
  // A new value's description is whatever --text yields, and the save goes through addCodeValue
  // with the session, so its checks apply.
  auto added = definitions::addCodeValue(c.session, c.header.ulas, {0, code, args->option("text")});
  if (!added) return reportFailure(ctx, added.status());
  ctx.out << "Kod değeri eklendi: " << code << "\n";
  return 0;
}

// Removes a value found by its exact code, deleting it by its ulas. Any refusal from
// removeCodeValue is printed as the failure.
int runRemove(Context& ctx) {
  const std::string usage = "code remove --company FİRMA KOD_TANIMI KOD";
  auto args = parseArgs(ctx.args, {"company"});
  if (!args) return reportFailure(ctx, args.status());
  if (args->words.size() != 2 || !args->has("company")) return reportUsage(ctx, usage);
  auto codes = openCodes(ctx, *args, /*change=*/true);
  if (!codes) return reportFailure(ctx, codes.status());
  auto& c = codes.value();
  const auto value = valueOf(*c.session.parameterDb, c.header.ulas, args->words[1]);
  if (!value) return reportFailure(ctx, Status::error("Kod değeri bulunamadı: " + args->words[1]));
  if (Status s = definitions::removeCodeValue(c.session, value->ulas); !s) return reportFailure(ctx, s);
  ctx.out << "Kod değeri silindi: " << args->words[1] << "\n";
  return 0;
}

const Registrar list{{{"code", "list"},
                      "code list --company FİRMA KOD_TANIMI",
                      "Kod tanımının (001 ... 009) değerlerini KOD=AÇIKLAMA olarak yazar.",
                      runList}};
const Registrar add{{{"code", "add"},
                     "code add --company FİRMA KOD_TANIMI KOD [--text AÇIKLAMA]",
                     "Kod tanımına değer ekler; kod zaten varsa --text ile açıklamasını değiştirir.",
                     runAdd}};
const Registrar remove{{{"code", "remove"},
                        "code remove --company FİRMA KOD_TANIMI KOD",
                        "Kod değerini siler (kartlarda kullanılan kod silinmez).",
                        runRemove}};

}  // namespace
}  // namespace orv::cli
