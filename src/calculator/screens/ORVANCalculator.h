// TORVANCalc: an amount box with a drop-down calculator. The arrow inside the box or Alt+Down
// open the drop-down on the box's value; its "=" or Enter puts the result into the box,
// Escape leaves the box as it was. In the box the keypad's "*" multiplies the value by 1000
// and the keypad's "/" drops up to three trailing zeros; "*" and "/" are never typed in.
// CalcDelegate gives grid cells the same editor.
#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QSet>
#include <QStyledItemDelegate>

#include "calculator/calculator.h"

class QLabel;

// The drop-down: a small calculator started on a value.
class CalcDropDown : public QFrame {
  Q_OBJECT

 public:
  CalcDropDown(double start, orv::FormatSettings fs, QWidget* parent = nullptr);
  const orv::calculator::Calculator& calculator() const { return calc_; }
  void press(orv::calculator::Key key);

 signals:
  void accepted(double value);  // "=" or Enter
  void closed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void finish();
  orv::calculator::Calculator calc_;
  QLabel* display_;
};

class TORVANCalc : public QLineEdit {
  Q_OBJECT

 public:
  explicit TORVANCalc(QWidget* parent = nullptr);
  void setSeparators(char thousand, char decimal);
  // The text as a number with the separators; empty is 0; nullopt when it is no number.
  std::optional<double> number() const;
  void showDropDown();
  CalcDropDown* dropDown() const { return dropDown_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void takeValue(double value);
  std::string plainText(double value) const;
  orv::FormatSettings fs_;
  CalcDropDown* dropDown_ = nullptr;
};

// Cell editor of the given columns: a TORVANCalc over the cell's edit text.
class CalcDelegate : public QStyledItemDelegate {
 public:
  CalcDelegate(QSet<int> columns, orv::FormatSettings fs, QObject* parent = nullptr);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;

 private:
  QSet<int> columns_;
  orv::FormatSettings fs_;
};
