// Driver commands that drive and report the game itself: level buttons, drags over nodes, the
// nodes and lines of the board, the path, the controller's state, the progress and what the
// screen shows in words, and the back key.
#include <algorithm>
#include <optional>

#include "app/back_key.h"
#include "app/driver.h"
#include "app/screen_description.h"
#include "game/board/board_picture.h"
#include "game/board/element.h"
#include "game/board/line.h"
#include "game/board/player_data.h"
#include "game/flow/game_mgr.h"
#include "game/model/calendar_date.h"
#include "game/model/tiers.h"
#include "game/stats/statistics.h"
#include "runtime/platform/local_date.h"
#include "runtime/scene/image.h"
#include "runtime/scene/text.h"

namespace {

GameMgr* Controller(Driver& d) {
  auto* mgr = d.session().ControllerObject().GetComponent<GameMgr>();
  if (!mgr) d.Error("no game controller in the scene");
  return mgr;
}

// Node number (1-based) of a node object on the current board, 0 when it is not on it.
size_t NodeNumber(const GameMgr& mgr, const SceneObject* node) {
  for (size_t i = 0; i < mgr.element_gos_used.size(); ++i)
    if (mgr.element_gos_used[i] == node) return i + 1;
  return 0;
}

SceneObject* NodeArg(Driver& d, GameMgr& mgr, std::string_view word) {
  long long n;
  if (!ParseInt(word, n) || n < 1 || size_t(n) > mgr.element_gos_used.size()) {
    d.Error("no node " + std::string(word) + " on the board");
    return nullptr;
  }
  return mgr.element_gos_used[size_t(n - 1)];
}

Vector2 ScreenCentre(Driver& d, SceneObject& o) {
  return WorldToScreen(o.transform().WorldCenter(), d.runtime().referenceSize());
}

bool Shown(SceneObject& parent, std::string_view path) {
  SceneObject* o = parent.Find(path);
  return o && o->activeSelf();
}

DriverTask Level(Driver& d, std::string_view args) {
  GameMgr* mgr = Controller(d);
  if (!mgr) co_return;
  long long k;
  if (!ParseInt(NextWord(args), k) || k < 1 || size_t(k) > mgr->level_used_gos.size())
    co_return d.Error("no level button " + std::string(args) + " in the list");
  SceneObject* button = mgr->level_used_gos[size_t(k - 1)];
  Vector2 at = ScreenCentre(d, *button);
  d.runtime().input().Down(0, at);
  d.runtime().input().Up(0, at);
  co_await d.Frames(1);
}

DriverTask Drag(Driver& d, std::string_view args) {
  GameMgr* mgr = Controller(d);
  if (!mgr) co_return;
  std::vector<SceneObject*> nodes;
  for (std::string_view w = NextWord(args); !w.empty(); w = NextWord(args)) {
    SceneObject* node = NodeArg(d, *mgr, w);
    if (!node) co_return;
    nodes.push_back(node);
  }
  if (nodes.empty()) co_return d.Error("drag needs at least one node");
  PointerInput& input = d.runtime().input();
  input.Down(0, ScreenCentre(d, *nodes[0]));
  co_await d.Frames(1);
  for (size_t i = 1; i < nodes.size(); ++i) {
    input.Move(0, ScreenCentre(d, *nodes[i]));
    co_await d.Frames(1);
  }
  input.Up(0, ScreenCentre(d, *nodes.back()));
  co_await d.Frames(1);
}

DriverTask Enter(Driver& d, std::string_view args) {
  GameMgr* mgr = Controller(d);
  if (!mgr) co_return;
  if (SceneObject* node = NodeArg(d, *mgr, NextWord(args))) {
    // Under a full-screen video the game gets no pointer event at all, these included.
    if (!d.runtime().paused()) PointerInput::DeliverEnter(*node);
    co_await d.Frames(1);
  }
}

DriverTask Press(Driver& d, std::string_view args) {
  GameMgr* mgr = Controller(d);
  if (!mgr) co_return;
  if (SceneObject* node = NodeArg(d, *mgr, NextWord(args))) {
    if (!d.runtime().paused()) PointerInput::DeliverClick(*node);
    co_await d.Frames(1);
  }
}

// `where PATH` / `where node N`: the object's centre in reference pixels (origin top left, y down),
// where a pointer event aimed at it goes.
void Where(Driver& d, std::string_view args) {
  std::string_view rest = args;
  SceneObject* o = nullptr;
  const std::string_view first = NextWord(rest);
  if (first == "node") {
    GameMgr* mgr = Controller(d);
    if (!mgr) return;
    o = NodeArg(d, *mgr, NextWord(rest));
  } else if (first == "level") {
    // The K-th level button of the list now shown, as `level K` taps it.
    GameMgr* mgr = Controller(d);
    if (!mgr) return;
    const std::string_view word = NextWord(rest);
    long long k;
    if (!ParseInt(word, k) || k < 1 || size_t(k) > mgr->level_used_gos.size())
      return d.Error("no level button " + std::string(word) + " in the list");
    o = mgr->level_used_gos[size_t(k - 1)];
  } else {
    o = d.Resolve(args);
  }
  if (!o) return;
  const Vector2 at = ScreenCentre(d, *o);
  d.out() << "where " << args << " x=" << DriverFloat(at.x) << " y=" << DriverFloat(at.y) << "\n";
}

void Node(Driver& d, std::string_view args) {
  GameMgr* mgr = Controller(d);
  if (!mgr) return;
  std::string_view word = NextWord(args);
  SceneObject* node = NodeArg(d, *mgr, word);
  if (!node) return;
  auto* element = node->GetComponent<Element>();
  StringDriverOutput line;
  line << "node " << word << " active=" << node->activeSelf();
  std::string count;
  if (SceneObject* c = node->Find("Count"))
    if (auto* t = c->GetComponent<Text>()) count = t->text();
  line << " count=" << DriverString(count) << " name=" << Shown(*node, "Name");
  std::string icon;
  if (SceneObject* i = node->Find("Icon"))
    if (auto* img = i->GetComponent<Image>(); img && img->sprite) icon = img->sprite->name;
  line << " icon=" << icon << " marker=" << Shown(*node, "IsActive");
  auto* img = node->GetComponent<Image>();
  line << " color=" << (img ? img->color.ToHtmlRgb() : std::string("#FFFFFF"));
  const RectTransform& t = node->transform();
  line << " pos=" << DriverFloat(t.localPosition.x) << "," << DriverFloat(t.localPosition.y)
       << " scale=" << DriverFloat(t.localScale.x) << " links=";
  if (element) {
    bool first = true;
    for (Element* other : element->GetElements()) {
      line << (first ? "" : ",") << NodeNumber(*mgr, &other->gameObject());
      first = false;
    }
  }
  d.out() << line.str() << "\n";
}

void LineQuery(Driver& d, std::string_view args) {
  GameMgr* mgr = Controller(d);
  if (!mgr) return;
  std::string_view word = NextWord(args);
  long long k;
  if (!ParseInt(word, k) || k < 1 || size_t(k) > mgr->line_gos_used.size())
    return d.Error("no line " + std::string(word) + " on the board");
  SceneObject* o = mgr->line_gos_used[size_t(k - 1)];
  auto* line = o->GetComponent<Line>();
  size_t from = 0, to = 0;
  if (const auto [a, b] = line ? line->Ends() : std::pair<Element*, Element*>(); a && b) {
    from = NodeNumber(*mgr, &a->gameObject());
    to = NodeNumber(*mgr, &b->gameObject());
  }
  auto* img = o->GetComponent<Image>();
  const RectTransform& t = o->transform();
  d.out() << "line " << word << " active=" << o->activeSelf() << " from=" << from << " to=" << to
          << " alpha=" << DriverFloat(img ? img->color.a : 1) << " rot=" << DriverFloat(t.rotation())
          << " length=" << DriverFloat(t.size.y * t.lossyScale().y) << " scale=" << DriverFloat(t.localScale.x) << "\n";
}

void Board(Driver& d, std::string_view) {
  GameMgr* mgr = Controller(d);
  if (!mgr) return;
  d.out() << "board nodes=" << mgr->element_gos_used.size() << " lines=" << mgr->line_gos_used.size()
          << " pool_nodes=" << mgr->element_gos_unuse.size() << " pool_lines=" << mgr->line_gos_unuse.size() << "\n";
}

void Levels(Driver& d, std::string_view) {
  GameMgr* mgr = Controller(d);
  if (!mgr) return;
  d.out() << "levels";
  for (size_t i = 0; i < mgr->level_used_gos.size(); ++i) {
    SceneObject& b = *mgr->level_used_gos[i];
    const char* state = Shown(b, "IsPass") ? "pass" : Shown(b, "IsLock") ? "lock" : "open";
    d.out() << " " << i + 1 << ":" << state;
  }
  d.out() << " pool=" << mgr->level_unused_gos.size() << "\n";
}

void Path(Driver& d, std::string_view) {
  GameMgr* mgr = Controller(d);
  if (!mgr) return;
  d.out() << "path";
  for (SceneObject* node : PlayerData::Instance().Nodes()) d.out() << " " << NodeNumber(*mgr, node);
  d.out() << "\n";
}

void Lit(Driver& d, std::string_view) {
  GameMgr* mgr = Controller(d);
  if (!mgr) return;
  d.out() << "lit";
  for (SceneObject* o : mgr->line_gos_used) {
    auto* img = o->GetComponent<Image>();
    auto* line = o->GetComponent<Line>();
    if (!img || !line || img->color.a != 1.0f) continue;
    const auto [from, to] = line->Ends();
    if (!from || !to) continue;
    d.out() << " " << NodeNumber(*mgr, &from->gameObject()) << "-" << NodeNumber(*mgr, &to->gameObject());
  }
  d.out() << "\n";
}

void Marks(Driver& d, std::string_view) {
  GameMgr* mgr = Controller(d);
  if (!mgr) return;
  d.out() << "marks";
  for (size_t i = 0; i < mgr->element_gos_used.size(); ++i)
    if (Shown(*mgr->element_gos_used[i], "IsActive")) d.out() << " " << i + 1;
  d.out() << "\n";
}

// The nodes whose answer badge is shown, by the number on the badge.
void Order(Driver& d, std::string_view) {
  GameMgr* mgr = Controller(d);
  if (!mgr) return;
  std::vector<std::pair<std::string, size_t>> badges;
  for (size_t i = 0; i < mgr->element_gos_used.size(); ++i)
    if (SceneObject* badge = mgr->element_gos_used[i]->Find("Answer/Order"); badge && Shown(*mgr->element_gos_used[i], "Answer"))
      if (const Text* t = badge->GetComponent<Text>()) badges.push_back({t->text(), i + 1});
  std::sort(badges.begin(), badges.end(), [](const auto& a, const auto& b) {
    return a.first.size() != b.first.size() ? a.first.size() < b.first.size() : a.first < b.first;
  });
  d.out() << "order";
  for (const auto& [number, node] : badges) d.out() << " " << node << ":" << number;
  d.out() << "\n";
}

// The result screen's picture of the board: its dots and lines shown, and the path it lights.
void Picture(Driver& d, std::string_view) {
  GameMgr* mgr = Controller(d);
  if (!mgr) return;
  SceneObject* o = mgr->gameObject().Find("Result/Board");
  const BoardPicture* picture = o ? o->GetComponent<BoardPicture>() : nullptr;
  if (!picture) return d.Error("no board picture at Result/Board");
  d.out() << "picture shown=" << o->activeInHierarchy() << " dots=" << picture->dots() << " lines=" << picture->links() << " path=";
  for (size_t i = 0; i < picture->path().size(); ++i) d.out() << (i ? "," : "") << picture->path()[i] + 1;
  d.out() << "\n";
}

void State(Driver& d, std::string_view) {
  GameMgr* mgr = Controller(d);
  if (!mgr) return;
  d.out() << "state tier=" << PlayerData::Instance().Chaper_type() << " level=" << mgr->level_id
          << " hard_now=" << mgr->chaper_hard_now << " timer=" << mgr->timer << " playing=" << mgr->isStarGame
          << " answer=" << mgr->isAddClickAnswer << " music=" << mgr->isPlayMusic << "\n";
}

void Screen(Driver& d, std::string_view) { d.out() << "screen " << DriverString(DescribeScreen(d.session().ControllerObject())) << "\n"; }

std::string Join(const std::vector<int32_t>& list) {
  std::string s;
  for (size_t i = 0; i < list.size(); ++i) s += (i ? "," : "") + std::to_string(list[i]);
  return s;
}

void Progress(Driver& d, std::string_view) {
  const PlayerData& p = PlayerData::Instance();
  d.out() << "progress easy=" << Join(p.chaper_easy) << " medium=" << Join(p.chaper_medium)
          << " hard=" << Join(p.chaper_hard) << " record=" << p.max_chaper_hard_count << "\n";
}

void Stats(Driver& d, std::string_view) {
  const StatisticsRecord& r = Statistics::Instance().record();
  for (const Tier& tier : Tiers()) {
    const StatisticsRecord::TierCounts& c = r.tiers[size_t(tier.number)];
    d.out() << "stats " << tier.name << " won=" << c.won << " attempts=" << c.attempts << " answers=" << c.answers << "\n";
  }
  d.out() << "stats runs played=" << r.runs_played << " best=" << r.best_run << " last=" << Join(r.last_runs) << "\n";
  const int32_t today = CalendarDate::DayNumber(LocalDate::Today()).value_or(0);
  std::string days;
  for (const std::string& day : Statistics::Instance().DailyDaysSolved()) days += (days.empty() ? "" : ",") + day;
  d.out() << "stats daily today=" << CalendarDate::Text(today) << " streak=" << r.Streak(today) << " days=" << days << "\n";
}

// The back key, as Esc in the window; a confirmed quit prints "quit" (the script goes on).
DriverTask Back(Driver& d, std::string_view) {
  DriverOutput* out = &d.out();
  PressBackKey(d.runtime().root(), [out] { *out << "quit\n"; });
  co_await d.Frames(1);
}

}  // namespace

void RegisterGameDriverCommands() {
  RegisterDriverCommand("level", Level, {"level K", "click the K-th button of the level list now shown"});
  RegisterDriverCommand("drag", Drag, {"drag N1 ... Nk", "the pointer down on node N1, through the others a frame each, up over Nk"});
  RegisterDriverCommand("enter", Enter, {"enter N", "the pointer entering node N alone, straight to its handler; one frame"});
  RegisterDriverCommand("press", Press, {"press N", "a press on node N alone, without a release; one frame"});
  RegisterDriverCommand("node", Node, {"node N", "node N: active, count, name, icon, marker, color, pos, scale, links"});
  RegisterDriverCommand("where", Where, {"where PATH | where node N", "the centre in pixels of the 720 x 1280 reference screen"});
  RegisterDriverCommand("line", LineQuery, {"line K", "line K: active, from, to, alpha, rot, length, scale"});
  RegisterDriverCommand("board", Board, {"board", "board nodes=N lines=M pool_nodes=P pool_lines=Q"});
  RegisterDriverCommand("levels", Levels, {"levels", "each button of the level list shown: K:pass, K:open or K:lock, then pool=P"});
  RegisterDriverCommand("path", Path, {"path", "the nodes of the player's path"});
  RegisterDriverCommand("lit", Lit, {"lit", "the lit lines, as drawn, in line order"});
  RegisterDriverCommand("marks", Marks, {"marks", "the nodes whose marker is shown"});
  RegisterDriverCommand("order", Order, {"order", "the nodes whose answer badge is shown, as N:K (node N, badge K), by K"});
  RegisterDriverCommand("picture", Picture, {"picture", "the result screen's board picture: shown, dots, lines, and the path it lights"});
  RegisterDriverCommand("state", State, {"state", "state tier=T level=L hard_now=H timer=S playing=0/1 answer=0/1 music=0/1"});
  RegisterDriverCommand("progress", Progress, {"progress", "progress easy=... medium=... hard=... record=R, the record in memory"});
  RegisterDriverCommand("stats", Stats,
                        {"stats", "the statistics: a line per tier (won, attempts, answers), the challenge's runs (played, "
                                  "best, last), the daily board's today, streak and days solved"});
  RegisterDriverCommand("back", Back, {"back", "the back key (Esc in the window): one screen back; prints quit when the game ends"});
  RegisterDriverCommand("screen", Screen, {"screen", "what the screen shows, in words, as a screen reader is told"});
}
