// TFrmTarihOnaylama ("Tarih Onaylama"): shows the stored approval date and stores a new one;
// moving it back needs right 3563 (see depreciation/period_approval.h).
#pragma once

#include <memory>

#include "app/screens/untGenMain.h"
#include "common/prompter.h"
#include "data/session.h"

class DateBox;

class TFrmTarihOnaylama : public TfrmGenMain {
  Q_OBJECT

 public:
  TFrmTarihOnaylama(orv::Session& session, QWidget* parent = nullptr,
                    orv::Prompter* prompter = nullptr);
  ~TFrmTarihOnaylama() override;
  DateBox* eskiTarih() const { return eski_; }
  DateBox* yeniTarih() const { return yeni_; }

 public slots:
  void kaydet();  // "&Kaydet": stores and closes, or tells why not and stays open

 private:
  orv::Session& session_;
  std::unique_ptr<orv::Prompter> ownPrompter_;
  orv::Prompter* prompter_;
  DateBox* eski_ = nullptr;
  DateBox* yeni_ = nullptr;
};
