// Data maintenance: count dates, depreciation summaries and rows without their parent.
#include "depreciation/maintenance.h"

#include <optional>

#include "assets/card_values.h"
#include "depreciation/ledger_store.h"
#include "depreciation/period_approval.h"
#include "users/rights.h"

namespace orv::depreciation {
namespace {

// Number of cards read and handled per transaction in kartlariDolas; with 1200 cards the walk
// takes slices of 500, 500 and 200, and then a fourth read that comes back empty and ends it.
constexpr int kDilim = 500;  // cards per committed slice

// Used only as the total shown in the progress; a query that yields no row gives 0.
int kartSayisi(db::Database& db) {
  auto st = db.prepare("SELECT COUNT(*) FROM \"Kart\"");
  return st.step() ? static_cast<int>(st.getInt(0)) : 0;
}

// Walks every card in Ulas order in committed slices, calling `isle` with each card's Ulas.
// Each slice is read and written in one transaction (the read run to its end first) and no
// transaction stays open between slices, so other writers take their turn there.
template <typename Isle>
void kartlariDolas(Session& s, ServisTuru tur, Prompter& p, ServisSonucu& sonuc, Isle&& isle) {
  db::Database& db = *s.companyDb;
  const int toplam = kartSayisi(db);
  // Keyset paging: each slice asks for the cards whose Ulas is above the last one handled, so
  // commits between slices neither skip nor repeat cards.
  auto dilim = db.prepare("SELECT \"Ulas\" FROM \"Kart\" WHERE \"Ulas\" > ?1 ORDER BY \"Ulas\" NULLS LAST LIMIT ?2");
  long long son = 0;
  for (;;) {
    db::Transaction tx(db);
    std::vector<long long> ulaslar;
    // Reset before binding because the same statement is reused for every slice and must start
    // again from its first row.
    dilim.reset();
    dilim.bind(1, son).bind(2, kDilim);
    while (dilim.step()) ulaslar.push_back(dilim.getInt(0));
    // Reset once the slice is fully read, so no read of Kart is left open while isle writes to it.
    dilim.reset();
    // An empty slice ends the walk; nothing was written in that last transaction.
    if (ulaslar.empty()) return;
    // If a slice held Ulas 3 to 512, the next one asks for Ulas above 512.
    son = ulaslar.back();
    for (long long ulas : ulaslar) {
      isle(ulas);
      ++sonuc.islenen;
      // A false return from the prompter means stop; the card just handled is already counted, and
      // the rest of the slice is left undone.
      if (!p.progress(servisBasligi(tur), sonuc.islenen, toplam)) {
        sonuc.durduruldu = true;
        break;
      }
    }
    // Committed even after a stop, so the cards handled in this slice stay written.
    tx.commit();
    if (sonuc.durduruldu) return;
  }
}

// Writes a card's last count date: the latest count date (the later made one on a tie) among
// the counts that ticked the card, or the zero date when none did. With YALNIZ_DEGISEN a card
// whose date is right is not written (the maintenance run over every card); a count's own
// cards are written all the same.
class SayimTarihiYazici {
 public:
  // The three statements are prepared once and reused for every card passed to yenile.
  SayimTarihiYazici(db::Database& db, bool yalnizDegisen)
      : yalnizDegisen_(yalnizDegisen),
        sonSayim_(db.prepare(
            "SELECT t.\"SayimTarihi\" FROM \"SayimAlt\" a JOIN \"SayimTop\" t ON t.\"Ulas\" ="
            " a.\"UlasSayimTop\" WHERE a.\"UlasDemirbas\" = ?1 AND a.\"Sayildi\" = 1"
            " ORDER BY t.\"SayimTarihi\" DESC, t.\"Ulas\" DESC LIMIT 1")),
        simdiki_(db.prepare("SELECT \"SayimTarihi\" FROM \"Kart\" WHERE \"Ulas\" = ?1")),
        yaz_(db.prepare("UPDATE \"Kart\" SET \"SayimTarihi\" = ?1 WHERE \"Ulas\" = ?2")) {}

  // When only changed dates are written, a card that has no Kart row yields no row here and is
  // skipped. Otherwise the UPDATE runs for every card, and a missing card simply updates nothing.
  // Dates are compared only with ==, so the test is negated rather than using !=.
  void yenile(long long ulasKart) {
    const Date tarih = tarihOku(sonSayim_, ulasKart);
    if (yalnizDegisen_) {
      simdiki_.reset();
      simdiki_.bind(1, ulasKart);
      const bool yazilacak = simdiki_.step() && !(simdiki_.getDate(0) == tarih);
      simdiki_.reset();
      if (!yazilacak) return;
    }
    yaz_.reset();
    yaz_.bind(1, tarih).bind(2, ulasKart);
    yaz_.run();
  }

 private:
  // Resets before binding so the reused statement starts fresh for each card, and again after
  // reading so no result stays open between cards.
  static Date tarihOku(db::Statement& st, long long ulasKart) {
    st.reset();
    st.bind(1, ulasKart);
    const Date tarih = st.step() ? st.getDate(0) : Date();
    st.reset();
    return tarih;
  }
  bool yalnizDegisen_;
  db::Statement sonSayim_, simdiki_, yaz_;
};

// Walks every card with only changed dates written, in committed slices.
void sayimTarihleri(Session& s, Prompter& p, ServisSonucu& sonuc) {
  SayimTarihiYazici yazici(*s.companyDb, true);
  kartlariDolas(s, ServisTuru::SayimTarihleri, p, sonuc,
                [&](long long ulas) { yazici.yenile(ulas); });
}

// Rebuilds a card's depreciation summary from its last ledger row (DefterKaydet's rule), read
// alone; a card whose summary is right is not written.
class OzetYazici {
 public:
  // The card's current summary and its last ledger row are read through statements prepared once
  // and reused for each card.
  explicit OzetYazici(db::Database& db)
      : repo_(db),
        kart_(db.prepare(
            "SELECT \"DegerlenmisTutar\", \"SonIslemTarihi\", \"DegerOrani\", \"NetDegerArtisi\","
            " \"DBirikmisAmortisman\", \"BirikmisAmortisman\", \"YeniKasaDegeri\" FROM \"Kart\""
            " WHERE \"Ulas\" = ?1")),
        son_(db.prepare(
            "SELECT \"Tarih\", \"IlkDeger\", \"DOrani\", \"DTutar\", \"NetDegerArtisi\","
            " \"DBirikmisAmortisman\", \"BirikmisAmortisman\", \"KasaDegeri\" FROM \"KartAmortisman\""
            " WHERE \"UlasKart\" = ?1 ORDER BY \"Tarih\" DESC, \"Ulas\" DESC LIMIT 1")) {}

  // Returns at once when the card is gone. Otherwise it builds the current summary and the summary
  // due from the last ledger row, and writes only when any of the seven fields differs. Doubles
  // are compared exactly, so even a last-digit difference causes a rewrite.
  void yenile(long long ulasKart) {
    kart_.reset();
    kart_.bind(1, ulasKart);
    if (!kart_.step()) return;  // gone meanwhile
    db::KartRow simdiki;
    simdiki.Ulas = ulasKart;
    simdiki.DegerlenmisTutar = kart_.getDouble(0);
    simdiki.SonIslemTarihi = kart_.getDate(1);
    simdiki.DegerOrani = kart_.getDouble(2);
    simdiki.NetDegerArtisi = kart_.getDouble(3);
    simdiki.DBirikmisAmortisman = kart_.getDouble(4);
    simdiki.BirikmisAmortisman = kart_.getDouble(5);
    simdiki.YeniKasaDegeri = kart_.getDouble(6);
    kart_.reset();
    // A card with no ledger rows gets nullopt here and so a null pointer, which gives kartOzeti's
    // empty-ledger summary; a card whose rows were all deleted has its summary zeroed.
    const std::optional<DefterSatiri> son = sonSatir(ulasKart);
    const db::KartRow ozet = kartOzeti(ulasKart, son ? &*son : nullptr);
    if (!ayni(ozet, simdiki)) repo_.updateSummary(ozet);
  }

 private:
  // Takes the row with the latest Tarih, and on a shared date the one with the higher Ulas. Only
  // the eight columns read are filled; the other fields of DefterSatiri keep their defaults.
  std::optional<DefterSatiri> sonSatir(long long ulasKart) {
    son_.reset();
    son_.bind(1, ulasKart);
    std::optional<DefterSatiri> out;
    if (son_.step()) {
      DefterSatiri r;
      r.Tarih = son_.getDate(0);
      r.Ilkdeger = son_.getDouble(1);
      r.DOrani = son_.getDouble(2);
      r.DTutar = son_.getDouble(3);
      r.NetDegerArtisi = son_.getDouble(4);
      r.DBirikmisAmortisman = son_.getDouble(5);
      r.BirikmisAmortisman = son_.getDouble(6);
      r.KasaDegeri = son_.getDouble(7);
      out = r;
    }
    son_.reset();
    return out;
  }
  // Ulas is left out because both rows are built for the same card.
  static bool ayni(const db::KartRow& a, const db::KartRow& b) {
    return a.DegerlenmisTutar == b.DegerlenmisTutar && a.SonIslemTarihi == b.SonIslemTarihi &&
           a.DegerOrani == b.DegerOrani && a.NetDegerArtisi == b.NetDegerArtisi &&
           a.DBirikmisAmortisman == b.DBirikmisAmortisman &&
           a.BirikmisAmortisman == b.BirikmisAmortisman && a.YeniKasaDegeri == b.YeniKasaDegeri;
  }
  db::KartRepository repo_;
  db::Statement kart_, son_;
};

void amortismanOzetleri(Session& s, Prompter& p, ServisSonucu& sonuc) {
  OzetYazici yazici(*s.companyDb);
  kartlariDolas(s, ServisTuru::AmortismanOzetleri, p, sonuc,
                [&](long long ulas) { yazici.yenile(ulas); });
}

// Lists ledger rows whose UlasKart names no card and count lines whose UlasSayimTop names no count
// header. Each list line gives the row's Ulas, its parent's Ulas, then the date or the card's
// Ulas. Both reads finish before any delete, and with sil false only the list is made and islenen
// stays 0.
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
    // The table name kept here is the one the delete step later uses for this row.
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
  // All deletes share one transaction, and the progress total is the number of listed rows. A stop
  // still commits the deletes done so far; the list keeps every row found.
  if (sil) {
    db::Transaction tx(db);
    for (const Yetim& y : yetimler) {
      // The table name comes only from the two literals above and is quoted as an identifier.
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
  // The end line is added whenever the function returns normally, including after a stop or a run
  // that only lists.
  sonuc.liste.push_back(kServisBitti);
}

}  // namespace

// The count-date kind needs the count maintenance right and the summary kind the ledger
// maintenance right; every other value needs the link-check right.
int servisHakki(ServisTuru tur) {
  if (tur == ServisTuru::SayimTarihleri) return users::kRightCountMaintenance;
  return tur == ServisTuru::AmortismanOzetleri ? users::kRightLedgerMaintenance
                                               : users::kRightDetailLinkCheck;
}

// BaglantiKontrolu breaks out to the shared caption below, which any value outside the enum also
// gets.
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

// Each text ends with the same instruction line, son, appended to it.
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

// Checks the active company first, then both the general service right and the right of the kind.
// Only db::DbError becomes an error result; slices committed before a failure stay written.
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

// The same walk as kind 0, with only the active-company check and no rights check.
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

// Opens no transaction and reports no progress. Every given card is written even when its date is
// already right, and a card listed twice is written twice with the same date.
void sayimTarihleriniYaz(db::Database& db, const std::vector<long long>& kartlar) {
  SayimTarihiYazici yazici(db, false);
  for (long long ulas : kartlar) yazici.yenile(ulas);
}

}  // namespace orv::depreciation
