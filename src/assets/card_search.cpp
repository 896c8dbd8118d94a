// Ordered card ids and page-wise row reads for the browser and the record search.
#include "assets/card_search.h"

#include <algorithm>

#include "common/codes.h"
#include "common/turkish.h"
#include "data/collation.h"

namespace orv::assets {
namespace {

std::string orderBy(KartSirasi sira) {
  return sira == KartSirasi::Kod ? " ORDER BY Bolum, SabitKiymet, Ulas" : " ORDER BY Adi, Ulas";
}

std::string orderKeys(KartSirasi sira) { return sira == KartSirasi::Kod ? ", Bolum, SabitKiymet" : ", Adi"; }

}  // namespace

void KartKaynagi::KeyColumn::clear() {
  text_.clear();
  ends_.clear();
}

void KartKaynagi::KeyColumn::push(const db::Statement& st, int column) {
  const std::optional<std::string_view> key = st.textView(column);
  if (!key) {
    ends_.push_back(static_cast<std::uint32_t>(text_.size()) | kNull);
    return;
  }
  text_ += *key;
  if (text_.size() >= kNull) throw db::DbError("Liste anahtarları belleğe sığmıyor");
  ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

std::optional<std::string_view> KartKaynagi::KeyColumn::at(size_t index) const {
  if (ends_[index] & kNull) return std::nullopt;
  const std::uint32_t begin = index == 0 ? 0 : ends_[index - 1] & ~kNull;
  return std::string_view(text_).substr(begin, ends_[index] - begin);
}

// A statement kept for the next call with the same SQL; reset after every use, so that no
// read stays open between searches.
db::Statement& KartKaynagi::prepared(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it == statements_.end()) it = statements_.emplace(sql, db_.prepare(sql)).first;
  it->second.reset();  // also after a use that ended in an error
  return it->second;
}

// The statement reading COLUMNS of the whole list in its order. A list of every card goes
// through the engine's read of many rows; one department's is bound as usual.
db::Statement& KartKaynagi::listRead(const std::string& columns) {
  const std::string sql = columns + " FROM Kart" + (bolum_.empty() ? "" : " WHERE Bolum = ?") + orderBy(sira_);
  if (!bolum_.empty()) return prepared(sql).bind(1, bolum_);
  auto it = wholeLists_.find(sql);
  if (it == wholeLists_.end()) it = wholeLists_.emplace(sql, db_.prepareManyRows(sql)).first;
  it->second.reset();
  return it->second;
}

void KartKaynagi::ac(KartSirasi sira, const std::string& bolum) {
  sira_ = sira;
  bolum_ = bolum;
  ids_.clear();
  keys1_.clear();
  keys2_.clear();
  keysRead_ = false;
  positions_.clear();
  byId_.clear();
  rows_.clear();
  auto& st = listRead("SELECT Ulas");
  while (st.step()) ids_.push_back(st.getInt(0));
  st.reset();
  indexPositions();
}

// Card ids are numbered from one on, so a list's ids nearly fill their range: then a position
// is looked up in a table by id, built in a fraction of a hash's time; sparse ids take the hash.
void KartKaynagi::indexPositions() {
  if (ids_.empty()) return;
  const auto [low, high] = std::minmax_element(ids_.begin(), ids_.end());
  const unsigned long long span = static_cast<unsigned long long>(*high) - static_cast<unsigned long long>(*low);
  if (span < 4 * ids_.size() + 1024) {
    firstId_ = *low;
    byId_.assign(static_cast<size_t>(span) + 1, -1);
    for (size_t i = 0; i < ids_.size(); ++i) byId_[static_cast<size_t>(ids_[i] - firstId_)] = static_cast<int>(i);
    return;
  }
  positions_.reserve(ids_.size());
  for (size_t i = 0; i < ids_.size(); ++i) positions_.emplace(ids_[i], static_cast<int>(i));
}

int KartKaynagi::indexOf(long long ulas) const {
  if (!byId_.empty()) {
    if (ulas < firstId_ || static_cast<unsigned long long>(ulas - firstId_) >= byId_.size()) return -1;
    return byId_[static_cast<size_t>(ulas - firstId_)];
  }
  const auto it = positions_.find(ulas);
  return it == positions_.end() ? -1 : it->second;
}

const db::KartRow& KartKaynagi::row(int index) {
  const long long ulas = ulasAt(index);
  auto it = rows_.find(ulas);
  if (it != rows_.end()) return it->second;
  fetchPage(index - index % kSayfa);
  it = rows_.find(ulas);
  if (it == rows_.end()) {  // deleted meanwhile: an empty row keeps the positions
    db::KartRow gone;
    gone.Ulas = ulas;
    it = rows_.emplace(ulas, std::move(gone)).first;
  }
  return it->second;
}

void KartKaynagi::fetchPage(int first) {
  // A bounded cache: a grid shows a few pages at a time. SQLite reads each card by primary key
  // through the repository's one prepared statement; a server gets the page in one statement.
  if (rows_.size() > 16 * kSayfa) rows_.clear();
  const int last = std::min(size(), first + kSayfa);
  std::vector<long long> missing;
  for (int at = first; at < last; ++at)
    if (!rows_.count(ulasAt(at))) missing.push_back(ulasAt(at));
  for (db::KartRow& card : repo_.findMany(missing)) rows_.emplace(card.Ulas, std::move(card));
}

int KartKaynagi::positionOf(db::Statement& st) {
  const bool found = !ids_.empty() && st.step();
  const long long ulas = found ? st.getInt(0) : 0;
  st.reset();
  if (ids_.empty()) return -1;
  const int at = found ? indexOf(ulas) : -1;
  return at < 0 ? size() - 1 : at;
}

// The keys of the list read again with its ids; kept only when the ids come back in the same
// order, so that a list changed since it was read is searched by the server as before.
bool KartKaynagi::readKeys() {
  keysRead_ = true;
  auto& st = listRead("SELECT Ulas" + orderKeys(sira_));
  keys1_.reserve(ids_.size());
  if (sira_ == KartSirasi::Kod) keys2_.reserve(ids_.size());
  size_t at = 0;
  bool same = true;
  while (same && st.step()) {
    same = at < ids_.size() && st.getInt(0) == ids_[at++];
    keys1_.push(st, 1);
    if (sira_ == KartSirasi::Kod) keys2_.push(st, 2);
  }
  st.reset();
  if (same && at == ids_.size()) return true;
  keys1_.clear();
  keys2_.clear();
  return false;
}

// The first position whose key is at or after (KEY1, KEY2) in the order SIRA, as the searches'
// SQL finds it (a NULL key never matches; the position after the last when none does); nullopt
// when the list's keys are not in memory in that order or a comparison needs the server.
std::optional<int> KartKaynagi::firstAtOrAfter(KartSirasi sira, const std::string& key1, const std::string& key2) {
  if (sira != sira_ || !keysInMemory()) return std::nullopt;
  if (!keysRead_ && !readKeys()) return std::nullopt;
  if (keys1_.size() != ids_.size()) return std::nullopt;
  const db::Engine engine = db_.engine();
  // Whether the key at AT is at or after the searched one (a NULL key never is): false, ...,
  // true, ... along the list. nullopt when only the server can tell.
  const auto atOrAfter = [&](size_t at) -> std::optional<bool> {
    const auto k1 = keys1_.at(at);
    if (!k1) return false;
    const std::optional<int> c = db::compareTr(engine, *k1, key1);
    if (!c) return std::nullopt;
    if (sira == KartSirasi::Ad) return *c >= 0;
    if (*c != 0) return *c > 0;
    const auto k2 = keys2_.at(at);
    if (!k2) return false;
    const std::optional<int> c2 = db::compareTr(engine, *k2, key2);
    if (!c2) return std::nullopt;
    return *c2 >= 0;
  };
  size_t low = 0, high = ids_.size();
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    const std::optional<bool> after = atOrAfter(mid);
    if (!after) return std::nullopt;
    if (*after) high = mid;
    else low = mid + 1;
  }
  return static_cast<int>(low);
}

// The position of the nearest card: the last one when none is at or after the key.
int KartKaynagi::nearestPosition(int first) const { return ids_.empty() ? -1 : std::min(first, size() - 1); }

int KartKaynagi::enYakinAd(const std::string& ad) {
  if (const auto first = firstAtOrAfter(KartSirasi::Ad, ad, {})) return nearestPosition(*first);
  std::string sql = "SELECT Ulas FROM Kart WHERE Adi >= IFNULL(?, '')";
  if (!bolum_.empty()) sql += " AND Bolum = ?";
  auto& st = prepared(sql + orderBy(KartSirasi::Ad) + " LIMIT 1");
  st.bind(1, ad);
  if (!bolum_.empty()) st.bind(2, bolum_);
  return positionOf(st);
}

int KartKaynagi::enYakinKod(const std::string& bolum, const std::string& kod) {
  if (const auto first = firstAtOrAfter(KartSirasi::Kod, bolum, kod)) return nearestPosition(*first);
  std::string sql = "SELECT Ulas FROM Kart WHERE (Bolum, SabitKiymet) >= (IFNULL(?, ''), IFNULL(?, ''))";
  if (!bolum_.empty()) sql += " AND Bolum = ?";
  auto& st = prepared(sql + orderBy(KartSirasi::Kod) + " LIMIT 1");
  st.bind(1, bolum).bind(2, kod);
  if (!bolum_.empty()) st.bind(3, bolum_);
  return positionOf(st);
}

std::string aramaMetnineEkle(const std::string& metin, const std::string& karakter) {
  return metin + (karakter == "," ? std::string(".") : karakter);
}

std::string aramaGeriSil(const std::string& metin) {
  std::string s = metin;
  if (!s.empty()) {
    // Remove one whole UTF-8 character.
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
  }
  if (!s.empty() && s.back() == '*') s.pop_back();
  return s;
}

KodAnahtari kodAnahtari(const std::string& metin, const std::string& secilenBolum, char grupAyiraci) {
  if (!secilenBolum.empty()) return {secilenBolum, stripCode(metin, grupAyiraci)};
  const size_t star = metin.find('*');
  if (star == std::string::npos) return {metin, {}};
  return {metin.substr(0, star), stripCode(metin.substr(star + 1), grupAyiraci)};
}

}  // namespace orv::assets
