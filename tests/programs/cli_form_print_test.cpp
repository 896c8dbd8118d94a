// "form print" through the real orvdemirbas-cli: a sample form into a PDF for a card, and the
// refusals that write nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/kart_repository.h"
#include "fixtures/data_root.h"
#include "fixtures/files.h"

#ifndef ORVDEMIRBAS_CLI_PATH
#error "ORVDEMIRBAS_CLI_PATH must name the orvdemirbas-cli program"
#endif

namespace {

using orv::test::setEnv;
using orv::test::slurp;

// Plants one card in company DEMO, department 01 with code 001002003, and runs "form print"
// through std::system. Output goes into files beside the data root. cli returns only the exit
// code, err reads the error file of the latest call, and pdf names the output path that the
// refusal test checks was never created.
class CliFormPrint : public ::testing::TestWithParam<orv::db::Engine> {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(root_);
    root_.addCompany("DEMO");
    auto session = root_.session("DEMO");
    orv::db::KartRow card;
    card.Bolum = "01";
    card.SabitKiymet = "001002003";
    card.Adi = "Dizüstü Bilgisayar";
    orv::db::KartRepository(*session.companyDb).insert(card);
    setEnv("ORVDEMIRBAS_CONFIG", root_.parent() + "/config");
    setEnv("ORVAN_HOME", root_.parent() + "/ORVAN.WIN");
  }

  int cli(const std::string& args) {
    // args is spliced into the shell command unchanged, so callers quote form names and paths
    // themselves.
    const std::string cmd = std::string("\"") + ORVDEMIRBAS_CLI_PATH + "\" --root \"" + root_.root() + "\" " + args +
                            " >\"" + root_.parent() + "/out.txt\" 2>\"" + root_.parent() + "/err.txt\"";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string err() const { return slurp(root_.parent() + "/err.txt"); }
  std::string pdf() const { return root_.parent() + "/form.pdf"; }

  orv::test::TempDataRoot root_{GetParam()};
};

TEST_P(CliFormPrint, WritesTheFormOfACardIntoAPdf) {
  // The asset is given as 01/001.002.003 while the card holds 001002003, so the dotted form finds
  // the plain code.
  ASSERT_EQ(cli("form print --company DEMO --form \"Zimmet Formu\" --asset 01/001.002.003 --output \"" + pdf() + "\""), 0)
      << err();
  EXPECT_EQ(slurp(pdf()).substr(0, 5), "%PDF-");
}

TEST_P(CliFormPrint, AnUnknownFormOrCardOrAnotherFileKindWritesNothing) {
  EXPECT_EQ(cli("form print --company DEMO --form Yok --asset 01/001002003 --output \"" + pdf() + "\""), 1);
  EXPECT_NE(err().find("Form bulunamadı: Yok"), std::string::npos) << err();
  // The form exists but no card has code 999, and the error names the asked-for department and
  // code.
  EXPECT_EQ(cli("form print --company DEMO --form \"Zimmet Formu\" --asset 01/999 --output \"" + pdf() + "\""), 1);
  EXPECT_NE(err().find("Sabit kıymet kartı bulunamadı: 01/999"), std::string::npos) << err();
  // A .txt output is refused before anything is printed.
  EXPECT_EQ(cli("form print --company DEMO --form \"Zimmet Formu\" --asset 01/001002003 --output \"" +
                root_.parent() + "/form.txt\""),
            1);
  EXPECT_NE(err().find("Dosya uzantısı .pdf olmalıdır"), std::string::npos) << err();
  // None of the refused runs created form.pdf.
  EXPECT_FALSE(std::filesystem::exists(pdf()));
  // Without --asset and --output the command is a usage error, exit code 2.
  EXPECT_EQ(cli("form print --company DEMO --form \"Zimmet Formu\""), 2);
}

INSTANTIATE_TEST_SUITE_P(Both, CliFormPrint, ::testing::Values(orv::db::Engine::SQLite, orv::db::Engine::PostgreSQL),
                         [](const auto& info) { return orv::test::engineName(info.param); });

}  // namespace
