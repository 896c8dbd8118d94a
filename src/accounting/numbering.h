// Numbers of the accounting program's vouchers: counters (SAYACLAR), journal numbers and
// voucher numbers under the five numbering schemes of FirmaSabitleri.FisNo_Maskesi. Voucher
// numbers are compared as numbers ("000012" and "12" are one number); a FisNo that is not a
// whole number counts as 0.
#pragma once

#include <optional>
#include <string>

#include "common/date.h"
#include "common/result.h"
#include "data/database.h"

namespace orv::accounting {

inline constexpr const char* kVoucherCounter = "FISTOP";
inline constexpr const char* kVoucherType = "D";

// The voucher-number settings of the year (first FirmaSabitleri row) and the width of the
// accounting program's parameters.
struct FisNoAyarlari {
  std::string maske;       // FisNo_Maskesi: a scheme 1..4, else a code mask
  std::string baslangic;   // FisNo_Baslangic: the last number under the mask numbering
  int haneSayisi = 6;      // "Fiş Numara Hane Sayısı"
  int sema() const;        // 1..4, or 0 for the mask numbering
};
FisNoAyarlari readFisNoAyarlari(db::Database& year, int width);
// Stores the last number of the mask numbering.
void storeFisNoBaslangic(db::Database& year, const std::string& number);

// The whole number of a voucher number, nothing when it is not one.
std::optional<long long> fisNoSayisi(const std::string& text);

// SayacArtir: DEGER of the counter row raised by one, the new value; nothing when the row is
// missing. Throws db::DbError.
std::optional<long long> SayacArtir(db::Database& year, const std::string& alan);
void createCounter(db::Database& year, const std::string& alan);

// YevmiyeNoBul: the last journal number + 1, at least 2.
long long YevmiyeNoBul(db::Database& year);

// SonrakiFisNo: the number to try for a type "D" voucher of the date. Fails only when the
// mask numbering cannot go on from FisNo_Baslangic.
Result<std::string> SonrakiFisNo(db::Database& year, const FisNoAyarlari& ayarlar, Date date);

// FisNoKullanimda: another voucher has the number; under scheme 2 on the same date, under
// scheme 3 of type "D", under scheme 4 both.
bool FisNoKullanimda(db::Database& year, const FisNoAyarlari& ayarlar, const std::string& number,
                     Date date);

// The next number to try after a taken one: schemes 1 to 4 count on from it; the mask
// numbering stores it as FisNo_Baslangic and asks the mask for the next.
Result<std::string> sonrakiDeneme(db::Database& year, FisNoAyarlari& ayarlar,
                                  const std::string& taken, Date date);

}  // namespace orv::accounting
