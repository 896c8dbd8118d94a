// "accounting init", "accounting accounts" and "accounting vouchers": the accounting
// program's files made by this program, and what they hold as CSV.
#include <filesystem>

#include "accounting/folders.h"
#include "accounting/installation.h"
#include "data/aliases.h"
#include "data/database.h"
#include "data/csv_text.h"
#include "programs/cli/command.h"
#include "programs/cli/session_setup.h"

namespace orv::cli {
namespace {

namespace fs = std::filesystem;

// The installation root: --at, else the parent of the alias folder, else <install root>/Muhasebe.
// A server address is taken as given: as a path it would be made absolute and its "//" folded.
std::string installationFolder(const ParsedArgs& args, const AliasStore& store) {
  // --at loses its trailing slashes except a lone "/", so "/srv/muh//" becomes "/srv/muh". It is
  // then made absolute and normalised unless it is a server address.
  if (args.has("at")) {
    std::string at = args.option("at");
    while (at.size() > 1 && at.ends_with('/')) at.pop_back();
    return db::isServerAddress(at) ? at : fs::absolute(at).lexically_normal().string();
  }
  // With the accounting alias set, the installation is derived from its folder.
  if (auto alias = store.path(kAccountingAlias)) return accounting::installationOf(*alias);
  // Used only when neither --at nor the alias is present.
  return (fs::path(installRoot()) / "Muhasebe").string();
}

int runInit(Context& ctx) {
  const std::string usage = "accounting init AD YIL [--accounts DOSYA.csv] [--at KLASÖR]";
  auto args = parseArgs(ctx.args, {"accounts", "at"});
  if (!args) return reportFailure(ctx, args.status());
  if (args->words.size() != 2) return reportUsage(ctx, usage);
  // The year must parse and be nonzero.
  const auto year = csv::parseInteger(args->words[1]);
  if (!year || *year == 0) return reportFailure(ctx, Status::error("Yıl bir sayı olmalıdır: " + args->words[1]));
  accounting::KurulumIstegi request;
  if (args->has("accounts")) {
    // The accounts file is read before anything is created, so a bad file fails early.
    auto accounts = accounting::readAccountsCsv(args->option("accounts"));
    if (!accounts) return reportFailure(ctx, accounts.status());
    request.accounts = std::move(accounts).value();
  }
  AliasStore store(defaultAliasFile());
  request.folder = installationFolder(*args, store);
  request.company = args->words[0];
  request.year = static_cast<int>(*year);
  // The company is created first and the alias is repointed only after that succeeds; a failed
  // repoint leaves the created company in place.
  if (Status s = accounting::createAccountingCompany(request); !s) return reportFailure(ctx, s);
  if (Status s = store.repoint(kAccountingAlias, accounting::dataFolderOf(request.folder)); !s)
    return reportFailure(ctx, s);
  ctx.out << "Muhasebe firması " << request.company << " (" << request.year << ") hazır: " << request.folder
          << "\n";
  return 0;
}

// A year database of the company's accounting link, written as CSV by `write`.
template <typename Write>
int runList(Context& ctx, const std::string& usage, Write write) {
  // Shared by the list commands; write receives the opened year database and the output stream.
  auto args = parseArgs(ctx.args, {"company", "year"});
  if (!args) return reportFailure(ctx, args.status());
  if (!args->words.empty() || !args->has("company")) return reportUsage(ctx, usage);
  auto session = openCompanySession(ctx, args->option("company"), /*needLogin=*/false);
  if (!session) return reportFailure(ctx, session.status());
  // Without --year the session's accounting year is used; a --year that does not parse is
  // reported.
  const auto year = args->has("year") ? csv::parseInteger(args->option("year"))
                                      : std::optional<long long>(session->values.accountingYear);
  if (!year) return reportFailure(ctx, Status::error("Yıl bir sayı olmalıdır: " + args->option("year")));
  auto db = accounting::openYear(session->accounting, static_cast<int>(*year));
  if (!db) return reportFailure(ctx, db.status());
  // A DbError thrown while writing becomes a failure report, and rows already written stay in the
  // output.
  try {
    write(**db, ctx.out);
  } catch (const db::DbError& e) {
    return reportFailure(ctx, Status::error(std::string("Muhasebe dosyaları okunamadı: ") + e.what()));
  }
  // Returns 1 when the output stream failed.
  return ctx.out ? 0 : 1;
}

int runAccounts(Context& ctx) {
  // Passes the accounts writer to runList, so only the usage line and the writer differ between
  // the two list commands.
  return runList(ctx, "accounting accounts --company FİRMA [--year YIL]", accounting::writeAccountsCsv);
}
int runVouchers(Context& ctx) {
  return runList(ctx, "accounting vouchers --company FİRMA [--year YIL]", accounting::writeVouchersCsv);
}

// Registered at static initialization under "accounting init".
const Registrar initCommand{{{"accounting", "init"},
                             "accounting init AD YIL [--accounts DOSYA.csv] [--at KLASÖR]",
                             "Muhasebe firmasını ve yılını yaratır (veya tamamlar), ORVMUHROOT'u ona yöneltir.",
                             runInit}};
const Registrar accountsCommand{{{"accounting", "accounts"},
                                 "accounting accounts --company FİRMA [--year YIL]",
                                 "Bağlı muhasebe firmasının hesap planını ve bakiyelerini CSV olarak yazar.",
                                 runAccounts}};
const Registrar vouchersCommand{{{"accounting", "vouchers"},
                                 "accounting vouchers --company FİRMA [--year YIL]",
                                 "Bağlı muhasebe firmasının fişlerini satırlarıyla CSV olarak yazar.",
                                 runVouchers}};

}  // namespace
}  // namespace orv::cli
