// The voucher headers of the search list: the short type name, "E" for the approval and
// written marks, amounts in the grid amount format, unbalanced totals red with yellow text,
// and rows alternating between a light grey and white.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "accounting/voucher_search.h"
#include "data/session.h"

class VoucherListModel : public QAbstractTableModel {
 public:
  enum Column { Onay, Yazildi, Tur, YevmiyeNo, FisNo, Tarih, Aciklama, Borc, Alacak, Kod1, Kod2, Kod3, Kod4,
                BelgeNo, Kullanici, ColumnCount };

  explicit VoucherListModel(const orv::Session& session, QObject* parent = nullptr);
  void setRows(std::vector<orv::accounting::FisOzeti> rows);
  const std::vector<orv::accounting::FisOzeti>& rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QString text(const orv::accounting::FisOzeti& f, int column) const;
  const orv::Session& session_;
  std::vector<orv::accounting::FisOzeti> rows_;
};
