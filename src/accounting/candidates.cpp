// The candidate query of voucher generation, built from fixed SQL pieces with bound values.
#include "accounting/candidates.h"

#include "common/turkish.h"
#include "data/rows.h"

namespace orv::accounting {
namespace {

const char* kColumns =
    "SELECT B.Ulas, A.Bolum, A.SabitKiymet, A.Adi, A.MuhKod1, A.MuhKod2, A.MuhKod3, A.MuhKod4, "
    "B.Tarih, B.DAmortisman, B.NetDegerArtisi, B.AmortismanTutari, B.MuhFisNo, B.MuhFisTarih ";

struct Conditions {
  std::vector<std::string> parts;
  std::vector<db::Value> values;

  std::string param(db::Value v) {
    values.push_back(std::move(v));
    return "?" + std::to_string(values.size());
  }
  void add(std::string part) { parts.push_back("(" + std::move(part) + ")"); }

  void in(const char* column, const std::vector<int>& stored) {
    if (stored.empty()) return;
    std::string list;
    for (int v : stored) list += (list.empty() ? "" : ", ") + param(static_cast<long long>(v));
    add(std::string(column) + " IN (" + list + ")");
  }

  template <typename T>
  void range(const std::string& column, const T& from, const T& to, bool fromSet, bool toSet) {
    if (fromSet && toSet && from == to) add(column + " = " + param(from));
    else if (fromSet && !toSet) add(column + " >= " + param(from));
    else if (fromSet) add(column + " >= " + param(from) + " AND " + column + " <= " + param(to));
    else if (toSet) add(column + " <= " + param(to) + " OR " + column + " IS NULL");
  }
  void codes(const std::string& column, const KodAraligi& r) {
    range(column, r.bas, r.bit, !r.bas.empty(), !r.bit.empty());
  }
  void dates(const std::string& column, const TarihAraligi& r) {
    range(column, r.bas, r.bit, !r.bas.isNull(), !r.bit.isNull());
  }

  // Assets not sold or transferred out before the voucher date and not received after it; a
  // date at or before 01.01.1900 counts as none.
  void exitClause(Date voucherDate) {
    if (voucherDate.isNull()) return;
    const std::string none = param(Date::fromYMD(1900, 1, 1)), f = param(voucherDate);
    for (auto [column, cmp] : {std::pair{"A.Sat_Tarih", ">="}, {"A.Transfer_Tarih", ">="},
                               {"A.GelenTransferTarihi", "<="}})
      add(std::string(column) + " IS NULL OR " + column + " <= " + none + " OR " + column + " " +
          cmp + " " + f);
  }
};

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

Conditions conditionsOf(const AdayKriterleri& k) {
  Conditions c;
  c.add("B.Tarih >= " + c.param(Date::fromYMD(k.yil, 1, 1)) + " AND B.Tarih <= " +
        c.param(Date::fromYMD(k.yil, 12, 31)));
  c.in("A.Hesap_Sekli", k.hesapSekli);
  c.in("A.Amortisman_Sekli", k.amortismanSekli);
  c.in("A.Amortisman_Donemi", k.amortismanDonemi);
  c.codes("A.Bolum", k.bolum);
  c.codes("A.SabitKiymet", k.sabitKiymet);
  for (int i = 0; i < 4; ++i) c.codes("A.Ozel" + std::to_string(i + 1), k.ozelKod[i]);
  c.dates("A.Amortisman_Baslama", k.baslama);
  c.dates("A.SonIslemTarihi", k.sonIslem);
  c.dates("B.Tarih", k.hesaplama);
  c.exitClause(k.fisTarihi);
  return c;
}

}  // namespace

std::vector<int> checkListValues(const std::vector<bool>& checked) {
  std::vector<int> values;
  for (size_t i = 1; i < checked.size(); ++i)
    if (checked[i]) values.push_back(static_cast<int>(i) - 1);
  const bool all = (!checked.empty() && checked[0]) || values.size() + 1 == checked.size();
  return all ? std::vector<int>{} : values;
}

bool Aday::muhasebelesmis() const { return !trim(muhFisNo).empty(); }

bool secilebilir(const Aday& aday, bool muhasebelesmisSecilebilir) {
  return muhasebelesmisSecilebilir || !aday.muhasebelesmis();
}

Result<std::vector<Aday>> AdaylariGetir(db::Database& company, const AdayKriterleri& k) {
  if (k.yil < 1 || k.yil > 9999) return Result<std::vector<Aday>>::error("Geçersiz işlem yılı.");
  const Conditions c = conditionsOf(k);
  std::string sql = std::string(kColumns) + "FROM Kart A JOIN KartAmortisman B ON A.Ulas = B.UlasKart WHERE ";
  for (size_t i = 0; i < c.parts.size(); ++i) sql += (i ? " AND " : "") + c.parts[i];
  sql += " ORDER BY A.Bolum, A.SabitKiymet, B.Tarih, B.Ulas";
  try {
    auto st = company.prepare(sql);
    for (size_t i = 0; i < c.values.size(); ++i) db::bindValue(st, static_cast<int>(i + 1), c.values[i]);
    std::vector<Aday> rows;
    while (st.step()) rows.push_back(readAday(st));
    return rows;
  } catch (const db::DbError& e) {
    return Result<std::vector<Aday>>::error(std::string("Aday satırlar okunamadı: ") + e.what());
  }
}

std::vector<Aday> adaylarByUlas(db::Database& db, const std::string& schema, const std::vector<long long>& ulas) {
  const std::string p = db::quoteIdent(schema) + ".";
  auto st = db.prepare(std::string(kColumns) + "FROM " + p + "Kart A JOIN " + p +
                       "KartAmortisman B ON A.Ulas = B.UlasKart WHERE B.Ulas = ?1");
  std::vector<Aday> rows;
  for (long long u : ulas) {
    st.reset();
    st.bind(1, u);
    if (st.step()) rows.push_back(readAday(st));
  }
  return rows;
}

}  // namespace orv::accounting
