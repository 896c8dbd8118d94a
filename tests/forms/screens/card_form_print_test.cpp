// The card's "Sabit Kıymet Formları": the menu of the forms of kind "A", a chosen form shown in
// the page preview, and the form page drawn by Qt (something on the page, in the box colours).
#include "forms/screens/card_form_print.h"

#include <QAction>
#include <QApplication>

#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include "assets/screens/asset_screen_fixture.h"
#include "assets/screens/untKart.h"
#include "data/sample_forms.h"
#include "forms/form_print.h"
#include "forms/form_store.h"
#include "render/form_painter.h"

using namespace orv;

// init gives each slot a fresh asset company with one card, so the tests share no database state.
class TestCardFormPrint : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::AssetCompany> company_;
  test::RecordingPrompter prompter_;
  long long card_ = 0;

  // The lookup result is dereferenced without a check, so the named form must exist.
  std::int64_t formId(const char* name) {
    return (*forms::findFormByName(*company_->session.parameterDb, name))->ulas;
  }

 private slots:
  void init() {
    company_ = std::make_unique<test::AssetCompany>();
    card_ = company_->addCard("01", "001002003", "Dizüstü Bilgisayar", 1234.5);
    // The prompter is reset so messages from a previous slot are not counted.
    prompter_ = {};
  }

  void theMenuListsTheFormsOfKindA() {
    // A form of kind "B" is added to show that the menu keeps only kind "A".
    QVERIFY(forms::addForm(*company_->session.parameterDb, "Başka Tür", "B"));
    TfrmKart card(company_->session, card_, nullptr, &prompter_);
    QAction* forms = card.action("Sabit Kıymet Formları");
    QVERIFY(forms && forms->menu());
    QVERIFY(forms->isEnabled());
    QStringList captions;
    for (QAction* a : forms->menu()->actions()) captions << a->text();
    // Only the two sample forms appear, in this order.
    QCOMPARE(captions, QStringList({db::kSampleHandoverForm, db::kSampleLabelForm}));
  }

  void aChosenFormOpensInThePreviewWhenTheParameterAsks() {
    // With previewForms set, a chosen form is shown in the preview window.
    company_->session.values.previewForms = true;
    TfrmKart card(company_->session, card_, nullptr, &prompter_);
    card.show();
    QString title;
    int pages = 0;
    // The preview is modal, so trigger() below blocks; the timer fires inside its event loop,
    // reads the title and page count, takes a screenshot and closes the window.
    QTimer::singleShot(200, [&] {
      auto* preview = qobject_cast<Tfrmprintpreview*>(QApplication::activeModalWidget());
      if (!preview) return;
      title = preview->windowTitle();
      pages = preview->pageCount();
      preview->resize(900, 1000);
      preview->fitPage();
      test::screenshot(*preview, "form_preview");
      preview->close();
    });
    // Choosing the first form in the menu draws it for the card.
    card.action("Sabit Kıymet Formları")->menu()->actions().at(0)->trigger();
    QCOMPARE(title, QString("Döküm Ön İzleme Penceresi"));
    QCOMPARE(pages, 1);
    // No message may have been shown while the form was drawn.
    QVERIFY(prompter_.messages.empty());
  }

  void thePageIsDrawnWithItsBoxes() {
    forms::QtFormMeasurer measurer;
    auto card = db::KartRepository(*company_->session.companyDb).find(card_);
    auto drawn = forms::drawCardForm(company_->session, formId(db::kSampleHandoverForm), *card, measurer);
    QVERIFY(drawn && drawn->has_value());
    QImage image(850, 1100, QImage::Format_RGB32);
    // The page is replayed onto a white image, so any dark pixel comes from the drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    forms::replayFormPage(painter, (*drawn)->page, 100, 100);
    painter.end();
    test::screenshot(image, "form_page");
    int dark = 0;
    // Every second pixel in each direction is sampled; more than 200 dark samples show the page
    // left real marks.
    for (int y = 0; y < image.height(); y += 2)
      for (int x = 0; x < image.width(); x += 2) dark += qGray(image.pixel(x, y)) < 128;
    QVERIFY(dark > 200);
  }

  // "Rapor Sakla" of a form preview keeps the drawn form, "Rapor Çağır" shows it again.
  void aFormPreviewStoresItsPageAndLoadsItBack() {
    forms::QtFormMeasurer measurer;
    auto card = db::KartRepository(*company_->session.companyDb).find(card_);
    auto drawn = forms::drawCardForm(company_->session, formId(db::kSampleHandoverForm), *card, measurer);
    QVERIFY(drawn && drawn->has_value());
    const forms::FormPage& page = (*drawn)->page;
    // The handover form must give more than 20 drawing operations.
    QVERIFY(page.ops.size() > 20);

    Tfrmprintpreview preview;
    preview.setSource(std::make_unique<forms::FormPageSource>(page, "Lazer"));
    test::TempDir dir;
    const QString file = QString::fromStdString(dir.str() + "/orv-form-preview.ORD");
    // The second preview starts from an empty page, so any operations it shows after loading must
    // come from the saved file.
    QVERIFY(preview.saveTo(file));

    Tfrmprintpreview loaded;
    loaded.setSource(std::make_unique<forms::FormPageSource>(forms::FormPage{}));
    QVERIFY(loaded.loadFrom(file));
    QCOMPARE(loaded.pageCount(), 1);
    // The loaded source is again a FormPageSource whose operations equal the saved ones and whose
    // page width matches.
    const auto* source = dynamic_cast<const forms::FormPageSource*>(loaded.source());
    QVERIFY(source);
    QVERIFY(source->formPage().ops == page.ops);
    QCOMPARE(source->geometry().pageWidth, preview.source()->geometry().pageWidth);
    loaded.resize(900, 1000);
    loaded.show();
    QVERIFY(QTest::qWaitForWindowExposed(&loaded));
    loaded.fitPage();
    test::screenshot(loaded, "form_preview_loaded");
  }

  // A report's page file still opens in a form preview; a broken file is refused.
  void aFormPreviewOpensReportPagesAndRefusesBrokenFiles() {
    test::TempDir dir;
    const QString file = QString::fromStdString(dir.str() + "/orv-report-pages.ORD");
    {
      QFile out(file);
      QVERIFY(out.open(QIODevice::WriteOnly));
      // A report's text page file: loading it replaces the source with one that is not a
      // FormPageSource.
      out.write("geometry portrait 300 300 2480 3508 40 0 0\npage 1\nline 0 0 100 100\n");
    }
    Tfrmprintpreview preview;
    preview.setSource(std::make_unique<forms::FormPageSource>(forms::FormPage{}));
    QVERIFY(preview.loadFrom(file));
    QVERIFY(!dynamic_cast<const forms::FormPageSource*>(preview.source()));
    QCOMPARE(preview.pageCount(), 1);
    {
      QFile out(file);
      QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      // A form-page JSON cut off after a zero resX must be refused.
      out.write("{\"format\":\"orvdemirbas-form-page\",\"version\":1,\"resX\":0");
    }
    QVERIFY(!preview.loadFrom(file));
    // A refused load keeps the report page already shown.
    QCOMPARE(preview.pageCount(), 1);
  }

  void coloursAreStoredRedInTheLowByte() {
    // formColor reads the low byte as red and the third byte as blue, so 0x0000FF is red and
    // 0xFF0000 is blue.
    QCOMPARE(forms::formColor(0x0000FF), QColor(255, 0, 0));
    QCOMPARE(forms::formColor(0xFF0000), QColor(0, 0, 255));
  }
};

QTEST_MAIN(TestCardFormPrint)
#include "card_form_print_test.moc"
