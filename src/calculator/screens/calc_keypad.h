// What the calculator window and the drop-down calculator share: the keyboard's keys as
// calculator keys, and the keypad of digits and operations.
#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "calculator/calculator.h"

class QGridLayout;
class QKeyEvent;
class QPushButton;

namespace orv::calculator {

// Digits, "," and ".", "+", "-", "*", "/", "%", Backspace, "C"/"c", Page Up and Page Down.
// Enter is the caller's: "=" for the window, "=" and hand back for the drop-down.
std::optional<Key> keyOfEvent(const QKeyEvent& event);

// Fills a grid with the keypad (digits, ",", "±", the operations, "=", "%", "C", "AC", "←"),
// starting at `firstRow`; each button calls `pressed` with its key. Buttons take no focus,
// so the keyboard stays with the window.
void addKeypad(QGridLayout* grid, int firstRow, const std::function<void(Key)>& pressed);

// A button that never takes the focus nor reacts to Enter.
QPushButton* keyButton(const QString& caption);

}  // namespace orv::calculator
