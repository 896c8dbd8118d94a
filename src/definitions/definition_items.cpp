// Items of printer definitions and label layouts.
#include "definitions/definition_items.h"

#include "common/turkish.h"
#include "data/catalogue.h"

namespace orv::definitions {

// The separator test runs before the width test, so only the first refusal is returned; a value
// that fails both is refused for the separator.
Status checkItem(std::string_view caption, std::string_view value, size_t width, char separator) {
  if (value.find(separator) != std::string_view::npos)
    return Status::error("\"" + std::string(caption) + "\" içinde \"" + std::string(1, separator) +
                         "\" kullanılamaz: tanımda ayıraç olarak kullanılıyor.");
  if (charLength(value) > width)
    return Status::error("\"" + std::string(caption) + "\" " +
                         db::tooWideText(static_cast<int>(width), charLength(value)));
  return Status::ok();
}

// Example: width 240 and a composed text of 250 characters gives a refusal saying 10 characters
// are too many.
Status checkComposedWidth(std::string_view what, std::string_view composed, size_t width) {
  const size_t length = charLength(composed);
  if (length <= width) return Status::ok();
  return Status::error(std::string(what) + " birlikte en çok " + std::to_string(width) +
                       " karakterlik alana yazılır; " + std::to_string(length - width) +
                       " karakter fazla. Lütfen kısaltınız.");
}

// Example: {"a", "b"} gives "a@b@", and an empty list gives an empty string; the trailing "@" is
// why the decoders drop the last split part.
std::string joinItems(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += item + "@";
  return out;
}

// SQL substr is 1-based, so substr(Deger1, 2) keeps everything after the first character: "1@x@"
// becomes "0@x@".
void clearCurrentMarks(db::Database& db, int group, long long keep) {
  auto st = db.prepare(
      "UPDATE paramalt SET Deger1 = CASE WHEN COALESCE(Deger1, '') = '' THEN '0@' "
      "ELSE '0' || substr(Deger1, 2) END WHERE UlasParamTop = ?1 AND Ulas <> ?2");
  st.bind(1, group).bind(2, keep).run();
}

}  // namespace orv::definitions
