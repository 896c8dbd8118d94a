// Data maintenance: count dates, depreciation summaries and rows without their parent.
#include "depreciation/maintenance.h"

#include "assets/card_values.h"
#include "depreciation/ledger_store.h"
#include "depreciation/period_approval.h"

namespace orv::depreciation {
namespace {

constexpr int kDilim = 500;  // cards per committed slice

int kartSayisi(db::Database& db) {
  auto st = db.prepare("SELECT COUNT(*) FROM \"Kart\"");
  return st.step() ? static_cast<int>(st.getInt(0)) : 0;
}

// Walks every card in Ulas order in committed slices, calling `isle` with each card's Ulas.
template <typename Isle>
void kartlariDolas(Session& s, ServisTuru tur, Prompter& p, ServisSonucu& sonuc, Isle&& isle) {
  db::Database& db = *s.companyDb;
  const int toplam = kartSayisi(db);
  auto dilim = db.prepare("SELECT \"Ulas\" FROM \"Kart\" WHERE \"Ulas\" > ?1 ORDER BY \"Ulas\" LIMIT ?2");
  long long son = 0;
  for (;;) {
    std::vector<long long> ulaslar;
    dilim.reset();
    dilim.bind(1, son).bind(2, kDilim);
    while (dilim.step()) ulaslar.push_back(dilim.getInt(0));
    if (ulaslar.empty()) return;
    son = ulaslar.back();
    db::Transaction tx(db);
    for (long long ulas : ulaslar) {
      isle(ulas);
      ++sonuc.islenen;
      if (!p.progress(servisBasligi(tur), sonuc.islenen, toplam)) {
        sonuc.durduruldu = true;
        break;
      }
    }
    tx.commit();
    if (sonuc.durduruldu) return;
  }
}

// Writes a card's last count date: the latest count date (the later made one on a tie) among
// the counts that ticked the card, or the zero date when none did.
class SayimTarihiYazici {
 public:
  explicit SayimTarihiYazici(db::Database& db)
      : sonSayim_(db.prepare(
            "SELECT t.\"SayimTarihi\" FROM \"SayimAlt\" a JOIN \"SayimTop\" t ON t.\"Ulas\" ="
            " a.\"UlasSayimTop\" WHERE a.\"UlasDemirbas\" = ?1 AND a.\"Sayildi\" = 1"
            " ORDER BY t.\"SayimTarihi\" DESC, t.\"Ulas\" DESC LIMIT 1")),
        yaz_(db.prepare("UPDATE \"Kart\" SET \"SayimTarihi\" = ?1 WHERE \"Ulas\" = ?2")) {}

  void yenile(long long ulasKart) {
    sonSayim_.reset();
    sonSayim_.bind(1, ulasKart);
    const Date tarih = sonSayim_.step() ? sonSayim_.getDate(0) : Date();
    sonSayim_.reset();
    yaz_.reset();
    yaz_.bind(1, tarih).bind(2, ulasKart);
    yaz_.run();
  }

 private:
  db::Statement sonSayim_, yaz_;
};

void sayimTarihleri(Session& s, Prompter& p, ServisSonucu& sonuc) {
  SayimTarihiYazici yazici(*s.companyDb);
  kartlariDolas(s, ServisTuru::SayimTarihleri, p, sonuc,
                [&](long long ulas) { yazici.yenile(ulas); });
}

void amortismanOzetleri(Session& s, Prompter& p, ServisSonucu& sonuc) {
  db::KartRepository repo(*s.companyDb);
  kartlariDolas(s, ServisTuru::AmortismanOzetleri, p, sonuc, [&](long long ulas) {
    const auto satirlar = repo.ledgerOf(ulas);
    if (satirlar.empty()) {
      kartOzetiYaz(repo, ulas, nullptr);
    } else {
      const DefterSatiri son = toWorkingRow(satirlar.back());
      kartOzetiYaz(repo, ulas, &son);
    }
  });
}

void baglantiKontrolu(Session& s, bool sil, Prompter& p, ServisSonucu& sonuc) {
  db::Database& db = *s.companyDb;
  struct Yetim {
    const char* tablo;
    long long ulas;
  };
  std::vector<Yetim> yetimler;
  auto amortisman = db.prepare(
      "SELECT a.\"Ulas\", a.\"UlasKart\", a.\"Tarih\" FROM \"KartAmortisman\" a WHERE NOT EXISTS"
      " (SELECT 1 FROM \"Kart\" k WHERE k.\"Ulas\" = a.\"UlasKart\") ORDER BY a.\"Ulas\"");
  while (amortisman.step()) {
    sonuc.liste.push_back("Amortisman Dosyası : " + std::to_string(amortisman.getInt(0)) + "; " +
                          std::to_string(amortisman.getInt(1)) + "; " +
                          assets::tarihMetni(s, amortisman.getDate(2)));
    yetimler.push_back({"KartAmortisman", amortisman.getInt(0)});
  }
  auto sayim = db.prepare(
      "SELECT a.\"Ulas\", a.\"UlasSayimTop\", a.\"UlasDemirbas\" FROM \"SayimAlt\" a WHERE NOT"
      " EXISTS (SELECT 1 FROM \"SayimTop\" t WHERE t.\"Ulas\" = a.\"UlasSayimTop\")"
      " ORDER BY a.\"Ulas\"");
  while (sayim.step()) {
    sonuc.liste.push_back("Sayım Detay Dosyası : " + std::to_string(sayim.getInt(0)) + "; " +
                          std::to_string(sayim.getInt(1)) + "; " + std::to_string(sayim.getInt(2)));
    yetimler.push_back({"SayimAlt", sayim.getInt(0)});
  }
  if (sil) {
    db::Transaction tx(db);
    for (const Yetim& y : yetimler) {
      auto st = db.prepare("DELETE FROM " + db::quoteIdent(y.tablo) + " WHERE \"Ulas\" = ?1");
      st.bind(1, y.ulas);
      st.run();
      ++sonuc.islenen;
      if (!p.progress(servisBasligi(ServisTuru::BaglantiKontrolu), sonuc.islenen,
                      static_cast<int>(yetimler.size()))) {
        sonuc.durduruldu = true;
        break;
      }
    }
    tx.commit();
  }
  sonuc.liste.push_back(kServisBitti);
}

}  // namespace

int servisHakki(ServisTuru tur) {
  return tur == ServisTuru::SayimTarihleri ? 3530 : tur == ServisTuru::AmortismanOzetleri ? 3540 : 3550;
}

std::string servisBasligi(ServisTuru tur) {
  switch (tur) {
    case ServisTuru::SayimTarihleri:
      return "Sayım Bilgilerinin Kontrolü/Güncellenmesi";
    case ServisTuru::AmortismanOzetleri:
      return "Amortisman Bilgilerinin Kontrolü/Güncellenmesi";
    case ServisTuru::BaglantiKontrolu:
      break;
  }
  return "Sabit Kıymet Bilgilerinin Güncellenmesi";
}

std::string servisMetni(ServisTuru tur) {
  const std::string son = "\nİşleme Başlamak İçin \"Başla\" Butonuna Basınız.";
  switch (tur) {
    case ServisTuru::SayimTarihleri:
      return "Sabit Kıymet Bilgileri ile Sayım Bilgileri \nBağlantıları Kontrol Edilecektir." + son;
    case ServisTuru::AmortismanOzetleri:
      return "Sabit Kıymet Bilgileri ile Amortisman Bilgileri \nBağlantıları Kontrol Edilecektir." +
             son;
    case ServisTuru::BaglantiKontrolu:
      break;
  }
  return "Sabit Kıymet Bilgileri ve Bağlantı \nDosyaları Genel Olarak Kontrol Edilecektir." + son;
}

Result<ServisSonucu> servisCalistir(Session& s, ServisTuru tur, bool sil, Prompter& p) {
  if (!s.companyActive()) return Result<ServisSonucu>::error("Aktif firma yok.");
  if (!s.hasRight(kRightService) || !s.hasRight(servisHakki(tur)))
    return Result<ServisSonucu>::error("Programda Bu İşlemi Yapmaya Yetkili Değilsiniz");
  ServisSonucu sonuc;
  try {
    switch (tur) {
      case ServisTuru::SayimTarihleri:
        sayimTarihleri(s, p, sonuc);
        break;
      case ServisTuru::AmortismanOzetleri:
        amortismanOzetleri(s, p, sonuc);
        break;
      case ServisTuru::BaglantiKontrolu:
        baglantiKontrolu(s, sil, p, sonuc);
        break;
    }
  } catch (const db::DbError& e) {
    return Result<ServisSonucu>::error(std::string("Servis işlemi yapılamadı: ") + e.what());
  }
  return sonuc;
}

Result<ServisSonucu> sayimTarihleriniYenile(Session& s, Prompter& p) {
  if (!s.companyActive()) return Result<ServisSonucu>::error("Aktif firma yok.");
  ServisSonucu sonuc;
  try {
    sayimTarihleri(s, p, sonuc);
  } catch (const db::DbError& e) {
    return Result<ServisSonucu>::error(std::string("Sayım tarihleri güncellenemedi: ") + e.what());
  }
  return sonuc;
}

void sayimTarihleriniYaz(db::Database& db, const std::vector<long long>& kartlar) {
  SayimTarihiYazici yazici(db);
  for (long long ulas : kartlar) yazici.yenile(ulas);
}

}  // namespace orv::depreciation
