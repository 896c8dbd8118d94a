/*
 * AmountBox keeps the last valid number in value_ and shows it in the session's number format,
 * reparsing the text with the session's separators when editing ends.
 */
#include "assets/screens/card_widgets.h"

#include "assets/card_values.h"
#include "common/format.h"

AmountBox::AmountBox(const orv::Session& session, std::string format, QWidget* parent)
    : TORVANCalc(parent), session_(session), format_(std::move(format)) {
  setSeparators(session.values.thousandSeparator, session.values.decimalSeparator);
  setMaximumWidth(130);
  connect(this, &QLineEdit::editingFinished, this, &AmountBox::finish);
  setValue(0);
}

double AmountBox::value() const { return value_; }

void AmountBox::setValue(double v) {
  value_ = v;
  const orv::FormatSettings fs = orv::formatSettings(session_.values);
  QString shown = QString::fromStdString(orv::formatFloat(format_, v, fs)).trimmed();
  setText(shown.isEmpty() ? "0" : shown);
}

void AmountBox::finish() {
  auto v = orv::assets::sayiOku(text().toStdString(), session_.values.thousandSeparator,
                                session_.values.decimalSeparator);
  const double before = value_;
  setValue(v ? *v : before);
  // An unreadable entry restores the previous text. valueEdited fires only for a parsed value that
  // differs from the previous one.
  if (v && *v != before) emit valueEdited(*v);
}
