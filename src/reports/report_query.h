// The query loop of the list reports: the count, the query and the progress with its stop.
#pragma once

#include <functional>
#include <string>

#include "common/prompter.h"
#include "common/result.h"
#include "data/database.h"
#include "reports/condition.h"

namespace orv::reports {

// Runs the count and the query of a report, calling `onRow` for each row; progress every 64
// rows, a `false` answer stops after the row in hand. Returns whether the user stopped; a
// failed query gives "Sabit Kıymet dosyasından veri alınamıyor".
Result<bool> readReportRows(db::Database& company, const std::string& fromWhere,
                            const std::string& selectList, const std::string& orderBy,
                            const Condition& condition, const std::string& waitText,
                            Prompter& prompter, const std::function<void(const db::Statement&)>& onRow,
                            const std::function<void(long long)>& onCount = {});

}  // namespace orv::reports
