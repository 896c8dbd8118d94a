/*
 * Fills a read-only seven-column table with one row per element of boxes, in vector order and
 * numbered from 1. Cells are set row by row, and the close button accepts the dialog.
 */
#include "forms/screens/untAlanListe.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "render/form_painter.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TfrmAlanListe::TfrmAlanListe(const std::vector<orv::forms::FrmAlan>& boxes, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Tanımlı Alanların Listesi");
  // The row count is fixed up front from boxes.size(), and each row's items are added to the
  // table.
  grid_ = new QTableWidget(static_cast<int>(boxes.size()), 7, this);
  grid_->setHorizontalHeaderLabels({"No", "Alan Adı", "Yer ve Boyut", "Bilgi Kaynağı", "Parametre 1", "Parametre 2", "Seçili"});
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int r = 0; r < static_cast<int>(boxes.size()); ++r) {
    const auto& b = boxes[static_cast<size_t>(r)];
    auto* name = new QTableWidgetItem(q(b.alanAdi));
    // A background of 0 counts as no colour and is shown as kWhite.
    const std::uint32_t rgb = b.background == 0 ? orv::forms::kWhite : b.background;
    name->setBackground(orv::forms::formColor(rgb));
    auto* selected = new QTableWidgetItem(b.selected ? "Evet" : "Hayır");
    // Only selected boxes get the yellow "Evet" cell. Others read "Hayır" on the default
    // background.
    if (b.selected) selected->setBackground(Qt::yellow);
    grid_->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
    grid_->setItem(r, 1, name);
    // Size, not the far corner: x 10, y 20, width 100, height 30 reads "(10, 20) (100, 30)".
    grid_->setItem(r, 2, new QTableWidgetItem(QString("(%1, %2) (%3, %4)").arg(b.x).arg(b.y).arg(b.width).arg(b.height)));
    grid_->setItem(r, 3, new QTableWidgetItem(orv::forms::sourceName(b.kaynak)));
    grid_->setItem(r, 4, new QTableWidgetItem(q(b.param1)));
    grid_->setItem(r, 5, new QTableWidgetItem(q(b.param2)));
    grid_->setItem(r, 6, selected);
  }
  // Sized after every row is filled, so each column fits its longest entry.
  grid_->resizeColumnsToContents();
  auto* close = new QPushButton("Kapat");
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addWidget(close, 0, Qt::AlignRight);
  resize(760, 420);
}
