// Looking up the vouchers of an accounting year: the header list in one of four orders with
// its incremental-search keys, the criteria of the search panel (every value bound), and the
// preview of one voucher with its lines, account names and totals. Nothing is written to the
// accounting tables.
#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/date.h"
#include "common/result.h"
#include "data/database.h"
#include "data/rows.h"

namespace orv::accounting {

// Fis_Cinsi "B" "C" "D" "A" "E"; any other value "-".
std::string fisTuruKisa(const std::string& type);   // "Tahsil", ...
std::string fisTuruUzun(const std::string& type);   // "Tahsil Fişi", ...
inline constexpr const char* kFisTurleri = "BCDAE";

struct FisOzeti {
  long long ulas = 0;
  std::string fisCinsi, fisNo, belgeNo, user;
  long long yevmiyeNo = 0;
  Date tarih;
  double toplamBorc = 0, toplamAlacak = 0;
  std::array<std::string, 4> aciklama, kod;
  bool onay = false, yazildi = false;
  bool dengesiz() const;   // debit and credit totals differ
};

enum class FisSirasi { FisNo, YevmiyeNo, Tarih, Aciklama };
std::string siraBasligi(FisSirasi order);   // "Fiş Arama İşlemleri (Fiş No Sıralı)", ...

// Every header of the year in the order of the index (IFisNo, IYevmiyeNo, ITarih_FisNo,
// IAciklama).
Result<std::vector<FisOzeti>> fisListesi(db::Database& year, FisSirasi order);

// Incremental search keys. Voucher number: under schemes 1 to 4 a whole number padded with
// "0" to the width, else the text as typed (empty: nothing). Journal number: the text as a
// number (0 when not one).
std::optional<std::string> fisNoAramaAnahtari(const std::string& typed, int scheme, int width);
long long yevmiyeAramaAnahtari(const std::string& typed);
// Date: the typed "dd.mm.yyyy" text completed from the current row's date text (written
// "dd/mm/yyyy" with separator `sep`); nothing when the result is not a valid date.
std::optional<Date> tarihAramaAnahtari(const std::string& typed, const std::string& currentRowDate, char sep);
// The typed date text after one more character: ",", "." and "/" become `sep`, and `sep`
// follows the 2nd and the 5th character by itself.
std::string tarihYazimi(const std::string& text, char32_t typed, char sep);

// The row index the list moves to: the first row whose key is at or after the searched one
// in the list's order (the last row when none); -1 for an empty list.
int enYakinFis(const std::vector<FisOzeti>& rows, FisSirasi order, const std::string& fisNo,
               long long yevmiyeNo, Date tarih, const std::string& aciklama);

enum class TutarDurumu { Hepsi, Esit, Farkli };

struct FisKriterleri {
  std::set<char> turler;                  // checked types; none or all: no condition
  std::string fisNoA, fisNoB, belgeNoA, belgeNoB;
  long long yevmiyeA = 0, yevmiyeB = 0;
  Date tarihA, tarihB;
  double tutarA = 0, tutarB = 0;
  TutarDurumu tutarDurumu = TutarDurumu::Hepsi;
  std::string aciklama;
  std::array<std::string, 4> kod;         // chosen entries "code=description" or codes
  bool bos() const;
};

// The query text with "?" placeholders and the values bound to them, in order.
struct FisSorgusu {
  std::string sql;
  std::vector<db::Value> degerler;
  int kosulSayisi = 0;
};
FisSorgusu fisSorgusu(const FisKriterleri& k);

// "&Fiş Bul": the headers that meet every criterion, ordered by FisNo, Tarih. A failing query
// comes back as its error (the screen shows it above an empty list).
Result<std::vector<FisOzeti>> FisAra(db::Database& year, const FisKriterleri& k);

// Vouchers whose number is the given one, compared as numbers when both are whole numbers.
Result<std::vector<FisOzeti>> fisNoIleBul(db::Database& year, const std::string& number);

struct OnizlemeSatiri {
  int ulas = 0;
  std::string indexBilgi;
  int siraNo = 0, link = 0;
  std::string hesapNo, hesapAdi, aciklama, detayHesap, doviz, masrafMerkezi, ozelkod;
  double miktar = 0, kdv = 0, borc = 0, alacak = 0, dovizKuru = 0, dBorc = 0, dAlacak = 0;
  bool hesapVar = false;   // the account exists in HESAP
};

struct FisOnizlemesi {
  FisOzeti baslik;
  std::vector<OnizlemeSatiri> satirlar;
  double toplamBorc = 0, toplamAlacak = 0;
  double bakiyeBorc = 0, bakiyeAlacak = 0;   // the difference on the larger side (credit when equal)
};

// The preview of one voucher (FISTEMPPREVIEW, held in memory): its lines in IUlasFisTop
// order with the names of their accounts; `kdv` is "Genel KDV Oranı".
Result<FisOnizlemesi> FisOnizleme(db::Database& year, long long ulas, double kdv);

}  // namespace orv::accounting
