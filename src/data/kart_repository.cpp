// Kart and KartAmortisman rows: statements built from the field lists, bound and read by the
// member each field names.
#include "data/kart_repository.h"

#include <algorithm>
#include <set>

#include "common/turkish.h"
#include "data/catalogue.h"

namespace orv::db {
namespace {

// The member name is stringized, so each field's name is both its column name and its header name.
#define KF(f) \
  RowField<KartRow> { #f, &KartRow::f }
#define LF(f) \
  RowField<LedgerRow> { #f, &LedgerRow::f }

std::vector<RowField<KartRow>> buildKartFields() {
  // Order matters: index 0 must be Ulas, since insert, update and the CSV code skip position 0,
  // and SELECT columns come back in this order.
  return {KF(Ulas),
          KF(Bolum),
          KF(SabitKiymet),
          KF(Adi),
          KF(Aciklama),
          KF(SeriNo),
          KF(PlakaNo),
          KF(Zimmet),
          KF(Ozel1),
          KF(Ozel2),
          KF(Ozel3),
          KF(Ozel4),
          KF(MuhFisNo),
          KF(Alis_Tarihi),
          KF(Alis_Tutari),
          KF(Kdv_Orani),
          KF(Kdv_Tutari),
          KF(Satici),
          KF(Alis_Aciklama),
          KF(Alis_FatSeri),
          KF(Alis_FaturaNo),
          KF(Odeme_Tipi),
          KF(Siparis_Kodu),
          KF(Satis_Kodu),
          KF(Amortisman_Baslama),
          KF(Hesap_Sekli),
          KF(Amortisman_Sekli),
          KF(Amortisman_Donemi),
          KF(Amortisman_Orani),
          KF(Amortisman_BitisAy),
          KF(Amortisman_BitisYil),
          KF(HurdaDegeri),
          KF(DegerlenmisTutar),
          KF(AmortismanAlimUzerinden),
          KF(Degerlendirilir),
          KF(MuhKod1),
          KF(MuhKod2),
          KF(MuhKod3),
          KF(MuhKod4),
          KF(SonIslemTarihi),
          KF(DegerOrani),
          KF(NetDegerArtisi),
          KF(DBirikmisAmortisman),
          KF(BirikmisAmortisman),
          KF(YeniKasaDegeri),
          KF(SayimTarihi),
          KF(Transfer_Kod),
          KF(Transfer_Tarih),
          KF(GelenTransferKodu),
          KF(GelenTransferTarihi),
          KF(Sat_Musteri_Kodu),
          KF(Sat_musteri),
          KF(Sat_FatSeri),
          KF(Sat_FatNo),
          KF(Sat_Odeme),
          KF(Sat_Tarih),
          KF(Sat_Info),
          KF(Sat_Tutar),
          KF(Sat_KdvOran),
          KF(Sat_Kdv),
          KF(Sig_Tarih1),
          KF(Sig_Tarih2),
          KF(Sig_No1),
          KF(Sig_Tarih3),
          KF(Sig_Tarih4),
          KF(Sig_No2),
          KF(Gar_Tarih1),
          KF(Gar_Tarih2),
          KF(Gar_No),
          KF(Notlar),
          KF(CreateBy),
          KF(CreateDate),
          KF(ModifiedBy),
          KF(ModifiedDate),
          KF(CikisTipi)};
}

std::vector<RowField<LedgerRow>> buildLedgerFields() {
  return {LF(Ulas),
          LF(UlasKart),
          LF(Tarih),
          LF(IlkDeger),
          LF(DOrani),
          LF(DTutar),
          LF(DAmortisman),
          LF(DBirikmisAmortisman),
          LF(NetDegerArtisi),
          LF(AmortismanOrani),
          LF(AmortismanTutari),
          LF(BirikmisAmortisman),
          LF(KasaDegeri),
          LF(MuhFisNo),
          LF(MuhFisTarih),
          LF(CreateBy),
          LF(CreateDate),
          LF(ModifiedBy),
          LF(ModifiedDate)};
}

#undef KF
#undef LF

// Dispatches on the member's type through the variant, using the Statement::bind overload for that
// type.
template <typename Row>
void bindField(Statement& st, int index, const Row& row, const RowField<Row>& f) {
  std::visit([&](auto member) { st.bind(index, row.*member); }, f.member);
}

template <typename Row>
void readField(const Statement& st, int column, Row& row, const RowField<Row>& f) {
  // Mirrors bindField: each member type gets the matching getter, and other integer types read
  // through getInt with a cast.
  std::visit(
      [&](auto member) {
        using T = std::remove_reference_t<decltype(row.*member)>;
        if constexpr (std::is_same_v<T, std::string>)
          row.*member = st.getText(column);
        else if constexpr (std::is_same_v<T, double>)
          row.*member = st.getDouble(column);
        else if constexpr (std::is_same_v<T, bool>)
          row.*member = st.getBool(column);
        else if constexpr (std::is_same_v<T, Date>)
          row.*member = st.getDate(column);
        else
          row.*member = static_cast<T>(st.getInt(column));
      },
      f.member);
}

template <typename Row>
Row readRow(const Statement& st, const std::vector<RowField<Row>>& fields) {
  Row row;
  // Column i is field i because selectSql lists the columns in field order.
  for (size_t i = 0; i < fields.size(); ++i) readField(st, static_cast<int>(i), row, fields[i]);
  return row;
}

template <typename Row>
std::string columnList(const std::vector<RowField<Row>>& fields, size_t from, size_t to) {
  std::string s;
  // The separator is added before every name but the first; from 1 to 3 lists Bolum, then
  // SabitKiymet.
  for (size_t i = from; i < to; ++i) s += (i > from ? ", " : "") + quoteIdent(fields[i].name);
  return s;
}

template <typename Row>
std::string selectSql(const char* table, const std::vector<RowField<Row>>& fields) {
  // The column list is the full field list, Ulas included, so the rows it yields fit readRow.
  return "SELECT " + columnList(fields, 0, fields.size()) + " FROM " + quoteIdent(table);
}

// INSERT of every field but Ulas, parameters 1..n-1 in field order.
template <typename Row>
std::string insertSql(const char* table, const std::vector<RowField<Row>>& fields) {
  std::string params;
  // Parameter i binds field i, so for three fields the list is "?1, ?2" for fields 1 and 2.
  for (size_t i = 1; i < fields.size(); ++i) params += (i > 1 ? ", ?" : "?") + std::to_string(i);
  return "INSERT INTO " + quoteIdent(table) + " (" + columnList(fields, 1, fields.size()) +
         ") VALUES (" + params + ")";
}

// The width of each text field of the row by its position (0 for other fields), looked up
// in the catalogue once per table: checking a row then costs no name comparisons.
template <typename Row>
std::vector<int> textWidths(const char* table, const std::vector<RowField<Row>>& fields) {
  const TableDef* def = findTable(table);
  // Fields without a catalogue text definition stay 0, which the checks read as "no width".
  std::vector<int> widths(fields.size(), 0);
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldDef* f = def->field(fields[i].name);
    if (f && f->type == FieldType::Text) widths[i] = f->width;
  }
  return widths;
}

template <typename Row>
Status checkWidths(const char* table, const Row& row, const std::vector<RowField<Row>>& fields,
                   const std::vector<int>& widths) {
  for (size_t i = 0; i < fields.size(); ++i) {
    // A zero width means not a text field, so the std::get below is only reached for string
    // members.
    if (widths[i] == 0) continue;
    const std::string& value = row.*std::get<std::string Row::*>(fields[i].member);
    if (value.size() <= static_cast<size_t>(widths[i])) continue;  // bytes >= characters
    const size_t length = charLength(value);
    // charLength counts characters, so a value may use more bytes than the width and still pass.
    if (length > static_cast<size_t>(widths[i]))
      return Status::error(std::string(table) + " tablosunun " + fields[i].name + " alanı " +
                           tooWideText(widths[i], length));
  }
  return Status::ok();
}

// The fifteen ledger columns the engine owns (Tarih .. KasaDegeri and the stamps).
bool isEngineColumn(const std::string& name) {
  // Excludes the two keys and the two voucher columns; the other fifteen of ledgerFields() are
  // rewritten by updateLedgerRow.
  return name != "Ulas" && name != "UlasKart" && name != "MuhFisNo" && name != "MuhFisTarih";
}

// Their positions in ledgerFields(), in field order.
const std::vector<size_t>& engineColumns() {
  // Built once on first use; the lambda keeps field order, so bound parameter i+1 is the i-th
  // engine column.
  static const std::vector<size_t> columns = [] {
    std::vector<size_t> out;
    const auto& fields = ledgerFields();
    for (size_t i = 0; i < fields.size(); ++i)
      if (isEngineColumn(fields[i].name)) out.push_back(i);
    return out;
  }();
  return columns;
}

}  // namespace

bool isKartAmountField(std::string_view name) {
  // A linear scan of ten names; used both to round amounts on export and to apply the decimals
  // rule on import.
  static constexpr std::string_view kAmounts[] = {
      "Alis_Tutari", "Kdv_Tutari", "HurdaDegeri", "DegerlenmisTutar", "NetDegerArtisi",
      "DBirikmisAmortisman", "BirikmisAmortisman", "YeniKasaDegeri", "Sat_Tutar", "Sat_Kdv"};
  for (std::string_view a : kAmounts)
    if (a == name) return true;
  return false;
}

const std::vector<RowField<KartRow>>& kartFields() {
  // Built once on first call; every repository statement and the CSV code share this one vector.
  static const auto fields = buildKartFields();
  return fields;
}

const std::vector<RowField<LedgerRow>>& ledgerFields() {
  static const auto fields = buildLedgerFields();
  return fields;
}

const std::vector<int>& kartTextWidths() {
  // Widths follow kartFields() positions, so widths[i] belongs to fields[i].
  static const auto widths = textWidths("Kart", kartFields());
  return widths;
}

Status checkKartWidths(const KartRow& row) {
  return checkWidths("Kart", row, kartFields(), kartTextWidths());
}

Status checkLedgerWidths(const LedgerRow& row) {
  // The ledger widths are cached here, on first call, just as the Kart widths are in
  // kartTextWidths.
  static const auto widths = textWidths("KartAmortisman", ledgerFields());
  return checkWidths("KartAmortisman", row, ledgerFields(), widths);
}

namespace kart_sql {

// An empty part becomes IS NULL with no parameter, so only non-empty parts are numbered, in order.
std::string codeCondition(std::string_view bolum, std::string_view sabitKiymet) {
  int n = 1;
  auto compare = [&](const char* column, std::string_view value) {
    return std::string(column) + (value.empty() ? " IS NULL" : " = ?" + std::to_string(n++));
  };
  // Built as its own statement so Bolum takes ?1 before SabitKiymet; the operands of + have no
  // fixed order of evaluation. Example: ("B1", "") gives Bolum = ?1 AND SabitKiymet IS NULL; ("",
  // "K") gives Bolum IS NULL AND SabitKiymet = ?1.
  const std::string first = compare("\"Bolum\"", bolum);
  return first + " AND " + compare("\"SabitKiymet\"", sabitKiymet);
}

std::string find() { return selectSql("Kart", kartFields()) + " WHERE \"Ulas\" = ?1"; }

std::string findByCode(std::string_view bolum, std::string_view sabitKiymet) {
  // Ordering by Ulas with LIMIT 1 picks the lowest id when several cards share a code.
  return selectSql("Kart", kartFields()) + " WHERE " + codeCondition(bolum, sabitKiymet) +
         " ORDER BY \"Ulas\" LIMIT 1";
}

std::string hasCode(std::string_view bolum, std::string_view sabitKiymet) {
  return "SELECT 1 FROM \"Kart\" WHERE " + codeCondition(bolum, sabitKiymet) + " LIMIT 1";
}

std::string idsByCode(std::string_view bolum, std::string_view sabitKiymet) {
  return "SELECT \"Ulas\" FROM \"Kart\" WHERE " + codeCondition(bolum, sabitKiymet) +
         " ORDER BY \"Ulas\"";
}

std::string codesTaken(size_t n) {
  std::string values;
  for (size_t i = 0; i < n; ++i)
    values += (i ? ", (?" : "(?") + std::to_string(2 * i + 1) + ", ?" + std::to_string(2 * i + 2) + ")";
  // Returns only the pairs found in Kart; codesTaken matches them back to its inputs by value.
  return "SELECT v.column1, v.column2 FROM (VALUES " + values + ") v WHERE (SELECT 1 FROM \"Kart\" k"
         " WHERE k.\"Bolum\" = v.column1 AND k.\"SabitKiymet\" = v.column2 LIMIT 1) = 1";
}

std::string update() {
  const auto& fields = kartFields();
  std::string sets;
  for (size_t i = 1; i < fields.size(); ++i)
    sets += (i > 1 ? ", " : "") + quoteIdent(fields[i].name) + " = ?" + std::to_string(i);
  return "UPDATE \"Kart\" SET " + sets + " WHERE \"Ulas\" = ?" + std::to_string(fields.size());
}

std::string updateSummary() {
  return "UPDATE \"Kart\" SET \"DegerlenmisTutar\" = ?1, \"SonIslemTarihi\" = ?2,"
         " \"DegerOrani\" = ?3, \"NetDegerArtisi\" = ?4, \"DBirikmisAmortisman\" = ?5,"
         " \"BirikmisAmortisman\" = ?6, \"YeniKasaDegeri\" = ?7 WHERE \"Ulas\" = ?8";
}

// Ulas is never NULL. Said so, the order is the one of a server's primary key index, which
// then serves it (its own place of NULL is last); else the server may read and sort the rest
// of the table for a slice.
std::string lockCards() {
  return "SELECT \"Ulas\" FROM \"Kart\" WHERE \"Ulas\" BETWEEN ?1 AND ?2 ORDER BY \"Ulas\" NULLS LAST FOR UPDATE";
}

std::string nextSlice() {
  // Keyset paging: afterUlas is exclusive, so passing the last id of a slice gives the next one
  // with no overlap.
  return selectSql("Kart", kartFields()) + " WHERE \"Ulas\" > ?1 ORDER BY \"Ulas\" NULLS LAST LIMIT ?2";
}

std::string ledgerOf() {
  return selectSql("KartAmortisman", ledgerFields()) +
         " WHERE \"UlasKart\" = ?1 ORDER BY \"Tarih\", \"Ulas\"";
}

std::string ledgerIdsOf() { return "SELECT \"Ulas\" FROM \"KartAmortisman\" WHERE \"UlasKart\" = ?1"; }

std::string ledgersOf() {
  return selectSql("KartAmortisman", ledgerFields()) +
         " WHERE \"UlasKart\" BETWEEN ?1 AND ?2 ORDER BY \"UlasKart\", \"Tarih\", \"Ulas\"";
}

std::string updateLedgerRow() {
  const auto& fields = ledgerFields();
  const auto& bound = engineColumns();
  const size_t n = bound.size();
  std::string sets;
  for (size_t i = 0; i < n; ++i)
    sets += (i ? ", " : "") + quoteIdent(fields[bound[i]].name) + " = ?" + std::to_string(i + 1);
  // With the fifteen engine columns as ?1..?15, Ulas is ?16 and UlasKart ?17; matching both keeps
  // a row of another card from being rewritten.
  return "UPDATE \"KartAmortisman\" SET " + sets + " WHERE \"Ulas\" = ?" + std::to_string(n + 1) +
         " AND \"UlasKart\" = ?" + std::to_string(n + 2);
}

std::string deleteLedgerRow() { return "DELETE FROM \"KartAmortisman\" WHERE \"Ulas\" = ?1"; }

}  // namespace kart_sql

void bindKartCode(Statement& st, std::string_view bolum, std::string_view sabitKiymet) {
  // Numbers the parameters exactly as codeCondition does: an empty part gets no parameter, so a
  // lone SabitKiymet binds at 1.
  int n = 1;
  if (!bolum.empty()) st.bind(n++, bolum);
  if (!sabitKiymet.empty()) st.bind(n, sabitKiymet);
}

// The SQL is built only when the statement is prepared, once per repository.
template <typename MakeSql>
Statement& KartRepository::stmt(std::optional<Statement>& slot, MakeSql makeSql) {
  // Prepared on first use and cached in its slot; the reset clears any row left from the previous
  // call before binding.
  if (!slot) slot.emplace(db_.prepare(makeSql()));
  slot->reset();
  return *slot;
}

Statement& KartRepository::codeStmt(CodeStatements& slots,
                                    std::string (*makeSql)(std::string_view, std::string_view),
                                    const std::string& bolum, const std::string& sabitKiymet) {
  // One cached statement per blank pattern: 0 both given, 1 no SabitKiymet, 2 no Bolum, 3 neither;
  // e.g. ("A", "") uses slot 1.
  const size_t form = (bolum.empty() ? 2 : 0) + (sabitKiymet.empty() ? 1 : 0);
  auto& st = stmt(slots[form], [&] { return makeSql(bolum, sabitKiymet); });
  bindKartCode(st, bolum, sabitKiymet);
  return st;
}

std::optional<KartRow> KartRepository::find(long long ulas) {
  auto& st = stmt(find_, kart_sql::find);
  st.bind(1, ulas);
  std::optional<KartRow> out;
  // Only the first row is read; find queries by Ulas, the primary key.
  if (st.step()) out = readRow(st, kartFields());
  st.reset();
  return out;
}

std::vector<KartRow> KartRepository::findMany(const std::vector<long long>& ulases) {
  std::vector<KartRow> out;
  // Only PostgreSQL takes the array form; other engines look each id up singly.
  if (db_.engine() != Engine::PostgreSQL) {
    for (const long long ulas : ulases)
      if (auto row = find(ulas)) out.push_back(std::move(*row));
    return out;
  }
  // With no ids, `ids` stays empty and the bound text would be a lone closing brace.
  if (ulases.empty()) return out;
  std::string ids;  // one array parameter: "{1,2,3}"
  for (const long long ulas : ulases) ids += (ids.empty() ? "{" : ",") + std::to_string(ulas);
  auto& st = stmt(findMany_, [&] { return selectSql("Kart", kartFields()) + " WHERE \"Ulas\" = ANY(?1)"; });
  st.bind(1, ids + "}");
  while (st.step()) out.push_back(readRow(st, kartFields()));
  st.reset();
  return out;
}

std::optional<KartRow> KartRepository::findByCode(const std::string& bolum,
                                                  const std::string& sabitKiymet) {
  auto& st = codeStmt(findByCode_, kart_sql::findByCode, bolum, sabitKiymet);
  std::optional<KartRow> out;
  if (st.step()) out = readRow(st, kartFields());
  st.reset();
  return out;
}

bool KartRepository::hasCode(const std::string& bolum, const std::string& sabitKiymet) {
  auto& st = codeStmt(hasCode_, kart_sql::hasCode, bolum, sabitKiymet);
  // A row from step means the code exists; LIMIT 1 stops at the first match.
  const bool found = st.step();
  st.reset();
  return found;
}

std::vector<long long> KartRepository::idsByCode(const std::string& bolum, const std::string& sabitKiymet) {
  auto& st = codeStmt(idsByCode_, kart_sql::idsByCode, bolum, sabitKiymet);
  std::vector<long long> ids;
  while (st.step()) ids.push_back(st.getInt(0));
  st.reset();
  return ids;
}

std::vector<bool> KartRepository::codesTaken(const std::vector<Code>& codes) {
  std::vector<bool> taken(codes.size(), false);
  std::vector<size_t> given;   // the codes without a blank part, looked up together
  for (size_t i = 0; i < codes.size(); ++i) {
    // A code with a blank part needs IS NULL in its SQL, so it is looked up singly with hasCode
    // instead of in the batch.
    if (codes[i].first.empty() || codes[i].second.empty()) taken[i] = hasCode(codes[i].first, codes[i].second);
    else given.push_back(i);
  }
  for (size_t at = 0; at < given.size(); at += kCodesPerStatement) {
    // The last chunk may be shorter; each chunk size gets its own cached statement in
    // codesTaken_[n].
    const size_t n = std::min(kCodesPerStatement, given.size() - at);
    auto& st = stmt(codesTaken_[n], [&] { return kart_sql::codesTaken(n); });
    for (size_t i = 0; i < n; ++i) {
      const Code& c = codes[given[at + i]];
      st.bind(static_cast<int>(2 * i + 1), c.first).bind(static_cast<int>(2 * i + 2), c.second);
    }
    // Equal under the collation is equal in bytes (it breaks ties by bytes on either engine).
    std::set<Code> found;
    while (st.step()) found.emplace(st.getText(0), st.getText(1));
    st.reset();
    // Membership is by exact pair, so two inputs with the same code both come out taken.
    for (size_t i = 0; i < n; ++i) taken[given[at + i]] = found.count(codes[given[at + i]]) > 0;
  }
  return taken;
}

long long KartRepository::insert(const KartRow& row) {
  const auto& fields = kartFields();
  auto& st = stmt(insert_, [&] { return insertSql("Kart", fields); });
  // Parameter i takes field i, matching insertSql's numbering; Ulas is left to the table.
  for (size_t i = 1; i < fields.size(); ++i) bindField(st, static_cast<int>(i), row, fields[i]);
  st.run();
  // The new card's Ulas, as the database reports it.
  return db_.lastInsertId();
}

bool KartRepository::update(const KartRow& row) {
  const auto& fields = kartFields();
  auto& st = stmt(update_, kart_sql::update);
  for (size_t i = 1; i < fields.size(); ++i) bindField(st, static_cast<int>(i), row, fields[i]);
  st.bind(static_cast<int>(fields.size()), row.Ulas);
  st.run();
  // False when no card has row.Ulas.
  return db_.changes() > 0;
}

Statement& KartRepository::boundSummary(const KartRow& row) {
  // Binds the seven summary columns and Ulas; updateSummary and sendSummary share this and differ
  // only in how the statement is executed.
  auto& st = stmt(summary_, kart_sql::updateSummary);
  st.bind(1, row.DegerlenmisTutar).bind(2, row.SonIslemTarihi).bind(3, row.DegerOrani);
  st.bind(4, row.NetDegerArtisi).bind(5, row.DBirikmisAmortisman).bind(6, row.BirikmisAmortisman);
  st.bind(7, row.YeniKasaDegeri).bind(8, row.Ulas);
  return st;
}

bool KartRepository::updateSummary(const KartRow& row) {
  boundSummary(row).run();
  return db_.changes() > 0;
}

void KartRepository::sendSummary(const KartRow& row) { boundSummary(row).send(); }

void KartRepository::lockCards(long long first, long long last) {
  // SQLite has no SELECT ... FOR UPDATE, so the call does nothing there.
  if (db_.engine() == Engine::SQLite) return;
  auto& st = stmt(lockCards_, kart_sql::lockCards);
  st.bind(1, first).bind(2, last);
  st.run();
}

std::vector<KartRow> KartRepository::nextSlice(long long afterUlas, int limit) {
  auto& st = stmt(slice_, kart_sql::nextSlice);
  st.bind(1, afterUlas).bind(2, limit);
  std::vector<KartRow> out;
  while (st.step()) out.push_back(readRow(st, kartFields()));
  st.reset();
  return out;
}

std::vector<long long> KartRepository::idsInCodeOrder() {
  // Prepared anew on each call rather than cached, since export runs it once.
  auto st = db_.prepare("SELECT \"Ulas\" FROM \"Kart\" ORDER BY \"Bolum\", \"SabitKiymet\", \"Ulas\"");
  std::vector<long long> out;
  while (st.step()) out.push_back(st.getInt(0));
  return out;
}

std::vector<LedgerRow> KartRepository::ledgerOf(long long ulasKart) {
  auto& st = stmt(ledger_, kart_sql::ledgerOf);
  st.bind(1, ulasKart);
  std::vector<LedgerRow> out;
  while (st.step()) out.push_back(readRow(st, ledgerFields()));
  st.reset();
  return out;
}

std::vector<long long> KartRepository::ledgerIdsOf(long long ulasKart) {
  auto& st = stmt(ledgerIds_, kart_sql::ledgerIdsOf);
  st.bind(1, ulasKart);
  std::vector<long long> out;
  while (st.step()) out.push_back(st.getInt(0));
  st.reset();
  return out;
}

std::map<long long, std::vector<LedgerRow>> KartRepository::ledgersOf(long long first, long long last) {
  auto& st = stmt(ledgers_, kart_sql::ledgersOf);
  st.bind(1, first).bind(2, last);
  std::map<long long, std::vector<LedgerRow>> out;
  while (st.step()) {
    LedgerRow row = readRow(st, ledgerFields());
    // Rows are grouped under their card's Ulas; each group keeps the Tarih, Ulas order of the
    // query.
    out[row.UlasKart].push_back(std::move(row));
  }
  st.reset();
  return out;
}

long long KartRepository::insertLedgerRow(const LedgerRow& row) {
  const auto& fields = ledgerFields();
  auto& st = stmt(insertLedger_, [&] { return insertSql("KartAmortisman", fields); });
  for (size_t i = 1; i < fields.size(); ++i) bindField(st, static_cast<int>(i), row, fields[i]);
  st.run();
  return db_.lastInsertId();
}

std::vector<long long> KartRepository::insertLedgerRows(const std::vector<LedgerRow>& rows) {
  std::vector<long long> ids;
  ids.reserve(rows.size());
  // On SQLite each row is inserted singly, and ids come from lastInsertId.
  if (db_.engine() == Engine::SQLite) {
    for (const auto& row : rows) ids.push_back(insertLedgerRow(row));
    return ids;
  }
  const auto& fields = ledgerFields();
  // With nineteen ledger fields this is 18, so row r binds parameters r*18+1 through r*18+18; row
  // 1 takes ?19..?36.
  const size_t width = fields.size() - 1;   // every field but Ulas
  // A ledger of up to 128 rows (over ten years of months) in one statement: one statement per
  // number of rows is prepared on the connection.
  constexpr size_t kMostRows = 128;
  for (size_t at = 0; at < rows.size();) {
    const size_t n = std::min(kMostRows, rows.size() - at);
    // The SQL for n rows is built once and kept in insertLedgers_[n], so a later batch of the same
    // size reuses it.
    auto& st = stmt(insertLedgers_[n], [&] {
      std::string sql = insertSql("KartAmortisman", fields);
      for (size_t r = 1; r < n; ++r) {
        std::string params;
        for (size_t i = 1; i <= width; ++i) params += (i > 1 ? ", ?" : "?") + std::to_string(r * width + i);
        sql += ", (" + params + ")";
      }
      // RETURNING yields each new row's Ulas, read below.
      return sql + " RETURNING \"Ulas\"";
    });
    for (size_t r = 0; r < n; ++r)
      for (size_t i = 1; i <= width; ++i) bindField(st, static_cast<int>(r * width + i), rows[at + r], fields[i]);
    // The ids are numbered in the order of the rows; sorting them keeps that order whatever
    // order they come back in.
    std::vector<long long> added;
    while (st.step()) added.push_back(st.getInt(0));
    st.reset();
    // Every inserted row must return an id; otherwise ids could not be matched to rows.
    if (added.size() != n) throw DbError("KartAmortisman tablosuna eklenen satırların numaraları okunamadı");
    std::sort(added.begin(), added.end());
    ids.insert(ids.end(), added.begin(), added.end());
    at += n;
  }
  return ids;
}

bool KartRepository::updateLedgerRow(const LedgerRow& row) {
  const auto& fields = ledgerFields();
  const auto& bound = engineColumns();
  const int n = static_cast<int>(bound.size());
  auto& st = stmt(updateLedger_, kart_sql::updateLedgerRow);
  // Parameters follow engineColumns(), so only the engine's columns are rewritten; Ulas, UlasKart
  // and the voucher columns are not set.
  for (int i = 0; i < n; ++i) bindField(st, i + 1, row, fields[bound[i]]);
  st.bind(n + 1, row.Ulas).bind(n + 2, row.UlasKart);
  st.run();
  return db_.changes() > 0;
}

void KartRepository::deleteLedgerRow(long long ulas) {
  auto& st = stmt(deleteLedger_, kart_sql::deleteLedgerRow);
  st.bind(1, ulas);
  st.run();
}

void LedgerRowStream::append(const LedgerRow& row) {
  const auto& fields = ledgerFields();
  // The stream is opened on the first row, with every column but Ulas, in field order.
  if (!rows_) {
    std::vector<std::string> columns;
    for (size_t i = 1; i < fields.size(); ++i) columns.push_back(fields[i].name);
    rows_.emplace(db_, "KartAmortisman", columns);
  }
  // Parameter i is field i, matching the column list given when the stream was opened.
  for (size_t i = 1; i < fields.size(); ++i) bindField(rows_->row(), static_cast<int>(i), row, fields[i]);
  rows_->append();
}

void KartRowStream::append(const KartRow& row) {
  const auto& fields = kartFields();
  if (!rows_) {
    std::vector<std::string> columns;
    for (size_t i = 1; i < fields.size(); ++i) columns.push_back(fields[i].name);
    rows_.emplace(db_, "Kart", columns);
  }
  for (size_t i = 1; i < fields.size(); ++i) bindField(rows_->row(), static_cast<int>(i), row, fields[i]);
  rows_->append();
}

void KartRowStream::finish() {
  // Nothing to finish when no row was appended.
  if (!rows_) return;
  rows_->finish();
  // Dropping the stream lets the next append open a new one.
  rows_.reset();
}

void LedgerRowStream::finish() {
  // Finishes only when a row was appended; the stream itself is kept.
  if (rows_) rows_->finish();
}

}  // namespace orv::db
