// The shared query loop of the list reports.
#include "reports/report_query.h"

namespace orv::reports {

Result<bool> readReportRows(db::Database& company, const std::string& fromWhere,
                            const std::string& selectList, const std::string& orderBy,
                            const Condition& condition, const std::string& waitText,
                            Prompter& prompter, const std::function<void(const db::Statement&)>& onRow,
                            const std::function<void(long long)>& onCount) {
  try {
    auto count = company.prepare("SELECT COUNT(*) " + fromWhere);
    condition.bindTo(count);
    const long long total = count.step() ? count.getInt(0) : 0;
    if (onCount) onCount(total);
    auto st = company.prepare("SELECT " + selectList + " " + fromWhere + orderBy);
    condition.bindTo(st);
    long long done = 0;
    while (st.step()) {
      onRow(st);
      ++done;
      if ((done % 64 == 0 || done == total) &&
          !prompter.progress(waitText, static_cast<int>(done), static_cast<int>(total)))
        return true;
    }
  } catch (const db::DbError&) {
    return Result<bool>::error("Sabit Kıymet dosyasından veri alınamıyor");
  }
  return false;
}

}  // namespace orv::reports
