// The device a session runs on: every game file the runtime reads (text resources, the scene, the
// read-only data folder, the headers of clips, a sprite's size and pixels) comes as bytes from the
// platform installed on the session, so a device that keeps them where no path of the disk
// reaches (a phone's app package) serves them all; and what the device says of its network and its
// folders is what the game gets.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "runtime/core/session.h"
#include "runtime/platform/api/platform.h"
#include "runtime/platform/data_directory.h"
#include "runtime/platform/network_reachability.h"
#include "runtime/platform/pictures_directory.h"
#include "runtime/platform/streaming_assets.h"
#include "runtime/resources/resources.h"
#include "runtime/scene/scene_loader.h"
#include "runtime/scene/scene_object.h"

namespace {

std::string Shipped(const std::string& file) {
  std::ifstream in(std::string(NUMPATH_SOURCE_DIR) + "/assets/" + file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A device whose game files are held in memory under /package, a folder no disk has; it notes
// every file asked for, and gives a sprite's size (and four pixels a pixel when asked) from its
// own decoding.
class PackagePlatform final : public Platform {
public:
  std::map<std::string, std::string> files;
  std::set<std::string> asked;
  int pixels_decoded = 0;
  bool reachable = true;

  std::optional<std::filesystem::path> DataFolder() override { return "/package-data"; }
  std::optional<std::filesystem::path> PicturesFolder() override { return std::nullopt; }
  bool HasGameFile(const std::filesystem::path& file) override { return files.count(file.string()) > 0; }
  FileRead ReadGameFile(const std::filesystem::path& file, size_t max_bytes) override {
    asked.insert(file.string());
    FileRead read;
    auto it = files.find(file.string());
    if (it == files.end()) {
      read.missing = true;
      return read;
    }
    read.regular = true;
    read.size = it->second.size();
    if (read.size > max_bytes) {
      read.too_large = true;
      read.bytes = Failure{"too large"};
    } else {
      read.bytes = it->second;
    }
    return read;
  }
  Result<std::unique_ptr<GameFileReader>> OpenGameFile(const std::filesystem::path& file) override {
    asked.insert(file.string());
    auto it = files.find(file.string());
    if (it == files.end()) return Failure{"no such file in the package"};
    return std::unique_ptr<GameFileReader>(std::make_unique<Reader>(it->second));
  }
  Result<Sprite> DecodePicture(std::string_view png, bool pixels) override {
    if (png.size() < 24 || png.substr(1, 3) != "PNG") return Failure{"not a picture of the package"};
    Sprite sprite;
    sprite.width = (uint8_t(png[18]) << 8) | uint8_t(png[19]);
    sprite.height = (uint8_t(png[22]) << 8) | uint8_t(png[23]);
    if (pixels) {
      ++pixels_decoded;
      sprite.rgba.assign(size_t(sprite.width) * size_t(sprite.height) * 4, 0xff);
    }
    return sprite;
  }
  std::vector<std::string> FontFiles() override { return {}; }
  bool NetworkReachable() override { return reachable; }
  std::chrono::system_clock::time_point Now() override { return {}; }
  bool HasThreads() const override { return false; }

private:
  class Reader final : public GameFileReader {
  public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    uint64_t size() const override { return bytes_.size(); }
    Result<size_t> ReadAt(uint64_t offset, void* out, size_t n) const override {
      if (offset >= bytes_.size()) return size_t(0);
      const size_t got = std::min<size_t>(n, bytes_.size() - size_t(offset));
      std::memcpy(out, bytes_.data() + offset, got);
      return got;
    }

  private:
    const std::string& bytes_;
  };
};

class GameFilesOfTheDevice : public testing::Test {
protected:
  void SetUp() override {
    auto made = std::make_unique<PackagePlatform>();
    device_ = made.get();
    Platform::Install(std::move(made));
    Resources::SetRoot("/package");
  }
  PackagePlatform& device() { return *device_; }

private:
  PackagePlatform* device_ = nullptr;
};

TEST_F(GameFilesOfTheDevice, TextsTheSceneAndTheDataFolderComeFromIt) {
  device().files["/package/Tables/simple_chapter.json"] = Shipped("Tables/simple_chapter.json");
  device().files["/package/scene.json"] = R"({"name":"Packaged","children":[{"name":"Inside"}]})";
  device().files["/package/StreamingAssets/ads.json"] = "{}";

  EXPECT_EQ(Resources::LoadText("Tables/simple_chapter"), Shipped("Tables/simple_chapter.json"));
  EXPECT_EQ(Resources::LoadText("Tables/none"), std::nullopt);
  EXPECT_EQ(StreamingAssets::LoadText("ads.json"), "{}");
  SceneObject root("root");
  ASSERT_TRUE(LoadSceneFile("/package/scene.json", root));
  EXPECT_NE(root.Find("Packaged/Inside"), nullptr);
  // A text larger than the reader allows is refused by the device's bounded read.
  device().files["/package/Tables/big.json"] = std::string(100, ' ');
  EXPECT_EQ(Resources::LoadText("Tables/big", 99), std::nullopt);
  EXPECT_TRUE(device().asked.count("/package/Tables/none.json"));
}

TEST_F(GameFilesOfTheDevice, ClipsAndSpritesAreReadFromItsBytes) {
  device().files["/package/Audios/点击.wav"] = Shipped("Audios/点击.wav");
  device().files["/package/Audios/背景音乐.opus"] = Shipped("Audios/背景音乐.opus");
  device().files["/package/Elements/1000.png"] = Shipped("Elements/1000.png");

  const AudioClip* click = Resources::LoadClip("Audios/点击");
  ASSERT_NE(click, nullptr);
  EXPECT_GT(click->length, 0.0f);
  const AudioClip* music = Resources::LoadClip("Audios/背景音乐");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->compressed);
  EXPECT_GT(music->length, click->length);

  const Sprite* sprite = Resources::LoadSprite("Elements/1000");
  ASSERT_NE(sprite, nullptr);
  EXPECT_GT(sprite->width, 0);
  EXPECT_EQ(device().pixels_decoded, 0);  // its size alone, until it is drawn
  EXPECT_EQ(sprite->Pixels().size(), size_t(sprite->width) * size_t(sprite->height) * 4);
  EXPECT_EQ(device().pixels_decoded, 1);
  EXPECT_EQ(Resources::LoadSprite("Elements/9999"), nullptr);
}

TEST_F(GameFilesOfTheDevice, ItsNetworkAndFoldersAreTheGames) {
  EXPECT_EQ(DataDirectory::Get(), std::filesystem::path("/package-data"));
  DataDirectory::Set("/given");
  EXPECT_EQ(DataDirectory::Get(), std::filesystem::path("/given"));  // --data-dir comes first
  EXPECT_EQ(PicturesDirectory::Get(), std::nullopt);

  // Fixed by the driver's word until the game asks the device itself.
  NetworkReachability::Set(true);
  device().reachable = false;
  EXPECT_NE(NetworkReachability::Current(), NetworkReachabilityState::NotReachable);
  NetworkReachability::UseDeviceState();
  EXPECT_EQ(NetworkReachability::Current(), NetworkReachabilityState::NotReachable);
  device().reachable = true;
  EXPECT_NE(NetworkReachability::Current(), NetworkReachabilityState::NotReachable);
}

// A session with no device of its own runs on the program's; one installed goes with its session.
TEST(DeviceOfASession, IsTheProgramsUntilOneIsInstalled) {
  Platform& program = Platform::Current();
  {
    Session game;
    EXPECT_EQ(&Platform::Current(), &program);
    Platform::Install(std::make_unique<PackagePlatform>());
    EXPECT_NE(&Platform::Current(), &program);
  }
  EXPECT_EQ(&Platform::Current(), &program);
}

}  // namespace
