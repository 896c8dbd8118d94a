// The code definitions of the parameter folder: headers "001" ... "009" (KodTop) and their
// values (KodAlt), which fill the code lists of the drop-down boxes. Headers are not added or
// changed here. A value that asset cards use stays: removing it, or changing what the cards
// carry (the code; for custodians the name), is refused with a message naming the cards'
// count and company, so no card is left with a value the list no longer has.
//
// Rights (2030 to open, 2033 to change) are checked by the screen and the command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "data/database.h"
#include "data/session.h"
#include "users/rights.h"

namespace orv::definitions {

using users::kRightCodeDefinitions;
using users::kRightChangeCodes;

struct KodBaslik {
  long long ulas = 0;
  std::string kodu;
  std::string aciklama;
};

struct KodDegeri {
  long long ulas = 0;  // 0: a new value
  std::string kodu;
  std::string aciklama;
};

std::vector<KodBaslik> listCodeHeaders(db::Database& params);  // in code order
std::optional<KodBaslik> findCodeHeader(db::Database& params, const std::string& kodu);
std::vector<KodDegeri> listCodeValues(db::Database& params, long long header);  // stored order

// Where cards keep a header's values: the code in "Bolum" for 001 and "Ozel1" ... "Ozel4"
// for 002 to 005; the description in "Zimmet" for the custodians of 006 (the card's box
// offers their names and takes free text too); nowhere for the others (empty field).
struct CardUse {
  std::string field;
  bool byDescription = false;  // compared in Turkish upper case
};
CardUse cardUseOf(const std::string& headerCode);

// Appends a value (the screen's "Ekle" appends an empty one). Refused: a code or description
// too long for its field, a code the header already has (empty codes excepted). Its Ulas.
Result<long long> addCodeValue(Session& session, long long header, const KodDegeri& value);
// Changes code and description; changing what cards carry is refused while they use it.
Status changeCodeValue(Session& session, const KodDegeri& value);
// Removes a value; refused while cards use it.
Status removeCodeValue(Session& session, long long ulas);

// The code lists 001 to 009 and the currency list read again into the session, as after
// every close of the code definition screen.
Status reloadCodeLists(Session& session);

}  // namespace orv::definitions
