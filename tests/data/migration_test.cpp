// Moving an SQLite installation onto the test server (skipped without ORV_TEST_PG_URI).
#include "data/migration.h"

#include <gtest/gtest.h>

#include "data/catalogue.h"
#include "data/data_root.h"
#include "data/rows.h"
#include "fixtures/data_root.h"
#include "fixtures/engine_folder.h"

using namespace orv;
using namespace orv::db;

namespace {

class Migration : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!target.available()) GTEST_SKIP() << "ORV_TEST_PG_URI yok";
    source.addCompany("FIRMA1");
    auto company = Database::open(source.companyFolder("FIRMA1"), Database::Mode::MustExist);
    ASSERT_TRUE(company.isOk());
    for (const char* code : {"K1", "K2"})
      ASSERT_TRUE(insertRow(**company, table("Kart"),
                            Row{{"Bolum", std::string("01")}, {"SabitKiymet", std::string(code)},
                                {"Adi", std::string("Işıklı çalışma masası")}, {"Alis_Tutari", 1234.56}})
                      .isOk());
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
  const auto cards = selectWhere(**company, table("Kart"), Row{{"Bolum", std::string("01")}}, {"SabitKiymet"});
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[1].getText("Adi"), "Işıklı çalışma masası");
  EXPECT_EQ(cards[1].getDouble("Alis_Tutari"), 1234.56);
  auto next = insertRow(**company, table("Kart"), Row{{"Bolum", std::string("01")}, {"SabitKiymet", std::string("K3")}});
  ASSERT_TRUE(next.isOk()) << next.message();
  EXPECT_GT(*next, cards[1].getInt("Ulas"));
  auto params = Database::open(sharedParameterFolder(to), Database::Mode::MustExist);
  ASSERT_TRUE(params.isOk());
  EXPECT_GT(countRows(**params, table("paramalt"), Row{}), 20);
}

TEST_F(Migration, AFailureLeavesTheServerEmpty) {
  const std::string to = target.sub("DATA");
  Database::setWriteFaultHook([](std::string_view sql) { return sql.find("INSERT INTO \"Kart\"") != sql.npos; });
  auto report = migrateToServer(source.root(), to, quiet);
  Database::setWriteFaultHook(nullptr);
  ASSERT_FALSE(report.isOk());
  EXPECT_NE(report.message().find("Hedefe hiçbir şey yazılmadı"), std::string::npos) << report.message();
  EXPECT_FALSE(isDataRoot(to));
  EXPECT_FALSE(Database::existsIn(companyFolderOf(to, "FIRMA1")));
  EXPECT_FALSE(Database::existsIn(templateFolder(to)));
}

TEST_F(Migration, AnExistingRootOnTheServerIsRefused) {
  const std::string to = target.sub("DATA");
  ASSERT_TRUE(initDataRoot(to, quiet).isOk());
  auto report = migrateToServer(source.root(), to, quiet);
  ASSERT_FALSE(report.isOk());
  EXPECT_NE(report.message().find("zaten bir veri kökü var"), std::string::npos);
}

}  // namespace
