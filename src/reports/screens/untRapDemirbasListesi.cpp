// The criteria window of the asset list.
#include "reports/screens/untRapDemirbasListesi.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>

using namespace orv::reports;

TfrmRapDemirbasListesi::TfrmRapDemirbasListesi(orv::Session& session, QWidget* parent)
    : TfrmListCriteria(session, QStringLiteral("Sabit Kıymetler Listesi"), parent) {
  EdZimmet_ = custodianBox(this, session.codeLists.codes[5]);
  grid_->addWidget(new QLabel(QStringLiteral("Zimmet :"), this), 6, 0);
  // The custodian box spans columns 1 and 2 of row 6, above the date ranges.
  grid_->addWidget(EdZimmet_, 6, 1, 1, 2);
  const QString dateLabels[5] = {QStringLiteral("Alış Tarihi :"), QStringLiteral("Satış Tarihi :"),
                                 QStringLiteral("Garanti Bitiş Tarihi :"), QStringLiteral("Sigorta Bitiş Tarihi-1 :"),
                                 QStringLiteral("Sigorta Bitiş Tarihi-2 :")};
  // Each of the five date kinds gets a from/to pair in dates_[2i] and dates_[2i+1], named
  // DeTarih(2i+1) and DeTarih(2i+2), on row 7+i; for i = 1 (sale date) that is dates_[2] and
  // dates_[3], DeTarih3 and DeTarih4, row 8.
  for (int i = 0; i < 5; ++i) {
    dates_[2 * i] = dateEdit(QStringLiteral("DeTarih%1").arg(2 * i + 1));
    dates_[2 * i + 1] = dateEdit(QStringLiteral("DeTarih%1").arg(2 * i + 2));
    addRange(7 + i, dateLabels[i], dates_[2 * i], dates_[2 * i + 1]);
  }
  std::tie(edBitYil1_, edBitYil2_) = endYearBoxes(this);
  // The end-year pair takes row 12, right after the five date rows end at row 11.
  addRange(12, QStringLiteral("Amortisman Bitiş Yılı :"), edBitYil1_, edBitYil2_);
  ChCbStatu_ = choiceList(QStringLiteral("ChCbStatu"),
                          {QStringLiteral("Amortismanı Devam Edenler"), QStringLiteral("Amortisman Bitenler"),
                           QStringLiteral("Satılanlar"), QStringLiteral("Hurdaya Ayrılanlar"),
                           QStringLiteral("Mevcut Demirbaş Listesi")});
  addAtRight(QStringLiteral("Statüsü :"), ChCbStatu_, 2);
  QStringList names;
  // The names come from the report layer in its order, so a combo index is the list type number.
  for (const std::string& name : assetListTypeNames()) names << QString::fromStdString(name);
  CbListe_ = itemBox(QStringLiteral("CbListe"), names);
  addAtRight(QStringLiteral("Liste Şekli :"), CbListe_);
  // The buttons go on row 13, below the end-year row.
  addButtons(13);
}

AssetListCriteria TfrmRapDemirbasListesi::criteria() const {
  AssetListCriteria c;
  fillCommon(c);
  // With nothing selected the index is -1, which becomes list type 0.
  c.listType = std::max(0, CbListe_->currentIndex());
  c.custodian = EdZimmet_->currentText().toStdString();
  // The pointers keep the order of dateLabels and dates_, so pair i fills the matching range.
  DateRange* ranges[5] = {&c.purchase, &c.sale, &c.warrantyEnd, &c.insuranceEnd1, &c.insuranceEnd2};
  for (int i = 0; i < 5; ++i) *ranges[i] = {dateOf(dates_[2 * i]), dateOf(dates_[2 * i + 1])};
  c.endYear = {edBitYil1_->value(), edBitYil2_->value()};
  c.status = choiceOf(ChCbStatu_);
  return c;
}

bool TfrmRapDemirbasListesi::buildReport() {
  const AssetListCriteria c = criteria();
  const bool built = runBuild(kAssetListWaitText, [&](orv::Prompter& prompter) {
    return buildAssetList(*session_.companyDb, c, AssetListSettings::of(session_), prompter);
  });
  // The list type is recorded only for a completed build, so a failed or cancelled run leaves the
  // type of the last table built.
  if (built) builtType_ = c.listType;
  return built;
}
