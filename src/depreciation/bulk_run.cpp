// The bulk depreciation run: candidate query, eligibility and the run over the chosen cards.
#include "depreciation/bulk_run.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "assets/card_values.h"
#include "depreciation/engine.h"
#include "depreciation/ledger_store.h"
#include "depreciation/period_approval.h"

namespace orv::depreciation {
namespace {

constexpr int kEnFazlaCagri = 101;      // SonrakiDonemEkle calls per card at most
constexpr size_t kOkumaDilimi = 64;     // cards whose rows are read in one statement
constexpr int kEnFazlaGecis = 3;        // passes of a batch whose approval date keeps moving

// The run's selection: the criteria's cards held on the processing date.
assets::Condition secimKosulu(const assets::CardSelection& kriterler, Date islemTarihi) {
  assets::CardSelection secim = kriterler;
  secim.heldOn = islemTarihi;
  assets::Condition w;
  assets::addCardSelection(w, secim);
  return w;
}

AdayKart adayOku(const db::Statement& st) {
  AdayKart a;
  a.Ulas = st.getInt(0);
  a.Bolum = st.getText(1);
  a.SabitKiymet = st.getText(2);
  a.Adi = st.getText(3);
  a.Amortisman_Donemi = static_cast<int>(st.getInt(4));
  for (int i = 0; i < 4; ++i) a.Ozel[static_cast<size_t>(i)] = st.getText(5 + i);
  a.SonIslemTarihi = st.getDate(9);
  a.Zimmet = st.getText(10);
  return a;
}

constexpr const char* kAdaySutunlari =
    "SELECT \"Ulas\", \"Bolum\", \"SabitKiymet\", \"Adi\", \"Amortisman_Donemi\", \"Ozel1\","
    " \"Ozel2\", \"Ozel3\", \"Ozel4\", \"SonIslemTarihi\", \"Zimmet\" FROM \"Kart\"";

// Keeps the engine's refusal instead of showing it: the card's result line carries it.
class SonMesaj : public Prompter {
 public:
  void message(MessageKind, const std::string& text) override { son = text; }
  Answer confirm(MessageKind, const std::string&, bool) override { return Answer::No; }
  std::string son;
};

std::string gunAyYil(const Session& s, Date d) { return assets::tarihMetni(s, d); }

std::string kartAdi(const Session& s, const db::KartRow& k) {
  return k.Bolum + " " + assets::maskeliKod(s, k.SabitKiymet) + " Kodlu Sabit Kıymet";
}

TopluSonuc tamAmortismanSonucu(const Session& s, const db::KartRow& k, Date son) {
  TopluSonuc r;
  r.tur = SonucTuru::TamAmortisman;
  r.ulasKart = k.Ulas;
  r.neden = "tam amortismana ulaştı: " + gunAyYil(s, son);
  r.satir = "1=" + kartAdi(s, k) + " " + gunAyYil(s, son) + " Tarihinde Tam Amortismana Ulaştı.";
  return r;
}

TopluSonuc sonuc(SonucTuru tur, const Session& s, const db::KartRow& k, std::string neden = {}) {
  TopluSonuc r;
  r.tur = tur;
  r.ulasKart = k.Ulas;
  r.neden = std::move(neden);
  switch (tur) {
    case SonucTuru::UygunDegil:
      r.satir = "0=" + kartAdi(s, k) + " Hesaplamaya Uygun Değil!";
      break;
    case SonucTuru::Hesaplandi:
      r.satir = "1=" + kartAdi(s, k) + " için Hesaplama Yapıldı.";
      break;
    case SonucTuru::TarihUyumsuz:
      r.satir = "2=" + kartAdi(s, k) + " için Hesaplama Tarihi Uyumlu Değil!";
      break;
    case SonucTuru::TamAmortisman:  // its line names the date: tamAmortismanSonucu
      break;
  }
  return r;
}

// Everything one run shares between its cards.
struct Calisma {
  Session& session;
  const TopluCalistirma& c;
  Prompter& prompter;
  const TopluRapor& rapor;
  HesapOrtami ortam;
  db::KartRepository repo;
  CalismaDefteri defter;
  TopluOzet ozet;
  int yapilan = 0, toplam = 0;  // progress
};

// How the extension of one card's ledger towards D ended.
struct Uzatma {
  EklemeSonucu son = EklemeSonucu::Eklendi;  // the engine's answer to the last call
  std::string mesaj;                         // the engine's refusal, when it gave one
  int eklenen = 0;                           // rows appended
  bool sinir = false;                        // the call bound ended it short of D
};

// Extends the card's ledger (its stored rows KAYITLI) towards D: one row, or with catch-up as
// many as it takes, ending as soon as a call adds no row or the ledger reaches D.
Uzatma uzat(Calisma& w, const db::KartRow& kart, const std::vector<db::LedgerRow>& kayitli) {
  AyarSecenekleri secenek;
  secenek.topluIslem = true;
  secenek.onayTarihi = w.ortam.onayTarihi;
  secenek.yedekTarih = w.c.islemTarihi;
  AmortismanAyarlari ayar = AmortismanAyarlariOlustur(kart, secenek);
  w.defter.ulasKart = kart.Ulas;
  w.defter.satirlar.clear();
  for (const auto& row : kayitli) w.defter.satirlar.push_back(toWorkingRow(row));
  SonMesaj mesaj;
  YuruyenToplamlar toplamlar;
  Uzatma u;
  for (int cagri = 0;; ++cagri) {
    if (cagri == kEnFazlaCagri) {
      u.sinir = true;
      break;
    }
    u.son = SonrakiDonemEkle(ayar, w.defter, w.ortam, mesaj, &toplamlar);
    if (u.son != EklemeSonucu::Eklendi) break;
    ++u.eklenen;
    if (w.defter.satirlar.back().Tarih >= w.c.islemTarihi || !w.c.telafi) break;
  }
  u.mesaj = mesaj.son;
  return u;
}

// Why a ledger that stopped short of D is left unchanged.
std::string uyumsuzlukNedeni(const Uzatma& u) {
  if (u.sinir)
    return std::to_string(kEnFazlaCagri) + " dönemde işlem tarihine ulaşılamadı";
  return u.mesaj;
}

// Computes the card's ledger from its stored rows and writes it when it is to be kept.
TopluSonuc kartIsle(Calisma& w, const db::KartRow& kart, const std::vector<db::LedgerRow>& kayitli) {
  if (!hesaplamayaUygun(kart, w.c.islemTarihi)) return sonuc(SonucTuru::UygunDegil, w.session, kart);
  const Date baslama = kart.Amortisman_Baslama.isNull() ? kart.Alis_Tarihi : kart.Amortisman_Baslama;
  if (baslama.isNull())  // its periods would start in 1899
    return sonuc(SonucTuru::UygunDegil, w.session, kart,
                 "amortisman başlama ve alış tarihi yok");
  const Uzatma u = uzat(w, kart, kayitli);
  const auto& satirlar = w.defter.satirlar;
  if (!satirlar.empty() && satirlar.back().Tarih == w.c.islemTarihi) {
    defterYaz(w.repo, w.defter, kayitli);
    return sonuc(SonucTuru::Hesaplandi, w.session, kart);
  }
  // A ledger that ends before D has nothing left to compute: what it reached is kept.
  if (u.son == EklemeSonucu::TamAmortisman && !satirlar.empty() &&
      satirlar.back().Tarih < w.c.islemTarihi) {
    if (u.eklenen > 0) defterYaz(w.repo, w.defter, kayitli);
    return tamAmortismanSonucu(w.session, kart, satirlar.back().Tarih);
  }
  return sonuc(SonucTuru::TarihUyumsuz, w.session, kart, uyumsuzlukNedeni(u));
}

// One card in a savepoint of its own inside the batch: a database error rolls back this card
// alone and becomes its result line (hata). Opening the savepoint is the batch's business: its
// failure ends the batch.
TopluSonuc kartCalistir(Calisma& w, const db::KartRow& kart, const std::vector<db::LedgerRow>& kayitli) {
  db::Transaction kayit(*w.session.companyDb);
  try {
    TopluSonuc r = kartIsle(w, kart, kayitli);
    kayit.commit();
    return r;
  } catch (const db::DbError& e) {
    TopluSonuc r = sonuc(SonucTuru::TarihUyumsuz, w.session, kart, std::string("Saklanamadı: ") + e.what());
    r.hata = true;
    return r;
  }
}

// The cards IDS..IDS+N read together: one statement for the cards and, when they lie close
// together, one for their ledgers (else a read each).
struct Okunan {
  std::unordered_map<long long, db::KartRow> kartlar;
  std::map<long long, std::vector<db::LedgerRow>> defterler;
};

Okunan kartlariOku(Calisma& w, const long long* ids, size_t n) {
  Okunan o;
  const std::vector<long long> istenen(ids, ids + n);
  w.repo.lockCards(istenen.front(), istenen.back());
  for (auto& k : w.repo.findMany(istenen)) o.kartlar.emplace(k.Ulas, std::move(k));
  if (istenen.back() - istenen.front() < 2 * static_cast<long long>(n)) {
    o.defterler = w.repo.ledgersOf(istenen.front(), istenen.back());
  } else {
    for (long long ulas : istenen) o.defterler[ulas] = w.repo.ledgerOf(ulas);
  }
  return o;
}

void say(TopluOzet& ozet, const TopluSonuc& r) {
  if (r.tur == SonucTuru::Hesaplandi) ++ozet.hesaplanan;
  if (r.tur == SonucTuru::UygunDegil) ++ozet.uygunDegil;
  if (r.tur == SonucTuru::TarihUyumsuz) ++ozet.uyumsuz;
  if (r.tur == SonucTuru::TamAmortisman) ++ozet.tamAmortisman;
  if (r.hata) ++ozet.hatali;
}

// The approval date as stored now; the one in use when it cannot be read.
Date onayTarihi(Calisma& w) {
  if (auto onay = guncelOnayTarihi(w.session)) w.ortam.onayTarihi = *onay;
  return w.ortam.onayTarihi;
}

struct PartiSonu {
  size_t islenen = 0;   // cards of IDS gone through
  bool durdu = false;   // the user stopped the run
};

// One pass over a batch in the open transaction: the cards in order until the last one, the
// user's stop or a card's database error. Progress is told on the first pass only, after each
// card but the batch's last, which is told once the batch is committed.
PartiSonu partiGecisi(Calisma& w, const std::vector<long long>& ids, bool ilkGecis,
                      std::vector<TopluSonuc>& sonuclar) {
  PartiSonu p;
  for (size_t at = 0; at < ids.size(); at += kOkumaDilimi) {
    const size_t n = std::min(kOkumaDilimi, ids.size() - at);
    const Okunan o = kartlariOku(w, ids.data() + at, n);
    static const std::vector<db::LedgerRow> kBos;
    for (size_t i = at; i < at + n; ++i) {
      const auto kart = o.kartlar.find(ids[i]);
      bool hata = false;
      if (kart != o.kartlar.end()) {  // a card deleted meanwhile has no line
        const auto defter = o.defterler.find(ids[i]);
        sonuclar.push_back(kartCalistir(w, kart->second, defter == o.defterler.end() ? kBos : defter->second));
        hata = sonuclar.back().hata;
      }
      p.islenen = i + 1;
      if (ilkGecis) ++w.yapilan;
      // After a card's error the batch ends here: should the engine have rolled back the whole
      // transaction with it (disk full, I/O), the commit says so instead of later cards
      // quietly writing outside it.
      if (hata) return p;
      if (ilkGecis && p.islenen < ids.size() &&
          !w.prompter.progress("Amortisman hesaplanıyor", w.yapilan, w.toplam)) {
        p.durdu = true;
        return p;
      }
    }
  }
  return p;
}

// One batch of cards in one transaction, each card in a savepoint of its own; the result lines
// are reported once the batch is committed. The approval date is read when the batch begins and
// again before its commit: an approval given meanwhile rolls the batch back, and the same cards
// are computed again under it.
PartiSonu partiCalistir(Calisma& w, std::vector<long long> ids) {
  bool durdu = false;
  for (int gecis = 0;; ++gecis) {
    db::Transaction tx(*w.session.companyDb);
    const Date onay = onayTarihi(w);
    std::vector<TopluSonuc> sonuclar;
    const PartiSonu p = partiGecisi(w, ids, gecis == 0, sonuclar);
    if (gecis == 0) durdu = p.durdu;
    ids.resize(p.islenen);
    if (onayTarihi(w) != onay) {
      if (gecis + 1 == kEnFazlaGecis)
        throw db::DbError("onay tarihi hesaplama sırasında tekrar tekrar değişti");
      continue;  // rolled back
    }
    tx.commit();
    for (const TopluSonuc& r : sonuclar) {
      say(w.ozet, r);
      w.rapor(r);
    }
    if (!durdu) durdu = !w.prompter.progress("Amortisman hesaplanıyor", w.yapilan, w.toplam);
    return {p.islenen, durdu};
  }
}

// Step 1 of the run: the refusals, then the confirmation. An error when nothing may start.
Status baslamaKontrolu(Session& s, const TopluCalistirma& c, bool secimVar, Prompter& p) {
  auto red = [&](MessageKind kind, std::string text) {
    p.message(kind, text);
    return Status::error(std::move(text));
  };
  if (!s.companyActive()) return red(MessageKind::Error, "Aktif firma yok.");
  if (c.islemTarihi.serial() <= 10) return red(MessageKind::Warning, "Lütfen İşlem Tarihini Belirleyiniz!");
  if (!secimVar) return red(MessageKind::Warning, "Lütfen Sabit Kıymet Seçimi Yapınız!");
  if (auto onay = guncelOnayTarihi(s); onay && !onay->isNull() && c.islemTarihi <= *onay)
    return red(MessageKind::Error,
               gunAyYil(s, *onay) + " Tarihi ve Öncesi İçin İşlem Yapamazsınız!");
  if (c.islemTarihi.year() > s.values.depreciationYear)
    return red(MessageKind::Error, std::to_string(s.values.depreciationYear) +
                                       " Yılı Sonrası İçin İşlem Yapamazsınız!");
  const std::string soru = "Seçiminiz Sonucu, Seçtiğiniz Sabit Kıymetler İçin " +
                           (c.tarihMetni.empty() ? gunAyYil(s, c.islemTarihi) : c.tarihMetni) +
                           " Tarihine Göre \nAmortisman ve Yeniden Değerleme Hesaplaması "
                           "Yapılacaktır.\nHesaplama İşlemini Onaylıyor musunuz?";
  if (p.confirm(MessageKind::Confirmation, soru) == Answer::No)
    return Status::error("Hesaplama yapılmadı.");
  return Status::ok();
}

template <typename Dongu>
Result<TopluOzet> calistir(Session& session, const TopluCalistirma& c, bool secimVar,
                           Prompter& prompter, const TopluRapor& rapor, Dongu&& dongu) {
  if (Status s = baslamaKontrolu(session, c, secimVar, prompter); !s) return s;
  try {
    const auto oranlar = session.parameterDb
                             ? definitions::DegerlemeOranTablosu::load(*session.parameterDb)
                             : definitions::DegerlemeOranTablosu();
    Calisma w{session, c, prompter, rapor, HesapOrtami::fromSession(session, &oranlar),
              db::KartRepository(*session.companyDb), {}, {}};
    dongu(w);
    return w.ozet;
  } catch (const db::DbError& e) {
    const std::string text = std::string("Amortisman hesaplaması yapılamadı: ") + e.what();
    prompter.message(MessageKind::Error, text);
    return Result<TopluOzet>::error(text);
  }
}

}  // namespace

std::string donemAdi(int d) { return d == 1 ? "3 Aylık" : d == 2 ? "1 Aylık" : "Yıllık"; }

Result<std::vector<AdayKart>> adayKartlar(db::Database& db, const assets::CardSelection& kriterler,
                                          Date islemTarihi) {
  try {
    const assets::Condition w = secimKosulu(kriterler, islemTarihi);
    auto st = db.prepare(std::string(kAdaySutunlari) + " " + w.whereClause() +
                         "ORDER BY \"Bolum\", \"SabitKiymet\", \"Ulas\"");
    w.bindTo(st);
    std::vector<AdayKart> out;
    while (st.step()) out.push_back(adayOku(st));
    return out;
  } catch (const db::DbError& e) {
    return Result<std::vector<AdayKart>>::error(std::string("Sabit kıymetler okunamadı: ") +
                                                e.what());
  }
}

bool hesaplamayaUygun(const db::KartRow& k, Date d) {
  if (!(d.addDays(-31) > k.SonIslemTarihi)) return false;
  if (d < k.Amortisman_Baslama) return false;
  if (k.Sat_Tarih.serial() > 1 && d > k.Sat_Tarih) return false;
  if (k.Transfer_Tarih.serial() > 1 && d > k.Transfer_Tarih) return false;
  if (k.GelenTransferTarihi.serial() > 1 && d < k.GelenTransferTarihi) return false;
  // The depreciation end month, when the card has one, has been reached.
  if (k.SonIslemTarihi.serial() > 10 && k.Amortisman_BitisYil > 0) {
    const long long bitis = k.Amortisman_BitisYil * 100LL + k.Amortisman_BitisAy;
    const long long son = k.SonIslemTarihi.year() * 100LL + k.SonIslemTarihi.month();
    if (bitis <= son) return false;
  }
  return true;
}

Result<TopluOzet> topluAmortisman(Session& session, const TopluCalistirma& c,
                                  const std::vector<long long>& isaretli, Prompter& prompter,
                                  const TopluRapor& rapor) {
  std::vector<long long> sirali(isaretli);
  std::sort(sirali.begin(), sirali.end());
  sirali.erase(std::unique(sirali.begin(), sirali.end()), sirali.end());
  return calistir(session, c, !sirali.empty(), prompter, rapor, [&](Calisma& w) {
    w.toplam = static_cast<int>(sirali.size());
    const size_t parti = static_cast<size_t>(std::max(1, c.kartPerIslem));
    for (size_t at = 0; at < sirali.size();) {
      const auto son = sirali.begin() + static_cast<std::ptrdiff_t>(std::min(sirali.size(), at + parti));
      const PartiSonu p = partiCalistir(w, std::vector<long long>(sirali.begin() + static_cast<std::ptrdiff_t>(at), son));
      at += p.islenen;
      if (p.durdu) {
        w.ozet.durduruldu = true;
        return;
      }
    }
  });
}

Result<TopluOzet> topluAmortisman(Session& session, const TopluCalistirma& c,
                                  const assets::CardSelection& kriterler, Prompter& prompter,
                                  const TopluRapor& rapor) {
  return calistir(session, c, true, prompter, rapor, [&](Calisma& w) {
    const assets::Condition secim = secimKosulu(kriterler, c.islemTarihi);
    auto say = session.companyDb->prepare("SELECT COUNT(*) FROM \"Kart\" " + secim.whereClause());
    secim.bindTo(say);
    w.toplam = say.step() ? static_cast<int>(say.getInt(0)) : 0;
    say.reset();
    const std::string kosul = secim.empty() ? std::string() : secim.sql() + " AND ";
    auto dilim = session.companyDb->prepare("SELECT \"Ulas\" FROM \"Kart\" WHERE " + kosul +
                                            "\"Ulas\" > ? ORDER BY \"Ulas\" LIMIT ?");
    long long son = 0;
    for (;;) {
      // The slice is read to its end before the batch writes: no read stays open meanwhile.
      dilim.reset();
      secim.bindTo(dilim);
      const int n = static_cast<int>(secim.values().size());
      dilim.bind(n + 1, son).bind(n + 2, std::max(1, c.kartPerIslem));
      std::vector<long long> ulaslar;
      while (dilim.step()) ulaslar.push_back(dilim.getInt(0));
      dilim.reset();
      if (ulaslar.empty()) return;
      const PartiSonu p = partiCalistir(w, ulaslar);
      son = ulaslar[p.islenen - 1];
      if (p.durdu) {
        w.ozet.durduruldu = true;
        return;
      }
    }
  });
}

}  // namespace orv::depreciation
