// The criteria window of the transfer list.
#include "reports/screens/untRapTransferListesi.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>


using namespace orv::reports;

TfrmRapTransferListesi::TfrmRapTransferListesi(orv::Session& session, QWidget* parent)
    : TfrmListCriteria(session, QStringLiteral("Sabit Kıymet Transfer İşlemleri Listesi"), parent) {
  // The custodian box is put into the grid by hand at row 6, spanning columns 1 and 2, just before
  // the date ranges passed as 7 and up.
  EdZimmet_ = custodianBox(this, session.codeLists.codes[5]);
  grid_->addWidget(new QLabel(QStringLiteral("Zimmet :"), this), 6, 0);
  grid_->addWidget(EdZimmet_, 6, 1, 1, 2);
  const QString labels[4] = {QStringLiteral("Alış Tarihi :"), QStringLiteral("Satış Tarihi :"),
                             QStringLiteral("Transfer Edilme Tarihi :"), QStringLiteral("Transfer Olunma Tarihi :")};
  // Each pass creates a pair of edits and one range. For i = 0 it makes dates_[0] and dates_[1]
  // (DeTarih1, DeTarih2) with 7. For i = 3 it makes dates_[6] and dates_[7] (DeTarih7, DeTarih8)
  // with 10, which leaves 11 for the end years.
  for (int i = 0; i < 4; ++i) {
    dates_[2 * i] = dateEdit(QStringLiteral("DeTarih%1").arg(2 * i + 1));
    dates_[2 * i + 1] = dateEdit(QStringLiteral("DeTarih%1").arg(2 * i + 2));
    addRange(7 + i, labels[i], dates_[2 * i], dates_[2 * i + 1]);
  }
  // endYearBoxes hands back the two spin boxes as a pair, unpacked here into the from and to boxes
  // that criteria() reads as endYear.
  std::tie(edBitYil1_, edBitYil2_) = endYearBoxes(this);
  addRange(11, QStringLiteral("Amortisman Bitiş Yılı :"), edBitYil1_, edBitYil2_);
  ChCbStatu_ = choiceList(QStringLiteral("ChCbStatu"),
                          {QStringLiteral("Amortismanı Devam Edenler"), QStringLiteral("Amortisman Bitenler"),
                           QStringLiteral("Satılanlar"), QStringLiteral("Hurdaya Ayrılanlar")});
  addAtRight(QStringLiteral("Statüsü :"), ChCbStatu_, 2);
  QStringList lists;
  for (const std::string& name : transferListNames()) lists << QString::fromStdString(name);
  CbListe_ = itemBox(QStringLiteral("CbListe"), lists);
  addAtRight(QStringLiteral("Liste Şekli :"), CbListe_);
  addButtons(12);
}

TransferListCriteria TfrmRapTransferListesi::criteria() const {
  TransferListCriteria c;
  fillCommon(c.common);
  // The custodian is taken as the text the box shows, not as its index.
  c.common.custodian = EdZimmet_->currentText().toStdString();
  c.common.purchase = {dateOf(dates_[0]), dateOf(dates_[1])};
  c.common.sale = {dateOf(dates_[2]), dateOf(dates_[3])};
  // These index pairs follow the constructor loop: 4 and 5 hold the transfer-out range, and 6 and
  // 7 hold the transfer-in range.
  c.transferOut = {dateOf(dates_[4]), dateOf(dates_[5])};
  c.transferIn = {dateOf(dates_[6]), dateOf(dates_[7])};
  c.common.endYear = {edBitYil1_->value(), edBitYil2_->value()};
  c.common.status = choiceOf(ChCbStatu_);
  c.listType = std::max(0, CbListe_->currentIndex());
  return c;
}

// Unlike the inventory and exit lists, nothing is checked before the build, so every date may be
// left empty.
bool TfrmRapTransferListesi::buildReport() {
  const TransferListCriteria c = criteria();
  const bool built = runBuild(kTransferListWaitText, [&](orv::Prompter& prompter) {
    return buildTransferList(*session_.companyDb, c, ListSettings::of(session_), prompter);
  });
  // listType() reports builtType_, which only a completed build updates.
  if (built) builtType_ = c.listType;
  return built;
}
