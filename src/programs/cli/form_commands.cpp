// "form list", "form export" and "form import": the user-designed forms of a company's
// parameter folder, and a form moved between companies as one JSON file.
#include "forms/form_exchange.h"
#include "forms/form_store.h"
#include "programs/cli/command.h"
#include "programs/cli/session_setup.h"
#include "users/rights.h"

namespace orv::cli {
namespace {

// The rights of the main window's "Tanımlı Form Tasarımı", and of changing forms there.
using users::kRightFormChange;
using users::kRightFormDesign;
using users::kRightSystem;

int runList(Context& ctx) {
  const std::string usage = "form list --company FİRMA";
  auto args = parseArgs(ctx.args, {"company"});
  if (!args) return reportFailure(ctx, args.status());
  if (!args->words.empty() || !args->has("company")) return reportUsage(ctx, usage);
  // No login is required here. The rights checked next still come from the opened session.
  auto session = openCompanySession(ctx, args->option("company"), /*needLogin=*/false);
  if (!session) return reportFailure(ctx, session.status());
  // Both the system right and the form-design right are passed to requireRights, the same set that
  // export and import check.
  if (Status s = requireRights(ctx, *session, {kRightSystem, kRightFormDesign}); !s) return reportFailure(ctx, s);
  auto forms = forms::listForms(*session->parameterDb);
  if (!forms) return reportFailure(ctx, forms.status());
  for (const forms::FormTop& form : forms.value()) {
    // Layouts are looked up by each form's ulas key. If any lookup fails, listing stops there, and
    // the lines already written stay on stdout.
    auto layouts = forms::listLayouts(*session->parameterDb, form.ulas);
    if (!layouts) return reportFailure(ctx, layouts.status());
    ctx.out << form.formAdi << "\t" << form.cins << "\t" << layouts->size() << " ayar\n";
  }
  // The exit code is 1 if writing to the output stream failed at any point.
  return ctx.out ? 0 : 1;
}

// export and import share their arguments: --company, --form and one file.
int runTransfer(Context& ctx, bool exporting) {
  // One usage text serves both directions, with only the verb changed.
  const std::string usage = std::string("form ") + (exporting ? "export" : "import") +
                            " --company FİRMA --form FORM_ADI DOSYA.json";
  auto args = parseArgs(ctx.args, {"company", "form"});
  if (!args) return reportFailure(ctx, args.status());
  // Exactly one positional word is required: the JSON file path.
  if (args->words.size() != 1 || !args->has("company") || !args->has("form")) return reportUsage(ctx, usage);
  auto session = openCompanySession(ctx, args->option("company"), /*needLogin=*/false);
  if (!session) return reportFailure(ctx, session.status());
  if (Status s = requireRights(ctx, *session, {kRightSystem, kRightFormDesign}); !s) return reportFailure(ctx, s);
  if (!exporting) {
    // Import also needs the form-change right. It is checked before the file is read, so a user
    // without the right changes nothing.
    if (Status s = requireRights(ctx, *session, {kRightFormChange}); !s) return reportFailure(ctx, s);
  }
  const std::string& name = args->option("form");
  const std::string& file = args->words[0];
  if (exporting) {
    if (Status s = forms::exportForm(*session->parameterDb, name, file); !s) return reportFailure(ctx, s);
    ctx.out << "\"" << name << "\" formu yazıldı: " << file << "\n";
  } else {
    // The form is saved under the name given by --form. The returned id is used only to tell
    // success from failure.
    auto id = forms::importForm(*session->parameterDb, name, file);
    if (!id) return reportFailure(ctx, id.status());
    ctx.out << "\"" << name << "\" formu kaydedildi.\n";
  }
  return ctx.out ? 0 : 1;
}

const Registrar listCommand{{{"form", "list"},
                             "form list --company FİRMA",
                             "Firmanın tanımlı formlarını adı, türü ve ayar sayısıyla listeler.",
                             runList}};
// The two lambdas bind the direction, so export and import share runTransfer.
const Registrar exportCommand{{{"form", "export"},
                               "form export --company FİRMA --form FORM_ADI DOSYA.json",
                               "Bir formu ayarları, alanları ve yardımcı formülleriyle JSON dosyasına yazar.",
                               [](Context& ctx) { return runTransfer(ctx, true); }}};
const Registrar importCommand{{{"form", "import"},
                               "form import --company FİRMA --form FORM_ADI DOSYA.json",
                               "JSON dosyasındaki formu verilen adla yeni form olarak kaydeder.",
                               [](Context& ctx) { return runTransfer(ctx, false); }}};

}  // namespace
}  // namespace orv::cli
