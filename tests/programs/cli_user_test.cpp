// User administration through the real orvdemirbas-cli: add, passwd, grant, revoke and list
// on a root made by "init", with the rows read back by the login core.
#include <gtest/gtest.h>

#include "data/database.h"
#include "fixtures/engine_folder.h"
#include "fixtures/process.h"
#include "fixtures/temp_dir.h"
#include "users/login.h"
#include "users/rights.h"

using namespace orv;

#ifdef ORVDEMIRBAS_CLI_PATH

namespace {

// Each test starts with a root made by the real "init" command, on the engine in GetParam().
class CliUser : public ::testing::TestWithParam<db::Engine> {
 protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "child processes are started on POSIX only";
#endif
    ORV_SKIP_WITHOUT_ENGINE(folder);
    // place() puts the root on the test server for PostgreSQL and in the temporary folder for
    // SQLite.
    root = place("DATA");
    ASSERT_EQ(cli({"init"}).exitCode, 0);
  }
  // Puts the program and --root in front of the words. `input` is piped to stdin, which is where
  // passwords are read from. Config and home folders stay inside the temporary folder.
  test::ProcessResult cli(std::vector<std::string> words, const std::string& input = {}) {
    words.insert(words.begin(), {ORVDEMIRBAS_CLI_PATH, "--root", root});
    return test::runProcess(words, input,
                            {{"ORVDEMIRBAS_CONFIG", dir.str() + "/config"},
                             {"ORVAN_HOME", dir.str() + "/ORVAN.WIN"}});
  }
  std::unique_ptr<db::Database> openRoot() {
    // MustExist keeps this helper from creating a root where "init" made none.
    auto db = db::Database::open(root, db::Database::Mode::MustExist);
    EXPECT_TRUE(db.isOk()) << db.message();
    return std::move(db).value();
  }

  // A folder of the test: in the temporary folder, or on the test server.
  std::string place(const std::string& name) const {
    return GetParam() == db::Engine::PostgreSQL ? folder.sub(name) : dir.sub(name);
  }

  test::TempDir dir;
  test::EngineFolder folder{GetParam()};
  std::string root;
};

}  // namespace

TEST_P(CliUser, AddGrantRevokePasswdAndListRoundTrip) {
  const auto added = cli({"user", "add", "AYSE", "--full-name", "Ayşe Yılmaz"}, "gizli\n");
  ASSERT_EQ(added.exitCode, 0) << added.err;
  // Granting 10, 2010 and 3563 and then revoking 10 leaves 2010,3563. The list prints name, tab,
  // full name, tab, and the codes joined by commas.
  ASSERT_EQ(cli({"user", "grant", "AYSE", "10", "2010", "3563"}).exitCode, 0);
  ASSERT_EQ(cli({"user", "revoke", "AYSE", "10"}).exitCode, 0);
  auto listed = cli({"user", "list"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_EQ(listed.out, "AYSE\tAyşe Yılmaz\t2010,3563\n");

  auto db = openRoot();
  auto who = users::login(*db, "AYSE", "gizli");
  ASSERT_TRUE(who.isOk()) << who.message();
  EXPECT_EQ(users::loadRights(*db, who->id).value(), (std::set<int>{2010, 3563}));

  // The new password is sent ending in "\r\n", and logging in with "yeni şifre" succeeds, so the
  // carriage return is not part of the password.
  ASSERT_EQ(cli({"user", "passwd", "AYSE"}, "yeni şifre\r\n").exitCode, 0);
  EXPECT_FALSE(users::login(*db, "AYSE", "gizli").isOk());
  EXPECT_TRUE(users::login(*db, "AYSE", "yeni şifre").isOk());

  // "all" grants every code in allRightCodes().
  ASSERT_EQ(cli({"user", "grant", "AYSE", "all"}).exitCode, 0);
  EXPECT_EQ(users::loadRights(*db, who->id)->size(), users::allRightCodes().size());
}

TEST_P(CliUser, BadInputIsRefusedInTurkishAndChangesNothing) {
  ASSERT_EQ(cli({"user", "add", "AYSE", "--full-name", "Ayşe"}, "p\n").exitCode, 0);
  struct Case { std::vector<std::string> words; std::string input; std::string part; };
  // Cases: a duplicate user, empty stdin, a missing --full-name, an unknown code, an unknown user,
  // a 21-character password, and revoke without codes. Each must exit nonzero with its message.
  const Case cases[] = {
      {{"user", "add", "AYSE", "--full-name", "İkinci"}, "p\n", "zaten var"},
      {{"user", "add", "ALI", "--full-name", "Ali"}, "", "Şifre okunamadı"},
      {{"user", "add", "ALI"}, "p\n", "Kullanım"},
      {{"user", "grant", "AYSE", "10", "11"}, "", "Bilinmeyen yetki kodu: 11"},
      {{"user", "grant", "YOK", "10"}, "", "Kullanıcı bulunamadı: YOK"},
      {{"user", "passwd", "AYSE"}, std::string(21, 'x') + "\n", "Password"},
      {{"user", "revoke", "AYSE"}, "", "Kullanım"},
  };
  for (const auto& c : cases) {
    const auto r = cli(c.words, c.input);
    EXPECT_NE(r.exitCode, 0) << c.words.back();
    EXPECT_NE(r.err.find(c.part), std::string::npos) << r.err;
  }
  // The trailing tab shows AYSE still has an empty rights field, so none of the refused grants was
  // stored.
  EXPECT_EQ(cli({"user", "list"}).out, "AYSE\tAyşe\t\n");
  auto db = openRoot();
  EXPECT_TRUE(users::login(*db, "AYSE", "p").isOk());
}

// Pointing the root at an empty folder makes "user add" fail, and no database may be created
// there.
TEST_P(CliUser, AFolderWithoutARootIsRefusedAndLeftEmpty) {
  root = place("BOS");
  const auto r = cli({"user", "add", "AYSE", "--full-name", "Ayşe"}, "p\n");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_FALSE(r.err.empty());
  EXPECT_FALSE(db::Database::existsIn(root));
}

INSTANTIATE_TEST_SUITE_P(Both, CliUser, ::testing::Values(db::Engine::SQLite, db::Engine::PostgreSQL),
                         [](const auto& info) { return test::engineName(info.param); });

#endif
