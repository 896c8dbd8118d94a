// Text criteria to the criteria values of the reports.
#include "reports/criteria_text.h"

#include <algorithm>

#include "common/codes.h"
#include "common/turkish.h"
#include "data/csv_text.h"

namespace orv::reports {

namespace {

// Builds the criteria shared by the depreciation reports. Only the revalued and plain lists pass
// true and so accept the summary criterion.
std::vector<CriterionInfo> depreciationCriteria(bool withSummary) {
  std::vector<CriterionInfo> c = {
      {"date", "Amortisman tarihi (gerekli), yyyy-mm-dd"},
      {"department", "Bölüm aralığı (kod listesi 001)"},
      {"code", "Sabit kıymet kodu aralığı"},
      {"special1", "Özel kod 1 aralığı"}, {"special2", "Özel kod 2 aralığı"},
      {"special3", "Özel kod 3 aralığı"}, {"special4", "Özel kod 4 aralığı"},
      {"purchase-date", "Alış tarihi aralığı"},
      {"method", "Hesaplama şekli: normal, accelerated"},
      {"kind", "Amortisman şekli: normal, prorata"},
      {"period", "Amortisman dönemi: yearly, quarterly, monthly"},
      {"revaluation", "Değerleme durumu: revalued, not-revalued"}};
  if (withSummary) c.push_back({"summary", "Özet liste: 1 bölüm başına bir satır"});
  return c;
}

}  // namespace

// Built once and returned by reference. Besides describing the reports, checkKnown uses this list
// to decide which names the inventory, exit and transfer lists accept, so a criterion added to
// those setters must also be listed here.
const std::vector<ReportInfo>& reportCatalog() {
  static const std::vector<ReportInfo> catalog = {
      {"asset-list", "Sabit Kıymetler Listesi", "0..6",
       {{"department", "Bölüm aralığı (kod listesi 001)"},
        {"code", "Sabit kıymet kodu aralığı"},
        {"special1", "Özel kod 1 aralığı"}, {"special2", "Özel kod 2 aralığı"},
        {"special3", "Özel kod 3 aralığı"}, {"special4", "Özel kod 4 aralığı"},
        {"custodian", "Zimmet"},
        {"purchase-date", "Alış tarihi aralığı"}, {"sale-date", "Satış tarihi aralığı"},
        {"warranty-end", "Garanti bitiş tarihi aralığı"},
        {"insurance-end1", "Sigorta bitiş tarihi-1 aralığı"},
        {"insurance-end2", "Sigorta bitiş tarihi-2 aralığı"},
        {"end-year", "Amortisman bitiş yılı aralığı"},
        {"method", "Hesaplama şekli: normal, accelerated"},
        {"kind", "Amortisman şekli: normal, prorata"},
        {"period", "Amortisman dönemi: yearly, quarterly, monthly"},
        {"status", "Statü: continuing, finished, sold, scrapped, current"}}},
      {"depreciation-revalued", "Değerlemeli Amortisman Listesi", "0", depreciationCriteria(true)},
      {"depreciation-plain", "Değerlemesiz Amortisman Listesi", "0", depreciationCriteria(true)},
      {"depreciation-by-cost", "Maliyet Üzerinden Amortisman Listesi",
       "0..2 (0 bölüm, 1 ve 2 kod düzeyleri)", depreciationCriteria(false)},
      {"inventory", "Sabit Kıymet Envanter Listesi", "0",
       {{"date", "Amortisman tarihi (zorunlu)"},
        {"department", "Bölüm aralığı (kod listesi 001)"}, {"code", "Sabit kıymet kodu aralığı"},
        {"special1", "Özel kod 1 aralığı"}, {"special2", "Özel kod 2 aralığı"},
        {"special3", "Özel kod 3 aralığı"}, {"special4", "Özel kod 4 aralığı"},
        {"purchase-date", "Alış tarihi aralığı"},
        {"method", "Hesaplama şekli: normal, accelerated"},
        {"kind", "Amortisman şekli: normal, prorata"},
        {"period", "Amortisman dönemi: yearly, quarterly, monthly"},
        {"grouping", "Gruplama şekli: 0 normal, 1 birinci düzey, 2 ikinci düzey"}}},
      {"exits", "Sabit Kıymet Çıkış (Satış) Listesi", "0..1",
       {{"sale-date", "Satış tarihi aralığı (en az bir ucu zorunlu)"},
        {"department", "Bölüm aralığı (kod listesi 001)"}, {"code", "Sabit kıymet kodu aralığı"},
        {"special1", "Özel kod 1 aralığı"}, {"special2", "Özel kod 2 aralığı"},
        {"special3", "Özel kod 3 aralığı"}, {"special4", "Özel kod 4 aralığı"},
        {"purchase-date", "Alış tarihi aralığı"},
        {"method", "Hesaplama şekli: normal, accelerated"},
        {"kind", "Amortisman şekli: normal, prorata"},
        {"period", "Amortisman dönemi: yearly, quarterly, monthly"},
        {"revaluation", "Değerleme durumu: revalued, not-revalued"},
        {"exit-type", "Çıkış tipi: sale, donation, loss"},
        {"grouping", "Gruplama şekli: 0 normal, 1 birinci düzey, 2 ikinci düzey"}}},
      {"transfers", "Sabit Kıymet Transfer Listesi", "0..1",
       {{"department", "Bölüm aralığı (kod listesi 001)"}, {"code", "Sabit kıymet kodu aralığı"},
        {"special1", "Özel kod 1 aralığı"}, {"special2", "Özel kod 2 aralığı"},
        {"special3", "Özel kod 3 aralığı"}, {"special4", "Özel kod 4 aralığı"},
        {"custodian", "Zimmet"},
        {"purchase-date", "Alış tarihi aralığı"}, {"sale-date", "Satış tarihi aralığı"},
        {"transfer-out-date", "Transfer edilme tarihi aralığı"},
        {"transfer-in-date", "Transfer olunma tarihi aralığı"},
        {"end-year", "Amortisman bitiş yılı aralığı"},
        {"method", "Hesaplama şekli: normal, accelerated"},
        {"kind", "Amortisman şekli: normal, prorata"},
        {"period", "Amortisman dönemi: yearly, quarterly, monthly"},
        {"status", "Statü: continuing, finished, sold, scrapped"}}},
  };
  return catalog;
}

// Searches the catalog by name and returns nullptr when none matches. The returned pointer refers
// to the static catalog and stays valid for the whole program.
const ReportInfo* findReport(const std::string& name) {
  for (const ReportInfo& r : reportCatalog())
    if (r.name == name) return &r;
  return nullptr;
}

namespace {

Status badValue(const std::string& name, const std::string& value) {
  return Status::error("Geçersiz ölçüt değeri: " + name + "=" + value);
}

// Empty text gives a default Date, which leaves that end of a range open. Unparsable text is an
// error, which callers replace with badValue's message.
Result<Date> dateOf(const std::string& text) {
  if (text.empty()) return Date();
  const auto d = Date::parse(text);
  if (!d) return Result<Date>::error("tarih");
  return *d;
}

// Slot 0 is "all" (or "0"), and word i sits at slot i+1, matched by the word itself or its 1-based
// number. With words {normal, accelerated}, "2, Normal" is trimmed and lowered to give {false,
// true, true}. Any unknown item fails the whole value.
Result<MultiChoice> choiceOf(const std::string& value, const std::vector<std::string>& words) {
  MultiChoice m;
  m.checked.assign(words.size() + 1, false);
  for (const std::string& raw : split(value, ',')) {
    const std::string item = trLower(trim(raw));
    if (item == "all" || item == "0") {
      m.checked[0] = true;
      continue;
    }
    bool found = false;
    for (size_t i = 0; i < words.size(); ++i)
      if (item == words[i] || item == std::to_string(i + 1)) m.checked[i + 1] = found = true;
    if (!found) return Result<MultiChoice>::error("seçenek");
  }
  return m;
}

// Both ends must parse before anything is written, so on error the range keeps its previous value.
Status setRangeOfDates(DateRange& range, const std::string& name, const std::string& value) {
  const CodeRange s = assets::rangeOf(value);
  auto from = dateOf(s.from), to = dateOf(s.to);
  if (!from || !to) return badValue(name, value);
  range = {*from, *to};
  return Status::ok();
}

// Assigns only on success, so a rejected value leaves the choice unchanged.
Status setChoice(MultiChoice& choice, const std::string& name, const std::string& value,
                 const std::vector<std::string>& words) {
  auto m = choiceOf(value, words);
  if (!m) return badValue(name, value);
  choice = *m;
  return Status::ok();
}

}  // namespace

namespace {

// The criteria of the shared card selection; false when the name is not one of them.
bool setSelectionCriterion(assets::CardSelection& c, const std::string& name, const std::string& value,
                           const Session& session, Status& status) {
  // The status is reset first so that it is defined for names that do no validation. On a false
  // return it is still ok and the caller tries its own names.
  const CodeRange range = assets::rangeOf(value);
  status = Status::ok();
  if (name == "department") {
    c.department = range;
  } else if (name.rfind("special", 0) == 0 && name.size() == 8 && name[7] >= '1' && name[7] <= '4') {
    c.special[static_cast<size_t>(name[7] - '1')] = range;
  } else if (name == "code") {
    const char sep = session.values.accountGroupSeparator;
    // Strips the session's account-group separator from both ends before they are stored.
    c.code = {stripCode(range.from, sep), stripCode(range.to, sep)};
  } else if (name == "custodian") {
    c.custodian = value;
  } else if (name == "purchase-date") {
    status = setRangeOfDates(c.purchase, name, value);
  } else if (name == "method") {
    status = setChoice(c.method, name, value, {"normal", "accelerated"});
  } else if (name == "kind") {
    status = setChoice(c.kind, name, value, {"normal", "prorata"});
  } else if (name == "period") {
    status = setChoice(c.period, name, value, {"yearly", "quarterly", "monthly"});
  } else if (name == "status") {
    status = setChoice(c.status, name, value, {"continuing", "finished", "sold", "scrapped", "current"});
  } else {
    return false;
  }
  return true;
}

}  // namespace

Status setAssetListCriterion(AssetListCriteria& c, const std::string& name, const std::string& value,
                             const Session& session) {
  // Shared selection names are handled first and their status is returned. Only names that
  // function does not know reach the asset-list-only checks below.
  if (Status s; setSelectionCriterion(c, name, value, session, s)) return s;
  if (name == "sale-date") return setRangeOfDates(c.sale, name, value);
  if (name == "warranty-end") return setRangeOfDates(c.warrantyEnd, name, value);
  if (name == "insurance-end1") return setRangeOfDates(c.insuranceEnd1, name, value);
  if (name == "insurance-end2") return setRangeOfDates(c.insuranceEnd2, name, value);
  if (name == "end-year") {
    const CodeRange s = assets::rangeOf(value);
    const auto from = csv::parseInteger(s.from), to = csv::parseInteger(s.to);
    // Both ends must be integers from 0 to 2100. An end of 0 leaves that side open, since
    // YearRange counts a year as set only from 1.
    const auto inRange = [](long long y) { return y >= 0 && y <= 2100; };
    if (!from || !to || !inRange(*from) || !inRange(*to)) return badValue(name, value);
    c.endYear = {static_cast<int>(*from), static_cast<int>(*to)};
    return Status::ok();
  }
  return Status::error("Bilinmeyen ölçüt: " + name);
}

// The date is trimmed and must both parse and have a serial above 10. Summary must be exactly "0"
// or "1", untrimmed.
Status setDepreciationListCriterion(DepreciationListCriteria& c, const std::string& name,
                                    const std::string& value, const Session& session) {
  if (name == "date") {
    const auto d = Date::parse(trim(value));
    if (!d || d->serial() <= 10) return badValue(name, value);
    c.date = *d;
    return Status::ok();
  }
  if (name == "revaluation") return setChoice(c.revaluation, name, value, {"revalued", "not-revalued"});
  if (name == "summary") {
    if (value != "0" && value != "1") return badValue(name, value);
    c.summary = value == "1";
    return Status::ok();
  }
  // The criteria shared with the asset list read as they read there.
  static const char* const shared[] = {"department", "code", "special1", "special2", "special3",
                                       "special4", "purchase-date", "method", "kind", "period"};
  // Custodian and status are known to setSelectionCriterion but are refused here, because only
  // this list is forwarded. Since the name is already known to be shared, the function's return
  // value is not needed.
  if (std::find(std::begin(shared), std::end(shared), name) == std::end(shared))
    return Status::error("Bilinmeyen ölçüt: " + name);
  Status s;
  setSelectionCriterion(c, name, value, session, s);
  return s;
}

// ---- inventory, exit and transfer lists -------------------------------------------------------

namespace {

// A name the report does not take is refused, so a criterion of another report never passes
// silently.
Status checkKnown(const std::string& report, const std::string& name) {
  // Dereferences the catalog entry without a null check. The inventory, exit and transfer setters
  // pass only names present in the catalog.
  const ReportInfo* info = findReport(report);
  for (const CriterionInfo& c : info->criteria)
    if (c.name == name) return Status::ok();
  return Status::error("Bilinmeyen ölçüt: " + name);
}

Status setGrouping(int& grouping, const std::string& name, const std::string& value) {
  const std::string v = trim(value);
  // Only one trimmed digit from 0 to 2 is accepted, so "3" or "01" is rejected.
  if (v.size() != 1 || v[0] < '0' || v[0] > '2') return badValue(name, value);
  grouping = v[0] - '0';
  return Status::ok();
}

}  // namespace

Status setInventoryCriterion(InventoryCriteria& c, const std::string& name, const std::string& value,
                             const Session& session) {
  // The catalog check comes first, so asset-list names the inventory does not list, such as
  // sale-date or status, are refused before they reach setAssetListCriterion.
  if (Status s = checkKnown("inventory", name); !s) return s;
  if (name == "grouping") return setGrouping(c.grouping, name, value);
  if (name == "date") {
    // Unlike the depreciation date, an empty value is accepted here and stores a default Date.
    auto d = dateOf(trim(value));
    if (!d) return badValue(name, value);
    c.depreciationDate = *d;
    return Status::ok();
  }
  return setAssetListCriterion(c.common, name, value, session);
}

Status setExitListCriterion(ExitListCriteria& c, const std::string& name, const std::string& value,
                            const Session& session) {
  if (Status s = checkKnown("exits", name); !s) return s;
  if (name == "grouping") return setGrouping(c.grouping, name, value);
  if (name == "revaluation") return setChoice(c.revaluation, name, value, {"revalued", "not-revalued"});
  if (name == "exit-type") return setChoice(c.exitType, name, value, {"sale", "donation", "loss"});
  // Sale-date and the shared selection names fall through to the common asset-list criteria.
  return setAssetListCriterion(c.common, name, value, session);
}

Status setTransferListCriterion(TransferListCriteria& c, const std::string& name,
                                const std::string& value, const Session& session) {
  if (Status s = checkKnown("transfers", name); !s) return s;
  if (name == "transfer-out-date") return setRangeOfDates(c.transferOut, name, value);
  if (name == "transfer-in-date") return setRangeOfDates(c.transferIn, name, value);
  if (name == "status")
    return setChoice(c.common.status, name, value, {"continuing", "finished", "sold", "scrapped"});
  return setAssetListCriterion(c.common, name, value, session);
}

}  // namespace orv::reports
