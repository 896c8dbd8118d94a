// The shared query loop of the list reports.
#include "reports/report_query.h"

namespace orv::reports {

Result<bool> readReportEntries(db::Database& company, const std::string& fromWhere,
                               const std::string& selectList, const std::string& orderBy,
                               const Condition& condition, const EntryCount& entries,
                               const std::string& waitText, Prompter& prompter,
                               const std::function<bool(const db::Statement&)>& onRow,
                               const std::function<void(long long)>& onCount) {
  try {
    // The count runs the entry count's own statement when one is given, else COUNT(*) over the
    // query's FROM and WHERE, and binds the values of the condition that goes with that statement,
    // so a custom count is bound with entries.condition rather than the list's condition.
    auto count = company.prepare(entries.sql.empty() ? "SELECT COUNT(*) " + fromWhere : entries.sql);
    (entries.sql.empty() ? condition : entries.condition).bindTo(count);
    // A count that returns no row gives a total of 0.
    const long long total = count.step() ? count.getInt(0) : 0;
    if (onCount) onCount(total);
    auto st = company.prepare("SELECT " + selectList + " " + fromWhere + orderBy);
    condition.bindTo(st);
    long long done = 0;
    while (st.step()) {
      // A row that does not complete an entry is neither counted nor reported as progress.
      if (!onRow(st)) continue;
      ++done;
      // Progress is reported on every 64th entry and on the one that reaches the total, e.g. with
      // a total of 130 at 64, 128 and 130; a false answer returns true (stopped) once the row in
      // hand has been passed to onRow.
      if ((done % 64 == 0 || done == total) &&
          !prompter.progress(waitText, static_cast<int>(done), static_cast<int>(total)))
        return true;
    }
  } catch (const db::DbError&) {
    return Result<bool>::error("Sabit Kıymet dosyasından veri alınamıyor");
  }
  // false: every row was read without a stop.
  return false;
}

EntryCount cardsWithLedgerRowOn(const Condition& cards, Date date) {
  EntryCount count;
  count.condition = Condition("B.");
  // The date is bound before the card condition's values, which are added after the EXISTS clause,
  // so the bound values follow the order of the placeholders in the WHERE text.
  count.condition.add("EXISTS (SELECT 1 FROM KartAmortisman A WHERE A.UlasKart = B.Ulas AND A.Tarih = ?)", {date});
  count.condition.addGroup(cards);
  count.sql = "SELECT COUNT(*) FROM Kart B " + count.condition.whereClause();
  return count;
}

Result<bool> readReportRows(db::Database& company, const std::string& fromWhere,
                            const std::string& selectList, const std::string& orderBy,
                            const Condition& condition, const std::string& waitText,
                            Prompter& prompter, const std::function<void(const db::Statement&)>& onRow,
                            const std::function<void(long long)>& onCount) {
  // An empty sql selects the default COUNT(*), and the wrapper below always answers true, so each
  // row counts as one entry.
  const EntryCount everyRow;
  return readReportEntries(company, fromWhere, selectList, orderBy, condition, everyRow, waitText,
                           prompter, [&](const db::Statement& st) { onRow(st); return true; }, onCount);
}

}  // namespace orv::reports
