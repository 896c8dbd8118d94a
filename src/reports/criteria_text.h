// Criteria given as text (command line, tests): NAME=VALUE with the same short English names in
// every report. Ranges are FROM:TO with either side left empty, dates yyyy-mm-dd (or
// dd.mm.yyyy), multi-choice lists a comma list of item words or numbers.
#pragma once

#include <string>
#include <vector>

#include "common/result.h"
#include "data/session.h"
#include "reports/asset_list.h"
#include "reports/depreciation_list.h"
#include "reports/inventory_lists.h"

namespace orv::reports {

struct CriterionInfo {
  std::string name;
  std::string help;   // Turkish, one line
};

struct ReportInfo {
  std::string name;    // "asset-list"
  std::string title;   // "Sabit Kıymetler Listesi"
  std::string types;   // the layouts of --type, e.g. "0..6"
  std::vector<CriterionInfo> criteria;
};

// Every report the command line can run, in menu order.
const std::vector<ReportInfo>& reportCatalog();
const ReportInfo* findReport(const std::string& name);

// Sets one criterion of the asset list. The code lists of the session resolve the code ranges
// (a code's position in its list); a bad value gives a Turkish message naming the criterion.
Status setAssetListCriterion(AssetListCriteria& criteria, const std::string& name,
                             const std::string& value, const Session& session);

// Sets one criterion of a depreciation list: the asset list's department, code, special-code,
// purchase-date, method, kind and period criteria, plus `date` (the depreciation date),
// `revaluation` (revalued, not-revalued) and `summary` (0 or 1).
Status setDepreciationListCriterion(DepreciationListCriteria& criteria, const std::string& name,
                                    const std::string& value, const Session& session);
// The same for the inventory, exit and transfer lists: each takes the names of its catalog entry
// ("date" the depreciation date, "grouping" 0..2, "revaluation", "exit-type",
// "transfer-out-date", "transfer-in-date").
Status setInventoryCriterion(InventoryCriteria& criteria, const std::string& name,
                             const std::string& value, const Session& session);
Status setExitListCriterion(ExitListCriteria& criteria, const std::string& name,
                            const std::string& value, const Session& session);
Status setTransferListCriterion(TransferListCriteria& criteria, const std::string& name,
                                const std::string& value, const Session& session);

}  // namespace orv::reports
