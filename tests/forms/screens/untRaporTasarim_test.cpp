// The form designer: a box placed, moved and resized with the mouse and the keys, then saved;
// saving without right 2053 keeps the work open; the helper editor's formula error; the form
// list deleting a form with its layouts.
#include "forms/screens/untRaporTasarim.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "assets/screens/asset_screen_fixture.h"
#include "data/sample_forms.h"
#include "forms/form_store.h"
#include "forms/screens/design_surface.h"
#include "forms/screens/untFormListesi.h"
#include "forms/screens/untRaporAlanOzellik.h"
#include "forms/screens/untYardFormul.h"
#include "users/login.h"

using namespace orv;

class TestTfrmRaporTasarim : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::AssetCompany> company_;
  test::RecordingPrompter prompter_;

  db::Database& params() { return *company_->session.parameterDb; }
  std::int64_t layoutOf(const char* form) {
    auto f = forms::findFormByName(params(), form).value().value();
    return forms::listLayouts(params(), f.ulas)->front().ulas;
  }

 private slots:
  void init() {
    company_ = std::make_unique<test::AssetCompany>();
    company_->session.rights.insert({2000, 2050, forms::kRightFormChange});
    prompter_ = {};
  }

  void aBoxIsPlacedMovedResizedAndSaved() {
    const auto layoutId = layoutOf(db::kSampleHandoverForm);
    const size_t before = forms::loadDesign(params(), layoutId)->boxes.size();
    TfrmRaporTasarim screen(company_->session, forms::loadDesign(params(), layoutId).value(), nullptr, &prompter_);
    screen.show();
    DesignSurface* surface = screen.surface();

    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(730, 200));  // empty surface: the place
    screen.addBox();
    const int box = screen.designer().current();
    QCOMPARE(screen.designer().box(box).x, 730);
    QCOMPARE(screen.designer().box(box).y, 200);

    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(780, 208));  // inside: moves
    QTest::mouseMove(surface, QPoint(810, 228));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(810, 228));
    QCOMPARE(screen.designer().box(box).x, 760);
    QCOMPARE(screen.designer().box(box).y, 220);

    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(858, 235));  // bottom-right corner
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(878, 245));
    QCOMPARE(screen.designer().box(box).width, 120);
    QCOMPARE(screen.designer().box(box).height, 27);

    QTest::keyClick(surface, Qt::Key_Right);
    QTest::keyClick(surface, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(screen.designer().box(box).x, 761);
    QCOMPARE(screen.designer().box(box).height, 32);
    QVERIFY(screen.statusText().startsWith("(761, 220) | (120, 32)"));

    screen.grab().save("/tmp/forms_untRaporTasarim.png");
    QVERIFY(screen.save());
    QCOMPARE(prompter_.last(), std::string(forms::kDesignSavedText));
    const auto stored = forms::loadDesign(params(), layoutId).value();
    QCOMPARE(stored.boxes.size(), before + 1);
    QCOMPARE(stored.boxes.back().x, 761);
    QCOMPARE(stored.boxes.back().width, 120);
  }

  void withoutRight2053SavingStoresNothingAndTheDesignerStaysOpen() {
    company_->session.rights.erase(forms::kRightFormChange);
    const auto layoutId = layoutOf(db::kSampleLabelForm);
    const auto stored = forms::loadDesign(params(), layoutId).value();
    TfrmRaporTasarim screen(company_->session, stored, nullptr, &prompter_);
    screen.show();
    screen.addBox();
    QVERIFY(!screen.save());
    QCOMPARE(prompter_.last(), std::string(users::kNoRightText));
    prompter_.answer = Answer::Yes;  // "Kaydetmek istiyor musunuz ?" Yes: refused again, stays open
    screen.close();
    QVERIFY(screen.isVisible());
    QCOMPARE(prompter_.questions.back(), std::string(forms::kDesignChangedQuestion));
    QVERIFY(screen.designer().changed());
    QCOMPARE(forms::loadDesign(params(), layoutId).value(), stored);
    prompter_.answer = Answer::No;
    screen.close();
    QVERIFY(!screen.isVisible());
  }

  void aFormulaErrorShowsTheDesignersMessage() {
    TfrmYardFormul editor({{"KDV", "100/0", 0}, {"TOPLAM", "A*2", 0}}, nullptr, &prompter_);
    editor.grid()->setCurrentCell(0, 2);
    editor.calculate();
    QCOMPARE(prompter_.last(), std::string(forms::kFormulaErrorText));
    editor.askValue = [](const std::string&) { return std::string("21"); };
    editor.grid()->setCurrentCell(1, 2);
    editor.calculate();
    QCOMPARE(prompter_.last(), std::string("SONUÇ:42"));
  }

  void thePropertiesFollowTheSourceAndHandTheBoxBack() {
    forms::FrmAlan box;
    box.alanAdi = "Alan 1";
    box.kaynak = 0;
    box.param1 = "KART";
    box.param2 = "ADI";
    box.cerceve = "1";
    TfrmRaporAlanSpecs dialog(box, {{"KDV", "1", 0}});
    dialog.show();
    dialog.grab().save("/tmp/forms_untRaporAlanOzellik.png");
    QCOMPARE(dialog.param1Label()->text(), QString("Tablo Adı:"));
    dialog.sourceBox()->setCurrentIndex(3);
    QCOMPARE(dialog.param1Label()->text(), QString("Fonksiyon Adı:"));
    dialog.param1Box()->setCurrentText("Yardımcı Formül");
    dialog.param2Edit()->setText("KDV");
    const forms::FrmAlan back = dialog.box();
    QCOMPARE(back.kaynak, 3);
    QCOMPARE(back.param1, std::string("Yardımcı Formül"));
    QCOMPARE(back.caption, std::string("F:Yardımcı Formül"));
    QCOMPARE(back.cerceve, std::string("10000"));  // padded, style kept
  }

  void formSilDeletesTheFormWithItsLayoutsAndNeeds2053() {
    TfrmFormListesi list(company_->session, nullptr, &prompter_);
    list.show();
    QCOMPARE(list.formGrid()->rowCount(), 2);
    QCOMPARE(list.layoutGrid()->rowCount(), 1);
    list.grab().save("/tmp/forms_untFormListesi.png");
    const auto formId = forms::findFormByName(params(), db::kSampleHandoverForm).value().value().ulas;
    list.formGrid()->setCurrentCell(0, 1);

    company_->session.rights.erase(forms::kRightFormChange);
    list.deleteForm();
    QCOMPARE(prompter_.last(), std::string(users::kNoRightText));
    QCOMPARE(list.formGrid()->rowCount(), 2);

    company_->session.rights.insert(forms::kRightFormChange);
    list.deleteForm();
    QCOMPARE(list.formGrid()->rowCount(), 1);
    QVERIFY(forms::listLayouts(params(), formId)->empty());
    QVERIFY(!forms::findFormByName(params(), db::kSampleHandoverForm).value().has_value());
  }
};

QTEST_MAIN(TestTfrmRaporTasarim)
#include "untRaporTasarim_test.moc"
