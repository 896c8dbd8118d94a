// A horizontal header with a row of bands above the column captions: each band a caption
// spanning consecutive columns. Used by the banded grids of the asset browser and the ledger.
#pragma once

#include <QHeaderView>
#include <QString>
#include <vector>

class BandedHeader : public QHeaderView {
  Q_OBJECT

 public:
  struct Band {
    QString caption;
    int firstColumn;
    int lastColumn;
  };
  explicit BandedHeader(QWidget* parent = nullptr);
  void setBands(std::vector<Band> bands);
  const std::vector<Band>& bands() const { return bands_; }
  void setBandsVisible(bool on);
  bool bandsVisible() const { return bandsVisible_; }
  // As high as the longest wrapped column caption needs, plus the band row.
  QSize sizeHint() const override;
  // Widens every shown column to the longest word of its caption and each band's last shown
  // column until the band's caption fits, so no caption is clipped in the header's font.
  void widenToCaptions();
  // True when every shown caption (band and column) fits in its place.
  bool captionsFit() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  int bandHeight() const;
  int captionPadding() const;
  QString caption(int logicalIndex) const;
  int longestWord(int logicalIndex) const;
  int captionHeight(int logicalIndex) const;
  int sectionsHeight() const;
  std::vector<Band> bands_;
  bool bandsVisible_ = true;
};
