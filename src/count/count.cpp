// Inventory counts: the counts, their working list, its save and the transfer to the cards.
#include "count/count.h"

#include <algorithm>

#include "assets/card_values.h"
#include "common/turkish.h"
#include "data/kart_repository.h"
#include "depreciation/maintenance.h"
#include "reports/table_export.h"

namespace orv::count {
namespace {

// On refusal the prompter shows kYetkiYok, and the caller returns an error without touching the
// database.
bool yetkili(const Session& s, int hak, Prompter& p) {
  if (s.hasRight(hak)) return true;
  p.message(MessageKind::Error, kYetkiYok);
  return false;
}

// Wraps the database error text in the one message used by all writing operations.
Status hata(const db::DbError& e) {
  return Status::error(std::string("Sayım bilgileri yazılamadı: ") + e.what());
}

// Another count (not `haric`) already has the date.
bool tarihKullanilmis(db::Database& db, Date tarih, long long haric) {
  // `haric` is the count allowed to keep the date. sayimDuzelt passes the count itself so it may
  // keep its own date; yeniSayim passes 0.
  auto st = db.prepare("SELECT 1 FROM \"SayimTop\" WHERE \"SayimTarihi\" = ?1 AND \"Ulas\" <> ?2");
  st.bind(1, tarih).bind(2, haric);
  return st.step();
}

// The zero date and a date already used are refused with a warning.
Status tarihUygun(Session& s, Date tarih, long long haric, Prompter& p) {
  std::string neden;
  // Serials 0 and 1 are both treated as an unset date.
  if (tarih.serial() <= 1)
    neden = "Lütfen Sayım Tarihini Belirleyiniz.";
  else if (tarihKullanilmis(*s.companyDb, tarih, haric))
    neden = kTarihVar;
  if (neden.empty()) return Status::ok();
  p.message(MessageKind::Warning, neden);
  return Status::error(neden);
}

// The distinct cards on a count's stored lines. Their last count date is recomputed after the
// count changes or is deleted.
std::vector<long long> sayimKartlari(db::Database& db, long long sayim) {
  auto st = db.prepare("SELECT DISTINCT \"UlasDemirbas\" FROM \"SayimAlt\" WHERE \"UlasSayimTop\" = ?1");
  st.bind(1, sayim);
  std::vector<long long> out;
  while (st.step()) out.push_back(st.getInt(0));
  return out;
}

SayimBilgisi bilgiOku(const db::Statement& st) {
  return {st.getInt(0), st.getDate(1), st.getText(2)};
}

SayimSatiri satirYap(const Session& s, long long ulasKart, const std::string& kod,
                     const std::string& adi, const std::string& zimmet) {
  return {ulasKart, assets::maskeliKod(s, kod), adi, zimmet, false};
}

struct KayitliSatir {
  long long Ulas, UlasDemirbas;
  std::string Zimmet;
  bool Sayildi;
};

// The rows come in Ulas order because kaydet pairs them by position with the working lines.
std::vector<KayitliSatir> kayitliSatirlar(db::Database& db, long long sayim) {
  auto st = db.prepare(
      "SELECT \"Ulas\", \"UlasDemirbas\", \"Zimmet\", \"Sayildi\" FROM \"SayimAlt\""
      " WHERE \"UlasSayimTop\" = ?1 ORDER BY \"Ulas\"");
  st.bind(1, sayim);
  std::vector<KayitliSatir> out;
  while (st.step()) out.push_back({st.getInt(0), st.getInt(1), st.getText(2), st.getInt(3) != 0});
  return out;
}

}  // namespace

// Among counts with the same date, the newest Ulas comes first.
Result<std::vector<SayimBilgisi>> sayimlar(Session& s) {
  try {
    auto st = s.companyDb->prepare(
        "SELECT \"Ulas\", \"SayimTarihi\", \"Aciklama\" FROM \"SayimTop\""
        " ORDER BY \"SayimTarihi\" DESC, \"Ulas\" DESC");
    std::vector<SayimBilgisi> out;
    while (st.step()) out.push_back(bilgiOku(st));
    return out;
  } catch (const db::DbError& e) {
    return Result<std::vector<SayimBilgisi>>::error(std::string("Sayımlar okunamadı: ") + e.what());
  }
}

// Unlike sayimlar, this catches no DbError, so a database failure reaches the caller as an
// exception.
Result<SayimBilgisi> sayimBul(Session& s, Date tarih) {
  auto st = s.companyDb->prepare(
      "SELECT \"Ulas\", \"SayimTarihi\", \"Aciklama\" FROM \"SayimTop\" WHERE \"SayimTarihi\" = ?1"
      " ORDER BY \"Ulas\" LIMIT 1");
  st.bind(1, tarih);
  if (!st.step())
    return Result<SayimBilgisi>::error(tarih.iso() + " tarihli sayım bulunamadı.");
  return bilgiOku(st);
}

Result<SayimBilgisi> yeniSayim(Session& s, Date tarih, const std::string& aciklama, Prompter& p) {
  if (!yetkili(s, kHakYeniSayim, p)) return Result<SayimBilgisi>::error(kYetkiYok);
  // tarihUygun has already shown the warning, so its error is returned as is.
  if (auto uygun = tarihUygun(s, tarih, 0, p); !uygun) return uygun;
  try {
    auto st = s.companyDb->prepare(
        "INSERT INTO \"SayimTop\" (\"SayimTarihi\", \"Aciklama\") VALUES (?1, ?2)");
    st.bind(1, tarih).bind(2, aciklama);
    st.run();
    return SayimBilgisi{s.companyDb->lastInsertId(), tarih, aciklama};
  } catch (const db::DbError& e) {
    return hata(e);
  }
}

Status sayimDuzelt(Session& s, long long sayim, Date tarih, const std::string& aciklama,
                   Prompter& p) {
  if (!yetkili(s, kHakTarihDuzelt, p)) return Status::error(kYetkiYok);
  if (auto uygun = tarihUygun(s, tarih, sayim, p); !uygun) return uygun;
  try {
    db::Database& db = *s.companyDb;
    // The date update and the recomputed card dates are committed together. The commit is reached
    // only when both steps succeed.
    db::Transaction tx(db);
    auto st = db.prepare(
        "UPDATE \"SayimTop\" SET \"SayimTarihi\" = ?1, \"Aciklama\" = ?2 WHERE \"Ulas\" = ?3");
    st.bind(1, tarih).bind(2, aciklama).bind(3, sayim);
    st.run();
    depreciation::sayimTarihleriniYaz(db, sayimKartlari(db, sayim));
    tx.commit();
  } catch (const db::DbError& e) {
    return hata(e);
  }
  return Status::ok();
}

Status aciklamaYaz(Session& s, long long sayim, const std::string& aciklama) {
  try {
    auto st = s.companyDb->prepare("UPDATE \"SayimTop\" SET \"Aciklama\" = ?1 WHERE \"Ulas\" = ?2");
    st.bind(1, aciklama).bind(2, sayim);
    st.run();
  } catch (const db::DbError& e) {
    return hata(e);
  }
  return Status::ok();
}

Status sayimSil(Session& s, long long sayim, Prompter& p) {
  if (!yetkili(s, kHakSayimSil, p)) return Status::error(kYetkiYok);
  // Any answer but Yes returns before anything is read or deleted.
  if (p.confirm(MessageKind::Confirmation, kSilSorusu) != Answer::Yes)
    return Status::error("Vazgeçildi.");
  try {
    db::Database& db = *s.companyDb;
    // The cards are collected before the lines are deleted, because afterwards the lines naming
    // them are gone.
    const auto kartlar = sayimKartlari(db, sayim);
    db::Transaction tx(db);
    db.prepare("DELETE FROM \"SayimAlt\" WHERE \"UlasSayimTop\" = ?1").bind(1, sayim).run();
    db.prepare("DELETE FROM \"SayimTop\" WHERE \"Ulas\" = ?1").bind(1, sayim).run();
    depreciation::sayimTarihleriniYaz(db, kartlar);
    tx.commit();
    return Status::ok();
  } catch (const db::DbError& e) {
    return hata(e);
  }
}

Result<SayimListesi> sayimAc(Session& s, long long sayim) {
  try {
    auto st = s.companyDb->prepare(
        "SELECT a.\"UlasDemirbas\", k.\"SabitKiymet\", k.\"Adi\", a.\"Zimmet\", a.\"Sayildi\""
        " FROM \"SayimAlt\" a LEFT JOIN \"Kart\" k ON k.\"Ulas\" = a.\"UlasDemirbas\""
        " WHERE a.\"UlasSayimTop\" = ?1 ORDER BY a.\"Ulas\"");
    st.bind(1, sayim);
    SayimListesi liste;
    liste.sayim = sayim;
    while (st.step()) {
      // The LEFT JOIN keeps a line even when its card is no longer in Kart.
      SayimSatiri satir = satirYap(s, st.getInt(0), st.getText(1), st.getText(2), st.getText(3));
      satir.Sayildi = st.getInt(4) != 0;
      // When a card has several stored lines, only the first by Ulas enters the list. The next
      // kaydet then deletes the surplus row, because fewer working lines than stored rows remain.
      liste.satirlar.emplace(satir.UlasKart, std::move(satir));  // a card once
    }
    return liste;
  } catch (const db::DbError& e) {
    return Result<SayimListesi>::error(std::string("Sayım okunamadı: ") + e.what());
  }
}

bool satirVar(Session& s, long long sayim) {
  auto st = s.companyDb->prepare("SELECT 1 FROM \"SayimAlt\" WHERE \"UlasSayimTop\" = ?1 LIMIT 1");
  st.bind(1, sayim);
  return st.step();
}

bool satirEkle(Session& s, SayimListesi& liste, long long ulasKart) {
  // A card already listed is refused without marking the list changed.
  if (liste.satirlar.count(ulasKart)) return false;
  const auto kart = db::KartRepository(*s.companyDb).find(ulasKart);
  if (!kart) return false;
  liste.satirlar.emplace(ulasKart, satirYap(s, ulasKart, kart->SabitKiymet, kart->Adi, kart->Zimmet));
  liste.degisti = true;
  return true;
}

bool satirDegistir(Session& s, SayimListesi& liste, long long eskiKart, long long yeniKart,
                   Prompter& p) {
  auto eski = liste.satirlar.find(eskiKart);
  // Both list checks come before the card lookup and the prompt, so a refused change never asks
  // the user.
  if (eski == liste.satirlar.end() || liste.satirlar.count(yeniKart)) return false;
  const auto kart = db::KartRepository(*s.companyDb).find(yeniKart);
  if (!kart || p.confirm(MessageKind::Confirmation, kSatirDegistirSorusu) != Answer::Yes)
    return false;
  SayimSatiri satir = satirYap(s, yeniKart, kart->SabitKiymet, kart->Adi, kart->Zimmet);
  // The counted mark carries over from the old line, while the custodian comes from the new card.
  satir.Sayildi = eski->second.Sayildi;
  liste.satirlar.erase(eski);
  liste.satirlar.emplace(yeniKart, std::move(satir));
  liste.degisti = true;
  return true;
}

bool satirSil(SayimListesi& liste, long long ulasKart, Prompter& p) {
  if (!liste.satirlar.count(ulasKart) ||
      p.confirm(MessageKind::Confirmation, kSatirSilSorusu) != Answer::Yes)
    return false;
  liste.satirlar.erase(ulasKart);
  liste.degisti = true;
  return true;
}

// The list is marked changed even when it is empty.
void hepsiniIsaretle(SayimListesi& liste, bool sayildi) {
  for (auto& [ulas, satir] : liste.satirlar) satir.Sayildi = sayildi;
  liste.degisti = true;
}

Result<int> topluEkle(Session& s, SayimListesi& liste, const assets::CardSelection& secim, Prompter& p) {
  std::vector<SayimSatiri> adaylar;
  try {
    assets::Condition w;
    assets::addCardSelection(w, secim);
    // Every candidate is read before the list is touched, so a DbError leaves the list unchanged.
    auto st = s.companyDb->prepare("SELECT \"Ulas\", \"SabitKiymet\", \"Adi\", \"Zimmet\" FROM \"Kart\" " +
                                   w.whereClause() + "ORDER BY \"Bolum\", \"SabitKiymet\", \"Ulas\"");
    w.bindTo(st);
    while (st.step())
      adaylar.push_back(satirYap(s, st.getInt(0), st.getText(1), st.getText(2), st.getText(3)));
  } catch (const db::DbError& e) {
    return Result<int>::error(std::string("Sabit kıymetler okunamadı: ") + e.what());
  }
  int eklenen = 0, bakilan = 0;
  for (auto& satir : adaylar) {
    if (!liste.satirlar.count(satir.UlasKart)) {
      liste.satirlar.emplace(satir.UlasKart, std::move(satir));
      ++eklenen;
    }
    // Progress counts every candidate, including cards already listed. A false answer stops the
    // loop, and the cards added so far stay.
    if (!p.progress("Toplu Sabit Kıymet Aktarma", ++bakilan, static_cast<int>(adaylar.size()))) break;
  }
  if (eklenen > 0) liste.degisti = true;
  return eklenen;
}

Status kaydet(Session& s, SayimListesi& liste, Prompter& p) {
  if (liste.sayim == 0) return Status::error("Açık sayım yok.");
  // A count without stored lines is saved under the new-count right; one with stored lines needs
  // the save right.
  if (!yetkili(s, satirVar(s, liste.sayim) ? kHakKaydet : kHakYeniSayim, p))
    return Status::error(kYetkiYok);
  try {
    db::Database& db = *s.companyDb;
    // The stored rows are read before the transaction starts and consumed in order by `i`.
    const auto kayitli = kayitliSatirlar(db, liste.sayim);
    db::Transaction tx(db);
    auto guncelle = db.prepare(
        "UPDATE \"SayimAlt\" SET \"UlasDemirbas\" = ?1, \"Zimmet\" = ?2, \"Sayildi\" = ?3"
        " WHERE \"Ulas\" = ?4");
    auto ekle = db.prepare(
        "INSERT INTO \"SayimAlt\" (\"UlasSayimTop\", \"UlasDemirbas\", \"Zimmet\", \"Sayildi\")"
        " VALUES (?1, ?2, ?3, ?4)");
    auto sil = db.prepare("DELETE FROM \"SayimAlt\" WHERE \"Ulas\" = ?1");
    // Working lines in card order take stored rows in Ulas order. For example, stored rows 100
    // (card 5) and 101 (card 9) with working cards 3, 5 and 9 give: row 100 rewritten to card 3,
    // row 101 to card 5, and card 9 inserted.
    size_t i = 0;
    for (const auto& [ulasKart, satir] : liste.satirlar) {
      const long long sayildi = satir.Sayildi ? 1 : 0;
      if (i < kayitli.size()) {
        const KayitliSatir& k = kayitli[i++];
        if (k.UlasDemirbas == ulasKart && k.Zimmet == satir.Zimmet && k.Sayildi == satir.Sayildi)
          continue;
        // Each prepared statement is reset before it is rebound for the next row.
        guncelle.reset();
        guncelle.bind(1, ulasKart).bind(2, satir.Zimmet).bind(3, sayildi).bind(4, k.Ulas).run();
      } else {
        ekle.reset();
        ekle.bind(1, liste.sayim).bind(2, ulasKart).bind(3, satir.Zimmet).bind(4, sayildi).run();
      }
    }
    // Stored rows beyond the working list are deleted. For example, three stored rows and one
    // working line delete the last two.
    for (; i < kayitli.size(); ++i) {
      sil.reset();
      sil.bind(1, kayitli[i].Ulas).run();
    }
    tx.commit();
  } catch (const db::DbError& e) {
    return hata(e);
  }
  // The changed flag is cleared only after a successful commit, so a failed save keeps it set.
  liste.degisti = false;
  return Status::ok();
}

Result<int> kartlaraAktar(Session& s, Prompter& p) {
  const auto hepsi = sayimlar(s);
  if (!hepsi) return Result<int>::error(hepsi.message());
  // A company with no counts returns 0 without running the recomputation.
  if (hepsi->empty()) return 0;
  const auto sonuc = depreciation::sayimTarihleriniYenile(s, p);
  if (!sonuc) return Result<int>::error(sonuc.message());
  return sonuc->islenen;
}

reports::ReportTable sayimTablosu(const SayimListesi& liste) {
  using K = reports::ColumnKind;
  reports::ReportTable table({{"Sabit Kıymet Kodu", K::Text, 25},
                              {"Adı", K::Text, 40},
                              {"Zimmet", K::Text, 25},
                              {"Sayıldı", K::Text, 1}});
  std::vector<const SayimSatiri*> satirlar;
  for (const auto& [ulas, satir] : liste.satirlar) satirlar.push_back(&satir);
  // Rows are sorted by Turkish comparison of the masked codes. stable_sort keeps equal codes in
  // card order.
  std::stable_sort(satirlar.begin(), satirlar.end(), [](const SayimSatiri* a, const SayimSatiri* b) {
    return trCompare(a->SabitKiymet, b->SabitKiymet) < 0;
  });
  for (const SayimSatiri* satir : satirlar) {
    reports::ReportRow row = table.newRow();
    // The "Sayıldı" column holds "X" for a counted line and stays empty otherwise.
    row.cells = {satir->SabitKiymet, satir->Adi, satir->Zimmet, std::string(satir->Sayildi ? "X" : "")};
    table.append(std::move(row));
  }
  return table;
}

Status sayimTablosuKaydet(const SayimListesi& liste, const std::string& path) {
  return reports::writeXlsx(sayimTablosu(liste), path);
}

}  // namespace orv::count
