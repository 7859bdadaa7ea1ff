// The statistics screen; see statistics_screen.h.
#include "game/flow/statistics_screen.h"

#include <algorithm>

#include "game/model/tiers.h"
#include "game/model/calendar_date.h"
#include "game/stats/statistics.h"
#include "runtime/scene/image.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/text.h"

namespace {

Text* TextAt(SceneObject* parent, std::string_view path) {
  SceneObject* o = parent ? parent->Find(path) : nullptr;
  return o ? o->GetComponent<Text>() : nullptr;
}

void SetText(SceneObject* parent, std::string_view path, const std::string& text) {
  if (Text* t = TextAt(parent, path)) t->SetText(text);
}

void Show(SceneObject* parent, std::string_view path, bool shown) {
  if (SceneObject* o = parent ? parent->Find(path) : nullptr) o->SetActive(shown);
}

int32_t MonthOf(int32_t day) {
  const CalendarDate::Parts p = CalendarDate::PartsOf(day);
  return p.year * 12 + p.month - 1;
}

// The size of the calendar's cells.
constexpr float kCellWidth = 80, kCellHeight = 40;
// The number of a day still to come: the screen's grey for secondary text (#646979), 5 : 1 on
// the white panel.
constexpr Color kToComeInk{100 / 255.0f, 105 / 255.0f, 121 / 255.0f, 1};

}  // namespace

std::string StatisticsScreen::TierLine(const StatisticsRecord& record, int32_t tier) {
  const StatisticsRecord::TierCounts& c = record.tiers[size_t(tier)];
  return "过关 " + std::to_string(c.won) + " · 尝试 " + std::to_string(c.attempts) + " · 答案 " +
         std::to_string(c.answers);
}

std::string StatisticsScreen::RunsLine(const StatisticsRecord& record) {
  return "最佳 " + std::to_string(record.best_run) + " 关 · 共 " + std::to_string(record.runs_played) + " 次";
}

std::string StatisticsScreen::StreakLine(const StatisticsRecord& record, int32_t today) {
  return "连续 " + std::to_string(record.Streak(today)) + " 天 · 共 " + std::to_string(record.days.size()) + " 天";
}

std::string StatisticsScreen::MonthTitle(int32_t month) {
  return std::to_string(month / 12) + "年" + std::to_string(month % 12 + 1) + "月";
}

float StatisticsScreen::BarHeight(int32_t levels, int32_t tallest, float full) {
  const float sliver = 3;
  if (levels <= 0 || tallest <= 0) return sliver;
  return std::max(sliver, full * float(std::min(levels, tallest)) / float(tallest));
}

bool StatisticsScreen::shown() const { return screen_ && screen_->activeSelf(); }

void StatisticsScreen::Open(int32_t today) {
  if (!screen_) return;
  today_ = today;
  month_ = MonthOf(today);
  const StatisticsRecord& record = Statistics::Instance().record();
  FillTiers(record);
  FillRuns(record);
  FillDaily(record);
  screen_->SetActive(true);
}

void StatisticsScreen::Close() {
  if (screen_) screen_->SetActive(false);
}

void StatisticsScreen::TurnMonth(int step) {
  if (!screen_) return;
  const StatisticsRecord& record = Statistics::Instance().record();
  const int32_t last = MonthOf(today_);
  const int32_t first = record.days.empty() ? last : std::min(last, MonthOf(record.days.front().day));
  month_ = std::clamp(month_ + step, first, last);
  FillMonth(record);
}

void StatisticsScreen::FillTiers(const StatisticsRecord& record) {
  for (const Tier& tier : Tiers()) SetText(screen_, std::string("Tiers/") + tier.button + "/Counts", TierLine(record, tier.number));
}

void StatisticsScreen::FillRuns(const StatisticsRecord& record) {
  SetText(screen_, "Runs/Best", RunsLine(record));
  SceneObject* chart = screen_->Find("Runs/Chart");
  SceneObject* bar = chart ? chart->Find("Bar") : nullptr;
  Show(chart, "Empty", record.last_runs.empty());
  if (!bar) return;
  // The latest runs left to right, oldest first, each in a slot of its own across the chart;
  // the tallest bar fills the chart's height above the base.
  const float width = chart->transform().size.x, full = chart->transform().size.y - 10;
  const float slot = width / float(StatisticsRecord::kRunsKept);
  const float base = bar->transform().localPosition.y;
  int32_t tallest = 0;
  for (int32_t run : record.last_runs) tallest = std::max(tallest, run);
  for (SceneObject* b : bars_) b->SetActive(false);
  for (size_t i = 0; i < record.last_runs.size(); ++i) {
    SceneObject* b = Pooled(bar, bars_, i);
    RectTransform& rt = b->transform();
    rt.localPosition = {-width / 2 + slot * (float(i) + 0.5f), base, 0};
    rt.size.y = BarHeight(record.last_runs[i], tallest, full);
    b->SetActive(true);
  }
}

void StatisticsScreen::FillDaily(const StatisticsRecord& record) {
  SetText(screen_, "Daily/Streak", StreakLine(record, today_));
  FillMonth(record);
}

void StatisticsScreen::FillMonth(const StatisticsRecord& record) {
  SetText(screen_, "Daily/Month", MonthTitle(month_));
  const int32_t first_month = record.days.empty() ? MonthOf(today_) : std::min(MonthOf(today_), MonthOf(record.days.front().day));
  Show(screen_, "Daily/Prev", month_ > first_month);
  Show(screen_, "Daily/Next", month_ < MonthOf(today_));
  SceneObject* days = screen_->Find("Daily/Days");
  SceneObject* cell = days ? days->Find("Day") : nullptr;
  if (!cell) return;
  for (SceneObject* d : days_) d->SetActive(false);
  const Text* templ_text = TextAt(cell, "Text");
  const Color ink = templ_text ? templ_text->color : Color{0, 0, 0, 1};
  const Image* templ_tile = cell->GetComponent<Image>();
  const float tile_alpha = templ_tile ? templ_tile->color.a : 1.0f;
  const std::optional<MonthGrid> grid = MonthGrid::Of(month_ / 12, month_ % 12 + 1);
  if (!grid) return;
  const int32_t first = grid->first;
  for (int32_t n = 0; n < grid->days; ++n) {
    SceneObject* d = Pooled(cell, days_, size_t(n));
    const MonthGrid::Point at = MonthGrid::Centre(grid->CellOf(n + 1), kCellWidth, kCellHeight);
    d->transform().localPosition = {at.x, at.y, 0};
    const StatisticsRecord::DailyDay* solved = record.Daily(first + n);
    Show(d, "Solved", solved && solved->streak);
    Show(d, "Late", solved && !solved->streak);
    Show(d, "Today", first + n == today_);
    SetText(d, "Text", std::to_string(n + 1));
    // A solved day's number in the ink that reads on its face; the others as the template's.
    const Image* face = nullptr;
    if (solved)
      if (SceneObject* f = d->Find(solved->streak ? "Solved" : "Late")) face = f->GetComponent<Image>();
    // Days still to come have no tile, only their number in grey: there is nothing to solve on
    // them yet, and the grey still reads on the panel.
    const bool to_come = first + n > today_;
    if (Image* tile = d->GetComponent<Image>()) tile->color.a = to_come ? 0.0f : tile_alpha;
    const Color color = face ? Color::InkOn(face->color) : to_come ? kToComeInk : ink;
    if (Text* text = TextAt(d, "Text")) text->color = color;
    d->SetActive(true);
  }
}

SceneObject* StatisticsScreen::Pooled(SceneObject* templ, std::vector<SceneObject*>& pool, size_t i) {
  // Each copy named by its place ("Bar1", "Day31"), so each can be found apart from the template.
  while (pool.size() <= i) {
    SceneObject& copy = SceneObject::Instantiate(*templ, *templ->parent());
    copy.SetName(templ->name() + std::to_string(pool.size() + 1));
    pool.push_back(&copy);
  }
  return pool[i];
}
