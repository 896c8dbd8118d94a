// TfrmGenPrintPreview: the base of the report preview windows. It shows a prepared report in a
// grid (two header rows where the report has them, DIGER hidden, widths stored per report key
// in DEM002.INI), goes to a page, re-runs the criteria, and prints in the chosen style: text to
// the dot-matrix printer (1), graphics through the page preview (2) or text into a file (3).
// A report's window supplies RunCriteria: the criteria window and its build.
#pragma once

#include <QString>
#include <optional>

#include "app/screens/untGenMain.h"
#include "data/session.h"
#include "reports/report_view.h"
#include "reports/table_export.h"

class QLabel;
class QTableView;
class QToolButton;
class QMenu;
class QAction;
class QFrame;
class ReportTableModel;

class TfrmGenPrintPreview : public TfrmGenMain {
  Q_OBJECT

 public:
  TfrmGenPrintPreview(orv::Session& session, QWidget* parent = nullptr);
  ~TfrmGenPrintPreview() override;

  int printStyle() const { return PrintStyle; }
  const QString& printFileName() const { return PrintFileName; }
  // Style 3 asks for the file first; a cancelled dialog keeps the style and the file.
  void choosePrintStyle(int style);
  // Opens a built report in the grid (also what a completed re-run does).
  void showReport(orv::reports::PreparedReport report);
  bool hasReport() const { return model_ != nullptr; }
  const orv::reports::PreparedReport* report() const;
  QTableView* grid() const { return dbgr1_; }
  // "Sayfaya Git" with the typed text; messages as the window shows them.
  void goToPageText(const QString& text);
  void rerunReport();
  void print();
  // "Excel'e Aktar": the sheet into the export folder, opened by the desktop's spreadsheet program.
  void exportToSpreadsheet();
  // An "Aktar" menu item: the table into a chosen file of that format.
  void exportToFile(orv::reports::ExportFormat format);

  // The shared print file name of the program run.
  static QString& sharedPrintFileName();

 protected:
  // Shows the criteria window; the prepared report when a build completed, else nothing.
  virtual std::optional<orv::reports::PreparedReport> RunCriteria(bool firstShow) = 0;
  // The file dialog of style 3 (tests replace it); empty when cancelled.
  virtual QString askPrintFile();
  // The save dialog of an export (tests replace it); empty when cancelled.
  virtual QString askExportFile(orv::reports::ExportFormat format);
  // Hands a written sheet to the desktop's spreadsheet program (tests replace it).
  virtual bool openExported(const QString& path);
  // Escape during an export: "Excel'e aktarımı kesmek istiyor musunuz ?" (tests replace it).
  virtual bool confirmStopExport();
  // The outcome of an export (tests replace it to read the text).
  virtual void showExportMessage(bool failure, const QString& text);

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  orv::Session& session_;

 private:
  void buildToolBar();
  void applyPrintStyle(int style);
  void storeWidths();
  void restoreWidths();
  void printGraphic(const orv::reports::PreparedReport& report);
  void showPanel(const QString& text);

  // The columns the grid shows, in its order, with their captions.
  orv::reports::ExportOptions visibleColumns() const;

  bool ExportRunning = false;   // rows are being written: Escape offers to stop
  bool ExportStop = false;
  int PrintStyle = 1;
  QString PrintFileName;
  bool firstShown_ = false;
  ReportTableModel* model_ = nullptr;
  QTableView* dbgr1_;
  QLabel* lbrapor_;
  QFrame* Panel1_;
  QLabel* panelText_;
  QToolButton* btPrint_;
  QMenu* popPrint_;
  QAction* styleActions_[3];
};
