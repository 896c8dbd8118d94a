// The cards of the browser and the record search: the card ids in department-and-code or name
// order (optionally of one department), whole rows fetched a page at a time when a grid asks
// for them, and the nearest-key searches of the typed search text. Every value is bound.
// A search runs on every typed character, so its cost must not grow with the register: the
// statements stay prepared for the life of the source (one per order and filter), and a
// card's position is found through a table of id to position, built when the ids are read.
// On a server a statement costs a network round trip, more than SQLite's whole search: there
// the first search reads the list's keys (once per opening, so a list only looked at never
// pays for them), and a search in the list's own order is a binary search in memory under the
// server's collation (db::compareTr), asking the server only for a text whose order this side
// cannot tell.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/database.h"
#include "data/kart_repository.h"

namespace orv::assets {

enum class KartSirasi { Kod, Ad };   // "ISABITKIYMET" (Bolum, SabitKiymet) or "IADI" (Adi)

class KartKaynagi {
 public:
  explicit KartKaynagi(db::Database& companyDb) : db_(companyDb), repo_(companyDb) {}

  // Reads the ordered ids anew; an empty department shows every card.
  void ac(KartSirasi sira = KartSirasi::Kod, const std::string& bolum = {});
  void yenile() { ac(sira_, bolum_); }
  KartSirasi sira() const { return sira_; }
  const std::string& bolumFiltresi() const { return bolum_; }

  int size() const { return static_cast<int>(ids_.size()); }
  long long ulasAt(int index) const { return ids_.at(static_cast<size_t>(index)); }
  int indexOf(long long ulas) const;                 // -1 when not in the list
  // The card at a position, read with its page of neighbours on first use.
  const db::KartRow& row(int index);

  // Positions of the nearest card at or after the key (the last card when none is after it);
  // -1 for an empty list.
  int enYakinAd(const std::string& ad);
  int enYakinKod(const std::string& bolum, const std::string& kod);

  static constexpr int kSayfa = 128;

 private:
  void fetchPage(int first);
  int positionOf(db::Statement& st);
  db::Statement& prepared(const std::string& sql);
  db::Statement& listRead(const std::string& columns);
  int nearestPosition(int first) const;
  std::optional<int> firstAtOrAfter(KartSirasi sira, const std::string& key1, const std::string& key2);
  bool readKeys();
  void indexPositions();

  // One key of the list's order by position (Adi; or Bolum and SabitKiymet), nullopt for NULL:
  // the texts one after another in one buffer, as a text each cost more to keep than to read.
  class KeyColumn {
   public:
    void clear();
    void reserve(size_t count) { ends_.reserve(count); }
    void push(const db::Statement& st, int column);
    size_t size() const { return ends_.size(); }
    std::optional<std::string_view> at(size_t index) const;

   private:
    static constexpr std::uint32_t kNull = 1u << 31;   // marks the end of a NULL
    std::string text_;
    std::vector<std::uint32_t> ends_;
  };
  // Read only where a search in memory saves a round trip.
  bool keysInMemory() const { return db_.engine() == db::Engine::PostgreSQL; }

  db::Database& db_;
  db::KartRepository repo_;
  KartSirasi sira_ = KartSirasi::Kod;
  std::string bolum_;
  std::vector<long long> ids_;
  KeyColumn keys1_, keys2_;
  bool keysRead_ = false;                                 // tried since the list was read
  std::vector<int> byId_;                                 // id - firstId_ -> its index in ids_, or -1
  long long firstId_ = 0;
  std::unordered_map<long long, int> positions_;          // the same for sparse ids
  std::unordered_map<long long, db::KartRow> rows_;
  std::map<std::string, db::Statement> statements_;       // by SQL text
  std::map<std::string, db::Statement> wholeLists_;       // reads of every card, by SQL text
};

// The record search's typed text: a typed "," becomes "."; Backspace removes the last
// character and then a "*" left at the end.
std::string aramaMetnineEkle(const std::string& metin, const std::string& karakter);
std::string aramaGeriSil(const std::string& metin);

// The key of a code-order search. With a department chosen in the box: that department and
// the text without separators. Without one: "dep*code" gives both (the code part without
// separators too, as codes are stored and as the list shows them masked), a text without "*"
// the department alone.
struct KodAnahtari {
  std::string bolum, kod;
};
KodAnahtari kodAnahtari(const std::string& metin, const std::string& secilenBolum, char grupAyiraci);

}  // namespace orv::assets
