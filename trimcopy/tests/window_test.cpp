// The window "Dosya Boyu Düzeltme İşlemi": its controls, the copy started by OK, and what
// happens while the copy runs. Set TRIMCOPY_SCREENSHOT=file.png to save a picture of it.
#include "edge_cases.h"
#include "temp_folder.h"
#include "trim_copy.h"
#include "trim_window.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using trimcopy::TrimCopyWindow;
using namespace trimcopy::testing;
namespace fs = std::filesystem;

namespace {

// Goes through utf8FromPath and QString::fromStdString, which reads UTF-8, so paths with non-ASCII
// characters reach the line edits as the same text.
QString qpath(const fs::path& path) { return QString::fromStdString(trimcopy::utf8FromPath(path)); }

QStringList labelTexts(const QWidget& window) {
  QStringList texts;
  // findChildren searches recursively, so labels inside nested child widgets are included too.
  for (const QLabel* label : window.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

}  // namespace

class TrimCopyWindowTest : public QObject {
  Q_OBJECT

 private:
  // Collects every text handed to reportError; prepare clears it, so each scenario sees only its
  // own errors.
  QStringList errors_;

  void prepare(TrimCopyWindow& window, const TempFolder& dir, std::int64_t sourceSize,
               std::int64_t wanted) {
    writeFile(dir / "source.bin", patternBytes(sourceSize));
    window.sourceEdit()->setText(qpath(dir / "source.bin"));
    window.newFileEdit()->setText(qpath(dir / "new.bin"));
    window.sizeEdit()->setValue(static_cast<double>(wanted));
    errors_.clear();
    // Routing reportError into errors_ lets tests read what would be reported; calling prepare
    // again on the same folder rewrites source.bin and resets all three fields.
    window.reportError = [this](const QString& text) { errors_ << text; };
  }

 private slots:
  void showsItsCaptionAtAFixedSize() {
    TrimCopyWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Dosya Boyu Düzeltme İşlemi"));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    const QStringList labels = labelTexts(window);
    for (const char* text : {"İşlem Yapılacak Dosya :", "Yeni Dosya Adı :",
                             "İstenilen Dosya Boyu :", "Bayt", "-"})
      QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
    QVERIFY(window.counterLabel()->font().bold());
    QCOMPARE(window.counterLabel()->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(window.progressBar()->minimum(), 0);
    QCOMPARE(window.progressBar()->maximum(), 100);
    QCOMPARE(window.progressBar()->value(), 0);
    QCOMPARE(window.cancelButton()->text(), QStringLiteral("&Vazgeç"));
    QCOMPARE(window.okButton()->text(), QStringLiteral("OK"));
  }

  void sizeBoxShowsThousandsSeparators() {
    TrimCopyWindow window;
    window.sizeEdit()->setValue(10240);
    // The box groups digits with dots, and typed text in that form is parsed back; 3221225472
    // checks that wantedSize keeps values above 32 bits.
    QCOMPARE(window.sizeEdit()->text(), QStringLiteral("10.240"));
    window.sizeEdit()->setValue(-5000);
    QCOMPARE(window.sizeEdit()->text(), QStringLiteral("-5.000"));
    window.sizeEdit()->setValue(3221225472.0);   // 3 GiB: beyond 32 bits
    QCOMPARE(window.wantedSize(), std::int64_t{3221225472});
    window.sizeEdit()->clear();
    QTest::keyClicks(window.sizeEdit(), "1.048.576");
    QCOMPARE(window.wantedSize(), std::int64_t{1048576});
  }

  void okCopiesAsTheTableSays_data() {
    QTest::addColumn<int>("row");
    // One row per shared table entry, named after it; the row carries only the index, and the test
    // reads the full case from the table.
    for (int i = 0; i < int(std::size(kEdgeCases)); ++i) QTest::newRow(kEdgeCases[i].name) << i;
  }

  void okCopiesAsTheTableSays() {
    QFETCH(int, row);
    const EdgeCase& c = kEdgeCases[row];
    TempFolder dir;
    TrimCopyWindow window;
    prepare(window, dir, c.sourceSize, c.wantedSize);
    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    QCOMPARE(readFile(dir / "new.bin"), patternBytes(c.sourceSize).substr(0, c.expectedSize));
    // The counter shows "-" when no block was copied, otherwise the byte count.
    QCOMPARE(window.counterLabel()->text(),
             c.expectedSize == 0 ? QStringLiteral("-") : QString::number(c.expectedSize));
    QCOMPARE(window.progressBar()->value(), c.expectedBar);
    QVERIFY(window.okButton()->isEnabled());
    // Only the first row takes the picture, and only when the variable is set; the window must be
    // exposed before it can be grabbed.
    if (row == 0 && qEnvironmentVariableIsSet("TRIMCOPY_SCREENSHOT")) {
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      window.grab().save(qEnvironmentVariable("TRIMCOPY_SCREENSHOT"));
    }
  }

  void aNewCopyStartsItsCounterAfresh() {
    TempFolder dir;
    TrimCopyWindow window;
    prepare(window, dir, 10240, 4096);
    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    QCOMPARE(window.counterLabel()->text(), QStringLiteral("4096"));
    // A second copy from an empty file must reset the counter to "-" and the bar to 0 instead of
    // keeping 4096 from the first copy.
    writeFile(dir / "empty.bin", {});
    window.sourceEdit()->setText(qpath(dir / "empty.bin"));
    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    QVERIFY(errors_.isEmpty());
    QCOMPARE(window.counterLabel()->text(), QStringLiteral("-"));
    QCOMPARE(window.progressBar()->value(), 0);
  }

  void blankNewFileNameDoesNothing() {
    TempFolder dir;
    TrimCopyWindow window;
    prepare(window, dir, 4096, 4096);
    // A name made only of spaces counts as blank: no error is reported, nothing is copied, and no
    // file of that name appears.
    window.newFileEdit()->setText("   ");
    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    QVERIFY(errors_.isEmpty());
    QVERIFY(window.okButton()->isEnabled());
    QCOMPARE(window.counterLabel()->text(), QStringLiteral("-"));
    QVERIFY(!fs::exists(dir / "   "));
  }

  // Events run between blocks: the first pending timer fires after the first block.
  void okIsDisabledAndWantedSizeReadAfreshDuringTheCopy() {
    TempFolder dir;
    TrimCopyWindow window;
    prepare(window, dir, 10240, 3000);   // 3000 alone would copy the whole source
    bool okEnabledDuringCopy = true;
    // The click runs the whole copy before returning; this zero timer fires at the first event
    // processing, after the first block, records OK's state and raises the wanted size to 4096,
    // where the copy then stops.
    QTimer::singleShot(0, &window, [&] {
      okEnabledDuringCopy = window.okButton()->isEnabled();
      window.sizeEdit()->setValue(4096);
    });
    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    QVERIFY(!okEnabledDuringCopy);
    QVERIFY(window.okButton()->isEnabled());
    QCOMPARE(fs::file_size(dir / "new.bin"), std::uintmax_t{4096});
    QCOMPARE(window.counterLabel()->text(), QStringLiteral("4096"));
  }

  // 8192 blocks: events are handled on an interval, not after each block, yet still during
  // the copy.
  void eventsRunNowAndThenDuringALongCopy() {
    TempFolder dir;
    TrimCopyWindow window;
    // 8 << 20 is 8 MiB, that is 8192 blocks of 1024 bytes.
    prepare(window, dir, 8 << 20, 8 << 20);
    int turns = 0;
    QTimer ticker;
    ticker.setInterval(0);
    connect(&ticker, &QTimer::timeout, [&] { ++turns; });
    // The click does not return until the copy ends, so the zero-interval ticker can only fire
    // while the copy processes events.
    ticker.start();
    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    ticker.stop();
    QCOMPARE(fs::file_size(dir / "new.bin"), std::uintmax_t{8 << 20});
    QCOMPARE(window.counterLabel()->text(), QString::number(8 << 20));
    QVERIFY(turns >= 1);
    // Fewer than 1000 turns over 8192 blocks shows events are not run after every block.
    QVERIFY2(turns < 1000, qPrintable(QString::number(turns)));
  }

  void cancelDuringTheCopyClosesWhenItHasFinished() {
    TempFolder dir;
    TrimCopyWindow window;
    prepare(window, dir, 10240, 10240);
    window.show();
    bool visibleAfterCancel = false;
    // Cancel and close during the copy must not hide the window at once; it stays visible until
    // the copy finishes and then closes, with all 10240 bytes written.
    QTimer::singleShot(0, &window, [&] {
      window.cancelButton()->click();
      window.close();
      visibleAfterCancel = window.isVisible();
    });
    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    QVERIFY(visibleAfterCancel);
    QVERIFY(!window.isVisible());
    QCOMPARE(fs::file_size(dir / "new.bin"), std::uintmax_t{10240});
  }

  void refusalsAndErrorsAreReported() {
    TempFolder dir;
    TrimCopyWindow window;
    // Each scenario calls prepare again, which clears errors_, so exactly one error is expected
    // every time.
    prepare(window, dir, 4096, 0);
    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    QCOMPARE(errors_, QStringList{QStringLiteral("İstenilen dosya boyu sıfırdan büyük olmalıdır.")});

    prepare(window, dir, 4096, 4096);
    // Uses the very same text as the source field.
    window.newFileEdit()->setText(window.sourceEdit()->text());
    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    QCOMPARE(errors_.size(), 1);
    QVERIFY(errors_[0].contains(QStringLiteral("kendisi olamaz")));
    QCOMPARE(readFile(dir / "source.bin"), patternBytes(4096));

    prepare(window, dir, 4096, 4096);
    window.sourceEdit()->setText(qpath(dir / "none.bin"));
    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    QCOMPARE(errors_.size(), 1);
    QVERIFY(errors_[0].startsWith(QStringLiteral("İşlem yapılacak dosya bulunamadı")));
    QVERIFY(window.okButton()->isEnabled());
    // A missing source leaves OK enabled and creates no new file.
    QVERIFY(!fs::exists(dir / "new.bin"));
  }
};

// QTEST_MAIN supplies main; the moc include that follows is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TrimCopyWindowTest)
#include "window_test.moc"
