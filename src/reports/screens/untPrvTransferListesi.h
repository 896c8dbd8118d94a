// TfrmPrvTransferListesi: the preview of the transfer list; its criteria window lives as long as the preview, so F3
// shows the last criteria again.
#pragma once

#include <memory>

#include "reports/screens/untGenPrintPreview.h"
#include "reports/screens/untRapTransferListesi.h"

class TfrmPrvTransferListesi : public TfrmGenPrintPreview {
  Q_OBJECT

 public:
  TfrmPrvTransferListesi(orv::Session& session, QWidget* parent = nullptr);
  TfrmRapTransferListesi* criteriaWindow() const { return criteria_.get(); }
  // The report of the criteria window's last complete build.
  orv::reports::PreparedReport prepared() const;

 protected:
  std::optional<orv::reports::PreparedReport> RunCriteria(bool firstShow) override;

 private:
  std::unique_ptr<TfrmRapTransferListesi> criteria_;
};
