// "company create", "company set" and "company list": company cards with their folders,
// through the same operations as the company card screen.
#include <iomanip>

#include "companies/companies.h"
#include "data/code_lists.h"
#include "data/data_root.h"
#include "programs/cli/command.h"
#include "programs/cli/session_setup.h"
#include "users/rights.h"

namespace orv::cli {
namespace {

using users::kRightCompanyCards;
using users::kRightDeleteCompany;
using users::kRightNewCompany;
using users::kRightSaveCompany;

// FIELD=VALUE words into the row; dates as yyyy-mm-dd.
Status applyFields(companies::CompanyRow& row, const std::vector<std::string>& words) {
  // Each word is split at its first '=', so "Unvan=A=B" sets Unvan to "A=B" and "Unvan=" sets it
  // empty. A word with no '=', or one that starts with '=', is refused.
  for (const std::string& w : words) {
    const auto eq = w.find('=');
    if (eq == std::string::npos || eq == 0)
      return Status::error("ALAN=DEĞER bekleniyordu: " + w);
    // Stops at the first field the row refuses. Earlier fields are already set on the row, but the
    // callers return without saving.
    if (Status s = row.set(w.substr(0, eq), w.substr(eq + 1)); !s) return s;
  }
  return Status::ok();
}

// Folders beside the root that belong to no company, as warnings naming their paths.
void warnOrphans(const Context& ctx, Session& s) {
  // If listing the orphan folders fails, nothing is printed and the exit code is not changed.
  auto orphans = companies::orphanFolders(*s.rootDb, ctx.root);
  if (!orphans) return;
  for (const auto& o : *orphans) ctx.err << companies::orphanText(o) << "\n";
}

// loadedName is the name the row was loaded under: empty for a new card, the old name for "company
// set". The save result becomes the exit code.
int save(Context& ctx, Session& s, companies::CompanyRow& row, const std::string& loadedName) {
  CliPrompter prompter(ctx.out, ctx.err);
  companies::CompanyContext cc{*s.rootDb, ctx.root, "", nullptr};
  auto saved = companies::saveCompany(cc, row, loadedName, prompter);
  return saved ? 0 : reportFailure(ctx, saved.status());
}

int runCreate(Context& ctx) {
  // The first argument is the company name; every word after it is a FIELD=VALUE pair.
  if (ctx.args.empty()) return reportUsage(ctx, "company create AD [ALAN=DEĞER...]");
  auto session = openRootSession(ctx, false);
  if (!session) return reportFailure(ctx, session.status());
  if (Status s = requireRights(ctx, *session, {kRightCompanyCards, kRightNewCompany}); !s)
    return reportFailure(ctx, s);
  std::vector<std::string> currencies;
  // The currency list comes from the shared parameter folder when that folder exists; otherwise
  // the new row is built with an empty list.
  if (auto p = db::Database::open(db::sharedParameterFolder(ctx.root), db::Database::Mode::MustExist))
    currencies = db::fillCurrencyList(**p);
  companies::CompanyRow row = companies::newCompanyRow(currencies);
  if (Status s = row.set("Adi", ctx.args[0]); !s) return reportFailure(ctx, s);
  row.set("Yil", ctx.args[0]);
  const std::vector<std::string> fields(ctx.args.begin() + 1, ctx.args.end());
  // Fields given on the command line are applied after the defaults and the name, so they override
  // both.
  if (Status s = applyFields(row, fields); !s) return reportFailure(ctx, s);
  const int code = save(ctx, session.value(), row, "");
  // Orphan folders are reported after the save, whether or not it succeeded, and the save's code
  // is returned.
  warnOrphans(ctx, session.value());
  return code;
}

int runSet(Context& ctx) {
  // "company set" needs the name and at least one field.
  if (ctx.args.size() < 2) return reportUsage(ctx, "company set AD ALAN=DEĞER...");
  auto session = openRootSession(ctx, false);
  if (!session) return reportFailure(ctx, session.status());
  if (Status s = requireRights(ctx, *session, {kRightCompanyCards, kRightSaveCompany}); !s)
    return reportFailure(ctx, s);
  // A read error and a missing company are kept apart: the outer result fails on error, and the
  // inner optional is empty when there is no such company.
  auto found = companies::findCompany(*session->rootDb, ctx.args[0]);
  if (!found) return reportFailure(ctx, found.status());
  if (!found->has_value()) return reportFailure(ctx, Status::error("Firma bulunamadı: " + ctx.args[0]));
  companies::CompanyRow row = **found;
  const std::vector<std::string> fields(ctx.args.begin() + 1, ctx.args.end());
  if (Status s = applyFields(row, fields); !s) return reportFailure(ctx, s);
  // The row is saved with its old name, so save can tell when Adi has changed.
  return save(ctx, session.value(), row, ctx.args[0]);
}

// Orphan warnings go to the error stream before the table. The columns are left-aligned at widths
// 10, 10 and 14, so a longer value pushes the rest of its line right.
int runList(Context& ctx) {
  if (!ctx.args.empty()) return reportUsage(ctx, "company list");
  auto session = openRootSession(ctx, false);
  if (!session) return reportFailure(ctx, session.status());
  if (Status s = requireRights(ctx, *session, {kRightCompanyCards}); !s)
    return reportFailure(ctx, s);
  auto rows = companies::listCompanies(*session->rootDb);
  if (!rows) return reportFailure(ctx, rows.status());
  warnOrphans(ctx, session.value());
  ctx.out << std::left << std::setw(10) << "Adi" << std::setw(10) << "Yil"
          << std::setw(14) << "Listelenmez" << "Unvan\n";
  for (const auto& r : *rows)
    ctx.out << std::setw(10) << r.name() << std::setw(10) << r.get("Yil") << std::setw(14)
            << (r.flag("Goster") ? "evet" : "") << r.get("Unvan") << "\n";
  return 0;
}

// Listing needs the company-cards right; --remove also needs the delete-company right. Each listed
// folder is printed as name, "tam" or "yarım", and path, separated by tabs.
int runOrphans(Context& ctx) {
  const std::string usage = "company orphans [--remove DİZİN]";
  auto args = parseArgs(ctx.args, {"remove"});
  if (!args) return reportFailure(ctx, args.status());
  if (!args->words.empty()) return reportUsage(ctx, usage);
  auto session = openRootSession(ctx, false);
  if (!session) return reportFailure(ctx, session.status());
  if (args->has("remove")) {
    if (Status s = requireRights(ctx, *session, {kRightCompanyCards, kRightDeleteCompany}); !s)
      return reportFailure(ctx, s);
    const Status s = companies::removeOrphanFolder(*session->rootDb, ctx.root, args->option("remove"));
    if (!s) return reportFailure(ctx, s);
    ctx.out << "Dizin çöp kutusuna taşındı: " << args->option("remove") << "\n";
    return 0;
  }
  if (Status s = requireRights(ctx, *session, {kRightCompanyCards}); !s)
    return reportFailure(ctx, s);
  auto orphans = companies::orphanFolders(*session->rootDb, ctx.root);
  if (!orphans) return reportFailure(ctx, orphans.status());
  for (const auto& o : *orphans)
    ctx.out << o.name << "\t" << (o.complete ? "tam" : "yarım") << "\t" << o.path << "\n";
  return 0;
}

const Registrar create{{{"company", "create"},
                        "company create AD [ALAN=DEĞER...]",
                        "Yeni firma kartı ve firma dizini oluşturur (tarihler yyyy-aa-gg).",
                        runCreate}};
const Registrar set{{{"company", "set"},
                     "company set AD ALAN=DEĞER...",
                     "Firma kartının alanlarını değiştirir; Adi değişirse dizini taşır.",
                     runSet}};
const Registrar list{{{"company", "list"}, "company list", "Firma kartlarını listeler.", runList}};
const Registrar orphans{{{"company", "orphans"},
                         "company orphans [--remove DİZİN]",
                         "Kaydı olmayan firma dizinlerini (yarıda kalmış firma oluşturma) listeler; "
                         "--remove ile birini çöp kutusuna taşır.",
                         runOrphans}};

}  // namespace
}  // namespace orv::cli
