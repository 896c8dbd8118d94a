// Folders of a server database handled whole (schemas): listing, renaming inside a
// transaction, copying. Runs on the test server only (ORV_TEST_PG_URI).
#include "data/server_folders.h"

#include <gtest/gtest.h>

#include "data/catalogue.h"
#include "fixtures/engine_folder.h"

using namespace orv;
using namespace orv::db;

namespace {

class ServerFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(server);
    root = server.open("DATA");
    ASSERT_TRUE(root);
  }
  std::unique_ptr<Database> make(const std::string& name) {
    auto db = server.open(name);
    createTables(*db, FolderKind::Company);
    return db;
  }
  long long count(const std::string& folder, const std::string& table) {
    auto db = Database::open(folder, Database::Mode::MustExist);
    EXPECT_TRUE(db) << db.message();
    auto st = db.value()->prepare("SELECT COUNT(*) FROM " + quoteIdent(table));
    return st.step() ? st.getInt(0) : -1;
  }

  test::EngineFolder server{Engine::PostgreSQL};
  std::unique_ptr<Database> root;
};

TEST_F(ServerFolders, FoldersBesideAreTheSiblingsOnlyInLowerCase) {
  make("FIRMA1");
  make("DATA/ORNEK");
  make("Trash/OLD");
  EXPECT_EQ(serverFoldersBeside(*root, server.sub("DATA")),
            (std::vector<std::string>{server.str() + "/data", server.str() + "/firma1"}));
  EXPECT_EQ(serverFolderName(server.sub("Trash/OLD")), "old");
  EXPECT_TRUE(sameServerFolder(server.sub("Firma1"), server.sub("FIRMA1")));
  EXPECT_FALSE(sameServerFolder(server.sub("Firma1"), server.sub("Firma2")));
}

TEST_F(ServerFolders, RenameIsUndoneWithItsTransaction) {
  make("A")->exec("INSERT INTO Kart (Bolum, SabitKiymet) VALUES ('01', '100')");
  {
    Transaction tx(*root);
    renameServerFolder(*root, server.sub("A"), server.sub("B"));
    EXPECT_TRUE(serverFolderExists(*root, server.sub("B")));
  }
  EXPECT_TRUE(serverFolderExists(*root, server.sub("A")));
  EXPECT_FALSE(serverFolderExists(*root, server.sub("B")));
  renameServerFolder(*root, server.sub("A"), server.sub("B"));
  EXPECT_EQ(count(server.sub("B"), "Kart"), 1);
  make("A");
  EXPECT_THROW(renameServerFolder(*root, server.sub("A"), server.sub("B")), DbError);  // the name is taken
}

// A folder inside another (a backup) is a schema of its own; it moves with its folder as the
// contents of a directory do, and only it: a folder whose name merely begins alike stays.
TEST_F(ServerFolders, RenameTakesTheFoldersInsideAlong) {
  make("A");
  make("A/YEDEK")->exec("INSERT INTO Kart (Bolum, SabitKiymet) VALUES ('01', '100')");
  make("AB");
  renameServerFolder(*root, server.sub("A"), server.sub("Trash/A"));
  EXPECT_FALSE(serverFolderExists(*root, server.sub("A")));
  ASSERT_TRUE(serverFolderExists(*root, server.sub("Trash/A/YEDEK")));
  EXPECT_EQ(count(server.sub("Trash/A/YEDEK"), "Kart"), 1);
  EXPECT_TRUE(serverFolderExists(*root, server.sub("AB")));
  EXPECT_FALSE(serverFolderExists(*root, server.sub("Trash/AB")));
  // A name with a folder left inside it is taken too.
  make("C/YEDEK");
  EXPECT_TRUE(serverFolderExists(*root, server.sub("C")));
  EXPECT_THROW(renameServerFolder(*root, server.sub("AB"), server.sub("C")), DbError);
  EXPECT_TRUE(serverFolderExists(*root, server.sub("AB")));
}

TEST_F(ServerFolders, CopyHoldsTheRowsOfEveryTableAndStaysWhenTheSourceChanges) {
  auto a = make("A");
  a->exec("INSERT INTO Kart (Bolum, SabitKiymet, Alis_Tutari) VALUES ('01', '100', 1000000)");
  copyServerFolder(*root, server.sub("A"), server.sub("A/YEDEK"));
  a->exec("UPDATE Kart SET Alis_Tutari = 1");
  auto copy = Database::open(server.sub("A/YEDEK"), Database::Mode::MustExist);
  ASSERT_TRUE(copy) << copy.message();
  EXPECT_TRUE(copy.value()->hasTable("KartAmortisman"));
  auto st = copy.value()->prepare("SELECT Alis_Tutari FROM Kart");
  ASSERT_TRUE(st.step());
  EXPECT_EQ(st.getDouble(0), 1000000.0);
}

}  // namespace
