// A seeded random player for long runs of the real game through the headless driver's commands:
// it plays easy, medium and challenge levels (winning paths, random and invalid drags, presses and
// releases), asks for the answer, opens help and the dialogs, switches the music and the network,
// and sets the ad platform to fill, fail, stay silent or report off the main thread. After every
// step it checks that one screen is shown, and the path rules and the markers against the level's
// own table, and after every win that the save file reads back as the progress in memory.
// scripts/soak runs it long; a short run is part of the tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/game_session.h"
#include "app/headless_driver.h"
#include "game/model/board.h"
#include "game/model/chaper.h"
#include "runtime/core/debug.h"
#include "runtime/core/result.h"

class PlayerData;

// A path of the board from a start node to an end node that wins (or, with `winning` false, one
// that reaches an end node and loses), as node numbers (1-based), searched depth first from every
// start node; nothing when the search finds none within its budget.
std::optional<std::vector<int>> WinningPath(const puzzle::Board& board, bool winning = true);

// What the kill soak (kill_soak.cpp) uses too: the levels, the drags, the save and the progress.
// The record of level `name` of `tier` in the chapter table; nullptr when it has none.
const Chaper* FindLevel(const std::vector<Chaper>& chapters, int tier, int name);
// The level's board, built from its node table; nothing when the table does not read.
std::optional<puzzle::Board> LevelBoard(const Chaper& level);
// "drag 1 3 4": the driver's drag over the nodes (1-based).
std::string DragCommand(const std::vector<int>& nodes);
// The save file at `file` decoded into `out`; fails with why it is not a save the game wrote.
Result<> ReadSave(const std::filesystem::path& file, PlayerData& out);

// The progress as the driver's `progress` prints it.
struct Progress {
  std::set<int> tiers[3];  // the levels won in the easy, medium and hard tier
  long record = 0;
  // Every level won in `older` is won here too.
  bool HasLevelsOf(const Progress& older) const;
  // And the record is no lower.
  bool Covers(const Progress& older) const { return HasLevelsOf(older) && record >= older.record; }
};
// "progress easy=1,2 medium= hard= record=4"
Progress ParseProgress(const std::string& line);

struct SoakOptions {
  int levels = 100;        // results (wins and losses) to reach
  uint64_t seed = 1;
  std::string assets;      // the assets root
  std::string data_dir;    // an empty folder of its own
  std::string script;      // where every command sent is written as it goes (a driver script)
  bool progress = false;   // a line on standard error every so often
};

struct SoakReport {
  int levels = 0, wins = 0, losses = 0, steps = 0, saves_checked = 0, videos_closed = 0;
  int by_tier[3] = {0, 0, 0};  // results in easy, medium and challenge levels
  // Resident memory after the first 100 levels, after half the levels asked for (`half`, none
  // below 2 levels) and at the end.
  long rss_kb_early = 0, rss_kb_half = 0, rss_kb_end = 0;
  int half = 0;
  // How far resident memory grew from the half to the end, in kB for every 10,000 levels: about 0
  // for a session whose memory stays flat.
  double GrowthKbPer10000Levels() const { return levels > half ? double(rss_kb_end - rss_kb_half) * 10000 / (levels - half) : 0; }
  std::map<std::string, int> actions;  // how often the bot did each kind of thing
  std::string failure;       // what broke; empty when the run held
  bool ok() const { return failure.empty(); }
};

class SoakBot {
public:
  explicit SoakBot(SoakOptions options);
  ~SoakBot();
  SoakReport Run();

private:
  struct State {
    int tier = 0, level = 0, hard_now = 0, timer = 0;
    bool playing = false, answer = false, music = false;
  };
  struct Level {
    puzzle::Board board;
    std::set<int> answer;               // node numbers (1-based) of the answer list
    std::optional<std::vector<int>> win;   // a winning path, node numbers
    std::optional<std::vector<int>> lose;  // a whole path that loses
  };

  // Sends one command and returns what it printed; a line "error ..." fails the run unless the
  // command was meant to fail (`expect_error`), in which case exactly that must come.
  std::string Send(const std::string& command, bool expect_error = false);
  bool Shown(const std::string& path);
  State ReadState();
  std::vector<int> Numbers(const std::string& command);  // "path", "marks"
  std::string ShowingVideo();                            // "reward", "full" or "" for none
  Level* CurrentLevel(const State& s);

  void Step();
  void OnMenu();
  void OnLevelList();
  void OnPlay(const State& s);
  void OnResult();
  void OnVideo();
  void Sometimes();  // network, ad modes, music: at any time
  void Did(const char* action) { ++report_.actions[action]; }
  // Counts the action and sends its command.
  void Do(const char* action, const std::string& command) {
    Did(action);
    Send(command);
  }

  void Check();
  void CheckSave();
  void Fail(const std::string& what);

  int Pick(int n) { return int(rng_() % uint64_t(n)); }
  bool Chance(int percent) { return Pick(100) < percent; }

  SoakOptions options_;
  std::mt19937_64 rng_;
  LogCapture log_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<FixedStepFrames> frames_;
  StringDriverOutput out_;
  std::ofstream script_;
  std::unique_ptr<Driver> driver_;
  std::vector<Chaper> chapters_;
  std::map<std::pair<int, int>, Level> levels_;
  std::string progress_;  // the progress as `progress` last printed it
  bool result_shown_ = false;
  SoakReport report_;
};
