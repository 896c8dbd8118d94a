// Counts through the real orvdemirbas-cli: created, filled by criteria, ticked from a scanner
// file, exported and written to the cards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "data/kart_repository.h"
#include "fixtures/data_root.h"
#include "fixtures/files.h"
#include "users/user_admin.h"

#ifndef ORVDEMIRBAS_CLI_PATH
#error "ORVDEMIRBAS_CLI_PATH must name the orvdemirbas-cli program"
#endif

namespace {

using orv::test::slurp;
using orv::test::setEnv;

// Drives the CLI through std::system, redirecting its output into out.txt and error.txt beside the
// data root, and checks counts for company ORNEKAS on both engines. SetUp adds administrator ali
// and sets the password and config variables in this process's environment, and the shell's child
// inherits them. addCard and countDate read and write the company database directly. This lets a
// test plant cards and then check the SayimTarihi that "count close" writes. Each cli call returns
// its exit code and both outputs as a CliRun.
struct CliRun {
  // Stays -1 when the shell did not exit normally.
  int code = -1;
  std::string out, err;
};

class CliCount : public ::testing::TestWithParam<orv::db::Engine> {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(root_);
    root_.addCompany("ORNEKAS");
    auto db = root_.openRoot();
    ASSERT_TRUE(orv::users::addAdministrator(*db, {"ali", "Ali Veli", "gizli"}));
    setEnv("ORVDEMIRBAS_PASSWORD", "gizli");
    setEnv("ORVDEMIRBAS_CONFIG", root_.parent() + "/config");
    setEnv("ORVAN_HOME", root_.parent() + "/ORVAN.WIN");
  }

  long long addCard(const std::string& dept, const std::string& code, const std::string& name) {
    auto s = root_.session("ORNEKAS");
    orv::db::KartRow k;
    k.Bolum = dept;
    k.SabitKiymet = code;
    k.Adi = name;
    return orv::db::KartRepository(*s.companyDb).insert(k);
  }

  orv::Date countDate(long long card) {
    auto s = root_.session("ORNEKAS");
    return orv::db::KartRepository(*s.companyDb).find(card)->SayimTarihi;
  }

  CliRun cli(const std::vector<std::string>& args) {
    std::string cmd = std::string("\"") + ORVDEMIRBAS_CLI_PATH + "\" --root \"" + root_.root() +
                      "\" --user ali";
    // Arguments are joined with spaces and not quoted, so callers add quotes themselves, as with
    // the note and with file().
    for (const auto& a : args) cmd += " " + a;
    const std::string out = root_.parent() + "/out.txt", err = root_.parent() + "/err.txt";
    // Every call overwrites the same two files, so each result is read back before the next call.
    cmd += " >\"" + out + "\" 2>\"" + err + "\"";
    CliRun r;
    const int status = std::system(cmd.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }

  std::string file(const std::string& name, const std::string& text) {
    const std::string path = root_.parent() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    // Returns the path already quoted, so it can be appended to the command line as is.
    return "\"" + path + "\"";
  }

  orv::test::TempDataRoot root_{GetParam()};
};

}  // namespace

TEST_P(CliCount, AScannerFileTicksItsCodesAndTheCloseWritesTheCards) {
  const long long desk = addCard("01", "100001", "Masa");
  const long long car = addCard("02", "AB0002", "Araç");
  const long long shelf = addCard("02", "100003", "Raf");
  const std::vector<std::string> count = {"--company", "ORNEKAS", "--date", "2005-06-30"};
  // Appends the company and date to a command, so every count command here names the same count.
  auto with = [&](std::vector<std::string> head) {
    head.insert(head.end(), count.begin(), count.end());
    return head;
  };
  CliRun r = cli(with({"count", "create", "--note", "\"yıl ortası\""}));
  ASSERT_EQ(r.code, 0) << r.err;
  // A second create for the same date is refused.
  r = cli(with({"count", "create"}));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("Girdiğiniz Tarihle İlgili Sayım İşlemi Bulunmakta!"), std::string::npos);

  // Department 02 upward takes the car and the shelf but not the desk in 01, so two cards are
  // added.
  r = cli(with({"count", "add", "--department", "02:"}));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "2 sabit kıymet sayıma eklendi.\n");

  // Unknown codes alone: listed by line, nothing saved.
  r = cli(with({"count", "scan", file("bos.txt", "999999\n\n88\n")}));
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err,
            "Satır 1: \"999999\" kodlu sabit kıymet bulunamadı.\n"
            "Satır 3: \"88\" kodlu sabit kıymet bulunamadı.\n");
  r = cli(with({"count", "export"}));
  // Export shows the codes in grouped form, as "AB0.002", with both cards still uncounted.
  EXPECT_EQ(r.out, "SabitKiymet,Adi,Zimmet,Sayildi\nAB0.002,Araç,,0\n100.003,Raf,,0\n");

  const std::string scanned = "\xEF\xBB\xBF" "100.001\r\n\r\n  ab-0002,Ayşe Kaya\r\nXYZ\r\n";
  r = cli(with({"count", "scan", file("okuyucu.txt", scanned)}));
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "Satır 4: \"XYZ\" kodlu sabit kıymet bulunamadı.\n");
  EXPECT_EQ(r.out, "3 kod okundu, 2 satır sayıldı işaretlendi (1 yeni), 1 kod uygulanmadı.\n");
  r = cli(with({"count", "export"}));
  EXPECT_EQ(r.out,
            "SabitKiymet,Adi,Zimmet,Sayildi\n100.001,Masa,,1\nAB0.002,Araç,Ayşe Kaya,1\n"
            "100.003,Raf,,0\n");

  // Only the cards marked as counted get the count date. The shelf stays unmarked and keeps a null
  // date.
  r = cli({"count", "close", "--company", "ORNEKAS"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(countDate(desk), orv::Date::fromYMD(2005, 6, 30));
  EXPECT_EQ(countDate(car), orv::Date::fromYMD(2005, 6, 30));
  EXPECT_TRUE(countDate(shelf).isNull());
}

TEST_P(CliCount, AMissingCountOrABadDateIsRefused) {
  EXPECT_EQ(cli({"count", "export", "--company", "ORNEKAS", "--date", "2005-01-01"}).code, 1);
  EXPECT_EQ(cli({"count", "create", "--company", "ORNEKAS", "--date", "31.12.2005"}).code, 1);
  // A scan with no file gives exit code 2, unlike the refusals above, which give 1.
  EXPECT_EQ(cli({"count", "scan", "--company", "ORNEKAS", "--date", "2005-01-01"}).code, 2);
}

INSTANTIATE_TEST_SUITE_P(Both, CliCount, ::testing::Values(orv::db::Engine::SQLite, orv::db::Engine::PostgreSQL),
                         [](const auto& info) { return orv::test::engineName(info.param); });
