// The soak bot; see soak_bot.h.
#include "soak_bot.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/board/player_data.h"
#include "game/board/reade_data.h"
#include "game/model/detail.h"
#include "game/model/number_list.h"
#include "game/persistence/save_file.h"

namespace {
std::string Join(const std::vector<int32_t>& list) {
  std::string s;
  for (size_t i = 0; i < list.size(); ++i) s += (i ? "," : "") + std::to_string(list[i]);
  return s;
}

// "key=value" out of a printed line; empty when the key is not there.
std::string Field(const std::string& line, const std::string& key) {
  const std::string look = " " + key + "=";
  size_t at = line.find(look);
  if (at == std::string::npos) return {};
  at += look.size();
  return line.substr(at, line.find_first_of(" \n", at) - at);
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  return {std::istream_iterator<std::string>(in), {}};
}

}  // namespace

bool Progress::HasLevelsOf(const Progress& older) const {
  for (int t = 0; t < 3; ++t)
    for (int n : older.tiers[t])
      if (!tiers[t].count(n)) return false;
  return true;
}

Progress ParseProgress(const std::string& line) {
  Progress p;
  std::istringstream in(line);
  std::string word;
  in >> word;
  const char* keys[] = {"easy=", "medium=", "hard="};
  while (in >> word) {
    for (int t = 0; t < 3; ++t)
      if (word.rfind(keys[t], 0) == 0) {
        std::istringstream list(word.substr(std::strlen(keys[t])));
        for (std::string n; std::getline(list, n, ',');) p.tiers[t].insert(std::atoi(n.c_str()));
      }
    if (word.rfind("record=", 0) == 0) p.record = std::atol(word.c_str() + 7);
  }
  return p;
}

std::optional<std::vector<int>> WinningPath(const puzzle::Board& board, bool winning) {
  std::vector<int> path;
  int budget = 200000;
  std::optional<std::vector<int>> found;
  auto walk = [&](auto& self) -> void {
    if (found || --budget < 0) return;
    const int last = path.back();
    if (board.IsEnd(last)) {
      if (puzzle::Wins(board, path) == winning) found = path;
      return;
    }
    for (int next : board.links[size_t(last)]) {
      if (std::find(path.begin(), path.end(), next) != path.end()) continue;
      path.push_back(next);
      self(self);
      path.pop_back();
    }
  };
  for (int start = 0; start < board.size() && !found; ++start) {
    if (!board.IsStart(start)) continue;
    path = {start};
    walk(walk);
  }
  if (!found) return std::nullopt;
  for (int& n : *found) ++n;
  return found;
}

const Chaper* FindLevel(const std::vector<Chaper>& chapters, int tier, int name) {
  for (const Chaper& c : chapters)
    if (c.type == tier && c.name == name) return &c;
  return nullptr;
}

std::optional<puzzle::Board> LevelBoard(const Chaper& level) {
  auto table = ReadeData::ReadeJson<Details>(level.detail_id);
  if (!table) return std::nullopt;
  return puzzle::Board::Build(std::move(table->simple_detail));
}

std::string DragCommand(const std::vector<int>& nodes) {
  std::string drag = "drag";
  for (int n : nodes) drag += " " + std::to_string(n);
  return drag;
}

Result<> ReadSave(const std::filesystem::path& file, PlayerData& out) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  return SaveFile::Decode(bytes, out);
}

namespace {
// This process's resident memory in kB (Linux), 0 where it cannot be read.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}
}  // namespace

SoakBot::SoakBot(SoakOptions options) : options_(std::move(options)), rng_(options_.seed), log_(Driver::kKeptLogLines) {
  if (!options_.script.empty()) script_.open(options_.script);
  RegisterHeadlessDriverCommands();
  Debug::SetEcho(false);
  SessionOptions session;
  session.assets = options_.assets;
  session.data_dir = options_.data_dir;
  session.seed = options_.seed;
  session_ = std::make_unique<GameSession>(session);
  const bool started = session_->Start();
  frames_ = std::make_unique<FixedStepFrames>(session_->runtime());
  driver_ = std::make_unique<Driver>(*session_, out_, log_);
  if (!started) Fail("the game did not start");
  if (auto table = ReadeData::ReadeJson<Chapers>("simple_chapter")) chapters_ = std::move(table->simple_chapter);
  else Fail("no chapter table");
}

SoakBot::~SoakBot() {
  driver_.reset();
  frames_.reset();
  session_.reset();
}

void SoakBot::Fail(const std::string& what) {
  if (report_.failure.empty()) report_.failure = what;
}

std::string SoakBot::Send(const std::string& command, bool expect_error) {
  if (script_.is_open()) script_ << command << '\n';
  driver_->RunLine(command, *frames_);
  std::string printed = out_.Take();
  const bool error = printed.rfind("error ", 0) == 0 || printed.find("\nerror ") != std::string::npos;
  if (error != expect_error)
    Fail((error ? "unexpected driver error after `" : "no driver error after `") + command + "`: " +
         printed.substr(0, std::min<size_t>(200, printed.find_last_not_of('\n') + 1)));
  return printed;
}

bool SoakBot::Shown(const std::string& path) { return Field(Send("get " + path), "visible") == "1"; }

SoakBot::State SoakBot::ReadState() {
  const std::string line = Send("state");
  State s;
  s.tier = std::atoi(Field(line, "tier").c_str());
  s.level = std::atoi(Field(line, "level").c_str());
  s.hard_now = std::atoi(Field(line, "hard_now").c_str());
  s.timer = std::atoi(Field(line, "timer").c_str());
  s.playing = Field(line, "playing") == "1";
  s.answer = Field(line, "answer") == "1";
  s.music = Field(line, "music") == "1";
  return s;
}

std::vector<int> SoakBot::Numbers(const std::string& command) {
  std::vector<int> numbers;
  const std::vector<std::string> words = Words(Send(command));
  for (size_t i = 1; i < words.size(); ++i) numbers.push_back(std::atoi(words[i].c_str()));
  return numbers;
}

std::string SoakBot::ShowingVideo() {
  const std::string showing = Field(Send("ads"), "showing");
  return showing == "none" || showing == "banner" || showing == "feed" ? std::string() : showing;
}

SoakBot::Level* SoakBot::CurrentLevel(const State& s) {
  const auto key = std::pair{s.tier, s.level};
  if (auto it = levels_.find(key); it != levels_.end()) return &it->second;
  const Chaper* record = FindLevel(chapters_, s.tier, s.level);
  if (!record) return nullptr;
  std::optional<puzzle::Board> board = LevelBoard(*record);
  if (!board) return nullptr;
  Level level;
  level.board = std::move(*board);
  for (int32_t n : NumberList::ReadAnswerIds(record->answer_ids, level.board.size()).numbers) level.answer.insert(n);
  level.win = WinningPath(level.board);
  level.lose = WinningPath(level.board, false);
  return &levels_.emplace(key, std::move(level)).first->second;
}

SoakReport SoakBot::Run() {
  Send("frames 1");
  progress_ = Send("progress");
  int last_levels = 0, steps_since = 0;
  report_.half = options_.levels / 2;
  while (report_.ok() && report_.levels < options_.levels) {
    Step();
    if (report_.levels != last_levels) {
      last_levels = report_.levels;
      if (report_.levels == 100) report_.rss_kb_early = ResidentKb();
      if (report_.levels == report_.half) report_.rss_kb_half = ResidentKb();
      steps_since = 0;
      if (options_.progress && report_.levels % 100 == 0)
        std::fprintf(stderr, "soak: %d/%d levels (%d won, %d lost), %d steps\n", report_.levels, options_.levels,
                     report_.wins, report_.losses, report_.steps);
    } else if (++steps_since > 3000) {
      Fail("no level finished in 3000 steps");
    }
    // What the queries collect is taken now and then, seldom enough that each record (the log,
    // the tips, the clips started) fills to the latest entries it keeps, as it does in a session
    // no driver asks.
    if (report_.steps % 5000 == 0) {
      Send("log");
      Send("tips");
      Send("sounds");
    }
  }
  report_.rss_kb_end = ResidentKb();
  return report_;
}

void SoakBot::Step() {
  // The script is on disk before each step runs, so a crash leaves the step that caused it.
  if (script_.is_open()) script_.flush();
  ++report_.steps;
  if (Chance(4)) Sometimes();
  const State before = ReadState();
  if (!ShowingVideo().empty()) {
    OnVideo();
  } else if (Field(Send("dialog"), "active") == "1") {
    const bool confirm = Chance(60);
    Do(confirm ? "dialog confirmed" : "dialog cancelled", confirm ? "click Tips/Hint/Confirm" : "click Tips/Hint/Cancel");
  } else if (Shown("Result")) {
    OnResult();
  } else if (before.playing && Shown("Explain")) {
    Send(Chance(80) ? "click Explain/Close" : "frames " + std::to_string(1 + Pick(30)));
  } else if (before.playing && Shown("Fight")) {
    OnPlay(before);
  } else if (Shown("Choice_Level")) {
    OnLevelList();
  } else if (Shown("Choice_Hard")) {
    OnMenu();
  } else {
    Send("click BG/Choice_Hard_Btn");
  }
  Check();
}

void SoakBot::Sometimes() {
  switch (Pick(6)) {
    case 0: {
      const char* net = Chance(60) ? "net on" : "net off";
      Do(net, net);
      break;
    }
    case 1: {
      const int r = Pick(100);
      const char* mode = r < 70 ? "ads fill" : r < 85 ? "ads error" : "ads silent";
      Do(mode, mode);
      break;
    }
    case 2:
      Do("ads-delay", "ads-delay " + std::to_string(Pick(16) / 10.0));
      break;
    // Off the main thread, the platform's reports come from its own thread.
    case 3: {
      const bool on = Chance(60);
      Do(on ? "ad reports off the main thread" : "ad reports on the main thread",
         on ? "toggle /Canvas/Container/CallbackThread on" : "toggle /Canvas/Container/CallbackThread off");
      break;
    }
    case 4:
      Do("music switch", "click BG/Music");
      break;
    default:
      Do("wait", "wait " + std::to_string(Pick(30) / 10.0));
      break;
  }
}

void SoakBot::OnMenu() {
  const int r = Pick(100);
  Send(r < 40 ? "click Choice_Hard/Easy" : r < 70 ? "click Choice_Hard/Medium" : "click Choice_Hard/Hard");
}

void SoakBot::OnLevelList() {
  if (Shown("Choice_Level/HardChaper_Info")) {
    const bool start = Chance(85);
    if (start) Did("challenge run started");
    Send(start ? "click Choice_Level/HardChaper_Info/StarHardGame" : "click Choice_Level/Close");
    return;
  }
  if (Chance(8)) {
    Send("click Choice_Level/Close");
    return;
  }
  // "levels 1:pass 2:open 3:lock ... pool=P": mostly a level that opens, now and then a locked one.
  std::vector<int> open, all;
  for (const std::string& word : Words(Send("levels"))) {
    const size_t colon = word.find(':');
    if (colon == std::string::npos) continue;
    const int k = std::atoi(word.c_str());
    all.push_back(k);
    if (word.substr(colon + 1) != "lock") open.push_back(k);
  }
  const std::vector<int>& from = open.empty() || Chance(10) ? all : open;
  if (from.empty()) return Fail("an empty level list");
  Send("level " + std::to_string(from[size_t(Pick(int(from.size())))]));
}

void SoakBot::OnPlay(const State& s) {
  Level* level = CurrentLevel(s);
  if (!level) return Fail("no table for tier " + std::to_string(s.tier) + " level " + std::to_string(s.level));
  const int nodes = level->board.size();
  auto node = [&] { return std::to_string(1 + Pick(nodes)); };
  auto whole = [&](const std::vector<int>& path) {
    if (!Numbers("path").empty()) Send("release");
    Send(DragCommand(path));
  };
  const int r = Pick(100);
  if (r < 20 && level->win) {
    Did("winning drag");
    whole(*level->win);
  } else if (r < 25 && level->lose) {
    Did("losing drag");
    whole(*level->lose);
  } else if (r < 40) {
    // A walk along the links from a start node, as a finger goes: mostly to a neighbour, which may
    // already be on the path or come after an end node, now and then to any node at all.
    Did("walk along the links");
    const puzzle::Board& board = level->board;
    std::vector<int> starts;
    for (int n = 0; n < nodes; ++n)
      if (board.IsStart(n)) starts.push_back(n);
    int at = starts.empty() || Chance(10) ? Pick(nodes) : starts[size_t(Pick(int(starts.size())))];
    std::string drag = "drag " + std::to_string(at + 1);
    for (int k = 1 + Pick(8); k > 0; --k) {
      const std::vector<int>& next = board.links[size_t(at)];
      at = next.empty() || Chance(15) ? Pick(nodes) : next[size_t(Pick(int(next.size())))];
      drag += " " + std::to_string(at + 1);
    }
    Send(drag);
  } else if (r < 50) {
    // Any nodes in any order; now and then one that is not on the board, which the driver refuses.
    const bool invalid = Chance(5);
    Did(invalid ? "drag off the board" : "random drag");
    std::string drag = "drag";
    for (int k = 1 + Pick(6); k > 0; --k) drag += " " + node();
    if (invalid) drag += " " + std::to_string(Chance(50) ? 0 : nodes + 1);
    Send(drag, invalid);
  } else if (r < 58) {
    Do("enter or press", (Chance(50) ? "enter " : "press ") + node());
  } else if (r < 62) {
    Do("release", "release");
  } else if (r < 70) {
    Do("answer button", "click BG/Answer");
  } else if (r < 74) {
    Do("help", "click Fight/Help");
  } else if (r < 78) {
    Do("leave the level", "click Fight/Close");
  } else if (r < 81) {
    Do("tier choice", "click BG/Choice_Hard_Btn");
  } else if (r < 84) {
    Do("music switch", "click BG/Music");
  } else if (r < 90) {
    Do("wait", "wait " + std::to_string(Pick(30) / 10.0));
  } else {
    Do("frames", "frames " + std::to_string(1 + Pick(20)));
  }
}

void SoakBot::OnResult() {
  if (Shown("Result/Win")) {
    if (Shown("Result/Win/Btns/Next") && Chance(75)) Send("click Result/Win/Btns/Next");
    else if (Shown("Result/Win/Btns/Close")) Send("click Result/Win/Btns/Close");
    else Send("click BG/Choice_Hard_Btn");
  } else {
    if (Shown("Result/Lose/Btns/Restar") && Chance(60)) Send("click Result/Lose/Btns/Restar");
    else Send("click Result/Lose/Btns/Close");
  }
}

void SoakBot::OnVideo() {
  // A video takes every touch and the game is paused: input goes to it, not to the board.
  const std::vector<int> path = Numbers("path");
  const int r = Pick(100);
  if (r < 40) {
    Send("ads close");
    ++report_.videos_closed;
  } else if (r < 60) {
    Send("click /AdOverlay/Close");
    ++report_.videos_closed;
  } else {
    Did("touch under a video");
    Send(r < 75 ? "click BG/Answer" : r < 90 ? "wait 1" : "click Fight/Close");
    if (Numbers("path") != path) Fail("the path changed while a video was showing");
  }
}

void SoakBot::Check() {
  // One screen at a time: the tier choice, the level choice, the play screen (its frame and board
  // together), the help or the result. A second one shown lies over the first and takes its taps.
  std::string shown;
  int screens = 0;
  bool play_frame = false, play_board = false;
  for (const char* screen : {"Choice_Hard", "Choice_Level", "Fight", "Game", "Explain", "Result"}) {
    if (!Shown(screen)) continue;
    shown += std::string(shown.empty() ? "" : ", ") + screen;
    if (std::strcmp(screen, "Fight") == 0) play_frame = true;
    if (std::strcmp(screen, "Game") == 0) play_board = true;
    else ++screens;
  }
  if (screens != 1 || play_frame != play_board) return Fail("one screen shown, not " + (shown.empty() ? "none" : shown));

  const State s = ReadState();
  // Progress is never lost: every level once won stays won.
  const std::string progress = Send("progress");
  if (!ParseProgress(progress).HasLevelsOf(ParseProgress(progress_)))
    return Fail("progress lost: " + progress_ + " became " + progress);

  const bool result = Shown("Result");
  if (result && !result_shown_) {
    ++report_.levels;
    if (s.tier >= 0 && s.tier < 3) ++report_.by_tier[s.tier];
    if (Shown("Result/Win")) {
      ++report_.wins;
      CheckSave();
    } else {
      ++report_.losses;
    }
  }
  result_shown_ = result;
  progress_ = progress;
  if (!s.playing) return;

  Level* level = CurrentLevel(s);
  if (!level) return Fail("no table for the level in play");
  const puzzle::Board& board = level->board;
  const std::vector<int> path = Numbers("path");
  auto fail = [&](const std::string& what) {
    std::string p;
    for (int n : path) p += " " + std::to_string(n);
    Fail(what + " (path" + p + ", tier " + std::to_string(s.tier) + " level " + std::to_string(s.level) + ")");
  };
  // The path keeps the puzzle's rules: entered node by node into a path of the model's own, every
  // node joins.
  puzzle::Path replay;
  for (int n : path) {
    using puzzle::Refusal;
    switch (replay.Enter(board, n - 1).refusal) {
      case Refusal::None: break;
      case Refusal::NoSuchNode: return fail("a node of the path is not on the board");
      case Refusal::AlreadyOnPath: return fail("a node twice on the path");
      case Refusal::NotFromStart: return fail("the path does not begin at a start node");
      case Refusal::NotLinked: return fail("two nodes in a row on the path are not linked");
      case Refusal::AfterEnd: return fail("a node after an end node");
    }
  }
  // Markers: exactly the path, and while the answer shows, the answer's nodes besides.
  const std::vector<int> marks = Numbers("marks");
  const std::set<int> marked(marks.begin(), marks.end()), on_path(path.begin(), path.end());
  std::set<int> allowed = on_path;
  if (s.answer) allowed.insert(level->answer.begin(), level->answer.end());
  if (!std::includes(marked.begin(), marked.end(), on_path.begin(), on_path.end()) ||
      !std::includes(allowed.begin(), allowed.end(), marked.begin(), marked.end()))
    return fail("markers not on the path" + std::string(s.answer ? " and the answer" : ""));
  // Lit lines: exactly those between consecutive nodes of the path.
  std::set<std::pair<int, int>> lit, expected;
  for (const std::string& word : Words(Send("lit"))) {
    const size_t dash = word.find('-');
    if (dash == std::string::npos) continue;
    const int a = std::atoi(word.c_str()), b = std::atoi(word.c_str() + dash + 1);
    lit.insert({std::min(a, b), std::max(a, b)});
  }
  for (size_t i = 1; i < path.size(); ++i) expected.insert({std::min(path[i - 1], path[i]), std::max(path[i - 1], path[i])});
  if (lit != expected) return fail("lit lines are not the path's");
}

void SoakBot::CheckSave() {
  ++report_.saves_checked;
  PlayerData saved;
  if (const Result<> read = ReadSave(std::filesystem::path(options_.data_dir) / "PlayerData.data", saved); !read)
    return Fail("the save does not read back after a win: " + read.error());
  const std::string read = "progress easy=" + Join(saved.chaper_easy) + " medium=" + Join(saved.chaper_medium) +
                           " hard=" + Join(saved.chaper_hard) + " record=" + std::to_string(saved.max_chaper_hard_count);
  std::string memory = Send("progress");
  if (!memory.empty() && memory.back() == '\n') memory.pop_back();
  if (read != memory) Fail("the save reads back as \"" + read + "\" but the game holds \"" + memory + "\"");
}
