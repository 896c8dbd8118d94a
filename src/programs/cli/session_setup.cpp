// Sessions and login for the commands of orvdemirbas-cli.
#include "programs/cli/session_setup.h"

#include <algorithm>
#include <cstdlib>
#include <istream>

#include "app/activation.h"
#include "companies/companies.h"
#include "common/text_helpers.h"
#include "users/login.h"

namespace orv::cli {

// Information messages go to the output stream; every other kind goes to the error stream.
void CliPrompter::message(MessageKind kind, const std::string& text) {
  (kind == MessageKind::Information ? out_ : err_) << textLines(text) << "\n";
}

// Never waits for input: the question and the fixed answer_ are logged to the error stream, and
// answer_ is returned whatever the default argument says.
Answer CliPrompter::confirm(MessageKind, const std::string& text, bool) {
  err_ << textLines(text) << " -> " << (answer_ == Answer::Yes ? "Evet" : answer_ == Answer::No ? "Hayır" : "Vazgeç")
       << "\n";
  return answer_;
}

Result<std::string> readLoginPassword(const Context& ctx) {
  // The environment variable takes precedence over stdin; a variable that is set but empty is used
  // as an empty password.
  if (const char* env = std::getenv("ORVDEMIRBAS_PASSWORD")) return std::string(env);
  std::string line;
  if (!std::getline(ctx.in, line))
    return Result<std::string>::error(
        "Şifre okunamadı: ORVDEMIRBAS_PASSWORD ortam değişkeninde ya da standart girdinin ilk "
        "satırında verilmelidir.");
  // One trailing carriage return is removed, so a password line from a CRLF file matches.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

Result<Session> openRootSession(const Context& ctx, bool needLogin) {
  if (ctx.root.empty()) return Result<Session>::error("Kök veri klasörü belirtilmedi (--root).");
  auto session = openRoot(ctx.root, /*aliasFile=*/"");
  if (!session) return session;
  CliPrompter prompter(ctx.out, ctx.err);
  // Interrupted renames are finished on every root open, before any login, even for commands
  // without one.
  companies::finishInterruptedRenames(*session->rootDb, ctx.root, prompter);
  // Login is skipped only when it is not needed and no --user was given. A given --user always
  // triggers the login, and a needed login without --user is an error.
  if (!needLogin && ctx.user.empty()) return session;
  if (ctx.user.empty()) return Result<Session>::error("Bu komut için kullanıcı girişi gerekli (--user AD).");
  auto password = readLoginPassword(ctx);
  if (!password) return password.status();
  Session& s = session.value();
  if (Status st = users::loginToSession(s, *s.rootDb, ctx.user, password.value()); !st) return st;
  return session;
}

Result<Session> openCompanySession(const Context& ctx, const std::string& company, bool needLogin) {
  auto session = openRootSession(ctx, needLogin);
  if (!session) return session;
  CliPrompter prompter(ctx.out, ctx.err);
  if (Status st = activateAndHoldCompany(session.value(), company, prompter); !st) return st;
  return session;
}

Status requireRights(const Context& ctx, const Session& session, std::initializer_list<int> codes) {
  // With no --user every rights check passes; these runs are the administration mode described in
  // accessNote.
  if (ctx.user.empty()) return Status::ok();
  // Every listed code is required; the first one missing returns kNoRightText.
  for (int code : codes)
    if (!session.hasRight(code)) return Status::error(users::kNoRightText);
  return Status::ok();
}

int reportFailure(const Context& ctx, const Status& status) {
  ctx.err << textLines(status.message()) << "\n";
  return 1;
}

int reportUsage(const Context& ctx, const std::string& usage) {
  ctx.err << "Kullanım: orvdemirbas-cli " << usage << "\n";
  return 2;
}

// A repeated option returns its first value; the others stay in options for code that loops over
// them.
std::string ParsedArgs::option(const std::string& name) const {
  for (const auto& [n, v] : options)
    if (n == name) return v;
  return {};
}

bool ParsedArgs::has(const std::string& name) const {
  return std::any_of(options.begin(), options.end(), [&](const auto& o) { return o.first == name; });
}

Result<ParsedArgs> parseArgs(const std::vector<std::string>& args, const std::vector<std::string>& names) {
  ParsedArgs parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only "--NAME" with a listed NAME is an option. "--NAME=value" and unknown flags stay in
    // words. The next argument is taken as the value whatever it is, so "--company --dry-run"
    // makes "--dry-run" the company.
    const bool known = a.rfind("--", 0) == 0 &&
                       std::find(names.begin(), names.end(), a.substr(2)) != names.end();
    if (!known) {
      parsed.words.push_back(a);
      continue;
    }
    // An option given as the last argument has no value and fails the whole parse.
    if (i + 1 >= args.size()) return Result<ParsedArgs>::error(a + " seçeneğinin değeri eksik.");
    parsed.options.emplace_back(a.substr(2), args[++i]);
  }
  return parsed;
}

bool takeFlag(std::vector<std::string>& words, const std::string& flag) {
  const auto it = std::find(words.begin(), words.end(), flag);
  if (it == words.end()) return false;
  // Only the first occurrence is removed; a repeated flag leaves a word behind, which fails the
  // callers' word-count checks.
  words.erase(it);
  return true;
}

}  // namespace orv::cli
