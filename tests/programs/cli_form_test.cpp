// Forms through the real orvdemirbas-cli: listed, exported from one company and imported into
// another, with the refusals that change nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "data/rows.h"
#include "fixtures/data_root.h"
#include "fixtures/files.h"
#include "users/user_admin.h"

#ifndef ORVDEMIRBAS_CLI_PATH
#error "ORVDEMIRBAS_CLI_PATH must name the orvdemirbas-cli program"
#endif

namespace {

using orv::test::setEnv;
using orv::test::slurp;

// Sets up companies BIRI and IKI, each with its own parameters, plus administrator ali and user
// VELI with rights 2000 and 2050. Form commands then run through std::system. cli adds --user only
// when a name is given, so an empty user runs the command with no login option. formCount counts
// formtop rows in a company's parameter database, which lets the refusal tests show that nothing
// was written.
struct CliRun {
  int code = -1;
  std::string out, err;
};

class CliForm : public ::testing::TestWithParam<orv::db::Engine> {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(root_);
    orv::test::CompanySetup own;
    own.ownParameters = true;
    root_.addCompany("BIRI", own);
    root_.addCompany("IKI", own);
    auto db = root_.openRoot();
    ASSERT_TRUE(orv::users::addAdministrator(*db, {"ali", "Ali Veli", "gizli"}));
    ASSERT_TRUE(orv::users::addUser(*db, {"VELI", "Veli", "gizli"}));
    // These two rights are enough for VELI to export a form but not to import one, as the third
    // test shows.
    ASSERT_TRUE(orv::users::grantRights(*db, "VELI", {2000, 2050}));
    setEnv("ORVDEMIRBAS_PASSWORD", "gizli");
    setEnv("ORVDEMIRBAS_CONFIG", root_.parent() + "/config");
    setEnv("ORVAN_HOME", root_.parent() + "/ORVAN.WIN");
  }

  CliRun cli(const std::string& user, const std::string& args) {
    std::string cmd = std::string("\"") + ORVDEMIRBAS_CLI_PATH + "\" --root \"" + root_.root() + "\"";
    if (!user.empty()) cmd += " --user " + user;
    const std::string out = root_.parent() + "/out.txt", err = root_.parent() + "/err.txt";
    // args is spliced into the shell command unchanged, so callers quote names and paths with
    // spaces.
    cmd += " " + args + " >\"" + out + "\" 2>\"" + err + "\"";
    CliRun r;
    const int status = std::system(cmd.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }

  long long formCount(const std::string& company) {
    auto s = root_.session(company);
    return orv::db::countRows(*s.parameterDb, orv::db::table("formtop"));
  }

  orv::test::TempDataRoot root_{GetParam()};
};

TEST_P(CliForm, ListShowsTheSampleForms) {
  const CliRun r = cli("", "form list --company BIRI");
  ASSERT_EQ(r.code, 0) << r.err;
  // Each listed form shows as its name, "A" and its settings count, separated by tabs.
  EXPECT_NE(r.out.find("Zimmet Formu\tA\t1 ayar"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Demirbaş Etiketi\tA\t1 ayar"), std::string::npos) << r.out;
}

TEST_P(CliForm, AFormMovesToAnotherCompanyUnderANewName) {
  const std::string file = "\"" + root_.parent() + "/zimmet.json\"";
  CliRun r = cli("ali", "form export --company BIRI --form \"Zimmet Formu\" " + file);
  ASSERT_EQ(r.code, 0) << r.err;
  // The exported JSON carries the form's title text "DEMİRBAŞ ZİMMET FORMU".
  EXPECT_NE(slurp(root_.parent() + "/zimmet.json").find("\"DEMİRBAŞ ZİMMET FORMU\""), std::string::npos);

  // The import stores the form in IKI under the name given by --form, not the name it had in BIRI.
  r = cli("ali", "form import --company IKI --form \"Zimmet BIRI\" " + file);
  ASSERT_EQ(r.code, 0) << r.err;
  r = cli("", "form list --company IKI");
  EXPECT_NE(r.out.find("Zimmet BIRI\tA\t1 ayar"), std::string::npos) << r.out;

  const long long before = formCount("IKI");
  // Importing again under the same name is refused, and the formtop row count in IKI stays the
  // same.
  r = cli("ali", "form import --company IKI --form \"Zimmet BIRI\" " + file);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("zaten var"), std::string::npos) << r.err;
  EXPECT_EQ(formCount("IKI"), before);
}

TEST_P(CliForm, ImportNeedsTheRightToChangeFormsAndExportNamesAMissingForm) {
  const std::string file = "\"" + root_.parent() + "/f.json\"";
  ASSERT_EQ(cli("VELI", "form export --company BIRI --form \"Demirbaş Etiketi\" " + file).code, 0);
  const long long before = formCount("IKI");
  CliRun r = cli("VELI", "form import --company IKI --form Etiket " + file);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("Programda Bu İşlemi Yapmaya Yetkili Değilsiniz"), std::string::npos) << r.err;
  EXPECT_EQ(formCount("IKI"), before);

  // Exporting a form that does not exist is refused, and the error names it.
  r = cli("", "form export --company BIRI --form Yok " + file);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("\"Yok\" isimli form bulunamadı."), std::string::npos) << r.err;
  // Export without --form or a file is a usage error, exit code 2.
  EXPECT_EQ(cli("", "form export --company BIRI").code, 2);
}

INSTANTIATE_TEST_SUITE_P(Both, CliForm, ::testing::Values(orv::db::Engine::SQLite, orv::db::Engine::PostgreSQL),
                         [](const auto& info) { return orv::test::engineName(info.param); });

}  // namespace
