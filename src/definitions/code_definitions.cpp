// Code definition headers and values, with the check against the cards that use a code.
#include "definitions/code_definitions.h"

#include "common/turkish.h"
#include "data/code_lists.h"
#include "data/data_root.h"
#include "data/rows.h"

namespace orv::definitions {
namespace {

// Table definition of KodAlt, used by the checkRow, insertRow, updateRows and deleteRows calls.
const db::TableDef& kodAlt() { return db::table("KodAlt"); }

// Pairs the value with its header's Ulas (UlasKodTop). Nothing is returned when the row is gone.
std::optional<std::pair<long long, KodDegeri>> readValue(db::Database& db, long long ulas) {
  auto st = db.prepare("SELECT UlasKodTop, Kodu, Aciklama FROM KodAlt WHERE Ulas = ?1");
  st.bind(1, ulas);
  if (!st.step()) return std::nullopt;
  return std::pair{st.getInt(0), KodDegeri{ulas, st.getText(1), st.getText(2)}};
}

// Gives "" when the header row is missing; cardUseOf("") then yields no card field, so no card
// check runs.
std::string headerCode(db::Database& db, long long header) {
  auto st = db.prepare("SELECT Kodu FROM KodTop WHERE Ulas = ?1");
  st.bind(1, header);
  return st.step() ? st.getText(0) : std::string();
}

// A company folder without a Kart table counts as having no cards. The field name is quoted as an
// identifier, and the value is bound rather than spliced into the text.
long long countCards(db::Database& company, const CardUse& use, const std::string& value) {
  if (!company.hasTable("Kart")) return 0;
  const std::string column = db::quoteIdent(use.field);
  // A description is compared after TR_UPPER on both sides, so the match ignores case by Turkish
  // rules; a code must match exactly.
  const std::string where = use.byDescription ? "TR_UPPER(" + column + ") = TR_UPPER(?1)" : column + " = ?1";
  auto st = company.prepare("SELECT COUNT(*) FROM Kart WHERE " + where);
  st.bind(1, value);
  st.step();
  return st.getInt(0);
}

// Other companies whose cards take their codes from the same parameter folder: with the
// shared folder, every company without parameters of its own.
std::vector<std::string> companiesSharingParameters(const Session& session) {
  std::vector<std::string> names;
  // A company with parameters of its own shares with nobody. A NULL OzelKullan counts as sharing.
  // The active company is left out because checkUnused counts its cards through companyDb.
  if (!session.rootDb || session.company.ownParameters || !session.rootDb->hasTable("FIRMA")) return names;
  auto st = session.rootDb->prepare("SELECT Adi FROM FIRMA WHERE COALESCE(OzelKullan, 0) = 0 ORDER BY Adi");
  while (st.step())
    if (st.getText(0) != session.company.name) names.push_back(st.getText(0));
  return names;
}

// The refusal when cards of a company carry `value` (a code, or for custodians a
// description) in the header's card field; ok when none does.
Status checkUnused(Session& session, const CardUse& use, const std::string& value, const char* verb) {
  // Headers with no card field, or a blank value, need no check.
  if (use.field.empty() || trim(value).empty()) return Status::ok();
  auto refusal = [&](long long count, const std::string& company) {
    return Status::error("\"" + value + "\" " + company + " firmasının " + std::to_string(count) +
                         " sabit kıymet kartında kullanılıyor; " + verb + ".");
  };
  if (session.companyDb)
    if (long long n = countCards(*session.companyDb, use, value)) return refusal(n, session.company.name);
  for (const std::string& name : companiesSharingParameters(session)) {
    // Each sharing company is opened only for the count. The first company with any matching card
    // gives the refusal, and later ones are not looked at.
    auto company = db::Database::open(db::companyFolderOf(session.rootFolder, name), db::Database::Mode::MustExist);
    if (!company) continue;  // a missing folder has no cards
    if (long long n = countCards(*company.value(), use, value)) return refusal(n, name);
  }
  return Status::ok();
}

Status checkValue(db::Database& db, long long header, const KodDegeri& v) {
  // checkRow validates the fields against the KodAlt definition first. An empty code skips the
  // duplicate check. Excluding v.ulas keeps a changed value from clashing with its own row.
  if (Status s = db::checkRow(kodAlt(), db::Row{{"Kodu", v.kodu}, {"Aciklama", v.aciklama}}); !s) return s;
  if (v.kodu.empty()) return Status::ok();
  auto st = db.prepare("SELECT 1 FROM KodAlt WHERE UlasKodTop = ?1 AND Kodu = ?2 AND Ulas <> ?3");
  st.bind(1, header).bind(2, v.kodu).bind(3, v.ulas);
  if (st.step()) return Status::error("\"" + v.kodu + "\" kodu bu tanımda zaten var.");
  return Status::ok();
}

// Every write and the reload below need the parameter database, and they refuse with this status
// otherwise.
Status noParameters(const Session& session) {
  return session.parameterDb ? Status::ok() : Status::error("Parametre veritabanı açık değil.");
}

}  // namespace

std::vector<KodBaslik> listCodeHeaders(db::Database& db) {
  auto st = db.prepare("SELECT Ulas, Kodu, Aciklama FROM KodTop ORDER BY Kodu, Ulas");
  std::vector<KodBaslik> list;
  while (st.step()) list.push_back({st.getInt(0), st.getText(1), st.getText(2)});
  return list;
}

// Scans the list in Kodu then Ulas order, so among equal codes the lowest Ulas wins.
std::optional<KodBaslik> findCodeHeader(db::Database& db, const std::string& kodu) {
  for (auto& h : listCodeHeaders(db))
    if (h.kodu == kodu) return h;
  return std::nullopt;
}

std::vector<KodDegeri> listCodeValues(db::Database& db, long long header) {
  auto st = db.prepare("SELECT Ulas, Kodu, Aciklama FROM KodAlt WHERE UlasKodTop = ?1 ORDER BY Ulas");
  st.bind(1, header);
  std::vector<KodDegeri> list;
  while (st.step()) list.push_back({st.getInt(0), st.getText(1), st.getText(2)});
  return list;
}

// "001" to "005" map to Bolum and Ozel1 to Ozel4, compared by code; "003" gives i = 2, so "Ozel2".
// "006" maps to Zimmet, compared by description. Any other code yields an empty field, which
// checkUnused lets through.
CardUse cardUseOf(const std::string& headerCode) {
  static const char* fields[] = {"Bolum", "Ozel1", "Ozel2", "Ozel3", "Ozel4"};
  for (int i = 0; i < 5; ++i)
    if (headerCode == "00" + std::to_string(i + 1)) return {fields[i], false};
  if (headerCode == "006") return {"Zimmet", true};
  return {};
}

Result<long long> addCodeValue(Session& session, long long header, const KodDegeri& value) {
  if (Status s = noParameters(session); !s) return s;
  try {
    auto& db = *session.parameterDb;
    auto exists = db.prepare("SELECT 1 FROM KodTop WHERE Ulas = ?1");
    exists.bind(1, header);
    if (!exists.step())
      return Result<long long>::error("Kod tanımına ulaşılamıyor.");
    // The caller's ulas is dropped, so checkValue compares against every value of the header and
    // insertRow returns the new row's id.
    KodDegeri v = value;
    v.ulas = 0;
    if (Status s = checkValue(db, header, v); !s) return s;
    return db::insertRow(db, kodAlt(), db::Row{{"UlasKodTop", header}, {"Kodu", v.kodu}, {"Aciklama", v.aciklama}});
  } catch (const db::DbError& e) {
    return Result<long long>::error(std::string("Kod değeri eklenemedi: ") + e.what());
  }
}

Status changeCodeValue(Session& session, const KodDegeri& value) {
  if (Status s = noParameters(session); !s) return s;
  try {
    auto& db = *session.parameterDb;
    const auto old = readValue(db, value.ulas);
    if (!old) return Status::error("Kod değerine ulaşılamıyor; başka bir kullanıcı silmiş olabilir.");
    // The header comes from the stored row, not from the caller. The cards are checked only when
    // the field they keep changes. For "006", changing only the code passes, since cards keep the
    // description.
    const long long header = old->first;
    if (Status s = checkValue(db, header, value); !s) return s;
    const CardUse use = cardUseOf(headerCode(db, header));
    const std::string& oldKept = use.byDescription ? old->second.aciklama : old->second.kodu;
    const std::string& newKept = use.byDescription ? value.aciklama : value.kodu;
    if (oldKept != newKept)
      if (Status s = checkUnused(session, use, oldKept, use.byDescription ? "açıklaması değiştirilemez" : "kodu değiştirilemez");
          !s)
        return s;
    return db::updateRows(db, kodAlt(), db::Row{{"Ulas", value.ulas}},
                          db::Row{{"Kodu", value.kodu}, {"Aciklama", value.aciklama}})
        .status();
  } catch (const db::DbError& e) {
    return Status::error(std::string("Kod değeri değiştirilemedi: ") + e.what());
  }
}

Status removeCodeValue(Session& session, long long ulas) {
  if (Status s = noParameters(session); !s) return s;
  try {
    auto& db = *session.parameterDb;
    const auto old = readValue(db, ulas);
    // A value already removed, for example by another user, counts as removed.
    if (!old) return Status::ok();  // already gone
    const CardUse use = cardUseOf(headerCode(db, old->first));
    const std::string& kept = use.byDescription ? old->second.aciklama : old->second.kodu;
    if (Status s = checkUnused(session, use, kept, "silinemez"); !s) return s;
    return db::deleteRows(db, kodAlt(), db::Row{{"Ulas", ulas}}).status();
  } catch (const db::DbError& e) {
    return Status::error(std::string("Kod değeri silinemedi: ") + e.what());
  }
}

Status reloadCodeLists(Session& session) {
  if (Status s = noParameters(session); !s) return s;
  try {
    // Both lists are read before either is stored, so a DbError leaves the session's lists
    // unchanged. Only the codes and currencies are refreshed.
    auto codes = db::fillCodeLists(*session.parameterDb);
    auto currencies = db::fillCurrencyList(*session.parameterDb);
    for (size_t i = 0; i < codes.size(); ++i) session.codeLists.codes[i] = std::move(codes[i]);
    session.codeLists.currencies = std::move(currencies);
    return Status::ok();
  } catch (const db::DbError& e) {
    return Status::error(std::string("Kod listeleri okunamadı: ") + e.what());
  }
}

}  // namespace orv::definitions
