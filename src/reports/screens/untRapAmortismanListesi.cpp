// The criteria windows of the depreciation lists.
#include "reports/screens/untRapAmortismanListesi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>

using namespace orv::reports;

namespace {

// The switch maps the list kind to the window caption; ByCost breaks out to the final return, so
// it, and any value outside the three cases, gets the cost-based caption.
const char* captionOf(DepreciationList list) {
  switch (list) {
    case DepreciationList::Revalued: return "Amortisman ve Yeniden Değerleme Listesi";
    case DepreciationList::Plain: return "Normal Amortisman Listesi";
    case DepreciationList::ByCost: break;
  }
  return "Maliyet Üzerinden Amortisman Listesi";
}

}  // namespace

TfrmRapAmortismanKriter::TfrmRapAmortismanKriter(DepreciationList list, orv::Session& session, QWidget* parent)
    : TfrmListCriteria(session, QString::fromUtf8(captionOf(list)), parent), list_(list) {
  DeTarih1_ = dateEdit(QStringLiteral("DeTarih1"));
  DeTarih2_ = dateEdit(QStringLiteral("DeTarih2"));
  // Rows 6 and 7 follow the common criteria rows; the depreciation date is a single date, so its
  // row has no second editor.
  addRange(6, QStringLiteral("Alış Tarihi :"), DeTarih1_, DeTarih2_);
  DeAmortismanTarihi_ = dateEdit(QStringLiteral("DeAmortismanTarihi"));
  addRange(7, QStringLiteral("Amortisman Tarihi :"), DeAmortismanTarihi_, nullptr);
  ChCbDegerleme_ = choiceList(QStringLiteral("ChCbDegerleme"), {QStringLiteral("Değerlemeli"), QStringLiteral("Değerlemesiz")});
  addAtRight(QStringLiteral("Değerleme Durumu :"), ChCbDegerleme_, 2);
  // Only the cost-based list offers a grouping choice and the others a summary checkbox, so
  // exactly one of CbGrup_ and ChOzet_ is set.
  if (list == DepreciationList::ByCost) {
    CbGrup_ = itemBox(QStringLiteral("CbGrup"), groupingItems());
    addAtRight(QStringLiteral("Gruplama Şekli :"), CbGrup_);
  } else {
    ChOzet_ = new QCheckBox(QStringLiteral("Özet Liste"), this);
    ChOzet_->setObjectName(QStringLiteral("ChOzet"));
    addAtRight(QString(), ChOzet_);
  }
  // The buttons go on row 8, below the last criteria row.
  addButtons(8);
}

DepreciationListCriteria TfrmRapAmortismanKriter::criteria() const {
  DepreciationListCriteria c;
  fillCommon(c);
  c.date = dateOf(DeAmortismanTarihi_);
  c.purchase = {dateOf(DeTarih1_), dateOf(DeTarih2_)};
  c.revaluation = choiceOf(ChCbDegerleme_);
  // An absent checkbox means no summary.
  c.summary = ChOzet_ && ChOzet_->isChecked();
  // An absent grouping box falls back to the department grouping, and an unselected index of -1
  // becomes 0.
  c.grouping = CbGrup_ ? std::max(0, CbGrup_->currentIndex()) : kGroupDepartment;
  return c;
}

bool TfrmRapAmortismanKriter::buildReport() {
  const DepreciationListCriteria c = criteria();
  // A date serial of 10 or less counts as no depreciation date, so the build is refused with the
  // date field passed along.
  if (c.date.serial() <= 10) return refuse(kDepreciationDateMissing, DeAmortismanTarihi_);
  const bool built = runBuild(depreciationWaitText(list_), [&](orv::Prompter& prompter) {
    return buildDepreciationList(*session_.companyDb, list_, c, DepreciationListSettings::of(session_), prompter);
  });
  // The heading is set only after a complete build, so a refused or failed run keeps the last
  // titles; the summary form never applies to the cost-based list.
  if (built)
    heading_ = {c.date, revaluationRateAt(session_.parameterDb.get(), c.date),
                c.summary && list_ != DepreciationList::ByCost};
  return built;
}
