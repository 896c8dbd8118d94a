// The transfer dialog and the transfer command around it.
#include "assets/screens/untKartTransfer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "assets/card_values.h"
#include "assets/screens/card_widgets.h"
#include "assets/screens/code_change_panel.h"
#include "assets/screens/untKayitArama.h"
#include "common/codes.h"

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// The card copy in kart_ is what TransferKontrol checks in accept.
TfrmKartTransfer::TfrmKartTransfer(orv::Session& session, orv::Prompter& prompter, const orv::db::KartRow& kart,
                                   QWidget* parent)
    : TfrmGenMain(parent), session_(session), prompter_(prompter), kart_(kart) {
  setWindowTitle("Transfer İşlemi");
  auto* layout = new QVBoxLayout(this);
  auto* header = new QLabel(qs(orv::assets::kartBasligi(session, kart, false)));
  header->setStyleSheet("font-weight: bold; padding: 6px; background: #000080; color: white;");
  layout->addWidget(header);
  auto* box = new QGroupBox("Transfer Bilgileri");
  auto* form = new QFormLayout(box);
  department_ = new QComboBox;
  fillCodeBox(department_, session.codeLists.codes[0]);
  // The department starts with no selection, so the user must pick the target.
  department_->setCurrentIndex(-1);
  form->addRow("Transfer Olunacak Bölüm:", department_);
  code_ = new QLineEdit;
  code_->setInputMask(assetInputMask(session));
  // The code starts as the card's own code, shown under the input mask.
  code_->setText(qs(orv::assets::maskeliKod(session, kart.SabitKiymet)));
  code_->installEventFilter(this);
  auto* find = new QPushButton("&Ara");
  find->setAutoDefault(false);
  auto* codeRow = new QHBoxLayout;
  codeRow->addWidget(code_, 1);
  codeRow->addWidget(find);
  form->addRow("Transfer Edilecek Sabit Kıymet Kodu:", codeRow);
  existing_ = new QLabel;
  existing_->setStyleSheet("color: #800000;");
  form->addRow("", existing_);
  date_ = new DateBox(session);
  date_->setDate(orv::Date::today());
  form->addRow("Transfer Olma Tarihi:", date_);
  layout->addWidget(box);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton("&Tamam", QDialogButtonBox::AcceptRole);
  buttons->addButton("&Vazgeç", QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmKartTransfer::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TfrmKartTransfer::reject);
  connect(find, &QPushButton::clicked, this, &TfrmKartTransfer::search);
  // Any change of department or code runs showExisting again.
  connect(department_, &QComboBox::currentIndexChanged, this, &TfrmKartTransfer::showExisting);
  connect(code_, &QLineEdit::textChanged, this, &TfrmKartTransfer::showExisting);
  department_->setFocus();
}

// Returns the department code, the code without separators, the typed masked text and the date.
orv::assets::TransferBilgisi TfrmKartTransfer::bilgi() const {
  const std::string typed = maskedText(code_);
  return {codeOf(department_), orv::stripCode(typed, session_.company.accountGroupSeparator), typed, date_->date()};
}

QString TfrmKartTransfer::existingName() const { return existing_->text(); }

// Shows, in dark red, the name of a card that already has this department and code. An empty code
// shows nothing.
void TfrmKartTransfer::showExisting() {
  const auto t = bilgi();
  auto found = orv::db::KartRepository(*session_.companyDb).findByCode(t.bolum, t.kod);
  existing_->setText(found && !t.kod.empty() ? qs(found->Adi) : QString());
}

void TfrmKartTransfer::search() {
  // 0 means no card is preselected. The setText below also triggers showExisting.
  const long long chosen = TfrmKayitArama::sec(session_, this, 0);
  if (!chosen) return;
  if (auto kart = orv::db::KartRepository(*session_.companyDb).find(chosen)) {
    code_->setText(qs(orv::assets::maskeliKod(session_, kart->SabitKiymet)));
    existing_->setText(qs(kart->Adi));
  }
  code_->setFocus();
}

bool TfrmKartTransfer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == code_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == "?") {
    search();
    return true;
  }
  return TfrmGenMain::eventFilter(watched, event);
}

void TfrmKartTransfer::accept() {
  // The dialog stays open while TransferKontrol refuses.
  if (orv::assets::TransferKontrol(session_, prompter_, kart_, bilgi())) TfrmGenMain::accept();
}

// The steps are TransferAcilabilir, the dialog, the confirmation, then TransferYap, all on the
// card as read (okunan). The result is the new card's Ulas, or 0 when any step stops.
long long TfrmKartTransfer::transferEt(orv::Session& session, orv::locks::RecordLocks& locks, orv::Prompter& prompter,
                                       const orv::assets::KartKaydi& kayit, QWidget* parent) {
  if (!orv::assets::TransferAcilabilir(session, kayit, prompter)) return 0;
  TfrmKartTransfer dialog(session, prompter, kayit.okunan, parent);
  if (dialog.exec() != QDialog::Accepted) return 0;
  const auto t = dialog.bilgi();
  if (prompter.confirm(orv::MessageKind::Confirmation, orv::assets::transferSorusu(session, kayit.okunan, t)) !=
      orv::Answer::Yes)
    return 0;
  auto yeni = orv::assets::TransferYap(session, locks, prompter, kayit.okunan.Ulas, t);
  return yeni ? *yeni : 0;
}
