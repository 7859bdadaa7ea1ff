// numpath-kill-soak: kills a playing game at random moments, many times over, and checks after
// each restart that the save reads and that no progress the game had reported is lost.
//   numpath-kill-soak --headless PROGRAM [--kills N] [--seed S] [--assets DIR]
// Each round starts the real headless program on one data directory, asks for the progress it
// read (the check), then plays: easy and medium levels until each tier has all its levels, then
// challenge runs, whose every win raises the record and saves. A thread kills the process
// (SIGKILL) at a random moment of that play, in a save or between saves; every `progress` line
// read before the kill is progress reported to the player.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/board/player_data.h"
#include "game/board/reade_data.h"
#include "game/model/board.h"
#include "game/model/chaper.h"
#include "runtime/core/session.h"
#include "runtime/resources/resources.h"
#include "soak_bot.h"

namespace fs = std::filesystem;

namespace {

std::string Describe(const Progress& p) {
  std::string s;
  const char* names[] = {"easy", "medium", "hard"};
  for (int t = 0; t < 3; ++t) s += std::string(t ? " " : "") + names[t] + "=" + std::to_string(p.tiers[t].size()) + " levels";
  return s + " record=" + std::to_string(p.record);
}

// One run of the headless program, its standard input and output as pipes.
class Game {
public:
  Game(const std::string& program, const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~Game() {
    if (to_) fclose(to_);
    if (from_) fclose(from_);
    Reap();
  }
  // Ends the process if it still runs and collects it; its id is never used after that.
  void Reap() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  pid_t pid() const { return pid_; }
  // False once the game is gone.
  bool Send(const std::string& command) {
    return to_ && fputs((command + "\n").c_str(), to_) >= 0 && fflush(to_) == 0;
  }
  // The next line that starts with `prefix` (lines before it are skipped); false at the end.
  bool Read(const std::string& prefix, std::string& line) {
    char* buffer = nullptr;
    size_t size = 0;
    bool found = false;
    while (getline(&buffer, &size, from_) > 0) {
      line = buffer;
      if (line.rfind(prefix, 0) == 0) {
        found = true;
        break;
      }
    }
    free(buffer);
    return found;
  }

private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

struct Levels {
  std::vector<Chaper> chapters;
  std::map<std::pair<int, int>, std::string> drags;  // (tier, name) -> "drag 1 3 4"

  const std::string* Drag(int tier, int name) {
    auto key = std::pair{tier, name};
    if (auto it = drags.find(key); it != drags.end()) return &it->second;
    const Chaper* level = FindLevel(chapters, tier, name);
    if (!level) return nullptr;
    const std::optional<puzzle::Board> board = LevelBoard(*level);
    if (!board) return nullptr;
    const auto path = WinningPath(*board);
    if (!path) return nullptr;
    return &(drags[key] = DragCommand(*path));
  }
  int Count(int tier) const {
    int n = 0;
    for (const Chaper& c : chapters) n += c.type == tier;
    return n;
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string program, assets = NUMPATH_SOURCE_DIR "/assets";
  int kills = 1000;
  uint64_t seed = 1;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--headless" && has_value) program = argv[++i];
    else if (arg == "--kills" && has_value) kills = std::atoi(argv[++i]);
    else if (arg == "--seed" && has_value) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--assets" && has_value) assets = argv[++i];
    else if (arg == "--quiet") quiet = true;
    else {
      std::fprintf(stderr, "usage: numpath-kill-soak --headless PROGRAM [--kills N] [--seed S] [--assets DIR] [--quiet]\n");
      return 2;
    }
  }
  if (program.empty() || kills < 1) {
    std::fprintf(stderr, "numpath-kill-soak: --headless PROGRAM and --kills N (above 0) are needed\n");
    return 2;
  }
  // Commands sent to a game just killed fail; that must not end this program.
  signal(SIGPIPE, SIG_IGN);
  // This program's own state: the assets root it reads the chapter table under.
  Session run;
  Resources::SetRoot(assets);
  Levels levels;
  if (auto table = ReadeData::ReadeJson<Chapers>("simple_chapter")) levels.chapters = std::move(table->simple_chapter);
  const fs::path data = fs::temp_directory_path() / ("numpath-kill-soak-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  const fs::path save = data / "PlayerData.data";

  std::mt19937_64 rng(seed);
  Progress reported;  // the most the game has reported; a restart must show at least this
  int in_saves = 0, restarts_checked = 0, killed_runs = 0;
  std::string failure;
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < kills && failure.empty(); ++round) {
    // The file the last run left must read as a save the game wrote, and nothing is moved aside.
    if (fs::exists(save)) {
      PlayerData read;
      if (const Result<> decoded = ReadSave(save, read); !decoded)
        failure = "after kill " + std::to_string(round) + " the save does not read: " + decoded.error();
    }
    for (const auto& entry : fs::directory_iterator(data))
      if (entry.path().filename().string().find(".damaged-") != std::string::npos)
        failure = "after kill " + std::to_string(round) + " a save was moved aside: " + entry.path().filename().string();
    if (!failure.empty()) break;

    Game game(program, {"--data-dir", data.string(), "--assets", assets, "--seed", std::to_string(rng() % 1000)});
    std::string line;
    // No video is ever ready (it would pause the game until closed): this run is about saves.
    if (!game.Send("ads error") || !game.Send("frames 1") || !game.Send("progress") || !game.Read("progress ", line)) {
      failure = "the game did not start after kill " + std::to_string(round);
      break;
    }
    const Progress restarted = ParseProgress(line);
    if (!restarted.Covers(reported)) {
      failure = "after kill " + std::to_string(round) + " the game has " + Describe(restarted) + " but had reported " +
                Describe(reported);
      break;
    }
    ++restarts_checked;
    reported = restarted;

    // The kill: any moment of the next 0 to 400 ms of play.
    const auto delay = std::chrono::microseconds(rng() % 400000);
    const pid_t pid = game.pid();  // not collected before the killer is joined, so it stays ours
    std::atomic<bool> killed{false};
    std::thread killer([&] {
      std::this_thread::sleep_for(delay);
      killed = true;
      kill(pid, SIGKILL);
    });

    // Every `progress` line read is progress reported; none may be less than the one before.
    auto reported_now = [&](const std::string& progress_line) {
      const Progress now = ParseProgress(progress_line);
      if (!now.Covers(reported)) failure = "progress went back while playing: " + Describe(now) + " after " + Describe(reported);
      reported = now;
      return failure.empty();
    };
    // Campaigns one after another until the kill: the easy tier's levels not won yet, then the
    // medium tier's, then challenge runs. Commands are sent ahead of the answers, so the game
    // goes from save to save with little waiting between.
    bool going = true;
    while (going && !killed && failure.empty()) {
      const int tier = reported.tiers[0].size() < size_t(levels.Count(0))   ? 0
                       : reported.tiers[1].size() < size_t(levels.Count(1)) ? 1
                                                                            : 2;
      if (tier < 2) {
        int k = 1;
        while (reported.tiers[tier].count(k)) ++k;
        game.Send(tier == 0 ? "click Choice_Hard/Easy" : "click Choice_Hard/Medium");
        game.Send("level " + std::to_string(k));
        int sent = 0;
        for (int n = k; n <= levels.Count(tier); ++n) {
          const std::string* drag = levels.Drag(tier, n);
          if (!drag) break;
          game.Send(*drag);
          game.Send("progress");
          // Next, or after the tier's last level straight back to the tier choice.
          game.Send(n < levels.Count(tier) ? "click Result/Win/Btns/Next" : "click BG/Choice_Hard_Btn");
          ++sent;
        }
        for (int i = 0; i < sent && going; ++i) going = game.Read("progress ", line) && reported_now(line);
        going = going && sent > 0;
        continue;
      }
      game.Send("click Choice_Hard/Hard");
      game.Send("click Choice_Level/HardChaper_Info/StarHardGame");
      going = game.Send("state") && game.Read("state ", line);
      for (int position = 1; position <= 100 && going && !killed; ++position) {
        const std::string* drag = levels.Drag(2, std::atoi(line.c_str() + line.find("level=") + 6));
        if (!drag) break;
        game.Send(*drag);
        game.Send("progress");
        // After the hundredth win the run has no Next: back to the tier choice for a new run.
        game.Send(position < 100 ? "click Result/Win/Btns/Next" : "click BG/Choice_Hard_Btn");
        if (position < 100) game.Send("state");
        going = game.Read("progress ", line) && reported_now(line) && (position == 100 || game.Read("state ", line));
      }
    }
    killer.join();
    ++killed_runs;
    // A temporary file beside the save: the kill came while a save was being written.
    game.Reap();
    for (const auto& entry : fs::directory_iterator(data))
      if (entry.path().filename().string().rfind("PlayerData.data.tmp-", 0) == 0) {
        ++in_saves;
        break;
      }
    if (!quiet && (round + 1) % 100 == 0)
      std::fprintf(stderr, "kill-soak: %d/%d kills, %d of them inside a save, %s\n", round + 1, kills, in_saves,
                   Describe(reported).c_str());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fs::remove_all(data);
  std::printf("kill-soak: %d kills (%d inside a save), %d restarts checked, progress reported %s, %.1f s\n", killed_runs,
              in_saves, restarts_checked, Describe(reported).c_str(), seconds);
  if (failure.empty()) return 0;
  std::printf("kill-soak: FAILED: %s\n", failure.c_str());
  return 1;
}
