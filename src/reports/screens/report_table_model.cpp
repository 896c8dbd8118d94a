// Grid model and row painting of report tables.
#include "reports/screens/report_table_model.h"

#include <QFont>
#include <QPainter>

#include "common/format.h"

using namespace orv::reports;

ReportTableModel::ReportTableModel(PreparedReport report, orv::FormatSettings format,
                                   std::string amountFormat, QObject* parent)
    : QAbstractTableModel(parent), report_(std::move(report)), format_(format),
      amountFormat_(std::move(amountFormat)) {}

int ReportTableModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows, one per report table row.
  return parent.isValid() ? 0 : static_cast<int>(report_.table->rowCount());
}

int ReportTableModel::columnCount(const QModelIndex& parent) const {
  // One column more than the data columns; the last shows the row kind and is headed DIGER.
  return parent.isValid() ? 0 : report_.dataColumnCount + 1;
}

QString ReportTableModel::cellText(const ReportRow& row, int column) const {
  if (column == report_.dataColumnCount) return QString::fromStdString(rowKindText(row.kind));
  const Cell& cell = row.cells.at(column);
  // Column 0 of a page-end row shows the value of the page column followed by ". Sayfa Sonu ",
  // e.g. "3. Sayfa Sonu ". Column 1 of such a row is left blank.
  if (row.kind == RowKind::PageEnd && column == 0)
    return QString::fromStdString(row.text(report_.table->columnIndex(report_.pageColumn)) + ". Sayfa Sonu ");
  if (row.kind == RowKind::PageEnd && column == 1) return {};
  // A group total shows its name and its amounts; its key in BOLUM is for the prints.
  const bool amountColumn = column < static_cast<int>(report_.grid.size()) && report_.grid[column].amount;
  // Group totals keep only column 2 and the amount columns; every other cell is blank.
  if (row.kind == RowKind::GroupTotal && column != 2 && !amountColumn) return {};
  if (const auto* s = std::get_if<std::string>(&cell)) return QString::fromStdString(*s);
  if (const auto* d = std::get_if<double>(&cell)) {
    // In data rows, a number in a method column is shown as methodText. In other rows the same
    // column shows the plain formatted number.
    if (row.kind == RowKind::Data && column < static_cast<int>(report_.grid.size()) && report_.grid[column].method)
      return QString::fromStdString(orv::reports::methodText(*d));
    const bool amount = column < static_cast<int>(report_.grid.size()) && report_.grid[column].amount;
    // Amount columns use the company's grid amount format, and other numbers use an empty format
    // string.
    return QString::fromStdString(orv::formatFloat(amount ? amountFormat_ : "", *d, format_));
  }
  if (const auto* d = std::get_if<orv::Date>(&cell))
    return QString::fromStdString(orv::formatDate("dd/mm/yyyy", *d, format_));
  return {};
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const {
  // Out-of-range indexes give an empty variant before row() is reached.
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const ReportRow& row = report_.table->row(static_cast<size_t>(index.row()));
  switch (role) {
    case Qt::DisplayRole: return cellText(row, index.column());
    case Qt::TextAlignmentRole: {
      const int c = index.column();
      const bool amount = c < static_cast<int>(report_.grid.size()) && report_.grid[c].amount;
      // Amount columns are right-aligned and all others left-aligned, always vertically centred.
      return QVariant::fromValue(Qt::AlignVCenter | (amount ? Qt::AlignRight : Qt::AlignLeft));
    }
    case Qt::FontRole:
      // Every row that is not a data row is bold.
      if (row.kind != RowKind::Data) {
        QFont f;
        f.setBold(true);
        return f;
      }
      return {};
    case Qt::BackgroundRole:
      return row.kind == RowKind::PageEnd ? QVariant(QColor(Qt::lightGray)) : QVariant();
    // Carries the row kind as an int, which ReportRowDelegate reads to choose its background and
    // lines.
    case Qt::UserRole: return static_cast<int>(row.kind);
    default: return {};
  }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // Columns past the grid definition, such as the row-kind column, are captioned DIGER.
  if (section >= static_cast<int>(report_.grid.size())) return QStringLiteral("DIGER");
  QString caption = QString::fromStdString(report_.grid[section].caption);
  if (report_.headerRows > 1) {   // two header rows: the caption's words over two lines
    // With two header rows, the caption splits at the last space at or before size/2+1, or else at
    // its first space. For example, "Net Book Value" (14 characters) searches back from 8 and
    // gives "Net Book" over "Value". A one-word caption gets an empty second line.
    const int middle = caption.lastIndexOf(' ', caption.size() / 2 + 1);
    const int split = middle > 0 ? middle : caption.indexOf(' ');
    caption = split > 0 ? caption.left(split) + '\n' + caption.mid(split + 1) : caption + '\n';
  }
  return caption;
}

void ReportRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  // The focused cell is painted yellow with blue text and without the selection highlight, so it
  // stands out inside a selected row.
  if (opt.state & QStyle::State_HasFocus) {
    painter->fillRect(opt.rect, Qt::yellow);
    opt.palette.setColor(QPalette::Text, Qt::blue);
    opt.palette.setColor(QPalette::HighlightedText, Qt::blue);
    opt.state &= ~QStyle::State_Selected;
  }
  const auto kind = static_cast<RowKind>(index.data(Qt::UserRole).toInt());
  // Rule and separator rows draw only the background and no text.
  if (kind == RowKind::Rule || kind == RowKind::Separator) {
    painter->fillRect(opt.rect, opt.palette.base());
  } else {
    QStyledItemDelegate::paint(painter, opt, index);
  }
  // Only page-end, rule and separator rows get the red dotted double line. It is placed 2 pixels
  // above the bottom of page-end rows and 8 pixels below the top of the others.
  if (kind != RowKind::PageEnd && kind != RowKind::Rule && kind != RowKind::Separator) return;
  painter->save();
  painter->setPen(QPen(Qt::red, 1, Qt::DotLine));
  const QRect r = opt.rect;
  const int y = kind == RowKind::PageEnd ? r.bottom() - 2 : r.top() + 8;
  painter->drawLine(r.left(), y, r.right(), y);
  painter->drawLine(r.left(), y + 1, r.right(), y + 1);
  painter->restore();
}
