// Reading cards from a CSV file in batches, on both engines: the codes of a batch are looked up
// in the table together, yet every problem comes in the order of the lines, also across
// batches, and a code repeated in a later batch names its first line.
#include "data/kart_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "data/catalogue.h"
#include "fixtures/engine_folder.h"
#include "fixtures/temp_dir.h"

using namespace orv;
using namespace orv::db;

namespace {

class KartCsvReading : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(folder_);
    db_ = folder_.open();
    createTables(*db_, FolderKind::Company);
  }

  void addCard(const std::string& bolum, const std::string& code) {
    KartRow row;
    row.Bolum = bolum;
    row.SabitKiymet = code;
    row.Adi = "kayıtlı";
    KartRepository(*db_).insert(row);
  }

  // Every sound card read, by line; the problems go to summary_.
  std::vector<int> readAll(const std::string& text) {
    const std::string path = files_.str() + "/kartlar.csv";
    std::ofstream(path, std::ios::binary) << text;
    auto reader = KartCsvReader::open(*db_, path, true);
    EXPECT_TRUE(reader) << reader.message();
    if (!reader) return {};
    (*reader)->reportTo(summary_);
    std::vector<int> lines;
    std::vector<KartCsvCard> cards;
    while ((*reader)->nextCards(cards)) {
      EXPECT_LE(cards.size(), KartRepository::kCodesPerStatement);
      for (const auto& c : cards) lines.push_back(c.line);
    }
    return lines;
  }

  test::EngineFolder folder_{GetParam()};
  test::TempDir files_;
  std::unique_ptr<Database> db_;
  csv::ImportSummary summary_;
};

}  // namespace

TEST_P(KartCsvReading, ProblemsComeInLineOrderAcrossBatches) {
  addCard("B", "5");
  addCard("B", "290");
  std::string text = "Bolum,SabitKiymet,Adi\n";
  const int cards = 600;   // more than two batches
  for (int i = 1; i <= cards; ++i) {
    const std::string code = i == 550 ? "3" : std::to_string(i);   // line 4's code again
    text += "B," + code + "," + (i == 7 ? "" : "Ad " + std::to_string(i)) + "\n";
  }
  const std::vector<int> lines = readAll(text);

  const std::vector<std::string> expected = {
      "Satır 6, SabitKiymet: Girdiğiniz 5 Nolu",           // in the table
      "Satır 8, Adi: Demirbaşın adını girmeden",           // no name
      "Satır 291, SabitKiymet: Girdiğiniz 290 Nolu",       // in the table, second batch
      "Satır 551, SabitKiymet: bu bölüm ve kod dosyanın 4. satırında da var",   // third batch
  };
  ASSERT_EQ(summary_.problems.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(summary_.problems[i].rfind(expected[i], 0), 0u) << summary_.problems[i];
  EXPECT_EQ(summary_.problemCount, 4);
  ASSERT_EQ(lines.size(), static_cast<size_t>(cards - 4));
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
  for (int bad : {6, 8, 291, 551}) EXPECT_EQ(std::count(lines.begin(), lines.end(), bad), 0) << bad;
}

TEST_P(KartCsvReading, AFaultThatStopsReadingComesAfterTheLinesBeforeIt) {
  addCard("B", "2");
  const std::vector<int> lines = readAll("Bolum,SabitKiymet,Adi\nB,1,Bir\nB,2,İki\nB,3,\"Üç\n");
  EXPECT_EQ(lines, std::vector<int>{2});
  ASSERT_EQ(summary_.problems.size(), 2u);
  EXPECT_EQ(summary_.problems[0].rfind("Satır 3, SabitKiymet", 0), 0u) << summary_.problems[0];
  EXPECT_EQ(summary_.problems[1], "Satır 4: kapanmayan tırnak işareti");
}

INSTANTIATE_TEST_SUITE_P(Both, KartCsvReading, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return test::engineName(info.param); });
