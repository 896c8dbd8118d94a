// A drawn form page as a page file of the page preview ("Rapor Sakla" / "Rapor Çağır"): a JSON
// text naming its format, with every drawing operation, so a stored page shows and prints as it
// was drawn. A picture operation keeps the picture file's path, not the picture.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "forms/form_drawing.h"

namespace orv::forms {

inline constexpr const char* kFormPageFormat = "orvdemirbas-form-page";
inline constexpr int kFormPageVersion = 1;

std::string formPageToJson(const FormPage& page);
// A text that is no form page file, of a later version, or with an unknown operation, a
// resolution outside 1..100000 or a coordinate that is no whole number gives a Turkish message.
Result<FormPage> formPageFromJson(std::string_view text);

}  // namespace orv::forms
