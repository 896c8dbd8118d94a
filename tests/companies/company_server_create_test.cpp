// Making a company folder on both engines: filled from the shared parameter folder and the
// template, and nothing left behind by a failure.
#include <gtest/gtest.h>

#include "companies/companies.h"
#include "data/data_root.h"
#include "fixtures/engine_folder.h"

using namespace orv;
using db::Engine;

namespace {

// Checks how a company folder is made on each engine, against a data root that initDataRoot builds
// fresh under the engine folder. company is the path FIRMA1 would have under that root.
// groupTitles reads the BASLIK column of paramtop in rowid order, so the parameter rows copied
// into a company can be compared in order with the shared parameter folder. A write-fault hook
// makes a chosen statement fail, and TearDown clears it.
class CompanyFolderTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(folder);
    root = folder.sub("DATA");
    SilentPrompter quiet;
    const Status made = db::initDataRoot(root, quiet, folder.sub("home"));
    ASSERT_TRUE(made.isOk()) << made.message();
    company = companies::companyFolder(root, "FIRMA1");
  }
  void TearDown() override { db::Database::setWriteFaultHook(nullptr); }

  std::vector<std::string> groupTitles(const std::string& at) {
    auto db = db::Database::open(at, db::Database::Mode::MustExist);
    EXPECT_TRUE(db.isOk()) << db.message();
    // Returns an empty list when the open fails; the failure has already been recorded by the
    // EXPECT above.
    if (!db) return {};
    std::vector<std::string> titles;
    auto st = db.value()->prepare("SELECT BASLIK FROM paramtop ORDER BY rowid");
    while (st.step()) titles.push_back(st.getText(0));
    return titles;
  }

  // Fills rootDb for the tests that go through saveCompany; the result is false when the root
  // cannot be opened.
  bool openRoot() {
    auto opened = db::Database::open(root, db::Database::Mode::MustExist);
    EXPECT_TRUE(opened.isOk()) << opened.message();
    if (opened.isOk()) rootDb = std::move(opened.value());
    return rootDb != nullptr;
  }

  test::EngineFolder folder{GetParam()};
  std::string root, company;
  std::unique_ptr<db::Database> rootDb;
};

TEST_P(CompanyFolderTest, IsMadeCompleteWithTheParameterRowsInTheirOrder) {
  const Status made = companies::makeCompanyFolder(root, company);
  ASSERT_TRUE(made.isOk()) << made.message();
  EXPECT_TRUE(companies::isCompleteCompanyFolder(company));
  const auto shared = groupTitles(db::sharedParameterFolder(root));
  // Guards against an empty comparison: both lists empty would also compare equal.
  ASSERT_FALSE(shared.empty());
  EXPECT_EQ(groupTitles(company), shared);
}

TEST_P(CompanyFolderTest, AFailedCopyLeavesNoFolder) {
  // Failing any statement on Kart stops the copy partway, and makeCompanyFolder must then remove
  // what it made, so no database is left in the folder.
  db::Database::setWriteFaultHook([](std::string_view sql) { return sql.find("Kart") != sql.npos; });
  const Status made = companies::makeCompanyFolder(root, company);
  db::Database::setWriteFaultHook(nullptr);
  ASSERT_FALSE(made.isOk());
  EXPECT_NE(made.message().find("Firma dizini oluşturulamadı: " + company), std::string::npos) << made.message();
  EXPECT_FALSE(db::Database::existsIn(company));
  EXPECT_FALSE(companies::isCompleteCompanyFolder(company));
}

TEST_P(CompanyFolderTest, AFolderThatHoldsTablesIsNotFilledAgain) {
  ASSERT_TRUE(companies::makeCompanyFolder(root, company).isOk());
  const auto before = groupTitles(company);
  // A second make over a folder that already has tables is refused, and the parameter rows are not
  // copied in a second time.
  EXPECT_FALSE(companies::makeCompanyFolder(root, company).isOk());
  EXPECT_EQ(groupTitles(company), before);
}

TEST_P(CompanyFolderTest, ACardWhoseRowIsNotWrittenLeavesNoFolder) {
  ASSERT_TRUE(openRoot());
  companies::CompanyContext ctx{*rootDb, root, "", nullptr};
  companies::CompanyRow row = companies::newCompanyRow({});
  ASSERT_TRUE(row.set("Adi", "FIRMA1"));
  SilentPrompter quiet;
  // The folder is made before the FIRMA insert; when the insert fails, the save must remove the
  // folder again.
  db::Database::setWriteFaultHook([](std::string_view sql) { return sql.find("INSERT INTO FIRMA") != sql.npos; });
  const auto saved = companies::saveCompany(ctx, row, "", quiet);
  db::Database::setWriteFaultHook(nullptr);
  EXPECT_FALSE(saved.isOk());
  EXPECT_FALSE(db::Database::existsIn(company));
}

TEST_P(CompanyFolderTest, SavingACardAgainKeepsItsFolder) {
  ASSERT_TRUE(openRoot());
  companies::CompanyContext ctx{*rootDb, root, "", nullptr};
  companies::CompanyRow row = companies::newCompanyRow({});
  ASSERT_TRUE(row.set("Adi", "FIRMA1"));
  SilentPrompter quiet;
  ASSERT_EQ(companies::saveCompany(ctx, row, "", quiet).value(), companies::SaveOutcome::Created);
  ASSERT_TRUE(row.set("Unvan", "Yeni Unvan"));
  // Saving with the loaded name equal to Adi is a plain save: Saved, not Created, and the folder
  // stays complete.
  const auto again = companies::saveCompany(ctx, row, "FIRMA1", quiet);
  ASSERT_TRUE(again.isOk()) << again.message();
  EXPECT_EQ(again.value(), companies::SaveOutcome::Saved);
  EXPECT_TRUE(companies::isCompleteCompanyFolder(company));
}

INSTANTIATE_TEST_SUITE_P(Both, CompanyFolderTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
