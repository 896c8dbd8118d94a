// The asset browser: commands on the focused card through the card operations.
#include "assets/screens/untKartBrowse.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QListWidget>
#include <QMenuBar>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/screens/message_prompter.h"
#include "assets/card.h"
#include "assets/card_life.h"
#include "assets/card_values.h"
#include "assets/screens/UntKartDetay.h"
#include "assets/screens/banded_header.h"
#include "assets/screens/card_models.h"
#include "assets/screens/code_change_panel.h"
#include "assets/screens/untGridOptions.h"
#include "assets/screens/untKartSatis.h"
#include "assets/screens/untKartTransfer.h"
#include "assets/screens/untKayitArama.h"
#include "calculator/screens/untCalculator.h"
#include "depreciation/screens/UntKartAmortisman.h"

// model_ is built in the initializer list, so buildGrid can attach it. buildGrid must run before
// buildActions, because buildActions takes this->layout() as the QVBoxLayout that buildGrid
// creates.
TfrmKartBrowse::TfrmKartBrowse(orv::Session& session, long long startUlas, QWidget* parent, orv::Prompter* prompter)
    : TfrmGenMain(parent), session_(session),
      model_(std::make_unique<orv::screens::KartListModel>(session, orv::screens::KartListModel::Kind::Browser)) {
  if (!prompter) ownPrompter_ = std::make_unique<MessagePrompter>(this);
  prompter_ = prompter ? prompter : ownPrompter_.get();
  setWindowTitle("Sabit Kıymet Kartı - Browser Görünümü");
  setKeyHandling(false);
  buildGrid();
  buildActions();
  codePanel_ = new CodeChangePanel(session, this);
  connect(codePanel_, &CodeChangePanel::changeRequested, this, &TfrmKartBrowse::changeCode);
  resize(1180, 640);
  // A start card absent from the model leaves no row focused. Only a constructor without a start
  // card falls back to the first row.
  if (startUlas) focusCard(startUlas);
  else if (model_->rowCount() > 0) view_->setCurrentIndex(model_->index(0, 0));
}

TfrmKartBrowse::~TfrmKartBrowse() = default;

// Shortcuts work anywhere in this window because each action is also added to the dialog itself.
// An action without a slot stays disabled until its caller enables and connects it. Actions are
// stored by caption, so later lookups must use the exact same text.
QAction* TfrmKartBrowse::addCommand(const QString& caption, const QKeySequence& key, void (TfrmKartBrowse::*slot)(),
                                    bool enabled) {
  auto* a = new QAction(caption, this);
  a->setShortcut(key);
  a->setShortcutContext(Qt::WindowShortcut);
  a->setEnabled(enabled && slot != nullptr);
  if (slot) connect(a, &QAction::triggered, this, slot);
  addAction(a);
  actions_.insert(caption, a);
  return a;
}

void TfrmKartBrowse::buildActions() {
  auto* bar = new QToolBar;
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* menus = new QMenuBar;
  auto* islemler = menus->addMenu("İşlemler");
  auto* hizmetler = menus->addMenu("Hizmetler");
  // inBar also puts the command on the toolbar. service chooses the "Hizmetler" menu instead of
  // "İşlemler".
  struct Cmd { const char* caption; QKeySequence key; void (TfrmKartBrowse::*slot)(); bool inBar; bool service; };
  const Cmd cmds[] = {
      {"Kart Görünümüne Geç", Qt::Key_F11, &TfrmKartBrowse::toCardView, true, false},
      {"Yeni Kart Oluştur", Qt::Key_F4, &TfrmKartBrowse::newCard, true, false},
      {"Kayıt Arama...", Qt::Key_F3, &TfrmKartBrowse::search, true, false},
      {"Amortisman Hesabı", Qt::Key_F5, &TfrmKartBrowse::ledger, true, false},
      {"Satış Bilgileri", QKeySequence(Qt::CTRL | Qt::Key_S), &TfrmKartBrowse::exitData, false, false},
      {"Transfer İşlemi", QKeySequence(Qt::CTRL | Qt::Key_T), &TfrmKartBrowse::transfer, false, false},
      {"Sabit Kıymet Sil", {}, &TfrmKartBrowse::deleteCard, false, false},
      {"Sabit Kıymet Kodu Değiştirme", {}, &TfrmKartBrowse::openCodeChange, false, false},
      {"Sabit Kıymet Detay Bilgisi", Qt::Key_F6, &TfrmKartBrowse::detail, false, false},
      {"Başlıkları Düzenle", QKeySequence(Qt::CTRL | Qt::Key_B), &TfrmKartBrowse::toggleColumnBox, false, true},
      {"Görünüm Ayarları", QKeySequence(Qt::CTRL | Qt::Key_G), &TfrmKartBrowse::viewOptions, false, true},
      {"Hesap Makinesi", QKeySequence(Qt::ALT | Qt::Key_H), nullptr, false, true},
  };
  for (const Cmd& c : cmds) {
    QAction* a = addCommand(QString::fromUtf8(c.caption), c.key, c.slot);
    (c.service ? hizmetler : islemler)->addAction(a);
    if (c.inBar) bar->addAction(a);
  }
  // The calculator row has no slot, so it is enabled and connected here through its caption.
  QAction* calculator = actions_["Hesap Makinesi"];
  calculator->setEnabled(true);
  connect(calculator, &QAction::triggered, this,
          [this] { TfrmCalculator::run(CalculatorContext::of(session_), 0, 0, this); });
  // "Kapat" is likewise created without a slot and then wired to reject.
  QAction* close = addCommand("Kapat", QKeySequence(Qt::ALT | Qt::Key_X), nullptr);
  close->setEnabled(true);
  connect(close, &QAction::triggered, this, &QDialog::reject);
  islemler->addSeparator();
  islemler->addAction(close);
  bar->addSeparator();
  // Delete and code change are added to the toolbar only here, after a separator, rather than by
  // the loop.
  bar->addAction(actions_["Sabit Kıymet Sil"]);
  bar->addAction(actions_["Sabit Kıymet Kodu Değiştirme"]);
  bar->addSeparator();
  // The year box gets its initial value before valueChanged is connected, so opening the screen
  // does not save the year.
  year_ = new QSpinBox;
  year_->setRange(1900, 2999);
  year_->setValue(session_.values.depreciationYear);
  year_->setToolTip("Amortisman Aktif Yılı");
  bar->addWidget(year_);
  bar->addSeparator();
  bar->addAction(close);
  // Every change of the year is saved at once. On failure an error is shown, but the box keeps the
  // new value.
  connect(year_, &QSpinBox::valueChanged, this, [this](int y) {
    if (orv::Status s = orv::assets::AktifYilKaydet(session_, y); !s) prompter_->message(orv::MessageKind::Error, s.message());
  });
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->insertWidget(0, bar);
  layout->setMenuBar(menus);
}

void TfrmKartBrowse::buildGrid() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* row = new QHBoxLayout;
  view_ = new QTableView;
  header_ = new BandedHeader(view_);
  view_->setHorizontalHeader(header_);
  view_->setModel(model_.get());
  // Band "Genel Bilgiler" covers columns 0 to kBrowserGeneralColumns-1. "Amortisman Bilgileri"
  // runs from there to the last browser column.
  header_->setBands({{"Genel Bilgiler", 0, orv::screens::KartListModel::kBrowserGeneralColumns - 1},
                     {"Amortisman Bilgileri", orv::screens::KartListModel::kBrowserGeneralColumns,
                      orv::screens::KartListModel::kBrowserColumns - 1}});
  delegate_ = new orv::screens::PreviewDelegate(view_, model_.get());
  view_->setItemDelegate(delegate_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->verticalHeader()->setDefaultSectionSize(22);
  view_->verticalHeader()->hide();
  // Preset widths per column index. The loop reads one entry for each of the kBrowserColumns
  // columns, so that count must not exceed these 21 values.
  const int widths[] = {55, 110, 170, 130, 100, 80, 80, 48, 48, 48, 48, 95, 85, 70, 95, 80, 55, 60, 95, 115, 140};
  for (int c = 0; c < orv::screens::KartListModel::kBrowserColumns; ++c) view_->setColumnWidth(c, widths[c]);
  header_->widenToCaptions();
  connect(view_, &QTableView::doubleClicked, this, &TfrmKartBrowse::toCardView);
  row->addWidget(view_, 1);
  columnBox_ = new QListWidget;
  columnBox_->setMaximumWidth(180);
  // List row c stands for model column c. Unchecking an item hides that column, and checking it
  // shows the column again.
  for (int c = 0; c < model_->columnCount(); ++c) {
    auto* item = new QListWidgetItem(model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), columnBox_);
    item->setCheckState(Qt::Checked);
  }
  connect(columnBox_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    view_->setColumnHidden(columnBox_->row(item), item->checkState() != Qt::Checked);
  });
  columnBox_->hide();
  row->addWidget(columnBox_);
  layout->addLayout(row, 1);
}

long long TfrmKartBrowse::focusedUlas() const { return model_->ulasAt(view_->currentIndex().row()); }

// The card's row is looked up in the model's source, keeping the current column or column 0 when
// nothing is current. An unknown card leaves the focus as it was.
void TfrmKartBrowse::focusCard(long long ulas) {
  const int row = model_->source().indexOf(ulas);
  if (row < 0) return;
  view_->setCurrentIndex(model_->index(row, std::max(0, view_->currentIndex().column())));
  view_->scrollTo(view_->currentIndex(), QAbstractItemView::PositionAtCenter);
}

// After a reload, if no row is current, the first row is focused whenever the list is not empty.
void TfrmKartBrowse::refresh(long long focus) {
  model_->reload();
  if (focus) focusCard(focus);
  if (view_->currentIndex().row() < 0 && model_->rowCount() > 0) view_->setCurrentIndex(model_->index(0, 0));
}

// Only the flags are set here and the dialog is accepted. The caller reads cardViewRequested and
// handOverUlas to open the card view.
void TfrmKartBrowse::toCardView() {
  cardView_ = true;
  handOver_ = focusedUlas();
  accept();
}

// A hand-over id of 0 asks the caller for an empty new card.
void TfrmKartBrowse::newCard() {
  if (!session_.hasRight(orv::assets::kRightNewCard)) {
    prompter_->message(orv::MessageKind::Error, orv::assets::kNoNewCardRight);
    return;
  }
  cardView_ = true;
  handOver_ = 0;
  accept();
}

void TfrmKartBrowse::search() {
  // 0 from the search means nothing was chosen, and the focus stays.
  const long long chosen = TfrmKayitArama::sec(session_, this, focusedUlas());
  if (chosen) focusCard(chosen);
}

void TfrmKartBrowse::ledger() {
  const long long ulas = focusedUlas();
  auto kart = orv::db::KartRepository(*session_.companyDb).find(ulas);
  if (!kart) return;
  // A caller-supplied prompter is passed on. When the browser owns its prompter, nullptr is passed
  // instead. The grid reloads only when the ledger screen returns true.
  if (TFrmKartAmortisman::ac(session_, *kart, this, ownPrompter_ ? nullptr : prompter_)) refresh(ulas);
}

void TfrmKartBrowse::deleteCard() {
  const long long ulas = focusedUlas();
  auto kart = orv::db::KartRepository(*session_.companyDb).find(ulas);
  if (!kart) return;
  // The row is remembered before the delete, so focus stays at the same position after the reload,
  // clamped to the new last row. Deleting row 4 of 5 focuses row 3.
  const int row = view_->currentIndex().row();
  if (!orv::assets::KartSilmeIslemi(session_, *prompter_, ulas, orv::assets::maskeliKod(session_, kart->SabitKiymet)))
    return;
  model_->reload();
  if (model_->rowCount() > 0) view_->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1), 0));
}

void TfrmKartBrowse::openCodeChange() {
  if (!session_.hasRight(orv::assets::kRightCodeChange)) {
    prompter_->message(orv::MessageKind::Error, orv::assets::kNoRight);
    return;
  }
  // Without a focused card the panel is not opened.
  if (focusedUlas() == 0) return;
  codePanel_->open({}, {});  // the browser's panel starts empty
}

void TfrmKartBrowse::changeCode() {
  const long long ulas = focusedUlas();
  auto kart = orv::db::KartRepository(*session_.companyDb).find(ulas);
  if (!kart) return;
  // The change pairs the card's stored department and masked code with the panel's new department,
  // its code without separators, and the code as typed.
  orv::assets::KodDegisikligi d{ulas, kart->Bolum, orv::assets::maskeliKod(session_, kart->SabitKiymet),
                                codePanel_->department(), codePanel_->code(), codePanel_->typedCode()};
  if (!orv::assets::KodDegistirmeIslemi(session_, *prompter_, d)) return;
  // The panel is hidden only after a successful change; otherwise it stays open with what was
  // entered.
  codePanel_->hide();
  refresh(ulas);
}

// The locks are created on first use by exitData, transfer or detail, with the prompter already
// chosen in the constructor.
orv::locks::RecordLocks& TfrmKartBrowse::locks() {
  if (!locks_) {
    locks_ = std::make_unique<orv::locks::RecordLocks>(*session_.rootDb, orv::locks::lockSettingsFor(session_), *prompter_);
    locks_->setPump([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  }
  return *locks_;
}

// Unlike the card, the browser writes exit and detail data to the focused row at once.
void TfrmKartBrowse::exitData() {
  const long long ulas = focusedUlas();
  auto kart = orv::db::KartRepository(*session_.companyDb).find(ulas);
  if (!kart) return;
  // Both parts of the record start from the stored card. Only kayit.kart is handed to the exit
  // dialog for editing. Only the exit field list is passed to the save, with its keep right.
  orv::assets::KartKaydi kayit{*kart, *kart};
  if (!TfrmKartSatis::duzenle(session_, *prompter_, kayit.kart, this)) return;
  orv::assets::KartAlanlariniKaydet(session_, locks(), *prompter_, kayit, orv::assets::cikisAlanlari(),
                                    orv::assets::kRightExitKeep);
  refresh(ulas);
}

void TfrmKartBrowse::transfer() {
  const long long ulas = focusedUlas();
  auto kart = orv::db::KartRepository(*session_.companyDb).find(ulas);
  if (!kart) return;
  // The grid reloads only when the transfer reports success.
  if (TfrmKartTransfer::transferEt(session_, locks(), *prompter_, {*kart, *kart}, this)) refresh(ulas);
}

void TfrmKartBrowse::detail() {
  const long long ulas = focusedUlas();
  auto kart = orv::db::KartRepository(*session_.companyDb).find(ulas);
  if (!kart) return;
  // Same pattern as exitData: only kayit.kart is edited, and the detail field list is passed to
  // the save.
  orv::assets::KartKaydi kayit{*kart, *kart};
  if (!TFrmKartDetay::duzenle(session_, *prompter_, kayit.kart, this)) return;
  orv::assets::KartAlanlariniKaydet(session_, locks(), *prompter_, kayit, orv::assets::detayAlanlari(),
                                    orv::assets::kRightDetailKeep);
  refresh(ulas);
}

void TfrmKartBrowse::toggleColumnBox() { columnBox_->setVisible(!columnBox_->isVisible()); }

void TfrmKartBrowse::setPreviews(bool on) {
  delegate_->setPreview(on);
  view_->setShowGrid(!on);  // the preview line runs across the row
  // With previews on, each row grows by one font line plus 4 px: a 16 px font gives rows of 42 px
  // instead of 22.
  view_->verticalHeader()->setDefaultSectionSize(on ? 22 + fontMetrics().height() + 4 : 22);
  view_->viewport()->update();
}

void TfrmKartBrowse::setBandsShown(bool on) { header_->setBandsVisible(on); }

void TfrmKartBrowse::setHeadersShown(bool on) { header_->setVisible(on); }

void TfrmKartBrowse::viewOptions() {
  // The dialog starts from the current preview, band and header state. Its callback applies all
  // three settings together through the setters above.
  TfrmGridOptions::Parts now{delegate_->preview(), header_->bandsVisible(), header_->isVisible()};
  TfrmGridOptions dialog(now, [this](const TfrmGridOptions::Parts& p) {
    setPreviews(p.previews);
    setBandsShown(p.bands);
    setHeadersShown(p.headers);
  }, this);
  dialog.exec();
}
