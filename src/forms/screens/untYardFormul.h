// TfrmYardFormul ("Yardımcı Formüller"): the helper formulas of a layout in a grid ("No",
// "Formül Adı", "Formülün Tanımı"), at most 20: add after the current row, delete after the
// question, move up and down, and "Hesapla", which works the current formula out (asking the
// value of each name) and shows "SONUÇ:" with the value or "Formülde hata var !...". The menu
// "Özel Formül" names a helper "DATA_OKU" ("Okunacak Veriler") and explains the special names
// ("Özel Formül Değerleri", with a further button for the "F.", "P." and "T." names).
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "common/prompter.h"
#include "common/format.h"
#include "forms/form_model.h"

class QMenuBar;
class QTableWidget;

class TfrmYardFormul : public QDialog {
  Q_OBJECT

 public:
  TfrmYardFormul(std::vector<orv::forms::FrmYard> helpers, QWidget* parent, orv::Prompter* prompter);

  std::vector<orv::forms::FrmYard> helpers() const;  // the rows, cut to 80 and 150 characters
  QTableWidget* grid() const { return grid_; }

  void addRow();
  void removeRow();
  void moveRow(int delta);
  void calculate();
  void addReadDataFormula();   // "Okunacak Veriler"
  void showSpecialValues();    // "Özel Formül Değerleri"
  QMenuBar* menuBar() const { return menuBar_; }
  // Where "Hesapla" asks the value of a name (a dialog "Değer Girişi" unless replaced).
  std::function<std::string(const std::string&)> askValue;
  // The separators of the shown result (the parameters').
  orv::FormatSettings formats;

 private:
  QTableWidget* grid_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  orv::Prompter* prompter_;
};
