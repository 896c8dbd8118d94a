#include "forms/form_store.h"

#include <gtest/gtest.h>

#include "data/rows.h"
#include "data/sample_forms.h"
#include "data/schema_upgrade.h"
#include "fixtures/data_root.h"

namespace orv::forms {
namespace {

class FormStore : public ::testing::Test {
 protected:
  void SetUp() override {
    auto db = db::Database::open(root.sharedParameterFolder(), db::Database::Mode::MustExist);
    ASSERT_TRUE(db);
    params = std::move(db).value();
  }
  void TearDown() override { db::Database::setWriteFaultHook(nullptr); }

  std::int64_t formNamed(const std::string& name) {
    auto f = findFormByName(*params, name);
    EXPECT_TRUE(f && f->has_value()) << name;
    return f && f->has_value() ? (*f)->ulas : 0;
  }
  std::int64_t firstLayout(std::int64_t formId) { return listLayouts(*params, formId)->front().ulas; }
  long long rows(const char* table, long long formId) {
    return db::countRows(*params, db::table(table), db::Row{{"ULASFORMTOP", formId}});
  }
  FormDesign design(std::int64_t layoutId) { return loadDesign(*params, layoutId).value(); }

  test::TempDataRoot root;
  std::unique_ptr<db::Database> params;
};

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
  ASSERT_EQ(forms->size(), 2u);
  EXPECT_EQ(forms->at(0).formAdi, db::kSampleHandoverForm);
  EXPECT_EQ(forms->at(1).formAdi, db::kSampleLabelForm);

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
  for (const char* t : {"FrmYard", "FrmAlan", "formAlt", "formtop"}) params->exec(std::string("DROP TABLE ") + t);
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
  EXPECT_FALSE(loadPrintDesign(*params, formId)->has_value());
  const auto first = addLayout(*params, formId).value();
  const auto second = addLayout(*params, formId).value();
  EXPECT_EQ((*loadPrintDesign(*params, formId))->layout.ulas, first);
  EXPECT_EQ((*loadPrintDesign(*params, formId))->layout.reportName, "Deneme");
  ASSERT_TRUE(setLayoutActive(*params, first, true));
  ASSERT_TRUE(setLayoutActive(*params, second, true));  // switches the first off
  EXPECT_FALSE(design(first).layout.aktif);
  EXPECT_EQ((*loadPrintDesign(*params, formId))->layout.ulas, second);
}

TEST_F(FormStore, SaveDropsDeletedBoxesAndKeepsOrder) {
  const auto formId = addForm(*params, "Deneme").value();
  const auto layoutId = addLayout(*params, formId).value();
  FormDesign d = design(layoutId);
  d.boxes = {box("A"), box("B"), box("C")};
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
  db::Database::setWriteFaultHook([](std::string_view sql) { return sql.find("FrmYard") != sql.npos && sql.find("INSERT") != sql.npos; });
  const Status s = saveDesign(*params, changed);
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
  ASSERT_TRUE(saveDesign(*params, d));
  ASSERT_TRUE(addLayout(*params, handover));
  const long long labelBoxes = rows("FrmAlan", label);
  ASSERT_TRUE(deleteForm(*params, handover));
  for (const char* t : {"formAlt", "FrmAlan", "FrmYard"}) EXPECT_EQ(rows(t, handover), 0) << t;
  EXPECT_FALSE(findFormByName(*params, db::kSampleHandoverForm)->has_value());
  EXPECT_EQ(rows("FrmAlan", label), labelBoxes);
  EXPECT_FALSE(deleteForm(*params, handover));  // already gone
}

TEST_F(FormStore, DeletingALayoutRemovesItsBoxesAndHelpers) {
  const auto label = formNamed(db::kSampleLabelForm);
  ASSERT_TRUE(deleteLayout(*params, firstLayout(label)));
  EXPECT_EQ(rows("FrmAlan", label), 0);
  EXPECT_TRUE(listLayouts(*params, label)->empty());
}

TEST_F(FormStore, AppendingCopiedBoxesPast200IsRefusedAndChangesNothing) {
  const auto formId = addForm(*params, "Deneme").value();
  const auto source = addLayout(*params, formId).value();
  const auto target = addLayout(*params, formId).value();
  FormDesign s = design(source);
  s.boxes.assign(100, box("S"));
  s.helpers = {{"K", "1+1", 0}};
  ASSERT_TRUE(saveDesign(*params, s));
  FormDesign t = design(target);
  t.boxes.assign(100, box("T"));
  ASSERT_TRUE(saveDesign(*params, t));

  ASSERT_TRUE(appendCopiedLayout(*params, source, target));  // exactly 200
  EXPECT_EQ(design(target).boxes.size(), 200u);
  EXPECT_EQ(design(target).boxes[100].alanAdi, "S");
  EXPECT_EQ(design(target).helpers, s.helpers);

  const Status refused = appendCopiedLayout(*params, source, target);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.message(), tooManyBoxesText());
  EXPECT_NE(refused.message().find("en fazla 200 adet"), std::string::npos);
  EXPECT_EQ(design(target).boxes.size(), 200u);

  ASSERT_TRUE(loadCopiedLayout(*params, source, target));
  EXPECT_EQ(design(target).boxes.size(), 100u);
}

TEST_F(FormStore, ImportMakesANewFormAndRefusesATakenName) {
  const auto definition = loadDefinition(*params, formNamed(db::kSampleHandoverForm));
  ASSERT_TRUE(definition);
  EXPECT_FALSE(importDefinition(*params, *definition, db::kSampleHandoverForm));
  auto id = importDefinition(*params, *definition, "Zimmet 2");
  ASSERT_TRUE(id) << id.message();
  auto copy = loadDefinition(*params, *id);
  ASSERT_EQ(copy->layouts.size(), 1u);
  EXPECT_EQ(copy->form.formAdi, "Zimmet 2");
  EXPECT_EQ(copy->layouts[0].boxes, definition->layouts[0].boxes);
  EXPECT_NE(copy->layouts[0].layout.ulas, definition->layouts[0].layout.ulas);
}

}  // namespace
}  // namespace orv::forms
