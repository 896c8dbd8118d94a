/*
 * Tests of opening a root and activating a company into a Session. Activation fills the session's
 * company, formats, folders, parameters, code lists and printer from the root and company
 * databases. It also repoints the alias file and adds the CikisTipi column to an old Kart table
 * once, with a warning. Failed activations are checked to leave the session's current company as
 * it was, or no company when a column addition fails. activateAndHoldCompany also marks the
 * company as active, and another program on the root then cannot rename or delete it until the
 * Session is destroyed. Startup either creates the default root with its aliases or refuses to
 * create a root it is pointed at.
 */
#include "app/activation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "companies/companies.h"
#include "data/aliases.h"
#include "data/data_root.h"
#include "data/parameters.h"
#include "data/rows.h"
#include "fixtures/data_root.h"
#include "fixtures/recording_prompter.h"

using namespace orv;

using test::RecordingPrompter;

TEST(Activation, SetsCompanyFormatsFoldersAndParameters) {
  test::TempDataRoot root;
  // With kurus1 false the amount picture has no decimals, while kurus2 true gives the two-decimal
  // picture for the second amounts.
  root.addCompany("ACME", /*kurus1=*/false, /*kurus2=*/true);
  Session s = root.session("ACME");
  ASSERT_TRUE(s.companyActive());
  EXPECT_EQ(s.company.title, "ACME A.Ş.");
  EXPECT_EQ(s.formats.amount, "#,##0");
  EXPECT_EQ(s.formats.kurus2Amount, "###,0.00;; ");
  EXPECT_EQ(s.values.companyFolder, root.companyFolder("ACME"));
  EXPECT_EQ(s.values.parameterFolder, root.sharedParameterFolder());
  EXPECT_EQ(s.parameterDb->folder(), root.sharedParameterFolder());
  EXPECT_EQ(s.values.depreciationYear, 2002);
  // The working days are padded to seven characters, so an empty stored value reads as seven
  // spaces.
  EXPECT_EQ(s.company.workingDays, "       ");
  ASSERT_EQ(s.codeLists.codes[0].size(), 1u);
  EXPECT_EQ(s.codeLists.codes[0][0], "000=");
  // the load recorded the folders for other tools
  EXPECT_EQ(db::readParameter(*s.parameterDb, db::kDataPathTitle, ""), root.companyFolder("ACME"));
}

TEST(Activation, CompanyWithOwnParametersReadsThemFromItsFolder) {
  test::TempDataRoot root;
  test::CompanySetup setup;
  setup.ownParameters = true;
  // With own parameters, both the recorded parameter folder and the opened parameter database are
  // the company's own folder.
  root.addCompany("OZEL", setup);
  Session s = root.session("OZEL");
  EXPECT_EQ(s.values.parameterFolder, root.companyFolder("OZEL"));
  EXPECT_EQ(s.parameterDb->folder(), root.companyFolder("OZEL"));
}

TEST(Activation, RepointsTheAliasesOfTheSession) {
  test::TempDataRoot root;
  root.addCompany("ACME");
  Session s = root.session("ACME");
  // Reading the alias file back shows that activation rewrote the company and parameter aliases.
  AliasStore store(root.aliasFile());
  EXPECT_EQ(store.path(kCompanyAlias), root.companyFolder("ACME"));
  EXPECT_EQ(store.path(kParameterAlias), root.sharedParameterFolder());
}

TEST(Activation, FailuresLeaveThePreviousCompanyActive) {
  test::TempDataRoot root;
  root.addCompany("ACME");
  root.addCompany("GONE");
  // GONE stays listed in the root while its folder is removed, so it fails at opening rather than
  // at lookup.
  std::filesystem::remove_all(root.companyFolder("GONE"));
  Session s = root.session("ACME");
  RecordingPrompter p;
  // YOK is not in the root at all, and the message names it.
  Status st = activateCompany(s, "YOK", p);
  ASSERT_FALSE(st.isOk());
  EXPECT_EQ(st.message(), "Firma bulunamadı: YOK");
  st = activateCompany(s, "GONE", p);
  ASSERT_FALSE(st.isOk());
  EXPECT_NE(st.message().find("Firma klasörü açılamadı"), std::string::npos) << st.message();
  // After both failures the session still has ACME and its open database.
  EXPECT_EQ(s.company.name, "ACME");
  EXPECT_EQ(s.companyDb->folder(), root.companyFolder("ACME"));
}

TEST(Activation, OldKartGetsCikisTipiOnceWithItsWarning) {
  test::TempDataRoot root;
  root.addCompany("ESKI");
  {
    auto owner = std::move(db::Database::open(root.companyFolder("ESKI"))).value();
    owner->exec("ALTER TABLE Kart DROP COLUMN CikisTipi");
  }
  Session s = root.rootSession();
  RecordingPrompter first;
  // The first activation shows exactly one warning and adds the column.
  ASSERT_TRUE(activateCompany(s, "ESKI", first).isOk());
  ASSERT_EQ(first.messages.size(), 1u);
  EXPECT_EQ(first.messages[0].second, "KART.DB Dosyasına Yeni Alanlar Eklenecektir.");
  EXPECT_TRUE(s.companyDb->hasColumn("Kart", "CikisTipi"));
  RecordingPrompter second;
  // Once the column exists, activating again shows no message.
  ASSERT_TRUE(activateCompany(s, "ESKI", second).isOk());
  EXPECT_TRUE(second.messages.empty());
}

TEST(Activation, AFailingColumnAdditionStopsTheActivation) {
  test::TempDataRoot root;
  root.addCompany("ESKI");
  {
    auto owner = std::move(db::Database::open(root.companyFolder("ESKI"))).value();
    owner->exec("ALTER TABLE Kart DROP COLUMN CikisTipi");
  }
  Session s = root.rootSession();
  RecordingPrompter p;
  // The hook fails any write whose SQL mentions CikisTipi. It is cleared right after because it is
  // set on Database itself, not on one handle.
  db::Database::setWriteFaultHook([](std::string_view sql) { return sql.find("CikisTipi") != sql.npos; });
  const Status st = activateCompany(s, "ESKI", p);
  db::Database::setWriteFaultHook(nullptr);
  ASSERT_FALSE(st.isOk());
  EXPECT_NE(st.message().find("KART.DB dosyasına CikisTipi alanı eklenemedi"), std::string::npos) << st.message();
  // The failure leaves no company active in the session.
  EXPECT_FALSE(s.companyActive());
}

TEST(Activation, ReadsTheRowsFlagsAsTheyAreStored) {
  test::TempDataRoot root;
  test::CompanySetup setup;
  setup.fiscalYearStart = 0;  // 0 means January
  root.addCompany("ACME", setup);
  {
    auto db = root.openRoot();
    // HesapAyrac 2 maps to '-', as in AccountSeparatorCodes, and "12345" is padded to seven
    // working days.
    ASSERT_TRUE(db::updateRows(*db, db::table("FIRMA"), db::Row{{"Adi", "ACME"}},
                               db::Row{{"HesapAyrac", 2LL}, {"CalismaGunleri", "12345"},
                                       {"OnayTarihi", Date::fromYMD(2023, 12, 31)}, {"YerelPara", "TL"}})
                    .isOk());
  }
  Session s = root.session("ACME");
  // A stored fiscal year start of 0 is read as month 1.
  EXPECT_EQ(s.company.fiscalYearStart, 1);
  EXPECT_EQ(s.company.accountGroupSeparator, '-');
  EXPECT_EQ(s.values.accountGroupSeparator, '-');
  EXPECT_EQ(s.company.workingDays, "12345  ");
  EXPECT_EQ(s.company.approvalDate, Date::fromYMD(2023, 12, 31));
  EXPECT_EQ(s.values.localCurrencyName, "TL");
  // The default setup has kurus1 on, which gives the two-decimal amount picture.
  EXPECT_TRUE(s.values.kurus1);
  EXPECT_EQ(s.formats.amount, "###,0.00;; ");
}

TEST(Activation, AccountSeparatorCodes) {
  // Codes 1 to 5 map to a separator character, and 0 or an unknown code maps to 0.
  const std::pair<long long, char> cases[] = {{1, '.'}, {2, '-'}, {3, ' '}, {4, ','}, {5, '/'}, {0, 0}, {9, 0}};
  for (const auto& [code, sep] : cases) EXPECT_EQ(accountSeparator(code), sep) << code;
}

TEST(Activation, PicksThePrinterAssignedToTheLoggedInUser) {
  test::TempDataRoot root;
  root.addCompany("ACME");
  {
    auto params = std::move(db::Database::open(root.sharedParameterFolder())).value();
    const auto& t = db::table("paramalt");
    // Two paramalt rows share the code P1. One under UlasParamTop 2 holds the printer definition,
    // and one under 99 assigns P1 to the user listed in Deger1.
    ASSERT_TRUE(db::insertRow(*params, t, db::Row{{"UlasParamTop", 2LL}, {"Kod", "P1"}, {"Baslik", "Ofis"},
                                                   {"Deger1", "0Ofis@27;@"}, {"Deger2", "@@@@@@@@@@@Ofis Yazıcısı@"}}));
    ASSERT_TRUE(db::insertRow(*params, t, db::Row{{"UlasParamTop", 99LL}, {"Kod", "P1"}, {"Baslik", "Y:P1"},
                                                   {"Deger1", "AYŞE;"}}));
  }
  Session s = root.rootSession();
  // The login name is in lower case while the stored user is in upper case, and the printer is
  // still found.
  s.user.userName = "ayşe";
  SilentPrompter quiet;
  ASSERT_TRUE(activateCompany(s, "ACME", quiet).isOk());
  EXPECT_EQ(s.printer.printerName, "Ofis Yazıcısı");
  EXPECT_EQ(s.printer.codes[0], "\x1b");
}

TEST(Activation, FirstStartMakesAliasesAndTheDefaultRoot) {
  test::TempDir dir;
  const std::string home = dir.str() + "/ORVAN.WIN";
  const std::string aliases = dir.str() + "/config/aliases.ini";
  RecordingPrompter p;
  // With no alias file yet, openAtStartup creates the aliases and the default root under home.
  auto s = openAtStartup(aliases, p, home);
  ASSERT_TRUE(s.isOk()) << s.message();
  EXPECT_EQ(s->rootFolder, home + "/Demirbas/DATA");
  EXPECT_EQ(s->aliasFile, aliases);
  EXPECT_EQ(p.messages.size(), 7u);  // three aliases with two messages each, the new root
  RecordingPrompter second;
  // A second start finds everything in place and shows no message.
  ASSERT_TRUE(openAtStartup(aliases, second, home).isOk());
  EXPECT_TRUE(second.messages.empty());
}

TEST(Activation, StartupUpgradeSkipsARemovedCompany) {
  test::TempDataRoot root;
  root.addCompany("ACME");
  root.session("ACME");  // the company alias now points at ACME
  // The root alias is set to this root, while the company alias still names ACME's folder, which
  // is removed next.
  ASSERT_TRUE(AliasStore(root.aliasFile()).repoint(kRootAlias, root.root()).isOk());
  std::filesystem::remove_all(root.companyFolder("ACME"));
  RecordingPrompter p;
  auto s = openAtStartup(root.aliasFile(), p, root.parent() + "/ORVAN.WIN");
  ASSERT_TRUE(s.isOk()) << s.message();
  // Startup opens the root and skips the missing company without a message.
  EXPECT_EQ(s->rootFolder, root.root());
  EXPECT_TRUE(p.messages.empty());
}

TEST(Activation, AHeldCompanyIsNeitherRenamedNorDeletedUntilTheSessionEnds) {
  test::TempDataRoot root;
  root.addCompany("ACME");
  // The session is held in a unique_ptr so that reset can end it partway through the test.
  auto s = std::make_unique<Session>(root.rootSession());
  RecordingPrompter prompter;
  ASSERT_TRUE(activateAndHoldCompany(*s, "ACME", prompter).isOk());
  ASSERT_TRUE(s->companyMarker);

  auto other = root.openRoot();  // a second program on the same root
  // A second root connection stands in for another program, and its context sees ACME as active.
  companies::CompanyContext ctx{*other, root.root(), "", nullptr};
  EXPECT_TRUE(companies::activeElsewhere(ctx, "ACME"));
  auto row = *companies::findCompany(*other, "ACME").value();
  row.set("Adi", "YENI");
  // Renaming is refused with a message and deleting is refused, while the company folder stays in
  // place.
  const auto refused = companies::saveCompany(ctx, row, "ACME", prompter);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.message().find("Başka Bir Programda Aktif"), std::string::npos);
  EXPECT_FALSE(companies::deleteCompany(ctx, "ACME", prompter));
  EXPECT_TRUE(std::filesystem::exists(root.companyFolder("ACME")));

  s.reset();  // the batch ends
  // Once the session is destroyed, the mark is gone and the same save succeeds.
  EXPECT_FALSE(companies::activeElsewhere(ctx, "ACME"));
  EXPECT_TRUE(companies::saveCompany(ctx, row, "ACME", prompter));
}

TEST(Activation, HoldingACompanyWithoutItsFolderFailsAndMakesNoFolder) {
  test::TempDataRoot root;
  root.addCompany("ACME");
  // Moving the folder away makes ACME's folder missing while the company row remains.
  std::filesystem::rename(root.companyFolder("ACME"), root.companyFolder("ELSE"));
  Session s = root.rootSession();
  RecordingPrompter prompter;
  const Status st = activateAndHoldCompany(s, "ACME", prompter);
  ASSERT_FALSE(st.isOk());
  // The error names the missing folder, no folder is created in its place, and no marker is held.
  EXPECT_NE(st.message().find(root.companyFolder("ACME")), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(root.companyFolder("ACME")));
  EXPECT_FALSE(s.companyMarker);
}

TEST(Activation, ARootAliasNamingAMissingFolderElsewhereIsReportedNotCreated) {
  test::TempDir dir;
  const std::string home = dir.str() + "/ORVAN.WIN";
  const std::string share = dir.str() + "/share";  // the mount point of a share not mounted
  std::filesystem::create_directories(share);
  const std::string aliases = dir.str() + "/config/aliases.ini";
  // The root alias names DATA under a folder that exists. Startup must report it missing rather
  // than create it.
  ASSERT_TRUE(AliasStore(aliases).repoint(kRootAlias, share + "/DATA").isOk());
  RecordingPrompter p;
  auto s = openAtStartup(aliases, p, home);
  ASSERT_FALSE(s.isOk());
  EXPECT_EQ(s.message(), missingRootText(share + "/DATA"));
  EXPECT_NE(s.message().find(share + "/DATA"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(share + "/DATA"));
  // Home is not created either, so the failed start leaves nothing on disk.
  EXPECT_FALSE(std::filesystem::exists(home));
}

TEST(Activation, ANamedRootIsNeverCreated) {
  test::TempDir dir;
  RecordingPrompter p;
  const std::string missing = dir.str() + "/DATA";
  // A root named directly is checked in the same way and never created.
  auto s = openNamedRootAtStartup(missing, rootAliasFile(dir.str(), missing), p);
  ASSERT_FALSE(s.isOk());
  EXPECT_EQ(s.message(), missingRootText(missing));
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(Activation, ANamedRootRemembersItsLastActiveCompanyForTheCheckAndTheUpgrade) {
  test::TempDataRoot root;
  root.addCompany("ACME");
  const std::string store = rootAliasFile(root.parent() + "/config", root.root());
  RecordingPrompter p;
  auto opened = openNamedRootAtStartup(root.root(), store, p);
  ASSERT_TRUE(opened.isOk()) << opened.message();
  Session first = std::move(opened).value();
  // On first open, the last active company recorded for a named root is the template folder.
  EXPECT_EQ(lastActiveCompanyFolder(first), db::templateFolder(root.root()));
  ASSERT_TRUE(activateCompany(first, "ACME", p).isOk());
  // The company database is closed before the owner handle alters Kart.
  first.companyDb.reset();
  {
    auto owner = std::move(db::Database::open(root.companyFolder("ACME"))).value();
    owner->exec("ALTER TABLE Kart DROP COLUMN CikisTipi");
  }
  RecordingPrompter second;
  auto again = openNamedRootAtStartup(root.root(), store, second);
  ASSERT_TRUE(again.isOk()) << again.message();
  // On the second open, the named root's store remembers ACME, and the startup upgrade adds the
  // column to ACME with its one warning.
  EXPECT_EQ(lastActiveCompanyFolder(*again), root.companyFolder("ACME"));
  ASSERT_EQ(second.messages.size(), 1u);  // the upgrade at start reached the company
  EXPECT_EQ(second.messages[0].second, "KART.DB Dosyasına Yeni Alanlar Eklenecektir.");
  auto company = std::move(db::Database::open(root.companyFolder("ACME"))).value();
  EXPECT_TRUE(company->hasColumn("Kart", "CikisTipi"));
}
