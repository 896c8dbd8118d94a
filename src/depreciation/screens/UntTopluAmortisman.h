// TFrmTopluAmortisman ("Toplu Amortisman ve Yeniden Değerleme İşlemleri"): criteria for the
// candidate cards, the candidate grid in which cards are marked (space toggles, "+" marks,
// "-" unmarks; "Tümü", "Hiçbiri"), the processing date with the catch-up box, and the run,
// whose result lines are shown on TFrmSonucEkran. The run shows its progress and "Dur" ends
// it after the current card.
#pragma once

#include <array>
#include <memory>
#include <set>
#include <vector>

#include "app/screens/untGenMain.h"
#include "common/prompter.h"
#include "data/session.h"
#include "depreciation/bulk_run.h"

class DateBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTableView;

namespace orv::screens {
class CandidateModel;
}

inline constexpr const char* kTopluBaslik = "Toplu Amortisman ve Yeniden Değerleme İşlemleri";

class TFrmTopluAmortisman : public TfrmGenMain {
  Q_OBJECT

 public:
  TFrmTopluAmortisman(orv::Session& session, QWidget* parent = nullptr,
                      orv::Prompter* prompter = nullptr);
  ~TFrmTopluAmortisman() override;

  // The criteria as the controls give them.
  orv::assets::CardSelection kriterler() const;
  std::vector<long long> isaretliler() const;
  QTableView* view() const { return view_; }
  orv::screens::CandidateModel* model() const { return model_.get(); }
  DateBox* islemTarihi() const { return islemTarihi_; }
  QCheckBox* telafi() const { return telafi_; }
  QComboBox* bolumAlt() const { return bolum_[0]; }
  QComboBox* bolumUst() const { return bolum_[1]; }
  QListWidget* donemSecimi() const { return secim_[2]; }
  // The result lines of the last run (shown on the result screen unless `sonucGoster` is off).
  const std::vector<std::string>& sonSonuclar() const { return sonuclar_; }
  void setSonucGoster(bool on) { sonucGoster_ = on; }

 public slots:
  void bilgiGetir();  // "&Bilgi Getir": the candidates of the criteria; clears the marks
  void temizle();     // "T&emizle": every criterion cleared, every card listed, marks cleared
  void tumu();        // "Tü&mü"
  void hicbiri();     // "&Hiçbiri"
  void tamam();       // "&Tamam": the run

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Progress;
  QWidget* buildCriteria();
  void loadCandidates(const orv::assets::CardSelection& k, bool keepMarks);

  orv::Session& session_;
  std::unique_ptr<orv::Prompter> ownPrompter_;
  orv::Prompter* prompter_;
  std::unique_ptr<orv::screens::CandidateModel> model_;
  QTableView* view_ = nullptr;
  std::array<QComboBox*, 2> bolum_{};
  std::array<QLineEdit*, 2> kod_{};
  std::array<std::array<QComboBox*, 2>, 4> ozel_{};
  std::array<QListWidget*, 3> secim_{};
  std::array<DateBox*, 2> baslama_{};
  std::array<DateBox*, 2> sonIslem_{};
  DateBox* islemTarihi_ = nullptr;
  QCheckBox* telafi_ = nullptr;
  std::vector<std::string> sonuclar_;
  bool sonucGoster_ = true;
};
