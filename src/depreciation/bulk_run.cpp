// The bulk depreciation run: candidate query, eligibility and the run over the chosen cards.
#include "depreciation/bulk_run.h"

#include <algorithm>
#include <map>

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
  long long sonSayilan = 0;      // the last card counted in yapilan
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

// What the computation of one card gave: its result line and whether its ledger is kept.
struct Hesap {
  TopluSonuc sonuc;
  bool sakla = false;
};

// Computes the card's ledger (in w.defter) from its stored rows; nothing is written here.
Hesap kartHesapla(Calisma& w, const db::KartRow& kart, const std::vector<db::LedgerRow>& kayitli) {
  if (!hesaplamayaUygun(kart, w.c.islemTarihi)) return {sonuc(SonucTuru::UygunDegil, w.session, kart)};
  const Date baslama = kart.Amortisman_Baslama.isNull() ? kart.Alis_Tarihi : kart.Amortisman_Baslama;
  if (baslama.isNull())  // its periods would start in 1899
    return {sonuc(SonucTuru::UygunDegil, w.session, kart, "amortisman başlama ve alış tarihi yok")};
  const Uzatma u = uzat(w, kart, kayitli);
  const auto& satirlar = w.defter.satirlar;
  if (!satirlar.empty() && satirlar.back().Tarih == w.c.islemTarihi)
    return {sonuc(SonucTuru::Hesaplandi, w.session, kart), true};
  // A ledger that ends before D has nothing left to compute: what it reached is kept.
  if (u.son == EklemeSonucu::TamAmortisman && !satirlar.empty() &&
      satirlar.back().Tarih < w.c.islemTarihi)
    return {tamAmortismanSonucu(w.session, kart, satirlar.back().Tarih), u.eklenen > 0};
  return {sonuc(SonucTuru::TarihUyumsuz, w.session, kart, uyumsuzlukNedeni(u))};
}

// The cards IDS..IDS+N (in Ulas order) with their stored ledgers. Cards that lie close
// together are read with one statement for the cards and one for the ledgers; scattered ones
// (a few marked among many) one by one.
struct Okunan {
  std::vector<db::KartRow> kartlar;  // in Ulas order
  std::map<long long, std::vector<db::LedgerRow>> defterler;
};

Okunan kartlariOku(Calisma& w, const long long* ids, size_t n) {
  Okunan o;
  const long long ilk = ids[0], son = ids[n - 1];
  w.repo.lockCards(ilk, son);
  if (son - ilk < 2 * static_cast<long long>(n)) {  // the range, less what was not asked for
    o.kartlar = w.repo.nextSlice(ilk - 1, static_cast<int>(son - ilk + 1));
    o.kartlar.erase(std::remove_if(o.kartlar.begin(), o.kartlar.end(),
                                   [&](const db::KartRow& k) { return !std::binary_search(ids, ids + n, k.Ulas); }),
                    o.kartlar.end());
    o.defterler = w.repo.ledgersOf(ilk, son);
  } else {
    o.kartlar = w.repo.findMany(std::vector<long long>(ids, ids + n));
    std::sort(o.kartlar.begin(), o.kartlar.end(), [](const auto& a, const auto& b) { return a.Ulas < b.Ulas; });
    for (size_t i = 0; i < n; ++i) o.defterler[ids[i]] = w.repo.ledgerOf(ids[i]);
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

// A card of a chunk, computed: its line and, when its ledger is kept, that ledger and the
// stored rows it grew from.
struct Hesaplanan {
  size_t sira = 0;  // in the batch's ids
  long long ulas = 0;
  TopluSonuc sonuc;
  bool sakla = false;
  CalismaDefteri defter;
  const std::vector<db::LedgerRow>* kayitli = nullptr;
};

// A write that failed: the card whose own write it was (0 when it came out later, at the
// stream's end or the savepoint's release) and the engine's message.
struct YazmaHatasi {
  long long ulas = 0;
  std::string mesaj;
};

TopluSonuc saklanamadi(const Session& s, const db::KartRow& kart, const std::string& mesaj) {
  TopluSonuc r = sonuc(SonucTuru::TarihUyumsuz, s, kart, "Saklanamadı: " + mesaj);
  r.hata = true;
  return r;
}

// The kept ledgers of a chunk written together in one savepoint, as `ledger extend` writes: the
// new rows in one stream, then the summaries without waiting for their answers; a ledger whose
// stored rows changed too goes through defterYaz. On a failure the savepoint is rolled back
// and the failure comes back.
std::optional<YazmaHatasi> dilimYaz(Calisma& w, std::vector<Hesaplanan>& h) {
  if (std::none_of(h.begin(), h.end(), [](const Hesaplanan& c) { return c.sakla; })) return std::nullopt;
  db::Database& db = *w.session.companyDb;
  YazmaHatasi hata;
  try {
    db::Transaction kayit(db);
    std::vector<size_t> eklenen, digerleri;
    {
      db::LedgerRowStream satirlar(db);
      for (size_t i = 0; i < h.size(); ++i) {
        if (!h[i].sakla) continue;
        const auto yeni = yeniSatirlar(h[i].defter, *h[i].kayitli);
        if (!yeni) {
          digerleri.push_back(i);
          continue;
        }
        hata.ulas = h[i].ulas;
        for (const auto& satir : *yeni) satirlar.append(satir);
        eklenen.push_back(i);
      }
      hata.ulas = 0;
      satirlar.finish();
    }
    for (size_t i : eklenen) {
      hata.ulas = h[i].ulas;
      w.repo.sendSummary(kartOzeti(h[i].ulas, &h[i].defter.satirlar.back()));
    }
    for (size_t i : digerleri) {
      hata.ulas = h[i].ulas;
      defterYaz(w.repo, h[i].defter, *h[i].kayitli);
    }
    hata.ulas = 0;
    kayit.commit();
    return std::nullopt;
  } catch (const db::DbError& e) {
    hata.mesaj = e.what();
    return hata;
  }
}

// The same card by card, each in a savepoint of its own, up to the first card that fails,
// whose line then tells it; BILINEN, a card whose write failed already, is not tried again.
// The index in H of the card that failed, if one did.
std::optional<size_t> kartKartYaz(Calisma& w, std::vector<Hesaplanan>& h,
                                  const std::optional<YazmaHatasi>& bilinen,
                                  const std::vector<const db::KartRow*>& kartlar) {
  for (size_t i = 0; i < h.size(); ++i) {
    if (!h[i].sakla) continue;
    if (bilinen && bilinen->ulas == h[i].ulas) {
      h[i].sonuc = saklanamadi(w.session, *kartlar[i], bilinen->mesaj);
      return i;
    }
    db::Transaction kayit(*w.session.companyDb);
    try {
      defterYaz(w.repo, h[i].defter, *h[i].kayitli);
      kayit.commit();
    } catch (const db::DbError& e) {
      h[i].sonuc = saklanamadi(w.session, *kartlar[i], e.what());
      return i;
    }
  }
  return std::nullopt;
}

// How a batch goes: chunks written together, or card by card after a chunk failed.
enum class Kip { Dilim, KartKart };

struct PartiSonu {
  size_t islenen = 0;   // cards of IDS gone through
  bool durdu = false;   // the user stopped the run
  // A chunk whose write failed was rolled back: its YENIDEN cards from `islenen` on are to be
  // written card by card in a batch of their own, HATA telling which card failed, if known.
  size_t yeniden = 0;
  std::optional<YazmaHatasi> hata;
};

// Counts the card for progress the first time the run goes through it, and tells the prompter
// when SOYLE; false when the user stopped.
bool ilerle(Calisma& w, long long ulas, bool soyle) {
  if (ulas <= w.sonSayilan) return true;
  w.sonSayilan = ulas;
  ++w.yapilan;
  return !soyle || w.prompter.progress("Amortisman hesaplanıyor", w.yapilan, w.toplam);
}

// One pass over a batch in the open transaction, a chunk of cards at a time: the chunk's cards
// are read and computed, then written. It ends after the last card, the user's stop, a failed
// card (card by card: the batch is committed up to it, so that a transaction the engine rolled
// back with the failure shows at the commit) or a failed chunk (rolled back to be done again
// card by card). Progress is told after each card computed for the first time, but the batch's
// last, which is told once the batch is committed.
PartiSonu partiGecisi(Calisma& w, const std::vector<long long>& ids, Kip kip,
                      const std::optional<YazmaHatasi>& bilinen, std::vector<TopluSonuc>& sonuclar) {
  PartiSonu p;
  static const std::vector<db::LedgerRow> kBos;
  for (size_t at = 0; at < ids.size(); at += kOkumaDilimi) {
    const size_t n = std::min(kOkumaDilimi, ids.size() - at);
    const Okunan o = kartlariOku(w, ids.data() + at, n);
    std::vector<Hesaplanan> h;
    std::vector<const db::KartRow*> kartlar;
    size_t bitis = at;
    auto kart = o.kartlar.begin();
    for (size_t i = at; i < at + n; ++i) {
      if (kart != o.kartlar.end() && kart->Ulas == ids[i]) {  // a card deleted meanwhile has no line
        const auto kayitli = o.defterler.find(ids[i]);
        const auto& satirlar = kayitli == o.defterler.end() ? kBos : kayitli->second;
        Hesap hesap = kartHesapla(w, *kart, satirlar);
        // The working ledger is handed over (uzat starts the next card's afresh).
        h.push_back({i, ids[i], std::move(hesap.sonuc), hesap.sakla,
                     hesap.sakla ? std::move(w.defter) : CalismaDefteri{}, &satirlar});
        kartlar.push_back(&*kart++);
      }
      bitis = i + 1;
      if (!ilerle(w, ids[i], bitis < ids.size())) {
        p.durdu = true;
        break;
      }
    }
    if (kip == Kip::Dilim) {
      if (auto hata = dilimYaz(w, h)) {
        p.islenen = at;
        p.yeniden = bitis - at;
        p.hata = std::move(hata);
        return p;
      }
      for (auto& c : h) sonuclar.push_back(std::move(c.sonuc));
    } else {
      const std::optional<size_t> hatali = kartKartYaz(w, h, bilinen, kartlar);
      const size_t duran = hatali ? *hatali + 1 : h.size();
      for (size_t i = 0; i < duran; ++i) sonuclar.push_back(std::move(h[i].sonuc));
      if (hatali) {  // the batch ends after the failed card
        p.islenen = h[*hatali].sira + 1;
        return p;
      }
    }
    p.islenen = bitis;
    if (p.durdu) return p;
  }
  return p;
}

// One batch of cards in one transaction; the result lines are reported once it is committed.
// The approval date is read when the batch begins and again before its commit: an approval
// given meanwhile rolls the batch back, and the same cards are computed again under it.
PartiSonu partiCalistir(Calisma& w, std::vector<long long> ids, Kip kip,
                        const std::optional<YazmaHatasi>& bilinen = std::nullopt) {
  bool durdu = false;
  for (int gecis = 0;; ++gecis) {
    db::Transaction tx(*w.session.companyDb);
    const Date onay = onayTarihi(w);
    std::vector<TopluSonuc> sonuclar;
    PartiSonu p = partiGecisi(w, ids, kip, bilinen, sonuclar);
    durdu = durdu || p.durdu;
    ids.resize(p.islenen + p.yeniden);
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
    if (!durdu && p.yeniden == 0) durdu = !w.prompter.progress("Amortisman hesaplanıyor", w.yapilan, w.toplam);
    p.durdu = durdu;
    return p;
  }
}

// The batches over the cards that SONRAKI hands out: up to N card ids after the given Ulas, in
// Ulas order. A chunk that failed in a batch is done again card by card before the run goes on.
template <typename Sonraki>
void partiler(Calisma& w, Sonraki&& sonraki) {
  const size_t parti = static_cast<size_t>(std::max(1, w.c.kartPerIslem));
  long long son = 0;  // the last card gone through
  for (;;) {
    const std::vector<long long> ids = sonraki(son, parti);
    if (ids.empty()) return;
    PartiSonu p = partiCalistir(w, ids, Kip::Dilim);
    if (p.islenen > 0) son = ids[p.islenen - 1];
    if (p.yeniden > 0) {
      const auto from = ids.begin() + static_cast<std::ptrdiff_t>(p.islenen);
      const PartiSonu q = partiCalistir(w, std::vector<long long>(from, from + static_cast<std::ptrdiff_t>(p.yeniden)),
                                        Kip::KartKart, p.hata);
      son = *(from + static_cast<std::ptrdiff_t>(q.islenen) - 1);
      p.durdu = p.durdu || q.durdu;
    }
    if (p.durdu) {
      w.ozet.durduruldu = true;
      return;
    }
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
    partiler(w, [&](long long son, size_t n) {
      const auto from = std::upper_bound(sirali.begin(), sirali.end(), son);
      return std::vector<long long>(from, from + static_cast<std::ptrdiff_t>(std::min(n, static_cast<size_t>(sirali.end() - from))));
    });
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
                                            "\"Ulas\" > ? ORDER BY \"Ulas\" NULLS LAST LIMIT ?");
    partiler(w, [&](long long son, size_t n) {
      // The slice is read to its end before the batch writes: no read stays open meanwhile.
      dilim.reset();
      secim.bindTo(dilim);
      const int k = static_cast<int>(secim.values().size());
      dilim.bind(k + 1, son).bind(k + 2, static_cast<long long>(n));
      std::vector<long long> ulaslar;
      while (dilim.step()) ulaslar.push_back(dilim.getInt(0));
      dilim.reset();
      return ulaslar;
    });
  });
}

}  // namespace orv::depreciation
