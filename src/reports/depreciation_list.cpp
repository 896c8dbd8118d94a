// The depreciation lists' condition, query, row formulas and grouped build.
#include "reports/depreciation_list.h"

#include "common/codes.h"
#include "common/money.h"
#include "common/turkish.h"
#include "reports/grouped_build.h"
#include "reports/report_query.h"

namespace orv::reports {

const char* depreciationWaitText(DepreciationList list) {
  return list == DepreciationList::ByCost ? kCostListWaitText : kDepreciationWaitText;
}

DepreciationListSettings DepreciationListSettings::of(const Session& session) {
  DepreciationListSettings s;
  s.landscapeRows = session.values.linesPerLandscapePage;
  s.assetCodeMask = session.values.assetCodeMask;
  s.accountGroupSeparator = session.values.accountGroupSeparator;
  s.kurus1 = session.company.kurus1;
  s.departments = session.codeLists.codes[0];
  s.level1 = session.codeLists.codes[6];
  s.level2 = session.codeLists.codes[7];
  return s;
}

// ---- columns ---------------------------------------------------------------------------------

namespace {

using K = ColumnKind;

std::vector<ReportColumn> withCardColumns(const std::vector<const char*>& amounts) {
  std::vector<ReportColumn> columns = {{"BOLUM", K::Text, 5},          {"SABITKIYMET", K::Text, 25},
                                       {"ADI", K::Text, 40},           {"AMORTISMAN_SEKLI", K::Number, 0},
                                       {"AMORTISMAN_ORANI", K::Number, 0}, {"ALIS_TARIHI", K::Date, 0},
                                       {"ALIS_TUTARI", K::Amount, 0}};
  for (const char* name : amounts) columns.push_back({name, K::Amount, 0});
  return columns;
}

std::vector<int> columnsFrom(int first, int last) {
  std::vector<int> c;
  for (int i = first; i <= last; ++i) c.push_back(i);
  return c;
}

}  // namespace

std::vector<ReportColumn> depreciationListColumns(DepreciationList list) {
  switch (list) {
    case DepreciationList::Revalued:
      return withCardColumns({"SABIT_DEGER1", "BIRIKMIS_AMORTISMAN1", "NET_DEGER1", "SABIT_DEGER2",
                              "BIRIKMIS_AMORTISMAN2", "NET_DEGER2", "ARTIS_FONU", "YILLIK_AMORTISMAN",
                              "BIRIKMIS_AMORTISMAN", "SON_NET_DEGER"});
    case DepreciationList::Plain:
      return withCardColumns({"SABIT_DEGER1", "BIRIKMIS_AMORTISMAN1", "NET_DEGER1", "YILLIK_AMORTISMAN",
                              "BIRIKMIS_AMORTISMAN", "SON_NET_DEGER"});
    case DepreciationList::ByCost: break;
  }
  return withCardColumns({"DEGERLENMIS_TUTAR", "BIRIKMIS_AMORTISMAN1", "BIRIKMIS_AMORTISMAN2",
                          "TOPLAM_AMORTISMAN"});
}

const std::vector<int>& depreciationListSummedColumns(DepreciationList list) {
  static const std::vector<int> revalued = columnsFrom(6, 16), plain = columnsFrom(6, 12),
                                byCost = columnsFrom(6, 10);
  switch (list) {
    case DepreciationList::Revalued: return revalued;
    case DepreciationList::Plain: return plain;
    case DepreciationList::ByCost: break;
  }
  return byCost;
}

// ---- condition -------------------------------------------------------------------------------

Condition depreciationListCondition(const DepreciationListCriteria& c) {
  Condition w("B.");
  assets::CardSelection cards = c;
  cards.heldOn = c.date;  // not sold or transferred out before the date, not come in after it
  assets::addCardSelection(w, cards);
  const auto& r = c.revaluation.checked;
  if (r.size() == 3 && !r[kRevaluationAll] && r[kRevaluationRevalued] != r[kRevaluationNotRevalued])
    w.add(r[kRevaluationRevalued] ? "(COALESCE({col}Degerlendirilir,0) = 1)"
                                  : "(COALESCE({col}Degerlendirilir,0) = 0)");
  return w;
}

double revaluationRateAt(db::Database* parameterDb, Date date) {
  if (!parameterDb) return 0;
  try {
    auto st = parameterDb->prepare("SELECT Oran FROM YeniDegerlemeTablosu WHERE Tur = ? AND Tarih = ? "
                                   "ORDER BY Ulas LIMIT 1");
    for (const char* series : {"A", "B", "C"}) {
      st.reset();
      db::bindValue(st, 1, db::Value(std::string(series)));
      db::bindValue(st, 2, db::Value(date));
      if (st.step()) return st.getDouble(0);
    }
  } catch (const db::DbError&) {
  }
  return 0;
}

// ---- rows ------------------------------------------------------------------------------------

namespace {

// A ledger row's amounts as the lists read them, rounded to the sub-unit: ledgers stored
// before amounts were rounded hold unrounded doubles, and a line shows what it computes from.
struct Ledger {
  double IlkDeger = 0, DTutar = 0, DAmortisman = 0, DBirikmisAmortisman = 0, NetDegerArtisi = 0,
         AmortismanTutari = 0, BirikmisAmortisman = 0, KasaDegeri = 0;
};

// One card of the list: the card, its ledger row at the date (Q), the row before its year (P)
// and the depreciation of its year through the date.
struct Entry {
  std::string department, storedCode;
  double purchase = 0;
  bool revalued = false, onPurchaseCost = false, hasPrevious = false;
  Ledger q, p;
  double yearPlain = 0;      // AmortismanTutari of the year's rows
  double yearRevalued = 0;   // DAmortisman of the year
};

const char* const kSelect =
    "B.Bolum, B.SabitKiymet, B.Adi, B.Hesap_Sekli, B.Amortisman_Orani, B.Alis_Tarihi, "
    "B.Alis_Tutari, B.Degerlendirilir, B.AmortismanAlimUzerinden, "
    "A.IlkDeger, A.DTutar, A.DAmortisman, A.DBirikmisAmortisman, A.NetDegerArtisi, "
    "A.AmortismanTutari, A.BirikmisAmortisman, A.KasaDegeri, "
    "P.Ulas, P.IlkDeger, P.DTutar, P.DAmortisman, P.DBirikmisAmortisman, P.NetDegerArtisi, "
    "P.AmortismanTutari, P.BirikmisAmortisman, P.KasaDegeri, "
    "A.UlasKart, A.Tarih, COALESCE(B.Amortisman_Donemi,0), P.Tarih ";
// The previous ledger row of each row read: the asset's latest row dated before it. For the
// first of a card's rows read it is the card's last row before the year.
const char* const kFrom =
    "FROM KartAmortisman A JOIN Kart B ON A.UlasKart = B.Ulas "
    "LEFT JOIN KartAmortisman P ON P.Ulas = (SELECT R.Ulas FROM KartAmortisman R "
    "WHERE R.UlasKart = A.UlasKart AND R.Tarih < A.Tarih ORDER BY R.Tarih DESC, R.Ulas DESC LIMIT 1) ";
const char* const kOrder = "ORDER BY B.Bolum, B.SabitKiymet, A.UlasKart, A.Tarih";
constexpr int kLedgerColumn = 9, kPreviousColumn = 17, kCardColumn = 26, kDateColumn = 27,
              kPeriodColumn = 28, kPreviousDateColumn = 29;

// Amortisman_Donemi: 0 yearly, 1 quarterly, 2 monthly.
bool periodWithinYear(int period) { return period == 1 || period == 2; }

Ledger ledgerAt(const db::Statement& st, int first, bool kurus1) {
  const auto at = [&](int i) { return roundMoney(st.getDouble(first + i), kurus1); };
  Ledger l;
  l.IlkDeger = at(0);
  l.DTutar = at(1);
  l.DAmortisman = at(2);
  l.DBirikmisAmortisman = at(3);
  l.NetDegerArtisi = at(4);
  l.AmortismanTutari = at(5);
  l.BirikmisAmortisman = at(6);
  l.KasaDegeri = at(7);
  return l;
}

// The amounts after ALIS_TUTARI, in column order. The year's depreciation comes off the
// values at the start of the year: before - depreciation + revaluation = after.
std::vector<double> revaluedAmounts(const Entry& e, bool summary) {
  const Ledger &q = e.q, &p = e.p;
  const bool prev = e.hasPrevious;
  if (!e.revalued) {
    const double nd1 = prev ? p.KasaDegeri : e.purchase, nd2 = q.KasaDegeri + e.yearPlain;
    return {prev ? p.IlkDeger : e.purchase, prev ? p.BirikmisAmortisman : 0, nd1, q.IlkDeger,
            q.BirikmisAmortisman - e.yearPlain, nd2, 0, e.yearPlain,
            q.BirikmisAmortisman, q.KasaDegeri};
  }
  // Depreciation kept on the purchase cost shows the plain depreciation in a detail row; the
  // summary adds the revalued amounts for every revalued card.
  const bool onCost = e.onPurchaseCost && !summary;
  const double nd1 = prev ? p.KasaDegeri : e.purchase, nd2 = q.KasaDegeri + e.yearRevalued;
  return {prev ? p.DTutar : e.purchase,
          prev ? (onCost ? p.BirikmisAmortisman : p.DBirikmisAmortisman) : 0,
          nd1,
          q.DTutar,
          q.DBirikmisAmortisman - e.yearRevalued,
          nd2,
          onCost ? q.NetDegerArtisi : nd2 - nd1,
          onCost ? e.yearPlain : e.yearRevalued,
          onCost ? q.BirikmisAmortisman : q.DBirikmisAmortisman,
          q.KasaDegeri};
}

std::vector<double> plainAmounts(const Entry& e) {
  const bool prev = e.hasPrevious;
  return {prev ? e.p.IlkDeger : e.purchase, prev ? e.p.BirikmisAmortisman : 0,
          prev ? e.p.KasaDegeri : e.purchase, e.yearPlain, e.q.BirikmisAmortisman,
          e.q.KasaDegeri};
}

std::vector<double> costAmounts(const Entry& e) {
  const Ledger& q = e.q;
  if (!e.revalued || !e.hasPrevious) return {0, q.BirikmisAmortisman, 0, q.BirikmisAmortisman};
  if (e.onPurchaseCost) return {q.DTutar, q.BirikmisAmortisman, 0, q.BirikmisAmortisman};
  return {q.DTutar, q.BirikmisAmortisman, q.DBirikmisAmortisman - q.BirikmisAmortisman,
          q.DBirikmisAmortisman};
}

// The rows of one card read so far: the year's rows in date order, the one at the date last.
class CardYear {
 public:
  CardYear(Date date, bool kurus1) : date_(date), plain_(kurus1), revalued_(kurus1) {}

  bool belongsTo(long long card) const { return open_ && card == card_; }
  bool open() const { return open_; }

  void start(const db::Statement& st, long long card) {
    *this = CardYear(date_, plain_.kurus1());
    open_ = true;
    card_ = card;
    period_ = static_cast<int>(st.getInt(kPeriodColumn));
    entry_.hasPrevious = !st.isNull(kPreviousColumn);
    if (entry_.hasPrevious) {
      entry_.p = ledgerAt(st, kPreviousColumn + 1, plain_.kurus1());
      previousDate_ = st.getDate(kPreviousDateColumn);
    }
  }

  // Adds a row of the card; true when it is the row at the date (the card is complete).
  bool add(const db::Statement& st) {
    const Ledger row = ledgerAt(st, kLedgerColumn, plain_.kurus1());
    plain_.add(row.AmortismanTutari);
    revalued_.add(row.DAmortisman);
    if (st.getDate(kDateColumn) != date_) return false;
    entry_.q = row;
    return complete_ = true;
  }

  bool complete() const { return complete_; }

  Entry entry(const db::Statement& st) {
    Entry& e = entry_;
    e.department = st.getText(0);
    e.storedCode = st.getText(1);
    e.purchase = roundMoney(st.getDouble(6), plain_.kurus1());
    e.revalued = st.getBool(7);
    e.onPurchaseCost = st.getBool(8);
    e.yearPlain = plain_.value();
    e.yearRevalued = revaluedYearToDate() ? e.q.DAmortisman : revalued_.value();
    open_ = false;
    return e;
  }

 private:
  // The engine computes a revalued quarterly or monthly row on the revalued accumulation of the
  // previous year's end once that holds at least one unit: its DAmortisman is then the year's
  // depreciation so far (the vouchers book it as such). Before that, in the first year, each
  // row holds its own period's.
  bool revaluedYearToDate() const {
    return entry_.revalued && periodWithinYear(period_) && entry_.hasPrevious &&
           previousDate_.month() == 12 && entry_.p.DBirikmisAmortisman >= 1.0 - 1e-9;
  }

  Date date_;
  bool open_ = false, complete_ = false;
  long long card_ = 0;
  int period_ = 0;
  Date previousDate_;
  Entry entry_;
  MoneySum plain_, revalued_;
};

class DepreciationRows {
 public:
  DepreciationRows(DepreciationList list, const DepreciationListCriteria& criteria,
                   const DepreciationListSettings& settings)
      : list_(list), summary_(criteria.summary && list != DepreciationList::ByCost),
        settings_(settings), card_(criteria.date, settings.kurus1),
        builder_(ReportTable(depreciationListColumns(list), settings.kurus1), layout(list, settings),
                 levels(list, criteria, settings), summary_) {}

  // Rows arrive card by card, the year's rows in date order and the row at the date last;
  // true when the row completes a card's line.
  bool add(const db::Statement& st) {
    const long long card = st.getInt(kCardColumn);
    if (!card_.belongsTo(card)) card_.start(st, card);
    if (!card_.add(st)) return false;
    append(card_.entry(st), st);
    return true;
  }

  void streamTo(PageSink* sink) { builder_.streamTo(sink); }
  ReportTable finish() { return builder_.finish(); }

 private:
  void append(const Entry& e, const db::Statement& st) {
    ReportRow row = builder_.table().newRow();
    row.cells[0] = leftChars(e.department, 5);
    row.cells[1] = leftChars(
        applyCodeMask(settings_.assetCodeMask, e.storedCode, 0, settings_.accountGroupSeparator), 25);
    row.cells[2] = leftChars(st.getText(2), 40);
    row.cells[3] = static_cast<double>(st.getInt(3));
    row.cells[4] = st.getDouble(4);
    if (const Date d = st.getDate(5); d.serial() > 0) row.cells[5] = d;
    row.cells[6] = e.purchase;
    const std::vector<double> amounts = list_ == DepreciationList::Revalued ? revaluedAmounts(e, summary_)
                                        : list_ == DepreciationList::Plain  ? plainAmounts(e)
                                                                            : costAmounts(e);
    for (size_t i = 0; i < amounts.size(); ++i) row.cells[7 + i] = amounts[i];
    builder_.add(e.department, e.storedCode, std::move(row));
  }

  static GroupedLayout layout(DepreciationList list, const DepreciationListSettings& settings) {
    GroupedLayout l;
    l.summed = depreciationListSummedColumns(list);
    l.pageRows = settings.landscapeRows;
    return l;
  }

  static std::vector<GroupLevel> levels(DepreciationList list, const DepreciationListCriteria& c,
                                        const DepreciationListSettings& settings) {
    return groupLevels(list == DepreciationList::ByCost ? c.grouping : kGroupDepartment,
                       settings.assetCodeMask, settings.departments, settings.level1, settings.level2);
  }

  DepreciationList list_;
  bool summary_;
  const DepreciationListSettings& settings_;
  CardYear card_;
  GroupedBuilder builder_;
};

// The rows read: the row at the date of every card and, for the lists that show the year's
// depreciation, the earlier rows of that calendar year of quarterly and monthly cards that
// have a row at the date. A yearly card's year is its one row.
void addLedgerRows(Condition& w, DepreciationList list, Date date) {
  if (list == DepreciationList::ByCost) {
    w.add("(A.Tarih = ?)", {date});
    return;
  }
  w.add("((A.Tarih = ?) OR (COALESCE(B.Amortisman_Donemi,0) IN (1,2) AND A.Tarih >= ? AND A.Tarih < ? AND "
        "EXISTS (SELECT 1 FROM KartAmortisman X WHERE X.UlasKart = A.UlasKart AND X.Tarih = ?)))",
        {date, Date::fromYMD(date.year(), 1, 1), date, date});
}

}  // namespace

Result<BuiltReport> buildDepreciationList(db::Database& company, DepreciationList list,
                                          const DepreciationListCriteria& criteria,
                                          const DepreciationListSettings& settings, Prompter& prompter,
                                          PageSink* sink) {
  if (criteria.date.serial() <= 10) return Result<BuiltReport>::error(kDepreciationDateMissing);
  if (criteria.grouping < kGroupDepartment || criteria.grouping > kGroupLevel2)
    return Result<BuiltReport>::error("Gruplama şekli 0 ile 2 arasında olmalıdır.");
  const Condition cards = depreciationListCondition(criteria);
  Condition w("B.");
  addLedgerRows(w, list, criteria.date);
  w.addGroup(cards);
  DepreciationRows rows(list, criteria, settings);
  rows.streamTo(sink);
  auto stopped = readReportEntries(company, kFrom + w.whereClause(), kSelect, kOrder, w,
                                   cardsWithLedgerRowOn(cards, criteria.date), depreciationWaitText(list), prompter,
                                   [&](const db::Statement& st) { return rows.add(st); });
  if (!stopped) return stopped.status();
  BuiltReport built;
  built.stopped = *stopped;
  built.table = rows.finish();
  built.table.endStream();
  return built;
}

}  // namespace orv::reports
