// The form tables of a parameter folder (`formtop`, `formAlt`, `FrmAlan`, `FrmYard`): listing,
// loading, and every change as one transaction, so a failure leaves the tables as they were.
// Failures come back as a Status with the Turkish message (database errors included).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "data/database.h"
#include "forms/form_model.h"

namespace orv::forms {

inline constexpr const char* kNewFormName = "Yeni Form";
// The warning when more than 200 boxes would be stored on one layout (%d = 200).
inline constexpr const char* kTooManyBoxesText =
    "Bir form üzerine en fazla %d adet alan tanımlaabilir.\rYeni bir alan için lütfen daha önceden "
    "silmiş olduğunuz alanları kullanınız...";
std::string tooManyBoxesText();  // with 200 filled in

// Forms in table order; `kind` non-empty keeps the forms of that kind ("A": the card's forms).
Result<std::vector<FormTop>> listForms(db::Database& parameters, const std::string& kind = {});
// The first form of that name (names compared exactly), or nothing.
Result<std::optional<FormTop>> findFormByName(db::Database& parameters, const std::string& name);
// The layouts of a form in table order.
Result<std::vector<FormAlt>> listLayouts(db::Database& parameters, std::int64_t formId);

// One layout with its boxes and helpers in table order (the designer's load: every row).
Result<FormDesign> loadDesign(db::Database& parameters, std::int64_t layoutId);
// The layout a print uses: the form's first active layout, else its first; nothing when the
// form has no layout.
Result<std::optional<FormDesign>> loadPrintDesign(db::Database& parameters, std::int64_t formId);

// A new form ("Yeni Form" unless named) and a new layout of a form named after the form.
Result<std::int64_t> addForm(db::Database& parameters, const std::string& name = kNewFormName,
                             const std::string& kind = "A");
Result<std::int64_t> addLayout(db::Database& parameters, std::int64_t formId);
Status updateForm(db::Database& parameters, const FormTop& form);
// The name typed into the form list's grid, blanks around it dropped: an empty name, one of more
// than 35 characters or one another form has is refused. The form's layouts still named after
// the old name (as "Ayar Ekle" names them) take the new name; others keep theirs.
Status renameForm(db::Database& parameters, std::int64_t formId, const std::string& name);
// "Form Dosyası Seç": the chosen picture's file name without its folder into `BITMAPFILE`. A file
// chosen outside `formPath` (the "Form Path" folder, where printing looks for it) is copied
// there first; a different file of the same name there is not overwritten.
Status setLayoutPicture(db::Database& parameters, std::int64_t layoutId, const std::string& chosenFile,
                        const std::string& formPath);
// "Yazıcı Tanımlaması Yap": the printer of the layout's prints; empty for the current printer.
Status setLayoutPrinter(db::Database& parameters, std::int64_t layoutId, const std::string& printerName);
// Writes `BaskiSekli`, `TOP`, `LEFT`, `DEFAULTFONT`, the names, picture and printer of a layout.
Status updateLayout(db::Database& parameters, const FormAlt& layout);
// Switches `Aktif`; switching it on first switches off the form's other layouts.
Status setLayoutActive(db::Database& parameters, std::int64_t layoutId, bool active);

// The boxes and helpers of the layout replaced by the design's (deleted boxes dropped, at most
// 200 boxes and 20 helpers), in one transaction.
Status saveDesign(db::Database& parameters, const FormDesign& design);
// A layout with its boxes and helpers; a form with all its layouts.
Status deleteLayout(db::Database& parameters, std::int64_t layoutId);
Status deleteForm(db::Database& parameters, std::int64_t formId);

// Copying between layouts of the form list: "Kopyalanan Ayarları Yükle" makes the target's boxes
// and helpers a copy of the source's; "Kopyalanan Ayarlara Ekle" appends the source's boxes to
// the target's (refused with the 200 warning when they would pass 200) and replaces its helpers.
Status loadCopiedLayout(db::Database& parameters, std::int64_t sourceLayoutId, std::int64_t targetLayoutId);
Status appendCopiedLayout(db::Database& parameters, std::int64_t sourceLayoutId, std::int64_t targetLayoutId);

// A whole form with its layouts, boxes and helpers, and its import as a new form under the given
// name (one transaction; the name must not be taken).
Result<FormDefinition> loadDefinition(db::Database& parameters, std::int64_t formId);
Result<std::int64_t> importDefinition(db::Database& parameters, const FormDefinition& definition,
                                      const std::string& name);

}  // namespace orv::forms
