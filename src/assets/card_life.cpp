// Transfer, transfer marks, exit and detail data of an asset card. The transfer writes the
// new card, both marks and the copied ledger in one transaction under lock slot 1, so a
// failure at any step leaves both cards and ledgers as they were.
#include "assets/card_life.h"

#include <algorithm>

#include "assets/card_values.h"
#include "common/row_stamp.h"
#include "common/turkish.h"

namespace orv::assets {
namespace {

using db::KartRow;

// Fields come out in the order of `names`. A name that matches no Kart field is skipped without
// error.
KartAlanlari fieldsNamed(std::initializer_list<const char*> names) {
  KartAlanlari out;
  for (const char* name : names)
    for (const auto& f : db::kartFields())
      if (std::string(f.name) == name) out.push_back(&f);
  return out;
}

bool groupChanged(const KartKaydi& kayit, const KartAlanlari& fields) {
  // A group counts as changed when any one of its fields differs between the card and its reading.
  return std::any_of(fields.begin(), fields.end(),
                     [&](const auto* f) { return !sameField(kayit.kart, kayit.okunan, *f); });
}

void copyFields(KartRow& to, const KartRow& from, const KartAlanlari& fields) {
  for (const auto* f : fields) copyField(to, from, *f);
}

// Returning false lets a check tell its message and return that result in one statement.
bool tell(Prompter& prompter, MessageKind kind, const std::string& text) {
  prompter.message(kind, text);
  return false;
}

Status refuse(Prompter& prompter, MessageKind kind, const std::string& text) {
  // The refusal is told through the prompter and also returned, with the same text, as the error
  // status.
  prompter.message(kind, text);
  return Status::error(text);
}

// Refusals that hold for the stored card as well as for the card on screen.
std::optional<std::string> transferRefusal(const KartRow& kart) {
  // The sale check comes first, so a sold card that also has a transfer mark gets the sale
  // message.
  if (tarihVar(kart.Sat_Tarih)) return std::string(kTransferOfSold);
  if (!trim(kart.Transfer_Kod).empty()) return std::string(kTransferTwice);
  return std::nullopt;
}

// The new card: every stored field of the old one, the new department and code, the incoming
// mark, and the creation stamp of now.
KartRow transferredCopy(const KartRow& old, const TransferBilgisi& t, long long userId, const std::string& stamp) {
  KartRow k = old;
  // The id is reset so that the insert creates a new row rather than matching the old one.
  k.Ulas = 0;
  k.Bolum = t.bolum;
  k.SabitKiymet = t.kod;
  k.GelenTransferKodu = old.SabitKiymet;
  k.GelenTransferTarihi = t.tarih;
  k.CreateBy = userId;
  k.CreateDate = stamp;
  k.ModifiedBy = 0;
  k.ModifiedDate.clear();
  return k;
}

// Inside the transaction: the cards and the ledger copy. Throws db::DbError.
Result<long long> writeTransfer(Session& session, long long eskiUlas, const TransferBilgisi& t) {
  db::KartRepository repo(*session.companyDb);
  // The old card is read again inside the transaction, so a sale, a transfer or a deletion made
  // since the screen read it is caught here.
  auto old = repo.find(eskiUlas);
  if (!old) return Result<long long>::error(kCardGone);
  if (auto refusal = transferRefusal(*old)) return Result<long long>::error(*refusal);
  if (repo.findByCode(t.bolum, t.kod)) return Result<long long>::error(kTransferTargetExists);
  // One stamp serves both the new card's creation and the old card's change, so the two writes
  // carry the same time.
  const std::string stamp = damgaMetni(DateTime::now());
  KartRow yeni = transferredCopy(*old, t, session.user.id, stamp);
  // The new card is checked before anything is written, so a failing check changes no row.
  if (Status s = KartKontrol(yeni); !s) return Result<long long>::error(s.message());
  // The new id returned here becomes the owner of the copied ledger rows.
  const long long yeniUlas = repo.insert(yeni);
  old->Transfer_Kod = t.kod;
  old->Transfer_Tarih = t.tarih;
  old->ModifiedBy = session.user.id;
  old->ModifiedDate = stamp;
  repo.update(*old);
  // Each row is taken by value, so only the copy is changed. It gets the new card's id, with its
  // voucher number and date cleared.
  for (db::LedgerRow row : repo.ledgerOf(eskiUlas)) {
    row.UlasKart = yeniUlas;
    row.MuhFisNo.clear();
    row.MuhFisTarih = Date();
    repo.insertLedgerRow(row);
  }
  return yeniUlas;
}

}  // namespace

const KartAlanlari& transferEdilmeAlanlari() {
  // The list is built on the first call and reused afterwards; the language makes this first-time
  // setup happen only once.
  static const KartAlanlari f = fieldsNamed({"Transfer_Kod", "Transfer_Tarih"});
  return f;
}

const KartAlanlari& transferAlinmaAlanlari() {
  static const KartAlanlari f = fieldsNamed({"GelenTransferKodu", "GelenTransferTarihi"});
  return f;
}

const KartAlanlari& cikisAlanlari() {
  static const KartAlanlari f =
      fieldsNamed({"Sat_Musteri_Kodu", "Sat_musteri", "Sat_FatSeri", "Sat_FatNo", "Sat_Odeme", "Sat_Tarih",
                   "Sat_Info", "Sat_Tutar", "Sat_KdvOran", "Sat_Kdv", "CikisTipi"});
  return f;
}

const KartAlanlari& detayAlanlari() {
  static const KartAlanlari f = fieldsNamed({"Gar_Tarih1", "Gar_Tarih2", "Gar_No", "Sig_Tarih1", "Sig_Tarih2",
                                             "Sig_No1", "Sig_Tarih3", "Sig_Tarih4", "Sig_No2", "Notlar"});
  return f;
}

KartAlanlari degisenYasamAlanlari(const KartKaydi& kayit) {
  KartAlanlari out;
  for (const KartAlanlari* group :
       {&transferEdilmeAlanlari(), &transferAlinmaAlanlari(), &cikisAlanlari(), &detayAlanlari()})
    if (groupChanged(kayit, *group)) out.insert(out.end(), group->begin(), group->end());
  return out;
}

Status KartAlanlariniKaydet(Session& session, locks::RecordLocks& locks, Prompter& prompter, KartKaydi& kayit,
                            const KartAlanlari& alanlar, int hak) {
  // A `hak` of 0 skips the right check.
  if (hak != 0 && !session.hasRight(hak)) return refuse(prompter, MessageKind::Error, kNoRight);
  if (Status s = db::checkKartWidths(kayit.kart); !s) return refuse(prompter, MessageKind::Information, s.message());
  return KilitliKaydet(session, locks, prompter, kayit, {false, false, maskeliKod(session, kayit.kart.SabitKiymet)},
                       alanlar);
}

bool bolumTanimli(const Session& session, const std::string& bolum) {
  bool anyDepartment = false;
  for (const std::string& entry : session.codeLists.codes[0]) {
    // Each entry is "code=name". An entry without "=" is taken whole as its code.
    const std::string code = entry.substr(0, entry.find('='));
    // The code "000" is not a department. For example, the list {"000=X", "A01=Y"} accepts only
    // "A01", and a list holding only "000" accepts any department.
    if (code == "000") continue;
    anyDepartment = true;
    if (code == bolum) return true;
  }
  // Reaching this point with no real department in the list accepts any department.
  return !anyDepartment;
}

// --- Transfer -----------------------------------------------------------------------------

bool TransferAcilabilir(const Session& session, const KartKaydi& kayit, Prompter& prompter) {
  if (!session.hasRight(kRightTransfer)) return tell(prompter, MessageKind::Error, kNoRight);
  // Both the record on screen and its stored reading are checked, so a sale or transfer in either
  // one blocks the dialog.
  for (const KartRow* k : {&kayit.kart, &kayit.okunan})
    if (auto refusal = transferRefusal(*k)) return tell(prompter, MessageKind::Warning, *refusal);
  return true;
}

bool TransferKontrol(Session& session, Prompter& prompter, const KartRow& kart, const TransferBilgisi& t) {
  // The date, code and department must all be present before any lookup runs.
  if (!tarihVar(t.tarih) || trim(t.kod).empty() || trim(t.bolum).empty())
    return tell(prompter, MessageKind::Information, kTransferIncomplete);
  if (!bolumTanimli(session, t.bolum)) return tell(prompter, MessageKind::Information, kUnknownDepartment);
  if (t.bolum == kart.Bolum && t.kod == kart.SabitKiymet) return tell(prompter, MessageKind::Error, kTransferOwnCode);
  // The lookup goes to the table, so the check covers cards saved by other users.
  if (db::KartRepository(*session.companyDb).findByCode(t.bolum, t.kod))
    return tell(prompter, MessageKind::Warning, kTransferTargetExists);
  return true;
}

std::string transferSorusu(const Session& session, const KartRow& kart, const TransferBilgisi& t) {
  return "Seçiminiz Sonucunda " + kartBasligi(session, kart, false) + " Kayıt Bilgileri \r" + t.kodYazilan +
         " Kodlu Sabit Kıymet Kartına Transfer Edilecektir.\r\rTransfer İşlemi Sonucu Yeni Değerleme ve "
         "Amortisman İşlemleri \r" +
         t.kodYazilan + " Kodlu Kayıt Üzerinden Yapılacaktır.\r\rTransfer İşlemini Onaylıyor musunuz ?";
}

Result<long long> TransferYap(Session& session, locks::RecordLocks& locks, Prompter& prompter, long long eskiUlas,
                              const TransferBilgisi& t) {
  if (!session.hasRight(kRightTransfer)) return refuse(prompter, MessageKind::Error, kNoRight);
  if (!session.hasRight(kRightNewCard)) return refuse(prompter, MessageKind::Error, kNoNewCardRight);
  // The guard lives to the end of the function, so the lock covers the whole transaction.
  locks::SlotGuard guard(locks, locks::kAssetSlot);
  if (!guard.status()) {
    // Only a timeout is told through the prompter; any other lock failure is returned without a
    // message.
    if (guard.status().message() == locks::kTimeOutText) return refuse(prompter, MessageKind::Error, kLockTimeOut);
    return guard.status();
  }
  try {
    db::Transaction tx(*session.companyDb);
    auto done = writeTransfer(session, eskiUlas, t);
    // A refusal returns before commit, so none of the transaction's writes are committed.
    if (!done) return refuse(prompter, MessageKind::Warning, done.message());
    tx.commit();
    return done;
  } catch (const db::DbError& e) {
    // Database errors are told with their engine text appended.
    return refuse(prompter, MessageKind::Error, std::string("Transfer işlemi yapılamadı, hiçbir kayıt değişmedi: ") + e.what());
  }
}

// --- Transfer marks -----------------------------------------------------------------------

const KartAlanlari& transferIsaretAlanlari(TransferYonu yon) {
  return yon == TransferYonu::Edilme ? transferEdilmeAlanlari() : transferAlinmaAlanlari();
}

bool TransferIsaretiIptal(const Session& session, Prompter& prompter, KartRow& kart, TransferYonu yon) {
  const bool edilme = yon == TransferYonu::Edilme;
  // The outgoing mark needs a different right from the incoming one.
  if (!session.hasRight(edilme ? kRightCancelOutgoing : kRightCancelIncoming))
    return tell(prompter, MessageKind::Error, kNoRight);
  if (trim(edilme ? kart.Transfer_Kod : kart.GelenTransferKodu).empty())
    return tell(prompter, MessageKind::Information, edilme ? kNoOutgoingMark : kNoIncomingMark);
  const char* first = edilme ? "Bu Sabit Kıymet Kartı İçin Yapılmış \rTransfer Edilme işlemini İptal Etmek İstiyor musunuz?"
                             : "Bu Sabit Kıymet Kartı İçin Yapılmış \rTransfer Olunma işlemini İptal Etmek İstiyor musunuz?";
  const char* second = edilme ? "İptal İşlemi Sonrasında Transfer Olunan \rSabit Kıymet Kartı İçindeİptal İşlemi "
                                "Yapmanız Gerekebilir.\rİşleme Devam Etmek İstiyor musunuz?"
                              : "İptal İşlemi Sonrasında Transfer Edilen \rSabit Kıymet Kartı İçinde İptal İşlemi "
                                "Yapmanız Gerekebilir.\rİşleme Devam Etmek İstiyor musunuz?";
  // A No to either question leaves the card untouched and returns false without a further message.
  if (prompter.confirm(MessageKind::Confirmation, first) == Answer::No) return false;
  if (prompter.confirm(MessageKind::Confirmation, second) == Answer::No) return false;
  // Only the in-memory card changes here; the table is written when the card is saved.
  if (edilme) {
    kart.Transfer_Kod.clear();
    kart.Transfer_Tarih = Date();
  } else {
    kart.GelenTransferKodu.clear();
    kart.GelenTransferTarihi = Date();
  }
  return true;
}

// --- Exit ---------------------------------------------------------------------------------

bool CikisAcilabilir(const Session& session, Prompter& prompter, const KartRow& kart) {
  if (!session.hasRight(kRightExitOpen)) return tell(prompter, MessageKind::Error, kNoRight);
  // The test is on the outgoing transfer date, not on the outgoing code.
  if (tarihVar(kart.Transfer_Tarih)) return tell(prompter, MessageKind::Warning, kExitOfTransferred);
  return true;
}

Status CikisKontrol(const KartRow& k) {
  if (k.Sat_Odeme < 0 || k.Sat_Odeme > 1) return Status::error("Ödeme Tipi 0 (Nakit) veya 1 (Kredi Kartı) olmalıdır.");
  if (k.CikisTipi < 0 || k.CikisTipi > 2)
    return Status::error("Çıkış Tipi 0 (Satış), 1 (Hibe) veya 2 (Zayi) olmalıdır.");
  // An empty sale date is allowed; a date that is set must be a real one.
  if (!k.Sat_Tarih.isNull() && !tarihVar(k.Sat_Tarih)) return Status::error("Satış Tarihi geçerli bir tarih değil.");
  // The width check runs last, after the range and date checks.
  return db::checkKartWidths(k);
}

bool CikisBilgileriniAl(const Session& session, KartRow& kart, const KartRow& dialog) {
  // Without the right, the dialog's values are dropped and the card stays as it was.
  if (!session.hasRight(kRightExitKeep)) return false;
  copyFields(kart, dialog, cikisAlanlari());
  return true;
}

// --- Detail data --------------------------------------------------------------------------

bool DetayBilgileriniAl(const Session& session, KartRow& kart, const KartRow& dialog) {
  // Detail fields are copied only with the detail-keep right; otherwise the card stays as it was
  // and false is returned.
  if (!session.hasRight(kRightDetailKeep)) return false;
  copyFields(kart, dialog, detayAlanlari());
  return true;
}

}  // namespace orv::assets
