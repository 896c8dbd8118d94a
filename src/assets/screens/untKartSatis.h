// TfrmKartSatis ("Demirbaş Satış Bilgileri"): the exit data of a card (sale, donation, loss)
// with its invoice; the VAT follows amount and rate. Without right 93 the data are shown only.
#pragma once

#include "app/screens/untGenMain.h"
#include "assets/card_life.h"

class AmountBox;
class DateBox;
class QComboBox;
class QLabel;
class QLineEdit;

class TfrmKartSatis : public TfrmGenMain {
  Q_OBJECT

 public:
  TfrmKartSatis(orv::Session& session, orv::Prompter& prompter, const orv::db::KartRow& kart, QWidget* parent = nullptr);
  // The exit fields as the dialog shows them (the other fields of the card as given).
  orv::db::KartRow values() const;
  QWidget* field(const QString& name) const;
  QString totalText() const;

  // The exit command: right 90 and the transfer refusal, the dialog, then the values taken
  // into `kart` with right 93. True when taken.
  static bool duzenle(orv::Session& session, orv::Prompter& prompter, orv::db::KartRow& kart, QWidget* parent);

 public slots:
  void accept() override;

 private:
  void amountChanged();
  void showTotal();

  orv::Session& session_;
  orv::Prompter& prompter_;
  orv::db::KartRow kart_;
  QLineEdit *customerCode_, *customer_, *series_, *number_, *info_;
  QComboBox *payment_, *type_;
  DateBox* date_;
  AmountBox *amount_, *rate_, *vat_;
  QLabel* total_;
};
