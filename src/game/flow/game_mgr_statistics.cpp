// The statistics screen: opened from the tier choice in its place, closed back to it.
#include "game/flow/game_mgr.h"
#include "game/flow/statistics_screen.h"
#include "game/model/calendar_date.h"
#include "runtime/platform/local_date.h"
#include "runtime/scene/scene_object.h"

void GameMgr::OpenStatistics() {
  if (!statistics_ || !statistics_->screen()) return;
  if (Choice_Hard_info) Choice_Hard_info->SetActive(false);
  statistics_->Open(CalendarDate::DayNumber(LocalDate::Today()).value_or(0));
}

void GameMgr::CloseStatistics() {
  if (statistics_) statistics_->Close();
  UpdateChoiceHardInfo();
  if (Choice_Hard_info) Choice_Hard_info->SetActive(true);
}
