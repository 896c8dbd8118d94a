/*
 * Shows the result lines of a bulk run in a list with `ResultDelegate`, and offers only "Tamam",
 * which accepts. The delegate reads each line's first character as its kind and the text after the
 * first '=' as the message. It paints a 25-pixel mark cell and the message beside it. The first
 * line is made current so the highlight shows from the start.
 */
#include "depreciation/screens/UntSonucEkran.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int kMarkWidth = 25;

// Draws the mark column and the message 25 pixels to the right, on light yellow; the selected
// line lime with blue text.
class ResultDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QString line = index.data().toString();
    // An empty line is drawn as kind '2', the grey "!".
    const QChar kind = line.isEmpty() ? QChar('2') : line[0];
    // When there is no '=', `indexOf` gives -1 and `mid(0)` shows the whole line.
    const QString text = line.mid(line.indexOf('=') + 1);
    const bool selected = option.state & QStyle::State_Selected;
    QRect mark = option.rect;
    mark.setWidth(kMarkWidth);
    QRect body = option.rect;
    body.setLeft(option.rect.left() + kMarkWidth);
    p->save();
    // '0' is red and '2' grey; any other character, '1' included, gets the same light yellow as
    // the body.
    QColor markColour = kind == '0' ? QColor(Qt::red) : kind == '2' ? QColor(128, 128, 128)
                                                                  : QColor(255, 255, 202);
    p->fillRect(mark, markColour);
    // Green pen for '1', white for every other kind. Any kind other than '0' or '2' is drawn as
    // "+", so an unknown character shows a white "+" on yellow.
    p->setPen(kind == '1' ? QColor(0, 128, 0) : QColor(Qt::white));
    p->drawText(mark, Qt::AlignCenter, kind == '0' ? "x" : kind == '2' ? "!" : "+");
    p->fillRect(body, selected ? QColor(0, 255, 0) : QColor(255, 255, 202));
    p->setPen(selected ? QColor(Qt::blue) : QColor(Qt::black));
    // The text starts 4 pixels inside the body cell.
    p->drawText(body.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    p->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Four extra pixels of height for each row.
    s.setHeight(s.height() + 4);
    return s;
  }
};

}  // namespace

TFrmSonucEkran::TFrmSonucEkran(const std::vector<std::string>& satirlar, QWidget* parent)
    : TfrmGenMain(parent) {
  setWindowTitle(kSonucEkranBaslik);
  list_ = new QListWidget;
  // The delegate is parented to the list, so the list deletes it.
  list_->setItemDelegate(new ResultDelegate(list_));
  for (const auto& s : satirlar) list_->addItem(QString::fromStdString(s));
  if (list_->count() > 0) list_->setCurrentRow(0);
  auto* ok = new QPushButton("&Tamam");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  resize(640, 420);
}
