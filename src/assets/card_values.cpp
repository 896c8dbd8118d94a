// Values the asset card computes from its fields, and the texts of its header and banners.
#include "assets/card_values.h"

#include <charconv>
#include <cmath>

#include "common/codes.h"
#include "common/format.h"
#include "common/money.h"
#include "common/turkish.h"

namespace orv::assets {

double kdvTutari(double alisTutari, double kdvOrani, bool kurus1) {
  // A purchase of 1000 at rate 18 gives 180 before rounding.
  return roundMoney(alisTutari * kdvOrani / 100, kurus1);
}

// With rate 20: trunc(5) = 5 and 500 × 20 = 10000, so n stays 5. Minus one gives 4, and pro-rata
// adds one for 5. With rate 30: 3, then 333 × 30 = 9990 so n becomes 4, then 3. With rate 0, n is
// 0 and stays 0 unless pro-rata.
int bitisYilSayisi(double oran, int amortismanSekli) {
  long long n = 0;
  if (oran != 0) {
    n = static_cast<long long>(std::trunc(100 / oran));
    // An exact divisor of 100 % gives whole years; anything else one year more.
    const double exact = std::trunc(10000 / oran) * oran;
    if (exact != 10000) ++n;
  }
  if (n > 0) --n;
  if (amortismanSekli == 1) ++n;
  return static_cast<int>(n);
}

Date bitisTarihi(Date baslama, double oran, int amortismanSekli) {
  // A start date with serial 10 or less gives the default Date.
  if (!tarihVar(baslama)) return {};
  return baslama.addMonths(bitisYilSayisi(oran, amortismanSekli) * 12);
}

db::KartRow yeniBosKart(const Session& session) {
  db::KartRow k;
  k.Kdv_Orani = session.values.generalVatRate;
  return k;
}

std::string maskeliKod(const Session& session, const std::string& kod) {
  return applyCodeMask(session.values.assetCodeMask, kod, 1, session.company.accountGroupSeparator);
}

std::string maskeliHesapKodu(const Session& session, const std::string& kod) {
  return applyCodeMask(session.accounting.accountMask, kod, 1, session.company.accountGroupSeparator);
}

std::string tarihMetni(const Session& session, Date d, bool kisaYil) {
  if (d.isNull()) return {};
  return formatDate(kisaYil ? "dd/mm/yy" : "dd/mm/yyyy", d, formatSettings(session.values));
}

std::string kartBasligi(const Session& session, const db::KartRow& kart, bool yeniKart) {
  if (yeniKart) return "Yeni Demirbaş Girişi";
  return maskeliKod(session, kart.SabitKiymet) + ": " + kart.Adi;
}

std::string transferBandi(const Session& session, const db::KartRow& kart) {
  // The incoming transfer comes first, and the outgoing one follows on its own line. Blank codes
  // are left out.
  std::string lines;
  if (!trim(kart.GelenTransferKodu).empty())
    lines += maskeliKod(session, kart.GelenTransferKodu) + " Kaydından Transfer Olundu-" +
             tarihMetni(session, kart.GelenTransferTarihi, true);
  if (!trim(kart.Transfer_Kod).empty()) {
    if (!lines.empty()) lines += "\n";
    lines += maskeliKod(session, kart.Transfer_Kod) + " Kaydına Transfer Edildi-" +
             tarihMetni(session, kart.Transfer_Tarih, true);
  }
  return lines;
}

std::string cikisBandi(const Session& session, const db::KartRow& kart) {
  if (!tarihVar(kart.Sat_Tarih)) return {};
  // Every CikisTipi other than 1 and 2 reads as a sale.
  const char* what = kart.CikisTipi == 1   ? " Tarihinde Hibe Edildi."
                     : kart.CikisTipi == 2 ? " Tarihinde Zayi oldu."
                                           : " Tarihinde Satıldı.";
  return tarihMetni(session, kart.Sat_Tarih, true) + what;
}

std::optional<double> sayiOku(const std::string& text, char thousand, char decimal) {
  std::string s;
  for (char c : trim(text)) {
    // A thousand separator is dropped unless it is also the decimal one. With '.' and ',',
    // "1.234,5" becomes "1234.5", which reads as 1234.5.
    if (c == thousand && c != decimal) continue;
    s += c == decimal ? '.' : c;
  }
  if (s.empty()) return 0.0;
  double v = 0;
  // from_chars takes no leading '+', so it is skipped. The whole text must parse, so "12a" gives
  // nullopt.
  const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
  auto [end, ec] = std::from_chars(begin, s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace orv::assets
