// TfrmPrvDemirbasListesi: the preview of the asset list; its criteria window lives as long as
// the preview, so F3 shows the last criteria again.
#pragma once

#include <memory>

#include "reports/screens/untGenPrintPreview.h"
#include "reports/screens/untRapDemirbasListesi.h"

class TfrmPrvDemirbasListesi : public TfrmGenPrintPreview {
  Q_OBJECT

 public:
  TfrmPrvDemirbasListesi(orv::Session& session, QWidget* parent = nullptr);
  TfrmRapDemirbasListesi* criteriaWindow() const { return criteria_.get(); }
  // The report of the criteria window's last complete build, for its list type.
  orv::reports::PreparedReport prepared() const;

 protected:
  std::optional<orv::reports::PreparedReport> RunCriteria(bool firstShow) override;

 private:
  std::unique_ptr<TfrmRapDemirbasListesi> criteria_;
};
