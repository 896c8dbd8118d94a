/*
 * A modal dialog offers three radio buttons for how a code list shows its entries. The constructor
 * checks and focuses the button that matches the given style. choice maps a style to its button,
 * and style maps the checked button back to a style. The button box's "Tamam" accepts and "Vazgeç"
 * rejects. Callers read style after acceptance.
 */
#include "app/screens/untComboSecenekler.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/screens/code_list_style.h"

using namespace orv::screens;

TfrmComboSecenekler::TfrmComboSecenekler(int style, QWidget* parent) : QDialog(parent), initial_(style) {
  setWindowTitle("Liste Gösterim Seçenekleri");
  auto* group = new QGroupBox(this);
  codes_ = new QRadioButton("Sadece &Kodlar", group);
  texts_ = new QRadioButton("Sadece &Açıklamalar", group);
  both_ = new QRadioButton("Kod &ve Açıklamalar", group);
  auto* inner = new QVBoxLayout(group);
  for (auto* r : {codes_, texts_, both_}) inner->addWidget(r);
  // choice returns both_ for any style other than kCodesOnly and kTextsOnly. kWideCodeAndText and
  // unknown values therefore start with "Kod ve Açıklamalar" checked.
  choice(style)->setChecked(true);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("Tamam", QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton("Vazgeç", QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
  choice(style)->setFocus();
}

QRadioButton* TfrmComboSecenekler::choice(int style) const {
  if (style == kCodesOnly) return codes_;
  if (style == kTextsOnly) return texts_;
  return both_;
}

int TfrmComboSecenekler::style() const {
  if (codes_->isChecked()) return kCodesOnly;
  if (texts_->isChecked()) return kTextsOnly;
  // The wide variant survives only when it was the starting style. Started wide with "both" kept,
  // the result stays kWideCodeAndText. Started as kCodesOnly and switched to "both", the result is
  // kCodeAndText.
  return initial_ == kWideCodeAndText ? kWideCodeAndText : kCodeAndText;
}
