// The candidate rows of voucher generation for the grid Dbgr1, with the selection: selected
// rows are painted lime with blue text, the asset code through the asset code mask and the
// amounts through the company amount format.
#pragma once

#include <QAbstractTableModel>
#include <set>
#include <vector>

#include "accounting/candidates.h"
#include "data/session.h"

class CandidateModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit CandidateModel(const orv::Session& session, QObject* parent = nullptr);

  void setRows(std::vector<orv::accounting::Aday> rows);  // clears the selection
  const std::vector<orv::accounting::Aday>& rows() const { return rows_; }

  // Adds or removes one row; a row that may not be selected is not added.
  bool add(int row, bool postedMaySelect);
  bool remove(int row);
  bool isSelected(int row) const;
  void selectAll(bool postedMaySelect);
  void clearSelection();
  std::vector<orv::accounting::Aday> selectedRows() const;  // in grid order
  int selectedCount() const { return static_cast<int>(selected_.size()); }

  struct Totals {
    double dAmortisman = 0, netDegerArtisi = 0, amortismanTutari = 0;
  };
  const Totals& totals() const { return totals_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  void selectionChanged();

 private:
  void changed(int row, int sign);
  const orv::Session& session_;
  std::vector<orv::accounting::Aday> rows_;
  std::set<long long> selected_;
  Totals totals_;
};
