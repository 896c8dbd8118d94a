#include "forms/screens/untFormListesi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/screens/message_prompter.h"
#include "forms/designer.h"
#include "forms/form_store.h"
#include "forms/screens/untRaporTasarim.h"
#include "users/login.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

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

}  // namespace

TfrmFormListesi::TfrmFormListesi(orv::Session& session, QWidget* parent, orv::Prompter* prompter)
    : QDialog(parent), session_(session) {
  if (!prompter) ownPrompter_ = std::make_unique<MessagePrompter>(this);
  prompter_ = prompter ? prompter : ownPrompter_.get();
  setWindowTitle("Form Lisesi");
  forms_ = grid({"No", "Form Adı", "Türü"}, this);
  layouts_ = grid({"Basılacak Formun Adı", "Kullanılan Görüntü Dosyası", "Kullanılacak Yazıcı İsmi"}, this);
  forms_->setColumnWidth(1, 300);
  layouts_->setColumnWidth(0, 200);
  layouts_->setColumnWidth(1, 400);
  connect(forms_, &QTableWidget::currentCellChanged, this, [this](int row) { selectForm(row); });
  connect(layouts_, &QTableWidget::currentCellChanged, this, [this] { showDefaults(); });
  connect(layouts_, &QTableWidget::cellDoubleClicked, this, [this] { openDesigner(); });
  if (session_.hasRight(orv::forms::kRightFormChange)) {
    layouts_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(layouts_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
      QMenu menu(this);
      menu.addAction("Formu Kopyala", this, [this] { rememberLayout(); });
      const bool other = remembered_ != 0 && currentLayout() && currentLayout()->ulas != remembered_;
      menu.addAction("Kopyalanan Ayarları Yükle", this, [this] { pasteLayout(false); })->setEnabled(other);
      menu.addAction("Kopyalanan Ayarlara Ekle", this, [this] { pasteLayout(true); })->setEnabled(other);
      menu.exec(layouts_->viewport()->mapToGlobal(at));
    });
  }

  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* text, auto slot) {
    auto* b = new QPushButton(text);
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
  buttons->addStretch();
  button("Kapat", [this] { accept(); });

  auto* lower = new QHBoxLayout;
  lower->addWidget(layouts_, 1);
  lower->addWidget(buildDefaultsPanel());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(forms_, 1);
  layout->addLayout(lower, 1);
  layout->addLayout(buttons);
  resize(1000, 600);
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
  left_ = spin(-orv::forms::kPositionLimit, orv::forms::kPositionLimit);
  top_ = spin(-orv::forms::kPositionLimit, orv::forms::kPositionLimit);
  orientation_ = new QComboBox;
  orientation_->addItems({"Dikey Sayfa", "Yatay Sayfa"});
  form->addRow("Font :", fontName_);
  form->addRow("Boy:", fontSize_);
  form->addRow("Renk:", fontColour_);
  form->addRow("Sayfa Genişliği:", paperWidth_);
  form->addRow("Sayfa Yüksekliği:", paperLength_);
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
  return row >= 0 && row < static_cast<int>(formRows_.size()) ? &formRows_[static_cast<size_t>(row)] : nullptr;
}

const orv::forms::FormAlt* TfrmFormListesi::currentLayout() const {
  const int row = layouts_->currentRow();
  return row >= 0 && row < static_cast<int>(layoutRows_.size()) ? &layoutRows_[static_cast<size_t>(row)] : nullptr;
}

void TfrmFormListesi::reloadForms(std::int64_t keepForm) {
  auto rows = orv::forms::listForms(*session_.parameterDb);
  if (!report(rows.status())) return;
  formRows_ = rows.value();
  const QSignalBlocker quiet(forms_);
  forms_->setRowCount(static_cast<int>(formRows_.size()));
  int keep = formRows_.empty() ? -1 : 0;
  for (int r = 0; r < static_cast<int>(formRows_.size()); ++r) {
    const auto& f = formRows_[static_cast<size_t>(r)];
    forms_->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
    forms_->setItem(r, 1, new QTableWidgetItem(q(f.formAdi)));
    forms_->setItem(r, 2, new QTableWidgetItem(q(f.cins)));
    if (f.ulas == keepForm) keep = r;
  }
  forms_->setCurrentCell(keep, 1);
  selectForm(keep);
}

void TfrmFormListesi::selectForm(int) { reloadLayouts(); }

void TfrmFormListesi::reloadLayouts(std::int64_t keepLayout) {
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
    layouts_->setItem(r, 0, new QTableWidgetItem(q(l.reportName) + (l.aktif ? "  \u2714" : "")));
    layouts_->setItem(r, 1, new QTableWidgetItem(q(l.bitmapFile)));
    layouts_->setItem(r, 2, new QTableWidgetItem(q(l.printerName)));
    if (l.ulas == keepLayout) keep = r;
  }
  layouts_->setCurrentCell(keep, 0);
  showDefaults();
}

void TfrmFormListesi::showDefaults() {
  const auto* l = currentLayout();
  const orv::forms::LayoutDefaults d = l ? l->defaults : orv::forms::LayoutDefaults{};
  fontName_->setText(q(d.fontName));
  fontSize_->setValue(d.fontSize);
  fontColour_->setText(QString::number(d.fontColor));
  paperWidth_->setValue(d.paperWidth);
  paperLength_->setValue(d.paperLength);
  left_->setValue(l ? l->left : 0);
  top_->setValue(l ? l->top : 0);
  orientation_->setCurrentIndex(!l || l->portrait ? 0 : 1);
}

void TfrmFormListesi::newForm() {
  if (!mayChange()) return;
  auto id = orv::forms::addForm(*session_.parameterDb);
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
  const auto id = layout->ulas;
  if (report(orv::forms::setLayoutActive(*session_.parameterDb, id, !layout->aktif))) reloadLayouts(id);
}

void TfrmFormListesi::saveDefaults() {
  const auto* current = currentLayout();
  if (!current || !mayChange()) return;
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
  if (const auto* layout = currentLayout()) remembered_ = layout->ulas;
}

void TfrmFormListesi::pasteLayout(bool append) {
  const auto* layout = currentLayout();
  if (!layout || remembered_ == 0 || layout->ulas == remembered_ || !mayChange()) return;
  const auto s = append ? orv::forms::appendCopiedLayout(*session_.parameterDb, remembered_, layout->ulas)
                        : orv::forms::loadCopiedLayout(*session_.parameterDb, remembered_, layout->ulas);
  if (!s) prompter_->message(orv::MessageKind::Warning, s.message());
}

void TfrmFormListesi::openDesigner() {
  const auto* layout = currentLayout();
  if (!layout) return;
  auto design = orv::forms::loadDesign(*session_.parameterDb, layout->ulas);
  if (!report(design.status())) return;
  TfrmRaporTasarim designer(session_, std::move(design).value(), this, prompter_ == ownPrompter_.get() ? nullptr : prompter_);
  designer.exec();
}

void TfrmFormListesi::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && layouts_->hasFocus()) {
    openDesigner();
    return;
  }
  QDialog::keyPressEvent(event);
}
