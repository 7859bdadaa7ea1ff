// Start-up of the game controller: construction, creation (progress, screens, button hooks,
// services, chapter table) and the first frame (the tier choice).
#include "game/board/board_picture.h"
#include "game/board/player_data.h"
#include "game/board/reade_data.h"
#include "game/flow/game_mgr.h"
#include "game/flow/statistics_screen.h"
#include "game/persistence/save_date.h"
#include "game/stats/statistics.h"
#include "game/ui/audio_mgr.h"
#include "game/common/mono_singleton.h"
#include "game/ui/my_button.h"
#include "game/ui/tips_mgr.h"
#include "runtime/core/debug.h"
#include "runtime/platform/local_date.h"
#include "runtime/scene/input_field.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/stage.h"
#include "runtime/scene/text.h"

GameMgr::GameMgr() = default;
GameMgr::~GameMgr() = default;

const std::vector<std::string>& GameMgr::SceneContract() {
  static const std::vector<std::string> paths = {
      "Game/Elements/Element", "Game/Lines/Line", "Game/Elements", "Game/Lines", "Fight", "Fight/Text", "Fight/Time",
      "Fight/Close", "Fight/Help", "Game", "Explain", "Explain/Close", "Choice_Level", "Choice_Level/Name",
      "Choice_Level/Image", "Choice_Level/Close", "Choice_Level/Scroll View/Viewport/Content",
      "Choice_Level/Scroll View/Viewport/Content/Level", "Choice_Level/Scroll View/Viewport/Content/Level/Text",
      "Choice_Level/Scroll View/Viewport/Content/Level/IsPass", "Choice_Level/Scroll View/Viewport/Content/Level/IsLock",
      "Choice_Level/HardChaper_Info", "Choice_Level/HardChaper_Info/Text", "Choice_Level/HardChaper_Info/StarHardGame",
      "Choice_Hard", "Choice_Hard/Easy", "Choice_Hard/Medium", "Choice_Hard/Hard", "Choice_Hard/Medium/IsLock",
      "Choice_Hard/Hard/IsLock", "Result", "Result/Win", "Result/Lose", "Result/Win/Btns/Next", "Result/Win/Btns/Close",
      "Result/Win/Btns/Finish", "Result/Lose/Btns/Restar", "Result/Lose/Btns/Close", "BG/Answer", "BG/Choice_Hard_Btn",
      "BG/Music", "BG/Music/RawImage", "Tips/Hint", "Tips/Hint/Title", "Tips/Hint/Des", "Tips/Hint/Cancel", "Tips/Hint/Confirm",
      "Game/Elements/Element/Name", "Game/Elements/Element/Count", "Game/Elements/Element/Icon",
      "Game/Elements/Element/IsActive", "Game/Elements/Element/Answer", "Game/Elements/Element/Answer/Order"};
  return paths;
}

Button* GameMgr::HookButton(SceneObject* parent, std::string_view path, std::function<void()> handler) {
  SceneObject* target = parent ? parent->Find(path) : nullptr;
  if (!target) {
    // The scene is checked against the contract before the game starts, so this only happens
    // with a scene that was not; the button is simply missing.
    Debug::LogError("missing button " + std::string(path));
    return nullptr;
  }
  auto& button = target->AddComponent<MyButton>();
  button.AddListener(std::move(handler));
  return &button;
}

void GameMgr::OnCreate() {
  SceneObject& self = gameObject();
  // The whole scene contract is checked up front, so a scene that lacks an object is one clear
  // line naming every missing path rather than a fault somewhere later.
  std::string missing;
  for (const std::string& path : SceneContract())
    if (!self.Find(path)) missing += (missing.empty() ? "" : ", ") + path;
  if (!missing.empty()) {
    // Start-up stops here: nothing is hooked and the controller does not run.
    Debug::LogError("the scene lacks these objects of the game controller: " + missing);
    enabled = false;
    return;
  }
  sceneComplete = true;
  // 1. Progress first, with the line refresh as the path-change callback.
  SaveDate::Instance().LoadDate([this] { UpdateLine(); });
  Statistics::Instance().Load();

  // 2. Screens, templates and containers.
  element_prefab = self.Find("Game/Elements/Element");
  line_prefab = self.Find("Game/Lines/Line");
  if (SceneObject* o = self.Find("Game/Elements")) element_trf = &o->transform();
  if (SceneObject* o = self.Find("Game/Lines")) line_trf = &o->transform();
  Fight_info = self.Find("Fight");
  Fight_Game_info = self.Find("Game");
  Explain_info = self.Find("Explain");
  Choice_Level_info = self.Find("Choice_Level");
  Choice_Hard_info = self.Find("Choice_Hard");

  // 3. The tier buttons, then the level choice's own.
  HookButton(Choice_Hard_info, "Easy", [this] { OnClickEasy(); });
  HookButton(Choice_Hard_info, "Medium", [this] { OnClickMedium(); });
  HookButton(Choice_Hard_info, "Hard", [this] { OnClickHard(); });
  // The board of the day and boards by code are no part of the contract: a scene without them
  // plays the tiers alone.
  auto hook_if_there = [this](std::string_view path, std::function<void()> handler) {
    if (Choice_Hard_info && Choice_Hard_info->Find(path)) HookButton(Choice_Hard_info, path, std::move(handler));
  };
  hook_if_there("Daily", [this] { OnClickDaily(); });
  daily_info_ = self.Find("Daily");
  if (daily_info_) {
    HookButton(daily_info_, "Close", [this] { CloseDaily(); });
    HookButton(daily_info_, "Play", [this] { PlayDaily(LocalDate::Today()); });
    HookButton(daily_info_, "Prev", [this] { ShowCalendarMonth(calendar_year_, calendar_month_ - 1); });
    HookButton(daily_info_, "Next", [this] { ShowCalendarMonth(calendar_year_, calendar_month_ + 1); });
    HookButton(daily_info_, "PlayCode", [this] {
      SceneObject* field = daily_info_->Find("Code");
      InputField* input = field ? field->GetComponent<InputField>() : nullptr;
      PlayCode(input ? input->text() : std::string());
    });
  }
  HookButton(Choice_Level_info, "Close", [this] { CloseChaperLevel(); });
  // The statistics screen and its button, where the scene has them.
  statistics_ = std::make_unique<StatisticsScreen>(self.Find("Stats"));
  if (SceneObject* stats = statistics_->screen(); stats && Choice_Hard_info && Choice_Hard_info->Find("Stats")) {
    HookButton(Choice_Hard_info, "Stats", [this] { OpenStatistics(); });
    HookButton(stats, "Close", [this] { CloseStatistics(); });
    HookButton(stats, "Daily/Prev", [this] { statistics_->TurnMonth(-1); });
    HookButton(stats, "Daily/Next", [this] { statistics_->TurnMonth(+1); });
  }
  HookButton(Choice_Level_info, "HardChaper_Info/StarHardGame", [this] { InitHardChaperData(); });

  // 4. The level button template and its container.
  if (Choice_Level_info) {
    level_prefab = Choice_Level_info->Find("Scroll View/Viewport/Content/Level");
    if (SceneObject* o = Choice_Level_info->Find("Scroll View/Viewport/Content")) level_trf = &o->transform();
  }

  // 5. The play frame and the help screen.
  HookButton(Fight_info, "Close", [this] { CloseFight(); });
  HookButton(Fight_info, "Help", [this] { OpenExplain(); });
  HookButton(Explain_info, "Close", [this] { CloseExplain(); });

  // 6. The result screen.
  Result_info = self.Find("Result");
  if (SceneObject* picture = self.Find("Result/Board")) board_picture_ = picture->GetComponent<BoardPicture>();
  HookButton(Result_info, "Win/Btns/Next", [this] { OnClickNextBtn(); });
  HookButton(Result_info, "Win/Btns/Close", [this] { OnClickExitFight(); });
  // After a challenge run's last win: back to the hard tier's screen, as the exit button does.
  HookButton(Result_info, "Win/Btns/Finish", [this] { OnClickExitFight(); });
  HookButton(Result_info, "Lose/Btns/Restar", [this] { OnClickRestarFight(); });
  HookButton(Result_info, "Lose/Btns/Close", [this] { OnClickExitFight(); });

  // 7. The buttons on the background; the answer waits for a board.
  HookButton(&self, "BG/Answer", [this] { OnClickShowAnswer(); });
  HookButton(&self, "BG/Choice_Hard_Btn", [this] { OnCLickReChoiceHard(); });
  SetAnswerInteractable(false);
  HookButton(&self, "BG/Music", [this] { OnClickMusicSetting(); });

  // 8, 9. The shared services get their objects, and a node joining the path plays the
  // connection sound.
  AudioMgr::Instance().InitAudioMgr(&self);
  PlayerData::Instance().SetOnLine([] { AudioMgr::Instance().PlayEffect(AudioType::OnLine); });
  if (SceneObject* hint = self.Find("Tips/Hint")) MonoSingleton<TipsMgr>::Instance()->InitTipsMgrHint(hint);
  // A tip keeps clear of the start, the end and the path while a board shows.
  MonoSingleton<TipsMgr>::Instance()->SetKeepClear([this] { return TipKeepClear(); });

  // 10. The chapter table, once the first frame is out (or sooner, where something asks for it
  // first): the tier choice shows nothing of it.
  Stage::AfterFirstFrame([this] { Chapters(); });
}

const std::vector<Chaper>& GameMgr::Chapters() const {
  if (!chapers_read_) {
    chapers_read_ = true;
    if (auto table = ReadeData::ReadeJson<Chapers>("simple_chapter")) chapers = std::move(table->simple_chapter);
  }
  return chapers;
}

void GameMgr::OnFirstFrame() {
  UpdateChoiceHardInfo();
  UpdateDailyInfo();
  if (Choice_Hard_info) Choice_Hard_info->SetActive(true);
}

void GameMgr::SetAnswerInteractable(bool interactable) {
  if (SceneObject* answer = gameObject().Find("BG/Answer"))
    if (auto* button = answer->GetComponent<Button>()) button->interactable = interactable;
}

void GameMgr::Show(SceneObject* parent, std::string_view path, bool shown) {
  if (!parent) return;
  if (SceneObject* o = parent->Find(path)) o->SetActive(shown);
}

void GameMgr::SetText(SceneObject* parent, std::string_view path, const std::string& text) {
  if (!parent) return;
  if (SceneObject* o = parent->Find(path))
    if (auto* t = o->GetComponent<Text>()) t->SetText(text);
}

const Chaper* GameMgr::FindChaper(int32_t name, int32_t type) const {
  for (const Chaper& c : Chapters())
    if (c.name == name && c.type == type) return &c;
  return nullptr;
}

void GameMgr::ClearPath() { PlayerData::Instance().SetNodes({}); }
