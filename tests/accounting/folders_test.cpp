// The link to the accounting program read at company activation: folders, the account mask
// and voucher-number width, the accounting lists, and no link when a parameter file is missing.
#include <gtest/gtest.h>

#include "accounting/folders.h"
#include "accounting_fixture.h"
#include "data/migration.h"
#include "data/parameters.h"
#include "fixtures/engine_folder.h"

using namespace orv;
using namespace orv::accounting;

namespace {

class AccountingLinkTest : public ::testing::Test {
 protected:
  // Opens an existing database in one of the installation's folders. Tests change rows through it
  // before calling acc.session(), because the session reads the link only when it is built.
  std::unique_ptr<db::Database> open(const std::string& folder) {
    return std::move(db::Database::open(folder, db::Database::Mode::MustExist)).value();
  }
  // shared() is the installation's shared parameter folder and company() is the folder of company
  // "MUH". The expected link fields are compared against these two paths.
  std::string shared() const { return sharedParameterFolderOf(acc.installation()); }
  std::string company() const { return companyFolderOf(acc.installation(), "MUH"); }

  test::AccountingRoot acc;
};

TEST_F(AccountingLinkTest, ALinkedCompanyGetsTheFoldersAndTheParametersOfTheSharedFolder) {
  // Both values are stored as text in DEGER1 of the ParamAlt row named by BASLIK. They are written
  // to the shared folder because, without OzelKullan set, the company reads its parameters from
  // there.
  open(shared())->exec(
      "UPDATE ParamAlt SET DEGER1 = '9999.99' WHERE BASLIK = 'Genel Hesap Planı Maskesi';"
      "UPDATE ParamAlt SET DEGER1 = '8' WHERE BASLIK = 'Fiş Numara Hane Sayısı'");
  // Built after the updates, so it carries the new mask and width.
  const Session s = acc.session();
  EXPECT_EQ(s.accounting.root, acc.installation());
  EXPECT_EQ(s.accounting.companyFolder, company());
  EXPECT_EQ(s.accounting.parameterFolder, shared());
  EXPECT_EQ(s.accounting.accountMask, "9999.99");
  EXPECT_EQ(s.accounting.voucherNumberWidth, 8);
  // Only the fixture's year has a year folder, so asking for 2024 gives nothing.
  EXPECT_EQ(MuhasebeKlasoruAyarla(s.accounting, 2025), acc.yearFolder());
  EXPECT_FALSE(MuhasebeKlasoruAyarla(s.accounting, 2024));
}

TEST_F(AccountingLinkTest, ACompanyWithItsOwnParametersReadsThemFromItsFolder) {
  // Setting OzelKullan in FIRMA makes the company read its parameters from its own folder instead
  // of the shared one.
  open(dataFolderOf(acc.installation()))->exec("UPDATE FIRMA SET OzelKullan = 1");
  open(company())->exec(
      "UPDATE ParamAlt SET DEGER1 = '99.99' WHERE BASLIK = 'Genel Hesap Planı Maskesi';"
      "UPDATE ParamAlt SET DEGER1 = 'altı' WHERE BASLIK = 'Fiş Numara Hane Sayısı'");
  const Session s = acc.session();
  EXPECT_EQ(s.accounting.parameterFolder, company());
  EXPECT_EQ(s.accounting.accountMask, "99.99");
  // 'altı' does not parse as a number, so the width falls back to 6.
  EXPECT_EQ(s.accounting.voucherNumberWidth, 6);  // not a number
}

// An installation moved onto a server (skipped without ORV_TEST_PG_URI): the alias names the
// address of its Data folder, and the link finds the company and its year there.
TEST_F(AccountingLinkTest, AnInstallationOnAServerIsLinkedThroughItsAddress) {
  // available() is false when no server is configured, and the test is then skipped rather than
  // failed.
  test::EngineFolder server(db::Engine::PostgreSQL);
  if (!server.available()) GTEST_SKIP() << "ORV_TEST_PG_URI yok";
  SilentPrompter quiet;
  // The move returns accountingData, the address of the moved Data folder, and resolveLink is
  // given that address instead of a local path.
  const auto moved = db::migrateToServer(acc.root.root(), server.sub("DATA"), quiet, acc.installation());
  ASSERT_TRUE(moved.isOk()) << moved.message();
  const AccountingLink link = resolveLink(moved->accountingData, "MUH");
  ASSERT_TRUE(link.linked()) << moved->accountingData;
  EXPECT_EQ(link.root, server.sub("MUHKUR"));
  const auto year = openYear(link, test::AccountingRoot::kYear);
  ASSERT_TRUE(year.isOk()) << year.message();
  // After the move, the year's HESAP table on the server must still hold at least the demo
  // accounts.
  auto st = (*year)->prepare("SELECT COUNT(*) FROM HESAP");
  ASSERT_TRUE(st.step());
  EXPECT_GE(st.getInt(0), static_cast<long long>(test::demoAccounts().size()));
}

TEST_F(AccountingLinkTest, AMissingParameterFileOrCompanyNameMeansNoLink) {
  // Without a ParamAlt table in the company folder no link is made, and the mask keeps its default
  // 999.99.999.
  open(company())->exec("DROP TABLE ParamAlt");
  Session s = acc.session();
  EXPECT_FALSE(s.accounting.linked());
  EXPECT_EQ(s.accounting.accountMask, "999.99.999");
  EXPECT_FALSE(openYear(s.accounting, 2025));
  // An empty company name gives no link, even for a valid data folder.
  EXPECT_FALSE(resolveLink(dataFolderOf(acc.installation()), "").linked());
}

TEST_F(AccountingLinkTest, TheAccountingListsAreFilledFromTheParameterAndYearFolders) {
  // One KodTop header with one KodAlt child. The list for header 1 reads "000=" followed by
  // "code=description" entries, so here it is "000=", "10=Üretim".
  open(shared())->exec(
      "INSERT INTO KodTop (Kodu, Aciklama) VALUES ('001', 'Grup 1');"
      "INSERT INTO KodAlt (UlasKodTop, Kodu, Aciklama) VALUES (1, '10', 'Üretim');"
      "INSERT INTO Kurallar (Kodu, Aciklama) VALUES ('K1', 'Kural')");
  acc.year()->exec("INSERT INTO MasrafMerkezi (Masraf_kodu, Aciklama) VALUES ('M1', 'Merkez')");
  auto params = open(acc.root.sharedParameterFolder());  // cost centres of the active year
  ASSERT_TRUE(db::storeParameter(*params, "Muhasebe Firması Aktif Yılı", "2025"));
  const Session s = acc.session();
  EXPECT_EQ(s.codeLists.accounting[0], (CodeList{"000=", "10=Üretim"}));
  EXPECT_TRUE(s.codeLists.accounting[1].empty());  // no header 002
  EXPECT_EQ(s.codeLists.rules, (CodeList{"K1=Kural"}));
  EXPECT_EQ(s.codeLists.costCentres, (CodeList{"M1=Merkez"}));
}

TEST(AccountParents, TheParentIsTheLongestWholeGroupOfTheMaskShorterThanTheAccount) {
  struct Case {
    const char* account;
    const char* parent;
  };
  // With mask 999.99.999 the whole groups end at lengths 3, 5 and 8. "2530101" (7 characters)
  // gives "25301", and "25301019" (8) also gives "25301", because 8 is not shorter than 8. "253"
  // and "25" have no shorter whole group, so they give "".
  for (const Case& c : {Case{"2530101", "25301"}, Case{"25301", "253"}, Case{"253", ""},
                        Case{"25", ""}, Case{"25301019", "25301"}})
    EXPECT_EQ(parentAccount(c.account, "999.99.999"), c.parent) << c.account;
}

}  // namespace
