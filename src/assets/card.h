// The asset card's table operations: saving a card under lock slot 1, deleting a card with its
// ledger and count lines, giving a card another department and code, and the checks and
// confirmations around them. Screens and the command line call these after collecting a card.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/prompter.h"
#include "data/session.h"
#include "common/result.h"
#include "data/csv_text.h"
#include "data/kart_repository.h"
#include "data/locks.h"
#include "users/rights.h"

namespace orv::assets {

using users::kRightNewCard;
using users::kRightEditCard;
using users::kRightDeleteCard;
using users::kRightCodeChange;

inline constexpr const char* kNoNewCardRight = "Programa Yeni Sabit Kıymet Kart Açmaya Yetkili Değilsiniz!";
inline constexpr const char* kNoEditRight =
    "Programda Sabit Kıymetler Üzerinde Düzeltme Yapmaya Yetkili Değilsiniz!";
inline constexpr const char* kNoDeleteRight = "Programda Sabit Kıymet Bilgisi Silmeye Yetkili Değilsiniz!";
inline constexpr const char* kNoRight = "Programda Bu İşlemi Yapmaya Yetkili Değilsiniz";
inline constexpr const char* kNoDepartment = "Demirbaş bölüm kodunu girmeden kayıt yapamazsınız...";
inline constexpr const char* kNoCode = "Demirbaş kıymet kodunu girmeden kayıt yapamazsınız...";
inline constexpr const char* kNoName = "Demirbaşın adını girmeden kayıt yapamazsınız...";
inline constexpr const char* kCardGone = "Karta ulaşılamıyor...";
inline constexpr const char* kSaveFailed = "Girilen bilgiler saklanamadı";
// The stored card changed since this card was read: saving would overwrite another's work.
inline constexpr const char* kChangedMeanwhile =
    "Kart siz okuduktan sonra başka bir kullanıcı tarafından değiştirilmiş.\r"
    "Değişiklikleriniz kaydedilmedi; kartı yeniden yükleyip tekrar deneyiniz.";
// Slot 1 was not granted within the waiting time.
inline constexpr const char* kLockTimeOut =
    "Time-out: kayıt kilidi zamanında alınamadı.\rBilgiler kaydedilmedi, lütfen tekrar deneyiniz.";

// "Girdiğiniz <code> Nolu Sabit Kıymet Kodu\rÖnceden ..." for a new card whose code is taken.
std::string kodKullanilmisMesaji(const std::string& kodYazilan);
// The warning of the code change when the new pair is taken.
std::string yeniKodKullanilmisMesaji(const std::string& kodYazilan);

// One card as a screen holds it: the values being edited and the stored row as it was read
// (Ulas 0 for a card never saved). Saving compares the two to find another's changes.
struct KartKaydi {
  db::KartRow kart;
  db::KartRow okunan;
};

// Takes the stored row as the card's new reading: fields the user has not changed since the
// last reading follow the stored row (the ledger summary after a ledger save), edited ones
// keep the edit.
void KartKaydiniYenile(KartKaydi& kayit, const db::KartRow& stored);

// The three checks of saving (department, code, name after trimming), then the method codes
// and the widths of the text fields. The first failure's message, else ok.
Status KartKontrol(const db::KartRow& kart);

// An amount the user changed with more decimals than the company keeps (Kurus1) is refused,
// naming the field and the setting; stored amounts left as they are pass.
Status KartTutarKontrol(const KartKaydi& kayit, bool kurus1);

// A set of Kart fields that one operation writes.
using KartAlanlari = std::vector<const db::RowField<db::KartRow>*>;

bool sameField(const db::KartRow& a, const db::KartRow& b, const db::RowField<db::KartRow>& f);
void copyField(db::KartRow& to, const db::KartRow& from, const db::RowField<db::KartRow>& f);

struct KaydetSecenekleri {
  bool yeniKart = true;
  bool kapanisMesaji = true;       // the information box after a save
  std::string kodGosterim;         // the code as the mask shows it, for the messages
};

// Saves the card: right 30 (new) or 35, the checks, lock slot 1, then a new row (refused when
// its department and code exist) or the card's own fields of the stored row (refused when
// they changed since `kayit.okunan` was read), together with the transfer-mark, exit and
// detail groups the card record changed (card_life.h); the ledger summary, count and creation
// fields of the stored row are left as they are. Every refusal is told through the prompter
// and returned. On success the card's Ulas; kayit then holds the row as stored.
Result<long long> KartKaydet(Session& session, locks::RecordLocks& locks, Prompter& prompter,
                             KartKaydi& kayit, const KaydetSecenekleri& secenekler);

// KartKaydet after its rights and checks: lock slot 1, then in one transaction the new card,
// or `alanlar` of the stored card refused when any of them changed since kayit.okunan.
Status KilitliKaydet(Session& session, locks::RecordLocks& locks, Prompter& prompter, KartKaydi& kayit,
                     const KaydetSecenekleri& secenekler, const KartAlanlari& alanlar);

// Inserts new cards without messages, for batch work that holds slot 1 and a transaction
// itself: checks and the unused code are the caller's. Throws db::DbError.
long long kartEkle(db::KartRepository& repo, db::KartRow kart, long long userId,
                   const std::string& damga);

// Deletes the card's ledger rows, its count lines and the card, in one transaction. False when
// there is no such card (nothing is deleted).
Result<bool> KartSil(db::Database& companyDb, long long ulas);

// Gives the card the new department and code (without separators). Refused with the code
// change's warning when a card has that pair, the card itself included.
Status KartKodDegistir(db::Database& companyDb, long long ulas, const std::string& yeniBolum,
                       const std::string& yeniKod, const std::string& yeniKodYazilan);

// The delete command: right 40, the confirmation with the code as shown, then KartSil. True
// when the card was deleted.
bool KartSilmeIslemi(Session& session, Prompter& prompter, long long ulas,
                     const std::string& kodGosterim);

struct KodDegisikligi {
  long long ulas = 0;
  std::string eskiBolum, eskiKodGosterim;
  std::string yeniBolum, yeniKod, yeniKodYazilan;
};
// The code change's "Değiştir": right 100, the taken-pair warning, the confirmation, then
// KartKodDegistir. True when the code was changed.
bool KodDegistirmeIslemi(Session& session, Prompter& prompter, const KodDegisikligi& d);

// The next (ileri) or previous card in department and code order from the given pair; the
// same card at either end. nullopt when the table is empty.
std::optional<long long> komsuKart(db::Database& companyDb, const std::string& bolum,
                                   const std::string& kod, long long ulas, bool ileri);

// "Amortisman Aktif Yılı": the session's active year and its parameter, stored at once.
Status AktifYilKaydet(Session& session, int yil);

// The asset screen's layout flag (1 card, 0 browser) in the session and its parameter.
Status KartDuzeniKaydet(Session& session, int duzen);

struct AktarimSecenekleri {
  csv::Encoding kodlama = csv::Encoding::Auto;
  bool deneme = false;  // a dry run: every row read and checked, nothing written
};

// The command line's import of new cards from a CSV file (db::KartCsvReader): right 30, then
// under lock slot 1 and in one transaction every sound card is saved as it is read, stamped
// with the user and the time; the code test runs under the lock. Any problem in the file
// rolls everything back. A dry run checks the same way without the lock and writes nothing.
// Department and special code values missing from their code lists are warned about once
// each. Errors: no right, an unreadable file or header, the lock not granted.
Result<csv::ImportSummary> KartlariAktar(Session& session, locks::RecordLocks& locks,
                                    const std::string& path, const AktarimSecenekleri& secenekler);

}  // namespace orv::assets
