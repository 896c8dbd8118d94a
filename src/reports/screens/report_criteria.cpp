// The shared pieces of the criteria windows.
#include "reports/screens/report_criteria.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "assets/screens/untKayitArama.h"
#include "common/codes.h"
#include "data/kart_repository.h"

using namespace orv::reports;

namespace {

// Serves as both the minimum and the starting value of every date edit. QDateEdit shows its
// special value text when the date equals its minimum, and dateOf turns this date, or any earlier
// one, into an empty orv::Date.
const QDate kNoDate(1899, 12, 30);

// A picker with nothing chosen (index -1, as codePicker leaves it) gives CodePick::none().
// Otherwise the pick carries the item's code taken from its data, plus whether the chosen item is
// the list's first.
CodePick pickOf(const QComboBox* box) {
  if (box->currentIndex() < 0) return CodePick::none();
  return CodePick::of(box->currentData().toString().toStdString(), box->currentIndex() == 0);
}

}  // namespace

TfrmRapKriter::TfrmRapKriter(orv::Session& session, QWidget* parent) : QDialog(parent), session_(session) {}

// Fills fixed rows: departments in row 0, asset codes in row 1, special codes in rows 2 to 5.
// Departments use code list 0 and special code i uses list i+1, so session_.codeLists.codes needs
// at least five lists.
void TfrmRapKriter::addCodeRanges(QGridLayout* grid) {
  const auto& lists = session_.codeLists.codes;
  cbbolum1_ = codePicker(lists[0], QStringLiteral("cbbolum1"));
  cbbolum2_ = codePicker(lists[0], QStringLiteral("cbbolum2"));
  addRange(grid, 0, QStringLiteral("Bölüm :"), cbbolum1_, cbbolum2_);
  edKiymet1_ = new QLineEdit(this);
  edKiymet2_ = new QLineEdit(this);
  edKiymet1_->setObjectName(QStringLiteral("edKiymet1"));
  edKiymet2_->setObjectName(QStringLiteral("edKiymet2"));
  addRange(grid, 1, QStringLiteral("Sabit Kiymet Kodu :"), edKiymet1_, edKiymet2_);
  // Key presses of both code edits pass through eventFilter first, where "?" opens the record
  // search instead of being typed.
  edKiymet1_->installEventFilter(this);
  edKiymet2_->installEventFilter(this);
  // Start and end object names for each of the four special-code pickers, in that order.
  const char* kodNames[4][2] = {{"edKod1", "edKod11"}, {"edKod2", "edKod21"}, {"edKod3", "edKod31"}, {"edKod4", "edKod41"}};
  for (int i = 0; i < 4; ++i) {
    edKod_[i][0] = codePicker(lists[i + 1], QString::fromLatin1(kodNames[i][0]));
    edKod_[i][1] = codePicker(lists[i + 1], QString::fromLatin1(kodNames[i][1]));
    addRange(grid, 2 + i, QStringLiteral("Özel Kod -%1:").arg(i + 1), edKod_[i][0], edKod_[i][1]);
  }
}

std::array<QListWidget*, 3> TfrmRapKriter::addMethodLists() {
  return {choiceList(QStringLiteral("ChCb1"), {QStringLiteral("Normal"), QStringLiteral("Hızlandırılmış")}),
          choiceList(QStringLiteral("ChCb2"), {QStringLiteral("Normal Amortisman"), QStringLiteral("Kıst Amortisman")}),
          choiceList(QStringLiteral("ChCb3"), {QStringLiteral("Yıllık"), QStringLiteral("3 Aylık"), QStringLiteral("1 Aylık")})};
}

void TfrmRapKriter::addButtons(QGridLayout* grid, int row, int columns, std::function<bool()> build) {
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("&Tamam"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(QStringLiteral("&Vazgeç"), QDialogButtonBox::RejectRole);
  ok->setObjectName(QStringLiteral("btTamam"));
  cancel->setObjectName(QStringLiteral("btVazgec"));
  // The window closes only when build returns true; on false it stays open with the criteria as
  // entered.
  connect(ok, &QPushButton::clicked, this, [this, build] { if (build()) accept(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  grid->addWidget(buttons, row, 0, 1, columns);
}

// Each entry is "code=description" or a bare code, and everything before the first '=' is the
// code. For example, "01=Office" shows "01 - Office" and stores "01" as item data, while a bare
// "01" shows and stores "01".
QComboBox* TfrmRapKriter::codePicker(const orv::CodeList& list, const QString& name) {
  auto* box = new QComboBox(this);
  box->setObjectName(name);
  for (const std::string& entry : list) {
    const size_t eq = entry.find('=');
    const QString code = QString::fromStdString(entry.substr(0, eq));
    const QString text = eq == std::string::npos ? code : code + " - " + QString::fromStdString(entry.substr(eq + 1));
    box->addItem(text, code);
  }
  // Starts with no item chosen, so an untouched picker gives CodePick::none() in pickOf.
  box->setCurrentIndex(-1);
  box->setMinimumWidth(150);
  return box;
}

void TfrmRapKriter::addRange(QGridLayout* grid, int row, const QString& label, QWidget* from, QWidget* to) {
  grid->addWidget(new QLabel(label, this), row, 0);
  grid->addWidget(from, row, 1);
  // A null `to` leaves column 2 empty for single controls.
  if (to) grid->addWidget(to, row, 2);
}

QDateEdit* TfrmRapKriter::dateEdit(const QString& name) {
  auto* e = new QDateEdit(this);
  e->setObjectName(name);
  e->setMinimumDate(kNoDate);
  // A single space, so a date at the minimum shows as blank instead of as a date.
  e->setSpecialValueText(QStringLiteral(" "));
  e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  e->setCalendarPopup(true);
  e->setDate(kNoDate);
  return e;
}

// "Hepsi" is put in row 0 and starts checked, and the given items follow unchecked. choiceOf's
// first flag is therefore the "Hepsi" state: ChCb3 has four rows, "Hepsi", "Yıllık", "3 Aylık" and
// "1 Aylık".
QListWidget* TfrmRapKriter::choiceList(const QString& name, const QStringList& items) {
  auto* list = new QListWidget(this);
  list->setObjectName(name);
  QStringList all = items;
  all.prepend(QStringLiteral("Hepsi"));
  for (int i = 0; i < all.size(); ++i) {
    auto* item = new QListWidgetItem(all[i], list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
  }
  // The height fits every row without scrolling: one row's height times the item count, plus a
  // margin.
  list->setFixedHeight(list->sizeHintForRow(0) * static_cast<int>(all.size()) + 6);
  list->setMinimumWidth(list->sizeHintForColumn(0) + 12);
  return list;
}

CodeRange TfrmRapKriter::departmentRange() const { return {pickOf(cbbolum1_), pickOf(cbbolum2_)}; }

// The account-group separator that takeCard's mask inserts is stripped from both typed codes
// before they become criteria.
TextRange TfrmRapKriter::codeRange() const {
  const char sep = session_.values.accountGroupSeparator;
  return {orv::stripCode(edKiymet1_->text().toStdString(), sep), orv::stripCode(edKiymet2_->text().toStdString(), sep)};
}

std::array<CodeRange, 4> TfrmRapKriter::specialRanges() const {
  std::array<CodeRange, 4> ranges;
  for (int i = 0; i < 4; ++i) ranges[i] = {pickOf(edKod_[i][0]), pickOf(edKod_[i][1])};
  return ranges;
}

orv::Date TfrmRapKriter::dateOf(const QDateEdit* e) {
  const QDate d = e->date();
  // Dates at or before kNoDate, the blank state, become a default-constructed Date.
  if (d <= kNoDate) return {};
  return orv::Date::fromYMD(d.year(), d.month(), d.day());
}

MultiChoice TfrmRapKriter::choiceOf(const QListWidget* list) {
  MultiChoice m;
  // One flag per row in list order, starting with the "Hepsi" row.
  for (int i = 0; i < list->count(); ++i) m.checked.push_back(list->item(i)->checkState() == Qt::Checked);
  return m;
}

// Only a "?" key press in one of the two asset-code edits is handled here; every other event goes
// to QDialog.
bool TfrmRapKriter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QStringLiteral("?") &&
      (watched == edKiymet1_ || watched == edKiymet2_)) {
    // A search from the start edit fills the start department and code, and a search from the end
    // edit fills the end pair.
    const bool start = watched == edKiymet1_;
    // A result of 0 from the search leaves both controls unchanged.
    if (const long long ulas = TfrmKayitArama::sec(session_, this))
      takeCard(ulas, start ? cbbolum1_ : cbbolum2_, start ? edKiymet1_ : edKiymet2_);
    // The "?" is consumed whether or not a card was chosen, so it never enters the edit's text.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// An unknown card changes nothing. A department missing from the picker makes findData return -1,
// which clears the picker. The code is shown through the company's asset-code mask.
void TfrmRapKriter::takeCard(long long ulas, QComboBox* department, QLineEdit* code) {
  const auto card = orv::db::KartRepository(*session_.companyDb).find(ulas);
  if (!card) return;
  department->setCurrentIndex(department->findData(QString::fromStdString(card->Bolum)));
  code->setText(QString::fromStdString(orv::applyCodeMask(session_.values.assetCodeMask, card->SabitKiymet, 0,
                                                          session_.values.accountGroupSeparator)));
}

// Each show resets ReportReady and clears FirstShow before Qt's own show handling.
void TfrmRapKriter::showEvent(QShowEvent* event) {
  ReportReady = false;
  FirstShow = false;
  QDialog::showEvent(event);
}
