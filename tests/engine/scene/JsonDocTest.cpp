// The line-keeping JSON reader: lines of keys and elements past comments, and bad input.
#include "engine/scene/JsonDoc.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(JsonDoc, LinesOfKeysAndElementsSkipComments) {
  const char* text =
      "// header\n"          // 1
      "{\n"                  // 2
      "  /* a block\n"       // 3
      "     comment */\n"    // 4
      "  \"a\": 1,\n"        // 5
      "  \"list\": [\n"      // 6
      "    10, // ten\n"     // 7
      "    {\"x\": \"//not a comment\"}\n"  // 8
      "  ],\n"               // 9
      "  \"big\": 12345678901234567890,\n"  // 10
      "  \"u\": \"\\u00e9\\ud83d\\ude00\"\n"  // 11
      "}\n";
  JsonDoc::ParseError error;
  auto doc = JsonDoc::Parse(text, "t.json", error);
  ASSERT_NE(doc, nullptr) << error.message;
  const JsonNode& r = doc->root;
  EXPECT_EQ(doc->LineOf(r), 2);
  EXPECT_EQ(doc->LineOf(r["a"]), 5);
  EXPECT_EQ(doc->LineOf(r["list"]), 6);
  EXPECT_EQ(doc->LineOf(r["list"][0]), 7);
  EXPECT_EQ(doc->LineOf(r["list"][1]), 8);
  EXPECT_EQ(doc->LineOf(r["list"][1]["x"]), 8);
  EXPECT_EQ(r["list"][1]["x"].str(), "//not a comment");
  EXPECT_TRUE(r["big"].is_number_unsigned());
  EXPECT_EQ(r["u"].get<std::string>(), "\xC3\xA9\xF0\x9F\x98\x80");
  JsonNode copy = r["a"];
  EXPECT_EQ(doc->LineOf(copy), 0);  // lines belong to the parsed nodes, not copies
  // Order of members is the file's.
  std::vector<std::string> keys;
  for (auto it = r.begin(); it != r.end(); ++it) keys.push_back(std::string(it.key()));
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "list", "big", "u"}));
}

// The compact tree answers as the JSON library would for what the loader asks of it.
TEST(JsonDoc, ValuesKindsAndLookups) {
  JsonDoc::ParseError error;
  auto doc = JsonDoc::Parse(R"({"i": -3, "u": 7, "f": 2.5, "e": 1e2, "t": true, "n": null, "s": "a\"b\\c",
    "empty": {}, "none": [], "nested": [[1, 2], {"k": "v"}], "long": "a string well past the short buffer"})",
                            "v.json", error);
  ASSERT_NE(doc, nullptr) << error.message;
  const JsonNode& r = doc->root;
  EXPECT_TRUE(r["i"].is_number_integer() && !r["i"].is_number_unsigned());
  EXPECT_TRUE(r["u"].is_number_unsigned() && r["u"].is_number_integer());
  EXPECT_TRUE(r["f"].is_number_float() && r["e"].is_number_float());
  EXPECT_EQ(r["i"].get<int>(), -3);
  EXPECT_FLOAT_EQ(r["u"].get<float>(), 7.0f);
  EXPECT_EQ(r["f"].get<int64_t>(), 2);  // truncated, as the library does
  EXPECT_DOUBLE_EQ(r["e"].get<double>(), 100.0);
  EXPECT_TRUE(r["t"].get<bool>());
  EXPECT_TRUE(r["n"].is_null());
  EXPECT_EQ(r["s"].get<std::string>(), "a\"b\\c");
  EXPECT_EQ(r["long"].str(), "a string well past the short buffer");
  EXPECT_TRUE(r["empty"].is_object() && r["empty"].empty());
  EXPECT_TRUE(r["none"].is_array() && r["none"].begin() == r["none"].end());
  EXPECT_EQ(r["nested"][0][1].get<int>(), 2);
  EXPECT_EQ(r["nested"][1]["k"].str(), "v");
  EXPECT_EQ(r.size(), 11u);
  // Misses read as null and lookups on the wrong kind find nothing.
  EXPECT_TRUE(r["missing"].is_null());
  EXPECT_FALSE(r.contains("missing"));
  EXPECT_TRUE(r["nested"][5].is_null());
  EXPECT_EQ(r["nested"].find("k"), r["nested"].end());
  EXPECT_THROW(r["s"].get<float>(), std::runtime_error);
  EXPECT_THROW(r["i"].get<std::string>(), std::runtime_error);
  int values = 0;
  for (const JsonNode& e : r["nested"]) values += e.is_array() || e.is_object() ? 1 : 0;
  EXPECT_EQ(values, 2);
}

TEST(JsonDoc, BadInputReportsTheLine) {
  struct Case {
    const char* text;
    int line;
  } cases[] = {
      {"{\n \"a\": 1,\n}\n", 3},                // trailing comma
      {"{\n \"a\": \"open\n}\n", 2},             // string not closed on its line
      {"{\n \"a\": 1,\n \"a\": 2\n}\n", 3},      // duplicate key
      {"{\n /* never closed\n\n", 2},            // comment not closed
      {"{\n \"a\": tru\n}\n", 2},                // bad word
      {"{\"a\": 1}\n\n{}", 3},                   // text after the document
      {"", 1},                                   // empty
      {"[1,\n 2,\n 01]", 3},                     // leading zero: "0" then "1" is unexpected
      {"{\"a\": \"\\x\"}", 1},                   // bad escape
  };
  for (const Case& c : cases) {
    JsonDoc::ParseError error;
    auto doc = JsonDoc::Parse(c.text, "t.json", error);
    EXPECT_EQ(doc, nullptr) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text << " -> " << error.message;
    EXPECT_FALSE(error.message.empty());
  }
}

}  // namespace
}  // namespace tf
