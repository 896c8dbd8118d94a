// "user add | passwd | grant | revoke | list": the administration of users and their rights.
// No login is needed; access to the root data folder is the boundary.
#include <iostream>
#include <istream>
#include <memory>
#include <sstream>
#include <string>

#include "common/text_helpers.h"
#include "data/database.h"
#include "programs/cli/command.h"
#include "users/user_admin.h"

namespace orv::cli {
namespace {

// The root database, or nullptr after telling why on stderr.
std::unique_ptr<db::Database> openRoot(Context& ctx) {
  // Each failure path in this function prints its own line on stderr and returns nullptr, so
  // callers only need to return 1. An empty root is reported before any open is tried.
  if (ctx.root.empty()) {
    ctx.err << "Kök veri klasörü belirtilmedi (--root).\n";
    return nullptr;
  }
  auto opened = db::Database::open(ctx.root, db::Database::Mode::MustExist);
  if (!opened) {
    ctx.err << textLines(opened.message()) << "\n";
    return nullptr;
  }
  // A folder that opens but lacks either the users table or the Yetkiler table is refused, with
  // the root path in the message. The commands below work on exactly these two tables.
  if (!opened.value()->hasTable("users") || !opened.value()->hasTable("Yetkiler")) {
    ctx.err << "Kök veri klasöründe kullanıcı tabloları yok: " << ctx.root << "\n";
    return nullptr;
  }
  return std::move(opened).value();
}

// The password is the first line of standard input (a CR before the line end is dropped).
bool readPassword(Context& ctx, std::string& password) {
  // Only one line is read, so a password cannot contain a newline. Empty input fails here, but an
  // empty first line gives an empty password, which is passed on to the users functions.
  if (!std::getline(ctx.in, password)) {
    ctx.err << "Şifre okunamadı: şifre standart girdinin ilk satırında verilmelidir.\n";
    return false;
  }
  // Drops the carriage return of a CRLF line end: "secret\r\n" gives "secret".
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return true;
}

// The common end of the commands: exit code 1 with the status message on stderr, or 0 with the
// done line on stdout.
int report(Context& ctx, const Status& status, const std::string& done) {
  if (!status) {
    ctx.err << textLines(status.message()) << "\n";
    return 1;
  }
  ctx.out << done << "\n";
  return 0;
}

// Exit code 2 marks a wrong command line, as distinct from 1 for a command that failed.
int usageError(Context& ctx, const std::string& usage) {
  ctx.err << "Kullanım: orvdemirbas-cli " << usage << "\n";
  return 2;
}

int runAdd(Context& ctx) {
  const std::string usage = "user add NAME --full-name TEXT";
  // The option is matched by position, not parsed. For example, {"ali", "--full-name", "Ali Veli"}
  // is accepted, but the same words in another order are not.
  if (ctx.args.size() != 3 || ctx.args[1] != "--full-name") return usageError(ctx, usage);
  auto root = openRoot(ctx);
  if (!root) return 1;
  // The password field starts empty and is filled from stdin. The root is opened first, so a bad
  // root fails without consuming any input.
  users::NewUser user{ctx.args[0], ctx.args[2], {}};
  if (!readPassword(ctx, user.password)) return 1;
  const auto id = users::addUser(*root, user);
  return report(ctx, id.status(), "Kullanıcı eklendi: " + user.userName);
}

int runPasswd(Context& ctx) {
  if (ctx.args.size() != 1) return usageError(ctx, "user passwd NAME");
  auto root = openRoot(ctx);
  if (!root) return 1;
  std::string password;
  if (!readPassword(ctx, password)) return 1;
  return report(ctx, users::setPassword(*root, ctx.args[0], password),
                "Şifre değiştirildi: " + ctx.args[0]);
}

// Grant and revoke share this function. The codes are parsed before the root is opened, so a bad
// code fails without opening the data folder.
int runRights(Context& ctx, bool grant) {
  const std::string usage = grant ? "user grant NAME CODE...|all" : "user revoke NAME CODE...";
  if (ctx.args.size() < 2) return usageError(ctx, usage);
  // Every argument after NAME is a code word: "user grant ali 10 20" gives {"10", "20"}.
  const std::vector<std::string> words(ctx.args.begin() + 1, ctx.args.end());
  const auto codes = users::parseRightCodes(words);
  if (!codes) {
    ctx.err << textLines(codes.message()) << "\n";
    return 1;
  }
  auto root = openRoot(ctx);
  if (!root) return 1;
  const auto& name = ctx.args[0];
  return grant ? report(ctx, users::grantRights(*root, name, codes.value()), "Yetkiler verildi: " + name)
               : report(ctx, users::revokeRights(*root, name, codes.value()), "Yetkiler alındı: " + name);
}

int runList(Context& ctx) {
  if (!ctx.args.empty()) return usageError(ctx, "user list");
  auto root = openRoot(ctx);
  if (!root) return 1;
  const auto users = users::listUsers(*root);
  if (!users) {
    ctx.err << textLines(users.message()) << "\n";
    return 1;
  }
  for (const auto& user : users.value()) {
    std::ostringstream codes;
    // Joins the codes with commas and no trailing comma: rights {3, 7} give "3,7", and a user with
    // no rights gets an empty third column.
    for (size_t i = 0; i < user.rights.size(); ++i) codes << (i ? "," : "") << user.rights[i];
    ctx.out << user.userName << "\t" << user.fullName << "\t" << codes.str() << "\n";
  }
  return 0;
}

// These namespace-scope Registrar objects are constructed during static initialisation, before
// main runs, each with its words, usage, help text and run function.
const Registrar addCommand({{"user", "add"}, "user add NAME --full-name TEXT",
                            "Kullanıcı ekler; şifre standart girdinin ilk satırından okunur.", runAdd});
const Registrar passwdCommand({{"user", "passwd"}, "user passwd NAME",
                               "Kullanıcının şifresini değiştirir; şifre standart girdinin ilk "
                               "satırından okunur.",
                               runPasswd});
// The lambdas bind the grant flag, so that one function serves both registered commands.
const Registrar grantCommand({{"user", "grant"}, "user grant NAME CODE...|all",
                              "Kullanıcıya yetki kodlarını (ya da hepsini: all) verir.",
                              [](Context& ctx) { return runRights(ctx, true); }});
const Registrar revokeCommand({{"user", "revoke"}, "user revoke NAME CODE...",
                               "Kullanıcıdan yetki kodlarını alır.",
                               [](Context& ctx) { return runRights(ctx, false); }});
const Registrar listCommand({{"user", "list"}, "user list",
                             "Kullanıcıları listeler: ad, tam ad ve verilmiş yetki kodları "
                             "(sekmeyle ayrılmış).",
                             runList});

}  // namespace
}  // namespace orv::cli
