// Resources by path under the assets root; see resources.h. Text is read afresh on every call,
// sprites and clips are decoded once and kept until the root changes.
#include "runtime/resources/resources.h"

#include <map>

#include "runtime/core/debug.h"
#include "runtime/core/session.h"
#include "runtime/platform/api/platform.h"

namespace {
// The current session's root and what was decoded under it.
struct Store {
  std::filesystem::path root = ".";
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
};
Store& store() { return Session::Get<Store>(); }

// A PNG game file through the current platform: its size alone, or its pixels too.
Result<Sprite> ReadPicture(const std::filesystem::path& file, bool pixels) {
  Platform& platform = Platform::Current();
  FileRead read = platform.ReadGameFile(file, Png::kMaxFileBytes);
  if (!read.bytes) return Failure{read.bytes.error()};
  return platform.DecodePicture(*read.bytes, pixels);
}
}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
  Store& s = store();
  s.root = std::move(root);
  s.sprites.clear();
  s.clips.clear();
}

const std::filesystem::path& Resources::Root() { return store().root; }

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  if (path.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view piece = path.substr(start, end - start);
    if (piece.empty() || piece == "." || piece == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path,
                                                        std::initializer_list<std::string_view> extensions) {
  if (!IsSafePath(path)) return std::nullopt;
  Platform& platform = Platform::Current();
  for (std::string_view ext : extensions) {
    std::filesystem::path file = Root() / std::filesystem::u8path(std::string(path) + std::string(ext));
    if (platform.HasGameFile(file)) return file;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path, size_t max_bytes) {
  // Text is read on every board load, so the file is found by opening it (no separate existence
  // check) and read with plain reads into one buffer sized from the file.
  if (!IsSafePath(path)) return std::nullopt;
  const std::string& root = Root().native();
  std::string file = root;
  if (!file.empty() && file.back() != '/') file += '/';
  file += path;
  const size_t stem = file.size();
  Platform& platform = Platform::Current();
  for (std::string_view ext : {".json", ".txt", ""}) {
    file.resize(stem);
    file += ext;
    FileRead read = platform.ReadGameFile(file, max_bytes);
    if (read.bytes) return std::move(*read.bytes);
    // Only a regular file is the answer; anything else lets the next extension be tried.
    if (!read.regular) continue;
    Debug::LogError("text resource " + std::string(path) + std::string(ext) + ": " + read.bytes.error());
    return std::nullopt;
  }
  return std::nullopt;
}

const Sprite* Resources::LoadSprite(std::string_view path) {
  Store& s = store();
  if (auto it = s.sprites.find(path); it != s.sprites.end()) return it->second.get();
  auto file = Resolve(path, {".png"});
  if (!file) return nullptr;
  // The size now, the pixels when a frame first draws the sprite.
  Result<Sprite> sprite = ReadPicture(*file, false);
  if (!sprite) {
    Debug::LogError("cannot read sprite " + std::string(path) + ": " + sprite.error());
    return nullptr;
  }
  sprite->path = std::string(path);
  sprite->undecoded = *file;
  auto slash = path.rfind('/');
  sprite->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  auto& slot = s.sprites[std::string(path)];
  slot = std::make_unique<Sprite>(std::move(*sprite));
  return slot.get();
}

const std::vector<uint8_t>& Sprite::Pixels() const {
  if (undecoded.empty()) return rgba;
  const std::filesystem::path file = std::move(undecoded);
  undecoded.clear();
  Result<Sprite> decoded = ReadPicture(file, true);
  if (!decoded) Debug::LogError("cannot read sprite " + path + ": " + decoded.error());
  else if (decoded->width != width || decoded->height != height) Debug::LogError("sprite " + path + " changed its size");
  else rgba = std::move(decoded->rgba);
  return rgba;
}

const AudioClip* Resources::LoadClip(std::string_view path) {
  Store& s = store();
  if (auto it = s.clips.find(path); it != s.clips.end()) return it->second.get();
  auto file = Resolve(path, {".wav", ".opus"});
  if (!file) return nullptr;
  const bool opus = file->extension() == ".opus";
  Result<float> length = opus ? Opus::Length(*file) : Wav::Length(*file);
  if (!length) {
    Debug::LogError("cannot read clip " + std::string(path) + ": " + length.error());
    return nullptr;
  }
  auto& slot = s.clips[std::string(path)];
  slot = std::make_unique<AudioClip>(AudioClip{std::string(path), *file, *length, opus});
  return slot.get();
}
