/*
 * Checks the JSON reader and writer against tables of texts. Each valid text is parsed and printed
 * back through the compact shape() form, and each invalid text must fail with a message that
 * starts with the reader's fixed prefix. Built values must read back to the same writing. Further
 * tests cover deep nesting, which must be refused by depth, and the byte offset that an error
 * names.
 */
#include "common/json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace orv {
namespace {

// The text of a parsed value written back compactly, so a table can state what was read.
std::string shape(const JsonValue& v) {
  switch (v.kind()) {
    case JsonValue::Kind::Null: return "null";
    case JsonValue::Kind::Bool: return v.asBool() ? "true" : "false";
    case JsonValue::Kind::Number: {
      // std::to_string prints six decimals. Trailing zeros are stripped and then a bare dot, so
      // 0.01 becomes "0.010000" then "0.01", and 1225 becomes "1225.000000" then "1225".
      std::string s = std::to_string(v.asNumber());
      s.erase(s.find_last_not_of('0') + 1);
      if (s.back() == '.') s.pop_back();
      return s;
    }
    case JsonValue::Kind::String: return "'" + v.asString() + "'";
    case JsonValue::Kind::Array: {
      std::string s = "[";
      // The comma is added once s holds more than its opening bracket, that is from the second
      // item on.
      for (const JsonValue& item : v.items()) s += (s.size() > 1 ? "," : "") + shape(item);
      return s + "]";
    }
    case JsonValue::Kind::Object: {
      std::string s = "{";
      // Members print in the order members() yields them. The "{b:1,a:2}" case relies on that
      // being the order read.
      for (const auto& [key, item] : v.members()) s += (s.size() > 1 ? "," : "") + key + ":" + shape(item);
      return s + "}";
    }
  }
  // Reached only if kind() returns a value outside the listed enumerators.
  return "?";
}

struct ValidCase {
  const char* text;
  const char* read;
};

TEST(JsonReader, ReadsValidTexts) {
  const ValidCase cases[] = {
      {"0", "0"},
      {"-0.5", "-0.5"},
      {"12.25e2", "1225"},
      {"1E-2", "0.01"},
      {"2e+3", "2000"},
      {" \r\n\ttrue ", "true"},
      {"null", "null"},
      {"\"\"", "''"},
      {"[]", "[]"},
      {"{}", "{}"},
      {"[1,[2,[3,{}]],{\"a\":[false]}]", "[1,[2,[3,{}]],{a:[false]}]"},
      {"{\"b\":1,\"a\":2}", "{b:1,a:2}"},                              // key order kept
      {"\"a\\\"b\\\\c\\/d\"", "'a\"b\\c/d'"},
      {"\"\\b\\f\\n\\r\\t\"", "'\b\f\n\r\t'"},
      {"\"\\u011f\\u0130\\u015F\\u00e7\"", "'ğİşç'"},                  // Turkish letters escaped
      {"\"ĞÜŞİÖÇ ğüşıöç\"", "'ĞÜŞİÖÇ ğüşıöç'"},                          // and as UTF-8
      {"\"\\ud83d\\ude00\"", "'\xF0\x9F\x98\x80'"},                        // a surrogate pair
      {"\"\xF0\x9F\x98\x80\"", "'\xF0\x9F\x98\x80'"},
      {"\xEF\xBB\xBF{\"x\":1}", "{x:1}"},                                // byte-order mark
  };
  for (const ValidCase& c : cases) {
    auto v = parseJson(c.text);
    ASSERT_TRUE(v) << c.text << ": " << v.message();
    EXPECT_EQ(shape(v.value()), c.read) << c.text;
  }
}

TEST(JsonReader, RefusesInvalidTextsWithAMessage) {
  const char* cases[] = {
      "", "   ", "{", "[", "[1,]", "[1 2]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "{\"a\":}", "{,}",
      "\"abc", "\"a\nb\"", "\"\\x\"", "\"\\u12\"", "\"\\u12G4\"", "\"\\", "tru", "nul", "True",
      "01", "-", "1.", ".5", "+1", "1e", "1e+", "0x10", "--1", "1e400", "NaN", "Infinity",
      "{} x", "[1] [2]", "1 2", "nullx", "\"a\"\"b\"",
      "\"\\ud83d\"", "\"\\ud83dx\"", "\"\\ud83d\\u0041\"", "\"\\ude00\"",     // broken surrogates
      "\"\xC4\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF5\x80\x80\x80\"",   // broken UTF-8
      "\"T\xFCrk\"",                                                          // code page 1254
  };
  for (const char* text : cases) {
    auto v = parseJson(text);
    EXPECT_FALSE(v) << text;
    // rfind starting at position 0 can only match at the start, so this tests for the prefix.
    EXPECT_EQ(v.message().rfind("JSON dosyası okunamadı: ", 0), 0u) << text << ": " << v.message();
  }
}

TEST(JsonReader, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  for (const char open : {'[', '{'}) {
    std::string text;
    // Builds 200000 unclosed levels of "[" or of an object key. The reader must refuse them by
    // depth and must not recurse until the stack runs out.
    for (int i = 0; i < 200000; ++i) text += open == '[' ? "[" : "{\"a\":";
    auto v = parseJson(text);
    ASSERT_FALSE(v);
    EXPECT_NE(v.message().find("çok derin"), std::string::npos) << v.message();
  }
  // Sixty closed levels must still parse, so the depth limit lies above 60.
  std::string fine(60, '[');
  fine += std::string(60, ']');
  EXPECT_TRUE(parseJson(fine));
}

TEST(JsonReader, AnErrorNamesItsByteOffset) {
  // Bytes 0 to 11 are the text up to and including "2,". Offset 12 is therefore the second comma
  // of ",,", the first byte that cannot be read.
  auto v = parseJson("{\"a\": [1, 2,, 3]}");
  ASSERT_FALSE(v);
  EXPECT_NE(v.message().find("(konum 12)"), std::string::npos) << v.message();
}

TEST(JsonWriter, WhatIsWrittenReadsBackTheSame) {
  JsonValue root = JsonValue::object();
  // The text holds a quote, CR LF, a backslash, a Turkish letter and control byte 0x01. Each must
  // be escaped or passed through so that it reads back unchanged.
  root.set("ad", "Zimmet \"özel\"\r\n\\ ğ\x01").set("tutar", 1234.5678).set("adet", -7).set("var", true);
  // 1e300 and 5e-324, the smallest subnormal double, test that the writer keeps enough digits at
  // both ends of the range.
  root.set("yok", JsonValue()).set("büyük", 1e300).set("küçük", 5e-324);
  JsonValue list = JsonValue::array();
  list.push(JsonValue::object()).push(JsonValue::array()).push(0.1);
  root.set("liste", std::move(list));

  auto back = parseJson(writeJson(root));
  ASSERT_TRUE(back) << back.message();
  // Equal writings show a full round trip. The checks below pin the values most likely to lose
  // digits or escapes.
  EXPECT_EQ(writeJson(back.value()), writeJson(root));
  EXPECT_EQ(back->text("ad"), "Zimmet \"özel\"\r\n\\ ğ\x01");
  EXPECT_EQ(back->member("tutar")->asNumber(), 1234.5678);
  EXPECT_EQ(back->member("küçük")->asNumber(), 5e-324);
  EXPECT_EQ(back->member("liste")->items()[2].asNumber(), 0.1);
}

TEST(JsonWriter, ANumberWithoutAValueIsWrittenAsNull) {
  JsonValue root = JsonValue::array();
  // Infinity and NaN have no JSON form, and both come back as null.
  root.push(std::numeric_limits<double>::infinity()).push(std::numeric_limits<double>::quiet_NaN());
  auto back = parseJson(writeJson(root));
  ASSERT_TRUE(back) << back.message();
  EXPECT_EQ(shape(back.value()), "[null,null]");
}

}  // namespace
}  // namespace orv
