/*
 * Presents a list of FisOzeti headers as a flat, read-only table for a Qt view. setRows replaces
 * the whole list under a model reset. data turns each field into text through text() and adds
 * alignment and colours for each role. headerData supplies the captions. Numbers and dates are
 * formatted with the session's settings each time a cell is asked for.
 */
#include "accounting/screens/voucher_list_model.h"

#include <QBrush>
#include <QColor>

#include "common/format.h"

using namespace orv;
using namespace orv::accounting;

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

VoucherListModel::VoucherListModel(const Session& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {}

void VoucherListModel::setRows(std::vector<FisOzeti> rows) {
  // The reset tells attached views to drop all rows and selections before the vector is replaced.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int VoucherListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent would mean a child of a row, and a flat list has none.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}
int VoucherListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString VoucherListModel::text(const FisOzeti& f, int column) const {
  const FormatSettings fs = formatSettings(session_.values);
  switch (column) {
    case Onay: return f.onay ? "E" : "";
    case Yazildi: return f.yazildi ? "E" : "";
    case Tur: return q(fisTuruKisa(f.fisCinsi));
    case YevmiyeNo: return QString::number(f.yevmiyeNo);
    case FisNo: return q(f.fisNo);
    case Tarih: return f.tarih.isNull() ? QString() : q(formatDate("dd/mm/yyyy", f.tarih, fs));
    case Aciklama: return q(f.aciklama[0]);
    case Borc: return q(formatFloat(session_.formats.gridAmount, f.toplamBorc, fs));
    case Alacak: return q(formatFloat(session_.formats.gridAmount, f.toplamAlacak, fs));
    // The four code columns follow each other in Column, so column - Kod1 gives the index 0 to 3
    // into kod.
    case Kod1: case Kod2: case Kod3: case Kod4: return q(f.kod[column - Kod1]);
    case BelgeNo: return q(f.belgeNo);
    case Kullanici: return q(f.user);
    default: return {};
  }
}

QVariant VoucherListModel::data(const QModelIndex& index, int role) const {
  // Rows or columns out of range give an empty QVariant instead of reading past rows_.
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()) || index.column() >= ColumnCount) return {};
  const FisOzeti& f = rows_[index.row()];
  const bool amount = index.column() == Borc || index.column() == Alacak;
  switch (role) {
    case Qt::DisplayRole: return text(f, index.column());
    case Qt::TextAlignmentRole: return amount ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::BackgroundRole:
      // Only the two amount cells of an unbalanced voucher turn red; its other cells keep the
      // alternating colour.
      if (amount && f.dengesiz()) return QBrush(Qt::red);
      return QBrush(index.row() % 2 == 0 ? QColor(0xF4, 0xF4, 0xF2) : QColor(Qt::white));
    case Qt::ForegroundRole:
      return amount && f.dengesiz() ? QVariant(QBrush(Qt::yellow)) : QVariant();
    default: return {};
  }
}

QVariant VoucherListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // There is one caption per Column value, in the same order and 15 in all, so section indexes the
  // array directly.
  static const char* names[] = {"O", "Y", "Fiş Türü", "Yev. No", "Fiş No", "Tarih", "Açıklama", "Borç", "Alacak",
                                "Özel Kod-1", "Özel Kod-2", "Özel Kod-3", "Özel Kod-4", "BelgeNo", "Kullanıcı Kodu"};
  return section >= 0 && section < ColumnCount ? QString::fromUtf8(names[section]) : QVariant();
}
