// Writing one voucher into the accounting year: number, journal number, header (FisTop),
// lines (FisAlt) and the balances of each line's account and all its parents (HESAP) and of
// its detail account (DetayHesap).
//
// The caller holds lock slot 1 and an open transaction on the year database (voucher
// generation also marks the ledger rows in that transaction), so a failure leaves nothing
// half-written. Refusals come back as a Status with the Turkish message and write nothing:
// a missing or parent account, lines that do not balance, no free voucher number, a missing
// counter row that the user does not want created. Database errors come out as db::DbError.
#pragma once

#include <string>
#include <vector>

#include "accounting/numbering.h"
#include "common/prompter.h"
#include "common/result.h"
#include "data/database.h"

namespace orv::accounting {

// One staging line (the working table Fistemp of the process, held in memory).
struct FisSatiri {
  int ulas = 0;                 // line number in building order
  std::string indexBilgi;       // sort key
  int siraNo = 0;
  int link = 0;
  std::string hesapNo;
  std::string aciklama;
  double miktar = 0;
  std::string detayHesap;       // Cinsi + Kodu
  double borc = 0, alacak = 0;
  std::string doviz;
  double dovizKuru = 0, dBorc = 0, dAlacak = 0;
  std::string masrafMerkezi;
  std::string ozelkod;

  bool alacakSatiri() const { return alacak > 0; }   // else a debit line
  double tutar() const { return alacakSatiri() ? alacak : borc; }
};

// A line's amount below zero goes to the other side with its absolute value, so every line
// carries one amount of 0 or more.
void tersTarafaAl(FisSatiri& line);

struct FisBasligi {
  Date tarih;
  std::string aciklama1, aciklama2;
  std::string kullanici;        // user name
  bool kurus1 = true;           // amounts kept to the kuruş (else whole units)
};

struct YazilanFis {
  long long ulas = 0;
  std::string fisNo;
  long long yevmiyeNo = 0;
  double borc = 0, alacak = 0;  // header totals, from the written lines
  int satirSayisi = 0;
};

inline constexpr int kMaxNumberTries = 1000;

std::string hesapYokMesaji(const std::string& account);
std::string ustHesapMesaji(const std::string& account);
std::string sayacYokSorusu(const std::string& counter);

// MuhasebeFisiYaz: lines with a blank account are dropped; the rest are rounded to the
// sub-unit (`header.kurus1`; foreign amounts to the cent), checked, sorted (debit lines first,
// then by account and amount), numbered from `firstTry` on and written. The header totals are
// the sums of the lines in whole sub-units, and a voucher balances when they are equal.
Result<YazilanFis> MuhasebeFisiYaz(db::Database& year, FisNoAyarlari& ayarlar,
                                   const std::string& firstTry, std::vector<FisSatiri> lines,
                                   const FisBasligi& header, Prompter& prompter);

// HesapBakiyesineIsle: the line's amounts on the month and total columns of the account and
// of every ancestor reached through Root_Hesap (a cycle stops the walk).
void HesapBakiyesineIsle(db::Database& year, const std::string& account, int month, const FisSatiri& line);
// DetayHesabaIsle: the line's amounts on its detail account, when it has one.
void DetayHesabaIsle(db::Database& year, int month, const FisSatiri& line, Date date);

}  // namespace orv::accounting
