// TFrmSayim: the count screen; every change of data goes through count/count.h.
#include "count/screens/untSayim.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/screens/message_prompter.h"
#include "assets/card_values.h"
#include "assets/screens/code_change_panel.h"
#include "common/codes.h"
#include "assets/screens/untKayitArama.h"
#include "reports/table_export.h"

namespace {

using namespace orv::count;

// Two-way conversion between std::string and QString. Qt reads and writes the std::string side as
// UTF-8, so Turkish letters survive the round trip between the core and the widgets.
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& text) { return text.toStdString(); }

// Copies the date field by field. The core never sees a QDate.
orv::Date toDate(const QDate& d) { return orv::Date::fromYMD(d.year(), d.month(), d.day()); }
// A null date becomes today. This way the date editor in countDialog always starts on a valid day.
QDate toQDate(orv::Date d) { return d.isNull() ? QDate::currentDate() : QDate(d.year(), d.month(), d.day()); }

// The grid's column order, matching the header labels set in buildLayout. fillGrid, gridChanged,
// currentCard and selectCard address cells by these values, so a reorder must change the header
// list too.
enum Column { kKod, kAdi, kZimmet, kSayildi };
// gridChanged cuts an edited custodian to this length, and criteriaDialog limits typing to it. It
// equals the width of the Zimmet field of the SayimAlt table.
constexpr int kZimmetUzunlugu = 40;  // characters of a count line's custodian

// The waiting window of a long run: a progress bar whose "Durdur" stops the run; messages and
// questions go on to the screen's prompter.
class WaitingWindow : public orv::Prompter {
 public:
  // With minimum and maximum both 0, the progress dialog shows a busy bar until the first progress
  // call sets a maximum. A minimum duration of 0 shows it at once instead of after Qt's usual
  // delay. Window modality blocks only this screen.
  WaitingWindow(orv::Prompter& inner, QWidget* parent, const QString& text)
      : inner_(inner), dialog_(text, "Durdur", 0, 0, parent) {
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(0);
  }
  // Messages and questions are passed on unchanged, so the screen's own prompter (a test prompter
  // or message boxes) still answers them during the run.
  void message(orv::MessageKind kind, const std::string& text) override { inner_.message(kind, text); }
  orv::Answer confirm(orv::MessageKind kind, const std::string& text, bool withCancel) override {
    return inner_.confirm(kind, text, withCancel);
  }
  // Returning false once "Durdur" was pressed tells the running operation to stop. The step text
  // is ignored, and the window keeps the text given at construction. Example: done 50, total 200
  // shows a quarter-filled bar.
  bool progress(const std::string&, int done, int total) override {
    dialog_.setMaximum(total);
    dialog_.setValue(done);  // a modal progress dialog handles pending events itself
    return !dialog_.wasCanceled();
  }

 private:
  // A reference, so the wrapped prompter must outlive this window. Both uses (topluAktar and done)
  // create the window as a local inside a single call.
  orv::Prompter& inner_;
  QProgressDialog dialog_;
};

// Tamam and Vazgeç are bound to accept and reject. exec therefore returns Accepted only for Tamam.
void addOkCancel(QDialog& d, QFormLayout* form) {
  auto* buttons = new QDialogButtonBox(&d);
  buttons->addButton("&Tamam", QDialogButtonBox::AcceptRole);
  buttons->addButton("&Vazgeç", QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  form->addRow(buttons);
}

}  // namespace

TFrmSayim::~TFrmSayim() = default;

// Without a given prompter the screen owns a MessagePrompter and points prompter_ at it, so
// prompter() never dereferences null. fillCounts(0) falls back to the first count. With no counts
// at all, the new-count dialog is queued so that it opens from the event loop once construction
// has finished.
TFrmSayim::TFrmSayim(orv::Session& session, QWidget* parent, orv::Prompter* prompter)
    : QDialog(parent), session_(session), prompter_(prompter) {
  if (!prompter_) {
    ownPrompter_ = std::make_unique<MessagePrompter>(this);
    prompter_ = ownPrompter_.get();
  }
  setWindowTitle("Sabit Kıymet Sayım İşlemleri");
  buildLayout();
  fillCounts(0);
  if (countInfo_.empty())
    QMetaObject::invokeMethod(this, &TFrmSayim::yeniSayim, Qt::QueuedConnection);
  else
    sayimAc(counts_->currentRow());
}

// autoDefault is off so Enter in the grid or an editor does not press the first button. The key is
// a separate QShortcut on the whole dialog, so it works wherever the focus is. An empty key
// sequence adds no shortcut and no tooltip.
QPushButton* TFrmSayim::button(const QString& text, const QKeySequence& key,
                               void (TFrmSayim::*slot)()) {
  auto* b = new QPushButton(text, this);
  b->setAutoDefault(false);
  if (!key.isEmpty()) {
    b->setToolTip(key.toString());
    connect(new QShortcut(key, this), &QShortcut::activated, this, slot);
  }
  connect(b, &QPushButton::clicked, this, slot);
  return b;
}

void TFrmSayim::buildLayout() {
  auto* commands = new QHBoxLayout;
  commands->addWidget(button("Yeni Sayım İşlemi", Qt::Key_F4, &TFrmSayim::yeniSayim));
  commands->addWidget(button("İşlemleri Kaydet", Qt::Key_F2, &TFrmSayim::kaydet));
  commands->addWidget(button("Sayım Tarihi Düzeltme", {}, &TFrmSayim::tarihDuzelt));
  commands->addWidget(button("Sayım İşlemi İptal Etme", {}, &TFrmSayim::sayimSil));
  excel_ = new QPushButton("Excel Tablosu Olarak Kaydet", this);
  connect(excel_, &QPushButton::clicked, this, [this] {
    // The save dialog starts on SAYIM.xlsx in the session's Excel folder. A cancelled dialog
    // yields an empty name, which excelKaydet ignores.
    const QString start = QString::fromStdString(session_.values.excelPath + "/SAYIM.xlsx");
    excelKaydet(QFileDialog::getSaveFileName(this, excel_->text(), start, "Excel (*.xlsx)"));
  });
  commands->addWidget(excel_);
  commands->addStretch();
  // QDialog::reject ends in done(Rejected), so closing with Kapat also goes through the save and
  // transfer questions in done.
  commands->addWidget(button("Kapat", QKeySequence(Qt::ALT | Qt::Key_X), &TFrmSayim::reject));

  auto* lines = new QHBoxLayout;
  using Command = void (TFrmSayim::*)();
  // The casts select the no-argument overloads of satirEkle and sabitKiymetAra. The overloads
  // taking a card are called directly, not from buttons.
  lines->addWidget(button("Satır Ekle", Qt::Key_Insert, static_cast<Command>(&TFrmSayim::satirEkle)));
  lines->addWidget(button("Satır Sil", Qt::Key_Delete, &TFrmSayim::satirSil));
  lines->addWidget(button("Sabit Kıymet Arama", Qt::Key_F3,
                          static_cast<Command>(&TFrmSayim::sabitKiymetAra)));
  lines->addWidget(button("Toplu Sabit Kıymet  Aktarma", QKeySequence(Qt::CTRL | Qt::Key_F3),
                          &TFrmSayim::topluAktar));
  auto* all = new QPushButton("Hepsini İşaretle", this);
  auto* none = new QPushButton("Tüm İşaretleri Kaldır", this);
  connect(all, &QPushButton::clicked, this, [this] { hepsiniIsaretle(true); });
  connect(none, &QPushButton::clicked, this, [this] { hepsiniIsaretle(false); });
  lines->addWidget(all);
  lines->addWidget(none);
  lines->addStretch();

  counts_ = new QListWidget(this);
  counts_->setMaximumWidth(130);
  // While fillCounts rebuilds the list, filling_ keeps the row changes it causes from opening
  // counts. Row -1 appears when the list is cleared.
  connect(counts_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!filling_ && row >= 0) sayimAc(row);
  });
  note_ = new QLineEdit(this);
  note_->setMaxLength(50);
  // The note is written to the database straight away through aciklamaYaz rather than kept in
  // list_. It therefore never sets degisti and is not part of the save question. With no open
  // count (sayim 0) nothing is written.
  connect(note_, &QLineEdit::editingFinished, this, [this] {
    if (list_.sayim == 0) return;
    orv::Prompter& p = prompter();
    if (auto st = aciklamaYaz(session_, list_.sayim, s(note_->text())); !st)
      p.message(orv::MessageKind::Error, st.message());
  });
  // Editing a custodian or ticking "Sayıldı" raises cellChanged, which is routed to gridChanged.
  grid_ = new QTableWidget(0, 4, this);
  grid_->setHorizontalHeaderLabels({"Sabit Kıymet Kodu", "Sabit Kıymet Adı", "Zimmet", "Sayıldı"});
  grid_->horizontalHeader()->setSectionResizeMode(kAdi, QHeaderView::Stretch);
  grid_->setColumnWidth(kKod, 140);
  grid_->setColumnWidth(kZimmet, 160);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  connect(grid_, &QTableWidget::cellChanged, this, &TFrmSayim::gridChanged);

  auto* right = new QVBoxLayout;
  auto* noteRow = new QHBoxLayout;
  noteRow->addWidget(new QLabel("Açıklama :", this));
  noteRow->addWidget(note_);
  right->addLayout(noteRow);
  right->addLayout(lines);
  right->addWidget(grid_);
  auto* body = new QHBoxLayout;
  body->addWidget(counts_);
  body->addLayout(right);
  auto* top = new QVBoxLayout(this);
  top->addLayout(commands);
  top->addLayout(body);
  resize(900, 520);
}

// Reloads the counts from the session and selects the one whose Ulas equals select, or the first
// row when none matches. The selection does not open the count; callers call sayimAc afterwards.
void TFrmSayim::fillCounts(long long select) {
  filling_ = true;
  counts_->clear();
  const auto all = sayimlar(session_);
  // A failed read leaves an empty list, as if the company had no counts. The error itself is not
  // shown.
  countInfo_ = all ? *all : std::vector<SayimBilgisi>{};
  for (size_t i = 0; i < countInfo_.size(); ++i) {
    counts_->addItem(q(orv::assets::tarihMetni(session_, countInfo_[i].SayimTarihi)));
    if (countInfo_[i].Ulas == select) counts_->setCurrentRow(static_cast<int>(i));
  }
  if (counts_->currentRow() < 0 && counts_->count() > 0) counts_->setCurrentRow(0);
  filling_ = false;
}

// One row per line of list_.satirlar, in that container's order. Every cell carries its card id in
// UserRole, so gridChanged, currentCard and selectCard find lines by card rather than by row.
// filling_ is set because each setItem raises cellChanged.
void TFrmSayim::fillGrid() {
  filling_ = true;
  // Setting the row count first drops surplus rows from a longer earlier list. setItem then
  // replaces the items of the rows that remain.
  grid_->setRowCount(static_cast<int>(list_.satirlar.size()));
  int row = 0;
  for (const auto& [card, line] : list_.satirlar) {
    auto item = [&](const std::string& text, bool editable) {
      auto* it = new QTableWidgetItem(q(text));
      it->setData(Qt::UserRole, card);
      // Only the Zimmet cell stays editable. The Sayıldı cell gets a check box but no editable
      // text.
      if (!editable) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
      return it;
    };
    grid_->setItem(row, kKod, item(line.SabitKiymet, false));
    grid_->setItem(row, kAdi, item(line.Adi, false));
    grid_->setItem(row, kZimmet, item(line.Zimmet, true));
    auto* mark = item({}, false);
    mark->setFlags(mark->flags() | Qt::ItemIsUserCheckable);
    mark->setCheckState(line.Sayildi ? Qt::Checked : Qt::Unchecked);
    grid_->setItem(row++, kSayildi, mark);
  }
  filling_ = false;
}

// Reacts only to user edits, because fillGrid's own changes are filtered by filling_. A card no
// longer in list_ is ignored. Any accepted edit sets degisti, which drives the save questions in
// askSaveChanges and done.
void TFrmSayim::gridChanged(int row, int column) {
  if (filling_) return;
  const long long card = grid_->item(row, column)->data(Qt::UserRole).toLongLong();
  auto it = list_.satirlar.find(card);
  if (it == list_.satirlar.end()) return;
  if (column == kSayildi) it->second.Sayildi = grid_->item(row, column)->checkState() == Qt::Checked;
  // The stored custodian is cut to 40 characters. The cell may show the longer text until the next
  // fillGrid.
  if (column == kZimmet) it->second.Zimmet = s(grid_->item(row, column)->text().left(kZimmetUzunlugu));
  list_.degisti = true;
}

// Returns 0 when no row is current, as after an empty fillGrid. satirSil and sabitKiymetAra hand
// this value to the core.
long long TFrmSayim::currentCard() const {
  const auto* it = grid_->currentRow() >= 0 ? grid_->item(grid_->currentRow(), kKod) : nullptr;
  return it ? it->data(Qt::UserRole).toLongLong() : 0;
}

// Card ids are keys of list_.satirlar, so at most one row matches. When none matches, the current
// cell stays where it was.
void TFrmSayim::selectCard(long long card) {
  for (int row = 0; row < grid_->rowCount(); ++row)
    if (grid_->item(row, kKod)->data(Qt::UserRole).toLongLong() == card) grid_->setCurrentCell(row, kKod);
}

// Unsaved changes of the open count are saved on Yes; false when that save failed.
bool TFrmSayim::askSaveChanges() {
  // Returns true when there is nothing to ask, so callers go on. Any answer other than Yes also
  // returns true, and the unsaved changes are dropped once the caller replaces list_.
  if (!list_.degisti || list_.sayim == 0) return true;
  orv::Prompter& p = prompter();
  if (p.confirm(orv::MessageKind::Confirmation, kKaydetSorusu) != orv::Answer::Yes) return true;
  // The assignment inside the condition sets savedHere_ only after a successful save and evaluates
  // to true. The result is therefore the save's success.
  return orv::count::kaydet(session_, list_, p).isOk() && (savedHere_ = true);
}

void TFrmSayim::sayimAc(int index) {
  // An index of -1 (an empty count list) or beyond the list is ignored.
  if (index < 0 || index >= static_cast<int>(countInfo_.size())) return;
  if (!askSaveChanges()) return;
  auto opened = orv::count::sayimAc(session_, countInfo_[static_cast<size_t>(index)].Ulas);
  // On failure the previous list_ and grid stay as they were.
  if (!opened) {
    prompter().message(orv::MessageKind::Error, opened.message());
    return;
  }
  list_ = std::move(opened.value());
  note_->setText(q(countInfo_[static_cast<size_t>(index)].Aciklama));
  fillGrid();
}

// date and note are in/out values, changed only when Tamam is chosen. The note is limited to 50
// characters, the width of SayimTop's Aciklama.
bool TFrmSayim::countDialog(const QString& title, QDate& date, QString& note) {
  QDialog d(this);
  d.setWindowTitle(title);
  auto* dateEdit = new QDateEdit(date, &d);
  dateEdit->setCalendarPopup(true);
  dateEdit->setDisplayFormat("dd/MM/yyyy");
  auto* noteEdit = new QLineEdit(note, &d);
  noteEdit->setMaxLength(50);
  auto* form = new QFormLayout(&d);
  form->addRow("Sayım Tarihi :", dateEdit);
  form->addRow("Açıklama :", noteEdit);
  addOkCancel(d, form);
  if (d.exec() != QDialog::Accepted) return false;
  date = dateEdit->date();
  note = noteEdit->text();
  return true;
}

void TFrmSayim::yeniSayim() {
  QDate date = QDate::currentDate();
  QString note;
  // The dialog comes before the save question, so Vazgeç asks nothing and changes nothing.
  if (!countDialog("Yeni Sayım İşlemi Oluşturma", date, note) || !askSaveChanges()) return;
  orv::Prompter& p = prompter();
  const auto made = orv::count::yeniSayim(session_, toDate(date), s(note), p);
  if (!made) return;
  list_.degisti = false;  // answered above
  // fillCounts selects the new count by its Ulas with row-change handling suppressed. sayimAc then
  // opens it explicitly.
  fillCounts(made->Ulas);
  sayimAc(counts_->currentRow());
}

void TFrmSayim::tarihDuzelt() {
  const int row = counts_->currentRow();
  // Needs both a selected row in the count list and an open count.
  if (row < 0 || list_.sayim == 0) return;
  const SayimBilgisi& info = countInfo_[static_cast<size_t>(row)];
  QDate date = toQDate(info.SayimTarihi);
  QString note = q(info.Aciklama);
  if (!countDialog("Sayım Tarihi / Açıklaması Düzelme", date, note)) return;
  orv::Prompter& p = prompter();
  if (!sayimDuzelt(session_, info.Ulas, toDate(date), s(note), p)) return;
  // Reloading keeps the edited count selected and shows its new date. list_ is not reopened, so
  // unsaved line changes stay.
  fillCounts(info.Ulas);
  note_->setText(note);
}

// Writes list_ as it is in memory, unsaved line changes included. The file name reported is the
// one returned by exportFileName.
void TFrmSayim::excelKaydet(const QString& chosen) {
  if (chosen.isEmpty()) return;  // the file dialog was cancelled
  const std::string file =
      orv::reports::exportFileName(chosen.toStdString(), orv::reports::ExportFormat::Xlsx);
  if (orv::Status s = orv::count::sayimTablosuKaydet(list_, file); !s)
    prompter().message(orv::MessageKind::Error, s.message());
  else
    prompter().message(orv::MessageKind::Information, "Sayım listesi kaydedildi: " + file);
}

// The core asks its own question and deletes. After a success, list_ is reset so that sayimAc
// finds no changes to ask about. The grid is emptied, then the first remaining count, if any, is
// opened.
void TFrmSayim::sayimSil() {
  if (list_.sayim == 0) return;
  orv::Prompter& p = prompter();
  if (!orv::count::sayimSil(session_, list_.sayim, p)) return;
  list_ = {};
  note_->clear();
  fillCounts(0);
  fillGrid();
  sayimAc(counts_->currentRow());
}

void TFrmSayim::kaydet() {
  if (list_.sayim == 0) return;
  orv::Prompter& p = prompter();
  // savedHere_ makes done offer to carry the count's results over to the cards.
  if (orv::count::kaydet(session_, list_, p)) savedHere_ = true;
}

void TFrmSayim::satirEkle() {
  // The search may return 0 when nothing is picked; the overload below ignores that value.
  if (list_.sayim != 0) satirEkle(TfrmKayitArama::sec(session_, this));
}

void TFrmSayim::satirEkle(long long card) {
  if (list_.sayim == 0 || !card) return;
  if (orv::count::satirEkle(session_, list_, card)) fillGrid();
  // Runs whatever the result, so a card that is already in the grid is still selected.
  selectCard(card);
}

void TFrmSayim::satirSil() {
  orv::Prompter& p = prompter();
  // With no current row the card is 0, and the core decides what that means.
  if (orv::count::satirSil(list_, currentCard(), p)) fillGrid();
}

void TFrmSayim::sabitKiymetAra() {
  // Needs at least one line, because the picked card replaces the current line.
  if (!list_.satirlar.empty()) sabitKiymetAra(TfrmKayitArama::sec(session_, this));
}

// A card already in the list is only selected; another replaces the current line after a Yes.
void TFrmSayim::sabitKiymetAra(long long card) {
  if (list_.satirlar.empty() || !card) return;
  orv::Prompter& p = prompter();
  // A card already in the list skips satirDegistir and is only selected. Otherwise a failed or
  // declined replacement returns before the grid is redrawn.
  if (!list_.satirlar.count(card) && !satirDegistir(session_, list_, currentCard(), card, p)) return;
  fillGrid();
  selectCard(card);
}

// The bulk-add criteria: departments and special codes picked from their code lists (an
// unpicked end is open), asset codes typed with or without the mask's separators.
bool TFrmSayim::criteriaDialog(orv::assets::CardSelection& criteria) {
  QDialog d(this);
  d.setWindowTitle("Toplu Sabit Kıymet Aktarma");
  auto* form = new QFormLayout(&d);
  // Builds a pair of combo boxes for one range, both filled from the same code list and starting
  // with no selection (index -1).
  auto codeRange = [&](const char* label, const orv::CodeList& entries) {
    std::pair<QComboBox*, QComboBox*> boxes{new QComboBox(&d), new QComboBox(&d)};
    auto* row = new QHBoxLayout;
    for (QComboBox* box : {boxes.first, boxes.second}) {
      fillCodeBox(box, entries);
      box->setCurrentIndex(-1);
      row->addWidget(box);
    }
    form->addRow(label, row);
    return boxes;
  };
  const auto& codes = session_.codeLists.codes;
  // codes[0] feeds the department range, and codes[1] to codes[4] feed special codes 1 to 4.
  const auto departments = codeRange("Bölüm :", codes[0]);
  std::pair<QLineEdit*, QLineEdit*> assetCodes{new QLineEdit(&d), new QLineEdit(&d)};
  auto* codeRow = new QHBoxLayout;
  for (QLineEdit* edit : {assetCodes.first, assetCodes.second}) {
    edit->setInputMask(assetInputMask(session_));
    codeRow->addWidget(edit);
  }
  form->addRow("Sabit Kıymet Kodu :", codeRow);
  std::array<std::pair<QComboBox*, QComboBox*>, 4> specials;
  for (size_t i = 0; i < specials.size(); ++i)
    specials[i] = codeRange(QString("Özel Kod -%1:").arg(i + 1).toUtf8().constData(), codes[i + 1]);
  auto* custodian = new QLineEdit(&d);
  custodian->setMaxLength(kZimmetUzunlugu);
  form->addRow("Zimmet :", custodian);
  addOkCancel(d, form);
  // On Vazgeç the criteria are left untouched and the bulk add does not run.
  if (d.exec() != QDialog::Accepted) return false;

  auto picked = [](const std::pair<QComboBox*, QComboBox*>& range) {
    return orv::assets::CodeRange{pickedRangeCode(range.first), pickedRangeCode(range.second)};
  };
  const char sep = session_.company.accountGroupSeparator;
  criteria.department = picked(departments);
  // Both typed codes pass through stripCode with the company's separator before they reach the
  // selection.
  criteria.code = {orv::stripCode(maskedText(assetCodes.first), sep),
                   orv::stripCode(maskedText(assetCodes.second), sep)};
  for (size_t i = 0; i < specials.size(); ++i) criteria.special[i] = picked(specials[i]);
  criteria.custodian = s(custodian->text());
  return true;
}

// Runs only on an open count. The waiting window lives until the function returns, which closes
// its progress dialog.
void TFrmSayim::topluAktar() {
  orv::assets::CardSelection criteria;
  if (list_.sayim == 0 || !criteriaDialog(criteria)) return;
  WaitingWindow p(prompter(), this, "Toplu Sabit Kıymet Aktarma");
  const auto added = orv::count::topluEkle(session_, list_, criteria, p);
  if (!added) p.message(orv::MessageKind::Error, added.message());
  // Redrawn whatever the result, so the grid shows list_ as the core left it.
  fillGrid();
}

// Sets every line to sayildi, redraws, and moves to the first row when there is one.
void TFrmSayim::hepsiniIsaretle(bool sayildi) {
  orv::count::hepsiniIsaretle(list_, sayildi);
  fillGrid();
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, kKod);
}

// Every way of closing ends here. The save question comes first. If anything was saved while the
// screen was open, the user is then offered kartlaraAktar behind a waiting window. QDialog::done
// runs last, so the screen closes even when the save or the transfer fails or is declined.
void TFrmSayim::done(int result) {
  orv::Prompter& p = prompter();
  if (list_.degisti && list_.sayim != 0 &&
      p.confirm(orv::MessageKind::Confirmation, kKapatKaydetSorusu) == orv::Answer::Yes &&
      orv::count::kaydet(session_, list_, p))
    savedHere_ = true;
  if (savedHere_ && p.confirm(orv::MessageKind::Confirmation, kAktarSorusu) == orv::Answer::Yes) {
    WaitingWindow waiting(p, this, kGuncelleniyor);
    if (const auto moved = kartlaraAktar(session_, waiting); !moved)
      p.message(orv::MessageKind::Error, moved.message());
  }
  QDialog::done(result);
}
