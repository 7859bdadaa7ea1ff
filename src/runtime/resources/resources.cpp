// Resources by path under the assets root; see resources.h. Text is read afresh on every call,
// sprites and clips are decoded once and kept until the root changes.
#include "runtime/resources/resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "runtime/core/debug.h"

namespace {
struct Store {
  std::filesystem::path root = ".";
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
};
Store& store() {
  static Store s;
  return s;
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
  for (std::string_view ext : extensions) {
    std::filesystem::path file = Root() / std::filesystem::u8path(std::string(path) + std::string(ext));
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

Resources::FileText Resources::ReadFile(const std::filesystem::path& file, size_t max_bytes) {
  FileText r;
  // Non-blocking, so a FIFO cannot hang the game; it is no regular file and is refused below.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (fd < 0) {
    const int err = errno;
    // A regular file that is there but cannot be opened is an answer, not a missing file.
    r.regular = ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    r.error = r.regular ? std::string("cannot open it: ") + std::strerror(err) : "no such file";
    return r;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    r.error = "not a regular file";
    return r;
  }
  r.regular = true;
  auto too_large = [&](uint64_t bytes) {
    r.error = "it is " + std::to_string(bytes) + " bytes, more than the " + std::to_string(max_bytes) + " it may have";
  };
  // The size fstat gives is checked before anything is allocated and is what is read; a file
  // that reports none (some special files do) is read until its end, up to the limit.
  const auto size = uint64_t(st.st_size);
  if (size > max_bytes) {
    ::close(fd);
    too_large(size);
    return r;
  }
  std::string text(size > 0 ? size_t(size) : std::min<size_t>(4096, max_bytes + 1), '\0');
  size_t got = 0;
  bool ok = true;
  while (size == 0 || got < size) {
    if (got == text.size()) {
      if (got > max_bytes) break;
      text.resize(std::min(text.size() * 2, max_bytes + 1));
    }
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.error = std::string("cannot read it: ") + std::strerror(errno);
      ok = false;
    }
    if (n <= 0) break;
    got += size_t(n);
  }
  ::close(fd);
  if (!ok) return r;
  if (got > max_bytes) {
    r.error = "it holds more than the " + std::to_string(max_bytes) + " bytes it may have";
    return r;
  }
  text.resize(got);
  r.text = std::move(text);
  return r;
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
  for (std::string_view ext : {".json", ".txt", ""}) {
    file.resize(stem);
    file += ext;
    FileText read = ReadFile(file, max_bytes);
    if (read.text) return std::move(read.text);
    // Only a regular file is the answer; anything else lets the next extension be tried.
    if (!read.regular) continue;
    Debug::LogError("text resource " + std::string(path) + std::string(ext) + ": " + read.error);
    return std::nullopt;
  }
  return std::nullopt;
}

const Sprite* Resources::LoadSprite(std::string_view path) {
  Store& s = store();
  if (auto it = s.sprites.find(path); it != s.sprites.end()) return it->second.get();
  auto file = Resolve(path, {".png"});
  if (!file) return nullptr;
  std::string error;
  auto sprite = Png::Read(*file, &error);
  if (!sprite) {
    Debug::LogError("cannot read sprite " + std::string(path) + ": " + error);
    return nullptr;
  }
  sprite->path = std::string(path);
  auto slash = path.rfind('/');
  sprite->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  auto& slot = s.sprites[std::string(path)];
  slot = std::make_unique<Sprite>(std::move(*sprite));
  return slot.get();
}

const AudioClip* Resources::LoadClip(std::string_view path) {
  Store& s = store();
  if (auto it = s.clips.find(path); it != s.clips.end()) return it->second.get();
  auto file = Resolve(path, {".wav"});
  if (!file) return nullptr;
  std::string error;
  auto length = Wav::Length(*file, &error);
  if (!length) {
    Debug::LogError("cannot read clip " + std::string(path) + ": " + error);
    return nullptr;
  }
  auto& slot = s.clips[std::string(path)];
  slot = std::make_unique<AudioClip>(AudioClip{std::string(path), *file, *length});
  return slot.get();
}
