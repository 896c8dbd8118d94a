// Qt replays the drawing operations of a user-designed form on any paint device: a PDF file,
// the page preview, a printer (forms/screens/form_printer.h). Every print takes its page layout
// from the form's page (paper size, orientation), so nothing of one form's page reaches a later
// print. QtGui only: the command line writes its PDFs without the widget library.
#pragma once

#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QString>

#include "common/result.h"
#include "forms/form_drawing.h"

namespace orv::forms {

// Text sizes with the fonts of the replay, in dots of the form's resolution.
class QtFormMeasurer : public FormMeasurer {
 public:
  int textWidth(std::string_view utf8, const OpFont& font) override;
  int textHeight(const OpFont& font) override;
};

// The font of an operation, sized in pixels of the form's resolution. "Arial Tur" and other
// names with a character-set suffix use the family without it.
QFont formFont(const OpFont& font, int pixelHeight);

// A box's font on the screen: its size in points.
QFont boxScreenFont(const BoxFont& font);

// Stored colours are Windows colour values: red in the low byte (0x00BBGGRR).
QColor formColor(std::uint32_t color);
// The stored colour value of a colour: the inverse of formColor.
std::uint32_t storedColor(const QColor& color);

// Draws the page on a painter whose device has `deviceDpiX` x `deviceDpiY` dots per inch.
void replayFormPage(QPainter& painter, const FormPage& page, double deviceDpiX, double deviceDpiY);

// The page's paper (its own size, else A4) and orientation, without margins.
QPageLayout formPageLayout(const FormPage& page);

// The page into a PDF file at the page's resolution.
Status writeFormPdf(const FormPage& page, const QString& path);

}  // namespace orv::forms
