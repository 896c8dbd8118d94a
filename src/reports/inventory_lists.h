// The inventory list ("Sabit Kıymet Envanter Listesi"), the exit list ("Sabit Kıymet Çıkış
// (Satış) Listesi", two layouts) and the transfer list ("Sabit Kıymet Transfer Listesi", two
// layouts): criteria, builds into report tables, and their grid, text and graphic layouts.
#pragma once

#include <array>
#include <string>

#include "common/prompter.h"
#include "common/result.h"
#include "data/session.h"
#include "reports/asset_list.h"
#include "reports/depreciation_list.h"
#include "reports/grouped_build.h"
#include "reports/report_view.h"

namespace orv::reports {

inline constexpr const char* kSaleDateMissing = "Lütfen Satış Tarihi bölümüne bir değer girin";
inline constexpr const char* kInventoryWaitText =
    "SABİT KIYMET ENVANTER LİSTESİ DÖKÜMÜ\rSabit Kıymet Envanter Dökümü Hazırlanıyor...";
inline constexpr const char* kExitListWaitText =
    "SATIŞ ANALİZİ DÖKÜMÜ\rSatış Analizi Dökümü Hazırlanıyor...";
inline constexpr const char* kTransferListWaitText =
    "SABİT KIYMET TRANSFER LİSTESİ DÖKÜMÜ\rSabit Kıymet Transfer Listesi Dökümü Hazırlanıyor...";

// Items of "Çıkış Tipi" ("Hepsi" being item 0; "Değerleme Durumu" as the depreciation lists).
enum ExitTypeItem { kExitAll = 0, kExitSale, kExitDonation, kExitLoss };

// The common criteria (method, kind, period, department, code, special codes, purchase dates)
// are those of the asset list, in `common`.
struct InventoryCriteria {
  AssetListCriteria common;
  Date depreciationDate;   // required: the ledger rows of this day
  int grouping = 0;        // "Gruplama Şekli"
};

struct ExitListCriteria {
  AssetListCriteria common;          // the sale dates are common.sale: at least one side required
  MultiChoice revaluation = MultiChoice::all(3);
  MultiChoice exitType = MultiChoice::all(4);
  int grouping = 0;
  int layout = 0;                    // 0 "Kar/Zarar Analizi", 1 "Amortisman Analizi"
};

struct TransferListCriteria {
  AssetListCriteria common;          // custodian, sale dates, end years and status too
  DateRange transferOut, transferIn;
  int listType = 0;                  // 0 transferred out, 1 transferred in
};

const std::array<std::string, 2>& exitLayoutNames();
const std::array<std::string, 2>& transferListNames();

Condition inventoryCondition(const InventoryCriteria& criteria);
Condition exitListCondition(const ExitListCriteria& criteria);
Condition transferListCondition(const TransferListCriteria& criteria, double traceValue);

// What the builds read of the session beyond the company database.
struct ListSettings {
  AssetListSettings base;
  CodeList departments, level1, level2;   // code lists 001, 007, 008: the group names
  Descriptions special1, special2;
  FormatSettings format;   // the date text of the transfer list
  static ListSettings of(const Session& session);
};

// A missing date gives its message (the screen puts the focus on the date); a failed query
// "Sabit Kıymet dosyasından veri alınamıyor". A stop still closes the group and the report.
// With a sink the rows go to it page by page (BuiltReport).
Result<BuiltReport> buildInventoryList(db::Database& company, const InventoryCriteria& criteria,
                                       const ListSettings& settings, Prompter& prompter,
                                       PageSink* sink = nullptr);
Result<BuiltReport> buildExitList(db::Database& company, const ExitListCriteria& criteria,
                                  const ListSettings& settings, Prompter& prompter, PageSink* sink = nullptr);
Result<BuiltReport> buildTransferList(db::Database& company, const TransferListCriteria& criteria,
                                      const ListSettings& settings, Prompter& prompter,
                                      PageSink* sink = nullptr);

std::vector<ReportColumn> inventoryColumns();
std::vector<ReportColumn> exitListColumns(int layout);
std::vector<ReportColumn> transferListColumns();
std::vector<int> inventorySummedColumns();
std::vector<int> exitListSummedColumns(int layout);   // seven from 2 × layout + 5

PreparedReport prepareInventoryList(Date depreciationDate, std::shared_ptr<const ReportTable> table,
                                    const LayoutContext& context);
PreparedReport prepareExitList(int layout, std::shared_ptr<const ReportTable> table,
                               const LayoutContext& context);
PreparedReport prepareTransferList(int listType, std::shared_ptr<const ReportTable> table,
                                   const LayoutContext& context);

}  // namespace orv::reports
