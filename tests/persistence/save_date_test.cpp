// The save service on a real directory: first and second start, no storage, damaged saves moved
// aside, a save that cannot be written keeping the old file, and saves killed at random moments.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "backend/desktop/desktop_platform.h"
#include "game/board/player_data.h"
#include "game/persistence/save_date.h"
#include "game/persistence/save_file.h"
#include "runtime/core/debug.h"
#include "runtime/core/session.h"
#include "runtime/loop/runtime.h"
#include "runtime/platform/data_directory.h"
#include "save_bytes.h"
#include "data_folder_test.h"
#include "unprivileged.h"

namespace fs = std::filesystem;

namespace {

using namespace save_test;

class SaveDateTest : public DataFolderTest {
protected:
  static void Load() { SaveDate::Instance().LoadDate([] {}); }

  fs::path SavePath() const { return dir_ / "PlayerData.data"; }
  // Every name in the save directory but the save itself.
  std::vector<std::string> Others() const {
    std::vector<std::string> names = Names();
    std::erase(names, "PlayerData.data");
    return names;
  }
  std::vector<std::string> Errors() { return LogLines(LogLevel::Error); }
};

using Lines = std::vector<std::pair<LogLevel, std::string>>;
Lines Of(std::vector<LogCapture::Line> lines) {
  Lines out;
  for (auto& l : lines) out.emplace_back(l.level, l.text);
  return out;
}

const Progress kFresh = ProgressOf(PlayerData{});

// "PlayerData.data.damaged-" followed by a UTC time such as 20261222T194800Z.
bool IsMovedAsideName(const std::string& name) {
  const std::string prefix = "PlayerData.data.damaged-";
  if (name.size() != prefix.size() + 16 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = 0; i < 16; ++i) {
    char c = name[prefix.size() + i];
    if (i == 8 ? c != 'T' : i == 15 ? c != 'Z' : !std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

TEST_F(SaveDateTest, FirstStartWritesTheFreshRecord) {
  struct Case {
    const char* name;
    bool directory_exists;
    int folder_lines;
  };
  for (const Case c : {Case{"no directory yet", false, 2}, Case{"directory without a file", true, 0}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    if (c.directory_exists) fs::create_directories(dir_);
    Restart();
    log_.Take();
    Load();
    Lines expected(size_t(c.folder_lines), {LogLevel::Info, "创建文件夹：" + dir_.string()});
    EXPECT_EQ(Of(log_.Take()), expected);
    EXPECT_EQ(ReadFile(SavePath()), ExpectedFile(kFreshText));  // the 258-byte file
    EXPECT_EQ(ProgressOf(PlayerData::Instance()), kFresh);
    EXPECT_EQ(SaveDate::Instance().filePath + SaveDate::Instance().fileName, SavePath().string());
  }
}

// In a running game the first save and the sweep of leftovers wait until the first frame is out;
// a game closed before then still writes its save.
TEST_F(SaveDateTest, AGamesFirstSaveAndItsSweepWaitForTheFirstFrame) {
  for (const bool closed_at_once : {false, true}) {
    SCOPED_TRACE(closed_at_once ? "closed before its second frame" : "played on");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteFile(dir_ / "PlayerData.data.tmp-a1B2c3", {1, 2, 3});
    Restart();
    {
      Runtime rt;
      Load();
      EXPECT_EQ(ProgressOf(PlayerData::Instance()), kFresh);
      EXPECT_FALSE(fs::exists(SavePath()));
      EXPECT_EQ(Others(), std::vector<std::string>{"PlayerData.data.tmp-a1B2c3"});
      if (!closed_at_once) {
        rt.Frame(1.0 / 60);
        EXPECT_FALSE(fs::exists(SavePath()));
        rt.Frame(1.0 / 60);
        EXPECT_EQ(ReadFile(SavePath()), ExpectedFile(kFreshText));
        EXPECT_EQ(Others(), std::vector<std::string>{});
      }
    }
    EXPECT_EQ(ReadFile(SavePath()), ExpectedFile(kFreshText));
    EXPECT_EQ(Others(), std::vector<std::string>{});
  }
  // A save that comes first is the first save: the game's own record is not written over.
  fs::remove_all(dir_);
  Restart();
  Runtime rt;
  Load();
  PlayerData::Instance().lock_chaper_id = 7;
  ASSERT_TRUE(SaveDate::Instance().SavePlayerDate());
  fs::remove(SavePath());
  rt.Frame(1.0 / 60);
  rt.Frame(1.0 / 60);
  EXPECT_FALSE(fs::exists(SavePath())) << "the first save was written again";
}

TEST_F(SaveDateTest, SecondStartReadsTheSavedProgressBackAndLogsNothing) {
  Load();
  PlayerData& d = PlayerData::Instance();
  d.isTouch = true;
  d.lock_chaper_id = -3;
  d.chaper_easy = {1, 2, 3};
  d.chaper_medium = {2, 1};
  d.chaper_hard = {};
  d.max_chaper_hard_count = 4;
  d.SetChaper_type(2);
  SaveDate::Instance().SavePlayerDate();

  PlayerData in_file;
  ASSERT_EQ(SaveFile::Decode(ReadFile(SavePath()), in_file).error(), "");
  EXPECT_TRUE(in_file.isTouch);  // written as it was

  Restart();
  log_.Take();
  Load();
  EXPECT_EQ(Of(log_.Take()), Lines{});
  // isTouch is cleared by loading; the tier being played is not part of the progress.
  EXPECT_EQ(ProgressOf(PlayerData::Instance()), (Progress{false, -3, {1, 2, 3}, {2, 1}, {}, 4}));
  EXPECT_EQ(PlayerData::Instance().Chaper_type(), 0);
  EXPECT_EQ(Others(), std::vector<std::string>{});
}

TEST_F(SaveDateTest, NoStorageLogsAndPlaysOnWithFreshProgress) {
  std::optional<std::string> home, xdg;
  if (const char* v = std::getenv("HOME")) home = v;
  if (const char* v = std::getenv("XDG_DATA_HOME")) xdg = v;
  DataDirectory::Set({});
  unsetenv("HOME");
  unsetenv("XDG_DATA_HOME");

  Load();
  EXPECT_EQ(Of(log_.Take()), (Lines{{LogLevel::Info, "读取失败:无设备"}}));
  EXPECT_EQ(ProgressOf(PlayerData::Instance()), kFresh);
  EXPECT_EQ(SaveDate::Instance().filePath, "");

  PlayerData::Instance().chaper_easy = {1};
  SaveDate::Instance().SavePlayerDate();
  EXPECT_EQ(Of(log_.Take()), (Lines{{LogLevel::Info, "存档失败:无设备"}}));
  EXPECT_EQ(PlayerData::Instance().chaper_easy, std::vector<int32_t>{1});  // kept in memory

  if (home) setenv("HOME", home->c_str(), 1);
  if (xdg) setenv("XDG_DATA_HOME", xdg->c_str(), 1);
  EXPECT_FALSE(fs::exists(root_ / "share"));
}

TEST_F(SaveDateTest, DamagedSaveIsMovedAsideLoggedAndReplacedByFreshProgress) {
  for (const Damaged& d : DamagedFiles()) {
    SCOPED_TRACE(d.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteFile(SavePath(), d.bytes);
    Restart();
    log_.Take();
    Load();

    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(d.reason), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("moved aside to " + dir_.string() + "/PlayerData.data.damaged-"), std::string::npos)
        << errors[0];
    // The damaged bytes are kept as they were, beside a fresh save written as on a first start.
    auto others = Others();
    ASSERT_EQ(others.size(), 1u);
    EXPECT_TRUE(IsMovedAsideName(others[0])) << others[0];
    EXPECT_EQ(ReadFile(dir_ / others[0]), d.bytes);
    EXPECT_EQ(ReadFile(SavePath()), ExpectedFile(kFreshText));
    EXPECT_EQ(ProgressOf(PlayerData::Instance()), kFresh);
  }
}

// The moved-aside name is the device's time, in UTC.
TEST_F(SaveDateTest, AMovedAsideSaveIsNamedByTheDevicesClock) {
  struct AtOneMoment final : DesktopPlatform {
    std::chrono::system_clock::time_point Now() override {
      return std::chrono::sys_days{std::chrono::December / 22 / 2026} + std::chrono::hours(19) + std::chrono::minutes(48);
    }
  };
  fs::create_directories(dir_);
  WriteFile(SavePath(), StreamOfText(R"({"chaper_easy":[1,2,)"));
  Restart();
  Platform::Install(std::make_unique<AtOneMoment>());
  Load();
  EXPECT_EQ(Others(), std::vector<std::string>{"PlayerData.data.damaged-20261222T194800Z"});
}

TEST_F(SaveDateTest, SomethingOtherThanAFileAtTheSavePathIsMovedAside) {
  struct Case {
    const char* name;
    void (*make)(const fs::path&);
  };
  const Case cases[] = {
      {"a directory", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
      {"a FIFO nobody writes to", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(SavePath());
    Restart();
    log_.Take();
    Load();
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("it is not a regular file"), std::string::npos) << errors[0];
    EXPECT_EQ(Others().size(), 1u);
    EXPECT_EQ(ReadFile(SavePath()), ExpectedFile(kFreshText));
  }
}

TEST_F(SaveDateTest, ASecondDamagedSaveDoesNotReplaceTheFirstOneMovedAside) {
  const Bytes first = ExpectedFile(R"({"chaper_easy":[1,2,3,4,5,6,7)");
  const Bytes second = StreamOfText("not json");
  fs::create_directories(dir_);
  for (const Bytes& b : {first, second}) {
    WriteFile(SavePath(), b);
    Restart();
    Load();
  }
  auto others = Others();
  ASSERT_EQ(others.size(), 2u);
  std::vector<Bytes> kept = {ReadFile(dir_ / others[0]), ReadFile(dir_ / others[1])};
  EXPECT_TRUE((kept == std::vector<Bytes>{first, second}) || (kept == std::vector<Bytes>{second, first}));
}

// Makes the next save fail for a real reason, and undoes it.
struct WriteFailure {
  const char* name;
  const char* reason;
  void (*begin)(const fs::path& dir);
  void (*end)(const fs::path& dir);
};

rlimit saved_limit;
const WriteFailure kWriteFailures[] = {
    {"file size limit (the write stops short, as on a full disk)", "File too large",
     [](const fs::path&) {
       signal(SIGXFSZ, SIG_IGN);
       getrlimit(RLIMIT_FSIZE, &saved_limit);
       rlimit small = saved_limit;
       small.rlim_cur = 100;  // less than the 268 bytes of the new save
       setrlimit(RLIMIT_FSIZE, &small);
     },
     [](const fs::path&) {
       setrlimit(RLIMIT_FSIZE, &saved_limit);
       signal(SIGXFSZ, SIG_DFL);
     }},
    {"read-only save directory", "cannot create a temporary file",
     [](const fs::path& dir) { fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec); },
     [](const fs::path& dir) { fs::permissions(dir, fs::perms::owner_all); }},
};

TEST_F(SaveDateTest, ASaveThatCannotBeWrittenKeepsThePreviousFile) {
  for (const WriteFailure& f : kWriteFailures) {
    SCOPED_TRACE(f.name);
    fs::remove_all(dir_);
    Restart();
    Load();
    PlayerData::Instance().chaper_easy = {1, 2, 3};
    PlayerData::Instance().max_chaper_hard_count = 4;
    SaveDate::Instance().SavePlayerDate();
    const Bytes before = ReadFile(SavePath());
    ASSERT_EQ(before, ExpectedFile(kEasy123Text));

    RunUnprivileged(root_, [&] {
      PlayerData::Instance().chaper_easy = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
      log_.Take();
      f.begin(dir_);
      SaveDate::Instance().SavePlayerDate();
      f.end(dir_);

      auto errors = Errors();
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("save failed, the previous save is kept"), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find(f.reason), std::string::npos) << errors[0];
      EXPECT_EQ(ReadFile(SavePath()), before);
      EXPECT_EQ(Others(), std::vector<std::string>{});  // no temporary file left behind
      EXPECT_EQ(PlayerData::Instance().chaper_easy.size(), 10u);  // the game goes on with it

      // Once writing works again, the next save stores it.
      SaveDate::Instance().SavePlayerDate();
      PlayerData read;
      ASSERT_EQ(SaveFile::Decode(ReadFile(SavePath()), read).error(), "");
      EXPECT_EQ(read.chaper_easy.size(), 10u);
    });
  }
}

// Progress whose file is exactly `bytes` long, where one is: each easy level "1," adds four bytes
// to the file and a "10," in place of a "1," two more.
std::optional<PlayerData> ProgressOfFileSize(size_t bytes) {
  PlayerData d;
  const size_t empty = SaveFile::Encode(d).size();
  if (bytes < empty + 2) return std::nullopt;
  d.chaper_easy.assign((bytes - empty + 2) / 4, 1);
  const size_t ones = SaveFile::Encode(d).size();
  if ((bytes - ones) % 2 != 0) return std::nullopt;
  for (size_t k = 0; k < (bytes - ones) / 2; ++k) d.chaper_easy[k] = 10;
  if (SaveFile::Encode(d).size() != bytes) return std::nullopt;
  return d;
}

TEST_F(SaveDateTest, NoSaveIsWrittenThatTheReaderWouldRefuse) {
  // A file of every size a record can make around the limit: those the reader takes are
  // written and read back; a larger one keeps the save before it, which the next start reads.
  int sizes_tried = 0;
  for (size_t bytes = SaveFile::kMaxBytes - 3; bytes <= SaveFile::kMaxBytes + 3; ++bytes) {
    std::optional<PlayerData> progress = ProgressOfFileSize(bytes);
    if (!progress) continue;
    SCOPED_TRACE(bytes);
    ++sizes_tried;
    fs::remove_all(dir_);
    Restart();
    Load();
    PlayerData::Instance().chaper_easy = {1, 2, 3};
    SaveDate::Instance().SavePlayerDate();
    const Bytes before = ReadFile(SavePath());
    log_.Take();

    PlayerData::Instance().chaper_easy = progress->chaper_easy;
    SaveDate::Instance().SavePlayerDate();
    const auto errors = Errors();
    Restart();
    Load();
    if (bytes <= SaveFile::kMaxBytes) {
      EXPECT_EQ(errors, std::vector<std::string>{});
      EXPECT_EQ(fs::file_size(SavePath()), bytes);
      EXPECT_EQ(PlayerData::Instance().chaper_easy, progress->chaper_easy);
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], "save failed, the previous save is kept: the progress would make a file of " +
                               std::to_string(bytes) + " bytes, more than a save can be (1048576)");
      EXPECT_EQ(ReadFile(SavePath()), before);
      EXPECT_EQ(PlayerData::Instance().chaper_easy, (std::vector<int32_t>{1, 2, 3}));
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});  // the next start moved nothing aside
    EXPECT_EQ(Others(), std::vector<std::string>{});
  }
  EXPECT_GE(sizes_tried, 3);
}

TEST_F(SaveDateTest, ADamagedSaveThatCannotBeMovedAsideIsNeverReplaced) {
  fs::create_directories(dir_);
  const Bytes damaged = StreamOfText(R"({"chaper_easy":[1,2,)");
  WriteFile(SavePath(), damaged);
  RunUnprivileged(root_, [&] {
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);  // no rename in here
    Load();
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nor moved aside (Permission denied)"), std::string::npos) << errors[0];
    EXPECT_EQ(ProgressOf(PlayerData::Instance()), kFresh);

    // Even once the directory can be written again, this run's saves leave the file alone.
    fs::permissions(dir_, fs::perms::owner_all);
    PlayerData::Instance().chaper_easy = {1};
    SaveDate::Instance().SavePlayerDate();
    errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("is not replaced"), std::string::npos) << errors[0];
    EXPECT_EQ(ReadFile(SavePath()), damaged);
    EXPECT_EQ(Others(), std::vector<std::string>{});
  });
}

TEST_F(SaveDateTest, LoadRemovesTemporaryFilesOfAnInterruptedSaveThatNobodyHolds) {
  Load();
  for (const char* name : {"PlayerData.data.tmp-a1B2c3", "PlayerData.data.tmp-4242-a1B2c3", "PlayerData.data.tmp-notours",
                           "PlayerData.data.tmp-x1-a1B2c3", "PlayerData.data.tmp-77-inuse1", "notes.txt"})
    WriteFile(dir_ / name, {1, 2, 3});
  // Another game's save in progress holds its temporary locked.
  const int held = ::open((dir_ / "PlayerData.data.tmp-77-inuse1").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  Restart();
  Load();
  EXPECT_EQ(Others(), (std::vector<std::string>{"PlayerData.data.tmp-77-inuse1", "PlayerData.data.tmp-notours",
                                                "PlayerData.data.tmp-x1-a1B2c3", "notes.txt"}));
  ::close(held);
  Restart();
  Load();
  EXPECT_EQ(Others(), (std::vector<std::string>{"PlayerData.data.tmp-notours", "PlayerData.data.tmp-x1-a1B2c3", "notes.txt"}));
}

// Two games on one data folder, as two processes: one saves again and again while the other
// starts again and again (each start clears the leftovers of interrupted saves) and saves too.
// Every save of both is written.
TEST_F(SaveDateTest, TwoGamesOnOneFolderWriteEverySave) {
  Load();
  auto game = [this](bool restarts) {
    pid_t child = fork();
    if (child != 0) return child;
    log_.Take();
    int failed = 0;
    for (int32_t i = 1; i <= 600; ++i) {
      if (restarts) {
        Restart();
        Load();
      }
      PlayerData::Instance().max_chaper_hard_count = i;
      SaveDate::Instance().SavePlayerDate();
      failed += int(Errors().size());
    }
    _exit(std::min(failed, 100));
  };
  const pid_t saver = game(false), starter = game(true);
  for (pid_t child : {saver, starter}) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << (child == saver ? "the saving game" : "the starting game") << "'s failed saves";
  }
  EXPECT_EQ(Others(), std::vector<std::string>{});
}

// A child process saves in a loop and is killed at random moments; the file must always hold
// one whole record of those written, never a mix or a truncated one.
TEST_F(SaveDateTest, AKilledSaveLeavesOneOfTheRecordsWritten) {
  Load();
  std::mt19937 rng(20261222);
  int32_t last = 0;
  const int rounds = 60;
  for (int round = 0; round < rounds; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Record i: lock -i, record i, and i % 40 easy levels numbered i.
      close(ready[0]);
      PlayerData& d = PlayerData::Instance();
      for (int32_t i = last + 1;; ++i) {
        d.lock_chaper_id = -i;
        d.max_chaper_hard_count = i;
        d.chaper_easy.assign(size_t(i % 40), i);
        SaveDate::Instance().SavePlayerDate();
        if (i == last + 1 && write(ready[1], "x", 1) != 1) _exit(3);  // one whole save is done
      }
    }
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // The kill lands anywhere in the saves that follow: before, inside or after a write.
    usleep(useconds_t(rng() % 3000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    PlayerData read_back;
    ASSERT_EQ(SaveFile::Decode(ReadFile(SavePath()), read_back).error(), "") << "after kill " << round;
    const int32_t i = read_back.max_chaper_hard_count;
    EXPECT_EQ(read_back.lock_chaper_id, -i);
    EXPECT_EQ(read_back.chaper_easy, std::vector<int32_t>(size_t(i % 40), i));
    EXPECT_GT(i, last) << "after kill " << round;  // at least the save it reported is there
    last = i;
  }

  Restart();
  log_.Take();
  Load();
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(Others(), std::vector<std::string>{});
  EXPECT_EQ(PlayerData::Instance().max_chaper_hard_count, last);
}

}  // namespace
