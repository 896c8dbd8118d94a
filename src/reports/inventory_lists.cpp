// The inventory, exit and transfer lists: criteria, queries and builds.
#include "reports/inventory_lists.h"

#include "common/codes.h"
#include "common/format.h"
#include "common/turkish.h"
#include "reports/report_query.h"

namespace orv::reports {

using K = ColumnKind;

// Indexed by ExitListCriteria::layout: 0 profit/loss, 1 depreciation analysis, matching
// exitListColumns.
const std::array<std::string, 2>& exitLayoutNames() {
  static const std::array<std::string, 2> names = {"Kar/Zarar Analizi", "Amortisman Analizi"};
  return names;
}

// Indexed by TransferListCriteria::listType: 0 transferred out, 1 transferred in.
const std::array<std::string, 2>& transferListNames() {
  static const std::array<std::string, 2> names = {"Demirbaş Transfer Edilme Listesi",
                                                   "Demirbaş Transfer Olunma Listesi"};
  return names;
}

namespace {

// Every list starts with these at indices 0, 1 and 2, which GroupedLayout's default keyColumn,
// pageColumn and nameColumn expect; the widths 5, 25 and 40 match the cuts in fillFirstThree.
std::vector<ReportColumn> firstThree(std::vector<ReportColumn> rest) {
  std::vector<ReportColumn> all = {{"BOLUM", K::Text, 5}, {"SABITKIYMET", K::Text, 25}, {"ADI", K::Text, 40}};
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

// For example sevenFrom(7) gives 7, 8, 9, 10, 11, 12, 13.
std::vector<int> sevenFrom(int first) {
  std::vector<int> columns;
  for (int i = 0; i < 7; ++i) columns.push_back(first + i);
  return columns;
}

// Two number columns, then seven amounts beginning with ALIS_TUTARI. Placed after method and rate,
// these amounts occupy 7..13, so the first summed column is the purchase amount that the builder's
// rule check reads.
const std::vector<ReportColumn> kDepreciationAmounts = {
    {"AMORTISMAN_SEKLI", K::Number, 0}, {"AMORTISMAN_ORANI", K::Number, 0},
    {"ALIS_TUTARI", K::Amount, 0}, {"DEGERLENMIS_TUTAR", K::Amount, 0}, {"NET_DEGER", K::Amount, 0},
    {"BIRIKMIS_AMORTISMAN1", K::Amount, 0}, {"BIRIKMIS_AMORTISMAN2", K::Amount, 0},
    {"TOPLAM_AMORTISMAN", K::Amount, 0}, {"SON_NET_DEGER", K::Amount, 0}};

// A serial of 0 or less gives an empty cell instead of a date.
Cell dateCell(Date d) { return d.serial() > 0 ? Cell(d) : Cell(); }

}  // namespace

std::vector<ReportColumn> inventoryColumns() {
  std::vector<ReportColumn> rest = {{"ALIS_TARIHI", K::Date, 0}, {"BITIS_YILI", K::Number, 0}};
  rest.insert(rest.end(), kDepreciationAmounts.begin(), kDepreciationAmounts.end());
  return firstThree(rest);
}

// Layout 1 puts method and rate at 5 and 6 and the amounts at 7..13. Every other layout puts seven
// profit columns at 5..11.
std::vector<ReportColumn> exitListColumns(int layout) {
  std::vector<ReportColumn> rest = {{"ALIS_TARIHI", K::Date, 0}, {"SATIS_TARIHI", K::Date, 0}};
  if (layout == 1) {
    rest.insert(rest.end(), kDepreciationAmounts.begin(), kDepreciationAmounts.end());
  } else {
    for (const char* name : {"ALIS_TUTARI", "DEGERLENMIS_TUTAR", "NET_DEFTER_DEGERI", "SATIS_TUTARI",
                             "KAR1", "KAR2", "KAR3"})
      rest.push_back({name, K::Amount, 0});
  }
  return firstThree(rest);
}

// No summed columns, because the transfer list is built without the grouped builder.
std::vector<ReportColumn> transferListColumns() {
  return firstThree({{"ACIKLAMA", K::Text, 40}, {"TRANSFER_TARIH", K::Text, 10},
                     {"TRANSFER_KODU", K::Text, 25}, {"OZEL1", K::Text, 25}, {"OZEL2", K::Text, 25},
                     {"ZIMMET", K::Text, 25}});
}

std::vector<int> inventorySummedColumns() { return sevenFrom(7); }
// Layout 0 gives 5..11 (ALIS_TUTARI to KAR3), layout 1 gives 7..13 (ALIS_TUTARI to SON_NET_DEGER).
// buildExitList passes only 0 or 1.
std::vector<int> exitListSummedColumns(int layout) { return sevenFrom(2 * layout + 5); }

// The code lists are indexed from zero: codes[0], [6] and [7] are lists 001, 007 and 008, the
// group names. special1 and special2 name the transfer list's OZEL1 and OZEL2 cells.
ListSettings ListSettings::of(const Session& session) {
  ListSettings s;
  s.base = AssetListSettings::of(session);
  s.departments = session.codeLists.codes[0];
  s.level1 = session.codeLists.codes[6];
  s.level2 = session.codeLists.codes[7];
  s.special1 = codeDescriptions(session.codeLists.codes[1]);
  s.special2 = codeDescriptions(session.codeLists.codes[2]);
  s.format = formatSettings(session.values);
  return s;
}

// ---- conditions --------------------------------------------------------------------------------

namespace {

// Only one of "Değerlemeli" / "Değerlemesiz" chosen gives a condition.
void addRevaluationState(Condition& w, const MultiChoice& state) {
  // With fewer than three items, or "Hepsi" checked, no condition is added.
  if (state.checked.size() < 3 || state.checked[kRevaluationAll]) return;
  const bool revalued = state.checked[kRevaluationRevalued], notRevalued = state.checked[kRevaluationNotRevalued];
  // Both or neither checked also adds nothing; only one checked gives a test of the flag, with
  // NULL counted as 0.
  if (revalued == notRevalued) return;
  w.add(revalued ? "(COALESCE({col}Degerlendirilir,0) <> 0)" : "(COALESCE({col}Degerlendirilir,0) = 0)");
}

}  // namespace

namespace {

// The cards of the inventory: not sold or transferred out before the date, not come in after it.
void addInventoryCards(Condition& w, const InventoryCriteria& c) {
  // A copy of the common selection with heldOn set to the depreciation date; buildInventoryList
  // also uses it to build a second, card-only condition.
  assets::CardSelection cards = c.common;
  cards.heldOn = c.depreciationDate;
  assets::addCardSelection(w, cards);
}

}  // namespace

Condition inventoryCondition(const InventoryCriteria& c) {
  Condition w("B.");
  // Only ledger rows of exactly the depreciation date; card fields take the "B." prefix given to
  // the Condition.
  w.add("(A.Tarih = ?)", {c.depreciationDate});
  addInventoryCards(w, c);
  return w;
}

Condition exitListCondition(const ExitListCriteria& c) {
  Condition w;
  assets::addCardSelection(w, c.common);
  addRevaluationState(w, c.revaluation);
  // An exit has a sale date: with only the end of the range set, unsold cards stay out.
  const DateRange& sale = c.common.sale;
  // A serial of 0 or less counts as an unset side of the range.
  if (sale.from.serial() <= 0 && sale.to.serial() > 0)
    w.add("(Sat_Tarih <= ?)", {sale.to});
  else
    addDateRange(w, "Sat_Tarih", sale);
  // A card of an older version without an exit type is a sale (type 0).
  addMultiChoice(w, "CikisTipi", c.exitType);
  return w;
}

Condition transferListCondition(const TransferListCriteria& c, double traceValue) {
  Condition w;
  const AssetListCriteria& common = c.common;
  // This list's status items are fragments of their own, so the selection goes without them.
  assets::CardSelection cards = common;
  // With all six items checked, addCardSelection adds no status condition; this list's own status
  // fragments follow.
  cards.status = MultiChoice::all(6);
  assets::addCardSelection(w, cards);
  const auto& status = common.status.checked;
  // The status test runs only when the list has every item and "Hepsi" is unchecked. Continuing
  // and finished compare the accumulated amount with the purchase amount minus traceValue:
  // purchase 1000, traceValue 1 and accumulated 999.5 count as finished, since 999.5 >= 999.
  if (status.size() > kStatusScrapped && !status[kStatusAll]) {
    if (status[kStatusContinuing])
      w.add("(COALESCE(BirikmisAmortisman,0) < COALESCE(Alis_Tutari,0) - ?)", {traceValue});
    if (status[kStatusFinished])
      w.add("(COALESCE(BirikmisAmortisman,0) >= COALESCE(Alis_Tutari,0) - ?)", {traceValue});
    // Each of these always adds a condition, so leaving "sold" unchecked keeps only cards without
    // a sale amount.
    w.add(status[kStatusSold] ? "(Sat_Tutar > 0)" : "(COALESCE(Sat_Tutar,0) = 0)");
    w.add(status[kStatusScrapped] ? "(HurdaDegeri > 0)" : "(COALESCE(HurdaDegeri,0) = 0)");
  }
  addDateRange(w, "Sat_Tarih", common.sale);
  addDateRange(w, "Transfer_Tarih", c.transferOut);
  addDateRange(w, "GelenTransferTarihi", c.transferIn);
  addYearRange(w, "Amortisman_BitisYil", common.endYear);
  return w;
}

// ---- builds ------------------------------------------------------------------------------------

namespace {

struct CardHead {
  std::string department, storedCode;
};

// Columns 0 to 2 from the first three selected fields (Bolum, SabitKiymet, Adi).
CardHead fillFirstThree(ReportRow& row, const db::Statement& st, const AssetListSettings& s) {
  // The raw department and stored code are returned for the grouping keys, so the mask's level
  // lengths cut the stored code, while the cell shows the masked code.
  CardHead head{st.getText(0), st.getText(1)};
  row.cells[0] = leftChars(head.department, 5);
  row.cells[1] = leftChars(applyCodeMask(s.assetCodeMask, head.storedCode, 0, s.accountGroupSeparator), 25);
  row.cells[2] = leftChars(st.getText(2), 40);
  return head;
}

// The grouped build of the inventory and exit lists: `grouping` as "Gruplama Şekli".
GroupedBuilder groupedBuilder(std::vector<ReportColumn> columns, std::vector<int> summed, int grouping,
                              const ListSettings& settings) {
  // Only the summed columns and page rows are set. The column defaults 0, 1 and 2 match
  // firstThree, and summary is false, so groups close with "3" and "4" rows.
  GroupedLayout layout;
  layout.summed = std::move(summed);
  layout.pageRows = settings.base.landscapeRows;
  return GroupedBuilder(ReportTable(std::move(columns), settings.base.kurus1), std::move(layout),
                        groupLevels(grouping, settings.base.assetCodeMask, settings.departments,
                                    settings.level1, settings.level2),
                        /*summary=*/false);
}

Result<BuiltReport> finishGrouped(Result<bool> stopped, GroupedBuilder& builder) {
  // A failed query returns its error before finish; nothing is closed or streamed.
  if (!stopped) return stopped.status();
  BuiltReport built;
  built.stopped = *stopped;
  // A stop still finishes: groups close and the grand total covers the rows read so far. endStream
  // comes after the closing rows so a sink receives them.
  built.table = builder.finish();
  built.table.endStream();
  return built;
}

}  // namespace

Result<BuiltReport> buildInventoryList(db::Database& company, const InventoryCriteria& c,
                                       const ListSettings& settings, Prompter& prompter, PageSink* sink) {
  // A serial of 10 or less counts as missing, not only zero.
  if (c.depreciationDate.serial() <= 10) return Result<BuiltReport>::error(kDepreciationDateMissing);
  // streamTo is called before any row, so reserve sees a streamed table and skips.
  GroupedBuilder builder = groupedBuilder(inventoryColumns(), inventorySummedColumns(), c.grouping, settings);
  builder.streamTo(sink);
  const Condition w = inventoryCondition(c);
  const std::string select =
      "B.Bolum, B.SabitKiymet, B.Adi, B.Alis_Tarihi, B.Amortisman_BitisYil, B.Hesap_Sekli, "
      "B.Amortisman_Orani, B.Alis_Tutari, B.Degerlendirilir, B.AmortismanAlimUzerinden, "
      "A.BirikmisAmortisman, A.KasaDegeri, A.DTutar, A.DBirikmisAmortisman, "
      "EXISTS (SELECT 1 FROM KartAmortisman P WHERE P.UlasKart = A.UlasKart AND P.Tarih < A.Tarih)";
  const auto onRow = [&](const db::Statement& st) {
    ReportRow row = builder.newRow();
    const CardHead head = fillFirstThree(row, st, settings.base);
    // Select indices: 7 purchase, 10 accumulated, 11 book value, 12 and 13 the ledger's revalued
    // amounts.
    const double cost = st.getDouble(7), accumulated = st.getDouble(10), bookValue = st.getDouble(11);
    const double revaluedCost = st.getDouble(12), revaluedAccumulated = st.getDouble(13);
    // Revalued needs both the card's flag (8) and an earlier ledger row (14), so a card's first
    // ledger date never shows a revaluation.
    const bool revalued = st.getBool(8) && st.getBool(14), onCost = st.getBool(9);
    row.cells[3] = dateCell(st.getDate(3));
    row.cells[4] = static_cast<double>(st.getInt(4));
    row.cells[5] = static_cast<double>(st.getInt(5));
    row.cells[6] = st.getDouble(6);
    row.cells[7] = cost;
    // Cost 1000 with revalued cost 1200 gives 200 and 1200; an unrevalued row gives 0 and 1000.
    row.cells[8] = revalued ? revaluedCost - cost : 0.0;
    row.cells[9] = revalued ? revaluedCost : cost;
    row.cells[10] = accumulated;
    // The accumulated difference appears only when revalued and not on cost (field 9); otherwise 0
    // and the plain accumulated amount.
    row.cells[11] = revalued && !onCost ? revaluedAccumulated - accumulated : 0.0;
    row.cells[12] = revalued && !onCost ? revaluedAccumulated : accumulated;
    row.cells[13] = bookValue;
    builder.add(head.department, head.storedCode, std::move(row));
  };
  Condition cards("B.");
  addInventoryCards(cards, c);
  // The row callback returns true for every row; onCount reserves room for the counted rows.
  auto stopped = readReportEntries(
      company, "FROM KartAmortisman A JOIN Kart B ON A.UlasKart = B.Ulas " + w.whereClause(), select,
      "ORDER BY B.Bolum, B.SabitKiymet", w, cardsWithLedgerRowOn(cards, c.depreciationDate), kInventoryWaitText,
      prompter, [&](const db::Statement& st) { onRow(st); return true; }, [&](long long n) { builder.reserve(n); });
  return finishGrouped(std::move(stopped), builder);
}

Result<BuiltReport> buildExitList(db::Database& company, const ExitListCriteria& c,
                                  const ListSettings& settings, Prompter& prompter, PageSink* sink) {
  // Both sides at 10 or less give the error; one side is enough.
  if (c.common.sale.from.serial() <= 10 && c.common.sale.to.serial() <= 10)
    return Result<BuiltReport>::error(kSaleDateMissing);
  // Any layout other than 1 is treated as 0, matching exitListSummedColumns.
  const int layout = c.layout == 1 ? 1 : 0;
  GroupedBuilder builder =
      groupedBuilder(exitListColumns(layout), exitListSummedColumns(layout), c.grouping, settings);
  builder.streamTo(sink);
  const Condition w = exitListCondition(c);
  const std::string select =
      "Bolum, SabitKiymet, Adi, Alis_Tarihi, Sat_Tarih, Hesap_Sekli, Amortisman_Orani, Alis_Tutari, "
      "Sat_Tutar, DegerlenmisTutar, Degerlendirilir, AmortismanAlimUzerinden, BirikmisAmortisman, "
      "DBirikmisAmortisman, YeniKasaDegeri";
  const auto onRow = [&](const db::Statement& st) {
    ReportRow row = builder.newRow();
    const CardHead head = fillFirstThree(row, st, settings.base);
    const double cost = st.getDouble(7), sale = st.getDouble(8), revaluedCost = st.getDouble(9);
    const bool revalued = st.getBool(10), onCost = st.getBool(11);
    // The increase counts only when the card is revalued and its revalued cost is above 10;
    // otherwise it is 0.
    const double increase = revalued && revaluedCost > 10 ? revaluedCost - cost : 0.0;
    row.cells[3] = dateCell(st.getDate(3));
    row.cells[4] = dateCell(st.getDate(4));
    if (layout == 0) {
      // Cost 1000, revalued 1200 and sale 1500 give increase 200, net 1200, KAR1 500, KAR2 1300
      // and KAR3 300.
      const double net = revalued ? cost + increase : cost;
      row.cells[5] = cost;
      row.cells[6] = increase;
      row.cells[7] = net;
      row.cells[8] = sale;
      row.cells[9] = sale - cost;
      // An unrevalued row shows 0 here, not the sale amount.
      row.cells[10] = revalued ? sale - increase : 0.0;
      row.cells[11] = sale - net;
    } else {
      const double accumulated = st.getDouble(12), revaluedAccumulated = st.getDouble(13);
      const bool plainRevalued = revalued && !onCost;
      row.cells[5] = static_cast<double>(st.getInt(5));
      row.cells[6] = st.getDouble(6);
      row.cells[7] = cost;
      row.cells[8] = increase;
      row.cells[9] = cost + increase;
      row.cells[10] = accumulated;
      row.cells[11] = plainRevalued ? revaluedAccumulated - accumulated : 0.0;
      row.cells[12] = plainRevalued ? revaluedAccumulated : accumulated;
      // Column 13 is YeniKasaDegeri (field 14), taken as stored.
      row.cells[13] = st.getDouble(14);
    }
    builder.add(head.department, head.storedCode, std::move(row));
  };
  auto stopped = readReportRows(company, "FROM Kart " + w.whereClause(), select,
                                "ORDER BY Bolum, SabitKiymet", w, kExitListWaitText, prompter, onRow,
                                [&](long long n) { builder.reserve(n); });
  return finishGrouped(std::move(stopped), builder);
}

Result<BuiltReport> buildTransferList(db::Database& company, const TransferListCriteria& c,
                                      const ListSettings& settings, Prompter& prompter, PageSink* sink) {
  // Any listType other than 1 lists transfers out.
  const bool in = c.listType == 1;
  const AssetListSettings& s = settings.base;
  // A plain table: no groups, totals or grand total, with a page counter of its own.
  ReportTable table(transferListColumns());
  table.streamTo(sink);
  const Condition w = transferListCondition(c, s.traceValue);
  // Fields 4 and 5 switch between the incoming and outgoing date and code; the order clause
  // switches the same way.
  const std::string select = std::string("Bolum, SabitKiymet, Adi, Aciklama, ") +
                             (in ? "GelenTransferTarihi, GelenTransferKodu" : "Transfer_Tarih, Transfer_Kod") +
                             ", Ozel1, Ozel2, Zimmet";
  // An unknown code gives an empty cell; a description is cut to 25 characters.
  const auto description = [](const Descriptions& d, const std::string& code) {
    const auto found = d.find(code);
    return found == d.end() ? std::string() : leftChars(found->second, 25);
  };
  int page = 1, line = 1;
  const auto onRow = [&](const db::Statement& st) {
    ReportRow row = table.newRow();
    fillFirstThree(row, st, s);
    row.cells[3] = leftChars(st.getText(3), 40);
    const Date date = st.getDate(4);
    // Kept as formatted text, since TRANSFER_TARIH is a Text column; an unset date gives an empty
    // string.
    row.cells[4] = date.serial() > 0 ? formatDate("dd/mm/yyyy", date, settings.format) : std::string();
    // The transfer code is masked like the asset code.
    row.cells[5] = leftChars(applyCodeMask(s.assetCodeMask, st.getText(5), 0, s.accountGroupSeparator), 25);
    row.cells[6] = description(settings.special1, st.getText(6));
    row.cells[7] = description(settings.special2, st.getText(7));
    row.cells[8] = leftChars(st.getText(8), 25);
    table.append(std::move(row));
    // The first page holds rows + 7 lines, every later one rows + 6.
    if (++line <= s.landscapeRows + 7) return;
    // With landscapeRows 40 the first page end comes after 47 rows and each later one after 46;
    // the page-end row is not counted.
    line = 2;
    ReportRow end = table.newRow(RowKind::PageEnd);
    end.cells[1] = std::to_string(page++);
    table.append(std::move(end));
  };
  // Sorted by transfer date first; department and code only order rows within a date.
  const std::string order = in ? "ORDER BY GelenTransferTarihi, Bolum, SabitKiymet"
                               : "ORDER BY Transfer_Tarih, Bolum, SabitKiymet";
  auto stopped = readReportRows(company, "FROM Kart " + w.whereClause(), select, order, w,
                                kTransferListWaitText, prompter, onRow,
                                [&](long long n) {
                                  // Room for extra rows beyond the results: 400 results reserve
                                  // 414.
                                  if (!table.streamed()) table.reserve(static_cast<size_t>(n + n / 40 + 4));
                                });
  // A failed query returns its error with no separator and no stream end.
  if (!stopped) return stopped.status();
  // Only a separator closes this list; it has no totals.
  table.append(table.newRow(RowKind::Separator));
  table.endStream();
  BuiltReport built;
  built.stopped = *stopped;
  built.table = std::move(table);
  return built;
}

}  // namespace orv::reports
