/*
 * These tests check the INI text reader and writer and the alias store built on it. IniFile keeps
 * comment lines, matches sections and keys without regard to case, and writes back a normalised
 * text. AliasStore keeps named paths in such a file: it creates a missing alias with a warning and
 * a notice, and it repoints an alias so that a new store over the same file sees the change. The
 * folder helpers give one alias file per server address and let environment variables override the
 * config and install folders.
 */
#include "data/aliases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/ini_file.h"
#include "fixtures/recording_prompter.h"
#include "fixtures/temp_dir.h"

using namespace orv;

using test::RecordingPrompter;

TEST(IniFile, KeepsCommentsAndFindsKeysWithoutRegardToCase) {
  // Each key is split at its first "=", so "x=a=b" gives "a=b"; text() writes LF line ends, drops
  // the blanks around "=" and keeps the comment line.
  const IniFile ini = IniFile::parse("; yorum\r\n[Main]\r\nNormalMenu = 1\r\n\r\n[Other]\nx=a=b\n");
  EXPECT_EQ(ini.value("MAIN", "normalmenu"), "1");
  EXPECT_EQ(ini.value("Other", "x"), "a=b");
  EXPECT_FALSE(ini.value("Main", "x"));
  EXPECT_EQ(ini.text(), "; yorum\n\n[Main]\nNormalMenu=1\n\n[Other]\nx=a=b\n");
}

TEST(IniFile, SaveCreatesTheFolderAndLoadReadsItBack) {
  test::TempDir dir;
  const std::string path = dir.str() + "/a/b/ayar.ini";
  IniFile ini;
  ini.setValue("S", "Yol", "C:\\Şirket");
  ASSERT_TRUE(ini.save(path).isOk());
  auto back = IniFile::load(path);
  ASSERT_TRUE(back.isOk());
  EXPECT_EQ(back->value("s", "YOL"), "C:\\Şirket");
}

TEST(AliasStore, EnsureCreatesAMissingAliasWithBothMessagesOnce) {
  test::TempDir dir;
  AliasStore store(dir.str() + "/cfg/aliases.ini");
  RecordingPrompter p;
  // The first call stores the given path and reports both a warning and the creation; a later call
  // with another path returns the stored path and says nothing.
  auto path = store.ensure(kRootAlias, "/x/DATA", "ORVAN-Demirbas Root", p);
  ASSERT_TRUE(path.isOk());
  EXPECT_EQ(path.value(), "/x/DATA");
  ASSERT_EQ(p.messages.size(), 2u);
  EXPECT_EQ(p.messages[0], std::make_pair(MessageKind::Warning,
                                          std::string("ORVAN-Demirbas Root Alias parametrelerine ulaşılamıyor !...")));
  EXPECT_EQ(p.messages[1], std::make_pair(MessageKind::Information, std::string("Yeni ALIAS üretildi: ORVAN-Demirbas Root")));
  RecordingPrompter again;
  EXPECT_EQ(store.ensure(kRootAlias, "/other", "ORVAN-Demirbas Root", again).value(), "/x/DATA");
  EXPECT_TRUE(again.messages.empty());
}

TEST(AliasStore, RepointingSurvivesANewStoreAndKeepsOtherAliases) {
  test::TempDir dir;
  const std::string file = dir.str() + "/aliases.ini";
  SilentPrompter quiet;
  AliasStore first(file);
  // The standard aliases come from the install folder: the root is "<install>/Demirbas/DATA" and
  // the parameters are in its "PARAMETRE" subfolder; no accounting alias is made.
  ASSERT_TRUE(ensureStandardAliases(first, quiet, "/opt/ORVAN.WIN").isOk());
  ASSERT_TRUE(AliasStore(file).repoint(kCompanyAlias, "/data/ACME").isOk());
  AliasStore fresh(file);
  EXPECT_EQ(fresh.path(kCompanyAlias), "/data/ACME");
  EXPECT_EQ(fresh.path(kRootAlias), "/opt/ORVAN.WIN/Demirbas/DATA");
  EXPECT_EQ(fresh.path(kParameterAlias), "/opt/ORVAN.WIN/Demirbas/DATA/PARAMETRE");
  EXPECT_FALSE(fresh.path(kAccountingAlias));
}

TEST(AliasStore, AnUnwritableStoreIsReported) {
  test::TempDir dir;
  std::ofstream(dir.str() + "/file") << "x";
  // The save fails because the parent is a regular file, and ensure passes that failure back.
  AliasStore store(dir.str() + "/file/aliases.ini");  // its folder is a file
  RecordingPrompter p;
  EXPECT_FALSE(store.ensure(kRootAlias, "/x", "T", p).isOk());
}

#ifndef _WIN32  // setenv is POSIX
TEST(Folders, AServerRootHasOneAliasStoreWhateverTheCurrentFolder) {
  const std::string address = "postgresql://orv@db.ofis:5432/demirbas";
  const std::string store = rootAliasFile("/cfg", address);
  test::TempDir elsewhere;
  const auto before = std::filesystem::current_path();
  // The store name must not depend on the current folder or on a trailing slash, while a different
  // database gives a different file under "/cfg/roots/".
  std::filesystem::current_path(elsewhere.path());
  const std::string fromElsewhere = rootAliasFile("/cfg", address + "/");
  std::filesystem::current_path(before);
  EXPECT_EQ(fromElsewhere, store);
  EXPECT_EQ(store.rfind("/cfg/roots/", 0), 0u);
  EXPECT_NE(rootAliasFile("/cfg", "postgresql://orv@db.ofis:5432/baska"), store);
}

TEST(Folders, EnvironmentOverridesTheConfigAndInstallFolders) {
  setenv("ORVDEMIRBAS_CONFIG", "/tmp/orv-cfg", 1);
  setenv("ORVAN_HOME", "/tmp/orv-home", 1);
  EXPECT_EQ(defaultAliasFile(), "/tmp/orv-cfg/aliases.ini");
  EXPECT_EQ(installRoot(), "/tmp/orv-home");
  unsetenv("ORVDEMIRBAS_CONFIG");
  unsetenv("ORVAN_HOME");
  // Once the variables are unset, the defaults fall back to folders whose paths contain
  // "ORVAN.WIN" and "OrvDemirbas".
  EXPECT_NE(installRoot().find("ORVAN.WIN"), std::string::npos);
  EXPECT_NE(configFolder().find("OrvDemirbas"), std::string::npos);
}
#endif
