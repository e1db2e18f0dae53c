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
  const Json& r = doc->root;
  EXPECT_EQ(doc->LineOf(r), 2);
  EXPECT_EQ(doc->LineOf(r["a"]), 5);
  EXPECT_EQ(doc->LineOf(r["list"]), 6);
  EXPECT_EQ(doc->LineOf(r["list"][0]), 7);
  EXPECT_EQ(doc->LineOf(r["list"][1]), 8);
  EXPECT_EQ(doc->LineOf(r["list"][1]["x"]), 8);
  EXPECT_EQ(r["list"][1]["x"], "//not a comment");
  EXPECT_TRUE(r["big"].is_number_unsigned());
  EXPECT_EQ(r["u"].get<std::string>(), "\xC3\xA9\xF0\x9F\x98\x80");
  Json copy = r["a"];
  EXPECT_EQ(doc->LineOf(copy), 0);  // lines belong to the parsed nodes, not copies
  // Order of members is the file's.
  std::vector<std::string> keys;
  for (auto it = r.begin(); it != r.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "list", "big", "u"}));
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
