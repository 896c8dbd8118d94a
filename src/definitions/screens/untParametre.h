// TfrmParametre ("Parametreler"): the parameter groups on the left; on the right the rows of
// an ordinary group (title and value, written when a cell is left), or the printer
// definitions, or the label layouts with their panels. Opening needs right 2010; without 2013
// the rows are read-only and the panels' buttons disabled. Closing reloads the parameters
// into the session, so a change takes effect at once.
#pragma once

#include <memory>
#include <vector>

#include "app/screens/untGenMain.h"
#include "common/prompter.h"
#include "data/parameters.h"
#include "data/session.h"
#include "definitions/parameter_editing.h"

class QStackedWidget;
class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace orv::screens {
class LabelPanel;
class PrinterPanel;
}  // namespace orv::screens

class TfrmParametre : public TfrmGenMain {
  Q_OBJECT

 public:
  // prompter: where messages and questions go (message boxes when null).
  TfrmParametre(orv::Session& session, QWidget* parent = nullptr, orv::Prompter* prompter = nullptr);
  ~TfrmParametre() override;

  void selectGroup(int row);
  orv::definitions::GroupKind groupKind() const { return kind_; }
  void appendRow();        // Down on the last row
  void deleteRow();        // Ctrl+Delete (asks first)

  QTableView* groupView() const { return groups_; }
  QTableView* rowView() const { return rows_; }
  QStandardItemModel* rowModel() const { return rowModel_; }
  orv::screens::PrinterPanel* printerPanel() const { return printers_; }
  orv::screens::LabelPanel* labelPanel() const { return labels_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;  // reloads the parameters

 private:
  void buildLayout();
  void loadRows();
  void rowEdited(QStandardItem* item);
  bool rowListKey(int key, Qt::KeyboardModifiers modifiers);

  orv::Session& session_;
  std::unique_ptr<orv::Prompter> ownPrompter_;
  orv::Prompter* prompter_;
  bool mayChange_;
  bool loading_ = false;
  orv::definitions::GroupKind kind_ = orv::definitions::GroupKind::Ordinary;
  std::vector<orv::db::ParameterGroup> groupList_;
  std::vector<orv::definitions::ParameterRow> rowList_;
  QTableView* groups_ = nullptr;
  QTableView* rows_ = nullptr;
  QStandardItemModel* groupModel_ = nullptr;
  QStandardItemModel* rowModel_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  orv::screens::PrinterPanel* printers_ = nullptr;
  orv::screens::LabelPanel* labels_ = nullptr;
};
