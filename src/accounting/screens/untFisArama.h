// TfrmFisArama ("Fiş Arama İşlemleri"): the voucher headers of the accounting year in the
// order of the column entered (voucher number, journal number, date, description), with
// incremental search, the criteria panel "Muhasebe Fişi Arama Kriterleri" (F8) and the preview
// of the current voucher (F6). Nothing is written to the accounting tables.
#pragma once

#include <QString>
#include <memory>

#include "accounting/voucher_search.h"
#include "app/screens/untGenMain.h"
#include "common/prompter.h"
#include "data/database.h"
#include "data/session.h"

class AmountBox;
class CheckList;
class DateBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;
class VoucherListModel;

class TfrmFisArama : public TfrmGenMain {
  Q_OBJECT

 public:
  TfrmFisArama(orv::Session& session, orv::db::Database& year, QWidget* parent = nullptr,
               orv::Prompter* prompter = nullptr);
  ~TfrmFisArama() override;

  QTableView* grid() const { return grid_; }
  VoucherListModel* model() const { return model_; }
  QString searchText() const;
  QString queryError() const;
  QGroupBox* criteriaPanel() const { return panel_; }
  bool showingQuery() const { return queryShown_; }
  orv::accounting::FisSirasi order() const { return order_; }

  void setOrder(orv::accounting::FisSirasi order);
  bool typeKey(QKeyEvent* key);         // incremental search keys of the grid
  void toggleCriteria();                // F8
  orv::accounting::FisKriterleri criteria() const;
  void fisBul();                        // "&Fiş Bul"
  void temizle();                       // "T&emizle"
  void onizle();                        // F6 "F6 Fiş Detay"

  // Criteria boxes, for the keyboard tests.
  QLineEdit* descriptionBox() const { return aciklama_; }
  QLineEdit* numberFrom() const { return fisNo_[0]; }
  QLineEdit* numberTo() const { return fisNo_[1]; }
  DateBox* dateFrom() const { return tarih_[0]; }
  DateBox* dateTo() const { return tarih_[1]; }
  CheckList* types() const { return turler_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  QGroupBox* buildCriteria();
  void showTable();
  void showRows(orv::Result<std::vector<orv::accounting::FisOzeti>> rows);
  void moveToSearch();
  void columnEntered(int column);
  void toggleColumn(int column, bool shown);

  orv::Session& session_;
  orv::db::Database& year_;
  std::unique_ptr<orv::Prompter> ownPrompter_;
  orv::Prompter* prompter_;
  VoucherListModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QLabel *search_ = nullptr, *error_ = nullptr;
  QGroupBox* panel_ = nullptr;
  CheckList *turler_ = nullptr, *tutarDurumu_ = nullptr;
  DateBox* tarih_[2] = {};
  QLineEdit *belgeNo_[2] = {}, *fisNo_[2] = {}, *aciklama_ = nullptr;
  QSpinBox* yevmiye_[2] = {};
  AmountBox* tutar_[2] = {};
  QComboBox* kod_[4] = {};
  QString typed_;
  orv::accounting::FisSirasi order_ = orv::accounting::FisSirasi::FisNo;
  bool queryShown_ = false;
};
