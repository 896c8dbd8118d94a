/*
 * Checks addReadDataFormula, which turns a helper into the read-data helper named kReadDataName
 * after asking the user through a prompter. It takes the helper list, the index of the current
 * helper or -1 for none, and the prompter. It returns the index of the renamed or appended helper,
 * or -1 when the user answers No or the list is full. The scripted RecordingPrompter keeps every
 * question and message, so each test checks which were asked and in what order.
 */
#include "forms/helper_formulas.h"

#include <gtest/gtest.h>

#include "fixtures/recording_prompter.h"

namespace orv::forms {
namespace {

// The questions answered in order; one beyond the script is answered No.
using test::RecordingPrompter;

// Two helpers, the second blank, copied fresh in each test.
const std::vector<FrmYard> kTwo = {{"KDV", "TUTAR*18/100", 0}, {"", "", 0}};

TEST(ReadDataFormula, YesNamesTheCurrentHelperAndKeepsItsFormula) {
  std::vector<FrmYard> helpers = kTwo;
  RecordingPrompter prompter({Answer::Yes}, Answer::No);
  // Yes renames helper 0 and keeps its formula; nothing is appended.
  EXPECT_EQ(addReadDataFormula(helpers, 0, prompter), 0);
  EXPECT_EQ(prompter.questions, std::vector<std::string>{kReadDataQuestion});
  EXPECT_EQ(helpers[0].adi, kReadDataName);
  EXPECT_EQ(helpers[0].formul, "TUTAR*18/100");
  EXPECT_EQ(helpers.size(), 2u);
}

TEST(ReadDataFormula, NoChangesNothing) {
  std::vector<FrmYard> helpers = kTwo;
  RecordingPrompter prompter(Answer::No);
  // No at the only question returns -1, and the list stays equal to kTwo.
  EXPECT_EQ(addReadDataFormula(helpers, 1, prompter), -1);
  EXPECT_EQ(helpers, kTwo);
}

TEST(ReadDataFormula, WithoutACurrentHelperOneIsAppended) {
  std::vector<FrmYard> none;
  RecordingPrompter first({Answer::Yes}, Answer::No);
  // With index -1 and an empty list, the new helper goes in at index 0 with an empty formula.
  EXPECT_EQ(addReadDataFormula(none, -1, first), 0);
  EXPECT_EQ(none, (std::vector<FrmYard>{{kReadDataName, "", 0}}));

  std::vector<FrmYard> helpers = kTwo;
  RecordingPrompter second({Answer::Yes}, Answer::No);
  // With two helpers present, the appended one lands at index 2 and the first is untouched.
  EXPECT_EQ(addReadDataFormula(helpers, -1, second), 2);
  EXPECT_EQ(helpers[0].adi, "KDV");

  std::vector<FrmYard> full(kMaxHelpers, {"H", "1", 0});
  RecordingPrompter third({Answer::Yes}, Answer::No);
  // A list already at kMaxHelpers cannot grow: the user gets only tooManyHelpersText and -1 comes
  // back.
  EXPECT_EQ(addReadDataFormula(full, -1, third), -1);
  EXPECT_EQ(third.texts(), std::vector<std::string>{tooManyHelpersText()});
  EXPECT_EQ(full.size(), static_cast<size_t>(kMaxHelpers));
}

TEST(ReadDataFormula, ASecondDataOkuIsQuestionedFirstAndNoStops) {
  std::vector<FrmYard> helpers = {{kReadDataName, "KIMLIK", 0}, {"KDV", "1", 0}};
  RecordingPrompter no(Answer::No);
  // A list that already holds a read-data helper first gets kReadDataTwiceQuestion; No there stops
  // before the usual question is asked.
  EXPECT_EQ(addReadDataFormula(helpers, 1, no), -1);
  EXPECT_EQ(no.questions, std::vector<std::string>{kReadDataTwiceQuestion});
  EXPECT_EQ(helpers[1].adi, "KDV");

  RecordingPrompter yes({Answer::Yes, Answer::Yes}, Answer::No);
  // Two Yes answers pass both questions in order, and helper 1 is renamed.
  EXPECT_EQ(addReadDataFormula(helpers, 1, yes), 1);
  EXPECT_EQ(yes.questions, (std::vector<std::string>{kReadDataTwiceQuestion, kReadDataQuestion}));
  EXPECT_EQ(helpers[1].adi, kReadDataName);
}

}  // namespace
}  // namespace orv::forms
