// Printer definitions: codes of new definitions, the items and their separators, the one
// current definition and the user assignment the printer choice reads.
#include "definitions/printer_definitions.h"

#include <gtest/gtest.h>

#include "data/parameters.h"
#include "definitions/parameter_store_fixture.h"

using namespace orv;
using namespace orv::definitions;

namespace {

// Fixture giving each test an empty parameter folder with the standard groups. Printer definitions
// are added through the library and read back with listPrinters, so each check sees what was
// really stored.
class Printers : public ::testing::Test {
 protected:
  // Adds a definition and returns it as listPrinters reports it, code included. If addPrinter
  // fails, byUlas(0) matches no row and records a second failure instead of returning stale data.
  YaziciTanimi add(const std::string& name) {
    auto r = addPrinter(*db_, name);
    EXPECT_TRUE(r) << r.message();
    return byUlas(r ? *r : 0);
  }
  // Linear search over every stored definition by its row id. On a miss it records a test failure
  // and returns a default-constructed definition, so callers go on without crashing.
  YaziciTanimi byUlas(long long ulas) {
    for (const auto& p : listPrinters(*db_))
      if (p.ulas == ulas) return p;
    ADD_FAILURE() << "no printer " << ulas;
    return {};
  }
  // dir_ must stay declared before db_: members are built in declaration order, so the folder
  // exists before the database opens in it and outlives the database when the fixture is
  // destroyed.
  test::TempDir dir_;
  std::unique_ptr<db::Database> db_ = test::standardParameterFolder(dir_);
};

}  // namespace

// Codes are three-digit and handed out in order. The "Y:001" assignment left behind by the deleted
// definition keeps 001 taken, so the next two adds get 002 and 003, and b does not inherit the old
// user list.
TEST_F(Printers, NewDefinitionsGetCodesNoDefinitionOrAssignmentUses) {
  YaziciTanimi a = add("Epson");
  a.users = {"ali"};
  ASSERT_TRUE(savePrinter(*db_, a));
  ASSERT_TRUE(deletePrinter(*db_, a.ulas));  // its assignment "Y:001" stays
  const YaziciTanimi b = add("Oki");
  const YaziciTanimi c = add("Star");
  EXPECT_EQ(a.code, "001");
  EXPECT_EQ(b.code, "002");
  EXPECT_EQ(c.code, "003");
  EXPECT_TRUE(b.users.empty()) << "took over the deleted definition's users";
}

// Item i of the definition feeds codes[i-1] of the chosen printer, since items[0] holds the
// display name: items[1] "27;64;" comes back as bytes 0x1b 0x40, and items[20] lands in codes[19].
// User names are stored upper-cased with Turkish letters ("Ali" becomes "ALİ"), and "Ayşe" still
// matches "AYŞE" when the printer is chosen.
TEST_F(Printers, SavedItemsReadBackAndDriveThePrinterChoice) {
  YaziciTanimi p = add("Epson");
  p.items[0] = "Epson LX";
  p.items[1] = "27;64;";
  p.items[20] = "27;42;";
  p.printerName = "LX300 on LPT1:";
  p.users = {"ayşe", "Ali"};
  ASSERT_TRUE(savePrinter(*db_, p));
  const YaziciTanimi back = byUlas(p.ulas);
  EXPECT_EQ(back.items, p.items);
  EXPECT_EQ(back.printerName, p.printerName);
  EXPECT_EQ(back.users, (std::vector<std::string>{"AYŞE", "ALİ"}));

  PrinterDefinition chosen;
  db::selectPrinter(*db_, "Ayşe", chosen);
  EXPECT_EQ(chosen.codes[0], "\x1b\x40");
  EXPECT_EQ(chosen.codes[19], "\x1b\x2a");
  // The stored printer name "LX300 on LPT1:" is expected to reach the chosen printer as just
  // "LX300".
  EXPECT_EQ(chosen.printerName, "LX300");
}

// With allUsers set, the listed users are ignored and the assignment is stored as "0;". Reading it
// back turns that into allUsers again.
TEST_F(Printers, HepsiStoresZeroSemicolonForEveryUser) {
  YaziciTanimi p = add("Ortak");
  p.allUsers = true;
  p.users = {"ALI"};
  ASSERT_TRUE(savePrinter(*db_, p));
  EXPECT_EQ(db::readParameter(*db_, "Y:" + p.code, ""), "0;");
  EXPECT_TRUE(byUlas(p.ulas).allUsers);
}

// Saving a definition marked current removes the mark from every other definition, so after two
// saves exactly one is current, the last one saved.
TEST_F(Printers, MakingOneCurrentClearsEveryOtherMark) {
  YaziciTanimi a = add("A"), b = add("B"), c = add("C");
  a.current = true;
  ASSERT_TRUE(savePrinter(*db_, a));
  c.current = true;
  ASSERT_TRUE(savePrinter(*db_, c));
  int current = 0;
  for (const auto& p : listPrinters(*db_)) current += p.current;
  EXPECT_EQ(current, 1);
  EXPECT_TRUE(byUlas(c.ulas).current);
}

// named is the text that the refusal message must contain.
struct BadItem {
  size_t item;           // index into items, or kPrinterItemCount for the printer name
  std::string value;
  const char* named;
};

// Runs the Printers fixture once per BadItem value.
class BadPrinterItems : public Printers, public ::testing::WithParamInterface<BadItem> {};

// Every check runs before anything is written. A refused save therefore leaves the other
// definition's current mark in place and does not mark p either.
TEST_P(BadPrinterItems, AreRefusedNamingTheBoxAndNothingIsWritten) {
  YaziciTanimi p = add("Epson");
  YaziciTanimi other = add("Oki");
  other.current = true;
  ASSERT_TRUE(savePrinter(*db_, other));
  p.current = true;
  if (GetParam().item < kPrinterItemCount) p.items[GetParam().item] = GetParam().value;
  else p.printerName = GetParam().value;
  const Status s = savePrinter(*db_, p);
  ASSERT_FALSE(s);
  EXPECT_NE(s.message().find(GetParam().named), std::string::npos) << s.message();
  EXPECT_TRUE(byUlas(other.ulas).current) << "the failed save cleared another mark";
  EXPECT_FALSE(byUlas(p.ulas).current);
}

// An "@" in an item or in the printer name is refused (it is the item separator, see the decode
// test), and so is any single item longer than 100 characters.
INSTANTIATE_TEST_SUITE_P(
    Checks, BadPrinterItems,
    ::testing::Values(BadItem{1, "27;@64;", "Reset:"},
                      BadItem{kPrinterItemCount, "LX@300", "Tanımlı Yazıcı Adı:"},
                      BadItem{0, std::string(101, 'a'), "Yazıcının İsmi:"},
                      BadItem{20, std::string(101, '1'), "Grafik:"}));

// Each of the ten items is only 30 characters, within the single-item limit. Only their joined
// length overflows the stored field, and the message is expected to name "Geniş Mod Kaldır:".
TEST_F(Printers, ItemsTooLongTogetherForTheFieldAreRefused) {
  YaziciTanimi p = add("Epson");
  for (size_t i = 0; i < 10; ++i) p.items[i] = std::string(30, '9');
  const Status s = savePrinter(*db_, p);
  ASSERT_FALSE(s);
  EXPECT_NE(s.message().find("Geniş Mod Kaldır:"), std::string::npos) << s.message();
}

// A semicolon ends each stored user name (compare "ALI;"), so a name containing one is refused,
// and no "Y:" assignment is created.
TEST_F(Printers, ASemicolonInAUserNameIsRefused) {
  YaziciTanimi p = add("Epson");
  p.users = {"ALI;VELI"};
  const Status s = savePrinter(*db_, p);
  ASSERT_FALSE(s);
  EXPECT_NE(s.message().find("\";\""), std::string::npos) << s.message();
  EXPECT_EQ(db::readParameter(*db_, "Y:" + p.code, "yok"), "yok");
}

// Inserts a raw group-2 row whose value starts with the "0" current flag and has no code, as a
// definition saved without a code would look.
TEST_F(Printers, ADefinitionWithoutACodeGetsOneWhenSaved) {
  auto st = db_->prepare("INSERT INTO paramalt (UlasParamTop, Baslik, Deger1) VALUES (2, 'Eski', '0@')");
  st.run();
  YaziciTanimi old = byUlas(db_->lastInsertId());
  ASSERT_TRUE(old.code.empty());
  old.users = {"ALI"};
  // Saving gives it the first free code. The assignment goes to "Y:001" and never to a bare "Y:"
  // key.
  ASSERT_TRUE(savePrinter(*db_, old));
  const YaziciTanimi back = byUlas(old.ulas);
  EXPECT_EQ(back.code, "001");
  EXPECT_EQ(db::readParameter(*db_, "Y:001", ""), "ALI;");
  EXPECT_FALSE(db::parameterExists(*db_, "Y:"));
}

// The first character is the current flag, and the rest are items split at "@". Items missing from
// the text end up empty. Reusing p for the empty text shows that decoding overwrites every field,
// including those set by the earlier call.
TEST(PrinterItems, DecodeFillsMissingItemsWithEmptyTexts) {
  YaziciTanimi p;
  decodePrinterItems("1Epson@27;@", "", p);
  EXPECT_TRUE(p.current);
  EXPECT_EQ(p.items[0], "Epson");
  EXPECT_EQ(p.items[1], "27;");
  EXPECT_EQ(p.items[2], "");
  EXPECT_EQ(p.printerName, "");
  decodePrinterItems("", "", p);
  EXPECT_FALSE(p.current);
  EXPECT_EQ(p.items[0], "");
}
