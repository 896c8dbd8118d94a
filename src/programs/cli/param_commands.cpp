// "param get", "param set", "printer list" and "printer set": a parameter or the printer
// definitions of the shared parameter folder, or with --company of that company's parameter
// folder.
#include <algorithm>

#include "app/activation.h"
#include "data/aliases.h"
#include "data/data_root.h"
#include "common/turkish.h"
#include "data/parameters.h"
#include "definitions/printer_definitions.h"
#include "programs/cli/command.h"
#include "programs/cli/session_setup.h"
#include "users/rights.h"

namespace orv::cli {
namespace {

using users::kRightChangeParameters;
using users::kRightParameters;

// The parameter screen's rights: 2010 to open it, 2013 too for the printer and label
// definitions (TITLE's row in their groups).
Status checkParameterRights(const Context& ctx, const Session& session, db::Database& params,
                            const std::string& title) {
  // The base right is checked before the row lookup, so a user without it is refused before the
  // parameter table is read. When no --user was given, requireRights lets every check pass.
  if (Status s = requireRights(ctx, session, {kRightParameters}); !s) return s;
  try {
    // Only a title that isDefinitionRow reports as a definition row needs the second right. A
    // database error during this lookup is turned into a failed Status, so callers report it
    // through reportFailure instead of seeing an exception.
    if (!db::isDefinitionRow(params, title)) return Status::ok();
  } catch (const db::DbError& e) {
    return Status::error(std::string("Parametre okunamadı: ") + e.what());
  }
  return requireRights(ctx, session, {kRightChangeParameters});
}

// The parameter database chosen by --company (the shared one without it) and the session
// whose rights the commands check.
struct ParameterStore {
  // The session is opened with needLogin false, so its rights only matter when --user was given.
  Session session;
  // Owned by the store; parameterDatabase moves it out and drops the session.
  std::unique_ptr<db::Database> db;
};

Result<ParameterStore> openParameterStore(const Context& ctx, const std::string& company) {
  using R = Result<ParameterStore>;
  // Without --user, no login happens and later rights checks all pass. With --user, the password
  // is read and the login must succeed.
  auto session = openRootSession(ctx, /*needLogin=*/false);
  if (!session) return session.status();
  // The shared folder is the default. It is replaced only when the company text is non-empty, so
  // "--company" given an empty value behaves like no option at all.
  std::string folder = db::sharedParameterFolder(ctx.root);
  if (!company.empty()) {
    auto folders = companyFolders(*session->rootDb, ctx.root, company);
    if (!folders) return folders.status();
    folder = folders->parameters;
  }
  // MustExist makes the open fail on a folder without a database instead of creating one.
  auto db = db::Database::open(folder, db::Database::Mode::MustExist);
  if (!db) return db.status();
  // A database without the "paramalt" table is refused, and the folder is named in the message.
  if (!db.value()->hasTable("paramalt")) return R::error("Parametre tabloları bulunamadı: " + folder);
  // The session and the database are both moved out of their Results, so the store owns them.
  return ParameterStore{std::move(session).value(), std::move(db).value()};
}

// The same with the rights of TITLE's row checked.
Result<std::unique_ptr<db::Database>> parameterDatabase(const Context& ctx, const std::string& company,
                                                        const std::string& title) {
  // The session is used only for the rights check below and is discarded afterwards; callers get
  // just the database.
  auto store = openParameterStore(ctx, company);
  if (!store) return store.status();
  if (Status s = checkParameterRights(ctx, store->session, *store->db, title); !s) return s;
  return std::move(store.value().db);
}

int runGet(Context& ctx) {
  const std::string usage = "param get BAŞLIK [--company FİRMA]";
  auto args = parseArgs(ctx.args, {"company"});
  if (!args) return reportFailure(ctx, args.status());
  if (args->words.size() != 1) return reportUsage(ctx, usage);
  const std::string& title = args->words[0];
  // Rights are checked for this title before anything is read, so a definition row needs the
  // change right even just to be printed.
  auto db = parameterDatabase(ctx, args->option("company"), title);
  if (!db) return reportFailure(ctx, db.status());
  // A stored row wins. Otherwise the system parameter's default is printed, and only a title known
  // to neither fails.
  if (db::parameterExists(*db.value(), title)) {
    ctx.out << db::readParameter(*db.value(), title, "") << "\n";
    return 0;
  }
  // System parameters are looked up under installRoot(), not under the data root given by --root.
  if (auto def = db::findSystemParameter(title, installRoot())) {
    ctx.out << def->defaultValue << "\n";
    return 0;
  }
  return reportFailure(ctx, Status::error("Parametre bulunamadı: " + title));
}

int runSet(Context& ctx) {
  const std::string usage = "param set BAŞLIK DEĞER [--company FİRMA]";
  auto args = parseArgs(ctx.args, {"company"});
  if (!args) return reportFailure(ctx, args.status());
  // Exactly the title and one value are taken; a value with spaces must reach the program as one
  // argument.
  if (args->words.size() != 2) return reportUsage(ctx, usage);
  auto db = parameterDatabase(ctx, args->option("company"), args->words[0]);
  if (!db) return reportFailure(ctx, db.status());
  try {
    // storeParameter can fail both by returning a failed Status and by throwing DbError; both
    // paths end in exit code 1.
    if (Status s = db::storeParameter(*db.value(), args->words[0], args->words[1]); !s)
      return reportFailure(ctx, s);
  } catch (const db::DbError& e) {
    return reportFailure(ctx, Status::error(std::string("Parametre yazılamadı: ") + e.what()));
  }
  ctx.out << "Parametre kaydedildi: " << args->words[0] << "\n";
  return 0;
}

using definitions::YaziciTanimi;

// "0;" stands for all users; otherwise each name is followed by ";". For example, users {"A","B"}
// give "A;B;", and an empty list without allUsers gives "".
std::string usersOf(const YaziciTanimi& p) {
  if (p.allUsers) return "0;";
  std::string text;
  for (const auto& u : p.users) text += u + ";";
  return text;
}

int runPrinterList(Context& ctx) {
  const std::string usage = "printer list [--company FİRMA]";
  auto args = parseArgs(ctx.args, {"company"});
  if (!args) return reportFailure(ctx, args.status());
  if (!args->words.empty()) return reportUsage(ctx, usage);
  auto store = openParameterStore(ctx, args->option("company"));
  if (!store) return reportFailure(ctx, store.status());
  // Listing needs only the base parameter right, while printer set requires the change right as
  // well.
  if (Status s = requireRights(ctx, store->session, {kRightParameters}); !s)
    return reportFailure(ctx, s);
  try {
    // Each definition becomes one tab-separated line: code, AKTİF or "-", title, printer name,
    // users. A DbError stops the output, and lines already written stay on stdout.
    for (const auto& p : definitions::listPrinters(*store->db))
      ctx.out << p.code << "\t" << (p.current ? "AKTİF" : "-") << "\t" << p.title << "\t"
              << p.printerName << "\t" << usersOf(p) << "\n";
  } catch (const db::DbError& e) {
    return reportFailure(ctx, Status::error(std::string("Yazıcı tanımları okunamadı: ") + e.what()));
  }
  return 0;
}

// "--item BAŞLIK=DEĞER": the box of that caption (the ":" may be left out).
Status setItem(YaziciTanimi& p, const std::string& assignment) {
  // Only the first "=" splits, so the value may contain "=": "X=a=b" gives caption "X:" and value
  // "a=b".
  const size_t eq = assignment.find('=');
  if (eq != std::string::npos) {
    std::string caption = assignment.substr(0, eq);
    // A missing ":" is appended, so "X=1" and "X:=1" select the same box. An empty caption is left
    // unchanged.
    if (!caption.empty() && caption.back() != ':') caption += ':';
    const auto& captions = definitions::printerItemCaptions();
    const auto it = std::find(captions.begin(), captions.end(), caption);
    if (it != captions.end()) {
      // The box index is the caption's position in printerItemCaptions, so items is addressed in
      // the order of that list.
      p.items[static_cast<size_t>(it - captions.begin())] = assignment.substr(eq + 1);
      return Status::ok();
    }
  }
  // Reached both when there is no "=" and when the caption is not in the list.
  return Status::error("Yazıcı tanımında böyle bir kutu yok: " + assignment);
}

// Applies the options of "printer set" to the definition.
Status applyPrinterOptions(YaziciTanimi& p, const ParsedArgs& args, bool current) {
  // --current can only set the flag; nothing here clears it.
  if (current) p.current = true;
  if (args.has("printer")) p.printerName = args.option("printer");
  if (args.has("users")) {
    const std::string users = args.option("users");
    // "0" or "0;" means all users and empties the list. Any other value is split on commas, each
    // name trimmed and blanks dropped, so " a, ,b" gives {"a","b"}.
    p.allUsers = users == "0" || users == "0;";
    p.users.clear();
    if (!p.allUsers)
      for (const std::string& u : split(users, ','))
        if (!trim(u).empty()) p.users.push_back(trim(u));
  }
  // Every --item is applied in command-line order, so a repeated caption keeps its last value. The
  // first bad caption aborts, and since p is a copy nothing gets saved.
  for (const auto& [name, value] : args.options)
    if (name == "item")
      if (Status s = setItem(p, value); !s) return s;
  return Status::ok();
}

int runPrinterSet(Context& ctx) {
  const std::string usage =
      "printer set [--company FİRMA] KOD [--current] [--printer YAZICI] [--users AD1,AD2|0] "
      "[--item BAŞLIK=DEĞER]...";
  auto args = parseArgs(ctx.args, {"company", "printer", "users", "item"});
  if (!args) return reportFailure(ctx, args.status());
  // parseArgs does not know --current, so it lands in words and must be removed before the word
  // count is checked.
  const bool current = takeFlag(args.value().words, "--current");
  if (args->words.size() != 1) return reportUsage(ctx, usage);
  auto store = openParameterStore(ctx, args->option("company"));
  if (!store) return reportFailure(ctx, store.status());
  // Both rights are required even when the given options would change nothing.
  if (Status s = requireRights(ctx, store->session, {kRightParameters, kRightChangeParameters}); !s)
    return reportFailure(ctx, s);
  try {
    const auto list = definitions::listPrinters(*store->db);
    const auto found = definitions::findPrinterByCode(list, args->words[0]);
    if (found == list.end()) return reportFailure(ctx, Status::error("Yazıcı tanımı bulunamadı: " + args->words[0]));
    // The definition found is copied, and only the edited copy reaches savePrinter.
    YaziciTanimi p = *found;
    if (Status s = applyPrinterOptions(p, *args, current); !s) return reportFailure(ctx, s);
    if (Status s = definitions::savePrinter(*store->db, p); !s) return reportFailure(ctx, s);
  } catch (const db::DbError& e) {
    // Read and save errors share this message.
    return reportFailure(ctx, Status::error(std::string("Yazıcı tanımları okunamadı: ") + e.what()));
  }
  ctx.out << "Yazıcı tanımı kaydedildi: " << args->words[0] << "\n";
  return 0;
}

// Registrar objects at namespace scope register the commands with the registry during static
// initialisation.
const Registrar get{{{"param", "get"},
                     "param get BAŞLIK [--company FİRMA]",
                     "Parametrenin değerini yazar (kayıt yoksa varsayılan değerini).",
                     runGet}};
const Registrar set{{{"param", "set"},
                     "param set BAŞLIK DEĞER [--company FİRMA]",
                     "Parametrenin değerini kaydeder (kayıt yoksa ekler).",
                     runSet}};

const Registrar printerList{{{"printer", "list"},
                             "printer list [--company FİRMA]",
                             "Yazıcı tanımlarını yazar: kod, AKTİF ya da -, ad, yazıcı, kullananlar.",
                             runPrinterList}};
const Registrar printerSet{{{"printer", "set"},
                            "printer set [--company FİRMA] KOD [--current] [--printer YAZICI] "
                            "[--users AD1,AD2|0] [--item BAŞLIK=DEĞER]...",
                            "Yazıcı tanımını değiştirir: geçerli yazıcı yapar, yazıcı adını, "
                            "kullananları ya da kontrol kodlarını kaydeder.",
                            runPrinterSet}};

}  // namespace
}  // namespace orv::cli
