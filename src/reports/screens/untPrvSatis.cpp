// The exit list's preview window.
#include "reports/screens/untPrvSatis.h"

using namespace orv::reports;

TfrmPrvSatis::TfrmPrvSatis(orv::Session& session, QWidget* parent)
    : TfrmGenPrintPreview(session, parent), criteria_(std::make_unique<TfrmRapSatis>(session, this)) {}

PreparedReport TfrmPrvSatis::prepared() const {
  // The layout chosen in the criteria window decides the exit list's form; the table and layout
  // context complete it.
  return prepareExitList(criteria_->layout(), criteria_->table(), layoutContext(session_));
}

std::optional<PreparedReport> TfrmPrvSatis::RunCriteria(bool) {
  criteria_->exec();
  // No report unless the criteria window marked its build ready.
  if (!criteria_->ReportReady) return std::nullopt;
  return prepared();
}
