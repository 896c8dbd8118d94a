// orvdemirbas: the desktop program. Options: --root DIR (the root data folder), --demo (a
// demo root in the user's data folder); the first plain argument is the command-line login
// "Q_7_KP_482@user@password@company@"; an empty password field takes the password from
// ORVDEMIRBAS_PASSWORD or leaves it to the login form.
#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>
#include <cstdlib>

#include "app/activation.h"
#include "app/demo_root.h"
#include "app/screen_settings.h"
#include "app/screens/message_prompter.h"
#include "app/screens/untMain.h"
#include "companies/companies.h"
#include "common/platform.h"
#include "app/shell_texts.h"
#include "data/aliases.h"
#include "users/login.h"
#include "users/screens/untLogin.h"
#include "users/screens/untYoneticiTanimla.h"
#include "users/user_admin.h"

namespace {

struct Arguments {
  std::string root;
  bool demo = false;
  std::string commandLine;
};

Arguments parseArguments(const QStringList& args) {
  Arguments a;
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--root" && i + 1 < args.size()) a.root = args[++i].toStdString();
    else if (args[i] == "--demo") a.demo = true;
    else if (!args[i].startsWith("--") && a.commandLine.empty()) a.commandLine = args[i].toStdString();
  }
  return a;
}

// The session on the root of this start: the demo root (built when missing), a root named
// with --root (never created: it may be a share that is not mounted) or the alias store's root
// (the default root is created on first start). Each runs the start-up schema upgrade.
orv::Result<orv::Session> openStartRoot(const Arguments& a, orv::Prompter& prompter) {
  const std::string home = orv::installRoot();
  std::string named = a.root;
  if (a.demo) {
    named = orv::app::demoRootFolder(home);
    if (orv::Status s = orv::app::ensureDemoRoot(named, home); !s) return s;
    // The demo keeps its own alias store: its accounting alias never repoints the user's own.
    return orv::openNamedRootAtStartup(named, orv::app::demoAliasFile(home), prompter);
  }
  if (named.empty()) return orv::openAtStartup(orv::defaultAliasFile(), prompter, home);
  return orv::openNamedRootAtStartup(named, orv::rootAliasFile(orv::configFolder(), named),
                                     prompter);
}

std::string findManual() {
  const QString dir = QCoreApplication::applicationDirPath();
  for (const QString& p : {dir + "/docs/user-manual.md", dir + "/../docs/user-manual.md",
                           dir + "/../share/orvdemirbas/user-manual.md"})
    if (QFileInfo(p).isFile()) return QFileInfo(p).canonicalFilePath().toStdString();
  return {};
}

// Login with the command-line text when it carries the marker, else with the form.
bool logIn(orv::Session& session, const std::optional<orv::users::CommandLineLogin>& cmd) {
  TfrmLogin form(*session.rootDb);
  const bool quiet =
      cmd && form.tryCommandLine(cmd->user, orv::users::commandLinePassword(
                                                *cmd, std::getenv(orv::users::kPasswordVariable)));
  if (!quiet && form.exec() != QDialog::Accepted) return false;
  if (!form.user()) return false;
  session.user = *form.user();
  auto rights = orv::users::loadRights(*session.rootDb, session.user.id);
  if (rights) session.rights = *rights;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  orv::restrictNewFilesToGroup();
  QApplication app(argc, argv);
  QApplication::setApplicationName("OrvDemirbas");
  // No display name: the platform would append it to every caption, and the main window
  // shows its caption exactly as "Orvan Sabit Kıymetler Programı  (company - year)".
  QApplication::setApplicationVersion(orv::app::kProductVersion);
  const Arguments args = parseArguments(app.arguments());
  MessagePrompter prompter(nullptr);

  auto opened = openStartRoot(args, prompter);
  if (!opened) {
    prompter.message(orv::MessageKind::Error, opened.message());
    return 1;
  }
  orv::Session session = std::move(opened).value();
  orv::companies::checkCompanyFolders(*session.rootDb, session.rootFolder, prompter);
  if (auto none = orv::users::hasNoUsers(*session.rootDb); none && *none) {
    TfrmYoneticiTanimla admin(*session.rootDb);
    if (admin.exec() != QDialog::Accepted) return 0;
  }
  const auto cmd = orv::users::parseCommandLineLogin(args.commandLine);
  if (!logIn(session, cmd)) return 0;

  TfrmMain::Options options;
  options.commandLineCompany = cmd ? cmd->company : "";
  options.configFolder = orv::configFolder();
  options.programFolder = QCoreApplication::applicationDirPath().toStdString();
  options.companyAlias = orv::lastActiveCompanyFolder(session);
  options.manualFile = findManual();
  TfrmMain window(session, options);
  if (!window.registerWorkstation()) return 0;
  window.show();
  QSettings placement(QString::fromStdString(orv::app::settingsFile(
                          options.configFolder, orv::app::kPlacementFile1)),
                      QSettings::IniFormat);
  const int delay = placement.value("MAIN/NormalMenu", false).toBool() ? 0 : 1000;
  QTimer::singleShot(delay, &window, [&window] {
    if (!window.finishStartUp()) window.close();
  });
  return app.exec();
}
