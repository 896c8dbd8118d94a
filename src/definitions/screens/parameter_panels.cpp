/*
 * Two side panels for printer definitions and label settings, built the same way: a list of
 * definitions on the left, drawn by DefinitionTitleDelegate, and a scrolled form with a button row
 * on the right. reload reads the records into a vector, fills the list with its signals blocked,
 * selects the row of a given Ulas (or the first row) and calls showRow, which copies that record
 * into the fields. save builds the record with fromPanel, which copies the fields onto a copy of
 * the current record, writes it, and reloads keeping the same selection. add asks for a name and
 * addNamed creates the record and reloads with the new row selected. remove asks for confirmation,
 * deletes, and reloads. The mayChange flag enables the buttons that write.
 */
#include "definitions/screens/parameter_panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "common/turkish.h"
#include "users/user_admin.h"

namespace orv::screens {
namespace {

using namespace orv::definitions;

// Converts text between std::string and QString.
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

// Item data role that carries a definition's current flag; the delegate reads it and addListItem
// sets it.
constexpr int kCurrentRole = Qt::UserRole + 1;

// A definition's title, "  :" and "AKTİF" (bold, aqua on blue) or "-" (on light grey); the
// selected row bold lime on black.
class DefinitionTitleDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const bool current = index.data(kCurrentRole).toBool();
    QFont font = option.font;
    font.setBold(selected || current);
    // The painter's state is saved and restored so this item's font and pen do not carry over to
    // the next item.
    p->save();
    p->setFont(font);
    p->fillRect(option.rect, selected ? QColor(Qt::black) : current ? QColor(Qt::blue) : QColor(Qt::lightGray));
    p->setPen(selected ? QColor(0x00, 0xFF, 0x00) : current ? QColor(0x00, 0xFF, 0xFF) : QColor(Qt::black));
    // The suffix is added only when painting. A current item titled "Lazer" shows "Lazer  :AKTİF",
    // while the item's own text stays "Lazer".
    const QString text = index.data().toString() + "  :" + (current ? "AKTİF" : "-");
    p->drawText(option.rect.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    p->restore();
  }
};

QListWidget* definitionList(QWidget* parent) {
  auto* list = new QListWidget(parent);
  // The delegate is parented to the list, which owns it.
  list->setItemDelegate(new DefinitionTitleDelegate(list));
  list->setFixedWidth(240);
  return list;
}

void addListItem(QListWidget* list, const std::string& title, bool current) {
  // Passing the list as parent appends the item to it.
  auto* item = new QListWidgetItem(q(title), list);
  item->setData(kCurrentRole, current);
}

QPushButton* button(const QString& caption, bool enabled, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  // Not auto-default, so Enter in a field does not press the button.
  b->setAutoDefault(false);
  b->setEnabled(enabled);
  return b;
}

QWidget* scrolled(QWidget* content, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setWidget(content);
  // A resizable widget lets the form follow the width of the scroll area.
  area->setWidgetResizable(true);
  return area;
}

// The list sits at its fixed width on the left. The form takes the remaining space, with the
// buttons in a row under it.
void layOut(QWidget* panel, QListWidget* list, QWidget* form, const std::vector<QPushButton*>& buttons) {
  auto* row = new QHBoxLayout;
  for (auto* b : buttons) row->addWidget(b);
  row->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(scrolled(form, panel), 1);
  right->addLayout(row);
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list);
  layout->addLayout(right, 1);
}

}  // namespace

// ---- printers ----

PrinterPanel::PrinterPanel(Session& session, Prompter& prompter, bool mayChange, QWidget* parent)
    : QWidget(parent), session_(session), prompter_(prompter) {
  list_ = definitionList(this);
  // Sil, Ekle and Kaydet are enabled only with mayChange.
  auto* btSil = button("&Sil", mayChange, this);
  auto* btEkle = button("&Ekle", mayChange, this);
  auto* btKaydet = button("&Kaydet", mayChange, this);
  layOut(this, list_, buildPanel(), {btSil, btEkle, btKaydet});
  // Moving in the list shows the chosen printer in the form.
  connect(list_, &QListWidget::currentRowChanged, this, &PrinterPanel::showRow);
  connect(btSil, &QPushButton::clicked, this, &PrinterPanel::remove);
  connect(btEkle, &QPushButton::clicked, this, &PrinterPanel::add);
  connect(btKaydet, &QPushButton::clicked, this, &PrinterPanel::save);
}

QWidget* PrinterPanel::buildPanel() {
  auto* form = new QWidget(this);
  auto* grid = new QFormLayout(form);
  const auto& captions = printerItemCaptions();
  // There is one line edit per printer item caption, and the printer-name combo follows the first
  // item.
  for (size_t i = 0; i < kPrinterItemCount; ++i) {
    items_[i] = new QLineEdit(form);
    grid->addRow(captions[i], items_[i]);
    if (i == 0) {
      printer_ = new QComboBox(form);
      // The combo is editable, so a name that is not among the installed printers can still be
      // typed.
      printer_->setEditable(true);
      printer_->addItems(QPrinterInfo::availablePrinterNames());
      grid->addRow("Tanımlı Yazıcı Adı:", printer_);
    }
  }
  users_ = new QListWidget(form);
  users_->setMinimumHeight(90);
  // "Hepsi" is always entry 0, and showRow and fromPanel rely on that position. User names follow
  // only when the root database is open and listing succeeds.
  auto* all = new QListWidgetItem("Hepsi", users_);
  all->setFlags(all->flags() | Qt::ItemIsUserCheckable);
  if (session_.rootDb)
    if (auto users = users::listUsers(*session_.rootDb))
      for (const auto& u : users.value()) {
        auto* item = new QListWidgetItem(q(u.userName), users_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      }
  grid->addRow("Yazıcıyı Kullananlar:", users_);
  grid->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  current_ = new QCheckBox("Geçerli Yazıcı", form);
  grid->addRow("", current_);
  return form;
}

void PrinterPanel::reload(long long selectUlas) {
  try {
    // A read error leaves an empty list and a message.
    printers_ = listPrinters(*session_.parameterDb);
  } catch (const db::DbError& e) {
    printers_.clear();
    prompter_.message(MessageKind::Error, std::string("Yazıcı tanımları okunamadı: ") + e.what());
  }
  // Signals are blocked while the list is cleared and refilled, so showRow is not called for each
  // intermediate row. It is called once at the end instead.
  const QSignalBlocker quiet(list_);
  list_->clear();
  int select = 0;
  for (size_t i = 0; i < printers_.size(); ++i) {
    addListItem(list_, printers_[i].title, printers_[i].current);
    // When no printer has selectUlas, the first row is chosen. An empty list has no current row
    // (-1).
    if (printers_[i].ulas == selectUlas) select = static_cast<int>(i);
  }
  list_->setCurrentRow(printers_.empty() ? -1 : select);
  showRow(list_->currentRow());
}

void PrinterPanel::showRow(int row) {
  const YaziciTanimi empty;
  // An out-of-range row, such as -1 for an empty list, shows a default YaziciTanimi, which clears
  // the form.
  const YaziciTanimi& p = row >= 0 && row < static_cast<int>(printers_.size()) ? printers_[static_cast<size_t>(row)] : empty;
  for (size_t i = 0; i < kPrinterItemCount; ++i) items_[i]->setText(q(p.items[i]));
  printer_->setCurrentText(q(p.printerName));
  current_->setChecked(p.current);
  for (int i = 0; i < users_->count(); ++i) {
    auto* item = users_->item(i);
    // The shown name is uppercased with Turkish rules, and the box is ticked only when p.users
    // holds exactly that form.
    const std::string name = trUpper(s(item->text()));
    // Entry 0 reflects allUsers. A single user is ticked only when allUsers is off, so with
    // allUsers on only "Hepsi" is ticked.
    const bool ticked = i == 0 ? p.allUsers
                               : !p.allUsers && std::find(p.users.begin(), p.users.end(), name) != p.users.end();
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }
}

YaziciTanimi PrinterPanel::fromPanel() const {
  // The record starts as a copy of the stored one, so fields the form does not show, such as ulas
  // and title, are kept. The caller must ensure a current row.
  YaziciTanimi p = printers_[static_cast<size_t>(list_->currentRow())];
  for (size_t i = 0; i < kPrinterItemCount; ++i) p.items[i] = s(items_[i]->text());
  p.printerName = s(printer_->currentText());
  p.current = current_->isChecked();
  p.allUsers = users_->item(0)->checkState() == Qt::Checked;
  p.users.clear();
  // Starts at 1 to skip "Hepsi", which is read into allUsers above.
  for (int i = 1; i < users_->count(); ++i)
    if (users_->item(i)->checkState() == Qt::Checked) p.users.push_back(s(users_->item(i)->text()));
  return p;
}

void PrinterPanel::add() {
  bool ok = false;
  const QString name = QInputDialog::getText(this, "Yeni Yazıcı Ekleme", "Yazıcının Adı", QLineEdit::Normal, {}, &ok);
  // Cancelling the input dialog adds nothing.
  if (ok) addNamed(name);
}

void PrinterPanel::addNamed(const QString& name) {
  auto added = addPrinter(*session_.parameterDb, s(name));
  if (!added) {
    prompter_.message(MessageKind::Error, added.message());
    return;
  }
  // Reloading with the new Ulas selects the new card, whose fields the user is then asked to fill
  // and save.
  reload(*added);
  prompter_.message(MessageKind::Warning,
                    "Yeni yazıcı için kart açıldı. Lütfen yazıcı ile ilgili tanımları yapıp KAYDET tuşuna basınız");
  items_[0]->setFocus();
}

void PrinterPanel::save() {
  // Saving needs a selected printer, which fromPanel also requires.
  if (list_->currentRow() < 0) return;
  const YaziciTanimi p = fromPanel();
  if (Status st = savePrinter(*session_.parameterDb, p); !st) {
    prompter_.message(MessageKind::Error, st.message());
    return;
  }
  // Reloading shows the values as stored and keeps the same printer selected.
  reload(p.ulas);
}

void PrinterPanel::remove() {
  const int row = list_->currentRow();
  if (row < 0) return;
  // The title is read for the question before the deletion and reload replace printers_.
  const YaziciTanimi& p = printers_[static_cast<size_t>(row)];
  // "\r" breaks the lines of the message.
  const std::string question = "Dikkat !...\r\r <<< " + p.title +
                               " >>>\risimli yazıcıya ait tanımlar silinecektir...\r\rDEVAM ETMEK İSTİYOR MUSUNUZ ?";
  if (prompter_.confirm(MessageKind::Warning, question, false) != Answer::Yes) return;
  // A refused delete is shown, and the list is reloaded either way.
  if (Status st = deletePrinter(*session_.parameterDb, p.ulas); !st) prompter_.message(MessageKind::Error, st.message());
  reload();
}

// ---- labels ----

LabelPanel::LabelPanel(Session& session, Prompter& prompter, bool mayChange, QWidget* parent)
    : QWidget(parent), session_(session), prompter_(prompter) {
  list_ = definitionList(this);
  auto* btSil = button("&Sil", mayChange, this);
  auto* btEkle = button("&Ekle", mayChange, this);
  // buildPanel creates texts_[0] and buildDetail creates the remaining texts. Both must run before
  // any showRow, which fills every text field.
  auto* btDetay = button("&Detay", true, this);  // showing the lines needs no right
  auto* btKaydet = button("&Kaydet", mayChange, this);
  layOut(this, list_, buildPanel(), {btSil, btEkle, btDetay, btKaydet});
  buildDetail();
  connect(list_, &QListWidget::currentRowChanged, this, &LabelPanel::showRow);
  connect(btSil, &QPushButton::clicked, this, &LabelPanel::remove);
  connect(btEkle, &QPushButton::clicked, this, &LabelPanel::add);
  connect(btDetay, &QPushButton::clicked, this, &LabelPanel::showDetail);
  connect(btKaydet, &QPushButton::clicked, this, &LabelPanel::save);
}

QWidget* LabelPanel::buildPanel() {
  auto* form = new QWidget(this);
  auto* grid = new QGridLayout(form);
  const auto& captions = labelNumberCaptions();
  int row = 0;
  // Before the tenth number a "Grafik Ayarları" heading takes a grid row of its own. Numbers 0 to
  // 8 sit on rows 0 to 8, the heading on row 9, and number 9 on row 10.
  for (size_t i = 0; i < kLabelNumberCount; ++i, ++row) {
    if (i == 9) grid->addWidget(new QLabel("<b>Grafik Ayarları</b>", form), row++, 0, 1, 3);
    numbers_[i] = new QLineEdit(form);
    // Only integer text can be typed.
    numbers_[i]->setValidator(new QIntValidator(numbers_[i]));
    numbers_[i]->setMaximumWidth(90);
    grid->addWidget(new QLabel(captions[i].caption, form), row, 0);
    grid->addWidget(numbers_[i], row, 1);
    grid->addWidget(new QLabel(captions[i].unit, form), row, 2);
  }
  texts_[0] = new QLineEdit(form);
  grid->addWidget(new QLabel(labelTextCaptions()[0], form), row, 0);
  // The first text spans the number and unit columns.
  grid->addWidget(texts_[0], row++, 1, 1, 2);
  current_ = new QCheckBox("Geçerli Etiket", form);
  graphic_ = new QCheckBox("Grafik Baskı", form);
  grid->addWidget(current_, row, 0);
  grid->addWidget(graphic_, row, 1);
  // Stretching the empty fourth column keeps the fields at the left.
  grid->setColumnStretch(3, 1);
  return form;
}

void LabelPanel::buildDetail() {
  // The detail dialog is built once and its fields persist between openings. Text typed there is
  // saved by Kaydet through fromPanel, not by closing the dialog.
  detail_ = new QDialog(this);
  detail_->setWindowTitle("Etiket Yazı Detayı");
  auto* layout = new QFormLayout(detail_);
  for (size_t i = 1; i < kLabelTextCount; ++i) {
    texts_[i] = new QLineEdit(detail_);
    texts_[i]->setMinimumWidth(360);
    layout->addRow(labelTextCaptions()[i], texts_[i]);
  }
  auto* ok = new QPushButton("T A M A M", detail_);
  layout->addRow("", ok);
  connect(ok, &QPushButton::clicked, detail_, &QDialog::accept);
}

void LabelPanel::showDetail() {
  // The dialog is shown before focus is set so that the first detail field can take focus. exec
  // then waits until it is closed.
  detail_->show();
  texts_[1]->setFocus();
  detail_->exec();
}

void LabelPanel::reload(long long selectUlas) {
  try {
    // The label group is read first and the labels are listed for that group. A read error clears
    // the labels and leaves group_ as it was.
    group_ = labelGroup(*session_.parameterDb);
    labels_ = listLabels(*session_.parameterDb, group_);
  } catch (const db::DbError& e) {
    labels_.clear();
    prompter_.message(MessageKind::Error, std::string("Etiket ayarları okunamadı: ") + e.what());
  }
  // Signals are blocked while refilling, as in the printer panel, and the row is shown once at the
  // end.
  const QSignalBlocker quiet(list_);
  list_->clear();
  int select = 0;
  for (size_t i = 0; i < labels_.size(); ++i) {
    addListItem(list_, labels_[i].title, labels_[i].current);
    if (labels_[i].ulas == selectUlas) select = static_cast<int>(i);
  }
  list_->setCurrentRow(labels_.empty() ? -1 : select);
  showRow(list_->currentRow());
}

void LabelPanel::showRow(int row) {
  EtiketAyari empty;
  // The fallback record is filled by decodeLabel from empty text, so an empty selection shows what
  // that decoding yields.
  decodeLabel("", empty);
  const EtiketAyari& l = row >= 0 && row < static_cast<int>(labels_.size()) ? labels_[static_cast<size_t>(row)] : empty;
  for (size_t i = 0; i < kLabelNumberCount; ++i) numbers_[i]->setText(q(l.numbers[i]));
  for (size_t i = 0; i < kLabelTextCount; ++i) texts_[i]->setText(q(l.texts[i]));
  current_->setChecked(l.current);
  graphic_->setChecked(l.graphic);
}

EtiketAyari LabelPanel::fromPanel() const {
  // Starts from a copy of the stored label so fields the form does not show are kept. There must
  // be a current row.
  EtiketAyari l = labels_[static_cast<size_t>(list_->currentRow())];
  for (size_t i = 0; i < kLabelNumberCount; ++i) l.numbers[i] = s(numbers_[i]->text());
  for (size_t i = 0; i < kLabelTextCount; ++i) l.texts[i] = s(texts_[i]->text());
  l.current = current_->isChecked();
  l.graphic = graphic_->isChecked();
  return l;
}

void LabelPanel::add() {
  bool ok = false;
  const QString name =
      QInputDialog::getText(this, "Yeni Etiket Ekleme", "Etiket Ayarının Adı", QLineEdit::Normal, {}, &ok);
  if (ok) addNamed(name);
}

void LabelPanel::addNamed(const QString& name) {
  // Without a label group nothing is added and no message is shown.
  if (group_ == 0) return;
  auto added = addLabel(*session_.parameterDb, group_, s(name));
  if (!added) {
    prompter_.message(MessageKind::Error, added.message());
    return;
  }
  // Reloading with the new Ulas selects the new label so its fields can be filled before Kaydet.
  reload(*added);
  prompter_.message(MessageKind::Warning,
                    "Yeni etiket ayarı için kart açıldı. Lütfen etiket ile ilgili tanımları yapıp KAYDET tuşuna basınız");
  numbers_[0]->setFocus();
}

void LabelPanel::save() {
  if (list_->currentRow() < 0) return;
  const EtiketAyari l = fromPanel();
  // The label is saved within the group read at the last reload.
  if (Status st = saveLabel(*session_.parameterDb, group_, l); !st) {
    prompter_.message(MessageKind::Error, st.message());
    return;
  }
  // Reloading shows the stored values and keeps the same label selected.
  reload(l.ulas);
}

void LabelPanel::remove() {
  const int row = list_->currentRow();
  if (row < 0) return;
  // The title is read for the question before the deletion and reload replace labels_.
  const EtiketAyari& l = labels_[static_cast<size_t>(row)];
  const std::string question = "Dikkat !...\r\r <<< " + l.title +
                               " >>>\risimli etiket ayarına ait tanımlar silinecektir...\r\rDEVAM ETMEK İSTİYOR MUSUNUZ ?";
  if (prompter_.confirm(MessageKind::Warning, question, false) != Answer::Yes) return;
  // A refused delete is shown, and the list is reloaded either way.
  if (Status st = deleteLabel(*session_.parameterDb, group_, l.ulas); !st) prompter_.message(MessageKind::Error, st.message());
  reload();
}

}  // namespace orv::screens
