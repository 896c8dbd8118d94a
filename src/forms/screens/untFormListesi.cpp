/*
 * A dialog for the forms kept in the session's parameter database and the layouts of each form.
 * Changing the upper grid's current row reloads the lower grid with that form's layouts, and the
 * lower grid's current row fills the defaults panel and the picture preview. formRows_ and
 * layoutRows_ match the grid rows index for index, so currentForm and currentLayout turn the
 * current row into its record. Each edit calls the forms store, reports a failure through the
 * prompter and, on success, reloads the affected grid, keeping the edited row current by its ulas
 * id. Both reloads fill the grids under signal blockers and then call the follow-up step
 * themselves.
 */
#include "forms/screens/untFormListesi.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/screen_settings.h"
#include "app/screens/message_prompter.h"
#include "common/turkish.h"
#include "data/aliases.h"
#include "forms/designer.h"
#include "forms/form_store.h"
#include "forms/screens/untRaporTasarim.h"
#include "users/login.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Shared setup for both grids: whole-row single selection, no editing (the constructor turns
// editing back on for the form grid), and the last column stretched.
QTableWidget* grid(const QStringList& headers, QWidget* parent) {
  auto* g = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  g->setHorizontalHeaderLabels(headers);
  g->verticalHeader()->hide();
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->horizontalHeader()->setStretchLastSection(true);
  return g;
}

QSpinBox* spin(int low, int high) {
  auto* s = new QSpinBox;
  s->setRange(low, high);
  return s;
}

// Clears only the editable flag, so the cell can still be selected.
QTableWidgetItem* readOnly(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

// Preview width in pixels. The placeholder keeps the A4 ratio: 300 * 297 / 210 = 424 in integer
// division, so it is 300 by 424.
constexpr int kPictureWidth = 300;

// The widths of the first two layout columns are kept in DEM002.INI, section TfrmFormListesi.
QSettings placement() {
  return QSettings(q(orv::app::settingsFile(orv::configFolder(), orv::app::kPlacementFile2)), QSettings::IniFormat);
}
// Indexed like layout grid columns 0 and 1. A missing key falls back to 200 or 400.
constexpr const char* kLayoutColumnKeys[] = {"TfrmFormListesi/ALTCOL1", "TfrmFormListesi/ALTCOL2"};
constexpr int kLayoutColumnDefaults[] = {200, 400};

// What "Ön İzlemeyi Göster" shows when the layout has no picture file, or one that is no picture:
// a blank page that invites a click.
QPixmap placeholderPicture() {
  QPixmap pixmap(kPictureWidth, kPictureWidth * 297 / 210);
  pixmap.fill(QColor(0xF4, 0xF4, 0xF4));
  QPainter painter(&pixmap);
  painter.setPen(QPen(Qt::gray, 2, Qt::DashLine));
  // Shrinking by 4 and 5 keeps the 2-pixel dashed frame inside the pixmap.
  painter.drawRect(pixmap.rect().adjusted(4, 4, -5, -5));
  painter.setPen(Qt::darkGray);
  painter.drawText(pixmap.rect(), Qt::AlignCenter | Qt::TextWordWrap,
                   "Görüntü Dosyası Yok\n\nDosya seçmek için tıklayınız");
  return pixmap;
}

}  // namespace

TfrmFormListesi::TfrmFormListesi(orv::Session& session, QWidget* parent, orv::Prompter* prompter)
    : QDialog(parent), session_(session) {
  // Without a caller's prompter the dialog creates and owns a MessagePrompter. prompter_ is what
  // the rest of the class uses either way.
  if (!prompter) ownPrompter_ = std::make_unique<MessagePrompter>(this);
  prompter_ = prompter ? prompter : ownPrompter_.get();
  setWindowTitle("Form Lisesi");
  forms_ = grid({"No", "Form Adı", "Türü"}, this);
  layouts_ = grid({"Basılacak Formun Adı", "Kullanılan Görüntü Dosyası", "Kullanılacak Yazıcı İsmi"}, this);
  forms_->setColumnWidth(1, 300);
  const QSettings settings = placement();
  for (int column = 0; column < 2; ++column)
    layouts_->setColumnWidth(column, settings.value(kLayoutColumnKeys[column], kLayoutColumnDefaults[column]).toInt());
  // Tab moves between the two grids, not between their cells.
  forms_->setTabKeyNavigation(false);
  layouts_->setTabKeyNavigation(false);
  forms_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
  // currentCellChanged passes the new row first, and the lambda takes only that row.
  connect(forms_, &QTableWidget::currentCellChanged, this, [this](int row) { selectForm(row); });
  connect(forms_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // Only name-column edits reach renameForm. Refills happen under a blocker, so they never
    // trigger this.
    if (item->column() == 1) renameForm(item->row(), item->text());
  });
  // Every change of the current layout refreshes the defaults panel and the picture.
  connect(layouts_, &QTableWidget::currentCellChanged, this, [this] { showDefaults(); });
  connect(layouts_, &QTableWidget::cellDoubleClicked, this, [this] { openDesigner(); });
  // Without the right no menu is connected, so the picture, printer and copy actions cannot be
  // reached from the grid.
  if (session_.hasRight(orv::forms::kRightFormChange)) {
    layouts_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(layouts_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { showLayoutMenu(at); });
  }
  // These three are public members given their default behaviour here, so they can be replaced
  // after construction.
  askPictureFile = [this](const QString& folder) {
    return QFileDialog::getOpenFileName(this, "Form Dosyası Seç", folder,
                                        "Resim Dosyaları (*.bmp *.png *.jpg *.jpeg *.gif);;Tüm Dosyalar (*)");
  };
  printerNames = [] { return QPrinterInfo::availablePrinterNames(); };
  currentPrinter = [] { return QPrinterInfo::defaultPrinterName(); };

  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* text, auto slot) {
    auto* b = new QPushButton(text);
    // Auto-default is off so that Enter does not press these buttons. keyPressEvent uses Enter for
    // the designer.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
  };
  button("Yeni Form", [this] { newForm(); });
  button("Ayar Ekle", [this] { addLayout(); });
  button("Form Sil", [this] { deleteForm(); });
  button("Ayar Sil", [this] { deleteLayout(); });
  button("Bu Formu Aktif Yap", [this] { toggleActive(); });
  button("Tasarım", [this] { openDesigner(); });
  pictureButton_ = new QPushButton("Ön İzlemeyi Göster");
  pictureButton_->setCheckable(true);
  pictureButton_->setAutoDefault(false);
  // showPicture sets the checked state itself under a blocker, so calling it directly keeps the
  // button in step.
  connect(pictureButton_, &QPushButton::toggled, this, [this](bool on) { showPicture(on); });
  buttons->addWidget(pictureButton_);
  buttons->addStretch();
  button("Kapat", [this] { accept(); });

  auto* lower = new QHBoxLayout;
  lower->addWidget(layouts_, 1);
  lower->addWidget(buildDefaultsPanel());
  lower->addWidget(buildPicturePanel());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(forms_, 1);
  layout->addLayout(lower, 1);
  layout->addLayout(buttons);
  // Built after the layout is set. The panel is parented to the dialog but kept out of the layout,
  // so it floats over the grids.
  buildPrinterPanel();
  resize(1000, 600);
  // Runs last, because reloadForms and showDefaults touch every panel widget.
  reloadForms();
}

TfrmFormListesi::~TfrmFormListesi() = default;

QWidget* TfrmFormListesi::buildDefaultsPanel() {
  auto* box = new QGroupBox(" Standart Değerler ");
  auto* form = new QFormLayout(box);
  fontName_ = new QLineEdit;
  fontSize_ = spin(1, 72);
  fontColour_ = new QLineEdit;
  paperWidth_ = spin(0, 99999);
  paperLength_ = spin(0, 99999);
  // Positions are limited to ±kPositionLimit, and paper sizes to 0–99999.
  left_ = spin(-orv::forms::kPositionLimit, orv::forms::kPositionLimit);
  top_ = spin(-orv::forms::kPositionLimit, orv::forms::kPositionLimit);
  orientation_ = new QComboBox;
  orientation_->addItems({"Dikey Sayfa", "Yatay Sayfa"});
  form->addRow("Font :", fontName_);
  form->addRow("Boy:", fontSize_);
  form->addRow("Renk:", fontColour_);
  form->addRow("Sayfa Genişliği:", paperWidth_);
  form->addRow("Sayfa Yüksekliği:", paperLength_);
  // An empty widget turns this into a heading row with only a label.
  form->addRow("Sayfa Başlangıç Değerleri", new QWidget);
  form->addRow("Sol:", left_);
  form->addRow("Üst:", top_);
  form->addRow("Baskı Şekli", orientation_);
  auto* save = new QPushButton("Kayıt Et");
  save->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, [this] { saveDefaults(); });
  form->addRow(save);
  return box;
}

// Returns true on success. On failure it shows the message as an error and returns false, so
// callers write if (report(...)).
bool TfrmFormListesi::report(const orv::Status& s) {
  if (!s) prompter_->message(orv::MessageKind::Error, s.message());
  return s.isOk();
}

bool TfrmFormListesi::mayChange() {
  if (session_.hasRight(orv::forms::kRightFormChange)) return true;
  prompter_->message(orv::MessageKind::Error, orv::users::kNoRightText);
  return false;
}

const orv::forms::FormTop* TfrmFormListesi::currentForm() const {
  const int row = forms_->currentRow();
  // No current row (-1), or a row beyond the cached vector, gives nullptr. The pointer dies when
  // formRows_ is replaced, so callers copy ulas before reloading.
  return row >= 0 && row < static_cast<int>(formRows_.size()) ? &formRows_[static_cast<size_t>(row)] : nullptr;
}

const orv::forms::FormAlt* TfrmFormListesi::currentLayout() const {
  const int row = layouts_->currentRow();
  return row >= 0 && row < static_cast<int>(layoutRows_.size()) ? &layoutRows_[static_cast<size_t>(row)] : nullptr;
}

// keepForm 0 selects the first row, any other id selects the row with that ulas, and an empty list
// gives -1.
void TfrmFormListesi::reloadForms(std::int64_t keepForm) {
  auto rows = orv::forms::listForms(*session_.parameterDb);
  // When the read fails, the grid and the cached rows keep their previous contents.
  if (!report(rows.status())) return;
  formRows_ = rows.value();
  // The blocker silences currentCellChanged and itemChanged during the refill. selectForm is then
  // called once, explicitly.
  const QSignalBlocker quiet(forms_);
  forms_->setRowCount(static_cast<int>(formRows_.size()));
  int keep = formRows_.empty() ? -1 : 0;
  for (int r = 0; r < static_cast<int>(formRows_.size()); ++r) {
    const auto& f = formRows_[static_cast<size_t>(r)];
    forms_->setItem(r, 0, readOnly(QString::number(r + 1)));
    forms_->setItem(r, 1, new QTableWidgetItem(q(f.formAdi)));
    forms_->setItem(r, 2, readOnly(q(f.cins)));
    // For example, keepForm 7 with forms whose ulas are 3, 7 and 9 gives keep = 1. If no id
    // matches, the first row stays current.
    if (f.ulas == keepForm) keep = r;
  }
  forms_->setCurrentCell(keep, 1);
  selectForm(keep);
}

void TfrmFormListesi::selectForm(int) { reloadLayouts(); }

void TfrmFormListesi::reloadLayouts(std::int64_t keepLayout) {
  // Cleared first, so the lower grid empties when there is no current form.
  layoutRows_.clear();
  if (const auto* form = currentForm()) {
    auto rows = orv::forms::listLayouts(*session_.parameterDb, form->ulas);
    if (!report(rows.status())) return;
    layoutRows_ = rows.value();
  }
  const QSignalBlocker quiet(layouts_);
  layouts_->setRowCount(static_cast<int>(layoutRows_.size()));
  int keep = layoutRows_.empty() ? -1 : 0;
  for (int r = 0; r < static_cast<int>(layoutRows_.size()); ++r) {
    const auto& l = layoutRows_[static_cast<size_t>(r)];
    // The active layout is marked by a check mark appended to its name.
    layouts_->setItem(r, 0, new QTableWidgetItem(q(l.reportName) + (l.aktif ? "  \u2714" : "")));
    layouts_->setItem(r, 1, new QTableWidgetItem(q(l.bitmapFile)));
    layouts_->setItem(r, 2, new QTableWidgetItem(q(l.printerName)));
    if (l.ulas == keepLayout) keep = r;
  }
  layouts_->setCurrentCell(keep, 0);
  // setCurrentCell ran under the blocker and fired nothing, so the panel is filled here.
  showDefaults();
}

void TfrmFormListesi::showDefaults() {
  const auto* l = currentLayout();
  // With no current layout, the panel shows default-constructed defaults, position 0,0 and
  // portrait.
  const orv::forms::LayoutDefaults d = l ? l->defaults : orv::forms::LayoutDefaults{};
  fontName_->setText(q(d.fontName));
  fontSize_->setValue(d.fontSize);
  // The colour is shown as a decimal number. saveDefaults reads it back with toUInt, where
  // non-numeric text gives 0.
  fontColour_->setText(QString::number(d.fontColor));
  paperWidth_->setValue(d.paperWidth);
  paperLength_->setValue(d.paperLength);
  left_->setValue(l ? l->left : 0);
  top_->setValue(l ? l->top : 0);
  orientation_->setCurrentIndex(!l || l->portrait ? 0 : 1);
  refreshPicture();
}

void TfrmFormListesi::newForm() {
  if (!mayChange()) return;
  auto id = orv::forms::addForm(*session_.parameterDb);
  // The new id is passed to reloadForms so the new form becomes the current row.
  if (report(id.status())) reloadForms(id.value());
}

void TfrmFormListesi::addLayout() {
  const auto* form = currentForm();
  if (!form || !mayChange()) return;
  auto id = orv::forms::addLayout(*session_.parameterDb, form->ulas);
  if (report(id.status())) reloadLayouts(id.value());
}

void TfrmFormListesi::deleteForm() {
  const auto* form = currentForm();
  if (!form || !mayChange()) return;
  const std::string question = form->formAdi + "\r\rİsimli Formu Tüm Ayarlarıyla Silmek İstediğinizden Emin misiniz?";
  // Any answer other than Yes cancels.
  if (prompter_->confirm(orv::MessageKind::Confirmation, question) != orv::Answer::Yes) return;
  if (report(orv::forms::deleteForm(*session_.parameterDb, form->ulas))) reloadForms();
}

void TfrmFormListesi::deleteLayout() {
  const auto* layout = currentLayout();
  if (!layout || !mayChange()) return;
  const std::string question = layout->reportName + "\r\risimli Formun Ayarlarını Silmek İstediğinizden Emin misiniz?";
  if (prompter_->confirm(orv::MessageKind::Confirmation, question) != orv::Answer::Yes) return;
  if (report(orv::forms::deleteLayout(*session_.parameterDb, layout->ulas))) reloadLayouts();
}

void TfrmFormListesi::toggleActive() {
  const auto* layout = currentLayout();
  if (!layout || !mayChange()) return;
  // The id is copied because reloadLayouts replaces layoutRows_, which the layout pointer points
  // into.
  const auto id = layout->ulas;
  if (report(orv::forms::setLayoutActive(*session_.parameterDb, id, !layout->aktif))) reloadLayouts(id);
}

void TfrmFormListesi::saveDefaults() {
  const auto* current = currentLayout();
  if (!current || !mayChange()) return;
  // Starts from a copy of the current record, so fields the panel does not show (name, picture,
  // printer, active) reach updateLayout unchanged.
  orv::forms::FormAlt layout = *current;
  layout.defaults.fontName = fontName_->text().toStdString();
  layout.defaults.fontSize = fontSize_->value();
  layout.defaults.fontColor = fontColour_->text().toUInt();
  layout.defaults.paperWidth = paperWidth_->value();
  layout.defaults.paperLength = paperLength_->value();
  layout.left = left_->value();
  layout.top = top_->value();
  layout.portrait = orientation_->currentIndex() == 0;
  if (report(orv::forms::updateLayout(*session_.parameterDb, layout))) reloadLayouts(layout.ulas);
}

void TfrmFormListesi::rememberLayout() {
  // Only the id is kept. Nothing changes in the database until a paste.
  if (const auto* layout = currentLayout()) remembered_ = layout->ulas;
}

void TfrmFormListesi::pasteLayout(bool append) {
  const auto* layout = currentLayout();
  // A paste needs a remembered id (0 means none) that differs from the target layout.
  if (!layout || remembered_ == 0 || layout->ulas == remembered_ || !mayChange()) return;
  const auto s = append ? orv::forms::appendCopiedLayout(*session_.parameterDb, remembered_, layout->ulas)
                        : orv::forms::loadCopiedLayout(*session_.parameterDb, remembered_, layout->ulas);
  // A failure is shown as a warning rather than through report, and nothing is reloaded in either
  // case.
  if (!s) prompter_->message(orv::MessageKind::Warning, s.message());
}

void TfrmFormListesi::renameForm(int row, const QString& name) {
  // The row is checked because itemChanged can come for any row.
  if (row < 0 || row >= static_cast<int>(formRows_.size())) return;
  orv::forms::FormTop& form = formRows_[static_cast<size_t>(row)];
  const std::string typed = name.toStdString();
  // Unchanged text stops before the rights check, so retyping the same name shows no message. The
  // cached name keeps the trimmed text.
  if (typed != form.formAdi && mayChange() && report(orv::forms::renameForm(*session_.parameterDb, form.ulas, typed))) {
    form.formAdi = orv::trim(typed);
    // Only the current form's layouts are reloaded, keeping the current layout by id, or the first
    // row when there is none.
    if (row == forms_->currentRow()) reloadLayouts(currentLayout() ? currentLayout()->ulas : 0);
  }
  const QSignalBlocker quiet(forms_);   // the stored name: the new one, or the old after a refusal
  if (QTableWidgetItem* item = forms_->item(row, 1)) item->setText(q(form.formAdi));
}

void TfrmFormListesi::showLayoutMenu(const QPoint& at) {
  QMenu menu(this);
  menu.addAction("Form Dosyası Seç", this, [this] { choosePicture(); });
  menu.addAction("Yazıcı Tanımlaması Yap", this, [this] { showPrinterPanel(); });
  menu.addSeparator();
  menu.addAction("Formu Kopyala", this, [this] { rememberLayout(); });
  // The paste entries are enabled under the same test that pasteLayout repeats.
  const bool other = remembered_ != 0 && currentLayout() && currentLayout()->ulas != remembered_;
  menu.addAction("Kopyalanan Ayarları Yükle", this, [this] { pasteLayout(false); })->setEnabled(other);
  menu.addAction("Kopyalanan Ayarlara Ekle", this, [this] { pasteLayout(true); })->setEnabled(other);
  // The position arrives in viewport coordinates, so it is mapped from the viewport.
  menu.exec(layouts_->viewport()->mapToGlobal(at));
}

void TfrmFormListesi::choosePicture() {
  const auto* layout = currentLayout();
  if (!layout || !mayChange()) return;
  const auto id = layout->ulas;
  // The chooser starts in the session's form folder. Cancel returns empty and changes nothing.
  const QString file = askPictureFile(q(session_.values.formPath));
  if (file.isEmpty()) return;
  if (report(orv::forms::setLayoutPicture(*session_.parameterDb, id, file.toStdString(), session_.values.formPath)))
    reloadLayouts(id);
}

QWidget* TfrmFormListesi::buildPicturePanel() {
  pictureArea_ = new QScrollArea;
  pictureArea_->setWidgetResizable(true);
  pictureArea_->setMinimumWidth(kPictureWidth + 30);
  picture_ = new QLabel;
  picture_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // The filter lets a click on the placeholder open the file chooser.
  picture_->installEventFilter(this);
  pictureArea_->setWidget(picture_);
  // Starts hidden. refreshPicture does nothing while the area is hidden.
  pictureArea_->hide();
  return pictureArea_;
}

void TfrmFormListesi::showPicture(bool on) {
  // Without the blocker, setChecked would emit toggled again and re-enter this method.
  const QSignalBlocker quiet(pictureButton_);
  pictureButton_->setChecked(on);
  pictureArea_->setVisible(on);
  refreshPicture();
}

void TfrmFormListesi::refreshPicture() {
  if (!pictureArea_ || pictureArea_->isHidden()) return;
  const auto* layout = currentLayout();
  QPixmap pixmap;
  // The path is formPath + "/" + bitmapFile. A missing or unreadable file leaves the pixmap null.
  if (layout && !layout->bitmapFile.empty()) pixmap.load(q(session_.values.formPath + "/" + layout->bitmapFile));
  // placeholder_ also decides whether a click on the label opens the chooser.
  placeholder_ = pixmap.isNull();
  if (placeholder_) pixmap = placeholderPicture();
  else if (pixmap.width() > kPictureWidth) pixmap = pixmap.scaledToWidth(kPictureWidth, Qt::SmoothTransformation);
  picture_->setPixmap(pixmap);
  picture_->setCursor(placeholder_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TfrmFormListesi::buildPrinterPanel() {
  printerPanel_ = new QGroupBox("Formunuzun Dökümünü Almak İstediğiniz Yazıcıyı Seçiniz", this);
  printerPanel_->setAutoFillBackground(true);   // drawn over the grids, as the preview's print panel
  auto* layout = new QVBoxLayout(printerPanel_);
  printerList_ = new QListWidget(printerPanel_);
  printerList_->installEventFilter(this);
  layout->addWidget(printerList_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (const char* text : {"Tamam", "Vazgeç"}) {
    auto* b = new QPushButton(text, printerPanel_);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    // The button text decides the wiring: "Tamam" confirms, "Vazgeç" only hides the panel.
    if (QString(text) == "Tamam") connect(b, &QPushButton::clicked, this, [this] { confirmPrinter(); });
    else connect(b, &QPushButton::clicked, printerPanel_, &QWidget::hide);
  }
  layout->addLayout(buttons);
  printerPanel_->hide();
}

// The layout's printer preselected when the platform has it, else the current printer.
void TfrmFormListesi::showPrinterPanel() {
  const auto* layout = currentLayout();
  if (!layout || !mayChange()) return;
  printerList_->clear();
  printerList_->addItems(printerNames());
  QList<QListWidgetItem*> found = printerList_->findItems(q(layout->printerName), Qt::MatchExactly);
  // Falls back when the layout has no printer or its printer is not listed. If neither is found,
  // nothing is selected.
  if (layout->printerName.empty() || found.isEmpty()) found = printerList_->findItems(currentPrinter(), Qt::MatchExactly);
  if (!found.isEmpty()) printerList_->setCurrentItem(found.front());
  printerPanel_->resize(460, 280);
  // Centred by hand, because the panel is outside any layout.
  printerPanel_->move((width() - printerPanel_->width()) / 2, (height() - printerPanel_->height()) / 2);
  printerPanel_->show();
  printerPanel_->raise();
  printerList_->setFocus();
}

void TfrmFormListesi::confirmPrinter() {
  const auto* layout = currentLayout();
  // With no layout, the panel just closes.
  if (!layout) return printerPanel_->hide();
  const auto id = layout->ulas;
  const QList<QListWidgetItem*> chosen = printerList_->selectedItems();
  // With no selection the stored printer name is empty.
  const std::string name = chosen.isEmpty() ? std::string() : chosen.front()->text().toStdString();
  // On failure the panel stays open.
  if (!report(orv::forms::setLayoutPrinter(*session_.parameterDb, id, name))) return;
  printerPanel_->hide();
  reloadLayouts(id);
}

bool TfrmFormListesi::eventFilter(QObject* watched, QEvent* event) {
  if (watched == printerList_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // Delete clears both the selection and the current row and consumes the key, so "Tamam" then
    // stores an empty name.
    printerList_->clearSelection();
    printerList_->setCurrentRow(-1);
    return true;
  }
  // Clicks on a real picture pass through. Only the placeholder opens the chooser.
  if (watched == picture_ && event->type() == QEvent::MouseButtonPress && placeholder_) {
    choosePicture();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmFormListesi::openDesigner() {
  const auto* layout = currentLayout();
  if (!layout) return;
  auto design = orv::forms::loadDesign(*session_.parameterDb, layout->ulas);
  if (!report(design.status())) return;
  // The designer runs modally on the stack. It gets the prompter only when the caller supplied
  // one, never this dialog's own MessagePrompter.
  TfrmRaporTasarim designer(session_, std::move(design).value(), this, prompter_ == ownPrompter_.get() ? nullptr : prompter_);
  designer.exec();
}

void TfrmFormListesi::done(int result) {
  QSettings settings = placement();
  // done is reached from accept and reject alike, so the widths are saved however the dialog
  // closes.
  for (int column = 0; column < 2; ++column) settings.setValue(kLayoutColumnKeys[column], layouts_->columnWidth(column));
  QDialog::done(result);
}

void TfrmFormListesi::keyPressEvent(QKeyEvent* event) {
  // Escape closes the printer panel first, instead of the dialog.
  if (event->key() == Qt::Key_Escape && printerPanel_->isVisible()) {
    printerPanel_->hide();
    return;
  }
  // Enter in the layout grid opens the designer instead of going to the dialog's default handling.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && layouts_->hasFocus()) {
    openDesigner();
    return;
  }
  QDialog::keyPressEvent(event);
}
