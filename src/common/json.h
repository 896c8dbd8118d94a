// A small JSON reader and writer for the program's own exchange files (form export): objects
// keep their key order, numbers are doubles, texts UTF-8. Malformed input gives a Turkish
// message with the byte offset.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"

namespace orv {

class JsonValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };
  using Members = std::vector<std::pair<std::string, JsonValue>>;

  JsonValue() = default;
  JsonValue(bool b) : kind_(Kind::Bool), bool_(b) {}
  JsonValue(double n) : kind_(Kind::Number), number_(n) {}
  JsonValue(long long n) : kind_(Kind::Number), number_(static_cast<double>(n)) {}
  JsonValue(int n) : kind_(Kind::Number), number_(n) {}
  JsonValue(std::string s) : kind_(Kind::String), string_(std::move(s)) {}
  JsonValue(const char* s) : kind_(Kind::String), string_(s) {}
  static JsonValue array() { JsonValue v; v.kind_ = Kind::Array; return v; }
  static JsonValue object() { JsonValue v; v.kind_ = Kind::Object; return v; }

  Kind kind() const { return kind_; }
  bool isObject() const { return kind_ == Kind::Object; }
  bool isArray() const { return kind_ == Kind::Array; }

  // Reading with a fallback when the member is missing or of another kind.
  const JsonValue* member(std::string_view key) const;
  std::string text(std::string_view key, const std::string& fallback = {}) const;
  long long integer(std::string_view key, long long fallback = 0) const;
  bool flag(std::string_view key, bool fallback = false) const;
  const std::vector<JsonValue>& items() const { return items_; }

  // Building.
  JsonValue& set(std::string key, JsonValue value);
  JsonValue& push(JsonValue value);

  bool asBool() const { return bool_; }
  double asNumber() const { return number_; }
  const std::string& asString() const { return string_; }
  const Members& members() const { return members_; }

 private:
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  double number_ = 0;
  std::string string_;
  std::vector<JsonValue> items_;
  Members members_;
};

Result<JsonValue> parseJson(std::string_view text);
std::string writeJson(const JsonValue& value);  // indented by two blanks, ends with a newline

}  // namespace orv
