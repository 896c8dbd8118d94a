// TfrmPrvEnvanter: the preview of the inventory list; its criteria window lives as long as the preview, so F3
// shows the last criteria again.
#pragma once

#include <memory>

#include "reports/screens/untGenPrintPreview.h"
#include "reports/screens/untRapEnvanter.h"

class TfrmPrvEnvanter : public TfrmGenPrintPreview {
  Q_OBJECT

 public:
  TfrmPrvEnvanter(orv::Session& session, QWidget* parent = nullptr);
  TfrmRapEnvanter* criteriaWindow() const { return criteria_.get(); }
  // The report of the criteria window's last complete build.
  orv::reports::PreparedReport prepared() const;

 protected:
  std::optional<orv::reports::PreparedReport> RunCriteria(bool firstShow) override;

 private:
  std::unique_ptr<TfrmRapEnvanter> criteria_;
};
