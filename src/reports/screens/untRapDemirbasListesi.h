// TfrmRapDemirbasListesi: the criteria of the asset list ("Sabit Kıymetler Listesi"). "Tamam"
// builds the report table with the waiting window; a stopped build keeps the window open.
#pragma once

#include <memory>

#include "reports/asset_list.h"
#include "reports/screens/report_criteria.h"

class QSpinBox;

class TfrmRapDemirbasListesi : public TfrmRapKriter {
  Q_OBJECT

 public:
  TfrmRapDemirbasListesi(orv::Session& session, QWidget* parent = nullptr);

  orv::reports::AssetListCriteria criteria() const;
  // Builds with the criteria on the screen; true when the table is complete.
  bool buildReport();
  std::shared_ptr<const orv::reports::ReportTable> table() const { return table_; }
  int listType() const { return builtType_; }

 private:
  QComboBox *CbListe_, *EdZimmet_;
  QDateEdit* dates_[10];
  QSpinBox *edBitYil1_, *edBitYil2_;
  QListWidget *ChCb1_, *ChCb2_, *ChCb3_, *ChCbStatu_;
  std::shared_ptr<const orv::reports::ReportTable> table_;
  int builtType_ = 0;
};
