// The asset list's criteria, query and build.
#include "reports/asset_list.h"

#include <algorithm>

#include "common/codes.h"
#include "common/turkish.h"
#include "reports/grouped_build.h"

namespace orv::reports {
namespace {

using K = ColumnKind;

// One report column and the Kart field it is copied from. `special` 0..3 names the code list
// whose description is shown; `masked` writes the code through the asset-code mask.
struct ColumnSpec {
  const char* name;
  ColumnKind kind;
  // For Text columns, cellOf cuts the text to this many characters. The non-text columns here give
  // 0.
  int width;
  // The Kart column selected at this spec's position, so statement column i fills cell i.
  const char* field;
  int special = -1;
  bool masked = false;
};

// Every list type starts with BOLUM, SABITKIYMET (masked) and ADI. That is why pageCheck can write
// cells[1] and totalsRow cells[2] for any type.
std::vector<ColumnSpec> withFirstThree(std::vector<ColumnSpec> rest) {
  std::vector<ColumnSpec> all = {{"BOLUM", K::Text, 5, "Bolum"},
                                 {"SABITKIYMET", K::Text, 25, "SabitKiymet", -1, true},
                                 {"ADI", K::Text, 40, "Adi"}};
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

// Indexed by list type in the order of assetListTypeNames: type 0 has 9 columns and type 6 has 13.
// at() throws for a type outside 0..6, which buildAssetList rules out first.
const std::vector<ColumnSpec>& columnSpecs(int type) {
  static const std::array<std::vector<ColumnSpec>, kAssetListTypes> specs = {
      withFirstThree({{"ACIKLAMA", K::Text, 40, "Aciklama"},
                      {"OZEL1", K::Text, 25, "Ozel1", 0}, {"OZEL2", K::Text, 25, "Ozel2", 1},
                      {"OZEL3", K::Text, 25, "Ozel3", 2}, {"OZEL4", K::Text, 25, "Ozel4", 3},
                      {"ZIMMET", K::Text, 25, "Zimmet"}}),
      withFirstThree({{"Amortisman_Orani", K::Number, 0, "Amortisman_Orani"},
                      {"Alis_Tutari", K::Amount, 0, "Alis_Tutari"},
                      {"BirikmisAmortisman", K::Amount, 0, "BirikmisAmortisman"},
                      {"SonIslemTarihi", K::Date, 0, "SonIslemTarihi"},
                      {"DegerlenmisTutar", K::Amount, 0, "DegerlenmisTutar"},
                      {"NetDegerArtisi", K::Amount, 0, "NetDegerArtisi"},
                      {"DBirikmisAmortisman", K::Amount, 0, "DBirikmisAmortisman"},
                      {"YeniKasaDegeri", K::Amount, 0, "YeniKasaDegeri"}}),
      withFirstThree({{"Alis_Tarihi", K::Date, 0, "Alis_Tarihi"},
                      {"Alis_Tutari", K::Amount, 0, "Alis_Tutari"},
                      {"Kdv_Tutari", K::Amount, 0, "Kdv_Tutari"},
                      {"Satici", K::Text, 40, "Satici"},
                      {"Alis_Aciklama", K::Text, 40, "Alis_Aciklama"},
                      {"Alis_FaturaNo", K::Text, 10, "Alis_FaturaNo"}}),
      withFirstThree({{"Alis_Tarihi", K::Date, 0, "Alis_Tarihi"},
                      {"Alis_Tutari", K::Amount, 0, "Alis_Tutari"},
                      {"BirikmisAmortisman", K::Amount, 0, "BirikmisAmortisman"},
                      {"Sat_Tarih", K::Date, 0, "Sat_Tarih"},
                      {"Sat_Tutar", K::Amount, 0, "Sat_Tutar"},
                      {"Sat_Musteri", K::Text, 40, "Sat_musteri"},
                      {"Sat_Info", K::Text, 40, "Sat_Info"},
                      {"Sat_FatNo", K::Text, 10, "Sat_FatNo"}}),
      withFirstThree({{"ACIKLAMA", K::Text, 30, "Aciklama"},
                      {"Alis_Tarihi", K::Date, 0, "Alis_Tarihi"},
                      {"Alis_Tutari", K::Amount, 0, "Alis_Tutari"},
                      {"Gar_Tarih1", K::Date, 0, "Gar_Tarih1"},
                      {"Gar_Tarih2", K::Date, 0, "Gar_Tarih2"},
                      {"Gar_No", K::Text, 10, "Gar_No"}}),
      withFirstThree({{"Alis_Tarihi", K::Date, 0, "Alis_Tarihi"},
                      {"Alis_Tutari", K::Amount, 0, "Alis_Tutari"},
                      {"Sig_Tarih1", K::Date, 0, "Sig_Tarih1"},
                      {"Sig_Tarih2", K::Date, 0, "Sig_Tarih2"},
                      {"Sig_No1", K::Text, 10, "Sig_No1"},
                      {"Sig_Tarih3", K::Date, 0, "Sig_Tarih3"},
                      {"Sig_Tarih4", K::Date, 0, "Sig_Tarih4"},
                      {"Sig_No2", K::Text, 10, "Sig_No2"}}),
      withFirstThree({{"Amortisman_Orani", K::Number, 0, "Amortisman_Orani"},
                      {"Alis_Tarihi", K::Date, 0, "Alis_Tarihi"},
                      {"Alis_Tutari", K::Amount, 0, "Alis_Tutari"},
                      {"BirikmisAmortisman", K::Amount, 0, "BirikmisAmortisman"},
                      {"SonIslemTarihi", K::Date, 0, "SonIslemTarihi"},
                      {"DegerlenmisTutar", K::Amount, 0, "DegerlenmisTutar"},
                      {"NetDegerArtisi", K::Amount, 0, "NetDegerArtisi"},
                      {"DBirikmisAmortisman", K::Amount, 0, "DBirikmisAmortisman"},
                      {"YeniKasaDegeri", K::Amount, 0, "YeniKasaDegeri"},
                      {"HurdaDegeri", K::Amount, 0, "HurdaDegeri"}}),
  };
  return specs.at(type);
}

}  // namespace

std::vector<ReportColumn> assetListColumns(int listType) {
  std::vector<ReportColumn> columns;
  // Only the name, kind and width reach the table; field, special and masked serve the query and
  // cellOf alone.
  for (const ColumnSpec& s : columnSpecs(listType)) columns.push_back({s.name, s.kind, s.width});
  return columns;
}

const std::array<std::string, kAssetListTypes>& assetListTypeNames() {
  static const std::array<std::string, kAssetListTypes> names = {
      "Demirbaş Listesi", "Demirbaş Detay Listesi", "Demirbaş Alış Listesi",
      "Demirbaş Satış Listesi", "Demirbaş Garanti Listesi", "Demirbaş Sigorta Listesi",
      "Demirbaş Hurda Listesi"};
  return names;
}

AssetListSettings AssetListSettings::of(const Session& session) {
  AssetListSettings s;
  s.landscapeRows = session.values.linesPerLandscapePage;
  s.traceValue = session.values.traceValue;
  s.assetCodeMask = session.values.assetCodeMask;
  s.accountGroupSeparator = session.values.accountGroupSeparator;
  s.kurus1 = session.company.kurus1;
  // specialLists[i] takes codes[i + 1], so `special` 0 reads codes[1] and codes[0] is never used.
  for (int i = 0; i < 4; ++i) s.specialLists[i] = session.codeLists.codes[i + 1];
  return s;
}

// ---- condition -------------------------------------------------------------------------------

Condition assetListCondition(const AssetListCriteria& c, double traceValue) {
  Condition w;
  // Copies only the shared CardSelection part of the criteria. Its trace value is then replaced by
  // the settings' value.
  assets::CardSelection cards = c;
  cards.traceValue = traceValue;
  assets::addCardSelection(w, cards);
  addDateRange(w, "Sat_Tarih", c.sale);
  addDateRange(w, "Gar_Tarih2", c.warrantyEnd);
  addDateRange(w, "Sig_Tarih2", c.insuranceEnd1);
  addDateRange(w, "Sig_Tarih4", c.insuranceEnd2);
  addYearRange(w, "Amortisman_BitisYil", c.endYear);
  return w;
}

// ---- build -----------------------------------------------------------------------------------

namespace {

class AssetListBuilder {
 public:
  AssetListBuilder(int type, const AssetListSettings& settings)
      : specs_(columnSpecs(type)), summed_(assetListSummedColumns(type)),
        settings_(settings), table_(assetListColumns(type), settings.kurus1),
        totals_(summed_, settings.kurus1) {
    // Each code list becomes a lookup once per build; cellOf then finds each special code's
    // description in it.
    for (int i = 0; i < 4; ++i) descriptions_[i] = codeDescriptions(settings.specialLists[i]);
    // Layouts with no summed columns get no grand-total row.
    hasGrandTotal_ = !summed_.empty();
  }

  // The field names joined in spec order, such as "Bolum, SabitKiymet, Adi, Aciklama, …" for type
  // 0.
  std::string selectList() const {
    std::string list;
    for (const ColumnSpec& s : specs_) list += (list.empty() ? "" : ", ") + std::string(s.field);
    return list;
  }

  void addCard(const db::Statement& st) {
    ReportRow row = table_.newRow();
    // Amounts are rounded before they are summed, so the page and grand totals add the rounded
    // values that are shown.
    for (size_t i = 0; i < specs_.size(); ++i) row.cells[i] = cellOf(st, static_cast<int>(i));
    table_.roundAmounts(row);
    totals_.add(row);
    table_.append(std::move(row));
    // Runs after the append, so a page-end row follows the card that overflowed the page.
    pageCheck();
  }

  ReportTable finish() {
    // The separator is always appended, even after a stopped build. The table is moved out, so the
    // builder cannot be used afterwards.
    table_.append(table_.newRow(RowKind::Separator));
    if (hasGrandTotal_) table_.append(totalsRow(RowKind::GrandTotal));
    return std::move(table_);
  }

  void reserve(long long rows) {
    // The extra rows/40 + 4 leave room for page-end and closing rows; for example, 1000 cards
    // reserve 1029. Skipped when streaming, since the table then keeps no rows.
    if (!table_.streamed()) table_.reserve(static_cast<size_t>(rows + rows / 40 + 4));
  }
  void streamTo(PageSink* sink) { table_.streamTo(sink); }

 private:
  Cell cellOf(const db::Statement& st, int i) const {
    const ColumnSpec& s = specs_[i];
    switch (s.kind) {
      case K::Number:
      case K::Amount: return st.getDouble(i);
      case K::Date: {
        const Date d = st.getDate(i);
        // A date with a serial of 0 or less becomes an empty cell, so it prints blank.
        return d.serial() > 0 ? Cell(d) : Cell();
      }
      case K::Text: break;
    }
    std::string text = st.getText(i);
    // The mask is applied first, so the description lookup below sees the masked code.
    if (s.masked) text = applyCodeMask(settings_.assetCodeMask, text, 0, settings_.accountGroupSeparator);
    if (s.special >= 0) {
      const auto found = descriptions_[s.special].find(text);
      // A code missing from its list shows as empty text, not as the code itself.
      text = found == descriptions_[s.special].end() ? std::string() : found->second;
    }
    return leftChars(text, static_cast<size_t>(s.width));
  }

  // The first page holds rows + 7 lines, every later one rows + 6: the counter restarts at 2.
  void pageCheck() {
    // line_ starts at 1 and each card adds 1. With 40 rows, the 47th card makes 48 and ends page
    // 1. After the reset to 2, each later page ends after 46 cards.
    if (++line_ <= settings_.landscapeRows + 7) return;
    line_ = 2;
    ReportRow end = totalsRow(RowKind::PageEnd);
    // cells[1] carries the number of the page just ended, counted from 1.
    end.cells[1] = std::to_string(page_++);
    table_.append(std::move(end));
  }

  ReportRow totalsRow(RowKind kind) const {
    ReportRow row = table_.newRow(kind);
    totals_.fill(row);
    // cells[2] is the ADI column in every type, where the label goes.
    if (kind == RowKind::GrandTotal) row.cells[2] = std::string("GENEL TOPLAM :");
    return row;
  }

  const std::vector<ColumnSpec>& specs_;
  const std::vector<int>& summed_;
  // A reference: the caller's settings must outlive the builder, as they do in buildAssetList.
  const AssetListSettings& settings_;
  ReportTable table_;
  ColumnTotals totals_;
  std::array<Descriptions, 4> descriptions_;
  bool hasGrandTotal_ = false;
  int page_ = 1, line_ = 1;
};

}  // namespace

Result<BuiltReport> buildAssetList(db::Database& company, const AssetListCriteria& criteria,
                                   const AssetListSettings& settings, Prompter& prompter, PageSink* sink) {
  // Checked before the builder is made, because columnSpecs would throw for an out-of-range type.
  if (criteria.listType < 0 || criteria.listType >= kAssetListTypes)
    return Result<BuiltReport>::error("Liste şekli 0 ile 6 arasında olmalıdır.");
  AssetListBuilder builder(criteria.listType, settings);
  // Set before any row is appended, so every page goes to the sink as it ends.
  builder.streamTo(sink);
  const Condition w = assetListCondition(criteria, settings.traceValue);
  BuiltReport built;
  try {
    // The count uses the same condition and binds as the main query. It feeds both the reserve and
    // the progress total, and an empty result counts as 0.
    auto count = company.prepare("SELECT COUNT(*) FROM Kart " + w.whereClause());
    w.bindTo(count);
    const long long total = count.step() ? count.getInt(0) : 0;
    builder.reserve(total);
    auto st = company.prepare("SELECT " + builder.selectList() + " FROM Kart " + w.whereClause() +
                              "ORDER BY Bolum, SabitKiymet");
    w.bindTo(st);
    long long done = 0;
    while (st.step()) {
      builder.addCard(st);
      ++done;
      // Progress is reported every 64 cards and on the last one. A false answer stops the build
      // after the card already added.
      if ((done % 64 == 0 || done == total) &&
          !prompter.progress(kAssetListWaitText, static_cast<int>(done), static_cast<int>(total))) {
        built.stopped = true;
        break;
      }
    }
  } catch (const db::DbError&) {
    // A database error from either query drops the whole result.
    return Result<BuiltReport>::error(kAssetListReadError);
  }
  // Runs for a stopped build too, so the separator and grand total are still there.
  built.table = builder.finish();
  // Hands the rows still held in the table to the sink.
  built.table.endStream();
  return built;
}

}  // namespace orv::reports
