/*
 * Paints the calculator's state from a Calculator it only reads. The tape fills the area above a
 * grey line, with its newest line lowest, and the display value sits below that line. Clicks on
 * the corner arrows only emit scrollRequested; the owner scrolls the tape and repaints. The
 * calculator's tape offset decides which entry is drawn lowest.
 */
#include "calculator/screens/calc_display.h"

#include <QMouseEvent>
#include <QPainter>

using orv::calculator::TapeLine;

namespace {

constexpr int kMargin = 6;
// Width of the operator column at the tape's right edge.
constexpr int kOperatorColumn = 16;
// Side of the square each scroll arrow is drawn in.
constexpr int kArrow = 12;

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// calc_ is a reference, so the calculator must outlive this widget.
CalculatorDisplay::CalculatorDisplay(const orv::calculator::Calculator& calc,
                                     orv::FormatSettings fs, QWidget* parent)
    : QWidget(parent), calc_(calc), fs_(fs) {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(255, 255, 240));
  setPalette(pal);
  setMinimumHeight(150);
}

QSize CalculatorDisplay::sizeHint() const { return {260, 170}; }

QRect CalculatorDisplay::upArrow() const { return {width() - kArrow - 2, 2, kArrow, kArrow}; }

QRect CalculatorDisplay::downArrow() const {
  return {width() - kArrow - 2, height() - kArrow - 2, kArrow, kArrow};
}

void CalculatorDisplay::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // The up arrow asks for older lines (+1) and the down arrow for newer ones (-1).
  if (upArrow().contains(at)) emit scrollRequested(1);
  if (downArrow().contains(at)) emit scrollRequested(-1);
}

void CalculatorDisplay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QFont bold = font();
  bold.setBold(true);
  bold.setPointSizeF(font().pointSizeF() * 1.5);
  // The display strip is the height of a bold font at 1.5 times the size, plus 8 pixels.
  // Everything above it belongs to the tape.
  const int displayHeight = QFontMetrics(bold).height() + 8;
  const int displayTop = height() - displayHeight;
  p.setPen(Qt::gray);
  p.drawLine(kMargin, displayTop, width() - kMargin, displayTop);
  drawTape(p, displayTop - 2);

  // The value rectangle stops left of the arrow column so long numbers do not run under the
  // arrows.
  const QRect value(kMargin, displayTop, width() - 2 * kMargin - kArrow - 2, displayHeight);
  p.setFont(bold);
  p.setPen(calc_.display() < 0 ? Qt::red : Qt::black);
  p.drawText(value, Qt::AlignRight | Qt::AlignVCenter, qs(calc_.displayText()));
  if (calc_.memory() != 0) {
    p.setPen(Qt::darkGreen);
    p.drawText(value, Qt::AlignLeft | Qt::AlignVCenter, "M");
  }
  p.setPen(Qt::darkGray);
  p.setBrush(Qt::darkGray);
  const QRect up = upArrow(), down = downArrow();
  p.drawPolygon(QPolygon({up.bottomLeft(), up.bottomRight(), QPoint(up.center().x(), up.top())}));
  p.drawPolygon(QPolygon({down.topLeft(), down.topRight(), QPoint(down.center().x(), down.bottom())}));
}

void CalculatorDisplay::drawTape(QPainter& p, int bottom) {
  p.setFont(font());
  const int lineHeight = QFontMetrics(font()).height() + 2;
  const auto& tape = calc_.tape();
  const int right = width() - kMargin - kArrow - 2;
  int y = bottom;
  // Drawing starts at size-1-offset and moves upwards until a line would cross the top. For
  // example, with 10 entries and offset 3, the lowest line drawn is index 6. A start below 0 draws
  // nothing.
  for (int i = static_cast<int>(tape.size()) - 1 - calc_.tapeOffset(); i >= 0 && y - lineHeight >= 0; --i) {
    const TapeLine line = orv::calculator::describeTapeLine(tape[i], fs_);
    const QRect row(kMargin, y - lineHeight, right - kMargin - kOperatorColumn, lineHeight);
    switch (line.kind) {
      case TapeLine::Kind::Information:
        p.setPen(Qt::blue);
        // Information lines also span the operator column.
        p.drawText(QRect(kMargin, row.top(), right - kMargin, lineHeight), Qt::AlignRight | Qt::AlignVCenter, qs(line.text));
        break;
      case TapeLine::Kind::Result:
        p.setPen(Qt::black);
        // A rule over the right two thirds of the row marks a result.
        p.drawLine(row.left() + row.width() / 3, row.top() + 1, row.right(), row.top() + 1);
        p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, qs(line.text));
        break;
      case TapeLine::Kind::Operand:
        p.setPen(Qt::black);
        p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, qs(line.text));
        p.drawText(QRect(row.right() + 4, row.top(), kOperatorColumn, lineHeight), Qt::AlignCenter,
                   QString(QChar(line.op)));
        break;
    }
    y -= lineHeight;
  }
}
