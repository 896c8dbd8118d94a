// What the definition screen tests share: the recording prompter, and a company "ABC" on a
// fresh data root with a session holding the given rights.
#pragma once

#include <initializer_list>
#include <memory>
#include "fixtures/data_root.h"
#include "fixtures/recording_prompter.h"

namespace orv::test {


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
