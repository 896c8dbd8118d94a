// Two workstations at once through the real orvdemirbas-cli: each imports its own cards into one
// company and then extends every ledger, at the same time as the other. Afterwards every card
// is there once and every ledger is whole, each period written once. On SQLite and, with a test
// server (ORV_TEST_PG_URI), on PostgreSQL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/database.h"
#include "fixtures/data_root.h"
#include "fixtures/process.h"
#include "users/user_admin.h"

#ifndef ORVDEMIRBAS_CLI_PATH
#error "ORVDEMIRBAS_CLI_PATH must name the orvdemirbas-cli program"
#endif

namespace {

using orv::db::Engine;
using orv::test::ProcessResult;

// Each workstation imports codes 1 to 200 of its own department, so the two never share a card
// code.
constexpr int kCardsEach = 200;
// Bought in 2004 for 10,000 at 20% a year: five yearly periods up to the active year 2012.
constexpr int kPeriods = 5;
const char* const kFirstPeriod = "2004-12-31";
const char* const kLastPeriod = "2008-12-31";

// Runs once per engine; SetUp skips when that engine is not available.
class TwoCliProcesses : public ::testing::TestWithParam<Engine> {
 protected:
  // Sets the active depreciation year, which the five expected periods run up to. It does this
  // through the program itself, on a workstation of its own, as the administrator ali that every
  // later run logs in as.
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(root_);
    root_.addCompany("FIRMA");
    ASSERT_TRUE(orv::users::addAdministrator(*root_.openRoot(), {"ali", "Ali Veli", "gizli"}));
    const ProcessResult r =
        cli("ws1", {"param", "set", "Amortisman Hesaplama Aktif Yılı", "2012", "--company", "FIRMA"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }

  // A run of the program on workstation WS: its own local configuration and alias folders.
  ProcessResult cli(const std::string& ws, const std::vector<std::string>& args) {
    // Only the data root is shared. Each workstation has its own configuration and ORVAN_HOME
    // folder beside it, so the two runs meet only in the company's data.
    const std::string local = root_.parent() + "/" + ws;
    std::filesystem::create_directories(local);
    std::vector<std::string> argv = {ORVDEMIRBAS_CLI_PATH, "--root", root_.root(), "--user", "ali"};
    argv.insert(argv.end(), args.begin(), args.end());
    // The password goes in through the environment and matches the administrator made in SetUp.
    return orv::test::runProcess(argv, {},
                                 {{"ORVDEMIRBAS_PASSWORD", "gizli"},
                                  {"ORVDEMIRBAS_CONFIG", local + "/config"},
                                  {"ORVAN_HOME", local + "/ORVAN.WIN"}});
  }

  // Writes the cards of department BOLUM, codes 1 to kCardsEach, each bought on 2004-03-15 for
  // 10000 at rate 20, and returns the file's path.
  std::string cardsFile(const std::string& bolum) {
    const std::string path = root_.parent() + "/" + bolum + ".csv";
    std::ofstream out(path, std::ios::binary);
    out << "Bolum,SabitKiymet,Adi,Alis_Tarihi,Alis_Tutari,Amortisman_Orani,Hesap_Sekli,Amortisman_Donemi\n";
    for (int i = 1; i <= kCardsEach; ++i)
      out << bolum << "," << i << ",Demirbaş " << i << ",2004-03-15,10000,20,0,0\n";
    return path;
  }

  orv::test::TempDataRoot root_{GetParam()};
};

struct Workstation {
  std::string bolum;
  ProcessResult imported, extended;
};

// cards counts the Kart rows with the code, rows counts its ledger rows and periods its distinct
// ledger dates, so rows above periods means a date was written twice.
struct Ledger {
  long long cards = 0, rows = 0, periods = 0;
  std::string first, last, summary;
};

// Per card code: how many cards carry it, and its ledger.
std::map<std::string, Ledger> ledgers(orv::db::Database& company) {
  std::map<std::string, Ledger> out;
  // Every card gets an entry here even with no ledger rows; MAX picks one summary date when a code
  // appears more than once.
  auto cards = company.prepare("SELECT Bolum || '/' || SabitKiymet, COUNT(*), MAX(SonIslemTarihi) FROM Kart GROUP BY Bolum, SabitKiymet");
  while (cards.step()) {
    out[cards.getText(0)].cards = cards.getInt(1);
    out[cards.getText(0)].summary = cards.getText(2);
  }
  auto rows = company.prepare(
      "SELECT k.Bolum || '/' || k.SabitKiymet, COUNT(*), COUNT(DISTINCT a.Tarih), MIN(a.Tarih), MAX(a.Tarih)"
      " FROM KartAmortisman a JOIN Kart k ON k.Ulas = a.UlasKart GROUP BY k.Bolum, k.SabitKiymet");
  // A card without ledger rows keeps rows 0 and empty dates from the defaults.
  while (rows.step()) {
    Ledger& l = out[rows.getText(0)];
    l.rows = rows.getInt(1);
    l.periods = rows.getInt(2);
    l.first = rows.getText(3);
    l.last = rows.getText(4);
  }
  return out;
}

// Returns -1 when the query gives no row.
long long countOf(orv::db::Database& company, const char* sql) {
  auto st = company.prepare(sql);
  return st.step() ? st.getInt(0) : -1;
}

// Periods added per card over the outputs of ledger extend ("A/7: 5 dönem eklendi; ...").
std::map<std::string, int> periodsAdded(const std::vector<Workstation>& stations) {
  // Group 1 is the card code, such as "A/7", and group 2 is the number of periods added.
  static const std::regex line(R"(^(\w+/\d+): (\d+) dönem eklendi)");
  std::map<std::string, int> added;
  for (const auto& ws : stations) {
    std::istringstream lines(ws.extended.out);
    std::smatch m;
    for (std::string text; std::getline(lines, text);)
      if (std::regex_search(text, m, line)) added[m[1]] += std::stoi(m[2]);
  }
  return added;
}

TEST_P(TwoCliProcesses, ImportingAndExtendingAtOnceLoseAndDuplicateNothing) {
  std::vector<Workstation> stations = {{"A", {}, {}}, {"B", {}, {}}};
  {
    std::vector<std::jthread> running;
    for (auto& ws : stations) {
      const std::string file = cardsFile(ws.bolum);
      // Each thread writes only its own element of stations, captured by reference, and the vector
      // is not resized while the threads run. Within a workstation, import and extend run in turn,
      // while the two workstations overlap.
      running.emplace_back([this, &ws, file] {
        ws.imported = cli("ws" + ws.bolum, {"asset", "import", "--company", "FIRMA", file});
        ws.extended = cli("ws" + ws.bolum, {"ledger", "extend", "--company", "FIRMA", "--all"});
      });
    }
  }
  for (const auto& ws : stations) {
    EXPECT_EQ(ws.imported.exitCode, 0) << ws.bolum << ": " << ws.imported.err;
    // Each import must save all of its cards, with none refused because of the other.
    EXPECT_EQ(ws.imported.out, std::to_string(kCardsEach) + " kart kaydedildi.\n") << ws.bolum;
    EXPECT_EQ(ws.extended.exitCode, 0) << ws.bolum << ": " << ws.extended.err;
  }

  auto company = orv::db::Database::open(root_.companyFolder("FIRMA"), orv::db::Database::Mode::MustExist);
  ASSERT_TRUE(company) << company.message();
  const auto found = ledgers(*company.value());
  const auto added = periodsAdded(stations);
  // Any code outside the two imports shows up as an extra entry here.
  EXPECT_EQ(found.size(), stations.size() * kCardsEach);
  for (const auto& ws : stations)
    for (int i = 1; i <= kCardsEach; ++i) {
      const std::string code = ws.bolum + "/" + std::to_string(i);
      const auto it = found.find(code);
      if (it == found.end()) {
        ADD_FAILURE() << code << ": card missing";
        continue;
      }
      const Ledger& l = it->second;
      EXPECT_EQ(l.cards, 1) << code;
      EXPECT_EQ(l.rows, kPeriods) << code;
      // Equal rows and distinct dates mean no period was written twice.
      EXPECT_EQ(l.periods, kPeriods) << code << ": a period written twice";
      EXPECT_EQ(l.first, kFirstPeriod) << code;
      EXPECT_EQ(l.last, kLastPeriod) << code;
      EXPECT_EQ(l.summary, l.last) << code << ": card summary and ledger disagree";
      // Each ledger extended by one of the two, never by both.
      EXPECT_EQ(added.count(code) ? added.at(code) : 0, kPeriods) << code;
    }
  // 2 stations × 200 cards × 5 periods = 2000 rows in the whole table, so no stray ledger rows
  // exist under other codes.
  EXPECT_EQ(countOf(*company.value(), "SELECT COUNT(*) FROM KartAmortisman"),
            static_cast<long long>(stations.size()) * kCardsEach * kPeriods);
}

// Test names carry the engine's name.
INSTANTIATE_TEST_SUITE_P(Both, TwoCliProcesses, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return orv::test::engineName(info.param); });

}  // namespace
