// The card's computed values: VAT, the end date of depreciation, header and banners.
#include "assets/card_values.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::assets;

namespace {

// Builds the session shared by the header and banner tests. Its mask "999.999.999" turns "1234567"
// into "123.456.7", and its '/' separator gives dates such as "01/04/05".
Session sessionWithSlash() {
  Session s;
  s.values.dateSeparator = '/';
  s.values.assetCodeMask = "999.999.999";
  s.values.generalVatRate = 18;
  return s;
}

// The third argument picks the rounding. With true the result keeps two decimals: 1234.56 × 18% =
// 222.2208 becomes 222.22. With false it is a whole number: 1255 × 18% = 225.9 becomes 226.
TEST(CardValues, VatFollowsAmountAndRateOnTheSubUnit) {
  EXPECT_EQ(kdvTutari(1000, 18, true), 180);
  EXPECT_EQ(kdvTutari(2000, 0, true), 0);
  EXPECT_EQ(kdvTutari(1234.56, 18, true), 222.22);  // 222.2208
  EXPECT_EQ(kdvTutari(24691.34, 8, true), 1975.31);  // 1975.3072
  EXPECT_EQ(kdvTutari(1250, 18, false), 225);
  EXPECT_EQ(kdvTutari(1255, 18, false), 226);        // 225.9
}

// In the cases, kind 0 ends one year short of the rate's full life, so 20% from 2004 ends in 2008.
// Kind 1 adds that year back, ending in 2009. A rate of 100 or 0 with kind 0 returns the start
// date itself.
TEST(CardValues, EndDateOfDepreciation) {
  struct Case { double rate; int kind; Date start; Date end; };
  const Case cases[] = {
      {20, 0, Date::fromYMD(2004, 3, 15), Date::fromYMD(2008, 3, 15)},
      {20, 1, Date::fromYMD(2004, 3, 15), Date::fromYMD(2009, 3, 15)},
      {15, 0, Date::fromYMD(2004, 1, 1), Date::fromYMD(2010, 1, 1)},
      {33.33, 0, Date::fromYMD(2005, 1, 1), Date::fromYMD(2008, 1, 1)},
      {100, 0, Date::fromYMD(2005, 6, 1), Date::fromYMD(2005, 6, 1)},
      {0, 0, Date::fromYMD(2005, 6, 1), Date::fromYMD(2005, 6, 1)},
      {0, 1, Date::fromYMD(2005, 6, 1), Date::fromYMD(2006, 6, 1)},
      {25, 0, Date::fromYMD(2004, 2, 29), Date::fromYMD(2007, 2, 28)},  // day limited
  };
  // The streamed rate and kind name the failing case in the test output.
  for (const auto& c : cases)
    EXPECT_EQ(bitisTarihi(c.start, c.rate, c.kind), c.end) << c.rate << " kind " << c.kind;
  // A null start date must give a null end date rather than a computed one.
  EXPECT_TRUE(bitisTarihi(Date(), 20, 0).isNull());
}

// The VAT rate of a blank card comes from the session's general rate. Setting that rate to 8
// proves the value is not a fixed 18.
TEST(CardValues, NewCardTakesTheParameterVatRate) {
  Session s = sessionWithSlash();
  s.values.generalVatRate = 8;
  const db::KartRow k = yeniBosKart(s);
  EXPECT_EQ(k.Kdv_Orani, 8);
  EXPECT_TRUE(k.Adi.empty());
  EXPECT_TRUE(k.Alis_Tarihi.isNull());
}

// For a saved card the header is the masked code, a colon and the name. For a new card it is a
// fixed title, whatever the fields hold.
TEST(CardValues, HeaderShowsMaskedCodeAndName) {
  Session s = sessionWithSlash();
  db::KartRow k;
  k.SabitKiymet = "1234567";
  k.Adi = "Masa";
  EXPECT_EQ(kartBasligi(s, k, false), "123.456.7: Masa");
  EXPECT_EQ(kartBasligi(s, k, true), "Yeni Demirbaş Girişi");
}

// A card with no transfer or exit data gives empty banners. The transfer banner joins its incoming
// and outgoing lines with a newline. Each code goes through the mask: "100200" becomes "100.200",
// while "300" stays as it is.
TEST(CardValues, BannersOfTransfersAndExits) {
  Session s = sessionWithSlash();
  db::KartRow k;
  EXPECT_EQ(transferBandi(s, k), "");
  EXPECT_EQ(cikisBandi(s, k), "");
  k.GelenTransferKodu = "100200";
  k.GelenTransferTarihi = Date::fromYMD(2005, 4, 1);
  k.Transfer_Kod = "300";
  k.Transfer_Tarih = Date::fromYMD(2006, 5, 2);
  EXPECT_EQ(transferBandi(s, k),
            "100.200 Kaydından Transfer Olundu-01/04/05\n300 Kaydına Transfer Edildi-02/05/06");
  k.Sat_Tarih = Date::fromYMD(2007, 1, 9);
  const char* expected[] = {" Tarihinde Satıldı.", " Tarihinde Hibe Edildi.", " Tarihinde Zayi oldu.",
                            " Tarihinde Satıldı."};
  // Exit types 0 to 3 each pick a text, and type 3 shows the same "sold" text as type 0.
  for (int type = 0; type < 4; ++type) {
    k.CikisTipi = type;
    EXPECT_EQ(cikisBandi(s, k), std::string("09/01/07") + expected[type]);
  }
}

}  // namespace
