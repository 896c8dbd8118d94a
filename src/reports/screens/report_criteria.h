// TfrmRapKriter: the pieces every report's criteria window shares: the department, asset-code
// and special-code ranges (the code edits with the "?" record search), the check lists with
// "Hepsi", date boxes, the "Tamam"/"Vazgeç" buttons and the flags the preview reads.
#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

#include "data/session.h"
#include "reports/condition.h"

class QComboBox;
class QLineEdit;
class QDateEdit;
class QListWidget;
class QGridLayout;

class TfrmRapKriter : public QDialog {
  Q_OBJECT

 public:
  TfrmRapKriter(orv::Session& session, QWidget* parent = nullptr);

  bool ReportReady = false;
  bool FirstShow = true;
  bool Stopped = false;

 protected:
  void showEvent(QShowEvent* event) override;
  // "?" in an asset-code edit opens the record search.
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Rows 0 to 5 of the grid: "Bölüm :", "Sabit Kiymet Kodu :", "Özel Kod -1:" .. "Özel Kod -4:".
  void addCodeRanges(QGridLayout* grid);
  // `ChCb1` "Hesaplama Şekli", `ChCb2` "Amortisman Şekli", `ChCb3` "Amortisman Dönemi".
  std::array<QListWidget*, 3> addMethodLists();
  // "&Tamam" runs `build` and closes the window when it completes; "&Vazgeç" closes it.
  void addButtons(QGridLayout* grid, int row, int columns, std::function<bool()> build);

  QComboBox* codePicker(const orv::CodeList& list, const QString& name);
  void addRange(QGridLayout* grid, int row, const QString& label, QWidget* from, QWidget* to);
  QDateEdit* dateEdit(const QString& name);
  QListWidget* choiceList(const QString& name, const QStringList& items);

  // The ranges of addCodeRanges as criteria.
  orv::reports::CodeRange departmentRange() const;
  orv::reports::TextRange codeRange() const;
  std::array<orv::reports::CodeRange, 4> specialRanges() const;

  static orv::Date dateOf(const QDateEdit* edit);   // the zero date when empty
  static orv::reports::MultiChoice choiceOf(const QListWidget* list);

  orv::Session& session_;
  QComboBox *cbbolum1_ = nullptr, *cbbolum2_ = nullptr;
  QLineEdit *edKiymet1_ = nullptr, *edKiymet2_ = nullptr;
  QComboBox* edKod_[4][2] = {};

 private:
  // Fills the department picker and the code edit of one side from the chosen card.
  void takeCard(long long ulas, QComboBox* department, QLineEdit* code);
};
