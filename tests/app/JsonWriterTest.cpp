/*
 * Checks JsonWriter's text output: two spaces of indentation per nesting level, one member or
 * element per line with commas between them, [] for an empty array, and escaping of quotes,
 * newlines and control characters, with non-ASCII text passed through as UTF-8.
 */
#include "app/ctl/Json.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonWriterTest, NestedDocumentWithEscapes) {
  JsonWriter json;
  json.BeginObject();
  json.Key("name");
  json.String(L"键盘 \"K\"\n");
  json.Key("vid");
  // 0x1D57 is written in decimal as 7511.
  json.Number(0x1D57LL);
  json.Key("modes");
  json.BeginArray();
  json.BeginObject();
  json.Key("ok");
  json.Bool(true);
  json.EndObject();
  // A null after an object shows that the comma and newline come before the next element at the
  // array's own indentation.
  json.Null();
  json.EndArray();
  json.Key("empty");
  json.BeginArray();
  json.EndArray();
  json.Key("bad");
  json.String(std::string_view("a\xFF\x01"));
  json.EndObject();
  EXPECT_EQ(json.Text(),
            "{\n"
            "  \"name\": \"键盘 \\\"K\\\"\\n\",\n"
            "  \"vid\": 7511,\n"
            "  \"modes\": [\n"
            "    {\n"
            "      \"ok\": true\n"
            "    },\n"
            "    null\n"
            "  ],\n"
            "  \"empty\": [],\n"
            "  \"bad\": \"a\xEF\xBF\xBD\\u0001\"\n"
            "}\n");
}

// Each field picks the value's kind by its type: small and unsigned integers are numbers, a
// bool is not, and narrow and wide texts are both strings.
TEST(JsonWriterTest, FieldsWriteTheValueKindOfTheirType) {
  // uint16_t and unsigned char values must come out as the numbers 7511 and 6, not as characters.
  const uint16_t vid = 0x1D57;
  const unsigned char usage = 6;
  const std::string utf8 = "K310";
  JsonWriter json;
  json.BeginObject();
  json.Field("vid", vid);
  json.Field("usage", usage);
  json.Field("mode", -1);
  json.Field("ok", false);
  json.Field("ratio", 0.5);
  json.Field("name", utf8);
  json.Field("literal", "a\"b");
  json.Field("wide", std::wstring(L"键"));
  json.Field("wide_literal", L"x");
  json.EndObject();
  EXPECT_EQ(json.Text(),
            "{\n"
            "  \"vid\": 7511,\n"
            "  \"usage\": 6,\n"
            "  \"mode\": -1,\n"
            "  \"ok\": false,\n"
            "  \"ratio\": 0.5,\n"
            "  \"name\": \"K310\",\n"
            "  \"literal\": \"a\\\"b\",\n"
            "  \"wide\": \"键\",\n"
            "  \"wide_literal\": \"x\"\n"
            "}\n");
}

}  // namespace
