// The game controller: one scene component on the root object of the game's screen. It owns the
// screens, the pools of board objects and the state of the level being played, and runs the game
// from the tier choice through board loading, judging, the level list, the timed challenge and
// the buttons around a level. Its methods are defined one concern per file:
//   game_mgr_startup.cpp     construction, creation, first frame, button hooks
//   game_mgr_board.cpp       board loading and the object pools
//   game_mgr_judging.cpp     the release check, line refresh, judging, the result screen
//   game_mgr_selection.cpp   the tier choice and the level list
//   game_mgr_navigation.cpp  the answer and the buttons around a level
//   game_mgr_challenge.cpp   the timed challenge run
//   game_mgr_statistics.cpp  the statistics screen
//   game_mgr_daily.cpp       the board of the day and boards by code
// Each level started, won and answered, and each challenge run, is counted in the statistics as
// it happens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/model/chaper.h"
#include "game/model/detail.h"
#include "game/puzzles/board_code.h"
#include "runtime/core/math.h"
#include "runtime/scene/behaviour.h"

class SceneObject;
class RectTransform;
class Button;
struct WorldBox;
class BoardPicture;
class Element;
class Line;
class StatisticsScreen;

class GameMgr : public Behaviour {
public:
  GameMgr();
  ~GameMgr() override;
  std::string_view TypeName() const override { return "GameMgr"; }

  // The runtime's three events.
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;  // the release check

  // Board loading.
  Routine InitElements(std::string chaper_name);
  SceneObject* GetElement();
  SceneObject* GetLine();
  void ShowFullAD();
  // While a board shows, what a tip keeps clear of: the start and end nodes, the path's nodes
  // and the steps between them (boxes along each, as wide as a node); nothing otherwise.
  std::vector<WorldBox> TipKeepClear() const;

  // Drawing and judging.
  void UnTouchMove();
  void UpdateLine();
  void OpenResult();
  void WinGame(int32_t id);

  // Difficulty and level selection. A tier opens once kLevelsToOpenNextTier levels of the one
  // that opens it are won.
  static bool TierOpen(int32_t tier);
  void OnClickEasy();
  void OnClickMedium();
  void OnClickHard();
  void UpdateChoiceHardInfo();
  // The statistics screen, from the tier choice's "Stats" button and back to it; a scene
  // without the screen has neither.
  void OpenStatistics();
  void CloseStatistics();
  void OpenChaperLevel(const std::string& level_str);
  void OpenLevleChoice();
  SceneObject* GetLevelGO();
  // GetLevelGO searching from `from` on, for the list that hid every button first.
  SceneObject* TakeLevelGO(size_t& from);
  void SetLeverGO(const std::vector<int32_t>& chapers, SceneObject* go, int32_t i);
  void OnClickLevelBtn(SceneObject* go);
  void CloseChaperLevel();

  // Answers and in-level navigation.
  void OnClickShowAnswer();
  void ShowAnswer();
  void OnClickNextBtn();
  void OnClickRestarFight();
  void OnClickExitFight();
  void CloseFight();
  void CloseFightCallBack();
  void OnCLickReChoiceHard();
  void OnCLickReChoiceHardCallBack();
  void OpenExplain();
  void CloseExplain();
  void OnClickMusicSetting();

  // The timed challenge.
  void InitHardChaperData();
  void StarHardGame();
  Routine TimerCount();
  void GameFinishLose();

  // The board of the day and boards by code: the tier choice's "Daily" opens the daily screen,
  // whose "Play" plays today's board, whose calendar plays the board of a past day and whose
  // "Code" field and "PlayCode" button the board a code names, each played as a medium level
  // outside the level lists (no progress of the save changes). A day's board won on its own day
  // counts for the streak; a past day's, picked from the calendar, does not.
  void OnClickDaily();
  void OpenDaily();
  void CloseDaily();
  // The calendar shows a month: each day solved, missed or still to come.
  void ShowCalendarMonth(int year, int month);
  // The calendar's cell of a date, its month shown first; nothing while the daily screen is not
  // shown or for a date outside the calendar's months.
  SceneObject* CalendarCell(const std::string& date);
  void PlayDaily(const std::string& date);
  // A refused code is named in a tip and nothing else changes.
  void PlayCode(const std::string& typed);
  // The code of the board in play or last played, "" before any.
  std::string BoardCodeText() const;
  // The date of the daily board in play, "" when none is.
  std::string DailyDate() const;
  // The share line of the last daily win ("numpath 2026-12-25 ✓ 1:23 🔥5"), "" before one.
  const std::string& ShareLine() const { return share_line_; }
  void UpdateDailyInfo();

  // Fields, in declaration order. The scene objects belong to the scene; the lists are owned
  // here and hold references only.
  SceneObject* element_prefab = nullptr;
  SceneObject* line_prefab = nullptr;
  RectTransform* element_trf = nullptr;
  RectTransform* line_trf = nullptr;
  std::string chaper_str;
  std::vector<SceneObject*> element_gos_unuse;
  std::vector<SceneObject*> line_gos_unuse;
  std::vector<SceneObject*> element_gos_used;
  std::vector<SceneObject*> line_gos_used;
  SceneObject* Fight_info = nullptr;
  SceneObject* Fight_Game_info = nullptr;
  SceneObject* Explain_info = nullptr;
  SceneObject* Choice_Level_info = nullptr;
  SceneObject* Choice_Hard_info = nullptr;
  SceneObject* Result_info = nullptr;
  SceneObject* level_prefab = nullptr;
  RectTransform* level_trf = nullptr;
  std::vector<SceneObject*> level_unused_gos;
  std::vector<SceneObject*> level_used_gos;
  int32_t scale = 100;
  int32_t offset_x = 0;
  int32_t offset_y = 0;
  int32_t level_id = 0;
  // The chapter table, read once the first frame is out, or sooner the first time it is asked
  // for: the tier choice the game opens on shows nothing of it.
  const std::vector<Chaper>& Chapters() const;
  std::vector<const Chaper*> chaper_used;
  int32_t chaper_hard_now = 1;
  int32_t timer = 0;
  bool isStarGame = false;
  bool isAddClickAnswer = false;
  bool isPlayMusic = true;

  // Set at creation once the scene holds every object of the contract; without it the game
  // does not start.
  bool sceneComplete = false;

  // Every path the controller finds at creation, for the start-up check of the scene.
  static const std::vector<std::string>& SceneContract();

private:
  mutable std::vector<Chaper> chapers;
  mutable bool chapers_read_ = false;
  // Finds the object at the path below `parent`, adds a click-sound button and the handler.
  Button* HookButton(SceneObject* parent, std::string_view path, std::function<void()> handler);
  // The answer button "BG/Answer".
  void SetAnswerInteractable(bool interactable);
  // Shows or hides the object at a path below `parent`.
  static void Show(SceneObject* parent, std::string_view path, bool shown);
  static void SetText(SceneObject* parent, std::string_view path, const std::string& text);
  // The first record of the chapter table with this name and tier.
  const Chaper* FindChaper(int32_t name, int32_t type) const;
  // Copies a level's layout values and starts loading its board.
  void LoadLevel(const Chaper& chaper);
  // The tier choice's buttons: a tier that is open is played, a locked one is named in a tip.
  void ChooseTier(int32_t tier);
  // Empties the player's path.
  static void ClearPath();
  // The level stops being played: countdown stopped, release check off, answer button off,
  // board, play frame and help hidden.
  void LeavePlay();
  // The result screen's loss group saying why, with the loss sound; the retry only outside the
  // hard tier.
  void ShowLosePanel(const std::string& reason);
  // Ends a challenge run whose band has no level left: the lose-style result without Next.
  void EndRunWithoutLevel();
  // The challenge run in play ends (lost, out of time or levels, left, or every level won): its
  // levels won go to the statistics, once. Nothing when no run is in play.
  void EndChallengeRun();
  bool run_in_play_ = false;
  // The levels the challenge run now played has won so far: its end says it beside the record.
  int32_t run_levels_won_ = 0;
  std::unique_ptr<StatisticsScreen> statistics_;
  // The level in play: a board by code's own record, else the chapter table's.
  const Chaper* LevelInPlay() const;
  // Starts a board by code; false, with a tip, when it cannot be built.
  bool PlayBoard(const BoardCode& code, const std::string& daily_date);
  // The win of a board by code: its code, and for a day's board the time, the streak and the
  // share line copied.
  void WinCodedBoard();

  // A board played by code (a generated one, or a shipped level), with its own node table.
  struct CodedBoard {
    BoardCode code;
    Chaper level;
    std::optional<Details> table;  // a generated board's; a shipped level's is read from its file
    std::string daily_date;        // the day whose board it is, "" for a code typed in
    bool today = false;            // played on its own day: it counts for the streak
    double started = 0;            // game time at its start
  };
  std::optional<CodedBoard> coded_;
  SceneObject* daily_info_ = nullptr;         // the daily screen, when the scene has one
  std::vector<SceneObject*> calendar_days_;   // the calendar's day cells, cloned once
  int calendar_year_ = 0, calendar_month_ = 0;
  std::string last_code_;
  std::string share_line_;

  // "本轮闯过 3 关，历史最高纪录 12 关": how a challenge run ended, in the group at `group`
  // below the result screen ("Win/Run" or "Lose/Run"); `shown` false hides it.
  void ShowRunEnd(std::string_view group, bool shown);
  // The result screen's small picture of the board just played with the path drawn on it, or
  // none (a run that ended with no new board).
  void ShowPathPicture(bool shown);
  BoardPicture* board_picture_ = nullptr;  // "Result/Board", when the scene has it

  // Board loading visits every pooled object on every load; these remember each pooled
  // object's component so the loops need not search the object's components each time. An
  // entry counts only while it names the object at the same place in the public pool list, so
  // a list changed from outside is simply looked up again. Components are never removed from
  // an object, so a remembered one stays valid as long as its object.
  template <typename T>
  struct Pooled {
    SceneObject* object = nullptr;
    T* component = nullptr;
  };
  std::vector<Pooled<Element>> element_pool_;
  std::vector<Pooled<Line>> line_pool_;
  // While loading: the Element and the world position of each entry of element_gos_used, and the
  // Line of each entry of line_gos_used.
  std::vector<Element*> board_elements_;
  std::vector<Vector3> board_positions_;
  std::vector<Line*> board_lines_;
  // The nodes that show the board in play: the board's own, in node order, then the pool's
  // objects past the `taken` first, which are hidden. Board loading takes the pool in order, so
  // node n of every board is shown by the n-th pooled object, which a path kept from an earlier
  // board finds here.
  std::vector<Element*> ShownNodes(size_t taken);
  // The component of entry i of a pool list, through its remembered copy.
  template <typename T>
  static T* PooledComponent(const std::vector<SceneObject*>& list, std::vector<Pooled<T>>& memo, size_t i);
  // GetElement and GetLine with the component of the object they return. The search for a
  // hidden object starts at `from`, which ends just past the object taken: board loading hides
  // the whole pool first and shows every object it takes, so it passes each search on where the
  // last one ended and a board costs time linear in its nodes and lines.
  Pooled<Element> TakeElement(size_t& from);
  Pooled<Line> TakeLine(size_t& from);
};
