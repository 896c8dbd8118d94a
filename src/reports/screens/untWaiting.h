// TfrmWaiting: "Lütfen Bekleyiniz..." while a report is built. Escape asks whether to stop; a Yes
// sets the cancel flag that the build reads through the progress of its Prompter.
#pragma once

#include <QDialog>

#include "app/screens/message_prompter.h"

class QLabel;
class QProgressBar;

class TfrmWaiting : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmWaiting(QWidget* parent = nullptr);
  void setText(const QString& text);
  bool cancelled() const { return cancelled_; }
  // Shows the position and lets pending events run; false once the user asked to stop.
  bool step(int done, int total);
  // Asked on Escape; tests and other screens may call it.
  void askToStop();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* waitlb_;
  QProgressBar* pb1_;
  bool cancelled_ = false;
};

// A Prompter whose progress drives a waiting window; messages go to message boxes.
class WaitingPrompter : public MessagePrompter {
 public:
  WaitingPrompter(QWidget* parent, TfrmWaiting& waiting) : MessagePrompter(parent), waiting_(waiting) {}
  bool progress(const std::string& text, int done, int total) override;

 private:
  TfrmWaiting& waiting_;
  bool textSet_ = false;
};
