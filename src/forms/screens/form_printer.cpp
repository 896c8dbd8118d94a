// A user-designed form on a printer.
#include "forms/screens/form_printer.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "render/form_painter.h"

namespace orv::forms {

// Full-page mode puts the painter's origin at the paper corner rather than at the printable area,
// so formPageLayout's page applies to the whole sheet.
void setUpFormPrinter(QPrinter& printer, const FormPage& page) {
  printer.setFullPage(true);
  printer.setPageLayout(formPageLayout(page));
}

Status printFormPage(const FormPage& page, const QString& printerName) {
  QPrinter printer(QPrinter::HighResolution);
  // An unknown name is ignored, leaving the printer on the platform default.
  if (!printerName.isEmpty() && QPrinterInfo::availablePrinterNames().contains(printerName))
    printer.setPrinterName(printerName);
  printer.setDocName(QStringLiteral("ORVAN Yazılım - Formlar"));
  setUpFormPrinter(printer, page);
  QPainter painter;
  // Both an invalid printer and a failed begin return the same error text before anything is
  // drawn.
  if (!printer.isValid() || !painter.begin(&printer)) return Status::error(kPrinterErrorText);
  replayFormPage(painter, page, printer.logicalDpiX(), printer.logicalDpiY());
  // A failing end, after drawing, also returns the print error.
  if (!painter.end()) return Status::error(kPrinterErrorText);
  return Status::ok();
}

}  // namespace orv::forms
