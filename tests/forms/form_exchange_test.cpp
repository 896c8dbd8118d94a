/*
 * Forms are moved as JSON text. A FormDefinition with its layouts, boxes and helpers must survive
 * formToJson and formFromJson unchanged. formFromJson refuses any text that is not a complete,
 * version-1 form file in UTF-8, and a number too large for its field is reported by its key.
 * exportForm and importForm carry a stored form from one company's parameter database to another.
 * A taken name or a broken file leaves the form list as it was.
 */
#include "forms/form_exchange.h"

#include <gtest/gtest.h>

#include <fstream>

#include "data/sample_forms.h"
#include "fixtures/data_root.h"
#include "forms/form_store.h"

namespace orv::forms {
namespace {

TEST(FormExchange, JsonKeepsEveryFieldOfLayoutsBoxesAndHelpers) {
  FormDefinition def;
  // The quoted name and the newline and backslash in param2 exercise escaping on the way out and
  // back.
  def.form = {0, "Etiket \"özel\"", "A"};
  FormDesign d;
  d.layout.reportName = "Ayar 1";
  d.layout.left = -20;
  d.layout.top = 35;
  d.layout.portrait = false;
  d.layout.bitmapFile = "resim.png";
  d.layout.defaults = {"Times", 255, 12, 700, 350};
  d.layout.aktif = true;
  d.layout.printerName = "Lazer";
  FrmAlan b;
  b.x = 5; b.y = 6; b.width = 70; b.height = 8;
  b.caption = "KART -> ADI"; b.alanAdi = "Alan 1"; b.kaynak = 0; b.param1 = "KART"; b.param2 = "ADI;\n\\x";
  b.yonu = 1; b.alignment = 2; b.background = 0xC0C0C0; b.cerceve = "21111"; b.yuvarla = 5; b.maske = "#,##0";
  b.font = {"Courier", 9, 128, true, true, false};
  d.boxes = {b};
  d.helpers = {{"KDV", "TUTAR*18/100", 0}};
  def.layouts = {d};

  auto back = formFromJson(formToJson(def));
  ASSERT_TRUE(back) << back.message();
  EXPECT_EQ(back.value(), def);
}

TEST(FormExchange, RefusesFilesThatAreNotFormFiles) {
  for (const char* text : {"", "{", "[]", "{\"format\":\"baska\"}", "{\"format\":\"orvdemirbas-form\",\"version\":2}",
                           "{\"format\":\"orvdemirbas-form\"} x",
                           "{\"format\":\"orvdemirbas-form\",\"name\":\"T\xFCrk\"}"}) {   // code page 1254
    auto r = formFromJson(text);
    EXPECT_FALSE(r) << text;
    EXPECT_FALSE(r.message().empty());
  }
}

TEST(FormExchange, RefusesANumberThatDoesNotFitItsFieldNamingIt) {
  const std::string head = "{\"format\":\"orvdemirbas-form\",\"version\":1,\"name\":\"F\",\"layouts\":[{";
  for (const auto& [layout, key] :
       {std::pair{std::string("\"left\":4294967396"), "left"},
        std::pair{std::string("\"boxes\":[{\"x\":10,\"width\":-3000000000}]"), "width"},
        std::pair{std::string("\"boxes\":[{\"font\":{\"size\":99999999999}}]"), "size"}}) {
    auto r = formFromJson(head + layout + "}]}");
    ASSERT_FALSE(r) << layout;
    EXPECT_NE(r.message().find(std::string("\"") + key + "\""), std::string::npos) << r.message();
  }
  // 2147483647, the largest 32-bit int, is still accepted.
  EXPECT_TRUE(formFromJson(head + "\"left\":-20,\"boxes\":[{\"x\":2147483647}]}]}"));
}

TEST(FormExchange, FormMovesBetweenCompaniesThroughAFile) {
  test::TempDataRoot root;
  test::CompanySetup own;
  own.ownParameters = true;
  root.addCompany("BIRI", own);
  root.addCompany("IKI", own);
  Session first = root.session("BIRI");
  Session second = root.session("IKI");
  const std::string file = root.parent() + "/zimmet.json";

  ASSERT_TRUE(exportForm(*first.parameterDb, db::kSampleHandoverForm, file));
  // Exporting a name that is not stored fails.
  EXPECT_FALSE(exportForm(*first.parameterDb, "Yok Böyle", file + "2"));
  auto id = importForm(*second.parameterDb, "Zimmet (BIRI)", file);
  ASSERT_TRUE(id) << id.message();

  auto original = loadDefinition(*first.parameterDb, (*findFormByName(*first.parameterDb, db::kSampleHandoverForm))->ulas);
  auto copy = loadDefinition(*second.parameterDb, id.value());
  ASSERT_EQ(copy->layouts.size(), original->layouts.size());
  // The imported copy matches the original's boxes and report name under its new form name.
  EXPECT_EQ(copy->layouts[0].boxes, original->layouts[0].boxes);
  EXPECT_EQ(copy->layouts[0].layout.reportName, original->layouts[0].layout.reportName);

  // A taken name or a broken file changes nothing.
  const auto formsBefore = listForms(*second.parameterDb)->size();
  EXPECT_FALSE(importForm(*second.parameterDb, "Zimmet (BIRI)", file));
  // This truncates the file to an unfinished layouts array.
  std::ofstream(file, std::ios::trunc) << "{\"format\":\"orvdemirbas-form\",\"layouts\":[";
  EXPECT_FALSE(importForm(*second.parameterDb, "Bozuk", file));
  EXPECT_EQ(listForms(*second.parameterDb)->size(), formsBefore);
}

}  // namespace
}  // namespace orv::forms
