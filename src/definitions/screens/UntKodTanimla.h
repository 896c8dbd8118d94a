// TFrmKodTanimla ("Muhasebe Kodları Tanımlama Bölümü"): the code definitions 001 ... 009 in
// "Kod Bölümleri" and the values of the selected one in "Kod Açıklamaları". Values are written
// as soon as a cell is left; a refused change is told and the cell shows the stored value
// again. Opening needs right 2030, changing 2033. Closing refills the session's code lists.
#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "common/prompter.h"
#include "data/session.h"
#include "definitions/code_definitions.h"

class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;

class TFrmKodTanimla : public QDialog {
  Q_OBJECT

 public:
  // prompter: where messages and questions go (message boxes when null).
  TFrmKodTanimla(orv::Session& session, QWidget* parent = nullptr, orv::Prompter* prompter = nullptr);
  ~TFrmKodTanimla() override;

  void selectHeader(int row);
  void addValue();     // "Ekle"
  void deleteValue();  // "Sil" (asks first)

  QTableView* headerView() const { return headers_; }
  QTableView* valueView() const { return values_; }
  QStandardItemModel* valueModel() const { return valueModel_; }
  QPushButton* addButton() const { return btEkle_; }
  QPushButton* deleteButton() const { return btSil_; }

 protected:
  void done(int result) override;  // refills the code lists

 private:
  void buildLayout();
  void loadValues();
  void valueEdited(QStandardItem* item);
  long long currentHeader() const;

  orv::Session& session_;
  std::unique_ptr<orv::Prompter> ownPrompter_;
  orv::Prompter* prompter_;
  bool mayChange_;
  bool loading_ = false;
  std::vector<orv::definitions::KodBaslik> headerList_;
  std::vector<orv::definitions::KodDegeri> valueList_;
  QTableView* headers_ = nullptr;
  QTableView* values_ = nullptr;
  QStandardItemModel* headerModel_ = nullptr;
  QStandardItemModel* valueModel_ = nullptr;
  QPushButton* btEkle_ = nullptr;
  QPushButton* btSil_ = nullptr;
};
