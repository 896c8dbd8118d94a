// The card's "Sabit Kıymet Formları": one menu entry per form of kind "A", and the print of the
// chosen form for the card, on its printer or in the page preview when the parameter
// "Form Basımlarında Ön İzleme Olsun" is on.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/prompter.h"
#include "data/kart_repository.h"
#include "data/session.h"
#include "forms/form_drawing.h"
#include "reports/screens/untprintpreview.h"

class QAction;
class QWidget;

namespace orv::forms {

// A form's page in the page preview: one page, its own paper and orientation on a print, the
// layout's printer offered first, and page files of its own kind (forms/form_page_file.h), so
// "Rapor Sakla" keeps the drawn form and "Rapor Çağır" shows it again.
class FormPageSource : public PageSource {
 public:
  explicit FormPageSource(FormPage page, std::string printerName = {});
  int pageCount() const override { return 1; }
  reports::Page page(int) const override { return {}; }
  const reports::PageGeometry& geometry() const override { return geometry_; }
  void paint(QPainter& painter, const reports::Page& page, int index, double dpiX, double dpiY) const override;
  void setUpPrinter(QPrinter& printer) const override;
  QString printerName() const override { return QString::fromStdString(printerName_); }
  void save(std::ostream& out) const override;
  std::unique_ptr<PageSource> openPageFile(const std::string& text) const override;
  const FormPage& formPage() const { return page_; }

 private:
  FormPage page_;
  std::string printerName_;
  reports::PageGeometry geometry_;
};

// Gives the action a menu of the forms of kind "A" in table order; the action stays disabled
// when there are none. Choosing an entry calls `chosen` with the form's id.
void fillCardFormsMenu(QAction* action, Session& session, std::function<void(std::int64_t)> chosen);

// Draws the form for the card and prints it, or shows it in the preview window.
void printCardForm(QWidget* parent, Session& session, std::int64_t formId, const db::KartRow& card,
                   Prompter& prompter);

}  // namespace orv::forms
