// The asset list's preview window.
#include "reports/screens/untPrvDemirbasListesi.h"

using namespace orv::reports;

TfrmPrvDemirbasListesi::TfrmPrvDemirbasListesi(orv::Session& session, QWidget* parent)
    : TfrmGenPrintPreview(session, parent),
      criteria_(std::make_unique<TfrmRapDemirbasListesi>(session, this)) {}

PreparedReport TfrmPrvDemirbasListesi::prepared() const {
  return prepareAssetList(criteria_->listType(), criteria_->table(), layoutContext(session_));
}

std::optional<PreparedReport> TfrmPrvDemirbasListesi::RunCriteria(bool) {
  criteria_->exec();
  // Each run follows its own list type: column count, report key and hidden column.
  if (!criteria_->ReportReady) return std::nullopt;
  return prepared();
}
