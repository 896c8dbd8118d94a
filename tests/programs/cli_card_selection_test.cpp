// One card selection through the real orvdemirbas-cli: "--department 01:000" takes department 01
// and every later one in "ledger run", "voucher generate" and "report run" alike, and the range
// options read one value as both ends.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "common/turkish.h"
#include "data/database.h"
#include "fixtures/cli_books.h"
#include "fixtures/files.h"

using namespace orv;

namespace {

using Cards = std::set<std::string>;  // "BOLUM/KOD"

// Imports four cards into company ACME in SetUp, then runs CLI commands and reads back which cards
// each one touched. runCards parses the bulk run's printed result lines, reportCards reads the
// data rows of a CSV report, and bookedCards queries the company database for ledger rows with a
// voucher mark. All three helpers return the same "BOLUM/KOD" set, so one expected set can be
// compared against every command. The import in SetUp must succeed before any test runs, and it is
// skipped when setUpBooks fails fatally.
class CliCardSelection : public test::CliBooks {
 protected:
  void SetUp() override {
    setUpBooks({"2025"}, "2025");
    // Returning here keeps the import from running after the books failed to set up.
    if (HasFatalFailure()) return;
    std::string csv = "Bolum,SabitKiymet,Adi,Alis_Tarihi,Alis_Tutari,Amortisman_Orani,MuhKod1,MuhKod2,MuhKod3,MuhKod4\n";
    // Four cards with departments 00, 01, 02 and 10 and codes 100 to 103. Department 00 lies below
    // the selection's lower end, so it is the one card each command must leave out.
    for (const char* card : {"00,100", "01,101", "02,102", "10,103"})
      csv += std::string(card) + ",Torna,2025-01-01,1000,20,2530101,2570101,7700101,5220101\n";
    const auto imported = cli({"asset", "import", "--company", "ACME", write("cards.csv", csv)});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
  }

  // The cards of the bulk run's result lines ("1=01 101 Kodlu Sabit Kıymet ...").
  static Cards runCards(const std::string& out) {
    Cards cards;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      // Only lines whose second character is '=' count, as in "1=01 101 ...". The size check keeps
      // line[1] inside a short or empty line.
      if (line.size() < 3 || line[1] != '=') continue;
      // words[0] is the department and words[1] the code, so "1=01 101 Kodlu" gives "01/101".
      const auto words = split(line.substr(2), ' ');
      cards.insert(words[0] + "/" + words[1]);
    }
    return cards;
  }

  // The cards of the data rows of a report written as .csv.
  static Cards reportCards(const std::string& path) {
    Cards cards;
    std::istringstream in(test::slurp(path));
    std::string line;
    std::getline(in, line);  // the field names
    while (std::getline(in, line)) {
      // Strips a trailing carriage return so CRLF output does not leave '\r' on the last field and
      // break the empty-field test below.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const auto fields = split(line, ',');
      // Only rows with more than two fields and an empty last field are taken as card rows. Any
      // other row is skipped.
      if (fields.size() > 2 && fields.back().empty()) cards.insert(fields[0] + "/" + fields[1]);
    }
    return cards;
  }

  // The cards whose ledger rows carry a voucher mark.
  Cards bookedCards() {
    auto company = db::Database::open(root_.companyFolder("ACME"), db::Database::Mode::MustExist);
    auto st = (*company)->prepare(
        "SELECT A.Bolum, A.SabitKiymet FROM Kart A JOIN KartAmortisman B ON B.UlasKart = A.Ulas "
        "WHERE COALESCE(B.MuhFisNo, '') <> ''");
    Cards cards;
    while (st.step()) cards.insert(st.getText(0) + "/" + st.getText(1));
    return cards;
  }
};

TEST_F(CliCardSelection, DepartmentFromZeroOneToTheEmptyChoiceTakesTheSameCardsInEveryCommand) {
  const Cards fromOne = {"01/101", "02/102", "10/103"};

  const auto run = cli({"ledger", "run", "--company", "ACME", "--date", "2025-12-31", "--department", "01:000"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(runCards(run.out), fromOne) << run.out;
  // Department 00 alone returns only the card the range left out, so the two runs together cover
  // all four cards.
  const auto rest = cli({"ledger", "run", "--company", "ACME", "--date", "2025-12-31", "--department", "00"});
  ASSERT_EQ(rest.exitCode, 0) << rest.err;
  EXPECT_EQ(runCards(rest.out), Cards{"00/100"}) << rest.out;  // one value: both ends

  const auto booked = cli({"voucher", "generate", "--company", "ACME", "--date", "2025-12-31", "--kind", "1",
                           "--department", "01:000"});
  ASSERT_EQ(booked.exitCode, 0) << booked.err;
  // The voucher command prints nothing parsed here, so its selection is checked through the marks
  // it left in the database.
  EXPECT_EQ(bookedCards(), fromOne);

  // Both report runs write to this same path, and the second overwrites the first, so each check
  // reads only its own run's rows.
  const std::string output = root_.parent() + "/secim.csv";
  const auto listed = cli({"report", "run", "asset-list", "--company", "ACME", "--department", "01:000",
                           "--output", output}, false);
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_EQ(reportCards(output), fromOne);
  // Giving the range as the report criterion "department" must select the same cards as the
  // --department option.
  const auto viaSet = cli({"report", "run", "asset-list", "--company", "ACME", "--set", "department=01:000",
                           "--output", output}, false);
  ASSERT_EQ(viaSet.exitCode, 0) << viaSet.err;
  EXPECT_EQ(reportCards(output), fromOne);
}

TEST_F(CliCardSelection, ABadRangeOptionIsRefusedBeforeAnythingRuns) {
  // "A:B" is not a valid range for --special. The error quotes the option's expected form, which
  // the next check looks for.
  const auto bad = cli({"ledger", "run", "--company", "ACME", "--date", "2025-12-31", "--special", "7=A:B"});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("--special N=ALT:ÜST"), std::string::npos) << bad.err;
  const auto badDate = cli({"voucher", "generate", "--company", "ACME", "--date", "2025-12-31",
                            "--rows", "2025-13-01:"});
  EXPECT_EQ(badDate.exitCode, 1);
  EXPECT_NE(badDate.err.find("--rows"), std::string::npos) << badDate.err;
  // No ledger row gained a voucher mark, so the refused voucher run booked nothing.
  EXPECT_EQ(bookedCards(), Cards{});
}

}  // namespace
