// TfrmRapEnvanter: the criteria of the inventory list ("Sabit Kıymet Envanter Listesi"): the
// shared criteria, the depreciation date (required), the purchase dates and the grouping.
#pragma once

#include "reports/inventory_lists.h"
#include "reports/screens/list_criteria.h"

class TfrmRapEnvanter : public TfrmListCriteria {
  Q_OBJECT

 public:
  TfrmRapEnvanter(orv::Session& session, QWidget* parent = nullptr);
  orv::reports::InventoryCriteria criteria() const;
  bool buildReport() override;
  // The depreciation date of the last complete build (the graphic title shows it).
  orv::Date builtDate() const { return builtDate_; }

 private:
  QDateEdit *DeAmortismanTarihi_, *DeTarih1_, *DeTarih2_;
  QComboBox* CbGrup_;
  orv::Date builtDate_;
};
