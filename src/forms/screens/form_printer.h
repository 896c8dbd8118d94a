// A user-designed form on a printer: the printer set up from the form's page, then the page
// replayed on it (render/form_painter.h).
#pragma once

#include <QString>

#include "common/result.h"
#include "forms/form_drawing.h"

class QPrinter;

namespace orv::forms {

// The page's paper (its own size, else A4) and orientation on the printer, full page.
void setUpFormPrinter(QPrinter& printer, const FormPage& page);

// The page on the named printer (empty or unknown: the default printer); the print error
// when the printer cannot print.
Status printFormPage(const FormPage& page, const QString& printerName);

}  // namespace orv::forms
