// The new-lira conversion: money fields divided and rounded, rates untouched, the backup
// holding the old amounts, the run recorded once, a second run and a running one refused;
// the start from the main window with its checks and the argument list.
#include "depreciation/currency_conversion.h"

#include <gtest/gtest.h>

#include "data/data_root.h"
#include "data/file_lock.h"
#include "data/migration.h"
#include "data/server_folders.h"
#include "depreciation/ledger_store.h"
#include "fixtures/data_root.h"
#include "fixtures/engine_folder.h"
#include "fixtures/recording_prompter.h"

using namespace orv;
using namespace orv::depreciation;

namespace {

// Each test starts from company ESKI with one card and a one-row ledger whose amounts are large
// enough for the conversion's division and rounding to show; args() builds the five-item list
// ytlCevir takes: company folder, conversion type, data root, company name and year.
class Conversion : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.addCompany("ESKI");
    session_ = root_.session("ESKI");
    db::KartRow k;
    k.Bolum = "01";
    k.SabitKiymet = "100";
    // After conversion this is expected as 12345.68: 12345678901 / 1000000 = 12345.678901, rounded
    // to two places.
    k.Alis_Tutari = 12345678901;
    // A rate, not money: the test expects it still 18 after the run.
    k.Kdv_Orani = 18;
    k.Amortisman_Orani = 20;
    ulas_ = db::KartRepository(*session_.companyDb).insert(k);
    CalismaDefteri d;
    d.ulasKart = ulas_;
    DefterSatiri s;
    s.Tarih = Date::fromYMD(2004, 12, 31);
    s.Ilkdeger = 12345678901;
    s.AmortismanOrani = 20;
    // Expected as 2469.14 (2469.1357802 rounded); the cash value below is expected as 9876.54
    // (9876.5431208 rounded), while the row's rate of 20 stays.
    s.AmortismanTutari = 2469135780.2;
    s.KasaDegeri = 9876543120.8;
    d.satirlar.push_back(s);
    ASSERT_TRUE(DefterKaydet(*session_.companyDb, d));
  }

  std::vector<std::string> args() const {
    // The type is passed with blanks around it; the run still records it as 3 in CevrimIslemi.
    return {root_.companyFolder("ESKI"), " 3 ", root_.root(), "ESKI", "2004"};
  }

  test::TempDataRoot root_;
  Session session_;
  long long ulas_ = 0;
};

}  // namespace

TEST_F(Conversion, ConvertsMoneyOnceAndKeepsABackup) {
  const CevrimCiktisi out = ytlCevir(args());
  ASSERT_EQ(out.sonuc, CevrimSonucu::Tamam) << out.mesaj;
  db::KartRepository repo(*session_.companyDb);
  const auto kart = repo.find(ulas_);
  EXPECT_DOUBLE_EQ(kart->Alis_Tutari, 12345.68);
  EXPECT_DOUBLE_EQ(kart->Kdv_Orani, 18);
  const auto rows = repo.ledgerOf(ulas_);
  EXPECT_DOUBLE_EQ(rows[0].IlkDeger, 12345.68);
  EXPECT_DOUBLE_EQ(rows[0].AmortismanTutari, 2469.14);
  EXPECT_DOUBLE_EQ(rows[0].KasaDegeri, 9876.54);
  EXPECT_DOUBLE_EQ(rows[0].AmortismanOrani, 20);

  // Reads the run's record for this folder: its type, whether a backup was made, and whether start
  // and end times were both set.
  auto st = session_.rootDb->prepare(
      "SELECT \"Tipi\", \"Yedek\", \"Baslangic\" IS NOT NULL, \"Bitis\" IS NOT NULL FROM \"CevrimIslemi\" WHERE \"Klasor\" = ?1");
  st.bind(1, root_.companyFolder("ESKI"));
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.getInt(0), 3);
  EXPECT_TRUE(st.getBool(1));  // a logical: the backup was made
  EXPECT_NE(out.mesaj.find(out.yedek), std::string::npos);
  EXPECT_TRUE(st.getBool(2) && st.getBool(3));
  // Attaching the backup file to the company database lets the old card amount be read back; the
  // backup must still hold 12345678901.
  auto direct = session_.companyDb->prepare("ATTACH DATABASE ?1 AS yedek");
  direct.bind(1, out.yedek);
  direct.run();
  auto oldAmount = session_.companyDb->prepare("SELECT \"Alis_Tutari\" FROM yedek.\"Kart\"");
  ASSERT_TRUE(oldAmount.step());
  EXPECT_DOUBLE_EQ(oldAmount.getDouble(0), 12345678901);

  // The record written by the first run refuses this one as Yapilmis; without it the amount would
  // be divided again, 12345.68 becoming 0.01.
  const CevrimCiktisi again = ytlCevir(args());
  EXPECT_EQ(again.sonuc, CevrimSonucu::Yapilmis);
  EXPECT_DOUBLE_EQ(db::KartRepository(*session_.companyDb).find(ulas_)->Alis_Tutari, 12345.68);
}

// On a server the backup is a copy of the company's folder made in the conversion's own
// transaction: a conversion that fails leaves neither converted amounts nor a backup.
TEST_F(Conversion, OnAServerTheBackupIsACopyOfTheFolderAndGoesWithAFailedConversion) {
  test::EngineFolder server(db::Engine::PostgreSQL);
  ORV_SKIP_WITHOUT_ENGINE(server);
  test::RecordingPrompter p;
  const std::string root = server.sub("DATA");
  // Migrating the SQLite root to the server puts the same card and ledger there, so the
  // expectations below match those of the file-based test.
  ASSERT_TRUE(db::migrateToServer(root_.root(), root, p));
  const std::string company = db::companyFolderOf(root, "ESKI");
  auto db = db::Database::open(company, db::Database::Mode::MustExist);
  ASSERT_TRUE(db) << db.message();
  auto backups = [&] { return db::serverFoldersBeside(**db, company + "/YEDEK"); };

  // Every write whose SQL names KartAmortisman fails, so the conversion fails partway; the
  // expectations require that neither a backup folder nor a divided amount is left.
  db::Database::setWriteFaultHook([](std::string_view sql) { return sql.find("KartAmortisman") != sql.npos; });
  const CevrimCiktisi failed = ytlCevir({company, "3", root, "ESKI", "2004"});
  db::Database::setWriteFaultHook(nullptr);
  EXPECT_EQ(failed.sonuc, CevrimSonucu::Hata);
  EXPECT_TRUE(backups().empty());
  EXPECT_DOUBLE_EQ(db::KartRepository(**db).find(ulas_)->Alis_Tutari, 12345678901);

  // With the hook removed the same arguments succeed, and exactly one backup folder appears,
  // holding the unconverted amount.
  const CevrimCiktisi out = ytlCevir({company, "3", root, "ESKI", "2004"});
  ASSERT_EQ(out.sonuc, CevrimSonucu::Tamam) << out.mesaj;
  ASSERT_EQ(backups().size(), 1u);
  EXPECT_TRUE(db::sameServerFolder(backups().front(), out.yedek));
  EXPECT_DOUBLE_EQ(db::KartRepository(**db).find(ulas_)->Alis_Tutari, 12345.68);
  auto backup = db::Database::open(out.yedek, db::Database::Mode::MustExist);
  ASSERT_TRUE(backup) << backup.message();
  EXPECT_DOUBLE_EQ(db::KartRepository(**backup).find(ulas_)->Alis_Tutari, 12345678901);
}

TEST_F(Conversion, RefusedWhileAnotherConversionOfTheFolderRuns) {
  // A lock held in the company folder under the ".cevrim-" prefix makes ytlCevir answer Suruyor
  // and leave the amounts as they were.
  const auto other = HeldFileLock::hold(root_.companyFolder("ESKI"), ".cevrim-");
  ASSERT_TRUE(other);
  EXPECT_EQ(ytlCevir(args()).sonuc, CevrimSonucu::Suruyor);
  EXPECT_DOUBLE_EQ(db::KartRepository(*session_.companyDb).find(ulas_)->Alis_Tutari, 12345678901);
}

TEST_F(Conversion, BadArgumentsAndMissingFoldersChangeNothing) {
  // A single argument is a usage error; a company folder that does not exist gives Hata.
  EXPECT_EQ(ytlCevir({"x"}).sonuc, CevrimSonucu::Kullanim);
  EXPECT_EQ(ytlCevir({root_.parent() + "/YOK", "3", root_.root(), "YOK", "2004"}).sonuc,
            CevrimSonucu::Hata);
}

TEST_F(Conversion, StartChecksDateRightAndEarlierRunThenPassesTheArgumentList) {
  test::RecordingPrompter p;
  std::vector<std::string> passed;
  // Records the argument list instead of starting a program, and reports success.
  auto launcher = [&](const std::string&, const std::vector<std::string>& a) {
    passed = a;
    return Status::ok();
  };
  // On 31.12.2004 the start is refused; 01.01.2005 is the first accepted date.
  EXPECT_FALSE(ytlCevrimBaslat(session_, p, Date::fromYMD(2004, 12, 31), "orvcevrim", launcher));
  EXPECT_EQ(p.last(), "Bu işlem ancak 01.01.2005 tarihinden itibaren yapılabilir!");
  session_.rights = {};
  // With no rights the start is refused, and passes once kRightConversion is given.
  EXPECT_FALSE(ytlCevrimBaslat(session_, p, Date::fromYMD(2005, 1, 1), "orvcevrim", launcher));
  EXPECT_EQ(p.last(), "Programda Bu İşlemi Yapmaya Yetkili Değilsiniz");
  session_.rights = {kRightConversion};
  ASSERT_TRUE(ytlCevrimBaslat(session_, p, Date::fromYMD(2005, 1, 1), "orvcevrim", launcher));
  EXPECT_EQ(passed, (std::vector<std::string>{root_.companyFolder("ESKI"), "3", root_.root(),
                                              "ESKI", "2004"}));
  // Two refusals plus three warnings shown before launching.
  EXPECT_EQ(p.messages.size(), 5u);  // the two refusals and the three warnings
  ASSERT_EQ(ytlCevir(passed).sonuc, CevrimSonucu::Tamam);
  // Once a conversion has been done for this company's data, starting it again is refused.
  EXPECT_FALSE(ytlCevrimBaslat(session_, p, Date::fromYMD(2005, 1, 1), "orvcevrim", launcher));
  EXPECT_EQ(p.last(), "Bu Firma verileri için YTL dönüşüm işlemi yapılmış. Tekrar yapamazsınız!");
  auto failing = [](const std::string& program, const std::vector<std::string>&) {
    return Status::error(program + " başlatılamadı.");
  };
  // With another company folder the earlier-run refusal no longer stops the start, so it reaches
  // the launcher, whose error text becomes the last message.
  session_.values.companyFolder = root_.parent() + "/BASKA";
  EXPECT_FALSE(ytlCevrimBaslat(session_, p, Date::fromYMD(2005, 1, 1), "/yok/orvcevrim", failing));
  EXPECT_EQ(p.last(), "/yok/orvcevrim başlatılamadı.");
}
