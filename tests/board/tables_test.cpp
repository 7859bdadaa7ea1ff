// Loading the level tables: records mapped by member name, levels found by (name, type) in a
// table of mixed tiers, and every way a table can fail ending in a log line and no record.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/board/reade_data.h"
#include "game/model/chaper.h"
#include "game/model/detail.h"
#include "runtime/core/debug.h"
#include "runtime/platform/streaming_assets.h"
#include "runtime/resources/resources.h"

namespace {

class Tables : public ::testing::Test {
protected:
  void SetUp() override {
    Debug::SetEcho(false);
    Resources::SetRoot(std::filesystem::path(NUMPATH_TEST_DATA) / "tables");
    StreamingAssets::SetFolder({});
  }
  void TearDown() override { Debug::SetEcho(true); }

  std::vector<LogCapture::Line> Errors() {
    auto lines = log_.Take();
    std::erase_if(lines, [](const LogCapture::Line& l) { return l.level != LogLevel::Error; });
    return lines;
  }

  LogCapture log_;
};

const Chaper* Find(const Chapers& table, int32_t name, int32_t type) {
  for (const Chaper& c : table.simple_chapter)
    if (c.name == name && c.type == type) return &c;
  return nullptr;
}

TEST_F(Tables, ChapterTableOfMixedTiersFindsEachLevelByNameAndTier) {
  auto table = ReadeData::ReadeJson<Chapers>("simple_chapter");
  ASSERT_TRUE(table);
  ASSERT_EQ(table->simple_chapter.size(), 4u);
  struct Case { int32_t name, type; const char* detail_id; };
  for (auto c : {Case{1, 0, "easy_a"}, Case{2, 0, "easy_b"}, Case{1, 1, "medium_a"}, Case{1, 2, "hard_a"}}) {
    const Chaper* level = Find(*table, c.name, c.type);
    ASSERT_NE(level, nullptr) << c.name << "/" << c.type;
    EXPECT_EQ(level->detail_id, c.detail_id);
  }
  const Chaper* easy1 = Find(*table, 1, 0);
  EXPECT_EQ(easy1->id, 4);
  EXPECT_EQ(easy1->scale, 100);
  EXPECT_EQ(easy1->answer_ids, "1, 2, 3");
  EXPECT_EQ(easy1->offset_x, 5);
  EXPECT_EQ(easy1->offset_y, -5);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(Tables, NodeTableKeepsTableOrderAndEveryMember) {
  auto table = ReadeData::ReadeJson<Details>("easy_a");
  ASSERT_TRUE(table);
  ASSERT_EQ(table->simple_detail.size(), 3u);
  const Detail& d = table->simple_detail[1];
  EXPECT_EQ(d.id, 2);
  EXPECT_EQ(d.name, "乘法");
  EXPECT_EQ(d.pos_x, 0);
  EXPECT_EQ(d.link_ids, "1, 3");
  EXPECT_EQ(d.count, -4);
  EXPECT_EQ(d.type, ElementType::乘法);
  EXPECT_EQ(table->simple_detail[2].type, ElementType::终点);
  EXPECT_EQ(table->simple_detail[2].count, -12);
}

TEST_F(Tables, MissingMembersKeepDefaultsAndExtraOnesAreIgnored) {
  auto table = ReadeData::ReadeJson<Details>("partial");
  ASSERT_TRUE(table);
  ASSERT_EQ(table->simple_detail.size(), 1u);
  const Detail& d = table->simple_detail[0];
  EXPECT_EQ(d.pos_x, 7);
  EXPECT_EQ(d.pos_y, 0);
  EXPECT_EQ(d.link_ids, "");
  EXPECT_EQ(static_cast<int32_t>(d.type), 9);  // a kind outside the six is kept as written
  EXPECT_TRUE(Errors().empty());
}

TEST_F(Tables, MissingOrEscapingTableLogsTheMissingTableError) {
  for (const char* name : {"no_such_level", "../tables/Tables/easy_a", "/etc/passwd", "", "Tables/../easy_a"}) {
    EXPECT_FALSE(ReadeData::ReadeJson<Details>(name)) << name;
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u) << name;
    EXPECT_EQ(errors[0].text, "没有该文件,请检查配置表");
  }
}

TEST_F(Tables, TextThatIsNotJsonLogsTheParserError) {
  EXPECT_FALSE(ReadeData::ReadeJson<Details>("not_json"));
  auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].text.find("parse error"), std::string::npos) << errors[0].text;
}

TEST_F(Tables, WrongMemberKindsAreErrorsNamingTheMember) {
  EXPECT_FALSE(ReadeData::ReadeJson<Details>("wrong_type"));
  auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text, "simple_detail[1].count: expected an integer, found string");

  struct Case { const char* text; const char* member; };
  const Case cases[] = {
      {R"({"simple_detail": [{"count": 1.5}]})", "count"},
      {R"({"simple_detail": [{"count": 2.0}]})", "count"},
      {R"({"simple_detail": [{"pos_x": null}]})", "pos_x"},
      {R"({"simple_detail": [{"type": true}]})", "type"},
      {R"({"simple_detail": [{"count": 2147483648}]})", "count"},
      {R"({"simple_detail": [{"count": -2147483649}]})", "count"},
      {R"({"simple_detail": [{"link_ids": 3}]})", "link_ids"},
      {R"({"simple_detail": [7]})", "simple_detail[0]"},
      {R"({"simple_detail": {"id": 1}})", "simple_detail"},
      {R"([1, 2])", "node table"},
  };
  for (const auto& c : cases) {
    Result<Details> read = ReadeData::Parse<Details>(c.text);
    EXPECT_FALSE(read) << c.text;
    EXPECT_NE(read.error().find(c.member), std::string::npos) << c.text << " -> " << read.error();
  }
  Result<Chapers> chapters = ReadeData::Parse<Chapers>(R"({"simple_chapter": [{"detail_id": 12}]})");
  EXPECT_FALSE(chapters);
  EXPECT_EQ(chapters.error(), "simple_chapter[0].detail_id: expected a string, found number");
  // The widest 32-bit values still fit.
  auto edge = ReadeData::Parse<Details>(R"({"simple_detail": [{"count": -2147483648, "pos_x": 2147483647}]})");
  ASSERT_TRUE(edge) << edge.error();
  EXPECT_EQ(edge->simple_detail[0].count, INT32_MIN);
}

// A list of `count` entries, each `entry`.
std::string ListOf(const char* member, size_t count, const std::string& entry) {
  std::string text = std::string("{\"") + member + "\": [";
  for (size_t i = 0; i < count; ++i) text += (i ? "," : "") + entry;
  return text + "]}";
}

TEST_F(Tables, TablesBeyondTheirCeilingsAreRefusedWholeWithTheCeiling) {
  EXPECT_EQ(ReadeData::Parse<Details>(ListOf("simple_detail", Details::kMaxNodes, "{}"))->simple_detail.size(), 256u);
  // Beyond the ceiling the list is refused by its length, even where an entry is bad too.
  for (const std::string& entry : {std::string("{}"), std::string(R"({"count": "x"})"), std::string("7")})
    EXPECT_EQ(ReadeData::Parse<Details>(ListOf("simple_detail", Details::kMaxNodes + 1, entry)).error(),
              "simple_detail: more than 256 nodes");

  struct Case {
    std::string text;
    std::string error;  // empty: read
  };
  const std::string tier1 = R"({"type": 1})", tier7 = R"({"type": 7})";
  const Case cases[] = {
      {ListOf("simple_chapter", 1000, tier1), ""},
      {ListOf("simple_chapter", 1001, tier1), "simple_chapter: more than 1000 levels in tier 1"},
      {ListOf("simple_chapter", 3000, tier7), ""},  // in no tier, but records all the same
      {ListOf("simple_chapter", 3001, tier7), "simple_chapter: more than 3000 levels"},
      {ListOf("simple_chapter", 3001, "5"), "simple_chapter: more than 3000 levels"},
  };
  for (const Case& c : cases) {
    Result<Chapers> read = ReadeData::Parse<Chapers>(c.text);
    EXPECT_EQ(read ? std::string() : read.error(), c.error);
  }
}

TEST_F(Tables, StreamingAssetsCopyIsReadAfterTheResourceCheck) {
  // Both present: the record comes from the read-only data folder, with no error.
  auto both = ReadeData::ReadJsonWithStreamingAssets<Details>("easy_a");
  ASSERT_TRUE(both);
  EXPECT_EQ(both->simple_detail.at(0).name, "streamed");
  EXPECT_TRUE(Errors().empty());

  // No resource: the missing-table error is logged, and the folder's file is still read.
  auto streamed = ReadeData::ReadJsonWithStreamingAssets<Details>("only_streamed");
  ASSERT_TRUE(streamed);
  EXPECT_EQ(streamed->simple_detail.at(0).count, 42);
  auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text, "没有该文件,请检查配置表");

  // A resource without a file in the folder, and a name leaving the folder: no record.
  EXPECT_FALSE(ReadeData::ReadJsonWithStreamingAssets<Details>("partial"));
  EXPECT_EQ(Errors().size(), 1u);
  EXPECT_FALSE(ReadeData::ReadJsonWithStreamingAssets<Details>("../Tables/easy_a"));
  EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(Tables, StreamingAssetsFolderCanBeMoved) {
  StreamingAssets::SetFolder(std::filesystem::path(NUMPATH_TEST_DATA) / "tables" / "Tables");
  auto table = ReadeData::ReadJsonWithStreamingAssets<Details>("easy_a");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->simple_detail.size(), 3u);
  StreamingAssets::SetFolder({});
  EXPECT_EQ(StreamingAssets::Folder(), Resources::Root() / "StreamingAssets");
}

}  // namespace
