// The candidate query of voucher generation: the shared card selection over Kart (A) and the
// year's ledger rows (B), every value bound.
#include "accounting/candidates.h"

#include <algorithm>
#include <unordered_map>

#include "common/turkish.h"
#include "data/rows.h"

namespace orv::accounting {
namespace {

const char* kColumns =
    "SELECT B.Ulas, A.Bolum, A.SabitKiymet, A.Adi, A.MuhKod1, A.MuhKod2, A.MuhKod3, A.MuhKod4, "
    "B.Tarih, B.DAmortisman, B.NetDegerArtisi, B.AmortismanTutari, B.MuhFisNo, B.MuhFisTarih ";

Aday readAday(const db::Statement& st) {
  Aday a;
  a.ulas = st.getInt(0);
  a.bolum = st.getText(1);
  a.sabitKiymet = st.getText(2);
  a.adi = st.getText(3);
  for (int i = 0; i < 4; ++i) a.muhKod[i] = st.getText(4 + i);
  a.tarih = st.getDate(8);
  a.dAmortisman = st.getDouble(9);
  a.netDegerArtisi = st.getDouble(10);
  a.amortismanTutari = st.getDouble(11);
  a.muhFisNo = st.getText(12);
  a.muhFisTarih = st.getDate(13);
  return a;
}

// The ledger rows of the year (B) of the cards the selection takes (A).
assets::Condition conditionOf(const AdayKriterleri& k) {
  assets::Condition w("A.");
  w.add("(B.Tarih >= ? AND B.Tarih <= ?)", {Date::fromYMD(k.yil, 1, 1), Date::fromYMD(k.yil, 12, 31)});
  assets::addCardSelection(w, k);
  assets::Condition ledger("B.");
  assets::addDateRange(ledger, "Tarih", k.hesaplama);
  w.addGroup(ledger);
  return w;
}

}  // namespace

bool Aday::muhasebelesmis() const { return !trim(muhFisNo).empty(); }

bool secilebilir(const Aday& aday, bool muhasebelesmisSecilebilir) {
  return muhasebelesmisSecilebilir || !aday.muhasebelesmis();
}

Result<std::vector<Aday>> AdaylariGetir(db::Database& company, const AdayKriterleri& k) {
  if (k.yil < 1 || k.yil > 9999) return Result<std::vector<Aday>>::error("Geçersiz işlem yılı.");
  const assets::Condition w = conditionOf(k);
  const std::string sql = std::string(kColumns) + "FROM Kart A JOIN KartAmortisman B ON A.Ulas = B.UlasKart " +
                          w.whereClause() + "ORDER BY A.Bolum, A.SabitKiymet, B.Tarih, B.Ulas";
  try {
    auto st = company.prepare(sql);
    w.bindTo(st);
    std::vector<Aday> rows;
    while (st.step()) rows.push_back(readAday(st));
    return rows;
  } catch (const db::DbError& e) {
    return Result<std::vector<Aday>>::error(std::string("Aday satırlar okunamadı: ") + e.what());
  }
}

std::vector<Aday> adaylarByUlas(db::Database& db, const std::string& schema, const std::vector<long long>& ulas) {
  // One query for each batch of keys (on a server one round trip, not one a row).
  constexpr size_t kBatch = 960;  // within the 999 parameters of older SQLite builds
  const std::string p = db::quoteIdent(schema) + ".";
  std::vector<Aday> rows;
  std::unordered_map<long long, Aday> found;
  for (size_t from = 0; from < ulas.size(); from += kBatch) {
    const size_t n = std::min(kBatch, ulas.size() - from);
    std::string in;
    for (size_t i = 0; i < n; ++i) in += (i ? ", ?" : "?") + std::to_string(i + 1);
    auto st = db.prepare(std::string(kColumns) + "FROM " + p + "Kart A JOIN " + p +
                         "KartAmortisman B ON A.Ulas = B.UlasKart WHERE B.Ulas IN (" + in + ")");
    for (size_t i = 0; i < n; ++i) st.bind(static_cast<int>(i + 1), ulas[from + i]);
    found.clear();
    while (st.step()) {
      Aday a = readAday(st);
      found.emplace(a.ulas, std::move(a));
    }
    for (size_t i = from; i < from + n; ++i)
      if (auto it = found.find(ulas[i]); it != found.end()) rows.push_back(it->second);
  }
  return rows;
}

}  // namespace orv::accounting
