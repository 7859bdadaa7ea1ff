// Difficulty and level selection: the tier choice with its lock signs, the level list with
// passed, open and locked buttons (pooled), and starting a level from the list.
#include <algorithm>
#include <string>

#include "game/model/chaper.h"
#include "game/model/tiers.h"
#include "game/board/player_data.h"
#include "game/flow/game_mgr.h"
#include "game/flow/level_info.h"
#include "game/stats/statistics.h"
#include "game/common/mono_singleton.h"
#include "game/ui/my_button.h"
#include "game/ui/tips_mgr.h"
#include "runtime/core/debug.h"
#include "runtime/scene/scene_object.h"

void GameMgr::OnClickEasy() { ChooseTier(kEasyTier); }

void GameMgr::OnClickMedium() { ChooseTier(kMediumTier); }

void GameMgr::OnClickHard() { ChooseTier(kHardTier); }

bool GameMgr::TierOpen(int32_t tier) {
  const Tier* row = TierOf(tier);
  if (!row || row->opened_by < 0) return true;
  return PlayerData::Instance().Progress(row->opened_by)->size() >= size_t(kLevelsToOpenNextTier);
}

void GameMgr::ChooseTier(int32_t tier) {
  const Tier& row = *TierOf(tier);
  if (!TierOpen(tier)) {
    MonoSingleton<TipsMgr>::Instance()->ShowErrorMes(LockedTip(row));
    return;
  }
  coded_.reset();
  PlayerData::Instance().SetChaper_type(tier);
  OpenChaperLevel(row.title);
}

void GameMgr::UpdateChoiceHardInfo() {
  // Every lock sign first, then every hint: the unlock hint sits below the lock sign and goes
  // with it; an open tier shows what it offers in its place.
  for (const Tier& tier : Tiers())
    if (tier.opened_by >= 0) Show(Choice_Hard_info, std::string(tier.button) + "/IsLock", !TierOpen(tier.number));
  for (const Tier& tier : Tiers())
    if (tier.opened_by >= 0) Show(Choice_Hard_info, std::string(tier.button) + "/Sub", TierOpen(tier.number));
}

void GameMgr::OpenChaperLevel(const std::string& level_str) {
  chaper_str = level_str;
  if (Choice_Hard_info) Choice_Hard_info->SetActive(false);
  SetText(Choice_Level_info, "Name", chaper_str);
  OpenLevleChoice();
  if (Choice_Level_info) Choice_Level_info->SetActive(true);
}

void GameMgr::OpenLevleChoice() {
  for (SceneObject* button : level_unused_gos) button->SetActive(false);
  size_t next_button = 0;
  const int32_t tier = PlayerData::Instance().Chaper_type();
  const int32_t n = LevelsInTier(Chapters(), tier);
  if (TierOf(tier) && !IsChallenge(tier)) {
    level_used_gos.clear();
    const std::vector<int32_t>& progress = *PlayerData::Instance().Progress(tier);
    for (int32_t i = 0; i < n; ++i) {
      SceneObject* button = TakeLevelGO(next_button);
      button->GetComponent<LevelInfo>()->level_id = i;
      SetText(button, "Text", std::to_string(i + 1));
      SetLeverGO(progress, button, i);
      level_used_gos.push_back(button);
    }
    Show(Choice_Level_info, "Image", true);
    Show(Choice_Level_info, "Name", true);
    Show(Choice_Level_info, "HardChaper_Info", false);
    // How far the player is in this tier: levels passed of the tier's levels.
    SetText(Choice_Level_info, "Progress", std::to_string(std::min<size_t>(progress.size(), size_t(n))) + " / " + std::to_string(n));
    Show(Choice_Level_info, "Progress", true);
  } else if (IsChallenge(tier)) {
    Show(Choice_Level_info, "Image", false);
    Show(Choice_Level_info, "Name", false);
    Show(Choice_Level_info, "Progress", false);
    SetText(Choice_Level_info, "HardChaper_Info/Text",
            "历史最高纪录：" + std::to_string(PlayerData::Instance().max_chaper_hard_count) + "关");
    Show(Choice_Level_info, "HardChaper_Info", true);
  }
}

SceneObject* GameMgr::GetLevelGO() {
  size_t from = 0;
  return TakeLevelGO(from);
}

SceneObject* GameMgr::TakeLevelGO(size_t& from) {
  for (; from < level_unused_gos.size(); ++from)
    if (SceneObject* button = level_unused_gos[from]; !button->activeSelf()) {
      ++from;
      button->SetActive(true);
      return button;
    }
  SceneObject& clone = SceneObject::Instantiate(*level_prefab, level_trf->gameObject());
  SceneObject* go = &clone;
  clone.AddComponent<MyButton>().AddListener([this, go] { OnClickLevelBtn(go); });
  clone.AddComponent<LevelInfo>();
  clone.SetActive(true);
  level_unused_gos.push_back(go);
  from = level_unused_gos.size();
  return go;
}

void GameMgr::SetLeverGO(const std::vector<int32_t>& progress, SceneObject* go, int32_t i) {
  const auto c = int32_t(progress.size());
  Show(go, "IsPass", i < c);
  Show(go, "IsLock", i > c);
  // The level to play next: the open one after the passed ones.
  Show(go, "IsNext", i == c);
}

void GameMgr::OnClickLevelBtn(SceneObject* go) {
  LevelInfo* info = go ? go->GetComponent<LevelInfo>() : nullptr;
  if (!info) {
    Debug::LogError("a level button without its level record was pressed");
    return;
  }
  const int32_t k = info->level_id + 1;
  level_id = k;
  const int32_t tier = PlayerData::Instance().Chaper_type();
  std::vector<int32_t>* progress = PlayerData::Instance().Progress(tier);
  if (!progress) return;
  if (k > int32_t(progress->size()) + 1) {
    MonoSingleton<TipsMgr>::Instance()->ShowErrorMes("请先完成前面的关卡");
    return;
  }
  const Chaper* chaper = FindChaper(k, tier);
  if (!chaper) {
    // A gap in the tier's numbering: rather than an empty board, the list stays where it is.
    Debug::LogError("no level " + std::to_string(k) + " in tier " + std::to_string(tier) + " of the chapter table");
    return;
  }
  Show(Fight_info, "Time", false);
  LoadLevel(*chaper);
  SetText(Fight_info, "Text", chaper_str + std::to_string(k));
  if (Fight_info) Fight_info->SetActive(true);
  if (Fight_Game_info) Fight_Game_info->SetActive(true);
  if (Choice_Level_info) Choice_Level_info->SetActive(false);
  isStarGame = true;
}

void GameMgr::CloseChaperLevel() {
  if (Choice_Level_info) Choice_Level_info->SetActive(false);
  UpdateChoiceHardInfo();
  if (Choice_Hard_info) Choice_Hard_info->SetActive(true);
}

void GameMgr::LoadLevel(const Chaper& chaper) {
  Statistics::Instance().RecordAttempt(PlayerData::Instance().Chaper_type());
  // The code the win panel shows: a board by code's own, a shipped level's from its tier and name.
  last_code_ = coded_ && &chaper == &coded_->level ? coded_->code.Text() : BoardCode::Shipped(chaper.type, chaper.name).Text();
  scale = chaper.scale;
  offset_x = chaper.offset_x;
  offset_y = chaper.offset_y;
  StartRoutine("InitElements", InitElements(chaper.detail_id));
}
