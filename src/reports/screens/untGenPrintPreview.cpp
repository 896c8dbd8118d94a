// The base preview window of the reports.
#include "reports/screens/untGenPrintPreview.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QSettings>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "app/screen_settings.h"
#include "data/aliases.h"
#include "render/report_painter.h"
#include "reports/screens/report_table_model.h"
#include "reports/screens/untprintpreview.h"

using namespace orv::reports;

namespace {

// Every preview window reads and writes the same INI file in the configuration folder. Column
// widths and the print style are kept under its PREVIEW group.
QSettings previewSettings() {
  return QSettings(QString::fromStdString(orv::app::settingsFile(orv::configFolder(), orv::app::kPlacementFile2)),
                   QSettings::IniFormat);
}

}  // namespace

// A single name shared by all preview windows for the program's lifetime. A file chosen in one
// window reaches another window's PrintFileName when that window next applies style 3.
QString& TfrmGenPrintPreview::sharedPrintFileName() {
  static QString name = QStringLiteral("C:\\ORV_PRINT.TXT");
  return name;
}

TfrmGenPrintPreview::TfrmGenPrintPreview(orv::Session& session, QWidget* parent)
    : TfrmGenMain(parent), session_(session) {
  setWindowTitle(QStringLiteral("Yazıcı Ön İzleme"));
  setKeyHandling(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  buildToolBar();
  // The tool bar is found by the object name that buildToolBar gave it.
  layout->addWidget(findChild<QToolBar*>(QStringLiteral("toolbar")));
  Panel1_ = new QFrame(this);
  Panel1_->setObjectName(QStringLiteral("Panel1"));
  auto* panelLayout = new QHBoxLayout(Panel1_);
  panelText_ = new QLabel(Panel1_);
  panelLayout->addWidget(panelText_);
  // The panel carries status text from showPanel and is hidden again whenever a report is shown.
  Panel1_->hide();
  layout->addWidget(Panel1_);
  lbrapor_ = new QLabel(this);
  lbrapor_->setObjectName(QStringLiteral("lbrapor"));
  lbrapor_->setStyleSheet(QStringLiteral("QLabel { background: white; color: navy; font-weight: bold; padding: 3px; }"));
  layout->addWidget(lbrapor_);
  dbgr1_ = new QTableView(this);
  dbgr1_->setObjectName(QStringLiteral("dbgr1"));
  dbgr1_->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgr1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  dbgr1_->setShowGrid(false);
  // The delegate reads the row kind from the model's Qt::UserRole.
  dbgr1_->setItemDelegate(new ReportRowDelegate(dbgr1_));
  dbgr1_->verticalHeader()->hide();
  dbgr1_->verticalHeader()->setDefaultSectionSize(dbgr1_->fontMetrics().height() + 6);
  dbgr1_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(dbgr1_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { popPrint_->exec(dbgr1_->viewport()->mapToGlobal(p)); });
  layout->addWidget(dbgr1_, 1);
  // The stored style defaults to 1, and a stored value outside 1 to 3 is applied as 1.
  PrintStyle = previewSettings().value(QStringLiteral("PREVIEW/PRINT_STYLE"), 1).toInt();
  // Must follow buildToolBar, because applyPrintStyle uses the style actions it creates.
  applyPrintStyle(PrintStyle < 1 || PrintStyle > 3 ? 1 : PrintStyle);
  resize(1100, 650);
}

TfrmGenPrintPreview::~TfrmGenPrintPreview() = default;

void TfrmGenPrintPreview::buildToolBar() {
  auto* bar = new QToolBar(QStringLiteral("Genel"), this);
  bar->setObjectName(QStringLiteral("toolbar"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const auto add = [&](const QString& name, const QString& text, const QString& hint, auto slot) {
    QAction* a = bar->addAction(text, this, slot);
    a->setObjectName(name);
    a->setToolTip(hint);
    return a;
  };
  add(QStringLiteral("btKapat"), QStringLiteral("Kapat"), QStringLiteral("Kapat"), [this] { close(); });
  QAction* print = add(QStringLiteral("btPrint"), QStringLiteral("Yazdır"),
                       QStringLiteral("Yazıcıya Gönder\nF9 Kısayol Tuşu"), [this] { this->print(); });
  add(QStringLiteral("btExcel"), QStringLiteral("Excel"), QStringLiteral("Excel'e Aktar"),
      [this] { exportToSpreadsheet(); });
  add(QStringLiteral("btSayfa"), QStringLiteral("Sayfaya Git"), QStringLiteral("Seçtiğiniz Sayfa Gitme"), [this] {
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Sayfa Atlama"), QStringLiteral("Sayfa No: "),
                                               QLineEdit::Normal, QStringLiteral("1"), &ok);
    if (ok) goToPageText(text);
  });
  add(QStringLiteral("btRapor"), QStringLiteral("Yeni Rapor"), QStringLiteral("Tekrar Rapor Hazırla"),
      [this] { rerunReport(); });
  // The action does nothing itself; its button pops up popAktar at once.
  QAction* aktar = add(QStringLiteral("btAktar"), QStringLiteral("Aktar"), QStringLiteral("Aktar"), [] {});
  auto* popAktar = new QMenu(this);
  popAktar->setObjectName(QStringLiteral("popAktar"));
  const std::pair<const char*, ExportFormat> items[] = {{"Microsoft Excel Dosyasına Aktar", ExportFormat::Xlsx},
                                                        {"HTML Dosyasına Aktar", ExportFormat::Html},
                                                        {"XML Dosyasına Aktar", ExportFormat::Xml}};
  for (const auto& [text, format] : items)
    popAktar->addAction(QString::fromUtf8(text), this, [this, format] { exportToFile(format); });
  aktar->setMenu(popAktar);
  if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(aktar)))
    button->setPopupMode(QToolButton::InstantPopup);
  // Kept so applyPrintStyle can put the current style into the button's text; it stays null when
  // the bar has no button for the action.
  btPrint_ = qobject_cast<QToolButton*>(bar->widgetForAction(print));
  popPrint_ = new QMenu(this);
  const QString texts[3] = {QStringLiteral("Raporu Nokta Vuruşlu Yazıcıya Gönder"),
                            QStringLiteral("Raporu Grafik Olarak Yazıcıya Gönder"),
                            QStringLiteral("Raporu Dosyaya Gönder")};
  // Three checkable actions for styles 1 to 3, of which applyPrintStyle keeps exactly one checked.
  for (int i = 0; i < 3; ++i) {
    styleActions_[i] = popPrint_->addAction(texts[i], this, [this, i] { choosePrintStyle(i + 1); });
    styleActions_[i]->setCheckable(true);
    styleActions_[i]->setObjectName(QStringLiteral("pop_pr%1").arg(i + 1));
  }
}

void TfrmGenPrintPreview::choosePrintStyle(int style) {
  // Style 3 first asks for a file. Clicking a checkable action toggles it, so on a cancel the
  // checks are reset to the style that was already active.
  if (style == 3) {
    const QString chosen = askPrintFile();
    if (chosen.isEmpty()) {   // cancelled: the previous style and file stay
      applyPrintStyle(PrintStyle);
      return;
    }
    // The chosen name passes through printFileName before it becomes the shared name.
    sharedPrintFileName() = QString::fromStdString(orv::reports::printFileName(chosen.toStdString()));
  }
  applyPrintStyle(style);
}

QString TfrmGenPrintPreview::askPrintFile() {
  // The dialog starts in the session's Excel folder with the shared file's name.
  const QString start = QString::fromStdString(session_.values.excelPath) + "/" +
                        QFileInfo(sharedPrintFileName()).fileName();
  return QFileDialog::getSaveFileName(this, windowTitle(), start,
                                      QStringLiteral("Salt Metin Dosyası (*.TXT *.PRN)"));
}

QString TfrmGenPrintPreview::askExportFile(ExportFormat format) {
  // The filter is picked by the integer value of `format`, so this order has to match the enum's
  // order.
  const QString filters[3] = {QStringLiteral("Microsoft Excel Dosyası (*.XLSX)"),
                              QStringLiteral("HTML Dosyası (*.HTML *.HTM)"), QStringLiteral("XML Dosyası (*.XML)")};
  return QFileDialog::getSaveFileName(this, windowTitle(), QString::fromStdString(session_.values.excelPath),
                                      filters[static_cast<int>(format)]);
}

bool TfrmGenPrintPreview::openExported(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool TfrmGenPrintPreview::confirmStopExport() {
  return QMessageBox::warning(this, windowTitle(), QStringLiteral("Excel'e aktarımı kesmek istiyor musunuz ?"),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TfrmGenPrintPreview::showExportMessage(bool failure, const QString& text) {
  if (failure) QMessageBox::critical(this, windowTitle(), text);
  else QMessageBox::information(this, windowTitle(), text);
}

// Walks the header in visual order, so the export follows the column order and hiding the user
// sees. The row-kind column and any column past it are skipped. Headers come from the grid
// captions, or from the table's column names past the grid.
ExportOptions TfrmGenPrintPreview::visibleColumns() const {
  ExportOptions options;
  const QHeaderView* header = dbgr1_->horizontalHeader();
  const PreparedReport& r = model_->report();
  for (int visual = 0; visual < header->count(); ++visual) {
    const int column = header->logicalIndex(visual);
    if (column >= r.dataColumnCount || dbgr1_->isColumnHidden(column)) continue;
    options.columns.push_back(column);
    options.headers.push_back(column < static_cast<int>(r.grid.size()) ? r.grid[column].caption
                                                                        : r.table->columns()[column].name);
  }
  return options;
}

void TfrmGenPrintPreview::exportToFile(ExportFormat format) {
  // With no report shown there is nothing to export.
  if (!model_) return;
  const QString chosen = askExportFile(format);
  if (chosen.isEmpty()) return;
  // The chosen name is adjusted for the format by exportFileName. Only a failure is reported; a
  // success gives no message.
  const orv::Status s =
      exportTable(*model_->report().table, format, exportFileName(chosen.toStdString(), format), visibleColumns());
  if (!s) showExportMessage(true, QString::fromStdString(s.message()));
}

// The sheet is written row by row with the position in the caption; Escape may stop it after a
// row. Only a complete sheet, handed to the spreadsheet program, is reported as transferred.
void TfrmGenPrintPreview::exportToSpreadsheet() {
  // A second start is ignored while one runs, since processEvents in the progress callback can
  // deliver another click.
  if (!model_ || ExportRunning) return;
  const QString folder = QString::fromStdString(session_.values.excelPath);
  QDir().mkpath(folder);
  // Named after the report key, so every run of the same report writes to the same path.
  const QString path = folder + "/" + QString::fromStdString(model_->report().reportKey) + ".xlsx";
  const QString caption = windowTitle();
  ExportOptions options;
  // Returning false stops the write; ExportStop is set by Escape in keyPressEvent.
  options.progress = [this](long long row, int column) {
    // For example, the caption shows rows 0, 64, 128 and so on; Escape is only seen at these
    // points.
    if (row % 64 == 0) {   // the caption and pending events every 64 rows keep a large export fast
      setWindowTitle(QStringLiteral("(%1, %2) aktarılıyor... (Kesmek için ESC)").arg(row).arg(column));
      QCoreApplication::processEvents();
    }
    return !ExportStop;
  };
  // ExportRunning is set and the grid disabled only for the duration of the write, so Escape means
  // "stop the export" only while it runs.
  ExportStop = false;
  ExportRunning = true;
  dbgr1_->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto written = writeXlsx(*model_->report().table, path.toStdString(), options);
  QApplication::restoreOverrideCursor();
  dbgr1_->setEnabled(true);
  ExportRunning = false;
  setWindowTitle(caption);
  // Three outcomes: a failure shows its message, a true value means Escape stopped the write part
  // way, and false means a complete sheet, which is then opened.
  if (!written) {
    showExportMessage(true, QString::fromStdString(written.message()));
    return;
  }
  if (*written) {
    showExportMessage(false, QStringLiteral("Excel'e aktarım kesildi; aktarılan satırlar %1 dosyasında.").arg(path));
    return;
  }
  if (openExported(path))
    showExportMessage(false, QStringLiteral("Bilgiler EXCEL ekranına aktarıldı"));
  else
    showExportMessage(false, QStringLiteral("Tablo programı açılamadı; bilgiler %1 dosyasında.").arg(path));
}

// Style 1 clears the file name, style 3 takes the shared one, and style 2 leaves PrintFileName as
// it is. `style` must be 1 to 3 because it indexes the button texts.
void TfrmGenPrintPreview::applyPrintStyle(int style) {
  PrintStyle = style;
  if (style == 1) PrintFileName.clear();
  if (style == 3) PrintFileName = sharedPrintFileName();
  for (int i = 0; i < 3; ++i) styleActions_[i]->setChecked(i + 1 == style);
  const QString glyph[3] = {QStringLiteral("Yazdır (Metin)"), QStringLiteral("Yazdır (Grafik)"),
                            QStringLiteral("Yazdır (Dosya)")};
  if (btPrint_) btPrint_->setText(glyph[style - 1]);
}

// Null until the first report is shown.
const PreparedReport* TfrmGenPrintPreview::report() const { return model_ ? &model_->report() : nullptr; }

void TfrmGenPrintPreview::showPanel(const QString& text) {
  panelText_->setText(text);
  Panel1_->show();
}

// The old report's widths are saved before its model goes. The view receives the new model before
// the old one is deleted.
void TfrmGenPrintPreview::showReport(PreparedReport report) {
  storeWidths();
  const std::string title = report.reportTitle;
  auto* model = new ReportTableModel(std::move(report), orv::formatSettings(session_.values),
                                     session_.formats.gridAmount, this);
  dbgr1_->setModel(model);
  delete model_;
  model_ = model;
  const PreparedReport& r = model_->report();
  // The header height grows with the header rows; two rows at a font height of 13 give 2 × 17 + 4
  // = 38.
  dbgr1_->horizontalHeader()->setMinimumHeight(r.headerRows * (dbgr1_->fontMetrics().height() + 4) + 4);
  for (size_t i = 0; i < r.grid.size(); ++i) dbgr1_->setColumnWidth(static_cast<int>(i), r.grid[i].width);
  // Hides the row-kind column.
  dbgr1_->setColumnHidden(r.dataColumnCount, true);
  // Saved widths replace the grid widths only when positive.
  restoreWidths();
  lbrapor_->setText(" " + QString::fromStdString(session_.company.title));
  setWindowTitle(QString::fromStdString(title) + QStringLiteral(" - Ön İzleme"));
  Panel1_->hide();
  dbgr1_->show();
  dbgr1_->setFocus();
}

void TfrmGenPrintPreview::storeWidths() {
  if (!model_) return;
  QSettings s = previewSettings();
  const QString key = QString::fromStdString(model_->report().reportKey);
  // Stored per report key and column index, including the hidden row-kind column.
  for (int i = 0; i < model_->columnCount(); ++i)
    s.setValue(QStringLiteral("PREVIEW/PRV_%1_%2").arg(key).arg(i), dbgr1_->columnWidth(i));
}

void TfrmGenPrintPreview::restoreWidths() {
  QSettings s = previewSettings();
  const QString key = QString::fromStdString(model_->report().reportKey);
  // Only data columns are restored, so the row-kind column keeps its state.
  for (int i = 0; i < model_->report().dataColumnCount; ++i) {
    const int w = s.value(QStringLiteral("PREVIEW/PRV_%1_%2").arg(key).arg(i), dbgr1_->columnWidth(i)).toInt();
    if (w > 0) dbgr1_->setColumnWidth(i, w);
  }
}

void TfrmGenPrintPreview::goToPageText(const QString& text) {
  bool ok = false;
  // Text that is not a whole number is refused even before a report exists.
  const int page = text.trimmed().toInt(&ok);
  if (!ok) {
    QMessageBox::information(this, windowTitle(), QStringLiteral("Hatalı sayfa numarası..."));
    return;
  }
  if (!model_) return;
  const PreparedReport& r = model_->report();
  // A result that is negative or past the last row means the page is not in the report.
  const long long row = r.table->pageStart(page, r.table->columnIndex(r.pageColumn));
  if (row < 0 || row >= static_cast<long long>(r.table->rowCount())) {
    QMessageBox::information(this, windowTitle(), QStringLiteral("İstenilen sayfaya erişilemiyor !..."));
    return;
  }
  dbgr1_->setFocus();
  // Makes the page's first row current and scrolls it to the top.
  dbgr1_->setCurrentIndex(model_->index(static_cast<int>(row), 0));
  dbgr1_->scrollTo(model_->index(static_cast<int>(row), 0), QAbstractItemView::PositionAtTop);
}

void TfrmGenPrintPreview::rerunReport() {
  showPanel(QStringLiteral("Rapor için yeni kriterler seçiliyor"));
  storeWidths();
  // firstShown_ is set before RunCriteria, so only this call is treated as the first run.
  // RunCriteria is told whether it is.
  const bool first = !firstShown_;
  firstShown_ = true;
  auto report = RunCriteria(first);
  // A new report replaces the shown one. Without one, an existing report stays; with no report at
  // all, the message is shown and a first run closes the window.
  if (report) {
    showReport(std::move(*report));
  } else if (model_) {   // the previous complete report stays
    Panel1_->hide();
  } else {
    showPanel(QStringLiteral("Rapor üretilirken yarıda kesildi. Lütfen tekrar rapor oluşturunuz..."));
    // A zero-delay timer closes the window after the current call has returned to the event loop.
    if (first) QTimer::singleShot(0, this, &QWidget::close);
  }
}

void TfrmGenPrintPreview::print() {
  if (!model_) return;
  const PreparedReport& r = model_->report();
  // Style 2 prints graphically. Styles 1 and 3 print text, to the session's printer for 1 or to
  // PrintFileName for 3.
  if (PrintStyle == 2) return printGraphic(r);
  const TextTarget target{PrintStyle == 3 ? std::string() : session_.printer.printerName,
                          PrintStyle == 3 ? PrintFileName.toStdString() : std::string(),
                          r.reportTitle + " DÖKÜMÜ"};
  const orv::Status s = printText(textLines(r), r.indent, session_.values.turkishLetters == 1, target);
  if (s) QMessageBox::information(this, windowTitle(), QString::fromUtf8(kPrintDoneText));
  else QMessageBox::critical(this, windowTitle(), QString::fromUtf8(kPrintErrorText));
}

void TfrmGenPrintPreview::printGraphic(const PreparedReport& r) {
  const GraphicSettings settings = printGraphicSettings(session_.values);
  PrinterMetrics metrics;
  QPrinter printer(QPrinter::HighResolution);
  // Metrics come from the default printer in portrait; the report's landscape flag goes to
  // pageGeometry.
  if (printer.isValid()) {
    printer.setPageOrientation(QPageLayout::Portrait);
    const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
    metrics = {printer.logicalDpiX(), printer.logicalDpiY(), page.width(), page.height()};
  }
  const bool preview = session_.values.previewForms;
  // Without a printer the pages are still shown at the parameter resolutions.
  if (!printer.isValid() && preview) metrics = pdfPrinter(settings);
  const auto geometry = pageGeometry(metrics, settings, r.landscape);
  if (!geometry) {
    QMessageBox::critical(this, windowTitle(), QString::fromUtf8(kPrintErrorText));
    return;
  }
  Tfrmprintpreview pages(this);
  pages.setWindowTitle(QString::fromStdString(r.reportTitle + " DÖKÜMÜ"));
  pages.setSource(std::make_unique<ReportPageSource>(r, *geometry));
  // With preview the pages window is shown modally; otherwise pages 1 to pageCount are printed
  // directly.
  if (preview) pages.exec();
  else pages.printPages(QString(), 1, pages.pageCount(), 1, true);
}

void TfrmGenPrintPreview::showEvent(QShowEvent* event) {
  TfrmGenMain::showEvent(event);
  // On a first show with no report, the criteria run is posted to the event loop so the window
  // appears first.
  if (!firstShown_ && !model_) QTimer::singleShot(0, this, [this] { rerunReport(); });
}

void TfrmGenPrintPreview::closeEvent(QCloseEvent* event) {
  // Widths and the print style are saved on close, so the next window starts with them.
  storeWidths();
  QSettings s = previewSettings();
  s.setValue(QStringLiteral("PREVIEW/PRINT_STYLE"), PrintStyle);
  TfrmGenMain::closeEvent(event);
}

void TfrmGenPrintPreview::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      // During an export, Escape only asks whether to stop. On yes it sets ExportStop, which the
      // progress callback returns at its next update, and it never closes the window.
      if (ExportRunning) {
        if (confirmStopExport()) ExportStop = true;
        return;
      }
      close();
      return;
    case Qt::Key_F3: rerunReport(); return;
    // F8 triggers the same action as the "Sayfaya Git" button, found by its object name.
    case Qt::Key_F8: findChild<QAction*>(QStringLiteral("btSayfa"))->trigger(); return;
    case Qt::Key_F9: print(); return;
    default: TfrmGenMain::keyPressEvent(event);
  }
}
