// What command files share: the prompter of the command line, the login of --user and the
// sessions on the root or on an activated company.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>

#include "common/prompter.h"
#include "data/session.h"
#include "common/result.h"
#include "programs/cli/command.h"

namespace orv::cli {

// Information goes to stdout, warnings and errors to stderr; a question is printed to stderr
// and answered with the fixed answer (No unless a command decides otherwise).
class CliPrompter : public Prompter {
 public:
  CliPrompter(std::ostream& out, std::ostream& err, Answer answer = Answer::No)
      : out_(out), err_(err), answer_(answer) {}
  void message(MessageKind kind, const std::string& text) override;
  Answer confirm(MessageKind kind, const std::string& text, bool withCancel) override;

 private:
  std::ostream& out_;
  std::ostream& err_;
  Answer answer_;
};

// The password of --user: ORVDEMIRBAS_PASSWORD, else the first line of standard input.
Result<std::string> readLoginPassword(const Context& ctx);

// A session on the root data folder. With needLogin, or whenever --user was given, the user
// logs in (user and rights in the session). The command line repoints no aliases. Renames
// that an ended process left half done are finished first (told on stderr).
Result<Session> openRootSession(const Context& ctx, bool needLogin);
// The same, with the company activated; the session holds the company's active marker, so
// the company is neither renamed nor deleted while the command runs.
Result<Session> openCompanySession(const Context& ctx, const std::string& company, bool needLogin);

// With --user the command checks the rights the screen checks for the same work (all of
// CODES); without --user it is an administration command and checks none.
Status requireRights(const Context& ctx, const Session& session, std::initializer_list<int> codes);

// Prints the failure on stderr and gives the exit code 1.
int reportFailure(const Context& ctx, const Status& status);
// Prints "Kullanım: orvdemirbas-cli <usage>" on stderr and gives the exit code 2.
int reportUsage(const Context& ctx, const std::string& usage);

// Splits the arguments into plain words and "--name VALUE" options (names without dashes).
// An option without its value is an error.
struct ParsedArgs {
  std::vector<std::string> words;
  std::vector<std::pair<std::string, std::string>> options;
  std::string option(const std::string& name) const;  // "" when absent
  bool has(const std::string& name) const;
};
Result<ParsedArgs> parseArgs(const std::vector<std::string>& args,
                             const std::vector<std::string>& optionNames);
// Removes a flag without a value ("--dry-run") from the words; true when it was there.
bool takeFlag(std::vector<std::string>& words, const std::string& flag);

}  // namespace orv::cli
