#include "forms/helper_formulas.h"

#include <gtest/gtest.h>

#include <deque>

namespace orv::forms {
namespace {

// Answers the questions in order and records them.
class ScriptedPrompter : public Prompter {
 public:
  explicit ScriptedPrompter(std::deque<Answer> answers) : answers_(std::move(answers)) {}
  void message(MessageKind, const std::string& text) override { messages.push_back(text); }
  Answer confirm(MessageKind, const std::string& text, bool) override {
    questions.push_back(text);
    if (answers_.empty()) return Answer::No;
    const Answer a = answers_.front();
    answers_.pop_front();
    return a;
  }
  std::vector<std::string> questions, messages;

 private:
  std::deque<Answer> answers_;
};

const std::vector<FrmYard> kTwo = {{"KDV", "TUTAR*18/100", 0}, {"", "", 0}};

TEST(ReadDataFormula, YesNamesTheCurrentHelperAndKeepsItsFormula) {
  std::vector<FrmYard> helpers = kTwo;
  ScriptedPrompter prompter({Answer::Yes});
  EXPECT_EQ(addReadDataFormula(helpers, 0, prompter), 0);
  EXPECT_EQ(prompter.questions, std::vector<std::string>{kReadDataQuestion});
  EXPECT_EQ(helpers[0].adi, kReadDataName);
  EXPECT_EQ(helpers[0].formul, "TUTAR*18/100");
  EXPECT_EQ(helpers.size(), 2u);
}

TEST(ReadDataFormula, NoChangesNothing) {
  std::vector<FrmYard> helpers = kTwo;
  ScriptedPrompter prompter({Answer::No});
  EXPECT_EQ(addReadDataFormula(helpers, 1, prompter), -1);
  EXPECT_EQ(helpers, kTwo);
}

TEST(ReadDataFormula, WithoutACurrentHelperOneIsAppended) {
  std::vector<FrmYard> none;
  ScriptedPrompter first({Answer::Yes});
  EXPECT_EQ(addReadDataFormula(none, -1, first), 0);
  EXPECT_EQ(none, (std::vector<FrmYard>{{kReadDataName, "", 0}}));

  std::vector<FrmYard> helpers = kTwo;
  ScriptedPrompter second({Answer::Yes});
  EXPECT_EQ(addReadDataFormula(helpers, -1, second), 2);
  EXPECT_EQ(helpers[0].adi, "KDV");

  std::vector<FrmYard> full(kMaxHelpers, {"H", "1", 0});
  ScriptedPrompter third({Answer::Yes});
  EXPECT_EQ(addReadDataFormula(full, -1, third), -1);
  EXPECT_EQ(third.messages, std::vector<std::string>{tooManyHelpersText()});
  EXPECT_EQ(full.size(), static_cast<size_t>(kMaxHelpers));
}

TEST(ReadDataFormula, ASecondDataOkuIsQuestionedFirstAndNoStops) {
  std::vector<FrmYard> helpers = {{kReadDataName, "KIMLIK", 0}, {"KDV", "1", 0}};
  ScriptedPrompter no({Answer::No});
  EXPECT_EQ(addReadDataFormula(helpers, 1, no), -1);
  EXPECT_EQ(no.questions, std::vector<std::string>{kReadDataTwiceQuestion});
  EXPECT_EQ(helpers[1].adi, "KDV");

  ScriptedPrompter yes({Answer::Yes, Answer::Yes});
  EXPECT_EQ(addReadDataFormula(helpers, 1, yes), 1);
  EXPECT_EQ(yes.questions, (std::vector<std::string>{kReadDataTwiceQuestion, kReadDataQuestion}));
  EXPECT_EQ(helpers[1].adi, kReadDataName);
}

}  // namespace
}  // namespace orv::forms
