// The designer's work on one layout in memory: boxes placed, copied, moved, resized, selected
// and deleted, with the current box and the changed mark. Nothing reaches the tables before
// `saveDesignAs` (right 2053). A deleted box keeps its slot (hidden, not saved) until the
// designer closes, and the next new box takes the first such slot.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/result.h"
#include "data/session.h"
#include "forms/form_model.h"
#include "users/rights.h"

namespace orv::forms {

using users::kRightFormChange;  // creating, deleting, copying and saving forms
inline constexpr int kMinBoxSize = 5;
inline constexpr int kMinFontSize = 8, kMaxFontSize = 72;   // "Font Boyu"
inline constexpr const char* kDesignSavedText = "Tasarım Ekranı Saklandı...";
inline constexpr const char* kDesignChangedQuestion = "Formun içeriği değişti. Kaydetmek istiyor musunuz ?";
inline constexpr const char* kNoSelectionText =
    "Ekranda hiç seçili alan yok. Önce, CTRL tuşu basılı iken alanlara fare ile tıklayarak seçim yapınız...";
inline constexpr const char* kFormulaErrorText = "Formülde hata var !...";

class Designer {
 public:
  explicit Designer(FormDesign design);

  const FormDesign& design() const { return design_; }
  const std::vector<FrmAlan>& boxes() const { return design_.boxes; }
  const FrmAlan& box(int index) const { return design_.boxes.at(static_cast<size_t>(index)); }
  // Any change of one box's properties (the properties dialog, fonts, colours); marks changed.
  void setBox(int index, const FrmAlan& box);
  void setHelpers(std::vector<FrmYard> helpers);

  int current() const { return current_; }
  void setCurrent(int index);            // -1: no current box
  bool changed() const { return changed_; }
  void clearChanged() { changed_ = false; }
  bool locked() const { return locked_; }
  void setLocked(bool on) { locked_ = on; }

  // "Yeni Alan Ekle": "Alan " + its number, 100 x 17 at the point (5 for a negative
  // coordinate), the layout's default font; the 200 warning when no slot is free.
  Result<int> addBox(int x, int y);
  // "Alan Çoğalt" (3 units right of and below) and "Çoklu Alan Çoğalt" (the i-th copy at
  // 3 + 7 × i units); each copy is a new box as above with the copied box's properties.
  Result<int> duplicate(int index, int offset = 3);
  Result<std::vector<int>> duplicateMany(int index, int count);
  void remove(int index);                // "Alanı Sil"

  // Arrow keys: move by units; change width or height, never below 5.
  void moveBy(int index, int dx, int dy);
  void resizeBy(int index, int dw, int dh);
  void setGeometry(int index, int x, int y, int width, int height);

  // Space and Shift+Space: the next or previous live box, going round; -1 when none.
  int nextBox(int from, bool backwards = false) const;

  int selectedCount() const;
  void setSelected(int index, bool on);
  void selectAll();
  void clearSelection();
  void invertSelection();
  void removeSelected();
  // "Sol Kenarı Eşitle", "Üst Kenarları Eşitle", "Genişlikleri Eşitle", "Yükseklikleri Eşitle":
  // every selected box takes the value; "Yatay Kaydır", "Dikey Kaydır" add units to X or Y.
  enum class Measure { Left, Top, Width, Height };
  void equalizeSelected(Measure measure, int value);
  void shiftSelected(int dx, int dy);
  // "Soldaki/Sağdaki/Alttaki/Üstteki Tüm Alanları Seç": adds every box whose left (top) edge
  // lies left of, right of, below or above the point.
  enum class Side { LeftOf, RightOf, Below, Above };
  void selectBeyond(Side side, int x, int y);
  // "Aşağıya Kaydır" / "Yukarıya Kaydır": every box whose top lies below `y` moves by `dy`.
  void shiftBelow(int y, int dy);

  // The selected boxes, or the current box when none is selected (font and alignment tools).
  std::vector<int> targets() const;

  // "Arka Plan Rengi": the colour (a stored colour value) becomes BACKGROUND of every selected
  // box; false, with nothing changed, when none is selected.
  bool setSelectedBackground(std::uint32_t color);
  // "Yazı Tipi", "Renkler", "Font Boyu" on the targets: the font's name, size and style; its
  // colour; its size, kept within 8..72.
  void setTargetsFont(const BoxFont& font);
  void setTargetsFontColor(std::uint32_t color);
  void setTargetsFontSize(int size);

  // The surface draws the live boxes in this order, the last one on top; a new box comes on top.
  // "Alanı Öne Getir" puts a box on top. Only the surface: the boxes keep their order, so their
  // numbers, the saved order and the print stay as they were.
  const std::vector<int>& drawOrder() const { return drawOrder_; }
  void bringToFront(int index);

  // The boxes as the tables will hold them after a save.
  int liveCount() const;

 private:
  FrmAlan newBoxAt(int slot, int x, int y) const;
  Result<int> place(FrmAlan box);
  bool valid(int index) const;
  void applyToTargets(const std::function<void(FrmAlan&)>& change);

  FormDesign design_;
  int current_ = -1;
  bool changed_ = false;
  bool locked_ = false;
  std::vector<int> drawOrder_;   // slots of live boxes, bottom first
};

// Saves the designer's work: without right 2053 nothing is stored and the refusal comes back
// ("Programda Bu İşlemi Yapmaya Yetkili Değilsiniz"); otherwise one transaction, and the
// changed mark is cleared only on success.
Status saveDesignAs(const Session& session, db::Database& parameters, Designer& designer);

// The formula check of the helper editor: the value, or "Formülde hata var !..." for any
// formula without one (unbalanced, division by zero, ...). Names are asked
// from `valueOf` (a text number; nothing counts as 0).
Result<double> checkFormula(const std::string& formula,
                            const std::function<std::string(const std::string&)>& valueOf = {});

}  // namespace orv::forms
