// TFrmKartDetay ("Sabit Kıymet Detay Bilgileri"): warranty, two insurance policies and the
// formatted notes of a card. The notes are Qt rich text (HTML); a memo without markup is shown
// as plain text and kept as it was unless edited. Without right 73 the data are shown only.
#pragma once

#include "app/screens/untGenMain.h"
#include "assets/card_life.h"

class DateBox;
class QLineEdit;
class QSpinBox;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

class TFrmKartDetay : public TfrmGenMain {
  Q_OBJECT

 public:
  TFrmKartDetay(orv::Session& session, orv::Prompter& prompter, const orv::db::KartRow& kart, QWidget* parent = nullptr);
  orv::db::KartRow values() const;
  QTextEdit* notes() const { return notes_; }
  DateBox* date(int row, int column) const { return dates_[row][column]; }
  QLineEdit* number(int row) const { return numbers_[row]; }
  QToolButton* boldButton() const { return bold_; }

  // The detail command: right 70, the screen, then the values taken into `kart` with right 73.
  static bool duzenle(orv::Session& session, orv::Prompter& prompter, orv::db::KartRow& kart, QWidget* parent);

 public slots:
  void accept() override;

 private:
  QWidget* buildToolbar();
  void mergeFormat(const QTextCharFormat& format);
  void followFormat(const QTextCharFormat& format);

  orv::Session& session_;
  orv::Prompter& prompter_;
  orv::db::KartRow kart_;
  DateBox* dates_[3][2] = {};
  QLineEdit* numbers_[3] = {};
  QTextEdit* notes_ = nullptr;
  QToolButton *bold_ = nullptr, *italic_ = nullptr, *underline_ = nullptr, *bullets_ = nullptr, *colour_ = nullptr;
  QSpinBox* size_ = nullptr;
};

// Puts a stored memo into the editor: HTML as rich text, anything else as plain text.
void showNotes(QTextEdit* edit, const std::string& notes);
