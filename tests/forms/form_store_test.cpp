/*
 * Checks the form store on a real parameter database: listing and finding forms; adding,
 * activating, deleting and copying layouts; saving designs; importing definitions; renaming forms;
 * and setting a layout's picture and printer. The fixture opens the shared parameter folder of a
 * fresh data root, which already holds the two sample forms. It clears the write fault hook after
 * every test so an injected failure does not reach the next one. Tests of refused or failed
 * operations read the design or form list back afterwards to show nothing was stored. The helpers
 * formNamed, firstLayout, rows and design wrap the store calls the tests repeat.
 */
#include "forms/form_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/rows.h"
#include "data/sample_forms.h"
#include "data/schema_upgrade.h"
#include "fixtures/data_root.h"
#include "fixtures/temp_dir.h"

namespace orv::forms {
namespace {

class FormStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data root has already set up this database, so it is opened with MustExist.
    auto db = db::Database::open(root.sharedParameterFolder(), db::Database::Mode::MustExist);
    ASSERT_TRUE(db);
    params = std::move(db).value();
  }
  // The write fault hook is static on Database, so it is reset here even when a test stops before
  // clearing it itself.
  void TearDown() override { db::Database::setWriteFaultHook(nullptr); }

  // Returns the id of the form with this name, or 0 after recording a failure if there is none.
  std::int64_t formNamed(const std::string& name) {
    auto f = findFormByName(*params, name);
    EXPECT_TRUE(f && f->has_value()) << name;
    return f && f->has_value() ? (*f)->ulas : 0;
  }
  // The form must have at least one layout, since front() is taken without a check.
  std::int64_t firstLayout(std::int64_t formId) { return listLayouts(*params, formId)->front().ulas; }
  long long rows(const char* table, long long formId) {
    // Counts the rows of a table that belong to a form through its ULASFORMTOP column.
    return db::countRows(*params, db::table(table), db::Row{{"ULASFORMTOP", formId}});
  }
  FormDesign design(std::int64_t layoutId) { return loadDesign(*params, layoutId).value(); }

  test::TempDataRoot root;
  std::unique_ptr<db::Database> params;
};

// A box with source 2 whose param1 repeats its name; x lets a test vary the position.
FrmAlan box(const std::string& name, int x = 10) {
  FrmAlan b;
  b.alanAdi = name;
  b.x = x;
  b.kaynak = 2;
  b.param1 = name;
  return b;
}

TEST_F(FormStore, NewRootHoldsTheHandoverFormAndTheLabelWithTheLabelsPaperSize) {
  auto forms = listForms(*params, "A");
  ASSERT_TRUE(forms);
  // A new root's forms of kind "A" are exactly the handover form, then the label, in that order.
  ASSERT_EQ(forms->size(), 2u);
  EXPECT_EQ(forms->at(0).formAdi, db::kSampleHandoverForm);
  EXPECT_EQ(forms->at(1).formAdi, db::kSampleLabelForm);

  // The label's print design takes its paper size, 700 by 350, from the stored page-size row and
  // keeps four printable boxes, the first bound to SABITKIYMET and bold.
  auto label = loadPrintDesign(*params, forms->at(1).ulas);
  ASSERT_TRUE(label && label->has_value());
  const PrintLayout print = toPrintLayout(**label);
  EXPECT_EQ(print.paperWidth, 700);
  EXPECT_EQ(print.paperLength, 350);
  EXPECT_EQ(print.boxes.size(), 4u);
  EXPECT_EQ(print.boxes[0].param2, "SABITKIYMET");
  EXPECT_TRUE(print.boxes[0].font.bold);
}

TEST_F(FormStore, OlderParameterFolderGetsTheFormTablesAtActivation) {
  // Dropping the four form tables makes the folder look older; opening a session for a new company
  // must create all four again, empty.
  for (const char* t : {"FrmYard", "FrmAlan", "formAlt", "formtop"}) params->exec(std::string("DROP TABLE ") + t);
  // The fixture's handle is released before the session opens the same database.
  params.reset();
  root.addCompany("ACME");
  Session s = root.session("ACME");
  ASSERT_TRUE(s.parameterDb);
  for (const char* t : {"formtop", "formAlt", "FrmAlan", "FrmYard"}) EXPECT_TRUE(s.parameterDb->hasTable(t)) << t;
  auto forms = listForms(*s.parameterDb);
  ASSERT_TRUE(forms);
  EXPECT_TRUE(forms->empty());
  EXPECT_TRUE(db::ensureFormTables(*s.parameterDb));  // a second run changes nothing
}

TEST_F(FormStore, PrintTakesTheActiveLayoutElseTheFirstAndNothingWithoutLayouts) {
  const auto formId = addForm(*params, "Deneme").value();
  // A new form has no layout yet, so there is no print design.
  EXPECT_FALSE(loadPrintDesign(*params, formId)->has_value());
  const auto first = addLayout(*params, formId).value();
  const auto second = addLayout(*params, formId).value();
  // With no active layout the first one added is used, and a new layout's report name is the
  // form's name.
  EXPECT_EQ((*loadPrintDesign(*params, formId))->layout.ulas, first);
  EXPECT_EQ((*loadPrintDesign(*params, formId))->layout.reportName, "Deneme");
  ASSERT_TRUE(setLayoutActive(*params, first, true));
  ASSERT_TRUE(setLayoutActive(*params, second, true));  // switches the first off
  EXPECT_FALSE(design(first).layout.aktif);
  // Once second is active, the print design follows it.
  EXPECT_EQ((*loadPrintDesign(*params, formId))->layout.ulas, second);
}

TEST_F(FormStore, SaveDropsDeletedBoxesAndKeepsOrder) {
  const auto formId = addForm(*params, "Deneme").value();
  const auto layoutId = addLayout(*params, formId).value();
  FormDesign d = design(layoutId);
  d.boxes = {box("A"), box("B"), box("C")};
  // The deleted flag on B makes the save drop it; the rest keep their order, so C becomes the
  // second box with its font intact.
  d.boxes[1].deleted = true;
  d.boxes[2].font = {"Courier", 12, 255, true, false, true};
  d.helpers = {{"H1", "2*3", 0}};
  ASSERT_TRUE(saveDesign(*params, d));
  const FormDesign back = design(layoutId);
  ASSERT_EQ(back.boxes.size(), 2u);
  EXPECT_EQ(back.boxes[0].alanAdi, "A");
  EXPECT_EQ(back.boxes[1], d.boxes[2]);
  EXPECT_EQ(back.helpers, d.helpers);
}

TEST_F(FormStore, FailedSaveLosesNothing) {
  const auto layoutId = firstLayout(formNamed(db::kSampleHandoverForm));
  const FormDesign before = design(layoutId);
  FormDesign changed = before;
  changed.boxes.push_back(box("Yeni"));
  changed.helpers = {{"H", "1", 0}};
  // The hook fails every INSERT into FrmYard, so the helper write fails; the design read back must
  // still equal the one from before, boxes included.
  db::Database::setWriteFaultHook([](std::string_view sql) { return sql.find("FrmYard") != sql.npos && sql.find("INSERT") != sql.npos; });
  const Status s = saveDesign(*params, changed);
  // Cleared before the checks so the later database calls run normally.
  db::Database::setWriteFaultHook(nullptr);
  EXPECT_FALSE(s);
  EXPECT_FALSE(s.message().empty());
  EXPECT_EQ(design(layoutId), before);
}

TEST_F(FormStore, DeletingAFormRemovesItsLayoutsBoxesAndHelpersOnly) {
  const auto handover = formNamed(db::kSampleHandoverForm);
  const auto label = formNamed(db::kSampleLabelForm);
  FormDesign d = design(firstLayout(handover));
  d.helpers = {{"H", "1", 0}};
  // A helper and a second layout are added first, so the deletion has rows to remove in all three
  // child tables.
  ASSERT_TRUE(saveDesign(*params, d));
  ASSERT_TRUE(addLayout(*params, handover));
  // The label's box count is kept to show the other form stays untouched.
  const long long labelBoxes = rows("FrmAlan", label);
  ASSERT_TRUE(deleteForm(*params, handover));
  for (const char* t : {"formAlt", "FrmAlan", "FrmYard"}) EXPECT_EQ(rows(t, handover), 0) << t;
  EXPECT_FALSE(findFormByName(*params, db::kSampleHandoverForm)->has_value());
  EXPECT_EQ(rows("FrmAlan", label), labelBoxes);
  EXPECT_FALSE(deleteForm(*params, handover));  // already gone
}

TEST_F(FormStore, DeletingALayoutRemovesItsBoxesAndHelpers) {
  const auto label = formNamed(db::kSampleLabelForm);
  // The label's only layout is deleted, and its boxes go with it.
  ASSERT_TRUE(deleteLayout(*params, firstLayout(label)));
  EXPECT_EQ(rows("FrmAlan", label), 0);
  EXPECT_TRUE(listLayouts(*params, label)->empty());
}

TEST_F(FormStore, AppendingCopiedBoxesPast200IsRefusedAndChangesNothing) {
  const auto formId = addForm(*params, "Deneme").value();
  const auto source = addLayout(*params, formId).value();
  const auto target = addLayout(*params, formId).value();
  FormDesign s = design(source);
  // Source and target each hold 100 boxes, so one append reaches the limit of 200 exactly and a
  // second would make 300.
  s.boxes.assign(100, box("S"));
  s.helpers = {{"K", "1+1", 0}};
  ASSERT_TRUE(saveDesign(*params, s));
  FormDesign t = design(target);
  t.boxes.assign(100, box("T"));
  ASSERT_TRUE(saveDesign(*params, t));

  ASSERT_TRUE(appendCopiedLayout(*params, source, target));  // exactly 200
  EXPECT_EQ(design(target).boxes.size(), 200u);
  // Copied boxes come after the target's own, starting at index 100, and the source's helpers are
  // taken over.
  EXPECT_EQ(design(target).boxes[100].alanAdi, "S");
  EXPECT_EQ(design(target).helpers, s.helpers);

  // The second append is refused with tooManyBoxesText, and the target still has 200 boxes.
  const Status refused = appendCopiedLayout(*params, source, target);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.message(), tooManyBoxesText());
  EXPECT_NE(refused.message().find("en fazla 200 adet"), std::string::npos);
  EXPECT_EQ(design(target).boxes.size(), 200u);

  // Loading a copied layout replaces the target's boxes instead of adding to them, leaving 100.
  ASSERT_TRUE(loadCopiedLayout(*params, source, target));
  EXPECT_EQ(design(target).boxes.size(), 100u);
}

TEST_F(FormStore, ImportMakesANewFormAndRefusesATakenName) {
  const auto definition = loadDefinition(*params, formNamed(db::kSampleHandoverForm));
  ASSERT_TRUE(definition);
  // Importing under the name of an existing form is refused.
  EXPECT_FALSE(importDefinition(*params, *definition, db::kSampleHandoverForm));
  auto id = importDefinition(*params, *definition, "Zimmet 2");
  ASSERT_TRUE(id) << id.message();
  auto copy = loadDefinition(*params, *id);
  // The copy has one layout with the same boxes, but that layout gets a new id.
  ASSERT_EQ(copy->layouts.size(), 1u);
  EXPECT_EQ(copy->form.formAdi, "Zimmet 2");
  EXPECT_EQ(copy->layouts[0].boxes, definition->layouts[0].boxes);
  EXPECT_NE(copy->layouts[0].layout.ulas, definition->layouts[0].layout.ulas);
}

TEST_F(FormStore, RenamingAFormRenamesTheLayoutsStillNamedAfterIt) {
  const auto formId = addForm(*params).value();
  const auto named = addLayout(*params, formId).value();   // "Yeni Form", as "Ayar Ekle" names it
  const auto own = addLayout(*params, formId).value();
  FormAlt ownLayout = design(own).layout;
  // This layout's report name differs from the form's, so the rename must leave it alone.
  ownLayout.reportName = "Lazer Ayarı";
  ASSERT_TRUE(updateLayout(*params, ownLayout));

  // The name is trimmed before it is stored, so the form is found by the name without the
  // surrounding spaces, and the layout still named after the form follows it.
  ASSERT_TRUE(renameForm(*params, formId, "  Teslim Tutanağı  "));
  EXPECT_EQ(formNamed("Teslim Tutanağı"), formId);
  EXPECT_EQ(design(named).layout.reportName, "Teslim Tutanağı");
  EXPECT_EQ(design(own).layout.reportName, "Lazer Ayarı");
}

TEST_F(FormStore, ARenameToAnEmptyLongOrTakenNameIsRefusedAndChangesNothing) {
  const auto formId = addForm(*params).value();
  // Each refused name is paired with the exact message returned for it.
  const struct {
    std::string name;
    std::string message;
  } refused[] = {
      {"", "Form adı boş olamaz."},
      {"   ", "Form adı boş olamaz."},
      {std::string(36, 'x'), "Form adı en çok 35 karakter olabilir."},
      {"Çok uzun bir form adı: ğüşıöç ĞÜŞİÖÇ", "Form adı en çok 35 karakter olabilir."},
      {db::kSampleLabelForm, std::string("\"") + db::kSampleLabelForm + "\" isimli bir form zaten var."},
  };
  for (const auto& c : refused) {
    const Status s = renameForm(*params, formId, c.name);
    EXPECT_FALSE(s) << c.name;
    EXPECT_EQ(s.message(), c.message) << c.name;
  }
  // After every refusal the form keeps its default name kNewFormName.
  EXPECT_EQ(formNamed(kNewFormName), formId);
  EXPECT_TRUE(renameForm(*params, formId, std::string(35, 'x')));  // 35 characters fit
  // This name is 34 characters but 66 bytes in UTF-8, and it is accepted.
  EXPECT_TRUE(renameForm(*params, formId, "İĞÜŞÖÇığüşöç İĞÜŞÖÇığüşöç İĞÜŞÖÇığ"));  // counted in characters
  // An id with no form is refused.
  EXPECT_FALSE(renameForm(*params, 999999, "Yok"));
}

TEST_F(FormStore, ThePictureKeepsOnlyTheFileNameAndIsCopiedIntoTheFormFolder) {
  test::TempDir files;
  const std::string formPath = files.sub("Formlar");
  const std::string elsewhere = files.sub("Belgeler");
  std::ofstream(elsewhere + "/zimmet.png") << "resim";
  std::ofstream(formPath + "/etiket.bmp") << "resim";
  const auto layoutId = firstLayout(formNamed(db::kSampleHandoverForm));

  // A picture already in the form folder is recorded by its file name only.
  ASSERT_TRUE(setLayoutPicture(*params, layoutId, formPath + "/etiket.bmp", formPath));
  EXPECT_EQ(design(layoutId).layout.bitmapFile, "etiket.bmp");

  // A picture from elsewhere is copied into the form folder, and again only its name is stored.
  ASSERT_TRUE(setLayoutPicture(*params, layoutId, elsewhere + "/zimmet.png", formPath));
  EXPECT_EQ(design(layoutId).layout.bitmapFile, "zimmet.png");
  EXPECT_TRUE(std::filesystem::exists(formPath + "/zimmet.png"));

  // Another file of that name in the form folder is not overwritten.
  std::ofstream(elsewhere + "/etiket.bmp") << "başka";
  // The name etiket.bmp is already taken in the form folder, so the copy is refused and the stored
  // name stays.
  const Status taken = setLayoutPicture(*params, layoutId, elsewhere + "/etiket.bmp", formPath);
  EXPECT_FALSE(taken);
  EXPECT_NE(taken.message().find("aynı isimli başka bir dosya"), std::string::npos) << taken.message();
  EXPECT_EQ(design(layoutId).layout.bitmapFile, "zimmet.png");

  // Without the form folder only the name is kept, whichever separator the path has.
  ASSERT_TRUE(setLayoutPicture(*params, layoutId, "C:\\FORMLAR\\ZIMMET.BMP", ""));
  // The backslash path still gives just the file name.
  EXPECT_EQ(design(layoutId).layout.bitmapFile, "ZIMMET.BMP");
  // An 81-character file name and a path ending in a separator are both refused, leaving the
  // stored name unchanged.
  EXPECT_FALSE(setLayoutPicture(*params, layoutId, "/tmp/" + std::string(81, 'r'), ""));
  EXPECT_FALSE(setLayoutPicture(*params, layoutId, "/tmp/", ""));
  EXPECT_EQ(design(layoutId).layout.bitmapFile, "ZIMMET.BMP");
}

TEST_F(FormStore, ThePrinterIsStoredOrClearedAndATooLongNameRefused) {
  const auto layoutId = firstLayout(formNamed(db::kSampleHandoverForm));
  ASSERT_TRUE(setLayoutPrinter(*params, layoutId, "Muhasebe Lazer"));
  EXPECT_EQ(design(layoutId).layout.printerName, "Muhasebe Lazer");
  // 51 characters is one over the limit, so the old printer name stays.
  const Status s = setLayoutPrinter(*params, layoutId, std::string(51, 'p'));
  EXPECT_EQ(s.message(), "Yazıcı adı en çok 50 karakter olabilir.");
  EXPECT_EQ(design(layoutId).layout.printerName, "Muhasebe Lazer");
  // An empty name clears the stored printer.
  ASSERT_TRUE(setLayoutPrinter(*params, layoutId, ""));
  EXPECT_EQ(design(layoutId).layout.printerName, "");
  // An id with no layout is refused.
  EXPECT_FALSE(setLayoutPrinter(*params, 999999, "X"));
}

TEST_F(FormStore, AnImportFailingHalfwayStoresNothing) {
  auto definition = loadDefinition(*params, formNamed(db::kSampleHandoverForm)).value();
  const auto formsBefore = listForms(*params)->size();
  FormDesign second = definition.layouts[0];
  second.layout.printerName = std::string(60, 'p');   // wider than the column: fails on writing
  definition.layouts.push_back(second);
  // The second layout fails to write, so nothing of the import may remain, not even the form
  // itself.
  EXPECT_FALSE(importDefinition(*params, definition, "Yarım"));

  definition.layouts.back() = definition.layouts[0];
  // A left start of 2500 lies outside the range from -2000 to 2000 and is refused with that
  // message.
  definition.layouts.back().layout.left = 2500;
  EXPECT_EQ(importDefinition(*params, definition, "Yarım").message(),
            "Sayfa başlangıç değerleri -2000 ile 2000 arasında olmalıdır.");
  definition.layouts.back() = definition.layouts[0];
  // 21 helpers is one over the limit.
  definition.layouts.back().helpers.assign(21, {"H", "1", 0});
  EXPECT_FALSE(importDefinition(*params, definition, "Yarım"));
  // After the three failures the form count is unchanged and no form named Yarım exists.
  EXPECT_EQ(listForms(*params)->size(), formsBefore);
  EXPECT_FALSE(findFormByName(*params, "Yarım")->has_value());
}

}  // namespace
}  // namespace orv::forms
