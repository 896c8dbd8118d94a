/*
 * Builds the account card dialog: four pages in a stack, switched by checkable buttons that act as
 * tabs, each enabled only when the session holds its right (the first needs none). startNew or
 * startCorrection fills the form and sets the code mask. While a new code is typed, codeEdited
 * asks HesapMaskesi for a mask once the code has three characters. tamam checks a new code against
 * the current mask before accepting, and kart reads every field back into a HesapKarti. The rules
 * table is kept at one row or more by addRule, removeRule, editRule and startCorrection.
 */
#include "accounting/screens/UntYeniHesap.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>

#include "accounting/folders.h"
#include "app/screens/message_prompter.h"
#include "assets/screens/code_change_panel.h"
#include "common/codes.h"
#include "common/turkish.h"

using namespace orv;
using namespace orv::accounting;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
QString u(const char* s) { return QString::fromUtf8(s); }

// Characters of an account mask that are treated as group separators; every other mask character
// is a typed position.
bool maskSeparator(QChar c) { return c == ' ' || c == ',' || c == '-' || c == '.' || c == '/'; }

// The maximum length caps what the user can type; text set from code is cut to the same limit.
QLineEdit* textBox(int width) {
  auto* e = new QLineEdit;
  e->setMaxLength(width);
  return e;
}

// The box is filled through fillCodeBox and left with no current item, so picked gives "" until
// the user or pick chooses an entry.
QComboBox* pickBox(const std::vector<std::string>& entries) {
  auto* box = new QComboBox;
  fillCodeBox(box, entries);
  box->setCurrentIndex(-1);
  box->setMinimumWidth(180);
  return box;
}

// The whole entry of a pick, "" when none is chosen.
std::string picked(const QComboBox* box) {
  return box->currentIndex() < 0 ? std::string() : box->currentText().toStdString();
}

// A code that is blank after trimming clears the choice; any other code is matched by selectCode.
void pick(QComboBox* box, const std::string& code) {
  if (trim(code).empty()) box->setCurrentIndex(-1);
  else selectCode(box, code);
}

}  // namespace

// Example: mask "999.99" with separator '-' gives "xxx-xx;_", and with separator 0 gives
// "xxx.xx;_". In a Qt input mask "x" permits any non-blank character without requiring it, and
// ";_" shows unfilled places as '_'.
QString accountInputMask(const std::string& mask, char groupSeparator) {
  QString out;
  for (QChar c : q(mask)) {
    if (maskSeparator(c)) out += groupSeparator ? QChar(groupSeparator) : QChar('.');
    else out += 'x';
  }
  return out + ";_";
}

// ownPrompter_ is declared before prompter_, so it already exists when prompter_ takes its
// pointer. A MessagePrompter is made only when the caller passes none.
TFrmYeniHesap::TFrmYeniHesap(Session& session, db::Database& year, QWidget* parent, Prompter* prompter)
    : TfrmGenMain(parent),
      session_(session),
      year_(year),
      ownPrompter_(prompter ? nullptr : new MessagePrompter(this)),
      prompter_(prompter ? prompter : ownPrompter_.get()) {
  setWindowTitle(u("Yeni Hesap Tanımlama"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  // Captions and rights are paired by index. Right 0 means the page needs no right, which keeps
  // "&Bilgiler" always reachable.
  const char* captions[] = {"&Bilgiler", "&Detay", "&Kurallar", "&Notlar"};
  const int rights[] = {0, kRightAccountDetail, kRightAccountRules, kRightAccountNotes};
  stack_ = new QStackedWidget;
  for (int i = 0; i < 4; ++i) {
    pages_[i] = new QPushButton(u(captions[i]));
    pages_[i]->setCheckable(true);
    pages_[i]->setEnabled(rights[i] == 0 || session_.hasRight(rights[i]));
    // i is captured by value, so each button opens its own page.
    connect(pages_[i], &QPushButton::clicked, this, [this, i] { showPage(i); });
    bar->addWidget(pages_[i]);
  }
  bar->addStretch(1);
  // Pages must be added in the same order as the captions, because showPage uses one index for
  // both the button and the stack.
  stack_->addWidget(buildInfo());
  stack_->addWidget(buildDetail());
  stack_->addWidget(buildRules());
  stack_->addWidget(buildNotes());
  layout->addLayout(bar);
  layout->addWidget(stack_, 1);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(u("&Tamam"));
  auto* cancel = new QPushButton(u("&Vazgeç"));
  connect(ok, &QPushButton::clicked, this, &TFrmYeniHesap::tamam);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // Runs only after every button and page exists, because showPage reads pages_ and switches
  // stack_.
  showPage(0);
  resize(560, 420);
}

QWidget* TFrmYeniHesap::buildInfo() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  code_ = textBox(30);
  name_ = textBox(50);
  // textEdited fires only for user edits and not for setText, so the text rewritten by setMask
  // does not call codeEdited again.
  connect(code_, &QLineEdit::textEdited, this, &TFrmYeniHesap::codeEdited);
  form->addRow(u("Hesap Kodu :"), code_);
  form->addRow(u("Hesap Açıklaması :"), name_);
  for (int i = 0; i < 4; ++i) {
    // Account code lists 1 to 4 fill the four group boxes.
    groups_[i] = pickBox(session_.codeLists.accounting[i + 1]);
    form->addRow(u("Hesap Grubu - %1 :").arg(i + 1), groups_[i]);
  }
  return page;
}

QWidget* TFrmYeniHesap::buildDetail() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  unvan_ = textBox(50);
  adres1_ = textBox(30);
  adres2_ = textBox(30);
  pkodu_ = textBox(5);
  ilce_ = textBox(20);
  il_ = textBox(20);
  ulke_ = textBox(20);
  tel_ = textBox(30);
  faks_ = textBox(30);
  email_ = textBox(70);
  form->addRow(u("Ünvan"), unvan_);
  form->addRow(u("Adresi"), adres1_);
  form->addRow(u("Adresi (Devam)"), adres2_);
  auto* place = new QHBoxLayout;
  for (QLineEdit* e : {pkodu_, ilce_, il_, ulke_}) place->addWidget(e);
  form->addRow(u("P.kod-İlçe/İl-Ülke"), place);
  detay_ = pickBox({});   // detail accounts are not listed by this program
  form->addRow(u("Detay HesapKodu"), detay_);
  auto* phones = new QHBoxLayout;
  phones->addWidget(tel_);
  phones->addWidget(faks_);
  form->addRow(u("Telefon - Faks"), phones);
  form->addRow(u("E-Mail"), email_);
  doviz_ = pickBox(session_.codeLists.currencies);
  masraf_ = pickBox(session_.codeLists.costCentres);
  form->addRow(u("Döviz Br:"), doviz_);
  form->addRow(u("Masraf Merkezi"), masraf_);
  return page;
}

QWidget* TFrmYeniHesap::buildRules() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  // The table starts with one empty row. Its cells cannot be typed into; rows change only through
  // the panel and the buttons below.
  rules_ = new QTableWidget(1, 3);
  rules_->setHorizontalHeaderLabels({u("Kural Kodu"), u("Kural Açıklaması"), u("Sabit Değer")});
  rules_->horizontalHeader()->setStretchLastSection(true);
  rules_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  rules_->setSelectionBehavior(QAbstractItemView::SelectRows);
  layout->addWidget(rules_, 1);
  rulePanel_ = new QWidget;
  auto* panel = new QHBoxLayout(rulePanel_);
  ruleChoice_ = pickBox(session_.codeLists.rules);
  ruleValue_ = new QDoubleSpinBox;
  ruleValue_->setRange(-1e12, 1e12);
  ruleValue_->setDecimals(4);
  auto* take = new QPushButton(u("T&amam"));
  auto* drop = new QPushButton(u("&İptal"));
  // The whole text of the chosen rule entry is passed on, and editRule splits it into code and
  // description.
  connect(take, &QPushButton::clicked, this, [this] { editRule(ruleChoice_->currentText(), ruleValue_->value()); });
  connect(drop, &QPushButton::clicked, rulePanel_, &QWidget::hide);
  for (QWidget* w : std::initializer_list<QWidget*>{ruleChoice_, ruleValue_, take, drop}) panel->addWidget(w);
  rulePanel_->hide();
  layout->addWidget(rulePanel_);
  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton(u("&Ekle"));
  auto* remove = new QPushButton(u("&Sil"));
  auto* edit = new QPushButton(u("&Düzenle"));
  connect(add, &QPushButton::clicked, this, &TFrmYeniHesap::addRule);
  connect(remove, &QPushButton::clicked, this, &TFrmYeniHesap::removeRule);
  connect(edit, &QPushButton::clicked, rulePanel_, &QWidget::show);
  connect(rules_, &QTableWidget::cellDoubleClicked, rulePanel_, &QWidget::show);
  for (QPushButton* b : {add, remove, edit}) buttons->addWidget(b);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  return page;
}

QWidget* TFrmYeniHesap::buildNotes() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  notes_ = new QTextEdit;
  notes_->setAcceptRichText(true);
  auto* tools = new QHBoxLayout;
  // tools is captured by reference, which is only valid while buildNotes runs; every call to tool
  // happens here.
  auto tool = [&](const char* text, auto action) {
    auto* b = new QToolButton;
    b->setText(u(text));
    connect(b, &QToolButton::clicked, this, action);
    tools->addWidget(b);
  };
  // Toggles between bold and normal weight, based on the weight at the cursor.
  tool("K", [this] { notes_->setFontWeight(notes_->fontWeight() == QFont::Bold ? QFont::Normal : QFont::Bold); });
  tool("İ", [this] { notes_->setFontItalic(!notes_->fontItalic()); });
  tool("A", [this] { notes_->setFontUnderline(!notes_->fontUnderline()); });
  // Turns the paragraph at the cursor, or the selected paragraphs, into a bulleted list.
  tool("•", [this] { notes_->textCursor().createList(QTextListFormat::ListDisc); });
  tool("Renk", [this] {
    const QColor c = QColorDialog::getColor(notes_->textColor(), this);
    if (c.isValid()) notes_->setTextColor(c);
  });
  auto* size = new QSpinBox;
  size->setRange(6, 48);
  size->setValue(10);
  // Sets the point size for the selection, or for text typed next; the box starts at 10 and is
  // limited to 6 to 48.
  connect(size, &QSpinBox::valueChanged, this, [this](int v) { notes_->setFontPointSize(v); });
  tools->addWidget(size);
  tools->addStretch(1);
  layout->addLayout(tools);
  layout->addWidget(notes_, 1);
  return page;
}

int TFrmYeniHesap::page() const { return stack_->currentIndex(); }

void TFrmYeniHesap::showPage(int page) {
  // A page whose button is disabled cannot be shown, even when called from code.
  if (!pages_[page]->isEnabled()) return;
  stack_->setCurrentIndex(page);
  // Clicking a checkable button toggles it, so every button's check state is set again here.
  // Clicking the current page's button would otherwise uncheck it.
  for (int i = 0; i < 4; ++i) pages_[i]->setChecked(i == page);
}

void TFrmYeniHesap::setMask(const std::string& mask, const std::string& code) {
  // mask_ is kept so tamam can validate against it and codeEdited can tell when the mask changes.
  mask_ = mask;
  code_->setInputMask(accountInputMask(mask, session_.company.accountGroupSeparator));
  code_->setText(q(applyCodeMask(mask, code, 0, session_.company.accountGroupSeparator)));
  // The cursor goes to the length of the code as formatted by applyCodeMask in mode 1 with no
  // separator.
  code_->setCursorPosition(static_cast<int>(applyCodeMask(mask, code, 1, 0).size()));
}

void TFrmYeniHesap::startNew(const std::string& startCode) {
  // Clearing correction_ makes codeEdited and the tamam checks work again after an earlier
  // correction.
  correction_ = false;
  setWindowTitle(u("Yeni Hesap Tanımlama"));
  code_->setReadOnly(false);
  setMask(HesapMaskesi(year_, session_.accounting.accountMask, startCode, 0), startCode);
  code_->setFocus();
}

void TFrmYeniHesap::startCorrection(const std::string& code, const HesapKarti& card) {
  correction_ = true;
  setWindowTitle(u("Hesap Düzeltme İşlemi"));
  // Unlike startNew, the code is then made read-only, so the mask stays fixed for a correction.
  setMask(HesapMaskesi(year_, session_.accounting.accountMask, code, 0), code);
  code_->setReadOnly(true);
  name_->setText(q(card.hesapAdi));
  for (int i = 0; i < 4; ++i) pick(groups_[i], card.grup[i]);
  pick(detay_, card.detayHesap);
  pick(doviz_, card.doviz);
  pick(masraf_, card.masrafMerkezi);
  const std::pair<QLineEdit*, const std::string*> texts[] = {
      {unvan_, &card.unvan}, {adres1_, &card.adres1}, {adres2_, &card.adres2}, {pkodu_, &card.pkodu},
      {ilce_, &card.ilce},   {il_, &card.il},         {ulke_, &card.ulke},     {tel_, &card.tel},
      {faks_, &card.faks},   {email_, &card.email}};
  for (auto [box, value] : texts) box->setText(q(*value));
  notes_->setHtml(q(card.aciklama));
  // Rows are rebuilt from the card: each rule appends a row and fills its three cells. An empty
  // rule list still leaves one blank row.
  rules_->setRowCount(0);
  for (const auto& r : card.kurallar) {
    addRule();
    const int row = rules_->rowCount() - 1;
    rules_->setItem(row, 0, new QTableWidgetItem(q(r.kod)));
    rules_->setItem(row, 1, new QTableWidgetItem(q(r.aciklama)));
    rules_->setItem(row, 2, new QTableWidgetItem(QString::number(r.sabit)));
  }
  if (rules_->rowCount() == 0) addRule();
  name_->setFocus();
}

// The third significant character of a new code picks its mask from HESMASKE.
void TFrmYeniHesap::codeEdited() {
  // A correction keeps the mask it was opened with.
  if (correction_) return;
  const std::string code = typedCode();
  // Only a code of exactly three characters, as counted by charLength, looks up a mask again;
  // longer codes keep the mask they have.
  if (charLength(code) != 3) return;
  const std::string mask = HesapMaskesi(year_, session_.accounting.accountMask, code, 0);
  // setMask rewrites the text and the cursor, so it is called only when the mask really differs.
  if (mask != mask_) setMask(mask, code);
}

std::string TFrmYeniHesap::typedCode() const {
  // displayText shows unfilled mask places as '_'. These become spaces before stripCode removes
  // the separators.
  return stripCode(code_->displayText().replace('_', ' ').toStdString(), session_.company.accountGroupSeparator);
}

// Same text as typedCode but with the separators kept, which is the form HesapKoduGecerli checks
// against mask_.
QString TFrmYeniHesap::codeText() const { return code_->displayText().replace('_', ' '); }

void TFrmYeniHesap::tamam() {
  // Both checks apply only to new accounts; a correction is accepted at once. After a warning the
  // dialog stays open.
  if (!correction_ && typedCode().empty()) {
    prompter_->message(MessageKind::Warning, kEmptyAccountCode);
    return;
  }
  if (!correction_ && !HesapKoduGecerli(codeText().toStdString(), mask_)) {
    prompter_->message(MessageKind::Warning, kBadAccountCode);
    return;
  }
  accept();
}

HesapKarti TFrmYeniHesap::kart() const {
  // The account code is not stored here; callers read it through typedCode or codeBox.
  HesapKarti c;
  c.hesapAdi = name_->text().toStdString();
  for (int i = 0; i < 4; ++i) c.grup[i] = picked(groups_[i]);
  c.detayHesap = picked(detay_);
  c.doviz = picked(doviz_);
  c.masrafMerkezi = picked(masraf_);
  const std::pair<const QLineEdit*, std::string*> texts[] = {
      {unvan_, &c.unvan}, {adres1_, &c.adres1}, {adres2_, &c.adres2}, {pkodu_, &c.pkodu}, {ilce_, &c.ilce},
      {il_, &c.il},       {ulke_, &c.ulke},     {tel_, &c.tel},       {faks_, &c.faks},   {email_, &c.email}};
  for (auto [box, value] : texts) *value = box->text().toStdString();
  // An empty editor still produces a full HTML document, so notes are stored only when their plain
  // text has something beyond whitespace.
  c.aciklama = notes_->toPlainText().trimmed().isEmpty() ? std::string() : notes_->toHtml().toStdString();
  // Every row is stored, blank ones too. Missing cells read as "", and "" converts to 0, so a
  // blank row gives {"", "", 0}.
  for (int row = 0; row < rules_->rowCount(); ++row) {
    auto cell = [&](int col) { return rules_->item(row, col) ? rules_->item(row, col)->text() : QString(); };
    c.kurallar.push_back({cell(0).toStdString(), cell(1).toStdString(), cell(2).toDouble()});
  }
  return c;
}

void TFrmYeniHesap::addRule() { rules_->insertRow(rules_->rowCount()); }

void TFrmYeniHesap::removeRule() {
  const int row = rules_->currentRow();
  // With one row or none, the cells are emptied instead of removing the row, which keeps a row for
  // the panel to edit. Otherwise the current row is removed, and nothing happens when no row is
  // current.
  if (rules_->rowCount() <= 1) {
    for (int col = 0; col < 3; ++col) delete rules_->takeItem(0, col);
    if (rules_->rowCount() == 0) addRule();
  } else if (row >= 0) {
    rules_->removeRow(row);
  }
}

void TFrmYeniHesap::editRule(const QString& ruleEntry, double value) {
  // The row is chosen before a row is added: with no current row it is 0, and addRule then creates
  // row 0 when the table is empty.
  const int row = rules_->currentRow() >= 0 ? rules_->currentRow() : 0;
  if (rules_->rowCount() == 0) addRule();
  // The entry is split at its first '='. For example, "K01=Sabit oran" gives code "K01" and
  // description "Sabit oran"; an entry with no '=' becomes the code with an empty description.
  const int eq = ruleEntry.indexOf('=');
  rules_->setItem(row, 0, new QTableWidgetItem(eq < 0 ? ruleEntry : ruleEntry.left(eq)));
  rules_->setItem(row, 1, new QTableWidgetItem(eq < 0 ? QString() : ruleEntry.mid(eq + 1)));
  rules_->setItem(row, 2, new QTableWidgetItem(QString::number(value)));
  rulePanel_->hide();
}
