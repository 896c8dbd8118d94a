// The texts of the boxes of a user-designed form: system words (date, time, user), card
// keywords (any value of the asset card), ledger column keywords (one value of a ledger row)
// and the named functions. Pure functions of the values collected before a print; nothing is
// read from or written to a table here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/date.h"
#include "data/kart_repository.h"
#include "data/session.h"
#include "forms/form_model.h"

namespace orv::forms {

// Everything a box's text may come from.
struct FieldContext {
  const Session* session = nullptr;           // user, formats, separators, code lists, mask
  std::optional<db::KartRow> card;            // the card being printed; none: card keywords empty
  std::vector<std::string> ledgerRows;        // ledgerRowTexts() of the card
  std::vector<PrintHelper> helpers;           // with their calculated values
  DateTime now = DateTime::now();             // the clock of the system words
  // The printer's counters. One card prints on one page: the record counter stands past that
  // one record, so "Toplam Kayıt" gives 1.
  int recordCounter = 2;
  int pageNo = 1;
  int pageCount = 1;
};

// One text per ledger row in date order: Tarih, IlkDeger, DOrani, DTutar, DAmortisman,
// DBirikmisAmortisman, NetDegerArtisi, AmortismanOrani, AmortismanTutari, BirikmisAmortisman,
// KasaDegeri, each as shown (date, amounts, rates "##0.##") and followed by "@".
std::vector<std::string> ledgerRowTexts(const Session& session, const std::vector<db::LedgerRow>& rows);

// "TARİH", "SAAT", "GÜN", "AY", "YIL", "GÜN-YAZI İLE", "AY-YAZI İLE", "KULLANICI KODU",
// "KULLANICI ADI", "KULLANICI IP ADRESİ" in any case; any other word gives empty text.
std::string SistemDegeri(const FieldContext& context, std::string_view word);

// The card keywords of a ";"-separated list joined without separators; an unknown item gives
// itself as written. Empty without a card.
std::string KartDegeri(const FieldContext& context, std::string_view list);

// The column of a ledger row text named by a ledger keyword ("TARIH" ... "KASADEGERI", any
// case); empty for an empty row; nullopt when the keyword names no column.
std::optional<std::string> ledgerColumn(std::string_view keyword, std::string_view rowText);

// The named function applied to its argument ("Yardımcı Formül", "Değerin Bir Bölümünü Yaz",
// "Sayı Yazı", "Ay Adı", "Toplam Kayıt", "Sayfa No", "Toplam Sayfa", "Topla", "Koşullu Değer
// Yaz", "Tarih Topla"); any other name gives empty text.
std::string FonksiyonDegeri(const FieldContext& context, std::string_view name, std::string_view argument);

// The reference forms of arguments: an item without "." as written, "S.word" a system word,
// "A.keyword" a card keyword. What another prefix gives differs by caller.
enum class OtherPrefix { TextAfterDot, Empty };
std::string referenceValue(const FieldContext& context, std::string_view item, OtherPrefix other);

// The `position`-th character (from 1) of the text; a blank outside the text.
std::string characterAt(std::string_view text, long long position);

}  // namespace orv::forms
