// The right side of TfrmParametre for the two definition groups: the list of printer
// definitions with their editing panel, and the list of label layouts with theirs. Each
// list shows a title with "  :AKTİF" or "  :-"; each panel has "Sil", "Ekle" and "Kaydet"
// (labels also "Detay"), disabled without right 2013.
#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "common/prompter.h"
#include "data/session.h"
#include "definitions/label_layouts.h"
#include "definitions/printer_definitions.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orv::screens {

class PrinterPanel : public QWidget {
  Q_OBJECT

 public:
  PrinterPanel(Session& session, Prompter& prompter, bool mayChange, QWidget* parent = nullptr);
  void reload(long long selectUlas = 0);
  void add();                          // "Ekle": asks the name
  void addNamed(const QString& name);
  void save();                         // "Kaydet"
  void remove();                       // "Sil": asks first

  QListWidget* list() const { return list_; }
  QLineEdit* item(size_t i) const { return items_[i]; }
  QComboBox* printerBox() const { return printer_; }
  QListWidget* users() const { return users_; }
  QCheckBox* currentBox() const { return current_; }

 private:
  void showRow(int row);
  definitions::YaziciTanimi fromPanel() const;
  QWidget* buildPanel();

  Session& session_;
  Prompter& prompter_;
  std::vector<definitions::YaziciTanimi> printers_;
  QListWidget* list_ = nullptr;
  std::array<QLineEdit*, definitions::kPrinterItemCount> items_{};
  QComboBox* printer_ = nullptr;
  QListWidget* users_ = nullptr;
  QCheckBox* current_ = nullptr;
};

class LabelPanel : public QWidget {
  Q_OBJECT

 public:
  LabelPanel(Session& session, Prompter& prompter, bool mayChange, QWidget* parent = nullptr);
  void reload(long long selectUlas = 0);
  void add();
  void addNamed(const QString& name);
  void save();
  void remove();
  void showDetail();                   // "Detay": the eight text lines

  QListWidget* list() const { return list_; }
  QLineEdit* number(size_t i) const { return numbers_[i]; }
  QLineEdit* text(size_t i) const { return texts_[i]; }
  QCheckBox* currentBox() const { return current_; }
  QCheckBox* graphicBox() const { return graphic_; }
  QDialog* detail() const { return detail_; }

 private:
  void showRow(int row);
  definitions::EtiketAyari fromPanel() const;
  QWidget* buildPanel();
  void buildDetail();

  Session& session_;
  Prompter& prompter_;
  int group_ = 0;
  std::vector<definitions::EtiketAyari> labels_;
  QListWidget* list_ = nullptr;
  std::array<QLineEdit*, definitions::kLabelNumberCount> numbers_{};
  std::array<QLineEdit*, definitions::kLabelTextCount> texts_{};
  QCheckBox* current_ = nullptr;
  QCheckBox* graphic_ = nullptr;
  QDialog* detail_ = nullptr;
};

}  // namespace orv::screens
