// Card copying: code template and series, "Son Numarayı Al", the list with taken codes, and
// the copy run going on past a refused code.
#include "assets/card_copy.h"

#include "assets/asset_life_fixture.h"
#include "assets/card_life.h"

using namespace orv;
using namespace orv::assets;
using orv::test::makeCard;

namespace {

class CardCopyTest : public test::AssetLifeTest {
 protected:
  // Stores cards whose codes are 001002 followed by i as a three-digit number, so i=7 gives
  // 001002007 and i=10 gives 001002010. The padding gives three digits only for i from 1 to 99.
  void addSeries(const std::string& bolum, int from, int to) {
    for (int i = from; i <= to; ++i) addCard(makeCard(bolum, "001002" + std::string(i < 10 ? "00" : "0") + std::to_string(i), "Sandalye"));
  }
};

// Each 9 in the mask becomes r, each A takes the code's character at that place, and other mask
// characters stay. A code shorter than the mask leaves a blank where a letter was expected, as "T"
// gives "T -rr".
TEST(CodeTemplate, LettersTakeTheCodeNinesBecomeCountersOthersStay) {
  EXPECT_EQ(kodSablonu("999.999.999", "001.002.009"), "rrr.rrr.rrr");
  EXPECT_EQ(kodSablonu("AA-999", "TR-045"), "TR-rrr");
  EXPECT_EQ(kodSablonu("AA-99", "T"), "T -rr");
}

struct SeriesCase {
  const char* mask;
  const char* current;
  const char* next;
};

// The rightmost group is counted up and a group at 999 carries into the one before it, so
// 001.002.999 gives 001.003.000. A code with two groups counts up its last one.
TEST_F(CardCopyTest, TheNextCodeOfASeriesCountsFromTheRightAndCarries) {
  const SeriesCase cases[] = {
      {"999.999.999", "001.002.009", "001.002.010"},
      {"999.999.999", "001.002.999", "001.003.000"},
      {"999.999.999", "001.002", "001.003"},
      {"AA-999", "TR-045", "TR.046"},
  };
  for (const SeriesCase& c : cases) {
    SCOPED_TRACE(c.current);
    session_.values.assetCodeMask = c.mask;
    auto next = seriSonrakiKod(session_, c.current);
    ASSERT_TRUE(next) << next.message();
    EXPECT_EQ(*next, c.next);
  }
  // A single group at 999 has nothing to carry into, so there is no next code.
  session_.values.assetCodeMask = "999";
  EXPECT_FALSE(seriSonrakiKod(session_, "999"));
}

TEST_F(CardCopyTest, LastNumberProposesTheCodeAfterTheDepartmentsLastCardOfThePrefix) {
  // Department 01 holds 001002001 to 001002007. The two extra cards check that the search keeps to
  // both the department and the prefix.
  addSeries("01", 1, 7);
  addCard(makeCard("01", "001003001", "Masa"));  // another prefix of the same department
  addCard(makeCard("02", "001002050", "Masa"));  // the same prefix in another department
  struct Case { const char* bolum; const char* typed; const char* proposed; };
  // The typed prefix may be written with or without separators. A full typed code such as
  // 001.002.003 matches its own card and proposes 004. Department 02's last card, 001002050, leads
  // to 051.
  const Case cases[] = {
      {"01", "001.002", "001.002.008"},
      {"01", "001002", "001.002.008"},
      {"01", "001.002.003", "001.002.004"},
      {"02", "001.002", "001.002.051"},
      {"03", "001.002", "001.002.001"},  // no card there: the prefix padded with zeros
      {"03", "", "000.000.001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bolum) + " " + c.typed);
    auto proposed = sonNumarayiAl(session_, c.bolum, c.typed);
    ASSERT_TRUE(proposed) << proposed.message();
    EXPECT_EQ(*proposed, c.proposed);
  }
  // An unknown department, an empty department and a ten-digit typed code are each refused.
  EXPECT_EQ(sonNumarayiAl(session_, "09", "001").message(), kUnknownDepartment);
  EXPECT_EQ(sonNumarayiAl(session_, "", "001").message(), kNoDepartment);
  EXPECT_FALSE(sonNumarayiAl(session_, "01", "0010020030"));
}

TEST_F(CardCopyTest, TheListFlagsTakenCodesAndTheRunCreatesTheOthersAndReportsTheRefused) {
  // Stores 001002010, so the third line of the list is already taken when the list is made.
  addSeries("01", 10, 10);
  // The source carries sale, transfer, accumulated depreciation, count and ledger data, which the
  // copy must not take over.
  db::KartRow source = makeCard("01", "001002007", "Sandalye");
  source.Sat_Tarih = Date::fromYMD(2006, 1, 1);
  source.Sat_Tutar = 50;
  source.CikisTipi = 2;
  source.Transfer_Kod = "9";
  source.BirikmisAmortisman = 300;
  source.SayimTarihi = Date::fromYMD(2006, 1, 1);
  source.Notlar = "not";
  const long long sourceId = addCard(source);
  addLedgerRow(sourceId, Date::fromYMD(2004, 12, 31), 200);

  // Asks for five codes starting at 001.002.008. Each line carries its number counted from 1, its
  // code and whether that code is already stored.
  auto lines = yeniKodlar(session_, "01", "001.002.008", 5);
  ASSERT_TRUE(lines) << lines.message();
  ASSERT_EQ(lines->size(), 5u);
  std::vector<std::string> codes;
  for (const auto& l : *lines) codes.push_back(l.kod);
  EXPECT_EQ(codes, (std::vector<std::string>{"001.002.008", "001.002.009", "001.002.010", "001.002.011", "001.002.012"}));
  EXPECT_TRUE((*lines)[2].kayitli);
  EXPECT_FALSE((*lines)[3].kayitli);
  EXPECT_EQ((*lines)[4].no, 5);

  // A code taken after the list was made is refused by the save, and the series goes on.
  addCard(makeCard("01", "001002011", "Masa"));
  // Every line gets a result. 010 was flagged in the list and 011 was taken after the list was
  // made; both come back without a card id, and the rest are created.
  auto results = KartKopyala(session_, *locks_, source, "01", *lines);
  ASSERT_TRUE(results) << results.message();
  ASSERT_EQ(results->size(), 5u);
  std::vector<std::string> created, refused;
  // A zero ulas marks a refused line.
  for (const auto& r : *results) (r.ulas ? created : refused).push_back(r.kod);
  EXPECT_EQ(created, (std::vector<std::string>{"001.002.008", "001.002.009", "001.002.012"}));
  EXPECT_EQ(refused, (std::vector<std::string>{"001.002.010", "001.002.011"}));
  EXPECT_EQ((*results)[3].mesaj, kodKullanilmisMesaji("001.002.011"));

  // The copy keeps the name, the notes and the exit type. Its sale date and amount, transfer code,
  // accumulated depreciation, count date and ledger all start empty.
  const db::KartRow copy = stored((*results)[0].ulas);
  EXPECT_EQ(copy.Adi, "Sandalye");
  EXPECT_EQ(copy.Notlar, "not");
  EXPECT_EQ(copy.CikisTipi, 2);
  EXPECT_TRUE(copy.Sat_Tarih.isNull());
  EXPECT_EQ(copy.Sat_Tutar, 0);
  EXPECT_TRUE(copy.Transfer_Kod.empty());
  EXPECT_EQ(copy.BirikmisAmortisman, 0);
  EXPECT_TRUE(copy.SayimTarihi.isNull());
  EXPECT_TRUE(ledger((*results)[0].ulas).empty());
}

TEST_F(CardCopyTest, BadRequestsAreRefusedAndNothingIsWritten) {
  const db::KartRow source = makeCard("01", "001002007", "Sandalye");
  // Counts of 0 and 1000 are out of range. Three codes from 999.999.998 would need one past
  // 999.999.999, so that series runs out.
  EXPECT_EQ(yeniKodlar(session_, "01", "001.002.008", 0).message(), kCopyCountRange);
  EXPECT_EQ(yeniKodlar(session_, "01", "001.002.008", 1000).message(), kCopyCountRange);
  EXPECT_EQ(yeniKodlar(session_, "01", "", 1).message(), kCopyNoCode);
  EXPECT_EQ(yeniKodlar(session_, "09", "001.002.008", 1).message(), kUnknownDepartment);
  EXPECT_FALSE(yeniKodlar(session_, "01", "999.999.998", 3));  // the series runs out
  // Without the copy right the run is refused before any card is written.
  session_.rights.erase(kRightCopy);
  EXPECT_EQ(KartKopyala(session_, *locks_, source, "01", {{1, "001.002.008", false}}).message(), kNoRight);
  EXPECT_EQ(cardCount(), 0);
}

// The text breaks lines with \r and embeds the source label exactly as it is given.
TEST_F(CardCopyTest, TheConfirmationNamesTheSource) {
  EXPECT_EQ(kopyaSorusu("01 001.002.007"),
            "Seçiminiz Sonucunda 01 001.002.007 Sabit Kıymet Kartından \rYeni Kayıtlar Üretilecektir.\r\r"
            "Kayıt Çoğaltma İşlemini Onaylıyor musunuz?");
}

}  // namespace
