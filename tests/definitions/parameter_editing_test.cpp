// Rows of ordinary parameter groups: the checks of their titles and values before a write,
// and the reload that makes a change take effect.
#include "definitions/parameter_editing.h"

#include <gtest/gtest.h>

#include "data/parameters.h"
#include "definitions/parameter_store_fixture.h"

using namespace orv;
using namespace orv::definitions;

namespace {


// Works on a standard parameter folder. ulasOf finds a row's Ulas by its title in the general
// group, or returns 0 when the title is absent.
class ParameterRows : public ::testing::Test {
 protected:
  long long ulasOf(const std::string& title) {
    for (const auto& r : listGroupRows(*db_, db::kGroupGeneral))
      if (r.title == title) return r.ulas;
    return 0;
  }
  test::TempDir dir_;
  std::unique_ptr<db::Database> db_ = test::standardParameterFolder(dir_);
};

}  // namespace

TEST_F(ParameterRows, GroupsAreKnownByTheirTitles) {
  const auto groups = listParameterGroups(*db_);
  ASSERT_FALSE(groups.empty());
  int printers = 0, labels = 0;
  for (const auto& g : groups) {
    // Each bool adds 0 or 1, so the totals count the groups of each kind.
    printers += groupKind(g) == GroupKind::Printers;
    labels += groupKind(g) == GroupKind::Labels;
  }
  EXPECT_EQ(printers, 1);
  EXPECT_EQ(labels, 1);
}

TEST_F(ParameterRows, ChangedValueIsStoredAndReloadedIntoTheSession) {
  const long long ulas = ulasOf("Bir Sayfada Yazılacak Satır");
  ASSERT_NE(ulas, 0);
  // The new value is only written here; it reaches the session's linesPerPage through
  // reloadParameters.
  auto r = saveParameterRow(*db_, db::kGroupGeneral, {ulas, "Bir Sayfada Yazılacak Satır", "72"});
  ASSERT_TRUE(r) << r.message();
  Session s;
  // Moving db_ leaves the fixture's member empty, and the test does not use it again.
  s.parameterDb = std::move(db_);
  SilentPrompter quiet;
  ASSERT_TRUE(reloadParameters(s, quiet));
  EXPECT_EQ(s.values.linesPerPage, 72);
}

struct RefusedRow {
  const char* title;
  std::string value;
  const char* named;  // the message names this
};

class RefusedRows : public ParameterRows, public ::testing::WithParamInterface<RefusedRow> {};

TEST_P(RefusedRows, AreRefusedWithAMessageAndChangeNothing) {
  const RefusedRow& c = GetParam();
  const long long ulas = ulasOf(c.title);
  // The "?" default lets a title that is absent, as in the empty-title case, still be compared
  // before and after.
  const std::string before = db::readParameter(*db_, c.title, "?");
  auto r = saveParameterRow(*db_, db::kGroupGeneral, {ulas, c.title, c.value});
  ASSERT_FALSE(r);
  EXPECT_NE(r.message().find(c.named), std::string::npos) << r.message();
  EXPECT_EQ(db::readParameter(*db_, c.title, "?"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, RefusedRows,
    ::testing::Values(RefusedRow{"Temp Path", std::string(241, 'x'), "Deger1"},
                      RefusedRow{"Çizgi Kalınlığı", "300", "Çizgi Kalınlığı"},
                      RefusedRow{"Genel KDV Oranı", "onsekiz", "Genel KDV Oranı"},
                      RefusedRow{"Amortisman Hesaplama Aktif Yılı", "1800", "1900 ile 2500"},
                      RefusedRow{"", "1", "başlığı boş"}));

TEST_F(ParameterRows, ATitleAnotherRowHasIsRefused) {
  // Ulas 0 asks for a new row, but the title already belongs to another row.
  auto r = saveParameterRow(*db_, db::kGroupGeneral, {0, "Temp Path", "/tmp"});
  ASSERT_FALSE(r);
  EXPECT_NE(r.message().find("zaten var"), std::string::npos);
}

TEST_F(ParameterRows, ANewRowIsAppendedToTheGroupAndCanBeDeleted) {
  // The new row comes last in group 3, and the id returned here deletes it.
  auto r = saveParameterRow(*db_, 3, {0, "Yedek Sunucu", "10.0.0.2"});
  ASSERT_TRUE(r) << r.message();
  EXPECT_EQ(listGroupRows(*db_, 3).back().title, "Yedek Sunucu");
  ASSERT_TRUE(deleteParameterRow(*db_, *r));
  EXPECT_FALSE(db::parameterExists(*db_, "Yedek Sunucu"));
}
