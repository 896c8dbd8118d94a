// Saving, deleting and recoding asset cards. A save of an existing card writes only the fields
// the card screen edits and the life-cycle groups the card record changed, and only when nobody
// changed them since the card was read, so the ledger summary and count fields written
// elsewhere are never overwritten.
#include "assets/card.h"

#include <array>
#include <functional>
#include <set>

#include "assets/card_life.h"

#include "common/format.h"
#include "common/money.h"
#include "common/row_stamp.h"
#include "common/turkish.h"
#include "data/kart_csv.h"
#include "data/parameters.h"

namespace orv::assets {
namespace {

using db::KartRow;

// The fields of the card screen's own controls: department through the fourth account code.
const KartAlanlari& ownedFields() {
  // Built once, on the first call. The loop walks kartFields in declared order, starts collecting
  // at Bolum and stops right after pushing MuhKod4, so both ends are included. The pointers refer
  // to entries of kartFields. If there is no Bolum, the set stays empty.
  static const auto fields = [] {
    KartAlanlari out;
    bool in = false;
    for (const auto& f : db::kartFields()) {
      if (std::string(f.name) == "Bolum") in = true;
      if (in) out.push_back(&f);
      if (std::string(f.name) == "MuhKod4") break;
    }
    return out;
  }();
  return fields;
}

// Stops at the first listed field whose value differs between the reading and the stored row; an
// empty list never counts as changed.
bool fieldsChanged(const KartRow& read, const KartRow& stored, const KartAlanlari& fields) {
  for (const auto* f : fields)
    if (!sameField(read, stored, *f)) return true;
  return false;
}

// Shows the text and returns the same text as the error, so callers both tell the user and pass
// the message on in one step.
Status refuse(Prompter& prompter, MessageKind kind, const std::string& text) {
  prompter.message(kind, text);
  return Status::error(text);
}

// Decided only from the error message text, by looking for the word "UNIQUE".
bool isUniqueViolation(const db::DbError& e) {
  return std::string(e.what()).find("UNIQUE") != std::string::npos;
}

// Under slot 1 and a transaction: appends the new card or writes the given fields of the
// stored one.
Status writeCard(Session& session, Prompter& prompter, KartKaydi& kayit, const KaydetSecenekleri& o,
                 const KartAlanlari& fields) {
  db::Database& db = *session.companyDb;
  db::KartRepository repo(db);
  // One stamp serves both the creation fields of a new card and the modification fields of an
  // edit.
  const std::string stamp = damgaMetni(DateTime::now());
  // Every refusal below returns before commit, so nothing written in this transaction is committed
  // on a refusal.
  db::Transaction tx(db);
  if (o.yeniKart) {
    // The pair test runs in the same transaction as the insert; a unique violation that still
    // happens is caught in KilitliKaydet.
    if (repo.findByCode(kayit.kart.Bolum, kayit.kart.SabitKiymet))
      return refuse(prompter, MessageKind::Error, kodKullanilmisMesaji(o.kodGosterim));
    // The inserted row's id is written back into the card, so KilitliKaydet can reread the row by
    // it.
    kayit.kart.Ulas = kartEkle(repo, kayit.kart, session.user.id, stamp);
  } else {
    auto stored = repo.find(kayit.kart.Ulas);
    if (!stored) return refuse(prompter, MessageKind::Information, kCardGone);
    // Only the fields about to be written are compared. Another user's changes to other columns
    // (ledger summary, counts) do not block this save.
    if (fieldsChanged(kayit.okunan, *stored, fields))
      return refuse(prompter, MessageKind::Warning, kChangedMeanwhile);
    // Only the listed fields take the edited values. Every other column of the row passed to
    // update keeps the stored value just read.
    for (const auto* f : fields) copyField(*stored, kayit.kart, *f);
    stored->ModifiedBy = session.user.id;
    stored->ModifiedDate = stamp;
    repo.update(*stored);
  }
  tx.commit();
  return Status::ok();
}

}  // namespace

// f.member is a variant of pointer-to-member types. visit picks the right one and compares that
// member of both rows with ==, so double amounts are compared exactly.
bool sameField(const KartRow& a, const KartRow& b, const db::RowField<KartRow>& f) {
  return std::visit([&](auto member) { return a.*member == b.*member; }, f.member);
}

void copyField(KartRow& to, const KartRow& from, const db::RowField<KartRow>& f) {
  std::visit([&](auto member) { to.*member = from.*member; }, f.member);
}

std::string kodKullanilmisMesaji(const std::string& kodYazilan) {
  return "Girdiğiniz " + kodYazilan + " Nolu Sabit Kıymet Kodu\rÖnceden Başka bir Sabit Kıymet "
         "Kaydı İçin Kullanılmıştır.\rLütfen Başka Bir Sabit Kıymet Kodu Belirleyiniz.";
}

std::string yeniKodKullanilmisMesaji(const std::string& kodYazilan) {
  return "Değiştirmek İstediğiniz " + kodYazilan +
         " Kodu Önceden Başka Bir Sabit Kıymet İçin Oluşturulmuş.\rKayıtlı Olan Sabit Kıymet "
         "Kodunu Değiştirme Kodu Olarak Kullanamazsınız!";
}

// Per field: if the edit still equals the old reading, the user left it alone, so it takes the
// stored value; otherwise the edit stays. The reading is replaced only after the loop, because the
// loop compares against the old one. Example: Adi read "A", edited to "B", stored now "C", stays
// "B"; an amount read as 10, unedited and stored as 12, becomes 12.
void KartKaydiniYenile(KartKaydi& kayit, const KartRow& stored) {
  for (const auto& f : db::kartFields())
    if (sameField(kayit.kart, kayit.okunan, f)) copyField(kayit.kart, stored, f);
  kayit.okunan = stored;
}

Status KartKontrol(const KartRow& k) {
  if (trim(k.Bolum).empty()) return Status::error(kNoDepartment);
  if (trim(k.SabitKiymet).empty()) return Status::error(kNoCode);
  if (trim(k.Adi).empty()) return Status::error(kNoName);
  // The three method codes are plain ints; a value outside its closed range (0–1, 0–1, 0–2) stops
  // the checks here, before the widths.
  if (k.Hesap_Sekli < 0 || k.Hesap_Sekli > 1)
    return Status::error("Hesaplama Şekli 0 (Normal) veya 1 (Hızlandırılmış) olmalıdır.");
  if (k.Amortisman_Sekli < 0 || k.Amortisman_Sekli > 1)
    return Status::error("Amortisman Şekli 0 (Normal) veya 1 (Kıst) olmalıdır.");
  if (k.Amortisman_Donemi < 0 || k.Amortisman_Donemi > 2)
    return Status::error("Amortisman Dönemi 0 (Yıllık), 1 (3 Aylık) veya 2 (1 Aylık) olmalıdır.");
  return db::checkKartWidths(k);
}

// The card is taken by value, so stamping does not touch the caller's row. The creation fields are
// set only when both are unset, so a row that already has a creator or a date keeps them.
long long kartEkle(db::KartRepository& repo, KartRow kart, long long userId, const std::string& damga) {
  if (kart.CreateBy == 0 && kart.CreateDate.empty()) {
    kart.CreateBy = userId;
    kart.CreateDate = damga;
  }
  return repo.insert(kart);
}

Status KilitliKaydet(Session& session, locks::RecordLocks& locks, Prompter& prompter, KartKaydi& kayit,
                     const KaydetSecenekleri& o, const KartAlanlari& alanlar) {
  // The guard holds slot 1 until this function returns, covering both the write and the reread.
  locks::SlotGuard guard(locks, locks::kAssetSlot);
  if (!guard.status()) {
    // Only a timeout is shown to the user; any other guard failure is returned as it is.
    if (guard.status().message() == locks::kTimeOutText)
      return refuse(prompter, MessageKind::Error, kLockTimeOut);
    return Status::error(guard.status().message());  // abandoned: the user chose so
  }
  try {
    if (Status s = writeCard(session, prompter, kayit, o, alanlar); !s) return s;
    // After the commit, the reread sets both the card and its reading to the stored row, so the
    // next save compares against what was really stored. If the row cannot be found, kayit keeps
    // the edited values.
    auto stored = db::KartRepository(*session.companyDb).find(kayit.kart.Ulas);
    if (stored) kayit.kart = kayit.okunan = *stored;
  } catch (const db::DbError& e) {
    // For a new card, a unique violation means the pair was taken after all, so the same
    // code-taken message is shown. Any other database error, or any error while editing, gets the
    // general save message.
    if (o.yeniKart && isUniqueViolation(e))
      return refuse(prompter, MessageKind::Error, kodKullanilmisMesaji(o.kodGosterim));
    return refuse(prompter, MessageKind::Error, kSaveFailed);
  }
  return Status::ok();
}

Status KartTutarKontrol(const KartKaydi& kayit, bool kurus1) {
  for (const auto& f : db::kartFields()) {
    // Only amount fields whose value differs from the reading are tested. The member is read as a
    // pointer to double, so each amount field must hold that alternative, or std::get throws.
    if (!db::isKartAmountField(f.name) || sameField(kayit.kart, kayit.okunan, f)) continue;
    const double tutar = kayit.kart.*std::get<double KartRow::*>(f.member);
    if (hasMoreDecimalsThanSubUnit(tutar, kurus1))
      return Status::error(std::string(f.name) + " " + formatFloat("0.##########", tutar, {}) +
                           ": " + subUnitRule(kurus1));
  }
  return Status::ok();
}

Result<long long> KartKaydet(Session& session, locks::RecordLocks& locks, Prompter& prompter,
                             KartKaydi& kayit, const KaydetSecenekleri& o) {
  // The right checked depends on new versus edit. Its refusal is shown as an Error, while the
  // validation refusals below are shown as Information.
  if (!session.hasRight(o.yeniKart ? kRightNewCard : kRightEditCard))
    return refuse(prompter, MessageKind::Error, o.yeniKart ? kNoNewCardRight : kNoEditRight);
  if (Status s = KartKontrol(kayit.kart); !s) return refuse(prompter, MessageKind::Information, s.message());
  if (Status s = KartTutarKontrol(kayit, session.company.kurus1); !s)
    return refuse(prompter, MessageKind::Information, s.message());
  // Exit, detail and transfer-mark changes taken into the card are saved with it.
  KartAlanlari alanlar = ownedFields();
  // The life-cycle fields are appended after the owned ones. A pointer listed twice only repeats
  // the same compare and copy.
  for (const auto* f : degisenYasamAlanlari(kayit)) alanlar.push_back(f);
  if (Status s = KilitliKaydet(session, locks, prompter, kayit, o, alanlar); !s) return s;
  // The closing message comes after KilitliKaydet has returned, so slot 1 is already released
  // while the box is open.
  if (o.kapanisMesaji)
    prompter.message(MessageKind::Information,
                     o.kodGosterim + (o.yeniKart ? " için yeni demirbaş kartı oluşturuldu"
                                                  : " için girilen bilgiler kaydedildi."));
  // For a new card this is the id the insert produced, written back in writeCard.
  return kayit.kart.Ulas;
}

Result<bool> KartSil(db::Database& db, long long ulas) {
  try {
    db::Transaction tx(db);
    // A missing card returns false before any delete runs.
    if (!db::KartRepository(db).find(ulas)) return false;
    db.prepare("DELETE FROM KartAmortisman WHERE UlasKart = ?").bind(1, ulas).run();
    // A company database may lack SayimAlt; then only the ledger rows and the card row are
    // deleted.
    if (db.hasTable("SayimAlt"))
      db.prepare("DELETE FROM SayimAlt WHERE UlasDemirbas = ?").bind(1, ulas).run();
    // The card row goes last, after the rows that point to it, all in the same transaction.
    db.prepare("DELETE FROM Kart WHERE Ulas = ?").bind(1, ulas).run();
    tx.commit();
    return true;
  } catch (const db::DbError& e) {
    // A database error becomes an error result that carries its text, not an exception.
    return Result<bool>::error(std::string("Sabit kıymet kartı silinemedi: ") + e.what());
  }
}

Status KartKodDegistir(db::Database& db, long long ulas, const std::string& yeniBolum,
                       const std::string& yeniKod, const std::string& yeniKodYazilan) {
  try {
    db::Transaction tx(db);
    db::KartRepository repo(db);
    // The pair test also matches the card itself, so giving a card its current pair is refused. It
    // runs before the existence test, so a taken pair is reported even for a vanished card.
    if (repo.findByCode(yeniBolum, yeniKod)) return Status::error(yeniKodKullanilmisMesaji(yeniKodYazilan));
    if (!repo.find(ulas)) return Status::error(kCardGone);
    db.prepare("UPDATE Kart SET Bolum = ?, SabitKiymet = ? WHERE Ulas = ?")
        .bind(1, yeniBolum).bind(2, yeniKod).bind(3, ulas).run();
    tx.commit();
    return Status::ok();
  } catch (const db::DbError& e) {
    if (isUniqueViolation(e)) return Status::error(yeniKodKullanilmisMesaji(yeniKodYazilan));
    return Status::error(std::string("Sabit kıymet kodu değiştirilemedi: ") + e.what());
  }
}

bool KartSilmeIslemi(Session& session, Prompter& prompter, long long ulas, const std::string& kodGosterim) {
  if (!session.hasRight(kRightDeleteCard)) {
    prompter.message(MessageKind::Error, kNoDeleteRight);
    return false;
  }
  const std::string question = "Dikkat !... \r" + kodGosterim +
                               " Kodlu Sabit Kıymet Kartı Silinecektir.\rİşleme Devam Etmek İstiyor musunuz?";
  if (prompter.confirm(MessageKind::Confirmation, question) != Answer::Yes) return false;
  auto done = KartSil(*session.companyDb, ulas);
  if (!done) prompter.message(MessageKind::Error, done.message());
  // False both on a database error, which was shown above, and when the card was not found, which
  // is not shown to the user.
  return done && *done;
}

bool KodDegistirmeIslemi(Session& session, Prompter& prompter, const KodDegisikligi& d) {
  if (!session.hasRight(kRightCodeChange)) {
    prompter.message(MessageKind::Error, kNoRight);
    return false;
  }
  if (trim(d.yeniBolum).empty() || trim(d.yeniKod).empty()) {
    // When both are blank, the department message is the one shown.
    prompter.message(MessageKind::Information, trim(d.yeniBolum).empty() ? kNoDepartment : kNoCode);
    return false;
  }
  db::KartRepository repo(*session.companyDb);
  // This early test spares the user a confirmation for a taken pair; KartKodDegistir repeats it
  // inside its transaction.
  if (repo.findByCode(d.yeniBolum, d.yeniKod)) {
    prompter.message(MessageKind::Warning, yeniKodKullanilmisMesaji(d.yeniKodYazilan));
    return false;
  }
  const std::string question = "seçiminiz Sonucu " + d.eskiBolum + " Bölümü -" + d.eskiKodGosterim +
                               " Kodlu Sabit Kıymeti\r" + d.yeniBolum + " Bölümü -" + d.yeniKodYazilan +
                               " Kodlu Sabit Kıymete Dönüştürmek İstiyorsunuz.\r"
                               "Kod Değişikliği İşlemini Onaylıyor musunuz?";
  if (prompter.confirm(MessageKind::Confirmation, question) != Answer::Yes) return false;
  Status s = KartKodDegistir(*session.companyDb, d.ulas, d.yeniBolum, d.yeniKod, d.yeniKodYazilan);
  if (!s) prompter.message(MessageKind::Warning, s.message());
  return s.isOk();
}

std::optional<long long> komsuKart(db::Database& db, const std::string& bolum, const std::string& kod,
                                   long long ulas, bool ileri) {
  // Row-value comparison over (Bolum, SabitKiymet) finds the first pair strictly after the given
  // one (or before it, in descending order). IFNULL makes a null bound compare as empty text.
  const char* sql = ileri ? "SELECT Ulas FROM Kart WHERE (Bolum, SabitKiymet) > (IFNULL(?, ''), IFNULL(?, '')) "
                            "ORDER BY Bolum, SabitKiymet LIMIT 1"
                          : "SELECT Ulas FROM Kart WHERE (Bolum, SabitKiymet) < (IFNULL(?, ''), IFNULL(?, '')) "
                            "ORDER BY Bolum DESC, SabitKiymet DESC LIMIT 1";
  auto st = db.prepare(sql);
  st.bind(1, bolum).bind(2, kod);
  if (st.step()) return st.getInt(0);
  // At either end the given card is returned. Only when ulas is 0 does the fallback take the first
  // card in ascending order, and nullopt means the table has no rows.
  if (ulas != 0) return ulas;
  auto any = db.prepare("SELECT Ulas FROM Kart ORDER BY Bolum, SabitKiymet LIMIT 1");
  if (any.step()) return any.getInt(0);
  return std::nullopt;
}

Status AktifYilKaydet(Session& session, int yil) {
  if (!session.parameterDb) return Status::error("Parametre dosyası açık değil.");
  try {
    Status s = db::storeParameter(*session.parameterDb, "Amortisman Hesaplama Aktif Yılı", std::to_string(yil));
    // The session takes the year only after the parameter was stored, so a failed store leaves the
    // session unchanged.
    if (s) session.values.depreciationYear = yil;
    return s;
  } catch (const db::DbError& e) {
    return Status::error(std::string("Amortisman aktif yılı saklanamadı: ") + e.what());
  }
}

Status KartDuzeniKaydet(Session& session, int duzen) {
  if (!session.parameterDb) return Status::error("Parametre dosyası açık değil.");
  try {
    Status s = db::storeParameter(*session.parameterDb,
                                  "Sabit Kıymet Bilgileri Kart Düzeninde Görüntülensin (1/0)",
                                  std::to_string(duzen));
    // Same order as AktifYilKaydet; duzen is stored as given, with no range check here.
    if (s) session.values.cardLayout = duzen;
    return s;
  } catch (const db::DbError& e) {
    return Status::error(std::string("Görünüm düzeni saklanamadı: ") + e.what());
  }
}

namespace {

// Code values of the department and the four special codes that their code lists (001 to 005)
// do not hold, each told once.
class BilinmeyenKodlar {
 public:
  // Each code-list entry is cut at its first '=', and the part before is the known code. An entry
  // with no '=' is taken whole, since find gives npos. lists.codes is indexed in the same order as
  // kFields.
  explicit BilinmeyenKodlar(const CodeLists& lists) {
    for (size_t i = 0; i < kFields.size(); ++i)
      for (const auto& entry : lists.codes[i]) known_[i].insert(entry.substr(0, entry.find('=')));
  }

  void denetle(const KartRow& k, int satir, std::vector<std::string>& uyarilar) {
    const std::string* values[] = {&k.Bolum, &k.Ozel1, &k.Ozel2, &k.Ozel3, &k.Ozel4};
    for (size_t i = 0; i < kFields.size(); ++i) {
      const std::string& v = *values[i];
      if (v.empty() || known_[i].count(v) || !told_[i].insert(v).second) continue;
      uyarilar.push_back(std::string(kFields[i]) + " değeri \"" + v +
                         "\" kod listesinde yok (ilk olarak satır " + std::to_string(satir) + ").");
    }
  }

 private:
  static constexpr std::array<const char*, 5> kFields = {"Bölüm", "Özel Kod-1", "Özel Kod-2",
                                                         "Özel Kod-3", "Özel Kod-4"};
  // Per field: the codes from its list, and the unknown values already warned about.
  std::array<std::set<std::string>, 5> known_, told_;
};

// Reads every card; `save` receives each batch of sound cards while the file has shown no
// problem.
void kartlariOku(db::KartCsvReader& okuyucu, csv::ImportSummary& sonuc, BilinmeyenKodlar& kodlar,
                 const std::function<void(const std::vector<db::KartCsvCard>&)>& save) {
  // rows counts every card the reader returns, and each card is code-checked even after a problem.
  // Once problemCount is above zero, no later batch is saved. A null save, as in a dry run, only
  // counts and checks.
  okuyucu.reportTo(sonuc);
  std::vector<db::KartCsvCard> kartlar;
  while (okuyucu.nextCards(kartlar)) {
    for (const auto& k : kartlar) {
      ++sonuc.rows;
      kodlar.denetle(k.card, k.line, sonuc.warnings);
    }
    if (save && sonuc.problemCount == 0) save(kartlar);
  }
}

}  // namespace

Result<csv::ImportSummary> KartlariAktar(Session& session, locks::RecordLocks& locks,
                                         const std::string& path, const AktarimSecenekleri& o) {
  using R = Result<csv::ImportSummary>;
  if (!session.hasRight(kRightNewCard)) return R::error(kNoNewCardRight);
  db::Database& db = *session.companyDb;
  try {
    auto okuyucu = db::KartCsvReader::open(db, path, session.company.kurus1, o.kodlama);
    if (!okuyucu) return okuyucu.status();
    csv::ImportSummary sonuc;
    // The reader's encoding notice, if any, becomes the first warning.
    if (!(*okuyucu)->encodingNotice().empty()) sonuc.warnings.push_back((*okuyucu)->encodingNotice());
    BilinmeyenKodlar kodlar(session.codeLists);
    // A dry run returns before taking the lock or opening a transaction, with saved left at its
    // default.
    if (o.deneme) {
      kartlariOku(**okuyucu, sonuc, kodlar, nullptr);
      return sonuc;
    }
    // The lock is held until the function returns, covering every batch and the commit.
    locks::SlotGuard guard(locks, locks::kAssetSlot);
    if (!guard.status()) {
      if (guard.status().message() == locks::kTimeOutText) return R::error(kLockTimeOut);
      return guard.status();
    }
    // All imported cards share one creation stamp and the importing user, whatever the file says.
    const std::string stamp = damgaMetni(DateTime::now());
    db::Transaction tx(db);
    // A batch's cards go to the table in one stream (one COPY on a server), ended before the
    // reader looks the next batch's codes up.
    db::KartRowStream yeniKartlar(db);
    kartlariOku(**okuyucu, sonuc, kodlar, [&](const std::vector<db::KartCsvCard>& kartlar) {
      for (const auto& k : kartlar) {
        KartRow kart = k.card;   // the file's stamps are never taken
        kart.CreateBy = session.user.id;
        kart.CreateDate = stamp;
        yeniKartlar.append(kart);
      }
      // Finishing each batch before the next read keeps the stream closed while the reader looks
      // codes up.
      yeniKartlar.finish();
    });
    // If a later batch shows a problem, earlier batches were already streamed, but the commit is
    // skipped and saved stays false.
    if (sonuc.problemCount == 0) {
      tx.commit();
      sonuc.saved = true;
    }
    return sonuc;
  } catch (const db::DbError& e) {
    // A unique violation is reported without naming the clashing code, since the message text does
    // not identify it.
    if (isUniqueViolation(e)) return R::error("Kartlar saklanamadı: kodlardan biri başka bir kayıtta kullanılmış.");
    return R::error(std::string(kSaveFailed) + ": " + e.what());
  }
}

}  // namespace orv::assets
