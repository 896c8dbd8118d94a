/*
 * Picks cards for a bulk depreciation run and runs it. The criteria controls are read into a
 * `CardSelection` by `kriterler`, and `adayKartlar` turns that selection and the processing date
 * into rows of `CandidateModel`. The user marks rows with keys or "Tümü" and "Hiçbiri". Marks are
 * kept by each card's `Ulas` value rather than by row, so after a run the reload with the same
 * criteria keeps them. `tamam` hands the marked values to `topluAmortisman` under a progress
 * dialog and collects one result line per card. It then reloads the grid and shows the lines on
 * `TFrmSonucEkran`.
 */
#include "depreciation/screens/UntTopluAmortisman.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/screens/message_prompter.h"
#include "assets/card_values.h"
#include "assets/screens/card_widgets.h"
#include "assets/screens/code_change_panel.h"
#include "common/codes.h"
#include "depreciation/screens/UntSonucEkran.h"

using namespace orv::depreciation;

namespace orv::screens {

// The candidate cards with their marks; marked rows are painted green.
class CandidateModel : public QAbstractTableModel {
 public:
  // The session is kept by reference for code masking and date text, so it must outlive the model.
  explicit CandidateModel(const Session& session) : session_(session) {}

  // Replaces every row at once. With `keepMarks`, a kept `Ulas` mark shows again on the same card
  // wherever it now sits.
  void setRows(std::vector<AdayKart> rows, bool keepMarks) {
    beginResetModel();
    rows_ = std::move(rows);
    if (!keepMarks) marked_.clear();
    endResetModel();
  }
  int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(rows_.size()); }
  // Nine columns: department, code, name and period, then the four specials (4 to 7), then the
  // last operation date.
  int columnCount(const QModelIndex& = {}) const override { return 9; }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    static const char* const titles[] = {"Bölüm",   "Sabit Kıymet Kodu", "Adı",
                                         "Dönemi",  "Özel -1",           "Özel -2",
                                         "Özel -3", "Özel -4",           "SonİşlemTarihi"};
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 9) return {};
    return QString(titles[section]);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const AdayKart& a = rows_[static_cast<size_t>(index.row())];
    // Marked cards are painted green in every column, whatever the role asked for display.
    if (role == Qt::BackgroundRole && marked_.count(a.Ulas)) return QColor(0, 255, 0);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
      case 0: return QString::fromStdString(a.Bolum);
      case 1: return QString::fromStdString(assets::maskeliKod(session_, a.SabitKiymet));
      case 2: return QString::fromStdString(a.Adi);
      case 3: return QString::fromStdString(donemAdi(a.Amortisman_Donemi));
      case 8:
        // A last operation date whose `serial()` is below 10 is shown as an empty cell.
        return a.SonIslemTarihi.serial() >= 10
                   ? QString::fromStdString(assets::tarihMetni(session_, a.SonIslemTarihi))
                   : QString();
      // Columns 4 to 7 map to `Ozel[0]` to `Ozel[3]`.
      default: return QString::fromStdString(a.Ozel[static_cast<size_t>(index.column() - 4)]);
    }
  }

  enum class Mark { Toggle, On, Off };
  void mark(int row, Mark how) {
    // A row of -1, which is what the view gives with no current row, is ignored.
    if (row < 0 || row >= rowCount()) return;
    const long long ulas = rows_[static_cast<size_t>(row)].Ulas;
    // `Toggle` turns a mark on only when the card is not yet marked. For example, pressing space
    // twice on a row ends with the row unmarked.
    const bool on = how == Mark::On || (how == Mark::Toggle && !marked_.count(ulas));
    if (on) marked_.insert(ulas);
    else marked_.erase(ulas);
    // The whole row is refreshed because the green background covers every column.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  }
  void markAll(bool on) {
    // A model reset repaints every row in one step instead of signalling each row.
    beginResetModel();
    marked_.clear();
    if (on)
      for (const auto& a : rows_) marked_.insert(a.Ulas);
    endResetModel();
  }
  // Comes from a `std::set`, so the values are unique and in ascending order.
  std::vector<long long> marked() const { return {marked_.begin(), marked_.end()}; }

 private:
  const Session& session_;
  std::vector<AdayKart> rows_;
  std::set<long long> marked_;
};

}  // namespace orv::screens

namespace {

using orv::screens::CandidateModel;

// The box starts with no entry chosen.
QComboBox* codeBox(const orv::CodeList& entries) {
  auto* box = new QComboBox;
  for (const auto& e : entries) box->addItem(QString::fromStdString(e));
  box->setCurrentIndex(-1);
  return box;
}

QListWidget* choiceList(const QStringList& choices) {
  auto* list = new QListWidget;
  // "Hepsi" always comes first; the new item has already joined the list, so `count()` is 1 only
  // for it, and only "Hepsi" starts ticked.
  for (const QString& c : QStringList("Hepsi") + choices) {
    auto* item = new QListWidgetItem(c, list);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(list->count() == 1 ? Qt::Checked : Qt::Unchecked);
  }
  // Tall enough for four rows plus the frame, whatever the number of items.
  list->setFixedHeight(list->sizeHintForRow(0) * 4 + 2 * list->frameWidth() + 2);
  return list;
}

// The check list's items as the selection takes them, "Hepsi" first.
orv::assets::MultiChoice ticked(const QListWidget* list) {
  // One flag per item in list order, index 0 being "Hepsi".
  orv::assets::MultiChoice m;
  for (int i = 0; i < list->count(); ++i) m.checked.push_back(list->item(i)->checkState() == Qt::Checked);
  return m;
}

}  // namespace

// Progress of the run in a dialog whose "Dur" ends the run after the current card.
class TFrmTopluAmortisman::Progress : public orv::Prompter {
 public:
  // The dialog is parented to the screen and starts with a range of 0..1 until the first progress
  // call sets the total.
  explicit Progress(TFrmTopluAmortisman& screen) : s_(screen), dialog_("Amortisman hesaplanıyor...", "&Dur", 0, 1, &screen) {
    dialog_.setWindowTitle(kTopluBaslik);
    dialog_.setWindowModality(Qt::WindowModal);
    // Appears only when the run lasts longer than 300 ms, so short runs do not flash it.
    dialog_.setMinimumDuration(300);
  }
  void message(orv::MessageKind kind, const std::string& text) override { s_.prompter_->message(kind, text); }
  orv::Answer confirm(orv::MessageKind kind, const std::string& text, bool withCancel) override {
    return s_.prompter_->confirm(kind, text, withCancel);
  }
  bool progress(const std::string&, int done, int total) override {
    // A total of 0 still gives a range of 0..1.
    dialog_.setMaximum(std::max(total, 1));
    // Clamped so that a done count above the total never goes past the maximum.
    dialog_.setValue(std::min(done, dialog_.maximum()));
    // Every call lets events run, so the dialog repaints and its "Dur" can be pressed during the
    // run.
    QApplication::processEvents();
    // Returning false ends the run after the current card.
    return !dialog_.wasCanceled();
  }

 private:
  TFrmTopluAmortisman& s_;
  QProgressDialog dialog_;
};

TFrmTopluAmortisman::TFrmTopluAmortisman(orv::Session& session, QWidget* parent, orv::Prompter* prompter)
    : TfrmGenMain(parent), session_(session), model_(std::make_unique<CandidateModel>(session)) {
  if (!prompter) ownPrompter_ = std::make_unique<MessagePrompter>(this);
  prompter_ = prompter ? prompter : ownPrompter_.get();
  setWindowTitle(kTopluBaslik);
  view_ = new QTableView;
  view_->setModel(model_.get());
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->verticalHeader()->hide();
  view_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  view_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  view_->setStyleSheet("QTableView::item:selected { background: #0000ff; color: white; }");
  // The filter gives the grid its own space, "+" and "-" keys; see `eventFilter`.
  view_->installEventFilter(this);
  islemTarihi_ = new DateBox(session_);
  telafi_ = new QCheckBox("Önceki Dönemlerde Yapılmayan Hesaplamalar Otomatik Yapılsın");
  auto* tarihSatiri = new QHBoxLayout;
  tarihSatiri->addWidget(new QLabel("İşlem Tarihi :"));
  tarihSatiri->addWidget(islemTarihi_);
  tarihSatiri->addWidget(telafi_);
  tarihSatiri->addStretch();
  auto* buttons = new QHBoxLayout;
  // Captions paired with their slots. `setAutoDefault(false)` keeps Enter from pressing any of
  // them.
  const std::pair<const char*, void (TFrmTopluAmortisman::*)()> actions[] = {
      {"&Bilgi Getir", &TFrmTopluAmortisman::bilgiGetir}, {"T&emizle", &TFrmTopluAmortisman::temizle},
      {"Tü&mü", &TFrmTopluAmortisman::tumu},              {"&Hiçbiri", &TFrmTopluAmortisman::hicbiri},
      {"&Tamam", &TFrmTopluAmortisman::tamam}};
  for (const auto& [caption, slot] : actions) {
    auto* b = new QPushButton(caption);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
    // The stretch after "Hiçbiri" pushes "Tamam" and "İptal" to the right.
    if (slot == &TFrmTopluAmortisman::hicbiri) buttons->addStretch();
  }
  auto* cancel = new QPushButton("&İptal");
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(buildCriteria());
  layout->addWidget(view_, 1);
  layout->addLayout(tarihSatiri);
  layout->addLayout(buttons);
  resize(980, 700);
  // The first fill uses an empty selection and the still-blank processing date.
  loadCandidates({}, false);
}

TFrmTopluAmortisman::~TFrmTopluAmortisman() = default;

QWidget* TFrmTopluAmortisman::buildCriteria() {
  auto* box = new QGroupBox("Toplu Amortisman ve Yeniden Değerleme İşlem Kriterleri");
  auto* grid = new QGridLayout(box);
  int row = 0;
  // `row` is captured by reference, so each call places its controls on the current value of
  // `row`.
  auto pair = [&](const QString& caption, QWidget* a, QWidget* b, int column) {
    grid->addWidget(new QLabel(caption), row, column);
    grid->addWidget(a, row, column + 1);
    grid->addWidget(b, row, column + 2);
  };
  const auto& codes = session_.codeLists.codes;
  // The department boxes use code list 0; special `n` uses list `n + 1`.
  for (int i = 0; i < 2; ++i) bolum_[static_cast<size_t>(i)] = codeBox(codes[0]);
  pair("Bölüm :", bolum_[0], bolum_[1], 0);
  for (auto*& e : kod_) e = new QLineEdit;
  pair("Sabit Kiymet Kodu :", kod_[0], kod_[1], 3);
  for (size_t n = 0; n < 4; ++n) {
    for (auto*& b : ozel_[n]) b = codeBox(codes[n + 1]);
    // Two specials per grid row. Rows run: codes on row 0; specials 1 and 2 on row 1, 3 and 4 on
    // row 2; dates on row 3; their captions on row 4; choice lists on row 5.
    if (n % 2 == 0) ++row;
    pair(QString("Özel Kod -%1:").arg(n + 1), ozel_[n][0], ozel_[n][1], n % 2 == 0 ? 0 : 3);
  }
  ++row;
  baslama_ = {new DateBox(session_), new DateBox(session_)};
  sonIslem_ = {new DateBox(session_), new DateBox(session_)};
  pair("Amort.Başlama Tarihi:", baslama_[0], baslama_[1], 0);
  pair("Son İşlem Tarihi :", sonIslem_[0], sonIslem_[1], 3);
  for (int column : {1, 4}) {
    grid->addWidget(new QLabel("Başlangıç"), row + 1, column);
    grid->addWidget(new QLabel("Bitiş"), row + 1, column + 1);
  }
  row += 2;
  secim_ = {choiceList({"Normal", "Hızlandırılmış"}),
            choiceList({"Normal Amortisman", "Kıst Amortisman"}),
            choiceList({"Yıllık", "3 Aylık", "1 Aylık"})};
  const char* const captions[] = {"Hesaplama Şekli :", "Amortisman Şekli :", "Amortisman Dönemi :"};
  auto* choices = new QHBoxLayout;
  for (size_t i = 0; i < 3; ++i) {
    choices->addWidget(new QLabel(captions[i]));
    choices->addWidget(secim_[i]);
  }
  // The three choice lists share one row across all six grid columns.
  grid->addLayout(choices, row, 0, 1, 6);
  return box;
}

orv::assets::CardSelection TFrmTopluAmortisman::kriterler() const {
  orv::assets::CardSelection k;
  k.method = ticked(secim_[0]);
  k.kind = ticked(secim_[1]);
  k.period = ticked(secim_[2]);
  k.department = {pickedRangeCode(bolum_[0]), pickedRangeCode(bolum_[1])};
  const char sep = session_.company.accountGroupSeparator;
  // Typed codes are passed through `stripCode` with the company's account-group separator before
  // they go into the selection.
  k.code = {orv::stripCode(kod_[0]->text().toStdString(), sep),
            orv::stripCode(kod_[1]->text().toStdString(), sep)};
  for (size_t n = 0; n < 4; ++n) k.special[n] = {pickedRangeCode(ozel_[n][0]), pickedRangeCode(ozel_[n][1])};
  k.start = {baslama_[0]->date(), baslama_[1]->date()};
  k.lastOperation = {sonIslem_[0]->date(), sonIslem_[1]->date()};
  return k;
}

std::vector<long long> TFrmTopluAmortisman::isaretliler() const { return model_->marked(); }

void TFrmTopluAmortisman::loadCandidates(const orv::assets::CardSelection& k, bool keepMarks) {
  // The processing date is part of the query, so changing it can change the candidates.
  auto rows = adayKartlar(*session_.companyDb, k, islemTarihi_->date());
  if (!rows) {
    model_->setRows({}, false);  // never the whole table shown as if filtered
    prompter_->message(orv::MessageKind::Error, rows.message());
    return;
  }
  model_->setRows(std::move(rows).value(), keepMarks);
  // The first row is selected so the marking keys act on a row at once.
  if (model_->rowCount() > 0) view_->selectRow(0);
}

void TFrmTopluAmortisman::bilgiGetir() { loadCandidates(kriterler(), false); }

void TFrmTopluAmortisman::temizle() {
  for (auto* b : bolum_) b->setCurrentIndex(-1);
  for (auto& pairOfBoxes : ozel_)
    for (auto* b : pairOfBoxes) b->setCurrentIndex(-1);
  for (auto* e : kod_) e->clear();
  for (auto* d : {baslama_[0], baslama_[1], sonIslem_[0], sonIslem_[1], islemTarihi_}) d->clear();
  // Every choice is unticked, "Hepsi" included, unlike the initial state. The reload below uses an
  // empty selection, not these controls.
  for (auto* list : secim_)
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
  loadCandidates({}, false);
}

void TFrmTopluAmortisman::tumu() { model_->markAll(true); }
void TFrmTopluAmortisman::hicbiri() { model_->markAll(false); }

void TFrmTopluAmortisman::tamam() {
  TopluCalistirma c;
  c.islemTarihi = islemTarihi_->date();
  // An empty string stands for a blank date box; otherwise the box's text is passed as typed.
  c.tarihMetni = islemTarihi_->isBlank() ? "" : islemTarihi_->text().toStdString();
  c.telafi = telafi_->isChecked();
  // Emptied for each run; the callback appends one line for each card result.
  sonuclar_.clear();
  orv::Result<TopluOzet> ozet = TopluOzet{};
  {
    Progress progress(*this);
    ozet = topluAmortisman(session_, c, isaretliler(), progress,
                           [&](const TopluSonuc& r) { sonuclar_.push_back(r.satir); });
  }
  if (!ozet) return;  // refused: the message was shown
  // The same criteria are read again, with marks kept, so the grid shows the state after the run.
  loadCandidates(kriterler(), true);
  // The result screen is modal; when `sonucGoster_` is off, the lines stay only in `sonuclar_`.
  if (sonucGoster_) TFrmSonucEkran(sonuclar_, this).exec();
}

bool TFrmTopluAmortisman::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    // With no current index this is -1, which `mark` ignores.
    const int row = view_->currentIndex().row();
    switch (static_cast<QKeyEvent*>(event)->key()) {
      // Returning true keeps the view from using these keys itself.
      case Qt::Key_Space: model_->mark(row, CandidateModel::Mark::Toggle); return true;
      case Qt::Key_Plus: model_->mark(row, CandidateModel::Mark::On); return true;
      case Qt::Key_Minus: model_->mark(row, CandidateModel::Mark::Off); return true;
      default: break;
    }
  }
  // Other keys, and other objects, go through the base class.
  return TfrmGenMain::eventFilter(watched, event);
}
