// The right codes of every command of the main window.
#include "app/menu_items.h"

#include <gtest/gtest.h>

#include <map>

#include "users/rights.h"

using namespace orv::app;

namespace {

// Maps each command name to the right codes it needs, in order. An empty list marks a command open
// to every user. Sub-items start with their group's code; for example, dxliste004 needs {1000,
// 1070}.
const std::map<std::string, std::vector<int>> kExpectedRights = {
    {"dxIslemler", {10}},         {"dxKart", {10, 20}},          {"dxAmortisman", {10, 500}},
    {"dxSayim", {10, 700}},       {"dxMuhasebelesme", {10, 750}}, {"dxFirmaKarti", {10, 800}},
    {"btfirmasecimi", {}},        {"dxAmortismanYil", {10, 60}}, {"dxKapat", {}},
    {"dxListeDokum", {1000}},     {"dxliste001", {1000, 1010}},  {"dxliste002", {1000, 1030}},
    {"dxliste003", {1000, 1050}}, {"dxliste004", {1000, 1070}},  {"dxliste006", {1000, 1090}},
    {"dxliste005", {1000, 1110}}, {"dxdemirtansferlist", {}},    {"sistem1", {2000}},
    {"meParametreler", {2000, 2010}}, {"dxDoviz", {2000, 2020}}, {"dxKodTanimi", {2000, 2030}},
    {"dxYeniTablo", {2000, 2040}}, {"dxTanimliForm", {2000, 2050}}, {"dxHizmet", {3000}},
    {"dxhizmet01", {3000, 3010}}, {"dxhizmet02", {3000, 3020}},  {"dxBarSubItem1", {3500}},
    {"dxEkranAyar", {3500, 3510}}, {"meDuzenle", {3500, 3520}},  {"dxServis01", {3500, 3530}},
    {"dxServis02", {3500, 3540}}, {"dxServis03", {3500, 3550}},  {"dxTarihOnay", {3500, 3560}},
    {"mnYtlCevrim", {}},          {"dxservis08", {}},            {"dxYardim", {}},
    {"dxyardimkul", {}},          {"dxicindekiler", {}},         {"dxkonutarama", {}},
    {"dxgoruntuluhelp", {}},      {"dxprghakkinda", {}},
};

TEST(MenuItemsTest, EveryItemAsksForExactlyItsRightCodes) {
  // The counts match, and every expected name is found. Together these mean the menu has no
  // command outside this table, provided names are not repeated.
  ASSERT_EQ(menuItems().size(), kExpectedRights.size());
  for (const auto& [name, codes] : kExpectedRights) {
    const MenuItem* item = findMenuItem(name);
    ASSERT_NE(item, nullptr) << name;
    EXPECT_EQ(item->rights, codes) << name;
  }
}

// itemAllowed must demand every listed code. The full set passes, and removing any one code,
// checked for each in turn, must fail.
TEST(MenuItemsTest, EachItemNeedsAllItsCodesAndNoMore) {
  for (const MenuItem& item : menuItems()) {
    const std::set<int> all(item.rights.begin(), item.rights.end());
    EXPECT_TRUE(itemAllowed(item, all)) << item.name;
    for (int missing : item.rights) {
      std::set<int> fewer = all;
      fewer.erase(missing);
      EXPECT_FALSE(itemAllowed(item, fewer)) << item.name << " without " << missing;
    }
  }
}

// An empty set of rights passes only items with no codes. They are collected in the order
// menuItems lists them.
TEST(MenuItemsTest, UserWithoutRightsKeepsOnlyTheUnguardedItems) {
  std::vector<std::string> open;
  for (const MenuItem& item : menuItems())
    if (itemAllowed(item, {})) open.push_back(item.name);
  EXPECT_EQ(open, (std::vector<std::string>{"btfirmasecimi", "dxKapat", "dxdemirtansferlist",
                                            "mnYtlCevrim", "dxservis08", "dxYardim",
                                            "dxyardimkul", "dxicindekiler", "dxkonutarama",
                                            "dxgoruntuluhelp", "dxprghakkinda"}));
}

TEST(MenuItemsTest, ShortcutsAndBarsNameRealItems) {
  EXPECT_EQ(findMenuItem("dxKart")->shortcut, "F3");
  EXPECT_EQ(findMenuItem("dxMuhasebelesme")->shortcut, "F6");
  EXPECT_EQ(findMenuItem("dxhizmet01")->shortcut, "Alt+H");
  EXPECT_EQ(findMenuItem("btfirmasecimi")->caption, "Firma  Değiştirme");
  EXPECT_EQ(subMenus().size(), 6u);
  // Toolbar entries are either the separator "|" or the name of a real command.
  for (const auto* bar : {&toolBar1(), &toolBar2()})
    for (const std::string& name : *bar)
      EXPECT_TRUE(name == "|" || findMenuItem(name)) << name;
  for (const SideBarGroup& g : sideBarGroups())
    for (const SideBarEntry& e : g.entries) EXPECT_TRUE(findMenuItem(e.item)) << e.caption;
  // This is the fourth entry of the second side-bar group.
  EXPECT_EQ(sideBarGroups()[1].entries[3].item, "dxliste004");  // opens the inventory list
}

// The menu asks the table of rights: every code of an item is a right of the program, an item's
// own right (after its sub-menu's) carries the item's caption as its text, and no two items are
// guarded by the same own right. A wrong constant on an item shows as a caption mismatch.
TEST(MenuItemsTest, EachItemsOwnRightIsTheTablesRightOfItsCaption) {
  // Maps each item's own right code to the first item that used it, so a second use is reported.
  std::map<int, std::string> ownerOf;
  for (const MenuItem& item : menuItems()) {
    for (int code : item.rights) EXPECT_NE(orv::users::findRight(code), nullptr) << item.name;
    if (item.rights.empty()) continue;
    std::vector<int> expected;
    // The expected list is the sub-menu's codes followed by the item's own last code. For example,
    // a sub-menu needing {1000} and an own code of 1070 give {1000, 1070}, while an item with no
    // sub-menu expects just its own code, such as {10}.
    if (!item.menu.empty()) expected = findMenuItem(item.menu)->rights;
    expected.push_back(item.rights.back());
    EXPECT_EQ(item.rights, expected) << item.name << ": its sub-menu's rights, then its own";
    const auto* own = orv::users::findRight(item.rights.back());
    ASSERT_NE(own, nullptr) << item.name;
    EXPECT_EQ(own->text, item.caption) << item.name;
    // emplace leaves the map unchanged and returns false when the code is already taken. it then
    // points at the earlier owner.
    const auto [it, added] = ownerOf.emplace(own->code, item.name);
    EXPECT_TRUE(added) << item.name << " and " << it->second << " share " << own->code;
  }
}

}  // namespace
