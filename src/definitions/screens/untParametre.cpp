/*
 * Runs the "Parametreler" window: a grid of parameter groups on the left chooses the page of a
 * stacked widget on the right, either an editable title/value grid for ordinary groups or
 * PrinterPanel or LabelPanel for the two definition groups. Ordinary rows are saved one at a time
 * through saveParameterRow as each cell changes, and loading_ mutes that saving while the window
 * fills the model itself. The change right is read once into mayChange_ and governs editing in
 * every page. Closing, by any path, reloads the session's parameters.
 */
#include "definitions/screens/untParametre.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/screens/message_prompter.h"
#include "definitions/screens/parameter_panels.h"

using namespace orv;
using namespace orv::definitions;
using orv::screens::LabelPanel;
using orv::screens::PrinterPanel;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// These values are also the stack indices given to insertWidget, so their order must match the
// pages inserted in buildLayout.
enum Page { kOrdinaryPage = 0, kPrinterPage = 1, kLabelPage = 2 };

QTableView* makeGrid(QWidget* parent, QStandardItemModel* model) {
  auto* v = new QTableView(parent);
  v->setModel(model);
  v->setSelectionMode(QAbstractItemView::SingleSelection);
  v->verticalHeader()->hide();
  v->verticalHeader()->setDefaultSectionSize(22);
  v->setStyleSheet("QTableView::item:selected { background: navy; color: white; }");
  return v;
}

}  // namespace

TfrmParametre::TfrmParametre(Session& session, QWidget* parent, Prompter* prompter)
    : TfrmGenMain(parent), session_(session), mayChange_(session.hasRight(kRightChangeParameters)) {
  if (!prompter) ownPrompter_ = std::make_unique<MessagePrompter>(this);
  prompter_ = prompter ? prompter : ownPrompter_.get();
  setWindowTitle("Parametreler");
  buildLayout();
  try {
    groupList_ = listParameterGroups(*session_.parameterDb);
  } catch (const db::DbError& e) {
    prompter_->message(MessageKind::Error, std::string("Parametre grupları okunamadı: ") + e.what());
  }
  for (const auto& g : groupList_) {
    auto* item = new QStandardItem(q(g.title));
    item->setEditable(false);
    groupModel_->appendRow(item);
  }
  // groups_ has no current row yet, so selectGroup sets it; currentRowChanged then re-enters
  // selectGroup for row 0, loading the page there and once more in this call.
  selectGroup(0);
  resize(1000, 640);
  setWindowState(windowState() | Qt::WindowMaximized);
}

TfrmParametre::~TfrmParametre() = default;

void TfrmParametre::buildLayout() {
  groupModel_ = new QStandardItemModel(0, 1, this);
  groupModel_->setHorizontalHeaderLabels({"Konu Başlığı"});
  groups_ = makeGrid(this, groupModel_);
  groups_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  groups_->horizontalHeader()->setStretchLastSection(true);
  groups_->setFixedWidth(230);

  rowModel_ = new QStandardItemModel(0, 2, this);
  rowModel_->setHorizontalHeaderLabels({"Başlık", "Değer1"});
  rows_ = makeGrid(this, rowModel_);
  // Title column about 35 average characters wide.
  rows_->setColumnWidth(0, rows_->fontMetrics().averageCharWidth() * 35);
  rows_->setColumnWidth(1, 400);
  // Without the change right the row grid never enters edit mode.
  rows_->setEditTriggers(mayChange_ ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
  printers_ = new PrinterPanel(session_, *prompter_, mayChange_, this);
  labels_ = new LabelPanel(session_, *prompter_, mayChange_, this);
  stack_ = new QStackedWidget(this);
  stack_->insertWidget(kOrdinaryPage, rows_);
  stack_->insertWidget(kPrinterPage, printers_);
  stack_->insertWidget(kLabelPage, labels_);

  auto* btKapat = new QPushButton("&Kapat", this);
  btKapat->setAutoDefault(false);
  auto* top = new QHBoxLayout;
  top->addWidget(btKapat);
  top->addStretch();
  auto* body = new QHBoxLayout;
  body->addWidget(groups_);
  body->addWidget(stack_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(body, 1);

  connect(btKapat, &QPushButton::clicked, this, &QDialog::accept);
  connect(groups_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& now) { selectGroup(now.row()); });
  // Every cell change, typed or set by code, arrives here; code that fills the model sets loading_
  // around it.
  connect(rowModel_, &QStandardItemModel::itemChanged, this, &TfrmParametre::rowEdited);
}

void TfrmParametre::selectGroup(int row) {
  if (row < 0 || row >= static_cast<int>(groupList_.size())) return;
  if (groups_->currentIndex().row() != row) groups_->setCurrentIndex(groupModel_->index(row, 0));
  // Each page reloads on every selection, so returning to a group shows what is stored.
  kind_ = definitions::groupKind(groupList_[static_cast<size_t>(row)]);
  switch (kind_) {
    case GroupKind::Printers:
      printers_->reload();
      stack_->setCurrentIndex(kPrinterPage);
      break;
    case GroupKind::Labels:
      labels_->reload();
      stack_->setCurrentIndex(kLabelPage);
      break;
    case GroupKind::Ordinary:
      loadRows();
      stack_->setCurrentIndex(kOrdinaryPage);
      break;
  }
}

void TfrmParametre::loadRows() {
  // Relies on groups_ having a current row, which selectGroup sets before calling here.
  const int group = groupList_[static_cast<size_t>(groups_->currentIndex().row())].id;
  loading_ = true;
  rowModel_->removeRows(0, rowModel_->rowCount());
  try {
    rowList_ = listGroupRows(*session_.parameterDb, group);
  } catch (const db::DbError& e) {
    // On a read error the grid stays empty instead of showing the previous group's rows.
    rowList_.clear();
    prompter_->message(MessageKind::Error, std::string("Parametreler okunamadı: ") + e.what());
  }
  // Model row i mirrors rowList_[i]; rowEdited depends on this match.
  for (const auto& r : rowList_) rowModel_->appendRow({new QStandardItem(q(r.title)), new QStandardItem(q(r.value))});
  loading_ = false;
}

void TfrmParametre::rowEdited(QStandardItem* item) {
  if (loading_) return;
  const int row = item->row();
  // A row past rowList_ is the blank row added by appendRow and has no stored record yet.
  const bool isNew = row >= static_cast<int>(rowList_.size());
  ParameterRow edited = isNew ? ParameterRow{} : rowList_[static_cast<size_t>(row)];
  edited.title = rowModel_->item(row, 0)->text().toStdString();
  edited.value = rowModel_->item(row, 1) ? rowModel_->item(row, 1)->text().toStdString() : "";
  if (isNew && edited.title.empty()) return;  // a new row is written once it has a title
  const int group = groupList_[static_cast<size_t>(groups_->currentIndex().row())].id;
  auto saved = saveParameterRow(*session_.parameterDb, group, edited);
  // The returned key is kept; a new row is appended so the match holds, e.g. with 5 stored rows
  // the blank row 5 becomes rowList_[5].
  if (saved) {
    edited.ulas = *saved;
    if (isNew) rowList_.push_back(edited);
    else rowList_[static_cast<size_t>(row)] = edited;
    return;
  }
  prompter_->message(MessageKind::Error, saved.message());
  if (isNew) return;  // the typed text stays for the user to mend
  // A stored row's cell is set back to its stored text, under loading_ so the reset is not saved
  // again.
  const ParameterRow& stored = rowList_[static_cast<size_t>(row)];
  loading_ = true;
  item->setText(q(item->column() == 0 ? stored.title : stored.value));
  loading_ = false;
}

void TfrmParametre::appendRow() {
  if (!mayChange_ || kind_ != GroupKind::Ordinary) return;
  if (rowModel_->rowCount() > static_cast<int>(rowList_.size())) return;  // one new row at a time
  loading_ = true;
  rowModel_->appendRow({new QStandardItem, new QStandardItem});
  loading_ = false;
  rows_->setCurrentIndex(rowModel_->index(rowModel_->rowCount() - 1, 0));
}

void TfrmParametre::deleteRow() {
  const int row = rows_->currentIndex().row();
  if (!mayChange_ || row < 0) return;
  if (prompter_->confirm(MessageKind::Confirmation, "Kayıt silinsin mi?", false) != Answer::Yes) return;
  // A row past rowList_ is the unsaved blank row; the reload below drops it without touching the
  // database.
  if (row < static_cast<int>(rowList_.size()))
    if (Status s = deleteParameterRow(*session_.parameterDb, rowList_[static_cast<size_t>(row)].ulas); !s) {
      prompter_->message(MessageKind::Error, s.message());
      return;
    }
  loadRows();
  // Keeps the cursor at the same position, clamped to the new last row; with an empty grid min
  // gives -1 and the current index becomes invalid.
  rows_->setCurrentIndex(rowModel_->index(std::min(row, rowModel_->rowCount() - 1), 0));
}

bool TfrmParametre::rowListKey(int key, Qt::KeyboardModifiers modifiers) {
  if (key == Qt::Key_Escape) {
    groups_->setFocus();
    return true;
  }
  if (key == Qt::Key_Delete && (modifiers & Qt::ControlModifier)) {
    deleteRow();
    return true;
  }
  // Down on the last row is consumed even when appendRow declines to add a row.
  if (key == Qt::Key_Down && rows_->currentIndex().row() == rowModel_->rowCount() - 1) {
    appendRow();
    return true;
  }
  return false;
}

bool TfrmParametre::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // keys reach the view itself only while no cell editor has the focus
    if (watched == rows_ && rowListKey(key->key(), key->modifiers()))
      return true;
    const bool listOfDefinitions = watched == printers_->list() || watched == labels_->list();
    if (listOfDefinitions && key->key() == Qt::Key_Escape) {
      groups_->setFocus();
      return true;
    }
    if (watched == groups_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      // Enter on the group list moves the focus to the page shown for the current kind.
      QWidget* target = kind_ == GroupKind::Printers ? static_cast<QWidget*>(printers_->list())
                        : kind_ == GroupKind::Labels ? static_cast<QWidget*>(labels_->list())
                                                     : rows_;
      target->setFocus();
      return true;
    }
  }
  return TfrmGenMain::eventFilter(watched, event);
}

void TfrmParametre::done(int result) {
  rows_->setCurrentIndex(QModelIndex());  // writes a cell still being edited
  // Runs on accept and reject alike; a failed reload is reported but the window still closes.
  if (Status s = reloadParameters(session_, *prompter_); !s) prompter_->message(MessageKind::Error, s.message());
  TfrmGenMain::done(result);
}
