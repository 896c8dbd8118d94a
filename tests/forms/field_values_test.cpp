// Box texts of forms on a fixture card: system words, card and ledger keywords, functions.
#include "forms/field_values.h"

#include <gtest/gtest.h>

namespace orv::forms {
namespace {

Session fixtureSession() {
  Session s;
  s.user = {7, "Ayşe Yılmaz", "AYSE", "10.0.0.5"};
  s.values.dateSeparator = '.';
  s.values.thousandSeparator = '.';
  s.values.decimalSeparator = ',';
  // With '.' as date and thousands separator and ',' as decimal separator, 1234567.5 prints as
  // 1.234.567,50. The mask turns SABITKIYMET 001002003 into 001.002.003.
  s.values.assetCodeMask = "999.999.999";
  s.values.subUnitName = "Kr";
  s.company.kurus1 = true;
  s.company.localCurrency = "TL";
  s.company.accountGroupSeparator = '.';
  s.formats = NumberFormats::choose(true, false);
  // List 0 maps department 01 to Muhasebe, and list 2 maps OZEL2 M2 to Mavi. OZEL3 ZZ has no
  // mapping and gives an empty text.
  s.codeLists.codes[0] = {"000=", "01=Muhasebe", "02=Üretim"};
  s.codeLists.codes[2] = {"000=", "K1=Kırmızı", "M2=Mavi"};
  return s;
}

db::KartRow fixtureCard() {
  db::KartRow k;
  k.Bolum = "01";
  k.SabitKiymet = "001002003";
  k.Adi = "Dizüstü Bilgisayar";
  k.SeriNo = "SN-42";
  k.Zimmet = "Ali Veli";
  k.Ozel2 = "M2";
  k.Ozel3 = "ZZ";
  k.Alis_Tarihi = Date::fromYMD(2024, 3, 15);
  k.Alis_Tutari = 1234567.5;
  k.Kdv_Orani = 20;
  // Each value is picked for a case below: Odeme_Tipi 0 gives Nakit and Sat_Odeme 9 gives an empty
  // text. Amortisman_Donemi 1 gives "3 Aylık" and Degerlendirilir gives Evet.
  k.Odeme_Tipi = 0;
  k.Sat_Odeme = 9;
  k.Amortisman_Donemi = 1;
  k.Amortisman_Orani = 33.33;
  k.Amortisman_BitisYil = 2027;
  k.Degerlendirilir = true;
  return k;
}

class FieldValuesTest : public testing::Test {
 protected:
  FieldValuesTest() {
    context.session = &session;
    context.card = fixtureCard();
    context.now = DateTime{Date::fromYMD(2026, 12, 6), {14, 5, 9, 0}};  // a Sunday
    // There are two helpers named KDV. The lookup gives the first, 246913,5. The lower-case "kdv"
    // finds neither, so helper names match case-sensitively.
    context.helpers = {{"KDV", "", 246913.5, false}, {"ORAN", "", 1.0 / 3, false}, {"KDV", "", 1, false}};
    db::LedgerRow r0, r1;
    r0.Tarih = Date::fromYMD(2024, 12, 31);
    r0.IlkDeger = 1000;
    r0.DOrani = 12.5;
    r0.KasaDegeri = 800.25;
    r1.Tarih = Date::fromYMD(2025, 12, 31);
    // r1 carries only a date. The tests read r0's text.
    context.ledgerRows = ledgerRowTexts(session, {r0, r1});
  }
  Session session = fixtureSession();
  FieldContext context;
};

struct Case {
  const char* source;  // "S" system word, "K" card keywords, "F:<name>" function
  const char* argument;
  const char* expected;
};

std::string valueOf(const FieldContext& c, const Case& k) {
  const std::string source = k.source;
  if (source == "S") return SistemDegeri(c, k.argument);
  if (source == "K") return KartDegeri(c, k.argument);
  // The two-character "F:" prefix is cut off, and the rest is the function name.
  return FonksiyonDegeri(c, source.substr(2), k.argument);
}

TEST_F(FieldValuesTest, GivesEachBoxItsText) {
  // Card keywords are split on ';'. Known keywords are trimmed and matched in any case, while an
  // unknown part such as "-" or " xyz" is copied as written. Part offsets count characters, not
  // bytes: in "Dizüstü Bilgisayar", character 3 for 4 gives "züst" and character 9 onward gives
  // "Bilgisayar". Date arithmetic follows the expected values: day 0 is 30.12.1899, which is why
  // an unreadable date plus 1 gives 31.12.1899, and 45000 gives 15.03.2023. 30 days after
  // 15.03.2024 is 14.04.2024.
  const Case cases[] = {
      {"S", "Tarih", "06.12.2026"},
      {"S", "TARİH", "06.12.2026"},
      {"S", "Saat", "14:05:09"},
      {"S", "Gün", "06"},
      {"S", "Ay", "12"},
      {"S", "Yıl", "2026"},
      {"S", "Gün-Yazı ile", "Pazar"},
      {"S", "Ay-Yazı ile", "Aralık"},
      {"S", "Kullanıcı Kodu", "AYSE"},
      {"S", "Kullanıcı Adı", "Ayşe Yılmaz"},
      {"S", "Kullanıcı IP Adresi", "10.0.0.5"},
      {"S", "Bilinmeyen", ""},
      {"K", "ADI;-;BOLUM_KOD", "Dizüstü Bilgisayar-01"},
      {"K", " adi ; xyz", "Dizüstü Bilgisayar xyz"},
      {"K", "", ""},
      {"K", "SABITKIYMET", "001.002.003"},
      {"K", "BOLUM", "Muhasebe"},
      {"K", "OZEL2", "Mavi"},
      {"K", "OZEL_KOD2", "M2"},
      {"K", "OZEL3", ""},
      {"K", "ALIS_TARIHI", "15.03.2024"},
      {"K", "SAT_TARIH", ""},
      {"K", "ALIS_TUTARI", "1.234.567,50"},
      {"K", "KDV_ORANI", "20"},
      {"K", "AMORTISMAN_ORANI", "33,33"},
      {"K", "AMORTISMAN_BITISYIL", "2027"},
      {"K", "ODEME_TIPI", "Nakit"},
      {"K", "SAT_ODEME", ""},
      {"K", "AMORTISMAN_DONEMI", "3 Aylık"},
      {"K", "DEGERLENDIRILIR", "Evet"},
      {"K", "AMORTISMANALIMUZERINDEN", "Hayır"},
      {"F:Yardımcı Formül", "KDV", "246913,5"},
      {"F:Yardımcı Formül", "ORAN", "0,333333333333333"},
      {"F:Yardımcı Formül", "kdv", ""},
      {"F:Değerin Bir Bölümünü Yaz", "A.SABITKIYMET;1;3", "001"},
      {"F:Değerin Bir Bölümünü Yaz", "A.ADI;3;4", "züst"},
      {"F:Değerin Bir Bölümünü Yaz", "A.ADI;9", "Bilgisayar"},
      {"F:Değerin Bir Bölümünü Yaz", "A.ADI;x;3", "Diz"},
      {"F:Değerin Bir Bölümünü Yaz", "A.ADI;40;3", ""},
      {"F:Değerin Bir Bölümünü Yaz", "12.5;1;3", "5"},
      {"F:Sayı Yazı", "1234", "binikiyüzotuzdört TL."},
      {"F:Sayı Yazı", "A.ALIS_TUTARI", "birmilyonikiyüzotuzdörtbinbeşyüzaltmışyedi TL.elli Kr."},
      {"F:Sayı Yazı", "-5", ""},
      {"F:Sayı Yazı", "1000000000000000000", ""},
      {"F:Sayı Yazı", "on", ""},
      {"F:Sayı Yazı", "", ""},
      {"F:Ay Adı", "1", "Ocak"},
      {"F:Ay Adı", "13", ""},
      {"F:Ay Adı", "S.AY", "Aralık"},
      {"F:Toplam Kayıt", "", "1"},
      {"F:Sayfa No", "", "1"},
      {"F:Toplam Sayfa", "", "1"},
      {"F:Topla", "A.ADI; / ;S.YIL;X.son", "Dizüstü Bilgisayar / 2026son"},
      {"F:Koşullu Değer Yaz", "A.ODEME_TIPI;=;Nakit;PEŞİN;VADELİ", "PEŞİN"},
      {"F:Koşullu Değer Yaz", "A.ODEME_TIPI;<>;Nakit;PEŞİN;VADELİ", "VADELİ"},
      {"F:Koşullu Değer Yaz", "A.ODEME_TIPI;=~;Nakit;PEŞİN;VADELİ", "VADELİ"},
      {"F:Koşullu Değer Yaz", "Bil;#;A.ADI;var;yok", "var"},
      {"F:Koşullu Değer Yaz", "b;>;a;evet;hayır", "evet"},
      {"F:Koşullu Değer Yaz", "X.a;=;;boş;dolu", "boş"},
      {"F:Koşullu Değer Yaz", "  ", ""},
      {"F:Tarih Topla", "A.ALIS_TARIHI;30", "14.04.2024"},
      {"F:Tarih Topla", "31/01/2025;1", "01.02.2025"},
      {"F:Tarih Topla", "31.01.2025;1", "31.12.1899"},  // "31." is a prefix: the item gives nothing
      {"F:Tarih Topla", "45000", "15.03.2023"},
      {"F:Tarih Topla", "A.SAT_TARIH;0", ""},
      {"F:Tarih Topla", "Q.x;-3", ""},
      {"F:>SıraNo", "", ""},
      {"F:Daire Çiz", "1;2;3;4", ""},
  };
  // The source and argument are printed with any mismatch, so the failing case can be found in the
  // table.
  for (const Case& c : cases) EXPECT_EQ(valueOf(context, c), c.expected) << c.source << " " << c.argument;
}

TEST_F(FieldValuesTest, WithoutACardTheCardKeywordsAreEmpty) {
  context.card.reset();
  // Without a card, even the literal part "xyz" is dropped, but Topla still appends its literal
  // "x".
  EXPECT_EQ(KartDegeri(context, "ADI;-;xyz"), "");
  EXPECT_EQ(FonksiyonDegeri(context, "Topla", "A.ADI;x"), "x");
}

TEST_F(FieldValuesTest, LedgerColumnsComeFromTheRowText) {
  ASSERT_EQ(context.ledgerRows.size(), 2u);
  // Ledger columns are separated by '@'. Empty fields hold a single space and the ninth holds 0.
  // Numbers and dates use the session's separators.
  EXPECT_EQ(context.ledgerRows[0], "31.12.2024@1.000,00@12,5@ @ @ @ @0@ @ @800,25@");
  EXPECT_EQ(ledgerColumn("tarih", context.ledgerRows[0]), "31.12.2024");
  EXPECT_EQ(ledgerColumn("DORANI", context.ledgerRows[0]), "12,5");
  EXPECT_EQ(ledgerColumn("KASADEGERI", context.ledgerRows[0]), "800,25");
  // An empty row text gives an empty column. SAYAC is not a column at all, so it gives nullopt and
  // not an empty text.
  EXPECT_EQ(ledgerColumn("KASADEGERI", ""), "");
  EXPECT_EQ(ledgerColumn("SAYAC", context.ledgerRows[0]), std::nullopt);
}

TEST(CharacterAtTest, CountsCharactersAndGivesABlankOutside) {
  // Positions start at 1 and count UTF-8 characters. Position 0, a position past the end, or an
  // empty string all give a single space.
  EXPECT_EQ(characterAt("Çğü", 1), "Ç");
  EXPECT_EQ(characterAt("Çğü", 3), "ü");
  EXPECT_EQ(characterAt("Çğü", 4), " ");
  EXPECT_EQ(characterAt("Çğü", 0), " ");
  EXPECT_EQ(characterAt("", 1), " ");
}

}  // namespace
}  // namespace orv::forms
