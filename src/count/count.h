// Physical inventory counts of the active company: a count (SayimTop) with a date and a
// description, its lines (SayimAlt) of assets with custodian and "counted" mark, and the
// transfer of the results to the cards as their last count date.
//
// The working list of the open count lives in this process only (SayimListesi), keyed by the
// card, so a card is on it at most once and every walk goes in card order. Refusals go through
// the prompter and come back as errors that change nothing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "assets/card_selection.h"
#include "common/prompter.h"
#include "common/result.h"
#include "data/session.h"
#include "reports/report_table.h"
#include "users/rights.h"

namespace orv::count {

// The count's rights under the names its code uses.
inline constexpr int kHakYeniSayim = users::kRightNewCount;       // new count, first save
inline constexpr int kHakKaydet = users::kRightCountSave;          // count with stored lines
inline constexpr int kHakTarihDuzelt = users::kRightCountDateChange;  // date and description
inline constexpr int kHakSayimSil = users::kRightCountDelete;      // deleting a count

inline constexpr const char* kYetkiYok = "Programda Bu İşlemi Yapmaya Yetkili Değilsiniz";
inline constexpr const char* kTarihVar =
    "Girdiğiniz Tarihle İlgili Sayım İşlemi Bulunmakta! \nLütfen Yeni Sayım Tarihi Belirleyiniz.";
inline constexpr const char* kKaydetSorusu =
    "Yeni Kayıt İşlemi Açmadan Önce Yaptığınız Değişiklikleri Kaydetmek İstiyor musunuz? ";
inline constexpr const char* kSilSorusu =
    "Üzerinde Aktif Olduğunuz Sayım İşlemleri Silinecektir.\nİşleme Devam Etmek istiyor musunuz?";
inline constexpr const char* kSatirSilSorusu = "Satırı Silmek İstediğinizden Emin misiniz?";
inline constexpr const char* kSatirDegistirSorusu =
    "Bulunduğunuz Satırdaki Sabit Kıymet, Seçtiğiniz Sabit Kıymetle Değiştirilsin mi?";
inline constexpr const char* kAktarSorusu =
    "Yaptığınız Sayım işlemleri Sonuçları Sabit Kıymet Bilgilerine Aktarılsın mı?";
inline constexpr const char* kKapatKaydetSorusu = "Yaptığınız Değişiklikler Kaydedilsin mi?";
inline constexpr const char* kGuncelleniyor = "Sayım Bilgileri Güncelleniyor.";

struct SayimBilgisi {
  long long Ulas = 0;
  Date SayimTarihi;
  std::string Aciklama;
};

struct SayimSatiri {
  long long UlasKart = 0;
  std::string SabitKiymet;  // shown through the code mask
  std::string Adi;
  std::string Zimmet;
  bool Sayildi = false;
};

// The working list of one open count.
struct SayimListesi {
  long long sayim = 0;                       // the open count's Ulas; 0: none open
  std::map<long long, SayimSatiri> satirlar;  // by UlasKart
  bool degisti = false;                       // unsaved changes
};

// Every count of the company, latest date first.
Result<std::vector<SayimBilgisi>> sayimlar(Session& session);
// The count of that date; an error when there is none.
Result<SayimBilgisi> sayimBul(Session& session, Date tarih);

// A new count (right 710). A date already used gives the warning kTarihVar; the zero date is
// refused too.
Result<SayimBilgisi> yeniSayim(Session& session, Date tarih, const std::string& aciklama,
                               Prompter& prompter);
// New date and description of a count (right 720); the same warning when another count has
// the date. The cards of the count get their last count date again.
Status sayimDuzelt(Session& session, long long sayim, Date tarih, const std::string& aciklama,
                   Prompter& prompter);
// The description alone, written at once when the description box is left.
Status aciklamaYaz(Session& session, long long sayim, const std::string& aciklama);
// Deletes a count and its lines after the confirmation kSilSorusu (right 725); the cards of
// the count get their last count date again. An answer other than Yes is an error.
Status sayimSil(Session& session, long long sayim, Prompter& prompter);

// The stored lines of a count as a fresh working list (changed flag clear).
Result<SayimListesi> sayimAc(Session& session, long long sayim);
// Whether a count has stored lines (its save then needs right 715).
bool satirVar(Session& session, long long sayim);

// Adds the card with its code, name and custodian, unticked; false when it is already listed
// or does not exist.
bool satirEkle(Session& session, SayimListesi& liste, long long ulasKart);
// Puts another card on the line of `eskiKart`, keeping the mark, after the confirmation
// kSatirDegistirSorusu. Nothing happens (false) when the new card is already listed, the old
// one is not, or the answer is not Yes.
bool satirDegistir(Session& session, SayimListesi& liste, long long eskiKart, long long yeniKart,
                   Prompter& prompter);
// Removes a line after the confirmation kSatirSilSorusu.
bool satirSil(SayimListesi& liste, long long ulasKart, Prompter& prompter);
// Ticks or unticks every line.
void hepsiniIsaretle(SayimListesi& liste, bool sayildi);

// "Toplu Sabit Kıymet Aktarma": adds every card of the shared card selection (the panel sets
// its department, code and special-code ranges and its custodian) that is not listed yet; the
// number added. Progress after every card; a stop keeps what was added so far.
Result<int> topluEkle(Session& session, SayimListesi& liste, const assets::CardSelection& secim,
                      Prompter& prompter);

// Stores the working list as the count's lines (right 710 for a count without stored lines,
// else 715), in one transaction: each working line takes the next stored row, which is
// written only when it differs; the rest are appended and stored rows left over deleted.
// Clears the changed flag.
Status kaydet(Session& session, SayimListesi& liste, Prompter& prompter);

// Writes every card's last count date from the counts (the transfer on closing). Progress
// with stop through the prompter; the number of cards done.
Result<int> kartlaraAktar(Session& session, Prompter& prompter);

// The list as a sheet for "Excel Tablosu Olarak Kaydet": code, name, custodian and "X" for a
// counted line, in code order.
reports::ReportTable sayimTablosu(const SayimListesi& liste);
// The sheet written to an .xlsx file; a failure names the file.
Status sayimTablosuKaydet(const SayimListesi& liste, const std::string& path);

}  // namespace orv::count
