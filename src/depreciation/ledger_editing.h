// The ledger screen's rules around the engine: who may add and delete rows, which rows may be
// edited, the checks of a typed date, and the stamps of an edit. The screen only wires keys
// and cells to these.
#pragma once

#include <string>

#include "common/prompter.h"
#include "data/session.h"
#include "depreciation/engine.h"
#include "users/rights.h"

namespace orv::depreciation {

using users::kRightLedgerDelete;
inline constexpr const char* kLedgerNoRight = "Programda Bu İşlemi Yapmaya Yetkili Değilsiniz";
inline constexpr const char* kLedgerCaption = "Sabit Kıymet Amortisman / Yeniden Değerlendirme Bilgileri";
inline constexpr const char* kLedgerClosedSuffix = " {Düzeltme/Eklem İşlemi Kapalı}";
inline constexpr const char* kSaveCardFirst = "Önce Sabit Kıymet Bilgilerini Kayıt Etmelisiniz!";
inline constexpr const char* kNoDates =
    "Kartta amortisman başlama tarihi de alış tarihi de yok; amortisman hesaplanamaz.\r"
    "Önce kartta bu tarihlerden birini giriniz.";

// The grid's columns in order: Tarih 0, Ilkdeger 1, ... KasaDegeri 10.
enum DefterSutunu : int {
  SutunTarih = 0, SutunIlkdeger, SutunDOrani, SutunDTutar, SutunDAmortisman,
  SutunDBirikmisAmortisman, SutunNetDegerArtisi, SutunAmortismanOrani, SutunAmortismanTutari,
  SutunBirikmisAmortisman, SutunKasaDegeri, SutunSayisi
};
// The value of a number column (1..10) of a row, and its setter.
double &sayiAlani(DefterSatiri& satir, int sutun);

// One open ledger on the screen.
struct AcikDefter {
  AmortismanAyarlari ayarlar;
  CalismaDefteri defter;
  HesapOrtami ortam;
};

// A row may be edited (or deleted with the Delete key) when the ledger is not read-only and
// the row is dated after KilitTarihi.
bool satirAcik(const AcikDefter& d, int satir);

// A start date the periods can be counted from: with neither a start nor a purchase date on
// the card the first period would fall in 1899.
bool baslamaTarihiVar(const AmortismanAyarlari& ayarlar);

// "Ekle": right 50 (else the refusal), a start date (else kNoDates, TarihYok), then
// SonrakiDonemEkle.
EklemeSonucu defterSatirEkle(const Session& session, AcikDefter& d, Prompter& prompter);

// "Sil": nothing on a read-only ledger; right 54; with an approval date only a row dated after
// it. True when the row was removed.
bool defterSatirSil(const Session& session, AcikDefter& d, int satir, Prompter& prompter);

// The rate columns (DOrani, AmortismanOrani); the others hold amounts.
bool oranSutunu(int sutun);

// A typed number written into a column, stamped with the user and now; an amount is rounded to
// the company's sub-unit. False when the row is not open.
bool defterSayiYaz(AcikDefter& d, int satir, int sutun, double deger);
// A typed date: after the approval date and not after the active year (messages as the
// engine's), then written and stamped.
bool defterTarihYaz(AcikDefter& d, int satir, Date tarih, Prompter& prompter);

}  // namespace orv::depreciation
