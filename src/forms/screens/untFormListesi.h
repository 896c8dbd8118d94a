// TfrmFormListesi ("Form Lisesi"): the forms of the parameter folder (upper grid) and the
// layouts of the current form (lower grid, the active one checked), the defaults panel
// " Standart Değerler " of the current layout, and the designer opened on a layout by
// double-click or Enter. A form is renamed in its grid's name cell. The layout grid's menu
// chooses the layout's picture ("Form Dosyası Seç") and printer ("Yazıcı Tanımlaması Yap");
// "Ön İzlemeyi Göster" shows the picture. Creating, renaming, deleting, copying and the layout
// menu need right 2053.
#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/prompter.h"
#include "data/session.h"
#include "forms/form_model.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTableWidget;

class TfrmFormListesi : public QDialog {
  Q_OBJECT

 public:
  TfrmFormListesi(orv::Session& session, QWidget* parent = nullptr, orv::Prompter* prompter = nullptr);
  ~TfrmFormListesi() override;

  QTableWidget* formGrid() const { return forms_; }
  QTableWidget* layoutGrid() const { return layouts_; }
  QGroupBox* printerPanel() const { return printerPanel_; }
  QListWidget* printerList() const { return printerList_; }
  QLabel* picture() const { return picture_; }
  bool showsPlaceholder() const { return placeholder_; }

  void newForm();             // "Yeni Form"
  void addLayout();           // "Ayar Ekle"
  void deleteForm();          // "Form Sil": the form with its layouts, boxes and helpers
  void deleteLayout();        // "Ayar Sil"
  void toggleActive();        // "Bu Formu Aktif Yap"
  void saveDefaults();        // "Kayıt Et"
  void rememberLayout();      // "Formu Kopyala"
  void pasteLayout(bool append);  // "Kopyalanan Ayarları Yükle" / "Kopyalanan Ayarlara Ekle"
  void renameForm(int row, const QString& name);   // the form grid's name cell
  void choosePicture();       // "Form Dosyası Seç"
  void showPrinterPanel();    // "Yazıcı Tanımlaması Yap"
  void confirmPrinter();      // its "Tamam"
  void showPicture(bool on);  // "Ön İzlemeyi Göster"

  // The picture dialog (a file name, or empty when cancelled), starting in the given folder.
  std::function<QString(const QString& folder)> askPictureFile;
  // The printers of the platform and the current one.
  std::function<QStringList()> printerNames;
  std::function<QString()> currentPrinter;
  void openDesigner();
  void selectForm(int row);

 protected:
  void done(int result) override;  // keeps the layout grid's column widths
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool mayChange();
  void reloadForms(std::int64_t keepForm = 0);
  void reloadLayouts(std::int64_t keepLayout = 0);
  void showDefaults();
  const orv::forms::FormTop* currentForm() const;
  const orv::forms::FormAlt* currentLayout() const;
  bool report(const orv::Status& s);
  QWidget* buildDefaultsPanel();
  QWidget* buildPicturePanel();
  void buildPrinterPanel();
  void showLayoutMenu(const QPoint& at);
  void refreshPicture();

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
  QPushButton* pictureButton_ = nullptr;
  QScrollArea* pictureArea_ = nullptr;
  QLabel* picture_ = nullptr;
  bool placeholder_ = false;
  QGroupBox* printerPanel_ = nullptr;
  QListWidget* printerList_ = nullptr;
};
