// The user-designed forms in memory: a form (`formtop`), its layouts (`formAlt`), the boxes of
// a layout (`FrmAlan`) and its helper formulas (`FrmYard`). Plain values: the storage
// (forms/form_store.h) reads and writes them, the designer edits a `FormDesign`, the printer
// works on the `PrintLayout` that `toPrintLayout` derives from a design.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::forms {

inline constexpr int kMaxBoxes = 200;     // boxes of one layout
inline constexpr int kMaxHelpers = 20;    // helper formulas of one layout
inline constexpr int kPositionLimit = 2000;  // `LEFT` and `TOP` lie in -2000..2000
inline constexpr std::uint32_t kWhite = 0xFFFFFF;

// Field widths in characters, as the tables and the designer keep them.
inline constexpr int kFormNameWidth = 35;       // FORMADI
inline constexpr int kKindWidth = 10;           // CINS
inline constexpr int kReportNameWidth = 50;     // REPORTNAME
inline constexpr int kBitmapFileWidth = 80;     // BITMAPFILE
inline constexpr int kPrinterNameWidth = 50;    // Printer_name
inline constexpr int kDefaultFontWidth = 50;    // DEFAULTFONT
inline constexpr int kBoxNameWidth = 20;        // ALANADI as the designer keeps it
inline constexpr int kParam1Width = 150;
inline constexpr int kParam2Width = 80;
inline constexpr int kMaskWidth = 10;
inline constexpr int kFrameWidth = 5;           // CERCEVE
inline constexpr int kHelperNameWidth = 80;
inline constexpr int kHelperFormulaWidth = 150;

// The text "Sayfa Boyutu" in PARAM1 makes a box row the layout's paper size ("width;length").
inline constexpr std::string_view kPageSizeName = "Sayfa Boyutu";

// Value sources of a box (`KAYNAK`).
enum class Source : int {
  Table = 0,       // "Tablodan Oku"
  System = 1,      // "Sistemden Al"
  FixedText = 2,   // "Sabit Text"
  Function = 3,    // "Fonksiyon"
  Ledger = 4,      // "Amortisman Değerleri"
  Loop = 5,        // "Döngülü İşlemler"
  Spaced = 6,      // "Aralıklı Değer Yaz"
};
inline constexpr int kSourceCount = 7;
const char* sourceName(int kaynak);  // the designer's name, "" outside 0..6

// Writing direction (`YONU`): times 90 degrees.
enum class Direction : int { Right = 0, Up = 1, Left = 2, Down = 3 };
// Alignment of the text in its box (`ALIGNMENT`).
enum class Alignment : int { Left = 0, Right = 1, Centre = 2 };

// A box's font (`FONT`: name@#size@#colour@#B@#I@#U).
struct BoxFont {
  std::string name = "Arial Tur";
  int size = 10;
  std::uint32_t color = 0;   // RGB colour value
  bool bold = false, italic = false, underline = false;
  friend bool operator==(const BoxFont&, const BoxFont&) = default;
};
BoxFont parseBoxFont(std::string_view text);   // size 10, colour 0 when not whole numbers
std::string formatBoxFont(const BoxFont& font);

// The defaults of a layout (`DEFAULTFONT`: name@#colour@#size@#paper width@#paper length; the
// paper in tenths of a millimetre, 0 = the printer's own). Note colour before size.
struct LayoutDefaults {
  std::string fontName = "Arial Tur";
  std::uint32_t fontColor = 0;
  int fontSize = 10;
  int paperWidth = 0, paperLength = 0;
  friend bool operator==(const LayoutDefaults&, const LayoutDefaults&) = default;
};
LayoutDefaults parseLayoutDefaults(std::string_view text);  // empty text: the defaults above
std::string formatLayoutDefaults(const LayoutDefaults& defaults);

// One `formtop` row.
struct FormTop {
  std::int64_t ulas = 0;       // ULAS, 0 while not stored
  std::string formAdi;         // FORMADI
  std::string cins;            // CINS; the card offers forms of kind "A"
  friend bool operator==(const FormTop&, const FormTop&) = default;
};

// One `formAlt` row: a layout of a form.
struct FormAlt {
  std::int64_t ulas = 0;            // ULAS
  std::int64_t ulasFormTop = 0;     // ULASFORMTOP
  int left = 0, top = 0;            // LEFT, TOP (design units, -2000..2000)
  bool portrait = true;             // BaskiSekli: "Dikey Sayfa" when true
  std::string bitmapFile;           // BITMAPFILE, a file name in the "Form Path" folder
  std::string reportName;           // REPORTNAME
  LayoutDefaults defaults;          // DEFAULTFONT
  bool aktif = false;               // Aktif
  std::string printerName;          // Printer_name; empty: the current printer
  friend bool operator==(const FormAlt&, const FormAlt&) = default;
};

// One `FrmAlan` row: a box of a layout, plus the designer's selection and deletion marks
// (neither is stored; a deleted box keeps its slot until the designer closes).
struct FrmAlan {
  int x = 0, y = 0;                 // X, Y: top-left corner in design units
  int width = 100, height = 17;     // WIDTH, HEIGHT
  std::string caption;              // CAPTION: shown in the designer only
  std::string alanAdi;              // ALANADI
  int kaynak = 0;                   // KAYNAK (Source)
  std::string param1;               // PARAM1
  std::string param2;               // PARAM2
  int yonu = 0;                     // YONU (Direction)
  int alignment = 0;                // ALIGNMENT (Alignment)
  std::uint32_t background = kWhite;  // BACKGROUND; 0 prints as white
  std::string cerceve = "00000";    // CERCEVE: pen style digit, then top, right, bottom, left
  int yuvarla = 0;                  // YUVARLA: rounding step, 0 none
  std::string maske;                // MASKE: number or date picture
  BoxFont font;                     // FONT
  bool selected = false;            // designer only
  bool deleted = false;             // designer only
  bool isPageSize() const { return param1 == kPageSizeName; }
  friend bool operator==(const FrmAlan&, const FrmAlan&) = default;
};

// One `FrmYard` row: a helper formula of a layout.
struct FrmYard {
  std::string adi;        // ADI
  std::string formul;     // FORMUL
  int calcPlace = 0;      // CALC_PLACE: kept when read, never written by the designer
  friend bool operator==(const FrmYard&, const FrmYard&) = default;
};

// A layout with its boxes and helpers, in table order: what the designer edits and saves and
// what an export carries.
struct FormDesign {
  FormAlt layout;
  std::vector<FrmAlan> boxes;
  std::vector<FrmYard> helpers;
  friend bool operator==(const FormDesign&, const FormDesign&) = default;
};

// A whole form: its row and every layout with its boxes and helpers (export and import).
struct FormDefinition {
  FormTop form;
  std::vector<FormDesign> layouts;
  friend bool operator==(const FormDefinition&, const FormDefinition&) = default;
};

// A helper as the printer holds it: cut to 80 and 150 characters; an excluded helper ("DATA_OKU"
// or a formula beginning "T.") keeps the value 0 and is never calculated.
struct PrintHelper {
  std::string name;
  std::string formula;
  double value = 0;
  bool excluded = false;
  friend bool operator==(const PrintHelper&, const PrintHelper&) = default;
};

// One layout prepared for printing: at most 200 boxes without the "Sayfa Boyutu" rows, BACKGROUND
// 0 turned white, CERCEVE cut and padded to 5 characters, PARAM2 cut to 80 and MASKE to 10; at
// most 20 helpers. The paper size comes from the last "Sayfa Boyutu" row, else DEFAULTFONT.
struct PrintLayout {
  std::int64_t formId = 0, layoutId = 0;
  bool portrait = true;
  int left = 0, top = 0;
  int paperWidth = 0, paperLength = 0;   // tenths of a millimetre; 0 = the printer's paper
  std::string printerName;
  std::vector<FrmAlan> boxes;
  std::vector<PrintHelper> helpers;
};
PrintLayout toPrintLayout(const FormDesign& design);

// The text the designer shows on a box and stores as CAPTION: source 0 PARAM1 " -> " PARAM2,
// 1 and 2 PARAM1, 3 "F:", 4 "M:", 5 "Y:", 6 "D:" followed by PARAM1.
std::string boxCaption(const FrmAlan& box);

// CERCEVE cut or padded on the right with "0" to 5 characters; with `digitsOnly`, characters
// other than "0".."5" read as "0" (the properties dialog).
std::string normalizedFrame(std::string_view cerceve, bool digitsOnly = false);

}  // namespace orv::forms
