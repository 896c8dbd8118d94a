// Counters, journal numbers and voucher numbers of the accounting year.
#include "accounting/numbering.h"

#include <algorithm>

#include "common/codes.h"
#include "common/text_helpers.h"
#include "common/turkish.h"

namespace orv::accounting {
namespace {

enum Scope { All = 0, OnDate = 1, TypeD = 2 };

int scopeOf(int scheme) {
  switch (scheme) {
    case 2: return OnDate;
    case 3: return TypeD;
    case 4: return OnDate | TypeD;
    default: return All;
  }
}

// The voucher numbers within the scope, as stored.
std::vector<std::string> numbersIn(db::Database& year, int scope, Date date) {
  std::string sql = "SELECT FisNo FROM FisTop WHERE 1 = 1";
  if (scope & OnDate) sql += " AND Tarih = ?1";
  if (scope & TypeD) sql += " AND Fis_Cinsi = ?2";
  auto st = year.prepare(sql);
  if (scope & OnDate) st.bind(1, date);
  if (scope & TypeD) st.bind(2, kVoucherType);
  std::vector<std::string> out;
  while (st.step()) out.push_back(st.getText(0));
  return out;
}

long long largest(const std::vector<std::string>& numbers) {
  long long best = 0;
  for (const auto& n : numbers) best = std::max(best, fisNoSayisi(n).value_or(0));
  return best;
}

std::string padded(long long number, int width) {
  return pad(std::to_string(number), "0", width, PadKind::Left);
}

}  // namespace

int FisNoAyarlari::sema() const {
  const auto n = fisNoSayisi(maske);
  return n && *n >= 1 && *n <= 4 ? static_cast<int>(*n) : 0;
}

FisNoAyarlari readFisNoAyarlari(db::Database& year, int width) {
  FisNoAyarlari a;
  a.haneSayisi = width > 0 ? width : 6;
  auto st = year.prepare("SELECT FisNo_Maskesi, FisNo_Baslangic FROM FirmaSabitleri ORDER BY Ulas LIMIT 1");
  if (st.step()) {
    a.maske = st.getText(0);
    a.baslangic = st.getText(1);
  }
  return a;
}

void storeFisNoBaslangic(db::Database& year, const std::string& number) {
  auto st = year.prepare(
      "UPDATE FirmaSabitleri SET FisNo_Baslangic = ?1 "
      "WHERE Ulas = (SELECT MIN(Ulas) FROM FirmaSabitleri)");
  st.bind(1, number).run();
}

std::optional<long long> fisNoSayisi(const std::string& text) {
  const std::string t = trim(text);
  if (t.empty() || t.size() > 18) return std::nullopt;
  if (!std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  return std::stoll(t);
}

std::optional<long long> SayacArtir(db::Database& year, const std::string& alan) {
  auto up = year.prepare("UPDATE SAYACLAR SET DEGER = COALESCE(DEGER, 0) + 1 WHERE ALAN = ?1");
  up.bind(1, alan).run();
  if (year.changes() == 0) return std::nullopt;
  auto st = year.prepare("SELECT DEGER FROM SAYACLAR WHERE ALAN = ?1");
  st.bind(1, alan);
  st.step();
  return st.getInt(0);
}

void createCounter(db::Database& year, const std::string& alan) {
  auto st = year.prepare("INSERT INTO SAYACLAR (ALAN, DEGER) VALUES (?1, 0)");
  st.bind(1, alan).run();
}

long long YevmiyeNoBul(db::Database& year) {
  auto st = year.prepare("SELECT MAX(YevmiyeNo) FROM FisTop");
  st.step();
  return std::max(2LL, st.getInt(0) + 1);
}

Result<std::string> SonrakiFisNo(db::Database& year, const FisNoAyarlari& a, Date date) {
  switch (a.sema()) {
    case 1: return padded(largest(numbersIn(year, All, date)) + 1, a.haneSayisi);
    case 2:
    case 3: {
      const auto numbers = numbersIn(year, scopeOf(a.sema()), date);
      return padded(numbers.empty() ? 2 : largest(numbers) + 1, a.haneSayisi);
    }
    case 4: {
      const auto onDate = numbersIn(year, OnDate | TypeD, date);
      if (!onDate.empty()) return padded(largest(onDate) + 1, a.haneSayisi);
      return padded(numbersIn(year, TypeD, date).empty() ? 2 : 1, a.haneSayisi);
    }
    default: {
      auto next = nextCode(a.baslangic, a.maske, DateTime::now());
      if (!next) return Result<std::string>::error("Fiş numarası maskesinden yeni numara üretilemedi: " + next.message());
      return next;
    }
  }
}

bool FisNoKullanimda(db::Database& year, const FisNoAyarlari& a, const std::string& number, Date date) {
  const auto value = fisNoSayisi(number);
  const std::string text = trim(number);
  for (const auto& n : numbersIn(year, scopeOf(a.sema()), date)) {
    const auto other = fisNoSayisi(n);
    if (value && other ? *value == *other : trim(n) == text) return true;
  }
  return false;
}

Result<std::string> sonrakiDeneme(db::Database& year, FisNoAyarlari& a, const std::string& taken, Date date) {
  if (a.sema() == 0) {
    storeFisNoBaslangic(year, taken);
    a.baslangic = taken;
    return SonrakiFisNo(year, a, date);
  }
  const auto value = fisNoSayisi(taken);
  if (!value) return SonrakiFisNo(year, a, date);
  return padded(*value + 1, a.haneSayisi);
}

}  // namespace orv::accounting
