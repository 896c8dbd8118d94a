// The sample forms as rows of the form tables. Design units are hundredths of an inch; a
// shape's box has a size of its own only so that the designer can show and pick it.
#include "data/sample_forms.h"

#include <string>
#include <vector>

#include "data/rows.h"

namespace orv::db {
namespace {

// One box of a sample form, with its fields in the order of the FrmAlan columns they fill. kaynak
// decides how param1 and param2 are read, as captionOf shows.
struct SampleBox {
  int x, y, width, height;
  int kaynak;               // 0 card, 1 system, 2 fixed text, 3 function
  const char* param1;
  const char* param2;
  int alignment;            // 0 left, 1 right, 2 centre
  const char* cerceve;
  const char* font;         // name@#size@#colour@#B@#I@#U
};

constexpr const char* kPlain = "Arial@#10@#0@# @# @# ";
constexpr const char* kBold = "Arial@#10@#0@#B@# @# ";
constexpr const char* kTitle = "Arial@#14@#0@#B@# @# ";

const std::vector<SampleBox>& handoverBoxes() {
  // A function-local static, built once on the first call and returned by reference, so the boxes
  // live as long as the program.
  static const std::vector<SampleBox> boxes = {
      {150, 60, 520, 34, 2, "DEMİRBAŞ ZİMMET FORMU", "", 2, "01111", kTitle},
      {480, 110, 80, 17, 2, "Tarih :", "", 1, "00000", kBold},
      {565, 110, 105, 17, 1, "Tarih", "", 0, "00000", kPlain},
      {60, 150, 35, 17, 3, "Dikdörtgen Çiz", "40;0;660;215;2", 0, "00000", kPlain},
      {110, 160, 150, 17, 2, "Bölüm :", "", 0, "00000", kBold},
      {270, 160, 440, 17, 0, "KART", "BOLUM_KOD;-;BOLUM", 0, "00000", kPlain},
      {110, 185, 150, 17, 2, "Demirbaş Kodu :", "", 0, "00000", kBold},
      {270, 185, 440, 17, 0, "KART", "SABITKIYMET", 0, "00000", kPlain},
      {110, 210, 150, 17, 2, "Demirbaş Adı :", "", 0, "00000", kBold},
      {270, 210, 440, 17, 0, "KART", "ADI", 0, "00000", kPlain},
      {110, 235, 150, 17, 2, "Açıklama :", "", 0, "00000", kBold},
      {270, 235, 440, 17, 0, "KART", "ACIKLAMA", 0, "00000", kPlain},
      {110, 260, 150, 17, 2, "Seri No :", "", 0, "00000", kBold},
      {270, 260, 440, 17, 0, "KART", "SERINO", 0, "00000", kPlain},
      {110, 285, 150, 17, 2, "Alış Tarihi :", "", 0, "00000", kBold},
      {270, 285, 440, 17, 0, "KART", "ALIS_TARIHI", 0, "00000", kPlain},
      {110, 310, 150, 17, 2, "Alış Tutarı :", "", 0, "00000", kBold},
      {270, 310, 440, 17, 0, "KART", "ALIS_TUTARI", 0, "00000", kPlain},
      {110, 335, 150, 17, 2, "Zimmetli Kişi :", "", 0, "00000", kBold},
      {270, 335, 440, 17, 0, "KART", "ZIMMET", 0, "00000", kPlain},
      {100, 390, 620, 17, 2, "Yukarıda bilgileri yazılı demirbaşı sağlam ve çalışır durumda teslim aldım.",
       "", 0, "00000", kPlain},
      {120, 470, 200, 17, 2, "Teslim Eden", "", 2, "00000", kBold},
      {500, 470, 200, 17, 2, "Teslim Alan", "", 2, "00000", kBold},
      {120, 540, 200, 17, 1, "Kullanıcı Adı", "", 2, "01000", kPlain},  // signed above the name
      {500, 540, 200, 17, 0, "KART", "ZIMMET", 2, "01000", kPlain},
  };
  return boxes;
}

// A 70 mm x 35 mm label: the paper size row (placed beside the label, so the designer shows
// it), then code, name, department and custodian.
const std::vector<SampleBox>& labelBoxes() {
  static const std::vector<SampleBox> boxes = {
      {300, 8, 90, 17, 3, "Sayfa Boyutu", "700;350", 0, "00000", kPlain},
      {8, 8, 260, 30, 0, "KART", "SABITKIYMET", 2, "01111", "Arial@#12@#0@#B@# @# "},
      {8, 44, 260, 20, 0, "KART", "ADI", 2, "00000", kPlain},
      {8, 68, 260, 18, 0, "KART", "BOLUM", 2, "00000", "Arial@#8@#0@# @# @# "},
      {8, 90, 260, 18, 0, "KART", "ZIMMET", 2, "00000", "Arial@#8@#0@# @#I@# "},
  };
  return boxes;
}

// Card fields show as "KART -> SABITKIYMET", functions as "F:" plus the function name, and system
// values and fixed texts as their param1.
std::string captionOf(const SampleBox& b) {
  switch (b.kaynak) {
    case 0: return std::string(b.param1) + " -> " + b.param2;
    case 3: return std::string("F:") + b.param1;
    default: return b.param1;
  }
}

// A failed check or write becomes a DbError. The first failure therefore stops addSampleForms, and
// the caller's transaction undoes any part already written.
long long insertOrThrow(Database& db, const char* tableName, const Row& row) {
  auto r = insertRow(db, table(tableName), row);
  if (!r) throw DbError(r.message());
  return r.value();
}

void addSampleForm(Database& db, const char* name, const char* defaults, const std::vector<SampleBox>& boxes) {
  // The form row comes first because its rowid is the ULASFORMTOP link of the layout and of every
  // box. The layout's rowid becomes each box's ULASFORMALT.
  const long long formId = insertOrThrow(db, "formtop", Row{{"FORMADI", std::string(name)}, {"CINS", std::string("A")}});
  const long long layoutId = insertOrThrow(
      db, "formAlt",
      Row{{"ULASFORMTOP", formId}, {"LEFT", 0LL}, {"TOP", 0LL}, {"BaskiSekli", 1LL}, {"REPORTNAME", std::string(name)},
          {"DEFAULTFONT", std::string(defaults)}, {"Aktif", 1LL}});
  // Boxes are named "Alan 1", "Alan 2" and so on in list order; the pre-increment makes the first
  // number 1.
  int number = 0;
  for (const SampleBox& b : boxes) {
    insertOrThrow(db, "FrmAlan",
                  Row{{"ULASFORMTOP", formId}, {"ULASFORMALT", layoutId}, {"X", static_cast<long long>(b.x)},
                      {"Y", static_cast<long long>(b.y)}, {"WIDTH", static_cast<long long>(b.width)},
                      {"HEIGHT", static_cast<long long>(b.height)}, {"CAPTION", captionOf(b)},
                      {"ALANADI", "Alan " + std::to_string(++number)}, {"KAYNAK", static_cast<long long>(b.kaynak)},
                      {"PARAM1", std::string(b.param1)}, {"PARAM2", std::string(b.param2)}, {"YONU", 0LL},
                      {"ALIGNMENT", static_cast<long long>(b.alignment)}, {"BACKGROUND", 0xFFFFFFLL},
                      {"CERCEVE", std::string(b.cerceve)}, {"YUVARLA", 0LL}, {"FONT", std::string(b.font)}});
  }
}

}  // namespace

// The handover form is added before the label, both in the same parameter database, each with its
// own DEFAULTFONT text.
void addSampleForms(Database& parameters) {
  addSampleForm(parameters, kSampleHandoverForm, "Arial@#0@#10@#0@#0", handoverBoxes());
  addSampleForm(parameters, kSampleLabelForm, "Arial@#0@#8@#700@#350", labelBoxes());
}

}  // namespace orv::db
