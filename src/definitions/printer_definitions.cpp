// Printer definitions and their user assignments.
#include "definitions/printer_definitions.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "common/turkish.h"
#include "data/parameters.h"
#include "definitions/definition_items.h"

namespace orv::definitions {
namespace {

// Width of Deger1 and Deger2, and of the composed user list.
constexpr size_t kFieldWidth = 240;  // Deger1 and Deger2 of paramalt
// Items 0 to 9 ("Yazıcının İsmi:" to "Geniş Mod Kaldır:") go to Deger1; items 10 to 20 and the
// printer name go to Deger2.
constexpr size_t kItemsInDeger1 = 10;

// Example: code "001" gives the assignment title "Y:001".
std::string assignmentTitle(const std::string& code) { return "Y:" + code; }

// When several rows share the title, the one with the lowest Ulas wins; with none, the result is
// an empty string, which decodes as no users.
std::string readAssignment(db::Database& db, const std::string& code) {
  auto st = db.prepare(
      "SELECT Deger1 FROM paramalt WHERE UlasParamTop = ?1 AND Baslik = ?2 ORDER BY Ulas LIMIT 1");
  st.bind(1, db::kGroupPrinterUsers).bind(2, assignmentTitle(code));
  return st.step() ? st.getText(0) : std::string();
}

// Only a "0;" prefix means everybody; otherwise names are split at ";", trimmed, and blanks
// dropped. Names are appended, so users already in `p` stay.
void decodeAssignment(const std::string& text, YaziciTanimi& p) {
  p.allUsers = text.rfind("0;", 0) == 0;
  if (p.allUsers) return;
  for (const std::string& name : split(text, ';'))
    if (!trim(name).empty()) p.users.push_back(trim(name));
}

// Each name is trimmed, passed through trUpper and followed by ";"; an empty list gives "", which
// reads back as no users.
std::string usersText(const YaziciTanimi& p) {
  if (p.allUsers) return "0;";
  std::string text;
  for (const auto& u : p.users) text += trUpper(trim(u)) + ";";
  return text;
}

// Codes are taken from Kod in both groups and from the "Y:" titles of assignment rows, so a row
// left behind by deletePrinter still holds its code.
std::set<std::string> usedCodes(db::Database& db) {
  std::set<std::string> codes;
  auto st = db.prepare("SELECT Kod, Baslik, UlasParamTop FROM paramalt WHERE UlasParamTop IN (?1, ?2)");
  st.bind(1, db::kGroupPrinters).bind(2, db::kGroupPrinterUsers);
  while (st.step()) {
    codes.insert(st.getText(0));
    const std::string title = st.getText(1);
    if (st.getInt(2) == db::kGroupPrinterUsers && title.rfind("Y:", 0) == 0) codes.insert(title.substr(2));
  }
  return codes;
}

// Returns the smallest n whose three-digit form is free: with "001" and "003" used it returns
// "002". Past 999 the form grows to "1000".
std::string freeCode(db::Database& db) {
  const std::set<std::string> used = usedCodes(db);
  for (int n = 1;; ++n) {
    char code[12];
    std::snprintf(code, sizeof code, "%03d", n);
    if (!used.count(code)) return code;
  }
}

// Single boxes and user names are checked before the composed fields, so a refusal names the box
// at fault where one does.
Status checkPrinter(const YaziciTanimi& p, const std::string& deger1, const std::string& deger2,
                    const std::string& users) {
  const auto& captions = printerItemCaptions();
  for (size_t i = 0; i < kPrinterItemCount; ++i)
    if (Status s = checkItem(captions[i], p.items[i], kPrinterItemWidth, '@'); !s) return s;
  if (Status s = checkItem("Tanımlı Yazıcı Adı:", p.printerName, kPrinterItemWidth, '@'); !s) return s;
  for (const auto& u : p.users)
    if (Status s = checkItem("Yazıcıyı Kullananlar: " + u, u, kFieldWidth, ';'); !s) return s;
  if (Status s = checkComposedWidth("\"Yazıcının İsmi:\" ile \"Geniş Mod Kaldır:\" arasındaki kutular",
                                    deger1, kFieldWidth);
      !s)
    return s;
  if (Status s = checkComposedWidth("\"Sıkışık Mod Açık:\" ile \"Grafik:\" arasındaki kutular ve yazıcı adı",
                                    deger2, kFieldWidth);
      !s)
    return s;
  return checkComposedWidth("\"Yazıcıyı Kullananlar:\" listesindeki adlar", users, kFieldWidth);
}

// Updates every assignment row with the title; only when none changed is a new row inserted,
// carrying the code in Kod too.
void writeAssignment(db::Database& db, const std::string& code, const std::string& users) {
  auto upd = db.prepare("UPDATE paramalt SET Deger1 = ?1 WHERE UlasParamTop = ?2 AND Baslik = ?3");
  upd.bind(1, users).bind(2, db::kGroupPrinterUsers).bind(3, assignmentTitle(code)).run();
  if (db.changes() > 0) return;
  auto ins = db.prepare("INSERT INTO paramalt (UlasParamTop, Kod, Baslik, Deger1) VALUES (?1, ?2, ?3, ?4)");
  ins.bind(1, db::kGroupPrinterUsers).bind(2, code).bind(3, assignmentTitle(code)).bind(4, users).run();
}

}  // namespace

// Caption order is storage order; decodePrinterItems and savePrinter depend on it by index.
const std::array<const char*, kPrinterItemCount>& printerItemCaptions() {
  static const std::array<const char*, kPrinterItemCount> captions = {
      "Yazıcının İsmi:",     "Reset:",            "NLQ On:",           "NLQ Off:",
      "Altı Çizgili Yap:",   "Altı Çizgili Kaldır:", "Pica:",          "Elite:",
      "Geniş Mod Yap:",      "Geniş Mod Kaldır:", "Sıkışık Mod Açık:", "Sıkışık Mod Kapalı:",
      "n216:",               "n216 Ters Yön:",    "Feedpaper:",        "Kalın Yazı Açık:",
      "Kalın Yazı Kapalı:",  "Vurgulu Mod Açık:", "Vurgulu Mod Kapalı:", "Sağa Hareket:",
      "Grafik:"};
  return captions;
}

// Deger1 and Deger2 are joined before splitting, so the boundary between them does not matter. The
// mark is one character with no "@" after it: "1A@B@" gives current, items "A" and "B", the rest
// empty.
void decodePrinterItems(const std::string& deger1, const std::string& deger2, YaziciTanimi& p) {
  std::string text = trim(deger1 + deger2);
  if (text.empty()) text = "0@";
  p.current = text[0] == '1';
  std::vector<std::string> parts = split(std::string_view(text).substr(1), '@');
  if (!parts.empty()) parts.pop_back();  // the text after the last "@"
  for (size_t i = 0; i < kPrinterItemCount; ++i) p.items[i] = i < parts.size() ? parts[i] : "";
  // Index 21, the 22nd part, is the printer name.
  p.printerName = parts.size() > kPrinterItemCount ? parts[kPrinterItemCount] : "";
}

std::vector<YaziciTanimi> listPrinters(db::Database& db) {
  auto st = db.prepare(
      "SELECT Ulas, Baslik, Kod, Deger1, Deger2 FROM paramalt WHERE UlasParamTop = ?1 ORDER BY Baslik, Ulas");
  st.bind(1, db::kGroupPrinters);
  std::vector<YaziciTanimi> list;
  while (st.step()) {
    YaziciTanimi p;
    p.ulas = st.getInt(0);
    p.title = st.getText(1);
    p.code = st.getText(2);
    decodePrinterItems(st.getText(3), st.getText(4), p);
    list.push_back(std::move(p));
  }
  // Assignments are read after the list is complete, one query per definition.
  for (auto& p : list) decodeAssignment(readAssignment(db, p.code), p);
  return list;
}

std::vector<YaziciTanimi>::const_iterator findPrinterByCode(const std::vector<YaziciTanimi>& list,
                                                            const std::string& code) {
  // Returns list.end() when no definition has the code.
  return std::find_if(list.begin(), list.end(), [&](const YaziciTanimi& p) { return p.code == code; });
}

Result<long long> addPrinter(db::Database& db, const std::string& name) {
  const std::string title = trim(name);
  if (title.empty()) return Result<long long>::error("Yazıcının adı boş olamaz.");
  if (Status s = checkItem("Yazıcının Adı", title, 100, '@'); !s) return s;
  try {
    // The code is chosen and inserted in one transaction.
    db::Transaction tx(db);
    auto st = db.prepare("INSERT INTO paramalt (UlasParamTop, Kod, Baslik, Deger1) VALUES (?1, ?2, ?3, '0@')");
    st.bind(1, db::kGroupPrinters).bind(2, freeCode(db)).bind(3, title).run();
    const long long ulas = db.lastInsertId();
    tx.commit();
    return ulas;
  } catch (const db::DbError& e) {
    return Result<long long>::error(std::string("Yazıcı eklenemedi: ") + e.what());
  }
}

Status savePrinter(db::Database& db, const YaziciTanimi& p) {
  // The "1"/"0" mark is followed directly by the first ten items, then the rest plus the printer
  // name: the layout decodePrinterItems expects.
  std::vector<std::string> first(p.items.begin(), p.items.begin() + kItemsInDeger1);
  std::vector<std::string> second(p.items.begin() + kItemsInDeger1, p.items.end());
  second.push_back(p.printerName);
  const std::string deger1 = (p.current ? "1" : "0") + joinItems(first);
  const std::string deger2 = joinItems(second);
  const std::string users = usersText(p);
  // Checks run before the transaction, so a refusal writes nothing.
  if (Status s = checkPrinter(p, deger1, deger2, users); !s) return s;
  try {
    db::Transaction tx(db);
    // A free code is taken inside the transaction, before the update that stores it.
    const std::string code = p.code.empty() ? freeCode(db) : p.code;
    if (p.current) clearCurrentMarks(db, db::kGroupPrinters, p.ulas);
    auto st = db.prepare("UPDATE paramalt SET Deger1 = ?1, Deger2 = ?2, Kod = ?3 WHERE Ulas = ?4 AND UlasParamTop = ?5");
    st.bind(1, deger1).bind(2, deger2).bind(3, code).bind(4, p.ulas).bind(5, db::kGroupPrinters).run();
    // Returning here skips commit, after other marks may already have been cleared.
    if (db.changes() == 0) return Status::error("Yazıcı tanımına ulaşılamıyor; başka bir kullanıcı silmiş olabilir.");
    writeAssignment(db, code, users);
    tx.commit();
    return Status::ok();
  } catch (const db::DbError& e) {
    return Status::error(std::string("Yazıcı tanımı kaydedilemedi: ") + e.what());
  }
}

// Only the definition row goes; its "Y:" row stays, so usedCodes keeps its code from being handed
// out again. Returns ok even when nothing matched.
Status deletePrinter(db::Database& db, long long ulas) {
  try {
    auto st = db.prepare("DELETE FROM paramalt WHERE Ulas = ?1 AND UlasParamTop = ?2");
    st.bind(1, ulas).bind(2, db::kGroupPrinters).run();
    return Status::ok();
  } catch (const db::DbError& e) {
    return Status::error(std::string("Yazıcı tanımı silinemedi: ") + e.what());
  }
}

}  // namespace orv::definitions
