// The criteria window of the inventory list.
#include "reports/screens/untRapEnvanter.h"

#include <QComboBox>
#include <QDateEdit>

using namespace orv::reports;

TfrmRapEnvanter::TfrmRapEnvanter(orv::Session& session, QWidget* parent)
    : TfrmListCriteria(session, QStringLiteral("Sabit Kıymet Envanter Listesi"), parent) {
  // The depreciation date takes a single edit with no second one, while the purchase dates below
  // take a pair of edits.
  DeAmortismanTarihi_ = dateEdit(QStringLiteral("DeAmortismanTarihi"));
  addRange(6, QStringLiteral("Amortisman Tarihi :"), DeAmortismanTarihi_, nullptr);
  DeTarih1_ = dateEdit(QStringLiteral("DeTarih1"));
  DeTarih2_ = dateEdit(QStringLiteral("DeTarih2"));
  addRange(7, QStringLiteral("Alış Tarihi :"), DeTarih1_, DeTarih2_);
  CbGrup_ = itemBox(QStringLiteral("CbGrup"), groupingItems());
  addAtRight(QStringLiteral("Gruplama Şekli :"), CbGrup_);
  addButtons(8);
}

InventoryCriteria TfrmRapEnvanter::criteria() const {
  InventoryCriteria c;
  fillCommon(c.common);
  c.depreciationDate = dateOf(DeAmortismanTarihi_);
  c.common.purchase = {dateOf(DeTarih1_), dateOf(DeTarih2_)};
  // currentIndex() is -1 when the combo box has no current item, and std::max turns that into
  // grouping 0.
  c.grouping = std::max(0, CbGrup_->currentIndex());
  return c;
}

bool TfrmRapEnvanter::buildReport() {
  const InventoryCriteria c = criteria();
  // A serial of 10 or less counts as no date, so the build is refused and the focus goes to the
  // depreciation date before any waiting window opens.
  if (c.depreciationDate.serial() <= 10) return refuse(kDepreciationDateMissing, DeAmortismanTarihi_);
  const bool built = runBuild(kInventoryWaitText, [&](orv::Prompter& prompter) {
    return buildInventoryList(*session_.companyDb, c, ListSettings::of(session_), prompter);
  });
  // Only a completed build updates builtDate_, so a stopped or failed build keeps the date of the
  // previous build for the graphic title.
  if (built) builtDate_ = c.depreciationDate;
  return built;
}
