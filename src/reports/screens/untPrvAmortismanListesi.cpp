// The depreciation lists' previews.
#include "reports/screens/untPrvAmortismanListesi.h"

using namespace orv::reports;

// Each depreciation preview takes ownership of its criteria window for its whole life, so a later
// re-run opens the same window with its last entries.
TfrmPrvAmortismanBase::TfrmPrvAmortismanBase(std::unique_ptr<TfrmRapAmortismanKriter> criteria,
                                             orv::Session& session, QWidget* parent)
    : TfrmGenPrintPreview(session, parent), criteria_(std::move(criteria)) {
  // Passing the window's own flags keeps it a separate dialog after reparenting; a plain setParent
  // would reset the flags and embed it as a child widget.
  criteria_->setParent(this, criteria_->windowFlags());
}

PreparedReport TfrmPrvAmortismanBase::prepared() const {
  // The list kind, table and heading all come from the criteria window, and the heading changes
  // only on a complete build.
  return prepareDepreciationList(criteria_->list(), criteria_->table(), layoutContext(session_),
                                 criteria_->heading());
}

std::optional<PreparedReport> TfrmPrvAmortismanBase::RunCriteria(bool) {
  criteria_->exec();
  // Without a build the criteria window marked ready, there is no report to hand back.
  if (!criteria_->ReportReady) return std::nullopt;
  return prepared();
}

// The three subclasses only differ in which criteria window they create, and that window fixes the
// list kind prepared() reads.
TfrmPrvAmortismanListesi::TfrmPrvAmortismanListesi(orv::Session& session, QWidget* parent)
    : TfrmPrvAmortismanBase(std::make_unique<TfrmRapAmortismanListesi>(session), session, parent) {}

TfrmPrvAmortisman1Listesi::TfrmPrvAmortisman1Listesi(orv::Session& session, QWidget* parent)
    : TfrmPrvAmortismanBase(std::make_unique<TfrmRapAmortisman1Listesi>(session), session, parent) {}

TfrmPrvMaliyet::TfrmPrvMaliyet(orv::Session& session, QWidget* parent)
    : TfrmPrvAmortismanBase(std::make_unique<TfrmRapMaliyet>(session), session, parent) {}
