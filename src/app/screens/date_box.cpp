/*
 * A line edit for dates in day, month, year order using the session's date separator. The input
 * mask fixes the shape; date() reads the text back by swapping the separator for "/" and parsing
 * it; setDate writes the fields zero-padded.
 */
#include "app/screens/date_box.h"

namespace {

// The separator as a literal of an input mask: mask characters are escaped.
QString maskLiteral(QChar c) {
  // Mask characters stand for input classes, so a separator that is one of them must be escaped to
  // appear as a literal.
  static const QString maskCharacters = "ANaXx90DdHhBb#><!{}[];\\";
  return maskCharacters.contains(c) ? QString("\\") + c : QString(c);
}

}  // namespace

DateBox::DateBox(const orv::Session& session, QWidget* parent)
    : QLineEdit(parent), separator_(QChar(session.values.dateSeparator)) {
  const QString sep = maskLiteral(separator_);
  // Two day digits, two month digits and four year digits. After ";" comes the blank character "_"
  // that shows in empty positions.
  setInputMask("00" + sep + "00" + sep + "0000;_");
  setMaximumWidth(100);
}

bool DateBox::isBlank() const {
  QString t = text();
  // With the separators removed and spaces trimmed, an empty remainder means nothing was typed.
  t.remove(separator_);
  return t.trimmed().isEmpty();
}

orv::Date DateBox::date() const {
  if (isBlank()) return {};
  QString t = text();
  t.replace(separator_, '/');
  auto d = orv::Date::parse(t.toStdString());
  // Text that does not parse gives a null Date, the same as a blank box.
  return d ? *d : orv::Date();
}

void DateBox::setDate(orv::Date d) {
  if (d.isNull()) {
    clear();
    return;
  }
  const auto ymd = d.ymd();
  auto digits = [](int v, int width) { return QString::number(v).rightJustified(width, '0'); };
  // Day 5, month 3, year 7 with "." gives "05.03.0007", which fills the mask exactly.
  setText(digits(ymd.day, 2) + separator_ + digits(ymd.month, 2) + separator_ + digits(ymd.year, 4));
}
