// Parsing outside JSON within bounds: the document is the library's own, the bounds hold
// anywhere in the text, and a NUL byte cannot hide the rest of a text.
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/bounded_json.h"

namespace {
using json = nlohmann::json;

std::string Nested(size_t n) { return std::string(n, '[') + std::string(n, ']'); }

TEST(BoundedJson, BuildsTheDocumentTheLibraryBuilds) {
  const std::string texts[] = {
      "0", "-1", "18446744073709551615", "1.5e3", "true", "null", R"("\u00e9\ud83d\ude00")", "[]", "{}",
      R"({"b": [1, {"c": [null, false, "x"]}], "a": {}, "b2": [[[]]]})",
      R"({"k": 1, "k": [2], "k": {"last": true}})",
      R"([{"a": 1}, [2, [3, [4]]], "s", -0.0])",
      " \n[ 1 ,\t2 ]\r\n",
      Nested(64),
  };
  for (const std::string& text : texts) {
    Result<json> got = BoundedJson::Parse(text, 1 << 20);
    ASSERT_TRUE(got) << text << ": " << got.error();
    EXPECT_EQ(*got, json::parse(text)) << text;
  }
}

TEST(BoundedJson, RefusesWhatBreaksABoundWhereverItIs) {
  struct Case {
    std::string text;
    const char* reason;
    size_t max_bytes = 1 << 20;
  };
  const Case cases[] = {
      {Nested(65), "nested deeper than 64 arrays and objects"},
      {R"({"a": [1, 2, )" + Nested(63) + "]}", "nested deeper than 64"},
      {"[" + std::string(100, ' ') + "]", "more than the 64 it may have", 64},
      {"[1, 2", "not JSON"},
      {"[1e400]", "number overflow"},
      {"[1] [2]", "not JSON"},
      {"", "not JSON"},
  };
  for (const Case& c : cases) {
    Result<json> got = BoundedJson::Parse(c.text, c.max_bytes);
    ASSERT_FALSE(got) << c.text;
    EXPECT_NE(got.error().find(c.reason), std::string::npos) << got.error();
  }
}

TEST(BoundedJson, ANulByteEndsTheTextOnlyAsItsLastByte) {
  using namespace std::string_literals;
  EXPECT_EQ(*BoundedJson::Parse("{\"a\":1}\0"s, 100), json::parse(R"({"a":1})"));
  for (const std::string& text : {"{\"a\":1}\0{\"b\":2}"s, "{\"a\":1}\0\0"s, "\0{\"a\":1}"s, "[\"a\0\"]"s}) {
    Result<json> got = BoundedJson::Parse(text, 100);
    ASSERT_FALSE(got) << text.size();
    EXPECT_NE(got.error().find("a NUL byte at byte"), std::string::npos) << got.error();
  }
}

TEST(BoundedJson, KeepsContainersBeyondTheKeptDepthEmptyAndStillBoundsThem) {
  BoundedJson::Limits limits;
  limits.max_bytes = 1 << 20;
  limits.kept_depth = 2;
  EXPECT_EQ(*BoundedJson::Parse(R"({"a": [1, [2, [3]], {"b": {"c": 4}}], "d": {"e": [5]}, "f": 6})", limits),
            json::parse(R"({"a": [1, [], {}], "d": {"e": []}, "f": 6})"));
  // What is not kept is still JSON that is checked, and counts toward the nesting.
  EXPECT_NE(BoundedJson::Parse(R"({"a": [[1, ]]})", limits).error().find("not JSON"), std::string::npos);
  EXPECT_NE(BoundedJson::Parse(R"({"a": )" + Nested(64) + "}", limits).error().find("nested deeper"), std::string::npos);

  limits.kept_depth = BoundedJson::kMaxDepth;
  limits.max_containers = 3;
  EXPECT_TRUE(BoundedJson::Parse(R"({"a": [{}], "b": 1})", limits));
  EXPECT_EQ(BoundedJson::Parse(R"({"a": [{}, []]})", limits).error(), "more than 3 arrays and objects");
}

}  // namespace
