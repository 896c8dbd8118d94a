/*
 * SideBarLook carries the bar's appearance and reads or writes it under the "SIDEBARS/MAIN" group
 * of a QSettings. SideBar stacks group captions and flat entry buttons in a vertical layout that
 * ends in a stretch, so the items pack at the top. Every addGroup, addEntry and setLook call
 * reapplies the fonts and recomputes the bar's minimum width from its widest caption. paintEvent
 * draws a flat or graded background from the look, then a tiled picture and a border. Each entry
 * button mirrors its QAction's enabled state and triggers the action when clicked.
 */
#include "app/screens/sidebar.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QSettings>
#include <QPushButton>
#include <QVBoxLayout>

// Each field's current value is the default for a missing key, so only stored keys change the
// look. Fonts are replaced only when their key exists. A stored fill step of 0 or less is raised
// to 1, so paintEvent never divides by zero.
void SideBarLook::load(QSettings& s) {
  s.beginGroup("SIDEBARS/MAIN");
  beginColor = s.value("BkgBeginColor", beginColor).value<QColor>();
  endColor = s.value("BkgEndColor", endColor).value<QColor>();
  fillStyle = s.value("BkgFillStyle", fillStyle).toString();
  fillStep = std::max(1, s.value("BkgFillStep", fillStep).toInt());
  picture = s.value("BkgPicture", picture).toString();
  if (s.contains("GroupFont")) groupFont.fromString(s.value("GroupFont").toString());
  if (s.contains("ItemFont")) itemFont.fromString(s.value("ItemFont").toString());
  borderStyle = s.value("BorderStyle", borderStyle).toString();
  paintStyle = s.value("PaintStyle", paintStyle).toString();
  selectable = s.value("CanSelected", selectable).toBool();
  s.endGroup();
}

// Fonts are written as QFont::toString strings, which load reads back with fromString.
void SideBarLook::save(QSettings& s) const {
  s.beginGroup("SIDEBARS/MAIN");
  s.setValue("BkgBeginColor", beginColor);
  s.setValue("BkgEndColor", endColor);
  s.setValue("BkgFillStyle", fillStyle);
  s.setValue("BkgFillStep", fillStep);
  s.setValue("BkgPicture", picture);
  s.setValue("GroupFont", groupFont.toString());
  s.setValue("ItemFont", itemFont.toString());
  s.setValue("BorderStyle", borderStyle);
  s.setValue("PaintStyle", paintStyle);
  s.setValue("CanSelected", selectable);
  s.endGroup();
}

SideBar::SideBar(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(6, 6, 6, 6);
  layout_->setSpacing(2);
  // The stretch stays the last layout item. Each new label or button is inserted at count() - 1,
  // just above it.
  layout_->addStretch();
  // The fonts start from the widget's own font, with group captions in bold, until a loaded look
  // replaces them.
  look_.groupFont = font();
  look_.groupFont.setBold(true);
  look_.itemFont = font();
  setMinimumWidth(kNarrowest);
}

void SideBar::addGroup(const QString& caption) {
  auto* label = new QLabel(caption, this);
  label->setStyleSheet("color: white; background: rgba(0,0,60,110); padding: 4px;");
  layout_->insertWidget(layout_->count() - 1, label);
  groupLabels_.push_back(label);
  applyFonts();
}

void SideBar::addEntry(const QString& caption, QAction* action) {
  auto* button = new QPushButton(caption, this);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setToolTip(caption);
  // The Ignored horizontal policy lets buttons follow the bar's width. applyFonts keeps that width
  // wide enough for every caption.
  button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  button->setStyleSheet("QPushButton { color: white; text-align: left; padding: 2px 4px 2px 12px;"
                        " border: none; }"
                        "QPushButton:disabled { color: rgba(255,255,255,90); }"
                        "QPushButton:hover { text-decoration: underline; }");
  button->setEnabled(action->isEnabled());
  // QAction::changed fires on any property change, and the button re-reads only the enabled state.
  // Because the button is the connection's context, the connection ends when the button is
  // destroyed.
  connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
  // Clicking calls trigger, so a checkable action also toggles its checked state.
  connect(button, &QPushButton::clicked, action, &QAction::trigger);
  layout_->insertWidget(layout_->count() - 1, button);
  entries_.push_back(button);
  applyFonts();
}

void SideBar::setLook(const SideBarLook& look) {
  look_ = look;
  applyFonts();
  update();
}

// Captions are measured in their own fonts: groups get 8 px extra and entries 24 px for the
// button's padding. Example: an entry measuring 180 px gives 204, plus margins 6 + 6 gives 216.
// That is below kNarrowest, so the minimum width stays 240.
void SideBar::applyFonts() {
  // The bar is at least as wide as its longest caption in the chosen fonts, so no entry is cut.
  int widest = 0;
  for (QLabel* g : groupLabels_) {
    g->setFont(look_.groupFont);
    widest = std::max(widest, QFontMetrics(look_.groupFont).horizontalAdvance(g->text()) + 8);
  }
  for (QPushButton* e : entries_) {
    e->setFont(look_.itemFont);
    // A look that is not selectable takes keyboard focus away from the entries. They can still be
    // clicked.
    e->setFocusPolicy(look_.selectable ? Qt::StrongFocus : Qt::NoFocus);
    widest = std::max(widest, QFontMetrics(look_.itemFont).horizontalAdvance(e->text()) + 24);
  }
  const QMargins m = layout_->contentsMargins();
  setMinimumWidth(std::max(kNarrowest, widest + m.left() + m.right()));
}

void SideBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // "None" fills with beginColor alone. "Horz" grades left to right, and every other value grades
  // top to bottom.
  if (look_.fillStyle == "None") {
    p.fillRect(rect(), look_.beginColor);
  } else {
    QLinearGradient g(0, 0, look_.fillStyle == "Horz" ? width() : 0,
                      look_.fillStyle == "Horz" ? 0 : height());
    const int steps = std::max(1, look_.fillStep);
    // Each of the steps + 1 stops gets the straight-line mix of the two colours at t. With
    // fillStep 8, the stops lie at 0, 0.125, and so on up to 1.
    for (int i = 0; i <= steps; ++i) {  // the fill step gives visible colour bands
      const double t = double(i) / steps;
      QColor c = QColor::fromRgbF(
          look_.beginColor.redF() + (look_.endColor.redF() - look_.beginColor.redF()) * t,
          look_.beginColor.greenF() + (look_.endColor.greenF() - look_.beginColor.greenF()) * t,
          look_.beginColor.blueF() + (look_.endColor.blueF() - look_.beginColor.blueF()) * t);
      g.setColorAt(t, c);
    }
    p.fillRect(rect(), g);
  }
  if (!look_.picture.isEmpty()) {
    // The picture file is loaded on every paint. A file that cannot be read gives a null pixmap
    // and is skipped, leaving the fill visible.
    QPixmap pic(look_.picture);
    if (!pic.isNull()) p.drawTiledPixmap(rect(), pic);
  }
  if (look_.borderStyle == "Single") {
    p.setPen(QColor(40, 40, 40));
    // The rectangle is shrunk by one pixel on the right and bottom, so the 1 px pen's outer edges
    // fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}
