// The previews of the depreciation lists: TfrmPrvAmortismanListesi (with revaluation),
// TfrmPrvAmortisman1Listesi (without) and TfrmPrvMaliyet (cost-based). Each owns its criteria
// window for as long as it lives, so F3 shows the last criteria again.
#pragma once

#include <memory>

#include "reports/screens/untGenPrintPreview.h"
#include "reports/screens/untRapAmortismanListesi.h"

class TfrmPrvAmortismanBase : public TfrmGenPrintPreview {
  Q_OBJECT

 public:
  TfrmPrvAmortismanBase(std::unique_ptr<TfrmRapAmortismanKriter> criteria, orv::Session& session,
                        QWidget* parent);
  TfrmRapAmortismanKriter* criteriaWindow() const { return criteria_.get(); }
  // The report of the criteria window's last complete build.
  orv::reports::PreparedReport prepared() const;

 protected:
  std::optional<orv::reports::PreparedReport> RunCriteria(bool firstShow) override;

 private:
  std::unique_ptr<TfrmRapAmortismanKriter> criteria_;
};

class TfrmPrvAmortismanListesi : public TfrmPrvAmortismanBase {
  Q_OBJECT
 public:
  explicit TfrmPrvAmortismanListesi(orv::Session& session, QWidget* parent = nullptr);
};

class TfrmPrvAmortisman1Listesi : public TfrmPrvAmortismanBase {
  Q_OBJECT
 public:
  explicit TfrmPrvAmortisman1Listesi(orv::Session& session, QWidget* parent = nullptr);
};

class TfrmPrvMaliyet : public TfrmPrvAmortismanBase {
  Q_OBJECT
 public:
  explicit TfrmPrvMaliyet(orv::Session& session, QWidget* parent = nullptr);
};
