/*
 * A dialog for code definitions. The left grid lists the headers, which are read once at
 * construction. The right grid shows the values of the current header and is refilled by
 * loadValues whenever the header changes or a value is added or deleted. An edit to a value cell
 * reaches valueEdited, which saves the changed field through changeCodeValue and puts the stored
 * text back when the change is refused. headerList_ and valueList_ mirror their grids row for row,
 * and every selection, edit and delete is resolved through them by row index. The loading_ flag is
 * raised around each programmatic change of the value grid so that such changes are not saved as
 * edits.
 */
#include "definitions/screens/UntKodTanimla.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/screens/message_prompter.h"

using namespace orv;
using namespace orv::definitions;

namespace {

// Converts std::string text for Qt widgets.
QString q(const std::string& s) { return QString::fromStdString(s); }

// The grid selects single cells, has no row header and uses fixed 22-pixel rows, with the last
// column stretched to the width.
QTableView* makeGrid(QWidget* parent, QStandardItemModel* model) {
  auto* v = new QTableView(parent);
  v->setModel(model);
  v->setSelectionBehavior(QAbstractItemView::SelectItems);
  v->setSelectionMode(QAbstractItemView::SingleSelection);
  v->verticalHeader()->hide();
  v->verticalHeader()->setDefaultSectionSize(22);
  v->horizontalHeader()->setStretchLastSection(true);
  v->setStyleSheet("QTableView::item:selected { background: navy; color: white; }");
  return v;
}

// The bold title label is the buddy of the grid, so the "&" shortcut in the title moves focus to
// that grid.
QWidget* titled(const QString& title, QWidget* content, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(title, box);
  label->setStyleSheet("font-weight: bold; color: navy;");
  label->setBuddy(content);
  layout->addWidget(label);
  layout->addWidget(content, 1);
  return box;
}

}  // namespace

// mayChange_ is set in the initializer list because buildLayout, called in the body, reads it to
// enable editing and buttons.
TFrmKodTanimla::TFrmKodTanimla(Session& session, QWidget* parent, Prompter* prompter)
    : QDialog(parent), session_(session), mayChange_(session.hasRight(kRightChangeCodes)) {
  // A MessagePrompter is created and owned only when no prompter is passed; prompter_ points at
  // whichever is used.
  if (!prompter) ownPrompter_ = std::make_unique<MessagePrompter>(this);
  prompter_ = prompter ? prompter : ownPrompter_.get();
  setWindowTitle("Muhasebe Kodları Tanımlama Bölümü");
  buildLayout();
  // A read error is shown, but the dialog still opens with an empty header grid.
  try {
    headerList_ = listCodeHeaders(*session_.parameterDb);
  } catch (const db::DbError& e) {
    prompter_->message(MessageKind::Error, std::string("Kod tanımları okunamadı: ") + e.what());
  }
  for (const auto& h : headerList_)
    headerModel_->appendRow({new QStandardItem(q(h.kodu)), new QStandardItem(q(h.aciklama))});
  // Header cells are made read-only as well as the grid having no edit triggers.
  for (int r = 0; r < headerModel_->rowCount(); ++r)
    for (int c = 0; c < 2; ++c) headerModel_->item(r, c)->setEditable(false);
  // Selecting row 0 loads the first header's values. With no headers selectHeader returns at once
  // and the value grid stays empty.
  selectHeader(0);
  resize(720, 460);
}

TFrmKodTanimla::~TFrmKodTanimla() = default;

void TFrmKodTanimla::buildLayout() {
  headerModel_ = new QStandardItemModel(0, 2, this);
  headerModel_->setHorizontalHeaderLabels({"Kodu", "Aciklama"});
  valueModel_ = new QStandardItemModel(0, 2, this);
  valueModel_->setHorizontalHeaderLabels({"Kodu", "Açıklama"});
  headers_ = makeGrid(this, headerModel_);
  headers_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  values_ = makeGrid(this, valueModel_);
  // Without the change right, value cells cannot be edited at all. With it, a double click, the
  // edit key or any typed key starts editing.
  values_->setEditTriggers(mayChange_ ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
  values_->setColumnWidth(0, 70);

  btEkle_ = new QPushButton("&Ekle", this);
  btSil_ = new QPushButton("&Sil", this);
  auto* btKapat = new QPushButton("&Kapat", this);
  // No button is auto-default, so Enter pressed in a grid does not trigger Ekle.
  for (auto* b : {btEkle_, btSil_, btKapat}) b->setAutoDefault(false);
  btEkle_->setEnabled(mayChange_);
  btSil_->setEnabled(mayChange_);
  auto* buttons = new QHBoxLayout;
  for (auto* b : {btEkle_, btSil_, btKapat}) buttons->addWidget(b);
  buttons->addStretch();

  auto* grids = new QHBoxLayout;
  grids->addWidget(titled("Kod &Bölümleri", headers_, this), 2);
  grids->addWidget(titled("Kod &Açıklamaları", values_, this), 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addLayout(grids, 1);

  connect(btEkle_, &QPushButton::clicked, this, &TFrmKodTanimla::addValue);
  connect(btSil_, &QPushButton::clicked, this, &TFrmKodTanimla::deleteValue);
  connect(btKapat, &QPushButton::clicked, this, &QDialog::accept);
  // Moving to another header row reloads the value grid.
  connect(headers_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& now) { selectHeader(now.row()); });
  // Every change to a value item reaches valueEdited; loading_ filters out the changes made by
  // code.
  connect(valueModel_, &QStandardItemModel::itemChanged, this, &TFrmKodTanimla::valueEdited);
}

// The Ulas of the header on the current row, or 0 when no row is current.
long long TFrmKodTanimla::currentHeader() const {
  const int row = headers_->currentIndex().row();
  return row >= 0 && row < static_cast<int>(headerList_.size()) ? headerList_[static_cast<size_t>(row)].ulas : 0;
}

void TFrmKodTanimla::selectHeader(int row) {
  if (row < 0 || row >= headerModel_->rowCount()) return;
  // Setting the index emits currentRowChanged, which calls back into this method with the row
  // already current.
  if (headers_->currentIndex().row() != row) headers_->setCurrentIndex(headerModel_->index(row, 0));
  loadValues();
}

void TFrmKodTanimla::loadValues() {
  // loading_ is raised for the whole refill, so valueEdited ignores every item change made while
  // rows are removed and appended.
  loading_ = true;
  valueModel_->removeRows(0, valueModel_->rowCount());
  try {
    valueList_ = listCodeValues(*session_.parameterDb, currentHeader());
  } catch (const db::DbError& e) {
    // After a read error the grid is left empty and valueList_ is cleared, so the grid and the
    // vector stay in step.
    valueList_.clear();
    prompter_->message(MessageKind::Error, std::string("Kod değerleri okunamadı: ") + e.what());
  }
  for (const auto& v : valueList_)
    valueModel_->appendRow({new QStandardItem(q(v.kodu)), new QStandardItem(q(v.aciklama))});
  loading_ = false;
}

void TFrmKodTanimla::valueEdited(QStandardItem* item) {
  // Edits arrive only for rows that valueList_ covers, and code-made changes are skipped.
  if (loading_ || item->row() >= static_cast<int>(valueList_.size())) return;
  // The edited field goes on a copy, so valueList_ keeps the stored values until the save
  // succeeds.
  KodDegeri v = valueList_[static_cast<size_t>(item->row())];
  (item->column() == 0 ? v.kodu : v.aciklama) = item->text().toStdString();
  const Status s = changeCodeValue(session_, v);
  if (s) {
    valueList_[static_cast<size_t>(item->row())] = v;
    return;
  }
  prompter_->message(MessageKind::Error, s.message());
  const KodDegeri& stored = valueList_[static_cast<size_t>(item->row())];
  // loading_ is raised so that putting back the stored text does not come back here as a new edit
  // to save.
  loading_ = true;
  item->setText(q(item->column() == 0 ? stored.kodu : stored.aciklama));
  loading_ = false;
}

void TFrmKodTanimla::addValue() {
  // Adding needs the change right and a current header.
  if (!mayChange_ || currentHeader() == 0) return;
  auto added = addCodeValue(session_, currentHeader(), {});
  if (!added) {
    prompter_->message(MessageKind::Error, added.message());
    return;
  }
  // After reloading, the cursor goes to the last row of the refilled grid.
  loadValues();
  values_->setFocus();
  values_->setCurrentIndex(valueModel_->index(valueModel_->rowCount() - 1, 0));
}

void TFrmKodTanimla::deleteValue() {
  const int row = values_->currentIndex().row();
  if (!mayChange_ || row < 0 || row >= static_cast<int>(valueList_.size())) return;
  if (prompter_->confirm(MessageKind::Confirmation, "Bu Kayıtdı Silmek İstediğinizden Eminmisiniz?", false) !=
      Answer::Yes)
    return;
  // A refused delete is shown, and the grid is reloaded either way.
  if (Status s = removeCodeValue(session_, valueList_[static_cast<size_t>(row)].ulas); !s)
    prompter_->message(MessageKind::Error, s.message());
  loadValues();
  // The cursor stays on the same row, or moves to the last row if that row is gone. An empty grid
  // gives an invalid index.
  values_->setCurrentIndex(valueModel_->index(std::min(row, valueModel_->rowCount() - 1), 0));
}

void TFrmKodTanimla::done(int result) {
  values_->setCurrentIndex(QModelIndex());  // commits a cell still being edited
  // A failure to refill the code lists is shown, but the dialog still closes.
  if (Status s = reloadCodeLists(session_); !s) prompter_->message(MessageKind::Error, s.message());
  QDialog::done(result);
}
