// TfrmPrvSatis: the preview of the exit list; its criteria window lives as long as the preview, so F3
// shows the last criteria again.
#pragma once

#include <memory>

#include "reports/screens/untGenPrintPreview.h"
#include "reports/screens/untRapSatis.h"

class TfrmPrvSatis : public TfrmGenPrintPreview {
  Q_OBJECT

 public:
  TfrmPrvSatis(orv::Session& session, QWidget* parent = nullptr);
  TfrmRapSatis* criteriaWindow() const { return criteria_.get(); }
  // The report of the criteria window's last complete build.
  orv::reports::PreparedReport prepared() const;

 protected:
  std::optional<orv::reports::PreparedReport> RunCriteria(bool firstShow) override;

 private:
  std::unique_ptr<TfrmRapSatis> criteria_;
};
