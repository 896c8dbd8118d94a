// Inventory counts: dates kept unique, lines saved row by row, criteria, rights, and the last
// count date written to the cards (also when a count is deleted or re-dated).
#include "count/count.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/kart_repository.h"
#include "fixtures/data_root.h"
#include "fixtures/recording_prompter.h"

using namespace orv;
using namespace orv::count;

namespace {

// Tests the inventory count functions against a DENEME company whose session, set up in SetUp,
// holds the four count rights; CountRights removes one of them per run. Helpers add Kart rows,
// start counts with yeniSayim, fill a SayimListesi with satirEkle and save it with kaydet, then
// read back the SayimAlt row ids and each card's SayimTarihi. transfer runs kartlaraAktar, which
// writes the latest ticked count date to each card.
Date ymd(int y, int m, int d) { return Date::fromYMD(y, m, d); }

using test::RecordingPrompter;

class Count : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.addCompany("DENEME");
    session_ = root_.session("DENEME");
    // Every count right at once, so only the CountRights runs meet a refusal.
    session_.rights = {kHakYeniSayim, kHakKaydet, kHakTarihDuzelt, kHakSayimSil};
  }

  db::KartRepository repo() { return db::KartRepository(*session_.companyDb); }

  long long addCard(const std::string& dept, const std::string& code, const std::string& custodian = {}) {
    db::KartRow k;
    k.Bolum = dept;
    k.SabitKiymet = code;
    k.Adi = "Kart " + code;
    k.Zimmet = custodian;
    k.Alis_Tarihi = ymd(2004, 1, 1);
    return repo().insert(k);
  }

  long long newCount(Date d) {
    RecordingPrompter p;
    // Starts a count with an empty description; a refused or failed start yields 0 instead of a
    // count id.
    auto c = yeniSayim(session_, d, "", p);
    EXPECT_TRUE(c) << c.message();
    return c ? c->Ulas : 0;
  }

  // Saves a count holding the cards, each ticked or not.
  long long countWith(Date d, const std::vector<std::pair<long long, bool>>& lines) {
    SayimListesi list;
    list.sayim = newCount(d);
    for (auto [card, ticked] : lines) {
      EXPECT_TRUE(satirEkle(session_, list, card));
      // satirEkle made the line, so operator[] here only sets its mark and never adds a line.
      list.satirlar[card].Sayildi = ticked;
    }
    RecordingPrompter p;
    EXPECT_TRUE(kaydet(session_, list, p));
    return list.sayim;
  }

  std::vector<long long> storedRowIds(long long count) {
    auto st = session_.companyDb->prepare(
        "SELECT \"Ulas\" FROM \"SayimAlt\" WHERE \"UlasSayimTop\" = ?1 ORDER BY \"Ulas\"");
    st.bind(1, count);
    std::vector<long long> ids;
    while (st.step()) ids.push_back(st.getInt(0));
    return ids;
  }

  // Dereferences the lookup, so the card must exist.
  Date countDate(long long card) { return repo().find(card)->SayimTarihi; }

  void transfer() {
    RecordingPrompter p;
    ASSERT_TRUE(kartlaraAktar(session_, p));
  }

  test::TempDataRoot root_;
  Session session_;
};

}  // namespace

TEST_F(Count, ADuplicateDateIsRefusedWithTheWarning) {
  newCount(ymd(2005, 6, 30));
  RecordingPrompter p;
  EXPECT_FALSE(yeniSayim(session_, ymd(2005, 6, 30), "ikinci", p));
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_EQ(p.messages[0].second, kTarihVar);
  EXPECT_EQ(sayimlar(session_)->size(), 1u);
}

// Moving the first count onto the second count's date is refused, but re-dating it to its own date
// passes and only changes the description.
TEST_F(Count, ReDatingOntoAnotherCountsDateIsRefusedButItsOwnDateIsKept) {
  const long long first = newCount(ymd(2004, 12, 31));
  newCount(ymd(2005, 6, 30));
  RecordingPrompter p;
  EXPECT_FALSE(sayimDuzelt(session_, first, ymd(2005, 6, 30), "x", p));
  EXPECT_TRUE(sayimDuzelt(session_, first, ymd(2004, 12, 31), "yıl sonu", p));
  EXPECT_EQ(sayimBul(session_, ymd(2004, 12, 31))->Aciklama, "yıl sonu");
}

TEST_F(Count, TheLatestTickedCountDateReachesTheCards) {
  const long long a = addCard("01", "100");
  const long long never = addCard("01", "101");
  // The later count leaves every card unticked, so card a keeps the 2004 date and the never-ticked
  // card keeps a null date.
  countWith(ymd(2004, 12, 31), {{a, true}, {never, false}});
  countWith(ymd(2005, 6, 30), {{a, false}, {never, false}});
  transfer();
  EXPECT_EQ(countDate(a), ymd(2004, 12, 31));
  EXPECT_TRUE(countDate(never).isNull());
}

TEST_F(Count, ABackDatedCountDoesNotReplaceALaterOne) {
  const long long a = addCard("01", "100");
  // The 2005 count is saved after the 2006 one, but the later date still wins on the card.
  countWith(ymd(2006, 1, 10), {{a, true}});
  countWith(ymd(2005, 1, 10), {{a, true}});
  transfer();
  EXPECT_EQ(countDate(a), ymd(2006, 1, 10));
}

TEST_F(Count, DeletingOrReDatingACountUpdatesItsCardsAtOnce) {
  const long long a = addCard("01", "100");
  countWith(ymd(2004, 12, 31), {{a, true}});
  const long long later = countWith(ymd(2005, 6, 30), {{a, true}});
  transfer();
  ASSERT_EQ(countDate(a), ymd(2005, 6, 30));

  RecordingPrompter p;
  // Re-dating and deleting update the card without another transfer; after the delete the card
  // falls back to the earlier count's date, and the deleted count's lines are gone.
  ASSERT_TRUE(sayimDuzelt(session_, later, ymd(2005, 7, 1), "", p));
  EXPECT_EQ(countDate(a), ymd(2005, 7, 1));
  ASSERT_TRUE(sayimSil(session_, later, p));
  EXPECT_EQ(p.questions, std::vector<std::string>{kSilSorusu});
  EXPECT_EQ(countDate(a), ymd(2004, 12, 31));
  EXPECT_TRUE(storedRowIds(later).empty());
}

// The count and its cards' dates change together: when the cards cannot be written, the count
// keeps its date and its lines.
TEST_F(Count, AFailedCardUpdateLeavesTheCountAsItWas) {
  const long long a = addCard("01", "100");
  const long long c = countWith(ymd(2005, 6, 30), {{a, true}});
  // The trigger aborts any write to Kart's SayimTarihi, so both the re-date and the delete must
  // fail and roll back the count's own changes.
  session_.companyDb->exec(
      "CREATE TRIGGER kart_kilitli BEFORE UPDATE OF \"SayimTarihi\" ON \"Kart\""
      " BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
  RecordingPrompter p;
  EXPECT_FALSE(sayimDuzelt(session_, c, ymd(2005, 7, 1), "", p));
  EXPECT_FALSE(sayimSil(session_, c, p));

  auto st = session_.companyDb->prepare("SELECT \"SayimTarihi\" FROM \"SayimTop\" WHERE \"Ulas\" = ?1");
  st.bind(1, c);
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.getDate(0), ymd(2005, 6, 30));
  EXPECT_EQ(storedRowIds(c).size(), 1u);
}

TEST_F(Count, DeletingNeedsAYes) {
  const long long c = countWith(ymd(2005, 1, 1), {{addCard("01", "100"), true}});
  RecordingPrompter no(Answer::No);
  EXPECT_FALSE(sayimSil(session_, c, no));
  EXPECT_EQ(storedRowIds(c).size(), 1u);
}

// Two of five lines are removed and one tick is changed. The three kept lines keep their original
// SayimAlt ids, so the save deletes the removed rows and updates the others in place.
TEST_F(Count, ShrinkingAListDeletesItsRowsAndKeepsTheOthers) {
  std::vector<std::pair<long long, bool>> five;
  for (int i = 0; i < 5; ++i) five.push_back({addCard("01", std::to_string(100 + i)), false});
  const long long c = countWith(ymd(2005, 1, 1), five);
  const auto before = storedRowIds(c);
  ASSERT_EQ(before.size(), 5u);

  auto list = sayimAc(session_, c);
  ASSERT_TRUE(list);
  EXPECT_FALSE(list->degisti);
  SayimListesi l = *list;
  RecordingPrompter p;
  ASSERT_TRUE(satirSil(l, five[3].first, p));
  ASSERT_TRUE(satirSil(l, five[4].first, p));
  l.satirlar[five[0].first].Sayildi = true;
  ASSERT_TRUE(kaydet(session_, l, p));
  EXPECT_FALSE(l.degisti);
  EXPECT_EQ(storedRowIds(c), std::vector<long long>(before.begin(), before.begin() + 3));
  const auto reread = sayimAc(session_, c);
  ASSERT_EQ(reread->satirlar.size(), 3u);
  EXPECT_TRUE(reread->satirlar.at(five[0].first).Sayildi);
  EXPECT_FALSE(reread->satirlar.at(five[1].first).Sayildi);
}

TEST_F(Count, ALineShowsTheMaskedCodeAndTheCardsCustodian) {
  // With mask "999.999" the code "123456" is shown as "123.456".
  session_.values.assetCodeMask = "999.999";
  const long long card = addCard("01", "123456", "Ali Veli");
  SayimListesi list;
  list.sayim = newCount(ymd(2005, 1, 1));
  ASSERT_TRUE(satirEkle(session_, list, card));
  EXPECT_FALSE(satirEkle(session_, list, card));  // a card is listed once
  const SayimSatiri& line = list.satirlar.at(card);
  EXPECT_EQ(line.SabitKiymet, "123.456");
  EXPECT_EQ(line.Zimmet, "Ali Veli");
  EXPECT_FALSE(line.Sayildi);
  EXPECT_TRUE(list.degisti);
}

TEST(CountSheet, LinesGoInCodeOrderWithTheCountedMarkAndAWriteFailureNamesTheFile) {
  SayimListesi list;
  // Key 7 is inserted first, but the sheet is ordered by code, so card 3 with code 100 comes
  // first; a counted line shows "X" and an uncounted one an empty cell.
  list.satirlar[7] = {7, "200", "Araç", "", false};
  list.satirlar[3] = {3, "100", "Masa", "Ayşe", true};
  const reports::ReportTable table = sayimTablosu(list);
  ASSERT_EQ(table.rowCount(), 2u);
  EXPECT_EQ(table.row(0).text(0), "100");
  EXPECT_EQ(table.row(0).text(2), "Ayşe");
  EXPECT_EQ(table.row(0).text(3), "X");
  EXPECT_EQ(table.row(1).text(1), "Araç");
  EXPECT_EQ(table.row(1).text(3), "");
  // A file that cannot be written fails the save, and the message names its path.
  const Status s = sayimTablosuKaydet(list, "/nonexistent-folder/SAYIM.xlsx");
  ASSERT_FALSE(s);
  EXPECT_NE(s.message().find("/nonexistent-folder/SAYIM.xlsx"), std::string::npos);
}

TEST_F(Count, ReplacingALineAsksAndKeepsTheMark) {
  const long long a = addCard("01", "100"), b = addCard("01", "101"), c = addCard("01", "102");
  SayimListesi list;
  list.sayim = newCount(ymd(2005, 1, 1));
  satirEkle(session_, list, a);
  satirEkle(session_, list, c);
  list.satirlar[a].Sayildi = true;

  RecordingPrompter no(Answer::No);
  // Refusing the question keeps line a. Replacing a with c, which is already listed, changes
  // nothing and asks nothing. An accepted replacement moves a's tick onto b.
  EXPECT_FALSE(satirDegistir(session_, list, a, b, no));
  EXPECT_EQ(no.questions, std::vector<std::string>{kSatirDegistirSorusu});
  EXPECT_TRUE(list.satirlar.count(a));

  RecordingPrompter yes;
  EXPECT_FALSE(satirDegistir(session_, list, a, c, yes));  // already listed: no change
  EXPECT_TRUE(yes.questions.empty());
  ASSERT_TRUE(satirDegistir(session_, list, a, b, yes));
  EXPECT_FALSE(list.satirlar.count(a));
  EXPECT_TRUE(list.satirlar.at(b).Sayildi);
}

TEST_F(Count, CriteriaWithOnlyALowerDepartmentTakeEveryLaterOneOnce) {
  addCard("01", "100");
  const long long b = addCard("02", "100");
  const long long c = addCard("03", "200", "Depo");
  SayimListesi list;
  list.sayim = newCount(ymd(2005, 1, 1));
  assets::CardSelection criteria;
  criteria.department.from = "02";
  RecordingPrompter p;
  // With only the lower department set to 02, departments 02 and 03 are taken. Running the same
  // criteria again adds 0, since both are already listed.
  EXPECT_EQ(*topluEkle(session_, list, criteria, p), 2);
  EXPECT_TRUE(list.satirlar.count(b) && list.satirlar.count(c));
  EXPECT_EQ(*topluEkle(session_, list, criteria, p), 0);

  SayimListesi byCustodian;
  criteria = {};
  // The custodian is matched after trimming, so "  Depo " finds the card whose custodian is Depo.
  // Empty criteria then add the two other cards to that list.
  criteria.custodian = "  Depo ";
  EXPECT_EQ(*topluEkle(session_, byCustodian, criteria, p), 1);
  EXPECT_TRUE(byCustodian.satirlar.count(c));
  criteria = {};
  EXPECT_EQ(*topluEkle(session_, byCustodian, criteria, p), 2);  // no criteria: every card
}

TEST_F(Count, TickingAllAndNone) {
  SayimListesi list;
  for (int i = 0; i < 3; ++i) satirEkle(session_, list, addCard("01", std::to_string(i)));
  hepsiniIsaretle(list, true);
  for (const auto& [card, line] : list.satirlar) EXPECT_TRUE(line.Sayildi);
  hepsiniIsaretle(list, false);
  for (const auto& [card, line] : list.satirlar) EXPECT_FALSE(line.Sayildi);
}

// A run name and the one right code that run removes from the session.
struct RightCase {
  const char* name;
  int missing;
};

class CountRights : public Count, public ::testing::WithParamInterface<RightCase> {};

TEST_P(CountRights, EachOperationNeedsItsRightAndChangesNothingWithout) {
  const long long card = addCard("01", "100");
  const long long c = countWith(ymd(2005, 1, 1), {{card, true}});
  const long long empty = newCount(ymd(2005, 2, 1));
  session_.rights.erase(GetParam().missing);
  RecordingPrompter p;
  SayimListesi stored = *sayimAc(session_, c);
  SayimListesi fresh = *sayimAc(session_, empty);
  satirEkle(session_, fresh, card);
  hepsiniIsaretle(stored, false);
  // Every operation runs with one right removed, and the rights array gives, by index, the right
  // each operation needs. Saving lines into a count that had none needs kHakYeniSayim, while
  // saving changes to stored lines needs kHakKaydet.
  const bool refused[] = {
      !yeniSayim(session_, ymd(2006, 1, 1), "", p),
      !sayimDuzelt(session_, c, ymd(2006, 2, 1), "", p),
      !kaydet(session_, stored, p),
      !kaydet(session_, fresh, p),
      !sayimSil(session_, empty, p),
  };
  const int rights[] = {kHakYeniSayim, kHakTarihDuzelt, kHakKaydet, kHakYeniSayim, kHakSayimSil};
  for (size_t i = 0; i < std::size(rights); ++i)
    EXPECT_EQ(refused[i], rights[i] == GetParam().missing) << "operation " << i;
  const auto texts = p.texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), kYetkiYok), texts.end());
  if (GetParam().missing == kHakSayimSil) {
    // Without the delete right, the empty count survives and holds the one line that kaydet(fresh)
    // saved into it.
    EXPECT_EQ(storedRowIds(empty).size(), 1u);  // the fresh list was saved into it
  }
  if (GetParam().missing == kHakKaydet) {
    // Without the save right, the untick made on the stored list was not written.
    EXPECT_TRUE(sayimAc(session_, c)->satirlar.at(card).Sayildi);
  }
}

INSTANTIATE_TEST_SUITE_P(Rights, CountRights,
                         ::testing::Values(RightCase{"New", kHakYeniSayim},
                                           RightCase{"Save", kHakKaydet},
                                           RightCase{"ReDate", kHakTarihDuzelt},
                                           RightCase{"Delete", kHakSayimSil}),
                         [](const auto& info) { return std::string(info.param.name); });
