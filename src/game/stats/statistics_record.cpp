// The player's statistics as values and as the file's JSON; see statistics_record.h.
#include "game/stats/statistics_record.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "game/model/calendar_date.h"
#include "runtime/core/bounded_json.h"
#include "runtime/core/excerpt.h"

namespace {
using Json = JsonValue;

// The version the file says it is; a file of another version is no record this game reads.
constexpr int kVersion = 1;
// The longest time a daily win keeps, a little under four months; a longer one is held to it.
constexpr double kMaxSeconds = 1e7;

// A field of the wrong kind or out of its range, thrown inside Decode and returned as its reason.
struct ShapeError {
  std::string why;
};

void CountUp(int64_t& count) {
  if (count < StatisticsRecord::kMaxCount) ++count;
}

int64_t ReadCount(const Json& j, const std::string& where, const char* key, int64_t limit) {
  auto it = j.find(key);
  if (it == j.end()) return 0;
  if (!it->is_number_integer())
    throw ShapeError{where + key + ": expected an integer, found " + BoundedJson::Brief(*it)};
  const bool in_range = it->is_number_unsigned() ? it->get<uint64_t>() <= uint64_t(limit)
                                                 : it->get<int64_t>() >= 0 && it->get<int64_t>() <= limit;
  if (!in_range)
    throw ShapeError{where + key + ": " + BoundedJson::Brief(*it) + " is not a count from 0 to " + std::to_string(limit)};
  return it->get<int64_t>();
}

// The member of that name, when there is one; of another kind, it is refused.
std::optional<Json> Member(const Json& j, const char* key, bool (Json::*is_kind)() const, const char* kind) {
  auto it = j.find(key);
  if (it == j.end()) return std::nullopt;
  if (!((*it).*is_kind)()) throw ShapeError{std::string(key) + ": expected " + kind + ", found " + it->type_name()};
  return *it;
}

StatisticsRecord::DailyDay ReadDay(const Json& entry, size_t i) {
  const std::string where = "daily[" + std::to_string(i) + "]";
  if (!entry.is_array() || entry.size() != 3 || !entry[0].is_string() || !entry[1].is_number() ||
      !entry[2].is_boolean())
    throw ShapeError{where + ": expected [date, seconds, counts for the streak], found " + BoundedJson::Brief(entry)};
  const std::optional<int32_t> day = CalendarDate::DayNumber(entry[0].string());
  if (!day) throw ShapeError{where + ": " + BoundedJson::Brief(entry[0]) + " is no date"};
  const double seconds = entry[1].get<double>();
  if (!(seconds >= 0 && seconds <= kMaxSeconds))
    throw ShapeError{where + ": " + BoundedJson::Brief(entry[1]) + " is no time from 0 to " +
                     std::to_string(int64_t(kMaxSeconds)) + " seconds"};
  return {*day, seconds, entry[2].get<bool>()};
}
}  // namespace

bool StatisticsRecord::CountAttempt(int32_t tier) {
  if (!TierOf(tier)) return false;
  CountUp(tiers[size_t(tier)].attempts);
  return true;
}

bool StatisticsRecord::CountWin(int32_t tier) {
  if (!TierOf(tier)) return false;
  CountUp(tiers[size_t(tier)].won);
  return true;
}

bool StatisticsRecord::CountAnswer(int32_t tier) {
  if (!TierOf(tier)) return false;
  CountUp(tiers[size_t(tier)].answers);
  return true;
}

void StatisticsRecord::AddRun(int32_t levels_won) {
  levels_won = std::clamp(levels_won, 0, kChallengeLongestRun);
  CountUp(runs_played);
  best_run = std::max(best_run, levels_won);
  last_runs.push_back(levels_won);
  if (last_runs.size() > kRunsKept) last_runs.erase(last_runs.begin(), last_runs.end() - kRunsKept);
}

void StatisticsRecord::AddDailyWin(int32_t day, double seconds, bool counts_for_streak) {
  seconds = std::isfinite(seconds) ? std::clamp(seconds, 0.0, kMaxSeconds) : kMaxSeconds;
  auto at = std::lower_bound(days.begin(), days.end(), day, [](const DailyDay& d, int32_t n) { return d.day < n; });
  if (at != days.end() && at->day == day) {
    at->seconds = std::min(at->seconds, seconds);
    at->streak = at->streak || counts_for_streak;
    return;
  }
  days.insert(at, DailyDay{day, seconds, counts_for_streak});
  if (days.size() > kDaysKept) days.erase(days.begin(), days.end() - kDaysKept);
}

const StatisticsRecord::DailyDay* StatisticsRecord::Daily(int32_t day) const {
  auto at = std::lower_bound(days.begin(), days.end(), day, [](const DailyDay& d, int32_t n) { return d.day < n; });
  return at != days.end() && at->day == day ? &*at : nullptr;
}

int StatisticsRecord::Streak(int32_t today) const {
  auto counts = [this](int32_t day) {
    const DailyDay* d = Daily(day);
    return d && d->streak;
  };
  int32_t day = counts(today) ? today : today - 1;
  int streak = 0;
  while (counts(day)) {
    ++streak;
    --day;
  }
  return streak;
}

std::string StatisticsRecord::Encode() const {
  nlohmann::json tier_counts = nlohmann::json::object();
  for (const Tier& tier : Tiers()) {
    const TierCounts& c = tiers[size_t(tier.number)];
    tier_counts[tier.name] = {{"won", c.won}, {"attempts", c.attempts}, {"answers", c.answers}};
  }
  nlohmann::json daily = nlohmann::json::array();
  for (const DailyDay& d : days) daily.push_back({CalendarDate::Text(d.day), d.seconds, d.streak});
  const nlohmann::json file = {
      {"version", kVersion},
      {"tiers", tier_counts},
      {"challenge", {{"runs", runs_played}, {"best", best_run}, {"last", last_runs}}},
      {"daily", daily},
  };
  return file.dump();
}

Result<> StatisticsRecord::Decode(std::string_view text, StatisticsRecord& out) {
  Result<JsonDocument> parsed = BoundedJson::Read(text, kMaxBytes);
  if (!parsed) return Failure{parsed.error()};
  const Json j = parsed->root();
  if (!j.is_object()) return Failure{std::string("not the statistics: a JSON ") + j.type_name() + ", not an object"};
  try {
    if (ReadCount(j, "", "version", std::numeric_limits<int32_t>::max()) != kVersion)
      throw ShapeError{"version: expected " + std::to_string(kVersion)};
    if (const std::optional<Json> tiers = Member(j, "tiers", &Json::is_object, "an object")) {
      for (const Tier& tier : Tiers()) {
        auto it = tiers->find(tier.name);
        if (it == tiers->end()) continue;
        const std::string where = std::string("tiers.") + tier.name + ".";
        if (!it->is_object())
          throw ShapeError{std::string("tiers.") + tier.name + ": expected an object, found " + it->type_name()};
        TierCounts& c = out.tiers[size_t(tier.number)];
        c.won = ReadCount(*it, where, "won", kMaxCount);
        c.attempts = ReadCount(*it, where, "attempts", kMaxCount);
        c.answers = ReadCount(*it, where, "answers", kMaxCount);
      }
    }
    if (const std::optional<Json> challenge = Member(j, "challenge", &Json::is_object, "an object")) {
      out.runs_played = ReadCount(*challenge, "challenge.", "runs", kMaxCount);
      out.best_run = int32_t(ReadCount(*challenge, "challenge.", "best", kChallengeLongestRun));
      auto last = challenge->find("last");
      if (last != challenge->end()) {
        if (!last->is_array() || last->size() > kRunsKept)
          throw ShapeError{"challenge.last: expected an array of at most " + std::to_string(kRunsKept) + " runs"};
        for (size_t i = 0; i < last->size(); ++i) {
          const Json run = (*last)[i];
          const std::string where = "challenge.last[" + std::to_string(i) + "]";
          if (!run.is_number_integer() || run.get<int64_t>() < 0 || run.get<int64_t>() > kChallengeLongestRun)
            throw ShapeError{where + ": " + BoundedJson::Brief(run) + " is no run from 0 to " +
                             std::to_string(kChallengeLongestRun) + " levels"};
          out.last_runs.push_back(int32_t(run.get<int64_t>()));
        }
      }
    }
    if (const std::optional<Json> daily = Member(j, "daily", &Json::is_array, "an array")) {
      if (daily->size() > kDaysKept)
        throw ShapeError{"daily: " + std::to_string(daily->size()) + " days, more than the " +
                         std::to_string(kDaysKept) + " kept"};
      for (size_t i = 0; i < daily->size(); ++i) {
        DailyDay day = ReadDay((*daily)[i], i);
        if (!out.days.empty() && out.days.back().day >= day.day)
          throw ShapeError{"daily[" + std::to_string(i) + "]: not after the day before it"};
        out.days.push_back(day);
      }
    }
  } catch (const ShapeError& e) {
    return Failure{"not the statistics: " + e.why};
  } catch (const JsonKindError& e) {
    return Failure{"not the statistics: " + Excerpt(e.what(), BoundedJson::kReasonBytes)};
  }
  return {};
}
