// The written order of voucher lines worked out from small keys in bounded memory: the same
// order as sorting the lines by their sort key, whether the keys fit one run or are spilled
// to a temporary file in many.
#include <gtest/gtest.h>

#include <random>

#include "accounting/line_order.h"
#include "accounting/voucher_writer.h"
#include "common/money.h"

using namespace orv;
using namespace orv::accounting;

namespace {

struct Less {
  bool operator()(int a, int b) const { return a < b; }
};

TEST(BoundedSort, GivesEveryItemOnceInOrderWithOrWithoutSpilling) {
  std::mt19937 random(7);
  std::vector<int> items(1000);
  for (int& i : items) i = static_cast<int>(random() % 300);  // with repeats
  std::vector<int> expected = items;
  std::sort(expected.begin(), expected.end());
  for (size_t run : {size_t{2}, size_t{7}, size_t{999}, size_t{1000}, size_t{5000}}) {
    BoundedSort<int, Less> sort(Less{}, run);
    for (int i : items) sort.add(i);
    std::vector<int> got;
    sort.each([&](int i) { got.push_back(i); });
    EXPECT_EQ(got, expected) << "run " << run;
  }
}

// Lines of random accounts, sides and amounts (zero ones, equal ones, an account longer than
// the 20 characters of the key and one that begins another), keyed as voucher generation
// keys them.
struct Case {
  std::vector<FisSatiri> lines;
  std::vector<SatirAnahtari> keys;
  SatirGruplari gruplar;
};

void fill(Case& c, unsigned seed, bool kurus1) {
  const std::vector<std::string> accounts = {"7700101", "770", "2570101", "ABCDEFGHIJKLMNOPQRSTUV1",
                                             "ABCDEFGHIJKLMNOPQRSTUV", "5220101"};
  std::mt19937 random(seed);
  for (std::uint32_t n = 1; n <= 3000; ++n) {
    FisSatiri l;
    l.hesapNo = accounts[random() % accounts.size()];
    const long long units = random() % 5 == 0 ? 0 : static_cast<long long>(random() % 200000);
    const bool credit = units > 0 && random() % 2 == 0;
    (credit ? l.alacak : l.borc) = fromSubUnits(units, kurus1);
    c.lines.push_back(l);
    SatirAnahtari key;
    bool yeni = false;
    key.grup = c.gruplar.grup(l.hesapNo, credit, yeni);
    key.sira = n;
    key.tutar = units;
    SatirGruplari::metniKoy(key, siraTutarMetni(fromSubUnits(units, kurus1), kurus1));
    c.keys.push_back(key);
  }
}

struct KeyLess {
  const SatirGruplari* gruplar;
  bool operator()(const SatirAnahtari& a, const SatirAnahtari& b) const { return gruplar->less(a, b); }
};

TEST(LineOrder, KeysSortAsTheLinesSortByTheirSortKey) {
  for (bool kurus1 : {true, false}) {
    Case c;
    fill(c, kurus1 ? 11 : 12, kurus1);
    std::vector<std::pair<std::string, std::uint32_t>> byText;
    for (size_t i = 0; i < c.lines.size(); ++i)
      byText.emplace_back(siraAnahtari(c.lines[i], kurus1), static_cast<std::uint32_t>(i + 1));
    std::stable_sort(byText.begin(), byText.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::uint32_t> expected;
    for (const auto& e : byText) expected.push_back(e.second);
    for (size_t run : {size_t{64}, size_t{100000}}) {
      BoundedSort<SatirAnahtari, KeyLess> sort(KeyLess{&c.gruplar}, run);
      for (const auto& key : c.keys) sort.add(key);
      std::vector<std::uint32_t> got;
      sort.each([&](const SatirAnahtari& key) { got.push_back(key.sira); });
      EXPECT_EQ(got, expected) << "kurus1 " << kurus1 << ", run " << run;
    }
  }
}

TEST(LineOrder, GroupsAreNumberedByAccountAndSideAsTheyFirstCome) {
  SatirGruplari g;
  bool yeni = false;
  EXPECT_EQ(g.grup("7700101", false, yeni), 0u);
  EXPECT_TRUE(yeni);
  EXPECT_EQ(g.grup("2570101", true, yeni), 3u);
  EXPECT_TRUE(yeni);
  EXPECT_EQ(g.grup("7700101", true, yeni), 1u);
  EXPECT_FALSE(yeni);
  EXPECT_EQ(g.hesap(3), "2570101");
  EXPECT_TRUE(SatirGruplari::alacak(3));
  EXPECT_EQ(g.hesaplar(), (std::vector<std::string>{"7700101", "2570101"}));
}

}  // namespace
