// TfrmFormListesi ("Form Lisesi"): the forms of the parameter folder (upper grid) and the
// layouts of the current form (lower grid, the active one checked), the defaults panel
// " Standart Değerler " of the current layout, and the designer opened on a layout by
// double-click or Enter. Creating, deleting and copying need right 2053.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/prompter.h"
#include "data/session.h"
#include "forms/form_model.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;

class TfrmFormListesi : public QDialog {
  Q_OBJECT

 public:
  TfrmFormListesi(orv::Session& session, QWidget* parent = nullptr, orv::Prompter* prompter = nullptr);
  ~TfrmFormListesi() override;

  QTableWidget* formGrid() const { return forms_; }
  QTableWidget* layoutGrid() const { return layouts_; }

  void newForm();             // "Yeni Form"
  void addLayout();           // "Ayar Ekle"
  void deleteForm();          // "Form Sil": the form with its layouts, boxes and helpers
  void deleteLayout();        // "Ayar Sil"
  void toggleActive();        // "Bu Formu Aktif Yap"
  void saveDefaults();        // "Kayıt Et"
  void rememberLayout();      // "Formu Kopyala"
  void pasteLayout(bool append);  // "Kopyalanan Ayarları Yükle" / "Kopyalanan Ayarlara Ekle"
  void openDesigner();
  void selectForm(int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool mayChange();
  void reloadForms(std::int64_t keepForm = 0);
  void reloadLayouts(std::int64_t keepLayout = 0);
  void showDefaults();
  const orv::forms::FormTop* currentForm() const;
  const orv::forms::FormAlt* currentLayout() const;
  bool report(const orv::Status& s);
  QWidget* buildDefaultsPanel();

  orv::Session& session_;
  std::unique_ptr<orv::Prompter> ownPrompter_;
  orv::Prompter* prompter_;
  std::vector<orv::forms::FormTop> formRows_;
  std::vector<orv::forms::FormAlt> layoutRows_;
  std::int64_t remembered_ = 0;
  QTableWidget* forms_ = nullptr;
  QTableWidget* layouts_ = nullptr;
  QLineEdit* fontName_ = nullptr;
  QSpinBox* fontSize_ = nullptr;
  QLineEdit* fontColour_ = nullptr;
  QSpinBox* paperWidth_ = nullptr;
  QSpinBox* paperLength_ = nullptr;
  QSpinBox* left_ = nullptr;
  QSpinBox* top_ = nullptr;
  QComboBox* orientation_ = nullptr;
};
