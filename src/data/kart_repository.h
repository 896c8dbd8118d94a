// Typed rows of the asset cards (Kart) and their ledger rows (KartAmortisman), with reading,
// inserting and updating through prepared statements that are kept and reused, so that batch
// work over many cards prepares each statement once.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/date.h"
#include "common/result.h"
#include "data/database.h"

namespace orv::db {

// One Kart row, every field in table order.
struct KartRow {
  long long Ulas = 0;
  std::string Bolum, SabitKiymet, Adi, Aciklama, SeriNo, PlakaNo, Zimmet;
  std::string Ozel1, Ozel2, Ozel3, Ozel4, MuhFisNo;
  Date Alis_Tarihi;
  double Alis_Tutari = 0, Kdv_Orani = 0, Kdv_Tutari = 0;
  std::string Satici, Alis_Aciklama, Alis_FatSeri, Alis_FaturaNo;
  int Odeme_Tipi = 0;
  std::string Siparis_Kodu, Satis_Kodu;
  Date Amortisman_Baslama;
  int Hesap_Sekli = 0, Amortisman_Sekli = 0, Amortisman_Donemi = 0;
  double Amortisman_Orani = 0;
  int Amortisman_BitisAy = 0, Amortisman_BitisYil = 0;
  double HurdaDegeri = 0, DegerlenmisTutar = 0;
  bool AmortismanAlimUzerinden = false, Degerlendirilir = false;
  std::string MuhKod1, MuhKod2, MuhKod3, MuhKod4;
  Date SonIslemTarihi;
  double DegerOrani = 0, NetDegerArtisi = 0, DBirikmisAmortisman = 0, BirikmisAmortisman = 0,
         YeniKasaDegeri = 0;
  Date SayimTarihi;
  std::string Transfer_Kod;
  Date Transfer_Tarih;
  std::string GelenTransferKodu;
  Date GelenTransferTarihi;
  std::string Sat_Musteri_Kodu, Sat_musteri, Sat_FatSeri, Sat_FatNo;
  int Sat_Odeme = 0;
  Date Sat_Tarih;
  std::string Sat_Info;
  double Sat_Tutar = 0, Sat_KdvOran = 0, Sat_Kdv = 0;
  Date Sig_Tarih1, Sig_Tarih2;
  std::string Sig_No1;
  Date Sig_Tarih3, Sig_Tarih4;
  std::string Sig_No2;
  Date Gar_Tarih1, Gar_Tarih2;
  std::string Gar_No, Notlar;
  long long CreateBy = 0;
  std::string CreateDate;
  long long ModifiedBy = 0;
  std::string ModifiedDate;
  int CikisTipi = 0;
};

// One KartAmortisman row, every field in table order.
struct LedgerRow {
  long long Ulas = 0;
  long long UlasKart = 0;
  Date Tarih;
  double IlkDeger = 0, DOrani = 0, DTutar = 0, DAmortisman = 0, DBirikmisAmortisman = 0,
         NetDegerArtisi = 0, AmortismanOrani = 0, AmortismanTutari = 0, BirikmisAmortisman = 0,
         KasaDegeri = 0;
  std::string MuhFisNo;
  Date MuhFisTarih;
  long long CreateBy = 0;
  std::string CreateDate;
  long long ModifiedBy = 0;
  std::string ModifiedDate;
};

// A field of a typed row: its column name and the member that holds it. Import, export and
// the statements below are all driven by these lists, so a field is named in one place.
template <typename Row>
struct RowField {
  const char* name;
  std::variant<std::string Row::*, double Row::*, int Row::*, long long Row::*, bool Row::*,
               Date Row::*>
      member;
};

const std::vector<RowField<KartRow>>& kartFields();      // all 75, Ulas first
// The Kart fields that hold amounts (kept to the company's sub-unit), as against rates.
bool isKartAmountField(std::string_view name);
const std::vector<RowField<LedgerRow>>& ledgerFields();  // all 19, Ulas first

// Every text field of the card within its width; else the message naming the field.
Status checkKartWidths(const KartRow& row);
// The width of each Kart text field by its position in kartFields(); 0 for other fields.
const std::vector<int>& kartTextWidths();
Status checkLedgerWidths(const LedgerRow& row);

// The SQL of KartRepository's statements, as each prepares it (the plan tests explain them).
// Every look-up compares plain columns that an index serves on both engines. A card's
// department and code are compared with "=" when given and with IS NULL when blank (blank text
// is stored as NULL): SQLite's null-safe "x IS ?" does both in one statement, but a server
// answers it by reading the whole table.
namespace kart_sql {
// "Bolum" = ?1 AND "SabitKiymet" = ?2, a blank one IS NULL; the given ones numbered from ?1.
std::string codeCondition(std::string_view bolum, std::string_view sabitKiymet);
std::string find();                                                      // ?1 Ulas
std::string findByCode(std::string_view bolum, std::string_view sabitKiymet);
std::string hasCode(std::string_view bolum, std::string_view sabitKiymet);
std::string idsByCode(std::string_view bolum, std::string_view sabitKiymet);
// Of N departments and codes (?1, ?2 the first, ?3, ?4 the next, ..., none blank) those that a
// card has: each looked up by the index, one after the other (a join would let a server read
// the whole table instead).
std::string codesTaken(size_t n);
std::string update();           // ?1..?74 the fields after Ulas, ?75 Ulas
std::string updateSummary();    // ?1..?7 the summary, ?8 Ulas
std::string lockCards();        // ?1 first, ?2 last Ulas
std::string nextSlice();        // ?1 after Ulas, ?2 limit
std::string ledgerOf();         // ?1 UlasKart
std::string ledgerIdsOf();      // ?1 UlasKart
std::string ledgersOf();        // ?1 first, ?2 last UlasKart
std::string updateLedgerRow();  // the engine's 15 columns, then Ulas, UlasKart
std::string deleteLedgerRow();  // ?1 Ulas
}  // namespace kart_sql

// Binds the department and code that kart_sql::codeCondition compares with "=".
void bindKartCode(Statement& st, std::string_view bolum, std::string_view sabitKiymet);

// Statements over Kart and KartAmortisman of one company database, prepared on first use and
// reused. Database failures come out as DbError; callers turn them into a Status.
class KartRepository {
 public:
  explicit KartRepository(Database& db) : db_(db) {}

  std::optional<KartRow> find(long long ulas);
  // The cards of ULASES that exist, in no particular order: one statement on a server (a
  // round trip each would cost more), a look-up each on SQLite.
  std::vector<KartRow> findMany(const std::vector<long long>& ulases);
  // The first card of the department and code (a blank one matches the stored blank).
  std::optional<KartRow> findByCode(const std::string& bolum, const std::string& sabitKiymet);
  // Whether a card has the department and code, without reading it.
  bool hasCode(const std::string& bolum, const std::string& sabitKiymet);
  // The ids of the cards of the department and code, in Ulas order.
  std::vector<long long> idsByCode(const std::string& bolum, const std::string& sabitKiymet);
  // For each department and code (blank or not) whether a card has it, with one statement for
  // up to kCodesPerStatement of them (a round trip each would cost a server more than the
  // look-up).
  using Code = std::pair<std::string, std::string>;
  static constexpr size_t kCodesPerStatement = 256;
  std::vector<bool> codesTaken(const std::vector<Code>& codes);
  long long insert(const KartRow& row);  // Ulas of the new row (row.Ulas ignored)
  bool update(const KartRow& row);       // by Ulas; false when the row is gone
  // The seven summary fields written from a ledger (see DefterKaydet); false when gone.
  bool updateSummary(const KartRow& row);
  // The same without waiting for the answer (Statement::send), for batch work that does not
  // ask whether the card is still there.
  void sendSummary(const KartRow& row);
  // Locks the cards with Ulas FIRST..LAST until the transaction ends, in Ulas order: on a
  // server another connection saving one of their ledgers (which updates the card's summary
  // first) waits until then. SQLite's write transaction holds the whole database already.
  void lockCards(long long first, long long last);

  // Cards in Ulas order after the given Ulas, at most `limit` of them: batch work walks the
  // table in slices so that memory does not grow with the number of cards.
  std::vector<KartRow> nextSlice(long long afterUlas, int limit);
  // The ids of every card in department and code order (export reads the rows by id).
  std::vector<long long> idsInCodeOrder();

  std::vector<LedgerRow> ledgerOf(long long ulasKart);  // in Tarih order (then Ulas)
  std::vector<long long> ledgerIdsOf(long long ulasKart);
  // The stored ledgers of the cards with Ulas FIRST..LAST by card, each in Tarih order (then
  // Ulas): one statement for a slice of cards.
  std::map<long long, std::vector<LedgerRow>> ledgersOf(long long first, long long last);
  long long insertLedgerRow(const LedgerRow& row);
  // Appends the rows and returns their Ulas, in the order of the rows. On a server up to 128
  // rows go in one statement (a round trip saved per row); SQLite appends them one by one.
  std::vector<long long> insertLedgerRows(const std::vector<LedgerRow>& rows);
  bool updateLedgerRow(const LedgerRow& row);  // by Ulas and UlasKart, marks untouched
  void deleteLedgerRow(long long ulas);

 private:
  // A code look-up's statements by form: department given or blank, code given or blank.
  using CodeStatements = std::array<std::optional<Statement>, 4>;
  template <typename MakeSql>
  Statement& stmt(std::optional<Statement>& slot, MakeSql makeSql);
  Statement& codeStmt(CodeStatements& slots, std::string (*makeSql)(std::string_view, std::string_view),
                      const std::string& bolum, const std::string& sabitKiymet);
  Statement& boundSummary(const KartRow& row);
  Database& db_;
  std::optional<Statement> find_, findMany_, insert_, update_, summary_, slice_, ledger_,
      ledgerIds_, insertLedger_, updateLedger_, deleteLedger_, lockCards_, ledgers_;
  CodeStatements findByCode_, hasCode_, idsByCode_;
  std::map<size_t, std::optional<Statement>> insertLedgers_;   // by the number of rows
  std::map<size_t, std::optional<Statement>> codesTaken_;      // by the number of codes
};

// New Kart rows appended in one stream (RowAppender: on a server one COPY), numbered in the
// order appended, for importing many cards. Nothing else may run on the database between an
// append() and the next finish(); after finish() the next append() opens a new stream.
// Database failures come out as DbError.
class KartRowStream {
 public:
  explicit KartRowStream(Database& db) : db_(db) {}
  void append(const KartRow& row);   // every field but Ulas
  void finish();

 private:
  Database& db_;
  std::optional<RowAppender> rows_;   // opened by the first row
};

// New KartAmortisman rows of many ledgers appended in one stream (RowAppender: on a server one
// COPY that the server inserts while the caller computes the next ledger), numbered in the
// order appended. Nothing else may run on the database between the first append() and
// finish(). Database failures come out as DbError.
class LedgerRowStream {
 public:
  explicit LedgerRowStream(Database& db) : db_(db) {}
  void append(const LedgerRow& row);   // every field but Ulas
  void finish();

 private:
  Database& db_;
  std::optional<RowAppender> rows_;   // opened by the first row
};

}  // namespace orv::db
