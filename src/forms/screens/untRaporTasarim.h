// TfrmRaporTasarim ("Rapor Tasarımı"): the boxes of one layout on the design surface, with the
// menus "Dosya", "Alanlar", "Seçili Alanlar" and "Düzen", the keys of the surface and a status
// bar (current box position and size, mouse position, "-", lock state; clicking the first two
// asks for the position or the size). Works on a copy in memory; "Sakla" stores it (right 2053),
// closing a changed design asks first. "Yazdır" and "Cetvel" print the test and ruler pages.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "common/prompter.h"
#include "data/session.h"
#include "forms/designer.h"

class DesignSurface;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;

class TfrmRaporTasarim : public QDialog {
  Q_OBJECT

 public:
  // prompter: where messages and questions go (message boxes when null).
  TfrmRaporTasarim(orv::Session& session, orv::forms::FormDesign design, QWidget* parent = nullptr,
                   orv::Prompter* prompter = nullptr);
  ~TfrmRaporTasarim() override;

  orv::forms::Designer& designer() { return designer_; }
  DesignSurface* surface() const { return surface_; }
  QMenuBar* menus() const { return menuBar_; }
  QString statusText() const;  // the five panels joined by " | "

  bool save();                        // "Sakla": true when stored
  void addBox();                      // "Yeni Alan Ekle" at the last mouse position
  void removeCurrent();               // "Alanı Sil", after the question
  void duplicateCurrent();            // "Alan Çoğalt"
  void duplicateCurrentMany(int count);
  void removeSelected();              // "Seçili Alanları Sil", after the question
  void editCurrent();                 // "Alan Özellikleri"
  void editHelpers();                 // "Yardımcı Formüller"
  void showBoxList();                 // "Alan Listesi"
  void bringCurrentToFront();         // "Alanı Öne Getir"
  void editPosition(bool size);       // the status bar: "Sol"/"Üst", or "Genişlik"/"Yükseklik"
  void testPrint();                   // "Yazdır"
  void rulerPrint();                  // "Cetvel"

  // Where the prints go: a PDF file when set (also asked for when no printer is installed),
  // else the page preview when the parameter says so, else the default printer.
  QString printFile;
  // The input dialog of typed numbers: the text, or nothing when cancelled.
  std::function<std::optional<QString>(const QString& title, const QString& label, const QString& value)> askText;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  bool handleKey(QKeyEvent* event);  // true when the key was used
  void buildMenus();
  void buildStatusBar();
  void refresh();
  void applyToTargets(const std::function<void(orv::forms::FrmAlan&)>& change);
  bool needSelection();
  // A whole number asked in a dialog; "Hatalı Giriş !..." for any other text.
  std::optional<int> askNumber(const QString& title, const QString& label, const QString& value);
  void printPage(bool ruler);
  void showCurrent();   // scrolls the current box into view
  bool confirmClose();

  orv::Session& session_;
  orv::forms::Designer designer_;
  std::unique_ptr<orv::Prompter> ownPrompter_;
  orv::Prompter* prompter_;
  QMenuBar* menuBar_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  DesignSurface* surface_ = nullptr;
  QLabel* panels_[5] = {};
  QAction* lock_ = nullptr;   // "Alanları Kilitle"
  QPoint mouse_;
};
