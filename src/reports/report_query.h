// The query loop of the list reports: the count, the query and the progress with its stop.
#pragma once

#include <functional>
#include <string>

#include "common/prompter.h"
#include "common/result.h"
#include "data/database.h"
#include "reports/condition.h"

namespace orv::reports {

// What the progress of a report counts: the entries it lists. By default one per row read,
// counted by COUNT(*) over the query's own FROM and WHERE. A list whose entry takes several
// rows, or whose rows cost much to find, counts its entries with a cheaper statement of its own.
struct EntryCount {
  std::string sql;       // "SELECT COUNT(*) ..."; empty: the default
  Condition condition;   // its bound values
};

// The count of the ledger lists' entries: the cards of `cards` (a condition over Kart as B)
// with a ledger row on `date`, each found through its card's ledger index rather than by the
// list's own join over every ledger row.
EntryCount cardsWithLedgerRowOn(const Condition& cards, Date date);

// Runs the count and the query of a report, calling `onRow` for each row; it returns whether
// the row completes an entry. Progress every 64 entries; a `false` answer stops after the row
// in hand. Returns whether the user stopped; a failed query gives "Sabit Kıymet dosyasından
// veri alınamıyor".
Result<bool> readReportEntries(db::Database& company, const std::string& fromWhere,
                               const std::string& selectList, const std::string& orderBy,
                               const Condition& condition, const EntryCount& count,
                               const std::string& waitText, Prompter& prompter,
                               const std::function<bool(const db::Statement&)>& onRow,
                               const std::function<void(long long)>& onCount = {});

// The same for lists of one entry per row.
Result<bool> readReportRows(db::Database& company, const std::string& fromWhere,
                            const std::string& selectList, const std::string& orderBy,
                            const Condition& condition, const std::string& waitText,
                            Prompter& prompter, const std::function<void(const db::Statement&)>& onRow,
                            const std::function<void(long long)>& onCount = {});

}  // namespace orv::reports
