// Bands are painted over the upper half of the header; the sections keep the lower half.
#include "assets/screens/banded_header.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>

// Draws a horizontal header whose top bandHeight() pixels hold band captions spanning groups of
// columns, with each section painted in the space below them. sizeHint adds the band row to the
// tallest wrapped column caption. widenToCaptions grows sections until the captions fit, and
// captionsFit checks the same measures against the current sizes. setBands and setBandsVisible
// update the geometry and repaint, since both change bandHeight().
BandedHeader::BandedHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(false);
  setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
  // A band partly scrolled away centres its caption in the visible part, so a horizontal
  // scroll changes pixels the header's own scrolling only shifts: paint it all again.
  if (auto* view = qobject_cast<QAbstractScrollArea*>(parent))
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { viewport()->update(); });
  // A narrower column wraps its caption into more lines: the header's height follows.
  connect(this, &QHeaderView::sectionResized, this, [this] { updateGeometry(); });
}

void BandedHeader::setBands(std::vector<Band> bands) {
  bands_ = std::move(bands);
  updateGeometry();
  viewport()->update();
}

void BandedHeader::setBandsVisible(bool on) {
  bandsVisible_ = on;
  updateGeometry();
  viewport()->update();
}

int BandedHeader::bandHeight() const {
  // The band row is one text line plus 8 pixels, and takes no height when bands are hidden or none
  // are set.
  return bandsVisible_ && !bands_.empty() ? fontMetrics().height() + 8 : 0;
}

int BandedHeader::captionPadding() const {
  // The padding is the style's header margin on both sides plus 4; a margin of 4, for example,
  // gives 12 pixels.
  return 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 4;
}

QString BandedHeader::caption(int logicalIndex) const {
  return model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
}

int BandedHeader::longestWord(int logicalIndex) const {
  int widest = 0;
  for (const QString& word : caption(logicalIndex).split(' ', Qt::SkipEmptyParts))
    widest = std::max(widest, fontMetrics().horizontalAdvance(word));
  return widest;
}

int BandedHeader::captionHeight(int logicalIndex) const {
  // The caption wraps within the section width less the padding, never under 1 pixel. The room is
  // effectively unbounded in height, so boundingRect returns the full wrapped height.
  const QRect room(0, 0, std::max(1, sectionSize(logicalIndex) - captionPadding()), 1 << 20);
  return fontMetrics().boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, caption(logicalIndex)).height();
}

int BandedHeader::sectionsHeight() const {
  // Column captions always get at least two text lines of height, even when every caption fits on
  // one.
  int lines = 2 * fontMetrics().height();
  for (int c = 0; c < count(); ++c)
    if (!isSectionHidden(c)) lines = std::max(lines, captionHeight(c));
  return lines + captionPadding();
}

QSize BandedHeader::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  s.setHeight(std::max(s.height(), sectionsHeight()) + bandHeight());
  return s;
}

void BandedHeader::widenToCaptions() {
  for (int c = 0; c < count(); ++c)
    if (!isSectionHidden(c)) resizeSection(c, std::max(sectionSize(c), longestWord(c) + captionPadding()));
  for (const Band& band : bands_) {
    int width = 0, shown = 0;
    for (int c = band.firstColumn; c <= band.lastColumn; ++c) {
      if (isSectionHidden(c)) continue;
      width += sectionSize(c);
      shown = c;
    }
    const int missing = fontMetrics().horizontalAdvance(band.caption) + captionPadding() - width;
    // A band's shortfall is added to its last shown column only. Example: a caption needing 180
    // pixels including padding, over columns 90 and 60 wide, adds 30 to the second. A band with
    // every column hidden is skipped.
    if (width > 0 && missing > 0) resizeSection(shown, sectionSize(shown) + missing);
  }
  updateGeometry();
}

bool BandedHeader::captionsFit() const {
  // Wrapped column captions must fit in the header height left below the band row.
  const int room = height() - bandHeight();
  for (int c = 0; c < count(); ++c) {
    if (isSectionHidden(c)) continue;
    if (longestWord(c) + captionPadding() > sectionSize(c)) return false;
    if (captionHeight(c) > room) return false;
  }
  for (const Band& band : bands_) {
    int width = 0;
    for (int c = band.firstColumn; c <= band.lastColumn; ++c)
      if (!isSectionHidden(c)) width += sectionSize(c);
    if (width > 0 && fontMetrics().horizontalAdvance(band.caption) + captionPadding() > width) return false;
  }
  return true;
}

void BandedHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  // Each section is shifted down by the band row's height so it never overlaps the bands.
  QHeaderView::paintSection(painter, rect.adjusted(0, bandHeight(), 0, 0), logicalIndex);
}

void BandedHeader::paintEvent(QPaintEvent* event) {
  QHeaderView::paintEvent(event);
  const int h = bandHeight();
  if (h == 0) return;
  QPainter painter(viewport());
  for (const Band& band : bands_) {
    // The band spans from the leftmost to the rightmost edge of its shown columns in viewport
    // coordinates. A band with no shown column draws nothing.
    int left = -1, right = -1;
    for (int c = band.firstColumn; c <= band.lastColumn; ++c) {
      if (isSectionHidden(c)) continue;
      const int x = sectionViewportPosition(c);
      if (left < 0 || x < left) left = x;
      right = std::max(right, x + sectionSize(c));
    }
    if (left < 0) continue;
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    // A band partly scrolled away keeps its caption in the visible part.
    opt.rect = QRect(left, 0, right - left, h).intersected(QRect(0, 0, viewport()->width(), h));
    // A band scrolled entirely out of view is skipped.
    if (opt.rect.isEmpty()) continue;
    opt.text = band.caption;
    opt.textAlignment = Qt::AlignCenter;
    // Each band is drawn as a middle header section in the style's own header look.
    opt.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
  }
}
