// The design surface of TfrmRaporTasarim: the layout's picture (or a grid every 40 units with
// its coordinates) under the boxes, drawn in the designer's drawing order; clicking makes a box current (Ctrl+click switches its
// selection), dragging moves it, or resizes it from a corner or an edge pressed within 2 steps
// of 3 pixels. A frame follows the mouse and the box takes its place on release.
#pragma once

#include <QPixmap>
#include <QWidget>

#include "forms/designer.h"

class DesignSurface : public QWidget {
  Q_OBJECT

 public:
  DesignSurface(orv::forms::Designer& designer, QWidget* parent = nullptr);
  void setPicture(const QPixmap& picture);
  // Follows the boxes: called after they moved, grew or were added.
  void updateExtent();
  bool hasPicture() const { return !picture_.isNull(); }
  QPoint lastMouse() const { return lastMouse_; }
  QSize sizeHint() const override;
  QRect boxRect(int index) const;
  int boxAt(const QPoint& p) const;  // the topmost live box under the point, -1 when none

 signals:
  void currentChanged();
  void mouseMoved(const QPoint& at);
  void boxMenuRequested(const QPoint& globalAt);
  void surfaceMenuRequested(const QPoint& globalAt);
  void designChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  enum Edge { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };
  int edgesAt(const QRect& r, const QPoint& p) const;
  QRect draggedRect(const QPoint& at) const;
  void paintGrid(QPainter& painter) const;
  void paintBox(QPainter& painter, int index) const;

  orv::forms::Designer& designer_;
  QPixmap picture_;
  QPoint lastMouse_;
  QPoint pressAt_;
  int dragEdges_ = None;
  bool dragging_ = false;
  bool moving_ = false;
  QRect frame_;  // the dragged frame while the button is down
};
