// The board of the day and boards by code: today's board from the tier choice's "Daily", a board
// named by a code typed in its "Code" field, each played as a medium level (the running value,
// the answer for a rewarded video) outside the level lists, so no progress of the save changes.
// A day's board is made from the date alone; its win shows the time taken and the streak and
// copies a share line; every win shows the board's code.
#include <cstdio>

#include "game/board/player_data.h"
#include "game/common/mono_singleton.h"
#include "game/flow/game_mgr.h"
#include "game/model/calendar_date.h"
#include "game/model/tiers.h"
#include "game/puzzles/daily_board.h"
#include "game/puzzles/generator.h"
#include "game/stats/statistics.h"
#include "game/ui/my_button.h"
#include "game/ui/tips_mgr.h"
#include "runtime/core/debug.h"
#include "runtime/loop/runtime.h"
#include "runtime/platform/clipboard.h"
#include "runtime/platform/local_date.h"
#include "runtime/scene/button.h"
#include "runtime/scene/image.h"
#include "runtime/scene/input_field.h"
#include "runtime/scene/scene_object.h"

namespace {

// The size of the calendar's cells, their centres this far apart.
constexpr float kCalendarCellWidth = 90, kCalendarCellHeight = 75;

// "1:23", or "1:02:03" past an hour.
std::string Clock(double seconds) {
  const long long s = seconds < 0 ? 0 : (long long)(seconds);
  char text[32];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  return text;
}

void Tip(const std::string& text) { MonoSingleton<TipsMgr>::Instance()->ShowErrorMes(text); }

}  // namespace

void GameMgr::OnClickDaily() {
  // A scene without the daily screen plays today's board straight from the tier choice.
  if (!daily_info_) return PlayDaily(LocalDate::Today());
  OpenDaily();
}

void GameMgr::OpenDaily() {
  if (!daily_info_) return;
  if (Choice_Hard_info) Choice_Hard_info->SetActive(false);
  daily_info_->SetActive(true);
  const DailyBoard today = DailyBoard::Of(LocalDate::Today()).value_or(DailyBoard{2000, 1, 1});
  UpdateDailyInfo();
  ShowCalendarMonth(today.year, today.month);
}

void GameMgr::CloseDaily() {
  if (daily_info_) daily_info_->SetActive(false);
  UpdateChoiceHardInfo();
  UpdateDailyInfo();
  if (Choice_Hard_info) Choice_Hard_info->SetActive(true);
}

void GameMgr::ShowCalendarMonth(int year, int month) {
  if (!daily_info_) return;
  // Months run on across the year's end, from January 2000 to the month of today.
  year += (month - 1 < 0 ? month - 12 : month - 1) / 12;
  month = ((month - 1) % 12 + 12) % 12 + 1;
  const DailyBoard today = DailyBoard::Of(LocalDate::Today()).value_or(DailyBoard{2000, 1, 1});
  if (year * 12 + month > today.year * 12 + today.month) year = today.year, month = today.month;
  if (year < 2000) year = 2000, month = 1;
  calendar_year_ = year;
  calendar_month_ = month;
  SetText(daily_info_, "Month", std::to_string(year) + "年" + std::to_string(month) + "月");
  Show(daily_info_, "Prev", year * 12 + month > 2000 * 12 + 1);
  Show(daily_info_, "Next", year * 12 + month < today.year * 12 + today.month);

  SceneObject* days = daily_info_->Find("Days");
  SceneObject* cell = days ? days->Find("Day") : nullptr;
  if (!cell) return;
  // A cell for every place of the month grid, each made once from the template.
  while (calendar_days_.size() < size_t(MonthGrid::kCells)) {
    SceneObject& clone = SceneObject::Instantiate(*cell, *days);
    SceneObject* go = &clone;
    clone.AddComponent<MyButton>().AddListener([this, go] {
      for (size_t k = 0; k < calendar_days_.size(); ++k)
        if (calendar_days_[k] == go)
          if (const std::optional<MonthGrid> grid = MonthGrid::Of(calendar_year_, calendar_month_))
            PlayDaily(CalendarDate::Text(grid->DayNumberAt(int32_t(k))));
    });
    calendar_days_.push_back(go);
  }
  const std::optional<MonthGrid> grid = MonthGrid::Of(year, month);
  if (!grid) return;
  Statistics& stats = Statistics::Instance();
  stats.Load();
  for (int32_t k = 0; k < MonthGrid::kCells; ++k) {
    SceneObject* day_cell = calendar_days_[size_t(k)];
    day_cell->SetActive(grid->InMonth(k));
    if (!grid->InMonth(k)) continue;
    const DailyBoard day = DailyBoard::FromDayNumber(grid->DayNumberAt(k));
    const MonthGrid::Point at = MonthGrid::Centre(k, kCalendarCellWidth, kCalendarCellHeight);
    day_cell->transform().localPosition = {at.x, at.y, 0};
    const bool solved = stats.DailySolved(day.Date());
    const bool to_come = day.DayNumber() > today.DayNumber();
    SetText(day_cell, "Label", std::to_string(day.day));
    if (auto* image = day_cell->GetComponent<Image>())
      image->color = *Color::FromHtml(solved ? "#3FA34D" : day.DayNumber() == today.DayNumber() ? "#D9CFF6" : to_come ? "#E6E7EB" : "#FFFFFF");
    if (auto* button = day_cell->GetComponent<Button>()) button->interactable = !to_come;
  }
}

void GameMgr::PlayDaily(const std::string& date) {
  const std::optional<DailyBoard> day = DailyBoard::Of(date);
  if (!day) {
    Debug::LogError("no daily board for \"" + date + "\": not a date from 2000-01-01 to 2099-12-31");
    return;
  }
  const std::string today = LocalDate::Today();
  // A day to come has no board yet: every player meets it on its own day.
  if (const std::optional<DailyBoard> now = DailyBoard::Of(today); now && day->DayNumber() > now->DayNumber()) {
    Tip("这一天的题目还没有到");
    return;
  }
  PlayBoard(day->Code(), day->Date());
}

void GameMgr::PlayCode(const std::string& typed) {
  Result<BoardCode> code = BoardCode::Read(typed);
  if (!code) {
    Debug::Log("board code \"" + typed + "\" refused: " + code.error());
    Tip(code.error());
    return;
  }
  PlayBoard(*code, "");
}

bool GameMgr::PlayBoard(const BoardCode& code, const std::string& daily_date) {
  CodedBoard board;
  board.code = code;
  if (code.kind == BoardCode::Kind::Shipped) {
    const Chaper* shipped = FindChaper(code.number, code.tier);
    if (!shipped) {
      Debug::Log("board code " + code.Text() + " names no level of the chapter table");
      Tip("没有这个编号的题目");
      return false;
    }
    board.level = *shipped;
  } else {
    Result<levels::MadeBoard> made = levels::MakeBoard(code.band, code.seed);
    if (!made) {
      Debug::Log("board code " + code.Text() + " builds no board: " + made.error());
      Tip("没有这个编号的题目");
      return false;
    }
    board.level = std::move(made->level);
    // Its own name, so no table file of the assets is ever read in its place.
    board.level.detail_id = "code:" + code.Text();
    board.table = std::move(made->table);
  }
  board.daily_date = daily_date;
  board.today = !daily_date.empty() && daily_date == LocalDate::Today();
  coded_ = std::move(board);
  last_code_ = code.Text();
  if (!daily_date.empty()) Debug::Log("daily board " + daily_date + " code " + last_code_);

  // Played as a medium level: the running value shows, the answer is there for a video.
  PlayerData::Instance().SetChaper_type(kMediumTier);
  chaper_str = daily_date.empty() ? "编号 " + last_code_ : "每日一题 " + daily_date;
  // A shipped level keeps its number (and the full-screen ad before every fifth); a generated
  // board is no level of a list and has none.
  level_id = code.kind == BoardCode::Kind::Shipped ? coded_->level.name : 0;
  ClearPath();
  Show(Fight_info, "Time", false);
  LoadLevel(coded_->level);
  SetText(Fight_info, "Text", chaper_str);
  for (SceneObject* screen : {Choice_Hard_info, Choice_Level_info, Result_info, daily_info_})
    if (screen) screen->SetActive(false);
  if (Fight_info) Fight_info->SetActive(true);
  if (Fight_Game_info) Fight_Game_info->SetActive(true);
  isStarGame = true;
  coded_->started = Runtime::Current() ? Runtime::Current()->time() : 0;
  return true;
}

SceneObject* GameMgr::CalendarCell(const std::string& date) {
  const std::optional<DailyBoard> day = DailyBoard::Of(date);
  if (!day || !daily_info_ || !daily_info_->activeInHierarchy()) return nullptr;
  ShowCalendarMonth(day->year, day->month);
  if (calendar_year_ != day->year || calendar_month_ != day->month) return nullptr;
  const std::optional<MonthGrid> grid = MonthGrid::Of(day->year, day->month);
  const size_t k = grid ? size_t(grid->CellOf(day->day)) : calendar_days_.size();
  return k < calendar_days_.size() ? calendar_days_[k] : nullptr;
}

const Chaper* GameMgr::LevelInPlay() const {
  if (coded_) return &coded_->level;
  return FindChaper(level_id, PlayerData::Instance().Chaper_type());
}

std::string GameMgr::BoardCodeText() const { return last_code_; }

std::string GameMgr::DailyDate() const { return coded_ ? coded_->daily_date : std::string(); }

void GameMgr::WinCodedBoard() {
  Show(Result_info, "Win/Btns/Next", false);
  Show(Result_info, "Win/Daily", !coded_->daily_date.empty());
  if (coded_->daily_date.empty()) return;
  const double seconds = (Runtime::Current() ? Runtime::Current()->time() : 0) - coded_->started;
  Statistics& stats = Statistics::Instance();
  stats.Load();
  stats.RecordDailyWin(coded_->daily_date, seconds, coded_->today);
  const int streak = stats.DailyStreak(LocalDate::Today());
  share_line_ = "numpath " + coded_->daily_date + " ✓ " + Clock(seconds) + (coded_->today ? " 🔥" + std::to_string(streak) : "");
  const bool copied = Clipboard::Copy(share_line_);
  Debug::Log("share line " + share_line_ + (copied ? " copied" : " not copied"));
  SetText(Result_info, "Win/Daily",
          "用时 " + Clock(seconds) + (coded_->today ? "  连续 " + std::to_string(streak) + " 天" : "") +
              (copied ? "  已复制分享" : ""));
}

void GameMgr::UpdateDailyInfo() {
  if (!Choice_Hard_info || !Choice_Hard_info->Find("Daily/Sub")) return;
  const std::string today = LocalDate::Today();
  Statistics& stats = Statistics::Instance();
  stats.Load();
  const int streak = stats.DailyStreak(today);
  const bool solved = stats.DailySolved(today);
  SetText(Choice_Hard_info, "Daily/Sub",
          today + (solved ? " · 已完成" : "") + (streak > 0 ? " · 连续 " + std::to_string(streak) + " 天" : ""));
  SetText(daily_info_, "Streak", today + (streak > 0 ? " · 连续 " + std::to_string(streak) + " 天" : " · 还没有连续的天数"));
  SetText(daily_info_, "Play/Label", solved ? "再玩一次今天的题目" : "开始今天的题目");
}
