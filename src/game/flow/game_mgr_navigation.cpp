// Answers and in-level navigation: the answer for a rewarded video, next level, retry, leaving a
// level (with confirmation while it is in play), the change of tier, help and the music switch.
#include "game/ads/ad_controller.h"
#include "game/model/number_list.h"
#include "game/board/element.h"
#include "game/board/player_data.h"
#include "game/flow/game_mgr.h"
#include "game/flow/statistics_screen.h"
#include "game/model/tiers.h"
#include "game/stats/statistics.h"
#include "game/common/mono_singleton.h"
#include "game/ui/tips_mgr.h"
#include "runtime/core/debug.h"
#include "runtime/scene/audio_source.h"
#include "runtime/scene/scene_object.h"

void GameMgr::OnClickShowAnswer() {
  if (ADController* ads = MonoSingleton<TipsMgr>::Instance()->adController) ads->LoadRewardAd([this] { ShowAnswer(); });
}

void GameMgr::ShowAnswer() {
  // Counted once a board: a path dropped afterwards shows the same answer again.
  if (!isAddClickAnswer) Statistics::Instance().RecordAnswer(PlayerData::Instance().Chaper_type());
  isAddClickAnswer = true;
  const Chaper* chaper = LevelInPlay();
  if (!chaper) return;
  // The list is walked in order and stops at its first bad entry (a level data fault): the
  // entries before it light, and the error is logged.
  NumberList::Prefix answer = NumberList::ReadAnswerIds(chaper->answer_ids, int32_t(element_gos_used.size()));
  for (int32_t n : answer.numbers) Show(element_gos_used[size_t(n - 1)], "IsActive", true);
  // Each answer node also shows its place in the answer, so the order reads on the board.
  for (size_t i = 0; i < answer.numbers.size(); ++i)
    if (Element* node = element_gos_used[size_t(answer.numbers[i] - 1)]->GetComponent<Element>())
      node->ShowAnswerOrder(int(i + 1));
  if (!answer.ok()) Debug::LogError(answer.error());
}

void GameMgr::OnClickNextBtn() {
  const int32_t tier = PlayerData::Instance().Chaper_type();
  const bool challenge = IsChallenge(tier);
  const Chaper* next = challenge ? nullptr : FindChaper(level_id + 1, tier);
  if (!challenge && !next) {
    // A gap in the tier's numbering: the result screen stays rather than an empty board.
    Debug::LogError("no level " + std::to_string(level_id + 1) + " in tier " + std::to_string(tier) + " of the chapter table");
    return;
  }
  ClearPath();
  isStarGame = true;
  if (Result_info) Result_info->SetActive(false);
  if (challenge) {
    StarHardGame();
    // A run whose band had no level left has ended on its result screen instead.
    if (!isStarGame) return;
    if (Fight_info) Fight_info->SetActive(true);
    if (Fight_Game_info) Fight_Game_info->SetActive(true);
    return;
  }
  level_id += 1;
  LoadLevel(*next);
  SetText(Fight_info, "Text", chaper_str + std::to_string(level_id));
  if (Fight_info) Fight_info->SetActive(true);
  if (Fight_Game_info) Fight_Game_info->SetActive(true);
}

void GameMgr::OnClickRestarFight() {
  const int32_t tier = PlayerData::Instance().Chaper_type();
  const Chaper* chaper = LevelInPlay();
  if (!chaper) {
    Debug::LogError("no level " + std::to_string(level_id) + " in tier " + std::to_string(tier) + " of the chapter table");
    return;
  }
  ClearPath();
  isStarGame = true;
  if (Result_info) Result_info->SetActive(false);
  LoadLevel(*chaper);
  SetText(Fight_info, "Text", chaper_str + std::to_string(level_id));
  if (Fight_info) Fight_info->SetActive(true);
  if (Fight_Game_info) Fight_Game_info->SetActive(true);
}

void GameMgr::OnClickExitFight() {
  ClearPath();
  if (Result_info) Result_info->SetActive(false);
  isStarGame = false;
  SetAnswerInteractable(false);
  CloseFightCallBack();
}

void GameMgr::CloseFight() {
  MonoSingleton<TipsMgr>::Instance()->ShowHintConfirmOrCancel("", "确定要退出当前关卡吗？", [this] { CloseFightCallBack(); });
}

void GameMgr::CloseFightCallBack() {
  LeavePlay();
  EndChallengeRun();
  // The level may have ended while the dialog asked (the countdown ran out, or the tap that
  // opened it also finished a path): its result screen goes too, so the level list is shown alone.
  if (Result_info) Result_info->SetActive(false);
  // A board by code has no list of its own: its way out is the daily screen it was started from.
  if (coded_) {
    coded_.reset();
    for (SceneObject* screen : {Fight_Game_info, Fight_info, Explain_info})
      if (screen) screen->SetActive(false);
    ClearPath();
    isStarGame = false;
    return OpenDaily();
  }
  OpenChaperLevel(chaper_str);
}

void GameMgr::OnCLickReChoiceHard() {
  if (!isStarGame) {
    OnCLickReChoiceHardCallBack();
    return;
  }
  MonoSingleton<TipsMgr>::Instance()->ShowHintConfirmOrCancel("", "确定要退出当前关卡,重新选择难度吗？",
                                                              [this] { OnCLickReChoiceHardCallBack(); });
}

void GameMgr::OnCLickReChoiceHardCallBack() {
  coded_.reset();
  StopRoutine("TimerCount");
  EndChallengeRun();
  for (SceneObject* screen : {Result_info, Fight_Game_info, Fight_info, Explain_info, Choice_Level_info, daily_info_})
    if (screen) screen->SetActive(false);
  if (statistics_) statistics_->Close();
  ClearPath();
  isStarGame = false;
  SetAnswerInteractable(false);
  UpdateChoiceHardInfo();
  UpdateDailyInfo();
  if (Choice_Hard_info) Choice_Hard_info->SetActive(true);
}

void GameMgr::OpenExplain() {
  if (Explain_info) Explain_info->SetActive(true);
  if (Fight_Game_info) Fight_Game_info->SetActive(false);
  if (Fight_info) Fight_info->SetActive(false);
}

void GameMgr::CloseExplain() {
  if (Explain_info) Explain_info->SetActive(false);
  if (Fight_Game_info) Fight_Game_info->SetActive(true);
  if (Fight_info) Fight_info->SetActive(true);
}

void GameMgr::OnClickMusicSetting() {
  const bool was_on = isPlayMusic;
  isPlayMusic = !isPlayMusic;
  // The first playback source on this object is the scene's background music; the effect
  // sources come after it.
  if (AudioSource* music = gameObject().GetComponent<AudioSource>()) {
    if (was_on) music->Pause();
    else music->UnPause();
  }
  Show(&gameObject(), "BG/Music/RawImage", isPlayMusic);
}
