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

#include <map>
#include <memory>
#include <string>
#include <utility>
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

// A line as the writer takes it: a negative amount on the other side, every amount on the
// sub-unit (`kurus1`; foreign amounts on the cent).
void satiriHazirla(FisSatiri& line, bool kurus1);

// The text of an amount (0 or more) in the lines' sort key: "###############.##" with kuruş,
// "##################" without ("1000.1", ".05", "" for 0).
std::string siraTutarMetni(double amount, bool kurus1);
// The sort key of a prepared line: "0" debit or "1" credit, the account padded to 20, the
// amount's text. Lines are written in the order of their keys, equal keys as given.
std::string siraAnahtari(const FisSatiri& line, bool kurus1);

// What the writer must know of a voucher before its number is taken: the accounts of its
// lines in the order they first come, and the totals of the two sides in sub-units.
struct FisSatirOzeti {
  std::vector<std::string> hesaplar;
  long long borc = 0, alacak = 0;
  int satirSayisi = 0;
};

// Writes one voucher whose lines come in batches, so that they need not all be held: start()
// checks (every account exists and is no parent, the two sides agree, the header texts fit)
// and writes the header under a free number; lines() writes prepared lines in their written
// order (satiriHazirla, siraAnahtari); finish() books the balances, once per account and side
// for all the lines, and keeps the last number of the mask numbering. Between start() and
// finish() nothing else may run on the year database (the lines may stream to a server).
// Balances go to the account and every ancestor reached through Root_Hesap (a cycle stops
// the walk), each side's amounts summed in whole sub-units.
class FisYazici {
 public:
  FisYazici(db::Database& year, FisNoAyarlari& ayarlar, const FisBasligi& header, Prompter& prompter);
  ~FisYazici();
  FisYazici(const FisYazici&) = delete;
  FisYazici& operator=(const FisYazici&) = delete;

  Result<YazilanFis> start(const std::string& firstTry, const FisSatirOzeti& ozet);
  void lines(const std::vector<FisSatiri>& batch);
  YazilanFis finish();

 private:
  // What the lines add to one side of an account: quantities, amounts in sub-units, foreign
  // amounts in cents.
  struct Bakiye {
    double miktar = 0;
    long long tutar = 0, doviz = 0;
  };
  Bakiye& balanceOf(const std::string& account, bool credit);
  void bookBalances();

  db::Database& year_;
  FisNoAyarlari& ayarlar_;
  FisBasligi header_;
  Prompter& prompter_;
  YazilanFis fis_;
  std::unique_ptr<db::RowAppender> appender_;
  std::map<std::pair<std::string, bool>, Bakiye> balances_;  // account, credit
  Bakiye* last_ = nullptr;                                    // of the last line
  std::string lastAccount_;
  bool lastCredit_ = false;
  std::vector<FisSatiri> detailLines_;                        // lines with a detail account
};

// DetayHesabaIsle: the line's amounts on its detail account, when it has one.
void DetayHesabaIsle(db::Database& year, int month, const FisSatiri& line, Date date);

}  // namespace orv::accounting
