/*
 * Shows the stored formulas in a list, lets the user add, edit, save and delete them, and hands
 * one back through chosen(). The constructor builds the widgets and fills the list with reload().
 * reload rereads rows_ from listFormulas and selects a row by its ULAS, and showRow copies the
 * selected row into the name and formula boxes. Saving and deleting go through saveFormula and
 * deleteFormula and then call reload, so rows_ and the list are reread after each change. Errors
 * go to the prompter that was passed in, or to a MessagePrompter the dialog creates for itself.
 */
#include "calculator/screens/untHesapFonksiyonlar.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/screens/message_prompter.h"

using namespace orv;
using namespace orv::calculator;

namespace {

// Turns the store's std::string text into a QString for the widgets; fromStdString reads it as
// UTF-8.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// Help text placed under the form, naming the words and operators a formula may use.
const char* kWords =
    "Kelimeler: EKRAN, BELLEK, KDV_ORANI, DEGER1, DEGER2, DEGER3, KUR1DEGERIALIS, "
    "KUR1DEGERISATIS, KUR2DEGERIALIS, KUR2DEGERISATIS; işlemler + - * / $ (üs) ve parantez.";

}  // namespace

TfrmHesapFonksiyonlar::TfrmHesapFonksiyonlar(db::Database& db, const Formula& current,
                                             QWidget* parent, Prompter* prompter)
    : QDialog(parent), db_(db) {
  // The dialog owns a prompter only when none is given, and prompter_ then points at that one, so
  // prompter_ is set in both cases.
  if (!prompter) ownPrompter_ = std::make_unique<MessagePrompter>(this);
  prompter_ = prompter ? prompter : ownPrompter_.get();
  // chosen_ starts as the key's current formula, so after Vazgeç or Escape chosen() still returns
  // it unchanged.
  chosen_ = current;
  setWindowTitle("Hesap Makinası Fonksiyonları");
  auto* layout = new QVBoxLayout(this);
  // A ULAS of zero counts as no function on the key.
  layout->addWidget(new QLabel(current.ULAS ? "Tuşun fonksiyonu: " + qs(current.ADI)
                                            : QString("Tanımsız Fonksiyon !...")));
  auto* body = new QHBoxLayout;
  list_ = new QListWidget;
  body->addWidget(list_, 1);
  auto* form = new QFormLayout;
  name_ = new QLineEdit;
  name_->setMaxLength(30);
  formula_ = new QPlainTextEdit;
  formula_->setTabChangesFocus(true);
  form->addRow("&Adı:", name_);
  form->addRow("&Formül:", formula_);
  auto* words = new QLabel(kWords);
  words->setWordWrap(true);
  form->addRow(words);
  auto* edits = new QHBoxLayout;
  using Slot = void (TfrmHesapFonksiyonlar::*)();
  // The Yeni and Sil buttons are built in one loop from caption and member-slot pairs. autoDefault
  // is off so that Enter in a box does not press them.
  const std::pair<const char*, Slot> actions[] = {{"&Yeni", &TfrmHesapFonksiyonlar::newFormula},
                                                  {"&Sil", &TfrmHesapFonksiyonlar::deleteCurrent}};
  for (auto [caption, slot] : actions) {
    auto* b = new QPushButton(caption);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    edits->addWidget(b);
  }
  auto* save = new QPushButton("&Kaydet");
  save->setAutoDefault(false);
  // The bool that saveCurrent returns is dropped here, because saveCurrent has already shown any
  // error.
  connect(save, &QPushButton::clicked, this, [this] { saveCurrent(); });
  edits->addWidget(save);
  form->addRow(edits);
  body->addLayout(form, 2);
  layout->addLayout(body);
  auto* buttons = new QDialogButtonBox;
  auto* transferButton = buttons->addButton("Bu Fonksiyonu &Aktar", QDialogButtonBox::AcceptRole);
  auto* cancel = buttons->addButton("&Vazgeç", QDialogButtonBox::RejectRole);
  transferButton->setAutoDefault(false);  // Enter stays in the boxes
  cancel->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmHesapFonksiyonlar::transfer);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // reload blocks this signal while it refills the list and then calls showRow itself.
  connect(list_, &QListWidget::currentRowChanged, this, &TfrmHesapFonksiyonlar::showRow);
  reload(current.ULAS);
  resize(560, 320);
}

TfrmHesapFonksiyonlar::~TfrmHesapFonksiyonlar() = default;

// Selects the row whose ULAS equals select; with no match it selects the first row, and with an
// empty list it selects nothing. For example, after a save that returned id 7, reload(7) selects
// that formula. A read error is shown and leaves the list empty.
void TfrmHesapFonksiyonlar::reload(long long select) {
  try {
    rows_ = listFormulas(db_);
  } catch (const db::DbError& e) {
    prompter_->message(MessageKind::Error, std::string("Fonksiyonlar okunamadı: ") + e.what());
    rows_.clear();
  }
  // Without the blocker, clear() and each addItem could fire currentRowChanged and load
  // intermediate rows into the boxes.
  const QSignalBlocker quiet(list_);
  list_->clear();
  int row = rows_.empty() ? -1 : 0;
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    list_->addItem(qs(rows_[i].ADI));
    if (rows_[i].ULAS == select) row = i;
  }
  list_->setCurrentRow(row);
  showRow(row);
}

// A row of -1 (no selection) or an out-of-range row empties both boxes.
void TfrmHesapFonksiyonlar::showRow(int row) {
  const bool valid = row >= 0 && row < static_cast<int>(rows_.size());
  name_->setText(valid ? qs(rows_[row].ADI) : QString());
  formula_->setPlainText(valid ? qs(rows_[row].FONK) : QString());
}

void TfrmHesapFonksiyonlar::newFormula() {
  // Clearing the selection is what makes the next save a new formula, because saveCurrent copies
  // ULAS only from a selected row.
  list_->setCurrentRow(-1);
  name_->clear();
  formula_->clear();
  name_->setFocus();
}

bool TfrmHesapFonksiyonlar::saveCurrent() {
  const int row = list_->currentRow();
  Formula f;
  // With no valid selected row, f keeps Formula's default ULAS when it is handed to saveFormula.
  if (row >= 0 && row < static_cast<int>(rows_.size())) f.ULAS = rows_[row].ULAS;
  f.ADI = name_->text().toStdString();
  f.FONK = formula_->toPlainText().toStdString();
  auto id = saveFormula(db_, f);
  if (!id) {
    prompter_->message(MessageKind::Error, id.message());
    return false;
  }
  // On success id holds the saved formula's ULAS, and reloading selects that row.
  reload(*id);
  return true;
}

void TfrmHesapFonksiyonlar::deleteCurrent() {
  const int row = list_->currentRow();
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  // Anything but a Yes answer leaves the formula in place.
  if (prompter_->confirm(MessageKind::Confirmation, rows_[row].ADI + " fonksiyonu silinsin mi?") != Answer::Yes)
    return;
  if (Status s = deleteFormula(db_, rows_[row].ULAS); !s) prompter_->message(MessageKind::Error, s.message());
  // The list is reread whether or not the delete succeeded. Select 0 falls back to the first row
  // unless some row's ULAS is 0.
  reload(0);
}

// Saves what is typed (a new or changed formula) and gives the row to the key.
void TfrmHesapFonksiyonlar::transfer() {
  if (!saveCurrent()) return;
  // After a successful save, reload has selected the row whose ULAS is the returned id, and that
  // row is what the key receives.
  chosen_ = rows_[list_->currentRow()];
  accept();
}
