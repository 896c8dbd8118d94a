// Scanner files: lenient reading (mark, CRLF, blanks, separators, case), exact matching, and
// unknown or ambiguous codes reported by line without changing the list.
#include "count/scanner_file.h"

#include <gtest/gtest.h>

#include "data/kart_repository.h"
#include "fixtures/data_root.h"

using namespace orv;
using namespace orv::count;

namespace {

class ScannerFile : public ::testing::Test {
 protected:
  // The expectations below rely on this mask: listed codes carry its dot, so card "AB0002" appears
  // as "AB0.002" once the scan adds it.
  void SetUp() override {
    root_.addCompany("DENEME");
    session_ = root_.session("DENEME");
    session_.values.assetCodeMask = "999.999";
  }

  // Inserts a card named "Kart " plus the code and returns the key the repository gives it, which
  // the tests then use as the list key.
  long long addCard(const std::string& dept, const std::string& code, const std::string& custodian = {}) {
    db::KartRow k;
    k.Bolum = dept;
    k.SabitKiymet = code;
    k.Adi = "Kart " + code;
    k.Zimmet = custodian;
    return db::KartRepository(*session_.companyDb).insert(k);
  }

  test::TempDataRoot root_;
  Session session_;
};

}  // namespace

TEST_F(ScannerFile, ReadsMarkCrlfBlanksSeparatorsAndLowerCase) {
  const long long listed = addCard("01", "100001");
  const long long letters = addCard("01", "AB0002", "Eski");
  const long long other = addCard("01", "100003");
  const long long dotted = addCard("01", "BI0004");
  SayimListesi list;
  list.satirlar[listed] = {listed, "100.001", "Kart 100001", "", false};
  list.satirlar[other] = {other, "100.003", "Kart 100003", "", false};
  // Three code lines among two blank ones, after a byte-order mark: "100.001" exact, "ab-0002" in
  // lower case with a dash and a custodian after a comma, and "bi0.004" in lower case with a dot.
  const std::string file = "\xEF\xBB\xBF" "100.001\r\n\r\n  ab-0002 , Ayşe Kaya \r\n\nbi0.004\n";
  const auto r = taramaUygula(session_, list, file);
  ASSERT_TRUE(r) << r.message();
  // Blank lines are not read, so okunan is 3 and all three lines are marked; eklenen is 2 because
  // only "100.001" was already listed, and "100.003" is absent from the file and stays unmarked.
  EXPECT_EQ(r->okunan, 3);
  EXPECT_EQ(r->isaretlenen, 3);
  EXPECT_EQ(r->eklenen, 2);
  EXPECT_TRUE(list.satirlar.at(dotted).Sayildi);
  EXPECT_TRUE(r->sorunlar.empty());
  EXPECT_TRUE(list.satirlar.at(listed).Sayildi);
  EXPECT_FALSE(list.satirlar.at(other).Sayildi);
  EXPECT_TRUE(list.satirlar.at(letters).Sayildi);
  // The text after the comma, trimmed, replaces the card's earlier custodian "Eski".
  EXPECT_EQ(list.satirlar.at(letters).Zimmet, "Ayşe Kaya");
  EXPECT_EQ(list.satirlar.at(letters).SabitKiymet, "AB0.002");
  EXPECT_TRUE(list.degisti);
}

TEST_F(ScannerFile, UnknownAndAmbiguousCodesAreListedByLineAndChangeNothing) {
  addCard("01", "100001");
  addCard("01", "200002");
  addCard("02", "200002");
  SayimListesi list;
  const auto r = taramaUygula(session_, list, "\n100002\r\n200.002\n10000\n");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->isaretlenen, 0);
  EXPECT_TRUE(list.satirlar.empty());
  EXPECT_FALSE(list.degisti);
  ASSERT_EQ(r->sorunlar.size(), 3u);
  EXPECT_EQ(r->sorunlar[0], "Satır 2: \"100002\" kodlu sabit kıymet bulunamadı.");
  EXPECT_EQ(r->sorunlar[1], "Satır 3: \"200.002\" kodu birden fazla bölümde var; sayılmadı.");
  EXPECT_EQ(r->sorunlar[2], "Satır 4: \"10000\" kodlu sabit kıymet bulunamadı.");
}
