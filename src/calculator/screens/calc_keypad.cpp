/*
 * Maps keyboard events to calculator keys and builds the shared keypad grid. Both go through
 * keyOfCaption for digits and captions, so the window and the drop-down agree on which Key a
 * caption means.
 */
#include "calculator/screens/calc_keypad.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace orv::calculator {

std::optional<Key> keyOfEvent(const QKeyEvent& event) {
  switch (event.key()) {
    // These are matched by key code before modifiers are checked, so they work even with Ctrl or
    // Alt held.
    case Qt::Key_Backspace: return Key::Erase;
    case Qt::Key_PageUp: return Key::Thousand;
    case Qt::Key_PageDown: return Key::DropThousand;
    default: break;
  }
  // With Ctrl or Alt held, typed characters are ignored so shortcuts reach the window.
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return std::nullopt;
  const QString text = event.text();
  if (text.size() != 1) return std::nullopt;
  // toLatin1 turns characters outside Latin-1 into 0, which falls through to nullopt.
  const char c = text[0].toLatin1();
  if (c >= '0' && c <= '9') return keyOfCaption(std::string(1, c));
  switch (c) {
    // Both "," and "." give Decimal, whatever the separators are.
    case ',': case '.': return Key::Decimal;
    case '+': return Key::Add;
    case '-': return Key::Subtract;
    case '*': return Key::Multiply;
    case '/': return Key::Divide;
    case '%': return Key::Percent;
    case 'c': case 'C': return Key::Clear;
    default: return std::nullopt;
  }
}

QPushButton* keyButton(const QString& caption) {
  auto* b = new QPushButton(caption);
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoDefault(false);
  b->setMinimumSize(34, 28);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  return b;
}

void addKeypad(QGridLayout* grid, int firstRow, const std::function<void(Key)>& pressed) {
  // Empty captions mark free cells. "0" spans into the empty cell on its right, and "=" spans down
  // into the empty cell below it.
  static const char* rows[][5] = {{"←", "C", "AC", "%", "±"},
                                  {"7", "8", "9", "/", ""},
                                  {"4", "5", "6", "x", ""},
                                  {"1", "2", "3", "-", "="},
                                  {"0", "", ",", "+", ""}};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      const char* caption = rows[r][c];
      if (!*caption) continue;
      auto* b = keyButton(QString::fromUtf8(caption));
      // The dereference requires that every non-empty caption is known to keyOfCaption.
      const Key key = *keyOfCaption(caption);
      // The button is the context object, so the connection goes away with the button. The key is
      // captured by value.
      QObject::connect(b, &QPushButton::clicked, b, [pressed, key] { pressed(key); });
      const bool wide = key == Key::Digit0;   // "0" spans two columns
      const bool tall = key == Key::Equals;   // "=" spans two rows
      grid->addWidget(b, firstRow + r, c, tall ? 2 : 1, wide ? 2 : 1);
    }
}

}  // namespace orv::calculator
