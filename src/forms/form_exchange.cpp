// Form definitions to and from JSON, and the export and import of a stored form.
#include "forms/form_exchange.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "common/json.h"
#include "forms/form_store.h"

namespace orv::forms {
namespace {

JsonValue fontJson(const BoxFont& f) {
  JsonValue v = JsonValue::object();
  v.set("name", f.name).set("size", f.size).set("color", static_cast<long long>(f.color));
  v.set("bold", f.bold).set("italic", f.italic).set("underline", f.underline);
  return v;
}

// Whole numbers of a form file fit the fields they go to; the first that does not is kept as
// the file's fault, so a damaged file is refused instead of stored with cut values.
class IntReader {
 public:
  // A value outside int range gives the fallback. Only the first such value is recorded, and
  // reading goes on; formFromJson refuses the file at the end. For example, "x": 3000000000
  // records a fault and leaves x at 0.
  int operator()(const JsonValue& v, std::string_view key, int fallback = 0) {
    const long long n = v.integer(key, fallback);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
      if (fault.empty()) fault = "Form dosyasında \"" + std::string(key) + "\" değeri geçersiz: " + std::to_string(n);
      return fallback;
    }
    return static_cast<int>(n);
  }
  std::string fault;
};

BoxFont fontFrom(const JsonValue* v, IntReader& whole) {
  BoxFont f;
  // A missing or non-object font gives a default BoxFont. Colour is cast without a range check.
  if (!v || !v->isObject()) return f;
  f.name = v->text("name", f.name);
  f.size = whole(*v, "size", f.size);
  f.color = static_cast<std::uint32_t>(v->integer("color", 0));
  f.bold = v->flag("bold");
  f.italic = v->flag("italic");
  f.underline = v->flag("underline");
  return f;
}

JsonValue boxJson(const FrmAlan& b) {
  JsonValue v = JsonValue::object();
  v.set("x", b.x).set("y", b.y).set("width", b.width).set("height", b.height);
  v.set("caption", b.caption).set("name", b.alanAdi).set("source", b.kaynak);
  v.set("param1", b.param1).set("param2", b.param2).set("direction", b.yonu).set("alignment", b.alignment);
  v.set("background", static_cast<long long>(b.background)).set("frame", b.cerceve);
  v.set("rounding", b.yuvarla).set("mask", b.maske).set("font", fontJson(b.font));
  return v;
}

FrmAlan boxFrom(const JsonValue& v, IntReader& whole) {
  FrmAlan b;
  b.x = whole(v, "x");
  b.y = whole(v, "y");
  // Width and height default to FrmAlan's own values. Background defaults to kWhite, and the frame
  // to "00000", which has no sides.
  b.width = whole(v, "width", b.width);
  b.height = whole(v, "height", b.height);
  b.caption = v.text("caption");
  b.alanAdi = v.text("name");
  b.kaynak = whole(v, "source");
  b.param1 = v.text("param1");
  b.param2 = v.text("param2");
  b.yonu = whole(v, "direction");
  b.alignment = whole(v, "alignment");
  b.background = static_cast<std::uint32_t>(v.integer("background", kWhite));
  b.cerceve = v.text("frame", "00000");
  b.yuvarla = whole(v, "rounding");
  b.maske = v.text("mask");
  b.font = fontFrom(v.member("font"), whole);
  return b;
}

JsonValue layoutJson(const FormDesign& d) {
  const FormAlt& l = d.layout;
  JsonValue v = JsonValue::object();
  v.set("name", l.reportName).set("left", l.left).set("top", l.top).set("portrait", l.portrait);
  v.set("picture", l.bitmapFile).set("defaults", formatLayoutDefaults(l.defaults));
  v.set("active", l.aktif).set("printer", l.printerName);
  JsonValue boxes = JsonValue::array();
  // Deleted boxes are left out, so an export holds only live boxes. Helpers keep only their name
  // and formula.
  for (const FrmAlan& b : d.boxes) {
    if (!b.deleted) boxes.push(boxJson(b));
  }
  JsonValue helpers = JsonValue::array();
  for (const FrmYard& h : d.helpers) {
    JsonValue hv = JsonValue::object();
    hv.set("name", h.adi).set("formula", h.formul);
    helpers.push(std::move(hv));
  }
  v.set("boxes", std::move(boxes)).set("helpers", std::move(helpers));
  return v;
}

FormDesign layoutFrom(const JsonValue& v, IntReader& whole) {
  FormDesign d;
  d.layout.reportName = v.text("name");
  d.layout.left = whole(v, "left");
  d.layout.top = whole(v, "top");
  d.layout.portrait = v.flag("portrait", true);
  d.layout.bitmapFile = v.text("picture");
  d.layout.defaults = parseLayoutDefaults(v.text("defaults"));
  d.layout.aktif = v.flag("active");
  d.layout.printerName = v.text("printer");
  // Non-array lists and non-object entries are skipped without error; portrait defaults to true.
  if (const JsonValue* boxes = v.member("boxes"); boxes && boxes->isArray()) {
    for (const JsonValue& b : boxes->items()) {
      if (b.isObject()) d.boxes.push_back(boxFrom(b, whole));
    }
  }
  if (const JsonValue* helpers = v.member("helpers"); helpers && helpers->isArray()) {
    for (const JsonValue& h : helpers->items()) {
      if (h.isObject()) d.helpers.push_back({h.text("name"), h.text("formula"), 0});
    }
  }
  return d;
}

Result<std::string> readFile(const std::string& file) {
  // Binary mode keeps the bytes unchanged for the JSON parser.
  std::ifstream in(file, std::ios::binary);
  if (!in) return Result<std::string>::error("Dosya okunamadı: " + file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Written through a temporary file and a rename, so a failed write leaves no half file.
Status writeFile(const std::string& file, const std::string& text) {
  // The inner block closes the stream before the rename. An existing ".tmp" file of that name is
  // overwritten, and rename replaces the target.
  const std::string temporary = file + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text) || !out.flush()) {
      std::error_code ec;
      std::filesystem::remove(temporary, ec);
      return Status::error("Dosya yazılamadı: " + file);
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return Status::error("Dosya yazılamadı: " + file);
  }
  return Status::ok();
}

}  // namespace

std::string formToJson(const FormDefinition& definition) {
  JsonValue root = JsonValue::object();
  // formFromJson requires this format tag and refuses a version above kExchangeVersion.
  root.set("format", kExchangeFormat).set("version", kExchangeVersion);
  root.set("name", definition.form.formAdi).set("kind", definition.form.cins);
  JsonValue layouts = JsonValue::array();
  for (const FormDesign& d : definition.layouts) layouts.push(layoutJson(d));
  root.set("layouts", std::move(layouts));
  return writeJson(root);
}

Result<FormDefinition> formFromJson(std::string_view text) {
  auto parsed = parseJson(text);
  if (!parsed) return parsed.status();
  const JsonValue& root = parsed.value();
  if (!root.isObject() || root.text("format") != kExchangeFormat)
    return Result<FormDefinition>::error("Dosya bir form dosyası değil.");
  if (root.integer("version") > kExchangeVersion)
    return Result<FormDefinition>::error("Form dosyası programın bu sürümünden daha yeni; okunamadı.");
  FormDefinition def;
  def.form.formAdi = root.text("name");
  // A missing kind defaults to "A".
  def.form.cins = root.text("kind", "A");
  IntReader whole;
  if (const JsonValue* layouts = root.member("layouts"); layouts && layouts->isArray()) {
    for (const JsonValue& l : layouts->items()) {
      if (l.isObject()) def.layouts.push_back(layoutFrom(l, whole));
    }
  }
  // The range check runs after every layout is read, so one bad number rejects the whole file.
  if (!whole.fault.empty()) return Result<FormDefinition>::error(whole.fault);
  return def;
}

Status exportForm(db::Database& parameters, const std::string& formName, const std::string& file) {
  // A database error is returned as it stands; an empty result means no form has that name.
  auto form = findFormByName(parameters, formName);
  if (!form) return form.status();
  if (!form->has_value()) return Status::error("\"" + formName + "\" isimli form bulunamadı.");
  auto definition = loadDefinition(parameters, (*form)->ulas);
  if (!definition) return definition.status();
  return writeFile(file, formToJson(definition.value()));
}

Result<std::int64_t> importForm(db::Database& parameters, const std::string& formName, const std::string& file) {
  auto text = readFile(file);
  if (!text) return text.status();
  auto definition = formFromJson(text.value());
  if (!definition) return definition.status();
  // Nothing is stored unless reading and parsing both succeed; the definition is then stored under
  // formName.
  return importDefinition(parameters, definition.value(), formName);
}

}  // namespace orv::forms
