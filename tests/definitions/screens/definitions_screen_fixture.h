// What the definition screen tests share: a prompter that records its texts and answers Yes,
// and a company "ABC" on a fresh data root with a session holding the given rights.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/prompter.h"
#include "fixtures/data_root.h"

namespace orv::test {

class TextPrompter : public Prompter {
 public:
  void message(MessageKind, const std::string& text) override { messages.push_back(text); }
  Answer confirm(MessageKind, const std::string& text, bool) override {
    questions.push_back(text);
    return Answer::Yes;
  }
  std::vector<std::string> messages;
  std::vector<std::string> questions;
};

struct DefinitionsCompany {
  explicit DefinitionsCompany(std::initializer_list<int> rights) {
    root.addCompany("ABC");
    session = root.session("ABC");
    session.rights = rights;
  }
  TempDataRoot root;
  Session session;
};

}  // namespace orv::test
