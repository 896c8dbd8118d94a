// TfrmHesapArama ("Hesap Listesi - Arama"): the chart of accounts of the linked accounting year
// with incremental search by code (code column) or by name (name column). Enter, "Tamam" or a
// double-click chooses the current account; Insert opens a new account from the current code,
// F4 corrects the current account and F6 shows its monthly totals (right 750 each).
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "accounting/accounts.h"
#include "app/screens/untGenMain.h"
#include "common/prompter.h"
#include "data/database.h"
#include "data/session.h"

class QKeyEvent;
class QLabel;
class QStandardItemModel;
class QTableView;

class TfrmHesapArama : public TfrmGenMain {
  Q_OBJECT

 public:
  TfrmHesapArama(orv::Session& session, orv::db::Database& year, const QString& startCode,
                 QWidget* parent = nullptr, orv::Prompter* prompter = nullptr);
  ~TfrmHesapArama() override;

  QString chosen() const { return chosen_; }   // empty when cancelled
  QString searchText() const;
  QString currentCode() const;
  QTableView* grid() const { return grid_; }
  bool nameOrder() const { return byName_; }

  bool typeKey(QKeyEvent* key);   // the grid's keys; true when used
  void setNameOrder(bool byName);
  void yeniHesap();                // Insert
  void hesapDuzelt();              // F4, "Hesap Düzelt"
  void hesapDurumu();              // F6, "Hesap Durumu"
  void choose();                   // Enter, "Tamam", double-click

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;   // stores the grid font

 private:
  void reload(const QString& keepCode);
  void moveToSearch();
  void showSearch();
  bool allowed();
  QString displayCode(const std::string& code) const;

  orv::Session& session_;
  orv::db::Database& year_;
  std::unique_ptr<orv::Prompter> ownPrompter_;
  orv::Prompter* prompter_;
  std::vector<orv::accounting::HesapOzeti> rows_;
  QStandardItemModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QLabel* search_ = nullptr;
  QString typed_;
  QString chosen_;
  bool byName_ = false;
};

// HesapSec: the account search on the linked accounting year of the session's active
// accounting year, started at `startCode`; the chosen code, or empty. Without an accounting
// company (or its year) the message "Muhasebe Firma Tanımlaması Yapılmamıştır." is shown.
QString HesapSec(orv::Session& session, const QString& startCode, QWidget* parent,
                 orv::Prompter* prompter = nullptr);

// The year database of the active accounting year, or nothing without a link.
std::unique_ptr<orv::db::Database> openAccountingYear(const orv::Session& session);
