/*
 * Runs the report design window. A Designer holds the layout being edited, and a DesignSurface
 * inside a scroll area draws it. Menus, keys and status-bar clicks call Designer operations and
 * then refresh(), which is the one place that updates the five status panels, the window's
 * modified mark and the surface extent. Messages and questions go through a Prompter, either the
 * one given or one the dialog owns, and typed numbers come through the replaceable askText.
 * Closing the window and reject() both pass through confirmClose, so a changed design is offered
 * for saving. Prints are drawn at the printer's or the PDF resolution and go to a preview, a PDF
 * file or the default printer.
 */
#include "forms/screens/untRaporTasarim.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cstdio>

#include "app/screens/message_prompter.h"
#include "forms/design_print.h"
#include "forms/screens/card_form_print.h"
#include "forms/screens/design_surface.h"
#include "forms/screens/form_printer.h"
#include "render/form_painter.h"
#include "forms/screens/untAlanListe.h"
#include "forms/screens/untRaporAlanOzellik.h"
#include "forms/screens/untYardFormul.h"
#include "reports/graphic_print.h"

using orv::forms::FrmAlan;

namespace {

// Formats a point or size for the status panels, e.g. pair(10, 20) gives "(10, 20)".
QString pair(int a, int b) { return QString("(%1, %2)").arg(a).arg(b); }

// The pattern must hold exactly one %d; results longer than the 512-byte buffer are cut off, and
// UTF-8 letters count as several bytes.
std::string formatted(const char* pattern, int n) {
  char text[512];
  std::snprintf(text, sizeof text, pattern, n);
  return text;
}

bool printerInstalled() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

// The dots per inch of a print: the default printer's, else (no printer installed) those of a
// PDF file, the graphic resolution parameters or 300.

std::pair<int, int> printResolution(const orv::SistemDegerleri& values) {
  if (printerInstalled()) {
    QPrinter printer(QPrinter::HighResolution);
    // A printer that is not valid, or that reports no DPI, falls through to the PDF metrics.
    if (printer.isValid() && printer.logicalDpiX() > 0) return {printer.logicalDpiX(), printer.logicalDpiY()};
  }
  const orv::reports::PrinterMetrics pdf = orv::reports::pdfPrinter(orv::reports::printGraphicSettings(values));
  return {pdf.dpiX, pdf.dpiY};
}

// Copies only the family, point size and the three style flags; QFont::pointSize() is -1 for a
// font sized in pixels.
orv::forms::BoxFont boxFontOf(const QFont& font) {
  orv::forms::BoxFont f;
  f.name = font.family().toStdString();
  f.size = font.pointSize();
  f.bold = font.bold();
  f.italic = font.italic();
  f.underline = font.underline();
  return f;
}

}  // namespace

TfrmRaporTasarim::TfrmRaporTasarim(orv::Session& session, orv::forms::FormDesign design, QWidget* parent,
                                   orv::Prompter* prompter)
    : QDialog(parent), session_(session), designer_(std::move(design)) {
  // An owned prompter is made only when none is passed; prompter_ points at whichever applies, and
  // the owned one lives as long as the dialog.
  if (!prompter) ownPrompter_ = std::make_unique<MessagePrompter>(this);
  prompter_ = prompter ? prompter : ownPrompter_.get();
  // The default asks through QInputDialog; since askText is a public member, other code can supply
  // the answers instead.
  askText = [this](const QString& title, const QString& label, const QString& value) -> std::optional<QString> {
    bool ok = false;
    const QString text = QInputDialog::getText(this, title, label, QLineEdit::Normal, value, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
  };
  // "[*]" is Qt's placeholder that setWindowModified turns into the modified mark.
  setWindowTitle("Rapor Tasarımı - " + QString::fromStdString(designer_.design().layout.reportName) + "[*]");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  menuBar_ = new QMenuBar(this);
  layout->setMenuBar(menuBar_);
  surface_ = new DesignSurface(designer_, this);
  const std::string picturePath = session_.values.formPath + "/" + designer_.design().layout.bitmapFile;
  // The picture is loaded only when a bitmap name is set and that file exists under the session's
  // form path.
  if (!designer_.design().layout.bitmapFile.empty() && QFileInfo::exists(QString::fromStdString(picturePath)))
    surface_->setPicture(QPixmap(QString::fromStdString(picturePath)));
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(surface_);
  layout->addWidget(scroll_, 1);
  buildMenus();
  buildStatusBar();
  // findChild finds the status bar that buildStatusBar created, so this has to come after that
  // call.
  layout->addWidget(findChild<QStatusBar*>());
  // Lets handleKey see the surface's key presses before the scroll area acts on them.
  surface_->installEventFilter(this);
  connect(surface_, &DesignSurface::currentChanged, this, &TfrmRaporTasarim::refresh);
  connect(surface_, &DesignSurface::designChanged, this, &TfrmRaporTasarim::refresh);
  connect(surface_, &DesignSurface::mouseMoved, this, [this](const QPoint& at) {
    mouse_ = at;
    refresh();
  });
  resize(900, 650);
  // Fills the status panels once, before any signal has fired.
  refresh();
}

TfrmRaporTasarim::~TfrmRaporTasarim() = default;

void TfrmRaporTasarim::buildMenus() {
  QMenu* file = menuBar_->addMenu("Dosya");
  file->addAction("Yazdır", QKeySequence("Ctrl+Y"), this, [this] { testPrint(); });
  file->addAction("Cetvel", this, [this] { rulerPrint(); });
  file->addAction("Sakla", QKeySequence("Ctrl+S"), this, [this] { save(); });
  file->addAction("Kapat", this, [this] { close(); });

  QMenu* boxes = menuBar_->addMenu("Alanlar");
  boxes->addAction("Yeni Alan Ekle", QKeySequence("Ctrl+A"), this, [this] { addBox(); });
  boxes->addAction("Alanı Sil", this, [this] { removeCurrent(); });
  boxes->addAction("Alan Çoğalt", this, [this] { duplicateCurrent(); });
  boxes->addAction("Çoklu Alan Çoğalt", this, [this] {
    if (designer_.current() < 0) return;
    // A count of 0 or less makes duplicateCurrentMany fall back to a single copy.
    if (auto count = askNumber("Alan Çoğaltma", "Bu alandan kaç tane çoğaltmak istiyorsunuz ?", "1"))
      duplicateCurrentMany(*count);
  });
  boxes->addSeparator();
  boxes->addAction("Alan Listesi", this, [this] { showBoxList(); });
  boxes->addAction("Alan Özellikleri", QKeySequence("F5"), this, [this] { editCurrent(); });
  boxes->addAction("Alanı Öne Getir", this, [this] { bringCurrentToFront(); });
  boxes->addAction("Yardımcı Formüller", this, [this] { editHelpers(); });

  QMenu* selected = menuBar_->addMenu("Seçili Alanlar");
  selected->addAction("Hepsini Seç", this, [this] { designer_.selectAll(); refresh(); });
  selected->addAction("Seçimleri Kaldır", this, [this] { designer_.clearSelection(); refresh(); });
  selected->addAction("Seçimi Ters Çevir", this, [this] { designer_.invertSelection(); refresh(); });
  selected->addAction("Seçili Alanları Sil", this, [this] { removeSelected(); });
  selected->addSeparator();
  using Measure = orv::forms::Designer::Measure;
  // Each call adds one menu entry. The captured captions are string literals, so they stay valid.
  // A cancelled or invalid number skips the change, but refresh still runs.
  auto equalize = [this, selected](const char* caption, const char* title, const char* label, Measure m) {
    selected->addAction(caption, this, [this, title, label, m] {
      if (!needSelection()) return;
      if (auto v = askNumber(title, label, "")) designer_.equalizeSelected(m, *v);
      refresh();
    });
  };
  equalize("Sol Kenarı Eşitle", "Sol Kenar Eşitleme", "Sol:", Measure::Left);
  equalize("Üst Kenarları Eşitle", "Üst Kenar Eşitleme", "Üst:", Measure::Top);
  equalize("Genişlikleri Eşitle", "Genişlikleri Eşitleme", "Genişlik:", Measure::Width);
  equalize("Yükseklikleri Eşitle", "Yükseklikleri Eşitleme", "Yükseklik:", Measure::Height);
  selected->addAction("Yatay Kaydır", this, [this] {
    if (!needSelection()) return;
    if (auto v = askNumber("Yatay Kaydır", "Birim:", "0")) designer_.shiftSelected(*v, 0);
    refresh();
  });
  selected->addAction("Dikey Kaydır", this, [this] {
    if (!needSelection()) return;
    if (auto v = askNumber("Dikey Kaydır", "Birim:", "0")) designer_.shiftSelected(0, *v);
    refresh();
  });

  QMenu* special = menuBar_->addMenu("Özel Seçim");
  using Side = orv::forms::Designer::Side;
  // Selects the boxes on the given side of the surface's last mouse position.
  auto beyond = [this, special](const char* caption, Side side) {
    special->addAction(caption, this, [this, side] {
      designer_.selectBeyond(side, surface_->lastMouse().x(), surface_->lastMouse().y());
      refresh();
    });
  };
  beyond("Soldaki Tüm Alanları Seç", Side::LeftOf);
  beyond("Sağdaki Tüm Alanları Seç", Side::RightOf);
  beyond("Alttaki Tüm Alanları Seç", Side::Below);
  beyond("Üstteki Tüm Alanları Seç", Side::Above);

  QMenu* shift = menuBar_->addMenu("Alanları Kaydır");
  // The sign turns the typed amount into a direction: "Yukarıya Kaydır" with 10 passes -10 for
  // boxes below the mouse's y.
  auto shiftBelow = [this, shift](const char* caption, int sign) {
    shift->addAction(caption, this, [this, sign] {
      if (auto v = askNumber("Alan Kaydırma", "Kaydırma Miktarı:", "0"))
        designer_.shiftBelow(surface_->lastMouse().y(), sign * *v);
      refresh();
    });
  };
  shiftBelow("Aşağıya Kaydır", 1);
  shiftBelow("Yukarıya Kaydır", -1);

  QMenu* edit = menuBar_->addMenu("Düzen");
  // Kept as a member so that clicking panel 4 can toggle it; the toggled signal keeps the
  // designer's lock in step either way.
  lock_ = edit->addAction("Alanları Kilitle");
  lock_->setCheckable(true);
  connect(lock_, &QAction::toggled, this, [this](bool on) { designer_.setLocked(on); refresh(); });
  edit->addSeparator();
  // Each target's flag is flipped on its own, so a mixed set stays mixed, with every flag
  // inverted.
  edit->addAction("Koyu Yazı", this, [this] { applyToTargets([](FrmAlan& b) { b.font.bold = !b.font.bold; }); });
  edit->addAction("Yatık Yazı", this, [this] { applyToTargets([](FrmAlan& b) { b.font.italic = !b.font.italic; }); });
  edit->addAction("Altı Çizgili", this,
                  [this] { applyToTargets([](FrmAlan& b) { b.font.underline = !b.font.underline; }); });
  // Alignment codes as these entries use them: 0 left, 2 centre, 1 right.
  edit->addAction("Sola Yasla", this, [this] { applyToTargets([](FrmAlan& b) { b.alignment = 0; }); });
  edit->addAction("Ortala", this, [this] { applyToTargets([](FrmAlan& b) { b.alignment = 2; }); });
  edit->addAction("Sağa Dayalı", this, [this] { applyToTargets([](FrmAlan& b) { b.alignment = 1; }); });
  edit->addSeparator();
  edit->addAction("Arka Plan Rengi", this, [this] {
    if (!needSelection()) return;
    // The dialog starts from the first target's background, and the chosen colour is applied to
    // the selection.
    const QColor chosen =
        QColorDialog::getColor(orv::forms::formColor(designer_.box(designer_.targets().front()).background), this,
                               "Arka Plan Rengi");
    if (chosen.isValid()) designer_.setSelectedBackground(orv::forms::storedColor(chosen));
    refresh();
  });
  edit->addAction("Yazı Tipi", this, [this] {
    const std::vector<int> targets = designer_.targets();
    if (targets.empty()) return;
    bool ok = false;
    // Starts from the screen font of the first target; a cancelled dialog leaves every target
    // unchanged.
    const QFont chosen = QFontDialog::getFont(&ok, orv::forms::boxScreenFont(designer_.box(targets.front()).font), this, "Yazı Tipi");
    if (ok) designer_.setTargetsFont(boxFontOf(chosen));
    refresh();
  });
  edit->addAction("Renkler", this, [this] {
    const std::vector<int> targets = designer_.targets();
    if (targets.empty()) return;
    const QColor chosen =
        QColorDialog::getColor(orv::forms::formColor(designer_.box(targets.front()).font.color), this, "Renkler");
    if (chosen.isValid()) designer_.setTargetsFontColor(orv::forms::storedColor(chosen));
    refresh();
  });
  edit->addAction("Font Boyu", this, [this] {
    const std::vector<int> targets = designer_.targets();
    if (targets.empty()) return;
    bool ok = false;
    // The input is limited to kMinFontSize..kMaxFontSize in steps of 1 and starts at the first
    // target's size.
    const int size = QInputDialog::getInt(this, "Font Boyu", "Font Boyu:", designer_.box(targets.front()).font.size,
                                          orv::forms::kMinFontSize, orv::forms::kMaxFontSize, 1, &ok);
    if (ok) designer_.setTargetsFontSize(size);
    refresh();
  });

  connect(surface_, &DesignSurface::boxMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction("Alan Özellikleri", this, [this] { editCurrent(); });
    menu.addAction("Alan Çoğalt", this, [this] { duplicateCurrent(); });
    menu.addAction("Alanı Öne Getir", this, [this] { bringCurrentToFront(); });
    menu.addAction("Alanı Sil", this, [this] { removeCurrent(); });
    // exec blocks until an entry is chosen or the menu is dismissed; the menu is destroyed on
    // return.
    menu.exec(at);
  });
  connect(surface_, &DesignSurface::surfaceMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    const int n = designer_.selectedCount();
    // The caption shows how many boxes are selected when the menu opens.
    menu.addAction(QString("Seçilenleri Kaldır (%1 Adet)").arg(n), this, [this] {
      designer_.clearSelection();
      refresh();
    });
    menu.addAction("Yeni Alan Ekle", this, [this] { addBox(); });
    menu.exec(at);
  });
}

void TfrmRaporTasarim::buildStatusBar() {
  auto* bar = new QStatusBar(this);
  bar->setSizeGripEnabled(false);
  // Five panels: current position, current size, mouse position, a fixed "-", and lock state.
  for (QLabel*& panel : panels_) {
    panel = new QLabel(bar);
    panel->setMinimumWidth(90);
    bar->addWidget(panel);
  }
  // Only the position, size and lock panels are clickable; their clicks reach eventFilter.
  for (QLabel* panel : {panels_[0], panels_[1], panels_[4]}) {
    panel->setCursor(Qt::PointingHandCursor);
    panel->installEventFilter(this);
  }
}

QString TfrmRaporTasarim::statusText() const {
  QStringList parts;
  for (QLabel* panel : panels_) parts << panel->text();
  return parts.join(" | ");
}

void TfrmRaporTasarim::refresh() {
  const int c = designer_.current();
  if (c >= 0) {
    const FrmAlan& b = designer_.box(c);
    panels_[0]->setText(pair(b.x, b.y));
    panels_[1]->setText(pair(b.width, b.height));
  } else {
    // With no current box, the position and size panels are left empty.
    panels_[0]->clear();
    panels_[1]->clear();
  }
  panels_[2]->setText(pair(mouse_.x(), mouse_.y()));
  panels_[3]->setText("-");
  panels_[4]->setText(designer_.locked() ? "Alanlar Kilitli" : "Alanlar Serbest");
  setWindowModified(designer_.changed());
  // Called after every change so the scroll area follows the design's extent.
  surface_->updateExtent();
}

void TfrmRaporTasarim::showCurrent() {
  const int c = designer_.current();
  if (c < 0) return;
  const QRect r = surface_->boxRect(c);
  // The bottom-right corner is brought into view first, then the top-left, so for a box larger
  // than the view the top-left corner ends up visible.
  scroll_->ensureVisible(r.right(), r.bottom(), 20, 20);
  scroll_->ensureVisible(r.left(), r.top(), 20, 20);
}

bool TfrmRaporTasarim::save() {
  // Without a parameter database nothing is stored and no message is shown.
  if (!session_.parameterDb) return false;
  const orv::Status s = orv::forms::saveDesignAs(session_, *session_.parameterDb, designer_);
  if (!s) {
    prompter_->message(orv::MessageKind::Error, s.message());
    return false;
  }
  prompter_->message(orv::MessageKind::Information, orv::forms::kDesignSavedText);
  refresh();
  return true;
}

void TfrmRaporTasarim::addBox() {
  const QPoint at = surface_->lastMouse();
  auto slot = designer_.addBox(at.x(), at.y());
  if (!slot) return prompter_->message(orv::MessageKind::Warning, slot.message());
  // The new box becomes current and is scrolled into view.
  designer_.setCurrent(slot.value());
  refresh();
  showCurrent();
}

void TfrmRaporTasarim::removeCurrent() {
  const int c = designer_.current();
  if (c < 0) return;
  const std::string question =
      designer_.box(c).caption + " isimli alan silinecektir.\r\rDEVAM EDEYİM Mİ ?";
  // Only a Yes answer removes the box; any other answer leaves it.
  if (prompter_->confirm(orv::MessageKind::Information, question) != orv::Answer::Yes) return;
  designer_.remove(c);
  refresh();
}

void TfrmRaporTasarim::duplicateCurrent() { duplicateCurrentMany(0); }

void TfrmRaporTasarim::duplicateCurrentMany(int count) {
  const int c = designer_.current();
  if (c < 0) return;
  // A count of 0 or less makes one copy; a positive count makes that many through duplicateMany.
  if (count <= 0) {
    auto slot = designer_.duplicate(c);
    if (!slot) return prompter_->message(orv::MessageKind::Warning, slot.message());
  } else if (auto copies = designer_.duplicateMany(c, count); !copies) {
    prompter_->message(orv::MessageKind::Warning, copies.message());
  }
  refresh();
}

std::optional<int> TfrmRaporTasarim::askNumber(const QString& title, const QString& label, const QString& value) {
  const std::optional<QString> text = askText(title, label, value);
  if (!text) return std::nullopt;
  bool ok = false;
  // "12 " gives 12; text such as "1,5" fails, shows "Hatalı Giriş !..." and yields nothing.
  const int number = text->trimmed().toInt(&ok);
  if (ok) return number;
  prompter_->message(orv::MessageKind::Error, "Hatalı Giriş !...");
  return std::nullopt;
}

bool TfrmRaporTasarim::needSelection() {
  if (designer_.selectedCount() > 0) return true;
  prompter_->message(orv::MessageKind::Information, orv::forms::kNoSelectionText);
  return false;
}

void TfrmRaporTasarim::removeSelected() {
  if (!needSelection()) return;
  const std::string question = formatted(
      "Dikkat !... Ekranda seçmiş olduğunuz %d tane alan silinecektir...\r\rDEVAM EDEYİM Mİ ?",
      designer_.selectedCount());
  if (prompter_->confirm(orv::MessageKind::Warning, question) != orv::Answer::Yes) return;
  designer_.removeSelected();
  refresh();
}

// Each target is copied, changed and written back through setBox, so the designer itself makes
// every change.
void TfrmRaporTasarim::applyToTargets(const std::function<void(FrmAlan&)>& change) {
  for (int i : designer_.targets()) {
    FrmAlan b = designer_.box(i);
    change(b);
    designer_.setBox(i, b);
  }
  refresh();
}

void TfrmRaporTasarim::editCurrent() {
  const int c = designer_.current();
  if (c < 0) return;
  // The dialog works on a copy; the box is replaced only when the dialog is accepted.
  TfrmRaporAlanSpecs dialog(designer_.box(c), designer_.design().helpers, this);
  if (dialog.exec() != QDialog::Accepted) return;
  designer_.setBox(c, dialog.box());
  refresh();
}

void TfrmRaporTasarim::editHelpers() {
  TfrmYardFormul editor(designer_.design().helpers, this, prompter_);
  editor.formats = orv::formatSettings(session_.values);
  editor.exec();
  // The editor's helpers are applied whether its dialog was accepted or not.
  designer_.setHelpers(editor.helpers());
  refresh();
}

void TfrmRaporTasarim::showBoxList() { TfrmAlanListe(designer_.boxes(), this).exec(); }

void TfrmRaporTasarim::bringCurrentToFront() {
  designer_.bringToFront(designer_.current());
  refresh();
}

void TfrmRaporTasarim::editPosition(bool size) {
  const int c = designer_.current();
  if (c < 0) return;
  const FrmAlan b = designer_.box(c);
  // Either answer being cancelled or invalid leaves the box as it was; the values not asked for
  // are kept from the box.
  const auto first = askNumber("Yer Düzenleme", size ? "Genişlik" : "Sol", QString::number(size ? b.width : b.x));
  if (!first) return;
  const auto second = askNumber("Yer Düzenleme", size ? "Yükseklik" : "Üst", QString::number(size ? b.height : b.y));
  if (!second) return;
  if (size) designer_.setGeometry(c, b.x, b.y, *first, *second);
  else designer_.setGeometry(c, *first, *second, b.width, b.height);
  refresh();
  showCurrent();
}

void TfrmRaporTasarim::testPrint() { printPage(false); }

void TfrmRaporTasarim::rulerPrint() { printPage(true); }

// Each print draws a page of its own and goes to a printer made for it, so nothing of its
// orientation or paper reaches a later print.
void TfrmRaporTasarim::printPage(bool ruler) {
  // The resolution is chosen before drawing, so the page is laid out for the device it will go to.
  const auto [dpiX, dpiY] = printResolution(session_.values);
  orv::forms::QtFormMeasurer measurer;
  // Only the test print measures text, so only it gets the measurer.
  const orv::Result<orv::forms::FormPage> page =
      ruler ? orv::forms::drawRulerPrint(designer_.design(), dpiX, dpiY)
            : orv::forms::drawTestPrint(designer_.design(), dpiX, dpiY, measurer);
  if (!page) return prompter_->message(orv::MessageKind::Error, page.message());
  // A set printFile takes precedence over both the preview and the printer.
  QString file = printFile;
  if (file.isEmpty() && session_.values.previewForms) {
    Tfrmprintpreview preview(this);
    preview.setSource(std::make_unique<orv::forms::FormPageSource>(*page));
    preview.exec();
    return;
  }
  // With no printer installed, a PDF path is asked for; cancelling that dialog stops the print.
  if (file.isEmpty() && !printerInstalled()) {
    file = QFileDialog::getSaveFileName(this, ruler ? "Cetvel" : "Yazdır", QString(), "PDF (*.pdf)");
    if (file.isEmpty()) return;
  }
  // An empty file name at this point means the default printer.
  const orv::Status printed = file.isEmpty() ? orv::forms::printFormPage(*page, QString())
                                             : orv::forms::writeFormPdf(*page, file);
  if (printed) prompter_->message(orv::MessageKind::Information, orv::forms::kDesignPrintDoneText);
  else prompter_->message(orv::MessageKind::Error, printed.message());
}

// The surface has the focus; its keys come here before the scroll area would scroll.
bool TfrmRaporTasarim::eventFilter(QObject* watched, QEvent* event) {
  // Keys that handleKey does not use return false and go on to the surface.
  if (watched == surface_ && event->type() == QEvent::KeyPress) return handleKey(static_cast<QKeyEvent*>(event));
  if ((watched == panels_[0] || watched == panels_[1]) && event->type() == QEvent::MouseButtonPress) {
    // Panel 0 edits the position; panel 1 edits the size.
    editPosition(watched == panels_[1]);
    return true;
  }
  if (watched == panels_[4] && event->type() == QEvent::MouseButtonPress) {
    lock_->toggle();   // the lock state panel switches "Alanları Kilitle"
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmRaporTasarim::keyPressEvent(QKeyEvent* event) {
  if (!handleKey(event)) QDialog::keyPressEvent(event);
}

bool TfrmRaporTasarim::handleKey(QKeyEvent* event) {
  const int c = designer_.current();
  const auto mods = event->modifiers();
  int dx = 0, dy = 0;
  switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    case Qt::Key_Space:
      // Shift is passed to nextBox along with the current box to choose the next one to make
      // current.
      designer_.setCurrent(designer_.nextBox(c, mods & Qt::ShiftModifier));
      refresh();
      showCurrent();
      return true;
    case Qt::Key_Delete: removeCurrent(); return true;
    case Qt::Key_Escape:
      // The first Escape only drops the current box; a second one, with no current box, closes the
      // window.
      if (c >= 0) {
        designer_.setCurrent(-1);
        refresh();
      } else {
        close();
      }
      return true;
    default: return false;
  }
  // Arrow keys are still consumed when there is no current box, so the scroll area does not
  // scroll.
  if (c < 0) return true;
  // Alt is checked first, then Ctrl, then Shift: Alt+Right widens by 20, Ctrl+Down makes it 5
  // taller, Shift steps by 1, and with no modifier the box moves by one unit.
  const int step = mods & Qt::AltModifier ? 20 : mods & Qt::ControlModifier ? 5 : mods & Qt::ShiftModifier ? 1 : 0;
  if (step > 0) {
    designer_.resizeBy(c, dx * step, dy * step);
  } else {
    designer_.moveBy(c, dx, dy);
  }
  refresh();
  showCurrent();
  return true;
}

bool TfrmRaporTasarim::confirmClose() {
  if (!designer_.changed()) return true;
  switch (prompter_->confirm(orv::MessageKind::Confirmation, orv::forms::kDesignChangedQuestion, true)) {
    // A failed save returns false, so the window stays open with the changes.
    case orv::Answer::Yes: return save();
    case orv::Answer::No: return true;
    case orv::Answer::Cancel: return false;
  }
  // Reached only for an answer not handled above, which keeps the window open.
  return false;
}

void TfrmRaporTasarim::closeEvent(QCloseEvent* event) {
  if (confirmClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TfrmRaporTasarim::reject() {
  // Without confirmation the dialog stays open.
  if (confirmClose()) QDialog::done(QDialog::Rejected);
}
