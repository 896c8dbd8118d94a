// Renaming and deleting companies with their folders on both engines: on SQLite a folder
// moved on disk, on a server a schema renamed in the same transaction as the FIRMA row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "companies/companies.h"
#include "companies/trash.h"
#include "data/catalogue.h"
#include "data/file_lock.h"
#include "data/migration.h"
#include "data/server_address.h"
#include "depreciation/currency_conversion.h"
#include "fixtures/data_root.h"
#include "fixtures/engine_folder.h"
#include "fixtures/recording_prompter.h"
#include "fixtures/temp_dir.h"

namespace fs = std::filesystem;
using namespace orv;
using namespace orv::companies;

namespace {

// Companies Abc and Def on an SQLite root; on PostgreSQL the same root migrated to the server.
class CompanyMoves : public ::testing::TestWithParam<db::Engine> {
 protected:
  // Runs every company rename, delete and create case once per engine through the CompanyMoves
  // fixture. The fixture builds two companies, Abc and Def; on the PostgreSQL run it migrates them
  // to the server, and on both runs it opens the root database into rootDb. The helpers call
  // saveCompany, deleteCompany and the orphan functions with one RecordingPrompter, so each test
  // checks both the folder and the FIRMA row, and often the exact prompter messages. A write-fault
  // hook makes a chosen SQL write fail, and TearDown clears the hook so a failed assertion cannot
  // leave it set for the next test.
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(server);
    ::setenv("XDG_DATA_HOME", xdg.str().c_str(), 1);
    data.addCompany("Abc");
    data.addCompany("Def");
    root = data.root();
    // On the server run, the SQLite root built above is migrated into a DATA folder on the server
    // and root is repointed there, so every helper below addresses the server copy and not the
    // disk copy.
    if (onServer()) {
      root = server.sub("DATA");
      auto moved = db::migrateToServer(data.root(), root, prompter);
      ASSERT_TRUE(moved) << moved.message();
    }
    auto opened = db::Database::open(root, db::Database::Mode::MustExist);
    ASSERT_TRUE(opened) << opened.message();
    rootDb = std::move(opened).value();
    // Drops whatever setup and migration reported, so tests that count messages (two after a
    // rename, one from checkCompanyFolders) see only their own.
    prompter.messages.clear();
  }
  void TearDown() override { db::Database::setWriteFaultHook(nullptr); }

  bool onServer() const { return GetParam() == db::Engine::PostgreSQL; }
  // An empty ACTIVE means no company is active; passing a name, as
  // ActiveCompanyIsNeitherRenamedNorDeleted does, makes that company the one saveCompany and
  // deleteCompany refuse to rename or delete.
  CompanyContext ctx(const std::string& active = "") { return {*rootDb, root, active, nullptr}; }
  std::string folderOf(const std::string& name) const { return companyFolder(root, name); }
  // Checks for a database in NAME's folder under root, so the same call works for a directory on
  // disk and for a schema on the server.
  bool exists(const std::string& name) const { return db::Database::existsIn(folderOf(name)); }
  // True when the FIRMA lookup finds a row for NAME.
  bool registered(const std::string& name) { return findCompany(*rootDb, name)->has_value(); }
  // The deleted folder NAME in the trash: the desktop's trash, or the server's Trash folder.
  bool inTrash(const std::string& name) const {
    // On a server the trash is the folder Trash under root, so a trashed company is found as
    // "Trash/NAME" through companyFolder.
    if (onServer()) return exists("Trash/" + name);
    // The desktop trash keeps trashed items under its files subfolder, under the name they had.
    return db::Database::existsIn((fs::path(trashFolder()) / "files" / name).string());
  }
  // Whether the file or folder NAME is inside FOLDER (on a server a folder is a schema).
  bool holds(const std::string& folder, const std::string& name) const {
    if (onServer()) return db::Database::existsIn(db::serverChildFolder(folder, name));
    return fs::exists(fs::path(folder) / name);
  }
  // Gives the path where deleteCompany puts NAME, so the conversion test can look for its backup
  // inside the trashed folder.
  std::string trashedFolder(const std::string& name) const {
    return onServer() ? folderOf("Trash/" + name) : (fs::path(trashFolder()) / "files" / name).string();
  }
  // Loads FROM's stored row, sets Adi to TO, and saves with FROM as the loaded name, so
  // saveCompany treats the save as a rename of FROM. The value() dereference assumes FROM is
  // registered.
  Result<SaveOutcome> rename(const std::string& from, const std::string& to) {
    auto row = *findCompany(*rootDb, from).value();
    row.set("Adi", to);
    auto c = ctx();
    return saveCompany(c, row, from, prompter);
  }
  // A folder beside the root without a FIRMA row; with the asset tables when TABLES, and the
  // parameter tables too when COMPLETE.
  void makeLooseFolder(const std::string& name, bool tables, bool complete = false) {
    // Only the SQLite run makes a directory before opening; on the server run the folder is
    // reached through Database::open alone.
    if (!onServer()) fs::create_directories(folderOf(name));
    auto db = db::Database::open(folderOf(name));
    ASSERT_TRUE(db) << db.message();
    // Company tables alone make the folder look like a company folder without a row, which
    // orphanFolders reports. The parameter tables as well make it complete, and only a complete
    // folder is taken over by create().
    if (tables) db::createTables(**db, db::FolderKind::Company);
    if (complete) db::createTables(**db, db::FolderKind::Parameter);
  }
  Result<SaveOutcome> create(const std::string& name) {
    // The empty loaded name passed below makes saveCompany treat this as a new company; the two
    // currency entries seed the new row.
    CompanyRow row = newCompanyRow({"TL=Türk Lirası", "USD=Dolar"});
    row.set("Adi", name);
    auto c = ctx();
    return saveCompany(c, row, "", prompter);
  }

  test::EngineFolder server{GetParam()};
  test::TempDataRoot data;
  test::TempDir xdg;
  std::string root;
  // rootDb is declared after the folder members, so it is destroyed, and its database closed,
  // before the temporary root and the engine folder are removed.
  std::unique_ptr<db::Database> rootDb;
  test::RecordingPrompter prompter;
};

TEST_P(CompanyMoves, RenameMovesTheFolderAndTheRowTogether) {
  // A plain rename must move the folder and rename the row together: the old name leaves the disk
  // or server and the register, and the new folder is complete.
  auto r = rename("Abc", "Xyz");
  ASSERT_TRUE(r) << r.message();
  EXPECT_FALSE(exists("Abc"));
  EXPECT_TRUE(isCompleteCompanyFolder(folderOf("Xyz")));
  EXPECT_TRUE(registered("Xyz"));
  EXPECT_FALSE(registered("Abc"));
  // Exactly two messages come in order: first the move notice naming the target folder, then the
  // row-saved notice.
  ASSERT_EQ(prompter.messages.size(), 2u);
  EXPECT_NE(prompter.messages[0].second.find("dizinine taşınmıştır."), std::string::npos);
  EXPECT_EQ(prompter.messages[1].second, "Firma bilgileri saklandı...");
}

TEST_P(CompanyMoves, SavingACardAgainKeepsItsFolderWithItsRows) {
  // Writes a Kart row through its own connection before the save, so the count afterwards shows
  // that a save without a rename leaves the folder's contents in place.
  auto company = db::Database::open(folderOf("Abc"), db::Database::Mode::MustExist);
  ASSERT_TRUE(company) << company.message();
  (*company)->exec("INSERT INTO Kart (Bolum, SabitKiymet, Adi) VALUES ('01', '100', 'Masa')");
  auto row = *findCompany(*rootDb, "Abc").value();
  row.set("Unvan", "Abc Ticaret A.Ş.");
  auto c = ctx();
  auto r = saveCompany(c, row, "Abc", prompter);
  ASSERT_TRUE(r) << r.message();
  EXPECT_EQ(*r, SaveOutcome::Saved);
  EXPECT_EQ(findCompany(*rootDb, "Abc")->value().get("Unvan"), "Abc Ticaret A.Ş.");
  auto st = (*company)->prepare("SELECT COUNT(*) FROM Kart");
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.getInt(0), 1);
}

TEST_P(CompanyMoves, CreatingOverAFolderWithoutARowTakesOverOnlyACompleteOne) {
  // The first folder has only company tables, so create refuses it with a message naming the
  // folder. The second is complete and is taken over with Saved instead of Created. A name with no
  // folder gets Created and a new complete folder.
  makeLooseFolder("Yari", true);
  auto half = create("Yari");
  ASSERT_FALSE(half);
  EXPECT_NE(half.message().find("tam bir firma dizini değil: " + folderOf("Yari")), std::string::npos);
  EXPECT_FALSE(registered("Yari"));
  makeLooseFolder("Tam", true, true);
  auto whole = create("Tam");
  ASSERT_TRUE(whole) << whole.message();
  EXPECT_EQ(*whole, SaveOutcome::Saved);
  EXPECT_TRUE(registered("Tam"));
  auto fresh = create("Yeni");
  ASSERT_TRUE(fresh) << fresh.message();
  EXPECT_EQ(*fresh, SaveOutcome::Created);
  EXPECT_TRUE(isCompleteCompanyFolder(folderOf("Yeni")));
}

TEST_P(CompanyMoves, RenameOnlyInLetterCaseKeepsTheFolder) {
  // A rename that changes only letter case must still leave a complete folder under the new
  // spelling.
  ASSERT_TRUE(rename("Abc", "ABC"));
  EXPECT_TRUE(registered("ABC"));
  EXPECT_TRUE(isCompleteCompanyFolder(folderOf("ABC")));
}

TEST_P(CompanyMoves, RenameOntoAFolderInTheWayChangesNothing) {
  // A bare folder already at the target name stops the rename before anything changes; the message
  // names the folder in the way, and Abc keeps its folder and its row.
  makeLooseFolder("Xyz", false);
  auto r = rename("Abc", "Xyz");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.message(), "Bu isimde bir dizin zaten var, firma dizini taşınamadı: " + folderOf("Xyz"));
  EXPECT_TRUE(isCompleteCompanyFolder(folderOf("Abc")));
  EXPECT_TRUE(registered("Abc"));
}

TEST_P(CompanyMoves, FailedRowWriteAfterTheMoveLeavesTheFolderWhereItWas) {
  // The hook fails every statement that mentions FIRMA, so the row write fails after the folder
  // move; the move must then be undone, leaving Abc's folder in place and no Xyz.
  db::Database::setWriteFaultHook([](std::string_view sql) { return sql.find("FIRMA") != sql.npos; });
  auto r = rename("Abc", "Xyz");
  db::Database::setWriteFaultHook(nullptr);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.message(), "Firma bilgileri saklanamadı...");
  EXPECT_TRUE(isCompleteCompanyFolder(folderOf("Abc")));
  EXPECT_FALSE(exists("Xyz"));
  EXPECT_TRUE(registered("Abc"));
}

TEST_P(CompanyMoves, ActiveCompanyIsNeitherRenamedNorDeleted) {
  auto c = ctx("Abc");
  auto row = *findCompany(*rootDb, "Abc").value();
  row.set("Adi", "Xyz");
  auto r = saveCompany(c, row, "Abc", prompter);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.message(), "Aktif olarak Çalıştığınız Firmanın İsmini Değiştiremezsiniz!");
  EXPECT_FALSE(deleteCompany(c, "Abc", prompter));
  EXPECT_TRUE(exists("Abc"));
  EXPECT_TRUE(registered("Abc"));
}

TEST_P(CompanyMoves, CompanyActiveInAnotherInstanceIsNeitherRenamedNorDeleted) {
  // Holding the active marker on Abc's folder stands in for a running instance. Rename and delete
  // are both refused with their own messages until reset() releases the marker.
  auto other = HeldFileLock::hold(folderOf("Abc"), kActiveMarkerPrefix);  // that instance's marker
  ASSERT_TRUE(other);
  auto r = rename("Abc", "Xyz");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.message(), "Bu Firma Başka Bir Programda Aktif Olarak Kullanılıyor! Firmanın İsmi Değiştirilemez.");
  auto c = ctx();
  auto d = deleteCompany(c, "Abc", prompter);
  ASSERT_FALSE(d);
  EXPECT_EQ(d.message(), "Bu Firma Başka Bir Programda Aktif Olarak Kullanılıyor! Firma Silinemez.");
  EXPECT_TRUE(isCompleteCompanyFolder(folderOf("Abc")));
  EXPECT_TRUE(registered("Abc"));
  other.reset();  // that instance ends
  EXPECT_TRUE(rename("Abc", "Xyz"));
}

// After Abc is deleted, a new folder with the same name and no row becomes the only orphan.
// Removing it trashes it under its name plus ".2", because the first Abc already holds that name
// in the trash.
TEST_P(CompanyMoves, DeleteMovesTheFolderIntoTheTrashAndARepeatedNameGetsANumber) {
  auto c = ctx();
  auto d = deleteCompany(c, "Abc", prompter);
  ASSERT_TRUE(d) << d.message();
  EXPECT_FALSE(exists("Abc"));
  EXPECT_FALSE(registered("Abc"));
  EXPECT_TRUE(inTrash("Abc"));
  EXPECT_TRUE(registered("Def"));
  // A folder of the same name again, left without a row, goes to the trash beside the first.
  makeLooseFolder("Abc", true);
  const auto orphans = orphanFolders(*rootDb, root);
  ASSERT_TRUE(orphans) << orphans.message();
  ASSERT_EQ(orphans->size(), 1u);
  ASSERT_TRUE(removeOrphanFolder(*rootDb, root, orphans->front().name));
  EXPECT_FALSE(exists("Abc"));
  EXPECT_TRUE(inTrash(orphans->front().name + ".2"));
}

// The currency conversion's backup lies inside the company's folder (a file; on a server a
// folder of its own) and goes wherever the folder goes.
TEST_P(CompanyMoves, TheConversionBackupGoesAlongWithARenameAndADelete) {
  // The backup path comes back in converted.yedek; only the part after its last '/' is kept, so it
  // can be looked up by name inside whichever folder the company sits in.
  const auto converted = depreciation::ytlCevir({folderOf("Abc"), "3", root, "Abc", "2004"});
  ASSERT_EQ(converted.sonuc, depreciation::CevrimSonucu::Tamam) << converted.mesaj;
  const std::string backup = converted.yedek.substr(converted.yedek.rfind('/') + 1);
  ASSERT_TRUE(holds(folderOf("Abc"), backup)) << converted.yedek;
  auto r = rename("Abc", "Xyz");
  ASSERT_TRUE(r) << r.message();
  EXPECT_FALSE(holds(folderOf("Abc"), backup));
  EXPECT_TRUE(holds(folderOf("Xyz"), backup));
  auto c = ctx();
  auto d = deleteCompany(c, "Xyz", prompter);
  ASSERT_TRUE(d) << d.message();
  EXPECT_FALSE(holds(folderOf("Xyz"), backup));
  EXPECT_TRUE(holds(trashedFolder("Xyz"), backup));
  // Creating Xyz again must succeed, and the new folder must not hold the old company's backup,
  // which stayed in the trash.
  EXPECT_TRUE(create("Xyz")) << "nothing of the deleted company is in the way of the name";
  EXPECT_FALSE(holds(folderOf("Xyz"), backup));
}

// The conversion log names a company by its folder: after a rename (in letter case alone too)
// the company counts as converted under its new name, so its amounts are never divided twice.
TEST_P(CompanyMoves, ARenamedCompanyIsNotConvertedASecondTime) {
  // Two renames in a row: Abc to Xyz, then Xyz to XYZ in letter case alone. The conversion runs
  // only before the first rename, and after each rename a new conversion call must report
  // Yapilmis.
  for (const auto& [from, to] : {std::pair{"Abc", "Xyz"}, std::pair{"Xyz", "XYZ"}}) {
    if (std::string(from) == "Abc") {
      const auto first = depreciation::ytlCevir({folderOf(from), "3", root, from, "2004"});
      ASSERT_EQ(first.sonuc, depreciation::CevrimSonucu::Tamam) << first.mesaj;
    }
    auto r = rename(from, to);
    ASSERT_TRUE(r) << r.message();
    const auto again = depreciation::ytlCevir({folderOf(to), "3", root, to, "2004"});
    EXPECT_EQ(again.sonuc, depreciation::CevrimSonucu::Yapilmis) << from << " -> " << to << ": " << again.mesaj;
  }
}

TEST_P(CompanyMoves, FailedRowDeleteLeavesTheFolderInPlace) {
  // Only the row delete fails here, so the folder must not have gone to the trash and the row must
  // stay.
  db::Database::setWriteFaultHook([](std::string_view sql) { return sql.find("DELETE FROM FIRMA") != sql.npos; });
  auto c = ctx();
  auto d = deleteCompany(c, "Abc", prompter);
  db::Database::setWriteFaultHook(nullptr);
  ASSERT_FALSE(d);
  EXPECT_EQ(d.message(), "Firma bilgileri silinemedi...");
  EXPECT_TRUE(isCompleteCompanyFolder(folderOf("Abc")));
  EXPECT_FALSE(inTrash("Abc"));
  EXPECT_TRUE(registered("Abc"));
}

TEST_P(CompanyMoves, OrphansAreFoldersWithCompanyTablesButNoRow) {
  // Orf has company tables and no row, so it is the only orphan. Bos has no tables and is not one,
  // and the Trash folder made by deleting Def does not count either.
  makeLooseFolder("Orf", true);
  makeLooseFolder("Bos", false);
  auto c = ctx();
  ASSERT_TRUE(deleteCompany(c, "Def", prompter));  // the trash is no orphan
  const auto orphans = orphanFolders(*rootDb, root);
  ASSERT_TRUE(orphans) << orphans.message();
  ASSERT_EQ(orphans->size(), 1u);
  EXPECT_EQ(orphans->front().name, onServer() ? "orf" : "Orf");  // the server keeps lower case
  EXPECT_EQ(orphans->front().path, folderOf(orphans->front().name));
  EXPECT_FALSE(orphans->front().complete);  // the parameter tables are missing
  // checkCompanyFolders reports the one orphan through a single message, worded exactly as
  // orphanText words it.
  checkCompanyFolders(*rootDb, root, prompter);
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].second, orphanText(orphans->front()));
}

// Each run is named after its engine, so a failure shows which engine it came from.
INSTANTIATE_TEST_SUITE_P(Both, CompanyMoves, ::testing::Values(db::Engine::SQLite, db::Engine::PostgreSQL),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
