// The sample forms of a new root drawn for a fixture card with its ledger, compared with golden
// files; a form without layouts draws nothing.
#include "forms/form_print.h"

#include <gtest/gtest.h>

#include <sstream>

#include "data/sample_forms.h"
#include "fixtures/data_root.h"
#include "fixtures/golden.h"
#include "forms/form_store.h"

namespace orv::forms {
namespace {

// Each test gets a fresh data root with company DEMO and one card that carries two ledger rows,
// for the ends of 2024 and 2025.
class FormPrintTest : public testing::Test {
 protected:
  FormPrintTest() {
    root.addCompany("DEMO");
    session = root.session("DEMO");
    db::KartRepository cards(*session.companyDb);
    card.Bolum = "01";
    card.SabitKiymet = "001002003";
    card.Adi = "Dizüstü Bilgisayar";
    card.SeriNo = "SN-42";
    card.Zimmet = "Ali Veli";
    card.Alis_Tarihi = Date::fromYMD(2024, 3, 15);
    card.Alis_Tutari = 1234.5;
    card.Amortisman_Orani = 20;
    // The card's Ulas is taken from the insert so the ledger rows below can point at it through
    // UlasKart.
    card.Ulas = cards.insert(card);
    for (int year : {2024, 2025}) {
      db::LedgerRow row;
      row.UlasKart = card.Ulas;
      row.Tarih = Date::fromYMD(year, 12, 31);
      row.IlkDeger = 1234.5;
      row.AmortismanOrani = 20;
      row.AmortismanTutari = 246.9;
      // Accumulated depreciation grows by 246.9 a year, giving 246.9 for 2024 and 493.8 for 2025;
      // the remaining value is 1234.5 minus that.
      row.BirikmisAmortisman = 246.9 * (year - 2023);
      row.KasaDegeri = 1234.5 - row.BirikmisAmortisman;
      cards.insertLedgerRow(row);
    }
  }

  // Finds a sample form by name and draws it for the card with a fixed measurer and print time, so
  // the output is repeatable. Returns the page written as text, or an empty string if no page was
  // drawn.
  std::string drawn(const char* formName) {
    auto form = findFormByName(*session.parameterDb, formName);
    EXPECT_TRUE(form && form->has_value()) << formName;
    FixedFormMeasurer measurer;
    const DateTime printed{Date::fromYMD(2026, 12, 7), {9, 30, 0, 0}};
    auto page = drawCardForm(session, (*form)->ulas, card, measurer, printed);
    EXPECT_TRUE(page && page->has_value()) << page.message();
    std::ostringstream out;
    if (page && page->has_value()) writeFormPage(out, (*page)->page);
    return out.str();
  }

  test::TempDataRoot root;
  Session session;
  db::KartRow card;
};

TEST_F(FormPrintTest, TheHandoverFormOfANewRoot) { test::expectGolden("forms/zimmet_formu.txt", drawn(db::kSampleHandoverForm)); }

TEST_F(FormPrintTest, TheLabelOfANewRootOnItsOwnPaper) {
  const std::string ops = drawn(db::kSampleLabelForm);
  // The first written line holds the page's resolution, orientation and the label's own 700 by 350
  // paper.
  EXPECT_EQ(ops.substr(0, ops.find('\n')), "page 300 300 portrait 700 350");
  test::expectGolden("forms/demirbas_etiketi.txt", ops);
}

TEST_F(FormPrintTest, AFormWithoutLayoutsDrawsNothing) {
  auto id = addForm(*session.parameterDb, "Boş Form");
  ASSERT_TRUE(id);
  auto layouts = listLayouts(*session.parameterDb, *id);
  ASSERT_TRUE(layouts);
  // Every layout that addForm created is deleted, leaving the form with none.
  for (const FormAlt& layout : *layouts) ASSERT_TRUE(deleteLayout(*session.parameterDb, layout.ulas));
  FixedFormMeasurer measurer;
  auto page = drawCardForm(session, *id, card, measurer);
  ASSERT_TRUE(page) << page.message();
  // Drawing still succeeds but yields no page, signalled by the empty optional.
  EXPECT_FALSE(page->has_value());
}

}  // namespace
}  // namespace orv::forms
