/*
 * Lets the user set the approval date. The stored date from `guncelOnayTarihi` is shown read-only,
 * and a new one is typed beside it. "Kaydet" rejects a date that does not parse and passes the
 * rest to `onayTarihiKaydet`, which gives its own messages through the prompter. The dialog closes
 * only when that call returns true.
 */
#include "depreciation/screens/UntTarihOnaylama.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/screens/message_prompter.h"
#include "assets/screens/card_widgets.h"
#include "depreciation/period_approval.h"

TFrmTarihOnaylama::TFrmTarihOnaylama(orv::Session& session, QWidget* parent, orv::Prompter* prompter)
    : TfrmGenMain(parent), session_(session) {
  // With no prompter given, the screen makes and owns one, so `prompter_` is never null.
  if (!prompter) ownPrompter_ = std::make_unique<MessagePrompter>(this);
  prompter_ = prompter ? prompter : ownPrompter_.get();
  setWindowTitle("Tarih Onaylama");
  auto* text = new QLabel(
      "Vereceğiniz tarih ve öncesinde girmiş olduğunuz amortisman \n"
      "ve yeniden değerleme işlemlerini düzeltmeye kapatmak için \n"
      "aşağıdaki tarih bilgi alanına tarih değeri veriniz.");
  eski_ = new DateBox(session_);
  eski_->setReadOnly(true);
  // The old date cannot take focus, so typing starts in the new date.
  eski_->setFocusPolicy(Qt::NoFocus);
  // When no date is stored, the old date box stays blank.
  if (auto stored = orv::depreciation::guncelOnayTarihi(session_)) eski_->setDate(*stored);
  yeni_ = new DateBox(session_);
  auto* form = new QFormLayout;
  form->addRow("Eski Onay Tarihi", eski_);
  form->addRow("Yeni Onay Tarihi", yeni_);
  auto* save = new QPushButton("&Kaydet");
  auto* cancel = new QPushButton("&Vazgeç");
  connect(save, &QPushButton::clicked, this, &TFrmTarihOnaylama::kaydet);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addLayout(form);
  layout->addLayout(buttons);
  yeni_->setFocus();
}

TFrmTarihOnaylama::~TFrmTarihOnaylama() = default;

void TFrmTarihOnaylama::kaydet() {
  // Text that was typed but does not parse is rejected here. A blank box is not rejected: its
  // `date()` goes on to `onayTarihiKaydet`, which decides.
  if (!yeni_->isBlank() && yeni_->date().isNull()) {
    prompter_->message(orv::MessageKind::Error, "Geçerli Bir Tarih Giriniz!");
    return;
  }
  // On false the dialog stays open; the reason was already given by `onayTarihiKaydet`.
  if (orv::depreciation::onayTarihiKaydet(session_, yeni_->date(), *prompter_)) accept();
}
