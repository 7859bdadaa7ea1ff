// Every text on every screen, as the game draws it, measured in the picture: the ink it shows
// (the strongest of the pixels drawing it changed) against every pixel it is drawn on reads at
// 4.5 : 1 or better, and its glyphs are at least 12 CSS pixels tall on a screen 360 pixels wide
// (kSmallestGlyphs reference pixels); a dim link reads at 3 : 1 against the board. The screens: the tier
// choice with its locks and all open, the level list fresh and part played, the board with a
// path half drawn, a tip over it, the dialog, the help, the win and the loss panels, the
// challenge's start panel and a challenge board, and the ad test panel. What a panel's dim
// covers is not read while it shows, and a control switched off (a locked level's number, the
// answer button over a result's dim) has no contrast to keep. The node labels have their own
// measure of contrast and fit (node_labels_test.cpp) and are held to the same glyph size here,
// on every shipped board; the ad test panel, a developer's panel, is held to the contrast alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/driver.h"
#include "app/game_session.h"
#include "app/headless_driver.h"
#include "backend/desktop/png.h"
#include "backend/headless/software_fonts.h"
#include "drawn_picture.h"
#include "game/board/line.h"
#include "game/board/player_data.h"
#include "game/flow/game_mgr.h"
#include "runtime/core/debug.h"
#include "runtime/resources/sprite.h"
#include "runtime/scene/button.h"
#include "runtime/scene/draw_list.h"
#include "runtime/scene/image.h"
#include "runtime/scene/text.h"
#include "shipped_boards.h"
#include "test_game.h"

namespace fs = std::filesystem;

namespace {
// The smallest glyphs a player is shown, in reference pixels: 12 CSS pixels on a screen 360
// pixels wide shows the 720-wide reference screen at half size.
constexpr float kSmallestGlyphs = 24;

bool Below(const SceneObject* o, const char* name) {
  for (; o; o = o->parent())
    if (o->name() == name) return true;
  return false;
}

// Every object below root in drawing order (parents before children, siblings in order).
void InDrawingOrder(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (auto& child : o.children()) InDrawingOrder(*child, out);
}

// Whether the object is part of a control that cannot be used (drawn greyed).
bool SwitchedOff(const SceneObject* o) {
  for (; o; o = o->parent())
    if (const Button* b = o->GetComponent<Button>(); b && !b->interactable) return true;
  return false;
}

std::string PathOf(const SceneObject* o) {
  std::string path;
  for (; o && o->parent(); o = o->parent()) path = "/" + o->name() + path;
  return path;
}
}  // namespace

TEST(ScreenContrast, EveryTextReadsAndEveryDimLinkShowsOnEveryScreen) {
  SessionOptions options;
  options.seed = 1;
  TestGame game("contrast", options);
  GameSession& session = game.session();
  ASSERT_TRUE(session.Start());
  RegisterHeadlessDriverCommands();
  LogCapture log;
  StringDriverOutput printed;
  Driver driver(session, printed, log);
  FixedStepFrames frames(session.runtime());
  Runtime& rt = session.runtime();
  auto run = [&](const std::string& script) {
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) driver.RunLine(line, frames);
    ASSERT_FALSE(driver.failed()) << printed.str();
  };
  run("frames 2");
  InstallSoftwareTextLayouter(&rt.root());
  const Vector2 size = rt.referenceSize();

  struct Screen {
    const char* name;
    std::string script;  // from the screen before
    const char* shows;   // the object that is this screen, shown once the script has run (a path
                         // from the scene's root when it starts with "/")
  };
  const Screen screens[] = {
      {"the tier choice, medium and hard locked", "", "Choice_Hard"},
      {"the easy level list", "click Choice_Hard/Easy\nframes 2", "Choice_Level"},
      {"the first board, a path half drawn", "level 1\nframes 2\nenter 2\nenter 3\nframes 30", "Game"},
      {"a tip over the board", "net off\nclick BG/Answer\nwait 0.5\nnet on", "Tips/TipRoot/Tip"},
      {"the dialog over the board", "wait 3\nclick Fight/Close", "Tips/Hint"},
      {"the help", "click Tips/Hint/Cancel\nrelease\nclick Fight/Help\nframes 2", "Explain"},
      {"the win panel", "click Explain/Close\nrelease\ndrag 2 3 1\nframes 60", "Result/Win"},
      {"the level list part played", "click Result/Win/Btns/Close\nframes 2", "Choice_Level"},
      // Easy 2 and 3 won to open easy 4, which is lost by the long way round: 2 + 2 + 1 for 3.
      {"the loss panel",
       "level 2\nframes 2\ndrag 1 3 2\nframes 60\nclick Result/Win/Btns/Close\nframes 2\n"
       "level 3\nframes 2\ndrag 1 3 2\nframes 60\nclick Result/Win/Btns/Close\nframes 2\n"
       "level 4\nframes 2\ndrag 3 4 2 1\nframes 60",
       "Result/Lose"},
      {"the tier choice, all open", "click Result/Lose/Btns/Close\nclick Choice_Level/Close\nframes 2\nunlock", "Choice_Hard"},
      {"the statistics", "click Choice_Hard/Stats\nframes 2", "Stats"},
      {"the daily board's screen", "click Stats/Close\nframes 2\nclick Choice_Hard/Daily\nframes 2", "Daily"},
      {"the daily board", "click Daily/Play\nframes 30", "Game"},
      {"the challenge's start panel", "click Fight/Close\nframes 2\nclick Tips/Hint/Confirm\nframes 2\nclick BG/Choice_Hard_Btn\nframes 2\nclick Choice_Hard/Hard\nframes 2", "Choice_Level/HardChaper_Info"},
      {"a challenge board", "click Choice_Level/HardChaper_Info/StarHardGame\nframes 30", "Fight/Time"},
      {"the ad test panel", "ads panel on\nframes 2", "/Canvas/Container"},
  };
  float worst = 100, worst_link = 100;
  int texts = 0, links = 0;
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    if (screen.script.ends_with("unlock")) {
      // Every tier open, as ten wins in each of the first two open them.
      run(screen.script.substr(0, screen.script.size() - 6));
      PlayerData& player = PlayerData::Instance();
      for (int32_t i = 1; i <= 10; ++i) player.chaper_easy.push_back(i), player.chaper_medium.push_back(i);
      session.ControllerObject().GetComponent<GameMgr>()->UpdateChoiceHardInfo();
      run("frames 2");
    } else {
      run(screen.script);
    }
    // A script that went astray would measure some other screen twice.
    const std::string_view shows = screen.shows;
    const SceneObject* shown_screen = shows.starts_with('/') ? rt.root().Find(shows.substr(1)) : session.ControllerObject().Find(shows);
    ASSERT_TRUE(shown_screen && shown_screen->activeInHierarchy()) << screen.shows << " is not shown";
    const DrawnPicture all = DrawScreen(rt.root(), size);
    if (const char* keep = std::getenv("NUMPATH_CONTRAST_PICTURES"))
      (void)Png::Write(fs::path(keep) / (std::string(screen.name) + ".png"), all.width, all.height, all.rgba);
    const bool developer_panel = std::string(screen.name) == "the ad test panel";

    // What a panel's dim (an image over the whole screen) covers is not to be read while it
    // shows: only what is drawn from the last of them on is measured.
    std::vector<SceneObject*> order;
    InDrawingOrder(rt.root(), order);
    size_t front = 0;
    for (size_t i = 0; i < order.size(); ++i) {
      const Image* image = order[i]->GetComponent<Image>();
      const WorldBox b = order[i]->transform().WorldBounds();
      const bool whole = b.min.x <= -size.x / 2 && b.max.x >= size.x / 2 && b.min.y <= -size.y / 2 && b.max.y >= size.y / 2;
      if (image && order[i]->activeInHierarchy() && image->color.a > 0 && whole) front = i;
    }
    const bool dimmed = front > 0 && order[front]->name() != "Backdrop";
    auto in_front = [&](const SceneObject* o) { return size_t(std::find(order.begin(), order.end(), o) - order.begin()) >= front; };

    std::vector<Text*> shown;
    rt.root().GetComponentsInChildren(shown, false);
    for (Text* text : shown) {
      const SceneObject& o = text->gameObject();
      if (!o.activeInHierarchy() || text->text().empty() || text->color.a <= 0 || Below(&o, "Elements") || !in_front(&o)) continue;
      if (developer_panel != Below(&o, "Container")) continue;
      // A locked level's number is a control switched off; it has no contrast to keep. Nor has
      // the label of a switched-off control that a panel's dim lies under (the answer button,
      // drawn over the result panel's dim).
      if (const SceneObject* lock = o.parent() ? o.parent()->Find("IsLock") : nullptr; lock && lock->activeSelf()) continue;
      if (dimmed && SwitchedOff(&o)) continue;
      const float saved = text->color.a;
      text->color.a = 0;
      const DrawnPicture without = DrawScreen(rt.root(), size);
      text->color.a = saved;
      // The ink as it shows: the changed pixel that stands out most from what is under it.
      Color ink{0, 0, 0, 1};
      float strongest = 0;
      std::vector<std::pair<int, int>> changed;
      for (int y = 0; y < all.height; ++y)
        for (int x = 0; x < all.width; ++x) {
          if (all.Same(without, x, y)) continue;
          changed.emplace_back(x, y);
          if (const float c = Color::ContrastRatio(all.At(x, y), without.At(x, y)); c > strongest) strongest = c, ink = all.At(x, y);
        }
      if (changed.empty()) continue;  // covered by what is in front of it
      ++texts;
      float lowest = 100;
      for (const auto& [x, y] : changed) lowest = std::min(lowest, Color::ContrastRatio(ink, without.At(x, y)));
      worst = std::min(worst, lowest);
      EXPECT_GE(lowest, 4.5f) << PathOf(&o) << " \"" << text->text() << "\"";
      if (!developer_panel) {
        EXPECT_GE(float(text->fontSize()) * o.transform().lossyScale().y, kSmallestGlyphs) << PathOf(&o) << " \"" << text->text() << "\" is small";
      }
    }

    // Each dim link: its strongest pixel against the board beside it.
    GameMgr* mgr = session.ControllerObject().GetComponent<GameMgr>();
    if (!mgr->Fight_Game_info->activeInHierarchy() || developer_panel || !in_front(mgr->Fight_Game_info)) continue;
    for (SceneObject* line_go : mgr->line_gos_used) {
      Image* image = line_go->GetComponent<Image>();
      if (!line_go->activeInHierarchy() || image->color.a >= Line::kLitAlpha) continue;
      line_go->SetActive(false);
      const DrawnPicture without = DrawScreen(rt.root(), size);
      line_go->SetActive(true);
      float strongest = 0;
      for (int y = 0; y < all.height; ++y)
        for (int x = 0; x < all.width; ++x)
          if (!all.Same(without, x, y)) strongest = std::max(strongest, Color::ContrastRatio(all.At(x, y), without.At(x, y)));
      ++links;
      worst_link = std::min(worst_link, strongest);
      EXPECT_GE(strongest, 3.0f) << "a dim link " << PathOf(line_go);
    }
  }
  std::printf("%d texts: lowest contrast %.2f; %d dim links: lowest %.2f\n", texts, worst, links, worst_link);
  EXPECT_GT(texts, 40);
  EXPECT_GT(links, 5);
}

// Every node's sign and number, and the title of a start or end node, at the size the board
// draws them (the level's scale, and the size best fit chose for a long number), on every
// shipped board.
TEST(ScreenContrast, NodeLabelsAreDrawnLargeEnoughOnEveryShippedBoard) {
  float smallest = 1000;
  int labels = 0;
  ForEachShippedBoard("label-sizes", [&](GameSession& session, GameMgr& mgr, const Chaper& level) {
    InstallSoftwareTextLayouter(&session.runtime().root());
    // The board's smallest label, one failure a board.
    float board_smallest = 1000;
    std::string which;
    for (SceneObject* node : mgr.element_gos_used)
      for (const char* part : {"Count", "Name"}) {
        SceneObject* o = node->Find(part);
        if (!o->activeInHierarchy()) continue;
        Text* text = o->GetComponent<Text>();
        text->Mesh();  // best fit chooses the size as the text is laid out
        const float drawn = float(text->fontSize()) * o->transform().lossyScale().y;
        ++labels;
        if (drawn < board_smallest) board_smallest = drawn, which = std::string(part) + " \"" + text->text() + "\"";
      }
    smallest = std::min(smallest, board_smallest);
    EXPECT_GE(board_smallest, kSmallestGlyphs) << level.detail_id << " at scale " << level.scale << ": " << which
                                               << " drawn at " << board_smallest;
  });
  std::printf("%d node labels: the smallest drawn at %.1f reference px\n", labels, smallest);
  EXPECT_GT(labels, 1000);
}
