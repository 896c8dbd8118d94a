// Form pages to and from the preview's page files. Only the values that differ from an empty
// operation are written; reading takes a missing value as the empty operation's.
#include "forms/form_page_file.h"

#include <array>
#include <cmath>
#include <utility>

#include "common/json.h"

namespace orv::forms {
namespace {

// Serves both directions. A kind without an entry here is written with no "op" member, and readOp
// then refuses it.
constexpr std::array<std::pair<FormOp::Kind, const char*>, 9> kKinds{{
    {FormOp::Kind::Font, "font"},
    {FormOp::Kind::Pen, "pen"},
    {FormOp::Kind::Fill, "fill"},
    {FormOp::Kind::Text, "text"},
    {FormOp::Kind::RotatedText, "rtext"},
    {FormOp::Kind::Line, "line"},
    {FormOp::Kind::Rect, "rect"},
    {FormOp::Kind::Ellipse, "ellipse"},
    {FormOp::Kind::Picture, "picture"},
}};

// Each int member of FormOp with its JSON key. opJson and readOp both loop over this table, so a
// member added here is written and read with no other change.
constexpr std::array<std::pair<const char*, int FormOp::*>, 12> kWholes{{
    {"style", &FormOp::style}, {"width", &FormOp::width}, {"x", &FormOp::x},          {"y", &FormOp::y},
    {"x2", &FormOp::x2},       {"y2", &FormOp::y2},       {"left", &FormOp::left},    {"top", &FormOp::top},
    {"right", &FormOp::right}, {"bottom", &FormOp::bottom}, {"angle", &FormOp::angle}, {"size", &FormOp::size},
}};

// Default bound for readInt. It lies below the int maximum, so the cast in readInt stays in range.
constexpr double kLargestCoordinate = 1e9;

Status badFile() { return Status::error("Form sayfa dosyası okunamadı: biçim hatalı."); }

// A missing member keeps `out`; anything but a whole number within `largest` is refused.
bool readWhole(const JsonValue& v, std::string_view key, double largest, double& out) {
  // A missing member is no error and leaves the caller's value unchanged.
  const JsonValue* m = v.member(key);
  if (!m) return true;
  if (m->kind() != JsonValue::Kind::Number) return false;
  const double d = m->asNumber();
  // Fractions and values beyond the bound are refused. For example 2.5 fails, and so does 2e9
  // against the default bound.
  if (d != std::trunc(d) || std::abs(d) > largest) return false;
  out = d;
  return true;
}

// The current value is the starting point, so a missing key keeps what `out` already holds.
bool readInt(const JsonValue& v, std::string_view key, int& out, double largest = kLargestCoordinate) {
  double d = out;
  if (!readWhole(v, key, largest, d)) return false;
  out = static_cast<int>(d);
  return true;
}

bool readColor(const JsonValue& v, std::string_view key, std::uint32_t& out) {
  double d = out;
  // The range is 0..0xFFFFFFFF: -1 is refused and 4294967295 is accepted.
  if (!readWhole(v, key, 0xFFFFFFFF, d) || d < 0) return false;
  out = static_cast<std::uint32_t>(d);
  return true;
}

JsonValue fontJson(const OpFont& f) {
  JsonValue v = JsonValue::object();
  // Colour goes out as long long so every uint32 value stays a non-negative JSON number.
  v.set("name", f.name).set("height", f.pixelHeight).set("color", static_cast<long long>(f.color));
  v.set("bold", f.bold).set("italic", f.italic).set("underline", f.underline);
  return v;
}

bool readFont(const JsonValue* v, OpFont& f) {
  // A page file with no "font" member keeps the op's default font.
  if (!v) return true;
  if (!v->isObject()) return false;
  f.name = v->text("name");
  f.bold = v->flag("bold");
  f.italic = v->flag("italic");
  f.underline = v->flag("underline");
  // Name and flags are taken first; the op is refused only when height or colour fails its
  // whole-number check.
  return readInt(*v, "height", f.pixelHeight) && readColor(*v, "color", f.color);
}

JsonValue opJson(const FormOp& op) {
  // Values equal to a default FormOp are left out. readOp is handed a fresh FormOp, so each
  // left-out member reads back as that same default.
  static const FormOp empty;
  JsonValue v = JsonValue::object();
  for (const auto& [kind, name] : kKinds) {
    if (kind == op.kind) v.set("op", name);
  }
  if (op.font != empty.font) v.set("font", fontJson(op.font));
  for (const auto& [name, field] : kWholes) {
    if (op.*field != empty.*field) v.set(name, op.*field);
  }
  if (op.color != empty.color) v.set("color", static_cast<long long>(op.color));
  if (!op.text.empty()) v.set("text", op.text);
  return v;
}

// A single refused op makes formPageFromJson refuse the whole page.
bool readOp(const JsonValue& v, FormOp& op) {
  if (!v.isObject()) return false;
  const std::string name = v.text("op");
  bool known = false;
  for (const auto& [kind, kindName] : kKinds) {
    if (name != kindName) continue;
    op.kind = kind;
    known = true;
  }
  // An unknown or missing "op" name is refused before any member is read.
  if (!known || !readFont(v.member("font"), op.font) || !readColor(v, "color", op.color)) return false;
  for (const auto& [key, field] : kWholes) {
    if (!readInt(v, key, op.*field)) return false;
  }
  op.text = v.text("text");
  return true;
}

}  // namespace

std::string formPageToJson(const FormPage& page) {
  JsonValue root = JsonValue::object();
  // Format and version are written first so formPageFromJson can recognise the file.
  root.set("format", kFormPageFormat).set("version", kFormPageVersion);
  root.set("resX", page.resX).set("resY", page.resY).set("portrait", page.portrait);
  root.set("paperWidth", page.paperWidth).set("paperLength", page.paperLength);
  JsonValue ops = JsonValue::array();
  for (const FormOp& op : page.ops) ops.push(opJson(op));
  root.set("ops", std::move(ops));
  JsonValue messages = JsonValue::array();
  for (const std::string& m : page.messages) messages.push(m);
  root.set("messages", std::move(messages));
  return writeJson(root);
}

Result<FormPage> formPageFromJson(std::string_view text) {
  auto parsed = parseJson(text);
  if (!parsed) return parsed.status();
  const JsonValue& root = parsed.value();
  if (!root.isObject() || root.text("format") != kFormPageFormat)
    return Status::error("Dosya bir form sayfası dosyası değil.");
  // Files of the current or an earlier version are read; only a later version is refused.
  if (root.integer("version") > kFormPageVersion)
    return Status::error("Form sayfası dosyası programın bu sürümünden daha yeni; okunamadı.");
  FormPage page;
  // A file without "portrait" reads as portrait.
  page.portrait = root.flag("portrait", true);
  // A missing resolution keeps FormPage's default, which must still be at least 1. A present one
  // must be a whole number within 1..100000.
  if (!readInt(root, "resX", page.resX, 100000) || !readInt(root, "resY", page.resY, 100000) || page.resX < 1 ||
      page.resY < 1 || !readInt(root, "paperWidth", page.paperWidth) ||
      !readInt(root, "paperLength", page.paperLength))
    return badFile();
  const JsonValue* ops = root.member("ops");
  // "ops" is required; its ops keep their stored drawing order.
  if (!ops || !ops->isArray()) return badFile();
  for (const JsonValue& v : ops->items()) {
    FormOp op;
    if (!readOp(v, op)) return badFile();
    page.ops.push_back(std::move(op));
  }
  // "messages" is optional, and items that are not strings are skipped without refusing the file.
  if (const JsonValue* messages = root.member("messages"); messages && messages->isArray()) {
    for (const JsonValue& m : messages->items()) {
      if (m.kind() == JsonValue::Kind::String) page.messages.push_back(m.asString());
    }
  }
  return page;
}

}  // namespace orv::forms
