// The demo root and the reset of screen settings.
#include "app/demo_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "accounting/folders.h"
#include "app/activation.h"
#include "app/screen_settings.h"
#include "fixtures/temp_dir.h"
#include "users/login.h"

namespace fs = std::filesystem;
using namespace orv;

// Building the demo root twice must leave the same data. The demo user then logs in with right 800
// and activates the DEMO company with its title, code list and current-year settings.
TEST(DemoRootTest, DemoUserLogsInAndTheDemoCompanyActivates) {
  test::TempDir tmp;
  const std::string root = app::demoRootFolder(tmp.str());
  ASSERT_TRUE(app::ensureDemoRoot(root, tmp.str()));
  ASSERT_TRUE(app::ensureDemoRoot(root, tmp.str()));  // a second start changes nothing
  auto session = openRoot(root, app::demoAliasFile(tmp.str()));
  ASSERT_TRUE(session) << session.message();
  Session s = std::move(session).value();
  ASSERT_TRUE(users::loginToSession(s, *s.rootDb, "DEMO", "demo"));
  EXPECT_TRUE(s.hasRight(800));
  SilentPrompter quiet;
  Status active = activateCompany(s, "DEMO", quiet);
  ASSERT_TRUE(active) << active.message();
  EXPECT_EQ(s.company.title, "Demo Sabit Kıymet Ticaret A.Ş.");
  EXPECT_EQ(s.values.depreciationYear, Date::today().year());
  auto cards = s.companyDb->prepare("SELECT count(*) FROM Kart");
  ASSERT_TRUE(cards.step());
  // Four cards means the second ensureDemoRoot added none.
  EXPECT_EQ(cards.getInt(0), 4);  // made once: the second start added none
  EXPECT_EQ(s.codeLists.codes[0], (CodeList{"000=", "01=İdari Bina", "02=Üretim", "03=Lojistik"}));
  // Linked to the demo's accounting company, whose chart holds every account of the cards.
  ASSERT_TRUE(s.accounting.linked());
  EXPECT_EQ(s.values.accountingYear, Date::today().year());
  auto year = db::Database::open(*accounting::MuhasebeKlasoruAyarla(s.accounting, s.values.accountingYear));
  ASSERT_TRUE(year) << year.message();
  // Each of the four account code fields must be set on every card. Every distinct code must exist
  // in the year's HESAP.
  for (const char* field : {"MuhKod1", "MuhKod2", "MuhKod3", "MuhKod4"}) {
    auto missing = s.companyDb->prepare(std::string("SELECT count(*) FROM Kart WHERE ") + field + " IS NULL");
    ASSERT_TRUE(missing.step());
    EXPECT_EQ(missing.getInt(0), 0) << field;
    auto codes = s.companyDb->prepare(std::string("SELECT DISTINCT ") + field + " FROM Kart");
    auto account = (*year)->prepare("SELECT AltKontrol FROM HESAP WHERE Hesap_No = ?1");
    while (codes.step()) {
      // The statement is reset before each rebind so it can run again for the next code.
      account.reset();
      account.bind(1, codes.getText(0));
      ASSERT_TRUE(account.step()) << codes.getText(0);
      EXPECT_EQ(account.getText(0), "") << codes.getText(0);  // a detail account
    }
  }
}

TEST(ScreenSettingsTest, ResetEmptiesPlacementsAndRemovesLayouts) {
  test::TempDir tmp;
  // Each of the three settings files is written with content first, so the checks below can see
  // what the reset changed.
  for (const char* f : {app::kPlacementFile1, app::kPlacementFile2, app::kLayoutFile})
    std::ofstream(app::settingsFile(tmp.str(), f)) << "[MAIN]\nNormalMenu=1\n";
  // The reset leaves the two placement files in place but empty, and it removes the layout file.
  ASSERT_TRUE(app::resetScreenSettings(tmp.str()));
  EXPECT_EQ(fs::file_size(app::settingsFile(tmp.str(), app::kPlacementFile1)), 0u);
  EXPECT_EQ(fs::file_size(app::settingsFile(tmp.str(), app::kPlacementFile2)), 0u);
  EXPECT_FALSE(fs::exists(app::settingsFile(tmp.str(), app::kLayoutFile)));
}
