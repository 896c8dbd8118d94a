/*
 * Lets the user pick an account of the current accounting year. HesapSec opens the year database,
 * runs the dialog and returns the chosen raw code, which is empty when nothing was chosen. The
 * dialog fills a QStandardItemModel from hesapListesi in code order; entering column 1 switches to
 * name order. Keys typed into the grid build typed_, which is shown through the account mask and
 * moves the cursor to the first row not below it. Insert, F4 and F6 open the new-account card, the
 * correction card and the status table; each is gated by kRightAccounts. After a change, reload
 * keeps the previous current code. The grid font is saved in done and read back in the
 * constructor.
 */
#include "accounting/screens/untHesapArama.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "accounting/folders.h"
#include "accounting/screens/UntYeniHesap.h"
#include "accounting/screens/untHesapDurumu.h"
#include "app/screen_settings.h"
#include "app/screens/message_prompter.h"
#include "common/codes.h"
#include "common/turkish.h"
#include "data/aliases.h"
#include "data/locks.h"

using namespace orv;
using namespace orv::accounting;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
QString u(const char* s) { return QString::fromUtf8(s); }

// The grid font is kept in DEM002.INI, section TfrmHesapArama, keys FontName and FontSize.
QSettings placement() {
  return QSettings(q(app::settingsFile(configFolder(), app::kPlacementFile2)), QSettings::IniFormat);
}

}  // namespace

// Returns null when no folder can be set for the year, or when the database cannot be opened;
// MustExist means opening does not create it. The caller owns the result.
std::unique_ptr<db::Database> openAccountingYear(const Session& session) {
  const auto folder = MuhasebeKlasoruAyarla(session.accounting, session.values.accountingYear);
  if (!folder) return nullptr;
  auto year = db::Database::open(*folder, db::Database::Mode::MustExist);
  return year ? std::move(year).value() : nullptr;
}

// The local message box prompter is used only for the warning here. The dialog gets the original,
// possibly null, prompter so it can make its own. The result is empty after the warning and
// whenever choose was not reached.
QString HesapSec(Session& session, const QString& startCode, QWidget* parent, Prompter* prompter) {
  MessagePrompter boxes(parent);
  Prompter& p = prompter ? *prompter : boxes;
  auto year = openAccountingYear(session);
  if (!year) {
    p.message(MessageKind::Warning, kNoAccountingCompany);
    return {};
  }
  TfrmHesapArama search(session, *year, startCode, parent, prompter);
  search.exec();
  return search.chosen();
}

// Uses the same prompter rule as HesapSec: a message box prompter of its own only when none is
// passed in.
TfrmHesapArama::TfrmHesapArama(Session& session, db::Database& year, const QString& startCode, QWidget* parent,
                               Prompter* prompter)
    : TfrmGenMain(parent),
      session_(session),
      year_(year),
      ownPrompter_(prompter ? nullptr : new MessagePrompter(this)),
      prompter_(prompter ? prompter : ownPrompter_.get()) {
  setWindowTitle(u("Hesap Listesi - Arama"));
  setKeyHandling(false);  // the grid takes Enter, Escape and the letters itself
  auto* layout = new QVBoxLayout(this);
  model_ = new QStandardItemModel(this);
  grid_ = new QTableView;
  grid_->setModel(model_);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->hide();
  grid_->setStyleSheet("QTableView::item:selected { background: red; color: white; font-weight: bold; }");
  grid_->installEventFilter(this);
  QSettings settings = placement();
  QFont font = grid_->font();
  // The family is changed only when the key exists, and the size only when the stored value is
  // positive, so a missing file keeps the grid's default font.
  if (settings.contains("TfrmHesapArama/FontName")) font.setFamily(settings.value("TfrmHesapArama/FontName").toString());
  if (settings.value("TfrmHesapArama/FontSize").toInt() > 0) font.setPointSize(settings.value("TfrmHesapArama/FontSize").toInt());
  grid_->setFont(font);
  connect(grid_, &QTableView::doubleClicked, this, &TfrmHesapArama::choose);
  layout->addWidget(grid_, 1);
  auto* line = new QHBoxLayout;
  search_ = new QLabel;
  search_->setStyleSheet("font-weight: bold;");
  line->addWidget(new QLabel(u("Aranacak Kayıt:")));
  line->addWidget(search_, 1);
  layout->addLayout(line);
  auto* buttons = new QHBoxLayout;
  auto* cancel = new QPushButton(u("İptal"));
  auto* ok = new QPushButton(u("Tamam"));
  auto* edit = new QPushButton(u("Hesap Düzelt"));
  auto* status = new QPushButton(u("Hesap Durumu"));
  edit->setToolTip(u("Hesap Üzerinde Düzeltme Yapma\nKısayol Tuşu  (F4)"));
  status->setToolTip(u("Hesap Durumu Tablosu\nKısa Yol Tuşu (F6)"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok, &QPushButton::clicked, this, &TfrmHesapArama::choose);
  connect(edit, &QPushButton::clicked, this, &TfrmHesapArama::hesapDuzelt);
  connect(status, &QPushButton::clicked, this, &TfrmHesapArama::hesapDurumu);
  // With NoFocus, clicking a button leaves focus on the grid, whose event filter must keep
  // receiving the typed keys.
  for (QPushButton* b : {cancel, ok, edit, status}) {
    b->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(new QShortcut(Qt::Key_F4, this), &QShortcut::activated, this, &TfrmHesapArama::hesapDuzelt);
  connect(new QShortcut(Qt::Key_F6, this), &QShortcut::activated, this, &TfrmHesapArama::hesapDurumu);
  // An empty keep code puts the cursor on row 0. The column connection is made afterwards, so this
  // first load cannot switch the order.
  reload({});
  connect(grid_->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
          [this](const QModelIndex& now) { setNameOrder(now.column() == 1); });
  // The starting code: the nearest code, one row back when it is not that code.
  const std::string start = stripCode(startCode.toStdString(), session_.company.accountGroupSeparator);
  // Example with codes 100, 120 and 150: start 130 stops at 150 and steps back to 120. Start 050
  // stays on 100. Start 200 runs past the end and lands on 150. typed_ takes the start code so the
  // search line shows it.
  if (!start.empty()) {
    typed_ = q(start);
    int row = 0;
    while (row < static_cast<int>(rows_.size()) && rows_[row].hesapNo < start) ++row;
    if (row >= static_cast<int>(rows_.size()) || rows_[row].hesapNo != start) row = std::max(0, row - 1);
    grid_->setCurrentIndex(model_->index(row, 0));
  }
  showSearch();
  resize(560, 480);
}

TfrmHesapArama::~TfrmHesapArama() = default;

// Saves the grid font on every close, accepted or rejected.
void TfrmHesapArama::done(int result) {
  QSettings settings = placement();
  settings.setValue("TfrmHesapArama/FontName", grid_->font().family());
  settings.setValue("TfrmHesapArama/FontSize", grid_->font().pointSize());
  TfrmGenMain::done(result);
}

// Without a group separator, the raw code is shown unchanged; otherwise the account mask inserts
// the separator.
QString TfrmHesapArama::displayCode(const std::string& code) const {
  const char sep = session_.company.accountGroupSeparator;
  return sep ? q(applyCodeMask(session_.accounting.accountMask, code, 0, sep)) : q(code);
}

// Rebuilds the model from scratch in the current order, with alternating row colours. keepCode is
// compared with the raw code, so callers pass currentCode(); if nothing matches, row 0 becomes
// current, in the name column when sorting by name.
void TfrmHesapArama::reload(const QString& keepCode) {
  rows_ = hesapListesi(year_, byName_);
  model_->clear();
  model_->setHorizontalHeaderLabels({u("Hesap Kodu"), u("Hesap Adı")});
  int keep = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    auto* code = new QStandardItem(displayCode(rows_[i].hesapNo));
    auto* name = new QStandardItem(q(rows_[i].hesapAdi));
    const QColor colour = i % 2 == 0 ? QColor(0xF4, 0xF4, 0xF2) : QColor(Qt::white);
    for (QStandardItem* item : {code, name}) item->setBackground(colour);
    model_->appendRow({code, name});
    if (q(rows_[i].hesapNo) == keepCode) keep = static_cast<int>(i);
  }
  grid_->setColumnWidth(0, 140);
  if (!rows_.empty()) grid_->setCurrentIndex(model_->index(keep, byName_ ? 1 : 0));
}

// Gives the raw code of the current row, or an empty string when there is no valid current row.
QString TfrmHesapArama::currentCode() const {
  const int row = grid_->currentIndex().row();
  return row >= 0 && row < static_cast<int>(rows_.size()) ? q(rows_[row].hesapNo) : QString();
}

QString TfrmHesapArama::searchText() const { return search_->text(); }

// In code order, separators are stripped from the typed text and the mask is applied again, so the
// line always shows the code in masked form.
void TfrmHesapArama::showSearch() {
  if (byName_) {
    search_->setText(typed_);
    return;
  }
  const std::string code = stripCode(typed_.toStdString(), session_.company.accountGroupSeparator);
  search_->setText(session_.company.accountGroupSeparator ? displayCode(code) : typed_);
}

// Clears the search and reloads in the new order, keeping the current code. The blocker stops
// reload's setCurrentIndex from firing currentColumnChanged again.
void TfrmHesapArama::setNameOrder(bool byName) {
  if (byName == byName_) return;
  byName_ = byName;
  typed_.clear();
  const QString keep = currentCode();
  const QSignalBlocker block(grid_->selectionModel());
  reload(keep);
  showSearch();
}

// Scans to the first row not less than the key, stopping at the last row. Names are compared with
// trCompare; codes are compared as strings. For example, with 100, 120 and 150, the key "13" stops
// at 150, because "120" sorts before "13".
void TfrmHesapArama::moveToSearch() {
  if (typed_.isEmpty() || rows_.empty()) return;
  const std::string key = byName_ ? typed_.toStdString()
                                  : stripCode(typed_.toStdString(), session_.company.accountGroupSeparator);
  int row = 0;
  const int last = static_cast<int>(rows_.size()) - 1;
  while (row < last && (byName_ ? trCompare(rows_[row].hesapAdi, key) < 0 : rows_[row].hesapNo < key)) ++row;
  grid_->setCurrentIndex(model_->index(row, byName_ ? 1 : 0));
}

// Enter chooses, Escape rejects, Insert starts a new account. Delete clears the search without
// moving the cursor. In code order, Backspace also drops trailing separator-like characters, and a
// typed comma becomes a dot. Control characters return false and keep their default handling.
bool TfrmHesapArama::typeKey(QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: choose(); return true;
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Delete: typed_.clear(); showSearch(); return true;
    case Qt::Key_Insert: yeniHesap(); return true;
    case Qt::Key_Backspace:
      typed_.chop(1);
      while (!byName_ && !typed_.isEmpty() && QString(".,-/ ").contains(typed_.back())) typed_.chop(1);
      break;
    default: {
      QString text = key->text();
      if (text.isEmpty() || text.at(0).unicode() < 32) return false;
      if (!byName_) text.replace(',', '.');
      typed_ += text;
    }
  }
  showSearch();
  moveToSearch();
  return true;
}

bool TfrmHesapArama::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress && typeKey(static_cast<QKeyEvent*>(event))) return true;
  return TfrmGenMain::eventFilter(watched, event);
}

// chosen_ may be empty when the grid has no current row; the dialog is accepted all the same.
void TfrmHesapArama::choose() {
  chosen_ = currentCode();
  accept();
}

bool TfrmHesapArama::allowed() {
  if (session_.hasRight(kRightAccounts)) return true;
  prompter_->message(MessageKind::Error, kNoAccountRight);
  return false;
}

// The card starts from the current code, and gets the outside prompter only when one was given.
// The lock pump processes pending events but skips user input while waiting. The card opens again
// after a "code exists" or "would become a parent" failure, so the code can be corrected; success
// or any other failure ends the loop. The reload keeps the previously current code, not the new
// one.
void TfrmHesapArama::yeniHesap() {
  if (!allowed()) return;
  TFrmYeniHesap card(session_, year_, this, prompter_ == ownPrompter_.get() ? nullptr : prompter_);
  card.startNew(currentCode().toStdString());
  locks::RecordLocks locks(*session_.rootDb, locks::lockSettingsFor(session_), *prompter_);
  locks.setPump([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  const QString keep = currentCode();
  while (card.exec() == QDialog::Accepted) {
    const YeniHesapIstegi istek{card.typedCode(), card.kart(), session_.accounting.accountMask,
                                session_.company.accountGroupSeparator};
    auto made = YeniHesapAc(year_, locks, *prompter_, istek);
    if (made || (made.message() != kAccountExists && made.message() != kAccountWouldBeParent)) {
      if (!made && made.message() == kAccountLockTimeOut) setWindowTitle(locks::kTimeOutText);
      break;
    }
  }
  reload(keep);
}

// An unreadable card shows its error and stops. After an accepted correction, a failed write is
// reported, and the list reloads on the same code either way.
void TfrmHesapArama::hesapDuzelt() {
  if (!allowed() || currentCode().isEmpty()) return;
  const std::string code = currentCode().toStdString();
  auto card = HesapKartiOku(year_, code, session_.codeLists.rules);
  if (!card) {
    prompter_->message(MessageKind::Error, card.message());
    return;
  }
  TFrmYeniHesap dialog(session_, year_, this, prompter_ == ownPrompter_.get() ? nullptr : prompter_);
  dialog.startCorrection(code, *card);
  if (dialog.exec() != QDialog::Accepted) return;
  if (Status s = HesapDuzelt(year_, code, dialog.kart()); !s) prompter_->message(MessageKind::Error, s.message());
  reload(q(code));
}

// The status table gets every listed code in the current order and the current row's index, which
// is 0 when there is no current row.
void TfrmHesapArama::hesapDurumu() {
  if (!allowed() || rows_.empty()) return;
  std::vector<std::string> codes;
  for (const auto& r : rows_) codes.push_back(r.hesapNo);
  TfrmHesapDurumu status(session_, year_, codes, std::max(0, grid_->currentIndex().row()), this);
  status.exec();
}
