// The list of generated assets and the writer for all of them.
#include "asset_set.h"

#include <algorithm>
#include <system_error>

#include "backend/desktop/png.h"
#include "game/model/operations.h"
#include "opus_encoder.h"
#include "runtime/resources/sprite.h"
#include "sound_designs.h"
#include "sprite_designs.h"

namespace assetgen {
namespace {

// A clip is a WAV file, or Ogg Opus where its path says so (the music: a WAV file of it would be
// most of the game's download).
struct Clip {
  std::string path;
  std::function<synth::Buffer()> make;
  bool Opus() const { return path.ends_with(".opus"); }
};

std::vector<Clip> Clips() {
  return {
      {"Audios/连线声音_1.wav", [] { return sounds::Connection(1); }},
      {"Audios/连线声音_2.wav", [] { return sounds::Connection(2); }},
      {"Audios/连线声音_3.wav", [] { return sounds::Connection(3); }},
      {"Audios/连线声音_4.wav", [] { return sounds::Connection(4); }},
      {"Audios/点击.wav", sounds::Click},
      {"Audios/胜利.wav", sounds::Win},
      {"Audios/失败.wav", sounds::Lose},
      {"Audios/取消.wav", sounds::Cancel},
      {"Audios/背景音乐.opus", sounds::Music},
  };
}

struct SpriteFile {
  std::string path;
  std::function<sprites::Picture()> make;
};

std::vector<SpriteFile> Sprites() {
  std::vector<SpriteFile> out;
  // One icon for each sprite the node kinds name, once each (start and end share theirs).
  std::vector<std::string> icons;
  for (const puzzle::Operation& op : puzzle::Operations())
    if (std::find(icons.begin(), icons.end(), op.icon) == icons.end()) icons.push_back(op.icon);
  for (const std::string& name : icons)
    out.push_back({"Elements/" + name + ".png", [name] { return sprites::NodeIcon(name); }});
  for (const char* name : {"ui_round", "ui_circle", "ui_lock", "ui_check", "ui_line", "ui_music", "ui_help",
                           "ui_close", "ui_bulb", "ui_ring", "ui_star"})
    out.push_back({std::string("Elements/") + name + ".png", [name] { return sprites::Ui(name); }});
  return out;
}

Result<> MakeParent(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return Failure{"cannot create " + file.parent_path().string() + ": " + ec.message()};
  return {};
}

}  // namespace

std::vector<std::string> AssetPaths() {
  std::vector<std::string> out;
  for (const Clip& c : Clips()) out.push_back(c.path);
  for (const SpriteFile& s : Sprites()) out.push_back(s.path);
  return out;
}

Result<> WriteAssets(const std::filesystem::path& root, const std::function<void(const std::filesystem::path&, size_t)>& written) {
  for (const Clip& clip : Clips()) {
    const auto file = root / clip.path;
    const auto bytes = synth::EncodeWav(clip.make());
    if (Result<> made = MakeParent(file); !made) return made;
    if (Result<> wrote = clip.Opus() ? EncodeOpus(bytes, file) : synth::WriteFile(file, bytes); !wrote) return wrote;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (written) written(file, ec ? 0 : size_t(size));
  }
  for (const SpriteFile& sprite : Sprites()) {
    const auto file = root / sprite.path;
    const sprites::Picture picture = sprite.make();
    if (picture.rgba.empty()) return Failure{"no design for " + sprite.path};
    if (Result<> made = MakeParent(file); !made) return made;
    if (const Result<> png = Png::Write(file, picture.width, picture.height, picture.rgba); !png)
      return Failure{"cannot write " + file.string() + ": " + png.error()};
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (written) written(file, ec ? 0 : size_t(size));
  }
  return {};
}

}  // namespace assetgen
