// Input controls of the asset card: the date box of every screen and an amount box in the
// company's amount format with the drop-down calculator.
#pragma once

#include "app/screens/date_box.h"
#include "calculator/screens/ORVANCalculator.h"
#include "data/session.h"

// Shows the value in a number format; typing takes the parameters' separators.
class AmountBox : public TORVANCalc {
  Q_OBJECT

 public:
  AmountBox(const orv::Session& session, std::string format, QWidget* parent = nullptr);
  double value() const;                 // the last valid value
  void setValue(double v);

 signals:
  void valueEdited(double value);       // after the user changed the value and left or pressed Enter

 private:
  void finish();
  const orv::Session& session_;
  std::string format_;
  double value_ = 0;
};
