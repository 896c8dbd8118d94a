// The form list: a form renamed in its grid (stored at once, refused when empty or without right
// 2053), the layout menu's picture and printer choices, and the picture shown or a placeholder
// that asks for one.
#include "forms/screens/untFormListesi.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "assets/screens/asset_screen_fixture.h"
#include "data/sample_forms.h"
#include "fixtures/temp_dir.h"
#include "forms/designer.h"
#include "forms/form_store.h"
#include "users/login.h"

using namespace orv;

// Each test builds its screen against the fresh company that init() makes. Messages go to
// prompter_, so the checks read prompter_.last() or prompter_.messages instead of real dialogs.
class TestTfrmFormListesi : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::AssetCompany> company_;
  test::RecordingPrompter prompter_;

  db::Database& params() { return *company_->session.parameterDb; }
  // Looks up the form by name and returns its first layout. The double value() throws when the
  // lookup fails or the form is not there, so a missing sample form fails the test at once.
  forms::FormAlt layoutOf(const char* form) {
    auto f = forms::findFormByName(params(), form).value().value();
    return forms::listLayouts(params(), f.ulas)->front();
  }
  // Cells without an item give an empty string instead of a null dereference.
  static QString cell(QTableWidget* grid, int row, int column) {
    return grid->item(row, column) ? grid->item(row, column)->text() : QString();
  }

 private slots:
  // Runs before every test: a new company with its sample forms, the rights 2000, 2050 and
  // kRightFormChange, and an empty prompter. No test sees another test's records or messages.
  void init() {
    company_ = std::make_unique<test::AssetCompany>();
    company_->session.rights.insert({2000, 2050, forms::kRightFormChange});
    prompter_ = {};
  }

  void aFormIsRenamedInItsGridAndStoredAtOnce() {
    TfrmFormListesi list(company_->session, nullptr, &prompter_);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.newForm();
    list.addLayout();
    QTableWidget* forms = list.formGrid();
    // The two sample forms fill rows 0 and 1, so the new form lands in row 2 and becomes current.
    QCOMPARE(forms->currentRow(), 2);
    // Only the name column can be edited; column 0 stays read-only.
    QVERIFY(forms->item(2, 1)->flags() & Qt::ItemIsEditable);
    QVERIFY(!(forms->item(2, 0)->flags() & Qt::ItemIsEditable));

    forms->editItem(forms->item(2, 1));
    // editItem opens a line-edit child in the grid; finding it proves the name cell went into edit
    // mode.
    auto* editor = forms->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText("Teslim Tutanağı");   // typed keys are ASCII only in Qt Test
    QTest::keyClick(editor, Qt::Key_Return);   // the view commits the editor's text after the key
    // QTRY_VERIFY polls until the store has the new name, since the commit runs only after the key
    // event has been handled.
    QTRY_VERIFY(forms::findFormByName(params(), "Teslim Tutanağı").value().has_value());
    QCOMPARE(cell(forms, 2, 1), QString("Teslim Tutanağı"));
    QCOMPARE(cell(list.layoutGrid(), 0, 0), QString("Teslim Tutanağı"));   // the layout named after it
    QVERIFY(prompter_.messages.empty());
    test::screenshot(list, "form_list_renamed");

    // Setting an item's text directly goes through the same rename handling as editing. A name of
    // spaces only is refused with a message, and the cell goes back to the stored name.
    forms->item(2, 1)->setText("   ");
    QCOMPARE(prompter_.last(), std::string("Form adı boş olamaz."));
    QCOMPARE(cell(forms, 2, 1), QString("Teslim Tutanağı"));
    // 36 characters is one over the 35 allowed, so this name is refused the same way.
    forms->item(2, 1)->setText(QString(36, 'x'));
    QCOMPARE(prompter_.last(), std::string("Form adı en çok 35 karakter olabilir."));
    QCOMPARE(cell(forms, 2, 1), QString("Teslim Tutanağı"));

    // With kRightFormChange removed, even a valid name is refused, and nothing reaches the store.
    company_->session.rights.erase(forms::kRightFormChange);
    forms->item(2, 1)->setText("Yetkisiz");
    QCOMPARE(prompter_.last(), std::string(users::kNoRightText));
    QCOMPARE(cell(forms, 2, 1), QString("Teslim Tutanağı"));
    QVERIFY(!forms::findFormByName(params(), "Yetkisiz").value().has_value());
  }

  void theLayoutMenuOffersPictureAndPrinterOnlyWithRight2053() {
    TfrmFormListesi list(company_->session, nullptr, &prompter_);
    list.show();
    QStringList entries;
    // The context menu runs its own event loop, so the check is queued 100 ms ahead. It reads the
    // open popup's entries, skipping separators, and closes the popup so the emit below returns.
    QTimer::singleShot(100, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* a : menu->actions())
          if (!a->isSeparator()) entries << a->text();
        menu->close();
      }
    });
    emit list.layoutGrid()->customContextMenuRequested(QPoint(10, 10));
    QCOMPARE(entries, QStringList({"Form Dosyası Seç", "Yazıcı Tanımlaması Yap", "Formu Kopyala",
                                   "Kopyalanan Ayarları Yükle", "Kopyalanan Ayarlara Ekle"}));

    // A second screen is built after the right is removed. Its layout grid does not use a custom
    // context menu, so no entries can be offered at all.
    company_->session.rights.erase(forms::kRightFormChange);
    TfrmFormListesi without(company_->session, nullptr, &prompter_);
    QVERIFY(without.layoutGrid()->contextMenuPolicy() != Qt::CustomContextMenu);
  }

  void aChosenPictureIsStoredByNameAndShownElseAPlaceholderAsksForOne() {
    test::TempDir files;
    // Picture files belong in the Formlar subfolder. The chosen picture is saved in another folder
    // so the test can see it copied in.
    company_->session.values.formPath = files.sub("Formlar");
    const std::string elsewhere = files.sub("Belgeler");
    QImage picture(400, 560, QImage::Format_RGB32);
    picture.fill(QColor(200, 230, 255));
    QVERIFY(picture.save(QString::fromStdString(elsewhere + "/zimmet.png")));

    TfrmFormListesi list(company_->session, nullptr, &prompter_);
    list.resize(1300, 700);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QString askedIn;
    // Replaces the file dialog: it records the folder the dialog would open in and returns the
    // saved picture.
    list.askPictureFile = [&](const QString& folder) {
      askedIn = folder;
      return QString::fromStdString(elsewhere + "/zimmet.png");
    };
    list.showPicture(true);
    // The sample handover layout has no picture yet, so the placeholder shows.
    QVERIFY(list.showsPlaceholder());
    test::screenshot(list, "form_list_placeholder");
    QTest::mouseClick(list.picture(), Qt::LeftButton);   // the placeholder runs "Form Dosyası Seç"
    QCOMPARE(askedIn, QString::fromStdString(company_->session.values.formPath));
    // Only the file name is stored in the layout and shown in column 1, while the file itself is
    // copied into the form folder.
    QCOMPARE(layoutOf(db::kSampleHandoverForm).bitmapFile, std::string("zimmet.png"));
    QCOMPARE(cell(list.layoutGrid(), 0, 1), QString("zimmet.png"));
    QVERIFY(QFile::exists(QString::fromStdString(company_->session.values.formPath + "/zimmet.png")));
    QVERIFY(!list.showsPlaceholder());
    test::screenshot(list, "form_list_picture");

    // Cleared so that any further call to askPictureFile would show up.
    askedIn.clear();
    QTest::mouseClick(list.picture(), Qt::LeftButton);   // a real picture is no button
    QVERIFY(askedIn.isEmpty());
    list.formGrid()->setCurrentCell(1, 1);                // the label has no picture
    QVERIFY(list.showsPlaceholder());
  }

  void theLayoutColumnWidthsAreKeptAndTabMovesBetweenTheGrids() {
    {
      TfrmFormListesi list(company_->session, nullptr, &prompter_);
      // A new screen starts with widths of 200 and 400 pixels.
      QCOMPARE(list.layoutGrid()->columnWidth(0), 200);
      QCOMPARE(list.layoutGrid()->columnWidth(1), 400);
      list.layoutGrid()->setColumnWidth(0, 150);
      list.layoutGrid()->setColumnWidth(1, 333);
      list.show();
      QVERIFY(QTest::qWaitForWindowExposed(&list));
      list.formGrid()->setFocus();
      // Tab on the form grid moves the focus to the layout grid.
      QTest::keyClick(list.formGrid(), Qt::Key_Tab);
      QVERIFY(list.layoutGrid()->hasFocus());
      // Escape closes the whole screen. Leaving the block destroys it, and the next screen must
      // come up with the widths set here.
      QTest::keyClick(&list, Qt::Key_Escape);
      QVERIFY(!list.isVisible());
    }
    TfrmFormListesi again(company_->session, nullptr, &prompter_);
    QCOMPARE(again.layoutGrid()->columnWidth(0), 150);
    QCOMPARE(again.layoutGrid()->columnWidth(1), 333);
  }

  void thePrinterPanelStoresTheChosenPrinterOrNone() {
    TfrmFormListesi list(company_->session, nullptr, &prompter_);
    list.resize(1000, 600);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Stubs for the printer list and for the system's current printer, so the test needs no
    // installed printers.
    list.printerNames = [] { return QStringList({"Lazer A", "Nokta Vuruşlu"}); };
    list.currentPrinter = [] { return QString("Nokta Vuruşlu"); };
    const auto layoutId = layoutOf(db::kSampleHandoverForm).ulas;
    QListWidget* printers = list.printerList();

    // The layout has no printer yet, so the panel preselects the system's current printer.
    list.showPrinterPanel();
    QVERIFY(list.printerPanel()->isVisible());
    QCOMPARE(list.printerPanel()->title(), QString("Formunuzun Dökümünü Almak İstediğiniz Yazıcıyı Seçiniz"));
    QCOMPARE(printers->count(), 2);
    QCOMPARE(printers->selectedItems().value(0)->text(), QString("Nokta Vuruşlu"));   // the current printer
    test::screenshot(list, "form_list_printer_panel");
    // Row 0 is "Lazer A". Confirming writes it to the stored layout, hides the panel and shows the
    // name in column 2 of the layout grid.
    printers->setCurrentRow(0);
    list.confirmPrinter();
    QVERIFY(!list.printerPanel()->isVisible());
    QCOMPARE(forms::loadDesign(params(), layoutId)->layout.printerName, std::string("Lazer A"));
    QCOMPARE(cell(list.layoutGrid(), 0, 2), QString("Lazer A"));

    list.showPrinterPanel();
    QCOMPARE(printers->selectedItems().value(0)->text(), QString("Lazer A"));   // the layout's own
    printers->setCurrentRow(1);
    QTest::keyClick(&list, Qt::Key_Escape);   // like "Vazgeç": hidden, nothing written
    QVERIFY(!list.printerPanel()->isVisible());
    QVERIFY(list.isVisible());
    QCOMPARE(forms::loadDesign(params(), layoutId)->layout.printerName, std::string("Lazer A"));

    list.showPrinterPanel();
    // Delete clears the selection; confirming with nothing selected stores an empty printer name.
    QTest::keyClick(printers, Qt::Key_Delete);
    QVERIFY(printers->selectedItems().isEmpty());
    list.confirmPrinter();
    QCOMPARE(forms::loadDesign(params(), layoutId)->layout.printerName, std::string());
    // None of the steps above raised a message.
    QVERIFY(prompter_.messages.empty());
  }
};

QTEST_MAIN(TestTfrmFormListesi)
#include "untFormListesi_test.moc"
