// The inventory list's preview window.
#include "reports/screens/untPrvEnvanter.h"

using namespace orv::reports;

TfrmPrvEnvanter::TfrmPrvEnvanter(orv::Session& session, QWidget* parent)
    : TfrmGenPrintPreview(session, parent), criteria_(std::make_unique<TfrmRapEnvanter>(session, this)) {}

PreparedReport TfrmPrvEnvanter::prepared() const {
  // The inventory date and table are read back from the criteria window, which outlives each run.
  return prepareInventoryList(criteria_->builtDate(), criteria_->table(), layoutContext(session_));
}

std::optional<PreparedReport> TfrmPrvEnvanter::RunCriteria(bool) {
  criteria_->exec();
  // A closed criteria window without a ready build yields no report.
  if (!criteria_->ReportReady) return std::nullopt;
  return prepared();
}
