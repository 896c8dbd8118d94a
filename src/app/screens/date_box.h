// DateBox: a date typed as "dd/mm/yyyy" with the date separator of the parameters, the same
// separator every date text of the program shows. An empty box is the zero date.
#pragma once

#include <QLineEdit>

#include "common/date.h"
#include "data/session.h"

class DateBox : public QLineEdit {
  Q_OBJECT

 public:
  DateBox(const orv::Session& session, QWidget* parent = nullptr);
  orv::Date date() const;  // zero when empty or no real date
  void setDate(orv::Date d);
  bool isBlank() const;

 private:
  QChar separator_;
};
