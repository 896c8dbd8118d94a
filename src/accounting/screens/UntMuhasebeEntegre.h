// TFrmMuhasebeEntegre ("Amortisman ve Yeniden Değerleme İşlemlerinin Muhasebeleştirilme
// İşlemi"): criteria for the ledger rows of the accounting year, a grid to select them, and
// the buttons that book the selection as vouchers ("&Tamam") or clear its marks ("&Fiş İptal")
// through the accounting operations.
#pragma once

#include <QToolButton>
#include <memory>
#include <vector>

#include "accounting/candidates.h"
#include "app/screens/untGenMain.h"
#include "common/prompter.h"
#include "data/session.h"

class CandidateModel;
class CheckList;
class DateBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

class TFrmMuhasebeEntegre : public TfrmGenMain {
  Q_OBJECT

 public:
  // prompter: where messages go (message boxes when null).
  TFrmMuhasebeEntegre(orv::Session& session, QWidget* parent = nullptr, orv::Prompter* prompter = nullptr);
  ~TFrmMuhasebeEntegre() override;

  orv::accounting::AdayKriterleri criteria() const;
  void temizle();          // "T&emizle"
  void bilgiGetir();       // "&Bilgi Getir"
  void tumu();             // "Tü&mü"
  void hicbiri();          // "&Hiçbiri"
  void tamam();            // "&Tamam"
  void fisIptal();         // "&Fiş İptal"
  void muhasebeFisi();     // "&Muhasebe Fişi": the voucher search of the chosen year
  void toggleRow(int row); // grid Space
  bool checkVoucherYear(); // leaving "Fiş Tarihi": false after the warning

  CandidateModel* model() const { return model_.get(); }
  QTableView* grid() const { return grid_; }
  DateBox* voucherDate() const { return deIslem_; }
  QSpinBox* year() const { return spYil_; }
  QCheckBox* mergeBox() const { return ch1_; }
  QCheckBox* postedMaySelectBox() const { return chSec_; }
  QComboBox* departmentFrom() const { return cbBolum1_; }
  QComboBox* departmentTo() const { return cbBolum2_; }
  DateBox* rowDateFrom() const { return deTarih5_; }
  DateBox* rowDateTo() const { return deTarih6_; }
  CheckList* kinds() const { return chCbFisTipi_; }
  QString totalsText() const;  // the three totals joined by " / "

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildCriteria();
  QWidget* buildVoucherPanel();
  QWidget* buildGrid();
  void runQuery(bool withCriteria);
  void showTotals();

  orv::Session& session_;
  std::unique_ptr<orv::Prompter> ownPrompter_;
  orv::Prompter* prompter_;
  std::unique_ptr<CandidateModel> model_;
  QComboBox *cbBolum1_ = nullptr, *cbBolum2_ = nullptr;
  QLineEdit *edKiymet1_ = nullptr, *edKiymet2_ = nullptr;
  QComboBox* edKod_[4][2] = {};
  CheckList *chCb1_ = nullptr, *chCb2_ = nullptr, *chCb3_ = nullptr, *chCbFisTipi_ = nullptr;
  DateBox *deTarih1_ = nullptr, *deTarih2_ = nullptr, *deTarih3_ = nullptr, *deTarih4_ = nullptr,
          *deTarih5_ = nullptr, *deTarih6_ = nullptr, *deIslem_ = nullptr;
  QLineEdit *edAciklama1_ = nullptr, *edAciklama2_ = nullptr;
  QSpinBox* spYil_ = nullptr;
  QCheckBox *ch1_ = nullptr, *chSec_ = nullptr;
  QTableView* grid_ = nullptr;
  QLabel *lb1_ = nullptr, *lb2_ = nullptr, *lb3_ = nullptr, *queryError_ = nullptr;
};

// A drop-down list of check items (the first one "Hepsi" where the list has it).
class CheckList : public QToolButton {
 public:
  CheckList(const QStringList& items, QWidget* parent = nullptr);
  std::vector<bool> checked() const;
  void setChecked(int item, bool on);
  void clear();

 private:
  void showText();
};
