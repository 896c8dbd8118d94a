#include "app/screens/untGenMain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace {

bool isCellEditor(QWidget* w) {
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
    if (qobject_cast<QAbstractItemView*>(p)) return true;
  return false;
}

// Controls that use Escape themselves: the menu bar walked by keyboard after Alt, an open
// drop-down, a cell editor (Escape drops the edit).
bool takesEscape(QWidget* w) {
  if (!w) return false;
  if (qobject_cast<QMenuBar*>(w) || isCellEditor(w)) return true;
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->view() && combo->view()->isVisible();
  // a drop-down of our own editors (calculator, date) marks itself while open
  return w->property("dropDownOpen").toBool();
}

// Controls that use Enter and the arrow keys themselves.
bool takesKeys(QWidget* w, int key) {
  if (!w) return false;
  if (takesEscape(w)) return true;
  if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) return true;
  if (qobject_cast<QAbstractItemView*>(w)) return true;
  return qobject_cast<QAbstractButton*>(w) && (key == Qt::Key_Return || key == Qt::Key_Enter);
}

// A box entered by Tab or Enter selects its whole text with the cursor at the end, which shows
// the end of a long text: the selection is turned round so the beginning stays in view.
void showBeginningWhenSelected(QLineEdit* edit) {
  QTimer::singleShot(0, edit, [edit] {
    const int length = static_cast<int>(edit->text().size());
    if (length > 0 && edit->selectedText() == edit->text()) edit->setSelection(length, -length);
  });
}

}  // namespace

TfrmGenMain::TfrmGenMain(QWidget* parent) : QDialog(parent) {}

void TfrmGenMain::showEvent(QShowEvent* event) {
  for (QWidget* child : findChildren<QWidget*>()) {
    child->removeEventFilter(this);
    child->installEventFilter(this);
  }
  QDialog::showEvent(event);
}

bool TfrmGenMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn)
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) showBeginningWhenSelected(edit);
  // Menus and drop-down lists are windows of their own and keep their keys, as does every
  // control while a pop-up is open.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this && !QApplication::activePopupWidget())
    if (handleKey(static_cast<QKeyEvent*>(event))) return true;
  return QDialog::eventFilter(watched, event);
}

void TfrmGenMain::keyPressEvent(QKeyEvent* event) {
  if (!handleKey(event)) QDialog::keyPressEvent(event);
}

bool TfrmGenMain::handleKey(QKeyEvent* key) {
  if (!keyHandling_) return false;
  const int k = key->key();
  const bool alt = key->modifiers() & Qt::AltModifier;
  QWidget* focus = focusWidget();
  if (k == Qt::Key_Escape) {
    if (takesEscape(focus)) return false;
    reject();
    return true;
  }
  const bool next = k == Qt::Key_Return || k == Qt::Key_Enter || (k == Qt::Key_Down && !alt);
  const bool previous = k == Qt::Key_Up && !alt;
  if (!next && !previous) return false;
  if (takesKeys(focus, k)) return false;
  focusNextPrevChild(next);
  return true;
}
