// Card copying: the code template and the next code of a series, "Son Numarayı Al", the list
// of proposed codes with their taken flags, and the copy run that saves each new card as the
// card save does.
#pragma once

#include <string>
#include <vector>

#include "assets/card.h"
#include "common/prompter.h"
#include "data/locks.h"
#include "data/session.h"
#include "users/rights.h"

namespace orv::assets {

using users::kRightCopy;
inline constexpr int kMaxCopies = 999;
inline constexpr const char* kCopyCountRange = "Kopya Adeti 1 ile 999 arasında olmalıdır.";
inline constexpr const char* kCopyNoCode = "Kopyalama Yapılacak Sabit Kıymet Başlangıç Kodunu Giriniz.";
inline constexpr const char* kCopyTaken = "Kod Kayıtlı !!!";

// The mask with every "A" replaced by the character at the same place of the masked code and
// every "9" by the counter letter "r"; other characters stay.
std::string kodSablonu(std::string_view maske, std::string_view maskeliKod);

// The code after `kod` in a series under the code mask; both with separators. Fails when the
// series has run out (every counter at its largest value).
Result<std::string> seriSonrakiKod(const Session& session, const std::string& kod);

// "Son Numarayı Al": the next code of the series that the typed prefix starts in the chosen
// department, with separators. Only codes of that department count; without one there the
// prefix is padded with "0" to the mask's length.
Result<std::string> sonNumarayiAl(const Session& session, const std::string& bolum, const std::string& yazilanKod);

struct KopyaSatiri {
  int no = 0;
  std::string kod;      // with separators
  bool kayitli = false; // a card with the department and code exists
};

// "Yeni Kodları Gör": `adet` codes from `baslangic` on (count 1..999, a known department, a
// code), each flagged when taken.
Result<std::vector<KopyaSatiri>> yeniKodlar(const Session& session, const std::string& bolum,
                                            const std::string& baslangic, int adet);

// The confirmation text of the copy run for the source text ("<department> <code>").
std::string kopyaSorusu(const std::string& kaynakMetni);

// The card a copy starts from: the source as the screen shows it without its transfer marks,
// its exit data (the exit type stays), its depreciation summary, its count date and identity.
db::KartRow kopyaKarti(const db::KartRow& kaynak, const std::string& bolum);

struct KopyaSonucu {
  std::string kod;       // with separators
  long long ulas = 0;    // the new card; 0 when refused
  std::string mesaj;     // the refusal
};

// The copy run: right 95, then for each line in order a new card saved by KartKaydet without
// its closing message; a taken code or a refused save is recorded and the series goes on.
// One result per line.
Result<std::vector<KopyaSonucu>> KartKopyala(Session& session, locks::RecordLocks& locks, const db::KartRow& kaynak,
                                             const std::string& bolum, const std::vector<KopyaSatiri>& satirlar);

}  // namespace orv::assets
