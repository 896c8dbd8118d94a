// TfrmHesapDurumu ("Hesap Durumu"): the monthly debit, credit and balances of one account in
// local amounts, quantities or the account's currency, with "Ö&nceki" and "&Sonraki" through
// the accounts of the search list.
#pragma once

#include <string>
#include <vector>

#include "accounting/accounts.h"
#include "app/screens/untGenMain.h"
#include "data/database.h"
#include "data/session.h"

class QLabel;
class QPushButton;
class QTableWidget;

class TfrmHesapDurumu : public TfrmGenMain {
  Q_OBJECT

 public:
  TfrmHesapDurumu(orv::Session& session, orv::db::Database& year, std::vector<std::string> codes, int current,
                  QWidget* parent = nullptr);

  void step(int by);                       // "Ö&nceki" -1, "&Sonraki" +1
  void showKind(orv::accounting::DurumTuru kind);
  QTableWidget* grid() const { return grid_; }
  QString headerText() const;              // the header lines joined by "\n"
  std::string currentCode() const { return codes_[current_]; }

 private:
  void showAccount();
  void fillGrid();

  orv::Session& session_;
  orv::db::Database& year_;
  std::vector<std::string> codes_;
  int current_ = 0;
  orv::accounting::DurumTuru kind_ = orv::accounting::DurumTuru::Yerel;
  orv::accounting::HesapDurumuBilgisi data_;
  QLabel* header_[5] = {};
  QPushButton* kinds_[3] = {};
  QTableWidget* grid_ = nullptr;
};
