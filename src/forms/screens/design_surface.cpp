#include "forms/screens/design_surface.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kGridStep = 40;
constexpr int kLabelEvery = 500;
constexpr int kNearSteps = 2;   // nearness to an edge in steps of 3 pixels
constexpr int kStep = 3;

QColor rgb(std::uint32_t value) { return QColor(int(value >> 16) & 0xFF, int(value >> 8) & 0xFF, int(value) & 0xFF); }

}  // namespace

DesignSurface::DesignSurface(orv::forms::Designer& designer, QWidget* parent) : QWidget(parent), designer_(designer) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  setPalette(QPalette(Qt::white));
  resize(sizeHint());
}

void DesignSurface::setPicture(const QPixmap& picture) {
  picture_ = picture;
  resize(sizeHint());
  update();
}

QSize DesignSurface::sizeHint() const {
  if (!picture_.isNull()) return picture_.size() + QSize(10, 10);
  return {1200, 1700};
}

QRect DesignSurface::boxRect(int index) const {
  const auto& b = designer_.box(index);
  return {b.x, b.y, b.width, b.height};
}

int DesignSurface::boxAt(const QPoint& p) const {
  const auto& boxes = designer_.boxes();
  for (int i = static_cast<int>(boxes.size()) - 1; i >= 0; --i) {
    if (!boxes[static_cast<size_t>(i)].deleted && boxRect(i).contains(p)) return i;
  }
  return -1;
}

int DesignSurface::edgesAt(const QRect& r, const QPoint& p) const {
  const int near = kNearSteps * kStep;
  int edges = None;
  if (p.x() - r.left() < near) edges |= Left;
  if (r.left() + r.width() - p.x() < near) edges |= Right;
  if (p.y() - r.top() < near) edges |= Top;
  if (r.top() + r.height() - p.y() < near) edges |= Bottom;
  return edges;
}

QRect DesignSurface::draggedRect(const QPoint& at) const {
  const QRect r = boxRect(designer_.current());
  const QPoint d = at - pressAt_;
  if (moving_) return r.translated(d);
  int left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
  if (dragEdges_ & Left) left += d.x();
  if (dragEdges_ & Right) right += d.x();
  if (dragEdges_ & Top) top += d.y();
  if (dragEdges_ & Bottom) bottom += d.y();
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
}

void DesignSurface::paintGrid(QPainter& p) const {
  QFont small = font();
  small.setPointSize(7);
  p.setFont(small);
  p.setPen(QColor(0xD0, 0xD0, 0xD0));
  for (int x = 0; x < width(); x += kGridStep) p.drawLine(x, 0, x, height());
  for (int y = 0; y < height(); y += kGridStep) p.drawLine(0, y, width(), y);
  p.setPen(QColor(0x80, 0x80, 0x80));
  for (int x = kGridStep; x < width(); x += kGridStep) {
    for (int y = 0; y < height(); y += kLabelEvery) p.drawText(x + 1, y + 9, QString::number(x));
  }
  for (int y = kGridStep; y < height(); y += kGridStep) {
    for (int x = 0; x < width(); x += kLabelEvery) p.drawText(x + 1, y - 1, QString::number(y));
  }
}

void DesignSurface::paintBox(QPainter& p, int index) const {
  const auto& b = designer_.box(index);
  const QRect r = boxRect(index);
  QColor fill(0xC0, 0xC0, 0xC0);
  if (b.selected) fill = QColor(0x00, 0xFF, 0xFF);
  if (index == designer_.current()) fill = QColor(0xFF, 0xFF, 0x00);
  p.fillRect(r, fill);
  p.setPen(Qt::black);
  p.drawRect(r.adjusted(0, 0, -1, -1));
  QFont f(QString::fromStdString(b.font.name));
  f.setPointSize(std::max(1, b.font.size));
  f.setBold(b.font.bold);
  f.setItalic(b.font.italic);
  f.setUnderline(b.font.underline);
  p.setFont(f);
  p.setPen(rgb(b.font.color));
  const int align = b.alignment == 1 ? Qt::AlignRight : b.alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  p.drawText(r.adjusted(2, 0, -2, 0), align | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(b.caption));
}

void DesignSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!picture_.isNull()) {
    p.drawPixmap(0, 0, picture_);
  } else {
    paintGrid(p);
  }
  for (int i = 0; i < static_cast<int>(designer_.boxes().size()); ++i) {
    if (!designer_.box(i).deleted) paintBox(p, i);
  }
  if (dragging_) {
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame_);
  }
}

void DesignSurface::mousePressEvent(QMouseEvent* event) {
  setFocus();
  const QPoint at = event->position().toPoint();
  lastMouse_ = at;
  const int hit = boxAt(at);
  if (hit < 0) {
    designer_.setCurrent(-1);
    emit currentChanged();
    if (event->button() == Qt::RightButton) emit surfaceMenuRequested(event->globalPosition().toPoint());
    update();
    return;
  }
  if (event->modifiers() & Qt::ControlModifier) {
    designer_.setSelected(hit, !designer_.box(hit).selected);
    update();
    return;
  }
  designer_.setCurrent(hit);
  emit currentChanged();
  if (event->button() == Qt::RightButton) {
    update();
    emit boxMenuRequested(event->globalPosition().toPoint());
    return;
  }
  if (event->button() == Qt::LeftButton && !designer_.locked()) {
    pressAt_ = at;
    dragEdges_ = edgesAt(boxRect(hit), at);
    moving_ = dragEdges_ == None;
    dragging_ = true;
    frame_ = boxRect(hit);
  }
  update();
}

void DesignSurface::mouseMoveEvent(QMouseEvent* event) {
  lastMouse_ = event->position().toPoint();
  emit mouseMoved(lastMouse_);
  if (!dragging_) return;
  frame_ = draggedRect(lastMouse_);
  update();
}

void DesignSurface::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_) return;
  dragging_ = false;
  frame_ = draggedRect(event->position().toPoint());
  if (frame_ != boxRect(designer_.current())) {
    designer_.setGeometry(designer_.current(), frame_.x(), frame_.y(), frame_.width(), frame_.height());
    emit designChanged();
  }
  update();
}

void DesignSurface::mouseDoubleClickEvent(QMouseEvent* event) {
  if (boxAt(event->position().toPoint()) >= 0) return;
  designer_.clearSelection();
  update();
}
