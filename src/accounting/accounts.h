// The accounting program's chart of accounts (HESAP of a year folder): code checks and masks,
// the parent of a code, opening a new account with its missing parents (and converting a
// parent that already carries voucher lines), correcting an account's descriptive data, and
// an account's monthly totals.
//
// Opening an account takes lock slot 2 once and runs in one transaction on the year
// database: the checks are made again under the lock, then the missing parents, the account,
// the parent flag and the moved voucher lines are written together. A refusal, a time-out or
// a database error leaves the chart as it was.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/prompter.h"
#include "common/result.h"
#include "data/database.h"
#include "data/locks.h"
#include "users/rights.h"

namespace orv::accounting {

using users::kRightAccounts;  // account search: correct, status, new account
using users::kRightAccountDetail;
using users::kRightAccountRules;
inline constexpr int kRightAccountNotes = users::kRightRevaluedList;  // shares its code
inline constexpr const char* kNoAccountRight = "Programın Bu Bölümüne Girmeye Yetkili Değilsiniz";
inline constexpr const char* kNoAccountingCompany = "Muhasebe Firma Tanımlaması Yapılmamıştır.";
inline constexpr const char* kBadAccountCode = "Lütfen Hesap Kodu Girişinizi Kontrol Ediniz!";
inline constexpr const char* kEmptyAccountCode = "Hesap Kodu Boş Bırakılamaz!\rLütfen Hesap Kodunu Giriniz.";
inline constexpr const char* kAccountExists =
    "Girdiğiniz Hesap Kodu Önceden Oluşturulmuştur!\rLütfen Yeni Bir Hesap Kodu Seçiniz.";
inline constexpr const char* kAccountWouldBeParent =
    "Girdiğiniz Hesap Kodu Başka Bir Hesap İçin Üst Hesap Konumunda Olacak!\rBu Tip Bir Hesap "
    "Açamazsınız.\rLütfen Yeni Bir Hesap Kodu Seçiniz.";
inline constexpr const char* kAccountLockTimeOut =
    "Time-out: hesap açma kilidi zamanında alınamadı.\rHesap açılmadı, lütfen tekrar deneyiniz.";

// HesapKoduGecerli: 1 to 3 significant characters pass, none never; otherwise every segment
// of the text up to its last non-blank character must fit the mask's segment with digits,
// ASCII letters and Ğ Ö Ü İ Ş ğ ö ü ı ş, a segment may stay blank from its first position when
// only blanks and separators follow.
bool HesapKoduGecerli(const std::string& text, const std::string& mask);

// HesapMaskesi: the MASKE of the HESMASKE row of the code, else of its first three
// characters (lower case), else the general mask; separators become the group separator
// when the company has one (0: none). A year without HESMASKE gives the general mask.
std::string HesapMaskesi(db::Database& year, const std::string& generalMask, const std::string& code,
                         char groupSeparator);

// A stripped code checked against its mask: a blank code gives kEmptyAccountCode; too long
// for the mask or refused by HesapKoduGecerli gives kBadAccountCode.
Status hesapKodunuDenetle(const std::string& code, const std::string& mask);

struct UstHesap {
  std::string kod;   // empty at the top
  int duzey = 1;     // level of the account below it
};
// UstHesapBul: the longest existing proper prefix of the code, with its Duzey + 1.
UstHesap UstHesapBul(db::Database& year, const std::string& code);

struct KuralSatiri {
  std::string kod;
  std::string aciklama;   // shown only; not stored
  double sabit = 0;
};

// The account card's data; list values are whole entries "code=description" or codes.
struct HesapKarti {
  std::string hesapAdi;
  std::array<std::string, 4> grup;
  std::string detayHesap, doviz, masrafMerkezi;
  std::string aciklama;   // notes, Qt rich text
  std::string unvan, adres1, adres2, pkodu, ilce, il, ulke, email, tel, faks;
  std::vector<KuralSatiri> kurallar;
};

// The code part before "=" of a list entry.
std::string listeKodu(const std::string& entry);

// The balances of a parent copied to the accounts made from it: months 0 to 12 of the six
// monthly fields, the four totals, Islem_Sayisi and Son_IslemTarihi.
struct Bakiyeler {
  std::vector<std::pair<std::string, double>> sayilar;
  Date sonIslem;
};
Bakiyeler bakiyeleriOku(db::Database& year, const std::string& code);

// HesapYarat: appends the account, its address row and its non-empty rule rows. Throws
// db::DbError; a blank code or a text too wide comes back as a Status.
Status HesapYarat(db::Database& year, const std::string& code, const std::string& parent,
                  const std::string& parentFlag, int level, const HesapKarti& card,
                  const Bakiyeler* balances);

struct YeniHesapIstegi {
  std::string kod;            // typed, with or without separators
  HesapKarti kart;
  std::string genelMaske;     // "Genel Hesap Planı Maskesi"
  char grupAyraci = 0;        // the company's account-number group separator
};

struct YeniHesapSonucu {
  bool vazgecildi = false;                // a conversion question answered No
  std::vector<std::string> yaratilanlar;  // codes in creation order, the new account last
  int tasinanSatir = 0;                   // voucher lines moved from the parent
};

// Opening a new account (key Insert of the search): code check, the two refusals, the three
// questions when the parent carries voucher lines, then under lock slot 2 and in one
// transaction the missing intermediate accounts (flag "1"), the account (flag "0"), the
// parent's flag and the moved lines. Every refusal is told through the prompter and returned.
Result<YeniHesapSonucu> YeniHesapAc(db::Database& year, locks::RecordLocks& locks, Prompter& prompter,
                                    const YeniHesapIstegi& istek);

// The card of an existing account (correction): HESAP fields, address row, rule rows in
// index order (descriptions from `rules`, entries "code=description").
Result<HesapKarti> HesapKartiOku(db::Database& year, const std::string& code,
                                 const std::vector<std::string>& rules);
// Correcting an account: descriptive fields, the address row (changed or appended) and the
// rule rows rewritten to the card's non-empty rows, in one transaction. Code, tree and
// balances stay.
Status HesapDuzelt(db::Database& year, const std::string& code, const HesapKarti& card);

// One row of an account's status: debit, credit and the two balances of one kind.
struct DurumSatiri {
  double borc = 0, alacak = 0, borcBakiye = 0, alacakBakiye = 0;
};
enum class DurumTuru { Yerel = 0, Miktar = 1, Doviz = 2 };

struct HesapDurumuBilgisi {
  std::string hesapNo, hesapAdi, doviz, detayHesap;
  Date sonIslem;
  double islemSayisi = 0;
  // rows 0..13 the months (0 opening, 13 closing), row 14 the sums; per kind.
  std::array<std::array<DurumSatiri, 15>, 3> satirlar{};
};
// The month balance: the larger side minus the smaller, the other side 0 (credit when equal).
DurumSatiri durumSatiri(double borc, double alacak);
Result<HesapDurumuBilgisi> HesapDurumu(db::Database& year, const std::string& code);

struct HesapOzeti {
  std::string hesapNo, hesapAdi;
  bool ustHesap = false;
};
// The chart in code order (or name order), for the search list.
std::vector<HesapOzeti> hesapListesi(db::Database& year, bool adSirali);
// The name of an existing account.
std::optional<std::string> hesapAdi(db::Database& year, const std::string& code);

}  // namespace orv::accounting
