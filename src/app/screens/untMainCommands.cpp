// TfrmMain: start-up after the login, company choice and activation, the commands, close.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QSpinBox>
#include <QUrl>

#include "accounting/screens/UntMuhasebeEntegre.h"
#include "app/activation.h"
#include "app/data_check.h"
#include "app/menu_items.h"
#include "app/screen_settings.h"
#include "app/screens/message_prompter.h"
#include "app/screens/sidebar.h"
#include "app/screens/untBarOptions.h"
#include "app/screens/untMain.h"
#include "app/screens/untScreenHelp.h"
#include "app/screens/untTakvim.h"
#include "app/shell_texts.h"
#include "companies/companies.h"
#include "assets/screens/asset_views.h"
#include "calculator/screens/untCalculator.h"
#include "companies/screens/untFirma.h"
#include "companies/screens/untFirmaSec.h"
#include "count/screens/untSayim.h"
#include "data/parameters.h"
#include "definitions/screens/UntKodTanimla.h"
#include "definitions/screens/untDoviz.h"
#include "definitions/screens/untParametre.h"
#include "definitions/screens/untYenDeger.h"
#include "depreciation/currency_conversion.h"
#include "depreciation/screens/UntServis.h"
#include "depreciation/screens/UntTarihOnaylama.h"
#include "depreciation/screens/UntTopluAmortisman.h"
#include "forms/screens/untFormListesi.h"
#include "reports/screens/untPrvDemirbasListesi.h"
#include "reports/screens/untPrvEnvanter.h"
#include "reports/screens/untPrvSatis.h"
#include "reports/screens/untPrvTransferListesi.h"
#include "reports/screens/untPrvAmortismanListesi.h"
#include "users/rights.h"

namespace {

// Captions and paths from the core become QStrings through UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }

// Runs the check tool as a real process; exit codes are read back as signed bytes where the
// system reports them as 0..255.
orv::Result<int> runProcess(const std::string& program, const std::vector<std::string>& args) {
  // The function waits with no time limit. The error texts name the platform calls that fail at
  // each stage.
  QProcess p;
  QStringList list;
  for (const auto& a : args) list << q(a);
  p.start(q(program), list);
  if (!p.waitForStarted()) return orv::Result<int>::error("Error during CreateProcess");
  if (!p.waitForFinished(-1)) return orv::Result<int>::error("Error in WaitForSingleObject");
  if (p.exitStatus() != QProcess::NormalExit)
    return orv::Result<int>::error("Error in GetExitCodeProcess");
  int code = p.exitCode();
#ifndef _WIN32
  // Outside Windows, an exit code is reported as 0..255. For example, 255 becomes -1, matching a
  // signed byte.
  if (code > 127) code -= 256;
#endif
  return code;
}

// Starts the conversion program without waiting; a missing program is an error.
orv::Status startDetached(const std::string& program, const std::vector<std::string>& args) {
  // Existence is checked first, so a missing program gets its own message rather than the generic
  // start failure.
  if (!QFileInfo::exists(q(program)))
    return orv::Status::error("YTL çevrim programı bulunamadı: " + program);
  QStringList list;
  for (const auto& a : args) list << q(a);
  if (!QProcess::startDetached(q(program), list))
    return orv::Status::error("YTL çevrim programı başlatılamadı: " + program);
  return orv::Status::ok();
}

}  // namespace

TfrmMain::~TfrmMain() = default;

void TfrmMain::connectCommands() {
  // Each command's triggered signal is connected with the window as context. The slots run on the
  // GUI thread and end with the window.
  auto on = [this](const char* name, auto slot) {
    connect(actions_[name], &QAction::triggered, this, slot);
  };
  on("dxKapat", [this] { close(); });
  on("btfirmasecimi", [this] { changeCompany(); });
  on("dxFirmaKarti", [this] { openCompanyCards(); });
  on("dxAmortismanYil", [this] { year_->setFocus(); year_->selectAll(); });
  on("dxhizmet02", [this] { Tfrmtakvim(this).exec(); });
  on("dxDoviz", [this] { TfrmDoviz(session_, this).exec(); });
  on("dxYeniTablo", [this] { TfrmYenDeger(session_, this).exec(); });
  // These names are marked as built here, before the constructor's applyRights call, so their
  // commands can be enabled.
  built_.insert({"meParametreler", "dxKodTanimi"});
  on("meParametreler", [this] {
    TfrmParametre(session_, this).exec();
    // Blocking signals keeps setValue from emitting valueChanged. The reloaded year is therefore
    // not written back through storeYear.
    const QSignalBlocker quiet(year_);  // the reload may have changed the active year
    year_->setValue(session_.values.depreciationYear);
  });
  on("dxKodTanimi", [this] { TFrmKodTanimla(session_, this).exec(); });
  built_.insert("dxSayim");
  on("dxSayim", [this] { TFrmSayim(session_, this).exec(); });
  built_.insert("dxTanimliForm");
  on("dxTanimliForm", [this] { TfrmFormListesi(session_, this).exec(); });
  on("dxKart", [this] {
    openAssetScreens(session_, this);
    const QSignalBlocker quiet(year_);  // the asset screens may have changed the active year
    year_->setValue(session_.values.depreciationYear);
  });
  on("dxAmortisman", [this] { TFrmTopluAmortisman(session_, this).exec(); });
  on("dxTarihOnay", [this] { TFrmTarihOnaylama(session_, this).exec(); });
  using orv::depreciation::ServisTuru;
  on("dxServis01", [this] { TFrmServis(session_, ServisTuru::SayimTarihleri, this).exec(); });
  on("dxServis02", [this] { TFrmServis(session_, ServisTuru::AmortismanOzetleri, this).exec(); });
  on("dxServis03", [this] { TFrmServis(session_, ServisTuru::BaglantiKontrolu, this).exec(); });
  on("mnYtlCevrim", [this] {
    MessagePrompter prompter(this);
    // The conversion gets startDetached as its launcher, so the program runs without the window
    // waiting for it.
    orv::depreciation::ytlCevrimBaslat(
        session_, prompter, orv::Date::today(),
        orv::depreciation::cevrimProgramYolu(options_.programFolder), startDetached);
  });
  built_.insert("dxhizmet01");
  on("dxhizmet01", [this] {
    TfrmCalculator::run(CalculatorContext::of(session_, options_.configFolder), 0, 0, this);
  });
  on("dxMuhasebelesme", [this] { TFrmMuhasebeEntegre(session_, this).exec(); });
  on("dxliste001", [this] { TfrmPrvDemirbasListesi(session_, this).exec(); });
  on("dxliste004", [this] { TfrmPrvEnvanter(session_, this).exec(); });
  on("dxliste005", [this] { TfrmPrvSatis(session_, this).exec(); });
  on("dxdemirtansferlist", [this] { TfrmPrvTransferListesi(session_, this).exec(); });
  on("dxliste002", [this] { TfrmPrvAmortismanListesi(session_, this).exec(); });
  on("dxliste003", [this] { TfrmPrvAmortisman1Listesi(session_, this).exec(); });
  on("dxliste006", [this] { TfrmPrvMaliyet(session_, this).exec(); });
  on("dxEkranAyar", [this] { resetScreenSettings(); });
  on("meDuzenle", [this] { openBarOptions(); });
  on("dxgoruntuluhelp", [this] { openVideoHelp(); });
  on("dxprghakkinda", [this] { showAbout(); });
  // All three help entries open the same manual file.
  for (const char* help : {"dxyardimkul", "dxicindekiler", "dxkonutarama"})
    on(help, [this] { openManual(); });
  // Only user edits reach storeYear. Programmatic updates elsewhere are wrapped in QSignalBlocker.
  connect(year_, &QSpinBox::valueChanged, this, &TfrmMain::storeYear);
  QSettings placement(q(orv::app::settingsFile(options_.configFolder, orv::app::kPlacementFile1)),
                      QSettings::IniFormat);
  // The check mark is restored from the placement file and defaults to unchecked.
  actions_["dxservis08"]->setChecked(placement.value("MAIN/NormalMenu", false).toBool());
}

// A failed login registration is reported, but work continues. registered_ stays false, so
// endProgram will not try to remove the login.
bool TfrmMain::registerWorkstation() {
  instance_ = std::make_unique<orv::app::LocalInstance>(
      orv::app::localInstanceFolder(session_.rootFolder));
  workstation_ = orv::app::Workstation::current();
  MessagePrompter prompter(this);
  auto kind = orv::app::registerLogin(*session_.rootDb, workstation_, session_.user,
                                      instance_->othersRunning());
  if (!kind) {
    prompter.message(orv::MessageKind::Error, kind.message());
    return true;  // bookkeeping is no reason to refuse work
  }
  registered_ = true;
  // Only a start after an abnormal end leads to the data check, which runs the check tool through
  // runProcess.
  if (*kind != orv::app::StartKind::AbnormalEnd) return true;
  prompter.message(orv::MessageKind::Warning, orv::app::kAbnormalEndText);
  const orv::app::DataCheckInput in{*session_.rootDb, workstation_,
                                    orv::app::checkToolPath(options_.programFolder),
                                    options_.companyAlias};
  if (orv::app::runDataCheck(in, runProcess, prompter) == orv::app::CheckEnd::EndProgram) {
    // When the check ends the program, the login row has already been removed. Clearing the flag
    // keeps endProgram from removing it again.
    registered_ = false;  // the row is already gone
    return false;
  }
  return true;
}

std::optional<std::string> TfrmMain::chooseCompany(bool fromCommandLine) {
  TfrmFirmaSec dlg(*session_.rootDb, session_.rootFolder,
                   session_.hasRight(orv::users::kRightCompanyCards),
                   [this](QWidget* parent) { openNewCompanyCard(parent); }, this);
  // The command-line company is tried once without showing the dialog. If chooseByName fails, the
  // dialog opens as usual.
  if (fromCommandLine && !options_.commandLineCompany.empty() &&
      dlg.chooseByName(options_.commandLineCompany))
    return dlg.chosen()->name;
  // Cancelling the dialog, or accepting with nothing chosen, gives no company.
  if (dlg.exec() != QDialog::Accepted || !dlg.chosen()) return std::nullopt;
  return dlg.chosen()->name;
}

bool TfrmMain::finishStartUp() {
  bool fromCommandLine = true;
  // A failed activation shows the choice dialog again. Only a cancel leaves the loop without a
  // company, and then the login is removed and the close question is turned off.
  for (;;) {
    const auto name = chooseCompany(fromCommandLine);
    fromCommandLine = false;
    options_.commandLineCompany.clear();  // consumed once
    if (!name) {
      endProgram();
      return false;
    }
    if (activate(*name)) break;
  }
  // Rights are evaluated here, after the first successful activation.
  for (const auto& item : orv::app::menuItems())
    allowed_[item.name] = orv::app::itemAllowed(item, session_.rights);
  rightsEvaluated_ = true;  // once: a company change does not re-evaluate them
  lbKullanici_->setText(q(orv::app::userLabel(session_.user)));
  applyRights();
  return true;
}

// The marker lock is released before activation. On failure it is taken again only if a company is
// still active, so the marker always follows the active company.
bool TfrmMain::activate(const std::string& name) {
  MessagePrompter prompter(this);
  companyMarker_.reset();  // the marker follows the active company
  if (orv::Status s = orv::activateCompany(session_, name, prompter); !s) {
    prompter.message(orv::MessageKind::Error, s.message());
    if (session_.companyActive())
      companyMarker_ = orv::HeldFileLock::hold(session_.values.companyFolder,
                                               orv::companies::kActiveMarkerPrefix);
    return false;
  }
  companyMarker_ = orv::HeldFileLock::hold(session_.values.companyFolder,
                                           orv::companies::kActiveMarkerPrefix);
  lbFirma_->setText(q(orv::app::companyLabel(session_.company)));
  // The active year is shown without triggering storeYear.
  const QSignalBlocker quiet(year_);
  year_->setValue(session_.values.depreciationYear);
  setWindowTitle(q(orv::app::mainCaption(session_.company.name, session_.values.accountingYear)));
  applyRights();
  return true;
}

void TfrmMain::changeCompany() {
  // A cancelled choice keeps the current company.
  if (const auto name = chooseCompany(false)) activate(*name);
}

void TfrmMain::openNewCompanyCard(QWidget* parent) {
  TfrmFirma card(session_, companyMarker_.get(), parent);
  card.exec();
}

// After the card dialog, the active company is looked up again. If it no longer exists, or none
// was active, a new choice is offered. If that still leaves no existing company, the session's
// company, its database, the marker and the label are cleared. applyRights then turns off every
// command that needs a company.
void TfrmMain::openCompanyCards() {
  if (!session_.hasRight(orv::users::kRightCompanyCards)) {
    MessagePrompter(this).message(orv::MessageKind::Error, "Programda Bu İşlemi Yapmaya Yetkili Değilsiniz");
    return;
  }
  TfrmFirma card(session_, companyMarker_.get(), this);
  card.exec();
  const std::string active = session_.company.name;
  auto found = orv::companies::findCompany(*session_.rootDb, active);
  if (!active.empty() && found && found->has_value()) return;
  changeCompany();
  auto still = orv::companies::findCompany(*session_.rootDb, session_.company.name);
  if (!still || !still->has_value()) {  // menus stay off until a company is chosen
    session_.company = {};
    session_.companyDb.reset();
    companyMarker_.reset();
    lbFirma_->clear();
    applyRights();
  }
}

void TfrmMain::storeYear(int year) {
  // Without a parameter database there is no active company to store the year for, so the change
  // is not recorded.
  if (!session_.parameterDb) return;
  session_.values.depreciationYear = year;
  orv::Status s = orv::db::storeParameter(*session_.parameterDb, "Amortisman Hesaplama Aktif Yılı",
                                          std::to_string(year));
  if (!s) MessagePrompter(this).message(orv::MessageKind::Error, s.message());
}

void TfrmMain::resetScreenSettings() {
  MessagePrompter prompter(this);
  // The rights check comes before the question, so a user without the right is never asked.
  if (!session_.hasRight(orv::users::kRightScreenReset))
    return prompter.message(orv::MessageKind::Error, "Programın Bu Bölümüne Girmeye Yetkili Değilsiniz");
  if (prompter.confirm(orv::MessageKind::Warning,
                       "Seçiminiz Ekran Değerlerini Sıfırlayacaktır.\r\rİşleme Devam Etmek İstiyor musunuz?") !=
      orv::Answer::Yes)
    return;
  // The outcome is reported either way. The bars and the side bar are reset even when the file
  // reset fails.
  orv::Status s = orv::app::resetScreenSettings(options_.configFolder);
  if (!s) prompter.message(orv::MessageKind::Information, s.message());
  else prompter.message(orv::MessageKind::Information, "Değerler resetlendi...");
  restoreState(designLayout_);
  SideBarLook fresh;
  // The fresh look takes its fonts from the side bar's widget font, as the SideBar constructor
  // does.
  fresh.groupFont = sideBar_->font();
  fresh.groupFont.setBold(true);
  fresh.itemFont = sideBar_->font();
  sideBar_->setLook(fresh);
}

void TfrmMain::openBarOptions() {
  TfrmBarOptions dlg(sideBar_->look(), this);
  // The look is applied and saved only when the dialog is accepted.
  if (dlg.exec() != QDialog::Accepted) return;
  sideBar_->setLook(dlg.look());
  QSettings layout(q(orv::app::settingsFile(options_.configFolder, orv::app::kLayoutFile)),
                   QSettings::IniFormat);
  dlg.look().save(layout);
}

void TfrmMain::openVideoHelp() {
  QSettings placement(q(orv::app::settingsFile(options_.configFolder, orv::app::kPlacementFile1)),
                      QSettings::IniFormat);
  // The dialog starts from the stored video file. The file it ends with is stored back, even when
  // the dialog is cancelled.
  TFrmScreenHelp dlg(placement.value("MAIN/VideoFile").toString(), this);
  dlg.exec();
  placement.setValue("MAIN/VideoFile", dlg.file());
}

void TfrmMain::showAbout() {
  QMessageBox::about(this, "Program Hakkında",
                     QString("<b>%1</b><br>Sürüm %2<br><br>Sabit kıymet kayıtları, amortisman ve "
                             "yeniden değerleme.")
                         .arg(QString::fromUtf8(orv::app::kApplicationTitle),
                              q(orv::app::displayVersion(orv::app::kProductVersion))));
}

void TfrmMain::openManual() {
  const QString file = q(options_.manualFile);
  // An injected openDocument takes precedence. Otherwise the desktop's default handler opens the
  // file.
  const bool opened = options_.openDocument
                          ? options_.openDocument(file)
                          : QDesktopServices::openUrl(QUrl::fromLocalFile(file));
  if (!opened)
    MessagePrompter(this).message(orv::MessageKind::Information,
                                  orv::app::manualNotOpenedText(options_.manualFile));
}

void TfrmMain::endProgram() {
  // The login is removed only if it was registered. Clearing both flags means a second call does
  // nothing, and the window then closes without asking.
  if (registered_)
    orv::app::removeLogin(*session_.rootDb, workstation_, instance_ && instance_->othersRunning());
  registered_ = false;
  askOnClose_ = false;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // When the user declines, the close is ignored and nothing is saved.
  if (askOnClose_ &&
      MessagePrompter(this).confirm(orv::MessageKind::Warning, orv::app::kCloseQuestion) !=
          orv::Answer::Yes)
    return event->ignore();
  QSettings placement(q(orv::app::settingsFile(options_.configFolder, orv::app::kPlacementFile1)),
                      QSettings::IniFormat);
  // The menu check mark and the bar arrangement are saved before the login is removed and the
  // company marker released.
  placement.setValue("MAIN/NormalMenu", actions_["dxservis08"]->isChecked());
  QSettings layout(q(orv::app::settingsFile(options_.configFolder, orv::app::kLayoutFile)),
                   QSettings::IniFormat);
  layout.setValue("BARS/MAIN/State", saveState());
  endProgram();
  companyMarker_.reset();
  event->accept();
}
