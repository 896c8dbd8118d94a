// The criteria window of the exit list.
#include "reports/screens/untRapSatis.h"

#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>

using namespace orv::reports;

TfrmRapSatis::TfrmRapSatis(orv::Session& session, QWidget* parent)
    : TfrmListCriteria(session, QStringLiteral("Sabit Kıymet Satış Listesi"), parent) {
  // These are four edits named DeTarih1 to DeTarih4: indices 0 and 1 form the purchase range, and
  // indices 2 and 3 form the sale range.
  for (int i = 0; i < 4; ++i) dates_[i] = dateEdit(QStringLiteral("DeTarih%1").arg(i + 1));
  addRange(6, QStringLiteral("Alış Tarihi :"), dates_[0], dates_[1]);
  addRange(7, QStringLiteral("Satış Tarihi :"), dates_[2], dates_[3]);
  ChCbDegerleme_ = choiceList(QStringLiteral("ChCbDegerleme"),
                              {QStringLiteral("Değerlemeli"), QStringLiteral("Değerlemesiz")});
  addAtRight(QStringLiteral("Değerleme Durumu :"), ChCbDegerleme_, 2);
  cbCikisTipi_ = choiceList(QStringLiteral("cbCikisTipi"),
                            {QStringLiteral("Satış"), QStringLiteral("Hibe"), QStringLiteral("Zayi")});
  addAtRight(QStringLiteral("Çıkış Tipi :"), cbCikisTipi_, 2);
  CbGrup_ = itemBox(QStringLiteral("CbGrup"), groupingItems());
  addAtRight(QStringLiteral("Gruplama Şekli :"), CbGrup_);
  QStringList layouts;
  // The names come from exitLayoutNames() in their own order, so the combo index stored in
  // c.layout picks the matching layout.
  for (const std::string& name : exitLayoutNames()) layouts << QString::fromStdString(name);
  cbliste_ = itemBox(QStringLiteral("cbliste"), layouts);
  addAtRight(QStringLiteral("Liste Şekli :"), cbliste_);
  addButtons(8);
}

ExitListCriteria TfrmRapSatis::criteria() const {
  ExitListCriteria c;
  fillCommon(c.common);
  c.common.purchase = {dateOf(dates_[0]), dateOf(dates_[1])};
  c.common.sale = {dateOf(dates_[2]), dateOf(dates_[3])};
  c.revaluation = choiceOf(ChCbDegerleme_);
  c.exitType = choiceOf(cbCikisTipi_);
  c.grouping = std::max(0, CbGrup_->currentIndex());
  c.layout = std::max(0, cbliste_->currentIndex());
  return c;
}

bool TfrmRapSatis::buildReport() {
  const ExitListCriteria c = criteria();
  // The build is refused only when both sale ends are empty (serial 10 or less). For example, a
  // from date with an empty to date still builds. The focus goes to the first sale edit.
  if (c.common.sale.from.serial() <= 10 && c.common.sale.to.serial() <= 10)
    return refuse(kSaleDateMissing, dates_[2]);
  // The lambda captures c by reference, so runBuild has to call it before buildReport returns.
  const bool built = runBuild(kExitListWaitText, [&](orv::Prompter& prompter) {
    return buildExitList(*session_.companyDb, c, ListSettings::of(session_), prompter);
  });
  // builtLayout_ changes only after a completed build, so layout() keeps describing the report
  // last built even if the combo box has changed since.
  if (built) builtLayout_ = c.layout;
  return built;
}
