// The account search over the fixture chart (253 > 25301 > 2530101 and three more chains):
// incremental search by code and name, a new account through the card by keyboard, the
// card's pages and rights, the account status, and the asset card's account fields.
#include "accounting/screens/untHesapArama.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "accounting/accounting_fixture.h"
#include "fixtures/files.h"
#include "accounting/screens/UntYeniHesap.h"
#include "accounting/screens/untHesapDurumu.h"
#include "assets/screens/untKart.h"
#include "fixtures/screenshot.h"

using namespace orv;

namespace {

// Returns the first column of the first row, or "<yok>" when the query yields nothing.
std::string text(db::Database& db, const std::string& sql) {
  auto st = db.prepare(sql);
  return st.step() ? st.getText(0) : std::string("<yok>");
}

// Runs `work` on the next modal dialog of type T once it is shown.
template <typename T, typename Work>
void whenShown(Work work) {
  // The lambda copies `work` because it runs after whenShown has returned, inside the dialog's
  // modal loop.
  QTimer::singleShot(0, [work] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    work(dialog);
  });
}

}  // namespace

class TestTfrmHesapArama : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::AccountingRoot> acc_;
  Session session_;
  test::RecordingPrompter prompter_;
  std::unique_ptr<db::Database> year_;

 private slots:
  // Right 750 gates new and correction. Dropping 1026 and 1028 later disables card pages 1 and 2.
  void init() {
    acc_ = std::make_unique<test::AccountingRoot>();
    test::setEnv("ORVDEMIRBAS_CONFIG", acc_->root.parent() + "/config");   // screen settings stay in the test
    session_ = acc_->session();
    session_.rights = {750, 1026, 1028, 1030};
    prompter_ = test::RecordingPrompter();
    year_ = acc_->year();
  }

  void typingMovesByCodeAndByNameAndEnterChooses() {
    // A dotted code finds the plain stored code 2530101.
    TfrmHesapArama search(session_, *year_, "253.01.01", nullptr, &prompter_);
    search.show();
    QCOMPARE(search.windowTitle(), QString::fromUtf8("Hesap Listesi - Arama"));
    QCOMPARE(search.currentCode(), QString("2530101"));
    search.grid()->setFocus();
    // Delete clears the search text before typing starts.
    QTest::keyClick(search.grid(), Qt::Key_Delete);
    QTest::keyClicks(search.grid(), "77");
    QCOMPARE(search.currentCode(), QString("770"));
    // A typed comma becomes the dot separator, giving "770.01", which lands on 77001.
    QTest::keyClicks(search.grid(), "0,01");
    QCOMPARE(search.searchText(), QString("770.01"));
    QCOMPARE(search.currentCode(), QString("77001"));
    test::screenshot(search, "TfrmHesapArama");
    QTest::keyClick(search.grid(), Qt::Key_Right);   // the name column: name order, search cleared
    QVERIFY(search.nameOrder());
    QCOMPARE(search.searchText(), QString());
    // In name order the typed text matches account names.
    QTest::keyClicks(search.grid(), QString::fromUtf8("Yeniden"));
    QCOMPARE(search.currentCode(), QString("5220101"));
    // Return accepts the dialog and keeps the current code as the choice.
    QTest::keyClick(search.grid(), Qt::Key_Return);
    QCOMPARE(search.result(), int(QDialog::Accepted));
    QCOMPARE(search.chosen(), QString("5220101"));
  }

  // The font set on the first search is written out when it closes and read back by the next one.
  void theGridFontIsKeptForTheNextSearch() {
    {
      TfrmHesapArama search(session_, *year_, "", nullptr, &prompter_);
      QFont font = search.grid()->font();
      font.setPointSize(15);
      search.grid()->setFont(font);
      search.reject();
    }
    TfrmHesapArama again(session_, *year_, "", nullptr, &prompter_);
    QCOMPARE(again.grid()->font().pointSize(), 15);
  }

  // Insert opens the new-account card with the current code shown in masked form.
  void insertOpensANewAccountThroughTheCard() {
    TfrmHesapArama search(session_, *year_, "2530101", nullptr, &prompter_);
    search.show();
    search.grid()->setFocus();
    whenShown<TFrmYeniHesap>([](TFrmYeniHesap* card) {
      QCOMPARE(card->windowTitle(), QString::fromUtf8("Yeni Hesap Tanımlama"));
      QCOMPARE(card->codeText(), QString("253.01.01 "));
      card->codeBox()->selectAll();
      // Tab leaves the code box so the name can be typed.
      QTest::keyClicks(card->codeBox(), "2530102");
      QTest::keyClick(card->codeBox(), Qt::Key_Tab);
      QTest::keyClicks(card->nameBox(), "Bilgisayarlar");
      test::screenshot(*card, "TFrmYeniHesap");
      card->tamam();
    });
    QTest::keyClick(search.grid(), Qt::Key_Insert);
    // The parent 25301 is stored as Root_Hesap.
    QCOMPARE(text(*year_, "SELECT Hesap_Adi || ' ' || Root_Hesap FROM HESAP WHERE Hesap_No = '2530102'"),
             std::string("Bilgisayarlar 25301"));
    QCOMPARE(search.currentCode(), QString("2530101"));   // the list does not move to the new account
  }

  void aCodeThatBreaksTheMaskIsRefusedOnTheCard() {
    TFrmYeniHesap card(session_, *year_, nullptr, &prompter_);
    card.startNew("");
    card.show();
    // A four-digit code does not fill the mask, so it is refused and the dialog stays unaccepted.
    QTest::keyClicks(card.codeBox(), "1234");
    card.tamam();
    QVERIFY(prompter_.told("Lütfen Hesap Kodu Girişinizi Kontrol Ediniz!"));
    QCOMPARE(card.result(), int(QDialog::Rejected));
    // A fifth digit completes the code, and typedCode returns it without separators.
    QTest::keyClicks(card.codeBox(), "5");
    card.tamam();
    QCOMPARE(card.result(), int(QDialog::Accepted));
    QCOMPARE(QString::fromStdString(card.typedCode()), QString("12345"));
  }

  void anEmptyCodeIsRefusedOnTheCard() {
    TFrmYeniHesap card(session_, *year_, nullptr, &prompter_);
    card.startNew("");
    card.show();
    card.tamam();
    QVERIFY(prompter_.told("Hesap Kodu Boş Bırakılamaz!"));
    QCOMPARE(card.result(), int(QDialog::Rejected));
  }

  void thePagesFollowTheRightsAndTheNotesAreRichText() {
    session_.rights = {750, 1030};
    TFrmYeniHesap card(session_, *year_, nullptr, &prompter_);
    card.startNew("");
    QVERIFY(!card.pageButton(1)->isEnabled());
    QVERIFY(!card.pageButton(2)->isEnabled());
    QVERIFY(card.pageButton(3)->isEnabled());
    // Page 1 is disabled, so the card stays on page 0.
    card.showPage(1);
    QCOMPARE(card.page(), 0);
    card.showPage(3);
    QCOMPARE(card.page(), 3);
    // The notes are kept as HTML, so bold text leaves a font-weight style in the stored
    // description.
    card.notes()->setHtml("<b>Kalın</b> not");
    QVERIFY(QString::fromStdString(card.kart().aciklama).contains("font-weight"));
    // editRule fills the current rule row, and addRule appends an empty one, giving two.
    card.editRule("K1=Kural", 2.5);
    card.addRule();
    QCOMPARE(card.kart().kurallar.size(), size_t(2));
    QCOMPARE(QString::fromStdString(card.kart().kurallar[0].kod), QString("K1"));
    card.rules()->setCurrentCell(1, 0);
    card.removeRule();                       // the current row goes
    QCOMPARE(card.rules()->rowCount(), 1);
    card.removeRule();                       // the only row is emptied
    QCOMPARE(card.rules()->rowCount(), 1);
    QVERIFY(card.kart().kurallar[0].kod.empty());
  }

  void withoutRight750TheSearchRefusesNewAndCorrection() {
    session_.rights = {};
    TfrmHesapArama search(session_, *year_, "", nullptr, &prompter_);
    search.show();
    QVERIFY(QTest::qWaitForWindowActive(&search));
    // Insert and F4 are each refused, giving two messages; the first is the rights message.
    QTest::keyClick(search.grid(), Qt::Key_Insert);
    QTest::keyClick(&search, Qt::Key_F4);
    QCOMPARE(prompter_.messages.size(), size_t(2));
    QCOMPARE(QString::fromStdString(prompter_.messages[0].second),
             QString::fromUtf8("Programın Bu Bölümüne Girmeye Yetkili Değilsiniz"));
  }

  void theStatusShowsTheMonthsAndStepsThroughTheList() {
    // AyB0 sets an opening debit of 100 and AyA3 a March credit of 40.
    year_->exec("UPDATE HESAP SET AyB0 = 100, AyA3 = 40, Islem_Sayisi = 2 WHERE Hesap_No = '2530101'");
    TfrmHesapDurumu status(session_, *year_, {"25301", "2530101"}, 1);
    status.show();
    QVERIFY(status.headerText().contains(QString::fromUtf8("Hesap : 253.01.01 Tesis, Makine ve Cihazlar")));
    QVERIFY(status.headerText().contains(QString::fromUtf8("İşlem Sayısı : 2")));
    QCOMPARE(status.grid()->item(3, 0)->text(), QString::fromUtf8("Mart 2025"));
    // Row 14 is the total, and its balance is 100 − 40 = 60 on the debit side.
    QCOMPARE(status.grid()->item(14, 3)->text().trimmed(), QString("60.00"));   // Toplam, debit balance
    QCOMPARE(status.grid()->item(3, 4)->text().trimmed(), QString("40.00"));
    test::screenshot(status, "TfrmHesapDurumu");
    // Stepping back from index 1 reaches 25301; stepping again stays on the first entry.
    status.step(-1);
    QCOMPARE(QString::fromStdString(status.currentCode()), QString("25301"));
    status.step(-1);
    QCOMPARE(QString::fromStdString(status.currentCode()), QString("25301"));
  }

  void theAssetCardShowsAccountNamesAndTellsWhenThereIsNoLink() {
    {
      TfrmKart card(session_, 0, nullptr, &prompter_);
      auto* box = static_cast<QLineEdit*>(card.field("MuhKod1"));
      box->setText("2570101");
      box->setFocus();
      // Finishing the edit looks up the account and shows its name.
      QMetaObject::invokeMethod(box, "editingFinished");
      QCOMPARE(card.accountName(0), QString::fromUtf8("Birikmiş Amortismanlar"));
      whenShown<TfrmHesapArama>([](TfrmHesapArama* search) {
        QCOMPARE(search->currentCode(), QString("2570101"));
        QTest::keyClick(search->grid(), Qt::Key_Down);
        QTest::keyClick(search->grid(), Qt::Key_Return);
      });
      card.show();
      // Shift+? opens the search on the field's code. Down and Return pick the next account, 522.
      QTest::keyClick(box, Qt::Key_Question, Qt::ShiftModifier);
      QCOMPARE(box->text(), QString("522"));
      QCOMPARE(card.accountName(0), QString("522"));   // parents made by the installation carry their code
    }
    // Clearing the accounting link makes the search refuse with a message instead of opening.
    session_.accounting = {};
    TfrmKart card(session_, 0, nullptr, &prompter_);
    card.show();
    QTest::keyClick(card.field("MuhKod2"), Qt::Key_Question, Qt::ShiftModifier);
    QVERIFY(prompter_.told("Muhasebe Firma Tanımlaması Yapılmamıştır."));
  }
};

QTEST_MAIN(TestTfrmHesapArama)
#include "untHesapArama_test.moc"
