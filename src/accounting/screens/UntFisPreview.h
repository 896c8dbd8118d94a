// TFrmFisPreview ("Muhasebe Fişi Ön İzleme Ekranı"): one voucher read-only, its header, its
// lines with the names of their accounts and the debit, credit and balance totals. Esc closes.
#pragma once

#include <QStringList>

#include "accounting/voucher_search.h"
#include "app/screens/untGenMain.h"
#include "common/prompter.h"
#include "data/database.h"
#include "data/session.h"

class QLabel;
class QTableWidget;

class TFrmFisPreview : public TfrmGenMain {
  Q_OBJECT

 public:
  TFrmFisPreview(orv::Session& session, orv::db::Database& year, long long ulas, QWidget* parent = nullptr,
                 orv::Prompter* prompter = nullptr);

  QTableWidget* grid() const { return grid_; }
  QString headerText() const;       // the header fields, one per line
  QStringList totals() const;       // debit, credit, debit balance, credit balance as shown

 private:
  void fill(const orv::accounting::FisOnizlemesi& p);
  QString accountText(const orv::accounting::OnizlemeSatiri& line) const;
  QString amount(double value) const;

  orv::Session& session_;
  orv::db::Database& year_;
  QLabel* header_ = nullptr;
  QLabel* note_ = nullptr;
  QLabel* totals_[4] = {};
  QTableWidget* grid_ = nullptr;
};
