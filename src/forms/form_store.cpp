// The form tables read into the form model and written back, each change in one transaction.
#include "forms/form_store.h"

#include <cstdio>
#include <filesystem>

#include "common/turkish.h"
#include "data/rows.h"

namespace orv::forms {
namespace {

using db::Row;

// Each table is looked up by its name; the helpers below use these instead of repeating the names.
const db::TableDef& formTopTable() { return db::table("formtop"); }
const db::TableDef& formAltTable() { return db::table("formAlt"); }
const db::TableDef& boxTable() { return db::table("FrmAlan"); }
const db::TableDef& helperTable() { return db::table("FrmYard"); }

// Runs a piece of work, turning a database error into a failure with its message.
template <typename Work>
auto guarded(Work work) -> decltype(work()) {
  try {
    return work();
  } catch (const db::DbError& e) {
    return Status::error(std::string("Form tabloları okunamadı ya da yazılamadı: ") + e.what());
  }
}

template <typename T>
T valueOrThrow(Result<T> r) {
  if (!r) throw db::DbError(r.message());
  return std::move(r).value();
}

FormTop formFromRow(const Row& row) {
  return {row.getInt("ULAS"), row.getText("FORMADI"), row.getText("CINS")};
}

FormAlt layoutFromRow(const Row& row) {
  FormAlt l;
  l.ulas = row.getInt("ULAS");
  l.ulasFormTop = row.getInt("ULASFORMTOP");
  l.left = static_cast<int>(row.getInt("LEFT"));
  l.top = static_cast<int>(row.getInt("TOP"));
  l.portrait = row.getBool("BaskiSekli");
  l.bitmapFile = row.getText("BITMAPFILE");
  l.reportName = row.getText("REPORTNAME");
  // A blank DEFAULTFONT gives the LayoutDefaults defaults.
  l.defaults = parseLayoutDefaults(row.getText("DEFAULTFONT"));
  l.aktif = row.getBool("Aktif");
  l.printerName = row.getText("Printer_name");
  return l;
}

// ULAS is left out, so the same row serves an insert (the table gives a new id) and an update
// keyed by ULAS. BaskiSekli stores 1 for portrait.
Row layoutRow(const FormAlt& l) {
  return Row{{"ULASFORMTOP", static_cast<long long>(l.ulasFormTop)},
             {"LEFT", static_cast<long long>(l.left)},
             {"TOP", static_cast<long long>(l.top)},
             {"BaskiSekli", l.portrait ? 1LL : 0LL},
             {"BITMAPFILE", l.bitmapFile},
             {"REPORTNAME", l.reportName},
             {"DEFAULTFONT", formatLayoutDefaults(l.defaults)},
             {"Aktif", l.aktif ? 1LL : 0LL},
             {"Printer_name", l.printerName}};
}

FrmAlan boxFromRow(const Row& row) {
  FrmAlan b;
  b.x = static_cast<int>(row.getInt("X"));
  b.y = static_cast<int>(row.getInt("Y"));
  b.width = static_cast<int>(row.getInt("WIDTH"));
  b.height = static_cast<int>(row.getInt("HEIGHT"));
  b.caption = row.getText("CAPTION");
  b.alanAdi = row.getText("ALANADI");
  b.kaynak = static_cast<int>(row.getInt("KAYNAK"));
  b.param1 = row.getText("PARAM1");
  b.param2 = row.getText("PARAM2");
  b.yonu = static_cast<int>(row.getInt("YONU"));
  b.alignment = static_cast<int>(row.getInt("ALIGNMENT"));
  b.background = static_cast<std::uint32_t>(row.getInt("BACKGROUND"));
  b.cerceve = row.getText("CERCEVE");
  b.yuvarla = static_cast<int>(row.getInt("YUVARLA"));
  b.maske = row.getText("MASKE");
  b.font = parseBoxFont(row.getText("FONT"));
  return b;
}

// The ids are parameters, not taken from the design, so copies and imports can store boxes under
// new ids. CERCEVE and MASKE are cut, and the selected and deleted marks are not stored.
Row boxRow(const FrmAlan& b, std::int64_t formId, std::int64_t layoutId) {
  return Row{{"X", static_cast<long long>(b.x)},
             {"Y", static_cast<long long>(b.y)},
             {"WIDTH", static_cast<long long>(b.width)},
             {"HEIGHT", static_cast<long long>(b.height)},
             {"ULASFORMALT", static_cast<long long>(layoutId)},
             {"ULASFORMTOP", static_cast<long long>(formId)},
             {"CAPTION", b.caption},
             {"ALANADI", b.alanAdi},
             {"BACKGROUND", static_cast<long long>(b.background)},
             {"CERCEVE", leftChars(b.cerceve, kFrameWidth)},
             {"YUVARLA", static_cast<long long>(b.yuvarla)},
             {"MASKE", leftChars(b.maske, kMaskWidth)},
             {"ALIGNMENT", static_cast<long long>(b.alignment)},
             {"YONU", static_cast<long long>(b.yonu)},
             {"FONT", formatBoxFont(b.font)},
             {"KAYNAK", static_cast<long long>(b.kaynak)},
             {"PARAM1", b.param1},
             {"PARAM2", b.param2}};
}

// The column name is passed in because the box table names it ULASFORMALT and the helper table
// ULASFORMAlt.
Row layoutKey(const char* layoutField, std::int64_t formId, std::int64_t layoutId) {
  return Row{{"ULASFORMTOP", static_cast<long long>(formId)}, {layoutField, static_cast<long long>(layoutId)}};
}

std::vector<FrmAlan> readBoxes(db::Database& p, std::int64_t formId, std::int64_t layoutId) {
  std::vector<FrmAlan> boxes;
  for (const Row& row : db::selectWhere(p, boxTable(), layoutKey("ULASFORMALT", formId, layoutId)))
    boxes.push_back(boxFromRow(row));
  return boxes;
}

std::vector<FrmYard> readHelpers(db::Database& p, std::int64_t formId, std::int64_t layoutId) {
  std::vector<FrmYard> helpers;
  for (const Row& row : db::selectWhere(p, helperTable(), layoutKey("ULASFORMAlt", formId, layoutId)))
    helpers.push_back({row.getText("ADI"), row.getText("FORMUL"), static_cast<int>(row.getInt("CALC_PLACE"))});
  return helpers;
}

std::optional<FormAlt> readLayout(db::Database& p, std::int64_t layoutId) {
  auto row = db::locate(p, formAltTable(), Row{{"ULAS", static_cast<long long>(layoutId)}});
  if (!row) return std::nullopt;
  return layoutFromRow(*row);
}

FormDesign readDesign(db::Database& p, const FormAlt& layout) {
  return {layout, readBoxes(p, layout.ulasFormTop, layout.ulas), readHelpers(p, layout.ulasFormTop, layout.ulas)};
}

// Only the layout's boxes and helpers go; the formAlt row stays. The save paths call this before
// re-inserting, so a save replaces the contents rather than adding to them.
void deleteContents(db::Database& p, std::int64_t formId, std::int64_t layoutId) {
  valueOrThrow(db::deleteRows(p, boxTable(), layoutKey("ULASFORMALT", formId, layoutId)));
  valueOrThrow(db::deleteRows(p, helperTable(), layoutKey("ULASFORMAlt", formId, layoutId)));
}

void insertBoxes(db::Database& p, const std::vector<FrmAlan>& boxes, std::int64_t formId, std::int64_t layoutId) {
  for (const FrmAlan& box : boxes) {
    // This is where the designer's deletion mark takes effect: a deleted box is simply not written
    // back.
    if (!box.deleted) valueOrThrow(db::insertRow(p, boxTable(), boxRow(box, formId, layoutId)));
  }
}

void insertHelpers(db::Database& p, const std::vector<FrmYard>& helpers, std::int64_t formId, std::int64_t layoutId) {
  for (const FrmYard& h : helpers) {
    valueOrThrow(db::insertRow(p, helperTable(),
                               Row{{"ULASFORMAlt", static_cast<long long>(layoutId)},
                                   {"ULASFORMTOP", static_cast<long long>(formId)},
                                   {"ADI", leftChars(h.adi, kHelperNameWidth)},
                                   {"FORMUL", leftChars(h.formul, kHelperFormulaWidth)}}));
  }
}

size_t liveBoxCount(const std::vector<FrmAlan>& boxes) {
  size_t n = 0;
  for (const FrmAlan& b : boxes) n += b.deleted ? 0 : 1;
  return n;
}

Status missingLayout() { return Status::error("Form ayarı bulunamadı."); }
Status missingForm() { return Status::error("Form bulunamadı."); }

// The bounds are inclusive: -2000 and 2000 pass, 2001 fails.
Status checkStart(const FormAlt& layout) {
  const auto outside = [](int v) { return v < -kPositionLimit || v > kPositionLimit; };
  if (outside(layout.left) || outside(layout.top))
    return Status::error("Sayfa başlangıç değerleri -2000 ile 2000 arasında olmalıdır.");
  return Status::ok();
}

// At most 200 live boxes and 20 helpers on a layout.
Status checkContents(const FormDesign& design) {
  // Deleted boxes are not counted. For example, 205 boxes with 6 marked deleted count as 199 and
  // pass.
  if (liveBoxCount(design.boxes) > static_cast<size_t>(kMaxBoxes)) return Status::error(tooManyBoxesText());
  if (design.helpers.size() > static_cast<size_t>(kMaxHelpers))
    return Status::error("Bir formda en fazla 20 tane formül tanımlanabilir...");
  return Status::ok();
}

Status checkFormName(const std::string& name) {
  if (trim(name).empty()) return Status::error("Form adı boş olamaz.");
  if (charLength(name) > static_cast<size_t>(kFormNameWidth))
    return Status::error("Form adı en çok 35 karakter olabilir.");
  return Status::ok();
}

// One field of a layout row.
Status setLayoutField(db::Database& p, std::int64_t layoutId, const char* field, const std::string& value) {
  return guarded([&]() -> Status {
    const int n = valueOrThrow(
        db::updateRows(p, formAltTable(), Row{{"ULAS", static_cast<long long>(layoutId)}}, Row{{field, value}}));
    return n == 1 ? Status::ok() : missingLayout();
  });
}

// The file name of a path whose folders are separated by "/" or by a backslash (a Windows path
// read on any system).
std::string fileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Copies the chosen file into the folder unless it is already there.
Status copyIntoFolder(const std::string& chosen, const std::string& folder, const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target = fs::path(folder) / name;
  // Choosing the file that already sits in the folder passes without copying; when the target does
  // not exist, equivalent is false and the checks go on.
  if (fs::equivalent(chosen, target, ec)) return Status::ok();
  if (!fs::is_regular_file(chosen, ec)) return Status::error("Resim dosyası bulunamadı: " + chosen);
  // A different file of the same name in the folder is refused rather than overwritten.
  if (fs::exists(target, ec))
    return Status::error("\"Form Path\" klasöründe aynı isimli başka bir dosya var: " + target.string() +
                         "\rLütfen dosyayı o klasörden seçiniz ya da adını değiştiriniz.");
  // A failure to create the folder is not reported here; copy_file then fails and gives the
  // message below.
  fs::create_directories(folder, ec);
  if (!fs::copy_file(chosen, target, ec))
    return Status::error("Resim dosyası \"Form Path\" klasörüne kopyalanamadı: " + target.string());
  return Status::ok();
}

// Loads source and target layouts and hands them to `change`, which edits the target design;
// the result is saved in the same transaction.
template <typename Change>
Status changeFromCopy(db::Database& p, std::int64_t sourceId, std::int64_t targetId, Change change) {
  return guarded([&]() -> Status {
    db::Transaction tx(p);
    // Both layouts are read inside the transaction, so the saved result rests on what was read
    // there.
    auto source = readLayout(p, sourceId);
    auto target = readLayout(p, targetId);
    if (!source || !target) return missingLayout();
    const FormDesign from = readDesign(p, *source);
    FormDesign to = readDesign(p, *target);
    // A refusing change returns before any row is deleted, so both layouts stay as they were.
    if (Status s = change(from, to); !s) return s;
    deleteContents(p, to.layout.ulasFormTop, to.layout.ulas);
    insertBoxes(p, to.boxes, to.layout.ulasFormTop, to.layout.ulas);
    insertHelpers(p, to.helpers, to.layout.ulasFormTop, to.layout.ulas);
    tx.commit();
    return Status::ok();
  });
}

}  // namespace

std::string tooManyBoxesText() {
  char text[512];
  // Fills the message with kMaxBoxes. snprintf cuts anything beyond the 512-byte buffer.
  std::snprintf(text, sizeof text, kTooManyBoxesText, kMaxBoxes);
  return text;
}

Result<std::vector<FormTop>> listForms(db::Database& p, const std::string& kind) {
  return guarded([&]() -> Result<std::vector<FormTop>> {
    std::vector<FormTop> forms;
    for (const Row& row : db::selectWhere(p, formTopTable(), {})) {
      FormTop f = formFromRow(row);
      // An empty kind lists every form; otherwise CINS must match exactly.
      if (kind.empty() || f.cins == kind) forms.push_back(std::move(f));
    }
    return forms;
  });
}

Result<std::optional<FormTop>> findFormByName(db::Database& p, const std::string& name) {
  auto forms = listForms(p);
  if (!forms) return forms.status();
  for (const FormTop& f : forms.value()) {
    // Names are compared exactly, with no trimming or case folding, and the first match is
    // returned.
    if (f.formAdi == name) return std::optional<FormTop>(f);
  }
  return std::optional<FormTop>();
}

Result<std::vector<FormAlt>> listLayouts(db::Database& p, std::int64_t formId) {
  return guarded([&]() -> Result<std::vector<FormAlt>> {
    std::vector<FormAlt> layouts;
    for (const Row& row : db::selectWhere(p, formAltTable(), Row{{"ULASFORMTOP", static_cast<long long>(formId)}}))
      layouts.push_back(layoutFromRow(row));
    return layouts;
  });
}

Result<FormDesign> loadDesign(db::Database& p, std::int64_t layoutId) {
  return guarded([&]() -> Result<FormDesign> {
    auto layout = readLayout(p, layoutId);
    if (!layout) return missingLayout();
    return readDesign(p, *layout);
  });
}

Result<std::optional<FormDesign>> loadPrintDesign(db::Database& p, std::int64_t formId) {
  auto layouts = listLayouts(p, formId);
  if (!layouts) return layouts.status();
  if (layouts->empty()) return std::optional<FormDesign>();
  // The first layout marked Aktif is printed, else the first one listed. For example, layouts A
  // (inactive) and B (active) print B, and two inactive layouts print the first.
  const FormAlt* chosen = &layouts->front();
  for (const FormAlt& l : layouts.value()) {
    if (l.aktif) {
      chosen = &l;
      break;
    }
  }
  auto design = loadDesign(p, chosen->ulas);
  if (!design) return design.status();
  return std::optional<FormDesign>(std::move(design).value());
}

Result<std::int64_t> addForm(db::Database& p, const std::string& name, const std::string& kind) {
  return guarded([&]() -> Result<std::int64_t> {
    // Name and kind are stored as given; the result is the new ULAS from insertRow.
    return valueOrThrow(db::insertRow(p, formTopTable(), Row{{"FORMADI", name}, {"CINS", kind}}));
  });
}

Result<std::int64_t> addLayout(db::Database& p, std::int64_t formId) {
  return guarded([&]() -> Result<std::int64_t> {
    auto form = db::locate(p, formTopTable(), Row{{"ULAS", static_cast<long long>(formId)}});
    if (!form) return Status::error("Form bulunamadı.");
    FormAlt layout;
    layout.ulasFormTop = formId;
    // A new layout has FormAlt's defaults, with REPORTNAME taken from the form name and cut to 50
    // characters.
    layout.reportName = leftChars(form->getText("FORMADI"), kReportNameWidth);
    return valueOrThrow(db::insertRow(p, formAltTable(), layoutRow(layout)));
  });
}

Status updateForm(db::Database& p, const FormTop& form) {
  return guarded([&]() -> Status {
    const int n = valueOrThrow(db::updateRows(p, formTopTable(), Row{{"ULAS", static_cast<long long>(form.ulas)}},
                                              Row{{"FORMADI", form.formAdi}, {"CINS", form.cins}}));
    // FORMADI and CINS are written as given; no row with that ULAS means the form is missing.
    return n == 1 ? Status::ok() : Status::error("Form bulunamadı.");
  });
}

Status renameForm(db::Database& p, std::int64_t formId, const std::string& typed) {
  const std::string name = trim(typed);
  if (Status s = checkFormName(name); !s) return s;
  return guarded([&]() -> Status {
    db::Transaction tx(p);
    const long long id = formId;
    auto form = db::locate(p, formTopTable(), Row{{"ULAS", id}});
    if (!form) return missingForm();
    const std::string old = form->getText("FORMADI");
    // Renaming to the current name writes nothing.
    if (old == name) return Status::ok();
    for (const Row& other : db::selectWhere(p, formTopTable(), {})) {
      // The form's own row is skipped, so only another form holding the name refuses the rename.
      if (other.getText("FORMADI") == name && other.getInt("ULAS") != formId)
        return Status::error("\"" + name + "\" isimli bir form zaten var.");
    }
    valueOrThrow(db::updateRows(p, formTopTable(), Row{{"ULAS", id}}, Row{{"FORMADI", name}}));
    for (const Row& layout : db::selectWhere(p, formAltTable(), Row{{"ULASFORMTOP", id}})) {
      // Only layouts whose REPORTNAME still equals the old name cut to 50 characters follow the
      // rename; a layout with a report name of its own keeps it.
      if (layout.getText("REPORTNAME") != leftChars(old, kReportNameWidth)) continue;
      valueOrThrow(db::updateRows(p, formAltTable(), Row{{"ULAS", layout.getInt("ULAS")}},
                                  Row{{"REPORTNAME", leftChars(name, kReportNameWidth)}}));
    }
    tx.commit();
    return Status::ok();
  });
}

Status setLayoutPicture(db::Database& p, std::int64_t layoutId, const std::string& chosenFile,
                        const std::string& formPath) {
  const std::string name = fileNameOf(chosenFile);
  if (trim(name).empty()) return Status::error("Resim dosyası seçilmedi.");
  if (charLength(name) > static_cast<size_t>(kBitmapFileWidth))
    return Status::error("Resim dosyasının adı en çok 80 karakter olabilir.");
  auto layout = guarded([&]() -> Result<std::optional<FormAlt>> { return readLayout(p, layoutId); });
  if (!layout) return layout.status();
  if (!layout->has_value()) return missingLayout();
  // A bare file name is taken to be in the folder already. A chosen path is copied into "Form
  // Path" first, and only then is the name written; when formPath is empty nothing is copied.
  if (!formPath.empty() && name != chosenFile) {
    if (Status s = copyIntoFolder(chosenFile, formPath, name); !s) return s;
  }
  return setLayoutField(p, layoutId, "BITMAPFILE", name);
}

Status setLayoutPrinter(db::Database& p, std::int64_t layoutId, const std::string& printerName) {
  if (charLength(printerName) > static_cast<size_t>(kPrinterNameWidth))
    return Status::error("Yazıcı adı en çok 50 karakter olabilir.");
  // An empty name is allowed and means the current printer.
  return setLayoutField(p, layoutId, "Printer_name", printerName);
}

Status updateLayout(db::Database& p, const FormAlt& layout) {
  if (Status s = checkStart(layout); !s) return s;
  return guarded([&]() -> Status {
    // layoutRow writes every stored field, including ULASFORMTOP and Aktif, so the caller's
    // FormAlt must be complete.
    const int n = valueOrThrow(
        db::updateRows(p, formAltTable(), Row{{"ULAS", static_cast<long long>(layout.ulas)}}, layoutRow(layout)));
    return n == 1 ? Status::ok() : missingLayout();
  });
}

Status setLayoutActive(db::Database& p, std::int64_t layoutId, bool active) {
  return guarded([&]() -> Status {
    db::Transaction tx(p);
    auto layout = readLayout(p, layoutId);
    if (!layout) return missingLayout();
    // Activating first clears Aktif on every layout of the same form, so at most one stays active.
    // Deactivating touches only this layout.
    if (active) {
      valueOrThrow(db::updateRows(p, formAltTable(), Row{{"ULASFORMTOP", static_cast<long long>(layout->ulasFormTop)}},
                                  Row{{"Aktif", 0LL}}));
    }
    valueOrThrow(db::updateRows(p, formAltTable(), Row{{"ULAS", static_cast<long long>(layoutId)}},
                                Row{{"Aktif", active ? 1LL : 0LL}}));
    tx.commit();
    return Status::ok();
  });
}

Status saveDesign(db::Database& p, const FormDesign& design) {
  // The limits are checked before the transaction, so an oversized design writes nothing.
  if (Status s = checkContents(design); !s) return s;
  return guarded([&]() -> Status {
    db::Transaction tx(p);
    if (!readLayout(p, design.layout.ulas)) return missingLayout();
    // The ids come from the design passed in, and the formAlt row itself is not rewritten; its
    // fields go through updateLayout.
    deleteContents(p, design.layout.ulasFormTop, design.layout.ulas);
    insertBoxes(p, design.boxes, design.layout.ulasFormTop, design.layout.ulas);
    insertHelpers(p, design.helpers, design.layout.ulasFormTop, design.layout.ulas);
    tx.commit();
    return Status::ok();
  });
}

Status deleteLayout(db::Database& p, std::int64_t layoutId) {
  return guarded([&]() -> Status {
    db::Transaction tx(p);
    auto layout = readLayout(p, layoutId);
    if (!layout) return missingLayout();
    // Contents go first, then the layout row, all in one transaction.
    deleteContents(p, layout->ulasFormTop, layoutId);
    valueOrThrow(db::deleteRows(p, formAltTable(), Row{{"ULAS", static_cast<long long>(layoutId)}}));
    tx.commit();
    return Status::ok();
  });
}

Status deleteForm(db::Database& p, std::int64_t formId) {
  return guarded([&]() -> Status {
    db::Transaction tx(p);
    const long long id = formId;
    // Children are deleted by form id before the form row. When no form row is deleted, the method
    // returns before commit.
    valueOrThrow(db::deleteRows(p, boxTable(), Row{{"ULASFORMTOP", id}}));
    valueOrThrow(db::deleteRows(p, helperTable(), Row{{"ULASFORMTOP", id}}));
    valueOrThrow(db::deleteRows(p, formAltTable(), Row{{"ULASFORMTOP", id}}));
    if (valueOrThrow(db::deleteRows(p, formTopTable(), Row{{"ULAS", id}})) != 1)
      return Status::error("Form bulunamadı.");
    tx.commit();
    return Status::ok();
  });
}

Status loadCopiedLayout(db::Database& p, std::int64_t sourceLayoutId, std::int64_t targetLayoutId) {
  return changeFromCopy(p, sourceLayoutId, targetLayoutId, [](const FormDesign& from, FormDesign& to) {
    // The target's boxes and helpers are replaced by copies of the source's.
    to.boxes = from.boxes;
    to.helpers = from.helpers;
    return Status::ok();
  });
}

Status appendCopiedLayout(db::Database& p, std::int64_t sourceLayoutId, std::int64_t targetLayoutId) {
  return changeFromCopy(p, sourceLayoutId, targetLayoutId, [](const FormDesign& from, FormDesign& to) {
    // Stored boxes of both layouts are counted. For example 150 + 60 = 210 is refused.
    if (to.boxes.size() + from.boxes.size() > static_cast<size_t>(kMaxBoxes))
      return Status::error(tooManyBoxesText());
    to.boxes.insert(to.boxes.end(), from.boxes.begin(), from.boxes.end());
    // Helpers are replaced by the source's, not merged.
    to.helpers = from.helpers;
    return Status::ok();
  });
}

Result<FormDefinition> loadDefinition(db::Database& p, std::int64_t formId) {
  return guarded([&]() -> Result<FormDefinition> {
    auto row = db::locate(p, formTopTable(), Row{{"ULAS", static_cast<long long>(formId)}});
    if (!row) return Status::error("Form bulunamadı.");
    FormDefinition def{formFromRow(*row), {}};
    // Each layout is loaded with its boxes and helpers, in the order selectWhere returns them.
    for (const Row& l : db::selectWhere(p, formAltTable(), Row{{"ULASFORMTOP", static_cast<long long>(formId)}}))
      def.layouts.push_back(readDesign(p, layoutFromRow(l)));
    return def;
  });
}

Result<std::int64_t> importDefinition(db::Database& p, const FormDefinition& definition, const std::string& name) {
  // Every layout is checked before anything is written, so a bad layout leaves the tables
  // unchanged.
  if (Status s = checkFormName(name); !s) return s;
  for (const FormDesign& d : definition.layouts) {
    if (Status s = checkStart(d.layout); !s) return s;
    if (Status s = checkContents(d); !s) return s;
  }
  // The name comes from the caller, not from definition.form.formAdi; only CINS is taken from the
  // file.
  auto existing = findFormByName(p, name);
  if (!existing) return existing.status();
  if (existing->has_value()) return Status::error("\"" + name + "\" isimli bir form zaten var. Hiçbir şey değişmedi.");
  return guarded([&]() -> Result<std::int64_t> {
    db::Transaction tx(p);
    const std::int64_t formId =
        valueOrThrow(db::insertRow(p, formTopTable(), Row{{"FORMADI", name}, {"CINS", definition.form.cins}}));
    for (const FormDesign& d : definition.layouts) {
      FormAlt layout = d.layout;
      // New ids replace those in the definition: the form id here, and the layout id from
      // insertRow below.
      layout.ulasFormTop = formId;
      const std::int64_t layoutId = valueOrThrow(db::insertRow(p, formAltTable(), layoutRow(layout)));
      insertBoxes(p, d.boxes, formId, layoutId);
      insertHelpers(p, d.helpers, formId, layoutId);
    }
    tx.commit();
    return formId;
  });
}

}  // namespace orv::forms
