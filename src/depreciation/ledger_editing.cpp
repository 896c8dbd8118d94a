// Rights, locked periods and stamps of the ledger screen's edits.
#include "depreciation/ledger_editing.h"

#include "common/format.h"
#include "common/money.h"
#include "common/row_stamp.h"
#include "depreciation/period_approval.h"

namespace orv::depreciation {
namespace {

// Builds the refusal shown when a row on or before the approval date is deleted or typed, with the
// date in dd/mm/yyyy and the company's own separator between its parts.
std::string approvalRefusal(const HesapOrtami& o) {
  FormatSettings fs;
  fs.date = o.tarihAyiraci;
  return formatDate("dd/mm/yyyy", o.onayTarihi, fs) + " Tarihi ve Öncesi İçin İşlem Yapamazsınız!";
}

// Only the modifier is stamped: CreateBy and CreateDate stay as loaded. A fixed damga from the
// environment wins over the clock, so rows written in one session can share one stamp.
void stamp(AcikDefter& d, DefterSatiri& row) {
  row.ModifiedBy = d.ortam.kullaniciId;
  row.ModifiedDate = d.ortam.damga.empty() ? damgaMetni(DateTime::now()) : d.ortam.damga;
}

// Another workstation may have approved periods since the ledger was opened.
void onayTazele(const Session& session, AcikDefter& d) {
  // A missing stored date leaves the date read when the ledger was opened.
  if (const auto stored = kayitliOnayTarihi(session)) d.ortam.onayTarihi = *stored;
}

// A negative index or one past the last row is refused, so callers may index the rows after this
// check.
bool validRow(const AcikDefter& d, int satir) {
  return satir >= 0 && satir < static_cast<int>(d.defter.satirlar.size());
}

}  // namespace

// Any column outside 1..9, SutunTarih included, falls to KasaDegeri, so callers check the range
// first, as defterSayiYaz does.
double& sayiAlani(DefterSatiri& s, int sutun) {
  switch (sutun) {
    case SutunIlkdeger: return s.Ilkdeger;
    case SutunDOrani: return s.DOrani;
    case SutunDTutar: return s.DTutar;
    case SutunDAmortisman: return s.DAmortisman;
    case SutunDBirikmisAmortisman: return s.DBirikmisAmortisman;
    case SutunNetDegerArtisi: return s.NetDegerArtisi;
    case SutunAmortismanOrani: return s.AmortismanOrani;
    case SutunAmortismanTutari: return s.AmortismanTutari;
    case SutunBirikmisAmortisman: return s.BirikmisAmortisman;
    default: return s.KasaDegeri;
  }
}

// The comparison is strict: a row dated exactly on KilitTarihi stays locked.
bool satirAcik(const AcikDefter& d, int satir) {
  return !d.ayarlar.SaltOkunur && validRow(d, satir) &&
         d.defter.satirlar[static_cast<size_t>(satir)].Tarih > d.ayarlar.KilitTarihi;
}

// A date whose serial is 10 or less counts as missing; a zero date falls here.
bool baslamaTarihiVar(const AmortismanAyarlari& ayarlar) { return ayarlar.BaslamaTarihi.serial() > 10; }

// The right is checked before read-only, so a user without it always gets the message. A read-only
// ledger skips the date check and goes to the engine, which returns SaltOkunur silently. The
// approval date is refreshed just before the engine checks it.
EklemeSonucu defterSatirEkle(const Session& session, AcikDefter& d, Prompter& prompter) {
  if (!session.hasRight(kRightLedgerChanges)) {
    prompter.message(MessageKind::Error, kLedgerNoRight);
    return EklemeSonucu::SaltOkunur;
  }
  if (!d.ayarlar.SaltOkunur && !baslamaTarihiVar(d.ayarlar)) {
    prompter.message(MessageKind::Error, kNoDates);
    return EklemeSonucu::TarihYok;
  }
  onayTazele(session, d);
  return SonrakiDonemEkle(d.ayarlar, d.defter, d.ortam, prompter);
}

// Order: read-only is refused silently, then the right, the index and the approval date. A row
// dated on the approval date itself is refused.
bool defterSatirSil(const Session& session, AcikDefter& d, int satir, Prompter& prompter) {
  if (d.ayarlar.SaltOkunur) return false;
  if (!session.hasRight(kRightLedgerDelete)) {
    prompter.message(MessageKind::Error, kLedgerNoRight);
    return false;
  }
  if (!validRow(d, satir)) return false;
  onayTazele(session, d);
  auto& rows = d.defter.satirlar;
  if (!d.ortam.onayTarihi.isNull() && rows[static_cast<size_t>(satir)].Tarih <= d.ortam.onayTarihi) {
    prompter.message(MessageKind::Error, approvalRefusal(d.ortam));
    return false;
  }
  rows.erase(rows.begin() + satir);
  return true;
}

bool oranSutunu(int sutun) { return sutun == SutunDOrani || sutun == SutunAmortismanOrani; }

// The range check excludes SutunTarih (0) and SutunSayisi, leaving columns 1..10.
bool defterSayiYaz(AcikDefter& d, int satir, int sutun, double deger) {
  if (!satirAcik(d, satir) || sutun <= SutunTarih || sutun >= SutunSayisi) return false;
  auto& row = d.defter.satirlar[static_cast<size_t>(satir)];
  // A typed amount is kept to the sub-unit as the engine keeps its own; rates stay as typed.
  sayiAlani(row, sutun) = oranSutunu(sutun) ? deger : roundMoney(deger, d.ortam.kurus1);
  stamp(d, row);
  return true;
}

// With aktifYil 2002, a typed 15.01.2003 is refused. A date equal to the approval date is refused
// as well.
bool defterTarihYaz(AcikDefter& d, int satir, Date tarih, Prompter& prompter) {
  if (!satirAcik(d, satir) || tarih.isNull()) return false;
  if (!d.ortam.onayTarihi.isNull() && tarih <= d.ortam.onayTarihi) {
    prompter.message(MessageKind::Error, approvalRefusal(d.ortam));
    return false;
  }
  if (tarih.year() > d.ortam.aktifYil) {
    prompter.message(MessageKind::Error,
                     std::to_string(d.ortam.aktifYil) + " Yılı Sonrası İçin İşlem Yapamazsınız!");
    return false;
  }
  auto& row = d.defter.satirlar[static_cast<size_t>(satir)];
  row.Tarih = tarih;
  stamp(d, row);
  return true;
}

}  // namespace orv::depreciation
