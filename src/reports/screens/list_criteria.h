// TfrmListCriteria: the base of the list reports' criteria windows. It holds the criteria every
// list shares (department, asset code with the "?" record search, special codes 1 to 4, the
// method, kind and period lists), the pieces the windows add (date ranges, choice lists, code
// pickers), "Tamam"/"Vazgeç", and the build with the waiting window.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "common/prompter.h"
#include "common/result.h"
#include "data/session.h"
#include "reports/asset_list.h"
#include "reports/grouped_build.h"

class QComboBox;
class QLineEdit;
class QDateEdit;
class QListWidget;
class QGridLayout;
class QSpinBox;

class TfrmListCriteria : public QDialog {
  Q_OBJECT

 public:
  std::shared_ptr<const orv::reports::ReportTable> table() const { return table_; }

  // Builds with the criteria on the screen; true when the table is complete.
  virtual bool buildReport() = 0;

  bool ReportReady = false;
  bool FirstShow = true;
  bool Stopped = false;

 protected:
  TfrmListCriteria(orv::Session& session, const QString& title, QWidget* parent);

  // The shared criteria into `c`: department, code, special codes, method, kind and period.
  void fillCommon(orv::assets::CardSelection& c) const;
  // Runs a build with the waiting window: a failure is shown, a stop keeps the window open.
  bool runBuild(const char* waitText,
                const std::function<orv::Result<orv::reports::BuiltReport>(orv::Prompter&)>& build);
  // Shows a missing required value and puts the focus on its control.
  bool refuse(const char* message, QWidget* focus);
  // "Tamam" and "Vazgeç" in the given row of the grid.
  void addButtons(int row);

  QComboBox* codePicker(const orv::CodeList& list, const QString& name);
  void addRange(int row, const QString& label, QWidget* from, QWidget* to);
  QDateEdit* dateEdit(const QString& name);
  QListWidget* choiceList(const QString& name, const QStringList& items);
  QComboBox* itemBox(const QString& name, const QStringList& items);
  // A labelled control in the right-hand column, at its next free place.
  void addAtRight(const QString& label, QWidget* widget, int rows = 1);
  static orv::Date dateOf(const QDateEdit* e);
  static orv::reports::MultiChoice choiceOf(const QListWidget* list);

  void showEvent(QShowEvent* event) override;
  // "?" in an asset-code edit opens the record search.
  bool eventFilter(QObject* watched, QEvent* event) override;

  orv::Session& session_;
  QGridLayout* grid_;
  QComboBox *cbbolum1_, *cbbolum2_;
  QLineEdit *edKiymet1_, *edKiymet2_;
  QComboBox* edKod_[4][2];
  QListWidget *ChCb1_, *ChCb2_, *ChCb3_;

 private:
  // Fills the department picker and the code edit of one side from the chosen card.
  void takeCard(long long ulas, QComboBox* department, QLineEdit* code);

  std::shared_ptr<const orv::reports::ReportTable> table_;
  int rightRow_ = 0;
};

// The items of "Gruplama Şekli".
QStringList groupingItems();
// The custodian box of the list criteria: free text or a description of code list 006.
QComboBox* custodianBox(QWidget* parent, const orv::CodeList& custodians);
// A pair of end-year boxes ("Amortisman Bitiş Yılı").
std::pair<QSpinBox*, QSpinBox*> endYearBoxes(QWidget* parent);
