// TfrmKart, second part: showing and collecting the card record, and the commands.
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "assets/card_life.h"
#include "assets/card_values.h"
#include "assets/screens/UntKartDetay.h"
#include "assets/screens/UntKartKopyala.h"
#include "assets/screens/card_widgets.h"
#include "assets/screens/code_change_panel.h"
#include "assets/screens/untKart.h"
#include "assets/screens/untKartSatis.h"
#include "assets/screens/untKartTransfer.h"
#include "assets/screens/untKayitArama.h"
#include "calculator/screens/untCalculator.h"
#include "common/codes.h"
#include "common/format.h"
#include "depreciation/ledger_editing.h"
#include "depreciation/screens/UntKartAmortisman.h"
#include "forms/screens/card_form_print.h"

using orv::db::KartRow;

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }
constexpr const char* kChangedQuestion = "Ekrandaki bilgiler değişmiş. Çıkmadan önce saklamak istiyor musunuz ?";

}  // namespace

// Defined in untKart.cpp.
void putCardValue(QWidget* w, const orv::db::RowField<KartRow>& f, const KartRow& k);
void takeCardValue(QWidget* w, const orv::db::RowField<KartRow>& f, KartRow& k);

// Creates the action with the dialog as its parent and adds it to the dialog, so its shortcut
// works even when it is not in the toolbar. A null slot leaves the action disabled and
// unconnected; buildCommands later looks such actions up by caption and wires them itself.
QAction* TfrmKart::addCommand(const QString& caption, const QKeySequence& key, void (TfrmKart::*slot)()) {
  auto* a = new QAction(caption, this);
  a->setShortcut(key);
  // WindowShortcut makes the key work wherever the focus is inside this window, but not in other
  // windows.
  a->setShortcutContext(Qt::WindowShortcut);
  a->setEnabled(slot != nullptr);
  // The lambda calls the member-function pointer on this, and the dialog is the context object, so
  // the connection ends when the dialog does.
  if (slot) connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
  addAction(a);
  actions_.insert(caption, a);
  return a;
}

void TfrmKart::buildCommands() {
  auto* menus = new QMenuBar;
  auto* islemler = menus->addMenu("İşlemler");
  auto* hizmetler = menus->addMenu("Hizmetler");
  auto* bar = new QToolBar;
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // inBar also puts the command on the toolbar. service chooses the Hizmetler menu instead of
  // İşlemler. The table order is the order in the menus and on the bar.
  struct Cmd { const char* caption; QKeySequence key; void (TfrmKart::*slot)(); bool inBar; bool service; };
  // Forms come with their screen.
  const Cmd cmds[] = {
      {"Yeni Kart Oluştur", Qt::Key_F4, &TfrmKart::newCard, true, false},
      {"Bilgileri Kaydet", Qt::Key_F2, nullptr, true, false},
      {"Kayıt Arama...", Qt::Key_F3, &TfrmKart::search, true, false},
      {"Amortisman Hesabı", Qt::Key_F5, &TfrmKart::ledger, true, false},
      {"Browser Görünümüne Geç", Qt::Key_F11, &TfrmKart::toBrowser, true, false},
      {"Çıkış (Satış) Bilgileri", QKeySequence(Qt::CTRL | Qt::Key_S), &TfrmKart::exitData, false, false},
      {"Transfer İşlemi", QKeySequence(Qt::CTRL | Qt::Key_T), &TfrmKart::transfer, false, false},
      {"Transfer Edilme Bilgisini İptal Etme", {}, &TfrmKart::cancelOutgoingTransfer, false, false},
      {"Transfer Alınma Bilgisini İptal Etme", {}, &TfrmKart::cancelIncomingTransfer, false, false},
      {"Kart Kopyala", Qt::Key_F7, &TfrmKart::copyCard, false, false},
      {"Sabit Kıymet Detay Bilgileri", Qt::Key_F6, &TfrmKart::detail, false, false},
      {"Sabit Kıymet Sil", {}, &TfrmKart::deleteCard, false, false},
      {"Sabit Kıymet Kodu Değiştirme", {}, &TfrmKart::openCodeChange, false, false},
      {"Geri", QKeySequence(Qt::CTRL | Qt::Key_PageUp), &TfrmKart::previous, true, false},
      {"İleri", QKeySequence(Qt::CTRL | Qt::Key_PageDown), &TfrmKart::next, true, false},
      {"Hesap Makinesi", QKeySequence(Qt::ALT | Qt::Key_H), nullptr, false, true},
      {"Sabit Kıymet Formları", {}, nullptr, false, true},
  };
  // Each command goes into exactly one menu, and onto the bar as well when inBar is set.
  for (const Cmd& c : cmds) {
    QAction* a = addCommand(QString::fromUtf8(c.caption), c.key, c.slot);
    (c.service ? hizmetler : islemler)->addAction(a);
    if (c.inBar) bar->addAction(a);
  }
  // The three table entries with a null slot are wired here by caption, so these strings must
  // match the table text exactly for the lookups to find the actions.
  QAction* calculator = actions_["Hesap Makinesi"];
  calculator->setEnabled(true);
  connect(calculator, &QAction::triggered, this,
          [this] { TfrmCalculator::run(CalculatorContext::of(session_), 0, 0, this); });
  // collect runs before printing, so the form shows the fields as they stand on screen, not as
  // last stored.
  orv::forms::fillCardFormsMenu(actions_["Sabit Kıymet Formları"], session_, [this](std::int64_t formId) {
    collect();
    orv::forms::printCardForm(this, session_, formId, kayit_.kart, *prompter_);
  });
  // Saving is wired outside the table because save() returns bool, while the table holds only void
  // slots.
  QAction* saveAction = actions_["Bilgileri Kaydet"];
  saveAction->setEnabled(true);
  connect(saveAction, &QAction::triggered, this, [this] { save(); });
  // Kapat is added after the table so it closes the İşlemler menu below a separator and ends the
  // toolbar. QDialog::close goes through reject, so it asks about unsaved changes.
  QAction* close = addCommand("Kapat", QKeySequence(Qt::ALT | Qt::Key_X), nullptr);
  close->setEnabled(true);
  connect(close, &QAction::triggered, this, &QDialog::close);
  islemler->addSeparator();
  islemler->addAction(close);
  // The spin box holds the active depreciation year, from 1900 to 2999. It starts at the session's
  // value.
  year_ = new QSpinBox;
  year_->setRange(1900, 2999);
  year_->setValue(session_.values.depreciationYear);
  year_->setToolTip("Amortisman Aktif Yılı");
  bar->addSeparator();
  bar->addWidget(year_);
  bar->addAction(close);
  // valueChanged fires on every step, so each arrow click stores the year through AktifYilKaydet.
  // A failure shows an error, but the spin box keeps the new number.
  connect(year_, &QSpinBox::valueChanged, this, [this](int y) {
    if (orv::Status s = orv::assets::AktifYilKaydet(session_, y); !s) prompter_->message(orv::MessageKind::Error, s.message());
  });
  // This assumes the dialog already has a QVBoxLayout. Inserting at index 0 puts the toolbar above
  // the fields, below the menu bar.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->setMenuBar(menus);
  layout->insertWidget(0, bar);
  // This needs fields_ to be filled already, because it connects every input in it.
  connectShortcutsAndMarks();
}

void TfrmKart::connectShortcutsAndMarks() {
  // Alt+1 .. Alt+5 move the focus to the sections.
  const char* targets[] = {"Bolum", "MuhFisNo", "Amortisman_Baslama", "MuhKod1", "Amortisman_BitisAy"};
  for (int i = 0; i < 5; ++i) {
    auto* jump = new QAction(this);
    // Key_1 to Key_5 are consecutive codes. For example, i = 2 gives Alt+3, which jumps to
    // "Amortisman_Baslama".
    jump->setShortcut(QKeySequence(Qt::ALT | (Qt::Key_1 + i)));
    const QString name = targets[i];
    connect(jump, &QAction::triggered, this, [this, name] {
      // Bolum is enabled only for new cards (see showRecord), so on a stored card Alt+1 goes to
      // "Adi". A name that is not in fields_ gives null, and nothing happens.
      QWidget* w = fields_.value(name == "Bolum" && !fields_["Bolum"]->isEnabled() ? "Adi" : name);
      if (w) w->setFocus();
    });
    addAction(jump);
  }
  // Any change of an input marks the card changed.
  for (QWidget* w : fields_) {
    // For line edits, only textEdited (user typing) marks a change. The combo, spin and check
    // signals also fire when the code sets values, which is why markChanged ignores them while
    // showing_ is set.
    if (auto* e = qobject_cast<QLineEdit*>(w)) connect(e, &QLineEdit::textEdited, this, &TfrmKart::markChanged);
    else if (auto* b = qobject_cast<QComboBox*>(w)) {
      connect(b, &QComboBox::currentIndexChanged, this, &TfrmKart::markChanged);
      if (b->isEditable()) connect(b, &QComboBox::editTextChanged, this, &TfrmKart::markChanged);
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) connect(s, &QSpinBox::valueChanged, this, &TfrmKart::markChanged);
    else if (auto* c = qobject_cast<QCheckBox*>(w)) connect(c, &QCheckBox::toggled, this, &TfrmKart::markChanged);
  }
}

// showing_ is true only inside showRecord, so filling the screen never counts as a change.
void TfrmKart::markChanged() {
  if (!showing_) changed_ = true;
}

// The stored code in the company's display mask, as used by the code field, deletion and code
// change.
std::string TfrmKart::maskedCode() const { return orv::assets::maskeliKod(session_, kayit_.kart.SabitKiymet); }

QString TfrmKart::headerText() const { return header_->text(); }
QString TfrmKart::endDateText() const { return endDate_->text(); }
// Purchase amount plus VAT, in the amount format. An empty result after trimming is shown as "0".
QString TfrmKart::totalText() const {
  const orv::FormatSettings fs = orv::formatSettings(session_.values);
  const double sum = static_cast<AmountBox*>(fields_["Alis_Tutari"])->value() +
                     static_cast<AmountBox*>(fields_["Kdv_Tutari"])->value();
  const QString t = qs(orv::formatFloat(session_.formats.amount, sum, fs)).trimmed();
  return t.isEmpty() ? "0" : t;
}

void TfrmKart::showHeader() {
  const KartRow& k = kayit_.kart;
  header_->setText(qs(orv::assets::kartBasligi(session_, k, new_)));
  // Only a stored card that lacks its code or its name gets the coloured title. New cards always
  // get white.
  const bool incomplete = !new_ && (k.SabitKiymet.empty() || k.Adi.empty());
  header_->setStyleSheet(QString("font-size: 13pt; font-weight: bold; padding: 6px; background: #000080; color: %1;")
                             .arg(incomplete ? "rgb(98,77,200)" : "white"));
  // Each banner is hidden when its text is empty, so a card with no transfer or exit shows
  // neither.
  const std::string transfer = orv::assets::transferBandi(session_, k);
  transferBanner_->setText(qs(transfer));
  transferBanner_->setVisible(!transfer.empty());
  const std::string exit = orv::assets::cikisBandi(session_, k);
  exitBanner_->setText(qs(exit));
  exitBanner_->setVisible(!exit.empty());
  countDate_->setText(orv::assets::tarihVar(k.SayimTarihi)
                          ? "Son Sayım Tarihi: " + qs(orv::assets::tarihMetni(session_, k.SayimTarihi)) : QString());
}

// The six labels follow a fixed order: last operation date, value rate (with "#.##"), then four
// amounts. A missing date shows as empty.
void TfrmKart::showSummary() {
  const KartRow& k = kayit_.kart;
  const orv::FormatSettings fs = orv::formatSettings(session_.values);
  auto amount = [&](double v) { return qs(orv::formatFloat(session_.formats.amount, v, fs)); };
  summary_[0]->setText(orv::assets::tarihVar(k.SonIslemTarihi) ? qs(orv::assets::tarihMetni(session_, k.SonIslemTarihi)) : "");
  summary_[1]->setText(qs(orv::formatFloat("#.##", k.DegerOrani, fs)));
  summary_[2]->setText(amount(k.DBirikmisAmortisman));
  summary_[3]->setText(amount(k.NetDegerArtisi));
  summary_[4]->setText(amount(k.BirikmisAmortisman));
  summary_[5]->setText(amount(k.YeniKasaDegeri));
}

// Each field name is paired with a pointer into kayit_.kart, so showRecord reads and collect
// writes the four account codes through the same table.
std::array<std::pair<const char*, std::string*>, 4> TfrmKart::accountCodes() {
  auto& k = kayit_.kart;
  return {{{"MuhKod1", &k.MuhKod1}, {"MuhKod2", &k.MuhKod2}, {"MuhKod3", &k.MuhKod3}, {"MuhKod4", &k.MuhKod4}}};
}

// showing_ covers every value set below, so none of them sets changed_. Callers clear changed_
// themselves afterwards where needed.
void TfrmKart::showRecord() {
  showing_ = true;
  for (const auto& f : orv::db::kartFields())
    if (QWidget* w = fields_.value(f.name)) putCardValue(w, f, kayit_.kart);
  // A stored code cannot be typed over: it is shown through the code mask without the input
  // mask, whose unused separators would trail it ("200.001.").
  auto* code = static_cast<QLineEdit*>(fields_["SabitKiymet"]);
  code->setInputMask(new_ ? assetInputMask(session_) : QString());
  code->setText(qs(maskedCode()));
  // Account codes are shown in their mask. The names are then looked up from that shown text.
  for (auto [name, value] : accountCodes())
    static_cast<QLineEdit*>(fields_[name])->setText(qs(orv::assets::maskeliHesapKodu(session_, *value)));
  for (int i = 0; i < 4; ++i) showAccountName(i);
  // Department and code can be typed only on a new card. A stored card changes them through
  // openCodeChange.
  fields_["Bolum"]->setEnabled(new_);
  fields_["SabitKiymet"]->setEnabled(new_);
  total_->setText(totalText());
  // With false, only the end-date label is refreshed, and the stored end month and year stay as
  // read.
  recomputeEndDate(false);
  showHeader();
  showSummary();
  showing_ = false;
}

// The reverse of showRecord. The generic loop runs first, and the code and account fields are then
// overwritten with the separators removed. For example, with '.' as the separator, "120.01" is
// stored as "12001".
void TfrmKart::collect() {
  for (const auto& f : orv::db::kartFields())
    if (QWidget* w = fields_.value(f.name)) takeCardValue(w, f, kayit_.kart);
  kayit_.kart.SabitKiymet = orv::stripCode(maskedText(static_cast<QLineEdit*>(fields_["SabitKiymet"])),
                                           session_.company.accountGroupSeparator);
  for (auto [name, value] : accountCodes())  // typed with or without the mask's separators
    *value = orv::stripCode(static_cast<QLineEdit*>(fields_[name])->text().toStdString(),
                            session_.company.accountGroupSeparator);
}

// A fresh blank card with no read copy. changed_ is cleared after showRecord, so the blank screen
// counts as unchanged.
void TfrmKart::showEmpty() {
  kayit_ = {orv::assets::yeniBosKart(session_), {}};
  new_ = true;
  showRecord();
  changed_ = false;
  fields_["Bolum"]->setFocus();
}

// Returns true when the caller may go on: nothing changed, the answer was No, or Yes with a
// successful save. Returns false on Cancel or a failed save; *cancelled tells the two apart.
// Without withCancel the question offers no Cancel.
bool TfrmKart::askToSave(bool withCancel, bool* cancelled) {
  if (cancelled) *cancelled = false;
  if (!changed_) return true;
  const orv::Answer a = prompter_->confirm(orv::MessageKind::Warning, kChangedQuestion, withCancel);
  if (a == orv::Answer::Cancel) {
    if (cancelled) *cancelled = true;
    return false;
  }
  // Short-circuiting means save() runs only when the answer was Yes.
  return a == orv::Answer::No || save();
}

bool TfrmKart::loadCard(long long ulas) {
  // The question comes first, so a save finishes before kayit_ is replaced. An Ulas that is not
  // found leaves the screen as it was.
  if (!askToSave(false)) return false;
  auto row = orv::db::KartRepository(*session_.companyDb).find(ulas);
  if (!row) return false;
  // Both copies start as the stored row. The second stays as read, and transfer works from it.
  kayit_ = {*row, *row};
  new_ = false;
  showRecord();
  changed_ = false;
  fields_["Adi"]->setFocus();
  return true;
}

void TfrmKart::newCard() {
  if (askToSave(false)) showEmpty();
}

// The typed code text goes along in masked form with the stripped values. On failure the screen
// and changed_ stay, so the user can try again.
bool TfrmKart::save() {
  collect();
  orv::assets::KaydetSecenekleri o{new_, true, maskedText(static_cast<QLineEdit*>(fields_["SabitKiymet"]))};
  auto r = orv::assets::KartKaydet(session_, *locks_, *prompter_, kayit_, o);
  if (!r) {
    // A lock time-out shows in the window title until a save succeeds and restores "Kart
    // İşlemleri".
    if (r.message() == orv::assets::kLockTimeOut) setWindowTitle("Time-out");
    return false;
  }
  setWindowTitle("Kart İşlemleri");
  new_ = false;
  showRecord();
  changed_ = false;
  return true;
}

void TfrmKart::search() {
  // sec starts at the current card. A result of 0 means nothing was chosen. loadCard asks about
  // unsaved changes itself.
  const long long chosen = TfrmKayitArama::sec(session_, this, kayit_.kart.Ulas);
  if (chosen) loadCard(chosen);
}

void TfrmKart::ledger() {
  if (new_) {
    prompter_->message(orv::MessageKind::Information, orv::depreciation::kSaveCardFirst);
    return;
  }
  collect();  // the settings follow what the card shows
  // collect first, so the ledger uses the settings the card shows. Afterwards the stored row is
  // reread and merged into kayit_.
  if (!TFrmKartAmortisman::ac(session_, kayit_.kart, this, ownPrompter_ ? nullptr : prompter_)) return;
  if (auto stored = orv::db::KartRepository(*session_.companyDb).find(kayit_.kart.Ulas)) {
    // changed_ is kept, so edits made before opening the ledger still lead to the save question.
    const bool wasChanged = changed_;
    orv::assets::KartKaydiniYenile(kayit_, *stored);
    showRecord();
    changed_ = wasChanged;
  }
}

void TfrmKart::toBrowser() {
  browserRequest_ = true;
  // browserRequest_ is set before close() so it is already set while the screen closes. It is
  // reset when close() is refused.
  if (!close()) browserRequest_ = false;  // Cancel on the unsaved-changes question: the card stays
}

void TfrmKart::move(bool forward) {
  if (!askToSave(false)) return;
  // Already answered: clearing changed_ stops loadCard from asking a second time after a No.
  changed_ = false;
  const KartRow& k = kayit_.kart;
  // The neighbour is looked up from department, code and Ulas in the given direction. With none,
  // the current card stays.
  auto target = orv::assets::komsuKart(*session_.companyDb, k.Bolum, k.SabitKiymet, k.Ulas, forward);
  if (target) loadCard(*target);
}

void TfrmKart::next() { move(true); }
void TfrmKart::previous() { move(false); }

// A new card has nothing stored to delete. After a deletion the screen shows a blank new card.
void TfrmKart::deleteCard() {
  if (new_) return;
  if (orv::assets::KartSilmeIslemi(session_, *prompter_, kayit_.kart.Ulas, maskedCode())) showEmpty();
}

// Only stored cards, and only with the code-change right. The panel then calls changeCode.
void TfrmKart::openCodeChange() {
  if (new_) return;
  if (!session_.hasRight(orv::assets::kRightCodeChange)) {
    prompter_->message(orv::MessageKind::Error, orv::assets::kNoRight);
    return;
  }
  codePanel_->open(kayit_.kart.Bolum, kayit_.kart.SabitKiymet);
}

// This is built from the current card and the panel's department and code. On success the same
// Ulas is reloaded with changed_ cleared, so the screen shows the new code without asking, and
// unsaved screen edits are replaced by the stored row.
void TfrmKart::changeCode() {
  orv::assets::KodDegisikligi d{kayit_.kart.Ulas, kayit_.kart.Bolum, maskedCode(), codePanel_->department(),
                                codePanel_->code(), codePanel_->typedCode()};
  if (!orv::assets::KodDegistirmeIslemi(session_, *prompter_, d)) return;
  codePanel_->hide();
  changed_ = false;
  loadCard(d.ulas);
}

// Exit data, transfer marks and detail data change the card record; they reach the table
// with the card's save (KartKaydet writes the groups that changed).
void TfrmKart::exitData() {
  // duzenle returns true only when the values were taken into kayit_.kart. The header is redrawn
  // for the exit banner.
  if (!TfrmKartSatis::duzenle(session_, *prompter_, kayit_.kart, this)) return;
  changed_ = true;
  showHeader();
}

void TfrmKart::transfer() {
  if (new_) {
    prompter_->message(orv::MessageKind::Information, orv::depreciation::kSaveCardFirst);
    return;
  }
  const long long yeni = TfrmKartTransfer::transferEt(session_, *locks_, *prompter_, kayit_, this);
  // 0 means the transfer was refused or cancelled. Otherwise it is the Ulas of the card the
  // transfer made.
  if (!yeni) return;
  changed_ = false;  // the transfer starts from the stored card; the screen shows the new one
  loadCard(yeni);
}

void TfrmKart::cancelTransferMark(int direction) {
  const auto yon = direction == 0 ? orv::assets::TransferYonu::Edilme : orv::assets::TransferYonu::Alinma;
  if (!orv::assets::TransferIsaretiIptal(session_, *prompter_, kayit_.kart, yon)) return;
  changed_ = true;
  showHeader();
}

void TfrmKart::cancelOutgoingTransfer() { cancelTransferMark(0); }
void TfrmKart::cancelIncomingTransfer() { cancelTransferMark(1); }

// A new card must be saved first. collect makes the copies take the fields as shown.
void TfrmKart::copyCard() {
  if (new_) {
    prompter_->message(orv::MessageKind::Information, orv::depreciation::kSaveCardFirst);
    return;
  }
  collect();  // the copies carry the fields as the card shows them
  TFrmKartKopyala::kopyala(session_, *locks_, *prompter_, kayit_.kart, this);
}

// The card counts as changed only when the detail dialog reports an edit.
void TfrmKart::detail() {
  if (TFrmKartDetay::duzenle(session_, *prompter_, kayit_.kart, this)) changed_ = true;
}

// VAT is recomputed from amount, rate and the company's kurus1 setting, then the total label
// follows. markChanged is called because setValue here is a code change.
void TfrmKart::purchaseChanged() {
  auto* vat = static_cast<AmountBox*>(fields_["Kdv_Tutari"]);
  vat->setValue(orv::assets::kdvTutari(static_cast<AmountBox*>(fields_["Alis_Tutari"])->value(),
                                       static_cast<AmountBox*>(fields_["Kdv_Orani"])->value(),
                                       session_.company.kurus1));
  total_->setText(totalText());
  markChanged();
}

// The purchase date is copied only into an empty depreciation start. The end month and year are
// then filled in only for a new card.
void TfrmKart::purchaseDateLeft() {
  auto* start = static_cast<DateBox*>(fields_["Amortisman_Baslama"]);
  const orv::Date purchase = static_cast<DateBox*>(fields_["Alis_Tarihi"])->date();
  if (!orv::assets::tarihVar(start->date()) && !purchase.isNull()) {
    start->setDate(purchase);
    recomputeEndDate(new_);
  }
}

// The end date comes from start date, rate and method index. The label is always updated. The
// month and year fields are set only when asked, and never for a null date.
void TfrmKart::recomputeEndDate(bool copyToFields) {
  const orv::Date end = orv::assets::bitisTarihi(static_cast<DateBox*>(fields_["Amortisman_Baslama"])->date(),
                                                 static_cast<AmountBox*>(fields_["Amortisman_Orani"])->value(),
                                                 static_cast<QComboBox*>(fields_["Amortisman_Sekli"])->currentIndex());
  endDate_->setText(qs(orv::assets::tarihMetni(session_, end)));
  if (!copyToFields || end.isNull()) return;
  static_cast<QSpinBox*>(fields_["Amortisman_BitisAy"])->setValue(end.month());
  static_cast<QSpinBox*>(fields_["Amortisman_BitisYil"])->setValue(end.year());
}

// Typing "?" in the code field opens the search. Returning true swallows the key, so "?" never
// enters the field.
bool TfrmKart::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fields_.value("SabitKiymet") && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->text() == "?") {
    search();
    return true;
  }
  // The same applies to MuhKod1 to MuhKod4: index i opens the account search for field i.
  for (int i = 0; i < 4; ++i)
    if (watched == fields_.value(QString("MuhKod%1").arg(i + 1)) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->text() == "?") {
      lookupAccount(i);
      return true;
    }
  // A click on the end-date label or any summary label of a stored card copies the computed end
  // date into the month and year fields.
  const bool summaryClick = watched == endDate_ || std::find(std::begin(summary_), std::end(summary_), watched) != std::end(summary_);
  if (summaryClick && event->type() == QEvent::MouseButtonPress && !new_) {
    recomputeEndDate(true);
    return true;
  }
  return TfrmGenMain::eventFilter(watched, event);
}

void TfrmKart::reject() {
  // Closing in any way asks about unsaved changes; Cancel, or Yes with a failed save, stays.
  bool cancelled = false;
  // Here Cancel is offered. A Cancel, or Yes with a failed save, returns and keeps the dialog
  // open.
  if (!askToSave(true, &cancelled)) return;
  changed_ = false;
  TfrmGenMain::reject();
}
