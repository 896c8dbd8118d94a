// "form print": a user-designed form drawn for one asset card into a PDF file, as the card's
// "Sabit Kıymet Formları" draws it.
#include <QString>

#include "common/text_helpers.h"
#include "common/turkish.h"
#include "depreciation/ledger_batch.h"
#include "forms/form_print.h"
#include "forms/form_store.h"
#include "render/form_painter.h"
#include "programs/cli/session_setup.h"
#include "render/report_painter.h"
#include "users/rights.h"

namespace orv::cli {
namespace {

using users::kRightAssetScreens;  // forms are printed from the asset card
// The same text is shown by reportUsage and by the registered help.
const char* const kPrintUsage = "form print --company FİRMA --form FORM --asset BÖLÜM/KOD --output DOSYA.pdf";

// The text is parsed into bölüm and code first, then the card is looked up. A DbError is turned
// into an error Result so that runPrint reports it like any other failure, and a missing card gets
// its own message.
Result<db::KartRow> findCard(Session& session, const std::string& text) {
  const std::optional<depreciation::AssetCode> code = depreciation::parseAssetCode(text);
  if (!code) return Result<db::KartRow>::error("--asset BÖLÜM/KOD biçiminde verilmelidir: " + text);
  try {
    auto row = db::KartRepository(*session.companyDb).findByCode(code->bolum, code->sabitKiymet);
    if (!row) return Result<db::KartRow>::error("Sabit kıymet kartı bulunamadı: " + text);
    return *row;
  } catch (const db::DbError& e) {
    return Result<db::KartRow>::error(std::string("Sabit kıymet kartı okunamadı: ") + e.what());
  }
}

int runPrint(Context& ctx) {
  auto args = parseArgs(ctx.args, {"company", "form", "asset", "output"});
  if (!args) return reportFailure(ctx, args.status());
  if (!args->words.empty() || !args->has("company") || !args->has("form") || !args->has("asset") ||
      !args->has("output"))
    return reportUsage(ctx, kPrintUsage);
  const std::string output = args->option("output");
  // The last four characters are lower-cased Turkish-aware and compared with ".pdf". "RAPOR.PDF"
  // passes, and a name shorter than four characters is compared whole and fails. The check runs
  // before the company is opened.
  if (trLower(output.substr(output.size() >= 4 ? output.size() - 4 : 0)) != ".pdf")
    return reportFailure(ctx, Status::error("Dosya uzantısı .pdf olmalıdır: " + output));
  auto opened = openCompanySession(ctx, args->option("company"), /*needLogin=*/false);
  if (!opened) return reportFailure(ctx, opened.status());
  // This points into opened, which must stay alive until the command returns.
  Session* session = &opened.value();
  if (Status s = requireRights(ctx, *session, {kRightAssetScreens}); !s) return reportFailure(ctx, s);
  auto form = forms::findFormByName(*session->parameterDb, args->option("form"));
  if (!form) return reportFailure(ctx, form.status());
  // The outer Result carries read errors. An empty inner optional means no form has that name.
  if (!form->has_value()) return reportFailure(ctx, Status::error("Form bulunamadı: " + args->option("form")));
  auto card = findCard(*session, args->option("asset"));
  if (!card) return reportFailure(ctx, card.status());

  // app is held until the command returns, so the GUI application lives through both drawing and
  // PDF writing.
  const auto app = reports::ensureGuiApplication();   // fonts measure the texts
  forms::QtFormMeasurer measurer;
  auto drawn = forms::drawCardForm(*session, (*form)->ulas, *card, measurer);
  if (!drawn) return reportFailure(ctx, drawn.status());
  // An empty inner value means the form has no page layout to draw.
  if (!drawn->has_value())
    return reportFailure(ctx, Status::error("Formun tanımlı sayfa ayarı yok: " + args->option("form")));
  // Drawing messages go to stderr but do not stop the PDF from being written.
  for (const std::string& message : (*drawn)->page.messages) ctx.err << textLines(message) << "\n";
  if (Status s = forms::writeFormPdf((*drawn)->page, QString::fromStdString(output)); !s) return reportFailure(ctx, s);
  ctx.out << output << ": " << (*form)->formAdi << "\n";
  return 0;
}

const Registrar printCommand{{{"form", "print"}, kPrintUsage,
                              "Tanımlı formu bir sabit kıymet kartı için .pdf dosyasına basar.", runPrint}};

}  // namespace
}  // namespace orv::cli
