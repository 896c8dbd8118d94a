// Card copying: series of codes under the asset code mask and the copy run.
#include "assets/card_copy.h"

#include "assets/card_life.h"
#include "assets/card_values.h"
#include "common/codes.h"
#include "common/turkish.h"

namespace orv::assets {
namespace {

// Only these five characters count as separators; every other mask character, including "A" and
// "9", is a code position.
bool isSeparator(char32_t c) { return c == U' ' || c == U',' || c == U'-' || c == U'.' || c == U'/'; }

// How many code characters the mask holds.
size_t maskCodeLength(std::string_view mask) {
  size_t n = 0;
  // Counting runs over code points, so a multi-byte Turkish letter counts once. For example, the
  // mask "AA-999" holds 5 code characters.
  for (char32_t c : toU32(mask)) n += isSeparator(c) ? 0 : 1;
  return n;
}

std::string stripped(const Session& session, const std::string& code) {
  return stripCode(code, session.company.accountGroupSeparator);
}

// The last code of the department not greater than the prefix followed by "z"; "" when none.
std::string lastCodeUpTo(db::Database& db, const std::string& bolum, const std::string& prefix) {
  // The result is the greatest code at or below the bound. When no code starts with the prefix,
  // that can be a code of another series, such as "AA9" for the prefix "AB". sonNumarayiAl then
  // keeps the prefix, because the prefix sorts after it.
  auto st = db.prepare(
      "SELECT SabitKiymet FROM Kart WHERE Bolum = ?1 AND SabitKiymet <= ?2 "
      "ORDER BY SabitKiymet DESC LIMIT 1");
  st.bind(1, bolum).bind(2, prefix + "z");
  // An empty result means the department has no code at or below the bound.
  return st.step() ? st.getText(0) : std::string();
}

// Records refusals of the silent saves instead of showing them one by one.
class LastMessage : public Prompter {
 public:
  // Each message replaces the previous one, so only the last refusal of a save is kept.
  void message(MessageKind, const std::string& text) override { last = text; }
  // Every question is answered Yes, so a silent save never stops to ask.
  Answer confirm(MessageKind, const std::string&, bool) override { return Answer::Yes; }
  std::string last;
};

}  // namespace

// Positions match by code point. For the mask "AA-999" and the code "KB-0", the template is
// "KB-rrr". When the code is shorter than the mask, an "A" past its end becomes a space.
std::string kodSablonu(std::string_view maske, std::string_view maskeliKod) {
  const std::u32string mask = toU32(maske), code = toU32(maskeliKod);
  std::u32string out;
  for (size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == U'A') out.push_back(i < code.size() ? code[i] : U' ');
    else out.push_back(mask[i] == U'9' ? U'r' : mask[i]);
  }
  return toUtf8(out);
}

Result<std::string> seriSonrakiKod(const Session& session, const std::string& kod) {
  // The template is cut to the code's length, so the code "KB-00" under "AA-999" gets the pattern
  // "KB-rr".
  const std::string pattern = leftChars(kodSablonu(session.values.assetCodeMask, kod), charLength(kod));
  auto next = nextCode(kod, pattern, DateTime::now());
  if (!next) return next;
  // The next code is stripped and masked again, so its separators follow the mask, not nextCode's
  // output.
  return maskeliKod(session, stripped(session, *next));
}

Result<std::string> sonNumarayiAl(const Session& session, const std::string& bolum, const std::string& yazilanKod) {
  using R = Result<std::string>;
  if (trim(bolum).empty()) return R::error(kNoDepartment);
  if (!bolumTanimli(session, bolum)) return R::error(kUnknownDepartment);
  const std::string prefix = stripped(session, yazilanKod);
  const size_t maskLength = maskCodeLength(session.values.assetCodeMask);
  // The prefix is measured without separators, the same way the mask length is counted.
  if (charLength(prefix) > maskLength) return R::error("Girilen kod, kod maskesinden uzun.");
  try {
    const std::string last = lastCodeUpTo(*session.companyDb, bolum, prefix);
    // The width is the found code's length, or the full mask length when the department has no
    // code at or below the bound.
    const size_t width = last.empty() ? maskLength : charLength(last);
    std::string start = prefix;
    // A stored code that sorts after the prefix continues the series; otherwise the prefix is
    // padded. For example, with mask length 5, no stored code and prefix "KB", the start is
    // "KB000".
    if (!last.empty() && trCompare(prefix, last) < 0) start = last;
    else if (charLength(prefix) < width) start.append(width - charLength(prefix), '0');
    // The start is advanced once, so the result is the code after the last stored one, or after
    // the padded prefix.
    return seriSonrakiKod(session, maskeliKod(session, start));
  } catch (const db::DbError& e) {
    return R::error(std::string("Sabit kıymet kodları okunamadı: ") + e.what());
  }
}

Result<std::vector<KopyaSatiri>> yeniKodlar(const Session& session, const std::string& bolum,
                                            const std::string& baslangic, int adet) {
  using R = Result<std::vector<KopyaSatiri>>;
  if (adet < 1 || adet > kMaxCopies) return R::error(kCopyCountRange);
  if (trim(bolum).empty()) return R::error(kNoDepartment);
  if (!bolumTanimli(session, bolum)) return R::error(kUnknownDepartment);
  if (stripped(session, baslangic).empty()) return R::error(kCopyNoCode);
  if (charLength(stripped(session, baslangic)) > maskCodeLength(session.values.assetCodeMask))
    return R::error("Girilen kod, kod maskesinden uzun.");
  std::vector<KopyaSatiri> lines;
  try {
    db::KartRepository repo(*session.companyDb);
    std::string code = maskeliKod(session, stripped(session, baslangic));
    for (int i = 1; i <= adet; ++i) {
      // Lines are numbered from 1. The taken flag comes from a lookup by department and stripped
      // code.
      lines.push_back({i, code, repo.findByCode(bolum, stripped(session, code)).has_value()});
      // Stopping before the next step means a series that ends exactly at the last requested code
      // still succeeds.
      if (i == adet) break;
      auto next = seriSonrakiKod(session, code);
      // A series that runs out before `adet` codes fails the whole list, not just the remaining
      // lines.
      if (!next) return R::error(next.message());
      code = *next;
    }
  } catch (const db::DbError& e) {
    return R::error(std::string("Sabit kıymet kodları okunamadı: ") + e.what());
  }
  return lines;
}

std::string kopyaSorusu(const std::string& kaynakMetni) {
  return "Seçiminiz Sonucunda " + kaynakMetni +
         " Sabit Kıymet Kartından \rYeni Kayıtlar Üretilecektir.\r\rKayıt Çoğaltma İşlemini Onaylıyor musunuz?";
}

db::KartRow kopyaKarti(const db::KartRow& kaynak, const std::string& bolum) {
  // Starts from a full copy of the source. The three groups below are then reset to a default
  // KartRow's values.
  db::KartRow k = kaynak;
  // CikisTipi belongs to cikisAlanlari, so it is saved here and restored after that group is
  // cleared.
  const int cikisTipi = k.CikisTipi;
  for (const KartAlanlari* group : {&transferEdilmeAlanlari(), &transferAlinmaAlanlari(), &cikisAlanlari()})
    for (const auto* f : *group) copyField(k, db::KartRow{}, *f);
  k.CikisTipi = cikisTipi;
  k.SonIslemTarihi = k.SayimTarihi = Date();
  k.DegerOrani = k.NetDegerArtisi = k.DBirikmisAmortisman = k.BirikmisAmortisman = k.YeniKasaDegeri = 0;
  k.Ulas = k.CreateBy = k.ModifiedBy = 0;
  k.CreateDate.clear();
  k.ModifiedDate.clear();
  k.Bolum = bolum;
  return k;
}

Result<std::vector<KopyaSonucu>> KartKopyala(Session& session, locks::RecordLocks& locks, const db::KartRow& kaynak,
                                             const std::string& bolum, const std::vector<KopyaSatiri>& satirlar) {
  using R = Result<std::vector<KopyaSonucu>>;
  if (!session.hasRight(kRightCopy)) return R::error(kNoRight);
  if (!bolumTanimli(session, bolum)) return R::error(kUnknownDepartment);
  std::vector<KopyaSonucu> results;
  // Built once, so every saved card starts from the same values and differs only in its code.
  const db::KartRow copy = kopyaKarti(kaynak, bolum);
  for (const KopyaSatiri& line : satirlar) {
    if (line.kayitli) {
      // A taken line is not saved; it gets the id 0 and the taken message.
      results.push_back({line.kod, 0, kodKullanilmisMesaji(line.kod)});
      continue;
    }
    // The reading is a default row, so the save compares against an empty card.
    KartKaydi kayit{copy, {}};
    kayit.kart.SabitKiymet = stripped(session, line.kod);
    // A fresh recorder for each line keeps a refusal from one line out of the next line's result.
    LastMessage told;
    auto saved = KartKaydet(session, locks, told, kayit, {true, false, line.kod});
    // On success the new id and an empty message are recorded; on a refusal, 0 and the last text
    // the save told.
    results.push_back({line.kod, saved ? *saved : 0, saved ? std::string() : told.last});
  }
  return results;
}

}  // namespace orv::assets
