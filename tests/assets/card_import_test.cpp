// Importing new cards from CSV: every faulty row refuses the whole file naming line and field,
// the stamps come from the program, a dry run lists every problem and writes nothing, code
// values missing from the code lists are warned about once, Turkish spreadsheet files read.
#include <gtest/gtest.h>

#include <fstream>

#include "assets/card.h"
#include "fixtures/data_root.h"

using namespace orv;
using namespace orv::assets;

namespace {

// Only right 30 is granted. User id 7 lets the import stamps be checked, and this fixture uses a
// SilentPrompter rather than the recording one.
class CardImport : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.addCompany("ACME");
    session_ = root_.session("ACME");
    session_.rights = {30};
    session_.user.id = 7;
    locks_ = std::make_unique<locks::RecordLocks>(*session_.rootDb, locks::lockSettingsFor(session_),
                                                  prompter_);
  }

  // Writes the bytes in binary mode so that CR, NUL and code-page bytes reach the file unchanged,
  // then imports with automatic encoding detection. A failed call fails the test and returns an
  // empty summary, so the caller's checks still run.
  csv::ImportSummary run(const std::string& bytes, bool dryRun = false) {
    const std::string path = root_.parent() + "/cards.csv";
    // The temporary stream is flushed and closed at the end of this statement, before the import
    // opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
    auto r = KartlariAktar(session_, *locks_, path, {csv::Encoding::Auto, dryRun});
    EXPECT_TRUE(r) << r.message();
    return r ? *r : csv::ImportSummary{};
  }

  long long cards() {
    auto st = session_.companyDb->prepare("SELECT COUNT(*) FROM \"Kart\"");
    st.step();
    return st.getInt(0);
  }

  test::TempDataRoot root_;
  Session session_;
  SilentPrompter prompter_;
  std::unique_ptr<locks::RecordLocks> locks_;
};

const char* kHeader = "Bolum,SabitKiymet,Adi,Alis_Tutari\n";

}  // namespace

TEST_F(CardImport, AnyFaultyRowRefusesTheFileNamingLineAndField) {
  struct Case {
    const char* name;
    std::string rows;
    std::string want;
  };
  const Case cases[] = {
      {"comma in an unquoted name", "01,1,Masa,5\n01,2,Masa, büyük,5\n",
       "Satır 3: 5 alan var, başlık satırında 4"},
      {"short row", "01,1,Masa\n", "Satır 2: 3 alan var, başlık satırında 4 (eksik: Alis_Tutari)"},
      {"NUL", std::string("01,1,Ma\0sa,5\n", 13), "Satır 2, Adi: denetim karakteri içeriyor"},
      {"ESC", "01,1,\x1b[2JMasa,5\n", "Satır 2, Adi: denetim karakteri içeriyor (\"\\x1B[2JMasa\")"},
      {"line end outside notes", "01,1,\"Ma\nsa\",5\n", "Satır 2, Adi: denetim karakteri"},
      {"invalid UTF-8 beside UTF-8", "01,1,Çay\xC3,5\n", "Satır 2, Adi: geçerli UTF-8 metni değil"},
      {"amount too large", "01,1,Masa,1e16\n", "Satır 2, Alis_Tutari: izin verilen aralığın dışında"},
      {"amount not a number", "01,1,Masa,nan\n", "Satır 2, Alis_Tutari: sayı değil"},
      {"too wide", "01,1," + std::string(41, 'x') + ",5\n",
       "Satır 2, Adi: en çok 40 karakter alabilir (girilen: 41 karakter)."},
      {"code twice in the file", "01,1,A,1\n02,1,B,1\n01,1.,C,1\n",
       "Satır 4, SabitKiymet: bu bölüm ve kod dosyanın 2. satırında da var"},
      {"unclosed quote", "01,1,A,1\n01,2,\"B,1\n", "Satır 3: kapanmayan tırnak"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = run(kHeader + c.rows);
    ASSERT_EQ(r.problemCount, 1);
    // rfind(want, 0) == 0 checks that the problem starts with the expected text, so messages may
    // carry further detail.
    EXPECT_EQ(r.problems[0].rfind(c.want, 0), 0u) << r.problems[0];
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(cards(), 0);
  }
}

TEST_F(CardImport, HeaderFaultsAndACodeInTheTableAreRefused) {
  auto path = root_.parent() + "/h.csv";
  // The header misspells Alis_Tutari, and the refusal names the nearest real field.
  std::ofstream(path) << "Bolum,SabitKiymet,Adi,Alis_Tutar\n";
  auto r = KartlariAktar(session_, *locks_, path, {});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.message(), "Satır 1, Alis_Tutar: Kart tablosunda böyle bir alan yok (yakın alan: Alis_Tutari)");
  // A folder path is refused as an import file.
  EXPECT_FALSE(KartlariAktar(session_, *locks_, root_.parent(), {}));  // a folder

  ASSERT_TRUE(run(std::string(kHeader) + "01,1,A,1\n").saved);
  const auto again = run(std::string(kHeader) + "01,2,B,1\n01,1,A,1\n");
  ASSERT_EQ(again.problemCount, 1);
  EXPECT_EQ(again.problems[0].rfind("Satır 3, SabitKiymet: Girdiğiniz 1 Nolu", 0), 0u) << again.problems[0];
  EXPECT_EQ(cards(), 1);

  // With no rights the same file is refused.
  session_.rights = {};
  EXPECT_FALSE(KartlariAktar(session_, *locks_, path, {}));
}

// The file's stamp values are ignored. The creator comes from the session user (7) and CreateDate
// is a fresh ten-character stamp. A new card gets no modifier or modification date.
TEST_F(CardImport, StampsAreTheProgramsNotTheFiles) {
  const auto r = run("Bolum,SabitKiymet,Adi,CreateBy,CreateDate,ModifiedBy,ModifiedDate\n"
                     "01,1,A,99,0101990000,98,0202990000\n");
  ASSERT_TRUE(r.saved);
  const auto card = db::KartRepository(*session_.companyDb).findByCode("01", "1");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->CreateBy, 7);
  EXPECT_NE(card->CreateDate, "0101990000");
  EXPECT_EQ(card->CreateDate.size(), 10u);
  EXPECT_EQ(card->ModifiedBy, 0);
  EXPECT_EQ(card->ModifiedDate, "");
}

TEST_F(CardImport, DryRunListsEveryBadRowAndWritesNothing) {
  const std::string file = std::string(kHeader) +
                           "01,1,Masa,5\n"
                           "01,2,Dolap,beş\n"
                           "01,3,Sehpa,5\n"
                           "01,4,,5\n"
                           "01,1,Kopya,5\n"
                           "01,6,Raf,6\n";
  const auto r = run(file, /*dryRun=*/true);
  EXPECT_EQ(r.problemCount, 3);
  ASSERT_EQ(r.problems.size(), 3u);
  EXPECT_EQ(r.problems[0].rfind("Satır 3, Alis_Tutari", 0), 0u) << r.problems[0];
  EXPECT_EQ(r.problems[1].rfind("Satır 5, Adi", 0), 0u) << r.problems[1];
  EXPECT_EQ(r.problems[2].rfind("Satır 6, SabitKiymet", 0), 0u) << r.problems[2];
  EXPECT_EQ(r.rows, 3);
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(cards(), 0);

  // The import itself finds the same three and saves nothing; a sound file's dry run neither.
  EXPECT_EQ(run(file).problemCount, 3);
  EXPECT_EQ(cards(), 0);
  // A sound file's dry run reports its row but still stores nothing.
  const auto sound = run(std::string(kHeader) + "01,1,Masa,5\n", true);
  EXPECT_EQ(sound.problemCount, 0);
  EXPECT_EQ(sound.rows, 1);
  EXPECT_EQ(cards(), 0);
}

TEST_F(CardImport, CodeValuesMissingFromTheListsAreWarnedOnceEach) {
  session_.codeLists.codes[0] = {"000=", "01=Merkez"};
  session_.codeLists.codes[1] = {"000=", "A=Bir"};
  const auto r = run("Bolum,SabitKiymet,Adi,Ozel1,Ozel2\n01,1,A,A,\n07,2,B,X,\n07,3,C,X,Y\n01,4,D,,\n");
  ASSERT_TRUE(r.saved);
  EXPECT_EQ(r.warnings, (std::vector<std::string>{
                            "Bölüm değeri \"07\" kod listesinde yok (ilk olarak satır 3).",
                            "Özel Kod-1 değeri \"X\" kod listesinde yok (ilk olarak satır 3).",
                            "Özel Kod-2 değeri \"Y\" kod listesinde yok (ilk olarak satır 4).",
                        }));
  EXPECT_EQ(cards(), 4);
}

TEST_F(CardImport, TurkishSpreadsheetFileInTheCodePage) {
  // ";" separated, decimal comma with thousands, dd.mm.yyyy, code page 1254, CRLF.
  const auto r = run(
      "Bolum;SabitKiymet;Adi;Alis_Tarihi;Alis_Tutari;Notlar\r\n"
      "01;1.01;\xC7\xD0\xDD\xD6\xDE\xDC\xE7\xF0\xFD\xF6\xFE\xFC;15.03.2004;12.345,67;\"bir; iki\r\n\xFC\xE7\"\r\n");
  ASSERT_TRUE(r.saved) << (r.problems.empty() ? "" : r.problems[0]);
  ASSERT_EQ(r.warnings.size(), 2u);  // the code page, the department not in the list
  EXPECT_NE(r.warnings[0].find("Windows-1254"), std::string::npos);
  // The code "1.01" is stored as "101".
  const auto card = db::KartRepository(*session_.companyDb).findByCode("01", "101");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->Adi, "ÇĞİÖŞÜçğıöşü");
  // "12.345,67", with a dot for thousands and a comma for decimals, is read as 12345.67.
  EXPECT_EQ(card->Alis_Tutari, 12345.67);
  EXPECT_EQ(card->Alis_Tarihi, Date::fromYMD(2004, 3, 15));
  EXPECT_EQ(card->Notlar, "bir; iki\r\nüç");
}

TEST_F(CardImport, AmountsWithMoreDecimalsThanTheCompanyKeepsAreRefused) {
  const std::string file = "Bolum,SabitKiymet,Adi,Alis_Tutari,Kdv_Orani,Kdv_Tutari\n"
                           "01,1,Masa,1234.56,18.125,222.22\n"  // a rate may have more
                           "01,2,Dolap,1234.567,18,222.22\n"
                           "01,3,Sehpa,100,18,18.005\n";
  const auto r = run(file, /*dryRun=*/true);
  ASSERT_EQ(r.problems.size(), 2u);
  EXPECT_EQ(r.problems[0],
            "Satır 3, Alis_Tutari: firma tutarları kuruşuyla tutuyor (Kurus1): en çok 2 ondalık "
            "hane olabilir (\"1234.567\")");
  EXPECT_EQ(r.problems[1].rfind("Satır 4, Kdv_Tutari: firma tutarları kuruşuyla", 0), 0u)
      << r.problems[1];

  // With Kurus1 off only whole amounts pass, so 1200.50 is refused.
  root_.addCompany("TAM", /*kurus1=*/false);
  session_ = root_.session("TAM");
  session_.rights = {30};
  const auto whole = run("Bolum,SabitKiymet,Adi,Alis_Tutari\n01,1,Masa,1200\n01,2,Dolap,1200.50\n",
                         true);
  ASSERT_EQ(whole.problems.size(), 1u);
  EXPECT_EQ(whole.problems[0].rfind("Satır 3, Alis_Tutari: firma kuruş kullanmıyor (Kurus1 kapalı)",
                                    0),
            0u)
      << whole.problems[0];
}

// Only fields that differ from okunan are checked. The stored 4938.268 passes unchanged, and the
// changed rate 18.125 passes because rates are exempt. A changed HurdaDegeri of 10.005 fails. With
// kuruş off, the changed 24691.34 fails.
TEST(KartTutarKontrol, RefusesOnlyTheAmountsTheUserChanged) {
  KartKaydi kayit;
  kayit.okunan.BirikmisAmortisman = 4938.268;  // stored before amounts were kept to the kuruş
  kayit.kart = kayit.okunan;
  kayit.kart.Alis_Tutari = 24691.34;
  kayit.kart.Kdv_Orani = 18.125;
  EXPECT_TRUE(KartTutarKontrol(kayit, true));
  kayit.kart.HurdaDegeri = 10.005;
  const Status s = KartTutarKontrol(kayit, true);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.message(), "HurdaDegeri 10.005: firma tutarları kuruşuyla tutuyor (Kurus1): en çok 2 "
                         "ondalık hane olabilir");
  kayit.kart.HurdaDegeri = 10;
  EXPECT_FALSE(KartTutarKontrol(kayit, false));  // 24 691.34 without kuruş
}
