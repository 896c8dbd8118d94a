// TFrmTopluAmortisman with TFrmSonucEkran, TFrmTarihOnaylama and TFrmServis: marking keys,
// criteria from the controls, a run with its result lines, the approval screen's refusal and
// the maintenance screen's list.
#include "depreciation/screens/UntTopluAmortisman.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "assets/screens/asset_screen_fixture.h"
#include "assets/screens/card_widgets.h"
#include "depreciation/period_approval.h"
#include "depreciation/screens/UntServis.h"
#include "depreciation/screens/UntSonucEkran.h"
#include "depreciation/screens/UntTarihOnaylama.h"

using namespace orv;
using namespace orv::depreciation;

// QtTest runs init() before each private slot, so every test starts from a fresh company with
// three cards and an empty prompter_.
class TestBulkScreens : public QObject {
  Q_OBJECT

 private:
  // This is replaced in each init(), so a database row or approval date written by one test is not
  // seen by the next.
  std::unique_ptr<test::AssetCompany> company_;
  // This collects what the screens show. The tests read messages, questions and last() from it
  // instead of waiting on real dialogs.
  test::RecordingPrompter prompter_;

  // The row is made current at column 0 before the key is sent, so the key press lands on that
  // row. Sending Space twice to the same row therefore toggles it twice.
  void key(QTableView* view, int row, Qt::Key k) {
    view->setCurrentIndex(view->model()->index(row, 0));
    QTest::keyClick(view, k);
  }

 private slots:
  void init() {
    company_ = std::make_unique<test::AssetCompany>();
    company_->session.values.depreciationYear = 2006;
    company_->session.rights.insert({500, kRightService, kRightApproval, 3540, 3550});
    prompter_ = {};
    // Card order gives rows 0, 1 and 2 in departments 01, 02 and 03. The criteria test relies on
    // this: a lower bound of 02 leaves two rows.
    company_->addCard("01", "100", "Masa");
    company_->addCard("02", "200", "Dolap");
    company_->addCard("03", "300", "Araç");
  }

  // Trace of the marks: Space marks row 0 and Plus marks row 1. Space twice leaves row 2 unmarked,
  // so two rows are marked. Minus on row 0 leaves one, tumu() marks all three and hicbiri() clears
  // them.
  void marksWithSpacePlusAndMinus() {
    TFrmTopluAmortisman screen(company_->session, nullptr, &prompter_);
    // The constructor must show no message. If it does, the last message is printed with the
    // failure.
    QVERIFY2(prompter_.messages.empty(), prompter_.last().c_str());
    QCOMPARE(screen.view()->model()->rowCount(), 3);
    key(screen.view(), 0, Qt::Key_Space);
    key(screen.view(), 1, Qt::Key_Plus);
    key(screen.view(), 2, Qt::Key_Space);
    key(screen.view(), 2, Qt::Key_Space);  // toggled back
    QCOMPARE(screen.isaretliler().size(), size_t(2));
    // A marked row's first cell shows the pure green background (0, 255, 0).
    QCOMPARE(screen.view()->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0));
    screen.show();
    test::screenshot(screen, "toplu_amortisman");
    key(screen.view(), 0, Qt::Key_Minus);
    QCOMPARE(screen.isaretliler().size(), size_t(1));
    screen.tumu();
    QCOMPARE(screen.isaretliler().size(), size_t(3));
    screen.hicbiri();
    QVERIFY(screen.isaretliler().empty());
  }

  void criteriaFromTheControls() {
    TFrmTopluAmortisman screen(company_->session, nullptr, &prompter_);
    // Index 0 of the department combos is the empty choice, so index 2 of the lower combo is 02.
    // Index 0 of the upper combo leaves the range open, and kriterler() gives an empty upper
    // bound.
    screen.bolumAlt()->setCurrentIndex(2);  // 02
    screen.bolumUst()->setCurrentIndex(0);  // the empty choice: open
    screen.donemSecimi()->item(0)->setCheckState(Qt::Unchecked);
    // Checking only item 1 of the period list gives the period value 0. The item's position is not
    // used as the value.
    screen.donemSecimi()->item(1)->setCheckState(Qt::Checked);  // Yıllık
    const orv::assets::CardSelection k = screen.kriterler();
    QCOMPARE(k.department.from, std::string("02"));
    QVERIFY(k.department.to.empty());
    QVERIFY(k.period.values() == std::vector<int>{0});
    QVERIFY(k.method.values().empty());  // "Hepsi"
    screen.bilgiGetir();
    // After bilgiGetir() only the cards in 02 and 03 remain. Column 3 shows the period text of the
    // first row.
    QCOMPARE(screen.view()->model()->rowCount(), 2);
    QCOMPARE(screen.view()->model()->index(0, 3).data().toString(), QString("Yıllık"));
  }

  void runListsOneLinePerMarkedCard() {
    TFrmTopluAmortisman screen(company_->session, nullptr, &prompter_);
    // Results are collected in sonSonuclar() instead of opening a result screen.
    screen.setSonucGoster(false);
    // With no date set, tamam() refuses with the prompt below and runs nothing.
    screen.tamam();
    QCOMPARE(prompter_.last(), std::string("Lütfen İşlem Tarihini Belirleyiniz!"));
    screen.islemTarihi()->setDate(Date::fromYMD(2004, 12, 31));
    key(screen.view(), 0, Qt::Key_Space);
    key(screen.view(), 2, Qt::Key_Space);
    screen.tamam();
    // A run with a date and two marked rows asks exactly one question before it calculates.
    QCOMPARE(prompter_.questions.size(), size_t(1));
    const std::vector<std::string> want = {
        "1=01 100 Kodlu Sabit Kıymet için Hesaplama Yapıldı.",
        "1=03 300 Kodlu Sabit Kıymet için Hesaplama Yapıldı."};
    // Rows 0 and 2 were marked, so there are two result lines, one per marked card, in row order.
    QVERIFY(screen.sonSonuclar() == want);
    // After the run, column 8 of the first row shows the date of the run.
    QCOMPARE(screen.view()->model()->index(0, 8).data().toString(), QString("31/12/2004"));
    // The result screen is built directly from lines with the prefixes 1, 0 and 2. It lists all
    // three lines, whatever the prefix.
    TFrmSonucEkran results({want[0], "0=02 200 Kodlu Sabit Kıymet Hesaplamaya Uygun Değil!",
                            "2=03 300 Kodlu Sabit Kıymet için Hesaplama Tarihi Uyumlu Değil!"});
    QCOMPARE(results.windowTitle(), QString(kSonucEkranBaslik));
    QCOMPARE(results.list()->count(), 3);
    results.show();
    test::screenshot(results, "sonuc_ekran");
  }

  void approvalScreenRefusesAnEarlierDateWithout3563() {
    // An earlier approval date has to be stored first, so the screen has an old date to show and
    // compare with.
    QVERIFY(onayTarihiKaydet(company_->session, Date::fromYMD(2004, 12, 31), prompter_));
    TFrmTarihOnaylama screen(company_->session, nullptr, &prompter_);
    QCOMPARE(screen.eskiTarih()->text(), QString("31/12/2004"));
    screen.yeniTarih()->setDate(Date::fromYMD(2004, 6, 30));
    screen.show();
    // 30/06/2004 is before the stored 31/12/2004. kaydet() refuses, and the dialog stays open.
    screen.kaydet();
    QCOMPARE(prompter_.last(), std::string("Girdiğiniz Onay Tarihi, Önceden Yapılan Onay Tarihinden Küçük Bir Tarih Olamaz!"));
    QVERIFY(screen.isVisible());
    test::screenshot(screen, "tarih_onaylama");
    screen.yeniTarih()->setDate(Date::fromYMD(2005, 12, 31));
    // A later date is accepted and written to the session's company approvalDate.
    screen.kaydet();
    QCOMPARE(screen.result(), int(QDialog::Accepted));
    QCOMPARE(company_->session.company.approvalDate, Date::fromYMD(2005, 12, 31));
  }

  void maintenanceScreenListsAndDeletesOrphans() {
    // This adds a KartAmortisman row whose UlasKart is 999, as the orphan that the link check is
    // meant to find.
    auto ins = company_->session.companyDb->prepare(
        "INSERT INTO \"KartAmortisman\" (\"UlasKart\", \"Tarih\") VALUES (999, '2004-12-31')");
    ins.run();
    TFrmServis screen(company_->session, ServisTuru::BaglantiKontrolu, nullptr, &prompter_);
    QCOMPARE(screen.windowTitle(), QString("Sabit Kıymet Bilgilerinin Güncellenmesi"));
    QVERIFY(!screen.silinsin()->isHidden());
    // silinsin is shown only for the BaglantiKontrolu kind. Checking it makes calistir() delete
    // what it finds, so a second run finds less.
    screen.silinsin()->setChecked(true);
    screen.show();
    screen.calistir();
    QVERIFY(screen.list()->isVisible());
    // The first run lists two lines, and the first one names the depreciation file.
    QCOMPARE(screen.list()->count(), 2);
    QVERIFY(screen.list()->item(0)->text().startsWith("Amortisman Dosyası : "));
    test::screenshot(screen, "servis");
    screen.calistir();
    QCOMPARE(screen.list()->count(), 1);  // deleted: only the closing line
    TFrmServis summaries(company_->session, ServisTuru::AmortismanOzetleri, nullptr, &prompter_);
    // For the AmortismanOzetleri kind the delete option is hidden, and calistir() closes the
    // dialog as Accepted.
    QVERIFY(summaries.silinsin()->isHidden());
    summaries.show();
    summaries.calistir();
    QCOMPARE(summaries.result(), int(QDialog::Accepted));
  }
};

QTEST_MAIN(TestBulkScreens)
#include "UntTopluAmortisman_test.moc"
