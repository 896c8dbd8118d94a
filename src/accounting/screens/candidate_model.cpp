/*
 * Serves the candidate rows (Aday) and their period figures (DonemTutari) as a nine-column table
 * for the grid. The selection is a set of ulas keys, with running totals kept in sub-units in
 * units_. setRows replaces the data and resets the selection. add and remove change the set and
 * adjust the totals through changed, and totals converts the sums for display. Selected rows are
 * drawn with a green background and blue text.
 */
#include "accounting/screens/candidate_model.h"

#include <QBrush>
#include <QColor>

#include "common/codes.h"
#include "common/format.h"
#include "common/money.h"

using orv::accounting::Aday;
using orv::accounting::DonemTutari;

namespace {

const char* kHeaders[] = {"Bölüm", "Sabit Kıymet Kodu", "Adı", "Tarih", "Değ.Amortisman", "Net Değer Artışı",
                          "Normal Amortisman", "Muh.Fiş No", "M.Fiş Tarihi"};
constexpr int kColumns = 9;

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

CandidateModel::CandidateModel(const orv::Session& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {}

// figures_ is resized to the row count so figures_[row] is valid for every row; rows without
// figures get default-constructed ones. Selection and totals are reset because they describe the
// old rows.
void CandidateModel::setRows(std::vector<Aday> rows, std::vector<DonemTutari> figures) {
  beginResetModel();
  rows_ = std::move(rows);
  figures_ = std::move(figures);
  figures_.resize(rows_.size());
  selected_.clear();
  for (long long& u : units_) u = 0;
  endResetModel();
  emit selectionChanged();
}

// sign is +1 when a row is added and -1 when it is removed. For example, a row with
// amortismanTutari 1250 adds 1250 to units_[2] when selected and takes it off again when removed.
// The row is repainted so its colours follow.
void CandidateModel::changed(int row, int sign) {
  const DonemTutari& f = figures_[row];
  units_[0] += sign * f.donemDAmortisman();
  units_[1] += sign * f.donemNetDegerArtisi();
  units_[2] += sign * f.amortismanTutari;
  emit dataChanged(index(row, 0), index(row, kColumns - 1));
  emit selectionChanged();
}

CandidateModel::Totals CandidateModel::totals() const {
  const bool kurus1 = session_.company.kurus1;
  return {orv::fromSubUnits(units_[0], kurus1), orv::fromSubUnits(units_[1], kurus1),
          orv::fromSubUnits(units_[2], kurus1)};
}

// Refuses a row that is out of range, already selected, or rejected by secilebilir for this
// postedMaySelect. Rows are keyed by ulas, so rows sharing an ulas show as selected together.
bool CandidateModel::add(int row, bool postedMaySelect) {
  if (row < 0 || row >= rowCount() || isSelected(row)) return false;
  if (!orv::accounting::secilebilir(rows_[row], postedMaySelect)) return false;
  selected_.insert(rows_[row].ulas);
  changed(row, 1);
  return true;
}

bool CandidateModel::remove(int row) {
  if (row < 0 || row >= rowCount() || !isSelected(row)) return false;
  selected_.erase(rows_[row].ulas);
  changed(row, -1);
  return true;
}

bool CandidateModel::isSelected(int row) const {
  return row >= 0 && row < rowCount() && selected_.count(rows_[row].ulas) > 0;
}

void CandidateModel::selectAll(bool postedMaySelect) {
  // The selection is cleared first so the totals count only the rows added below.
  clearSelection();
  for (int r = 0; r < rowCount(); ++r) add(r, postedMaySelect);
}

void CandidateModel::clearSelection() {
  selected_.clear();
  for (long long& u : units_) u = 0;
  // Skipped on an empty model, where rowCount() - 1 would give an invalid index.
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1));
  emit selectionChanged();
}

// Rows come back in model order, not in the order they were selected.
std::vector<Aday> CandidateModel::selectedRows() const {
  std::vector<Aday> out;
  for (const Aday& a : rows_)
    if (selected_.count(a.ulas)) out.push_back(a);
  return out;
}

int CandidateModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}
int CandidateModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant CandidateModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumns) return {};
  const Aday& a = rows_[index.row()];
  const DonemTutari& f = figures_[index.row()];
  // Columns 4 to 6 hold amounts and are right-aligned; the selection colours are checked before
  // any other role.
  const bool amount = index.column() >= 4 && index.column() <= 6;
  if (role == Qt::BackgroundRole && isSelected(index.row())) return QBrush(QColor(Qt::green));
  if (role == Qt::ForegroundRole && isSelected(index.row())) return QBrush(QColor(Qt::blue));
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue((amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const orv::FormatSettings fs = orv::formatSettings(session_.values);
  const std::string& format = session_.formats.amount;
  const bool kurus1 = session_.company.kurus1;
  switch (index.column()) {
    case 0: return q(a.bolum);
    case 1: return q(orv::applyCodeMask(session_.values.assetCodeMask, a.sabitKiymet, 1, session_.values.accountGroupSeparator));
    case 2: return q(a.adi);
    case 3: return q(orv::formatDate("dd/mm/yyyy", a.tarih, fs));
    case 4: return q(orv::formatFloat(format, orv::fromSubUnits(f.donemDAmortisman(), kurus1), fs));
    case 5: return q(orv::formatFloat(format, orv::fromSubUnits(f.donemNetDegerArtisi(), kurus1), fs));
    case 6: return q(orv::formatFloat(format, orv::fromSubUnits(f.amortismanTutari, kurus1), fs));
    case 7: return q(a.muhFisNo);
    // Column 8 shows the voucher date, or nothing when it is null.
    default: return a.muhFisTarih.isNull() ? QString() : q(orv::formatDate("dd/mm/yyyy", a.muhFisTarih, fs));
  }
}

QVariant CandidateModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return {};
  return QString::fromUtf8(kHeaders[section]);
}
