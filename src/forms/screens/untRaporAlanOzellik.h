// TfrmRaporAlanSpecs ("Alan Özellikleri"): a box's properties. Page "Değerler": name, source and
// its two parameters (labels and choices follow the source); page "Görünüm": background colour,
// frame style and sides, mask, rounding and writing direction. "&Tamam" hands the box back.
#pragma once

#include <QDialog>
#include <vector>

#include "forms/form_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfrmRaporAlanSpecs : public QDialog {
  Q_OBJECT

 public:
  TfrmRaporAlanSpecs(const orv::forms::FrmAlan& box, const std::vector<orv::forms::FrmYard>& helpers,
                     QWidget* parent = nullptr);
  // The box with the dialog's values (CAPTION follows the source); valid after "&Tamam".
  orv::forms::FrmAlan box() const;

  QComboBox* sourceBox() const { return source_; }
  QComboBox* param1Box() const { return param1_; }
  QLineEdit* param2Edit() const { return param2_; }
  QLabel* param1Label() const { return param1Label_; }

 private:
  void sourceChanged(int kaynak);
  void chooseColour();

  orv::forms::FrmAlan box_;
  std::vector<orv::forms::FrmYard> helpers_;
  QLineEdit* name_ = nullptr;
  QComboBox* source_ = nullptr;
  QLabel* param1Label_ = nullptr;
  QLabel* param2Label_ = nullptr;
  QComboBox* param1_ = nullptr;
  QLineEdit* param2_ = nullptr;
  QPushButton* colour_ = nullptr;
  QComboBox* penStyle_ = nullptr;
  QCheckBox* sides_[4] = {};
  QLineEdit* mask_ = nullptr;
  QLineEdit* rounding_ = nullptr;
  QComboBox* direction_ = nullptr;
};
