// The life of an asset after its purchase: the transfer to another department and code, the
// transfer marks and their cancelling, the exit (sale, donation, loss) and the detail data
// (warranty, insurance, notes). Each group of Kart fields is written only by the operations
// that own it, under lock slot 1 and the same conflict rule as the card save.
#pragma once

#include <string>
#include <vector>

#include "assets/card.h"
#include "common/date.h"
#include "common/prompter.h"
#include "data/locks.h"
#include "data/session.h"
#include "users/rights.h"

namespace orv::assets {

using users::kRightTransfer;
using users::kRightCancelOutgoing;
using users::kRightCancelIncoming;
using users::kRightExitOpen;
using users::kRightExitKeep;
using users::kRightDetailOpen;
using users::kRightDetailKeep;

inline constexpr const char* kTransferIncomplete = "Transfer İçin Gerekli Olan Bilgiler Eksik Girilmiş.";
inline constexpr const char* kTransferOwnCode = "Bu Demirbaş Kendi Koduna Transfer Edilemez !";
inline constexpr const char* kTransferTargetExists =
    "Transfer Yapılacak Sabit Kıymet Kodu Önceden Oluşturulmuş.\rVar Olan Sabit Kıymet Kartı Üzerine "
    "Transfer İşlemi Yapazsınız.";
inline constexpr const char* kTransferOfSold =
    "Bu Sabit Kıymet Satılmıştır!\rSatışı Olan Sabit Kıymet İçin Transfer İşlemi Yapamazsınız.";
// A second transfer would leave the first new card without its origin.
inline constexpr const char* kTransferTwice =
    "Bu Sabit Kıymet Daha Önce Transfer Edilmiştir!\rYeniden Transfer Etmek İçin Önce Transfer Edilme "
    "Bilgisini İptal Ediniz.";
inline constexpr const char* kExitOfTransferred =
    "Bu Sabit Kıymet Başka Bir Bölüme Transfer Edilmiş!\rTransfer Edilmiş Sabit Kıymet İçin Satış "
    "İşlemi Yapamazsınız.";
inline constexpr const char* kUnknownDepartment = "Girilen Bölüm Kodu Tanımlı Değil.";
inline constexpr const char* kInvalidDate = "Girilen tarih geçerli bir tarih değil.";
inline constexpr const char* kNoOutgoingMark = "Bu Sabit Kıymet Kartı İçin Transfer Edilme Bilgisi Yok.";
inline constexpr const char* kNoIncomingMark = "Bu Sabit Kıymet Kartı İçin Transfer Alınma Bilgisi Yok.";

// The Kart fields each operation owns.
const KartAlanlari& transferEdilmeAlanlari();   // Transfer_Kod, Transfer_Tarih
const KartAlanlari& transferAlinmaAlanlari();   // GelenTransferKodu, GelenTransferTarihi
const KartAlanlari& cikisAlanlari();            // Sat_* and CikisTipi
const KartAlanlari& detayAlanlari();            // Gar_*, Sig_*, Notlar
// The fields of those four groups in which the card differs from its reading: what a card
// save writes beside the card screen's own fields.
KartAlanlari degisenYasamAlanlari(const KartKaydi& kayit);

// Writes the given fields of kayit.kart into the stored card: right `hak` (0: none), the
// widths, lock slot 1, then in one transaction refused when any of them changed in the table
// since kayit.okunan was read. Refusals are told and returned; on success kayit holds the
// stored row.
Status KartAlanlariniKaydet(Session& session, locks::RecordLocks& locks, Prompter& prompter,
                            KartKaydi& kayit, const KartAlanlari& alanlar, int hak);

// The department is one of the department list (code list 001); a list without departments
// accepts any department.
bool bolumTanimli(const Session& session, const std::string& bolum);

// --- Transfer -----------------------------------------------------------------------------

struct TransferBilgisi {
  std::string bolum;        // the new department
  std::string kod;          // the new code without separators
  std::string kodYazilan;   // the new code as typed, for the messages
  Date tarih;
};

// Right 80, then the exit and earlier-transfer refusals (of the card record and of its stored
// reading) before the dialog opens; told through the prompter.
bool TransferAcilabilir(const Session& session, const KartKaydi& kayit, Prompter& prompter);
// The dialog's "Tamam" checks in their order (complete, known department, not its own code,
// no card with the new code); the first failure told, false.
bool TransferKontrol(Session& session, Prompter& prompter, const db::KartRow& kart, const TransferBilgisi& t);
// The confirmation text of the transfer.
std::string transferSorusu(const Session& session, const db::KartRow& kart, const TransferBilgisi& t);

// The transfer itself, all or nothing: right 80 and 30, lock slot 1, then in one transaction
// the old card read again (the exit and earlier-transfer refusals repeated), the new card
// appended as a copy of the stored row with the new department and code and the incoming
// mark, the outgoing mark on the old card, and the old ledger copied to the new card in date
// order without voucher marks. The new card's Ulas.
Result<long long> TransferYap(Session& session, locks::RecordLocks& locks, Prompter& prompter,
                              long long eskiUlas, const TransferBilgisi& t);

// --- Transfer marks -----------------------------------------------------------------------

enum class TransferYonu { Edilme, Alinma };  // outgoing, incoming

// Cancels a mark in the card record: right 83 or 86, a non-blank mark, the two
// confirmations; then the mark's code and date are cleared (the table changes when the card
// is saved). True when cleared.
bool TransferIsaretiIptal(const Session& session, Prompter& prompter, db::KartRow& kart, TransferYonu yon);
const KartAlanlari& transferIsaretAlanlari(TransferYonu yon);

// --- Exit ---------------------------------------------------------------------------------

// The exit dialog may open: right 90 and no outgoing transfer (Transfer_Tarih set).
bool CikisAcilabilir(const Session& session, Prompter& prompter, const db::KartRow& kart);
// The exit fields as the dialog ends: payment 0 or 1, exit type 0..2, a date that is either
// empty or real, the widths. The first failure's message.
Status CikisKontrol(const db::KartRow& kart);
// The dialog's values taken into the card: only with right 93 (else nothing changes and false).
bool CikisBilgileriniAl(const Session& session, db::KartRow& kart, const db::KartRow& dialog);

// --- Detail data --------------------------------------------------------------------------

// The detail values taken into the card: only with right 73.
bool DetayBilgileriniAl(const Session& session, db::KartRow& kart, const db::KartRow& dialog);

}  // namespace orv::assets
