// The page preview window of the graphic print.
#include "reports/screens/untprintpreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <fstream>
#include <sstream>

#include "render/report_painter.h"
#include "reports/text_print.h"

using namespace orv::reports;

namespace {

// The screen is drawn at 96 dots per inch scaled by the zoom, so zoom 150 draws at 144 dpi.
constexpr double kScreenDpi = 96.0;

// Holds the whole document read from a page file. page() uses at(), so an index outside the pages
// throws std::out_of_range.
class StoredSource : public PageSource {
 public:
  explicit StoredSource(StoredDocument doc) : doc_(std::move(doc)) {}
  int pageCount() const override { return static_cast<int>(doc_.pages.size()); }
  Page page(int i) const override { return doc_.pages.at(static_cast<size_t>(i)); }
  const PageGeometry& geometry() const override { return doc_.geometry; }

 private:
  StoredDocument doc_;
};

QString keyboardHelp() {
  return QStringLiteral(
      "Klavye Kullanımı:\n\nENTER: Sayfa Sığdırma-Sayfa Genişliği arasında Geçiş\nPage Up: Önceki Sayfa\n"
      "Page Down: Sonraki Sayfa\nHome: Sayfanın En Soluna Geçiş\nEnd: Sayfanın En Sağına Geçiş\n"
      "Ctrl+Home: Mevcut Sayfanın Başı\nCtrl+End: Mevcut Sayfanın Sonu\nCtrl+Aşağı Ok: Bir Paragraf Aşağı\n"
      "Ctrl+Yukarı Ok: Bir Paragraf Yukarı\nCtrl+Page Up: İlk Sayfa\nCtrl+Page Down: Son Sayfa\n"
      "Ok Tuşları: Sayfa İçinde Gezinme\n+: Görüntüyü Bir Seviye Büyült\n-: Görüntüyü Bir Seviye Küçült\n\n"
      "F1: Yardım Ekranı\nCtrl+N: İstenilen Bir Sayfaya Geçiş\nCtrl+P: Yazıcıya Gönder\n"
      "Ctrl+S: Raporu Dosyaya Aktar\nCtrl+O: Dosyadan Rapor Çağır\n");
}

// The first ten characters as a page number; anything else counts as 1.
int pageOfText(const QString& text) {
  // Example: "7 " gives 7, and "x" or an empty field gives 1. A parsed 0 or negative number is
  // returned as is, and printPages later raises it to 1.
  bool ok = false;
  const int n = text.left(10).trimmed().toInt(&ok);
  return ok ? n : 1;
}

}  // namespace

void PageSource::paint(QPainter& painter, const Page& page, int, double dpiX, double dpiY) const {
  // The default replays the page's stored operations, scaled from the geometry's resolution to the
  // device dpi; the index is not used here.
  replayPage(painter, page, geometry(), dpiX, dpiY);
}

void PageSource::setUpPrinter(QPrinter& printer) const {
  // The default sets only the orientation and leaves the paper size to the printer.
  printer.setPageOrientation(geometry().landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void PageSource::save(std::ostream& out) const {
  // writeDocument is given a callback that fetches each page by index, rather than a list of pages
  // collected first.
  writeDocument(out, geometry(), pageCount(), [this](int i) { return page(i); });
}

// Returning nullptr makes loadFrom fall back to reading the file as stored report pages.
std::unique_ptr<PageSource> PageSource::openPageFile(const std::string&) const { return nullptr; }

ReportPageSource::ReportPageSource(const PreparedReport& report, const PageGeometry& g)
    : document_(graphicDocument(report, g, measurer_)) {}

// The current page drawn at the zoom; only this page's operations are in memory.
class PageView : public QWidget {
 public:
  explicit PageView(QWidget* parent) : QWidget(parent) {}
  void show(const PageSource* source, int index, int zoom) {
    source_ = source;
    zoom_ = zoom;
    index_ = index;
    // The page is fetched once per show and kept in page_, so repaints from scrolling reuse it
    // instead of asking the source again.
    page_ = source ? source->page(index) : Page{};
    const PageGeometry g = source ? source->geometry() : PageGeometry{};
    // The size comes from page units divided by the geometry resolution. For example, pageWidth
    // 4960 at resX 600 and zoom 100 gives 4960 × 96 / 600 = 793 px, plus 1. The resolution check
    // keeps scaleX and scaleY from dividing by zero.
    if (g.resX > 0 && g.resY > 0)
      setFixedSize(static_cast<int>(g.pageWidth * scaleX()) + 1, static_cast<int>(g.pageHeight * scaleY()) + 1);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The widget is filled white first, so a view with no source still shows a blank page.
    p.fillRect(rect(), Qt::white);
    if (!source_) return;
    p.setRenderHint(QPainter::TextAntialiasing);
    source_->paint(p, page_, index_, kScreenDpi * zoom_ / 100.0, kScreenDpi * zoom_ / 100.0);
  }

 private:
  double scaleX() const { return kScreenDpi * zoom_ / 100.0 / source_->geometry().resX; }
  double scaleY() const { return kScreenDpi * zoom_ / 100.0 / source_->geometry().resY; }
  const PageSource* source_ = nullptr;
  Page page_;
  int index_ = 0;
  int zoom_ = 100;
};

Tfrmprintpreview::Tfrmprintpreview(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Döküm Ön İzleme Penceresi"));
  auto* layout = new QVBoxLayout(this);
  // The toolbar goes in first and the scroll area takes the stretch. The print panel, built last
  // as a child of the dialog outside the layout, floats over the page and is placed by
  // openPrintPanel.
  buildToolBar(layout);
  scroll_ = new QScrollArea(this);
  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->setAlignment(Qt::AlignHCenter);
  view_ = new PageView(scroll_);
  scroll_->setWidget(view_);
  layout->addWidget(scroll_, 1);
  buildPrintPanel();
  resize(1000, 720);
}

Tfrmprintpreview::~Tfrmprintpreview() = default;

void Tfrmprintpreview::buildToolBar(QVBoxLayout* layout) {
  auto* bar = new QHBoxLayout;
  const auto button = [&](const QString& text, auto slot) {
    auto* b = new QPushButton(text, this);
    // With NoFocus, clicking a toolbar button leaves the keyboard focus where it was, so no button
    // becomes the focused one that Enter or Space would press.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, slot);
    bar->addWidget(b);
    return b;
  };
  // The zoom buttons do nothing while the print panel is open, whereas the page buttons go through
  // goToPage, which hides the panel.
  button(QStringLiteral("Büyült"), [this] { if (!pnyaz_->isVisible()) setZoom(zoom_ + 10); });
  button(QStringLiteral("Küçült"), [this] { if (!pnyaz_->isVisible()) setZoom(zoom_ - 10); });
  button(QStringLiteral("Sığdır"), [this] { if (!pnyaz_->isVisible()) fitPage(); });
  button(QStringLiteral("Sayfa Geniş."), [this] { if (!pnyaz_->isVisible()) fitWidth(); });
  btFirst_ = button(QStringLiteral("İlk"), [this] { goToPage(1); });
  // goToPage rejects pages out of range, so Önceki on page 1 only hides the panel.
  btPrev_ = button(QStringLiteral("Önceki"), [this] { goToPage(current_ - 1); });
  btNext_ = button(QStringLiteral("Sonraki"), [this] { goToPage(current_ + 1); });
  btLast_ = button(QStringLiteral("Son"), [this] { goToPage(pageCount()); });
  btPageNo_ = button(QStringLiteral("Sayfa No"), [this] { askPageNumber(); });
  button(QStringLiteral("Döküm"), [this] { openPrintPanel(); });
  button(QStringLiteral("Rapor Sakla"), [this] { saveDialog(); });
  button(QStringLiteral("Rapor Çağır"), [this] { loadDialog(); });
  button(QStringLiteral("Kapat"), [this] { reject(); });
  bar->addStretch();
  lbSayfa_ = new QLabel(this);
  lbSayfa_->setObjectName(QStringLiteral("lbSayfa"));
  bar->addWidget(lbSayfa_);
  layout->addLayout(bar);
}

void Tfrmprintpreview::buildPrintPanel() {
  pnyaz_ = new QGroupBox(QStringLiteral("BASKI  İŞLEMLERİ"), this);
  pnyaz_->setObjectName(QStringLiteral("pnyaz"));
  pnyaz_->setAutoFillBackground(true);
  auto* grid = new QGridLayout(pnyaz_);
  printers_ = new QComboBox(pnyaz_);
  auto* info = new QPushButton(QStringLiteral("?"), pnyaz_);
  connect(info, &QPushButton::clicked, this, [this] { showResolution(); });
  all_ = new QRadioButton(QStringLiteral("Hepsini Bas"), pnyaz_);
  range_ = new QRadioButton(QStringLiteral("Sayfa Aralığı Bas"), pnyaz_);
  from_ = new QLineEdit(QStringLiteral("1"), pnyaz_);
  to_ = new QLineEdit(pnyaz_);
  copies_ = new QSpinBox(pnyaz_);
  // The copy count is limited to 1 to 999, and collation starts switched on.
  copies_->setRange(1, 999);
  collate_ = new QCheckBox(QStringLiteral("Sayfaları Harmanla"), pnyaz_);
  collate_->setChecked(true);
  auto* print = new QPushButton(QStringLiteral("&Yazdır"), pnyaz_);
  auto* cancel = new QPushButton(QStringLiteral("&Vazgeç"), pnyaz_);
  grid->addWidget(printers_, 0, 0, 1, 3);
  grid->addWidget(info, 0, 3);
  grid->addWidget(all_, 1, 0, 1, 4);
  grid->addWidget(range_, 2, 0);
  grid->addWidget(from_, 2, 1);
  grid->addWidget(to_, 2, 2);
  grid->addWidget(new QLabel(QStringLiteral("Kopya Adedi"), pnyaz_), 3, 0);
  grid->addWidget(copies_, 3, 1);
  grid->addWidget(collate_, 4, 0, 1, 4);
  grid->addWidget(print, 5, 1);
  grid->addWidget(cancel, 5, 2);
  // Shared by the toggled signal and the call below. The range edits are enabled with a white
  // background only while a page range is chosen, and are otherwise disabled and silver.
  const auto rangeChanged = [this] {
    const bool on = range_->isChecked();
    for (QLineEdit* e : {from_, to_}) {
      e->setEnabled(on);
      e->setStyleSheet(on ? QStringLiteral("background: white") : QStringLiteral("background: silver"));
    }
  };
  connect(range_, &QRadioButton::toggled, this, rangeChanged);
  connect(print, &QPushButton::clicked, this, [this] { printFromPanel(); });
  connect(cancel, &QPushButton::clicked, pnyaz_, &QWidget::hide);
  all_->setChecked(true);
  // range_ starts unchecked, so checking all_ fires no toggled signal on it. This direct call is
  // what greys the range edits at start.
  rangeChanged();
  pnyaz_->hide();
}

void Tfrmprintpreview::setSource(std::unique_ptr<PageSource> source) {
  // Moving in the new source destroys the old one while view_ still points to it. fitWidth always
  // ends in refresh, which hands view_ the new pointer.
  source_ = std::move(source);
  current_ = 1;
  fitWidth();
}

int Tfrmprintpreview::pageCount() const { return source_ ? source_->pageCount() : 0; }

void Tfrmprintpreview::goToPage(int page) {
  // The panel is hidden even when the page is rejected. With no source, pageCount() is 0 and every
  // page number is refused.
  pnyaz_->hide();
  if (page < 1 || page > pageCount()) return;
  current_ = page;
  refresh();
}

void Tfrmprintpreview::setZoom(int percent) {
  // The zoom is kept within 20 to 400 percent, so 395 + 10 gives 400. Clearing wholePage_ makes
  // the next Enter fit the whole page.
  zoom_ = std::clamp(percent, 20, 400);
  wholePage_ = false;
  refresh();
}

void Tfrmprintpreview::fitWidth() {
  wholePage_ = false;
  if (source_) {
    const PageGeometry& g = source_->geometry();
    const double inches = static_cast<double>(g.pageWidth) / g.resX;
    // 20 px is left as a margin. For example, an 8.27 inch wide page in a 980 px viewport gives
    // 960 / (8.27 × 96) ≈ 1.209, so zoom is 120.
    zoom_ = std::clamp(static_cast<int>((scroll_->viewport()->width() - 20) / (inches * kScreenDpi) * 100), 20, 400);
  }
  refresh();
}

void Tfrmprintpreview::fitPage() {
  if (source_) {
    const PageGeometry& g = source_->geometry();
    const double w = (scroll_->viewport()->width() - 20) / (static_cast<double>(g.pageWidth) / g.resX * kScreenDpi);
    const double h = (scroll_->viewport()->height() - 20) / (static_cast<double>(g.pageHeight) / g.resY * kScreenDpi);
    // The smaller of the width and height ratios makes the whole page fit. For example, a 660 px
    // usable height and an 11.69 inch page give about 0.588, so zoom is 58 if the width allows
    // more.
    zoom_ = std::clamp(static_cast<int>(std::min(w, h) * 100), 20, 400);
  }
  // wholePage_ remembers this mode so the next Enter switches back to page width.
  wholePage_ = true;
  refresh();
}

void Tfrmprintpreview::refresh() {
  // With no pages the label reads "Sayfa: 1 / 0" and all navigation buttons are disabled, since
  // none of their conditions can hold.
  const int count = pageCount();
  view_->show(source_.get(), current_ - 1, zoom_);
  lbSayfa_->setText(QStringLiteral("Sayfa: %1  / %2   ").arg(current_).arg(count));
  btFirst_->setEnabled(current_ > 1);
  btPrev_->setEnabled(current_ > 1);
  btNext_->setEnabled(current_ < count);
  btLast_->setEnabled(count >= 2 && current_ < count);
  btPageNo_->setEnabled(count > 1);
}

void Tfrmprintpreview::askPageNumber() {
  bool ok = false;
  const QString text = QInputDialog::getText(this, QStringLiteral("Sayfa Noya Göre Konumlanma"),
                                             QStringLiteral("Görmek İstediğiniz Sayfa Numarasını Giriniz"),
                                             QLineEdit::Normal, QStringLiteral("1"), &ok);
  if (!ok) return;
  // Text that is not a number gives 0, which neither warns nor moves. A value above the page count
  // warns with the allowed range.
  const int page = text.trimmed().toInt();
  if (page > pageCount()) {
    QMessageBox::warning(this, windowTitle(),
                         QStringLiteral("Lütfen 1 ile %1 arasında bir değer giriniz.").arg(pageCount()));
    return;
  }
  if (page >= 1) goToPage(page);
}

void Tfrmprintpreview::openPrintPanel() {
  // The printer list is refilled on every opening, so newly added printers are offered. The
  // source's own printer is chosen when the list has it; otherwise the system default is chosen.
  printers_->clear();
  printers_->addItems(QPrinterInfo::availablePrinterNames());
  const QString own = source_ ? source_->printerName() : QString();
  printers_->setCurrentText(printers_->findText(own) >= 0 ? own : QPrinterInfo::defaultPrinterName());
  // With one page or none, the range choice is disabled and forced back to printing everything.
  range_->setEnabled(pageCount() > 1);
  if (pageCount() <= 1) all_->setChecked(true);
  // The end of the range is reset to the page count on every opening, replacing any earlier entry.
  to_->setText(QString::number(pageCount()));
  pnyaz_->adjustSize();
  // The panel is centred on the dialog but kept at least 5 px from the top-left corner.
  pnyaz_->move(std::max(5, (width() - pnyaz_->width()) / 2), std::max(5, (height() - pnyaz_->height()) / 2));
  pnyaz_->show();
  pnyaz_->raise();
}

void Tfrmprintpreview::showResolution() {
  const QString name = printers_->currentText();
  int dx = 0, dy = 0;
  // The shown values stay 0 and 0 when no printer is chosen or the chosen one is not valid.
  if (!name.isEmpty()) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    if (printer.isValid()) {
      dx = printer.logicalDpiX();
      dy = printer.logicalDpiY();
    }
  }
  const QString who = name.isEmpty() ? QStringLiteral("Bu") : "\"" + name + "\" isimli";
  QMessageBox::information(this, windowTitle(),
                           who + QStringLiteral(" yazıcı için\nYatay Çözünürlük (X) Değeri : %1\n"
                                                "Dikey Çözünürlük (Y) Değeri : %2").arg(dx).arg(dy));
}

void Tfrmprintpreview::printFromPanel() {
  // While printPages is running, a second request through the panel returns at once.
  if (printing_) return;
  int from = 1, to = pageCount();
  if (range_->isChecked()) {
    from = pageOfText(from_->text());
    to = pageOfText(to_->text());
    // Example: from "5" and to "3" warns and then prints only page 5.
    if (to < from) {
      QMessageBox::warning(this, windowTitle(),
                           QStringLiteral("Bitiş sayfası başlangıç sayfasından küçük olamaz. Sadece %1. "
                                          "sayfa basılacak.").arg(from));
      to = from;
    }
  }
  if (printPages(printers_->currentText(), from, to, copies_->value(), collate_->isChecked()))
    pnyaz_->hide();
}

bool Tfrmprintpreview::printPages(const QString& printerName, int from, int to, int copies, bool collate) {
  printing_ = true;
  QPrinter printer(QPrinter::HighResolution);
  if (!printerName.isEmpty()) printer.setPrinterName(printerName);
  printer.setDocName(QStringLiteral("ORVAN Yazılım - Raporlar"));
  // A missing source, an invalid printer or a printer reporting no dpi all lead to the print error
  // below without drawing anything.
  bool ok = source_ && printer.isValid() && printer.logicalDpiX() > 0;
  if (ok) {
    source_->setUpPrinter(printer);
    QPainter painter;
    ok = painter.begin(&printer);
    bool first = true;
    // The range is clamped to 1 through pageCount(). pagePrintOrder expands the range, copies and
    // collate into the sequence of page numbers to print. The loop stops at the first failed
    // newPage.
    for (int page : pagePrintOrder(std::max(from, 1), std::min(to, pageCount()), copies, collate)) {
      if (!ok) break;
      if (!first) ok = printer.newPage();
      first = false;
      // Panel page numbers start at 1 while source indices start at 0, hence page - 1.
      source_->paint(painter, source_->page(page - 1), page - 1, printer.logicalDpiX(), printer.logicalDpiY());
    }
    // painter.end() runs whenever the painter was started, even after an earlier failure, and its
    // result is combined with ok.
    if (painter.isActive()) ok = painter.end() && ok;
  }
  // The flag is cleared before the error box appears, so the panel can be used again once the
  // message is closed.
  printing_ = false;
  if (!ok) QMessageBox::critical(this, windowTitle(), QString::fromUtf8(kPrintErrorText));
  return ok;
}

bool Tfrmprintpreview::saveTo(const QString& path) {
  if (!source_) return false;
  std::ofstream out(path.toStdString(), std::ios::binary);
  source_->save(out);
  out.flush();
  // The result is the stream state after the flush. No source gives false without creating a file.
  return static_cast<bool>(out);
}

bool Tfrmprintpreview::loadFrom(const QString& path) {
  std::ifstream file(path.toStdString(), std::ios::binary);
  if (!file) return false;
  std::ostringstream text;
  // The whole file is read into a string first, so it can be offered to the current source and
  // then parsed again from the start by readDocument.
  text << file.rdbuf();
  if (source_) {
    if (auto own = source_->openPageFile(text.str())) {
      setSource(std::move(own));
      return true;
    }
  }
  std::istringstream in(text.str());
  auto doc = readDocument(in);
  // If neither reading works, false is returned and the current source stays shown.
  if (!doc) return false;
  setSource(std::make_unique<StoredSource>(std::move(doc).value()));
  return true;
}

void Tfrmprintpreview::saveDialog() {
  if (!source_) return;
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Rapor Sakla"), QString(),
                                                    QStringLiteral("ORD (Orvan Rapor Dosyası) (*.ORD)"));
  if (path.isEmpty()) return;
  // A name with no dot at all gets .ORD appended, so "rapor" becomes "rapor.ORD" while "rapor.txt"
  // is kept as typed.
  const QString file = path.contains('.') ? path : path + ".ORD";
  if (!saveTo(file))
    QMessageBox::critical(this, windowTitle(), QStringLiteral("Rapor dosyası yazılamadı: ") + file);
}

void Tfrmprintpreview::loadDialog() {
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Rapor Çağır"), QString(),
                                                    QStringLiteral("ORD (Orvan Rapor Dosyası) (*.ORD)"));
  if (!path.isEmpty() && !loadFrom(path))
    QMessageBox::critical(this, windowTitle(), QStringLiteral("Rapor dosyası okunamadı: ") + path);
}

void Tfrmprintpreview::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const int key = event->key();
  // The Ctrl combinations are tested first, so Ctrl+Page Up jumps to the first page instead of
  // being taken as a plain Page Up.
  if (ctrl && key == Qt::Key_N) return askPageNumber();
  if (ctrl && key == Qt::Key_P) return openPrintPanel();
  if (ctrl && key == Qt::Key_S) return saveDialog();
  if (ctrl && key == Qt::Key_O) return loadDialog();
  if (ctrl && key == Qt::Key_PageUp) return goToPage(1);
  if (ctrl && key == Qt::Key_PageDown) return goToPage(pageCount());
  switch (key) {
    case Qt::Key_Escape:
      // Escape closes the print panel first; only a second Escape closes the preview.
      if (pnyaz_->isVisible()) pnyaz_->hide();
      else reject();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // With the panel open, Enter prints. Otherwise it switches between whole page and page width
      // using wholePage_.
      if (pnyaz_->isVisible()) printFromPanel();
      else if (wholePage_) fitWidth();
      else fitPage();
      return;
    case Qt::Key_Plus: if (!pnyaz_->isVisible()) setZoom(zoom_ + 10); return;
    case Qt::Key_Minus: if (!pnyaz_->isVisible()) setZoom(zoom_ - 10); return;
    case Qt::Key_PageUp: goToPage(current_ - 1); return;
    case Qt::Key_PageDown: goToPage(current_ + 1); return;
    case Qt::Key_F1: QMessageBox::information(this, windowTitle(), keyboardHelp()); return;
    default: break;
  }
  // The digit keys 1 to 9 have consecutive Qt codes, so key - Key_0 is the page number; a digit
  // above the page count is ignored by goToPage. Any unhandled key goes on to QDialog.
  if (key >= Qt::Key_1 && key <= Qt::Key_9 && !pnyaz_->isVisible()) return goToPage(key - Qt::Key_0);
  QDialog::keyPressEvent(event);
}
