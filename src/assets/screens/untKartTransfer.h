// TfrmKartTransfer ("Transfer İşlemi"): the new department, code and date of a transfer, with
// the name of a card that already has them and the record search on "&Ara" or "?".
#pragma once

#include "app/screens/untGenMain.h"
#include "assets/card_life.h"

class DateBox;
class QComboBox;
class QLabel;
class QLineEdit;

class TfrmKartTransfer : public TfrmGenMain {
  Q_OBJECT

 public:
  TfrmKartTransfer(orv::Session& session, orv::Prompter& prompter, const orv::db::KartRow& kart,
                   QWidget* parent = nullptr);
  orv::assets::TransferBilgisi bilgi() const;
  QComboBox* departmentBox() const { return department_; }
  QLineEdit* codeEdit() const { return code_; }
  DateBox* dateBox() const { return date_; }
  QString existingName() const;

  // The transfer command of the card and the browser: right and refusals, the dialog, the
  // confirmation, then the transfer. The new card's Ulas, or 0.
  static long long transferEt(orv::Session& session, orv::locks::RecordLocks& locks, orv::Prompter& prompter,
                              const orv::assets::KartKaydi& kayit, QWidget* parent);

 public slots:
  void accept() override;
  void search();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showExisting();

  orv::Session& session_;
  orv::Prompter& prompter_;
  orv::db::KartRow kart_;
  QComboBox* department_ = nullptr;
  QLineEdit* code_ = nullptr;
  DateBox* date_ = nullptr;
  QLabel* existing_ = nullptr;
};
