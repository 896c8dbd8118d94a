// The candidate rows of voucher generation: each ledger row of the chosen accounting year
// with its card, filtered by the criteria of the screen. Every value of the criteria is bound.
#pragma once

#include <array>
#include <string>
#include <vector>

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

// A range of codes: both ends given and equal is one value; only `bas` has no upper bound;
// only `bit` also takes the rows without a value.
struct KodAraligi {
  std::string bas, bit;
  bool set() const { return !bas.empty() || !bit.empty(); }
};
struct TarihAraligi {
  Date bas, bit;
  bool set() const { return !bas.isNull() || !bit.isNull(); }
};

struct AdayKriterleri {
  int yil = 0;                                       // ledger rows dated in this year
  std::vector<int> hesapSekli, amortismanSekli, amortismanDonemi;  // stored values; empty: all
  KodAraligi bolum, sabitKiymet;                     // codes without mask separators
  std::array<KodAraligi, 4> ozelKod;
  TarihAraligi baslama, sonIslem, hesaplama;
  Date fisTarihi;  // keeps assets not gone out before it nor come in after it; zero: no test
};

// The stored values of a check list whose item 0 is "Hepsi" and item i stands for i - 1: none
// (no condition) when "Hepsi", every other item or no item is checked.
std::vector<int> checkListValues(const std::vector<bool>& checked);

// Rows in department, code and date order. A failing query gives its message.
Result<std::vector<Aday>> AdaylariGetir(db::Database& company, const AdayKriterleri& kriterler);
// The rows of the given ledger keys, as they are stored now (for the write's own check).
std::vector<Aday> adaylarByUlas(db::Database& db, const std::string& schema, const std::vector<long long>& ulas);

// A row may be selected when it is not yet posted, or always with `muhasebelesmisSecilebilir`.
bool secilebilir(const Aday& aday, bool muhasebelesmisSecilebilir);

}  // namespace orv::accounting
