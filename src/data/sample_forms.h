// The sample forms of a new parameter folder: an asset handover form ("Zimmet Formu") and an
// asset label ("Demirbaş Etiketi"), both of kind "A" so the card offers them, so a new user
// sees user-designed forms at work and has a start for their own.
#pragma once

#include "data/database.h"

namespace orv::db {

inline constexpr const char* kSampleHandoverForm = "Zimmet Formu";
inline constexpr const char* kSampleLabelForm = "Demirbaş Etiketi";

// Appends both forms with one active layout each; throws DbError (the caller's transaction
// rolls back).
void addSampleForms(Database& parameters);

}  // namespace orv::db
