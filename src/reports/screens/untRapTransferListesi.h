// TfrmRapTransferListesi: the criteria of the transfer list ("Sabit Kıymet Transfer İşlemleri
// Listesi"): the shared criteria, custodian, purchase, sale and transfer dates, end years,
// status and the list ("Transfer Edilme", "Transfer Olunma").
#pragma once

#include "reports/inventory_lists.h"
#include "reports/screens/list_criteria.h"

class QSpinBox;

class TfrmRapTransferListesi : public TfrmListCriteria {
  Q_OBJECT

 public:
  TfrmRapTransferListesi(orv::Session& session, QWidget* parent = nullptr);
  orv::reports::TransferListCriteria criteria() const;
  bool buildReport() override;
  int listType() const { return builtType_; }

 private:
  QComboBox *EdZimmet_, *CbListe_;
  QDateEdit* dates_[8];
  QSpinBox *edBitYil1_, *edBitYil2_;
  QListWidget* ChCbStatu_;
  int builtType_ = 0;
};
