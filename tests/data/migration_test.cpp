// Moving an SQLite installation onto the test server (skipped without ORV_TEST_PG_URI).
#include "data/migration.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/catalogue.h"
#include "data/data_root.h"
#include "data/rows.h"
#include "data/server_address.h"
#include "fixtures/data_root.h"
#include "fixtures/engine_folder.h"

using namespace orv;
using namespace orv::db;

namespace {

// Each test gets an SQLite data root holding the company FIRMA1 with two cards, and a PostgreSQL
// folder as the target.
class Migration : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skips before any source folder is built, so a machine without the test server creates
    // nothing.
    if (!target.available()) GTEST_SKIP() << "ORV_TEST_PG_URI yok";
    source.addCompany("FIRMA1");
    auto company = Database::open(source.companyFolder("FIRMA1"), Database::Mode::MustExist);
    ASSERT_TRUE(company.isOk());
    // The name has multi-byte letters and the price is a double, so the copy is checked on both
    // text and numbers.
    for (const char* code : {"K1", "K2"})
      ASSERT_TRUE(insertRow(**company, table("Kart"),
                            Row{{"Bolum", std::string("01")}, {"SabitKiymet", std::string(code)},
                                {"Adi", std::string("Işıklı çalışma masası")}, {"Alis_Tutari", 1234.56}})
                      .isOk());
  }
  // The accounting program's installation beside the root: Data lists the company MUHFIRMA,
  // Data/Parametre and MUHFIRMA hold parameters, MUHFIRMA/2024 a chart of two accounts.
  std::string addAccounting() {
    // The accounting folders sit beside the data root, under its parent, so migrateToServer gets
    // their path as a separate argument.
    const std::string muh = source.parent() + "/Muhasebe";
    // Each folder is created on disk, opened as a database and given the tables of its kind, and
    // the open database is returned so rows can be added to it.
    auto folder = [&](const std::string& sub, FolderKind kind) {
      std::filesystem::create_directories(muh + "/" + sub);
      auto db = Database::open(muh + "/" + sub);
      EXPECT_TRUE(db.isOk()) << db.message();
      createTables(**db, kind);
      return std::move(db).value();
    };
    folder("Data", FolderKind::AccountingData)->prepare("INSERT INTO FIRMA (Adi, OzelKullan) VALUES ('MUHFIRMA', 0)").run();
    folder("Data/Parametre", FolderKind::AccountingParameter)->exec("INSERT INTO ParamAlt (BASLIK, DEGER1) VALUES ('a', 'b')");
    folder("MUHFIRMA", FolderKind::AccountingParameter)->exec("INSERT INTO ParamAlt (BASLIK, DEGER1) VALUES ('c', 'd')");
    auto year = folder("MUHFIRMA/2024", FolderKind::AccountingYear);
    year->exec("INSERT INTO HESAP (Hesap_No, Hesap_Adi) VALUES ('2550101', 'Demirbaşlar')");
    year->exec("INSERT INTO HESAP (Hesap_No, Hesap_Adi) VALUES ('2570101', 'Birikmiş Amortismanlar')");
    // A directory with no database in it; the second test checks that the server has nothing at
    // this path.
    std::filesystem::create_directories(muh + "/MUHFIRMA/notes");   // not a year: not copied
    return muh;
  }
  test::TempDataRoot source;
  test::EngineFolder target{Engine::PostgreSQL};
  SilentPrompter quiet;
};

TEST_F(Migration, CopiesEveryFolderAndNumbersNewRowsAfterTheCopiedOnes) {
  const std::string to = target.sub("DATA");
  auto report = migrateToServer(source.root(), to, quiet);
  ASSERT_TRUE(report.isOk()) << report.message();
  EXPECT_EQ(report->folders, 4);   // root, ORNEK, PARAMETRE, FIRMA1
  EXPECT_TRUE(isDataRoot(to));
  auto company = Database::open(companyFolderOf(to, "FIRMA1"), Database::Mode::MustExist);
  ASSERT_TRUE(company.isOk()) << company.message();
  // The cards come back ordered by SabitKiymet, so cards[1] is K2.
  const auto cards = selectWhere(**company, table("Kart"), Row{{"Bolum", std::string("01")}}, {"SabitKiymet"});
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[1].getText("Adi"), "Işıklı çalışma masası");
  EXPECT_EQ(cards[1].getDouble("Alis_Tutari"), 1234.56);
  // insertRow returns the new row's Ulas, which must be greater than the copied K2's Ulas, so
  // numbering on the server continues after the copied rows.
  auto next = insertRow(**company, table("Kart"), Row{{"Bolum", std::string("01")}, {"SabitKiymet", std::string("K3")}});
  ASSERT_TRUE(next.isOk()) << next.message();
  EXPECT_GT(*next, cards[1].getInt("Ulas"));
  auto params = Database::open(sharedParameterFolder(to), Database::Mode::MustExist);
  ASSERT_TRUE(params.isOk());
  // The shared parameter folder arrives with its rows, which this fixture does not add itself.
  EXPECT_GT(countRows(**params, table("paramalt"), Row{}), 20);
}

TEST_F(Migration, CopiesTheAccountingFoldersEachIntoItsSchema) {
  const std::string to = target.sub("DATA");
  auto report = migrateToServer(source.root(), to, quiet, addAccounting());
  ASSERT_TRUE(report.isOk()) << report.message();
  EXPECT_EQ(report->folders, 8);   // and Data, Data/Parametre, MUHFIRMA, MUHFIRMA/2024
  // serverSiblingFolder gives the server folder that stands beside the target root under the given
  // name, and the report's accountingData is expected to point into it.
  const std::string muh = serverSiblingFolder(to, "Muhasebe");
  EXPECT_EQ(report->accountingData, muh + "/Data");
  auto year = Database::open(muh + "/MUHFIRMA/2024", Database::Mode::MustExist);
  ASSERT_TRUE(year.isOk()) << year.message();
  auto st = (*year)->prepare("SELECT Hesap_Adi FROM HESAP ORDER BY Hesap_No");
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.getText(0), "Demirbaşlar");
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.getText(0), "Birikmiş Amortismanlar");
  // Data, Data/Parametre and MUHFIRMA hold only parameters, yet each must exist as a database on
  // the server.
  for (const char* folder : {"/Data", "/Data/Parametre", "/MUHFIRMA"})
    EXPECT_TRUE(Database::existsIn(muh + folder)) << folder;
  EXPECT_FALSE(Database::existsIn(muh + "/MUHFIRMA/notes"));
}

TEST_F(Migration, AFailureInAnAccountingTableLeavesTheServerEmpty) {
  const std::string to = target.sub("DATA"), accounting = addAccounting();
  // The hook makes every write whose SQL inserts into HESAP fail, and only the MUHFIRMA/2024
  // folder has that table.
  Database::setWriteFaultHook([](std::string_view sql) { return sql.find("INSERT INTO \"HESAP\"") != sql.npos; });
  auto report = migrateToServer(source.root(), to, quiet, accounting);
  // Cleared before any assertion, so a failing ASSERT cannot leave the hook set for later tests.
  Database::setWriteFaultHook(nullptr);
  ASSERT_FALSE(report.isOk());
  EXPECT_NE(report.message().find("Hedefe hiçbir şey yazılmadı"), std::string::npos) << report.message();
  // Neither the root, the company nor the accounting data may remain after the failure.
  EXPECT_FALSE(isDataRoot(to));
  EXPECT_FALSE(Database::existsIn(companyFolderOf(to, "FIRMA1")));
  EXPECT_FALSE(Database::existsIn(serverSiblingFolder(to, "Muhasebe") + "/Data"));
}

TEST_F(Migration, AFailureLeavesTheServerEmpty) {
  const std::string to = target.sub("DATA");
  // The hook fails every insert into Kart, and only the company folder FIRMA1 holds cards.
  Database::setWriteFaultHook([](std::string_view sql) { return sql.find("INSERT INTO \"Kart\"") != sql.npos; });
  auto report = migrateToServer(source.root(), to, quiet);
  Database::setWriteFaultHook(nullptr);
  ASSERT_FALSE(report.isOk());
  EXPECT_NE(report.message().find("Hedefe hiçbir şey yazılmadı"), std::string::npos) << report.message();
  EXPECT_FALSE(isDataRoot(to));
  EXPECT_FALSE(Database::existsIn(companyFolderOf(to, "FIRMA1")));
  EXPECT_FALSE(Database::existsIn(templateFolder(to)));
}

// initDataRoot builds a root at the target first, and migrateToServer must refuse it rather than
// write over it.
TEST_F(Migration, AnExistingRootOnTheServerIsRefused) {
  const std::string to = target.sub("DATA");
  ASSERT_TRUE(initDataRoot(to, quiet).isOk());
  auto report = migrateToServer(source.root(), to, quiet);
  ASSERT_FALSE(report.isOk());
  EXPECT_NE(report.message().find("zaten bir veri kökü var"), std::string::npos);
}

}  // namespace
