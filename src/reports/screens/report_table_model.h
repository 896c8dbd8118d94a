// The grid model of a report table: every column including DIGER (hidden by the view), amounts
// right-aligned in the company's amount format, marker rows bold, page-end rows silver with
// their page caption.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include "reports/report_view.h"

class ReportTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  ReportTableModel(orv::reports::PreparedReport report, orv::FormatSettings format,
                   std::string amountFormat, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  const orv::reports::PreparedReport& report() const { return report_; }

 private:
  QString cellText(const orv::reports::ReportRow& row, int column) const;
  orv::reports::PreparedReport report_;
  orv::FormatSettings format_;
  std::string amountFormat_;
};

// Draws the red dotted double line under page-end rows and through "3" and "6" rows.
class ReportRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
