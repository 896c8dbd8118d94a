// TfrmCalculator and TORVANCalc by keyboard: sequences typed into the window, "&Taşı" and
// Escape, currency and function keys over a parameter database, the settings kept on close,
// and the amount box's keypad keys and drop-down calculator (also in the card's AmountBox).
#include "calculator/screens/untCalculator.h"

#include <QPushButton>
#include <QTest>

#include "assets/screens/card_widgets.h"
#include "calculator/screens/ORVANCalculator.h"
#include "calculator/screens/untHesapFonksiyonlar.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include "data/catalogue.h"
#include "data/ini_file.h"
#include "fixtures/files.h"
#include "fixtures/recording_prompter.h"
#include "fixtures/screenshot.h"
#include "fixtures/temp_dir.h"

using namespace orv;
using namespace orv::calculator;

namespace {


// Sends each character as its own key click, so every character arrives as a separate key event.
void type(QWidget& w, const char* keys) {
  for (const char* k = keys; *k; ++k) QTest::keyClicks(&w, QString(QChar(*k)));
}

}  // namespace

// Qt Test runs the private slots in order: initTestCase once at the start, then init before each
// test slot.
class TestTfrmCalculator : public QObject {
  Q_OBJECT

 private:
  // The temporary folder holds both the PARAMETRE database and the settings file, which all test
  // slots share.
  test::TempDir dir_;
  std::unique_ptr<db::Database> db_;
  test::RecordingPrompter prompter_;
  long long formulaId_ = 0;

  // Passing withData false leaves dataDb null, as when the data folder is missing. The date 10
  // March 2024 and the VAT rate of 18 are what the rate and formula checks below depend on.
  CalculatorContext context(bool withData = true) {
    CalculatorContext c;
    c.dataDb = withData ? db_.get() : nullptr;
    c.settingsFile = settingsPath(dir_.str());
    c.today = Date::fromYMD(2024, 3, 10);
    c.vatRate = 18;
    return c;
  }

 private slots:
  // The only USD rate row is dated 8 March, so on the context's date of 10 March the latest
  // earlier rate gives selling 32. The saved formula's id is kept for the function-key slots.
  void initTestCase() {
    db_ = std::move(db::Database::open(dir_.sub("PARAMETRE"))).value();
    db::createTables(*db_, db::FolderKind::Parameter);
    db_->exec("INSERT INTO DOVIZTOP (KOD, DOVIZ, SEMBOL) VALUES ('USD', 'Dolar', '$')");
    db_->prepare("INSERT INTO DOVIZALT (DovizKodu, Tarih, Alis, Satis) VALUES ('USD', ?1, 31.5, 32)")
        .bind(1, Date::fromYMD(2024, 3, 8))
        .run();
    formulaId_ = *saveFormula(*db_, {0, "KDV Dahil", "EKRAN*(1+KDV_ORANI/100)"});
  }

  // Removing the settings file makes each slot start from the default settings.
  void init() {
    prompter_.messages.clear();
    std::filesystem::remove(settingsPath(dir_.str()));
  }

  // Typed "%", "," and "*" reach the matching keys, and Return works as "=": 5.05*2 = 10.1.
  // Backspace cannot erase a result. "c" clears the display to 0 but keeps the tape, and Up moves
  // the tape offset by one.
  void keyboardSequencesReachTheTape() {
    TfrmCalculator calc(context(), 0, 0, nullptr, &prompter_);
    type(calc, "200+10%");
    QCOMPARE(calc.calculator().display(), 20.0);
    type(calc, "5,05*2");
    QTest::keyClick(&calc, Qt::Key_Return);
    QCOMPARE(calc.calculator().display(), 10.1);
    QTest::keyClick(&calc, Qt::Key_Backspace);  // a result is not typed: nothing to erase
    QCOMPARE(calc.calculator().display(), 10.1);
    type(calc, "12");
    QTest::keyClick(&calc, Qt::Key_PageUp);
    QCOMPARE(calc.calculator().display(), 12000.0);
    QTest::keyClick(&calc, Qt::Key_PageDown);
    QCOMPARE(calc.calculator().display(), 12.0);
    type(calc, "c");
    QCOMPARE(calc.calculator().display(), 0.0);
    const std::vector<std::string> tape{"+200", "%10", "C20", "x5.05", " 2", "C10.1"};
    QCOMPARE(calc.calculator().tape(), tape);
    QTest::keyClick(&calc, Qt::Key_Up);
    QCOMPARE(calc.calculator().tapeOffset(), 1);
    calc.show();
    test::screenshot(calc, "calculator");
  }

  // With 0 as the second argument "&Fark" stays disabled, and 12 is the starting display, so "+3"
  // and Enter give 15, which "&Taşı" accepts as the result. With 40 as the second argument "&Fark"
  // brings 40. Escape closes without accepting, and the result stays 0.
  void tasiHandsTheDisplayBackAndEscapeGivesNothing() {
    TfrmCalculator calc(context(), 0, 12, nullptr, &prompter_);
    QVERIFY(!calc.button("&Fark")->isEnabled());  // no second value
    type(calc, "+3");
    QTest::keyClick(&calc, Qt::Key_Enter);
    calc.button("&Taşı")->click();
    QVERIFY(calc.accepted());
    QCOMPARE(calc.result(), 15.0);

    TfrmCalculator other(context(), 40, 0, nullptr, &prompter_);
    other.button("&Fark")->click();
    QCOMPARE(other.calculator().display(), 40.0);
    QTest::keyClick(&other, Qt::Key_Escape);
    QVERIFY(!other.accepted());
    QCOMPARE(other.result(), 0.0);
  }

  // The tooltip shows the selling rate of 8 March (32), so 640 converts to 20. Changing the second
  // key to "TL", whose rate is 1, leaves 20 and notes the new symbol.
  void currencyButtonConvertsAtTheLatestRate() {
    TfrmCalculator calc(context(), 0, 0, nullptr, &prompter_);
    QPushButton* dollar = calc.button("$");
    QVERIFY(dollar && dollar->isEnabled());
    QCOMPARE(dollar->toolTip(), QString("İşlem Değeri = 32"));
    type(calc, "640");
    dollar->click();
    QCOMPARE(calc.calculator().display(), 20.0);
    calc.setSymbolAsk([] { return std::optional<std::string>("TL"); });
    calc.changeCurrency(1, "TL");
    calc.convert(1);
    QCOMPARE(calc.calculator().display(), 20.0);
    QCOMPARE(calc.calculator().tape().back(), std::string("?TL Doviz Değeri : 20.00"));
    calc.button("M+")->click();
    calc.button("±")->click();
    calc.show();
    test::screenshot(calc, "calculator-currency");  // blue notes, "M", a negative display in red
  }

  // Without a data database the currency and function buttons are disabled, and F1 does nothing,
  // not even a message.
  void withoutDataCurrencyAndFunctionKeysAreDisabled() {
    TfrmCalculator calc(context(false), 0, 0, nullptr, &prompter_);
    QVERIFY(!calc.button("$")->isEnabled());
    QVERIFY(!calc.button("F1")->isEnabled());
    QTest::keyClick(&calc, Qt::Key_F1);
    QVERIFY(prompter_.messages.empty());
  }

  // The settings file written before the window opens ties F1 to the saved formula, so the window
  // reads it at construction. 100*(1+18/100) = 118. F2 has no formula, which gives the kNoFunction
  // message.
  void functionKeysRunByTheirFKey() {
    IniFile::parse("[CALC]\nFunc1ULAS=" + std::to_string(formulaId_) + "\n").save(settingsPath(dir_.str()));
    TfrmCalculator calc(context(), 0, 0, nullptr, &prompter_);
    QCOMPARE(calc.button("F1")->toolTip(), QString("KDV Dahil"));
    type(calc, "100");
    QTest::keyClick(&calc, Qt::Key_F1);
    QCOMPARE(calc.calculator().display(), 118.0);
    QTest::keyClick(&calc, Qt::Key_F2);
    QCOMPARE(prompter_.messages.size(), size_t(1));
    QCOMPARE(prompter_.messages[0].second, std::string(kNoFunction));
  }

  // The inner block destroys the window after "&ON". The file on disk then holds memory 2.5
  // written with ".", the "£" symbol and the formula id in the fifth slot, and a new window reads
  // the memory back.
  void settingsAreKeptWhenTheWindowCloses() {
    {
      TfrmCalculator calc(context(), 0, 0, nullptr, &prompter_);
      type(calc, "2,5");
      calc.button("M+")->click();
      calc.changeCurrency(0, "£");
      calc.assignFunction(4, {formulaId_, "KDV Dahil", "x"});
      calc.button("&ON")->click();
    }
    const std::string text = test::slurp(settingsPath(dir_.str()));
    QVERIFY2(text.find("Memory1=2.5") != std::string::npos, text.c_str());
    const CalculatorSettings s = readSettings(settingsPath(dir_.str()));
    QCOMPARE(s.currency1, std::string("£"));
    QCOMPARE(s.functionIds[4], formulaId_);
    TfrmCalculator again(context(), 0, 0, nullptr, &prompter_);
    QCOMPARE(again.calculator().memory(), 2.5);
  }

  // Opened with no formula, the list's first label says none is defined. A new formula saved with
  // transfer is stored, accepted and handed back with its ULAS id. The list reopened on it fills
  // in the name, and a blank name is refused with a message. Deleting the formula at the end keeps
  // the shared database as it was for the slots after this one.
  void functionListAddsAFormulaAndHandsItToTheKey() {
    TfrmHesapFonksiyonlar list(*db_, {}, nullptr, &prompter_);
    QVERIFY(!list.findChildren<QLabel*>().isEmpty());
    QCOMPARE(list.findChildren<QLabel*>().first()->text(), QString("Tanımsız Fonksiyon !..."));
    list.newFormula();
    list.nameEdit()->setText("Yarısı");
    list.formulaEdit()->setPlainText("EKRAN/2");
    list.show();
    test::screenshot(list, "calculator-functions");
    list.transfer();
    QCOMPARE(list.result(), int(QDialog::Accepted));
    QCOMPARE(list.chosen().ADI, std::string("Yarısı"));
    const auto stored = findFormula(*db_, list.chosen().ULAS);
    QVERIFY(stored);
    QCOMPARE(stored->FONK, std::string("EKRAN/2"));

    TfrmHesapFonksiyonlar again(*db_, list.chosen(), nullptr, &prompter_);
    QCOMPARE(again.nameEdit()->text(), QString("Yarısı"));  // opened on the key's formula
    again.nameEdit()->clear();
    again.transfer();  // a formula needs a name: refused, the dialog stays
    QCOMPARE(prompter_.messages.back().second, std::string("Fonksiyonun adını giriniz."));
    QVERIFY(again.result() != int(QDialog::Accepted));
    QVERIFY(deleteFormula(*db_, list.chosen().ULAS));
  }

  // With "." for thousands and "," for decimals, keypad "*" turns "1,5" into "1500" and keeps the
  // cursor at the end, and keypad "/" turns 1.200.000 into "1200". The main keyboard's "*" and "/"
  // leave the text unchanged.
  void amountBoxKeypadKeys() {
    TORVANCalc box;
    box.setSeparators('.', ',');
    box.setText("1,5");
    QTest::keyClick(&box, Qt::Key_Asterisk, Qt::KeypadModifier);
    QCOMPARE(box.text(), QString("1500"));
    QCOMPARE(box.cursorPosition(), 4);
    box.setText("1.200.000");
    QTest::keyClick(&box, Qt::Key_Slash, Qt::KeypadModifier);
    QCOMPARE(box.text(), QString("1200"));
    QTest::keyClicks(&box, "*/");
    QCOMPARE(box.text(), QString("1200"));  // never typed in
  }

  // Alt+Down opens the drop-down calculator. Return writes its result, 100*3 = 300, into the box
  // and closes it, and the "dropDownOpen" property follows this. Escape closes it without changing
  // the box.
  void dropDownPutsItsResultIntoTheBox() {
    TORVANCalc box;
    box.setSeparators('.', ',');
    box.setText("100");
    box.show();
    QTest::keyClick(&box, Qt::Key_Down, Qt::AltModifier);
    CalcDropDown* drop = box.dropDown();
    QVERIFY(drop);
    QVERIFY(box.property("dropDownOpen").toBool());
    test::screenshot(*drop, "calculator-dropdown");
    QTest::keyClicks(drop, "*3");
    QTest::keyClick(drop, Qt::Key_Return);
    QCOMPARE(box.text(), QString("300"));
    QVERIFY(!box.dropDown());
    QVERIFY(!box.property("dropDownOpen").toBool());

    QTest::keyClick(&box, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClicks(box.dropDown(), "+1");
    QTest::keyClick(box.dropDown(), Qt::Key_Escape);
    QCOMPARE(box.text(), QString("300"));
  }

  // Only the listed column 1 gets a TORVANCalc as editor, while column 0 gets another kind of
  // widget.
  void gridCellsOfTheGivenColumnsGetTheAmountBox() {
    QStandardItemModel model(1, 2);
    CalcDelegate delegate({1}, FormatSettings{});
    QWidget parent;
    const QStyleOptionViewItem option;
    std::unique_ptr<QWidget> amount(delegate.createEditor(&parent, option, model.index(0, 1)));
    std::unique_ptr<QWidget> plain(delegate.createEditor(&parent, option, model.index(0, 0)));
    QVERIFY(qobject_cast<TORVANCalc*>(amount.get()));
    QVERIFY(!qobject_cast<TORVANCalc*>(plain.get()));
  }

  // The drop-down's 1000/4 = 250 is emitted through valueEdited and shown with the session's
  // separators as "250,00". A read-only box opens no drop-down.
  void cardAmountBoxTakesTheDropDownValue() {
    Session session;
    session.values.thousandSeparator = '.';
    session.values.decimalSeparator = ',';
    AmountBox amount(session, "###,0.00;; ");
    amount.setValue(1000);
    double edited = 0;
    connect(&amount, &AmountBox::valueEdited, this, [&](double v) { edited = v; });
    amount.show();
    amount.showDropDown();
    QTest::keyClicks(amount.dropDown(), "/4");
    QTest::keyClick(amount.dropDown(), Qt::Key_Enter);
    QCOMPARE(edited, 250.0);
    QCOMPARE(amount.text(), QString("250,00"));
    amount.setReadOnly(true);
    amount.showDropDown();
    QVERIFY(!amount.dropDown());
  }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTfrmCalculator)
#include "untCalculator_test.moc"
