// The detail screen of a card with its rich-text toolbar.
#include "assets/screens/UntKartDetay.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>

#include "assets/screens/card_widgets.h"

namespace {

// Pointers to KartRow members let one loop both fill and read back the start date, end date and
// document number of each detail row.
struct DetailRow {
  const char* caption;
  orv::Date orv::db::KartRow::*start;
  orv::Date orv::db::KartRow::*end;
  std::string orv::db::KartRow::*number;
};

// Row r of this table is grid row r + 1 and the index into dates_[r] and numbers_[r].
const DetailRow kRows[3] = {
    {"Garanti Bilgileri :", &orv::db::KartRow::Gar_Tarih1, &orv::db::KartRow::Gar_Tarih2, &orv::db::KartRow::Gar_No},
    {"Sigorta-1 Bilgileri :", &orv::db::KartRow::Sig_Tarih1, &orv::db::KartRow::Sig_Tarih2, &orv::db::KartRow::Sig_No1},
    {"Sigorta-2 Bilgileri :", &orv::db::KartRow::Sig_Tarih3, &orv::db::KartRow::Sig_Tarih4, &orv::db::KartRow::Sig_No2},
};

QToolButton* toolButton(const QString& text, const QString& tip, bool checkable = true) {
  auto* b = new QToolButton;
  b->setText(text);
  b->setToolTip(tip);
  b->setCheckable(checkable);
  return b;
}

}  // namespace

void showNotes(QTextEdit* edit, const std::string& notes) {
  const QString text = QString::fromStdString(notes);
  // Stored notes may be HTML or plain text, and Qt::mightBeRichText decides which setter reads
  // them.
  if (Qt::mightBeRichText(text)) edit->setHtml(text);
  else edit->setPlainText(text);
  // Loading must not count as an edit, because values() keeps Notlar as stored unless the document
  // is modified.
  edit->document()->setModified(false);
}

TFrmKartDetay::TFrmKartDetay(orv::Session& session, orv::Prompter& prompter, const orv::db::KartRow& kart,
                             QWidget* parent)
    : TfrmGenMain(parent), session_(session), prompter_(prompter), kart_(kart) {
  setWindowTitle("Sabit Kıymet Detay Bilgileri");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Başlangıç Tarihi"), 0, 1);
  grid->addWidget(new QLabel("Bitiş Tarihi"), 0, 2);
  grid->addWidget(new QLabel("Belge No"), 0, 3);
  for (int r = 0; r < 3; ++r) {
    grid->addWidget(new QLabel(kRows[r].caption), r + 1, 0);
    for (int c = 0; c < 2; ++c) {
      dates_[r][c] = new DateBox(session);
      // Column 0 takes the row's start date and column 1 its end date.
      dates_[r][c]->setDate(kart.*(c == 0 ? kRows[r].start : kRows[r].end));
      grid->addWidget(dates_[r][c], r + 1, c + 1);
    }
    numbers_[r] = new QLineEdit(QString::fromStdString(kart.*kRows[r].number));
    numbers_[r]->setMaxLength(10);
    grid->addWidget(numbers_[r], r + 1, 3);
  }
  layout->addLayout(grid);
  auto* notesBox = new QGroupBox("Özel Notlar");
  auto* notesLayout = new QVBoxLayout(notesBox);
  notes_ = new QTextEdit;
  notes_->setTabChangesFocus(true);
  notesLayout->addWidget(buildToolbar());
  notesLayout->addWidget(notes_, 1);
  showNotes(notes_, kart.Notlar);
  layout->addWidget(notesBox, 1);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton("&Tamam", QDialogButtonBox::AcceptRole);
  buttons->addButton("&Vazgeç", QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TFrmKartDetay::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TFrmKartDetay::reject);
  connect(notes_, &QTextEdit::currentCharFormatChanged, this, &TFrmKartDetay::followFormat);
  // Without the keep right, every QLineEdit child and the notes are read-only, and mergeFormat
  // then leaves the text unchanged.
  if (!session.hasRight(orv::assets::kRightDetailKeep)) {
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->setReadOnly(true);
    notes_->setReadOnly(true);
  }
  // Brings the toolbar in line with the loaded text before the cursor first moves.
  followFormat(notes_->currentCharFormat());
  resize(620, 460);
  dates_[0][0]->setFocus();
}

QWidget* TFrmKartDetay::buildToolbar() {
  auto* bar = new QWidget;
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  bold_ = toolButton("B", "Kalın (Ctrl+B)");
  bold_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
  italic_ = toolButton("I", "İtalik (Ctrl+I)");
  italic_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  underline_ = toolButton("&U", "Altı Çizili (Alt+U)");
  bullets_ = toolButton("•", "Madde İşaretleri (Ctrl+L)");
  bullets_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  colour_ = toolButton("Renk", "Yazı Rengi", false);
  size_ = new QSpinBox;
  size_->setRange(6, 72);
  size_->setToolTip("Yazı Boyutu");
  for (QWidget* w : std::initializer_list<QWidget*>{bold_, italic_, underline_, bullets_, size_, colour_}) row->addWidget(w);
  row->addStretch(1);
  // Each handler merges a format that sets only its own attribute, so the text's other attributes
  // stay.
  connect(bold_, &QToolButton::toggled, this, [this](bool on) {
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(f);
  });
  connect(italic_, &QToolButton::toggled, this, [this](bool on) {
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeFormat(f);
  });
  connect(underline_, &QToolButton::toggled, this, [this](bool on) {
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeFormat(f);
  });
  connect(size_, &QSpinBox::valueChanged, this, [this](int points) {
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeFormat(f);
  });
  connect(colour_, &QToolButton::clicked, this, [this] {
    const QColor c = QColorDialog::getColor(notes_->textColor(), this, "Yazı Rengi");
    // A cancelled dialog gives an invalid colour, and the text is left unchanged.
    if (!c.isValid()) return;
    QTextCharFormat f;
    f.setForeground(c);
    mergeFormat(f);
  });
  connect(bullets_, &QToolButton::toggled, this, [this](bool on) {
    QTextCursor cursor = notes_->textCursor();
    // Turning the button on creates a disc list only outside a list. Turning it off takes the
    // cursor's block out of its list and sets its indent to 0.
    if (on && !cursor.currentList()) cursor.createList(QTextListFormat::ListDisc);
    else if (!on && cursor.currentList()) {
      QTextBlockFormat plain;
      plain.setIndent(0);
      cursor.currentList()->remove(cursor.block());
      cursor.setBlockFormat(plain);
    }
  });
  // With no focus, clicking a button leaves focus and the selection in the editor. The size spin
  // box is not in this list.
  for (QToolButton* b : {bold_, italic_, underline_, bullets_, colour_}) b->setFocusPolicy(Qt::NoFocus);
  return bar;
}

// On the selection, or without one on the attributes of what is typed next.
void TFrmKartDetay::mergeFormat(const QTextCharFormat& format) {
  if (notes_->isReadOnly()) return;
  QTextCursor cursor = notes_->textCursor();
  // A selection takes the format directly. The current format is also merged, so the text typed
  // next uses it.
  if (cursor.hasSelection()) cursor.mergeCharFormat(format);
  notes_->mergeCurrentCharFormat(format);
}

// The toolbar shows the attributes where the cursor is.
void TFrmKartDetay::followFormat(const QTextCharFormat& format) {
  // Blocking the signals keeps these setters from firing the toggle and size handlers, which would
  // merge formats back into the text.
  const QSignalBlocker b1(bold_), b2(italic_), b3(underline_), b4(size_), b5(bullets_);
  bold_->setChecked(format.fontWeight() >= QFont::Bold);
  italic_->setChecked(format.fontItalic());
  underline_->setChecked(format.fontUnderline());
  // A size of 0 means the format sets none, so the editor's font size is shown.
  const double points = format.fontPointSize() > 0 ? format.fontPointSize() : notes_->font().pointSizeF();
  size_->setValue(static_cast<int>(points));
  bullets_->setChecked(notes_->textCursor().currentList() != nullptr);
}

orv::db::KartRow TFrmKartDetay::values() const {
  // Starting from the card as passed in keeps every field this screen does not edit.
  orv::db::KartRow k = kart_;
  for (int r = 0; r < 3; ++r) {
    k.*kRows[r].start = dates_[r][0]->date();
    k.*kRows[r].end = dates_[r][1]->date();
    k.*kRows[r].number = numbers_[r]->text().trimmed().toStdString();
  }
  // An untouched memo stays byte for byte as stored.
  if (notes_->document()->isModified())
    k.Notlar = notes_->document()->isEmpty() ? std::string() : notes_->toHtml().toStdString();
  return k;
}

void TFrmKartDetay::accept() {
  // A box with text that makes no date keeps the dialog open and gets the focus. Blank boxes pass.
  for (auto& row : dates_)
    for (DateBox* d : row)
      if (!d->isBlank() && d->date().isNull()) {
        prompter_.message(orv::MessageKind::Information, orv::assets::kInvalidDate);
        d->setFocus();
        return;
      }
  TfrmGenMain::accept();
}

// Without the open right, nothing opens. A cancelled dialog returns false with kart untouched. On
// Tamam, the result of DetayBilgileriniAl with the edited values is returned.
bool TFrmKartDetay::duzenle(orv::Session& session, orv::Prompter& prompter, orv::db::KartRow& kart, QWidget* parent) {
  if (!session.hasRight(orv::assets::kRightDetailOpen)) {
    prompter.message(orv::MessageKind::Error, orv::assets::kNoRight);
    return false;
  }
  TFrmKartDetay dialog(session, prompter, kart, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  return orv::assets::DetayBilgileriniAl(session, kart, dialog.values());
}
