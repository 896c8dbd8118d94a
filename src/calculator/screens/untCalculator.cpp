/*
 * Builds and runs the desk calculator dialog around one Calculator shared by all buttons, keys and
 * the display. The constructor loads settings and database availability before building the
 * layout, since the layout enables buttons from those flags. After that it fills in rates and
 * function-key tooltips, which need the buttons to exist. Every action changes the calculator and
 * then calls refresh. Every close passes through done, which writes memory, currency symbols and
 * function-key ids back to the settings file.
 */
#include "calculator/screens/untCalculator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/screens/message_prompter.h"
#include "common/turkish.h"
#include "calculator/screens/calc_display.h"
#include "calculator/screens/calc_keypad.h"
#include "calculator/screens/untHesapFonksiyonlar.h"

using namespace orv;
using namespace orv::calculator;

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Cancelling gives nullopt; an empty answer comes back as an empty string.
std::optional<std::string> askText(QWidget* parent, const QString& caption, const QString& prompt,
                                   const QString& initial = {}) {
  bool ok = false;
  const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, initial, &ok);
  if (!ok) return std::nullopt;
  return text.toStdString();
}

}  // namespace

CalculatorContext CalculatorContext::of(const Session& session, const std::string& configFolder) {
  CalculatorContext c;
  // The database is not owned here, so the session must outlive the context.
  c.dataDb = session.parameterDb.get();
  c.settingsFile = settingsPath(configFolder);
  c.fs = formatSettings(session.values);
  c.rateFormat = session.formats.amountNoDecimals;
  c.vatRate = session.values.generalVatRate;
  c.today = Date::today();
  return c;
}

TfrmCalculator::TfrmCalculator(CalculatorContext context, double secondValue, double startValue,
                               QWidget* parent, Prompter* prompter)
    : QDialog(parent), ctx_(std::move(context)), calc_(ctx_.fs) {
  // Without a given prompter the dialog creates and owns one. A given prompter must outlive the
  // dialog.
  if (!prompter) ownPrompter_ = std::make_unique<MessagePrompter>(this);
  prompter_ = prompter ? prompter : ownPrompter_.get();
  // The default asks through an input dialog; setAsk replaces it.
  ask_ = [this] { return askText(this, kAskCaption, kAskPrompt); };
  setWindowTitle("Hesap Makinesi");
  calc_.setSecondValue(secondValue);
  loadSettings();
  if (startValue != 0) calc_.showValue(startValue);
  buildLayout();
  // The lookup by caption works only because buildLayout has run. "&Fark" stays disabled when
  // there is no second value.
  button("&Fark")->setEnabled(secondValue != 0);
  for (int i = 0; i < 2; ++i) renewCurrency(i);
  // Assigning again writes each loaded formula's id into settings_. An id whose formula was not
  // found is therefore replaced by the empty formula's id.
  for (int k = 0; k < kFunctionKeys; ++k) assignFunction(k, functions_[k]);
  setFocusPolicy(Qt::StrongFocus);
  refresh();
}

TfrmCalculator::~TfrmCalculator() = default;

double TfrmCalculator::run(const CalculatorContext& context, double secondValue, double startValue,
                           QWidget* parent) {
  TfrmCalculator dlg(context, secondValue, startValue, parent);
  dlg.exec();
  // Escape, "&ON" or closing the window all give 0, which looks the same as handing back a display
  // of 0.
  return dlg.accepted() ? dlg.result() : 0;
}

void TfrmCalculator::loadSettings() {
  settings_ = readSettings(ctx_.settingsFile);
  calc_.setMemory(settings_.memory);
  try {
    // A missing database leaves both flags false, which later disables the currency and function
    // buttons. If DbError is thrown, the flags keep what was set before the throw, the error is
    // shown, and construction goes on.
    ratesAvailable_ = ctx_.dataDb && hasRates(*ctx_.dataDb);
    formulasAvailable_ = ctx_.dataDb && hasFormulas(*ctx_.dataDb);
    // Formulas are read only when the formula table is available, and ids of 0 are skipped.
    for (int k = 0; formulasAvailable_ && k < kFunctionKeys; ++k)
      if (settings_.functionIds[k] != 0)
        functions_[k] = findFormula(*ctx_.dataDb, settings_.functionIds[k]).value_or(Formula{});
  } catch (const db::DbError& e) {
    prompter_->message(MessageKind::Error, std::string("Hesap makinesi verileri okunamadı: ") + e.what());
  }
}

void TfrmCalculator::buildLayout() {
  auto* layout = new QVBoxLayout(this);
  display_ = new CalculatorDisplay(calc_, ctx_.fs);
  connect(display_, &CalculatorDisplay::scrollRequested, this, [this](int lines) {
    calc_.scrollTape(lines);
    refresh();
  });
  layout->addWidget(display_);
  auto* memory = new QHBoxLayout;
  for (const char* caption : {"MC", "MR", "M+", "M-"}) {
    auto* b = keyButton(caption);
    const Key key = *keyOfCaption(caption);
    connect(b, &QPushButton::clicked, this, [this, key] { press(key); });
    memory->addWidget(b);
  }
  for (int i = 0; i < 2; ++i) {
    currencyButtons_[i] = keyButton({});
    connect(currencyButtons_[i], &QPushButton::clicked, this, [this, i] { convert(i); });
    // Currency buttons get "Döviz Tipini Değiştir" as their first menu item.
    addContextMenu(currencyButtons_[i], "Döviz Tipini Değiştir", [this, i] { chooseCurrency(i); });
    currencyButtons_[i]->setEnabled(ratesAvailable_);
    memory->addWidget(currencyButtons_[i]);
  }
  layout->addLayout(memory);
  auto* keypad = new QGridLayout;
  addKeypad(keypad, 0, [this](Key key) { press(key); });
  layout->addLayout(keypad, 1);
  layout->addWidget(buildFunctionRow());
  layout->addWidget(buildSideButtons());
  // This runs last so the keypad buttons from addKeypad and the side buttons also get the common
  // menu. Buttons that already have a custom menu are skipped so their own item is kept.
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->contextMenuPolicy() != Qt::CustomContextMenu) addContextMenu(b, {}, {});
}

QWidget* TfrmCalculator::buildFunctionRow() {
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  for (int k = 0; k < kFunctionKeys; ++k) {
    const QString caption = QString("F%1").arg(k + 1);
    functionButtons_[k] = keyButton(caption);
    functionButtons_[k]->setEnabled(formulasAvailable_);
    connect(functionButtons_[k], &QPushButton::clicked, this, [this, k] { runFunction(k); });
    addContextMenu(functionButtons_[k], caption + ": Fonksiyon Tanımla", [this, k] { defineFunction(k); });
    h->addWidget(functionButtons_[k]);
  }
  return row;
}

QWidget* TfrmCalculator::buildSideButtons() {
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  auto add = [&](const char* caption, auto slot) {
    auto* b = keyButton(QString::fromUtf8(caption));
    connect(b, &QPushButton::clicked, this, slot);
    h->addWidget(b);
  };
  add("&Fark", [this] {
    calc_.difference();
    refresh();
  });
  add("&Taşı", [this] {
    result_ = calc_.display();
    accepted_ = true;
    accept();
  });
  add("&ON", [this] { reject(); });
  return row;
}

// Every button offers "Düz Tuşlar Kullan" and "Ekranı Sil"; function and currency buttons
// add their own item first.
void TfrmCalculator::addContextMenu(QPushButton* b, const QString& caption, std::function<void()> action) {
  b->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(b, &QWidget::customContextMenuRequested, this, [this, b, caption, action](const QPoint& at) {
    QMenu menu(this);
    // The button's own item comes first, and only when an action is given.
    if (action) menu.addAction(caption, this, action);
    QAction* flat = menu.addAction("Düz Tuşlar Kullan");
    flat->setCheckable(true);
    // The check mark shows the clicked button's state, but toggling it changes every button.
    flat->setChecked(b->isFlat());
    connect(flat, &QAction::toggled, this, &TfrmCalculator::toggleFlat);
    menu.addAction("Ekranı Sil", this, [this] {
      calc_.clearTapeAndDisplay();
      refresh();
    });
    menu.exec(b->mapToGlobal(at));
  });
}

void TfrmCalculator::toggleFlat(bool flat) {
  for (QPushButton* b : findChildren<QPushButton*>()) b->setFlat(flat);
}

QPushButton* TfrmCalculator::button(const QString& caption) const {
  // This returns the first button whose text matches exactly, including the "&" mnemonic, or
  // nullptr when none matches.
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == caption) return b;
  return nullptr;
}

void TfrmCalculator::press(Key key) {
  calc_.press(key);
  refresh();
}

void TfrmCalculator::refresh() {
  display_->setToolTip(MessagePrompter::display(calc_.hintText()));
  display_->update();
}

void TfrmCalculator::renewCurrency(int which) {
  const std::string& symbol = which == 0 ? settings_.currency1 : settings_.currency2;
  // Rates are reset first, so an unavailable database or a failed read leaves zero rates. The
  // tooltip then shows 0.
  rates_[which] = {};
  try {
    if (ratesAvailable_) rates_[which] = ratesOfSymbol(*ctx_.dataDb, symbol, ctx_.today);
  } catch (const db::DbError& e) {
    prompter_->message(MessageKind::Error, std::string("Döviz kuru okunamadı: ") + e.what());
  }
  currencyButtons_[which]->setText(qs(symbol));
  currencyButtons_[which]->setToolTip(
      "İşlem Değeri = " + qs(formatFloat(ctx_.rateFormat, rates_[which].selling, ctx_.fs)));
}

void TfrmCalculator::changeCurrency(int which, const std::string& symbol) {
  (which == 0 ? settings_.currency1 : settings_.currency2) = symbol;
  renewCurrency(which);
}

void TfrmCalculator::chooseCurrency(int which) {
  const std::string current = which == 0 ? settings_.currency1 : settings_.currency2;
  const auto answer = askSymbol_ ? askSymbol_()
                                 : askText(this, "Döviz Kuru Seçimi",
                                           "İşlem Yapacağınız Döviz Tipini Giriniz ($,€,FRK,..)", qs(current));
  // A cancelled or blank answer keeps the current symbol; any other answer is trimmed before it is
  // used.
  if (answer && !trim(*answer).empty()) changeCurrency(which, trim(*answer));
}

void TfrmCalculator::convert(int which) {
  const std::string& symbol = which == 0 ? settings_.currency1 : settings_.currency2;
  // Conversion always uses the selling rate.
  calc_.convert(symbol, rates_[which].selling);
  refresh();
}

FunctionValues TfrmCalculator::functionValues() const {
  FunctionValues v;
  // This is a snapshot taken when the key is pressed; the formula never changes the calculator
  // through it.
  v.display = calc_.display();
  v.memory = calc_.memory();
  v.vatRate = ctx_.vatRate;
  v.currency1 = settings_.currency1;
  v.currency2 = settings_.currency2;
  v.rates1 = rates_[0];
  v.rates2 = rates_[1];
  return v;
}

void TfrmCalculator::runFunction(int key) {
  // This guard also covers the F1–F5 keys, which are handled by keyPressEvent even when the
  // buttons are disabled.
  if (!formulasAvailable_) return;
  runFunctionKey(calc_, functions_[key], functionValues(), ask_, *prompter_);
  refresh();
}

void TfrmCalculator::assignFunction(int key, const Formula& formula) {
  functions_[key] = formula;
  // The id goes into settings_ so done() saves the choice.
  settings_.functionIds[key] = formula.ULAS;
  functionButtons_[key]->setToolTip(qs(formula.ADI));
}

void TfrmCalculator::defineFunction(int key) {
  if (!formulasAvailable_) return;
  TfrmHesapFonksiyonlar dlg(*ctx_.dataDb, functions_[key], this);
  // Only an accepted dialog replaces the key's formula.
  if (dlg.exec() == QDialog::Accepted) assignFunction(key, dlg.chosen());
}

void TfrmCalculator::keyPressEvent(QKeyEvent* event) {
  const int k = event->key();
  // F-keys run functions only when no modifier is held.
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
  if (k == Qt::Key_Escape) {
    reject();
  } else if (k == Qt::Key_Return || k == Qt::Key_Enter) {
    press(Key::Equals);
  } else if (k == Qt::Key_Up || k == Qt::Key_Down) {
    // Up shows older tape lines and Down newer ones, matching the display arrows.
    calc_.scrollTape(k == Qt::Key_Up ? 1 : -1);
    refresh();
  } else if (k >= Qt::Key_F1 && k <= Qt::Key_F5 && plain) {
    // Qt's F1 to F5 codes are consecutive, so this gives keys 0 to 4.
    runFunction(k - Qt::Key_F1);
  } else if (auto key = keyOfEvent(*event)) {
    press(*key);
  } else {
    QDialog::keyPressEvent(event);
  }
}

void TfrmCalculator::done(int r) {
  // accept(), reject() and closing the window all come through done(). A failed save only warns,
  // and the dialog still closes.
  settings_.memory = calc_.memory();
  if (Status s = saveSettings(ctx_.settingsFile, settings_); !s)
    prompter_->message(MessageKind::Warning, "Hesap makinesi ayarları saklanamadı: " + s.message());
  QDialog::done(r);
}
