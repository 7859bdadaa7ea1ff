// The timed challenge: hard levels drawn at random from bands of twenty names, one after another,
// against a countdown that gains 60 seconds with every level started.
#include <cmath>

#include "game/board/player_data.h"
#include "game/flow/game_mgr.h"
#include "game/model/tiers.h"
#include "game/stats/statistics.h"
#include "game/ui/audio_mgr.h"
#include "runtime/core/debug.h"
#include "runtime/core/random.h"
#include "runtime/scene/scene_object.h"

void GameMgr::InitHardChaperData() {
  EndChallengeRun();
  run_in_play_ = true;
  run_levels_won_ = 0;
  chaper_used.clear();
  chaper_hard_now = 1;
  timer = 0;
  StarHardGame();
}

void GameMgr::StarHardGame() {
  timer += kChallengeSecondsPerLevel;
  SetText(Fight_info, "Time", std::to_string(timer));
  Show(Fight_info, "Time", true);
  StopRoutine("TimerCount");
  StartRoutine("TimerCount", TimerCount());

  // The band of names that this run position draws from, computed in single precision.
  const float width = float(kChallengeBandWidth);
  const int32_t upper = int32_t(std::ceil(float(chaper_hard_now) / width) * width);
  const int32_t lower = upper - (kChallengeBandWidth - 1);
  Debug::Log(std::to_string(lower) + " " + std::to_string(upper));

  std::vector<const Chaper*> candidates;
  for (const Chaper& c : Chapters()) {
    if (!IsChallenge(c.type) || c.name < lower || c.name > upper) continue;
    if (std::find(chaper_used.begin(), chaper_used.end(), &c) != chaper_used.end()) continue;
    candidates.push_back(&c);
  }
  if (candidates.empty()) {
    Debug::LogError("未找到地图");
    EndRunWithoutLevel();
    return;
  }
  const Chaper* pick = candidates[size_t(Random::Range(0, int(candidates.size())))];
  level_id = pick->name;
  LoadLevel(*pick);
  chaper_used.push_back(pick);
  SetText(Fight_info, "Text", chaper_str + std::to_string(chaper_hard_now));
  if (Fight_info) Fight_info->SetActive(true);
  if (Fight_Game_info) Fight_Game_info->SetActive(true);
  if (Choice_Level_info) Choice_Level_info->SetActive(false);
  isStarGame = true;
  chaper_hard_now += 1;
}

Routine GameMgr::TimerCount() {
  SetText(Fight_info, "Time", std::to_string(timer));
  for (;;) {
    co_await WaitSeconds{1};
    timer -= 1;
    SetText(Fight_info, "Time", std::to_string(timer));
    if (timer <= 0) {
      GameFinishLose();
      co_return;
    }
  }
}

void GameMgr::GameFinishLose() {
  LeavePlay();
  EndChallengeRun();
  ShowPathPicture(true);  // the path as far as it was drawn
  Show(Result_info, "Win/Btns/Close", true);
  ShowLosePanel("时间到");
  if (Result_info) Result_info->SetActive(true);
}

void GameMgr::EndRunWithoutLevel() {
  // The band has no level left that this run has not played. Rather than leave a countdown
  // running with no board, the run ends here: the countdown stops, the record earned so far is
  // already saved, and the result screen offers only the way back to the hard tier's screen.
  LeavePlay();
  EndChallengeRun();
  if (Choice_Level_info) Choice_Level_info->SetActive(false);
  ShowPathPicture(false);
  ShowLosePanel("没有新的关卡了");  // in the hard tier it offers no retry
  if (Result_info) Result_info->SetActive(true);
}

void GameMgr::EndChallengeRun() {
  if (!run_in_play_) return;
  run_in_play_ = false;
  Statistics::Instance().RecordChallengeRun(run_levels_won_);
}

void GameMgr::ShowRunEnd(std::string_view group, bool shown) {
  if (shown)
    SetText(Result_info, group, "本轮闯过 " + std::to_string(run_levels_won_) + " 关，历史最高纪录 " +
                                    std::to_string(PlayerData::Instance().max_chaper_hard_count) + " 关");
  Show(Result_info, group, shown);
}
