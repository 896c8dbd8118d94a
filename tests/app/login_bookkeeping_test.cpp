// Login rows, abnormal end, two instances on one workstation, and the data check.
#include "app/login_bookkeeping.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/data_check.h"
#include "app/shell_texts.h"
#include "fixtures/data_root.h"
#include "fixtures/recording_prompter.h"

namespace fs = std::filesystem;
using namespace orv;
using namespace orv::app;

namespace {


// One login row as read back from the login table: the user name column and the time column, both
// as text.
struct Row { std::string user, time; };

// Each test gets a fresh temporary data root, opened in SetUp. The fixture also holds one
// workstation, given by its IP and hardware address, and two users who register from it.
class LoginBookkeepingTest : public ::testing::Test {
 protected:
  void SetUp() override { root = data.openRoot(); }
  std::vector<Row> rows() {
    std::vector<Row> out;
    // Rows are ordered by IPNO. Registering the same workstation again replaces its user and time
    // instead of adding a row, which is why the tests below expect a count of one.
    auto st = root->prepare("SELECT USERNAME, TIME FROM login ORDER BY IPNO");
    while (st.step()) out.push_back({st.getText(0), st.getText(1)});
    return out;
  }
  test::TempDataRoot data;
  std::unique_ptr<db::Database> root;
  Workstation ws{"10.0.0.5", "00:11:22:33:44:55"};
  // The third field is the name the login row stores. For example, the row for this user reads
  // "ALI", not "Ali Veli".
  KullaniciBilgileri ali{1, "Ali Veli", "ALI", ""};
  KullaniciBilgileri ayse{2, "Ayşe Kaya", "AYSE", ""};
};

TEST_F(LoginBookkeepingTest, FirstStartAddsTheRowAndCloseRemovesIt) {
  // The last argument gives the registration time, and it is written as zero-padded hours, minutes
  // and seconds. For example, {9, 5, 7, 0} is stored as "09:05:07", and the fourth field does not
  // appear in the text.
  EXPECT_EQ(*registerLogin(*root, ws, ali, false, {9, 5, 7, 0}), StartKind::Fresh);
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0].time, "09:05:07");
  ASSERT_TRUE(removeLogin(*root, ws, false));
  EXPECT_TRUE(rows().empty());
}

TEST_F(LoginBookkeepingTest, LeftRowWithoutRunningInstanceIsAnAbnormalEndAndGetsTheNewUser) {
  registerLogin(*root, ws, ali, false, {9, 0, 0, 0});
  // The row from the previous start is still there, and no other instance is reported. Registering
  // is therefore an abnormal end, and the same row takes the new user and the new time.
  EXPECT_EQ(*registerLogin(*root, ws, ayse, false, {10, 0, 0, 0}), StartKind::AbnormalEnd);
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0].user, "AYSE");
  EXPECT_EQ(rows()[0].time, "10:00:00");
}

TEST_F(LoginBookkeepingTest, SecondInstanceIsNoAbnormalEndAndTheRowStaysUntilTheLastCloses) {
  // Both instances use the same folder. That shared folder is how the second instance sees the
  // first.
  const std::string folder = data.parent() + "/instances";
  auto first = std::make_unique<LocalInstance>(folder);
  EXPECT_FALSE(first->othersRunning());
  ASSERT_EQ(*registerLogin(*root, ws, ali, first->othersRunning()), StartKind::Fresh);

  auto second = std::make_unique<LocalInstance>(folder);
  // The second instance finds the first one running. Its registration is shared with that instance
  // rather than treated as a fresh start or an abnormal end.
  EXPECT_TRUE(second->othersRunning());
  EXPECT_EQ(*registerLogin(*root, ws, ayse, second->othersRunning()),
            StartKind::SharedWithRunningInstance);
  // There is still one row, and it names whoever registered last.
  EXPECT_EQ(rows()[0].user, "AYSE");

  ASSERT_TRUE(removeLogin(*root, ws, first->othersRunning()));  // first closes
  first.reset();
  // Passing true for othersRunning leaves the row in place, so the count is still one after the
  // first instance closes.
  EXPECT_EQ(rows().size(), 1u);
  // Destroying the first instance is what makes the second one see itself as alone.
  EXPECT_FALSE(second->othersRunning());
  // With no other instance reported, removeLogin deletes the row.
  ASSERT_TRUE(removeLogin(*root, ws, second->othersRunning()));  // the last one closes
  EXPECT_TRUE(rows().empty());
}

TEST_F(LoginBookkeepingTest, InstanceFolderIsOnePerRoot) {
  // A trailing slash does not change the folder. A different root, even the parent of this one,
  // gets a different folder.
  EXPECT_EQ(localInstanceFolder(data.root()), localInstanceFolder(data.root() + "/"));
  EXPECT_NE(localInstanceFolder(data.root()), localInstanceFolder(data.parent()));
}

// A root on a server is the same root whatever folder the program was started in.
TEST(LocalInstanceFolder, OfAServerRootIsOneWhereverTheProgramStarts) {
  const std::string root = "postgresql://orv@db.example:5432/ofis/DATA";
  const std::string here = localInstanceFolder(root);
  EXPECT_EQ(localInstanceFolder(root + "/"), here);
  EXPECT_NE(localInstanceFolder("postgresql://orv@db.example:5432/ofis/DATA2"), here);
  // The working directory is switched to the temp directory and restored before the comparison. A
  // failed check therefore cannot leave later tests running in the wrong directory.
  const auto started = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  const std::string elsewhere = localInstanceFolder(root);
  std::filesystem::current_path(started);
  EXPECT_EQ(elsewhere, here);
}

// The data check needs a tool file and this workstation's own login row. SetUp creates both before
// every test.
class DataCheckTest : public LoginBookkeepingTest {
 protected:
  void SetUp() override {
    LoginBookkeepingTest::SetUp();
    tool = data.parent() + "/orvcheck";
    // Only the file's existence matters here, so its content is a single "#".
    // MissingToolAsksNothing deletes it to reach the no-tool path.
    std::ofstream(tool) << "#";
    registerLogin(*root, ws, ali, false);
  }
  // The tool is never run. The lambda records the program and its arguments and returns exitCode
  // as if the tool had exited with it. An empty companyFolder selects the folder of company ABC.
  CheckEnd check(int exitCode, const std::string& companyFolder = "") {
    return runDataCheck({*root, ws, tool, companyFolder.empty() ? data.companyFolder("ABC") : companyFolder},
                        [&](const std::string& p, const std::vector<std::string>& a) {
                          ranProgram = p;
                          ranArgs = a;
                          return Result<int>(exitCode);
                        },
                        prompter);
  }
  std::string tool, ranProgram;
  std::vector<std::string> ranArgs;
  test::RecordingPrompter prompter;
};

TEST_F(DataCheckTest, RunsTheToolWithTheRepairCommandLine) {
  EXPECT_EQ(check(0), CheckEnd::Continue);
  EXPECT_EQ(ranProgram, tool);
  // The tool receives three arguments: "-Q+", "-R1", and "/A" joined directly to the company
  // folder.
  EXPECT_EQ(ranArgs, (std::vector<std::string>{"-Q+", "-R1", "/A" + data.companyFolder("ABC")}));
  EXPECT_EQ(prompter.transcript,
            (std::vector<std::string>{"? Genel Demirbas Programı Verilerini Kontrol Etmek İstiyormusunuz?"}));
}

TEST_F(DataCheckTest, FilesInUseAreReported) {
  // Exit code -2 means the files are in use. The user is told so, and the program continues.
  EXPECT_EQ(check(-2), CheckEnd::Continue);
  EXPECT_EQ(prompter.transcript.back(), "Dosyalar Kullanımda Kontrol İşlemi Yapılmadı!");
}

TEST_F(DataCheckTest, ErrorsFoundAndNoEndTheProgramWithoutLoginRow) {
  // The first answer agrees to run the check. The second declines to go on after errors, so the
  // check ends the program, and this workstation's login row must be removed on that path.
  prompter.answers = {Answer::Yes, Answer::No};
  EXPECT_EQ(check(-1), CheckEnd::EndProgram);
  EXPECT_EQ(prompter.transcript.back(), "? İşlemlerde Hata Bulundu! Devam Etmek İstiyormusunuz?");
  EXPECT_TRUE(rows().empty());
}

TEST_F(DataCheckTest, OtherWorkstationFirstReportsActiveUsersAndNoStops) {
  // A second workstation's row makes the check warn that other users are active. The single No
  // answer stops the tool from running, yet the program still continues. Two lines are recorded:
  // the warning and the first question.
  registerLogin(*root, {"10.0.0.9", "aa:bb:cc:dd:ee:ff"}, ayse, false);
  prompter.answers = {Answer::No};
  EXPECT_EQ(check(0), CheckEnd::Continue);
  EXPECT_TRUE(ranProgram.empty());
  ASSERT_EQ(prompter.transcript.size(), 2u);
  // rfind with a start position of 0 returns 0 only when the transcript line begins with the given
  // text, so this is a prefix check.
  EXPECT_EQ(prompter.transcript[0].rfind("Programda Aktif Kullanıcılar Bulunmakta!\r\rİşleme Devam Etmek İçin", 0), 0u);
}

TEST_F(DataCheckTest, MissingToolAsksNothing) {
  // With no tool file there is nothing to ask. No prompt is recorded.
  fs::remove(tool);
  EXPECT_EQ(check(0), CheckEnd::Continue);
  EXPECT_TRUE(prompter.transcript.empty());
}

TEST_F(DataCheckTest, CompanyOnAServerIsNotCheckedAndTheUserIsToldWhy) {
  // A company folder given as a server address is never handed to the tool, even when the exit
  // code would report errors. The only output is the explanation.
  EXPECT_EQ(check(-1, "postgresql://db.ofis/orv/ABC"), CheckEnd::Continue);
  EXPECT_TRUE(ranProgram.empty());
  EXPECT_EQ(prompter.transcript, (std::vector<std::string>{
                               "Veriler veritabanı sunucusunda: postgresql://db.ofis/orv/ABC. Sunucu verisini "
                               "kendisi denetler ve yarım kalan işlemleri geri alır; dosya denetimi gerekmez, "
                               "yapılmadı."}));
}

TEST(ShellTextsTest, VersionAndLabels) {
  EXPECT_EQ(displayVersion("1.0.5.0"), "1.05");
  EXPECT_EQ(displayVersion("2.3"), "2.3");
  EXPECT_EQ(displayVersion("1.0.5"), "1.05");
  // The label is the displayed version after "Ver ", padded with four trailing spaces.
  EXPECT_EQ(versionLabel("1.0.5.0"), "Ver 1.05    ");
  EXPECT_EQ(userLabel({1, "Ali Veli", "ALI", ""}), "Kullanıcı : Ali Veli (ALI)");
  EXPECT_EQ(mainCaption("ABC", 2024), "Orvan Sabit Kıymetler Programı  (ABC - 2024)");
}

}  // namespace
