/*
 * Builds a dialog that edits helper formulas in a three-column table, where column 0 holds
 * read-only row numbers that are rewritten whenever rows are inserted or removed. The constructor
 * fills rows from the given helpers and wires six buttons and a two-action menu to the member
 * functions. It also sets askValue to an input dialog. The editing methods act on the current row,
 * and helpers() reads the table back. addReadDataFormula passes that read-back copy to the shared
 * helper logic, which picks the target row. Every message and confirmation goes through the
 * prompter given at construction.
 */
#include "forms/screens/untYardFormul.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/format.h"
#include "common/turkish.h"
#include "app/screens/message_prompter.h"
#include "forms/designer.h"
#include "forms/helper_formulas.h"

namespace {

// Converts with QString::fromStdString, which reads the bytes as UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TfrmYardFormul::TfrmYardFormul(std::vector<orv::forms::FrmYard> helpers, QWidget* parent, orv::Prompter* prompter)
    : QDialog(parent), prompter_(prompter) {
  setWindowTitle("Yardımcı Formüller");
  // Starts with zero rows; column 0 is the number, 1 the name, 2 the formula.
  grid_ = new QTableWidget(0, 3, this);
  grid_->setHorizontalHeaderLabels({"No", "Formül Adı", "Formülün Tanımı"});
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->hide();
  grid_->setColumnWidth(0, 40);
  grid_->setColumnWidth(1, 160);
  // Only the name and formula cells are set here; column 0 stays empty until the renumber call
  // near the end of the constructor, since the model signals are not connected yet.
  for (const auto& h : helpers) {
    const int row = grid_->rowCount();
    grid_->insertRow(row);
    grid_->setItem(row, 1, new QTableWidgetItem(q(h.adi)));
    grid_->setItem(row, 2, new QTableWidgetItem(q(h.formul)));
  }
  auto* buttons = new QHBoxLayout;
  // Captures buttons by reference, which is safe only because the lambda runs inside the
  // constructor.
  auto add = [&](const char* text, auto slot) {
    auto* b = new QPushButton(text);
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
  };
  add("Yeni Formül Ekle", [this] { addRow(); });
  add("Seçilği Formülü Sil", [this] { removeRow(); });
  add("Formülü Üst Satıra Kaydır", [this] { moveRow(-1); });
  add("Formülü Alt Satıra Kaydır", [this] { moveRow(1); });
  add("Hesapla", [this] { calculate(); });
  add("Kapat", [this] { accept(); });
  menuBar_ = new QMenuBar(this);
  QMenu* special = menuBar_->addMenu("Özel Formül");
  special->addAction("Okunacak Veriler", this, [this] { addReadDataFormula(); });
  special->addAction("Özel Formül Değerleri", this, [this] { showSpecialValues(); });
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menuBar_);
  layout->addWidget(grid_);
  layout->addLayout(buttons);
  // Public, so a caller may replace it before calculate passes it to checkFormula.
  askValue = [this](const std::string& name) {
    return QInputDialog::getText(this, "Değer Girişi", q(name)).toStdString();
  };
  // Rewrites column 0 as 1..n for every row; moveRow swaps only columns 1 and 2, so it never needs
  // renumbering.
  auto renumber = [this] {
    for (int r = 0; r < grid_->rowCount(); ++r) {
      auto* no = new QTableWidgetItem(QString::number(r + 1));
      no->setFlags(no->flags() & ~Qt::ItemIsEditable);
      grid_->setItem(r, 0, no);
    }
  };
  // Connected to the model, so every insertRow and removeRow, including those in
  // addReadDataFormula, triggers renumbering.
  connect(grid_->model(), &QAbstractItemModel::rowsInserted, this, renumber);
  connect(grid_->model(), &QAbstractItemModel::rowsRemoved, this, renumber);
  renumber();
  resize(640, 360);
}

std::vector<orv::forms::FrmYard> TfrmYardFormul::helpers() const {
  std::vector<orv::forms::FrmYard> out;
  for (int r = 0; r < grid_->rowCount(); ++r) {
    // A cell never created gives an empty string instead of a null dereference; the third field of
    // each helper is always 0.
    auto text = [&](int c) { return grid_->item(r, c) ? grid_->item(r, c)->text().toStdString() : std::string(); };
    out.push_back({orv::leftChars(text(1), orv::forms::kHelperNameWidth),
                   orv::leftChars(text(2), orv::forms::kHelperFormulaWidth), 0});
  }
  return out;
}

void TfrmYardFormul::addRow() {
  // At kMaxHelpers rows, an error is shown and nothing is inserted.
  if (grid_->rowCount() >= orv::forms::kMaxHelpers)
    return prompter_->message(orv::MessageKind::Error, orv::forms::tooManyHelpersText());
  // With no current row the new row is appended; otherwise it goes below the current one, e.g.
  // current row 2 of 5 puts it at 3 and shifts the old rows 3 and 4 down.
  const int row = grid_->currentRow() < 0 ? grid_->rowCount() : grid_->currentRow() + 1;
  grid_->insertRow(row);
  // Creates empty items so that helpers() and calculate find a cell to read.
  grid_->setItem(row, 1, new QTableWidgetItem);
  grid_->setItem(row, 2, new QTableWidgetItem);
  grid_->setCurrentCell(row, 1);
}

void TfrmYardFormul::removeRow() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  const QString name = grid_->item(row, 1) ? grid_->item(row, 1)->text() : QString();
  // A row whose name is blank after trimming is named by its 1-based number, e.g. index 3 gives
  // "4. satırdaki isimsiz".
  const std::string who = name.trimmed().isEmpty() ? std::to_string(row + 1) + ". satırdaki isimsiz"
                                                   : name.toStdString() + " isimli";
  const std::string question = "Dikkat !...\r\r" + who + " formül silinecektir. \rDEVAM EDEYİM Mİ?";
  // Only an explicit Yes deletes the row.
  if (prompter_->confirm(orv::MessageKind::Confirmation, question) != orv::Answer::Yes) return;
  grid_->removeRow(row);
}

void TfrmYardFormul::moveRow(int delta) {
  const int row = grid_->currentRow();
  const int other = row + delta;
  // Moving the first row up or the last row down does nothing.
  if (row < 0 || other < 0 || other >= grid_->rowCount()) return;
  for (int c = 1; c <= 2; ++c) {
    QTableWidgetItem* a = grid_->takeItem(row, c);
    QTableWidgetItem* b = grid_->takeItem(other, c);
    grid_->setItem(row, c, b);
    grid_->setItem(other, c, a);
  }
  // The cursor follows the moved formula, so repeated clicks keep moving the same one.
  grid_->setCurrentCell(other, grid_->currentColumn());
}

void TfrmYardFormul::calculate() {
  const int row = grid_->currentRow();
  // Nothing happens when there is no current row or its formula cell was never created.
  if (row < 0 || !grid_->item(row, 2)) return;
  // checkFormula asks for name values through askValue; a failed result's message is shown as an
  // error.
  const auto value = orv::forms::checkFormula(grid_->item(row, 2)->text().toStdString(), askValue);
  if (!value) return prompter_->message(orv::MessageKind::Error, value.message());
  // The value is formatted with this pattern and the separators held in formats.
  prompter_->message(orv::MessageKind::Information, "SONUÇ:" + orv::formatFloat("##0.####", value.value(), formats));
}

void TfrmYardFormul::addReadDataFormula() {
  // Only the returned row index is used (negative means nothing to do); the copy itself is
  // discarded.
  std::vector<orv::forms::FrmYard> rows = helpers();
  const int row = orv::forms::addReadDataFormula(rows, grid_->currentRow(), *prompter_);
  if (row < 0) return;
  // An index at or past the end appends a row; only its formula cell is created empty, since the
  // name is set just below.
  if (row >= grid_->rowCount()) {
    grid_->insertRow(row);
    grid_->setItem(row, 2, new QTableWidgetItem);
  }
  // The name cell is always replaced; an existing formula cell is kept, and the cursor lands on
  // it.
  grid_->setItem(row, 1, new QTableWidgetItem(orv::forms::kReadDataName));
  grid_->setCurrentCell(row, 2);
}

// An information box whose further button shows the special names of formulas.
void TfrmYardFormul::showSpecialValues() {
  // A modal box on the stack; exec blocks until it is closed.
  QMessageBox box(QMessageBox::Information, windowTitle(), MessagePrompter::display(orv::forms::kSpecialValuesText),
                  QMessageBox::Ok, this);
  QPushButton* more = box.addButton("Karşılık Gelen Değerler", QMessageBox::ActionRole);
  box.exec();
  // Only the extra button leads to the second message; Ok ends here.
  if (box.clickedButton() == more)
    prompter_->message(orv::MessageKind::Information, orv::forms::kSpecialValuesMoreText);
}
