// Editing the parameter store as the parameter screen does: the groups (paramtop), the rows
// of an ordinary group (title and value), and the reload of the system values after the
// screen closes. Printer definitions and label layouts have files of their own
// (printer_definitions.h, label_layouts.h).
//
// These operations check values, not rights: the screen disables what the user may not do
// (2010 opens it, 2013 changes rows and definitions) and the command line calls
// requireRights.
#pragma once

#include <string>
#include <vector>

#include "common/prompter.h"
#include "common/result.h"
#include "data/database.h"
#include "data/parameters.h"
#include "data/session.h"
#include "users/rights.h"

namespace orv::definitions {

using users::kRightParameters;
using users::kRightChangeParameters;

enum class GroupKind { Ordinary, Printers, Labels };
// The printer group and the label group are known by their titles.
GroupKind groupKind(const db::ParameterGroup& group);

std::vector<db::ParameterGroup> listParameterGroups(db::Database& params);  // ULAS order

struct ParameterRow {
  long long ulas = 0;  // 0: a new row
  std::string title;   // Baslik
  std::string value;   // Deger1
};
// The rows of a group in the order they were written.
std::vector<ParameterRow> listGroupRows(db::Database& params, int group);

// Appends (ulas 0) or changes a row of an ordinary group. Refused with a message: an empty
// title, a title another row already has (a parameter is found by its title), a title or a
// value too long for its field, a value the load could not read (checkParameterValue). The
// row's Ulas.
Result<long long> saveParameterRow(db::Database& params, int group, const ParameterRow& row);
Status deleteParameterRow(db::Database& params, long long ulas);

// Loads the parameters of the active parameter folder again into the session (the system
// values and the printer of the current user), as after every close of the parameter screen.
Status reloadParameters(Session& session, Prompter& prompter);

}  // namespace orv::definitions
