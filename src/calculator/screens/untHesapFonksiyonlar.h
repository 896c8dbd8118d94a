// TfrmHesapFonksiyonlar "Hesap Makinası Fonksiyonları": the named formulas of CALCFONK, opened
// on a function key's current formula. Formulas are added, changed and deleted here; "Bu
// Fonksiyonu Aktar" gives the chosen one to the key, "Vazgeç" or Escape keeps the old one.
#pragma once

#include <QDialog>
#include <vector>

#include "calculator/calculator_store.h"
#include "common/prompter.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

class TfrmHesapFonksiyonlar : public QDialog {
  Q_OBJECT

 public:
  TfrmHesapFonksiyonlar(orv::db::Database& db, const orv::calculator::Formula& current,
                        QWidget* parent = nullptr, orv::Prompter* prompter = nullptr);
  ~TfrmHesapFonksiyonlar() override;
  const orv::calculator::Formula& chosen() const { return chosen_; }
  QListWidget* list() const { return list_; }
  QLineEdit* nameEdit() const { return name_; }
  QPlainTextEdit* formulaEdit() const { return formula_; }

  void newFormula();
  bool saveCurrent();
  void deleteCurrent();
  void transfer();  // "Bu Fonksiyonu Aktar"

 private:
  void reload(long long select);
  void showRow(int row);
  orv::db::Database& db_;
  orv::Prompter* prompter_;
  std::unique_ptr<orv::Prompter> ownPrompter_;
  std::vector<orv::calculator::Formula> rows_;
  orv::calculator::Formula chosen_;
  QListWidget* list_;
  QLineEdit* name_;
  QPlainTextEdit* formula_;
};
