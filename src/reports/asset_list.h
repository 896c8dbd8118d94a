// The asset list ("Sabit Kıymetler Listesi"): cards of the active company in one of seven
// layouts, built into a report table with page-end rows, a separator and, for the layouts with
// amounts, a grand total; with its grid, text and graphic layouts.
#pragma once

#include <array>
#include <string>

#include "common/prompter.h"
#include "common/result.h"
#include "data/session.h"
#include "reports/condition.h"
#include "reports/report_view.h"

namespace orv::reports {

inline constexpr int kAssetListTypes = 7;
inline constexpr const char* kAssetListReadError = "Sabit Kıymet dosyasından veri alınamıyor";
inline constexpr const char* kAssetListWaitText =
    "SABİT KIYMET LİSTESİ DÖKÜMÜ\rSabit Kıymet Listesi Dökümü Hazırlanıyor...";

// Items of the status list, "Hepsi" being item 0.
using assets::kStatusAll;
using assets::kStatusContinuing;
using assets::kStatusFinished;
using assets::kStatusSold;
using assets::kStatusScrapped;
using assets::kStatusCurrent;

// The shared card selection (department, code, special codes, custodian, purchase dates,
// method, kind, period, status) and the dates and years only this list has.
struct AssetListCriteria : assets::CardSelection {
  int listType = 0;                         // 0 .. 6, the item of "Liste Şekli"
  DateRange sale, warrantyEnd, insuranceEnd1, insuranceEnd2;
  YearRange endYear;
};

// The condition of the query over Kart.
Condition assetListCondition(const AssetListCriteria& criteria, double traceValue);

// What a build needs of the session, apart from the company database.
struct AssetListSettings {
  int landscapeRows = 40;         // "Yatay Sayfada Yazılacak Satır": pages of rows + 7, then + 6
  double traceValue = 1;          // "Amortisman Hesabında Kullanılacak İz Değeri"
  std::string assetCodeMask;
  char accountGroupSeparator = 0;
  bool kurus1 = true;             // amounts kept to the kuruş (Kurus1), else to whole units
  std::array<CodeList, 4> specialLists;   // code lists 002 .. 005
  static AssetListSettings of(const Session& session);
};

// A build's table. A build given a sink hands every page to it as the page ends and the rest
// at the end: its table then keeps the columns only (appendedRows() counts what went out).
struct BuiltReport {
  ReportTable table;
  bool stopped = false;   // the user stopped: the closing rows are there, the rows are not all
};

// Builds the report table. The prompter's progress may stop the build (after the row in hand);
// a failed query gives kAssetListReadError and no table.
Result<BuiltReport> buildAssetList(db::Database& company, const AssetListCriteria& criteria,
                                   const AssetListSettings& settings, Prompter& prompter,
                                   PageSink* sink = nullptr);

// The report-table columns summed into the page-end and grand-total rows (empty: no total).
const std::vector<int>& assetListSummedColumns(int listType);

// The table's columns for a list type (DIGER not included).
std::vector<ReportColumn> assetListColumns(int listType);

// The grid, text and graphic layouts of a built table of this list type.
PreparedReport prepareAssetList(int listType, std::shared_ptr<const ReportTable> table,
                                const LayoutContext& context);

// The names of the list types as "Liste Şekli" shows them.
const std::array<std::string, kAssetListTypes>& assetListTypeNames();

}  // namespace orv::reports
