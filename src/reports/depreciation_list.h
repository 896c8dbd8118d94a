// The depreciation lists: for one depreciation date, the ledger row of every asset dated that
// day with its card and its previous ledger row, grouped by department. Three reports: with
// revaluation ("Amortisman ve Yeniden Değerleme Listesi"), without ("Normal Amortisman
// Listesi") and the cost-based list ("Maliyet Üzerinden Amortisman Listesi").
#pragma once

#include <array>
#include <string>

#include "common/prompter.h"
#include "common/result.h"
#include "data/session.h"
#include "reports/asset_list.h"
#include "reports/condition.h"
#include "reports/grouped_build.h"
#include "reports/report_view.h"

namespace orv::reports {

enum class DepreciationList { Revalued = 0, Plain = 1, ByCost = 2 };

inline constexpr const char* kDepreciationDateMissing = "Lütfen Amortisman Tarihi bölümüne bir değer girin";
inline constexpr const char* kDepreciationWaitText =
    "AMORTİSMAN LİSTESİ DÖKÜMÜ\rAmortisman Liste Dökümü Hazırlanıyor...";
inline constexpr const char* kCostListWaitText =
    "MALİYET ÜZERİNDEN AMORTİSMAN LİSTESİ DÖKÜMÜ\rMaliyet Üzeirden Amortisman Dökümü Hazırlanıyor...";

const char* depreciationWaitText(DepreciationList list);

// Items of "Değerleme Durumu", "Hepsi" being item 0.
enum RevaluationStateItem { kRevaluationAll = 0, kRevaluationRevalued, kRevaluationNotRevalued };

// The shared card selection (the lists set its department, code, special codes, purchase
// dates, method, kind and period; the date is its held-on date) and the list's own criteria.
struct DepreciationListCriteria : assets::CardSelection {
  Date date;                                  // the depreciation date (required)
  MultiChoice revaluation = MultiChoice::all(3);
  bool summary = false;                       // with and without revaluation: a row per department
  int grouping = kGroupDepartment;            // cost-based
};

// The condition over Kart as B: the chosen criteria, then the assets neither sold nor
// transferred out before the date nor transferred in after it.
Condition depreciationListCondition(const DepreciationListCriteria& criteria);

struct DepreciationListSettings {
  int landscapeRows = 40;   // "Yatay Sayfada Yazılacak Satır"
  std::string assetCodeMask;
  char accountGroupSeparator = 0;
  bool kurus1 = true;                     // amounts kept to the kuruş (Kurus1), else whole units
  CodeList departments, level1, level2;   // code lists 001, 007, 008
  static DepreciationListSettings of(const Session& session);
};

// Builds the report table. A depreciation date of 10 or less gives kDepreciationDateMissing;
// the progress counts the cards listed and may stop the build after a card (the open groups
// and the closing rows are still appended); a failed query gives kAssetListReadError. With a
// sink the rows go to it page by page (BuiltReport).
Result<BuiltReport> buildDepreciationList(db::Database& company, DepreciationList list,
                                          const DepreciationListCriteria& criteria,
                                          const DepreciationListSettings& settings, Prompter& prompter,
                                          PageSink* sink = nullptr);

// The revaluation rate of the date: the "A", then "B", then "C" row of the rate table dated
// exactly that day; 0 when none (or without a parameter database). Only printed.
double revaluationRateAt(db::Database* parameterDb, Date date);

std::vector<ReportColumn> depreciationListColumns(DepreciationList list);
const std::vector<int>& depreciationListSummedColumns(DepreciationList list);

// What the titles of a built list show.
struct DepreciationHeading {
  Date date;
  double rate = 0;
  bool summary = false;
};

PreparedReport prepareDepreciationList(DepreciationList list, std::shared_ptr<const ReportTable> table,
                                       const LayoutContext& context, const DepreciationHeading& heading);

}  // namespace orv::reports
