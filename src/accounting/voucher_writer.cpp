// One voucher into FisTop and FisAlt, with the balances of its accounts.
#include "accounting/voucher_writer.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "common/format.h"
#include "common/money.h"
#include "common/text_helpers.h"
#include "common/turkish.h"
#include "data/catalogue.h"

namespace orv::accounting {
namespace {

// "COLUMN = COALESCE(COLUMN, 0) + ?N": the column name is one of our own, the amount is bound.
std::string addToColumn(const std::string& column, int param) {
  // addToColumn("AyGir3", 1) gives "AyGir3 = COALESCE(AyGir3, 0) + ?1", so a NULL column counts as
  // 0 before the amount is added.
  return column + " = COALESCE(" + column + ", 0) + ?" + std::to_string(param);
}

// Appended to every error that stops the write; the leading carriage return puts it on a line of
// its own in the message.
constexpr const char* kCancelled = "\rKayıt Etme İşlemi İptal Edildi";

Status checkAccounts(db::Database& year, const std::vector<std::string>& accounts) {
  auto st = year.prepare("SELECT AltKontrol FROM HESAP WHERE Hesap_No = ?1");
  for (const auto& account : accounts) {
    // One prepared statement serves every account, reset and rebound each time. The first account
    // that is missing, or whose trimmed AltKontrol is "1", ends the check with its message.
    st.reset();
    st.bind(1, account);
    if (!st.step()) return Status::error(hesapYokMesaji(account));
    if (trim(st.getText(0)) == "1") return Status::error(ustHesapMesaji(account));
  }
  return Status::ok();
}

// Every amount of a line on the sub-unit: the local ones on the company's, the foreign ones
// on the cent.
void roundLine(FisSatiri& l, bool kurus1) {
  l.borc = roundMoney(l.borc, kurus1);
  l.alacak = roundMoney(l.alacak, kurus1);
  l.dBorc = roundMoney(l.dBorc, true);
  l.dAlacak = roundMoney(l.dAlacak, true);
}

Status checkBalance(long long borc, long long alacak, bool kurus1) {
  // The sums arrive as whole sub-units, so this comparison is exact. They are turned back into
  // amounts only for the message, using a default FormatSettings.
  if (borc == alacak) return Status::ok();
  const FormatSettings fs;
  return Status::error("Fişin borç toplamı (" + formatFloat("#,##0.00", fromSubUnits(borc, kurus1), fs) +
                       ") alacak toplamını (" + formatFloat("#,##0.00", fromSubUnits(alacak, kurus1), fs) +
                       ") tutmuyor." + kCancelled);
}

// The summary of prepared lines: their accounts in the order they first come, the sums of
// the two sides in whole sub-units.
FisSatirOzeti summaryOf(const std::vector<FisSatiri>& lines, bool kurus1) {
  FisSatirOzeti o;
  std::set<std::string> seen;
  for (const auto& l : lines) {
    // Each account enters hesaplar once, at its first line. Each line's amount is added in
    // sub-units to the side that alacakSatiri picks.
    if (seen.insert(l.hesapNo).second) o.hesaplar.push_back(l.hesapNo);
    (l.alacakSatiri() ? o.alacak : o.borc) += toSubUnits(l.tutar(), kurus1);
  }
  o.satirSayisi = static_cast<int>(lines.size());
  return o;
}

void sortLines(std::vector<FisSatiri>& lines, bool kurus1) {
  // The key is stored in indexBilgi before sorting, and stable_sort keeps lines with equal keys in
  // their given order.
  for (auto& l : lines) l.indexBilgi = siraAnahtari(l, kurus1);
  std::stable_sort(lines.begin(), lines.end(),
                   [](const FisSatiri& a, const FisSatiri& b) { return a.indexBilgi < b.indexBilgi; });
}

Result<std::string> freeNumber(db::Database& year, FisNoAyarlari& ayarlar, std::string number, Date date) {
  // Loops while the number is taken. After kMaxNumberTries replacements from sonrakiDeneme that
  // are all still in use, it gives up with an error. A failing sonrakiDeneme is returned as it is.
  for (int tries = 0; FisNoKullanimda(year, ayarlar, number, date); ++tries) {
    if (tries == kMaxNumberTries)
      return Result<std::string>::error("Kullanılmayan bir fiş numarası bulunamadı (son denenen: " +
                                        number + ")." + kCancelled);
    auto next = sonrakiDeneme(year, ayarlar, number, date);
    if (!next) return next;
    number = next.value();
  }
  return number;
}

bool keyInUse(db::Database& year, long long key) {
  // Both ?1 placeholders take the same key, so a key counts as used if it heads a voucher or any
  // line points to it.
  auto st = year.prepare(
      "SELECT 1 FROM FisTop WHERE Ulas = ?1 UNION ALL SELECT 1 FROM FisAlt WHERE UlasFisTop = ?1");
  st.bind(1, key);
  return st.step();
}

// The header key from the counter FISTOP, skipping keys of existing headers and of lines
// left without a header, so that no line of another voucher is ever taken over.
Result<long long> headerKey(db::Database& year, Prompter& prompter) {
  for (int tries = 0; tries < kMaxNumberTries; ++tries) {
    const auto key = SayacArtir(year, kVoucherCounter);
    if (!key) {
      // A missing counter is created only when the user answers Yes; it is then used in the next
      // round, which counts as one of the tries.
      if (prompter.confirm(MessageKind::Error, sayacYokSorusu(kVoucherCounter)) != Answer::Yes)
        return Result<long long>::error(std::string(kVoucherCounter) +
                                        " sayacı bulunamadığı için fiş yazılmadı.");
      createCounter(year, kVoucherCounter);
      continue;
    }
    // A key already in FisTop or FisAlt is skipped, and the counter is advanced again.
    if (!keyInUse(year, *key)) return *key;
  }
  return Result<long long>::error("FisTop için kullanılmayan bir kayıt numarası bulunamadı." +
                                  std::string(kCancelled));
}

std::string timeText(const TimeOfDay& t) {
  char text[16];
  // Each part is two digits with a leading zero: 9:05:07 gives "09:05:07".
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return text;
}

Status checkHeaderWidths(const FisBasligi& h) {
  const db::TableDef* fisTop = db::findTable("FisTop", db::FolderKind::AccountingYear);
  // Only Aciklama1 and Aciklama2 are checked against the FisTop definition, and the first value
  // that is too wide stops the check with its status.
  for (auto [field, value] : {std::pair{"Aciklama1", &h.aciklama1}, {"Aciklama2", &h.aciklama2}})
    if (Status s = db::checkWidth(*fisTop, field, *value); !s) return s;
  return Status::ok();
}

void insertHeader(db::Database& year, const YazilanFis& fis, const FisBasligi& h) {
  auto st = year.prepare(
      "INSERT INTO FisTop (Ulas, YevmiyeNo, Fis_Cinsi, FisNo, Tarih, BelgeNo, Toplam_Borc, "
      "Toplam_Alacak, Aciklama1, Aciklama2, UserProje, \"User\", UserDate, UserTime, Yazildi, "
      "Onay, \"Lock\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, 4, ?11, ?12, ?13, 0, 0, 0)");
  // The other values are fixed: UserProje 4; Yazildi, Onay and Lock 0; BelgeNo "SabitKıymet". The
  // user name is cut to 20 characters, and UserDate and UserTime are read from the clock at insert
  // time.
  const DateTime now = DateTime::now();
  st.bind(1, fis.ulas).bind(2, fis.yevmiyeNo).bind(3, kVoucherType).bind(4, fis.fisNo);
  st.bind(5, h.tarih).bind(6, "SabitKıymet").bind(7, fis.borc).bind(8, fis.alacak);
  st.bind(9, h.aciklama1).bind(10, h.aciklama2).bind(11, leftChars(h.kullanici, 20));
  st.bind(12, now.date).bind(13, timeText(now.time));
  st.run();
}

const std::vector<std::string>& lineColumns() {
  // This order gives the parameter numbers that appendLine binds, from 1 for UlasFisTop to 16 for
  // DovizTutari.
  static const std::vector<std::string> columns = {"UlasFisTop", "Tarih", "FisNo", "Hesap_No", "Aciklama",
                                                   "SiraNo", "Link", "Doviz", "DovizKuru", "Miktar",
                                                   "MasrafKodu", "OzelKod", "DetayHesap", "B_A",
                                                   "FisTutari", "DovizTutari"};
  return columns;
}

void appendLine(db::RowAppender& out, const YazilanFis& fis, Date date, const FisSatiri& l) {
  auto& st = out.row();
  st.bind(1, fis.ulas).bind(2, date).bind(3, fis.fisNo).bind(4, l.hesapNo);
  // Aciklama is cut to 50 characters and MasrafKodu to 5, and every line carries the header's key,
  // number and date.
  st.bind(5, leftChars(l.aciklama, 50)).bind(6, l.siraNo).bind(7, l.link).bind(8, l.doviz);
  st.bind(9, l.dovizKuru).bind(10, l.miktar).bind(11, leftChars(l.masrafMerkezi, 5));
  // B_A is "1" for a credit line. FisTutari takes the line's amount and DovizTutari the foreign
  // amount of the same side.
  st.bind(12, l.ozelkod).bind(13, l.detayHesap).bind(14, l.alacakSatiri() ? "1" : "0");
  st.bind(15, l.tutar()).bind(16, l.alacakSatiri() ? l.dAlacak : l.dBorc);
  out.append();
}

// The account and its ancestors through Root_Hesap, as far as they exist; a cycle stops.
std::vector<std::string> accountChain(db::Statement& parent, const std::string& account) {
  std::vector<std::string> chain;
  std::set<std::string> seen;
  // If 120.01.001 has parent 120.01, whose parent is 120 with an empty parent, the chain holds all
  // three. An account missing from HESAP is not added and ends the chain.
  for (std::string current = trim(account); !current.empty() && seen.insert(current).second;) {
    parent.reset();
    parent.bind(1, current);
    if (!parent.step()) break;
    chain.push_back(current);
    current = trim(parent.getText(0));
  }
  return chain;
}

}  // namespace

void tersTarafaAl(FisSatiri& l) {
  // A negative amount moves to the other side as a positive one, credit first. Borc 0 with alacak
  // -30 becomes borc 30 and alacak 0; borc -10 with alacak 0 becomes borc 0 and alacak 10. Local
  // and foreign amounts move separately.
  if (l.alacak < 0) {
    l.borc -= l.alacak;
    l.alacak = 0;
  }
  if (l.dAlacak < 0) {
    l.dBorc -= l.dAlacak;
    l.dAlacak = 0;
  }
  if (l.borc < 0) {
    l.alacak -= l.borc;
    l.borc = 0;
  }
  if (l.dBorc < 0) {
    l.dAlacak -= l.dBorc;
    l.dBorc = 0;
  }
}

std::string hesapYokMesaji(const std::string& account) {
  return account + " Nolu Hesap Kayıtlarda Bulunmuyor!" + kCancelled;
}

std::string ustHesapMesaji(const std::string& account) {
  return account + " Nolu Hesap Üst Hesap Olup, Fiş Madde Kayıtlarında Bulunamaz!" + kCancelled;
}

std::string sayacYokSorusu(const std::string& counter) {
  return "UpdateIndexNumbers Fonksiyonu: INDEX ALANI BULUNAMADI, " + counter + " \r\rBu alan yaratılsın mı ?";
}

void satiriHazirla(FisSatiri& l, bool kurus1) {
  // Amounts are moved to their sides before rounding, so rounding works on the amounts that will
  // be written.
  tersTarafaAl(l);
  roundLine(l, kurus1);
}

std::string siraTutarMetni(double amount, bool kurus1) {
  // The text is rebuilt from the sub-units when they reproduce the amount exactly and stay below
  // 10^18; otherwise the picture formats it.
  const long long units = toSubUnits(amount, kurus1);
  // Worked out from the sub-units where that is exact (the picture shows 15 significant
  // digits), else by the picture itself.
  if (units < 0 || units >= 1'000'000'000'000'000LL || fromSubUnits(units, kurus1) != amount)
    return formatFloat(kurus1 ? "###############.##" : "##################", amount, FormatSettings());
  // With kuruş, 1234.5 is 123450 units, so whole is 1234 and cents is 50, giving "1234.5". A zero
  // whole part and zero cents are left out: 0.5 gives ".5" and 0 gives "". Without kuruş the text
  // is just the units.
  const long long whole = kurus1 ? units / 100 : units, cents = kurus1 ? units % 100 : 0;
  std::string text = whole > 0 ? std::to_string(whole) : std::string();
  if (cents > 0) {
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
  }
  return text;
}

std::string siraAnahtari(const FisSatiri& l, bool kurus1) {
  // Lines whose credit exceeds their debit get "1" and so sort after the debit lines. The account
  // is padded to 20 characters. The amount text is compared as text, so "100" sorts before "20".
  return std::string(l.alacak > l.borc ? "1" : "0") + pad(l.hesapNo, " ", 20, PadKind::Right) +
         siraTutarMetni(l.borc + l.alacak, kurus1);
}

Result<YazilanFis> MuhasebeFisiYaz(db::Database& year, FisNoAyarlari& ayarlar, const std::string& firstTry,
                                   std::vector<FisSatiri> lines, const FisBasligi& header,
                                   Prompter& prompter) {
  using R = Result<YazilanFis>;
  // Lines without an account code are dropped first; if none are left, nothing is written.
  std::erase_if(lines, [](const FisSatiri& l) { return trim(l.hesapNo).empty(); });
  if (lines.empty()) return R::error("Fişte hesap kodu olan satır yok." + std::string(kCancelled));
  for (auto& l : lines) satiriHazirla(l, header.kurus1);
  // The summary is taken after the lines are prepared, so its sums use amounts already on their
  // final side and rounded.
  const FisSatirOzeti summary = summaryOf(lines, header.kurus1);  // accounts in the order given
  sortLines(lines, header.kurus1);
  FisYazici writer(year, ayarlar, header, prompter);
  auto started = writer.start(firstTry, summary);
  if (!started) return started;
  writer.lines(lines);
  return writer.finish();
}

FisYazici::FisYazici(db::Database& year, FisNoAyarlari& ayarlar, const FisBasligi& header, Prompter& prompter)
    : year_(year), ayarlar_(ayarlar), header_(header), prompter_(prompter) {}

FisYazici::~FisYazici() = default;

Result<YazilanFis> FisYazici::start(const std::string& firstTry, const FisSatirOzeti& ozet) {
  // All checks run before a number or key is taken. The header row is inserted only after every
  // check passes and a free number and key are found.
  if (Status s = checkAccounts(year_, ozet.hesaplar); !s) return s;
  if (Status s = checkBalance(ozet.borc, ozet.alacak, header_.kurus1); !s) return s;
  if (Status s = checkHeaderWidths(header_); !s) return s;
  auto number = freeNumber(year_, ayarlar_, firstTry, header_.tarih);
  if (!number) return number.status();
  fis_.fisNo = number.value();
  fis_.yevmiyeNo = YevmiyeNoBul(year_);
  auto key = headerKey(year_, prompter_);
  if (!key) return key.status();
  fis_.ulas = key.value();
  fis_.borc = fromSubUnits(ozet.borc, header_.kurus1);
  fis_.alacak = fromSubUnits(ozet.alacak, header_.kurus1);
  fis_.satirSayisi = ozet.satirSayisi;
  insertHeader(year_, fis_, header_);
  return fis_;
}

void FisYazici::lines(const std::vector<FisSatiri>& batch) {
  // The appender is created with the first batch and reused, so lines can arrive in several
  // batches before finish.
  if (!appender_) appender_ = std::make_unique<db::RowAppender>(year_, "FisAlt", lineColumns());
  for (const auto& l : batch) {
    appendLine(*appender_, fis_, header_.tarih, l);
    Bakiye& b = balanceOf(l.hesapNo, l.alacakSatiri());
    b.miktar += l.miktar;
    // Balances add up whole sub-units so the sums stay exact; the quantity is added as it is.
    b.tutar += toSubUnits(l.tutar(), header_.kurus1);
    b.doviz += toSubUnits(l.alacakSatiri() ? l.dAlacak : l.dBorc, true);
    // Lines with a detail account are kept until finish hands them to DetayHesabaIsle.
    if (!trim(l.detayHesap).empty()) detailLines_.push_back(l);
  }
}

// Lines come sorted by side and account: the last account's balance is looked up once.
FisYazici::Bakiye& FisYazici::balanceOf(const std::string& account, bool credit) {
  // The map key uses the trimmed account while the cache compares it untrimmed, so spellings that
  // differ only in spaces refresh the cache but still land in the same balance.
  if (!last_ || lastCredit_ != credit || lastAccount_ != account) {
    last_ = &balances_[{trim(account), credit}];
    lastAccount_ = account;
    lastCredit_ = credit;
  }
  return *last_;
}

YazilanFis FisYazici::finish() {
  // The lines are completed before balances and detail accounts are updated.
  if (appender_) appender_->finish();
  bookBalances();
  for (const auto& l : detailLines_) DetayHesabaIsle(year_, header_.tarih.month(), l, header_.tarih);
  // Under scheme 0 the written number is stored as the new start, both in the year and in
  // ayarlar_.
  if (ayarlar_.sema() == 0) {
    storeFisNoBaslangic(year_, fis_.fisNo);
    ayarlar_.baslangic = fis_.fisNo;
  }
  return fis_;
}

// Each account and side summed over its lines, then over the accounts below each ancestor:
// one update per account and side, with sums in whole sub-units.
void FisYazici::bookBalances() {
  auto parent = year_.prepare("SELECT Root_Hesap FROM HESAP WHERE Hesap_No = ?1");
  std::map<std::pair<std::string, bool>, Bakiye> booked;
  // An account missing from HESAP gives an empty chain, so neither it nor any ancestor receives
  // that sum.
  for (const auto& [key, b] : balances_) {
    for (const std::string& account : accountChain(parent, key.first)) {
      Bakiye& to = booked[{account, key.second}];
      to.miktar += b.miktar;
      to.tutar += b.tutar;
      to.doviz += b.doviz;
    }
  }
  // The month of the voucher date picks the column suffix: a credit in month 3 updates AyCik3,
  // AyA3, AyDov_A3 and the credit totals.
  const std::string m = std::to_string(header_.tarih.month());
  for (const bool credit : {false, true}) {
    // Parameters 2 and 3 each serve two columns, so the month column and the running total get the
    // same amount.
    const std::string sql =
        "UPDATE HESAP SET " + addToColumn((credit ? "AyCik" : "AyGir") + m, 1) + ", " +
        addToColumn((credit ? "AyA" : "AyB") + m, 2) + ", " + addToColumn((credit ? "AyDov_A" : "AyDov_B") + m, 3) +
        ", " + addToColumn(credit ? "ToplamAlacak" : "ToplamBorc", 2) + ", " +
        addToColumn(credit ? "ToplamDovizAlacak" : "ToplamDovizBorc", 3) + " WHERE Hesap_No = ?4";
    auto update = year_.prepare(sql);
    for (const auto& [key, b] : booked) {
      if (key.second != credit) continue;
      // The sub-unit sums become amounts again, on the company's setting for local amounts and on
      // the cent for foreign ones.
      update.bind(1, b.miktar).bind(2, fromSubUnits(b.tutar, header_.kurus1)).bind(3, fromSubUnits(b.doviz, true));
      update.bind(4, key.first).send();
    }
  }
}

void DetayHesabaIsle(db::Database& year, int month, const FisSatiri& l, Date date) {
  const std::string code = trim(l.detayHesap);
  if (code.empty()) return;
  // The first character is the kind and the rest is the code: "A0012" gives Cinsi "A" and Kodu
  // "0012".
  const std::string cinsi = leftChars(code, 1);
  const std::string kodu = code.substr(cinsi.size());
  const std::string m = std::to_string(month);
  const bool credit = l.alacakSatiri();
  const std::string q = credit ? "AYCIK" : "AYGIR", a = credit ? "AYA" : "AYB";
  const std::string qt = credit ? "ToplamCikis" : "ToplamGiris", at = credit ? "ToplamAlacak" : "ToplamBorc";
  auto st = year.prepare("UPDATE DetayHesap SET " + addToColumn(q + m, 1) + ", " + addToColumn(qt, 1) + ", " +
                         addToColumn(a + m, 2) + ", " + addToColumn(at, 2) + " WHERE Cinsi = ?3 AND Kodu = ?4");
  // Uses the line's amount as it is, not the sub-unit sums used for the account balances.
  st.bind(1, l.miktar).bind(2, l.tutar()).bind(3, cinsi).bind(4, kodu).run();
  // Only kind "A" records the last in or out date and unit price: 1500 for 3 units stores 500, and
  // without a positive quantity the amount itself is stored.
  if (cinsi == "A") {
    const std::string d = credit ? "Son_Cikis_Tarihi" : "Son_Giris_Tarihi";
    const std::string t = credit ? "Son_Cikis_Tutar" : "Son_Giris_Tutar";
    // The date condition stops an older voucher from overwriting a later date that is already
    // stored.
    auto last = year.prepare("UPDATE DetayHesap SET " + d + " = ?1, " + t + " = ?2 WHERE Cinsi = ?3 "
                             "AND Kodu = ?4 AND (" + d + " IS NULL OR " + d + " <= ?1)");
    last.bind(1, date).bind(2, l.miktar > 0 ? l.tutar() / l.miktar : l.tutar()).bind(3, cinsi).bind(4, kodu).run();
  }
  // The same guard applies to the last transaction date, for every kind.
  auto touched = year.prepare("UPDATE DetayHesap SET Son_Islem_Tarihi = ?1 WHERE Cinsi = ?2 AND Kodu = ?3 "
                              "AND (Son_Islem_Tarihi IS NULL OR Son_Islem_Tarihi <= ?1)");
  touched.bind(1, date).bind(2, cinsi).bind(3, kodu).run();
}

}  // namespace orv::accounting
