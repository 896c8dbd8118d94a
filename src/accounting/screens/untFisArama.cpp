/*
 * Shows the voucher headers of one accounting year in a grid, ordered by voucher number, journal
 * number, date or description, and lets the user move through them by typing. Moving the current
 * cell to another column calls columnEntered, which calls setOrder, which calls showTable, which
 * reloads the rows through fisListesi in the new order. Typed keys go through typeKey, then
 * moveToSearch, then enYakinFis, which moves the current row. The criteria panel's fisBul replaces
 * the list with FisAra results and sets queryShown_; while that flag is set, both reordering and
 * typing are ignored until showTable runs again. done saves which of the first five optional
 * columns are shown, and the constructor reads them back.
 */
#include "accounting/screens/untFisArama.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <iterator>

#include "accounting/accounts.h"
#include "accounting/numbering.h"
#include "accounting/screens/UntFisPreview.h"
#include "accounting/screens/UntMuhasebeEntegre.h"
#include "accounting/screens/voucher_list_model.h"
#include "app/screen_settings.h"
#include "app/screens/message_prompter.h"
#include "assets/screens/card_widgets.h"
#include "assets/screens/code_change_panel.h"
#include "common/format.h"
#include "data/aliases.h"

using namespace orv;
using namespace orv::accounting;

namespace {

// QString::fromStdString reads the std::string as UTF-8, so q and u give the same text for UTF-8
// input.
QString q(const std::string& s) { return QString::fromStdString(s); }
QString u(const char* s) { return QString::fromUtf8(s); }

// The columns the pop-up menu shows and hides; the first five are remembered.
const std::pair<const char*, int> kOptionalColumns[] = {
    {"Belge Numarası", VoucherListModel::BelgeNo}, {"Özel Kod -1", VoucherListModel::Kod1},
    {"Özel Kod -2", VoucherListModel::Kod2},       {"Özel Kod -3", VoucherListModel::Kod3},
    {"Özel Kod -4", VoucherListModel::Kod4},       {"Kullanıcı Kodu", VoucherListModel::Kullanici}};

// Returns an INI-format settings object on the shared placement file; the constructor reads the
// keys "TfrmFisArama/AltMenu0".."4" through it and done writes them.
QSettings placement() {
  return QSettings(q(app::settingsFile(configFolder(), app::kPlacementFile2)), QSettings::IniFormat);
}

}  // namespace

// prompter_ is taken from ownPrompter_, so ownPrompter_ must stay declared before prompter_ in the
// class. A message box prompter is created only when no prompter is passed in.
TfrmFisArama::TfrmFisArama(Session& session, db::Database& year, QWidget* parent, Prompter* prompter)
    : TfrmGenMain(parent),
      session_(session),
      year_(year),
      ownPrompter_(prompter ? nullptr : new MessagePrompter(this)),
      prompter_(prompter ? prompter : ownPrompter_.get()) {
  setKeyHandling(false);  // the grid takes the typed characters itself
  auto* layout = new QVBoxLayout(this);
  model_ = new VoucherListModel(session_, this);
  grid_ = new QTableView;
  grid_->setModel(model_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  grid_->setStyleSheet("QTableView::item:selected { background: #0000c0; color: white; }");
  grid_->installEventFilter(this);
  grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
  QSettings settings = placement();
  // A column starts shown only if its index is below 5 and its stored value is 1. For example,
  // AltMenu2=1 shows Kod2. The sixth entry, Kullanici, is never stored, so it always starts
  // hidden.
  for (size_t i = 0; i < std::size(kOptionalColumns); ++i) {
    auto [caption, column] = kOptionalColumns[i];
    auto* toggle = new QAction(u(caption), grid_);
    toggle->setCheckable(true);
    toggle->setChecked(i < 5 && settings.value(QString("TfrmFisArama/AltMenu%1").arg(i)).toInt() == 1);
    grid_->setColumnHidden(column, !toggle->isChecked());
    connect(toggle, &QAction::toggled, this, [this, column](bool on) { toggleColumn(column, on); });
    grid_->addAction(toggle);
  }
  // A double click accepts the dialog with the current row, just like Tamam.
  connect(grid_, &QTableView::doubleClicked, this, &QDialog::accept);
  layout->addWidget(grid_, 1);
  auto* line = new QHBoxLayout;
  search_ = new QLabel;
  search_->setStyleSheet("font-weight: bold;");
  error_ = new QLabel;
  error_->setStyleSheet("color: red;");
  error_->setWordWrap(true);
  error_->hide();
  line->addWidget(new QLabel(u(" Aranacak Kayıt:")));
  line->addWidget(search_, 1);
  layout->addLayout(line);
  layout->addWidget(error_);
  panel_ = buildCriteria();
  panel_->hide();
  layout->addWidget(panel_);
  auto* buttons = new QHBoxLayout;
  auto* filter = new QPushButton(u("F8 Filitre"));
  auto* detail = new QPushButton(u("F6 Fiş Detay"));
  auto* ok = new QPushButton(u("&Tamam"));
  auto* cancel = new QPushButton(u("&İptal"));
  connect(filter, &QPushButton::clicked, this, &TfrmFisArama::toggleCriteria);
  connect(detail, &QPushButton::clicked, this, &TfrmFisArama::onizle);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Only Tamam stays a default button, so an Enter that typeKey lets through (its text is a
  // control character) reaches the dialog and closes it.
  for (QPushButton* b : {filter, detail, cancel}) b->setAutoDefault(false);
  ok->setDefault(true);   // Enter in the list closes the search
  for (QPushButton* b : {filter, detail}) buttons->addWidget(b);
  buttons->addStretch(1);
  for (QPushButton* b : {ok, cancel}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(new QShortcut(Qt::Key_F8, this), &QShortcut::activated, this, &TfrmFisArama::toggleCriteria);
  connect(new QShortcut(Qt::Key_F6, this), &QShortcut::activated, this, &TfrmFisArama::onizle);
  // Loads the rows before the column-change connection below is made, so the first load cannot
  // trigger setOrder.
  showTable();
  for (int c : {VoucherListModel::Onay, VoucherListModel::Yazildi}) grid_->setColumnWidth(c, 28);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
          [this](const QModelIndex& now) { columnEntered(now.column()); });
  // Starts on the last row in the voucher-number column. Because order_ already starts as FisNo,
  // the columnEntered call this causes reloads nothing.
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(model_->rowCount() - 1, VoucherListModel::FisNo));
  grid_->setFocus();
  resize(900, 560);
}

TfrmFisArama::~TfrmFisArama() = default;

QGroupBox* TfrmFisArama::buildCriteria() {
  auto* box = new QGroupBox(u("Muhasebe Fişi Arama Kriterleri"));
  auto* g = new QGridLayout(box);
  QStringList typeNames;
  // One check item is made per character of kFisTurleri, in the same order; criteria relies on
  // item i matching kFisTurleri[i].
  for (char t : std::string(kFisTurleri)) typeNames << q(fisTuruUzun(std::string(1, t)));
  turler_ = new CheckList(typeNames);
  // Index 0 (Hepsi) means no amount condition; criteria only reads indexes 1 and 2 when index 0 is
  // unchecked.
  tutarDurumu_ = new CheckList({u("Hepsi"), u("Borç-Alacak Eşit "), u("Borç-Alacak Farklı")});
  for (int i = 0; i < 2; ++i) {
    tarih_[i] = new DateBox(session_);
    belgeNo_[i] = new QLineEdit;
    belgeNo_[i]->setMaxLength(15);
    fisNo_[i] = new QLineEdit;
    fisNo_[i]->setMaxLength(15);
    yevmiye_[i] = new QSpinBox;
    yevmiye_[i]->setRange(0, 999999999);
    tutar_[i] = new AmountBox(session_, session_.formats.amount);
  }
  aciklama_ = new QLineEdit;
  aciklama_->setMaxLength(200);
  // Places a caption in column 0, the first box in column 1, and the optional second box (the
  // upper bound of a range) in column 2.
  auto pair = [&](int row, const char* caption, QWidget* a, QWidget* b) {
    g->addWidget(new QLabel(u(caption)), row, 0);
    g->addWidget(a, row, 1);
    if (b) g->addWidget(b, row, 2);
  };
  pair(0, "Fiş Türü", turler_, nullptr);
  pair(1, "Tarih Aralığı", tarih_[0], tarih_[1]);
  pair(2, "Belge No Aralığı", belgeNo_[0], belgeNo_[1]);
  pair(3, "Fiş Aralığı", fisNo_[0], fisNo_[1]);
  pair(4, "Yevmiye No Aralığı", yevmiye_[0], yevmiye_[1]);
  pair(5, "Fiş Tutar Aralığı", tutar_[0], tutar_[1]);
  g->addWidget(tutarDurumu_, 5, 3);
  pair(6, "Fiş Açıklaması", aciklama_, nullptr);
  // Two code boxes per row: i=0 goes to row 7, columns 0–1; i=1 to row 7, columns 2–3; i=2 to row
  // 8, columns 0–1; i=3 to row 8, columns 2–3. The code lists are read from indexes 1 to 4.
  for (int i = 0; i < 4; ++i) {
    kod_[i] = new QComboBox;
    fillCodeBox(kod_[i], session_.codeLists.accounting[i + 1]);
    // Index -1 leaves the box without a pick, and criteria turns that into an empty code.
    kod_[i]->setCurrentIndex(-1);
    kod_[i]->installEventFilter(this);   // Delete empties the pick
    g->addWidget(new QLabel(u("Fiş Özel Kod -%1").arg(i + 1)), 7 + i / 2, (i % 2) * 2);
    g->addWidget(kod_[i], 7 + i / 2, (i % 2) * 2 + 1);
  }
  auto* find = new QPushButton(u("&Fiş Bul"));
  auto* clear = new QPushButton(u("T&emizle"));
  auto* hide = new QPushButton("X");
  connect(find, &QPushButton::clicked, this, &TfrmFisArama::fisBul);
  connect(clear, &QPushButton::clicked, this, &TfrmFisArama::temizle);
  // X only hides the panel; unlike F8, it does not move focus back to the grid.
  connect(hide, &QPushButton::clicked, box, &QWidget::hide);
  g->addWidget(find, 0, 3);
  g->addWidget(clear, 1, 3);
  g->addWidget(hide, 0, 4);
  return box;
}

void TfrmFisArama::toggleColumn(int column, bool shown) { grid_->setColumnHidden(column, !shown); }

QString TfrmFisArama::searchText() const { return search_->text(); }
// The label keeps its last text while hidden, so its visibility decides whether there is an error.
QString TfrmFisArama::queryError() const { return error_->isHidden() ? QString() : error_->text(); }

// A failed query shows its message in red and leaves the grid empty; a successful one hides the
// label.
void TfrmFisArama::showRows(Result<std::vector<FisOzeti>> rows) {
  error_->setText(rows ? QString() : MessagePrompter::display(rows.message()));
  error_->setVisible(!rows);
  model_->setRows(rows ? std::move(rows).value() : std::vector<FisOzeti>{});
}

// Clears queryShown_, so ordering and typing work again. The window title names the current order.
void TfrmFisArama::showTable() {
  queryShown_ = false;
  showRows(fisListesi(year_, order_));
  setWindowTitle(q(siraBasligi(order_)));
}

// Does nothing while query results are shown, or when the order is unchanged. Otherwise it clears
// the typed search and reloads, then puts the cursor back on the row with the same ulas in the
// same column. The signal blocker stops those setCurrentIndex calls from re-entering setOrder
// through currentColumnChanged. std::max turns the -1 column of an invalid index into 0.
void TfrmFisArama::setOrder(FisSirasi order) {
  if (queryShown_) return;
  const bool changed = order != order_;
  order_ = order;
  if (changed) {
    typed_.clear();
    search_->clear();
    const long long keep = grid_->currentIndex().isValid() ? model_->rows()[grid_->currentIndex().row()].ulas : 0;
    const int column = grid_->currentIndex().column();
    const QSignalBlocker block(grid_->selectionModel());
    showTable();
    for (int r = 0; r < model_->rowCount(); ++r)
      if (model_->rows()[r].ulas == keep) grid_->setCurrentIndex(model_->index(r, std::max(0, column)));
  }
}

// Only the journal-number, date and description columns have their own order. Every other column,
// including document number and the special codes, falls back to voucher-number order.
void TfrmFisArama::columnEntered(int column) {
  switch (column) {
    case VoucherListModel::YevmiyeNo: setOrder(FisSirasi::YevmiyeNo); break;
    case VoucherListModel::Tarih: setOrder(FisSirasi::Tarih); break;
    case VoucherListModel::Aciklama: setOrder(FisSirasi::Aciklama); break;
    default: setOrder(FisSirasi::FisNo);
  }
}

// Turns the typed text into a key for the current order and lets enYakinFis choose the row; the
// column stays the same. If the voucher-number or date key cannot be built, the cursor does not
// move. A partial date is completed from the current row's date, formatted as dd/mm/yyyy. The
// description order passes only the text.
void TfrmFisArama::moveToSearch() {
  const auto& rows = model_->rows();
  if (rows.empty()) return;
  const int column = std::max(0, grid_->currentIndex().column());
  std::string fisNo;
  long long yevmiye = 0;
  Date tarih;
  const std::string text = typed_.toStdString();
  switch (order_) {
    case FisSirasi::FisNo: {
      const auto width = session_.accounting.voucherNumberWidth;
      const auto key = fisNoAramaAnahtari(text, readFisNoAyarlari(year_, width).sema(), width);
      if (!key) return;
      fisNo = *key;
      break;
    }
    case FisSirasi::YevmiyeNo: yevmiye = yevmiyeAramaAnahtari(text); break;
    case FisSirasi::Tarih: {
      const int row = std::max(0, grid_->currentIndex().row());
      const std::string current = formatDate("dd/mm/yyyy", rows[row].tarih, formatSettings(session_.values));
      const auto key = tarihAramaAnahtari(text, current, session_.values.dateSeparator);
      if (!key) return;
      tarih = *key;
      break;
    }
    case FisSirasi::Aciklama: break;
  }
  const int row = enYakinFis(rows, order_, fisNo, yevmiye, tarih, text);
  grid_->setCurrentIndex(model_->index(row, column));
}

// Returns false while query results are shown, and for control characters or Ctrl/Alt
// combinations, so arrows, Enter and shortcuts keep their normal handling. In date order,
// Backspace also drops a separator left at the end. For example, "12/0" becomes "12/" and then
// "12". Typed date characters are passed to tarihYazimi together with the text so far.
bool TfrmFisArama::typeKey(QKeyEvent* key) {
  if (queryShown_) return false;
  const char sep = session_.values.dateSeparator;
  switch (key->key()) {
    case Qt::Key_Delete: typed_.clear(); break;
    case Qt::Key_Backspace:
      typed_.chop(1);
      if (order_ == FisSirasi::Tarih && typed_.endsWith(QChar(sep))) typed_.chop(1);
      break;
    default: {
      const QString text = key->text();
      if (text.isEmpty() || text.at(0).unicode() < 32 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
      if (order_ == FisSirasi::Tarih)
        typed_ = q(tarihYazimi(typed_.toStdString(), text.at(0).unicode(), sep));
      else
        typed_ += text;
    }
  }
  search_->setText(typed_);
  moveToSearch();
  return true;
}

// Grid keys go to typeKey first. Delete in any of the four code boxes clears its pick and is
// consumed.
bool TfrmFisArama::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == grid_ && typeKey(key)) return true;
    for (QComboBox* box : kod_)
      if (watched == box && key->key() == Qt::Key_Delete) {
        box->setCurrentIndex(-1);
        return true;
      }
  }
  return TfrmGenMain::eventFilter(watched, event);
}

// Shows the panel if hidden and hides it if shown; focus goes to the type list or back to the
// grid.
void TfrmFisArama::toggleCriteria() {
  panel_->setVisible(panel_->isHidden());
  if (panel_->isVisible()) turler_->setFocus();
  else grid_->setFocus();
}

// Type item i adds kFisTurleri[i]. For the amount state, a checked Hepsi keeps the default.
// Otherwise Eşit wins over Farklı when both are checked, and the default is kept when neither is.
FisKriterleri TfrmFisArama::criteria() const {
  FisKriterleri k;
  const auto types = turler_->checked();
  for (size_t i = 0; i < types.size(); ++i)
    if (types[i]) k.turler.insert(kFisTurleri[i]);
  const auto amounts = tutarDurumu_->checked();
  if (!amounts[0] && amounts[1]) k.tutarDurumu = TutarDurumu::Esit;
  else if (!amounts[0] && amounts[2]) k.tutarDurumu = TutarDurumu::Farkli;
  k.tarihA = tarih_[0]->date();
  k.tarihB = tarih_[1]->date();
  k.belgeNoA = belgeNo_[0]->text().toStdString();
  k.belgeNoB = belgeNo_[1]->text().toStdString();
  k.fisNoA = fisNo_[0]->text().toStdString();
  k.fisNoB = fisNo_[1]->text().toStdString();
  k.yevmiyeA = yevmiye_[0]->value();
  k.yevmiyeB = yevmiye_[1]->value();
  k.tutarA = tutar_[0]->value();
  k.tutarB = tutar_[1]->value();
  k.aciklama = aciklama_->text().toStdString();
  for (int i = 0; i < 4; ++i) k.kod[i] = kod_[i]->currentIndex() < 0 ? "" : kod_[i]->currentText().toStdString();
  return k;
}

// Empty criteria (bos) return to the full list in voucher-number order without setting
// queryShown_. queryShown_ is set before the cursor is placed, so the resulting column change
// cannot reload the table.
void TfrmFisArama::fisBul() {
  const FisKriterleri k = criteria();
  if (k.bos()) {
    order_ = FisSirasi::FisNo;
    showTable();
    return;
  }
  typed_.clear();
  search_->clear();
  queryShown_ = true;
  showRows(FisAra(year_, k));
  setWindowTitle(u("Fiş Arama İşlemleri"));
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, VoucherListModel::FisNo));
}

// Resets every criteria box to its empty state and returns to the full list in voucher-number
// order.
void TfrmFisArama::temizle() {
  turler_->clear();
  tutarDurumu_->clear();
  for (int i = 0; i < 2; ++i) {
    tarih_[i]->setDate(Date());
    belgeNo_[i]->clear();
    fisNo_[i]->clear();
    yevmiye_[i]->setValue(0);
    tutar_[i]->setValue(0);
  }
  aciklama_->clear();
  for (QComboBox* box : kod_) box->setCurrentIndex(-1);
  order_ = FisSirasi::FisNo;
  showTable();
}

// Opens the preview modally for the current row's ulas, using the same prompter; without a current
// row it does nothing.
void TfrmFisArama::onizle() {
  const QModelIndex current = grid_->currentIndex();
  if (!current.isValid()) return;
  TFrmFisPreview preview(session_, year_, model_->rows()[current.row()].ulas, this, prompter_);
  preview.exec();
}

// Saves 1 for a shown column and 0 for a hidden one, for the first five optional columns, whether
// the dialog is accepted or rejected.
void TfrmFisArama::done(int result) {
  QSettings settings = placement();
  for (int i = 0; i < 5; ++i)
    settings.setValue(QString("TfrmFisArama/AltMenu%1").arg(i), grid_->isColumnHidden(kOptionalColumns[i].second) ? 0 : 1);
  TfrmGenMain::done(result);
}
