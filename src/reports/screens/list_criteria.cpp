// The shared part of the list reports' criteria windows.
#include "reports/screens/list_criteria.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include "assets/screens/untKayitArama.h"
#include "common/codes.h"
#include "data/kart_repository.h"
#include "reports/screens/untWaiting.h"

using namespace orv::reports;

namespace {

// The date editors' minimum stands for "no date": it shows as a blank, and dateOf turns it, or any
// earlier date, into an empty Date.
const QDate kNoDate(1899, 12, 30);

// The picked entry's code; nothing picked gives "".
std::string pickOf(const QComboBox* box) {
  // Index -1 means nothing is picked, which is how codePicker leaves a box.
  if (box->currentIndex() < 0) return {};
  return box->currentData().toString().toStdString();
}

}  // namespace

TfrmListCriteria::TfrmListCriteria(orv::Session& session, const QString& title, QWidget* parent)
    : QDialog(parent), session_(session), grid_(new QGridLayout(this)) {
  setWindowTitle(title);
  const auto& lists = session.codeLists.codes;
  // List 0 fills the department pickers and lists 1 to 4 the four special codes, so the session
  // must hold at least five lists.
  cbbolum1_ = codePicker(lists[0], QStringLiteral("cbbolum1"));
  cbbolum2_ = codePicker(lists[0], QStringLiteral("cbbolum2"));
  addRange(0, QStringLiteral("Bölüm :"), cbbolum1_, cbbolum2_);
  edKiymet1_ = new QLineEdit(this);
  edKiymet2_ = new QLineEdit(this);
  edKiymet1_->setObjectName(QStringLiteral("edKiymet1"));
  edKiymet2_->setObjectName(QStringLiteral("edKiymet2"));
  addRange(1, QStringLiteral("Sabit Kiymet Kodu :"), edKiymet1_, edKiymet2_);
  // The filter lets "?" in either code field open the card search.
  edKiymet1_->installEventFilter(this);
  edKiymet2_->installEventFilter(this);
  const char* kodNames[4][2] = {{"edKod1", "edKod11"}, {"edKod2", "edKod21"}, {"edKod3", "edKod31"}, {"edKod4", "edKod41"}};
  for (int i = 0; i < 4; ++i) {
    edKod_[i][0] = codePicker(lists[i + 1], QString::fromLatin1(kodNames[i][0]));
    edKod_[i][1] = codePicker(lists[i + 1], QString::fromLatin1(kodNames[i][1]));
    // The special codes take rows 2 to 5, below the department row 0 and the code row 1.
    addRange(2 + i, QStringLiteral("Özel Kod -%1:").arg(i + 1), edKod_[i][0], edKod_[i][1]);
  }
  ChCb1_ = choiceList(QStringLiteral("ChCb1"), {QStringLiteral("Normal"), QStringLiteral("Hızlandırılmış")});
  ChCb2_ = choiceList(QStringLiteral("ChCb2"), {QStringLiteral("Normal Amortisman"), QStringLiteral("Kıst Amortisman")});
  ChCb3_ = choiceList(QStringLiteral("ChCb3"), {QStringLiteral("Yıllık"), QStringLiteral("3 Aylık"), QStringLiteral("1 Aylık")});
  // Each choice list spans two rows of column 4 with its label in column 3, stacked from
  // rightRow_.
  addAtRight(QStringLiteral("Hesaplama Şekli :"), ChCb1_, 2);
  addAtRight(QStringLiteral("Amortisman Şekli :"), ChCb2_, 2);
  addAtRight(QStringLiteral("Amortisman Dönemi :"), ChCb3_, 2);
}

QComboBox* TfrmListCriteria::codePicker(const orv::CodeList& list, const QString& name) {
  auto* box = new QComboBox(this);
  box->setObjectName(name);
  for (const std::string& entry : list) {
    // An entry "code=text" shows as "code - text" with the code as item data; an entry without '='
    // is both code and text.
    const size_t eq = entry.find('=');
    const QString code = QString::fromStdString(entry.substr(0, eq));
    const QString text = eq == std::string::npos ? code : code + " - " + QString::fromStdString(entry.substr(eq + 1));
    box->addItem(text, code);
  }
  // Nothing is picked at first, so pickOf gives "" until the user chooses.
  box->setCurrentIndex(-1);
  box->setMinimumWidth(150);
  return box;
}

void TfrmListCriteria::addRange(int row, const QString& label, QWidget* from, QWidget* to) {
  grid_->addWidget(new QLabel(label, this), row, 0);
  grid_->addWidget(from, row, 1);
  // A row may hold a single field when `to` is null.
  if (to) grid_->addWidget(to, row, 2);
}

void TfrmListCriteria::addAtRight(const QString& label, QWidget* widget, int rows) {
  grid_->addWidget(new QLabel(label, this), rightRow_, 3);
  grid_->addWidget(widget, rightRow_, 4, rows, 1);
  // rightRow_ moves past the rows taken, so the next right-hand widget starts below this one.
  rightRow_ += rows;
}

QDateEdit* TfrmListCriteria::dateEdit(const QString& name) {
  auto* e = new QDateEdit(this);
  e->setObjectName(name);
  // The minimum date plus a blank special text shows the no-date value as empty.
  e->setMinimumDate(kNoDate);
  e->setSpecialValueText(QStringLiteral(" "));
  e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  e->setCalendarPopup(true);
  e->setDate(kNoDate);
  return e;
}

QListWidget* TfrmListCriteria::choiceList(const QString& name, const QStringList& items) {
  auto* list = new QListWidget(this);
  list->setObjectName(name);
  QStringList all = items;
  // "Hepsi" is put first and checked, the others unchecked, so choiceOf's flags start with it.
  all.prepend(QStringLiteral("Hepsi"));
  for (int i = 0; i < all.size(); ++i) {
    auto* item = new QListWidgetItem(all[i], list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
  }
  // The height fits every item, so the list needs no scrolling.
  list->setFixedHeight(list->sizeHintForRow(0) * static_cast<int>(all.size()) + 6);
  list->setMinimumWidth(list->sizeHintForColumn(0) + 12);
  return list;
}

QComboBox* TfrmListCriteria::itemBox(const QString& name, const QStringList& items) {
  auto* box = new QComboBox(this);
  box->setObjectName(name);
  box->addItems(items);
  box->setCurrentIndex(0);
  return box;
}

orv::Date TfrmListCriteria::dateOf(const QDateEdit* e) {
  const QDate d = e->date();
  if (d <= kNoDate) return {};
  return orv::Date::fromYMD(d.year(), d.month(), d.day());
}

MultiChoice TfrmListCriteria::choiceOf(const QListWidget* list) {
  MultiChoice m;
  // One flag per item in list order, "Hepsi" at index 0.
  for (int i = 0; i < list->count(); ++i) m.checked.push_back(list->item(i)->checkState() == Qt::Checked);
  return m;
}

void TfrmListCriteria::fillCommon(orv::assets::CardSelection& c) const {
  c.department = {pickOf(cbbolum1_), pickOf(cbbolum2_)};
  const char sep = session_.values.accountGroupSeparator;
  c.code = {orv::stripCode(edKiymet1_->text().toStdString(), sep), orv::stripCode(edKiymet2_->text().toStdString(), sep)};
  for (int i = 0; i < 4; ++i) c.special[i] = {pickOf(edKod_[i][0]), pickOf(edKod_[i][1])};
  c.method = choiceOf(ChCb1_);
  c.kind = choiceOf(ChCb2_);
  c.period = choiceOf(ChCb3_);
}

void TfrmListCriteria::addButtons(int row) {
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("&Tamam"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(QStringLiteral("&Vazgeç"), QDialogButtonBox::RejectRole);
  ok->setObjectName(QStringLiteral("btTamam"));
  cancel->setObjectName(QStringLiteral("btVazgec"));
  // The dialog closes only when buildReport succeeds; otherwise it stays open for another try.
  connect(ok, &QPushButton::clicked, this, [this] { if (buildReport()) accept(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The buttons go below whichever is lower, the left rows or the right-hand column, across all
  // five columns.
  grid_->addWidget(buttons, std::max(row, rightRow_), 0, 1, 5);
}

bool TfrmListCriteria::refuse(const char* message, QWidget* focus) {
  QMessageBox::information(this, windowTitle(), QString::fromUtf8(message));
  // focus must not be null; the false return lets a caller write return refuse(...).
  focus->setFocus();
  return false;
}

bool TfrmListCriteria::runBuild(const char* waitText,
                                const std::function<orv::Result<BuiltReport>(orv::Prompter&)>& build) {
  // Reset before each build so an earlier stop does not carry over.
  Stopped = false;
  TfrmWaiting waiting(this);
  waiting.setText(MessagePrompter::display(waitText));
  waiting.show();
  WaitingPrompter prompter(this, waiting);
  // The build runs to its end here while the waiting window is shown; its progress and stop
  // questions go to that window through the prompter.
  auto built = build(prompter);
  waiting.hide();
  if (!built) {
    QMessageBox::information(this, windowTitle(), QString::fromStdString(built.message()));
    return false;
  }
  // A stop by the user is no error: no message is shown and the built rows are dropped.
  if (built->stopped) {
    Stopped = true;
    return false;
  }
  // The table is moved into a shared const table; this is the only place that sets ReportReady.
  table_ = std::make_shared<const ReportTable>(std::move(built->table));
  ReportReady = true;
  return true;
}

bool TfrmListCriteria::eventFilter(QObject* watched, QEvent* event) {
  // Only the "?" key on the two code fields is handled; every other event goes on to QDialog.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QStringLiteral("?") &&
      (watched == edKiymet1_ || watched == edKiymet2_)) {
    const bool start = watched == edKiymet1_;
    // A result of 0 takes no card.
    if (const long long ulas = TfrmKayitArama::sec(session_, this))
      takeCard(ulas, start ? cbbolum1_ : cbbolum2_, start ? edKiymet1_ : edKiymet2_);
    // The key is consumed even when nothing is picked, so "?" never lands in the field.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmListCriteria::takeCard(long long ulas, QComboBox* department, QLineEdit* code) {
  const auto card = orv::db::KartRepository(*session_.companyDb).find(ulas);
  // An id with no card leaves both fields unchanged.
  if (!card) return;
  // findData gives -1 for a department not in the list, which clears the pick.
  department->setCurrentIndex(department->findData(QString::fromStdString(card->Bolum)));
  // The card's code is shown through the asset code mask with the account group separator.
  code->setText(QString::fromStdString(orv::applyCodeMask(session_.values.assetCodeMask, card->SabitKiymet, 0,
                                                          session_.values.accountGroupSeparator)));
}

QStringList groupingItems() {
  QStringList items;
  for (const std::string& name : orv::reports::groupingNames()) items << QString::fromStdString(name);
  return items;
}

void TfrmListCriteria::showEvent(QShowEvent* event) {
  // Each showing resets ReportReady, so a report built earlier is not taken as ready.
  ReportReady = false;
  FirstShow = false;
  QDialog::showEvent(event);
}

QComboBox* custodianBox(QWidget* parent, const orv::CodeList& custodians) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QStringLiteral("EdZimmet"));
  box->setEditable(true);
  // An empty first item allows no custodian; of the entries, only those with text after '=' are
  // added, as that text alone.
  box->addItem(QString());
  for (const std::string& entry : custodians) {
    const size_t eq = entry.find('=');
    if (eq != std::string::npos && eq + 1 < entry.size())
      box->addItem(QString::fromStdString(entry.substr(eq + 1)));
  }
  return box;
}

std::pair<QSpinBox*, QSpinBox*> endYearBoxes(QWidget* parent) {
  auto* from = new QSpinBox(parent);
  auto* to = new QSpinBox(parent);
  from->setObjectName(QStringLiteral("edBitYil1"));
  to->setObjectName(QStringLiteral("edBitYil2"));
  for (QSpinBox* s : {from, to}) {
    // 0 shows as blank through the special text, the no-year value.
    s->setRange(0, 2100);
    s->setSpecialValueText(QStringLiteral(" "));
  }
  return {from, to};
}
