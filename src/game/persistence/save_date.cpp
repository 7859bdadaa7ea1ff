// The save service; see save_date.h.
#include "game/persistence/save_date.h"

#include <filesystem>
#include <span>
#include <vector>

#include "game/board/player_data.h"
#include "game/persistence/save_file.h"
#include "runtime/core/debug.h"
#include "runtime/platform/api/platform.h"
#include "runtime/platform/data_directory.h"
#include "runtime/platform/files/atomic_file.h"
#include "runtime/platform/files/regular_file.h"
#include "runtime/scene/stage.h"

namespace fs = std::filesystem;

namespace {
// Reads the whole save file; missing is no failure (the game starts fresh), anything else that
// keeps it from being read is.
struct SaveRead {
  bool missing = false;
  Result<std::string> bytes = Failure{};
};
SaveRead ReadSave(const std::string& path) {
  FileRead read = ReadRegularFile(path, SaveFile::kMaxBytes);
  if (read.missing) return {true, Failure{}};
  if (read.too_large && read.size > SaveFile::kMaxBytes) return {false, Failure{"file is " + SaveFile::TooLarge(read.size)}};
  return {false, std::move(read.bytes)};
}

// The fields of a record that its save file holds, as reading that file gives them back.
PlayerData PersistedFields(const PlayerData& data) {
  PlayerData copy;
  copy.isTouch = data.isTouch;
  copy.lock_chaper_id = data.lock_chaper_id;
  copy.chaper_easy = data.chaper_easy;
  copy.chaper_medium = data.chaper_medium;
  copy.chaper_hard = data.chaper_hard;
  copy.max_chaper_hard_count = data.max_chaper_hard_count;
  return copy;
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
  const Result<bool> made = AtomicFile::MakeFolder(filePath);
  if (!made) {
    Debug::LogError("cannot create the save folder " + filePath + ": " + made.error());
    return;
  }
  if (!*made) return;
  Debug::Log("创建文件夹：" + filePath);
  Debug::Log("创建文件夹：" + filePath);
}

bool SaveDate::SavePlayerDate() {
  PlayerData& data = PlayerData::Instance();
  Init();
  if (filePath.empty()) {
    Debug::Log("存档失败:无设备");
    return false;
  }
  const std::string path = filePath + fileName;
  if (path == blocked_path_) {
    Debug::LogError("save failed: " + path + " could not be read nor moved aside, so it is not replaced");
    return false;
  }
  const std::vector<uint8_t> bytes = SaveFile::Encode(data);
  // A file the next start would refuse and move aside must never replace one it reads.
  if (std::string why = SaveFile::TooLarge(bytes.size()); !why.empty()) {
    Debug::LogError("save failed, the previous save is kept: the progress would make a file of " + why);
    return false;
  }
  if (Result<> saved = AtomicFile::Replace(path, bytes); !saved) {
    Debug::LogError("save failed, the previous save is kept: " + saved.error());
    return false;
  }
  first_save_due_ = false;
  return true;
}

void SaveDate::LoadDate(CallBack updateLine) {
  Init();
  if (filePath.empty()) {
    Debug::Log("读取失败:无设备");
    StartFresh(std::move(updateLine));
    return;
  }
  const std::string path = filePath + fileName;
  // Temporary files of a save that a crash interrupted are swept once the first frame is out:
  // the save file itself is whole, and the first screen needs only its record.
  Stage::AfterFirstFrame([path] { AtomicFile::RemoveLeftovers(path); });

  SaveRead file = ReadSave(path);
  if (file.missing) {
    // Nothing at the path: the current record is taken as its file will give it back (its
    // persisted fields), and saved once the first frame is out, unless a save has come first. A
    // first save that cannot be written says why; play goes on with that same fresh progress.
    if (!AtomicFile::AnythingAt(path)) {
      PlayerData written = PersistedFields(PlayerData::Instance());
      PlayerData::Instance().InitPlayerData(written, std::move(updateLine));
      first_save_due_ = true;
      Stage::AfterFirstFrame([this] {
        if (first_save_due_) SavePlayerDate();
      });
      return;
    }
    StartFresh(std::move(updateLine));
    return;
  }
  PlayerData loaded;
  Result<> read = Failure{file.bytes.error()};
  if (file.bytes) {
    const std::string& bytes = *file.bytes;
    read = SaveFile::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, loaded);
  }
  if (read) {
    PlayerData::Instance().InitPlayerData(loaded, std::move(updateLine));
    return;
  }
  bool moved = MoveAside(path, read.error());
  StartFresh(std::move(updateLine));
  if (moved) SavePlayerDate();
}

bool SaveDate::MoveAside(const std::string& path, const std::string& why) {
  const Result<fs::path> moved = AtomicFile::MoveAsideDamaged(path, Platform::Current().Now());
  if (moved) {
    Debug::LogError("save file " + path + " cannot be read (" + why + "); moved aside to " + moved->string() +
                    ", starting with fresh progress");
    return true;
  }
  Debug::LogError("save file " + path + " cannot be read (" + why + ") nor moved aside (" + moved.error() +
                  "); it is left as it is and progress is not saved in this run");
  blocked_path_ = path;
  return false;
}
