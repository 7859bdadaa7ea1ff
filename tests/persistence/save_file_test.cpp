// The save file's bytes: the exact layout of the two reference records, round trips, the
// reader's leniency towards other JSON of the record, and a reason for every damaged file.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "game/board/player_data.h"
#include "game/persistence/byte_array_stream.h"
#include "game/persistence/player_data_json.h"
#include "game/persistence/save_file.h"
#include "game/persistence/utf16_text.h"
#include "save_bytes.h"

namespace {

using namespace save_test;

PlayerData Record(bool touch, int32_t lock, std::vector<int32_t> easy, std::vector<int32_t> medium,
                  std::vector<int32_t> hard, int32_t record) {
  PlayerData d;
  d.isTouch = touch;
  d.lock_chaper_id = lock;
  d.chaper_easy = std::move(easy);
  d.chaper_medium = std::move(medium);
  d.chaper_hard = std::move(hard);
  d.max_chaper_hard_count = record;
  return d;
}

TEST(SaveFileLayout, ReferenceRecordsAreWrittenByteForByte) {
  struct Case {
    const char* name;
    PlayerData data;
    const char* text;
    size_t file_size;
    uint8_t length_byte;
  };
  const Case cases[] = {
      {"fresh record", PlayerData{}, kFreshText, 258, 0xE6},
      {"easy 1,2,3 and record 4", Record(false, 0, {1, 2, 3}, {}, {}, 4), kEasy123Text, 268, 0xF0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlayerDataJson::Write(c.data), c.text);
    Bytes file = SaveFile::Encode(c.data);
    EXPECT_EQ(file, ExpectedFile(c.text));
    ASSERT_EQ(file.size(), c.file_size);
    EXPECT_EQ(file[22], c.length_byte);
    // No byte-order mark: the text starts with the opening brace.
    EXPECT_EQ(file[27], 0x7B);
    EXPECT_EQ(file[28], 0x00);
  }
  // Every field set: the record as compact JSON, in declaration order.
  EXPECT_EQ(PlayerDataJson::Write(Record(true, -5, {1}, {-2147483647 - 1, 7}, {8, 9, 10}, 2147483647)),
            R"({"isTouch":true,"lock_chaper_id":-5,"chaper_easy":[1],"chaper_medium":[-2147483648,7],)"
            R"("chaper_hard":[8,9,10],"max_chaper_hard_count":2147483647})");
  // The bytes the layout gives for the start and the end of the fresh file, verbatim.
  const Bytes head = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                      0x0F, 0x01, 0x00, 0x00, 0x00, 0xE6, 0x00, 0x00, 0x00, 0x02, 0x7B, 0x00, 0x22, 0x00, 0x69, 0x00};
  Bytes fresh = SaveFile::Encode(PlayerData{});
  EXPECT_EQ(Bytes(fresh.begin(), fresh.begin() + long(head.size())), head);
  EXPECT_EQ(Bytes(fresh.end() - 3, fresh.end()), (Bytes{0x7D, 0x00, 0x0B}));
}

TEST(SaveFileLayout, SavedFixturesAreTheReferenceLayout) {
  // The fixtures seed the damaged-file replay below; they must be what the game writes.
  const auto dir = std::filesystem::path(NUMPATH_TEST_DATA) / "save";
  EXPECT_EQ(ReadFile(dir / "fresh.data"), ExpectedFile(kFreshText));
  EXPECT_EQ(ReadFile(dir / "easy_1_2_3_record_4.data"), ExpectedFile(kEasy123Text));
}

TEST(SaveFileLayout, RecordsSurviveARoundTrip) {
  std::vector<int32_t> long_list;
  for (int32_t i = 1; i <= 5000; ++i) long_list.push_back(i * 7919 % 100003);
  const PlayerData cases[] = {
      PlayerData{},
      Record(false, 0, {1, 2, 3}, {}, {}, 4),
      Record(true, -5, {-1, 0, -2147483647 - 1}, {2147483647}, {-3}, -2147483647 - 1),  // isTouch is kept by the file
      Record(false, 2147483647, long_list, long_list, long_list, 2147483647),
      Record(false, 0, {}, {}, {1}, 0),
  };
  for (const PlayerData& original : cases) {
    Bytes file = SaveFile::Encode(original);
    PlayerData read;
    ASSERT_EQ(SaveFile::Decode(file, read).error(), "") << PlayerDataJson::Write(original).substr(0, 80);
    EXPECT_EQ(ProgressOf(read), ProgressOf(original));
  }
}

TEST(SaveFileReader, ReadsOtherJsonOfTheRecord) {
  PlayerData fresh;
  struct Case {
    const char* name;
    std::string text;
    Progress expected;
  };
  const Case cases[] = {
      {"white space everywhere",
       " {\n \"isTouch\" : true ,\r\n\t\"lock_chaper_id\": -3, \"chaper_easy\" : [ 1 , 2 ],\"chaper_medium\":[ ],"
       "\"chaper_hard\":[9],\"max_chaper_hard_count\" :7 }\n",
       {true, -3, {1, 2}, {}, {9}, 7}},
      {"keys in another order", R"({"max_chaper_hard_count":2,"chaper_hard":[5],"isTouch":false,"chaper_easy":[4]})",
       {false, 0, {4}, {}, {5}, 2}},
      {"missing keys keep fresh values", R"({"chaper_medium":[3,1]})", {false, 0, {}, {3, 1}, {}, 0}},
      {"an empty object is fresh progress", "{}", ProgressOf(fresh)},
      {"unknown keys are ignored",
       R"({"chaper_easy":[1],"version":3,"note":"进度 \ud83d\ude00","nested":{"a":[1,{"b":null}]}})",
       {false, 0, {1}, {}, {}, 0}},
      {"non-ASCII text outside the record", "{\"名字\":\"玩家😀\",\"max_chaper_hard_count\":1}", {false, 0, {}, {}, {}, 1}},
      {"integers at the 32-bit limits", R"({"lock_chaper_id":-2147483648,"max_chaper_hard_count":2147483647})",
       {false, -2147483647 - 1, {}, {}, {}, 2147483647}},
      {"a repeated key takes the last value", R"({"max_chaper_hard_count":1,"max_chaper_hard_count":6})",
       {false, 0, {}, {}, {}, 6}},
      {"a NUL that ends the text", std::string("{\"chaper_easy\":[2]}\0", 20), {false, 0, {2}, {}, {}, 0}},
      {"unknown keys nested deep", R"({"x":[[[[{"a":[[1]]}]]]],"chaper_hard":[3]})", {false, 0, {}, {}, {3}, 0}},
  };
  for (const Case& c : cases) {
    PlayerData read;
    EXPECT_EQ(SaveFile::Decode(StreamOfText(c.text), read).error(), "") << c.name;
    EXPECT_EQ(ProgressOf(read), c.expected) << c.name;
  }
}

TEST(SaveFileReader, RefusesEveryDamagedFileWithItsReason) {
  for (const Damaged& d : DamagedFiles()) {
    PlayerData read;
    std::string why = SaveFile::Decode(d.bytes, read).error();
    EXPECT_NE(why.find(d.reason), std::string::npos) << d.name << ": got \"" << why << "\"";
  }
}

TEST(SaveFileReader, ReasonsQuoteAtMostAShortPieceOfTheFile) {
  PlayerData read;
  std::string why = SaveFile::Decode(StreamOfText("{\"isTouch\":\"" + std::string(10000, 'a') + "\"}"), read).error();
  EXPECT_NE(why.find("isTouch: expected true or false"), std::string::npos) << why;
  EXPECT_LT(why.size(), 120u);
  // Cut on a character, not inside one: the quoted piece is still UTF-8.
  why = SaveFile::Decode(StreamOfText("{\"isTouch\":\"" + std::string(30, 'a') + "进进进进进进进\"}"), read).error();
  EXPECT_TRUE(Utf16Text::Encode(why).has_value()) << why;
  // The parser's own messages quote the token it stopped at, however long it is.
  for (std::string text : {"{\"isTouch\":1" + std::string(20000, '0') + "}", "{\"isTouch\":tru" + std::string(20000, 'e') + "}"}) {
    why = SaveFile::Decode(StreamOfText(text), read).error();
    EXPECT_NE(why.find("JSON"), std::string::npos) << why;
    EXPECT_LE(why.size(), 240u) << why;
  }
}

// Damaged files made by mutating real saves: the reader must refuse or read each one without
// touching a byte it does not own (the sanitizer build checks that), and whatever it reads must
// be a record the game could write again.
TEST(SaveFileReader, MutatedSavesAreReadOrRefusedNeverMisread) {
  const auto dir = std::filesystem::path(NUMPATH_TEST_DATA) / "save";
  const std::vector<Bytes> seeds = {ReadFile(dir / "fresh.data"), ReadFile(dir / "easy_1_2_3_record_4.data")};
  std::mt19937 rng(20261222);
  int read_ok = 0, refused = 0;
  for (int round = 0; round < 20000; ++round) {
    Bytes b = seeds[rng() % seeds.size()];
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits && !b.empty(); ++e) {
      size_t at = rng() % b.size();
      switch (rng() % 5) {
        case 0: b[at] = uint8_t(rng()); break;                        // change a byte
        case 1: b[at] ^= uint8_t(1u << (rng() % 8)); break;           // flip a bit
        case 2: b.resize(at); break;                                  // truncate
        case 3: b.insert(b.begin() + long(at), uint8_t(rng())); break;  // insert a byte
        case 4: b.erase(b.begin() + long(at)); break;                 // drop a byte
      }
    }
    PlayerData read;
    std::string why = SaveFile::Decode(b, read).error();
    if (!why.empty()) {
      ++refused;
      continue;
    }
    ++read_ok;
    PlayerData again;
    ASSERT_EQ(SaveFile::Decode(SaveFile::Encode(read), again).error(), "");
    EXPECT_EQ(ProgressOf(again), ProgressOf(read));
  }
  // Some mutations only touch digits and stay a valid record; most do not.
  EXPECT_GT(read_ok, 0);
  EXPECT_GT(refused, read_ok);
}

TEST(Utf16Text, EncodesWithoutByteOrderMarkAndDecodesStrictly) {
  struct Case {
    std::string utf8;
    Bytes bytes;
  };
  const Case cases[] = {
      {"", {}},
      {"{", {0x7B, 0x00}},
      {"é", {0xE9, 0x00}},
      {"进度", {0xDB, 0x8F, 0xA6, 0x5E}},
      {"😀", {0x3D, 0xD8, 0x00, 0xDE}},  // U+1F600 as a surrogate pair
      {"\xEF\xBF\xBF", {0xFF, 0xFF}},
      {"\xF4\x8F\xBF\xBF", {0xFF, 0xDB, 0xFF, 0xDF}},  // U+10FFFF
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf16Text::Encode(c.utf8), c.bytes) << c.utf8;
    auto back = Utf16Text::Decode(c.bytes);
    EXPECT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, c.utf8);
  }
  // What is not UTF-8 is not encoded at all, rather than guessed at.
  for (const char* bad : {"\x80", "\xC0\x80", "\xE8\xBF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80"})
    EXPECT_FALSE(Utf16Text::Encode(bad).has_value()) << testing::PrintToString(std::string(bad));
}

}  // namespace
