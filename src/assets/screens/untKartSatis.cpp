// The exit dialog of a card.
#include "assets/screens/untKartSatis.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "assets/card_values.h"
#include "assets/screens/card_widgets.h"
#include "common/format.h"

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }

// The length limit is in characters. setMaxLength also cuts a longer stored value down to that
// length.
QLineEdit* textBox(const std::string& value, int width) {
  auto* e = new QLineEdit(qs(value));
  e->setMaxLength(width);
  return e;
}
}  // namespace

// kart is copied into kart_, so values() returns the whole row with only the exit fields replaced.
TfrmKartSatis::TfrmKartSatis(orv::Session& session, orv::Prompter& prompter, const orv::db::KartRow& kart,
                             QWidget* parent)
    : TfrmGenMain(parent), session_(session), prompter_(prompter), kart_(kart) {
  setWindowTitle("Demirbaş Satış Bilgileri");
  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox("Çıkış Bilgileri");
  auto* form = new QFormLayout(box);
  customerCode_ = textBox(kart.Sat_Musteri_Kodu, 10);
  customer_ = textBox(kart.Sat_musteri, 60);
  series_ = textBox(kart.Sat_FatSeri, 4);
  series_->setMaximumWidth(60);
  number_ = textBox(kart.Sat_FatNo, 10);
  info_ = textBox(kart.Sat_Info, 25);
  payment_ = new QComboBox;
  payment_->addItems({"Nakit", "Kredi Kartı"});
  // Only 1 selects Kredi Kartı; any other stored value shows Nakit.
  payment_->setCurrentIndex(kart.Sat_Odeme == 1 ? 1 : 0);
  type_ = new QComboBox;
  type_->addItems({"Satış", "Hibe", "Zayi"});
  // CikisTipi outside 0 to 2, for example -1, shows the first entry.
  type_->setCurrentIndex(kart.CikisTipi >= 0 && kart.CikisTipi <= 2 ? kart.CikisTipi : 0);
  date_ = new DateBox(session);
  date_->setDate(kart.Sat_Tarih);
  amount_ = new AmountBox(session, session.formats.amount);
  amount_->setValue(kart.Sat_Tutar);
  rate_ = new AmountBox(session, "##0.00");
  rate_->setValue(kart.Sat_KdvOran);
  vat_ = new AmountBox(session, session.formats.amount);
  vat_->setValue(kart.Sat_Kdv);
  total_ = new QLabel;
  auto* invoice = new QHBoxLayout;
  invoice->addWidget(series_);
  invoice->addWidget(new QLabel("-"));
  invoice->addWidget(number_, 1);
  form->addRow("Müşteri Kodu:", customerCode_);
  form->addRow("Müşteri:", customer_);
  form->addRow("Fatura Seri - No:", invoice);
  form->addRow("Ödeme Tipi:", payment_);
  form->addRow("Satış Tarihi:", date_);
  form->addRow("Açıklama:", info_);
  form->addRow("Fatura Tutarı:", amount_);
  form->addRow("KDV Oranı:", rate_);
  form->addRow("KDV Tutarı:", vat_);
  form->addRow("Toplam:", total_);
  form->addRow("Çıkış Tipi:", type_);
  layout->addWidget(box);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton("&Tamam", QDialogButtonBox::AcceptRole);
  buttons->addButton("&Vazgeç", QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmKartSatis::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TfrmKartSatis::reject);
  // Editing amount or rate recomputes VAT and then the total. Editing VAT directly only updates
  // the total, so a typed VAT stands until amount or rate changes.
  connect(amount_, &AmountBox::valueEdited, this, &TfrmKartSatis::amountChanged);
  connect(rate_, &AmountBox::valueEdited, this, &TfrmKartSatis::amountChanged);
  connect(vat_, &AmountBox::valueEdited, this, &TfrmKartSatis::showTotal);
  // Without the keep right, every QLineEdit child is read-only and both combos are disabled.
  if (!session.hasRight(orv::assets::kRightExitKeep)) {
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->setReadOnly(true);
    payment_->setEnabled(false);
    type_->setEnabled(false);
  }
  // This runs once so the total reflects the stored values before any edit.
  showTotal();
  customerCode_->setFocus();
}

// Maps a card column name to its widget. An unknown name gives nullptr.
QWidget* TfrmKartSatis::field(const QString& name) const {
  const std::pair<const char*, QWidget*> fields[] = {
      {"Sat_Musteri_Kodu", customerCode_}, {"Sat_musteri", customer_}, {"Sat_FatSeri", series_},
      {"Sat_FatNo", number_}, {"Sat_Odeme", payment_}, {"Sat_Tarih", date_}, {"Sat_Info", info_},
      {"Sat_Tutar", amount_}, {"Sat_KdvOran", rate_}, {"Sat_Kdv", vat_}, {"CikisTipi", type_}};
  for (const auto& [n, w] : fields)
    if (name == n) return w;
  return nullptr;
}

void TfrmKartSatis::amountChanged() {
  vat_->setValue(orv::assets::kdvTutari(amount_->value(), rate_->value(), session_.company.kurus1));
  showTotal();
}

QString TfrmKartSatis::totalText() const { return total_->text(); }

// The sum of amount and VAT in the amount format. Empty text after trimming shows "0".
void TfrmKartSatis::showTotal() {
  const QString t =
      qs(orv::formatFloat(session_.formats.amount, amount_->value() + vat_->value(), orv::formatSettings(session_.values)))
          .trimmed();
  total_->setText(t.isEmpty() ? "0" : t);
}

// Text fields are stored trimmed. The combo indexes are stored as the numeric values.
orv::db::KartRow TfrmKartSatis::values() const {
  orv::db::KartRow k = kart_;
  k.Sat_Musteri_Kodu = customerCode_->text().trimmed().toStdString();
  k.Sat_musteri = customer_->text().trimmed().toStdString();
  k.Sat_FatSeri = series_->text().trimmed().toStdString();
  k.Sat_FatNo = number_->text().trimmed().toStdString();
  k.Sat_Odeme = payment_->currentIndex();
  k.Sat_Tarih = date_->date();
  k.Sat_Info = info_->text().trimmed().toStdString();
  k.Sat_Tutar = amount_->value();
  k.Sat_KdvOran = rate_->value();
  k.Sat_Kdv = vat_->value();
  k.CikisTipi = type_->currentIndex();
  return k;
}

void TfrmKartSatis::accept() {
  // A date box holding text that does not form a date stops here. A blank date goes on to
  // CikisKontrol.
  if (!date_->isBlank() && date_->date().isNull()) {
    prompter_.message(orv::MessageKind::Information, orv::assets::kInvalidDate);
    date_->setFocus();
    return;
  }
  if (orv::Status s = orv::assets::CikisKontrol(values()); !s) {
    prompter_.message(orv::MessageKind::Information, s.message());
    return;
  }
  TfrmGenMain::accept();
}

bool TfrmKartSatis::duzenle(orv::Session& session, orv::Prompter& prompter, orv::db::KartRow& kart, QWidget* parent) {
  // CikisAcilabilir can refuse before the dialog opens. kart changes only through
  // CikisBilgileriniAl after the dialog is accepted.
  if (!orv::assets::CikisAcilabilir(session, prompter, kart)) return false;
  TfrmKartSatis dialog(session, prompter, kart, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  return orv::assets::CikisBilgileriniAl(session, kart, dialog.values());
}
