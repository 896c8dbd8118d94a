// TfrmRapDemirbasListesi: the criteria of the asset list ("Sabit Kıymetler Listesi"). "Tamam"
// builds the report table with the waiting window; a stopped build keeps the window open.
#pragma once

#include "reports/screens/list_criteria.h"

class QSpinBox;

class TfrmRapDemirbasListesi : public TfrmListCriteria {
  Q_OBJECT

 public:
  TfrmRapDemirbasListesi(orv::Session& session, QWidget* parent = nullptr);

  orv::reports::AssetListCriteria criteria() const;
  bool buildReport() override;
  int listType() const { return builtType_; }

 private:
  QComboBox *CbListe_, *EdZimmet_;
  QDateEdit* dates_[10];
  QSpinBox *edBitYil1_, *edBitYil2_;
  QListWidget* ChCbStatu_;
  int builtType_ = 0;
};

