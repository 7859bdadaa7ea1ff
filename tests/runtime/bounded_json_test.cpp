// Parsing outside JSON within bounds: the flat document holds what the library's own document
// holds (and Parse gives that one), the bounds hold anywhere in the text for both, and a NUL byte
// cannot hide the rest of a text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/core/bounded_json.h"

namespace {
using json = nlohmann::json;

std::string Nested(size_t n) { return std::string(n, '[') + std::string(n, ']'); }

BoundedJson::Limits Bytes(size_t max_bytes) {
  BoundedJson::Limits limits;
  limits.max_bytes = max_bytes;
  return limits;
}

// The flat document as text, the library's document as text, or why either has none; the two
// must agree.
std::string ReadBoth(const std::string& text, const BoundedJson::Limits& limits) {
  Result<JsonDocument> flat = BoundedJson::Read(text, limits);
  Result<json> tree = BoundedJson::Parse(text, limits);
  EXPECT_EQ(bool(flat), bool(tree)) << text;
  if (!flat || !tree) {
    EXPECT_EQ(flat.error(), tree.error()) << text;
    return "refused: " + flat.error();
  }
  const std::string dumped = JsonDocument::Dump(flat->root());
  EXPECT_EQ(dumped, tree->dump()) << text;
  return dumped;
}

TEST(BoundedJson, HoldsTheDocumentTheLibraryBuilds) {
  const std::string texts[] = {
      "0", "-1", "18446744073709551615", "-9223372036854775808", "1.5e3", "-0.0", "1e-300", "true", "null",
      R"("\u00e9\ud83d\ude00")", R"("a\"b\\c\n")", "[]", "{}",
      R"({"b": [1, {"c": [null, false, "x"]}], "a": {}, "b2": [[[]]]})",
      // A repeated member: its last value stands, wherever it came first.
      R"({"k": 1, "k": [2], "z": 0, "k": {"last": true}})",
      // Names in the library's order: bytewise, so "B" before "a" and "é" after "z".
      R"({"z": 1, "a": 2, "B": 3, "é": 4, "": 5, "aa": 6, "a\u0000": 7})",
      // More members than are looked through one by one.
      R"({"m9": 9, "m1": 1, "m5": 5, "m3": 3, "m7": 7, "m2": 2, "m8": 8, "m4": 4, "m6": 6, "m0": 0, "m1": 11})",
      R"([{"a": 1}, [2, [3, [4]]], "s", -0.0])",
      " \n[ 1 ,\t2 ]\r\n",
      Nested(64),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ReadBoth(text, Bytes(1 << 20)), json::parse(text).dump());
    EXPECT_EQ(*BoundedJson::Parse(text, Bytes(1 << 20)), json::parse(text));
  }
}

TEST(BoundedJson, ValuesAnswerAsTheLibrarysDo) {
  Result<JsonDocument> doc = BoundedJson::Read(
      R"({"n": 7, "u": 18446744073709551615, "f": 2.5, "neg": -3, "s": "text", "t": true, "z": null,
          "list": [10, "x", [1]], "obj": {"b": 1, "a": 2, "b": 3}, "m9": 9, "m1": 1, "m5": 5, "m3": 3})",
      Bytes(1 << 20));
  ASSERT_TRUE(doc) << doc.error();
  const JsonValue root = doc->root();
  struct Case {
    const char* name;
    const char* type;
    bool integer, unsigned_number, number;
    size_t size;
  };
  const Case cases[] = {
      // A number without a sign is read as unsigned, as the library reads it.
      {"n", "number", true, true, true, 1},    {"u", "number", true, true, true, 1},
      {"f", "number", false, false, true, 1},  {"neg", "number", true, false, true, 1},
      {"s", "string", false, false, false, 1}, {"t", "boolean", false, false, false, 1},
      {"z", "null", false, false, false, 0},   {"list", "array", false, false, false, 3},
      {"obj", "object", false, false, false, 2}, {"m3", "number", true, true, true, 1},
      {"missing", "discarded", false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JsonValue v = root[c.name];
    EXPECT_EQ(v.type_name(), std::string(c.type));
    EXPECT_EQ(v.is_number_integer(), c.integer);
    EXPECT_EQ(v.is_number_unsigned(), c.unsigned_number);
    EXPECT_EQ(v.is_number(), c.number);
    EXPECT_EQ(v.size(), c.size);
    EXPECT_EQ(root.contains(c.name), !v.absent());
    EXPECT_EQ(root.find(c.name) == root.end(), v.absent());
  }
  // Numbers convert as the library converts them.
  EXPECT_EQ(root["u"].get<uint64_t>(), 18446744073709551615u);
  EXPECT_EQ(root["neg"].get<int64_t>(), -3);
  EXPECT_EQ(root["n"].get<double>(), 7.0);
  EXPECT_EQ(root["f"].get<int64_t>(), 2);
  EXPECT_EQ(root["s"].get<std::string>(), "text");
  EXPECT_TRUE(root["t"].get<bool>());
  EXPECT_THROW(root["s"].get<double>(), JsonKindError);
  EXPECT_THROW(root["missing"].string(), JsonKindError);
  // Entries in the text's order, members in the library's with a repeated name's last value.
  const JsonValue list = root["list"];
  EXPECT_EQ(list[0].get<int64_t>(), 10);
  EXPECT_EQ(list[2][0].get<int64_t>(), 1);
  std::vector<std::string> seen;
  for (const auto& [name, value] : root["obj"].items()) seen.push_back(std::string(name) + "=" + JsonDocument::Dump(value));
  EXPECT_EQ(seen, (std::vector<std::string>{"a=2", "b=3"}));
  EXPECT_EQ(root.find("m5")->get<int64_t>(), 5);
  EXPECT_EQ(list["a"].type_name(), std::string("discarded"));
  // Values hold while their document lives, wherever it has moved.
  JsonDocument moved = std::move(*doc);
  EXPECT_EQ(root["s"].string(), "text");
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
    const std::string got = ReadBoth(c.text, Bytes(c.max_bytes));
    EXPECT_NE(got.find("refused: "), std::string::npos) << c.text;
    EXPECT_NE(got.find(c.reason), std::string::npos) << got;
  }
}

TEST(BoundedJson, ANulByteEndsTheTextOnlyAsItsLastByte) {
  using namespace std::string_literals;
  EXPECT_EQ(ReadBoth("{\"a\":1}\0"s, Bytes(100)), R"({"a":1})");
  for (const std::string& text : {"{\"a\":1}\0{\"b\":2}"s, "{\"a\":1}\0\0"s, "\0{\"a\":1}"s, "[\"a\0\"]"s})
    EXPECT_NE(ReadBoth(text, Bytes(100)).find("a NUL byte at byte"), std::string::npos) << text.size();
}

TEST(BoundedJson, KeepsContainersBeyondTheKeptDepthEmptyAndStillBoundsThem) {
  BoundedJson::Limits limits = Bytes(1 << 20);
  limits.kept_depth = 2;
  EXPECT_EQ(ReadBoth(R"({"a": [1, [2, [3]], {"b": {"c": 4}}], "d": {"e": [5]}, "f": 6})", limits),
            json::parse(R"({"a": [1, [], {}], "d": {"e": []}, "f": 6})").dump());
  // What is not kept is still JSON that is checked, and counts toward the nesting.
  EXPECT_NE(ReadBoth(R"({"a": [[1, ]]})", limits).find("not JSON"), std::string::npos);
  EXPECT_NE(ReadBoth(R"({"a": )" + Nested(64) + "}", limits).find("nested deeper"), std::string::npos);

  limits.kept_depth = BoundedJson::kMaxDepth;
  limits.max_containers = 3;
  EXPECT_EQ(ReadBoth(R"({"a": [{}], "b": 1})", limits), R"({"a":[{}],"b":1})");
  EXPECT_EQ(ReadBoth(R"({"a": [{}, []]})", limits), "refused: more than 3 arrays and objects");
}

// Texts read in one pass where they are JSON as the game's files are, and by the library where
// not: either way the same document, or the library's own reason.
TEST(BoundedJson, ReadsEveryTextAsTheLibraryReadsIt) {
  using namespace std::string_literals;
  const std::string taken[] = {
      R"("\/\b\f\n\r\t\"\\")", R"("\u0041\u00E9\u4e2d\ud83d\ude00 é 中 😀 \u0000")", "\"\xf4\x8f\xbf\xbf\"",
      "9223372036854775807", "-9223372036854775809", "18446744073709551616", "-0", "0.5", "1E+2", "1e-2", "-12.5e-3",
      "\xef\xbb\xbf[1]", R"({"a":{"b":[true,false,null,"x\ty"]},"c":[]})", "[\"\",\"\",{}]",
  };
  for (const std::string& text : taken) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ReadBoth(text, Bytes(1 << 20)), json::parse(text).dump());
  }
  const std::string refused[] = {
      " ", "01", "1.", ".5", "-", "+1", "1e", "1e+", "tru", "nul", "NaN", "Infinity", "-1e400",
      "[1,]", R"({"a":1,})", R"({"a" 1})", "{1:2}", "[1 2]", "[1]]", "{}}", "[", "{", R"({"a")", R"({"a":})",
      "\"abc", "\"a\x01b\"", R"("\x")", R"("\u12")", R"("\ud800")", R"("\ud800\u0041")", R"("\udc00")",
      "\"\xc0\xaf\"", "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"", "\"\xe4\xb8\"", "\"\x80\"", "\xef\xbb[1]", "[1] x",
  };
  for (const std::string& text : refused) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ReadBoth(text, Bytes(1 << 20)).rfind("refused: not ", 0), 0u);
  }
}

// Every file the game ships is read as the library reads it.
TEST(BoundedJson, ReadsTheShippedFilesAsTheLibraryDoes) {
  namespace fs = std::filesystem;
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(NUMPATH_SOURCE_DIR "/assets")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(ReadBoth(text, Bytes(1 << 24)).rfind("refused", 0), std::string::npos);
    ++files;
  }
  EXPECT_GT(files, 3u);
}

}  // namespace
