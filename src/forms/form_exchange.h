// A form with its layouts, boxes and helpers as one JSON file, so forms move between companies
// and installations. The file names its format ("orvdemirbas-form", version 1); ids are not
// carried: an import makes new rows.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "data/database.h"
#include "forms/form_model.h"

namespace orv::forms {

inline constexpr const char* kExchangeFormat = "orvdemirbas-form";
inline constexpr int kExchangeVersion = 1;

std::string formToJson(const FormDefinition& definition);
// A file that is not a form file, or of a later version, gives a Turkish message.
Result<FormDefinition> formFromJson(std::string_view text);

// The form named `formName` of the parameter folder written to `file`; a form file read and
// stored under `formName` (which must not be taken). Nothing is written on a failure.
Status exportForm(db::Database& parameters, const std::string& formName, const std::string& file);
Result<std::int64_t> importForm(db::Database& parameters, const std::string& formName, const std::string& file);

}  // namespace orv::forms
