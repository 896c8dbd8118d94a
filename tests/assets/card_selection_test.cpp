// The one card selection: the same criteria take the same cards in the asset list, the
// depreciation list, voucher generation, the bulk run and the count; its check lists and the
// range text of the command line.
#include "assets/card_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "accounting/candidates.h"
#include "common/codes.h"
#include "count/count.h"
#include "data/kart_repository.h"
#include "depreciation/bulk_run.h"
#include "fixtures/data_root.h"
#include "reports/asset_list.h"
#include "reports/depreciation_list.h"

namespace orv::assets {
namespace {

using Codes = std::vector<std::string>;

Date ymd(int y, int m, int d) { return Date::fromYMD(y, m, d); }

// Card 300 is sold before this date and card 500 arrives after it, so a selection held on kD
// leaves out exactly those two.
const Date kD = Date::fromYMD(2024, 12, 31);  // the date every card has a ledger row on

// Eight cards, each with one ledger row on kD; the comment says what each one is for.
class CardSelectionUsers : public ::testing::Test {
 protected:
  // Each add call starts from the shared defaults in add, so every lambda sets only what makes its
  // card differ. Cards 100 and 200 carry "Ali" and "ali" so that a custodian differing only in
  // case and blanks takes both.
  void SetUp() override {
    root_.addCompany("SECIM");
    session_ = root_.session("SECIM");
    add("100", [](db::KartRow& k) { k.Zimmet = "Ali"; });                       // no department
    add("200", [](db::KartRow& k) { k.Bolum = "00"; k.Ozel1 = "A1"; k.Zimmet = "ali"; });
    // With a sale date before kD, this card is the only one the sold status takes, and the
    // held-on-kD selection drops it.
    add("300", [](db::KartRow& k) {                                             // sold before kD
      k.Bolum = "01"; k.Ozel1 = "B2"; k.Sat_Tarih = ymd(2024, 6, 30); k.Sat_Tutar = 10;
    });
    // Accumulated depreciation equals the purchase amount of 1000 here, which makes this the only
    // card the finished status takes.
    add("400", [](db::KartRow& k) {                                             // fully depreciated
      k.Bolum = "02"; k.Ozel1 = "A1"; k.BirikmisAmortisman = 1000;
    });
    // The incoming transfer date lies after kD, so this card counts as current but is not held on
    // kD.
    add("500", [](db::KartRow& k) { k.Bolum = "10"; k.GelenTransferTarihi = ymd(2025, 3, 1); });
    // The transfer out falls on kD itself, and a selection held on kD still takes this card; the
    // current status does not.
    add("600", [](db::KartRow& k) {                                             // out on kD: held
      k.Bolum = "10"; k.Transfer_Tarih = kD; k.Transfer_Kod = "900";
    });
    // A scrap value marks this card as the only one the scrapped status takes.
    add("700", [](db::KartRow& k) { k.Bolum = "01"; k.HurdaDegeri = 5; });       // scrapped
    // Only this card has method 1 and period 2; the monthly accelerated case picks it by those
    // values alone.
    add("800", [](db::KartRow& k) { k.Bolum = "05"; k.Hesap_Sekli = 1; k.Amortisman_Donemi = 2; });
  }

  // Defaults are set first and edit runs after them, so a lambda can override any of them.
  // Accumulated depreciation of 400 against a purchase of 1000 keeps the card unfinished unless
  // edit changes it. byUlas_ maps the new id back to its code for countSelection. The one ledger
  // row on kD gives every card a row on the depreciation list's date and inside the year 2024 the
  // voucher candidates use.
  template <typename Edit>
  void add(const std::string& code, Edit edit) {
    db::KartRow k;
    k.SabitKiymet = code;
    k.Adi = "Kart " + code;
    k.Alis_Tarihi = ymd(2020, 1, 1);
    k.Alis_Tutari = 1000;
    k.BirikmisAmortisman = 400;
    edit(k);
    db::KartRepository repo(*session_.companyDb);
    const long long ulas = repo.insert(k);
    byUlas_[ulas] = code;
    db::LedgerRow row;
    row.UlasKart = ulas;
    row.Tarih = kD;
    row.AmortismanTutari = 100;
    repo.insertLedgerRow(row);
  }

  // The users return their cards in their own orders; sorting lets the results be compared with
  // the already sorted expected lists.
  static Codes sorted(Codes c) {
    std::sort(c.begin(), c.end());
    return c;
  }
  // Only Data rows are read, so any other kind of row never adds a code. Column 1 goes through
  // stripCode so it compares with the plain codes of the cases.
  static Codes dataCodes(const reports::ReportTable& table) {
    Codes out;
    for (const auto& row : table.rows())
      if (row.kind == reports::RowKind::Data) out.push_back(stripCode(row.text(1), 0));
    return sorted(out);
  }

  // Assigning through the CardSelection base copies only the selection and leaves the list's other
  // criteria at their defaults. A failed build fails the test and returns no codes, so the
  // comparison after it also fails.
  Codes assetList(const CardSelection& s) {
    reports::AssetListCriteria c;
    static_cast<CardSelection&>(c) = s;
    SilentPrompter quiet;
    auto built = reports::buildAssetList(*session_.companyDb, c, reports::AssetListSettings::of(session_), quiet);
    EXPECT_TRUE(built) << built.message();
    return built ? dataCodes(built->table) : Codes{};
  }
  // The list always takes the cards held on its date.
  Codes depreciationList(const CardSelection& s) {
    // The list's date comes from heldOn, so the test only calls this for cases that set heldOn.
    reports::DepreciationListCriteria c;
    static_cast<CardSelection&>(c) = s;
    c.date = s.heldOn;
    SilentPrompter quiet;
    auto built = reports::buildDepreciationList(*session_.companyDb, reports::DepreciationList::Plain, c,
                                                reports::DepreciationListSettings::of(session_), quiet);
    EXPECT_TRUE(built) << built.message();
    return built ? dataCodes(built->table) : Codes{};
  }
  Codes voucherCandidates(const CardSelection& s) {
    accounting::AdayKriterleri k;
    static_cast<CardSelection&>(k) = s;
    // 2024 is the year of kD, the year each card's only ledger row falls in.
    k.yil = 2024;
    auto rows = accounting::AdaylariGetir(*session_.companyDb, k);
    EXPECT_TRUE(rows) << rows.message();
    Codes out;
    if (rows)
      for (const auto& a : *rows) out.push_back(a.sabitKiymet);
    return sorted(out);
  }
  Codes bulkCandidates(const CardSelection& s) {
    // The bulk run is handed heldOn as its date, the same date the selection holds its cards on.
    auto rows = depreciation::adayKartlar(*session_.companyDb, s, s.heldOn);
    EXPECT_TRUE(rows) << rows.message();
    Codes out;
    if (rows)
      for (const auto& a : *rows) out.push_back(a.SabitKiymet);
    return sorted(out);
  }
  Codes countSelection(const CardSelection& s) {
    count::SayimListesi list;
    SilentPrompter quiet;
    // The count lines are keyed by card id; byUlas_.at throws for an id that add did not record.
    auto added = count::topluEkle(session_, list, s, quiet);
    EXPECT_TRUE(added) << added.message();
    Codes out;
    for (const auto& [ulas, line] : list.satirlar) out.push_back(byUlas_.at(ulas));
    return sorted(out);
  }

  test::TempDataRoot root_;
  Session session_;
  std::map<long long, std::string> byUlas_;
};

// Starts from MultiChoice::all(6), unchecks kStatusAll and checks the given items; the status
// cases below rely on the result narrowing to just those items.
MultiChoice statusOf(std::initializer_list<int> items) {
  MultiChoice m = MultiChoice::all(6);
  m.checked[kStatusAll] = false;
  for (int i : items) m.checked[static_cast<size_t>(i)] = true;
  return m;
}

// Starts from a default selection so each case shows only the criterion it changes.
template <typename Edit>
CardSelection selection(Edit edit) {
  CardSelection s;
  edit(s);
  return s;
}

// Every case must give the same sorted codes from the asset list, the voucher candidates, the bulk
// run and the count.
TEST_F(CardSelectionUsers, TheSameCriteriaTakeTheSameCardsEverywhere) {
  struct Case {
    const char* name;
    CardSelection selection;
    Codes expected;
  };
  // For departments, 000 as the upper end means open: 01:000 takes 01 and above, dropping 100 (no
  // department) and 200 (00). An empty lower end takes the cards without a department, so :01
  // gives 100, 200, 300 and 700. On a special field 000 is a plain code, so A1:000 takes nothing,
  // while A1: is open and takes A1 and B2.
  const Case cases[] = {
      {"nothing chosen", {}, {"100", "200", "300", "400", "500", "600", "700", "800"}},
      {"department 01:000, 000 an open end", selection([](CardSelection& s) { s.department = {"01", "000"}; }),
       {"300", "400", "500", "600", "700", "800"}},
      {"department :000, open at both ends", selection([](CardSelection& s) { s.department = {"", "000"}; }),
       {"100", "200", "300", "400", "500", "600", "700", "800"}},
      {"department :01 takes the cards without one",
       selection([](CardSelection& s) { s.department = {"", "01"}; }), {"100", "200", "300", "700"}},
      {"department 02:02", selection([](CardSelection& s) { s.department = {"02", "02"}; }), {"400"}},
      {"special A1:A1", selection([](CardSelection& s) { s.special[0] = {"A1", "A1"}; }), {"200", "400"}},
      {"special A1:", selection([](CardSelection& s) { s.special[0] = {"A1", ""}; }), {"200", "300", "400"}},
      {"special A1:000, 000 a code", selection([](CardSelection& s) { s.special[0] = {"A1", "000"}; }), {}},
      {"custodian in another case", selection([](CardSelection& s) { s.custodian = " ali "; }), {"100", "200"}},
      {"asset code 300:600", selection([](CardSelection& s) { s.code = {"300", "600"}; }),
       {"300", "400", "500", "600"}},
      {"status sold", selection([](CardSelection& s) { s.status = statusOf({kStatusSold}); }), {"300"}},
      {"status finished", selection([](CardSelection& s) { s.status = statusOf({kStatusFinished}); }), {"400"}},
      {"status scrapped", selection([](CardSelection& s) { s.status = statusOf({kStatusScrapped}); }), {"700"}},
      {"status current", selection([](CardSelection& s) { s.status = statusOf({kStatusCurrent}); }),
       {"100", "200", "400", "500", "800"}},
      {"monthly accelerated", selection([](CardSelection& s) {
         // Each MultiChoice picks one value out of its list; every other card keeps the default
         // method and period, so only 800 matches.
         s.method = MultiChoice::of({1}, 3);
         s.period = MultiChoice::of({2}, 4);
       }),
       {"800"}},
      {"held on the date", selection([](CardSelection& s) { s.heldOn = kD; }),
       {"100", "200", "400", "600", "700", "800"}},
      {"department 01:000 held on the date", selection([](CardSelection& s) {
         // Both criteria apply together: 01:000 takes 300 through 800, and holding on kD then
         // drops 300 and 500.
         s.department = {"01", "000"};
         s.heldOn = kD;
       }),
       {"400", "600", "700", "800"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(assetList(c.selection), c.expected);
    EXPECT_EQ(voucherCandidates(c.selection), c.expected);
    EXPECT_EQ(bulkCandidates(c.selection), c.expected);
    EXPECT_EQ(countSelection(c.selection), c.expected);
    // Only cases that set heldOn run the depreciation list, because that list always selects by
    // its date.
    if (c.selection.heldOn.serial() > 0) {
      EXPECT_EQ(depreciationList(c.selection), c.expected);
    }
  }
}

// Each value holds a quote meant to close the SQL string; as bound values they match no card, so
// every user returns nothing.
TEST_F(CardSelectionUsers, AQuoteInACriterionIsAValueNeverSql) {
  const CardSelection s = selection([](CardSelection& x) {
    x.department = {"0' OR '1'='1", "0' OR '1'='1"};
    x.custodian = "x') OR ('1'='1";
  });
  EXPECT_TRUE(assetList(s).empty());
  EXPECT_TRUE(voucherCandidates(s).empty());
  EXPECT_TRUE(bulkCandidates(s).empty());
  EXPECT_TRUE(countSelection(s).empty());
}

// The literal values, the custodian in upper case and the date's year must all be absent from the
// SQL, and every placeholder must have exactly one value.
TEST(CardSelection, EveryValueIsBoundNeverWrittenIntoTheSql) {
  CardSelection s;
  s.department = {"01", "000"};
  s.special[1] = {"", "Z'9"};
  s.custodian = "veli";
  s.heldOn = kD;
  Condition w("A.");
  addCardSelection(w, s);
  EXPECT_EQ(w.sql().find("'01'"), std::string::npos);
  EXPECT_EQ(w.sql().find("Z'9"), std::string::npos);
  EXPECT_EQ(w.sql().find("VELİ"), std::string::npos);
  EXPECT_EQ(w.sql().find("2024"), std::string::npos);
  EXPECT_EQ(static_cast<size_t>(std::count(w.sql().begin(), w.sql().end(), '?')), w.values().size());
  // An upper end of 000 is open, so no upper bound on Bolum is written.
  EXPECT_EQ(w.sql().find("Bolum <="), std::string::npos);  // "000" gave no upper bound
  // An empty lower end takes the cards without a value, as with departments, so special[1] adds an
  // IS NULL test on Ozel2.
  EXPECT_NE(w.sql().find("A.Ozel2 IS NULL"), std::string::npos);
}

// Slot 0 is the all entry: when it is checked, when nothing is checked, or when every item is
// checked, the choice does not narrow and values is empty.
TEST(MultiChoiceValues, HepsiNoneOrEveryItemNarrowNothing) {
  using V = std::vector<int>;
  EXPECT_EQ((MultiChoice{{true, false, true, false}}).values(), V{});
  EXPECT_EQ((MultiChoice{{false, false, false, false}}).values(), V{});
  EXPECT_EQ((MultiChoice{{false, true, true, true}}).values(), V{});
  // Items 1 and 3 give 0 and 2, because values counts from the first slot after the all entry.
  EXPECT_EQ((MultiChoice{{false, true, false, true}}).values(), (V{0, 2}));
  EXPECT_EQ(MultiChoice::of({0, 2}, 4).values(), (V{0, 2}));
  EXPECT_EQ(MultiChoice::of({5}, 4).values(), V{});  // a value past the list is none
}

// A colon splits the two ends and blanks around each side are trimmed. A value without a colon is
// used for both ends, and an empty side stays open.
TEST(RangeText, FromToEitherSideOrOneValueForBoth) {
  struct Case {
    const char* text;
    CodeRange expected;
  };
  const Case cases[] = {
      {"01:000", {"01", "000"}}, {"A:B", {"A", "B"}}, {"01:", {"01", ""}}, {":05", {"", "05"}},
      {"07", {"07", "07"}},      {" 01 : 02 ", {"01", "02"}}, {"", {"", ""}}, {":", {"", ""}},
  };
  for (const Case& c : cases) {
    const CodeRange r = rangeOf(c.text);
    EXPECT_EQ(r.from, c.expected.from) << c.text;
    EXPECT_EQ(r.to, c.expected.to) << c.text;
  }
}

}  // namespace
}  // namespace orv::assets
