// Scanner files: codes read leniently, matched exactly against the cards' codes.
#include "count/scanner_file.h"

#include <optional>
#include <unordered_map>

#include "assets/card_values.h"
#include "common/codes.h"
#include "common/turkish.h"

namespace orv::count {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr size_t kZimmetUzunlugu = 40;

struct KartBilgisi {
  long long Ulas;
  std::string SabitKiymet, Adi, Zimmet;
};

// Codes compared in upper case, with the dotted and the dotless capital I taken as one letter:
// a scanner writes the ASCII "i" of a code "BI01" in lower case as often as not.
std::string kodAnahtari(std::string_view kod) {
  std::string k = trUpper(kod);
  for (size_t at; (at = k.find("\u0130")) != std::string::npos;) k.replace(at, 2, "I");
  return k;
}

class KodDizini {
 public:
  explicit KodDizini(Session& s) : ayirici_(s.company.accountGroupSeparator) {
    auto st = s.companyDb->prepare("SELECT \"Ulas\", \"SabitKiymet\", \"Adi\", \"Zimmet\" FROM \"Kart\"");
    while (st.step())
      kartlar_[kodAnahtari(st.getText(1))].push_back({st.getInt(0), st.getText(1), st.getText(2), st.getText(3)});
  }

  // The cards whose code is the text without separators, in upper case.
  const std::vector<KartBilgisi>* bul(std::string_view metin) const {
    const auto it = kartlar_.find(kodAnahtari(stripCode(trim(metin), ayirici_)));
    return it == kartlar_.end() ? nullptr : &it->second;
  }

 private:
  char ayirici_;
  std::unordered_map<std::string, std::vector<KartBilgisi>> kartlar_;
};

struct Okunan {
  std::string kod;
  std::string zimmet;
  const std::vector<KartBilgisi>* kartlar = nullptr;
};

// The whole line as a code first (a mask may use ","), else "code,custodian".
Okunan satirOku(const KodDizini& dizin, const std::string& satir) {
  Okunan o{satir, {}, dizin.bul(satir)};
  const auto virgul = satir.find(',');
  if (o.kartlar || virgul == std::string::npos) return o;
  return {trim(satir.substr(0, virgul)), trim(satir.substr(virgul + 1)),
          dizin.bul(satir.substr(0, virgul))};
}

std::string sorun(int satirNo, const std::string& kod, const std::string& ne) {
  return "Satır " + std::to_string(satirNo) + ": \"" + kod + "\" " + ne;
}

}  // namespace

Result<TaramaSonucu> taramaUygula(Session& s, SayimListesi& liste, std::string_view dosya) {
  if (dosya.substr(0, kBom.size()) == kBom) dosya.remove_prefix(kBom.size());
  TaramaSonucu sonuc;
  std::optional<KodDizini> dizinOku;
  try {
    dizinOku.emplace(s);
  } catch (const db::DbError& e) {
    return Result<TaramaSonucu>::error(std::string("Sabit kıymetler okunamadı: ") + e.what());
  }
  const KodDizini& dizin = *dizinOku;
  int satirNo = 0;
  for (const std::string& ham : split(dosya, '\n')) {
    ++satirNo;
    const std::string satir = trim(ham);
    if (satir.empty()) continue;
    ++sonuc.okunan;
    const Okunan o = satirOku(dizin, satir);
    if (!o.kartlar) {
      sonuc.sorunlar.push_back(sorun(satirNo, o.kod, "kodlu sabit kıymet bulunamadı."));
      continue;
    }
    if (o.kartlar->size() > 1) {
      sonuc.sorunlar.push_back(sorun(satirNo, o.kod, "kodu birden fazla bölümde var; sayılmadı."));
      continue;
    }
    if (charLength(o.zimmet) > kZimmetUzunlugu) {
      sonuc.sorunlar.push_back(sorun(satirNo, o.zimmet, "zimmet bilgisi 40 karakterden uzun."));
      continue;
    }
    const KartBilgisi& k = o.kartlar->front();
    auto [it, yeni] = liste.satirlar.try_emplace(
        k.Ulas, SayimSatiri{k.Ulas, assets::maskeliKod(s, k.SabitKiymet), k.Adi, k.Zimmet, false});
    if (yeni) ++sonuc.eklenen;
    if (!o.zimmet.empty()) it->second.Zimmet = o.zimmet;
    it->second.Sayildi = true;
    ++sonuc.isaretlenen;
    liste.degisti = true;
  }
  return sonuc;
}

}  // namespace orv::count
