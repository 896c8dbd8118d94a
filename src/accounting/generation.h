// Voucher generation: the depreciation (kind 1) and revaluation (kind 2) of chosen ledger
// rows booked as vouchers into the linked accounting year, and the rows marked with the
// voucher numbers and date.
//
// One run takes lock slot 1, opens the year database with the company database attached and
// writes every voucher and every mark in one transaction (BEGIN IMMEDIATE): a failure leaves
// neither a voucher nor a mark, and is told. Inside it each chosen row is read again and
// booked only when its mark is still the one it had when chosen, so two runs at once book a
// row once. A row is marked only with the vouchers it went into.
#pragma once

#include <string>
#include <vector>

#include "accounting/candidates.h"
#include "accounting/voucher_writer.h"
#include "common/prompter.h"
#include "common/result.h"
#include "data/locks.h"
#include "data/session.h"

namespace orv::accounting {

inline constexpr int kRightVoucher = 760;
inline constexpr int kRightCancelMarks = 765;
inline constexpr const char* kNoRight = "Programda Bu İşlemi Yapmaya Yetkili Değilsiniz";
inline constexpr const char* kNoDate = "Lütfen İşlem Tarihini Belirleyiniz!";
inline constexpr const char* kNoSelection = "Lütfen İşlem Satırı Seçimi Yapınız!";
inline constexpr const char* kLockTimeOut =
    "Time-out: fiş yazma kilidi zamanında alınamadı.\rFiş yazılmadı, lütfen tekrar deneyiniz.";
inline constexpr const char* kKindNames[2] = {"Amortisman Hesabı Fişi", "Değerleme İşlemi Fişi"};

std::string onayTarihiMesaji(Date approval, char dateSeparator);
std::string aktifYilSonrasiMesaji(int depreciationYear);
std::string fisTarihiYiliMesaji(int year);
std::string muhasebelestirmeSorusu(const std::string& dateText);

// DovizKuruBul: the selling rate of the currency on the date, else of the next later date,
// else of the latest earlier date; 0 when the currency has no rate.
double DovizKuruBul(db::Database& parameters, const std::string& currency, Date date);

// Currency and rate of a line's account: the account's Doviz, else the company currency.
class DovizBulucu {
 public:
  DovizBulucu(db::Database& year, db::Database* parameters, std::string companyCurrency, Date date);
  void apply(FisSatiri& line);

 private:
  db::Database& year_;
  db::Database* parameters_;
  std::string companyCurrency_;
  Date date_;
};

struct HazirlananFis {
  std::vector<FisSatiri> satirlar;
  std::vector<long long> katilanlar;  // ledger rows that gave lines
};

// FisSatirlariHazirla: the lines of one kind from the chosen rows in their order; amounts
// rounded with the company rounding (lines built from rounded amounts, so they balance); a
// negative amount goes to the other side.
HazirlananFis FisSatirlariHazirla(int kind, const std::vector<Aday>& rows, DovizBulucu& doviz, bool kurus1);

// AyniHesaplariBirlestir: lines of one account on one side become one line of the exact sum
// with the text "Amortisman Gideri".
void AyniHesaplariBirlestir(std::vector<FisSatiri>& lines, bool kurus1);

struct FisIstegi {
  Date tarih;
  std::string aciklama1, aciklama2;
  bool amortismanFisi = true;     // kind 1
  bool degerlemeFisi = true;      // kind 2
  bool birlestir = false;         // "Fiş İçindeki Aynı Hesaplar Üzerinde Toplama Yapılsın"
  int yil = 0;                    // the accounting year (spYil)
};

struct MuhasebelestirmeSonucu {
  bool vazgecildi = false;        // the user answered No to the question
  std::vector<YazilanFis> fisler;
  int isaretlenen = 0;            // ledger rows marked
  int atlanan = 0;                // chosen rows another run had changed meanwhile
};

// "&Tamam": checks (right 760, date, selection, approval date, depreciation year, the date
// within `yil`), the question, then the run described above. `secili` holds the chosen rows
// as they were shown. Every refusal and failure is told through the prompter (and returned);
// a refused kind is rolled back alone and the other kind is still made.
Result<MuhasebelestirmeSonucu> Muhasebelestir(Session& session, locks::RecordLocks& locks,
                                              Prompter& prompter, const FisIstegi& istek,
                                              const std::vector<Aday>& secili);

// "&Fiş İptal": right 765, the question, the year folder, then blank marks on the chosen
// rows in one transaction. The vouchers stay in the accounting program. Rows cleared.
Result<int> FisIptal(Session& session, Prompter& prompter, int yil, const std::vector<long long>& secili);

}  // namespace orv::accounting
