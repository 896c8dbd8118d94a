// The browser's and record search's card source: order, department filter, nearest-key
// searches with bound text, pages read on demand, and the typed search text. On both engines
// (the PostgreSQL cases skip without a test server); where the source searches its list in
// memory, every search must give the position the search's SQL gives.
#include "assets/card_search.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "assets/card.h"
#include "data/catalogue.h"
#include "fixtures/engine_folder.h"

using namespace orv;
using namespace orv::assets;
using db::Engine;

namespace {

class CardSearchTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ORV_SKIP_WITHOUT_ENGINE(dir_);
    db_ = dir_.open();
    db::createTables(*db_, db::FolderKind::Company);
    const char* cards[][3] = {{"01", "100", "Masa"},     {"01", "200", "Çekmece"},
                              {"02", "050", "Dolap"},    {"02", "123", "O'Neil's desk"},
                              {"03", "001", "Şemsiye"},  {"01", "150", "Ilık su ısıtıcı"}};
    for (auto& c : cards) ids_[std::string(c[0]) + "/" + c[1]] = add(c[0], c[1], c[2]);
  }
  long long add(const std::string& bolum, const std::string& kod, const std::string& adi) {
    db::KartRow k;
    k.Bolum = bolum;
    k.SabitKiymet = kod;
    k.Adi = adi;
    return db::KartRepository(*db_).insert(k);
  }
  std::vector<std::string> codes(KartKaynagi& src) {
    std::vector<std::string> out;
    for (int i = 0; i < src.size(); ++i) out.push_back(src.row(i).Bolum + "/" + src.row(i).SabitKiymet);
    return out;
  }
  // The position the search's own SQL gives in SRC's list: the first card at or after the key
  // in the list's order, the last card when none is.
  int sqlPosition(KartKaynagi& src, const std::string& whereKey, const std::vector<std::string>& key) {
    const bool byName = src.sira() == KartSirasi::Ad;
    std::string sql = "SELECT Ulas FROM Kart WHERE " + whereKey;
    if (!src.bolumFiltresi().empty()) sql += " AND Bolum = ?";
    sql += byName ? " ORDER BY Adi, Ulas LIMIT 1" : " ORDER BY Bolum, SabitKiymet, Ulas LIMIT 1";
    auto st = db_->prepare(sql);
    int n = 0;
    for (const auto& k : key) st.bind(++n, k);
    if (!src.bolumFiltresi().empty()) st.bind(++n, src.bolumFiltresi());
    if (src.size() == 0) return -1;
    return st.step() ? src.indexOf(st.getInt(0)) : src.size() - 1;
  }
  int sqlNearestName(KartKaynagi& src, const std::string& text) {
    return sqlPosition(src, "Adi >= IFNULL(?, '')", {text});
  }
  int sqlNearestCode(KartKaynagi& src, const std::string& bolum, const std::string& kod) {
    return sqlPosition(src, "(Bolum, SabitKiymet) >= (IFNULL(?, ''), IFNULL(?, ''))", {bolum, kod});
  }

  test::EngineFolder dir_{GetParam()};
  std::unique_ptr<db::Database> db_;
  std::map<std::string, long long> ids_;
};

TEST_P(CardSearchTest, CodeOrderAndDepartmentFilter) {
  KartKaynagi src(*db_);
  src.ac();
  EXPECT_EQ(codes(src), (std::vector<std::string>{"01/100", "01/150", "01/200", "02/050", "02/123", "03/001"}));
  src.ac(KartSirasi::Kod, "02");
  EXPECT_EQ(codes(src), (std::vector<std::string>{"02/050", "02/123"}));
  src.ac(KartSirasi::Kod, "01' OR '1'='1");
  EXPECT_EQ(src.size(), 0);
  src.ac(KartSirasi::Kod, "");
  EXPECT_EQ(src.size(), 6);
}

TEST_P(CardSearchTest, NameOrderIsTurkish) {
  KartKaynagi src(*db_);
  src.ac(KartSirasi::Ad);
  std::vector<std::string> names;
  for (int i = 0; i < src.size(); ++i) names.push_back(src.row(i).Adi);
  EXPECT_EQ(names, (std::vector<std::string>{"Çekmece", "Dolap", "Ilık su ısıtıcı", "Masa", "O'Neil's desk", "Şemsiye"}));
}

TEST_P(CardSearchTest, NearestNameWithQuotesAndTurkishLetters) {
  KartKaynagi src(*db_);
  src.ac(KartSirasi::Ad);
  struct Case { const char* text; const char* name; };
  const Case cases[] = {{"o'n", "O'Neil's desk"}, {"ş", "Şemsiye"}, {"ç", "Çekmece"},
                        {"c", "Çekmece"},         {"ma", "Masa"},   {"zzz", "Şemsiye"}, {"ılı", "Ilık su ısıtıcı"}};
  for (const auto& c : cases) {
    const int at = src.enYakinAd(c.text);
    ASSERT_GE(at, 0) << c.text;
    EXPECT_EQ(src.row(at).Adi, c.name) << c.text;
  }
  EXPECT_EQ(src.size(), 6);  // searching changed nothing
}

TEST_P(CardSearchTest, NearestCodeFromTypedText) {
  KartKaynagi src(*db_);
  src.ac();
  auto find = [&](const std::string& text, const std::string& chosen) {
    KodAnahtari key = kodAnahtari(text, chosen, 0);
    const int at = src.enYakinKod(key.bolum, key.kod);
    return at < 0 ? std::string() : src.row(at).Bolum + "/" + src.row(at).SabitKiymet;
  };
  EXPECT_EQ(find("01*123", ""), "01/150");   // first of department 01 at or after 123
  EXPECT_EQ(find("02*05.1", ""), "02/123");   // separators typed as the list shows them: after 051
  EXPECT_EQ(find("02", ""), "02/050");       // a department alone
  EXPECT_EQ(find("1.2.3", "02"), "02/123");  // separators removed with a department chosen
  EXPECT_EQ(find("999", "03"), "03/001");    // nothing after: the last card
}

// Names that differ only in case, marks, blanks, Turkish letters or an accent (which the server
// side leaves to the server), equal names, blank names, and texts before, between and after
// them: every search lands where the SQL lands, in the whole list and in one department.
TEST_P(CardSearchTest, NameSearchesLandWhereTheSqlLands) {
  const char* names[] = {"masa", "Masa", "MASA", "Masa 1", "Masa-1", "Masa1", "ımık", "Imık", "imik", "İmik",
                         "Çay", "çay", "Ca", "Kâğıt", "Kagıt", "Kağıt", "Şişe", "şişe", "Sise", "Ütü",
                         "Ütü", "Ütü", "", "ABC (eski)", "Zımba", "Öğe", "Oge", "Café"};
  for (int n = 0; n < static_cast<int>(std::size(names)); ++n)
    add(n % 2 ? "07" : "08", std::to_string(500 + n), names[n]);
  const char* texts[] = {"", " ", "m", "M", "ma", "masa", "MASA", "Masa ", "masa-", "masa1", "masa2",
                         "ı", "I", "i", "İ", "imı", "ç", "Ç", "c", "ka", "kağ", "kâ", "ş", "Şi", "s",
                         "ütü", "ÜTÜ", "ütüz", "o", "ö", "(", "abc", "zzz", "ZIMBA", "é", "cafe", "Ω"};
  for (const std::string bolum : {"", "07", "08", "99"}) {
    KartKaynagi src(*db_);
    src.ac(KartSirasi::Ad, bolum);
    for (const char* text : texts)
      EXPECT_EQ(src.enYakinAd(text), sqlNearestName(src, text)) << "'" << text << "' in '" << bolum << "'";
  }
}

// Codes with separators, equal department prefixes, a blank code, and keys before and after
// all of them.
TEST_P(CardSearchTest, CodeSearchesLandWhereTheSqlLands) {
  add("01", "1.2.3", "a");
  add("01", "1-2-3", "b");
  add("01", "12.3", "c");
  add("01", "", "d");
  add("", "", "e");
  add("011", "5", "f");
  add("1", "0", "g");
  const std::pair<const char*, const char*> keys[] = {
      {"", ""},      {"0", ""},     {"01", ""},     {"01", "1"},   {"01", "1.2"}, {"01", "1-"},
      {"01", "12"},  {"01", "150"}, {"01", "2001"}, {"011", "4"},  {"011", "6"},  {"02", "999"},
      {"1", ""},     {"9", "9"},    {"01", "1 2"},  {"01", "ş"},   {"01", "é"},   {"A", "1"}};
  for (const std::string bolum : {"", "01", "02", "99"}) {
    KartKaynagi src(*db_);
    src.ac(KartSirasi::Kod, bolum);
    for (const auto& [b, k] : keys)
      EXPECT_EQ(src.enYakinKod(b, k), sqlNearestCode(src, b, k)) << b << "*" << k << " in '" << bolum << "'";
  }
}

// A search in the other order than the list's: the card nearest in that order, at its place
// in this list.
TEST_P(CardSearchTest, SearchInTheOtherOrderFindsThePlaceInThisList) {
  KartKaynagi src(*db_);
  src.ac(KartSirasi::Ad);
  EXPECT_EQ(src.row(src.enYakinKod("02", "1")).Adi, "O'Neil's desk");
  src.ac(KartSirasi::Kod);
  EXPECT_EQ(src.row(src.enYakinAd("d")).Adi, "Dolap");
}

TEST_P(CardSearchTest, EmptyListFindsNothing) {
  KartKaynagi src(*db_);
  src.ac(KartSirasi::Ad, "99");
  EXPECT_EQ(src.enYakinAd("a"), -1);
  src.ac(KartSirasi::Kod, "99");
  EXPECT_EQ(src.enYakinKod("99", "1"), -1);
}

TEST_P(CardSearchTest, RowsAreReadPageWiseAndPositionsFound) {
  for (int i = 0; i < 300; ++i) add("09", std::to_string(1000 + i), "Kart " + std::to_string(i));
  KartKaynagi src(*db_);
  src.ac();
  ASSERT_EQ(src.size(), 306);
  EXPECT_EQ(src.row(305).SabitKiymet, "1299");
  EXPECT_EQ(src.row(140).SabitKiymet, "1134");
  EXPECT_EQ(src.indexOf(ids_["02/123"]), 4);
  EXPECT_EQ(src.indexOf(123456), -1);
}

// Positions are found by id whether the ids fill their range or lie far apart.
TEST_P(CardSearchTest, PositionsOfDenseAndSparseIds) {
  auto spread = db_->prepare("INSERT INTO Kart (Ulas, Bolum, SabitKiymet) VALUES (?, '05', ?)");
  for (long long ulas : {5000000LL, 9000000000LL}) spread.bind(1, ulas).bind(2, std::to_string(ulas)).run();
  for (bool sparse : {false, true}) {
    KartKaynagi src(*db_);
    src.ac(KartSirasi::Kod, sparse ? "" : "01");
    ASSERT_GT(src.size(), 0);
    for (int at = 0; at < src.size(); ++at) EXPECT_EQ(src.indexOf(src.ulasAt(at)), at);
    for (long long unknown : {0LL, -7LL, 4999999LL, 9000000001LL}) EXPECT_EQ(src.indexOf(unknown), -1) << unknown;
  }
}

// A page's rows (one statement on a server) carry every field as the repository reads it.
TEST_P(CardSearchTest, PageRowsCarryEveryField) {
  db::KartRow k;
  k.Bolum = "05";
  k.SabitKiymet = "77";
  k.Adi = "Tam kart";
  k.Alis_Tarihi = Date::fromYMD(2024, 3, 5);
  k.Alis_Tutari = 1234.5;
  k.Degerlendirilir = true;
  k.Odeme_Tipi = 2;
  k.Notlar = "satır\nsatır";
  k.CreateBy = 7;
  db::KartRepository repo(*db_);
  const long long id = repo.insert(k);
  KartKaynagi src(*db_);
  src.ac(KartSirasi::Kod, "05");
  ASSERT_EQ(src.size(), 1);
  const auto stored = repo.find(id);
  ASSERT_TRUE(stored);
  for (const auto& f : db::kartFields()) EXPECT_TRUE(sameField(src.row(0), *stored, f)) << f.name;
  EXPECT_EQ(src.row(0).Alis_Tutari, 1234.5);
  EXPECT_EQ(src.row(0).Notlar, "satır\nsatır");
}

// Statements are kept between searches: each filter must get its own, and none may keep a
// read open (another process could not write the company database meanwhile).
TEST_P(CardSearchTest, KeptStatementsFollowTheFilterAndLeaveNoReadOpen) {
  KartKaynagi src(*db_);
  const auto nearest = [&](const std::string& bolum, const std::string& kod) {
    const int at = src.enYakinKod(bolum, kod);
    return at < 0 ? std::string() : src.row(at).Bolum + "/" + src.row(at).SabitKiymet;
  };
  src.ac(KartSirasi::Kod, "02");
  EXPECT_EQ(nearest("02", "1"), "02/123");
  src.ac(KartSirasi::Kod, "01");
  EXPECT_EQ(nearest("01", "160"), "01/200");
  EXPECT_EQ(src.indexOf(ids_["01/200"]), 2);
  EXPECT_EQ(src.indexOf(ids_["02/123"]), -1);  // not in this department's list
  src.ac(KartSirasi::Kod);
  EXPECT_EQ(nearest("01", "160"), "01/200");
  EXPECT_EQ(src.indexOf(ids_["02/123"]), 4);
  src.ac(KartSirasi::Ad);
  EXPECT_EQ(src.row(src.enYakinAd("d")).Adi, "Dolap");

  if (GetParam() != Engine::SQLite) return;
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db_->filePath().c_str(), &other), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(other, "CREATE TABLE Yoklama (x INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(other);
  sqlite3_close(other);
}

INSTANTIATE_TEST_SUITE_P(Both, CardSearchTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return test::engineName(info.param); });

TEST(CardSearchText, CommaBackspaceAndStar) {
  EXPECT_EQ(aramaMetnineEkle("12", ","), "12.");
  EXPECT_EQ(aramaMetnineEkle("ş", "ç"), "şç");
  EXPECT_EQ(aramaGeriSil("01*1"), "01");
  EXPECT_EQ(aramaGeriSil("01*"), "01");
  EXPECT_EQ(aramaGeriSil("aş"), "a");
  EXPECT_EQ(aramaGeriSil(""), "");
}

}  // namespace
