// The calculator's paper tape and display: tape lines drawn from the newest upwards above the
// display value, which is right-aligned and bold (red when negative) with an "M" at the left
// while the memory is not 0. The arrows at the right corners scroll the tape.
#pragma once

#include <QWidget>

#include "calculator/calculator.h"

class QPainter;

class CalculatorDisplay : public QWidget {
  Q_OBJECT

 public:
  CalculatorDisplay(const orv::calculator::Calculator& calc, orv::FormatSettings fs,
                    QWidget* parent = nullptr);
  QSize sizeHint() const override;

 signals:
  void scrollRequested(int lines);  // +1 older lines, -1 newer ones

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QRect upArrow() const;
  QRect downArrow() const;
  void drawTape(QPainter& p, int bottom);
  const orv::calculator::Calculator& calc_;
  orv::FormatSettings fs_;
};
