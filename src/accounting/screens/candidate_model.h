// The candidate rows of voucher generation for the grid Dbgr1, with the selection: selected
// rows are painted lime with blue text, the asset code through the asset code mask and the
// amounts through the company amount format. The amounts shown and totalled are what each
// row books (its own period, on the sub-unit), so the totals are what the vouchers take.
#pragma once

#include <QAbstractTableModel>
#include <set>
#include <vector>

#include "accounting/candidates.h"
#include "accounting/generation.h"
#include "data/session.h"

class CandidateModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit CandidateModel(const orv::Session& session, QObject* parent = nullptr);

  // Rows with their figures in the same order; clears the selection.
  void setRows(std::vector<orv::accounting::Aday> rows, std::vector<orv::accounting::DonemTutari> figures);
  const std::vector<orv::accounting::Aday>& rows() const { return rows_; }

  // Adds or removes one row; a row that may not be selected is not added.
  bool add(int row, bool postedMaySelect);
  bool remove(int row);
  bool isSelected(int row) const;
  void selectAll(bool postedMaySelect);
  void clearSelection();
  std::vector<orv::accounting::Aday> selectedRows() const;  // in grid order
  int selectedCount() const { return static_cast<int>(selected_.size()); }

  // Sums of the selected rows' period figures, taken in whole sub-units.
  struct Totals {
    double dAmortisman = 0, netDegerArtisi = 0, amortismanTutari = 0;
  };
  Totals totals() const;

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
  std::vector<orv::accounting::DonemTutari> figures_;
  std::set<long long> selected_;
  long long units_[3] = {0, 0, 0};
};
