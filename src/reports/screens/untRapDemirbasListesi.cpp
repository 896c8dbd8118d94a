// The criteria window of the asset list.
#include "reports/screens/untRapDemirbasListesi.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QSpinBox>

#include "reports/screens/untWaiting.h"

using namespace orv::reports;

TfrmRapDemirbasListesi::TfrmRapDemirbasListesi(orv::Session& session, QWidget* parent)
    : TfrmRapKriter(session, parent) {
  setWindowTitle(QStringLiteral("Sabit Kıymetler Listesi"));
  auto* grid = new QGridLayout(this);
  const auto& lists = session.codeLists.codes;
  addCodeRanges(grid);
  EdZimmet_ = new QComboBox(this);
  EdZimmet_->setObjectName(QStringLiteral("EdZimmet"));
  EdZimmet_->setEditable(true);
  EdZimmet_->addItem(QString());
  for (const std::string& entry : lists[5]) {
    const size_t eq = entry.find('=');
    if (eq != std::string::npos && eq + 1 < entry.size())
      EdZimmet_->addItem(QString::fromStdString(entry.substr(eq + 1)));
  }
  grid->addWidget(new QLabel(QStringLiteral("Zimmet :"), this), 6, 0);
  grid->addWidget(EdZimmet_, 6, 1, 1, 2);
  const QString dateLabels[5] = {QStringLiteral("Alış Tarihi :"), QStringLiteral("Satış Tarihi :"),
                                 QStringLiteral("Garanti Bitiş Tarihi :"), QStringLiteral("Sigorta Bitiş Tarihi-1 :"),
                                 QStringLiteral("Sigorta Bitiş Tarihi-2 :")};
  for (int i = 0; i < 5; ++i) {
    dates_[2 * i] = dateEdit(QStringLiteral("DeTarih%1").arg(2 * i + 1));
    dates_[2 * i + 1] = dateEdit(QStringLiteral("DeTarih%1").arg(2 * i + 2));
    addRange(grid, 7 + i, dateLabels[i], dates_[2 * i], dates_[2 * i + 1]);
  }
  edBitYil1_ = new QSpinBox(this);
  edBitYil2_ = new QSpinBox(this);
  for (QSpinBox* s : {edBitYil1_, edBitYil2_}) {
    s->setRange(0, 2100);
    s->setSpecialValueText(QStringLiteral(" "));
  }
  addRange(grid, 12, QStringLiteral("Amortisman Bitiş Yılı :"), edBitYil1_, edBitYil2_);
  const auto methodLists = addMethodLists();
  ChCb1_ = methodLists[0];
  ChCb2_ = methodLists[1];
  ChCb3_ = methodLists[2];
  ChCbStatu_ = choiceList(QStringLiteral("ChCbStatu"),
                          {QStringLiteral("Amortismanı Devam Edenler"), QStringLiteral("Amortisman Bitenler"),
                           QStringLiteral("Satılanlar"), QStringLiteral("Hurdaya Ayrılanlar"),
                           QStringLiteral("Mevcut Demirbaş Listesi")});
  const std::pair<QString, QListWidget*> choices[4] = {{QStringLiteral("Hesaplama Şekli :"), ChCb1_},
                                                       {QStringLiteral("Amortisman Şekli :"), ChCb2_},
                                                       {QStringLiteral("Amortisman Dönemi :"), ChCb3_},
                                                       {QStringLiteral("Statüsü :"), ChCbStatu_}};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(choices[i].first, this), 0 + 3 * (i / 2), 3 + 2 * (i % 2));
    grid->addWidget(choices[i].second, 1 + 3 * (i / 2), 3 + 2 * (i % 2), 2, 1);
  }
  CbListe_ = new QComboBox(this);
  CbListe_->setObjectName(QStringLiteral("CbListe"));
  for (const std::string& name : assetListTypeNames()) CbListe_->addItem(QString::fromStdString(name));
  grid->addWidget(new QLabel(QStringLiteral("Liste Şekli :"), this), 6, 3);
  grid->addWidget(CbListe_, 7, 3, 1, 3);
  addButtons(grid, 13, 6, [this] { return buildReport(); });
}

AssetListCriteria TfrmRapDemirbasListesi::criteria() const {
  AssetListCriteria c;
  c.listType = std::max(0, CbListe_->currentIndex());
  c.department = departmentRange();
  c.code = codeRange();
  c.special = specialRanges();
  c.custodian = EdZimmet_->currentText().toStdString();
  DateRange* ranges[5] = {&c.purchase, &c.sale, &c.warrantyEnd, &c.insuranceEnd1, &c.insuranceEnd2};
  for (int i = 0; i < 5; ++i) *ranges[i] = {dateOf(dates_[2 * i]), dateOf(dates_[2 * i + 1])};
  c.endYear = {edBitYil1_->value(), edBitYil2_->value()};
  c.method = choiceOf(ChCb1_);
  c.kind = choiceOf(ChCb2_);
  c.period = choiceOf(ChCb3_);
  c.status = choiceOf(ChCbStatu_);
  return c;
}

bool TfrmRapDemirbasListesi::buildReport() {
  Stopped = false;
  const AssetListCriteria c = criteria();
  TfrmWaiting waiting(this);
  waiting.setText(MessagePrompter::display(kAssetListWaitText));
  waiting.show();
  WaitingPrompter prompter(this, waiting);
  auto built = buildAssetList(*session_.companyDb, c, AssetListSettings::of(session_), prompter);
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
  builtType_ = c.listType;
  ReportReady = true;
  return true;
}
