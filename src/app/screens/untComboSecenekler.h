// TfrmComboSecenekler ("Liste Gösterim Seçenekleri"): how a code drop-down shows its entries.
// Shows the box's style; "Tamam" gives the chosen one, Escape and "Vazgeç" leave it.
#pragma once

#include <QDialog>

class QRadioButton;

class TfrmComboSecenekler : public QDialog {
  Q_OBJECT

 public:
  TfrmComboSecenekler(int style, QWidget* parent = nullptr);
  // 1 codes only, 2 descriptions only, 0 code and description (3, the wide code cell, stays
  // 3 when "Kod ve Açıklamalar" is kept).
  int style() const;
  QRadioButton* choice(int style) const;

 private:
  int initial_;
  QRadioButton* codes_ = nullptr;
  QRadioButton* texts_ = nullptr;
  QRadioButton* both_ = nullptr;
};
