/*
 * Draws a form layout's design, either its picture or, when there is none, a labelled grid, with
 * the boxes on top. Mouse input becomes edits on the Designer, which is held by reference. Boxes
 * come from the designer's draw order, and hit-testing walks that order backwards so the box
 * painted last wins. A left press on a box of an unlocked design starts a drag that moves it, or
 * resizes it by the edges near the press. The dashed frame follows the mouse, and the geometry is
 * written only on release. Signals tell the owner about current-box, menu, mouse and design
 * changes.
 */
#include "forms/screens/design_surface.h"

#include <QMouseEvent>
#include <QPainter>

#include "render/form_painter.h"

namespace {

// Grid lines are drawn every 40 pixels. Their coordinate labels repeat every 500 pixels along each
// line.
constexpr int kGridStep = 40;
constexpr int kLabelEvery = 500;
// Gives a nearness of 6 pixels: a press less than 6 pixels inside an edge grabs that edge.
constexpr int kNearSteps = 2;   // nearness to an edge in steps of 3 pixels
constexpr int kStep = 3;

constexpr QSize kGridSize(1200, 1700);
constexpr int kPictureMargin = 10;   // the scroll range reaches this far past the picture
// Box colours: grey, the current box aqua, selected boxes yellow.
const QColor kBoxColor(0xC0, 0xC0, 0xC0), kCurrentColor(0x00, 0xFF, 0xFF), kSelectedColor(0xFF, 0xFF, 0x00);

}  // namespace

// The initial size follows sizeHint. updateExtent resizes again when the picture or the boxes
// change the hint.
DesignSurface::DesignSurface(orv::forms::Designer& designer, QWidget* parent) : QWidget(parent), designer_(designer) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  setPalette(QPalette(Qt::white));
  resize(sizeHint());
}

void DesignSurface::setPicture(const QPixmap& picture) {
  picture_ = picture;
  updateExtent();
}

void DesignSurface::updateExtent() {
  if (size() != sizeHint()) resize(sizeHint());
  update();
}

// The picture and 10 more, else the grid; larger when a box lies farther out, so every box
// can be scrolled to.
QSize DesignSurface::sizeHint() const {
  QSize extent = picture_.isNull() ? kGridSize : picture_.size() + QSize(kPictureMargin, kPictureMargin);
  // A box beyond the base extent widens it. For example, a box at x 1180 with width 100 makes the
  // grid 1290 wide.
  for (int i : designer_.drawOrder()) {
    const QRect r = boxRect(i);
    extent = extent.expandedTo(QSize(r.x() + r.width() + kPictureMargin, r.y() + r.height() + kPictureMargin));
  }
  return extent;
}

QRect DesignSurface::boxRect(int index) const {
  const auto& b = designer_.box(index);
  return {b.x, b.y, b.width, b.height};
}

int DesignSurface::boxAt(const QPoint& p) const {
  const std::vector<int>& order = designer_.drawOrder();
  // Walks from the last-drawn box, so the box visible on top of an overlap is the one hit.
  for (auto i = order.rbegin(); i != order.rend(); ++i) {
    if (boxRect(*i).contains(p)) return *i;
  }
  return -1;
}

int DesignSurface::edgesAt(const QRect& r, const QPoint& p) const {
  const int near = kNearSteps * kStep;
  int edges = None;
  // Edges combine: a press at (3,3) in a box at (0,0) gives Left|Top. A box narrower than 12
  // pixels gets both Left and Right near its middle, so both sides move together.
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
  // QRect built from two points includes both corners, hence the -1. normalized turns a frame
  // dragged past its opposite edge the right way round.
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
  // Labels start at 40, so the zero lines stay unlabelled.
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
  // The current colour wins over the selected colour.
  const QColor fill = index == designer_.current() ? kCurrentColor : b.selected ? kSelectedColor : kBoxColor;
  p.fillRect(r, fill);
  p.setPen(Qt::black);
  // Shrinking by one keeps the outline inside the filled area.
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.setFont(orv::forms::boxScreenFont(b.font));
  p.setPen(orv::forms::formColor(b.font.color));
  // An alignment of 1 means right and 2 means centre; any other value means left.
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
  for (int i : designer_.drawOrder()) paintBox(p, i);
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
  // A press on empty space clears the current box. A right press there also asks for the surface
  // menu.
  if (hit < 0) {
    designer_.setCurrent(-1);
    emit currentChanged();
    if (event->button() == Qt::RightButton) emit surfaceMenuRequested(event->globalPosition().toPoint());
    update();
    return;
  }
  // Ctrl toggles the box's selection without making it current or starting a drag.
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
  // A locked design still lets boxes become current, but it never starts a drag.
  if (event->button() == Qt::LeftButton && !designer_.locked()) {
    pressAt_ = at;
    dragEdges_ = edgesAt(boxRect(hit), at);
    // A press away from every edge moves the box instead of resizing it.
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
  // A click without movement leaves the frame equal to the box, so nothing is written and no
  // change is signalled.
  if (frame_ != boxRect(designer_.current())) {
    designer_.setGeometry(designer_.current(), frame_.x(), frame_.y(), frame_.width(), frame_.height());
    emit designChanged();
  }
  update();
}

void DesignSurface::mouseDoubleClickEvent(QMouseEvent* event) {
  // Only a double click on empty space clears the selection.
  if (boxAt(event->position().toPoint()) >= 0) return;
  designer_.clearSelection();
  update();
}
