// Loading a card's stored ledger into a working ledger and writing it back.
#pragma once

#include <optional>
#include <vector>

#include "common/result.h"
#include "data/database.h"
#include "data/kart_repository.h"
#include "depreciation/engine.h"

namespace orv::depreciation {

// Empties the working ledger and copies the card's stored rows into it in date order; each
// working row remembers the stored row it came from.
Status DefterYukle(db::Database& companyDb, long long ulasKart, CalismaDefteri& defter);

inline constexpr const char* kDefterDegisti =
    "Bu Sabit Kıymetin Amortisman Tablosu Siz Açtıktan Sonra Başka Bir Ekranda Değiştirildi. "
    "Değişiklikleriniz Saklanmadı; Tabloyu Kapatıp Yeniden Açınız.";

// Writes the card summary from the last row and the rows back, in one transaction: a row
// loaded from a stored row overwrites that row when it differs from it (its voucher marks
// stay), a new row is appended (and remembers its new identity), and stored rows no longer in
// the working ledger are deleted. A missing card skips the summary; the rows are written all
// the same. A ledger loaded by DefterYukle is saved only when its stored rows are still as they
// were loaded (or last saved from it); else nothing is written and the error kDefterDegisti
// comes back.
Status DefterKaydet(db::Database& companyDb, CalismaDefteri& defter);

// The writes of DefterKaydet inside the caller's transaction, against the card's stored rows
// KAYITLI as read in that transaction: rows the working ledger holds unchanged are not
// written, so a ledger that was only appended to costs its new rows and the summary. Throws
// db::DbError.
void defterYaz(db::KartRepository& repo, CalismaDefteri& defter,
               const std::vector<db::LedgerRow>& kayitli);

// The rows to append when the working ledger holds the stored rows KAYITLI unchanged, in
// their order, and new rows after them (what batch work that only appends leaves); nullopt
// when a stored row was changed or deleted. What defterYaz then writes is these rows and the
// summary.
std::optional<std::vector<db::LedgerRow>> yeniSatirlar(const CalismaDefteri& defter,
                                                       const std::vector<db::LedgerRow>& kayitli);

// The card summary from the ledger's last row (zeros and no date for an empty ledger): the
// Ulas and the seven summary fields.
db::KartRow kartOzeti(long long ulasKart, const DefterSatiri* son);

DefterSatiri toWorkingRow(const db::LedgerRow& row);
db::LedgerRow toStoredRow(const DefterSatiri& row, long long ulasKart);

}  // namespace orv::depreciation
