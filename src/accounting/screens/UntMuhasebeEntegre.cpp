#include "accounting/screens/UntMuhasebeEntegre.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "accounting/folders.h"
#include "accounting/generation.h"
#include "accounting/screens/candidate_model.h"
#include "accounting/screens/untFisArama.h"
#include "app/screens/message_prompter.h"
#include "assets/screens/card_widgets.h"
#include "assets/screens/code_change_panel.h"
#include "common/codes.h"
#include "common/format.h"
#include "data/locks.h"

using namespace orv;
using namespace orv::accounting;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
QString u(const char* s) { return QString::fromUtf8(s); }

// The code of a pick: the text before the first "="; nothing picked gives "".
std::string pickedCode(const QComboBox* box) {
  if (box->currentIndex() < 0) return {};
  const QString text = box->currentText();
  return text.left(text.indexOf('=')).toStdString();
}

QComboBox* codeBox(const std::vector<std::string>& entries) {
  auto* box = new QComboBox;
  fillCodeBox(box, entries);
  box->setCurrentIndex(-1);
  box->setMinimumWidth(130);
  return box;
}

}  // namespace

CheckList::CheckList(const QStringList& items, QWidget* parent) : QToolButton(parent) {
  auto* menu = new QMenu(this);
  for (const QString& item : items) {
    QAction* a = menu->addAction(item);
    a->setCheckable(true);
    connect(a, &QAction::toggled, this, [this] { showText(); });
  }
  setMenu(menu);
  setPopupMode(QToolButton::InstantPopup);
  setMinimumWidth(150);
  showText();
}

std::vector<bool> CheckList::checked() const {
  std::vector<bool> out;
  for (const QAction* a : menu()->actions()) out.push_back(a->isChecked());
  return out;
}

void CheckList::setChecked(int item, bool on) { menu()->actions().at(item)->setChecked(on); }

void CheckList::clear() {
  for (QAction* a : menu()->actions()) a->setChecked(false);
}

void CheckList::showText() {
  QStringList names;
  for (const QAction* a : menu()->actions())
    if (a->isChecked()) names << a->text();
  setText(names.join(", "));
}

TFrmMuhasebeEntegre::TFrmMuhasebeEntegre(Session& session, QWidget* parent, Prompter* prompter)
    : TfrmGenMain(parent), session_(session) {
  if (!prompter) ownPrompter_ = std::make_unique<MessagePrompter>(this);
  prompter_ = prompter ? prompter : ownPrompter_.get();
  model_ = std::make_unique<CandidateModel>(session_);
  setWindowTitle(u("Amortisman ve Yeniden Değerleme İşlemlerinin Muhasebeleştirilme İşlemi"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(buildCriteria(), 3);
  top->addWidget(buildVoucherPanel(), 2);
  layout->addLayout(top);
  layout->addWidget(buildGrid(), 1);
  connect(model_.get(), &CandidateModel::selectionChanged, this, [this] { showTotals(); });
  runQuery(false);
  resize(1100, 720);
}

TFrmMuhasebeEntegre::~TFrmMuhasebeEntegre() = default;

QWidget* TFrmMuhasebeEntegre::buildCriteria() {
  auto* box = new QGroupBox(u("Amortisman ve Yeniden Değerleme İşlemlerinin Muhasebeleştirilme İşlemi Kriterleri"));
  auto* g = new QGridLayout(box);
  g->addWidget(new QLabel(u("Başlangıç")), 0, 1);
  g->addWidget(new QLabel(u("Bitiş")), 0, 2);
  int row = 1;
  auto addRow = [&](const char* caption, QWidget* from, QWidget* to) {
    g->addWidget(new QLabel(u(caption)), row, 0);
    g->addWidget(from, row, 1);
    if (to) g->addWidget(to, row, 2);
    ++row;
  };
  const auto& codes = session_.codeLists.codes;
  cbBolum1_ = codeBox(codes[0]);
  cbBolum2_ = codeBox(codes[0]);
  addRow("Bölüm :", cbBolum1_, cbBolum2_);
  edKiymet1_ = new QLineEdit;
  edKiymet2_ = new QLineEdit;
  for (QLineEdit* e : {edKiymet1_, edKiymet2_}) e->setInputMask(assetInputMask(session_));
  addRow("Sabit Kiymet Kodu :", edKiymet1_, edKiymet2_);
  const char* special[] = {"Özel Kod -1:", "Özel Kod -2:", "Özel Kod -3:", "Özel Kod -4:"};
  for (int i = 0; i < 4; ++i) {
    edKod_[i][0] = codeBox(codes[i + 1]);
    edKod_[i][1] = codeBox(codes[i + 1]);
    addRow(special[i], edKod_[i][0], edKod_[i][1]);
  }
  chCb1_ = new CheckList({"Hepsi", "Normal", u("Hızlandırılmış")});
  chCb2_ = new CheckList({"Hepsi", "Normal Amortisman", u("Kıst Amortisman")});
  chCb3_ = new CheckList({"Hepsi", u("Yıllık"), u("3 Aylık"), u("1 Aylık")});
  for (CheckList* c : {chCb1_, chCb2_, chCb3_}) c->setChecked(0, true);
  addRow("Hesaplama Şekli :", chCb1_, nullptr);
  addRow("Amortisman Şekli :", chCb2_, nullptr);
  addRow("Amortisman Dönemi :", chCb3_, nullptr);
  std::array<DateBox**, 6> dates = {&deTarih1_, &deTarih2_, &deTarih3_, &deTarih4_, &deTarih5_, &deTarih6_};
  for (DateBox** d : dates) *d = new DateBox(session_);
  addRow("Amort.Başlama Tarihi:", deTarih1_, deTarih2_);
  addRow("Son İşlem Tarihi :", deTarih3_, deTarih4_);
  addRow("Hesaplama Tarihi :", deTarih5_, deTarih6_);
  auto* buttons = new QHBoxLayout;
  auto* btTemizle = new QPushButton(u("T&emizle"));
  auto* btBul = new QPushButton(u("&Bilgi Getir"));
  connect(btTemizle, &QPushButton::clicked, this, &TFrmMuhasebeEntegre::temizle);
  connect(btBul, &QPushButton::clicked, this, &TFrmMuhasebeEntegre::bilgiGetir);
  buttons->addStretch();
  buttons->addWidget(btTemizle);
  buttons->addWidget(btBul);
  g->addLayout(buttons, row, 0, 1, 3);
  return box;
}

QWidget* TFrmMuhasebeEntegre::buildVoucherPanel() {
  auto* box = new QGroupBox(u("Muhasebe Fişi"));
  auto* g = new QGridLayout(box);
  deIslem_ = new DateBox(session_);
  deIslem_->installEventFilter(this);
  edAciklama1_ = new QLineEdit;
  edAciklama2_ = new QLineEdit;
  for (QLineEdit* e : {edAciklama1_, edAciklama2_}) e->setMaxLength(50);
  chCbFisTipi_ = new CheckList({u(kKindNames[0]), u(kKindNames[1])});
  chCbFisTipi_->setChecked(0, true);
  chCbFisTipi_->setChecked(1, true);
  spYil_ = new QSpinBox;
  spYil_->setRange(1900, 2200);
  spYil_->setValue(session_.values.accountingYear);
  ch1_ = new QCheckBox(u("Fiş İçindeki Aynı Hesaplar Üzerinde Toplama Yapılsın"));
  chSec_ = new QCheckBox(u("Muhasebeleşmiş İşlemler Seçilebilsin"));
  int row = 0;
  for (auto [caption, widget] : {std::pair<const char*, QWidget*>{"Fiş Tarihi :", deIslem_},
                                 {"Fiş Açıklaması-1:", edAciklama1_}, {"Fiş Açıklaması-2 :", edAciklama2_},
                                 {"Fişin Oluşma Tipi :", chCbFisTipi_}, {"İşlem Yılı:", spYil_}}) {
    g->addWidget(new QLabel(u(caption)), row, 0);
    g->addWidget(widget, row++, 1, 1, 2);
  }
  g->addWidget(ch1_, row++, 0, 1, 3);
  g->addWidget(chSec_, row++, 0, 1, 3);
  struct Button {
    const char* caption;
    void (TFrmMuhasebeEntegre::*slot)();
  };
  const Button buttons[] = {{"Tü&mü", &TFrmMuhasebeEntegre::tumu}, {"&Hiçbiri", &TFrmMuhasebeEntegre::hicbiri},
                            {"&Tamam", &TFrmMuhasebeEntegre::tamam}, {"&Fiş İptal", &TFrmMuhasebeEntegre::fisIptal}};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(u(buttons[i].caption));
    connect(b, &QPushButton::clicked, this, buttons[i].slot);
    g->addWidget(b, row + i / 2, i % 2);
  }
  auto* btIptal = new QPushButton(u("&İptal"));
  connect(btIptal, &QPushButton::clicked, this, [this] {
    deIslem_->setDate(Date());
    reject();
  });
  auto* btFis = new QPushButton(u("&Muhasebe Fişi"));
  connect(btFis, &QPushButton::clicked, this, &TFrmMuhasebeEntegre::muhasebeFisi);
  g->addWidget(btIptal, row + 2, 0);
  g->addWidget(btFis, row + 2, 1);
  g->setRowStretch(row + 3, 1);
  return box;
}

QWidget* TFrmMuhasebeEntegre::buildGrid() {
  auto* panel = new QWidget;
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  queryError_ = new QLabel;
  queryError_->setStyleSheet("color: red");
  queryError_->hide();
  grid_ = new QTableView;
  grid_->setModel(model_.get());
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(22);
  grid_->horizontalHeader()->setStretchLastSection(true);
  const int widths[] = {60, 130, 220, 90, 130, 130, 140, 120};
  for (int c = 0; c < 8; ++c) grid_->setColumnWidth(c, widths[c]);
  grid_->installEventFilter(this);
  auto* totals = new QHBoxLayout;
  lb1_ = new QLabel;
  lb2_ = new QLabel;
  lb3_ = new QLabel;
  for (auto [caption, label] : {std::pair{"Değerlenmiş Amortisman:", lb1_}, {"Net Değer Artışı:", lb2_},
                                {"Normal Amortisman:", lb3_}}) {
    totals->addWidget(new QLabel(u(caption)));
    label->setMinimumWidth(110);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals->addWidget(label);
    totals->addSpacing(24);
  }
  totals->addStretch();
  v->addWidget(queryError_);
  v->addWidget(grid_, 1);
  v->addLayout(totals);
  return panel;
}

AdayKriterleri TFrmMuhasebeEntegre::criteria() const {
  AdayKriterleri k;
  k.yil = spYil_->value();
  k.method = {chCb1_->checked()};
  k.kind = {chCb2_->checked()};
  k.period = {chCb3_->checked()};
  k.department = {pickedCode(cbBolum1_), pickedCode(cbBolum2_)};
  const char sep = session_.values.accountGroupSeparator;
  k.code = {stripCode(edKiymet1_->text().toStdString(), sep), stripCode(edKiymet2_->text().toStdString(), sep)};
  for (int i = 0; i < 4; ++i) k.special[i] = {pickedCode(edKod_[i][0]), pickedCode(edKod_[i][1])};
  k.start = {deTarih1_->date(), deTarih2_->date()};
  k.lastOperation = {deTarih3_->date(), deTarih4_->date()};
  k.hesaplama = {deTarih5_->date(), deTarih6_->date()};
  k.heldOn = deIslem_->date();
  return k;
}

void TFrmMuhasebeEntegre::runQuery(bool withCriteria) {
  AdayKriterleri k;
  if (withCriteria) k = criteria();
  k.yil = spYil_->value();
  auto rows = AdaylariGetir(*session_.companyDb, k);
  auto figures = rows ? DonemTutarlari(*session_.companyDb, "", *rows, session_.company.kurus1)
                      : Result<std::vector<DonemTutari>>::error(rows.message());
  queryError_->setVisible(!figures);
  queryError_->setText(figures ? QString() : q(figures.message()));
  if (!figures) model_->setRows({}, {});
  else model_->setRows(std::move(rows).value(), std::move(figures).value());
}

void TFrmMuhasebeEntegre::temizle() {
  for (QComboBox* b : {cbBolum1_, cbBolum2_}) b->setCurrentIndex(-1);
  for (auto& pair : edKod_)
    for (QComboBox* b : pair) b->setCurrentIndex(-1);
  edKiymet1_->clear();
  edKiymet2_->clear();
  for (CheckList* c : {chCb1_, chCb2_, chCb3_}) c->clear();
  for (DateBox* d : {deTarih1_, deTarih2_, deTarih3_, deTarih4_}) d->setDate(Date());
  runQuery(false);
}

void TFrmMuhasebeEntegre::bilgiGetir() {
  runQuery(true);
  grid_->setFocus();
}

void TFrmMuhasebeEntegre::tumu() { model_->selectAll(chSec_->isChecked()); }
void TFrmMuhasebeEntegre::hicbiri() { model_->clearSelection(); }

void TFrmMuhasebeEntegre::toggleRow(int row) {
  if (!model_->remove(row)) model_->add(row, chSec_->isChecked());
}

bool TFrmMuhasebeEntegre::checkVoucherYear() {
  const Date d = deIslem_->date();
  if (d.isNull() || d.year() == spYil_->value()) return true;
  prompter_->message(MessageKind::Warning, fisTarihiYiliMesaji(spYil_->value()));
  deIslem_->setFocus();
  return false;
}

void TFrmMuhasebeEntegre::tamam() {
  FisIstegi istek;
  istek.tarih = deIslem_->date();
  istek.aciklama1 = edAciklama1_->text().toStdString();
  istek.aciklama2 = edAciklama2_->text().toStdString();
  const auto kinds = chCbFisTipi_->checked();
  istek.amortismanFisi = kinds[0];
  istek.degerlemeFisi = kinds[1];
  istek.birlestir = ch1_->isChecked();
  istek.yil = spYil_->value();
  locks::RecordLocks locks(*session_.rootDb, locks::lockSettingsFor(session_), *prompter_);
  auto done = Muhasebelestir(session_, locks, *prompter_, istek, model_->selectedRows());
  if (!done && done.message() == kLockTimeOut) setWindowTitle("Time-out");
  if (done && !done->fisler.empty()) runQuery(true);
}

void TFrmMuhasebeEntegre::fisIptal() {
  std::vector<long long> keys;
  for (const Aday& a : model_->selectedRows()) keys.push_back(a.ulas);
  auto cleared = FisIptal(session_, *prompter_, spYil_->value(), keys);
  if (cleared && !keys.empty()) runQuery(true);
}

void TFrmMuhasebeEntegre::showTotals() {
  const FormatSettings fs = formatSettings(session_.values);
  const auto t = model_->totals();
  lb1_->setText(q(formatFloat(session_.formats.amount, t.dAmortisman, fs)));
  lb2_->setText(q(formatFloat(session_.formats.amount, t.netDegerArtisi, fs)));
  lb3_->setText(q(formatFloat(session_.formats.amount, t.amortismanTutari, fs)));
}

QString TFrmMuhasebeEntegre::totalsText() const {
  return lb1_->text() + " / " + lb2_->text() + " / " + lb3_->text();
}

bool TFrmMuhasebeEntegre::eventFilter(QObject* watched, QEvent* event) {
  if (watched == deIslem_ && event->type() == QEvent::FocusOut) checkVoucherYear();
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const int row = grid_->currentIndex().row();
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Space: toggleRow(row); return true;
      case Qt::Key_Plus: model_->add(row, chSec_->isChecked()); return true;
      case Qt::Key_Minus: model_->remove(row); return true;
      default: break;
    }
  }
  return TfrmGenMain::eventFilter(watched, event);
}

void TFrmMuhasebeEntegre::muhasebeFisi() {
  const int year = spYil_->value();
  auto opened = openYear(session_.accounting, year);
  if (!opened) {
    prompter_->message(MessageKind::Warning, opened.message());
    return;
  }
  TfrmFisArama search(session_, **opened, this, ownPrompter_ ? nullptr : prompter_);
  search.exec();
}
