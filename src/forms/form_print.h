// The print of a user-designed form for one asset card: the form's print layout, the card's
// ledger rows as the boxes show them, and the drawn page. Shared by the card screen and the
// command line, which only replay the page on a printer, the preview or a PDF file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/result.h"
#include "data/kart_repository.h"
#include "data/session.h"
#include "forms/form_drawing.h"

namespace orv::forms {

struct CardFormPage {
  FormPage page;
  std::string printerName;   // the layout's printer; empty: the current printer
};

// Draws the form `formId` for the card. Nothing (no page, no message) when the form has no
// layout. The picture of "Resim Bas" is the layout's picture file in the "Form Path" folder.
Result<std::optional<CardFormPage>> drawCardForm(Session& session, std::int64_t formId, const db::KartRow& card,
                                                 FormMeasurer& measurer, const DateTime& now = DateTime::now(),
                                                 int printerDpiX = 300, int printerDpiY = 300);

}  // namespace orv::forms
