// The node table is mapped onto its records while it is parsed; these check that this gives what
// mapping the parsed document with from_json gives, record for record and error for error, on
// texts built to tell the two apart (repeated members, members out of order, nesting, faults
// after a bad member).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/board/reade_data.h"
#include "game/model/chaper.h"
#include "game/model/detail.h"
#include "runtime/core/bounded_json.h"

namespace {

// The document route: the whole text parsed first (with the same bounds), then from_json.
Result<Details> ThroughDocument(const std::string& text) {
  auto json = BoundedJson::Read(text, ReadeData::kMaxTableBytes);
  if (!json) return Failure{json.error()};
  try {
    Details table;
    from_json(json->root(), table);
    return table;
  } catch (const std::exception& e) {
    return Failure{e.what()};
  }
}

void ExpectSameRecords(const Details& a, const Details& b, const std::string& text) {
  ASSERT_EQ(a.simple_detail.size(), b.simple_detail.size()) << text;
  for (size_t i = 0; i < a.simple_detail.size(); ++i) {
    const Detail& x = a.simple_detail[i];
    const Detail& y = b.simple_detail[i];
    EXPECT_EQ(x.id, y.id) << text << " #" << i;
    EXPECT_EQ(x.name, y.name) << text << " #" << i;
    EXPECT_EQ(x.pos_x, y.pos_x) << text << " #" << i;
    EXPECT_EQ(x.pos_y, y.pos_y) << text << " #" << i;
    EXPECT_EQ(x.link_ids, y.link_ids) << text << " #" << i;
    EXPECT_EQ(x.count, y.count) << text << " #" << i;
    EXPECT_EQ(x.type, y.type) << text << " #" << i;
  }
}

void ExpectSameOutcome(const std::string& text) {
  auto expected = ThroughDocument(text);
  auto got = ReadeData::Parse<Details>(text);
  ASSERT_EQ(bool(got), bool(expected)) << text << "\n  document: " << expected.error() << "\n  streamed: " << got.error();
  if (expected) ExpectSameRecords(*got, *expected, text);
  else EXPECT_EQ(got.error(), expected.error()) << text;
}

// `entry` `count` times, comma-separated.
std::string Repeated(const std::string& entry, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += (i ? "," : "") + entry;
  return text;
}

TEST(NodeTableReading, GivesTheRecordsAndErrorsOfTheDocumentRoute) {
  const char* texts[] = {
      // Records.
      R"({"simple_detail": []})",
      R"({})",
      R"({"simple_detail": [{}]})",
      R"({"simple_detail": [{"id": 1, "name": "起点", "pos_x": -3, "pos_y": 4, "link_ids": "2, 3", "count": 7, "type": 0},
                            {"type": 5, "count": -12, "link_ids": "1", "name": "终点", "id": 2}]})",
      R"({"note": {"simple_detail": 5}, "simple_detail": [{"id": 1, "extra": [1, {"a": [2]}], "more": {"id": "x"}}]})",
      R"({"simple_detail": [{"name": "a", "name": "bb", "count": "x", "count": 3}]})",
      R"({"simple_detail": [{"name": 5, "name": "long enough to leave the small buffer"}]})",
      R"({"simple_detail": 1, "simple_detail": [{"id": 9}]})",
      R"({"simple_detail": [{"id": 9}], "simple_detail": [{"id": 10}, {"id": 11}]})",
      R"({"simple_detail": [{"count": -2147483648, "pos_x": 2147483647, "type": 9}]})",
      R"({"simple_detail": [{"id": -0, "name": "\u4e58\u6cd5\n"}]})",
      // Member errors: the first bad node, and in it the first bad member in record order.
      R"({"simple_detail": [{"count": "x", "id": "y"}]})",
      R"({"simple_detail": [{"type": null, "link_ids": 4}]})",
      R"({"simple_detail": [{"name": 1, "id": "x"}]})",
      R"({"simple_detail": [{"type": "t", "count": [], "link_ids": 2, "pos_y": {}, "pos_x": false}]})",
      R"({"simple_detail": [{"id": 1}, {"pos_y": 1.0}, {"id": "late"}]})",
      R"({"simple_detail": [{"id": 1}, 7, {"id": "late"}]})",
      R"({"simple_detail": [[1], {"id": "late"}]})",
      R"({"simple_detail": [{"count": 4294967296}]})",
      R"({"simple_detail": [{"count": -9223372036854775808}]})",
      R"({"simple_detail": [{"count": 18446744073709551616}]})",
      R"({"simple_detail": [{"count": true}, {"count": {}}]})",
      R"({"simple_detail": [{"name": []}]})",
      R"({"simple_detail": [{"id": "x"}], "simple_detail": [{"id": 1}]})",
      R"({"simple_detail": [{"id": 1}], "simple_detail": [{"id": "x"}]})",
      R"({"simple_detail": {"id": 1}})",
      R"({"simple_detail": "nodes"})",
      R"([{"simple_detail": []}])",
      R"("table")",
      R"(12)",
      R"(null)",
      // Not JSON: the parser's error wins over a member error earlier in the text.
      R"({"simple_detail": [{"count": "x"}, {"id": 1,}]})",
      R"({"simple_detail": [{"id": 1}] )",
      R"({"simple_detail": [{"id": 1}]} trailing)",
      R"({"simple_detail": [{"name": "bad \x escape"}]})",
      "{\"simple_detail\": [{\"name\": \"\xff\"}]}",
      R"()",
      R"(   )",
      R"({"a": [[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]})",
      R"({"a": [[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]})",
  };
  for (const char* text : texts) ExpectSameOutcome(text);
  // Nesting up to the limit, one level beyond it anywhere in the text, far beyond it, a number
  // too large for a double, and a token far longer than an error may quote.
  auto nested = [](size_t n) { return std::string(n, '[') + std::string(n, ']'); };
  for (const std::string& text : std::vector<std::string>{
           R"({"simple_detail": [{"id": 1, "note": )" + nested(61) + "}]}",
           R"({"simple_detail": [{"id": 1, "note": )" + nested(62) + "}]}",
           R"({"note": )" + nested(63) + "}",
           R"({"note": )" + nested(64) + "}",
           R"({"simple_detail": [{"id": 1, "note": )" + nested(100000) + "}]}",
           R"({"simple_detail": [{"count": 1e400}]})",
           R"({"simple_detail": [{"count": 1)" + std::string(10000, '0') + "}]}",
           R"({"simple_detail": [{"count": tru)" + std::string(10000, 'e') + "}]}",
           // The node ceiling: at it, beyond it, beyond it with a bad entry, and a list past the
           // ceiling that a second one replaces.
           R"({"simple_detail": [)" + Repeated("{\"id\": 1}", Details::kMaxNodes) + "]}",
           R"({"simple_detail": [)" + Repeated("{\"id\": 1}", Details::kMaxNodes + 1) + "]}",
           R"({"simple_detail": [{"id": "x"},)" + Repeated("{}", Details::kMaxNodes) + "]}",
           R"({"simple_detail": [)" + Repeated("{}", Details::kMaxNodes + 1) + R"(], "simple_detail": [{}]})",
       })
    ExpectSameOutcome(text);
}

TEST(NodeTableReading, RefusesWhatNoTableHasWithAShortReason) {
  struct Case {
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"note": )" + std::string(64, '[') + std::string(64, ']') + "}", "nested deeper than 64 arrays and objects"},
      {R"({"simple_detail": [{"count": 1e400}]})", "number overflow parsing '1e400'"},
      {R"({"simple_detail": [{"count": 1)" + std::string(10000, '0') + "}]}", "number overflow"},
      {std::string(ReadeData::kMaxTableBytes + 1, ' '), "more than the 1048576 a table may have"},
      {std::string("{\"simple_detail\": []}\0{\"x\":", 27), "a NUL byte at byte 21 of 27"},
  };
  for (const Case& c : cases) {
    Result<Details> nodes = ReadeData::Parse<Details>(c.text);
    EXPECT_FALSE(nodes);
    EXPECT_NE(nodes.error().find(c.reason), std::string::npos) << nodes.error();
    EXPECT_LE(nodes.error().size(), 240u) << nodes.error();
    Result<Chapers> chapters = ReadeData::Parse<Chapers>(c.text);
    EXPECT_FALSE(chapters);
    EXPECT_NE(chapters.error().find(c.reason), std::string::npos) << chapters.error();
  }
}

TEST(NodeTableReading, EveryShippedNodeTableReadsAsTheDocumentRouteReadsIt) {
  const auto tables = std::filesystem::path(NUMPATH_SOURCE_DIR) / "assets" / "Tables";
  size_t seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(tables)) {
    if (entry.path().extension() != ".json" || entry.path().stem() == "simple_chapter") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ExpectSameOutcome(text.str());
    ++seen;
  }
  EXPECT_GT(seen, 0u);
}

}  // namespace
