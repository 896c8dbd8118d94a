// The designer's operations on a layout in memory.
#include "forms/designer.h"

#include <algorithm>

#include "common/expression.h"
#include "common/turkish.h"
#include "forms/form_store.h"
#include "users/login.h"

namespace orv::forms {

// Lists the live boxes in box order, so a loaded layout is drawn with later boxes over earlier
// ones until `bringToFront` or `place` changes that order.
Designer::Designer(FormDesign design) : design_(std::move(design)) {
  for (int i = 0; i < static_cast<int>(design_.boxes.size()); ++i)
    if (valid(i)) drawOrder_.push_back(i);
}

// Every per-index operation starts with this test, so an index of -1, one past the end or a
// deleted slot makes the call do nothing.
bool Designer::valid(int index) const {
  return index >= 0 && index < static_cast<int>(design_.boxes.size()) && !design_.boxes[static_cast<size_t>(index)].deleted;
}

void Designer::setBox(int index, const FrmAlan& box) {
  if (!valid(index)) return;
  design_.boxes[static_cast<size_t>(index)] = box;
  changed_ = true;
}

// Helpers past `kMaxHelpers` are dropped and each name and formula is cut to its width before the
// comparison, so handing back an unchanged list leaves the changed mark alone.
void Designer::setHelpers(std::vector<FrmYard> helpers) {
  if (helpers.size() > static_cast<size_t>(kMaxHelpers)) helpers.resize(kMaxHelpers);
  for (FrmYard& h : helpers) {
    h.adi = leftChars(h.adi, kHelperNameWidth);
    h.formul = leftChars(h.formul, kHelperFormulaWidth);
  }
  // The comparison has to come before the move, which leaves `helpers` in an unspecified state.
  if (helpers != design_.helpers) changed_ = true;
  design_.helpers = std::move(helpers);
}

void Designer::setCurrent(int index) { current_ = valid(index) ? index : -1; }

// The name built from `slot` is a placeholder: `place` rewrites it from the slot the box really
// gets. A negative coordinate becomes 5, so (-3, 40) yields (5, 40).
FrmAlan Designer::newBoxAt(int slot, int x, int y) const {
  FrmAlan box;
  box.alanAdi = "Alan " + std::to_string(slot + 1);
  box.x = x < 0 ? 5 : x;
  box.y = y < 0 ? 5 : y;
  box.font.name = design_.layout.defaults.fontName;
  box.font.size = design_.layout.defaults.fontSize;
  box.font.color = design_.layout.defaults.fontColor;
  box.caption = boxCaption(box);
  return box;
}

// The first deleted slot is reused before the vector grows. For boxes 0..3 with box 2 deleted, the
// new box goes to slot 2 and is named "Alan 3". Only an append can hit `kMaxBoxes`.
Result<int> Designer::place(FrmAlan box) {
  auto& boxes = design_.boxes;
  const auto free = std::find_if(boxes.begin(), boxes.end(), [](const FrmAlan& b) { return b.deleted; });
  int slot = static_cast<int>(free - boxes.begin());
  // When there is no free slot, `slot` equals the current size, so the pushed box lands exactly at
  // that index.
  if (free == boxes.end() && static_cast<int>(boxes.size()) >= kMaxBoxes) return Status::error(tooManyBoxesText());
  box.alanAdi = "Alan " + std::to_string(slot + 1);
  if (free == boxes.end()) {
    boxes.push_back(std::move(box));
  } else {
    *free = std::move(box);
  }
  // A reused slot was erased from `drawOrder_` in `remove`, so pushing it here puts the new box on
  // top without listing it twice.
  drawOrder_.push_back(slot);
  changed_ = true;
  return slot;
}

Result<int> Designer::addBox(int x, int y) { return place(newBoxAt(0, x, y)); }

// The copy starts as a fresh box and takes only the properties listed below, so its name, deletion
// and selection state come from `newBoxAt` and `place`. A position that ends up negative is moved
// to 5.
Result<int> Designer::duplicate(int index, int offset) {
  if (!valid(index)) return Status::error("Alan açılamıyor !...");
  const FrmAlan& from = box(index);
  FrmAlan copy = newBoxAt(0, from.x + offset, from.y + offset);
  copy.kaynak = from.kaynak;
  copy.param1 = from.param1;
  copy.param2 = from.param2;
  copy.width = from.width;
  copy.height = from.height;
  copy.font = from.font;
  copy.alignment = from.alignment;
  copy.background = from.background;
  copy.cerceve = from.cerceve;
  copy.caption = "Kopya_" + from.caption;
  return place(std::move(copy));
}

// The i-th copy is offset by 3 + 7 × i, so three copies land 10, 17 and 24 units away. The first
// failure returns its error, and copies already placed stay. A count of zero or less returns an
// empty list.
Result<std::vector<int>> Designer::duplicateMany(int index, int count) {
  std::vector<int> made;
  for (int i = 1; i <= count; ++i) {
    auto slot = duplicate(index, 3 + 7 * i);
    if (!slot) return slot.status();
    made.push_back(slot.value());
  }
  return made;
}

// The slot stays in `boxes` marked deleted, which keeps every other box's index the same. Only the
// draw order, the selection and the current box forget it.
void Designer::remove(int index) {
  if (!valid(index)) return;
  FrmAlan& b = design_.boxes[static_cast<size_t>(index)];
  b.deleted = true;
  b.selected = false;
  std::erase(drawOrder_, index);
  if (current_ == index) current_ = -1;
  changed_ = true;
}

void Designer::moveBy(int index, int dx, int dy) {
  if (!valid(index)) return;
  FrmAlan& b = design_.boxes[static_cast<size_t>(index)];
  b.x += dx;
  b.y += dy;
  changed_ = true;
}

// Each size is floored at `kMinBoxSize`, so a width of 8 shrunk by 10 becomes 5.
void Designer::resizeBy(int index, int dw, int dh) {
  if (!valid(index)) return;
  FrmAlan& b = design_.boxes[static_cast<size_t>(index)];
  b.width = std::max(kMinBoxSize, b.width + dw);
  b.height = std::max(kMinBoxSize, b.height + dh);
  changed_ = true;
}

void Designer::setGeometry(int index, int x, int y, int width, int height) {
  if (!valid(index)) return;
  FrmAlan& b = design_.boxes[static_cast<size_t>(index)];
  b.x = x;
  b.y = y;
  b.width = std::max(kMinBoxSize, width);
  b.height = std::max(kMinBoxSize, height);
  changed_ = true;
}

// The double modulo keeps the index in range going backwards: with 4 boxes, starting at 0 and
// stepping back gives ((0 - 1) % 4 + 4) % 4 = 3. When `from` is the only live box, step n returns
// `from` itself. An empty layout skips the loop, which also avoids a modulo by zero.
int Designer::nextBox(int from, bool backwards) const {
  const int n = static_cast<int>(design_.boxes.size());
  for (int step = 1; step <= n; ++step) {
    const int i = ((from + (backwards ? -step : step)) % n + n) % n;
    if (valid(i)) return i;
  }
  return -1;
}

int Designer::selectedCount() const {
  return static_cast<int>(std::count_if(design_.boxes.begin(), design_.boxes.end(),
                                        [](const FrmAlan& b) { return b.selected && !b.deleted; }));
}

void Designer::setSelected(int index, bool on) {
  if (valid(index)) design_.boxes[static_cast<size_t>(index)].selected = on;
}

void Designer::selectAll() {
  for (FrmAlan& b : design_.boxes) b.selected = !b.deleted;
}

void Designer::clearSelection() {
  for (FrmAlan& b : design_.boxes) b.selected = false;
}

void Designer::invertSelection() {
  for (FrmAlan& b : design_.boxes) b.selected = !b.deleted && !b.selected;
}

// `remove` clears `selected`, and a selected deleted box fails `valid` there, so no box is removed
// twice.
void Designer::removeSelected() {
  for (int i = 0; i < static_cast<int>(design_.boxes.size()); ++i) {
    if (design_.boxes[static_cast<size_t>(i)].selected) remove(i);
  }
}

// `changed_` is set only when at least one selected live box was touched.
void Designer::equalizeSelected(Measure measure, int value) {
  for (FrmAlan& b : design_.boxes) {
    if (!b.selected || b.deleted) continue;
    switch (measure) {
      case Measure::Left: b.x = value; break;
      case Measure::Top: b.y = value; break;
      case Measure::Width: b.width = std::max(kMinBoxSize, value); break;
      case Measure::Height: b.height = std::max(kMinBoxSize, value); break;
    }
    changed_ = true;
  }
}

void Designer::shiftSelected(int dx, int dy) {
  for (FrmAlan& b : design_.boxes) {
    if (!b.selected || b.deleted) continue;
    b.x += dx;
    b.y += dy;
    changed_ = true;
  }
}

// This only adds to the selection. A box exactly on the point is not taken, and only x or only y
// is compared, depending on `side`. Selection alone does not mark the layout changed.
void Designer::selectBeyond(Side side, int x, int y) {
  for (FrmAlan& b : design_.boxes) {
    if (b.deleted) continue;
    const bool beyond = side == Side::LeftOf ? b.x < x : side == Side::RightOf ? b.x > x
                        : side == Side::Below ? b.y > y : b.y < y;
    if (beyond) b.selected = true;
  }
}

// The comparison is strict, so a box whose top is exactly at `y` stays. A negative `dy` moves the
// boxes up.
void Designer::shiftBelow(int y, int dy) {
  for (FrmAlan& b : design_.boxes) {
    if (b.deleted || b.y <= y) continue;
    b.y += dy;
    changed_ = true;
  }
}

// Returned in box order. The current box is used only when nothing live is selected.
std::vector<int> Designer::targets() const {
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(design_.boxes.size()); ++i) {
    if (valid(i) && design_.boxes[static_cast<size_t>(i)].selected) out.push_back(i);
  }
  if (out.empty() && valid(current_)) out.push_back(current_);
  return out;
}

void Designer::applyToTargets(const std::function<void(FrmAlan&)>& change) {
  for (int i : targets()) {
    change(design_.boxes[static_cast<size_t>(i)]);
    changed_ = true;
  }
}

// Unlike the font tools, the current box is never used as a fallback here.
bool Designer::setSelectedBackground(std::uint32_t color) {
  if (selectedCount() == 0) return false;
  for (FrmAlan& b : design_.boxes) {
    if (b.selected && !b.deleted) b.background = color;
  }
  changed_ = true;
  return true;
}

// Each box keeps its own font colour, and only the name, style and clamped size change. A
// requested size of 100 becomes 72.
void Designer::setTargetsFont(const BoxFont& font) {
  applyToTargets([&font](FrmAlan& b) {
    const std::uint32_t color = b.font.color;
    b.font = font;
    b.font.size = std::clamp(font.size, kMinFontSize, kMaxFontSize);
    b.font.color = color;
  });
}

void Designer::setTargetsFontColor(std::uint32_t color) {
  applyToTargets([color](FrmAlan& b) { b.font.color = color; });
}

void Designer::setTargetsFontSize(int size) {
  applyToTargets([size](FrmAlan& b) { b.font.size = std::clamp(size, kMinFontSize, kMaxFontSize); });
}

// This changes only the surface's order, so it does not mark the layout changed.
void Designer::bringToFront(int index) {
  if (!valid(index)) return;
  std::erase(drawOrder_, index);
  drawOrder_.push_back(index);
}

int Designer::liveCount() const {
  return static_cast<int>(std::count_if(design_.boxes.begin(), design_.boxes.end(),
                                        [](const FrmAlan& b) { return !b.deleted; }));
}

// The right is checked before anything is written. The changed mark survives a failed save, so the
// question about unsaved changes still comes up.
Status saveDesignAs(const Session& session, db::Database& parameters, Designer& designer) {
  if (!session.hasRight(kRightFormChange)) return Status::error(users::kNoRightText);
  if (Status s = saveDesign(parameters, designer.design()); !s) return s;
  designer.clearChanged();
  return Status::ok();
}

// `onCalculatingExtData` is set only for a non-empty callback, so an empty one leaves the
// resolver's own handling in place. An unbalanced formula is refused before calculating.
Result<double> checkFormula(const std::string& formula, const std::function<std::string(const std::string&)>& valueOf) {
  OrvanResolver resolver;
  resolver.formula = formula;
  if (valueOf) resolver.onCalculatingExtData = valueOf;
  if (!resolver.isBalanced()) return Result<double>::error(kFormulaErrorText);
  auto value = resolver.calculate();  // division by zero and the like: the same message here
  if (!value) return Result<double>::error(kFormulaErrorText);
  return value;
}

}  // namespace orv::forms
