// The save service; see save_date.h.
#include "game/persistence/save_date.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "game/board/player_data.h"
#include "game/persistence/atomic_file.h"
#include "game/persistence/save_file.h"
#include "runtime/core/debug.h"
#include "runtime/platform/data_directory.h"

namespace fs = std::filesystem;

namespace {
struct FileRead {
  bool missing = false;
  std::vector<uint8_t> bytes;
  std::string error;  // why the file could not be read; empty when it was (or is missing)
};

// Reads a whole regular file. The size is checked before anything is allocated, and a FIFO or
// device at the path is refused instead of waited on.
FileRead ReadWholeFile(const std::string& path) {
  FileRead r;
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) r.missing = true;  // ENOTDIR: the folder is a file
    else r.error = std::string("cannot open it: ") + std::strerror(errno);
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    r.error = std::string("cannot stat it: ") + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    r.error = "it is not a regular file";
  } else if (uint64_t(st.st_size) > SaveFile::kMaxBytes) {
    r.error = "file is " + std::to_string(st.st_size) + " bytes, more than a save can be (" +
              std::to_string(SaveFile::kMaxBytes) + ")";
  } else {
    r.bytes.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < r.bytes.size()) {
      ssize_t n = ::read(fd, r.bytes.data() + done, r.bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        r.error = std::string("cannot read it: ") + std::strerror(errno);
        break;
      }
      if (n == 0) break;  // shrank while being read; the decoder sees what is there
      done += size_t(n);
    }
    r.bytes.resize(done);
  }
  ::close(fd);
  return r;
}

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm {};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

// A fresh record and the callback: what the game plays with when no saved progress can be had.
// The callback is installed in every case, since the game's line refresh depends on it.
void StartFresh(CallBack updateLine) {
  PlayerData fresh;
  PlayerData::Instance().InitPlayerData(fresh, std::move(updateLine));
}
}  // namespace

void SaveDate::Init() {
  auto dir = DataDirectory::Get();
  filePath = dir ? dir->string() : std::string();
  if (filePath.empty()) return;
  std::error_code ec;
  if (fs::exists(filePath + fileName, ec)) return;
  if (fs::is_directory(filePath, ec)) return;
  fs::create_directories(filePath, ec);
  if (ec) {
    Debug::LogError("cannot create the save folder " + filePath + ": " + ec.message());
    return;
  }
  Debug::Log("创建文件夹：" + filePath);
  Debug::Log("创建文件夹：" + filePath);
}

void SaveDate::SavePlayerDate() {
  PlayerData& data = PlayerData::Instance();
  Init();
  if (filePath.empty()) {
    Debug::Log("存档失败:无设备");
    return;
  }
  const std::string path = filePath + fileName;
  if (path == blocked_path_) {
    Debug::LogError("save failed: " + path + " could not be read nor moved aside, so it is not replaced");
    return;
  }
  std::string why = AtomicFile::Replace(path, SaveFile::Encode(data));
  if (!why.empty()) Debug::LogError("save failed, the previous save is kept: " + why);
}

void SaveDate::LoadDate(CallBack updateLine) {
  Init();
  if (filePath.empty()) {
    Debug::Log("读取失败:无设备");
    StartFresh(std::move(updateLine));
    return;
  }
  const std::string path = filePath + fileName;
  // Temporary files of a save that a crash interrupted; the save file itself is whole.
  AtomicFile::RemoveLeftovers(path);

  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) SavePlayerDate();

  FileRead file = ReadWholeFile(path);
  if (file.missing) {
    // The first save could not be written and has said why; play on with fresh progress.
    StartFresh(std::move(updateLine));
    return;
  }
  PlayerData loaded;
  std::string why = file.error.empty() ? SaveFile::Decode(file.bytes, loaded) : file.error;
  if (why.empty()) {
    PlayerData::Instance().InitPlayerData(loaded, std::move(updateLine));
    return;
  }
  bool moved = MoveAside(path, why);
  StartFresh(std::move(updateLine));
  if (moved) SavePlayerDate();
}

bool SaveDate::MoveAside(const std::string& path, const std::string& why) {
  const std::string base = path + ".damaged-" + UtcStamp();
  std::string target = base;
  std::error_code ec;
  // Never over an earlier damaged file: each one may be somebody's only copy of their progress.
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  std::string failure = "no free name beside it";
  if (!fs::exists(fs::symlink_status(target, ec))) {
    if (::rename(path.c_str(), target.c_str()) != 0) failure = std::strerror(errno);
    else failure.clear();
  }
  if (failure.empty()) {
    Debug::LogError("save file " + path + " cannot be read (" + why + "); moved aside to " + target +
                    ", starting with fresh progress");
    return true;
  }
  Debug::LogError("save file " + path + " cannot be read (" + why + ") nor moved aside (" + failure +
                  "); it is left as it is and progress is not saved in this run");
  blocked_path_ = path;
  return false;
}
