// Voucher generation: lines of the two kinds, merging, rates, and the run that writes the
// vouchers and marks the ledger rows in one transaction.
#include "accounting/generation.h"

#include <algorithm>
#include <map>

#include "accounting/folders.h"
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

class LineBuilder {
 public:
  LineBuilder(DovizBulucu& doviz, HazirlananFis& out, bool kurus1) : doviz_(doviz), out_(out), kurus1_(kurus1) {}
  void add(const std::string& account, bool credit, long long units, const std::string& text) {
    FisSatiri l;
    l.ulas = l.siraNo = ++n_;
    l.indexBilgi = pad(std::to_string(n_), "0", 5, PadKind::Left);
    l.hesapNo = trim(account);
    l.aciklama = leftChars(text, 50);
    (credit ? l.alacak : l.borc) = fromSubUnits(units, kurus1_);
    tersTarafaAl(l);
    doviz_.apply(l);
    out_.satirlar.push_back(std::move(l));
  }

 private:
  DovizBulucu& doviz_;
  HazirlananFis& out_;
  bool kurus1_;
  int n_ = 0;
};

// The same year's previous row of a year-to-date row, in sub-units.
struct OncekiSatir {
  long long dAmortisman = 0, netDegerArtisi = 0;
};

// The engine works a quarterly or monthly revalued row out for the year to date when the
// card's last December row before it holds a revalued accumulation of at least one unit
// (its whole part above 0). The rows of such a card that do so, each with the figures of the
// same year's previous row (none for the year's first row).
std::map<long long, OncekiSatir> yilBasindanSatirlar(db::Statement& rows, long long ulasKart, bool kurus1) {
  std::map<long long, OncekiSatir> out;
  rows.reset();
  rows.bind(1, ulasKart);
  double yilSonuBirikmis = 0;
  int oncekiYil = 0;
  OncekiSatir onceki;
  while (rows.step()) {
    const Date tarih = rows.getDate(1);
    if (yilSonuBirikmis >= 1.0 - 1e-9) out[rows.getInt(0)] = tarih.year() == oncekiYil ? onceki : OncekiSatir{};
    if (tarih.month() == 12) yilSonuBirikmis = rows.getDouble(4);
    oncekiYil = tarih.year();
    onceki = {toSubUnits(rows.getDouble(2), kurus1), toSubUnits(rows.getDouble(3), kurus1)};
  }
  rows.reset();
  return out;
}

// Reads the figures of chosen rows: one query finds which of them belong to revalued
// quarterly or monthly cards, then each such card's ledger is read once.
class DonemOkuyucu {
 public:
  DonemOkuyucu(db::Database& db, const std::string& schema, bool kurus1, const std::vector<Aday>& rows)
      : kurus1_(kurus1),
        rows_(db.prepare("SELECT Ulas, Tarih, DAmortisman, NetDegerArtisi, DBirikmisAmortisman FROM " +
                         table(schema, "KartAmortisman") + " WHERE UlasKart = ?1 ORDER BY Tarih, Ulas")) {
    if (rows.empty()) return;
    const auto [first, last] = std::minmax_element(rows.begin(), rows.end(),
                                                   [](const Aday& a, const Aday& b) { return a.tarih < b.tarih; });
    auto st = db.prepare("SELECT B.Ulas, B.UlasKart FROM " + table(schema, "KartAmortisman") + " B JOIN " +
                         table(schema, "Kart") +
                         " A ON A.Ulas = B.UlasKart WHERE B.Tarih >= ?1 AND B.Tarih <= ?2 AND "
                         "A.Degerlendirilir = 1 AND A.Amortisman_Donemi IN (?3, ?4)");
    st.bind(1, first->tarih).bind(2, last->tarih);
    st.bind(3, static_cast<int>(depreciation::UcAylik)).bind(4, static_cast<int>(depreciation::Aylik));
    while (st.step()) cardOf_[st.getInt(0)] = st.getInt(1);
  }

  DonemTutari oku(const Aday& a) {
    DonemTutari t{toSubUnits(a.dAmortisman, kurus1_), toSubUnits(a.netDegerArtisi, kurus1_),
                  toSubUnits(a.amortismanTutari, kurus1_)};
    const auto card = cardOf_.find(a.ulas);
    if (card == cardOf_.end()) return t;
    auto ledger = cards_.find(card->second);
    if (ledger == cards_.end())
      ledger = cards_.emplace(card->second, yilBasindanSatirlar(rows_, card->second, kurus1_)).first;
    if (auto it = ledger->second.find(a.ulas); it != ledger->second.end()) {
      t.yilBasindan = true;
      t.oncekiDAmortisman = it->second.dAmortisman;
      t.oncekiNetDegerArtisi = it->second.netDegerArtisi;
    }
    return t;
  }

 private:
  static std::string table(const std::string& schema, const char* name) {
    return (schema.empty() ? std::string() : db::quoteIdent(schema) + ".") + name;
  }

  bool kurus1_;
  db::Statement rows_;
  std::map<long long, long long> cardOf_;  // ledger row -> card, for revalued quarterly and monthly cards
  std::map<long long, std::map<long long, OncekiSatir>> cards_;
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
  auto st = year_.prepare("SELECT Doviz FROM HESAP WHERE Hesap_No = ?1");
  st.bind(1, l.hesapNo);
  l.doviz = st.step() ? trim(st.getText(0)) : std::string();
  if (l.doviz.empty()) l.doviz = companyCurrency_;
  l.dovizKuru = parameters_ && parameters_->hasTable("DOVIZALT") ? DovizKuruBul(*parameters_, l.doviz, date_) : 0;
  setForeignAmounts(l);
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
    DonemOkuyucu reader(db, schema, kurus1, rows);
    std::vector<DonemTutari> out;
    out.reserve(rows.size());
    for (const Aday& a : rows) out.push_back(reader.oku(a));
    return out;
  } catch (const db::DbError& e) {
    return Result<std::vector<DonemTutari>>::error(std::string("Amortisman satırları okunamadı: ") + e.what());
  }
}

HazirlananFis FisSatirlariHazirla(int kind, const std::vector<Aday>& rows, const std::vector<DonemTutari>& tutarlar,
                                  DovizBulucu& doviz, bool kurus1) {
  HazirlananFis out;
  LineBuilder lines(doviz, out, kurus1);
  for (size_t i = 0; i < rows.size() && i < tutarlar.size(); ++i) {
    const Aday& a = rows[i];
    const DonemTutari& t = tutarlar[i];
    const auto& k = a.muhKod;
    if (kind == 1) {
      if (blank(k[1]) || blank(k[2])) {
        ++out.hesapKoduEksik;
        continue;
      }
      const long long amount = t.amortismanFisiTutari();
      const std::string text = a.adi + " Amortisman Gideri";
      lines.add(k[2], false, amount, text);
      lines.add(k[1], true, amount, text);
    } else {
      if (!t.degerlemeVar()) {
        ++out.tutarYok;
        continue;
      }
      if (blank(k[0]) || blank(k[1]) || blank(k[3])) {
        ++out.hesapKoduEksik;
        continue;
      }
      const long long d = t.donemDAmortisman(), n = t.donemNetDegerArtisi(), normal = t.amortismanTutari;
      const std::string text = a.adi + " Yeniden Değerleme";
      lines.add(k[0], false, n + d - normal, text);
      lines.add(k[1], true, d - normal, text);
      lines.add(k[3], true, n, text);
    }
    out.katilanlar.push_back(a.ulas);
  }
  return out;
}

void AyniHesaplariBirlestir(std::vector<FisSatiri>& lines, bool kurus1) {
  for (size_t i = 0; i < lines.size(); ++i) {
    FisSatiri& l = lines[i];
    const bool debit = l.borc > l.alacak;
    MoneySum sum(kurus1);
    sum.add(l.borc + l.alacak);
    for (size_t j = i + 1; j < lines.size();) {
      const FisSatiri& o = lines[j];
      if (o.hesapNo == l.hesapNo && (o.borc > o.alacak) == debit) {
        sum.add(o.borc + o.alacak);
        lines.erase(lines.begin() + static_cast<long>(j));
      } else {
        ++j;
      }
    }
    FisSatiri& merged = lines[i];
    merged.aciklama = "Amortisman Gideri";
    merged.borc = debit ? sum.value() : 0;
    merged.alacak = debit ? 0 : sum.value();
    setForeignAmounts(merged);
  }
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

// The chosen rows as stored now, kept only when their mark is still the one seen.
std::vector<Aday> stillAsChosen(db::Database& year, const std::vector<Aday>& chosen) {
  std::map<long long, std::string> seen;
  std::vector<long long> keys;
  for (const Aday& a : chosen) {
    seen[a.ulas] = trim(a.muhFisNo);
    keys.push_back(a.ulas);
  }
  std::vector<Aday> rows = adaylarByUlas(year, "dem", keys);
  std::erase_if(rows, [&](const Aday& a) { return trim(a.muhFisNo) != seen[a.ulas]; });
  return rows;
}

class Run {
 public:
  Run(Session& s, Prompter& p, const FisIstegi& istek, db::Database& year)
      : s_(s), p_(p), istek_(istek), year_(year),
        ayarlar_(readFisNoAyarlari(year, s.accounting.voucherNumberWidth)),
        doviz_(year, s.parameterDb.get(), s.company.currencyCode, istek.tarih) {}

  void kind(int k, const std::vector<Aday>& rows, const std::vector<DonemTutari>& tutarlar,
            MuhasebelestirmeSonucu& out) {
    HazirlananFis fis = FisSatirlariHazirla(k, rows, tutarlar, doviz_, s_.company.kurus1);
    if (istek_.birlestir) AyniHesaplariBirlestir(fis.satirlar, s_.company.kurus1);
    TurSonucu& tur = out.turler[k - 1];
    tur.istendi = true;
    tur.satir = static_cast<int>(fis.katilanlar.size());
    tur.hesapKoduEksik = fis.hesapKoduEksik;
    tur.tutarYok = fis.tutarYok;
    MoneySum sum(s_.company.kurus1);
    for (const auto& l : fis.satirlar) sum.add(l.borc + l.alacak);
    if (sum.units() <= 0) return;
    year_.exec("SAVEPOINT fis");
    auto written = write(fis);
    if (!written) {
      year_.exec("ROLLBACK TO fis");
      year_.exec("RELEASE fis");
      tur.reddedildi = true;
      p_.message(MessageKind::Warning, std::string(kKindNames[k - 1]) + ": " + written.message());
      return;
    }
    year_.exec("RELEASE fis");
    tur.yazildi = true;
    for (long long u : fis.katilanlar) marks_[u] += (marks_[u].empty() ? "" : ",") + written->fisNo;
    out.fisler.push_back(written.value());
  }

  // Every row that went into a voucher gets the numbers of its vouchers and the date.
  Status mark() {
    const db::TableDef& ledger = db::table("KartAmortisman");
    auto st = year_.prepare(
        "UPDATE \"dem\".KartAmortisman SET MuhFisNo = ?1, MuhFisTarih = ?2, ModifiedBy = ?3, "
        "ModifiedDate = ?4 WHERE Ulas = ?5");
    const std::string stamp = damgaMetni(DateTime::now());
    for (const auto& [ulas, numbers] : marks_) {
      if (Status w = db::checkWidth(ledger, "MuhFisNo", numbers); !w) return w;
      st.bind(1, numbers).bind(2, istek_.tarih).bind(3, s_.user.id).bind(4, stamp).bind(5, ulas);
      st.run();
    }
    return Status::ok();
  }
  int marked() const { return static_cast<int>(marks_.size()); }

 private:
  Result<YazilanFis> write(const HazirlananFis& fis) {
    auto number = SonrakiFisNo(year_, ayarlar_, istek_.tarih);
    if (!number) return number.status();
    const FisBasligi header{istek_.tarih, istek_.aciklama1, istek_.aciklama2, s_.user.userName, s_.company.kurus1};
    return MuhasebeFisiYaz(year_, ayarlar_, number.value(), fis.satirlar, header, p_);
  }

  Session& s_;
  Prompter& p_;
  const FisIstegi& istek_;
  db::Database& year_;
  FisNoAyarlari ayarlar_;
  DovizBulucu doviz_;
  std::map<long long, std::string> marks_;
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
    const std::vector<Aday> rows = stillAsChosen(**year, chosen);
    out.atlanan = static_cast<int>(chosen.size() - rows.size());
    const auto tutarlar = DonemTutarlari(**year, "dem", rows, s.company.kurus1);
    if (!tutarlar) return refuse(p, MessageKind::Error, tutarlar.message() + "\rHiçbir fiş yazılmadı.");
    Run run(s, p, istek, **year);
    if (istek.amortismanFisi) run.kind(1, rows, *tutarlar, out);
    if (istek.degerlemeFisi) run.kind(2, rows, *tutarlar, out);
    if (out.fisler.empty()) return out;
    if (Status m = run.mark(); !m) return refuse(p, MessageKind::Error, m.message() + "\rHiçbir fiş yazılmadı.");
    tx.commit();
    out.isaretlenen = run.marked();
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
