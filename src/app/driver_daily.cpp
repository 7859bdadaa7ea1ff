// Driver commands of the board of the day and of boards by code: the day taken for today, the
// daily state and the days solved, a past day played from the calendar, the code of the board in
// play and the text last copied to the clipboard.
#include "app/driver.h"
#include "game/flow/game_mgr.h"
#include "game/puzzles/daily_board.h"
#include "game/stats/statistics.h"
#include "runtime/platform/clipboard.h"
#include "runtime/platform/local_date.h"
#include "runtime/input/pointer_input.h"
#include "runtime/loop/runtime.h"
#include "runtime/scene/scene_object.h"

namespace {

GameMgr* Controller(Driver& d) {
  auto* mgr = d.session().ControllerObject().GetComponent<GameMgr>();
  if (!mgr) d.Error("no game controller in the scene");
  return mgr;
}

void Date(Driver& d, std::string_view args) {
  const std::string date(NextWord(args));
  if (!DailyBoard::Of(date)) return d.Error("date needs a date from 2000-01-01 to 2099-12-31 as YYYY-MM-DD");
  LocalDate::Fix(date);
  // The tier choice says the new day's state, as it would on a device whose day turned.
  if (GameMgr* mgr = Controller(d)) mgr->UpdateDailyInfo();
}

void Daily(Driver& d, std::string_view) {
  GameMgr* mgr = Controller(d);
  if (!mgr) return;
  const std::string today = LocalDate::Today();
  const std::optional<DailyBoard> day = DailyBoard::Of(today);
  if (!day) return d.Error("today (" + today + ") is no date the daily board knows");
  Statistics& stats = Statistics::Instance();
  stats.Load();
  const std::string playing = mgr->DailyDate();
  d.out() << "daily today=" << today << " code=" << day->Code().Text() << " band=" << day->Code().band
          << " solved=" << (stats.DailySolved(today) ? 1 : 0) << " streak=" << stats.DailyStreak(today)
          << " playing=" << (playing.empty() ? "-" : playing) << "\n";
}

void Calendar(Driver& d, std::string_view) {
  Statistics& stats = Statistics::Instance();
  stats.Load();
  d.out() << "calendar";
  for (const std::string& day : stats.DailyDaysSolved()) d.out() << " " << day;
  d.out() << "\n";
}

// A tap on the day's cell of the daily screen's calendar, its month turned to first.
DriverTask CalendarPlay(Driver& d, std::string_view args) {
  GameMgr* mgr = Controller(d);
  if (!mgr) co_return;
  const std::string date(NextWord(args));
  if (!DailyBoard::Of(date)) co_return d.Error("calendar-play needs a date as YYYY-MM-DD");
  SceneObject* cell = mgr->CalendarCell(date);
  if (!cell) co_return d.Error("no day " + date + " in the calendar (is the daily screen shown?)");
  const Vector2 at = WorldToScreen(cell->transform().WorldCenter(), d.runtime().referenceSize());
  d.runtime().input().Down(0, at);
  d.runtime().input().Up(0, at);
  co_await d.Frames(1);
}

void Code(Driver& d, std::string_view) {
  GameMgr* mgr = Controller(d);
  if (!mgr) return;
  const std::string code = mgr->BoardCodeText();
  d.out() << "code " << (code.empty() ? "-" : code) << "\n";
}

void Copied(Driver& d, std::string_view) { d.out() << "copied " << DriverString(Clipboard::LastCopied()) << "\n"; }

}  // namespace

void RegisterDailyDriverCommands() {
  RegisterDriverCommand("date", Date, {"date YYYY-MM-DD", "take the day as today from now on (as --date does from the start)"});
  RegisterDriverCommand("daily", Daily,
                        {"daily", "daily today=DATE code=CODE band=B solved=0/1 streak=N playing=DATE|-: today's board"});
  RegisterDriverCommand("calendar", Calendar, {"calendar", "calendar DATE ...: every day whose board was solved, oldest first"});
  RegisterDriverCommand("calendar-play", CalendarPlay,
                        {"calendar-play YYYY-MM-DD", "a tap on the day's cell of the daily screen's calendar, its month shown first; one frame"});
  RegisterDriverCommand("code", Code, {"code", "code CODE: the code of the board in play or last played (- before any)"});
  RegisterDriverCommand("copied", Copied, {"copied", "copied \"TEXT\": the text last copied to the clipboard"});
}
