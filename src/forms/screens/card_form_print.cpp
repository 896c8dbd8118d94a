// The card's form menu, and a form printed or previewed for the card.
#include "forms/screens/card_form_print.h"

#include <QAction>
#include <QMenu>
#include <QPrinter>
#include <QWidget>
#include <ostream>

#include "forms/form_page_file.h"
#include "forms/form_print.h"
#include "forms/form_store.h"
#include "forms/screens/form_printer.h"
#include "render/form_painter.h"

namespace orv::forms {
namespace {

// The paper of the page in dots of its resolution (A4 when the form names none).
reports::PageGeometry previewGeometry(const FormPage& page) {
  // Paper sizes are taken as tenths of a millimetre and used only when both are positive, else A4.
  // For example, paperWidth 2100 gives 210 mm, which at resX 300 is 210 / 25.4 * 300, truncated to
  // 2480 dots.
  const double widthMm = page.paperWidth > 0 && page.paperLength > 0 ? page.paperWidth / 10.0 : 210;
  const double lengthMm = page.paperWidth > 0 && page.paperLength > 0 ? page.paperLength / 10.0 : 297;
  reports::PageGeometry g;
  g.landscape = !page.portrait;
  g.resX = page.resX;
  g.resY = page.resY;
  const int w = static_cast<int>(widthMm / 25.4 * page.resX), h = static_cast<int>(lengthMm / 25.4 * page.resY);
  // Landscape swaps the sides: the width comes from the paper length at resX, and the height from
  // the paper width at resY.
  g.pageWidth = page.portrait ? w : static_cast<int>(lengthMm / 25.4 * page.resX);
  g.pageHeight = page.portrait ? h : static_cast<int>(widthMm / 25.4 * page.resY);
  return g;
}

void showMessages(const FormPage& page, Prompter& prompter) {
  for (const std::string& m : page.messages) prompter.message(MessageKind::Error, m);
}

}  // namespace

// geometry_ reads the moved-in page_; page_ is declared before geometry_, so it is already
// initialised by then.
FormPageSource::FormPageSource(FormPage page, std::string printerName)
    : page_(std::move(page)), printerName_(std::move(printerName)), geometry_(previewGeometry(page_)) {}

void FormPageSource::paint(QPainter& painter, const reports::Page&, int, double dpiX, double dpiY) const {
  replayFormPage(painter, page_, dpiX, dpiY);
}

void FormPageSource::setUpPrinter(QPrinter& printer) const { setUpFormPrinter(printer, page_); }

void FormPageSource::save(std::ostream& out) const { out << formPageToJson(page_); }

// Text that does not parse gives no source. A reopened page has no printer name.
std::unique_ptr<PageSource> FormPageSource::openPageFile(const std::string& text) const {
  Result<FormPage> page = formPageFromJson(text);
  if (!page) return nullptr;
  return std::make_unique<FormPageSource>(std::move(page).value());
}

void fillCardFormsMenu(QAction* action, Session& session, std::function<void(std::int64_t)> chosen) {
  auto* menu = new QMenu;
  // The menu has no parent widget, so it is deleted once its action is destroyed.
  QObject::connect(action, &QObject::destroyed, menu, &QObject::deleteLater);
  action->setMenu(menu);
  // Without a parameter database the list is empty. A failed listing also leaves the menu empty,
  // without any message.
  Result<std::vector<FormTop>> forms =
      session.parameterDb ? listForms(*session.parameterDb, "A") : Result<std::vector<FormTop>>(std::vector<FormTop>{});
  if (forms) {
    for (const FormTop& form : *forms) {
      QAction* entry = menu->addAction(QString::fromStdString(form.formAdi));
      const std::int64_t id = form.ulas;
      // The connection's context is the action, so it ends with the action. The id is captured by
      // value for each entry.
      QObject::connect(entry, &QAction::triggered, action, [chosen, id] { chosen(id); });
    }
  }
  action->setEnabled(!menu->isEmpty());
}

void printCardForm(QWidget* parent, Session& session, std::int64_t formId, const db::KartRow& card,
                   Prompter& prompter) {
  QtFormMeasurer measurer;
  Result<std::optional<CardFormPage>> drawn = drawCardForm(session, formId, card, measurer);
  if (!drawn) {
    prompter.message(MessageKind::Warning, drawn.message());
    return;
  }
  if (!drawn->has_value()) return;   // a form without layouts prints nothing
  const CardFormPage& form = **drawn;
  // Messages gathered while drawing are shown as errors before the form is previewed or printed.
  showMessages(form.page, prompter);
  if (session.values.previewForms) {
    Tfrmprintpreview preview(parent);
    // The preview takes ownership of the source and runs modally.
    preview.setSource(std::make_unique<FormPageSource>(form.page, form.printerName));
    preview.exec();
    return;
  }
  if (Status printed = printFormPage(form.page, QString::fromStdString(form.printerName)); !printed)
    prompter.message(MessageKind::Warning, printed.message());
}

}  // namespace orv::forms
