// Reading sprites whose header claims a picture far larger than the file: the size is checked
// before a pixel is decoded, so a small file can never make the game allocate gigabytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/core/debug.h"
#include "runtime/resources/resources.h"
#include "runtime/resources/sprite.h"

namespace {

namespace fs = std::filesystem;

uint32_t Crc(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

std::string Be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

std::string Chunk(const std::string& type, const std::string& data) {
  return Be32(uint32_t(data.size())) + type + data + Be32(Crc(type + data));
}

// A PNG header for a 1-bit grey picture of the size given, with a few bytes of image data that
// are no real picture: only a reader that decodes gets to them.
std::string ClaimedPng(uint32_t width, uint32_t height) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", Be32(width) + Be32(height) + std::string("\x01\x00\x00\x00\x00", 5)) +
         Chunk("IDAT", std::string("\x78\x9c\x01\x00\x00\xff\xff", 7)) + Chunk("IEND", "");
}

TEST(SpriteSize, TheLimitIsASideAndTheDecodedBytes) {
  struct Case {
    uint32_t width, height;
    bool fits;
  };
  const Case cases[] = {
      {1, 1, true},           {128, 128, true},       {4096, 1024, true},  // 16 MiB exactly
      {1024, 4096, true},     {4097, 1, false},       {1, 4097, false},
      {4096, 1025, false},    {2049, 2048, false},    {30000, 30000, false},
      {0x7fffffff, 1, false}, {0xffffffff, 0xffffffff, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Png::TooLarge(c.width, c.height).empty(), c.fits) << c.width << " x " << c.height;
}

TEST(SpriteSize, ASpriteClaimingTooLargeAPictureIsRefusedBeforeDecoding) {
  const fs::path dir = fs::temp_directory_path() / ("numpath-sprite-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "Elements");
  std::ofstream(dir / "Elements/huge.png", std::ios::binary) << ClaimedPng(30000, 30000);
  std::ofstream(dir / "Elements/small.png", std::ios::binary) << ClaimedPng(16, 16);
  Resources::SetRoot(dir);
  Debug::SetEcho(false);
  LogCapture log;

  // The sprite is read for its size alone and decoded when first drawn: the size is refused
  // there, so no sprite is ever left to be decoded at a size beyond the limit.
  EXPECT_EQ(Resources::LoadSprite("Elements/huge"), nullptr);
  auto lines = log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text,
            "cannot read sprite Elements/huge: the image is 30000 x 30000 pixels, more than 4096 a side or 16 MiB decoded");
  // Within the limit the same file is taken, goes on to be decoded when its pixels are asked
  // for, and its data is found to be no picture.
  const Sprite* small = Resources::LoadSprite("Elements/small");
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->width, 16);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_TRUE(small->Pixels().empty());
  lines = log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].text.find("Elements/small"), std::string::npos) << lines[0].text;
  EXPECT_EQ(lines[0].text.find("more than 4096"), std::string::npos) << lines[0].text;

  Debug::SetEcho(true);
  Resources::SetRoot(".");
  fs::remove_all(dir);
}

}  // namespace
