// The waiting window of report builds.
#include "reports/screens/untWaiting.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmWaiting::TfrmWaiting(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Lütfen Bekleyiniz..."));
  // Without the close, minimise and maximise hints, the title bar shows only the title and gives
  // no way to close the window.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  waitlb_ = new QLabel(this);
  waitlb_->setObjectName(QStringLiteral("waitlb"));
  waitlb_->setAlignment(Qt::AlignCenter);
  QFont bold = waitlb_->font();
  bold.setBold(true);
  waitlb_->setFont(bold);
  pb1_ = new QProgressBar(this);
  pb1_->setObjectName(QStringLiteral("pb1"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(waitlb_);
  layout->addWidget(pb1_);
  setMinimumWidth(380);
}

void TfrmWaiting::setText(const QString& text) { waitlb_->setText(text); }

bool TfrmWaiting::step(int done, int total) {
  // The maximum stays at least 1 because a QProgressBar whose minimum and maximum are both 0 shows
  // a busy indicator. For example, done 5 with total 0 gives maximum 1 and value 1.
  pb1_->setMaximum(std::max(total, 1));
  pb1_->setValue(std::min(done, std::max(total, 1)));
  // Pending events run here, so Escape reaches keyPressEvent only while the build keeps calling
  // progress.
  QApplication::processEvents();
  return !cancelled_;
}

void TfrmWaiting::askToStop() {
  // No is the default button, so pressing Enter at the question lets the build go on.
  const auto answer = QMessageBox::information(
      this, windowTitle(), QStringLiteral("Şu anda rapor hazırlanıyor. Bu işlemden vazgeçeyim mi ?"),
      QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  if (answer == QMessageBox::Yes) cancelled_ = true;
}

void TfrmWaiting::showEvent(QShowEvent* event) {
  // The flag is cleared on every show, so a window reused for a later build does not start out
  // cancelled.
  cancelled_ = false;
  QDialog::showEvent(event);
}

void TfrmWaiting::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    askToStop();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Every close request is ignored, which leaves Escape and its question as the only way to stop.
void TfrmWaiting::closeEvent(QCloseEvent* event) { event->ignore(); }

bool WaitingPrompter::progress(const std::string& text, int done, int total) {
  // Only the first text a prompter receives is shown; later texts from the same build are dropped
  // while the bar keeps moving.
  if (!textSet_) {
    waiting_.setText(display(text));
    textSet_ = true;
  }
  return waiting_.step(done, total);
}
