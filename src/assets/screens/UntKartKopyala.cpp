// The card copying screen with its three-column list.
#include "assets/screens/UntKartKopyala.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "assets/card_values.h"
#include "assets/screens/code_change_panel.h"

namespace {

// Runs the card copying dialog. The form shows the source card's department and masked code, and
// the user picks a target department, a starting code and a count. "Yeni Kodları Gör" asks
// yeniKodlar for the proposed lines, which fill both lines_ and the list. Delete on the list drops
// the current line from both, keeping their rows in step. Accepting asks for confirmation, hands
// lines_ to KartKopyala and shows the created and refused codes; with no lines the dialog closes
// as rejected.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// Number, code (140 pixels) and the taken mark, each column on its own colour.
class CopyLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Paints three cells from the string list stored under Qt::UserRole: 50 pixels for the number,
  // 140 for the code and the rest of the row for the taken mark. parts.value(c) gives an empty
  // string for a missing part, so a shorter list paints blank cells. Example: in a 300-pixel row
  // the third cell starts 190 pixels in and is 110 wide.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QColor plain[3] = {QColor(255, 255, 217), QColor(213, 255, 255), QColor(179, 255, 179)};
    const QColor chosen[3] = {Qt::yellow, Qt::cyan, Qt::green};
    const QStringList parts = index.data(Qt::UserRole).toStringList();
    const QRect r = option.rect;
    const int numberWidth = 50;
    const QRect cells[3] = {QRect(r.left(), r.top(), numberWidth, r.height()),
                            QRect(r.left() + numberWidth, r.top(), 140, r.height()),
                            QRect(r.left() + numberWidth + 140, r.top(), r.width() - numberWidth - 140, r.height())};
    p->save();
    for (int c = 0; c < 3; ++c) {
      // A selected row swaps each pale background for the full colour at the same column index and
      // draws its text in navy.
      p->fillRect(cells[c], selected ? chosen[c] : plain[c]);
      p->setPen(selected ? QColor(0, 0, 128) : Qt::black);
      p->drawText(cells[c].adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, parts.value(c));
    }
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 4);
  }
};

}  // namespace

TFrmKartKopyala::TFrmKartKopyala(orv::Session& session, orv::locks::RecordLocks& locks, orv::Prompter& prompter,
                                 const orv::db::KartRow& kaynak, QWidget* parent)
    : TfrmGenMain(parent), session_(session), locks_(locks), prompter_(prompter), kaynak_(kaynak) {
  setWindowTitle("Sabit Kıymet Kartı Kopyalama Bölümü");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto* source = new QLabel(qs(sourceText()));
  source->setStyleSheet("font-weight: bold;");
  form->addRow("Kaynak Sabit Kıymet", source);
  department_ = new QComboBox;
  // The department box starts on the source card's department; selectCode adds an unlisted entry
  // when no list item names it.
  fillCodeBox(department_, session.codeLists.codes[0]);
  selectCode(department_, kaynak.Bolum);
  form->addRow("Kopyalama Yapılacak Bölüm", department_);
  code_ = new QLineEdit;
  code_->setInputMask(assetInputMask(session));
  auto* last = new QPushButton("Son &Numarayı Al");
  auto* codeRow = new QHBoxLayout;
  codeRow->addWidget(code_, 1);
  codeRow->addWidget(last);
  form->addRow("Kopyalama Yapılacak Sabit Kıymet Başlangıç Kodu", codeRow);
  count_ = new QSpinBox;
  count_->setRange(1, orv::assets::kMaxCopies);
  count_->setValue(1);
  auto* showCodesButton = new QPushButton("&Yeni Kodları Gör");
  auto* countRow = new QHBoxLayout;
  countRow->addWidget(count_);
  countRow->addWidget(showCodesButton);
  countRow->addStretch(1);
  form->addRow("Kopya Adeti", countRow);
  layout->addLayout(form);
  list_ = new QListWidget;
  // The delegate paints from the UserRole list that fillList sets, and the event filter catches
  // Delete on the list.
  list_->setItemDelegate(new CopyLineDelegate(list_));
  list_->installEventFilter(this);
  layout->addWidget(list_, 1);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton("&Tamam", QDialogButtonBox::AcceptRole);
  buttons->addButton("&Vazgeç", QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  // Neither helper button is auto-default, so pressing Enter in the form does not click them.
  for (QPushButton* b : {last, showCodesButton}) b->setAutoDefault(false);
  connect(last, &QPushButton::clicked, this, &TFrmKartKopyala::lastNumber);
  connect(showCodesButton, &QPushButton::clicked, this, &TFrmKartKopyala::showCodes);
  connect(buttons, &QDialogButtonBox::accepted, this, &TFrmKartKopyala::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TFrmKartKopyala::reject);
  resize(560, 480);
  code_->setFocus();
}

std::string TFrmKartKopyala::sourceText() const {
  return kaynak_.Bolum + " " + orv::assets::maskeliKod(session_, kaynak_.SabitKiymet);
}

void TFrmKartKopyala::lastNumber() {
  // The typed code is passed with its trailing mask separators dropped. On failure the message is
  // shown as information and the code box is left as it was.
  auto next = orv::assets::sonNumarayiAl(session_, codeOf(department_), maskedText(code_));
  if (!next) {
    prompter_.message(orv::MessageKind::Information, next.message());
    return;
  }
  code_->setText(qs(*next));
  code_->setFocus();
}

void TFrmKartKopyala::showCodes() {
  // On success the proposed lines replace lines_ wholesale, so rows removed earlier with Delete
  // come back if they are proposed again.
  auto lines = orv::assets::yeniKodlar(session_, codeOf(department_), maskedText(code_), count_->value());
  if (!lines) {
    prompter_.message(orv::MessageKind::Information, lines.message());
    return;
  }
  lines_ = *lines;
  fillList();
  list_->setFocus();
}

void TFrmKartKopyala::fillList() {
  list_->clear();
  for (const auto& l : lines_) {
    auto* item = new QListWidgetItem(list_);
    // The item carries its parts twice: the three-part list that CopyLineDelegate paints, and the
    // joined item text.
    const QString taken = l.kayitli ? orv::assets::kCopyTaken : "";
    item->setData(Qt::UserRole, QStringList{QString::number(l.no), qs(l.kod), taken});
    item->setText(QString::number(l.no) + "  " + qs(l.kod) + "  " + taken);
  }
  // Selecting the first row gives Delete and the arrow keys a current row to act on.
  if (list_->count() > 0) list_->setCurrentRow(0);
}

bool TFrmKartKopyala::eventFilter(QObject* watched, QEvent* event) {
  // Delete removes the same index from lines_ and from the list, so list row i keeps matching
  // lines_[i], and accept copies exactly what remains.
  if (watched == list_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    const int row = list_->currentRow();
    if (row >= 0) {
      lines_.erase(lines_.begin() + row);
      delete list_->takeItem(row);
    }
    // The key is consumed even when no row is current, so the list widget never receives it.
    return true;
  }
  return TfrmGenMain::eventFilter(watched, event);
}

QString TFrmKartKopyala::resultText() const {
  QString created, refused;
  // Each result goes to the created or the refused text by its ulas value. Example: A with ulas 12
  // and B with ulas 0 give "Oluşturulan Kodlar:\n  A\n\nOluşturulamayan Kodlar:\n  B".
  for (const auto& r : results_) (r.ulas ? created : refused) += "\n  " + qs(r.kod);
  // When nothing was created, the heading gets a dash line. The refused section appears only when
  // something was refused.
  QString text = "Oluşturulan Kodlar:" + (created.isEmpty() ? QString("\n  -") : created);
  if (!refused.isEmpty()) text += "\n\nOluşturulamayan Kodlar:" + refused;
  return text;
}

void TFrmKartKopyala::accept() {
  // With no lines to copy the dialog closes as rejected, so kopyala returns false.
  if (lines_.empty()) {
    TfrmGenMain::reject();
    return;
  }
  // Answering No leaves the dialog open with its list unchanged.
  if (prompter_.confirm(orv::MessageKind::Confirmation, orv::assets::kopyaSorusu(sourceText())) == orv::Answer::No)
    return;
  // On failure the error is shown and the dialog stays open; results_ is set only on success.
  auto results = orv::assets::KartKopyala(session_, locks_, kaynak_, codeOf(department_), lines_);
  if (!results) {
    prompter_.message(orv::MessageKind::Error, results.message());
    return;
  }
  results_ = *results;
  prompter_.message(orv::MessageKind::Information, resultText().toStdString());
  TfrmGenMain::accept();
}

bool TFrmKartKopyala::kopyala(orv::Session& session, orv::locks::RecordLocks& locks, orv::Prompter& prompter,
                              const orv::db::KartRow& kaynak, QWidget* parent) {
  if (!session.hasRight(orv::assets::kRightCopy)) {
    prompter.message(orv::MessageKind::Error, orv::assets::kNoRight);
    return false;
  }
  TFrmKartKopyala dialog(session, locks, prompter, kaynak, parent);
  // True only when accept ran to its end after a successful copy; any other way of closing gives
  // false.
  return dialog.exec() == QDialog::Accepted;
}
