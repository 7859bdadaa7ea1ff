// The statistics service; see statistics.h.
#include "game/stats/statistics.h"

#include <filesystem>
#include <span>

#include "game/model/calendar_date.h"
#include "runtime/core/debug.h"
#include "runtime/platform/api/platform.h"
#include "runtime/platform/data_directory.h"
#include "runtime/platform/files/atomic_file.h"
#include "runtime/platform/files/regular_file.h"
#include "runtime/scene/stage.h"

namespace fs = std::filesystem;

std::string Statistics::Path() {
  const auto dir = DataDirectory::Get();
  if (!dir || dir->empty()) {
    if (!said_no_storage_) Debug::Log("statistics are not kept: this device has no storage");
    said_no_storage_ = true;
    return {};
  }
  return dir->string() + fileName;
}

void Statistics::Load() {
  if (loaded_) return;
  loaded_ = true;
  const std::string path = Path();
  if (path.empty()) return;
  // Temporary files of a write that a crash interrupted are swept once the first frame is out;
  // the file itself is whole.
  Stage::AfterFirstFrame([path] { AtomicFile::RemoveLeftovers(path); });
  FileRead read = ReadRegularFile(path, StatisticsRecord::kMaxBytes);
  if (read.missing) return;
  Result<> decoded = Failure{read.bytes.error()};
  StatisticsRecord loaded;
  if (read.too_large && read.size > StatisticsRecord::kMaxBytes) {
    decoded = Failure{"it is " + std::to_string(read.size) + " bytes, more than the statistics can be (" +
                      std::to_string(StatisticsRecord::kMaxBytes) + ")"};
  } else if (read.bytes) {
    decoded = StatisticsRecord::Decode(*read.bytes, loaded);
  }
  if (decoded) {
    record_ = std::move(loaded);
    return;
  }
  MoveAside(path, decoded.error());
}

bool Statistics::MoveAside(const std::string& path, const std::string& why) {
  const Result<fs::path> moved = AtomicFile::MoveAsideDamaged(path, Platform::Current().Now());
  if (moved) {
    Debug::LogError("statistics file " + path + " cannot be read (" + why + "); moved aside to " + moved->string() +
                    ", starting with fresh statistics");
    return true;
  }
  Debug::LogError("statistics file " + path + " cannot be read (" + why + ") nor moved aside (" + moved.error() +
                  "); it is left as it is and statistics are not kept in this run");
  blocked_path_ = path;
  return false;
}

bool Statistics::Save() {
  const std::string path = Path();
  if (path.empty()) return false;
  if (path == blocked_path_) return false;
  const std::string text = record_.Encode();
  Result<> saved = AtomicFile::MakeFolder(fs::path(path).parent_path()).ok()
                       ? AtomicFile::Replace(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()))
                       : Result<>(Failure{"cannot create the folder " + fs::path(path).parent_path().string()});
  if (!saved) {
    // Said once a run: every later change would fail the same way.
    if (!said_not_written_)
      Debug::LogError("statistics not written, the previous file is kept and play goes on: " + saved.error());
    said_not_written_ = true;
    return false;
  }
  if (said_not_written_) Debug::Log("statistics written again to " + path);
  said_not_written_ = false;
  return true;
}

void Statistics::RecordAttempt(int32_t tier) {
  Load();
  if (!record_.CountAttempt(tier)) return Debug::LogError("statistics: no tier " + std::to_string(tier) + " to count a level started in");
  Save();
}

void Statistics::RecordWin(int32_t tier) {
  Load();
  if (!record_.CountWin(tier)) return Debug::LogError("statistics: no tier " + std::to_string(tier) + " to count a win in");
  Save();
}

void Statistics::RecordAnswer(int32_t tier) {
  Load();
  if (!record_.CountAnswer(tier)) return Debug::LogError("statistics: no tier " + std::to_string(tier) + " to count an answer in");
  Save();
}

void Statistics::RecordChallengeRun(int32_t levels_won) {
  Load();
  record_.AddRun(levels_won);
  Save();
}

void Statistics::RecordDailyWin(const std::string& date, double seconds, bool counts_for_streak) {
  Load();
  const std::optional<int32_t> day = CalendarDate::DayNumber(date);
  if (!day) return Debug::LogError("statistics: \"" + date + "\" is no date (YYYY-MM-DD) to count a daily win on");
  record_.AddDailyWin(*day, seconds, counts_for_streak);
  Save();
}

bool Statistics::DailySolved(const std::string& date) const {
  const std::optional<int32_t> day = CalendarDate::DayNumber(date);
  return day && record_.Daily(*day);
}

int Statistics::DailyStreak(const std::string& today) const {
  const std::optional<int32_t> day = CalendarDate::DayNumber(today);
  return day ? record_.Streak(*day) : 0;
}

std::vector<std::string> Statistics::DailyDaysSolved() const {
  std::vector<std::string> dates;
  dates.reserve(record_.days.size());
  for (const StatisticsRecord::DailyDay& d : record_.days) dates.push_back(CalendarDate::Text(d.day));
  return dates;
}
