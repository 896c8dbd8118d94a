// A form drawn for one asset card.
#include "forms/form_print.h"

#include "forms/field_values.h"
#include "forms/form_store.h"

namespace orv::forms {

Result<std::optional<CardFormPage>> drawCardForm(Session& session, std::int64_t formId, const db::KartRow& card,
                                                 FormMeasurer& measurer, const DateTime& now, int printerDpiX,
                                                 int printerDpiY) {
  using Out = Result<std::optional<CardFormPage>>;
  // The layout comes from the parameter database and the ledger rows from the company database, so
  // both must be open.
  if (!session.parameterDb || !session.companyDb) return Out::error("Aktif firma yok.");
  Result<std::optional<FormDesign>> design = loadPrintDesign(*session.parameterDb, formId);
  if (!design) return Out(design.status());
  // A form with no layout yields an empty optional, which is neither a page nor an error.
  if (!design->has_value()) return std::optional<CardFormPage>();
  const PrintLayout layout = toPrintLayout(**design);

  FieldContext context;
  context.session = &session;
  context.card = card;
  context.now = now;
  // The repository reports database failures by throwing DbError; it is caught here and becomes
  // the result's message.
  try {
    db::KartRepository cards(*session.companyDb);
    context.ledgerRows = ledgerRowTexts(session, cards.ledgerOf(card.Ulas));
  } catch (const db::DbError& e) {
    return Out::error(e.what());
  }
  FormPrintSettings settings = formPrintSettings(session.values, printerDpiX, printerDpiY);
  const std::string& picture = (*design)->layout.bitmapFile;
  // The picture path is built only when the layout names a picture file; otherwise the settings
  // keep whatever formPrintSettings gave.
  if (!picture.empty()) settings.picturePath = session.values.formPath + "/" + picture;
  Result<FormPage> page = drawForm(layout, context, settings, measurer);
  if (!page) return Out(page.status());
  // The layout's printer name goes along so the caller can choose the printer when it replays the
  // page.
  return std::optional<CardFormPage>(CardFormPage{std::move(page).value(), layout.printerName});
}

}  // namespace orv::forms
