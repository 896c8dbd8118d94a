/*
 * Checks the schema upgrades on databases in temporary folders. A RecordingPrompter records each
 * (kind, text) message in the order it is shown. Old layouts are built by creating the catalogue
 * table and then dropping the later columns. A static write-fault hook makes chosen SQL fail, to
 * show that an upgrade stops at the first failing step. Each test checks both the messages and the
 * columns that result.
 */
#include "data/schema_upgrade.h"

#include <gtest/gtest.h>

#include "data/catalogue.h"
#include "fixtures/recording_prompter.h"
#include "fixtures/temp_dir.h"

using namespace orv;
using namespace orv::db;

namespace {

using test::RecordingPrompter;

// The result is unwrapped without a check, so every test assumes the temporary folder opens.
std::unique_ptr<Database> open(const test::TempDir& d) { return std::move(Database::open(d.str())).value(); }

// FIRMA as the oldest version had it: without the four later fields.
void createOldFirma(Database& db) {
  // The table is created from its catalogue definition, and the four later columns are then
  // removed to rebuild the oldest layout.
  db.exec(createTableSql(*findTable("FIRMA")));
  for (const char* c : {"YerelPara", "Kurus1", "Kurus2", "MaliDonemBaslangici"})
    db.exec(std::string("ALTER TABLE FIRMA DROP COLUMN ") + c);
}

}  // namespace

TEST(SchemaUpgrade, OldFirmaGetsBothGroupsEachAfterItsWarningInCatalogueOrder) {
  test::TempDir dir;
  auto db = open(dir);
  createOldFirma(*db);
  RecordingPrompter p;
  ASSERT_TRUE(upgradeRootSchema(*db, p).isOk());
  // The four columns make two groups, and each missing group brings one warning with the same
  // text.
  ASSERT_EQ(p.messages.size(), 2u);
  for (const auto& m : p.messages) {
    EXPECT_EQ(m.first, MessageKind::Warning);
    EXPECT_EQ(m.second, "FIRMA.DB Dosyasına Yeni Alanlar Eklenecektir.");
  }
  const auto cols = db->columns("FIRMA");
  const auto& def = findTable("FIRMA")->fields;
  ASSERT_EQ(cols.size(), def.size());
  // The added columns land in catalogue order, so the names match the definition position for
  // position.
  for (size_t i = 0; i < def.size(); ++i) EXPECT_EQ(cols[i].name, def[i].name);
  EXPECT_EQ(cols[48].type, "VARCHAR(5)");  // YerelPara agrees with the catalogue
  RecordingPrompter again;
  // A second run over the upgraded table finds nothing to add and shows no message.
  ASSERT_TRUE(upgradeRootSchema(*db, again).isOk());
  EXPECT_TRUE(again.messages.empty());
}

TEST(SchemaUpgrade, OnlyTheMissingGroupIsAnnounced) {
  test::TempDir dir;
  auto db = open(dir);
  db->exec(createTableSql(*findTable("FIRMA")));
  // Only one group is missing here, so there is only one warning.
  db->exec("ALTER TABLE FIRMA DROP COLUMN MaliDonemBaslangici");
  RecordingPrompter p;
  ASSERT_TRUE(upgradeRootSchema(*db, p).isOk());
  EXPECT_EQ(p.messages.size(), 1u);
  EXPECT_TRUE(db->hasColumn("FIRMA", "MaliDonemBaslangici"));
}

TEST(SchemaUpgrade, AFailingAdditionNamesTableAndColumnAndStops) {
  test::TempDir dir;
  auto db = open(dir);
  createOldFirma(*db);
  // The hook fails any SQL that contains the quoted Kurus1, which is the ALTER that adds it. It is
  // cleared before the asserts, so that a failing ASSERT cannot leave it set for later tests.
  Database::setWriteFaultHook([](std::string_view sql) { return sql.find("\"Kurus1\"") != sql.npos; });
  RecordingPrompter p;
  const Status s = upgradeRootSchema(*db, p);
  Database::setWriteFaultHook(nullptr);
  ASSERT_FALSE(s.isOk());
  // rfind from position 0 equal to 0 means the message starts with this text.
  EXPECT_EQ(s.message().rfind("FIRMA.DB dosyasına Kurus1 alanı eklenemedi", 0), 0u) << s.message();
  // YerelPara is added before Kurus1 fails and stays added.
  EXPECT_TRUE(db->hasColumn("FIRMA", "YerelPara"));
  EXPECT_FALSE(db->hasColumn("FIRMA", "MaliDonemBaslangici"));  // stopped, not skipped
}

TEST(SchemaUpgrade, StartupSkipsACompanyFolderThatIsGone) {
  test::TempDir dir;
  auto db = open(dir);
  createTables(*db, FolderKind::Root);
  RecordingPrompter p;
  // A company folder that does not exist is not an error and brings no message.
  EXPECT_TRUE(upgradeAtStartup(*db, dir.str() + "/YOKFIRMA", p).isOk());
  EXPECT_TRUE(p.messages.empty());
}

TEST(SchemaUpgrade, StartupUpgradesTheAliasedCompany) {
  test::TempDir rootDir, companyDir;
  auto root = open(rootDir);
  createTables(*root, FolderKind::Root);
  {
    auto company = open(companyDir);
    createTables(*company, FolderKind::Company);
    company->exec("ALTER TABLE Kart DROP COLUMN CikisTipi");
  }
  RecordingPrompter p;
  ASSERT_TRUE(upgradeAtStartup(*root, companyDir.str(), p).isOk());
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_EQ(p.messages[0].second, "KART.DB Dosyasına Yeni Alanlar Eklenecektir.");
  EXPECT_TRUE(open(companyDir)->hasColumn("Kart", "CikisTipi"));
}

TEST(SchemaUpgrade, ReshapingLeavesExactlyTheCallersColumns) {
  test::TempDir dir;
  auto db = open(dir);
  db->exec("CREATE TABLE RAPTEMP0 (A TEXT, B REAL, DIGER INTEGER)");
  db->exec("INSERT INTO RAPTEMP0 VALUES ('x', 1, 0)");
  RecordingPrompter p;
  // The table name is given in lower case; the table ends with only the caller's columns, in the
  // caller's order, and no message is shown.
  ASSERT_TRUE(reshapeTemporaryTable(*db, "raptemp0", {{"Kod", "TEXT"}, {"Tutar", "REAL"}}, p).isOk());
  const auto cols = db->columns("RAPTEMP0");
  ASSERT_EQ(cols.size(), 2u);
  EXPECT_EQ(cols[0].name, "Kod");
  EXPECT_EQ(cols[1].name, "Tutar");
  EXPECT_TRUE(p.messages.empty());
}

TEST(SchemaUpgrade, ReshapingReportsAMissingTableAndAFailingChange) {
  test::TempDir dir;
  auto db = open(dir);
  RecordingPrompter p;
  EXPECT_FALSE(reshapeTemporaryTable(*db, "YOK", {{"A", "TEXT"}}, p).isOk());
  db->exec("CREATE TABLE T1 (A TEXT)");
  // The first call reports the missing table as an Error. The second call fails at DROP TABLE,
  // reports it as Information, and leaves T1 with its old column A.
  Database::setWriteFaultHook([](std::string_view sql) { return sql.find("DROP TABLE") != sql.npos; });
  EXPECT_FALSE(reshapeTemporaryTable(*db, "T1", {{"B", "TEXT"}}, p).isOk());
  Database::setWriteFaultHook(nullptr);
  ASSERT_EQ(p.messages.size(), 2u);
  EXPECT_EQ(p.messages[0], std::make_pair(MessageKind::Error,
                                          std::string("Eski geçici dosyaya ait bilgilere erişilemiyor... İŞLEM DEVAM EDEMEZ")));
  EXPECT_EQ(p.messages[1], std::make_pair(MessageKind::Information, std::string("Geçici dosya kaldırılamıyor.")));
  EXPECT_TRUE(db->hasColumn("T1", "A"));
}
