// Label layouts: the 29 items read back, the checks before a write and the one current layout.
#include "definitions/label_layouts.h"

#include <gtest/gtest.h>

#include "data/parameters.h"
#include "definitions/parameter_store_fixture.h"

using namespace orv;
using namespace orv::definitions;

namespace {

// Works on a standard parameter folder. group_ is the label group. The helpers add a label, find
// it again by Ulas, or read its raw Deger1 text.
class Labels : public ::testing::Test {
 protected:
  EtiketAyari add(const std::string& name) {
    auto r = addLabel(*db_, group_, name);
    EXPECT_TRUE(r) << r.message();
    // On failure this looks up Ulas 0, which records a failure and gives an empty layout.
    return byUlas(r ? *r : 0);
  }
  EtiketAyari byUlas(long long ulas) {
    for (const auto& l : listLabels(*db_, group_))
      if (l.ulas == ulas) return l;
    ADD_FAILURE() << "no label " << ulas;
    return {};
  }
  std::string deger1(long long ulas) {
    auto st = db_->prepare("SELECT Deger1 FROM paramalt WHERE Ulas = ?1");
    st.bind(1, ulas);
    return st.step() ? st.getText(0) : "";
  }
  test::TempDir dir_;
  // group_ is computed from db_, so db_ must stay declared before it.
  std::unique_ptr<db::Database> db_ = test::standardParameterFolder(dir_);
  int group_ = labelGroup(*db_);
};

}  // namespace

TEST_F(Labels, SavedLayoutReadsBackItemForItem) {
  ASSERT_NE(group_, 0);
  EtiketAyari l = add("Küçük etiket");
  // The numbers become "1", "2" and so on up to kLabelNumberCount.
  for (size_t i = 0; i < kLabelNumberCount; ++i) l.numbers[i] = std::to_string(i + 1);
  l.texts = {"Courier", "<Adi>", "<Bolum>", "", "", "", "", "", "son"};
  l.graphic = true;
  ASSERT_TRUE(saveLabel(*db_, group_, l));
  const EtiketAyari back = byUlas(l.ulas);
  EXPECT_EQ(back.numbers, l.numbers);
  EXPECT_EQ(back.texts, l.texts);
  EXPECT_TRUE(back.graphic);
  // The stored text starts with the current flag, 0 here, then the numbers joined by '@':
  // "0@1@2@3@".
  EXPECT_EQ(deger1(l.ulas).substr(0, 8), "0@1@2@3@");
}

TEST_F(Labels, AnEmptyFontSizeIsStoredEmptyAndReadsBackAsZero) {
  EtiketAyari l = add("A");
  // A blank number 18 is stored as nothing between two separators, "@@", and reads back as "0".
  l.numbers[18] = "";
  ASSERT_TRUE(saveLabel(*db_, group_, l));
  EXPECT_NE(deger1(l.ulas).find("@@"), std::string::npos);
  EXPECT_EQ(byUlas(l.ulas).numbers[18], "0");
}

TEST_F(Labels, MakingOneCurrentClearsTheOthers) {
  EtiketAyari a = add("A"), b = add("B");
  a.current = true;
  ASSERT_TRUE(saveLabel(*db_, group_, a));
  b.current = true;
  ASSERT_TRUE(saveLabel(*db_, group_, b));
  EXPECT_FALSE(byUlas(a.ulas).current);
  EXPECT_TRUE(byUlas(b.ulas).current);
}

TEST_F(Labels, ShortOrDamagedRowsDecodeWithZerosAndNoGraphicFlag) {
  EtiketAyari l;
  // The leading 1 sets current, and 5 becomes numbers[0]. "x" is not a number and gives "0".
  // Fields that are missing become zeros or empty texts, and the graphic flag stays false.
  decodeLabel("1@5@x@", l);
  EXPECT_TRUE(l.current);
  EXPECT_EQ(l.numbers[0], "5");
  EXPECT_EQ(l.numbers[1], "0");
  EXPECT_EQ(l.numbers[18], "0");
  EXPECT_EQ(l.texts[0], "");
  EXPECT_FALSE(l.graphic);
}

struct BadLabel {
  size_t text;       // index into texts, or kLabelTextCount to spoil a number
  std::string value;
  const char* named;
};

class BadLabels : public Labels, public ::testing::WithParamInterface<BadLabel> {};

TEST_P(BadLabels, AreRefusedNamingTheBoxAndTheOldRowStays) {
  EtiketAyari l = add("A");
  const std::string before = deger1(l.ulas);
  l.current = true;
  // Either one text is spoiled, or, for kLabelTextCount, numbers[9].
  if (GetParam().text < kLabelTextCount) l.texts[GetParam().text] = GetParam().value;
  else l.numbers[9] = GetParam().value;
  const Status s = saveLabel(*db_, group_, l);
  ASSERT_FALSE(s);
  EXPECT_NE(s.message().find(GetParam().named), std::string::npos) << s.message();
  // current was set to true, yet the refused save leaves the stored row exactly as it was.
  EXPECT_EQ(deger1(l.ulas), before);
}

INSTANTIATE_TEST_SUITE_P(Checks, BadLabels,
                         ::testing::Values(BadLabel{1, "Adı@Soyadı", "1.Satır"},
                                           BadLabel{0, std::string(101, 'A'), "Yazı Karakteri"},
                                           BadLabel{kLabelTextCount, "12,5", "Kağıdın Eni"}));

TEST_F(Labels, TextsTooLongTogetherAreRefusedSayingByHowMuch) {
  EtiketAyari l = add("A");
  // Eight texts of 40 characters come to 320 in total; the refusal is for the total, and the
  // message says by how much it is over.
  for (size_t i = 1; i < kLabelTextCount; ++i) l.texts[i] = std::string(40, 'x');
  const Status s = saveLabel(*db_, group_, l);
  ASSERT_FALSE(s);
  EXPECT_NE(s.message().find("karakter fazla"), std::string::npos) << s.message();
}
