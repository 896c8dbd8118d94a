// TfrmRapSatis: the criteria of the exit list ("Sabit Kıymet Satış Listesi"): the shared
// criteria, purchase and sale dates (a sale date required), revaluation state, exit type,
// grouping and the layout ("Kar/Zarar Analizi", "Amortisman Analizi").
#pragma once

#include "reports/inventory_lists.h"
#include "reports/screens/list_criteria.h"

class TfrmRapSatis : public TfrmListCriteria {
  Q_OBJECT

 public:
  TfrmRapSatis(orv::Session& session, QWidget* parent = nullptr);
  orv::reports::ExitListCriteria criteria() const;
  bool buildReport() override;
  int layout() const { return builtLayout_; }

 private:
  QDateEdit* dates_[4];
  QListWidget *ChCbDegerleme_, *cbCikisTipi_;
  QComboBox *CbGrup_, *cbliste_;
  int builtLayout_ = 0;
};
