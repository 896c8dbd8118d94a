// Two-cell drawing of code list entries and the list style of a drop-down box.
#include "app/screens/code_list_style.h"

#include <QComboBox>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "app/screens/untComboSecenekler.h"

namespace orv::screens {
namespace {

// The dynamic property on the box that holds its style. An absent (invalid) property also marks a
// box that enableCodeListStyles has not set up yet.
const char* kStyleProperty = "orvCodeListStyle";

// Code cell and text cell colours, each in a selected and a normal shade.
const QColor kCodeSelected(0xFF, 0xFF, 0x00);
const QColor kCode(0xFF, 0xFF, 0xD9);
const QColor kTextSelected(0x00, 0xFF, 0x00);
const QColor kText(0xDD, 0xFF, 0xDD);

void drawCell(QPainter& p, const QRect& cell, const QColor& background, const QString& text, bool selected) {
  p.fillRect(cell, background);
  p.setPen(selected ? QColor(Qt::darkBlue) : QColor(Qt::black));
  // The text is inset by 2 pixels on each side and kept on one line, centred vertically.
  p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

// Paints the face of a non-editable box with its current entry, and opens the style choice
// on Ctrl + right click.
class CodeBoxFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returns true only for events it handles itself. Events on anything that is not a combo box
  // pass through.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QComboBox*>(watched);
    if (!box) return false;
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton && (mouse->modifiers() & Qt::ControlModifier)) {
        // The dialog opens on the box's current style and is parented to the box. The style
        // changes only on accept. The press is consumed either way, so the list does not drop
        // down.
        TfrmComboSecenekler choice(codeListStyle(box), box);
        if (choice.exec() == QDialog::Accepted) setCodeListStyle(box, choice.style());
        return true;
      }
    }
    // Editable boxes keep the default painting, since their line edit shows the text.
    if (event->type() == QEvent::Paint && !box->isEditable()) {
      paintFace(box);
      return true;
    }
    return false;
  }

 private:
  // The style draws the frame and arrow, then the current entry is drawn over the edit field in
  // the box's list style. Focus counts as selection here. An index of -1 (no entry) leaves the
  // field empty.
  static void paintFace(QComboBox* box) {
    QStylePainter p(box);
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = false;
    opt.frame = true;
    opt.subControls = QStyle::SC_All;
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    if (box->currentIndex() >= 0)
      drawCodeEntry(p, field, box->currentText(), codeListStyle(box), box->hasFocus());
  }
};

}  // namespace

// Splits at the first "=": "01=Idari" gives "01" and "Idari", "a=b=c" gives "a" and "b=c", and
// "=x" gives an empty code and "x".
CodeEntryParts splitCodeEntry(const QString& entry) {
  const int eq = entry.indexOf('=');
  if (eq < 0) return {QString(), entry};
  return {entry.left(eq), entry.mid(eq + 1)};
}

void drawCodeEntry(QPainter& p, const QRect& rect, const QString& entry, int style, bool selected) {
  const CodeEntryParts parts = splitCodeEntry(entry);
  const QColor code = selected ? kCodeSelected : kCode;
  const QColor text = selected ? kTextSelected : kText;
  // save and restore keep the pen changes from leaking into the caller's painter.
  p.save();
  switch (style) {
    case kCodesOnly:
      drawCell(p, rect, code, parts.code, selected);
      break;
    case kTextsOnly:
      drawCell(p, rect, text, parts.text, selected);
      break;
    // Covers style 0, style 3 and any unknown value. The code cell is the width of "WW" (or six W
    // for style 3) plus 4, capped at the rect width, and the text cell takes the rest.
    default: {
      const QString sample = style == kWideCodeAndText ? "WWWWWW" : "WW";
      const int width = std::min(rect.width(), p.fontMetrics().horizontalAdvance(sample) + 4);
      const QRect codeCell(rect.left(), rect.top(), width, rect.height());
      drawCell(p, codeCell, code, parts.code, selected);
      drawCell(p, rect.adjusted(width, 0, 0, 0), text, parts.text, selected);
    }
  }
  p.restore();
}

CodeListDelegate::CodeListDelegate(QComboBox* box) : QStyledItemDelegate(box), box_(box) {}

void CodeListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  // Hover counts as selection, so the entry under the mouse is drawn in the strong colours.
  const bool selected = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
  drawCodeEntry(*painter, option.rect, index.data(Qt::DisplayRole).toString(), codeListStyle(box_), selected);
}

void enableCodeListStyles(QComboBox* box, int style) {
  // Only the first call installs the delegate and the filter; later calls just change the style.
  // Both are parented to the box and are deleted with it.
  if (!box->property(kStyleProperty).isValid()) {
    box->setItemDelegate(new CodeListDelegate(box));
    box->installEventFilter(new CodeBoxFilter(box));
  }
  setCodeListStyle(box, style);
}

int codeListStyle(const QComboBox* box) {
  const QVariant v = box->property(kStyleProperty);
  return v.isValid() ? v.toInt() : kCodeAndText;
}

void setCodeListStyle(QComboBox* box, int style) {
  // update repaints the box face at once with the new style.
  box->setProperty(kStyleProperty, style);
  box->update();
}

}  // namespace orv::screens
