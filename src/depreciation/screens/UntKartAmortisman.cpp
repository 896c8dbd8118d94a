// The ledger screen: wiring of keys, buttons and the grid to the ledger rules and the engine.
#include "depreciation/screens/UntKartAmortisman.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/screen_settings.h"
#include "app/screens/message_prompter.h"
#include "assets/card_values.h"
#include "assets/screens/banded_header.h"
#include "calculator/screens/untCalculator.h"
#include "common/format.h"
#include "data/aliases.h"
#include "depreciation/ledger_store.h"
#include "depreciation/screens/ledger_model.h"

using namespace orv::depreciation;

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// When no prompter is given, the screen owns a MessagePrompter for its lifetime. The settings come
// first, then the environment, then the ledger, which is loaded before the model is built because
// the model reads d_. A failed rates load leaves rates_ as default-built, and a failed ledger load
// is reported and leaves loaded() false.
TFrmKartAmortisman::TFrmKartAmortisman(orv::Session& session, const orv::db::KartRow& kart, QWidget* parent,
                                       orv::Prompter* prompter)
    : TfrmGenMain(parent), session_(session) {
  if (!prompter) ownPrompter_ = std::make_unique<MessagePrompter>(this);
  prompter_ = prompter ? prompter : ownPrompter_.get();
  setKeyHandling(false);
  d_.ayarlar = AmortismanAyarlariOlustur(kart, session);
  // The revaluation rate table stays open while the screen is shown.
  try {
    if (session.parameterDb) rates_ = orv::definitions::DegerlemeOranTablosu::load(*session.parameterDb);
  } catch (const orv::db::DbError&) {
  }
  // d_.ortam keeps the address of the member rates_, so it is valid only while this screen lives.
  d_.ortam = HesapOrtami::fromSession(session, &rates_);
  orv::Status s = DefterYukle(*session.companyDb, kart.Ulas, d_.defter);
  loaded_ = s.isOk();
  if (!loaded_) prompter_->message(orv::MessageKind::Error, s.message());
  model_ = std::make_unique<orv::screens::LedgerModel>(session, d_, *prompter_);
  QString caption = kLedgerCaption;
  if (d_.ayarlar.SaltOkunur) caption += kLedgerClosedSuffix;
  setWindowTitle(caption);
  buildLayout(kart);
  loadLayout();
  // Places the cursor on the last row; for an empty ledger this is -1, which focusRow ignores.
  focusRow(model_->rowCount() - 1);
}

TFrmKartAmortisman::~TFrmKartAmortisman() = default;

void TFrmKartAmortisman::buildLayout(const orv::db::KartRow& kart) {
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(qs(orv::assets::maskeliKod(session_, kart.SabitKiymet) + " " + kart.Adi));
  title->setStyleSheet("background: #000080; color: white; font-weight: bold; padding: 4px;");
  layout->addWidget(title);
  view_ = new QTableView;
  header_ = new BandedHeader(view_);
  view_->setHorizontalHeader(header_);
  view_->setModel(model_.get());
  delegate_ = new orv::screens::LedgerDelegate(view_);
  view_->setItemDelegate(delegate_);
  // The public QTableView::edit slot, used in gridKey, still opens an editor despite
  // NoEditTriggers, so cells are edited only through that path.
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setDefaultSectionSize(22);
  // Routes the grid's key presses to eventFilter and from there to gridKey.
  view_->installEventFilter(this);
  setBands();
  layout->addWidget(view_, 1);
  auto* bottom = new QHBoxLayout;
  // With kurus1 amounts always show two decimals; otherwise they show up to two.
  const std::string amount = session_.company.kurus1 ? ",0.00" : ",0.##";
  const orv::FormatSettings fs = orv::formatSettings(session_.values);
  bottom->addWidget(new QLabel("Alış Tarihi :"));
  bottom->addWidget(new QLabel(qs(orv::assets::tarihMetni(session_, kart.Alis_Tarihi))));
  bottom->addSpacing(20);
  bottom->addWidget(new QLabel("Alış Tutarı :"));
  bottom->addWidget(new QLabel(qs(orv::formatFloat(amount, kart.Alis_Tutari, fs))));
  bottom->addStretch();
  // "Kapat" has no slot and is wired to reject, so it closes without setting the saved flag.
  const std::pair<const char*, void (TFrmKartAmortisman::*)()> buttons[] = {
      {"Ekle", &TFrmKartAmortisman::ekle}, {"Sil", &TFrmKartAmortisman::sil},
      {"Kayıt", &TFrmKartAmortisman::kayit}, {"Kapat", nullptr}};
  for (const auto& [text, slot] : buttons) {
    auto* b = new QPushButton(text);
    b->setFocusPolicy(Qt::NoFocus);
    bottom->addWidget(b);
    if (slot) connect(b, &QPushButton::clicked, this, slot);
    else connect(b, &QPushButton::clicked, this, &QDialog::reject);
  }
  layout->addLayout(bottom);
  // The move is deferred with a zero timer so it runs after the current event is done. std::min
  // keeps a commit in the last column on that column.
  connect(model_.get(), &orv::screens::LedgerModel::committed, this, [this](int row, int column) {
    // After every commit the cursor moves one column to the right.
    QTimer::singleShot(0, this, [this, row, column] {
      view_->setCurrentIndex(model_->index(row, std::min(column + 1, SutunSayisi - 1)));
    });
  });
  resize(1100, 460);
}

// The revaluation columns are hidden when the card is not revalued. The rate column gets 56 or 90,
// and each of the columns from SutunAmortismanTutari to SutunKasaDegeri gets (320−56)/3 = 88 or
// (600−90)/3 = 170.
void TFrmKartAmortisman::setBands() {
  const bool revalued = d_.ayarlar.Degerlendirilir;
  header_->setBands({{"Yıl", 0, 1},
                     {"Yeniden Değerleme Bilgileri", 2, 6},
                     {"Değerlemesiz Amortisman Bilgileri", 7, 10}});
  for (int c = SutunDOrani; c <= SutunNetDegerArtisi; ++c) view_->setColumnHidden(c, !revalued);
  view_->setColumnWidth(0, 80);
  view_->setColumnWidth(1, 130);
  // Bands of 320 (both) or 600 (the last alone) shared by their columns.
  if (revalued)
    for (int c = SutunDOrani; c <= SutunNetDegerArtisi; ++c) view_->setColumnWidth(c, c == SutunDOrani ? 56 : 66);
  const int last = revalued ? 320 : 600;
  view_->setColumnWidth(SutunAmortismanOrani, revalued ? 56 : 90);
  for (int c = SutunAmortismanTutari; c <= SutunKasaDegeri; ++c)
    view_->setColumnWidth(c, (last - (revalued ? 56 : 90)) / 3);
  header_->widenToCaptions();  // the shares above are too narrow for some captions' words
}

// The two layouts show different columns, so their widths are saved under separate keys.
QString TFrmKartAmortisman::layoutKey() const {
  return d_.ayarlar.Degerlendirilir ? "AMORTHESAP/DBGRID" : "AMORTHESAP/DBGRID1";
}

// Runs after setBands, so saved widths override the built ones. Missing entries and widths of 10
// or less keep the built width, and entries beyond SutunSayisi are ignored.
void TFrmKartAmortisman::loadLayout() {
  QSettings s(qs(orv::app::settingsFile(orv::configFolder(), orv::app::kLayoutFile)), QSettings::IniFormat);
  const QStringList widths = s.value(layoutKey() + "/Widths").toStringList();
  for (int c = 0; c < widths.size() && c < SutunSayisi; ++c)
    if (widths[c].toInt() > 10) view_->setColumnWidth(c, widths[c].toInt());
}

// Saves the widths of all columns, hidden ones included.
void TFrmKartAmortisman::saveLayout() {
  QSettings s(qs(orv::app::settingsFile(orv::configFolder(), orv::app::kLayoutFile)), QSettings::IniFormat);
  QStringList widths;
  for (int c = 0; c < SutunSayisi; ++c) widths << QString::number(view_->columnWidth(c));
  s.setValue(layoutKey() + "/Widths", widths);
}

QWidget* TFrmKartAmortisman::openEditor() const { return delegate_->openEditor(); }

// An index out of range does nothing. The current column is kept, or column 0 when there is no
// current index.
void TFrmKartAmortisman::focusRow(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  const int column = std::max(0, view_->currentIndex().column());
  view_->setCurrentIndex(model_->index(row, column));
  view_->scrollTo(view_->currentIndex());
}

// The model refreshes only when a row was actually added, and the cursor then goes to the new last
// row.
void TFrmKartAmortisman::ekle() {
  if (defterSatirEkle(session_, d_, *prompter_) != EklemeSonucu::Eklendi) return;
  model_->rowsChanged();
  focusRow(model_->rowCount() - 1);
}

// A pending edit is committed and closed before the delete so the rule check sees current values.
// Deleting index 4 of five rows moves the cursor to min(4, 3) = 3, the new last row.
void TFrmKartAmortisman::sil() {
  if (d_.ayarlar.SaltOkunur) return;
  if (QWidget* editor = delegate_->openEditor()) {  // a pending edit is saved first
    emit delegate_->commitData(editor);
    emit delegate_->closeEditor(editor);
  }
  const int row = view_->currentIndex().row();
  if (!defterSatirSil(session_, d_, row, *prompter_)) return;
  model_->rowsChanged();
  focusRow(std::min(row, model_->rowCount() - 1));
}

// A read-only ledger closes as accepted without the saved flag, so ac writes nothing.
void TFrmKartAmortisman::kayit() {
  if (!d_.ayarlar.SaltOkunur) saved_ = true;
  accept();
}

// Only Shift, Ctrl and Alt count as modifiers. Delete is consumed even when the row is not open. A
// digit opens the editor and is sent again to it, so it becomes the cell's first character.
// Returning false leaves the key to the default handling.
bool TFrmKartAmortisman::gridKey(QKeyEvent* key) {
  const auto mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  switch (key->key()) {
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Insert: case Qt::Key_F5: ekle(); return true;
    case Qt::Key_F2: kayit(); return true;
    case Qt::Key_H:
      if (mods != Qt::AltModifier) break;
      TfrmCalculator::run(CalculatorContext::of(session_), 0, 0, this);
      return true;
    case Qt::Key_Delete:
      if (satirAcik(d_, view_->currentIndex().row())) sil();
      return true;
    default: break;
  }
  const QString text = key->text();
  if (mods == 0 && text.size() == 1 && text[0].isDigit() && satirAcik(d_, view_->currentIndex().row())) {
    view_->edit(view_->currentIndex());
    if (QWidget* editor = delegate_->openEditor()) {
      QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), text);
      QCoreApplication::sendEvent(editor, &copy);
    }
    return true;
  }
  return false;
}

// Only key presses on the grid are looked at here; every other event goes to the base filter.
bool TFrmKartAmortisman::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::KeyPress && gridKey(static_cast<QKeyEvent*>(event))) return true;
  return TfrmGenMain::eventFilter(watched, event);
}

void TFrmKartAmortisman::closeEvent(QCloseEvent* event) { TfrmGenMain::closeEvent(event); }

// The screen lives on the stack for the call. Widths are saved after any close, Cancel included. A
// save failure is reported through the caller's prompter, or through the screen's own when none
// was given.
bool TFrmKartAmortisman::ac(orv::Session& session, const orv::db::KartRow& kart, QWidget* parent,
                            orv::Prompter* prompter) {
  TFrmKartAmortisman screen(session, kart, parent, prompter);
  if (!screen.loaded()) return false;
  screen.exec();
  screen.saveLayout();
  if (!screen.savedFlag()) return false;
  orv::Status s = DefterKaydet(*session.companyDb, screen.defter().defter);
  if (!s) (prompter ? *prompter : *screen.prompter_).message(orv::MessageKind::Error, s.message());
  return s.isOk();
}
