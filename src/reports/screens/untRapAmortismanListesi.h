// The criteria windows of the depreciation lists: TfrmRapAmortismanListesi (with revaluation),
// TfrmRapAmortisman1Listesi (without) and TfrmRapMaliyet (cost-based). "Tamam" needs the
// depreciation date and builds the report table with the waiting window.
#pragma once

#include "reports/depreciation_list.h"
#include "reports/screens/list_criteria.h"

class QCheckBox;

class TfrmRapAmortismanKriter : public TfrmListCriteria {
  Q_OBJECT

 public:
  TfrmRapAmortismanKriter(orv::reports::DepreciationList list, orv::Session& session, QWidget* parent);

  orv::reports::DepreciationListCriteria criteria() const;
  bool buildReport() override;
  orv::reports::DepreciationList list() const { return list_; }
  // The date, rate and form of the last complete build, for the titles.
  const orv::reports::DepreciationHeading& heading() const { return heading_; }

 private:
  orv::reports::DepreciationList list_;
  QDateEdit *DeAmortismanTarihi_, *DeTarih1_, *DeTarih2_;
  QListWidget* ChCbDegerleme_;
  QCheckBox* ChOzet_ = nullptr;
  QComboBox* CbGrup_ = nullptr;
  orv::reports::DepreciationHeading heading_;
};

class TfrmRapAmortismanListesi : public TfrmRapAmortismanKriter {
  Q_OBJECT
 public:
  explicit TfrmRapAmortismanListesi(orv::Session& session, QWidget* parent = nullptr)
      : TfrmRapAmortismanKriter(orv::reports::DepreciationList::Revalued, session, parent) {}
};

class TfrmRapAmortisman1Listesi : public TfrmRapAmortismanKriter {
  Q_OBJECT
 public:
  explicit TfrmRapAmortisman1Listesi(orv::Session& session, QWidget* parent = nullptr)
      : TfrmRapAmortismanKriter(orv::reports::DepreciationList::Plain, session, parent) {}
};

class TfrmRapMaliyet : public TfrmRapAmortismanKriter {
  Q_OBJECT
 public:
  explicit TfrmRapMaliyet(orv::Session& session, QWidget* parent = nullptr)
      : TfrmRapAmortismanKriter(orv::reports::DepreciationList::ByCost, session, parent) {}
};
