// The asset card screen: controls for every field the card edits, the dependent values, and
// the commands wired to the card operations.
#include "assets/screens/untKart.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/screens/message_prompter.h"
#include "assets/card_values.h"
#include "assets/screens/card_widgets.h"
#include "assets/screens/code_change_panel.h"
#include "assets/screens/untKayitArama.h"
#include "common/codes.h"
#include "common/format.h"
#include "common/turkish.h"
#include "depreciation/ledger_editing.h"
#include "depreciation/screens/UntKartAmortisman.h"

using orv::db::KartRow;

namespace {

// Wraps the std::string to QString conversion used by the putValue overloads and by buildIdentity.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// Puts a text value into whichever control holds it. An editable combo box takes the text as is. A
// fixed combo box goes through selectCode, so a code missing from its list still shows. A line
// edit gets the text as typed. Any other widget type is left untouched.
void putValue(QWidget* w, const std::string& v) {
  if (auto* box = qobject_cast<QComboBox*>(w)) {
    if (box->isEditable()) {
      box->setCurrentText(qs(v));
      box->lineEdit()->setCursorPosition(0);
    } else {
      selectCode(box, v);
    }
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->setText(qs(v));
    edit->setCursorPosition(0);  // a long text shows its beginning
  }
}
// Only an AmountBox takes a double; a double field bound to any other control type is silently not
// shown.
void putValue(QWidget* w, double v) {
  if (auto* a = qobject_cast<AmountBox*>(w)) a->setValue(v);
}
// Integer values drive spin boxes, narrowed to int, or the index of a fixed list. An index outside
// the list falls back to entry 0: for example -1 or 6 on the six payment types both show "Nakit".
void putValue(QWidget* w, long long v) {
  if (auto* s = qobject_cast<QSpinBox*>(w)) s->setValue(static_cast<int>(v));
  else if (auto* b = qobject_cast<QComboBox*>(w)) b->setCurrentIndex(v >= 0 && v < b->count() ? static_cast<int>(v) : 0);
}
// int values reuse the long long overload, so spin box and list handling exist in one place only.
void putValue(QWidget* w, int v) { putValue(w, static_cast<long long>(v)); }
void putValue(QWidget* w, bool v) {
  if (auto* c = qobject_cast<QCheckBox*>(w)) c->setChecked(v);
}
void putValue(QWidget* w, orv::Date v) {
  if (auto* d = qobject_cast<DateBox*>(w)) d->setDate(v);
}

// An editable box yields its trimmed text. A fixed code box yields only the code of the picked
// entry, through codeOf. A line edit yields its text unchanged.
void takeValue(QWidget* w, std::string& v) {
  if (auto* box = qobject_cast<QComboBox*>(w)) v = box->isEditable() ? box->currentText().trimmed().toStdString() : codeOf(box);
  else if (auto* edit = qobject_cast<QLineEdit*>(w)) v = edit->text().toStdString();
}
void takeValue(QWidget* w, double& v) {
  if (auto* a = qobject_cast<AmountBox*>(w)) v = a->value();
}
// A list with no selection (index -1) is stored as 0, the first entry, so the card never receives
// a negative index.
void takeValue(QWidget* w, int& v) {
  if (auto* s = qobject_cast<QSpinBox*>(w)) v = s->value();
  else if (auto* b = qobject_cast<QComboBox*>(w)) v = std::max(0, b->currentIndex());
}
// long long members are never taken from a control, so such a field keeps the record's value
// whatever its control shows.
void takeValue(QWidget*, long long&) {}
void takeValue(QWidget* w, bool& v) {
  if (auto* c = qobject_cast<QCheckBox*>(w)) v = c->isChecked();
}
void takeValue(QWidget* w, orv::Date& v) {
  if (auto* d = qobject_cast<DateBox*>(w)) v = d->date();
}

// Builds a non-editable list from UTF-8 captions. The stored value is the entry's position, so the
// order of the captions is the meaning of the stored number.
QComboBox* fixedList(std::initializer_list<const char*> entries) {
  auto* box = new QComboBox;
  for (const char* e : entries) box->addItem(QString::fromUtf8(e));
  return box;
}

}  // namespace

// f.member is a variant of pointers to KartRow members. std::visit hands over the concrete
// pointer, and overload resolution on k.*member's type picks the putValue above. The control
// registered for a field must therefore match the member's type, or nothing is shown.
void putCardValue(QWidget* w, const orv::db::RowField<KartRow>& f, const KartRow& k) {
  std::visit([&](auto member) { putValue(w, k.*member); }, f.member);
}

// Mirror of putCardValue through the takeValue overloads: the member's type picks the overload,
// and a control of another kind leaves the member unchanged.
void takeCardValue(QWidget* w, const orv::db::RowField<KartRow>& f, KartRow& k) {
  std::visit([&](auto member) { takeValue(w, k.*member); }, f.member);
}

// Uses the caller's prompter when one is given, otherwise one owned by the screen. prompter_ must
// be set before locks_ is built, because the locks are given *prompter_.
TfrmKart::TfrmKart(orv::Session& session, long long ulas, QWidget* parent, orv::Prompter* prompter)
    : TfrmGenMain(parent), session_(session) {
  if (!prompter) ownPrompter_ = std::make_unique<MessagePrompter>(this);
  prompter_ = prompter ? prompter : ownPrompter_.get();
  locks_ = std::make_unique<orv::locks::RecordLocks>(*session.rootDb, orv::locks::lockSettingsFor(session), *prompter_);
  // The locks get a pump that processes pending events except user input.
  locks_->setPump([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  setWindowTitle("Kart İşlemleri");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  header_ = new QLabel;
  header_->setStyleSheet("font-size: 13pt; font-weight: bold; padding: 6px; background: #000080;");
  layout->addWidget(header_);
  transferBanner_ = new QLabel;
  transferBanner_->setStyleSheet("background: red; color: white; font-size: 7pt; padding: 2px;");
  exitBanner_ = new QLabel;
  exitBanner_->setStyleSheet("background: grey; color: white; padding: 2px;");
  layout->addWidget(transferBanner_);
  layout->addWidget(exitBanner_);
  auto* grid = new QGridLayout;
  // Identity spans rows 0–1 of column 0, accounts spans columns 1–2 of row 1, and the summary
  // spans all three columns of row 2. Row 1 takes the spare height.
  grid->addWidget(buildIdentity(), 0, 0, 2, 1);
  grid->addWidget(buildPurchase(), 0, 1);
  grid->addWidget(buildDepreciation(), 0, 2);
  grid->addWidget(buildAccounts(), 1, 1, 1, 2);
  grid->addWidget(buildSummary(), 2, 0, 1, 3);
  grid->setRowStretch(1, 1);
  layout->addLayout(grid, 1);
  countDate_ = new QLabel;
  layout->addWidget(countDate_);
  buildCommands();
  // The code-change panel's "Değiştir" request is routed to changeCode on this card.
  codePanel_ = new CodeChangePanel(session, this);
  connect(codePanel_, &CodeChangePanel::changeRequested, this, &TfrmKart::changeCode);
  resize(1080, 720);
  // Both an id of 0 and a failed load end in an empty new card.
  if (ulas == 0 || !loadCard(ulas)) showEmpty();
}

TfrmKart::~TfrmKart() = default;

// Registers the edit under its field name in fields_. Width is 7 px per allowed character, capped
// at 25 characters: maxLength 40 gives 175 px, and 5 gives 35 px.
QLineEdit* TfrmKart::addText(const QString& name, int maxLength) {
  auto* e = new QLineEdit;
  e->setMaxLength(maxLength);
  e->setMinimumWidth(std::min(maxLength, 25) * 7);
  fields_.insert(name, e);
  return e;
}

QWidget* TfrmKart::buildIdentity() {
  auto* box = new QGroupBox("Sabit Kıymet Bilgileri");
  auto* form = new QFormLayout(box);
  auto* bolum = new QComboBox;
  // Code list 0 fills the department box, lists 1–4 fill the four special-code boxes, and list 5
  // feeds the Zimmet suggestions.
  fillCodeBox(bolum, session_.codeLists.codes[0]);
  fields_.insert("Bolum", bolum);
  form->addRow("Bölüm:", bolum);
  auto* code = new QLineEdit;
  code->setInputMask(assetInputMask(session_));
  code->installEventFilter(this);
  fields_.insert("SabitKiymet", code);
  form->addRow("Sabit Kıymet Kodu:", code);
  form->addRow("Adı:", addText("Adi", 40));
  form->addRow("Açıklama:", addText("Aciklama", 40));
  form->addRow("Seri No:", addText("SeriNo", 25));
  form->addRow("Plaka No:", addText("PlakaNo", 25));
  auto* zimmet = new QComboBox;
  zimmet->setEditable(true);
  // Only the description after the first '=' becomes a suggestion, e.g. "01=Depo" adds "Depo".
  // Entries without '=', or with nothing after it, are skipped. The box stays editable, so free
  // text up to 25 characters is allowed.
  for (const auto& e : session_.codeLists.codes[5]) {
    const auto eq = e.find('=');
    if (eq != std::string::npos && eq + 1 < e.size()) zimmet->addItem(qs(e.substr(eq + 1)));
  }
  zimmet->lineEdit()->setMaxLength(25);
  fields_.insert("Zimmet", zimmet);
  form->addRow("Zimmet:", zimmet);
  for (int i = 1; i <= 4; ++i) {
    auto* ozel = new QComboBox;
    fillCodeBox(ozel, session_.codeLists.codes[static_cast<size_t>(i)]);
    fields_.insert(QString("Ozel%1").arg(i), ozel);
    form->addRow(QString("Özel Kod-%1:").arg(i), ozel);
  }
  return box;
}

QWidget* TfrmKart::buildPurchase() {
  auto* box = new QGroupBox("Alış Bilgileri");
  auto* form = new QFormLayout(box);
  form->addRow("Muhasebe Fiş No:", addText("MuhFisNo", 15));
  auto* alisTarihi = new DateBox(session_);
  fields_.insert("Alis_Tarihi", alisTarihi);
  form->addRow("Alış Tarihi:", alisTarihi);
  auto* alis = new AmountBox(session_, session_.formats.amount);
  fields_.insert("Alis_Tutari", alis);
  form->addRow("Alış Fiyatı:", alis);
  auto* vatRow = new QHBoxLayout;
  auto* rate = new AmountBox(session_, "##0.00");
  rate->setMaximumWidth(70);
  auto* vat = new AmountBox(session_, session_.formats.amount);
  fields_.insert("Kdv_Orani", rate);
  fields_.insert("Kdv_Tutari", vat);
  vatRow->addWidget(rate);
  vatRow->addWidget(vat);
  form->addRow("KDV Oranı %, Tutarı:", vatRow);
  total_ = new QLabel;
  total_->setAlignment(Qt::AlignRight);
  total_->setMaximumWidth(130);
  form->addRow("Toplam:", total_);
  form->addRow("Satıcı:", addText("Satici", 25));
  auto* invoice = new QHBoxLayout;
  QLineEdit* seri = addText("Alis_FatSeri", 5);
  seri->setMaximumWidth(60);
  invoice->addWidget(seri);
  invoice->addWidget(addText("Alis_FaturaNo", 10));
  form->addRow("Fatura Seri/No:", invoice);
  form->addRow("Açıklama:", addText("Alis_Aciklama", 30));
  auto* payment = fixedList({"Nakit", "Kredi Kartı", "Çek", "Senet", "Açık", "Diğer"});
  fields_.insert("Odeme_Tipi", payment);
  form->addRow("Ödeme Tipi:", payment);
  auto* codes = new QHBoxLayout;
  codes->addWidget(addText("Siparis_Kodu", 5));
  codes->addWidget(addText("Satis_Kodu", 5));
  form->addRow("Sip./Satış Kodu:", codes);
  // Price and VAT rate edits go through purchaseChanged. Editing the VAT amount by hand only
  // redraws the total label from totalText.
  connect(alis, &AmountBox::valueEdited, this, &TfrmKart::purchaseChanged);
  connect(rate, &AmountBox::valueEdited, this, &TfrmKart::purchaseChanged);
  connect(vat, &AmountBox::valueEdited, this, [this] { total_->setText(totalText()); });
  // DateBox emits QLineEdit::editingFinished, so leaving the purchase date triggers
  // purchaseDateLeft.
  connect(alisTarihi, &QLineEdit::editingFinished, this, &TfrmKart::purchaseDateLeft);
  return box;
}

QWidget* TfrmKart::buildDepreciation() {
  auto* box = new QGroupBox("Amortisman Bilgileri");
  auto* form = new QFormLayout(box);
  auto* start = new DateBox(session_);
  fields_.insert("Amortisman_Baslama", start);
  form->addRow("Amort.Baş.Tarihi:", start);
  // Method, kind and period are stored as list positions through the int putValue and takeValue
  // overloads.
  auto* method = fixedList({"Normal", "Hızlandırılmış"});
  auto* kind = fixedList({"Normal Amortisman", "Kıst Amortisman"});
  auto* period = fixedList({"Yıllık", "3 Aylık", "1 Aylık"});
  fields_.insert("Hesap_Sekli", method);
  fields_.insert("Amortisman_Sekli", kind);
  fields_.insert("Amortisman_Donemi", period);
  form->addRow("Hesaplama Şekli:", method);
  form->addRow("Amortisman Şekli:", kind);
  form->addRow("Amortisman Dönemi:", period);
  auto* rate = new AmountBox(session_, "##0.00");
  fields_.insert("Amortisman_Orani", rate);
  form->addRow("Amort. Oranı %:", rate);
  auto* end = new QHBoxLayout;
  endDate_ = new QLabel;
  endDate_->setMinimumWidth(80);
  endDate_->setCursor(Qt::PointingHandCursor);
  // The end-date label is watched by this screen's event filter.
  endDate_->installEventFilter(this);
  auto* month = new QSpinBox;
  // Both spin boxes accept 0 as well as real month and year values.
  month->setRange(0, 12);
  auto* year = new QSpinBox;
  year->setRange(0, 9999);
  fields_.insert("Amortisman_BitisAy", month);
  fields_.insert("Amortisman_BitisYil", year);
  end->addWidget(endDate_);
  end->addWidget(month);
  end->addWidget(year);
  form->addRow("Bitiş Tarihi:", end);
  auto* scrap = new AmountBox(session_, session_.formats.amount);
  auto* revalued = new AmountBox(session_, session_.formats.amount);
  fields_.insert("HurdaDegeri", scrap);
  fields_.insert("DegerlenmisTutar", revalued);
  form->addRow("Hurda Değeri:", scrap);
  form->addRow("Değerlenmiş Tutar:", revalued);
  auto* onPurchase = new QCheckBox("Amortisman Alım Tutarı Üzerinden Alınsın");
  auto* revaluable = new QCheckBox("Değerlendirilebilir");
  fields_.insert("AmortismanAlimUzerinden", onPurchase);
  fields_.insert("Degerlendirilir", revaluable);
  form->addRow(onPurchase);
  form->addRow(revaluable);
  // The start date, the rate and the depreciation kind each trigger recomputeEndDate, always with
  // new_ as its argument. The same edit can therefore act differently on new and existing cards.
  connect(start, &QLineEdit::editingFinished, this, [this] { recomputeEndDate(new_); });
  connect(rate, &AmountBox::valueEdited, this, [this] { recomputeEndDate(new_); });
  connect(kind, &QComboBox::currentIndexChanged, this, [this] { recomputeEndDate(new_); });
  return box;
}

QWidget* TfrmKart::buildAccounts() {
  auto* box = new QGroupBox("Muhasebe Kodları");
  auto* form = new QFormLayout(box);
  // Caption i belongs to field MuhKod(i+1), to lookup button i and to name label accountNames_[i].
  const char* captions[] = {"Aktife Kayıtlı M.Kodu:", "Birikmiş Amort. M.Kodu:", "Amort. Gideri M.Kodu:",
                            "Y. Değerleme M.Kodu:"};
  for (int i = 0; i < 4; ++i) {
    auto* row = new QHBoxLayout;
    row->addWidget(addText(QString("MuhKod%1").arg(i + 1), 25));
    auto* lookup = new QPushButton("...");
    lookup->setMaximumWidth(28);
    // i is captured by value, so each "..." button opens the search for its own field.
    connect(lookup, &QPushButton::clicked, this, [this, i] { lookupAccount(i); });
    row->addWidget(lookup);
    accountNames_[i] = new QLabel;
    row->addWidget(accountNames_[i], 1);
    // The field was inserted by addText a few lines above, which makes both the lookup and the
    // static_cast to QLineEdit valid. Leaving the field refreshes name label i.
    fields_[QString("MuhKod%1").arg(i + 1)]->installEventFilter(this);
    connect(static_cast<QLineEdit*>(fields_[QString("MuhKod%1").arg(i + 1)]), &QLineEdit::editingFinished, this,
            [this, i] { showAccountName(i); });
    form->addRow(QString::fromUtf8(captions[i]), row);
  }
  return box;
}

QWidget* TfrmKart::buildSummary() {
  auto* box = new QGroupBox("Amortisman -  Yeniden Değerleme Değerleri");
  auto* grid = new QGridLayout(box);
  const char* captions[] = {"Tarih", "Değ.%", "Değ.Birikmiş Amort.", "Net Değer Artışı", "Birikmiş Amortisman",
                            "Yeni Kasa Değeri"};
  // Six captions in row 0 over six sunken value labels in row 1. Every value label is watched by
  // the event filter.
  for (int i = 0; i < 6; ++i) {
    auto* caption = new QLabel(QString::fromUtf8(captions[i]));
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet("font-weight: bold;");
    summary_[i] = new QLabel;
    summary_[i]->setAlignment(Qt::AlignCenter);
    summary_[i]->setFrameShape(QFrame::Panel);
    summary_[i]->setFrameShadow(QFrame::Sunken);
    summary_[i]->installEventFilter(this);
    grid->addWidget(caption, 0, i);
    grid->addWidget(summary_[i], 1, i);
  }
  return box;
}
