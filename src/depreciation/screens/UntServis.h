// TFrmServis ("Dosya Servis İşlemleri"): the three maintenance kinds with their text, a
// progress bar with "Dur", and for kind 2 the check box "Bağlantısı Olmayan Kayıtlar Silinsin"
// and the list of rows without their parent. Kinds 0 and 1 close when done; kind 2 grows to
// show its list and stays open. Escape closes only while "Başla" is enabled.
#pragma once

#include <memory>

#include "app/screens/untGenMain.h"
#include "common/prompter.h"
#include "data/session.h"
#include "depreciation/maintenance.h"

class QCheckBox;
class QListWidget;
class QProgressBar;
class QPushButton;

class TFrmServis : public TfrmGenMain {
  Q_OBJECT

 public:
  TFrmServis(orv::Session& session, orv::depreciation::ServisTuru tur, QWidget* parent = nullptr,
             orv::Prompter* prompter = nullptr);
  ~TFrmServis() override;

  QCheckBox* silinsin() const { return sil_; }
  QListWidget* list() const { return list_; }
  QPushButton* basla() const { return basla_; }
  QProgressBar* progress() const { return bar_; }

 public slots:
  void calistir();  // "&Başla"
  void durdur();    // "&Dur": ends the work after the current row

 protected:
  void reject() override;

 private:
  class Progress;
  orv::Session& session_;
  orv::depreciation::ServisTuru tur_;
  std::unique_ptr<orv::Prompter> ownPrompter_;
  orv::Prompter* prompter_;
  QCheckBox* sil_ = nullptr;
  QListWidget* list_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* basla_ = nullptr;
  QPushButton* dur_ = nullptr;
  bool durdurulsun_ = false;
};
