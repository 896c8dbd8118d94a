/*
 * Tests the lock daemon's request parsing and its slot table. parseRequest splits a fixed-layout
 * LOCK_ line into company, slot and take or give. SlotTable::handleLine answers each line from a
 * connection id with "R:1" or "R:0". A slot is keyed by company and slot number together, and it
 * belongs to the connection that took it until that connection gives it back or disconnect drops
 * everything it holds. SlotTable(n) caps how many slots one connection holds at a time.
 */
#include "lockd/slot_table.h"

#include <gtest/gtest.h>

using namespace orv::lockd;

// The accepted rows show the layout: "LOCK_:003", three slot digits, an eight-character company
// field with trailing spaces dropped, "=", then 0 to give or 1 to take, then "@" and free text. A
// trailing "\r" is accepted, and the Ş/İ row passes with eight characters although it has more
// bytes than that.
TEST(SlotRequest, ParsesTheFixedLayout) {
  struct Case { const char* line; bool ok; const char* company; int slot; bool take; };
  const Case cases[] = {
      {"LOCK_:003001FIRMA1  =1@10.0.0.5@Ali Veli", true, "FIRMA1", 1, true},
      {"LOCK_:003002UZUNFIRM=0@@\r", true, "UZUNFIRM", 2, false},
      {"LOCK_:003001ŞİRKET  =1@a@b", true, "ŞİRKET", 1, true},
      {"LOCK_:003001        =1@@", true, "", 1, true},
      {"LOCK_:003001FIRMA1 =1@@", false, "", 0, false},      // company not 8 characters
      {"LOCK_:003001FIRMA1  =2@@", false, "", 0, false},     // mode
      {"LOCK_:003001FIRMA1  =1", false, "", 0, false},       // no "@"
      {"LOCK_:0030A1FIRMA1  =1@@", false, "", 0, false},     // slot digits
      {"LOCK_:004001FIRMA1  =1@@", false, "", 0, false},     // fixed text
      {"", false, "", 0, false},
  };
  // Failed rows stop after the result check, so their expected fields are never compared.
  for (const auto& c : cases) {
    ParsedRequest r;
    ASSERT_EQ(parseRequest(c.line, r), c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(r.company, c.company) << c.line;
    EXPECT_EQ(r.slot, c.slot) << c.line;
    EXPECT_EQ(r.take, c.take) << c.line;
  }
}

TEST(SlotTable, SlotsBelongToTheConnectionThatTookThem) {
  SlotTable t;
  // Builds the three slot digits from one number, so only slots 1 to 9 fit: slot 1 gives
  // "LOCK_:003001". COMPANY must already be padded to eight characters.
  const auto take = [](const char* company, int slot) {
    return std::string("LOCK_:00300") + std::to_string(slot) + company + "=1@ip@ad";
  };
  const auto give = [](const char* company, int slot) {
    return std::string("LOCK_:00300") + std::to_string(slot) + company + "=0@ip@ad";
  };
  EXPECT_EQ(t.handleLine(1, take("FIRMA1  ", 1)), "R:1");
  EXPECT_EQ(t.handleLine(1, take("FIRMA1  ", 1)), "R:1");  // again by its holder
  EXPECT_EQ(t.handleLine(2, take("FIRMA1  ", 1)), "R:0");
  EXPECT_EQ(t.handleLine(2, take("FIRMA1  ", 2)), "R:1");  // another slot
  EXPECT_EQ(t.handleLine(2, take("FIRMA2  ", 1)), "R:1");  // another company
  // A give from a connection that does not hold the slot fails and leaves the holder in place.
  EXPECT_EQ(t.handleLine(2, give("FIRMA1  ", 1)), "R:0");  // not its slot: stays held
  EXPECT_EQ(t.handleLine(3, take("FIRMA1  ", 1)), "R:0");
  EXPECT_EQ(t.handleLine(1, give("FIRMA1  ", 1)), "R:1");
  EXPECT_EQ(t.handleLine(3, take("FIRMA1  ", 1)), "R:1");
  EXPECT_EQ(t.handleLine(3, "GARBAGE"), "R:0");
  // Held now: FIRMA1/1 by connection 3, and FIRMA1/2 and FIRMA2/1 by connection 2; the garbage
  // line took nothing.
  EXPECT_EQ(t.heldCount(), 3u);
  // Dropping connection 2 frees both of its slots at once, leaving only FIRMA1/1.
  t.disconnect(2);
  EXPECT_EQ(t.heldCount(), 1u);
  EXPECT_EQ(t.handleLine(1, take("FIRMA2  ", 1)), "R:1");
  // Giving back a slot that no one holds still answers "R:1".
  EXPECT_EQ(t.handleLine(1, give("FIRMA9  ", 1)), "R:1");  // giving back a free slot
}

TEST(SlotTable, AConnectionHoldsAtMostItsBoundOfSlots) {
  // Each connection may hold at most two slots.
  SlotTable t(2);
  const auto take = [](char company, int slot) {
    // One letter plus seven spaces fills the eight-character company field.
    return std::string("LOCK_:00300") + std::to_string(slot) + company + "       =1@ip@ad";
  };
  EXPECT_EQ(t.handleLine(1, take('A', 1)), "R:1");
  EXPECT_EQ(t.handleLine(1, take('A', 2)), "R:1");
  EXPECT_EQ(t.handleLine(1, take('A', 2)), "R:1");  // taking a held slot again costs nothing
  EXPECT_EQ(t.handleLine(1, take('B', 1)), "R:0");  // a third slot
  EXPECT_EQ(t.handleLine(2, take('B', 1)), "R:1");  // the bound is per connection
  EXPECT_EQ(t.handleLine(1, "LOCK_:003001A       =0@ip@ad"), "R:1");
  EXPECT_EQ(t.handleLine(1, take('B', 2)), "R:1");  // a slot given back makes room
  t.disconnect(1);
  EXPECT_EQ(t.handleLine(1, take('C', 1)), "R:1");  // a reused id starts from nothing
  EXPECT_EQ(t.handleLine(1, take('C', 2)), "R:1");
  // Connection 1 holds C/1 and C/2, and connection 2 still holds B/1.
  EXPECT_EQ(t.heldCount(), 3u);
}
