/*
 * Implements the drop-down calculator, the amount box that opens it, and the grid delegate that
 * puts such a box into chosen columns. The box reads its text with its own separators and starts a
 * CalcDropDown on that value. It listens to the drop-down's accepted signal to write the result
 * back and to its closed signal to forget the pointer. The drop-down sends each key to its own
 * Calculator and copies the display text into its label after every key.
 */
#include "calculator/screens/ORVANCalculator.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "assets/card_values.h"
#include "calculator/screens/calc_keypad.h"

using namespace orv;
using namespace orv::calculator;

// Qt::Popup makes the frame a top-level popup that closes when the user clicks outside it.
// WA_DeleteOnClose makes close() destroy it, so the box must drop its pointer when closed arrives.
CalcDropDown::CalcDropDown(double start, FormatSettings fs, QWidget* parent)
    : QFrame(parent, Qt::Popup), calc_(fs) {
  setFrameShape(QFrame::Box);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  display_ = new QLabel;
  display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont bold = display_->font();
  bold.setBold(true);
  display_->setFont(bold);
  display_->setFrameShape(QFrame::Panel);
  display_->setFrameShadow(QFrame::Sunken);
  display_->setMinimumHeight(26);
  layout->addWidget(display_);
  auto* keypad = new QGridLayout;
  keypad->setSpacing(2);
  addKeypad(keypad, 0, [this](Key key) { press(key); });
  layout->addLayout(keypad);
  setFixedWidth(230);  // a small keypad under the box
  // The label is filled here once because press() only refreshes it after a key.
  calc_.showValue(start);
  display_->setText(QString::fromStdString(calc_.displayText()));
}

void CalcDropDown::press(Key key) {
  calc_.press(key);
  display_->setText(QString::fromStdString(calc_.displayText()));
  // Equals goes to the calculator first so the pending operation completes before finish reads the
  // display. For example, with a start of 100, the keys "+", "5" and "=" hand back 105.
  if (key == Key::Equals) finish();
}

void CalcDropDown::finish() {
  // accepted is emitted before close(), so the box takes the value while the popup still exists.
  emit accepted(calc_.display());
  close();
}

void CalcDropDown::keyPressEvent(QKeyEvent* event) {
  const int k = event->key();
  // Enter is handled here because keyOfEvent does not map it. Escape closes without accepted, so
  // the box keeps its text.
  if (k == Qt::Key_Return || k == Qt::Key_Enter) {
    press(Key::Equals);
  } else if (k == Qt::Key_Escape) {
    close();
  } else if (auto key = keyOfEvent(*event)) {
    press(*key);
  } else {
    QFrame::keyPressEvent(event);
  }
}

// closed fires on every hide, whether by "=", by Escape or by a click outside. The box relies on
// it to clear dropDown_.
void CalcDropDown::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  emit closed();
}

TORVANCalc::TORVANCalc(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight);
  QAction* arrow = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  arrow->setToolTip("Hesap Makinesi (Alt+Aşağı)");
  connect(arrow, &QAction::triggered, this, &TORVANCalc::showDropDown);
}

void TORVANCalc::setSeparators(char thousand, char decimal) {
  fs_.thousand = thousand;
  fs_.decimal = decimal;
}

std::optional<double> TORVANCalc::number() const {
  return assets::sayiOku(text().toStdString(), fs_.thousand, fs_.decimal);
}

std::string TORVANCalc::plainText(double value) const {
  return formatFloat("0.##########", value, fs_);
}

void TORVANCalc::showDropDown() {
  // At most one drop-down is open at a time, and read-only or disabled boxes never open one. Text
  // that is not a number starts the calculator at 0.
  if (isReadOnly() || !isEnabled() || dropDown_) return;
  dropDown_ = new CalcDropDown(number().value_or(0), fs_, this);
  // The property is true only while the drop-down is open; the closed handler clears it.
  setProperty("dropDownOpen", true);
  connect(dropDown_, &CalcDropDown::accepted, this, &TORVANCalc::takeValue);
  connect(dropDown_, &CalcDropDown::closed, this, [this] {
    dropDown_ = nullptr;
    setProperty("dropDownOpen", false);
  });
  // adjustSize comes before move so width() is the popup's real width. The popup is right-aligned
  // with the box just below it: for a 200-wide box and a 230-wide popup, x is -30.
  dropDown_->adjustSize();
  dropDown_->move(mapToGlobal(QPoint(width() - dropDown_->width(), height())));
  dropDown_->show();
}

void TORVANCalc::takeValue(double value) {
  setText(QString::fromStdString(plainText(value)));
  // setText does not emit editingFinished, so it is emitted by hand and a value from the drop-down
  // reaches listeners like typed input.
  emit editingFinished();
}

void TORVANCalc::keyPressEvent(QKeyEvent* event) {
  const int k = event->key();
  const bool keypad = event->modifiers() & Qt::KeypadModifier;
  if (k == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
    showDropDown();
    return;
  }
  // For example, 12.5 becomes 12500. When the text is no number it stays unchanged, but the cursor
  // still moves to the end.
  if (k == Qt::Key_Asterisk && keypad && !isReadOnly()) {
    if (const auto v = number()) setText(QString::fromStdString(plainText(*v * 1000)));
    end(false);
    return;
  }
  if (k == Qt::Key_Slash && keypad && !isReadOnly()) {
    if (const auto v = number()) {
      std::string text = plainText(*v);
      // Up to three trailing zeros are dropped, always keeping one character. For example, "12000"
      // becomes "12" and "1000000" becomes "1000", while "0" stays "0".
      for (int i = 0; i < 3 && text.size() > 1 && text.back() == '0'; ++i) text.pop_back();
      setText(QString::fromStdString(text));
    }
    return;
  }
  // Plain "*" and "/" keys are swallowed here; only the keypad versions above act.
  if (event->text() == "*" || event->text() == "/") return;  // never part of an amount
  QLineEdit::keyPressEvent(event);
}

CalcDelegate::CalcDelegate(QSet<int> columns, FormatSettings fs, QObject* parent)
    : QStyledItemDelegate(parent), columns_(std::move(columns)), fs_(fs) {}

QWidget* CalcDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  // Columns not in the set get the default editor.
  if (!columns_.contains(index.column())) return QStyledItemDelegate::createEditor(parent, option, index);
  auto* editor = new TORVANCalc(parent);
  // The delegate's separators are passed on so number() reads the cell text in the same format.
  editor->setSeparators(fs_.thousand, fs_.decimal);
  editor->setFrame(false);
  return editor;
}
