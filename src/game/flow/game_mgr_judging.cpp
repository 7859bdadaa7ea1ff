// Drawing and judging: the lines follow the path, a release of the pointer judges a path that
// ends on the end node or drops any other, and the result screen shows a win or a loss. Wins are
// recorded and saved at once; losses never save.
#include "game/board/board_picture.h"
#include "game/board/element.h"
#include "game/board/line.h"
#include "game/board/player_data.h"
#include "game/common/mono_singleton.h"
#include "game/flow/game_mgr.h"
#include "game/model/board.h"
#include "game/model/path_texts.h"
#include "game/model/tiers.h"
#include "game/persistence/save_date.h"
#include "game/stats/statistics.h"
#include "game/ui/audio_mgr.h"
#include "game/ui/tips_mgr.h"
#include "runtime/core/wrapping.h"
#include "runtime/loop/runtime.h"
#include "runtime/scene/scene_object.h"

void GameMgr::OnFrame() {
  if (isStarGame && Runtime::Current()->input().PrimaryReleasedThisFrame()) UnTouchMove();
}

void GameMgr::UnTouchMove() {
  PlayerData& player = PlayerData::Instance();
  if (player.path().Judgeable(player.board())) {
    OpenResult();
    return;
  }
  if (!player.path().empty()) AudioMgr::Instance().PlayEffect(AudioType::cancel);
  ClearPath();
  for (SceneObject* line : line_gos_used) line->GetComponent<Line>()->SetLineShowUnActive();
  for (SceneObject* node : element_gos_used) {
    Element* element = node->GetComponent<Element>();
    element->IsUnsed();
    element->ShowAnswerOrder(0);  // the answer's marks go with the markers, and come back with them
  }
  if (isAddClickAnswer) OnClickShowAnswer();
}

void GameMgr::UpdateLine() {
  const PlayerData& player = PlayerData::Instance();
  const std::vector<int>& path = player.path().nodes();
  if (path.empty()) return;
  // The lines of the board in play: line k of the board's lines is shown by lines[k].
  const std::vector<Line*>& lines = player.shown().lines();
  for (Line* line : lines) line->SetLineShowUnActive();
  for (size_t k = 1; k < path.size(); ++k)
    if (const int line = player.board().LineBetween(path[k - 1], path[k]); line >= 0 && size_t(line) < lines.size())
      lines[size_t(line)]->SetLineShowActive();
}

void GameMgr::OpenResult() {
  LeavePlay();

  // The starting number worked through the path, minus the target, in single precision.
  PlayerData& player = PlayerData::Instance();
  const float value = puzzle::Value(player.board(), player.path().nodes());

  const int32_t tier = player.Chaper_type();
  ShowPathPicture(true);
  Show(Result_info, "Win/Btns/Close", true);
  if (value != 0.0f) {  // a not-a-number is not 0 either
    ShowLosePanel(puzzle::LossReason(player.board(), player.path().nodes()));
    if (IsChallenge(tier)) EndChallengeRun();
  } else if (IsChallenge(tier)) {
    Statistics::Instance().RecordWin(tier);
    run_levels_won_ += 1;
    // The last level of the longest run: nothing follows it.
    if (chaper_hard_now > kChallengeLongestRun) EndChallengeRun();
    SetText(Result_info, "Win/Equation", puzzle::Equation(player.board(), player.path().nodes()));
    Show(Result_info, "Win/Btns/Close", false);
    Show(Result_info, "Win/Btns/Next", chaper_hard_now <= kChallengeLongestRun);
    Show(Result_info, "Win", true);
    Show(Result_info, "Lose", false);
    AudioMgr::Instance().PlayEffect(AudioType::Win);
    // The record is a 32-bit count that wraps: 2147483647 wins are followed by -2147483648.
    player.max_chaper_hard_count = WrappingAdd(player.max_chaper_hard_count, 1);
    SaveDate::Instance().SavePlayerDate();
    // The run's last level: the panel says what the run won and offers the way back.
    const bool last = chaper_hard_now > kChallengeLongestRun;
    ShowRunEnd("Win/Run", last);
    Show(Result_info, "Win/Btns/Finish", last);
  } else if (coded_) {
    ShowRunEnd("Win/Run", false);
    Show(Result_info, "Win/Btns/Finish", false);
    SetText(Result_info, "Win/Equation", puzzle::Equation(player.board(), player.path().nodes()));
    Show(Result_info, "Win", true);
    Show(Result_info, "Lose", false);
    AudioMgr::Instance().PlayEffect(AudioType::Win);
    WinCodedBoard();
  } else {
    ShowRunEnd("Win/Run", false);
    Show(Result_info, "Win/Btns/Finish", false);
    Statistics::Instance().RecordWin(tier);
    Show(Result_info, "Win/Btns/Next", level_id != LevelsInTier(Chapters(), tier));
    SetText(Result_info, "Win/Equation", puzzle::Equation(player.board(), player.path().nodes()));
    Show(Result_info, "Win", true);
    Show(Result_info, "Lose", false);
    AudioMgr::Instance().PlayEffect(AudioType::Win);
    WinGame(level_id);
  }
  // Every win shows the code of its board; only a day's board says its time.
  SetText(Result_info, "Win/Code", "题目编号 " + last_code_);
  if (!coded_ || coded_->daily_date.empty()) Show(Result_info, "Win/Daily", false);
  if (Result_info) Result_info->SetActive(true);
}

void GameMgr::LeavePlay() {
  StopRoutine("TimerCount");
  isStarGame = false;
  SetAnswerInteractable(false);
  // The help is the play screen's own and goes with it: a level can end while the help is open
  // (the countdown runs out, or the tap on Help lifts a finger that finishes a path the same
  // frame), and the help left open over the screen that follows would take its taps, and its
  // Close would bring back the board of a level that is over.
  for (SceneObject* screen : {Fight_Game_info, Fight_info, Explain_info})
    if (screen) screen->SetActive(false);
}

void GameMgr::ShowLosePanel(const std::string& reason) {
  SetText(Result_info, "Lose/Reason", reason);
  Show(Result_info, "Win", false);
  Show(Result_info, "Lose", true);
  AudioMgr::Instance().PlayEffect(AudioType::Lose);
  const bool challenge = IsChallenge(PlayerData::Instance().Chaper_type());
  Show(Result_info, "Lose/Btns/Restar", !challenge);
  // A lost challenge level ends the run: the panel says what it won.
  ShowRunEnd("Lose/Run", challenge);
}

void GameMgr::WinGame(int32_t id) {
  PlayerData& player = PlayerData::Instance();
  // The tiers this win may open, and whether each was open before it.
  std::vector<std::pair<const Tier*, bool>> opened_by_this;
  for (const Tier& tier : Tiers())
    if (tier.opened_by == player.Chaper_type()) opened_by_this.push_back({&tier, TierOpen(tier.number)});
  if (std::vector<int32_t>* list = player.Progress(player.Chaper_type()))
    if (std::find(list->begin(), list->end(), id) == list->end()) list->push_back(id);
  // Written even when the list did not change.
  SaveDate::Instance().SavePlayerDate();
  // The win that opens a tier says so, over the result screen.
  for (const auto& [tier, was_open] : opened_by_this)
    if (!was_open && TierOpen(tier->number) && tier->opened_tip) MonoSingleton<TipsMgr>::Instance()->ShowErrorMes(tier->opened_tip);
}

void GameMgr::ShowPathPicture(bool shown) {
  if (!board_picture_) return;
  const PlayerData& player = PlayerData::Instance();
  if (shown) board_picture_->Draw(player.board(), player.path().nodes());
  else board_picture_->Draw({}, {});
}
