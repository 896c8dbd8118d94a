// Voucher generation: lines of the two kinds, merging, rates, and the run that writes the
// vouchers and marks the ledger rows in one transaction.
#include "accounting/generation.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>

#include "accounting/folders.h"
#include "accounting/line_order.h"
#include "common/format.h"
#include "common/money.h"
#include "common/row_stamp.h"
#include "common/text_helpers.h"
#include "common/turkish.h"
#include "data/catalogue.h"
#include "data/rows.h"
#include "data/system_values.h"
#include "depreciation/engine.h"

namespace orv::accounting {
namespace {

bool blank(const std::string& s) { return trim(s).empty(); }

std::string dateText(Date d, const SistemDegerleri& v) { return formatDate("dd/mm/yyyy", d, formatSettings(v)); }

// Amounts in a foreign currency are kept to the cent.
void setForeignAmounts(FisSatiri& l) {
  l.dBorc = l.dovizKuru > 0 ? roundMoney(l.borc / l.dovizKuru, true) : 0;
  l.dAlacak = l.dovizKuru > 0 ? roundMoney(l.alacak / l.dovizKuru, true) : 0;
}

// One line of a row before it is built: the card's account code (index into MuhKod1..4),
// the side it is meant for and the amount in sub-units (a negative one goes to the other side).
struct Parca {
  int kod = 0;
  bool alacak = false;
  long long tutar = 0;
};

// What a chosen row gives to a voucher kind: its lines, or why it gives none.
struct SatirPlani {
  enum class Durum { Var, HesapKoduEksik, TutarYok } durum = Durum::Var;
  int sayi = 0;
  std::array<Parca, 3> parcalar;
  const char* ek = "";  // the text after the asset's name
};

SatirPlani planOf(int kind, const Aday& a, const DonemTutari& t) {
  SatirPlani p;
  const auto& k = a.muhKod;
  if (kind == 1) {
    if (blank(k[1]) || blank(k[2])) {
      p.durum = SatirPlani::Durum::HesapKoduEksik;
      return p;
    }
    const long long amount = t.amortismanFisiTutari();
    p.sayi = 2;
    p.parcalar = {Parca{2, false, amount}, Parca{1, true, amount}, Parca{}};
    p.ek = " Amortisman Gideri";
    return p;
  }
  if (!t.degerlemeVar()) {
    p.durum = SatirPlani::Durum::TutarYok;
    return p;
  }
  if (blank(k[0]) || blank(k[1]) || blank(k[3])) {
    p.durum = SatirPlani::Durum::HesapKoduEksik;
    return p;
  }
  const long long d = t.donemDAmortisman(), n = t.donemNetDegerArtisi(), normal = t.amortismanTutari;
  p.sayi = 3;
  p.parcalar = {Parca{0, false, n + d - normal}, Parca{1, true, d - normal}, Parca{3, true, n}};
  p.ek = " Yeniden Değerleme";
  return p;
}

// The line of a part as it is written: numbered `sira` in building order, its text cut to the
// field, a negative amount on the other side, its currency and rate, rounded.
FisSatiri lineOf(const Aday& a, const SatirPlani& plan, const Parca& part, int sira, DovizBulucu& doviz,
                 bool kurus1) {
  FisSatiri l;
  l.ulas = l.siraNo = sira;
  l.indexBilgi = pad(std::to_string(sira), "0", 5, PadKind::Left);
  l.hesapNo = trim(a.muhKod[static_cast<size_t>(part.kod)]);
  l.aciklama = leftChars(a.adi + plan.ek, 50);
  (part.alacak ? l.alacak : l.borc) = fromSubUnits(part.tutar, kurus1);
  tersTarafaAl(l);
  doviz.apply(l);
  return l;
}

// The same year's previous row of a year-to-date row, in sub-units.
struct OncekiSatir {
  long long dAmortisman = 0, netDegerArtisi = 0;
};

constexpr size_t kBatch = 960;  // rows read, rows marked and lines written at a time (parameters within 999)

// A row's figures as stored, in sub-units.
DonemTutari kendiTutarlari(const Aday& a, bool kurus1) {
  return DonemTutari{toSubUnits(a.dAmortisman, kurus1), toSubUnits(a.netDegerArtisi, kurus1),
                     toSubUnits(a.amortismanTutari, kurus1)};
}

std::string tableOf(const std::string& schema, const char* name) {
  return (schema.empty() ? std::string() : db::quoteIdent(schema) + ".") + name;
}

// A statement over a batch of keys, `head` + "?first, ..., ?last" + `tail`: the one of a full
// batch is prepared once, one of another size when it comes.
class KeyBatchStatement {
 public:
  KeyBatchStatement(db::Database& db, std::string head, std::string tail, int first)
      : db_(db), head_(std::move(head)), tail_(std::move(tail)), first_(first) {}

  // Prepared for `keys` keys and bound with them; the other parameters are the caller's.
  db::Statement& of(const std::vector<long long>& keys) {
    std::optional<db::Statement>& st = keys.size() == kBatch ? full_ : other_;
    if (!st || (keys.size() != kBatch && otherSize_ != keys.size())) {
      st.reset();
      std::string in;
      for (size_t i = 0; i < keys.size(); ++i) in += (i ? ", ?" : "?") + std::to_string(first_ + static_cast<int>(i));
      st.emplace(db_.prepare(head_ + in + tail_));
      if (keys.size() != kBatch) otherSize_ = keys.size();
    }
    st->reset();
    for (size_t i = 0; i < keys.size(); ++i) st->bind(first_ + static_cast<int>(i), keys[i]);
    return *st;
  }

 private:
  db::Database& db_;
  std::string head_, tail_;
  int first_;
  std::optional<db::Statement> full_, other_;
  size_t otherSize_ = 0;
};

// The engine works a quarterly or monthly revalued row out for the year to date when the
// card's last December row before it holds a revalued accumulation of at least one unit
// (its whole part above 0). Walking a card's ledger in date order, the rows that do so, each
// with the figures of the same year's previous row (none for the year's first row).
class YilBasindanIzi {
 public:
  explicit YilBasindanIzi(bool kurus1) : kurus1_(kurus1) {}

  void card(long long ulasKart) {
    if (ulasKart == card_) return;
    card_ = ulasKart;
    yilSonuBirikmis_ = 0;
    oncekiYil_ = 0;
    onceki_ = {};
  }

  void row(long long ulas, Date tarih, double dAmortisman, double netDegerArtisi, double dBirikmis,
           std::vector<std::pair<long long, OncekiSatir>>& out) {
    if (yilSonuBirikmis_ >= 1.0 - 1e-9) out.emplace_back(ulas, tarih.year() == oncekiYil_ ? onceki_ : OncekiSatir{});
    if (tarih.month() == 12) yilSonuBirikmis_ = dBirikmis;
    oncekiYil_ = tarih.year();
    onceki_ = {toSubUnits(dAmortisman, kurus1_), toSubUnits(netDegerArtisi, kurus1_)};
  }

 private:
  bool kurus1_;
  long long card_ = -1;
  double yilSonuBirikmis_ = 0;
  int oncekiYil_ = 0;
  OncekiSatir onceki_;
};

// Reads the figures of chosen rows in batches: one query a batch reads the ledgers of the
// batch's revalued quarterly and monthly cards, in date order. Each row's card is looked up
// by its key (a subquery per row): a join would let a server scan every card for each batch.
class DonemOkuyucu {
 public:
  DonemOkuyucu(db::Database& db, const std::string& schema, bool kurus1)
      : kurus1_(kurus1),
        ledgers_(db,
                 "SELECT B.UlasKart, B.Ulas, B.Tarih, B.DAmortisman, B.NetDegerArtisi, B.DBirikmisAmortisman FROM " +
                     tableOf(schema, "KartAmortisman") + " B WHERE B.UlasKart IN (SELECT C.UlasKart FROM " +
                     tableOf(schema, "KartAmortisman") + " C WHERE (SELECT A.Degerlendirilir = 1 AND " +
                     "A.Amortisman_Donemi IN (?1, ?2) FROM " + tableOf(schema, "Kart") +
                     " A WHERE A.Ulas = C.UlasKart) AND C.Ulas IN (",
                 ")) ORDER BY B.UlasKart, B.Tarih, B.Ulas", 3) {}

  // The figures of at most kBatch rows, in their order.
  void oku(const std::vector<const Aday*>& batch, std::vector<DonemTutari>& out) {
    readLedgers(batch);
    out.clear();
    for (const Aday* a : batch) {
      DonemTutari t = kendiTutarlari(*a, kurus1_);
      const auto it = std::lower_bound(yilBasindan_.begin(), yilBasindan_.end(), std::pair{a->ulas, OncekiSatir{}},
                                       [](const auto& x, const auto& y) { return x.first < y.first; });
      if (it != yilBasindan_.end() && it->first == a->ulas) {
        t.yilBasindan = true;
        t.oncekiDAmortisman = it->second.dAmortisman;
        t.oncekiNetDegerArtisi = it->second.netDegerArtisi;
      }
      out.push_back(t);
    }
  }

 private:
  void readLedgers(const std::vector<const Aday*>& batch) {
    yilBasindan_.clear();
    if (batch.empty()) return;
    keys_.clear();
    for (const Aday* a : batch) keys_.push_back(a->ulas);
    db::Statement& st = ledgers_.of(keys_);
    st.bind(1, static_cast<int>(depreciation::UcAylik)).bind(2, static_cast<int>(depreciation::Aylik));
    YilBasindanIzi walk(kurus1_);
    while (st.step()) {
      walk.card(st.getInt(0));
      walk.row(st.getInt(1), st.getDate(2), st.getDouble(3), st.getDouble(4), st.getDouble(5), yilBasindan_);
    }
    st.reset();
    std::sort(yilBasindan_.begin(), yilBasindan_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  }

  bool kurus1_;
  KeyBatchStatement ledgers_;
  std::vector<long long> keys_;
  std::vector<std::pair<long long, OncekiSatir>> yilBasindan_;  // of the batch's cards, by ledger row
};

}  // namespace

std::string onayTarihiMesaji(Date approval, char dateSeparator) {
  FormatSettings fs;
  fs.date = dateSeparator;
  return formatDate("dd/mm/yyyy", approval, fs) + " Tarihi ve Öncesi İçin İşlem Yapamazsınız!";
}

std::string aktifYilSonrasiMesaji(int year) {
  return std::to_string(year) + " Yılı Sonrası İçin İşlem Yapamazsınız!";
}

std::string fisTarihiYiliMesaji(int year) {
  return "Fiş Tarihi " + std::to_string(year) + " Yılı İçinde Tanımlanmalı!";
}

std::string muhasebelestirmeSorusu(const std::string& dateText) {
  return "Seçiminiz Sonucu, Seçtiğiniz Amortisman ve Değerleme İşlemleri İçin " + dateText +
         " Tarihli \rMuhasebeleştirme İşlemi Yapılacaktır.\rMuhasebeleştirme İşlemini Onaylıyor musunuz?";
}

double DovizKuruBul(db::Database& params, const std::string& currency, Date date) {
  if (blank(currency)) return 0;
  for (const char* sql : {"SELECT Satis FROM DOVIZALT WHERE DovizKodu = ?1 AND Tarih >= ?2 ORDER BY Tarih LIMIT 1",
                          "SELECT Satis FROM DOVIZALT WHERE DovizKodu = ?1 AND Tarih < ?2 ORDER BY Tarih DESC LIMIT 1"}) {
    auto st = params.prepare(sql);
    st.bind(1, currency).bind(2, date);
    if (st.step()) return st.getDouble(0);
  }
  return 0;
}

DovizBulucu::DovizBulucu(db::Database& year, db::Database* parameters, std::string companyCurrency, Date date)
    : year_(year), parameters_(parameters), companyCurrency_(std::move(companyCurrency)), date_(date) {}

void DovizBulucu::apply(FisSatiri& l) {
  const Kur& k = of(l.hesapNo);
  l.doviz = k.doviz;
  l.dovizKuru = k.kur;
  setForeignAmounts(l);
}

const DovizBulucu::Kur& DovizBulucu::of(const std::string& account) {
  if (auto known = accounts_.find(account); known != accounts_.end()) return known->second;
  if (!accountCurrency_) accountCurrency_.emplace(year_.prepare("SELECT Doviz FROM HESAP WHERE Hesap_No = ?1"));
  db::Statement& st = *accountCurrency_;
  st.reset();
  st.bind(1, account);
  Kur k;
  k.doviz = st.step() ? trim(st.getText(0)) : std::string();
  st.reset();
  if (k.doviz.empty()) k.doviz = companyCurrency_;
  k.kur = rateOf(k.doviz);
  return accounts_.emplace(account, std::move(k)).first->second;
}

double DovizBulucu::rateOf(const std::string& currency) {
  if (!rates_) rates_ = parameters_ && parameters_->hasTable("DOVIZALT");
  if (!*rates_) return 0;
  if (auto known = currencies_.find(currency); known != currencies_.end()) return known->second;
  return currencies_.emplace(currency, DovizKuruBul(*parameters_, currency, date_)).first->second;
}

long long DonemTutari::amortismanFisiTutari() const {
  return dAmortisman > 0 ? donemDAmortisman() : amortismanTutari;
}

bool DonemTutari::degerlemeVar() const {
  return dAmortisman > 0 && (netDegerArtisi > 0 || oncekiNetDegerArtisi > 0);
}

Result<std::vector<DonemTutari>> DonemTutarlari(db::Database& db, const std::string& schema,
                                               const std::vector<Aday>& rows, bool kurus1) {
  try {
    DonemOkuyucu reader(db, schema, kurus1);
    std::vector<DonemTutari> out, figures;
    out.reserve(rows.size());
    std::vector<const Aday*> batch;
    for (size_t from = 0; from < rows.size(); from += kBatch) {
      batch.clear();
      for (size_t i = from; i < std::min(rows.size(), from + kBatch); ++i) batch.push_back(&rows[i]);
      reader.oku(batch, figures);
      out.insert(out.end(), figures.begin(), figures.end());
    }
    return out;
  } catch (const db::DbError& e) {
    return Result<std::vector<DonemTutari>>::error(std::string("Amortisman satırları okunamadı: ") + e.what());
  }
}

HazirlananFis FisSatirlariHazirla(int kind, const std::vector<Aday>& rows, const std::vector<DonemTutari>& tutarlar,
                                  DovizBulucu& doviz, bool kurus1) {
  HazirlananFis out;
  int sira = 0;
  for (size_t i = 0; i < rows.size() && i < tutarlar.size(); ++i) {
    const SatirPlani plan = planOf(kind, rows[i], tutarlar[i]);
    if (plan.durum == SatirPlani::Durum::HesapKoduEksik) ++out.hesapKoduEksik;
    if (plan.durum == SatirPlani::Durum::TutarYok) ++out.tutarYok;
    if (plan.durum != SatirPlani::Durum::Var) continue;
    for (int j = 0; j < plan.sayi; ++j)
      out.satirlar.push_back(lineOf(rows[i], plan, plan.parcalar[static_cast<size_t>(j)], ++sira, doviz, kurus1));
    out.katilanlar.push_back(rows[i].ulas);
  }
  return out;
}

void HesapBirlestirici::add(FisSatiri line) {
  const long long units = toSubUnits(line.borc + line.alacak, kurus1_);
  auto& side = line.borc > line.alacak ? debit_ : credit_;
  const auto [at, first] = side.try_emplace(line.hesapNo, lines_.size());
  if (first) {
    lines_.push_back(std::move(line));
    sums_.push_back(units);
  } else {
    sums_[at->second] += units;
  }
}

std::vector<FisSatiri> HesapBirlestirici::result() {
  for (size_t i = 0; i < lines_.size(); ++i) {
    FisSatiri& merged = lines_[i];
    const bool debit = merged.borc > merged.alacak;
    merged.aciklama = "Amortisman Gideri";
    merged.borc = debit ? fromSubUnits(sums_[i], kurus1_) : 0;
    merged.alacak = debit ? 0 : fromSubUnits(sums_[i], kurus1_);
    setForeignAmounts(merged);
  }
  debit_.clear();
  credit_.clear();
  sums_.clear();
  return std::move(lines_);
}

void AyniHesaplariBirlestir(std::vector<FisSatiri>& lines, bool kurus1) {
  HesapBirlestirici merger(kurus1);
  for (auto& l : lines) merger.add(std::move(l));
  lines = merger.result();
}

namespace {

std::string eksikKodlar(int kind, int rows) {
  return std::to_string(rows) + " satırın kartında " +
         (kind == 1 ? "\"Birikmiş Amort. M.Kodu\" veya \"Amort. Gideri M.Kodu\""
                    : "\"Aktife Kayıtlı M.Kodu\", \"Birikmiş Amort. M.Kodu\" veya \"Y. Değerleme M.Kodu\"") +
         " boş";
}

}  // namespace

bool TurSonucu::eksik() const { return istendi && (!yazildi || hesapKoduEksik > 0); }

std::string eksikTurMesaji(int kind, const TurSonucu& t) {
  if (!t.eksik() || t.reddedildi || kind < 1 || kind > 2) return {};
  const std::string name = kKindNames[kind - 1];
  if (t.yazildi) return name + ": " + eksikKodlar(kind, t.hesapKoduEksik) + "; bu satırlar fişe girmedi.";
  std::string reasons;
  auto add = [&reasons](const std::string& r) { reasons += (reasons.empty() ? "" : "; ") + r; };
  if (t.hesapKoduEksik > 0) add(eksikKodlar(kind, t.hesapKoduEksik));
  if (t.tutarYok > 0) add(std::to_string(t.tutarYok) + " satırda değer artışı yok");
  if (t.satir > 0) add(std::to_string(t.satir) + " satırın tutarları toplamı sıfır");
  if (reasons.empty()) add("fişe girecek satır yok");
  return name + " yazılmadı: " + reasons + ".";
}

bool MuhasebelestirmeSonucu::eksikKaldi() const {
  for (const TurSonucu& t : turler)
    if (t.eksik()) return true;
  return false;
}

namespace {

Status refuse(Prompter& prompter, MessageKind kind, const std::string& text) {
  prompter.message(kind, text);
  return Status::error(text);
}

Status checkRequest(const Session& s, const FisIstegi& istek, size_t selected) {
  if (!s.hasRight(kRightVoucher)) return Status::error(kNoRight);
  if (istek.tarih.isNull()) return Status::error(kNoDate);
  if (selected == 0) return Status::error(kNoSelection);
  if (istek.tarih <= s.company.approvalDate)
    return Status::error(onayTarihiMesaji(s.company.approvalDate, s.values.dateSeparator));
  if (istek.tarih.year() > s.values.depreciationYear) return Status::error(aktifYilSonrasiMesaji(s.values.depreciationYear));
  if (istek.tarih.year() != istek.yil) return Status::error(fisTarihiYiliMesaji(istek.yil));
  return Status::ok();
}

MessageKind kindOf(const std::string& message) {
  return message == kNoDate || message == kNoSelection || message.rfind("Fiş Tarihi ", 0) == 0
             ? MessageKind::Warning
             : MessageKind::Error;
}

bool sameRow(const Aday& a, const Aday& b) {
  return a.ulas == b.ulas && a.bolum == b.bolum && a.sabitKiymet == b.sabitKiymet && a.adi == b.adi &&
         a.muhKod == b.muhKod && a.tarih == b.tarih && a.dAmortisman == b.dAmortisman &&
         a.netDegerArtisi == b.netDegerArtisi && a.amortismanTutari == b.amortismanTutari &&
         a.muhFisNo == b.muhFisNo && a.muhFisTarih == b.muhFisTarih;
}

// The chosen rows still as they were chosen, read again in batches. A row stored as it was
// chosen is taken from the selection; one whose figures changed meanwhile is kept as stored.
// Per row only where it is and which vouchers it went into (bit 0 kind 1, bit 1 kind 2) are
// kept; the previous row's figures of a year-to-date row apart, for those rows alone.
class Secim {
 public:
  // Rows another run marked meanwhile are left out. A failing read of the figures gives its
  // message; other database errors are thrown.
  Status read(db::Database& year, const std::vector<Aday>& chosen, bool kurus1) {
    kurus1_ = kurus1;
    std::optional<DonemOkuyucu> reader;
    std::vector<const Aday*> batch;
    std::vector<DonemTutari> figures;
    for (size_t from = 0; from < chosen.size(); from += kBatch) {
      stillAsChosen(year, chosen, from, std::min(chosen.size(), from + kBatch), batch);
      try {
        if (!reader) reader.emplace(year, "dem", kurus1);
        reader->oku(batch, figures);
      } catch (const db::DbError& e) {
        return Status::error(std::string("Amortisman satırları okunamadı: ") + e.what());
      }
      for (size_t i = 0; i < batch.size(); ++i) {
        if (figures[i].yilBasindan)
          yilBasindan_.emplace_back(static_cast<std::uint32_t>(rows_.size()),
                                    OncekiSatir{figures[i].oncekiDAmortisman, figures[i].oncekiNetDegerArtisi});
        rows_.push_back(batch[i]);
      }
    }
    fisler_.assign(rows_.size(), 0);
    return Status::ok();
  }

  size_t size() const { return rows_.size(); }
  const Aday& aday(size_t i) const { return *rows_[i]; }
  std::uint8_t& fisler(size_t i) { return fisler_[i]; }

  DonemTutari tutar(size_t i) const {
    DonemTutari t = kendiTutarlari(*rows_[i], kurus1_);
    const auto it = std::lower_bound(yilBasindan_.begin(), yilBasindan_.end(), static_cast<std::uint32_t>(i),
                                     [](const auto& entry, std::uint32_t row) { return entry.first < row; });
    if (it != yilBasindan_.end() && it->first == i) {
      t.yilBasindan = true;
      t.oncekiDAmortisman = it->second.dAmortisman;
      t.oncekiNetDegerArtisi = it->second.netDegerArtisi;
    }
    return t;
  }

 private:
  // The rows of chosen[from, to) stored now whose mark is still the one seen.
  void stillAsChosen(db::Database& year, const std::vector<Aday>& chosen, size_t from, size_t to,
                     std::vector<const Aday*>& out) {
    std::vector<long long> keys;
    for (size_t i = from; i < to; ++i) keys.push_back(chosen[i].ulas);
    const std::vector<Aday> stored = adaylarByUlas(year, "dem", keys);  // those found, in key order
    out.clear();
    size_t found = 0;
    for (size_t i = from; i < to; ++i) {
      if (found == stored.size() || stored[found].ulas != chosen[i].ulas) continue;
      const Aday& now = stored[found++];
      if (trim(now.muhFisNo) != trim(chosen[i].muhFisNo)) continue;
      if (sameRow(now, chosen[i])) {
        out.push_back(&chosen[i]);
      } else {
        changed_.push_back(now);
        out.push_back(&changed_.back());
      }
    }
  }

  bool kurus1_ = true;
  std::vector<const Aday*> rows_;
  std::vector<std::uint8_t> fisler_;
  std::vector<std::pair<std::uint32_t, OncekiSatir>> yilBasindan_;  // by row, ascending
  std::deque<Aday> changed_;
};

const char* ekOf(int kind) { return kind == 1 ? " Amortisman Gideri" : " Yeniden Değerleme"; }

constexpr size_t kSortRun = 32768;  // keys sorted in memory at a time (about 1.5 MiB)

struct KeyOrder {
  const SatirGruplari* gruplar;
  bool operator()(const SatirAnahtari& a, const SatirAnahtari& b) const { return gruplar->less(a, b); }
};

// The lines of one kind as keys: the summary the writer's checks need, and the keys in the
// written order. The currency of each account is read when the account first comes, so that
// none is read while the lines stream to the writer.
class SatirSirasi {
 public:
  SatirSirasi(DovizBulucu& doviz, bool kurus1) : doviz_(doviz), kurus1_(kurus1), keys_(KeyOrder{&gruplar_}, kSortRun) {}

  void add(const Aday& a, const SatirPlani& plan) {
    for (int j = 0; j < plan.sayi; ++j) {
      const Parca& part = plan.parcalar[static_cast<size_t>(j)];
      SatirAnahtari key;
      key.tutar = part.tutar < 0 ? -part.tutar : part.tutar;
      const bool credit = key.tutar > 0 && part.alacak != (part.tutar < 0);
      bool yeni = false;
      key.grup = gruplar_.grup(trim(a.muhKod[static_cast<size_t>(part.kod)]), credit, yeni);
      if (yeni) {
        FisSatiri probe;
        probe.hesapNo = gruplar_.hesap(key.grup);
        doviz_.apply(probe);
        ozet.hesaplar.push_back(probe.hesapNo);
      }
      (credit ? ozet.alacak : ozet.borc) += key.tutar;
      key.sira = static_cast<std::uint32_t>(++ozet.satirSayisi);
      key.aday = &a;
      SatirGruplari::metniKoy(key, siraTutarMetni(fromSubUnits(key.tutar, kurus1_), kurus1_));
      keys_.add(key);
    }
  }

  // The line of a key, as it is written.
  FisSatiri line(const SatirAnahtari& key, int kind) {
    FisSatiri l;
    l.ulas = l.siraNo = static_cast<int>(key.sira);
    l.hesapNo = gruplar_.hesap(key.grup);
    l.aciklama = leftChars(key.aday->adi + ekOf(kind), 50);
    (SatirGruplari::alacak(key.grup) ? l.alacak : l.borc) = fromSubUnits(key.tutar, kurus1_);
    doviz_.apply(l);
    satiriHazirla(l, kurus1_);
    return l;
  }

  template <typename F>
  void inOrder(F&& f) {
    keys_.each(f);
  }

  FisSatirOzeti ozet;  // accounts in the order they first come, totals in sub-units

 private:
  DovizBulucu& doviz_;
  bool kurus1_;
  SatirGruplari gruplar_;
  BoundedSort<SatirAnahtari, KeyOrder> keys_;
};

// What the first pass over the rows gives one kind: the sum of its amounts in sub-units, and
// its merged lines or the keys of its lines.
struct Taslak {
  long long toplam = 0;
  std::vector<FisSatiri> birlesik;
  std::unique_ptr<SatirSirasi> sira;
};

class Run {
 public:
  Run(Session& s, Prompter& p, const FisIstegi& istek, db::Database& year, Secim& rows)
      : s_(s), p_(p), istek_(istek), year_(year), rows_(rows), kurus1_(s.company.kurus1),
        ayarlar_(readFisNoAyarlari(year, s.accounting.voucherNumberWidth)),
        doviz_(year, s.parameterDb.get(), s.company.currencyCode, istek.tarih) {}

  void kind(int k, MuhasebelestirmeSonucu& out) {
    TurSonucu& tur = out.turler[k - 1];
    tur.istendi = true;
    Taslak taslak = firstPass(k, tur);
    if (taslak.toplam <= 0) return;
    auto written = write(k, taslak);
    if (!written) {
      tur.reddedildi = true;
      p_.message(MessageKind::Warning, std::string(kKindNames[k - 1]) + ": " + written.message());
      return;
    }
    tur.yazildi = true;
    for (size_t i = 0; i < rows_.size(); ++i)
      if (planOf(k, rows_.aday(i), rows_.tutar(i)).durum == SatirPlani::Durum::Var)
        rows_.fisler(i) |= static_cast<std::uint8_t>(1 << (k - 1));
    fisNo_[k - 1] = written->fisNo;
    out.fisler.push_back(written.value());
  }

  // Every row that went into a voucher gets the numbers of its vouchers ("n1,n2", kind 1
  // first) and the date, a batch of rows of one mark at a time. Rows marked.
  Result<int> mark() {
    const db::TableDef& ledger = db::table("KartAmortisman");
    std::array<std::string, 4> numbers;  // by the vouchers' bits
    std::array<std::vector<long long>, 4> keys;
    for (std::uint8_t bits = 1; bits < 4; ++bits) {
      for (size_t k = 0; k < 2; ++k)
        if (bits & (1 << k)) numbers[bits] += (numbers[bits].empty() ? "" : ",") + fisNo_[k];
      keys[bits].reserve(kBatch);
    }
    KeyBatchStatement update(year_,
                             "UPDATE \"dem\".KartAmortisman SET MuhFisNo = ?1, MuhFisTarih = ?2, ModifiedBy = ?3, "
                             "ModifiedDate = ?4 WHERE Ulas IN (",
                             ")", 5);
    const std::string stamp = damgaMetni(DateTime::now());
    auto flush = [&](std::uint8_t bits) -> Status {
      if (keys[bits].empty()) return Status::ok();
      if (Status w = db::checkWidth(ledger, "MuhFisNo", numbers[bits]); !w) return w;
      update.of(keys[bits]).bind(1, numbers[bits]).bind(2, istek_.tarih).bind(3, s_.user.id).bind(4, stamp).send();
      keys[bits].clear();
      return Status::ok();
    };
    int marked = 0;
    for (size_t i = 0; i < rows_.size(); ++i) {
      const std::uint8_t bits = rows_.fisler(i);
      if (!bits) continue;
      keys[bits].push_back(rows_.aday(i).ulas);
      ++marked;
      if (keys[bits].size() == kBatch)
        if (Status f = flush(bits); !f) return f;
    }
    for (std::uint8_t bits = 1; bits < 4; ++bits)
      if (Status f = flush(bits); !f) return f;
    return marked;
  }

 private:
  // The counts of the kind, and its merged lines or the keys of its lines.
  Taslak firstPass(int k, TurSonucu& tur) {
    Taslak t;
    HesapBirlestirici merger(kurus1_);
    if (!istek_.birlestir) t.sira = std::make_unique<SatirSirasi>(doviz_, kurus1_);
    int sira = 0;
    for (size_t i = 0; i < rows_.size(); ++i) {
      const Aday& a = rows_.aday(i);
      const SatirPlani plan = planOf(k, a, rows_.tutar(i));
      if (plan.durum == SatirPlani::Durum::HesapKoduEksik) ++tur.hesapKoduEksik;
      if (plan.durum == SatirPlani::Durum::TutarYok) ++tur.tutarYok;
      if (plan.durum != SatirPlani::Durum::Var) continue;
      ++tur.satir;
      if (t.sira) {
        t.sira->add(a, plan);
        continue;
      }
      for (int j = 0; j < plan.sayi; ++j)
        merger.add(lineOf(a, plan, plan.parcalar[static_cast<size_t>(j)], ++sira, doviz_, kurus1_));
    }
    if (t.sira) {
      t.toplam = t.sira->ozet.borc + t.sira->ozet.alacak;
      return t;
    }
    t.birlesik = merger.result();
    for (const auto& l : t.birlesik) t.toplam += toSubUnits(l.borc + l.alacak, kurus1_);
    return t;
  }

  // The voucher of the kind. A refusal comes before any line and rolls back the voucher's
  // savepoint alone (counters included); the lines go after it, since a savepoint would copy
  // every page they fill.
  Result<YazilanFis> write(int k, Taslak& taslak) {
    const FisBasligi header{istek_.tarih, istek_.aciklama1, istek_.aciklama2, s_.user.userName, kurus1_};
    std::optional<FisYazici> writer;
    year_.exec("SAVEPOINT fis");
    auto started = [&]() -> Result<YazilanFis> {
      auto number = SonrakiFisNo(year_, ayarlar_, istek_.tarih);
      if (!number) return number.status();
      if (!taslak.sira) return MuhasebeFisiYaz(year_, ayarlar_, number.value(), std::move(taslak.birlesik), header, p_);
      writer.emplace(year_, ayarlar_, header, p_);
      return writer->start(number.value(), taslak.sira->ozet);
    }();
    if (!started) {
      year_.exec("ROLLBACK TO fis");
      year_.exec("RELEASE fis");
      return started;
    }
    year_.exec("RELEASE fis");
    if (!writer) return started;
    std::vector<FisSatiri> batch;
    batch.reserve(kBatch);
    taslak.sira->inOrder([&](const SatirAnahtari& key) {
      batch.push_back(taslak.sira->line(key, k));
      if (batch.size() < kBatch) return;
      writer->lines(batch);
      batch.clear();
    });
    writer->lines(batch);
    return writer->finish();
  }

  Session& s_;
  Prompter& p_;
  const FisIstegi& istek_;
  db::Database& year_;
  Secim& rows_;
  bool kurus1_;
  FisNoAyarlari ayarlar_;
  DovizBulucu doviz_;
  std::array<std::string, 2> fisNo_;  // of the voucher of each kind
};

Result<MuhasebelestirmeSonucu> runLocked(Session& s, Prompter& p, const FisIstegi& istek,
                                         const std::string& folder, const std::vector<Aday>& chosen) {
  using R = Result<MuhasebelestirmeSonucu>;
  MuhasebelestirmeSonucu out;
  try {
    auto year = db::Database::open(folder, db::Database::Mode::MustExist);
    if (!year) return refuse(p, MessageKind::Error, year.message());
    (*year)->attach(s.companyDb->folder(), "dem");
    db::Transaction tx(**year);
    Secim rows;
    const Status read = rows.read(**year, chosen, s.company.kurus1);
    if (!read) return refuse(p, MessageKind::Error, read.message() + "\rHiçbir fiş yazılmadı.");
    out.atlanan = static_cast<int>(chosen.size() - rows.size());
    Run run(s, p, istek, **year, rows);
    if (istek.amortismanFisi) run.kind(1, out);
    if (istek.degerlemeFisi) run.kind(2, out);
    if (out.fisler.empty()) return out;
    auto marked = run.mark();
    if (!marked) return refuse(p, MessageKind::Error, marked.message() + "\rHiçbir fiş yazılmadı.");
    tx.commit();
    out.isaretlenen = *marked;
  } catch (const db::DbError& e) {
    return R(refuse(p, MessageKind::Error,
                    std::string("Muhasebe fişi yazılamadı: ") + e.what() + "\rHiçbir fiş yazılmadı, hiçbir satır işaretlenmedi."));
  }
  return out;
}

}  // namespace

Result<MuhasebelestirmeSonucu> Muhasebelestir(Session& s, locks::RecordLocks& locks, Prompter& p,
                                              const FisIstegi& istek, const std::vector<Aday>& secili) {
  using R = Result<MuhasebelestirmeSonucu>;
  if (Status c = checkRequest(s, istek, secili.size()); !c) return R(refuse(p, kindOf(c.message()), c.message()));
  if (p.confirm(MessageKind::Confirmation, muhasebelestirmeSorusu(dateText(istek.tarih, s.values))) != Answer::Yes) {
    MuhasebelestirmeSonucu none;
    none.vazgecildi = true;
    return none;
  }
  const auto folder = MuhasebeKlasoruAyarla(s.accounting, istek.yil);
  if (!folder) return R(refuse(p, MessageKind::Warning, yilTanimiYokMesaji(istek.yil)));
  locks::SlotGuard guard(locks, locks::kAssetSlot);
  if (!guard.status()) {
    const bool timeOut = guard.status().message() == locks::kTimeOutText;
    return R(refuse(p, MessageKind::Warning, timeOut ? kLockTimeOut : guard.status().message()));
  }
  auto done = runLocked(s, p, istek, *folder, secili);
  if (done)
    for (int k = 1; k <= 2; ++k)
      if (const std::string why = eksikTurMesaji(k, done->turler[k - 1]); !why.empty())
        p.message(MessageKind::Warning, why);
  return done;
}

std::string onayliSatirMesaji(Date approval, char dateSeparator, int rows) {
  return onayTarihiMesaji(approval, dateSeparator) + "\r" + std::to_string(rows) +
         " seçili satır (satır ya da fiş tarihiyle) onaylanmış döneme ait; hiçbir fiş işareti silinmedi.";
}

namespace {

// Chosen rows of a closed period: dated on or before the approval date, or marked with a
// voucher dated so.
int kapaliDonemSatirlari(db::Database& company, Date approval, const std::vector<long long>& keys) {
  if (approval.isNull()) return 0;
  auto st = company.prepare(
      "SELECT 1 FROM KartAmortisman WHERE Ulas = ?1 AND (Tarih <= ?2 OR (MuhFisTarih IS NOT NULL AND "
      "MuhFisTarih <= ?2))");
  int closed = 0;
  for (long long u : keys) {
    st.reset();
    st.bind(1, u).bind(2, approval);
    if (st.step()) ++closed;
  }
  return closed;
}

}  // namespace

Result<int> FisIptal(Session& s, Prompter& p, int yil, const std::vector<long long>& secili) {
  using R = Result<int>;
  if (!s.hasRight(kRightCancelMarks)) return R(refuse(p, MessageKind::Error, kNoRight));
  try {
    if (const int closed = kapaliDonemSatirlari(*s.companyDb, s.company.approvalDate, secili); closed > 0)
      return R(refuse(p, MessageKind::Error, onayliSatirMesaji(s.company.approvalDate, s.values.dateSeparator, closed)));
  } catch (const db::DbError& e) {
    return R(refuse(p, MessageKind::Error, std::string("Fiş işaretleri okunamadı: ") + e.what()));
  }
  if (p.confirm(MessageKind::Confirmation,
                "Seçiminiz Sonucu, Seçtiğiniz Muhasebeleşmiş İşlemlerin Bilgileri İptal Edilecektir.\r"
                "Muhasebeleştirme İptalini Onaylıyor musunuz?") != Answer::Yes)
    return 0;
  if (!MuhasebeKlasoruAyarla(s.accounting, yil)) return R(refuse(p, MessageKind::Warning, yilTanimiYokMesaji(yil)));
  try {
    db::Transaction tx(*s.companyDb);
    auto st = s.companyDb->prepare(
        "UPDATE KartAmortisman SET MuhFisNo = NULL, MuhFisTarih = NULL, ModifiedBy = ?1, "
        "ModifiedDate = ?2 WHERE Ulas = ?3");
    const std::string stamp = damgaMetni(DateTime::now());
    int cleared = 0;
    for (long long u : secili) {
      st.bind(1, s.user.id).bind(2, stamp).bind(3, u).run();
      cleared += s.companyDb->changes();
    }
    tx.commit();
    return cleared;
  } catch (const db::DbError& e) {
    return R(refuse(p, MessageKind::Error, std::string("Fiş işaretleri silinemedi: ") + e.what()));
  }
}

}  // namespace orv::accounting
