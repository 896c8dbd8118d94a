/*
 * Runs one maintenance kind (`ServisTuru`) in a dialog. "Başla" calls `calistir`, which hands
 * `servisCalistir` a `Progress` prompter and blocks until the run returns. `Progress` forwards
 * messages and questions to the screen's prompter and moves the bar. It reports false once
 * `durdur` has set `durdurulsun_`, and that is how the run is stopped. Afterwards an error is
 * shown, or kinds other than `BaglantiKontrolu` accept the dialog, or `BaglantiKontrolu` fills and
 * shows the list. While a run is going, `reject` is ignored.
 */
#include "depreciation/screens/UntServis.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/screens/message_prompter.h"

using orv::depreciation::ServisTuru;

// Messages go to the screen's prompter; progress moves the bar and lets pending events run
// every fifth row, so that "Dur" can be pressed.
class TFrmServis::Progress : public orv::Prompter {
 public:
  explicit Progress(TFrmServis& screen) : s_(screen) {}
  void message(orv::MessageKind kind, const std::string& text) override {
    s_.prompter_->message(kind, text);
  }
  orv::Answer confirm(orv::MessageKind kind, const std::string& text, bool withCancel) override {
    return s_.prompter_->confirm(kind, text, withCancel);
  }
  bool progress(const std::string&, int done, int total) override {
    // With `std::max`, a total of 0 still gives the bar a range of 0..1 instead of an empty range.
    s_.bar_->setMaximum(std::max(total, 1));
    s_.bar_->setValue(done);
    // The run executes inside `calistir` on the GUI thread, so a "Dur" click is only delivered
    // here, on calls where done is 0, 5, 10 and so on.
    if (done % 5 == 0) QApplication::processEvents();
    // Returning false tells the run to stop; `durdurulsun_` is set only by `durdur`.
    return !s_.durdurulsun_;
  }

 private:
  TFrmServis& s_;
};

TFrmServis::TFrmServis(orv::Session& session, ServisTuru tur, QWidget* parent, orv::Prompter* prompter)
    : TfrmGenMain(parent), session_(session), tur_(tur) {
  // With no prompter given, the screen makes and owns one, so `prompter_` is never null.
  if (!prompter) ownPrompter_ = std::make_unique<MessagePrompter>(this);
  prompter_ = prompter ? prompter : ownPrompter_.get();
  setWindowTitle(QString::fromStdString(orv::depreciation::servisBasligi(tur)));
  auto* text = new QLabel(MessagePrompter::display(orv::depreciation::servisMetni(tur)));
  sil_ = new QCheckBox("Bağlantısı Olmayan Kayıtlar Silinsin");
  // Only `BaglantiKontrolu` shows the box, but `calistir` passes its state for every kind.
  sil_->setVisible(tur == ServisTuru::BaglantiKontrolu);
  bar_ = new QProgressBar;
  bar_->setValue(0);
  list_ = new QListWidget;
  // The list stays hidden until a `BaglantiKontrolu` run succeeds.
  list_->setVisible(false);
  basla_ = new QPushButton("&Başla");
  dur_ = new QPushButton("&Dur");
  dur_->setEnabled(false);
  connect(basla_, &QPushButton::clicked, this, &TFrmServis::calistir);
  connect(dur_, &QPushButton::clicked, this, &TFrmServis::durdur);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(basla_);
  buttons->addWidget(dur_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(sil_);
  layout->addWidget(bar_);
  layout->addLayout(buttons);
  layout->addWidget(list_, 1);
  setMinimumWidth(420);
}

TFrmServis::~TFrmServis() = default;

// Only sets the flag; the run sees it at its next progress call.
void TFrmServis::durdur() { durdurulsun_ = true; }

void TFrmServis::reject() {
  // "Başla" is disabled only while a run is going, and events are still processed then, so Escape
  // or close during a run is swallowed here.
  if (basla_->isEnabled()) TfrmGenMain::reject();
}

void TFrmServis::calistir() {
  basla_->setEnabled(false);
  dur_->setEnabled(true);
  // Cleared so that a "Dur" from the previous run does not stop this one at once.
  durdurulsun_ = false;
  Progress progress(*this);
  const auto sonuc = orv::depreciation::servisCalistir(session_, tur_, sil_->isChecked(), progress);
  // The buttons are restored before the result is looked at, so a failed run can be started again.
  basla_->setEnabled(true);
  dur_->setEnabled(false);
  if (!sonuc) {
    prompter_->message(orv::MessageKind::Error, sonuc.message());
    return;
  }
  if (tur_ != ServisTuru::BaglantiKontrolu) {
    accept();
    return;
  }
  list_->clear();
  for (const auto& line : sonuc->liste) list_->addItem(QString::fromStdString(line));
  list_->setVisible(true);
  // Grows the window to at least 520 by 420 and never shrinks it.
  resize(std::max(width(), 520), std::max(height(), 420));
}
