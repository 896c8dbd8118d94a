// The criteria windows of the depreciation lists.
#include "reports/screens/untRapAmortismanListesi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>

#include "reports/screens/untWaiting.h"

using namespace orv::reports;

namespace {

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
    : TfrmRapKriter(session, parent), list_(list) {
  setWindowTitle(QString::fromUtf8(captionOf(list)));
  auto* grid = new QGridLayout(this);
  addCodeRanges(grid);
  DeTarih1_ = dateEdit(QStringLiteral("DeTarih1"));
  DeTarih2_ = dateEdit(QStringLiteral("DeTarih2"));
  addRange(grid, 6, QStringLiteral("Alış Tarihi :"), DeTarih1_, DeTarih2_);
  DeAmortismanTarihi_ = dateEdit(QStringLiteral("DeAmortismanTarihi"));
  addRange(grid, 7, QStringLiteral("Amortisman Tarihi :"), DeAmortismanTarihi_, nullptr);
  const auto methodLists = addMethodLists();
  ChCb1_ = methodLists[0];
  ChCb2_ = methodLists[1];
  ChCb3_ = methodLists[2];
  ChCbDegerleme_ = choiceList(QStringLiteral("ChCbDegerleme"), {QStringLiteral("Değerlemeli"), QStringLiteral("Değerlemesiz")});
  const std::pair<QString, QListWidget*> choices[4] = {{QStringLiteral("Hesaplama Şekli :"), ChCb1_},
                                                       {QStringLiteral("Amortisman Şekli :"), ChCb2_},
                                                       {QStringLiteral("Amortisman Dönemi :"), ChCb3_},
                                                       {QStringLiteral("Değerleme Durumu :"), ChCbDegerleme_}};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(choices[i].first, this), 0 + 3 * (i / 2), 3 + 2 * (i % 2));
    grid->addWidget(choices[i].second, 1 + 3 * (i / 2), 3 + 2 * (i % 2), 2, 1);
  }
  if (list == DepreciationList::ByCost) {
    CbGrup_ = new QComboBox(this);
    CbGrup_->setObjectName(QStringLiteral("CbGrup"));
    CbGrup_->addItems({QStringLiteral("Normal"), QStringLiteral("1.Düzey Gruplama"), QStringLiteral("2.Düzey Gruplama")});
    grid->addWidget(new QLabel(QStringLiteral("Gruplama Şekli :"), this), 6, 3);
    grid->addWidget(CbGrup_, 7, 3, 1, 3);
  } else {
    ChOzet_ = new QCheckBox(QStringLiteral("Özet Liste"), this);
    ChOzet_->setObjectName(QStringLiteral("ChOzet"));
    grid->addWidget(ChOzet_, 7, 3, 1, 3);
  }
  addButtons(grid, 8, 6, [this] { return buildReport(); });
}

DepreciationListCriteria TfrmRapAmortismanKriter::criteria() const {
  DepreciationListCriteria c;
  c.date = dateOf(DeAmortismanTarihi_);
  c.department = departmentRange();
  c.code = codeRange();
  c.special = specialRanges();
  c.purchase = {dateOf(DeTarih1_), dateOf(DeTarih2_)};
  c.method = choiceOf(ChCb1_);
  c.kind = choiceOf(ChCb2_);
  c.period = choiceOf(ChCb3_);
  c.revaluation = choiceOf(ChCbDegerleme_);
  c.summary = ChOzet_ && ChOzet_->isChecked();
  c.grouping = CbGrup_ ? std::max(0, CbGrup_->currentIndex()) : kGroupDepartment;
  return c;
}

bool TfrmRapAmortismanKriter::buildReport() {
  Stopped = false;
  const DepreciationListCriteria c = criteria();
  if (c.date.serial() <= 10) {
    QMessageBox::information(this, windowTitle(), QString::fromUtf8(kDepreciationDateMissing));
    DeAmortismanTarihi_->setFocus();
    return false;
  }
  TfrmWaiting waiting(this);
  waiting.setText(MessagePrompter::display(depreciationWaitText(list_)));
  waiting.show();
  WaitingPrompter prompter(this, waiting);
  auto built = buildDepreciationList(*session_.companyDb, list_, c, DepreciationListSettings::of(session_), prompter);
  waiting.hide();
  if (!built) {
    QMessageBox::information(this, windowTitle(), QString::fromStdString(built.message()));
    return false;
  }
  if (built->stopped) {
    Stopped = true;
    return false;
  }
  table_ = std::make_shared<const ReportTable>(std::move(built->table));
  heading_ = {c.date, revaluationRateAt(session_.parameterDb.get(), c.date),
              c.summary && list_ != DepreciationList::ByCost};
  ReportReady = true;
  return true;
}
