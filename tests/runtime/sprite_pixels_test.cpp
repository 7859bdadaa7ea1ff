// Sprites read from the assets have their size at once and their pixels only when first asked
// for: a sprite no frame draws is never decoded, and a file whose pixels cannot be decoded draws
// as nothing, said once in the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "runtime/core/debug.h"
#include "runtime/resources/resources.h"

namespace {

namespace fs = std::filesystem;

class SpritePixels : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("numpath-sprites-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Elements");
    const fs::path shipped = fs::path(NUMPATH_SOURCE_DIR) / "assets/Elements/1000.png";
    fs::copy_file(shipped, dir_ / "Elements/whole.png");
    // The same header, its image data cut off: the size reads, the pixels do not.
    std::ifstream in(shipped, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::ofstream(dir_ / "Elements/cut.png", std::ios::binary) << bytes.substr(0, 60);
    Resources::SetRoot(dir_);
  }
  void TearDown() override {
    Resources::SetRoot(".");
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(SpritePixels, ASpriteIsDecodedTheFirstTimeItsPixelsAreAskedFor) {
  const Sprite* sprite = Resources::LoadSprite("Elements/whole");
  ASSERT_NE(sprite, nullptr);
  EXPECT_GT(sprite->width, 0);
  EXPECT_GT(sprite->height, 0);
  EXPECT_TRUE(sprite->rgba.empty()) << "decoded before any frame drew it";
  const std::vector<uint8_t>& pixels = sprite->Pixels();
  EXPECT_EQ(pixels.size(), size_t(sprite->width) * size_t(sprite->height) * 4);
  EXPECT_EQ(&sprite->Pixels(), &pixels);
  EXPECT_EQ(Resources::LoadSprite("Elements/whole"), sprite) << "one sprite for the run";
}

TEST_F(SpritePixels, PixelsThatCannotBeDecodedAreNoneAndSaidOnce) {
  LogCapture log;
  const Sprite* sprite = Resources::LoadSprite("Elements/cut");
  ASSERT_NE(sprite, nullptr) << "the header is whole";
  EXPECT_TRUE(sprite->Pixels().empty());
  EXPECT_TRUE(sprite->Pixels().empty());
  const auto lines = log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_NE(lines[0].text.find("Elements/cut"), std::string::npos) << lines[0].text;
}

}  // namespace
