// Period approval: the company's approval date, on and before which no ledger row may be
// added, changed or deleted. It is read from the company row at every check, so an approval
// given on another workstation takes effect at once.
#pragma once

#include <optional>

#include "common/prompter.h"
#include "common/result.h"
#include "data/session.h"
#include "users/rights.h"

namespace orv::depreciation {

using users::kRightService;
using users::kRightApproval;
using users::kRightApprovalBack;  // may move the approval date back

// The approval date stored in the active company's FIRMA row; nullopt when it cannot be read.
std::optional<Date> kayitliOnayTarihi(const Session& session);
// The same, also taken into the session (which keeps its value when the row cannot be read).
std::optional<Date> guncelOnayTarihi(Session& session);

// Stores a new approval date for the active company. Without right 3563 a date earlier than
// the stored one is refused with "Girdiğiniz Onay Tarihi, Önceden Yapılan Onay Tarihinden
// Küçük Bir Tarih Olamaz!". The refusal is shown through the prompter and returned.
Status onayTarihiKaydet(Session& session, Date yeni, Prompter& prompter);

}  // namespace orv::depreciation
