// Tfrmprintpreview: the page preview of the graphic print. Pages are drawn when shown, from the
// report (or from a page file), so a long report is never held as pictures in memory. Zoom,
// page moves, the print panel (printer, range, copies, collate) and page files (.ORD, the text
// form of the drawing operations).
#pragma once

#include <QDialog>
#include <QString>
#include <iosfwd>
#include <memory>
#include <string>

#include "reports/graphic_print.h"
#include "reports/report_view.h"
#include "render/report_painter.h"

class QLabel;
class QScrollArea;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QCheckBox;
class QRadioButton;
class QGroupBox;
class QPushButton;
class PageView;
class QPainter;
class QPrinter;

// Where the pages come from.
class PageSource {
 public:
  virtual ~PageSource() = default;
  virtual int pageCount() const = 0;
  virtual orv::reports::Page page(int index) const = 0;
  virtual const orv::reports::PageGeometry& geometry() const = 0;
  // Draws a page (`page` is what page(index) gave) on a device of the given dots per inch;
  // sources with their own drawing (forms) override it.
  virtual void paint(QPainter& painter, const orv::reports::Page& page, int index, double dpiX, double dpiY) const;
  // Sets the paper and orientation on the printer of a print.
  virtual void setUpPrinter(QPrinter& printer) const;
  // The printer the print panel offers first; empty: the default printer.
  virtual QString printerName() const { return {}; }
  // Writes every page into a page file ("Rapor Sakla"): the report pages as the text of their
  // drawing operations; a source with its own drawing writes its own kind.
  virtual void save(std::ostream& out) const;
  // A page file of this source's own kind read back as a source; nothing for any other file
  // (the preview then reads it as report pages).
  virtual std::unique_ptr<PageSource> openPageFile(const std::string& text) const;
};

// The pages of a prepared report, drawn on demand with Qt's text widths.
class ReportPageSource : public PageSource {
 public:
  ReportPageSource(const orv::reports::PreparedReport& report, const orv::reports::PageGeometry& g);
  int pageCount() const override { return document_.pageCount(); }
  orv::reports::Page page(int i) const override { return document_.page(i); }
  const orv::reports::PageGeometry& geometry() const override { return document_.geometry(); }

 private:
  orv::reports::QtMeasurer measurer_;
  orv::reports::GraphicDocument document_;
};

class Tfrmprintpreview : public QDialog {
  Q_OBJECT

 public:
  explicit Tfrmprintpreview(QWidget* parent = nullptr);
  ~Tfrmprintpreview() override;
  void setSource(std::unique_ptr<PageSource> source);
  const PageSource* source() const { return source_.get(); }
  int currentPage() const { return current_; }   // 1-based
  int pageCount() const;
  int zoom() const { return zoom_; }
  void goToPage(int page);
  void setZoom(int percent);
  void fitWidth();
  void fitPage();
  void openPrintPanel();
  bool saveTo(const QString& path);
  bool loadFrom(const QString& path);
  // Prints the chosen range as the panel says; false with the print error shown on failure.
  bool printPages(const QString& printerName, int from, int to, int copies, bool collate);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildToolBar(class QVBoxLayout* layout);
  void buildPrintPanel();
  void refresh();
  void askPageNumber();
  void printFromPanel();
  void showResolution();
  void saveDialog();
  void loadDialog();

  std::unique_ptr<PageSource> source_;
  int current_ = 1;
  int zoom_ = 100;
  bool wholePage_ = false;
  bool printing_ = false;
  PageView* view_;
  QScrollArea* scroll_;
  QLabel* lbSayfa_;
  QPushButton *btFirst_, *btPrev_, *btNext_, *btLast_, *btPageNo_;
  QGroupBox* pnyaz_;
  QComboBox* printers_;
  QRadioButton *all_, *range_;
  QLineEdit *from_, *to_;
  QSpinBox* copies_;
  QCheckBox* collate_;
};
