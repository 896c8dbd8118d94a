// The candidate rows of voucher generation: each ledger row of the chosen accounting year
// with its card, filtered by the criteria of the screen. Every value of the criteria is bound.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "assets/card_selection.h"
#include "common/date.h"
#include "common/result.h"
#include "data/database.h"

namespace orv::accounting {

struct Aday {
  long long ulas = 0;                  // of the ledger row
  std::string bolum, sabitKiymet, adi;
  std::array<std::string, 4> muhKod;   // MuhKod1 .. MuhKod4
  Date tarih;
  double dAmortisman = 0, netDegerArtisi = 0, amortismanTutari = 0;
  std::string muhFisNo;
  Date muhFisTarih;

  bool muhasebelesmis() const;         // MuhFisNo not blank after trimming
};

// The cards of the shared card selection (its held-on date is the voucher date: assets not
// gone out before it nor come in after it; the zero date: no test), with their ledger rows
// dated in the accounting year `yil` and within `hesaplama`.
struct AdayKriterleri : assets::CardSelection {
  int yil = 0;
  assets::DateRange hesaplama;  // the ledger rows' dates (Tarih)
};

// Rows in department, code and date order. A failing query gives its message.
Result<std::vector<Aday>> AdaylariGetir(db::Database& company, const AdayKriterleri& kriterler);
// The rows of the given ledger keys, as they are stored now (for the write's own check).
std::vector<Aday> adaylarByUlas(db::Database& db, const std::string& schema, const std::vector<long long>& ulas);

// A row may be selected when it is not yet posted, or always with `muhasebelesmisSecilebilir`.
bool secilebilir(const Aday& aday, bool muhasebelesmisSecilebilir);

}  // namespace orv::accounting
