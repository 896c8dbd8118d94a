// TfrmAlanListe ("Tanımlı Alanların Listesi"): every box slot of the layout, read-only: number,
// name in the box's colour, position and size, source, parameters and whether it is selected.
#pragma once

#include <QDialog>
#include <vector>

#include "forms/form_model.h"

class QTableWidget;

class TfrmAlanListe : public QDialog {
  Q_OBJECT

 public:
  TfrmAlanListe(const std::vector<orv::forms::FrmAlan>& boxes, QWidget* parent = nullptr);
  QTableWidget* grid() const { return grid_; }

 private:
  QTableWidget* grid_ = nullptr;
};
