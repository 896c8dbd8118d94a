// The transfer list's preview window.
#include "reports/screens/untPrvTransferListesi.h"

using namespace orv::reports;

TfrmPrvTransferListesi::TfrmPrvTransferListesi(orv::Session& session, QWidget* parent)
    : TfrmGenPrintPreview(session, parent), criteria_(std::make_unique<TfrmRapTransferListesi>(session, this)) {}

PreparedReport TfrmPrvTransferListesi::prepared() const {
  // The list type read from the criteria window selects the form of the transfer list built from
  // its table.
  return prepareTransferList(criteria_->listType(), criteria_->table(), layoutContext(session_));
}

std::optional<PreparedReport> TfrmPrvTransferListesi::RunCriteria(bool) {
  criteria_->exec();
  // A cancelled or unfinished build gives nothing, and the caller gets no report.
  if (!criteria_->ReportReady) return std::nullopt;
  return prepared();
}
