// TfrmRapDemirbasListesi: the criteria of the asset list ("Sabit Kıymetler Listesi"). "Tamam"
// builds the report table with the waiting window; a stopped build keeps the window open.
#pragma once

#include <QDialog>
#include <memory>

#include "data/session.h"
#include "reports/asset_list.h"

class QComboBox;
class QLineEdit;
class QDateEdit;
class QSpinBox;
class QListWidget;
class QGridLayout;

class TfrmRapDemirbasListesi : public QDialog {
  Q_OBJECT

 public:
  TfrmRapDemirbasListesi(orv::Session& session, QWidget* parent = nullptr);

  orv::reports::AssetListCriteria criteria() const;
  // Builds with the criteria on the screen; true when the table is complete.
  bool buildReport();
  std::shared_ptr<const orv::reports::ReportTable> table() const { return table_; }
  int listType() const { return builtType_; }

  bool ReportReady = false;
  bool FirstShow = true;
  bool Stopped = false;

 protected:
  void showEvent(QShowEvent* event) override;
  // "?" in an asset-code edit opens the record search.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QComboBox* codePicker(const orv::CodeList& list, const QString& name);
  void addRange(QGridLayout* grid, int row, const QString& label, QWidget* from, QWidget* to);
  QDateEdit* dateEdit(const QString& name);
  QListWidget* choiceList(const QString& name, const QStringList& items);
  // Fills the department picker and the code edit of one side from the chosen card.
  void takeCard(long long ulas, QComboBox* department, QLineEdit* code);

  orv::Session& session_;
  QComboBox *cbbolum1_, *cbbolum2_, *CbListe_, *EdZimmet_;
  QLineEdit *edKiymet1_, *edKiymet2_;
  QComboBox* edKod_[4][2];
  QDateEdit* dates_[10];
  QSpinBox *edBitYil1_, *edBitYil2_;
  QListWidget *ChCb1_, *ChCb2_, *ChCb3_, *ChCbStatu_;
  std::shared_ptr<const orv::reports::ReportTable> table_;
  int builtType_ = 0;
};
