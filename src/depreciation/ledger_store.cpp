// DefterYukle and DefterKaydet over KartAmortisman and the card summary in Kart.
#include "depreciation/ledger_store.h"

#include <cstdio>
#include <vector>

namespace orv::depreciation {

db::KartRow kartOzeti(long long ulasKart, const DefterSatiri* son) {
  db::KartRow ozet;
  ozet.Ulas = ulasKart;
  if (son != nullptr) {
    ozet.DegerlenmisTutar = son->DTutar != 0 ? son->DTutar : son->Ilkdeger;
    ozet.SonIslemTarihi = son->Tarih;
    ozet.DegerOrani = son->DOrani;
    ozet.NetDegerArtisi = son->NetDegerArtisi;
    ozet.DBirikmisAmortisman = son->DBirikmisAmortisman;
    ozet.BirikmisAmortisman = son->BirikmisAmortisman;
    ozet.YeniKasaDegeri = son->KasaDegeri;
  }
  return ozet;
}

DefterSatiri toWorkingRow(const db::LedgerRow& r) {
  DefterSatiri s;
  s.Tarih = r.Tarih;
  s.Ilkdeger = r.IlkDeger;
  s.DOrani = r.DOrani;
  s.DTutar = r.DTutar;
  s.DAmortisman = r.DAmortisman;
  s.DBirikmisAmortisman = r.DBirikmisAmortisman;
  s.NetDegerArtisi = r.NetDegerArtisi;
  s.AmortismanOrani = r.AmortismanOrani;
  s.AmortismanTutari = r.AmortismanTutari;
  s.BirikmisAmortisman = r.BirikmisAmortisman;
  s.KasaDegeri = r.KasaDegeri;
  s.CreateBy = r.CreateBy;
  s.CreateDate = r.CreateDate;
  s.ModifiedBy = r.ModifiedBy;
  s.ModifiedDate = r.ModifiedDate;
  s.kayitUlas = r.Ulas;
  return s;
}

db::LedgerRow toStoredRow(const DefterSatiri& s, long long ulasKart) {
  db::LedgerRow r;
  r.Ulas = s.kayitUlas;
  r.UlasKart = ulasKart;
  r.Tarih = s.Tarih;
  r.IlkDeger = s.Ilkdeger;
  r.DOrani = s.DOrani;
  r.DTutar = s.DTutar;
  r.DAmortisman = s.DAmortisman;
  r.DBirikmisAmortisman = s.DBirikmisAmortisman;
  r.NetDegerArtisi = s.NetDegerArtisi;
  r.AmortismanOrani = s.AmortismanOrani;
  r.AmortismanTutari = s.AmortismanTutari;
  r.BirikmisAmortisman = s.BirikmisAmortisman;
  r.KasaDegeri = s.KasaDegeri;
  r.CreateBy = s.CreateBy;
  r.CreateDate = s.CreateDate;
  r.ModifiedBy = s.ModifiedBy;
  r.ModifiedDate = s.ModifiedDate;
  return r;
}

namespace {

// The fingerprint of the stored rows that DefterKaydet compares (voucher marks excluded).
std::string saklananImza(const std::vector<db::LedgerRow>& kayitli) {
  std::string imza;
  char buf[64];
  for (const auto& r : kayitli) {
    imza += std::to_string(r.Ulas) + ";" + r.Tarih.iso() + ";" + r.CreateDate + ";" +
            r.ModifiedDate;
    for (double v : {r.IlkDeger, r.DOrani, r.DTutar, r.DAmortisman, r.DBirikmisAmortisman,
                     r.NetDegerArtisi, r.AmortismanOrani, r.AmortismanTutari,
                     r.BirikmisAmortisman, r.KasaDegeri}) {
      std::snprintf(buf, sizeof buf, ";%.17g", v);
      imza += buf;
    }
    imza += "\n";
  }
  return imza;
}

// Whether the working row still holds what its stored row holds in the engine's columns (the
// voucher marks are not the engine's and never written from a working ledger).
bool ayni(const DefterSatiri& s, const db::LedgerRow& r) {
  return s.Tarih == r.Tarih && s.Ilkdeger == r.IlkDeger && s.DOrani == r.DOrani &&
         s.DTutar == r.DTutar && s.DAmortisman == r.DAmortisman &&
         s.DBirikmisAmortisman == r.DBirikmisAmortisman && s.NetDegerArtisi == r.NetDegerArtisi &&
         s.AmortismanOrani == r.AmortismanOrani && s.AmortismanTutari == r.AmortismanTutari &&
         s.BirikmisAmortisman == r.BirikmisAmortisman && s.KasaDegeri == r.KasaDegeri &&
         s.CreateBy == r.CreateBy && s.CreateDate == r.CreateDate &&
         s.ModifiedBy == r.ModifiedBy && s.ModifiedDate == r.ModifiedDate;
}

}  // namespace

Status DefterYukle(db::Database& db, long long ulasKart, CalismaDefteri& defter) {
  defter.ulasKart = ulasKart;
  defter.satirlar.clear();
  defter.yuklenenImza.reset();
  try {
    db::KartRepository repo(db);
    const std::vector<db::LedgerRow> kayitli = repo.ledgerOf(ulasKart);
    for (const auto& row : kayitli) defter.satirlar.push_back(toWorkingRow(row));
    defter.yuklenenImza = saklananImza(kayitli);
    return Status::ok();
  } catch (const db::DbError& e) {
    defter.satirlar.clear();
    return Status::error(std::string("Amortisman tablosu okunamadı: ") + e.what());
  }
}

namespace {

// The stored row a working row was loaded from, or nullptr when it is new or was deleted
// meanwhile. Rows keep their order, so the one after the last match is tried first.
const db::LedgerRow* saklananSatir(const std::vector<db::LedgerRow>& kayitli, long long ulas,
                                   size_t& sonraki) {
  if (ulas == 0) return nullptr;
  if (sonraki < kayitli.size() && kayitli[sonraki].Ulas == ulas) return &kayitli[sonraki++];
  for (size_t i = 0; i < kayitli.size(); ++i)
    if (kayitli[i].Ulas == ulas) {
      sonraki = i + 1;
      return &kayitli[i];
    }
  return nullptr;
}

}  // namespace

void defterYaz(db::KartRepository& repo, CalismaDefteri& defter,
               const std::vector<db::LedgerRow>& kayitli) {
  // Whether the card is still there is not asked (its rows are written all the same), so on a
  // server the summary goes without waiting for its answer; a failure comes out by the commit.
  repo.sendSummary(kartOzeti(defter.ulasKart, defter.satirlar.empty() ? nullptr : &defter.satirlar.back()));
  std::vector<const db::LedgerRow*> saklanan(defter.satirlar.size());
  std::vector<bool> kalan(kayitli.size());
  size_t sonraki = 0;
  for (size_t i = 0; i < defter.satirlar.size(); ++i)
    if ((saklanan[i] = saklananSatir(kayitli, defter.satirlar[i].kayitUlas, sonraki)))
      kalan[static_cast<size_t>(saklanan[i] - kayitli.data())] = true;
  for (size_t i = 0; i < kayitli.size(); ++i)
    if (!kalan[i]) repo.deleteLedgerRow(kayitli[i].Ulas);
  std::vector<DefterSatiri*> added;
  std::vector<db::LedgerRow> addedRows;
  for (size_t i = 0; i < defter.satirlar.size(); ++i) {
    DefterSatiri& s = defter.satirlar[i];
    if (saklanan[i] && ayni(s, *saklanan[i])) continue;  // nothing to write
    const db::LedgerRow row = toStoredRow(s, defter.ulasKart);
    // A stored row deleted meanwhile by someone else is written again as a new row.
    if (saklanan[i] && repo.updateLedgerRow(row)) continue;
    added.push_back(&s);
    addedRows.push_back(row);
  }
  const std::vector<long long> ids = repo.insertLedgerRows(addedRows);   // together: fewer round trips
  for (size_t i = 0; i < ids.size(); ++i) added[i]->kayitUlas = ids[i];
}

std::optional<std::vector<db::LedgerRow>> yeniSatirlar(const CalismaDefteri& defter,
                                                       const std::vector<db::LedgerRow>& kayitli) {
  if (defter.satirlar.size() < kayitli.size()) return std::nullopt;
  for (size_t i = 0; i < kayitli.size(); ++i)
    if (defter.satirlar[i].kayitUlas != kayitli[i].Ulas || !ayni(defter.satirlar[i], kayitli[i]))
      return std::nullopt;
  std::vector<db::LedgerRow> yeni;
  for (size_t i = kayitli.size(); i < defter.satirlar.size(); ++i) {
    if (defter.satirlar[i].kayitUlas != 0) return std::nullopt;
    yeni.push_back(toStoredRow(defter.satirlar[i], defter.ulasKart));
  }
  return yeni;
}

Status DefterKaydet(db::Database& db, CalismaDefteri& defter) {
  const CalismaDefteri once = defter;  // identities as they were, should the save fail
  try {
    db::KartRepository repo(db);
    db::Transaction tx(db);
    const std::vector<db::LedgerRow> kayitli = repo.ledgerOf(defter.ulasKart);
    if (defter.yuklenenImza && *defter.yuklenenImza != saklananImza(kayitli)) return Status::error(kDefterDegisti);
    defterYaz(repo, defter, kayitli);
    defter.yuklenenImza = saklananImza(repo.ledgerOf(defter.ulasKart));
    tx.commit();
    return Status::ok();
  } catch (const db::DbError& e) {
    defter = once;
    return Status::error(std::string("Amortisman tablosu saklanamadı: ") + e.what());
  }
}

}  // namespace orv::depreciation
