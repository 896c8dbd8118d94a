// Voucher generation: the depreciation (kind 1) and revaluation (kind 2) of chosen ledger
// rows booked as vouchers into the linked accounting year, and the rows marked with the
// voucher numbers and date.
//
// Each row books its own period. A quarterly or monthly revalued row after the asset's first
// year holds DAmortisman and NetDegerArtisi for the year to date (the engine works them out
// on a revalued year-end accumulation), so what it books is the difference from the same
// year's previous row of its card: over a year the vouchers book the year's figures once.
// Every amount is rounded to the company's sub-unit and summed in whole sub-units.
//
// One run takes lock slot 1, opens the year database with the company database attached and
// writes every voucher and every mark in one transaction (BEGIN IMMEDIATE): a failure leaves
// neither a voucher nor a mark, and is told. Inside it each chosen row is read again and
// booked only when its mark is still the one it had when chosen, so two runs at once book a
// row once. A row is marked only with the vouchers it went into.
//
// A run holds no voucher line: it keeps a small record per chosen row (its figures and which
// vouchers it went into) and a sort key per line, works each kind out twice (the totals and
// accounts the voucher's checks need, then its lines in their written order, streamed to the
// writer in batches), and reads the currency of each account and the rate of each currency
// once.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "accounting/candidates.h"
#include "accounting/voucher_writer.h"
#include "common/prompter.h"
#include "common/result.h"
#include "data/locks.h"
#include "data/session.h"
#include "users/rights.h"

namespace orv::accounting {

using users::kRightVoucher;
using users::kRightCancelMarks;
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
// Each account's currency and each currency's rate are read once.
class DovizBulucu {
 public:
  DovizBulucu(db::Database& year, db::Database* parameters, std::string companyCurrency, Date date);
  void apply(FisSatiri& line);

 private:
  struct Kur {
    std::string doviz;
    double kur = 0;
  };
  const Kur& of(const std::string& account);
  double rateOf(const std::string& currency);

  db::Database& year_;
  db::Database* parameters_;
  std::string companyCurrency_;
  Date date_;
  std::optional<db::Statement> accountCurrency_;
  std::optional<bool> rates_;  // the parameters hold DOVIZALT
  std::map<std::string, Kur> accounts_;
  std::map<std::string, double> currencies_;
};

// The figures of one ledger row in sub-units: as stored (rounded), and for a year-to-date row
// those of the same year's previous row of its card, whose difference is the row's period.
struct DonemTutari {
  long long dAmortisman = 0, netDegerArtisi = 0, amortismanTutari = 0;
  long long oncekiDAmortisman = 0, oncekiNetDegerArtisi = 0;
  bool yilBasindan = false;  // DAmortisman and NetDegerArtisi are for the year to date

  long long donemDAmortisman() const { return dAmortisman - oncekiDAmortisman; }
  long long donemNetDegerArtisi() const { return netDegerArtisi - oncekiNetDegerArtisi; }
  // Kind 1: the period's DAmortisman when the row has one, else AmortismanTutari.
  long long amortismanFisiTutari() const;
  // Kind 2 takes the row when it carries a revaluation: DAmortisman above 0 and a value
  // increase, or (year to date) an increase booked earlier in the year that it takes back.
  bool degerlemeVar() const;
};

// The figures of each row, in the order given, from the cards and ledgers of `schema` (a
// schema attached to `db`; empty for its own tables). A row no longer stored keeps its own
// figures. A failing read gives its message.
Result<std::vector<DonemTutari>> DonemTutarlari(db::Database& db, const std::string& schema,
                                               const std::vector<Aday>& rows, bool kurus1);

struct HazirlananFis {
  std::vector<FisSatiri> satirlar;
  std::vector<long long> katilanlar;  // ledger rows that gave lines
  int hesapKoduEksik = 0;             // rows left out: the card lacks an account code the kind needs
  int tutarYok = 0;                   // rows left out: nothing of the kind to book (kind 2, judged first)
};

// FisSatirlariHazirla: the lines of one kind from the chosen rows in their order (`tutarlar`
// in the same order), each amount rounded to the sub-unit and the lines of a row worked out
// in whole sub-units, so they balance; a negative amount goes to the other side.
HazirlananFis FisSatirlariHazirla(int kind, const std::vector<Aday>& rows, const std::vector<DonemTutari>& tutarlar,
                                  DovizBulucu& doviz, bool kurus1);

// AyniHesaplariBirlestir: lines of one account on one side become one line of the sum of
// their amounts in whole sub-units, with the text "Amortisman Gideri", where the first of
// them stood. A zero line goes with the account's credit lines.
void AyniHesaplariBirlestir(std::vector<FisSatiri>& lines, bool kurus1);

// The same, one line at a time, holding one line per account and side.
class HesapBirlestirici {
 public:
  explicit HesapBirlestirici(bool kurus1) : kurus1_(kurus1) {}
  void add(FisSatiri line);
  std::vector<FisSatiri> result();

 private:
  bool kurus1_;
  std::vector<FisSatiri> lines_;
  std::vector<long long> sums_;                                      // sub-units, by line
  std::unordered_map<std::string, size_t> debit_, credit_;  // account -> line
};

struct FisIstegi {
  Date tarih;
  std::string aciklama1, aciklama2;
  bool amortismanFisi = true;     // kind 1
  bool degerlemeFisi = true;      // kind 2
  bool birlestir = false;         // "Fiş İçindeki Aynı Hesaplar Üzerinde Toplama Yapılsın"
  int yil = 0;                    // the accounting year (spYil)
};

// What became of one requested kind.
struct TurSonucu {
  bool istendi = false;
  bool yazildi = false;
  bool reddedildi = false;        // the write was refused (and told)
  int satir = 0;                  // rows that gave lines
  int hesapKoduEksik = 0;         // rows with something to book whose card lacks an account code
  int tutarYok = 0;

  // Requested, and it wrote nothing or left rows out for want of account codes.
  bool eksik() const;
};

// What an incomplete kind left undone: "Değerleme İşlemi Fişi yazılmadı: 3 satırın kartında
// ... boş; 2 satırda değer artışı yok.", or for a written voucher the rows it left out for
// want of account codes. Empty when the kind is complete, or was refused (told already).
std::string eksikTurMesaji(int kind, const TurSonucu& tur);

struct MuhasebelestirmeSonucu {
  bool vazgecildi = false;        // the user answered No to the question
  std::vector<YazilanFis> fisler;
  int isaretlenen = 0;            // ledger rows marked
  int atlanan = 0;                // chosen rows another run had changed meanwhile
  std::array<TurSonucu, 2> turler;  // kind 1, kind 2

  // A requested kind is incomplete (TurSonucu::eksik).
  bool eksikKaldi() const;
};

// "&Tamam": checks (right 760, date, selection, approval date, depreciation year, the date
// within `yil`), the question, then the run described above. `secili` holds the chosen rows
// as they were shown. Every refusal and failure is told through the prompter (and returned);
// a refused kind is rolled back alone and the other kind is still made. A requested kind
// left incomplete is told with its reason (eksikTurMesaji).
Result<MuhasebelestirmeSonucu> Muhasebelestir(Session& session, locks::RecordLocks& locks,
                                              Prompter& prompter, const FisIstegi& istek,
                                              const std::vector<Aday>& secili);

// The refusal of "&Fiş İptal" for rows of a closed period.
std::string onayliSatirMesaji(Date approval, char dateSeparator, int rows);

// "&Fiş İptal": right 765; rows dated on or before the company's approval date, or marked
// with a voucher dated so, belong to a closed period and keep their marks (the trail of its
// vouchers): with any such row nothing is cleared. Then the question, the year folder, and
// blank marks on the chosen rows in one transaction. The vouchers stay in the accounting
// program. Rows cleared.
Result<int> FisIptal(Session& session, Prompter& prompter, int yil, const std::vector<long long>& secili);

}  // namespace orv::accounting
