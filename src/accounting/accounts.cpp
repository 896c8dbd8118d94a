// The chart of accounts: checks, masks, new accounts, corrections and monthly totals.
#include "accounting/accounts.h"

#include <algorithm>

#include "accounting/installation.h"
#include "accounting/voucher_writer.h"
#include "common/codes.h"
#include "common/turkish.h"
#include "data/catalogue.h"
#include "data/rows.h"

namespace orv::accounting {

namespace {

// Looks up a table definition in the accounting-year folder's catalogue; the insert, update,
// locate and select helpers below take their tables from it.
const db::TableDef& yearTable(const char* name) { return *db::findTable(name, db::FolderKind::AccountingYear); }

// A mask treats a blank as a group break, but typed text does not: in text a blank is an unfilled
// position, and HesapKoduGecerli handles it separately.
bool maskSeparator(char32_t c) { return c == U' ' || c == U',' || c == U'-' || c == U'.' || c == U'/'; }
bool textSeparator(char32_t c) { return c == U',' || c == U'-' || c == U'.' || c == U'/'; }

bool codeLetter(char32_t c) {
  if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return true;
  return std::u32string_view(U"ĞÖÜİŞğöüış").find(c) != std::u32string_view::npos;
}

// Counts characters between separators. It starts with one empty segment, so a text without
// separators gives one segment, and neighbouring separators give a zero-length segment. For
// example, "120.01" gives {3, 2}.
std::vector<size_t> segmentLengths(const std::u32string& text, bool (*separator)(char32_t)) {
  std::vector<size_t> lengths{0};
  for (char32_t c : text) {
    if (separator(c)) lengths.push_back(0);
    else ++lengths.back();
  }
  return lengths;
}

// The text an input mask shows for a stripped code: separators as ".", open positions blank.
std::string maskedInput(const std::string& mask, const std::string& code) {
  const std::u32string c = toU32(code);
  std::u32string out;
  size_t next = 0;
  // Each mask position takes the next code character in turn. For example, mask "999.99" with code
  // "12001" gives "120.01", and with code "120" it gives "120.  ".
  for (char32_t m : toU32(mask)) out += maskSeparator(m) ? U'.' : (next < c.size() ? c[next++] : U' ');
  return toUtf8(out);
}

// Counts the positions a code can fill, which excludes separators; "999.99" gives 5.
size_t maskPositions(const std::string& mask) {
  const std::u32string m = toU32(mask);
  return static_cast<size_t>(std::count_if(m.begin(), m.end(), [](char32_t c) { return !maskSeparator(c); }));
}

// True when the query yields at least one row. Only parameter 1 is bound.
bool exists(db::Database& year, const char* sql, const std::string& key) {
  auto st = year.prepare(sql);
  st.bind(1, key);
  return st.step();
}

bool hesapVar(db::Database& year, const std::string& code) {
  return exists(year, "SELECT 1 FROM HESAP WHERE Hesap_No = ?1", code);
}
// A code counts as used when any voucher line in FisAlt names it.
bool satirVar(db::Database& year, const std::string& code) {
  return exists(year, "SELECT 1 FROM FisAlt WHERE Hesap_No = ?1", code);
}

// The two refusals of a new code: it exists, or an existing account would sit below it.
Status yeniKodDenetle(db::Database& year, const std::string& code) {
  // The exact match is tested first because an equal code also matches the prefix query below,
  // which would otherwise report the wrong refusal.
  if (hesapVar(year, code)) return Status::error(kAccountExists);
  // Refuses when any existing account starts with the whole code. For example, code "120" is
  // refused while "12001" exists.
  if (exists(year, "SELECT 1 FROM HESAP WHERE substr(Hesap_No, 1, length(?1)) = ?1", code))
    return Status::error(kAccountWouldBeParent);
  return Status::ok();
}

// Six prefixes times months 0 to 12 give 78 columns, and five totals make 83. bakiyeleriOku reads
// them by this order.
std::vector<std::string> balanceColumns() {
  std::vector<std::string> columns;
  for (const char* p : {"AyGir", "AyCik", "AyB", "AyA", "AyDov_B", "AyDov_A"})
    for (int m = 0; m <= 12; ++m) columns.push_back(p + std::to_string(m));
  for (const char* t : {"ToplamBorc", "ToplamAlacak", "ToplamDovizBorc", "ToplamDovizAlacak", "Islem_Sayisi"})
    columns.push_back(t);
  return columns;
}

std::string questionOne(const std::string& p, const std::string& n) {
  return "Girilen Hesap Kodu " + p + " Kodulu Hesabın Bir Alt Hesabı Olacak\rve " + p +
         " Kodlu Hesap Fiş İşlemlerinde Kullanılmıştır.\rBu Hesapla İlgili Fiş Girişleri " + n +
         " Kodlu Hesaba Dönüşecektir.\r\rHesap Değişikliği İşlemini Onaylıyor musunuz?";
}

// The three questions are asked in order. The first answer other than Yes stops the rest and
// returns false.
bool conversionConfirmed(Prompter& p, const std::string& parent, const std::string& code) {
  const std::string questions[] = {
      questionOne(parent, code), "İşleme Devem Etmek istediğinizden Emin misiniz?",
      "Seçiminiz Sonrası Önceden aptığınız Fiş Girişlerindeki Hesap Numaraları Değişecektir.\rİşleme Devem "
      "Etmek istediğinizden Emin misiniz?"};
  for (const auto& q : questions)
    if (p.confirm(MessageKind::Confirmation, q) != Answer::Yes) return false;
  return true;
}

// The accounts between the parent and the code at the mask's group ends, top first.
std::vector<std::string> intermediates(const std::string& code, const std::string& parent, const std::string& mask) {
  std::vector<std::string> chain;
  for (std::string p = parentAccount(code, mask); p.size() > parent.size(); p = parentAccount(p, mask))
    chain.insert(chain.begin(), p);
  return chain;
}

// List-valued fields are stored as their code part only; texts are stored as typed. grup[0..3] go
// to Grup1..Grup4. HesapYarat and HesapDuzelt share this, so creating and correcting write the
// same columns.
db::Row cardFields(const HesapKarti& card) {
  db::Row row{{"Hesap_Adi", card.hesapAdi}, {"Aciklama", card.aciklama},
              {"DetayHesap", listeKodu(card.detayHesap)}, {"Doviz", listeKodu(card.doviz)},
              {"MasrafMerkezi", listeKodu(card.masrafMerkezi)}};
  for (int i = 0; i < 4; ++i) row.set("Grup" + std::to_string(i + 1), listeKodu(card.grup[i]));
  return row;
}

// The HesapAdres key column is spelled "Hesap_no", unlike HESAP and HesapKural.
db::Row addressFields(const HesapKarti& c) {
  return {{"Unvan", c.unvan}, {"Adres1", c.adres1}, {"Adres2", c.adres2}, {"Pkodu", c.pkodu},
          {"Ilce", c.ilce}, {"Il", c.il}, {"Ulke", c.ulke}, {"EMail", c.email}, {"Tel", c.tel}, {"Faks", c.faks}};
}

// Copies b's fields into a copy of a; where a field name repeats, b's value wins.
db::Row merged(db::Row a, const db::Row& b) {
  for (const auto& [f, v] : b.fields()) a.set(f, v);
  return a;
}

// Rule rows whose code, before "=", trims to empty are dropped. Only these filtered rows are ever
// written.
std::vector<KuralSatiri> filledRules(const HesapKarti& card) {
  std::vector<KuralSatiri> out;
  for (const auto& r : card.kurallar)
    if (!trim(listeKodu(r.kod)).empty()) out.push_back(r);
  return out;
}

// Keeps only the outcome of an insert; the returned value is discarded.
Status created(const Result<long long>& r) { return r ? Status::ok() : r.status(); }

// Shows the text and returns it as the error, so the caller and the user get the same message.
Result<YeniHesapSonucu> refuse(Prompter& p, MessageKind kind, const std::string& text) {
  p.message(kind, text);
  return Result<YeniHesapSonucu>::error(text);
}

}  // namespace

bool HesapKoduGecerli(const std::string& text, const std::string& mask) {
  std::u32string t = toU32(text);
  while (!t.empty() && t.back() == U' ') t.pop_back();   // positions the text does not reach
  const auto significant = std::count_if(t.begin(), t.end(), [](char32_t c) { return !textSeparator(c) && c != U' '; });
  if (significant == 0) return false;
  // Up to three significant characters pass without any comparison against the mask.
  if (significant <= 3) return true;
  const std::vector<size_t> maskSegments = segmentLengths(toU32(mask), maskSeparator);
  size_t segment = 0, position = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const char32_t c = t[i];
    if (textSeparator(c)) {
      ++segment;
      position = 0;
      continue;
    }
    // Rejects a character past the mask's last segment or beyond its segment's length. With mask
    // "999.99", "1200.1" fails at the fourth "0" because segment 0 holds 3.
    if (segment >= maskSegments.size() || position >= maskSegments[segment]) return false;
    if (c == U' ') {
      // A blank inside a segment is refused. A blank at a segment's first position accepts the
      // code only if nothing but blanks and separators follow.
      if (position != 0) return false;
      return std::all_of(t.begin() + static_cast<long>(i), t.end(),
                         [](char32_t r) { return r == U' ' || textSeparator(r); });
    }
    if (!codeLetter(c)) return false;
    ++position;
  }
  return true;
}

std::string HesapMaskesi(db::Database& year, const std::string& generalMask, const std::string& code,
                         char groupSeparator) {
  std::string mask = generalMask;
  if (year.hasTable("HESMASKE")) {
    // When several HESMASKE rows match, the lowest ULAS wins.
    auto st = year.prepare("SELECT MASKE FROM HESMASKE WHERE HESAP_NO = ?1 ORDER BY ULAS LIMIT 1");
    if (st.bind(1, code).step()) {
      mask = st.getText(0);
    } else {
      // The same statement is reset and rebound for the three-character prefix. Only this fallback
      // mask is lower-cased with trLower.
      st.reset();
      if (st.bind(1, leftChars(code, 3)).step()) mask = trLower(st.getText(0));
    }
  }
  if (groupSeparator == 0) return mask;
  std::u32string m = toU32(mask);
  for (char32_t& c : m)
    if (maskSeparator(c)) c = static_cast<unsigned char>(groupSeparator);
  return toUtf8(m);
}

Status hesapKodunuDenetle(const std::string& code, const std::string& mask) {
  if (trim(code).empty()) return Status::error(kEmptyAccountCode);
  // A stripped code longer than the mask's positions is refused before masking. For example,
  // "1200100" has 7 characters and mask "999.99" has 5 positions. Otherwise the code is laid into
  // the mask and validated as typed text.
  if (charLength(code) > maskPositions(mask) || !HesapKoduGecerli(maskedInput(mask, code), mask))
    return Status::error(kBadAccountCode);
  return Status::ok();
}

UstHesap UstHesapBul(db::Database& year, const std::string& code) {
  auto st = year.prepare("SELECT Duzey FROM HESAP WHERE Hesap_No = ?1 ORDER BY Ulas LIMIT 1");
  // Tries prefixes from length n−1 down to 1, longest first. A one-character code enters no
  // iteration and gives an empty kod with duzey 1. For example, for "12001" with "120" at Duzey 2,
  // "1200" misses and "120" returns {"120", 3}.
  for (size_t length = charLength(code); length-- > 1;) {
    const std::string prefix = leftChars(code, length);
    st.reset();
    if (st.bind(1, prefix).step()) return {prefix, static_cast<int>(st.getInt(0)) + 1};
  }
  return {};
}

// Without "=", find gives npos, so the whole entry is returned.
std::string listeKodu(const std::string& entry) { return entry.substr(0, entry.find('=')); }

Bakiyeler bakiyeleriOku(db::Database& year, const std::string& code) {
  const auto columns = balanceColumns();
  std::string sql = "SELECT Son_IslemTarihi";
  for (const auto& c : columns) sql += ", " + db::quoteIdent(c);
  auto st = year.prepare(sql + " FROM HESAP WHERE Hesap_No = ?1");
  Bakiyeler b;
  // For an unknown code, the result has no figures and a default date.
  if (!st.bind(1, code).step()) return b;
  b.sonIslem = st.getDate(0);
  // Result column 0 is Son_IslemTarihi, so balance column i sits at i+1.
  for (size_t i = 0; i < columns.size(); ++i) b.sayilar.push_back({columns[i], st.getDouble(static_cast<int>(i + 1))});
  return b;
}

Status HesapYarat(db::Database& year, const std::string& code, const std::string& parent,
                  const std::string& parentFlag, int level, const HesapKarti& card, const Bakiyeler* balances) {
  if (trim(code).empty()) return Status::error(kEmptyAccountCode);
  // The fixed keys come first; card fields are merged over them, and copied balances are set last.
  db::Row account = merged({{"Hesap_No", code}, {"Root_Hesap", parent}, {"Duzey", static_cast<long long>(level)},
                            {"AltKontrol", parentFlag}},
                           cardFields(card));
  if (balances) {
    for (const auto& [column, value] : balances->sayilar) account.set(column, value);
    account.set("Son_IslemTarihi", balances->sonIslem);
  }
  // HESAP, then the address, then the rules: writing stops at the first failure. No transaction is
  // opened here; YeniHesapAc calls this inside its db::Transaction.
  if (Status s = created(db::insertRow(year, yearTable("HESAP"), account)); !s) return s;
  const db::Row address = merged({{"Hesap_no", code}}, addressFields(card));
  if (Status s = created(db::insertRow(year, yearTable("HesapAdres"), address)); !s) return s;
  for (const auto& r : filledRules(card)) {
    const db::Row rule{{"Hesap_No", code}, {"Kural_Kodu", listeKodu(r.kod)}, {"Sabit", r.sabit}};
    if (Status s = created(db::insertRow(year, yearTable("HesapKural"), rule)); !s) return s;
  }
  return Status::ok();
}

Result<YeniHesapSonucu> YeniHesapAc(db::Database& year, locks::RecordLocks& locks, Prompter& p,
                                    const YeniHesapIstegi& istek) {
  // Separators are removed first, so the mask lookup and every check see the bare code.
  const std::string code = stripCode(istek.kod, istek.grupAyraci);
  // Separator 0 keeps the stored mask's separators, which maskedInput and HesapKoduGecerli
  // recognise.
  const std::string mask = HesapMaskesi(year, istek.genelMaske, code, 0);
  if (Status s = hesapKodunuDenetle(code, mask); !s) return refuse(p, MessageKind::Warning, s.message());
  if (Status s = yeniKodDenetle(year, code); !s) return refuse(p, MessageKind::Warning, s.message());
  const UstHesap ust = UstHesapBul(year, code);
  // Converting means the new account takes over a parent that already carries voucher lines.
  const bool converting = !ust.kod.empty() && satirVar(year, ust.kod);
  YeniHesapSonucu out;
  if (converting &&
      !conversionConfirmed(p, applyCodeMask(mask, ust.kod, 1, 0), applyCodeMask(mask, code, 1, 0))) {
    out.vazgecildi = true;
    return out;
  }
  locks::SlotGuard guard(locks, locks::kAccountSlot);
  if (!guard.status()) {
    // A time-out gets its own message; any other lock failure passes its text on.
    const bool timeOut = guard.status().message() == locks::kTimeOutText;
    return refuse(p, MessageKind::Warning, timeOut ? kAccountLockTimeOut : guard.status().message());
  }
  try {
    db::Transaction tx(year);
    // Another workstation may have opened the account, or written lines, since the checks.
    if (Status s = yeniKodDenetle(year, code); !s) return refuse(p, MessageKind::Warning, s.message());
    const UstHesap now = UstHesapBul(year, code);
    // Refuses if the parent found now differs, or its use by voucher lines changed, since the
    // first look.
    if (now.kod != ust.kod || (!now.kod.empty() && satirVar(year, now.kod) != converting))
      return refuse(p, MessageKind::Warning,
                    "Hesap planı bu arada başka bir kullanıcı tarafından değiştirildi.\rLütfen işlemi tekrar deneyiniz.");
    // The parent's balances are read inside the transaction after the recheck, so what is copied
    // is what gets converted.
    const Bakiyeler balances = converting ? bakiyeleriOku(year, ust.kod) : Bakiyeler{};
    // The parent is flagged as having sub-accounts, and only when it is not flagged already.
    if (!ust.kod.empty())
      year.prepare("UPDATE HESAP SET AltKontrol = '1' WHERE Hesap_No = ?1 AND COALESCE(AltKontrol, '') <> '1'")
          .bind(1, ust.kod).run();
    std::string previous = ust.kod;
    // Levels start at the parent's Duzey + 1, or 1 at the top, and rise by one per intermediate. A
    // parent at Duzey 2 with two intermediates gives levels 3 and 4, and the account gets 5.
    int level = ust.duzey;
    for (const auto& step : intermediates(code, ust.kod, mask)) {
      // Every intermediate gets flag "1" and the previous account as its root. When converting,
      // each also receives the parent's balances.
      if (Status s = HesapYarat(year, step, previous, "1", level++, istek.kart, converting ? &balances : nullptr); !s)
        return refuse(p, MessageKind::Error, s.message());
      out.yaratilanlar.push_back(step);
      previous = step;
    }
    if (Status s = HesapYarat(year, code, previous, "0", level, istek.kart, converting ? &balances : nullptr); !s)
      return refuse(p, MessageKind::Error, s.message());
    out.yaratilanlar.push_back(code);
    if (converting) {
      // Every voucher line of the parent now names the new account. changes() reports how many
      // rows moved.
      year.prepare("UPDATE FisAlt SET Hesap_No = ?1 WHERE Hesap_No = ?2").bind(1, code).bind(2, ust.kod).run();
      out.tasinanSatir = year.changes();
    }
    tx.commit();
  } catch (const db::DbError& e) {
    // Every database error during opening ends here with one message.
    return refuse(p, MessageKind::Error, std::string("Hesap açılamadı: ") + e.what() + "\rHesap planı değişmedi.");
  }
  return out;
}

// Without an address row, the address fields stay empty.
Result<HesapKarti> HesapKartiOku(db::Database& year, const std::string& code, const std::vector<std::string>& rules) {
  using R = Result<HesapKarti>;
  try {
    const auto account = db::locate(year, yearTable("HESAP"), {{"Hesap_No", code}});
    if (!account) return R::error(hesapYokMesaji(code));
    HesapKarti c;
    c.hesapAdi = account->getText("Hesap_Adi");
    c.aciklama = account->getText("Aciklama");
    for (int i = 0; i < 4; ++i) c.grup[i] = account->getText("Grup" + std::to_string(i + 1));
    c.detayHesap = account->getText("DetayHesap");
    c.doviz = account->getText("Doviz");
    c.masrafMerkezi = account->getText("MasrafMerkezi");
    if (const auto a = db::locate(year, yearTable("HesapAdres"), {{"Hesap_no", code}})) {
      for (auto [field, target] : {std::pair{"Unvan", &c.unvan}, {"Adres1", &c.adres1}, {"Adres2", &c.adres2},
                                   {"Pkodu", &c.pkodu}, {"Ilce", &c.ilce}, {"Il", &c.il}, {"Ulke", &c.ulke},
                                   {"EMail", &c.email}, {"Tel", &c.tel}, {"Faks", &c.faks}})
        *target = a->getText(field);
    }
    for (const auto& r : db::selectWhere(year, yearTable("HesapKural"), {{"Hesap_No", code}}, {"Hesap_No", "Ulas"})) {
      KuralSatiri k{r.getText("Kural_Kodu"), "", r.getDouble("Sabit")};
      for (const auto& entry : rules)
        if (listeKodu(entry) == k.kod) k.aciklama = entry.substr(entry.find('=') + 1);
      c.kurallar.push_back(k);
    }
    return c;
  } catch (const db::DbError& e) {
    return R::error(std::string("Hesap okunamadı: ") + e.what());
  }
}

Status HesapDuzelt(db::Database& year, const std::string& code, const HesapKarti& card) {
  try {
    db::Transaction tx(year);
    const db::Row key{{"Hesap_No", code}};
    if (auto r = db::updateRows(year, yearTable("HESAP"), key, cardFields(card)); !r) return r.status();
    const db::Row addressKey{{"Hesap_no", code}};
    // The address row is updated when present, otherwise appended with the key.
    if (db::locate(year, yearTable("HesapAdres"), addressKey)) {
      if (auto r = db::updateRows(year, yearTable("HesapAdres"), addressKey, addressFields(card)); !r) return r.status();
    } else if (Status s = created(db::insertRow(year, yearTable("HesapAdres"), merged(addressKey, addressFields(card))));
               !s) {
      return s;
    }
    // The stored rule rows become the card's rows: overwritten in order, the rest appended or deleted.
    const auto& kural = yearTable("HesapKural");
    const auto stored = db::selectWhere(year, kural, key, {"Hesap_No", "Ulas"});
    const auto rules = filledRules(card);
    auto ruleRow = [&](const KuralSatiri& r) {
      return db::Row{{"Hesap_No", code}, {"Kural_Kodu", listeKodu(r.kod)}, {"Sabit", r.sabit}};
    };
    // Every rule row is checked before any rule row is written.
    for (const auto& r : rules)
      if (Status s = db::checkRow(kural, ruleRow(r)); !s) return s;
    // Row i of the card overwrites the i-th stored row, found by its Ulas; extra stored rows are
    // deleted and extra card rows appended. For example, 3 stored and 2 card rows update two and
    // delete one.
    for (size_t i = 0; i < std::max(stored.size(), rules.size()); ++i) {
      const db::Row storedKey = i < stored.size() ? db::Row{{"Ulas", stored[i].getInt("Ulas")}} : db::Row{};
      if (i >= rules.size()) db::deleteRows(year, kural, storedKey);
      else if (i < stored.size()) db::updateRows(year, kural, storedKey, ruleRow(rules[i]));
      else db::insertRow(year, kural, ruleRow(rules[i]));
    }
    tx.commit();
    return Status::ok();
  } catch (const db::DbError& e) {
    return Status::error(std::string("Hesap kaydedilemedi: ") + e.what());
  }
}

DurumSatiri durumSatiri(double borc, double alacak) {
  DurumSatiri s{borc, alacak, 0, 0};
  // Only one balance is non-zero. 100 debit and 40 credit give a debit balance of 60; equal sides
  // give both 0.
  if (alacak >= borc) s.alacakBakiye = alacak - borc;
  else s.borcBakiye = borc - alacak;
  return s;
}

Result<HesapDurumuBilgisi> HesapDurumu(db::Database& year, const std::string& code) {
  using R = Result<HesapDurumuBilgisi>;
  try {
    const auto row = db::locate(year, yearTable("HESAP"), {{"Hesap_No", code}});
    if (!row) return R::error(hesapYokMesaji(code));
    HesapDurumuBilgisi d;
    d.hesapNo = code;
    d.hesapAdi = row->getText("Hesap_Adi");
    d.doviz = row->getText("Doviz");
    d.detayHesap = row->getText("DetayHesap");
    d.sonIslem = row->getDate("Son_IslemTarihi");
    d.islemSayisi = row->getDouble("Islem_Sayisi");
    // The three kinds appear in satirlar in this order.
    const char* sides[3][2] = {{"AyB", "AyA"}, {"AyGir", "AyCik"}, {"AyDov_B", "AyDov_A"}};
    for (int kind = 0; kind < 3; ++kind) {
      double debit = 0, credit = 0;
      // Months 0 to 13 are read.
      for (int m = 0; m <= 13; ++m) {
        const double b = row->getDouble(sides[kind][0] + std::to_string(m));
        const double a = row->getDouble(sides[kind][1] + std::to_string(m));
        d.satirlar[kind][m] = durumSatiri(b, a);
        debit += b;
        credit += a;
      }
      // Row 14's balance comes from the summed sides, not from summing the month balances. Month 1
      // at 100/0 plus month 2 at 0/150 gives a credit balance of 50.
      d.satirlar[kind][14] = durumSatiri(debit, credit);
    }
    return d;
  } catch (const db::DbError& e) {
    return R::error(std::string("Hesap okunamadı: ") + e.what());
  }
}

std::vector<HesapOzeti> hesapListesi(db::Database& year, bool adSirali) {
  // Name order uses the TR collation, with the code as tie-breaker.
  auto st = year.prepare(adSirali ? "SELECT Hesap_No, Hesap_Adi, AltKontrol FROM HESAP ORDER BY Hesap_Adi COLLATE TR, Hesap_No"
                                  : "SELECT Hesap_No, Hesap_Adi, AltKontrol FROM HESAP ORDER BY Hesap_No");
  std::vector<HesapOzeti> out;
  while (st.step()) out.push_back({st.getText(0), st.getText(1), st.getText(2) == "1"});
  return out;
}

std::optional<std::string> hesapAdi(db::Database& year, const std::string& code) {
  // Takes the row with the lowest Ulas; nullopt when the code is absent.
  auto st = year.prepare("SELECT Hesap_Adi FROM HESAP WHERE Hesap_No = ?1 ORDER BY Ulas LIMIT 1");
  if (!st.bind(1, code).step()) return std::nullopt;
  return st.getText(0);
}

}  // namespace orv::accounting
