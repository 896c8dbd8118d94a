// Company cards with their folders: create, save again, rename, delete, choose.
#include "companies/companies.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/file_lock.h"
#include "companies/trash.h"
#include "data/catalogue.h"
#include "data/parameters.h"
#include "fixtures/data_root.h"
#include "fixtures/process.h"
#include "fixtures/recording_prompter.h"
#include "fixtures/temp_dir.h"

namespace fs = std::filesystem;
using namespace orv;
using namespace orv::companies;

namespace {

using test::RecordingPrompter;

// A data root made by init; the trash in a folder of its own.
class CompaniesTest : public ::testing::Test {
 protected:
  // Each test gets a fresh data root and its open root database. XDG_DATA_HOME points at a
  // temporary folder of its own, so the trash that deleteCompany uses is created there.
  void SetUp() override {
    root = data.root();
    rootDb = data.openRoot();
    ::setenv("XDG_DATA_HOME", xdg.str().c_str(), 1);
  }
  // active names the company open in this instance, and an empty name means none is open.
  CompanyContext ctx(const std::string& active = "") { return {*rootDb, root, active, nullptr}; }
  // Creates a company the way the card does: a new row with two currency entries, the name, and a
  // title derived from the name. The empty old name makes saveCompany treat it as a create.
  Result<SaveOutcome> create(const std::string& name) {
    CompanyRow row = newCompanyRow({"TL=Türk Lirası", "USD=Dolar"});
    row.set("Adi", name);
    row.set("Unvan", name + " A.Ş.");
    auto c = ctx();
    return saveCompany(c, row, "", prompter);
  }
  std::string folderOf(const std::string& name) { return companyFolder(root, name); }

  test::TempDataRoot data;
  test::TempDir xdg;
  std::string root;
  std::unique_ptr<db::Database> rootDb;
  RecordingPrompter prompter;
};

long long rowCount(db::Database& db, const std::string& table) {
  // The table name is quoted as an identifier. -1 means the count query gave no row.
  auto st = db.prepare("SELECT COUNT(*) FROM " + db::quoteIdent(table));
  return st.step() ? st.getInt(0) : -1;
}

TEST_F(CompaniesTest, CreatingMakesTheFolderBesideTheRootWithTemplateAndParameterTables) {
  auto shared = db::Database::open(data.sharedParameterFolder(), db::Database::Mode::MustExist);
  ASSERT_TRUE(shared);
  // A parameter and a currency are first written into the shared parameter folder, so the copy
  // checks below compare known content.
  ASSERT_TRUE(db::storeParameter(**shared, "Genel KDV Oranı", "20"));
  (*shared)->exec("INSERT INTO DOVIZTOP (KOD, DOVIZ, SEMBOL) VALUES ('TL', 'Türk Lirası', 'TL')");
  auto r = create("Abc");
  ASSERT_TRUE(r) << r.message();
  EXPECT_EQ(*r, SaveOutcome::Created);
  EXPECT_EQ(prompter.last(), "Firma bilgileri oluşturuldu.");
  // The company folder lies beside the data root, in its parent, and is named after the company.
  EXPECT_EQ(fs::path(folderOf("Abc")), fs::path(data.parent()) / "Abc");
  auto db = db::Database::open(folderOf("Abc"), db::Database::Mode::MustExist);
  ASSERT_TRUE(db);
  EXPECT_TRUE((*db)->hasTable("Kart"));
  EXPECT_TRUE(isCompleteCompanyFolder(folderOf("Abc")));
  // Parameters, code lists, currencies and printer groups come from PARAMETRE, not from the
  // template's empty tables.
  for (const char* t : {"paramtop", "paramalt", "KodTop", "DOVIZTOP"})
    EXPECT_EQ(rowCount(**db, t), rowCount(**shared, t)) << t;
  // paramalt holds more than twenty rows, so the equal counts above are not equal merely because
  // both tables are empty.
  EXPECT_GT(rowCount(**db, "paramalt"), 20);
  EXPECT_EQ(db::readParameter(**db, "Genel KDV Oranı", ""), "20");
  auto found = findCompany(*rootDb, "Abc");
  ASSERT_TRUE(found && found->has_value());
  EXPECT_EQ((*found)->get("Unvan"), "Abc A.Ş.");
  // These values come from newCompanyRow's defaults.
  EXPECT_EQ((*found)->get("CalismaGunleri"), "1111100");
  EXPECT_EQ((*found)->get("YerelPara"), "TL");
}

TEST_F(CompaniesTest, SavingAgainReportsSavedAndKeepsOneRow) {
  ASSERT_TRUE(create("Abc"));
  auto row = *findCompany(*rootDb, "Abc").value();
  row.set("Tel1", "0212 555 00 00");
  auto c = ctx();
  // The old name equals the row's name, so the save updates the existing row.
  auto r = saveCompany(c, row, "Abc", prompter);
  ASSERT_TRUE(r) << r.message();
  EXPECT_EQ(*r, SaveOutcome::Saved);
  EXPECT_EQ(prompter.last(), "Firma bilgileri saklandı...");
  EXPECT_EQ(listCompanies(*rootDb)->size(), 1u);
}

TEST_F(CompaniesTest, BadNamesAreRefusedAndNothingIsMade) {
  // A null message means only the refusal is checked, not its text. The refused names include
  // reserved folder names, a name wider than the field, path characters, a space, nine letters and
  // a non-ASCII letter.
  const std::pair<const char*, const char*> cases[] = {
      {"", "Firma Adı girilmeden kayıt yapılamaz..."},
      {"ornek", "Firma adı ORNEK olamaz..."},
      {"Parametre", nullptr},  // longer than the field
      {"data", "Firma adı DATA olamaz..."},
      {"../x", nullptr}, {"a b", nullptr}, {"ABCDEFGHI", nullptr}, {"Şirket", nullptr}};
  for (auto [name, message] : cases) {
    auto r = create(name);
    ASSERT_FALSE(r) << name;
    if (message) { EXPECT_EQ(r.message(), message); }
  }
  // Reserved names are compared without regard to case. "parametre" is checked directly because
  // creating "Parametre" already fails on width.
  EXPECT_EQ(checkCompanyName(root, "parametre").message(), "Firma adı PARAMETRE olamaz...");
  EXPECT_TRUE(listCompanies(*rootDb)->empty());
  // Nothing was made beside the data root apart from its own DATA folder.
  for (const auto& e : fs::directory_iterator(data.parent()))
    EXPECT_EQ(e.path().filename(), "DATA");
}

TEST_F(CompaniesTest, DuplicateNameIsRefusedWithoutRegardToCase) {
  ASSERT_TRUE(create("Abc"));
  auto r = create("ABC");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.message(), "Bu İsimde Bir Firma Mevcut! Lütfen Başka Bir Firma Belirleyiniz.");
}

TEST_F(CompaniesTest, ExistingFolderThatIsNoCompanyIsNotTakenOver) {
  // A folder holding unrelated files blocks the create, and no company tables are written into it.
  fs::create_directories(folderOf("Usr"));
  std::ofstream(fs::path(folderOf("Usr")) / "notes.txt") << "x";
  EXPECT_FALSE(create("Usr"));
  EXPECT_TRUE(listCompanies(*rootDb)->empty());
}

TEST_F(CompaniesTest, RenameMovesTheFolderThenUpdatesTheRow) {
  ASSERT_TRUE(create("Abc"));
  auto row = *findCompany(*rootDb, "Abc").value();
  row.set("Adi", "Xyz");
  // The active company here is "Other", so renaming Abc is allowed. The folder is moved before the
  // row is updated.
  auto c = ctx("Other");
  ASSERT_TRUE(saveCompany(c, row, "Abc", prompter));
  EXPECT_FALSE(fs::exists(folderOf("Abc")));
  EXPECT_TRUE(fs::exists(fs::path(folderOf("Xyz")) / "tables.db"));
  EXPECT_TRUE(findCompany(*rootDb, "Xyz")->has_value());
  EXPECT_FALSE(findCompany(*rootDb, "Abc")->has_value());
  // The move notice is the second-last message, just before the save notice.
  EXPECT_NE(prompter.messages[prompter.messages.size() - 2].second.find("dizinine taşınmıştır."),
            std::string::npos);
}

TEST_F(CompaniesTest, FailedMoveChangesNothing) {
  ASSERT_TRUE(create("Abc"));
  // The existing Xyz folder makes the move fail, so the company keeps both its folder and its row
  // under the old name.
  fs::create_directories(folderOf("Xyz"));  // the target is in the way
  auto row = *findCompany(*rootDb, "Abc").value();
  row.set("Adi", "Xyz");
  auto c = ctx();
  auto r = saveCompany(c, row, "Abc", prompter);
  EXPECT_FALSE(r);
  EXPECT_TRUE(fs::exists(fs::path(folderOf("Abc")) / "tables.db"));
  EXPECT_TRUE(findCompany(*rootDb, "Abc")->has_value());
}

TEST_F(CompaniesTest, FailedRowWriteAfterMovePutsTheFolderBack) {
  ASSERT_TRUE(create("Abc"));
  auto row = *findCompany(*rootDb, "Abc").value();
  row.set("Adi", "Xyz");
  // The hook fails every write whose SQL mentions FIRMA. The row update therefore fails after the
  // folder has moved, and saveCompany must move the folder back. The hook is cleared straight
  // after the call so that later tests can write.
  db::Database::setWriteFaultHook([](std::string_view sql) { return sql.find("FIRMA") != sql.npos; });
  auto c = ctx();
  auto r = saveCompany(c, row, "Abc", prompter);
  db::Database::setWriteFaultHook(nullptr);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.message(), "Firma bilgileri saklanamadı...");
  EXPECT_TRUE(fs::exists(fs::path(folderOf("Abc")) / "tables.db"));
  EXPECT_FALSE(fs::exists(folderOf("Xyz")));
}

TEST_F(CompaniesTest, ActiveCompanyIsNeitherRenamedNorDeleted) {
  ASSERT_TRUE(create("Abc"));
  auto row = *findCompany(*rootDb, "Abc").value();
  row.set("Adi", "Xyz");
  // With Abc active in this instance, rename and delete are both refused before any question is
  // asked, as the empty questions list shows.
  auto c = ctx("Abc");
  auto r = saveCompany(c, row, "Abc", prompter);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.message(), "Aktif olarak Çalıştığınız Firmanın İsmini Değiştiremezsiniz!");
  auto d = deleteCompany(c, "Abc", prompter);
  ASSERT_FALSE(d);
  EXPECT_EQ(d.message(), "Aktif Olarak Çalıştığınız Firmayı Silemezsiniz!");
  EXPECT_TRUE(prompter.questions.empty());
  EXPECT_TRUE(fs::exists(folderOf("Abc")));
}

TEST_F(CompaniesTest, CompanyActiveInAnotherInstanceIsNeitherRenamedNorDeleted) {
  ASSERT_TRUE(create("Abc"));
  // Holding the active-marker lock in the company folder plays the part of a second running
  // instance. activeElsewhere reports it until the lock is released.
  auto marker = HeldFileLock::hold(folderOf("Abc"), kActiveMarkerPrefix);  // the other one
  ASSERT_TRUE(marker);
  auto c = ctx();
  EXPECT_TRUE(activeElsewhere(c, "Abc"));
  auto row = *findCompany(*rootDb, "Abc").value();
  row.set("Adi", "Xyz");
  EXPECT_FALSE(saveCompany(c, row, "Abc", prompter));
  EXPECT_FALSE(deleteCompany(c, "Abc", prompter));
  EXPECT_TRUE(findCompany(*rootDb, "Abc")->has_value());
  marker.reset();  // that instance ends
  EXPECT_FALSE(activeElsewhere(c, "Abc"));
  EXPECT_TRUE(saveCompany(c, row, "Abc", prompter));
}

TEST_F(CompaniesTest, DeleteMovesTheFolderToTheTrashWithItsRecord) {
  ASSERT_TRUE(create("Abc"));
  auto c = ctx();
  // Answering No cancels the delete: the call succeeds with false and the folder stays.
  prompter.answer = Answer::No;
  EXPECT_FALSE(*deleteCompany(c, "Abc", prompter));
  EXPECT_TRUE(fs::exists(folderOf("Abc")));
  prompter.answer = Answer::Yes;
  auto d = deleteCompany(c, "Abc", prompter);
  ASSERT_TRUE(d) << d.message();
  EXPECT_TRUE(*d);
  EXPECT_FALSE(fs::exists(folderOf("Abc")));
  EXPECT_FALSE(findCompany(*rootDb, "Abc")->has_value());
  const fs::path trash = trashFolder();
  // The trash uses the freedesktop layout. The folder goes under files/, and a .trashinfo record
  // under info/ holds the original absolute path and a deletion date.
  EXPECT_TRUE(fs::exists(trash / "files" / "Abc" / "tables.db"));
  std::ifstream info(trash / "info" / "Abc.trashinfo");
  std::string all((std::istreambuf_iterator<char>(info)), {});
  EXPECT_NE(all.find("[Trash Info]\nPath=/"), std::string::npos);
  EXPECT_NE(all.find(folderOf("Abc") + "\n"), std::string::npos);
  EXPECT_NE(all.find("DeletionDate="), std::string::npos);
}

TEST_F(CompaniesTest, SecondDeleteOfTheSameNameGetsItsOwnTrashEntry) {
  auto c = ctx();
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(create("Abc"));
    ASSERT_TRUE(deleteCompany(c, "Abc", prompter));
  }
  const fs::path trash = trashFolder();
  EXPECT_TRUE(fs::exists(trash / "files" / "Abc"));
  // The second folder of the same name gets the suffix ".2" under both files/ and info/.
  EXPECT_TRUE(fs::exists(trash / "files" / "Abc.2"));
  EXPECT_TRUE(fs::exists(trash / "info" / "Abc.2.trashinfo"));
}

TEST_F(CompaniesTest, UnsavedCardCannotBeDeleted) {
  auto c = ctx();
  auto d = deleteCompany(c, "", prompter);
  ASSERT_FALSE(d);
  EXPECT_EQ(d.message(), "Bu Firmaya Ait Bilgiler Henüz Saklanmamış !...");
}

TEST_F(CompaniesTest, ChoiceListsShownCompaniesWithParameterTablesOnly) {
  ASSERT_TRUE(create("Bbb"));
  ASSERT_TRUE(create("Aaa"));
  ASSERT_TRUE(create("Hidden"));
  auto row = *findCompany(*rootDb, "Hidden").value();
  // Goster set to "1" hides this company from the choice list.
  row.set("Goster", "1");
  auto c = ctx();
  ASSERT_TRUE(saveCompany(c, row, "Hidden", prompter));
  // The NoDir row is saved and its folder is then removed, so the row has no parameter tables
  // behind it.
  CompanyRow orphan = newCompanyRow({});
  orphan.set("Adi", "NoDir");
  ASSERT_TRUE(saveCompany(c, orphan, "", prompter));
  fs::remove_all(folderOf("NoDir"));
  auto choices = choosableCompanies(*rootDb, root);
  ASSERT_TRUE(choices);
  ASSERT_EQ(choices->size(), 2u);
  // Choices come sorted by name, Aaa before Bbb. Hidden and NoDir are left out.
  EXPECT_EQ((*choices)[0].entry(), "Aaa=Aaa A.Ş.@@0@0@");
  // findChoice returns the index of the matching choice and -1 when there is none. Lowercase "bb"
  // finds Bbb.
  EXPECT_EQ(findChoice(*choices, "bb"), 1);
  EXPECT_EQ(findChoice(*choices, "c"), -1);
  EXPECT_EQ(listCompanies(*rootDb)->size(), 4u);  // the card list still has them all
}

TEST(CompanyRowTest, FieldsAreCheckedByTypeAndWidth) {
  CompanyRow row;
  // Field names match without regard to case, and a date field takes ISO text. "evet" is accepted
  // for a flag, Tel1 is narrower than 16 characters, and Ulas cannot be set. An unknown field is
  // refused.
  EXPECT_TRUE(row.set("onaytarihi", "2024-12-31"));
  EXPECT_EQ(row.get("OnayTarihi"), "2024-12-31");
  EXPECT_FALSE(row.set("OnayTarihi", "31.12.2024x"));
  EXPECT_TRUE(row.set("Kurus1", "evet"));
  EXPECT_TRUE(row.flag("Kurus1"));
  EXPECT_FALSE(row.set("HesapAyrac", "iki"));
  EXPECT_FALSE(row.set("Tel1", std::string(16, '1')));
  EXPECT_FALSE(row.set("Ulas", "5"));
  EXPECT_FALSE(row.set("Yok", "5"));
}

}  // namespace

// --- interrupted creates and renames ---------------------------------------------------------
// A child run of this test program does one company operation and is killed (_exit) at the
// first write whose SQL contains the text given, exactly as a kill at that point would leave it.

namespace {

// These environment variables pass a child run the data root, the SQL text to die at, and the
// operation to run.
constexpr const char* kKillRootVar = "ORV_KILL_ROOT";
constexpr const char* kKillAtVar = "ORV_KILL_AT";
constexpr const char* kKillOpVar = "ORV_KILL_OP";

// Runs this same test program filtered to CompanyChild.DiesMidway with the variables set. Exit
// code 9 shows the child died at the chosen write instead of finishing.
void killedDuring(const std::string& root, const std::string& op, const std::string& sqlPart) {
  const auto r = test::runProcess({test::selfExecutable(), "--gtest_filter=CompanyChild.DiesMidway"}, {},
                                  {{kKillRootVar, root}, {kKillAtVar, sqlPart}, {kKillOpVar, op}});
  ASSERT_EQ(r.exitCode, 9) << r.out << r.err;
}

TEST(CompanyChild, DiesMidway) {
  const char* root = std::getenv(kKillRootVar);
  // In an ordinary test run the variables are unset, so the child test is skipped.
  if (!root) GTEST_SKIP() << "runs only as a child of the interrupted-work tests";
  const std::string at = std::getenv(kKillAtVar);
  auto rootDb = std::move(db::Database::open(root, db::Database::Mode::MustExist).value());
  db::Database::setWriteFaultHook([at](std::string_view sql) {
    // std::_Exit ends the process at once, without destructors or flushing, so files are left as a
    // kill would leave them.
    if (sql.find(at) != std::string_view::npos) std::_Exit(9);
    return false;
  });
  SilentPrompter quiet;
  CompanyContext ctx{*rootDb, root, "", nullptr};
  CompanyRow row = newCompanyRow({});
  if (std::string(std::getenv(kKillOpVar)) == "rename") {
    row = *findCompany(*rootDb, "Abc").value();
    row.set("Adi", "Xyz");
    saveCompany(ctx, row, "Abc", quiet);
  } else {
    row.set("Adi", "Abc");
    saveCompany(ctx, row, "", quiet);
  }
  // Reached only if no write matched the text, which fails the child and changes its exit code.
  ADD_FAILURE() << "not killed at " << at;
}

TEST_F(CompaniesTest, CreateKilledWhileCopyingLeavesTheNameFreeAndItsStagingReported) {
  // "INSERT INTO main." matches while the template tables are being copied, which happens in a
  // staging folder. The final name is therefore never created, and the staging folder is reported
  // as an incomplete orphan.
  killedDuring(root, "create", "INSERT INTO main.");
  EXPECT_FALSE(fs::exists(folderOf("Abc")));
  auto orphans = orphanFolders(*rootDb, root);
  ASSERT_TRUE(orphans && orphans->size() == 1u);
  EXPECT_EQ((*orphans)[0].name.rfind(kStagingPrefix, 0), 0u);
  EXPECT_FALSE((*orphans)[0].complete);
  EXPECT_NE(orphanText((*orphans)[0]).find((*orphans)[0].path), std::string::npos);
  // The name can be created again while the orphan remains. removeOrphanFolder then deletes the
  // staging folder by its name.
  ASSERT_TRUE(create("Abc"));
  EXPECT_TRUE(isCompleteCompanyFolder(folderOf("Abc")));
  ASSERT_TRUE(removeOrphanFolder(*rootDb, root, (*orphans)[0].name));
  EXPECT_TRUE(orphanFolders(*rootDb, root)->empty());
}

TEST_F(CompaniesTest, CreateKilledBeforeItsRowLeavesAFolderThatTheNextCreateAdopts) {
  // Dying at the FIRMA insert leaves a complete folder with no row behind it.
  killedDuring(root, "create", "INSERT INTO FIRMA");
  EXPECT_FALSE(findCompany(*rootDb, "Abc")->has_value());
  auto orphans = orphanFolders(*rootDb, root);
  ASSERT_TRUE(orphans && orphans->size() == 1u);
  EXPECT_EQ((*orphans)[0].path, folderOf("Abc"));
  EXPECT_TRUE((*orphans)[0].complete);
  RecordingPrompter atStart;
  // The startup check reports this orphan in one message that names its path.
  checkCompanyFolders(*rootDb, root, atStart);
  ASSERT_EQ(atStart.messages.size(), 1u);
  EXPECT_NE(atStart.messages[0].second.find(folderOf("Abc")), std::string::npos);
  auto r = create("Abc");
  ASSERT_TRUE(r) << r.message();
  // The next create of the same name adopts the complete folder instead of refusing it, and says
  // so in its first message.
  EXPECT_NE(prompter.messages.front().second.find("firmaya bağlandı: " + folderOf("Abc")), std::string::npos);
  EXPECT_TRUE(findCompany(*rootDb, "Abc")->has_value());
  EXPECT_TRUE(orphanFolders(*rootDb, root)->empty());
}

TEST_F(CompaniesTest, HalfMadeFolderIsRefusedNamingItsPathNotTakenOver) {
  fs::create_directories(folderOf("Abc"));
  {
    // A folder that holds only the parameter tables is half made. create refuses it and names its
    // path until removeOrphanFolder deletes it.
    auto half = db::Database::open(folderOf("Abc"));
    db::createTables(**half, db::FolderKind::Parameter);
  }
  auto r = create("Abc");
  ASSERT_FALSE(r);
  EXPECT_NE(r.message().find(folderOf("Abc")), std::string::npos);
  ASSERT_TRUE(removeOrphanFolder(*rootDb, root, "Abc"));
  EXPECT_TRUE(create("Abc"));
}

TEST_F(CompaniesTest, RenameKilledBetweenFolderAndRowIsUndoneAtTheNextStart) {
  ASSERT_TRUE(create("Abc"));
  // Dying at UPDATE FIRMA leaves the folder moved while the row still holds the old name.
  killedDuring(root, "rename", "UPDATE FIRMA");
  ASSERT_TRUE(fs::exists(folderOf("Xyz")));  // the state the kill left: row Abc, folder Xyz
  ASSERT_FALSE(fs::exists(folderOf("Abc")));
  RecordingPrompter atStart;
  checkCompanyFolders(*rootDb, root, atStart);
  ASSERT_EQ(atStart.messages.size(), 1u);
  EXPECT_NE(atStart.messages[0].second.find("geri alındı (Abc → Xyz)"), std::string::npos);
  EXPECT_TRUE(isCompleteCompanyFolder(folderOf("Abc")));
  EXPECT_FALSE(fs::exists(folderOf("Xyz")));
  // After the undo, a session opens the company under its old name.
  auto s = data.session("Abc");
  EXPECT_EQ(s.company.name, "Abc");
  atStart.messages.clear();
  // A second check reports nothing, so the undo runs only once.
  checkCompanyFolders(*rootDb, root, atStart);  // done once
  EXPECT_TRUE(atStart.messages.empty());
}

#ifdef ORVDEMIRBAS_CLI_PATH
TEST_F(CompaniesTest, RenameKilledBetweenFolderAndRowIsUndoneByTheNextCompanyList) {
  ASSERT_TRUE(create("Abc"));
  killedDuring(root, "rename", "UPDATE FIRMA");
  // The CLI's "company list" runs the same undo, writes its notice to stderr, and lists Abc under
  // its old name.
  const auto r = test::runProcess({ORVDEMIRBAS_CLI_PATH, "--root", root, "company", "list"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("geri alındı (Abc → Xyz)"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("\nAbc "), std::string::npos) << r.out;
  EXPECT_TRUE(isCompleteCompanyFolder(folderOf("Abc")));
}
#endif

TEST_F(CompaniesTest, RenameWhoseRowWasChangedIsCompletedAtTheNextStart) {
  ASSERT_TRUE(create("Abc"));
  const long long ulas = (*findCompany(*rootDb, "Abc"))->ulas;
  // The row already says Xyz while the folder is still Abc, and a rename marker is left with no
  // process holding it. finishInterruptedRenames moves the folder to match the row and removes the
  // marker.
  rootDb->prepare("UPDATE FIRMA SET Adi = 'Xyz' WHERE Ulas = ?").bind(1, ulas).run();
  // The marker name is the prefix, the row's Ulas, and the old and new names, followed by the
  // further fields the rename writes.
  const std::string marker = std::string(kRenameMarkerPrefix) + std::to_string(ulas) + "-Abc-Xyz-1-2.lock";
  std::ofstream(fs::path(root) / marker) << "";  // left by a process that has ended
  RecordingPrompter atStart;
  finishInterruptedRenames(*rootDb, root, atStart);
  ASSERT_EQ(atStart.messages.size(), 1u);
  EXPECT_NE(atStart.messages[0].second.find("tamamlandı (Abc → Xyz)"), std::string::npos);
  EXPECT_TRUE(isCompleteCompanyFolder(folderOf("Xyz")));
  EXPECT_FALSE(fs::exists(fs::path(root) / marker));
}

TEST_F(CompaniesTest, RenameMarkerOfALiveRenameIsLeftAlone) {
  ASSERT_TRUE(create("Abc"));
  const long long ulas = (*findCompany(*rootDb, "Abc"))->ulas;
  // A held lock with the same marker prefix stands for a rename that is still running.
  // finishInterruptedRenames then leaves the moved folder in place and reports nothing.
  auto live = HeldFileLock::hold(root, std::string(kRenameMarkerPrefix) + std::to_string(ulas) + "-Abc-Xyz-");
  ASSERT_TRUE(live);
  fs::rename(folderOf("Abc"), folderOf("Xyz"));  // that rename is between its two steps
  RecordingPrompter atStart;
  finishInterruptedRenames(*rootDb, root, atStart);
  EXPECT_TRUE(atStart.messages.empty());
  EXPECT_TRUE(fs::exists(folderOf("Xyz")));
}

TEST_F(CompaniesTest, FiscalYearStartIsAMonth) {
  CompanyRow row = newCompanyRow({});
  // MaliDonemBaslangici takes a month from 1 to 12, or empty text.
  for (const char* bad : {"0", "13", "-1", "ocak"}) EXPECT_FALSE(row.set("MaliDonemBaslangici", bad)) << bad;
  for (const char* good : {"1", "12", ""}) EXPECT_TRUE(row.set("MaliDonemBaslangici", good)) << good;
}

}  // namespace
