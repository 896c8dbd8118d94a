/*
 * Tests the parameter store that loadParameters and the printer setup read from. Each test gets a
 * fresh temporary database with the Parameter tables. Single values are read, ensured and stored
 * by title through readParameter, ensureParameter and storeParameter, and storeParameter checks
 * the values that the load parses as numbers. loadParameters fills SistemDegerleri from the rows,
 * writes any missing system parameters, reports bad values through the prompter and keeps going.
 * Printer rows are decoded by decodeControlItem and decodePrinterRow, and selectPrinter picks a
 * definition for a user name from the definition and user-assignment groups.
 */
#include "data/parameters.h"

#include <gtest/gtest.h>

#include "data/catalogue.h"
#include "data/data_root.h"
#include "data/rows.h"
#include "fixtures/recording_prompter.h"
#include "fixtures/temp_dir.h"

using namespace orv;
using namespace orv::db;

namespace {

using test::RecordingPrompter;

// The home folder passed to loadParameters and systemParameters; the default program and temp
// paths are built under it as Demirbas and Demirbas/Usr.
const std::string kHome = "/opt/ORVAN.WIN";

class ParametersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::move(Database::open(dir.str())).value();
    createTables(*db, FolderKind::Parameter);
  }
  // Writes straight into paramalt without storeParameter's checks, so tests can plant values the
  // store would refuse, such as a non-numeric VAT rate; group goes to UlasParamTop.
  void addRow(int group, const std::string& kod, const std::string& title, const std::string& d1,
              const std::string& d2 = "") {
    auto r = insertRow(*db, table("paramalt"),
                       Row{{"UlasParamTop", static_cast<long long>(group)}, {"Kod", kod},
                           {"Baslik", title}, {"Deger1", d1}, {"Deger2", d2}});
    ASSERT_TRUE(r.isOk()) << r.message();
  }
  // Loads as user "ali" with kHome, filling values and printer and sending any messages to
  // prompter.
  Status load() { return loadParameters(*db, user, values, printer, prompter, kHome); }
  // A definition whose reset sequence is the single byte `marker`.
  void addPrinter(const std::string& code, const std::string& title, char flag, int marker) {
    // Deger1 is the flag character, the title, '@', then one control item, e.g. flag '0',
    // "Birinci", 65 gives "0Birinci@65;@", and it decodes to codes[0] == "A".
    addRow(kGroupPrinters, code, title, std::string(1, flag) + title + "@" + std::to_string(marker) + ";@");
  }
  test::TempDir dir;
  std::unique_ptr<Database> db;
  std::string user = "ali";
  SistemDegerleri values;
  PrinterDefinition printer;
  RecordingPrompter prompter;
};

}  // namespace

// A default passed to readParameter writes nothing; ensureParameter inserts only when the title is
// missing, so the second call keeps "1"; storeParameter overwrites an existing row or adds a new
// one.
TEST_F(ParametersTest, ReadEnsureAndStore) {
  EXPECT_EQ(readParameter(*db, "Genel KDV Oranı", "18"), "18");
  EXPECT_EQ(countRows(*db, table("paramalt")), 0);  // reading writes nothing
  ASSERT_TRUE(ensureParameter(*db, "Yuvarlama Değeri", "1", 1, "030").isOk());
  ASSERT_TRUE(ensureParameter(*db, "Yuvarlama Değeri", "5", 1, "030").isOk());
  EXPECT_EQ(readParameter(*db, "Yuvarlama Değeri", ""), "1");
  ASSERT_TRUE(storeParameter(*db, "Yuvarlama Değeri", "10").isOk());
  ASSERT_TRUE(storeParameter(*db, "Yeni Başlık", "x").isOk());
  EXPECT_EQ(readParameter(*db, "Yuvarlama Değeri", ""), "10");
  EXPECT_EQ(readParameter(*db, "Yeni Başlık", ""), "x");
  EXPECT_EQ(readParameter(*db, "yeni başlık", "yok"), "yok");  // titles are exact
  EXPECT_EQ(countRows(*db, table("paramalt")), 2);
}

// 241 characters is one over the 240 that Deger1 takes; the store fails and the old value stays.
TEST_F(ParametersTest, StoringATooLongValueChangesNothing) {
  ASSERT_TRUE(storeParameter(*db, "A", "eski").isOk());
  const Status s = storeParameter(*db, "A", std::string(241, 'x'));
  ASSERT_FALSE(s.isOk());
  EXPECT_EQ(s.message(), "paramalt tablosunun Deger1 alanı en çok 240 karakter alabilir (girilen: 241 karakter).");
  EXPECT_EQ(readParameter(*db, "A", ""), "eski");
}

// On an empty store the load uses defaults, writes every one of the 29 system parameters, and
// stores the company and root folders under kDataPathTitle and kRootPathTitle.
TEST_F(ParametersTest, EmptyStoreLoadsTheDefaultsAndEnsuresEveryParameter) {
  values.companyFolder = "/d/ACME";
  values.rootFolder = "/d/DATA";
  ASSERT_TRUE(load().isOk());
  EXPECT_TRUE(prompter.messages.empty());
  EXPECT_EQ(values.dateSeparator, '\\');  // no "Tarih Ayıracı" row: a backslash
  EXPECT_EQ(values.thousandSeparator, ',');
  EXPECT_EQ(values.programPath, kHome + "/Demirbas");
  EXPECT_EQ(values.tempPath, kHome + "/Demirbas/Usr");
  EXPECT_EQ(values.linesPerPage, 60);
  EXPECT_EQ(values.turkishLetters, 1);
  EXPECT_DOUBLE_EQ(values.generalVatRate, 18);
  EXPECT_EQ(values.subUnitName, "Kr");
  EXPECT_EQ(values.cardLayout, 1);
  for (const auto& p : systemParameters(kHome)) EXPECT_TRUE(parameterExists(*db, p.title)) << p.title;
  EXPECT_EQ(readParameter(*db, kDataPathTitle, ""), "/d/ACME");
  EXPECT_EQ(readParameter(*db, kRootPathTitle, ""), "/d/DATA");
  EXPECT_EQ(systemParameters(kHome).size(), 29u);
}

// "8,5" reads as 8.5 because the decimal separator ',' is loaded too; "çok" leaves the default 60,
// while an "x" gives 0 for Turkish letters but 1 for the card layout.
TEST_F(ParametersTest, ConversionsOfStoredValues) {
  addRow(1, "", "Sayı Ondalık Simgesi", ",");
  addRow(1, "", "Sayı Basamak Gruplandırma Simgesi", ".");
  addRow(1, "", "Tarih Ayıracı", "");
  addRow(1, "", "Genel KDV Oranı", "8,5");
  addRow(1, "", "Bir Sayfada Yazılacak Satır", "çok");
  addRow(1, "", "Form Basımlarında Ön İzleme Olsun", "1");
  addRow(1, "", "Çıktılarda Türkçe Harf Basılsın", "x");
  addRow(1, "", "Sabit Kıymet Bilgileri Kart Düzeninde Görüntülensin (1/0)", "x");
  ASSERT_TRUE(load().isOk());
  EXPECT_EQ(values.decimalSeparator, ',');
  EXPECT_EQ(values.thousandSeparator, '.');
  EXPECT_EQ(values.dateSeparator, ' ');  // empty value: a blank
  EXPECT_DOUBLE_EQ(values.generalVatRate, 8.5);
  EXPECT_EQ(values.linesPerPage, 60);
  EXPECT_TRUE(values.previewForms);
  EXPECT_EQ(values.turkishLetters, 0);
  EXPECT_EQ(values.cardLayout, 1);
}

// Each bad value gives one prompter message and its default (18 and 1), and the group 6 row read
// later still arrives.
TEST_F(ParametersTest, ANonNumericVatRateOrTraceValueIsReportedAndTheLoadGoesOn) {
  addRow(1, "", "Genel KDV Oranı", "on sekiz");
  addRow(1, "", "Amortisman Hesabında Kullanılacak İz Değeri", "");
  addRow(6, "004", "Yerel Para Alt Birim Sembolü", "Krş");
  ASSERT_TRUE(load().isOk());
  EXPECT_DOUBLE_EQ(values.generalVatRate, 18);
  EXPECT_DOUBLE_EQ(values.traceValue, 1);
  EXPECT_EQ(values.subUnitName, "Krş");  // read after the failing rows
  ASSERT_EQ(prompter.messages.size(), 2u);
  EXPECT_EQ(prompter.messages[0].second,
            "\"Genel KDV Oranı\" parametresinin değeri (on sekiz) sayı değil; varsayılan değer 18 kullanılıyor.");
  EXPECT_NE(prompter.messages[1].second.find("\"Amortisman Hesabında Kullanılacak İz Değeri\""), std::string::npos);
}

// With every INSERT failing, the load fails and leaves values as they were (77, not the default
// 60) and the table with no rows.
TEST_F(ParametersTest, AFailingWriteDuringTheLoadLeavesValuesAndStoreUnchanged) {
  values.linesPerPage = 77;
  Database::setWriteFaultHook([](std::string_view sql) { return sql.find("INSERT") != sql.npos; });
  const Status s = load();
  Database::setWriteFaultHook(nullptr);
  EXPECT_FALSE(s.isOk());
  EXPECT_EQ(values.linesPerPage, 77);
  EXPECT_EQ(countRows(*db, table("paramalt")), 0);
}

// Items are decimal numbers each ended by ';'. "27;300;15;x;" keeps 27 and 15, but drops 300 and
// x. ";0;-1;256;" keeps nothing, and an unended "27" or "tail" is dropped.
TEST(PrinterDecoding, ControlItemsSkipWhatIsNoByte) {
  EXPECT_EQ(decodeControlItem("27;300;15;x;"), std::string("\x1b\x0f"));
  EXPECT_EQ(decodeControlItem("27;64;tail"), std::string("\x1b\x40"));
  EXPECT_EQ(decodeControlItem(";0;-1;256;"), "");
  EXPECT_EQ(decodeControlItem("27"), "");
}

// d1 carries the flag, the name and sequences 1 to 9, and d2 carries 10 to 20 and then the printer
// field, whose part from " on " onwards is dropped from printerName.
TEST(PrinterDecoding, RowGivesTwentySequencesAndThePrinterName) {
  std::string d1 = "1Epson@";
  for (int i = 1; i <= 9; ++i) d1 += std::to_string(i) + ";@";
  std::string d2;
  for (int i = 10; i <= 20; ++i) d2 += std::to_string(i) + ";@";
  d2 += "Epson LQ on LPT1:@";
  const PrinterDefinition p = decodePrinterRow(d1, d2);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(p.codes[i], std::string(1, static_cast<char>(i + 1))) << i;
  EXPECT_EQ(p.printerName, "Epson LQ");
}

// A user with no assignment gets the definition flagged '1' (66). "HALI" and "veli" match whole
// names, case aside, while "ALI" and "VEL" are only parts of names, so they fall back to 66.
TEST_F(ParametersTest, PrinterAssignmentComparesWholeUserNames) {
  addPrinter("A", "Birinci", '0', 65);
  addPrinter("B", "İkinci", '1', 66);
  addRow(kGroupPrinterUsers, "A", "Y:A", "HALI;VELİ;");
  struct Case { const char* user; int marker; };
  for (const Case c : {Case{"ALI", 66}, Case{"HALI", 65}, Case{"veli", 65}, Case{"VEL", 66}}) {
    PrinterDefinition p;
    selectPrinter(*db, c.user, p);
    EXPECT_EQ(p.codes[0], std::string(1, static_cast<char>(c.marker))) << c.user;
  }
}

// C is assigned to ALI and A to every user through "0;". The rows are taken in title order, so
// "Y:A" comes before "Y:C" and A wins.
TEST_F(ParametersTest, AnAllUsersRowFirstInTitleOrderWins) {
  addPrinter("A", "Birinci", '0', 65);
  addPrinter("B", "İkinci", '1', 66);
  addPrinter("C", "Üçüncü", '0', 67);
  addRow(kGroupPrinterUsers, "C", "Y:C", "ALI;");
  addRow(kGroupPrinterUsers, "A", "Y:A", "0;");
  PrinterDefinition p;
  selectPrinter(*db, "ali", p);
  EXPECT_EQ(p.codes[0], "A");
}

// The only definition is flagged '0' and has no assignment, so selectPrinter changes nothing in p.
TEST_F(ParametersTest, WithoutAnyDefinitionThePrinterStaysAsItWas) {
  addPrinter("A", "Birinci", '0', 65);  // not current, not assigned
  PrinterDefinition p;
  p.printerName = "önceki";
  selectPrinter(*db, "ali", p);
  EXPECT_EQ(p.printerName, "önceki");
}

// Years must lie in 1900..2500 inclusive, integers must parse and fit (99999999999 and 256 fail),
// the VAT rate must be a finite number, and a title the load does not parse takes any text.
TEST_F(ParametersTest, ValuesTheLoadReadsAsNumbersAreCheckedWhenStored) {
  struct Case {
    const char* title;
    const char* value;
    bool ok;
  };
  const Case cases[] = {
      {"Amortisman Hesaplama Aktif Yılı", "2024", true},
      {"Amortisman Hesaplama Aktif Yılı", "1900", true},
      {"Amortisman Hesaplama Aktif Yılı", "2500", true},
      {"Amortisman Hesaplama Aktif Yılı", "1899", false},
      {"Amortisman Hesaplama Aktif Yılı", "2501", false},
      {"Muhasebe Firması Aktif Yılı", "20x4", false},
      {"Bir Sayfada Yazılacak Satır", "66", true},
      {"Bir Sayfada Yazılacak Satır", "altmış", false},
      {"Dosya Tampon Kayıt Sınırı", "99999999999", false},
      {"Çizgi Kalınlığı", "256", false},
      {"Çıktılarda Türkçe Harf Basılsın", "0", true},
      {"Genel KDV Oranı", "18.5", true},
      {"Genel KDV Oranı", "on sekiz", false},
      {"Genel KDV Oranı", "inf", false},
      {"Amortisman Hesabında Kullanılacak İz Değeri", "", false},
      {"Tarih Ayıracı", "/", true},
      {"Serbest Başlık", "her şey", true}};
  for (const Case& c : cases) {
    const Status s = storeParameter(*db, c.title, c.value);
    EXPECT_EQ(s.isOk(), c.ok) << c.title << " = " << c.value << ": " << s.message();
    if (!c.ok) {
      EXPECT_NE(s.message().find(c.title), std::string::npos) << s.message();
      // The "(yok)" default shows the refused value was not stored.
      EXPECT_NE(readParameter(*db, c.title, "(yok)"), c.value);
    }
  }
  EXPECT_EQ(storeParameter(*db, "Amortisman Hesaplama Aktif Yılı", "3000").message(),
            "\"Amortisman Hesaplama Aktif Yılı\" parametresine 1900 ile 2500 arasında bir yıl "
            "girilmelidir: 3000");
}

// Once ',' is the stored decimal separator, "8,5" is accepted, and "8.5" still is.
TEST_F(ParametersTest, ANumberMayUseTheDecimalSeparatorOfTheParameters) {
  ASSERT_TRUE(storeParameter(*db, "Sayı Ondalık Simgesi", ",").isOk());
  EXPECT_TRUE(storeParameter(*db, "Genel KDV Oranı", "8,5").isOk());
  EXPECT_TRUE(storeParameter(*db, "Genel KDV Oranı", "8.5").isOk());
}
