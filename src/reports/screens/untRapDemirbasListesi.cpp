// The criteria window of the asset list.
#include "reports/screens/untRapDemirbasListesi.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include <QKeyEvent>

#include "assets/screens/untKayitArama.h"
#include "common/codes.h"
#include "data/kart_repository.h"
#include "reports/screens/untWaiting.h"

using namespace orv::reports;

namespace {

const QDate kNoDate(1899, 12, 30);

orv::Date dateOf(const QDateEdit* e) {
  const QDate d = e->date();
  if (d <= kNoDate) return {};
  return orv::Date::fromYMD(d.year(), d.month(), d.day());
}

CodePick pickOf(const QComboBox* box) {
  if (box->currentIndex() < 0) return CodePick::none();
  return CodePick::of(box->currentData().toString().toStdString(), box->currentIndex() == 0);
}

MultiChoice choiceOf(const QListWidget* list) {
  MultiChoice m;
  for (int i = 0; i < list->count(); ++i) m.checked.push_back(list->item(i)->checkState() == Qt::Checked);
  return m;
}

}  // namespace

TfrmRapDemirbasListesi::TfrmRapDemirbasListesi(orv::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  setWindowTitle(QStringLiteral("Sabit Kıymetler Listesi"));
  auto* grid = new QGridLayout(this);
  const auto& lists = session.codeLists.codes;
  cbbolum1_ = codePicker(lists[0], QStringLiteral("cbbolum1"));
  cbbolum2_ = codePicker(lists[0], QStringLiteral("cbbolum2"));
  addRange(grid, 0, QStringLiteral("Bölüm :"), cbbolum1_, cbbolum2_);
  edKiymet1_ = new QLineEdit(this);
  edKiymet2_ = new QLineEdit(this);
  edKiymet1_->setObjectName(QStringLiteral("edKiymet1"));
  edKiymet2_->setObjectName(QStringLiteral("edKiymet2"));
  addRange(grid, 1, QStringLiteral("Sabit Kiymet Kodu :"), edKiymet1_, edKiymet2_);
  edKiymet1_->installEventFilter(this);
  edKiymet2_->installEventFilter(this);
  const char* kodNames[4][2] = {{"edKod1", "edKod11"}, {"edKod2", "edKod21"}, {"edKod3", "edKod31"}, {"edKod4", "edKod41"}};
  for (int i = 0; i < 4; ++i) {
    edKod_[i][0] = codePicker(lists[i + 1], QString::fromLatin1(kodNames[i][0]));
    edKod_[i][1] = codePicker(lists[i + 1], QString::fromLatin1(kodNames[i][1]));
    addRange(grid, 2 + i, QStringLiteral("Özel Kod -%1:").arg(i + 1), edKod_[i][0], edKod_[i][1]);
  }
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
  ChCb1_ = choiceList(QStringLiteral("ChCb1"), {QStringLiteral("Normal"), QStringLiteral("Hızlandırılmış")});
  ChCb2_ = choiceList(QStringLiteral("ChCb2"), {QStringLiteral("Normal Amortisman"), QStringLiteral("Kıst Amortisman")});
  ChCb3_ = choiceList(QStringLiteral("ChCb3"), {QStringLiteral("Yıllık"), QStringLiteral("3 Aylık"), QStringLiteral("1 Aylık")});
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
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("&Tamam"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(QStringLiteral("&Vazgeç"), QDialogButtonBox::RejectRole);
  ok->setObjectName(QStringLiteral("btTamam"));
  cancel->setObjectName(QStringLiteral("btVazgec"));
  connect(ok, &QPushButton::clicked, this, [this] { if (buildReport()) accept(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  grid->addWidget(buttons, 13, 0, 1, 6);
}

QComboBox* TfrmRapDemirbasListesi::codePicker(const orv::CodeList& list, const QString& name) {
  auto* box = new QComboBox(this);
  box->setObjectName(name);
  for (const std::string& entry : list) {
    const size_t eq = entry.find('=');
    const QString code = QString::fromStdString(entry.substr(0, eq));
    const QString text = eq == std::string::npos ? code : code + " - " + QString::fromStdString(entry.substr(eq + 1));
    box->addItem(text, code);
  }
  box->setCurrentIndex(-1);
  box->setMinimumWidth(150);
  return box;
}

void TfrmRapDemirbasListesi::addRange(QGridLayout* grid, int row, const QString& label, QWidget* from, QWidget* to) {
  grid->addWidget(new QLabel(label, this), row, 0);
  grid->addWidget(from, row, 1);
  grid->addWidget(to, row, 2);
}

QDateEdit* TfrmRapDemirbasListesi::dateEdit(const QString& name) {
  auto* e = new QDateEdit(this);
  e->setObjectName(name);
  e->setMinimumDate(kNoDate);
  e->setSpecialValueText(QStringLiteral(" "));
  e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  e->setCalendarPopup(true);
  e->setDate(kNoDate);
  return e;
}

QListWidget* TfrmRapDemirbasListesi::choiceList(const QString& name, const QStringList& items) {
  auto* list = new QListWidget(this);
  list->setObjectName(name);
  QStringList all = items;
  all.prepend(QStringLiteral("Hepsi"));
  for (int i = 0; i < all.size(); ++i) {
    auto* item = new QListWidgetItem(all[i], list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
  }
  list->setFixedHeight(list->sizeHintForRow(0) * static_cast<int>(all.size()) + 6);
  list->setMinimumWidth(list->sizeHintForColumn(0) + 12);
  return list;
}

AssetListCriteria TfrmRapDemirbasListesi::criteria() const {
  AssetListCriteria c;
  c.listType = std::max(0, CbListe_->currentIndex());
  c.department = {pickOf(cbbolum1_), pickOf(cbbolum2_)};
  const char sep = session_.values.accountGroupSeparator;
  c.code = {orv::stripCode(edKiymet1_->text().toStdString(), sep), orv::stripCode(edKiymet2_->text().toStdString(), sep)};
  for (int i = 0; i < 4; ++i) c.special[i] = {pickOf(edKod_[i][0]), pickOf(edKod_[i][1])};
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

bool TfrmRapDemirbasListesi::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QStringLiteral("?")) {
    const bool start = watched == edKiymet1_;
    if (const long long ulas = TfrmKayitArama::sec(session_, this))
      takeCard(ulas, start ? cbbolum1_ : cbbolum2_, start ? edKiymet1_ : edKiymet2_);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmRapDemirbasListesi::takeCard(long long ulas, QComboBox* department, QLineEdit* code) {
  const auto card = orv::db::KartRepository(*session_.companyDb).find(ulas);
  if (!card) return;
  department->setCurrentIndex(department->findData(QString::fromStdString(card->Bolum)));
  code->setText(QString::fromStdString(orv::applyCodeMask(session_.values.assetCodeMask, card->SabitKiymet, 0,
                                                          session_.values.accountGroupSeparator)));
}

void TfrmRapDemirbasListesi::showEvent(QShowEvent* event) {
  ReportReady = false;
  FirstShow = false;
  QDialog::showEvent(event);
}
