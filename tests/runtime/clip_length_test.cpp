// Audio clips: the length of a WAV clip and of the Ogg Opus music, read from their headers, and
// what a file that is no such clip gives (a reason, never a length). The web page's first
// download holds the music as its first and last pages only, which must give the same length.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/resources/resources.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

Bytes Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pages of an Ogg file, each as its bytes.
std::vector<Bytes> Pages(const Bytes& file) {
  std::vector<Bytes> pages;
  for (size_t at = 0; at + 27 <= file.size();) {
    const size_t segments = uint8_t(file[at + 26]);
    size_t size = 27 + segments;
    for (size_t i = 0; i < segments; ++i) size += uint8_t(file[at + 27 + i]);
    pages.emplace_back(file.begin() + long(at), file.begin() + long(at + size));
    at += size;
  }
  return pages;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class ClipLength : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("numpath-clips-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    Resources::SetRoot(".");
    fs::remove_all(dir_);
  }
  fs::path Write(const std::string& name, const Bytes& bytes) {
    std::ofstream(dir_ / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return dir_ / name;
  }
  fs::path dir_;
  const fs::path assets_ = fs::path(NUMPATH_SOURCE_DIR) / "assets";
};

TEST_F(ClipLength, TheShippedClipsHaveTheirLengthAndTheMusicIsCompressed) {
  Resources::SetRoot(assets_);
  const AudioClip* music = Resources::LoadClip("Audios/背景音乐");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->file.extension(), ".opus");
  EXPECT_TRUE(music->compressed);
  EXPECT_NEAR(music->length, 16.0, 1e-4);
  const AudioClip* click = Resources::LoadClip("Audios/点击");
  ASSERT_NE(click, nullptr);
  EXPECT_FALSE(click->compressed);
  EXPECT_NEAR(click->length, 1764.0 / (22050 * 2), 1e-5);  // 1,764 bytes of 16-bit samples
}

TEST_F(ClipLength, AnOpusLengthComesFromTheFirstAndLastPagesAndNothingElseGivesOne) {
  const Bytes music = Read(assets_ / "Audios/背景音乐.opus");
  const std::vector<Bytes> pages = Pages(music);
  ASSERT_GT(pages.size(), 3u);
  Bytes not_opus = music;
  not_opus[28 + uint8_t(music[26]) - 1] = 'X';  // "OpusHead" made "OpusHeaX"
  Bytes no_ogg = music;
  no_ogg[0] = 'o';
  struct Case {
    const char* what;
    Bytes file;
    bool has_length;
  };
  const Case cases[] = {
      {"the whole file", music, true},
      {"its first and last pages", Join({pages.front(), pages.back()}), true},
      {"its header pages alone", Join({pages[0], pages[1]}), false},
      {"a header cut short", Bytes(music.begin(), music.begin() + 20), false},
      {"an empty file", Bytes(), false},
      {"a stream that is not Opus", not_opus, false},
      {"a file that is not Ogg", no_ogg, false},
      {"a WAV file", Read(assets_ / "Audios/点击.wav"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result<float> length = Opus::Length(Write("clip.opus", c.file));
    EXPECT_EQ(bool(length), c.has_length) << length.error();
    if (length) EXPECT_NEAR(*length, 16.0, 1e-4);
    else EXPECT_FALSE(length.error().empty());
  }
}

}  // namespace
