// Printer definitions (group 2) and their assignments to users (group 99) as the parameter
// screen edits them. A definition row keeps "1"/"0" (current or not) and 21 items in Deger1
// and Deger2, each ended by "@"; an assignment row "Y:" + code lists the users, each ended by
// ";" ("0;" for everybody). So "@" in an item and ";" in a user name are refused: they would
// split the text in the wrong places.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/result.h"
#include "data/database.h"

namespace orv::definitions {

inline constexpr size_t kPrinterItemCount = 21;  // the name and twenty control sequences
inline constexpr size_t kPrinterItemWidth = 100;

// The captions of the 21 boxes, from "Yazıcının İsmi:" to "Grafik:".
const std::array<const char*, kPrinterItemCount>& printerItemCaptions();

struct YaziciTanimi {
  long long ulas = 0;
  std::string title;                                // Baslik, the name in the list
  std::string code;                                 // Kod
  bool current = false;                             // "Geçerli Yazıcı"
  std::array<std::string, kPrinterItemCount> items;  // name, reset, ..., graphics
  std::string printerName;                          // "Tanımlı Yazıcı Adı:"
  bool allUsers = false;                            // "Hepsi"
  std::vector<std::string> users;                   // upper-cased user names
};

// Every definition in title order, with its assignment.
std::vector<YaziciTanimi> listPrinters(db::Database& params);
std::vector<YaziciTanimi>::const_iterator findPrinterByCode(const std::vector<YaziciTanimi>& list,
                                                            const std::string& code);

// Fills the items from Deger1 and Deger2 ("0@" when both are empty); missing items are empty.
void decodePrinterItems(const std::string& deger1, const std::string& deger2, YaziciTanimi& out);

// "Ekle": a definition named `name` (trimmed, not empty) with "0@", and a code no other
// definition and no assignment row uses ("001", "002", ...), so its users are its own.
// Its Ulas.
Result<long long> addPrinter(db::Database& params, const std::string& name);

// "Kaydet" in one transaction: the items checked (at most 100 characters, no "@"; the
// composed Deger1 and Deger2 must fit their 240 characters), the user names (no ";"); a
// current definition clears the mark of every other; the assignment row written or appended.
// A definition without a code gets one first.
Status savePrinter(db::Database& params, const YaziciTanimi& printer);

// "Sil": the definition goes, its assignment row stays.
Status deletePrinter(db::Database& params, long long ulas);

}  // namespace orv::definitions
