#include "app/screen_description.h"

#include "game/board/element.h"
#include "game/flow/game_mgr.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/text.h"

namespace {

SceneObject* Visible(SceneObject& from, std::string_view path) {
  SceneObject* o = from.Find(path);
  return o && o->activeInHierarchy() ? o : nullptr;
}

// The text at `path`, when it is shown; empty otherwise.
std::string Said(SceneObject& from, std::string_view path) {
  SceneObject* o = Visible(from, path);
  const Text* text = o ? o->GetComponent<Text>() : nullptr;
  return text ? text->text() : std::string();
}

// "a：b", or whichever of them is there; nothing between them when `a` ends on a mark of its own
// ("过关！").
std::string Joined(const std::string& a, const std::string& b, const char* between = "：") {
  if (a.empty() || b.empty()) return a + b;
  for (const char* mark : {"！", "？", "。", "：", "，"})
    if (a.ends_with(mark)) return a + b;
  return a + between + b;
}

// The level, then its start and then its target, whichever of them the level's table lists first.
std::string PlayScreen(SceneObject& controller) {
  std::string said = Said(controller, "Fight/Text");
  if (const auto* mgr = controller.GetComponent<GameMgr>()) {
    std::string start, target;
    for (const SceneObject* node : mgr->element_gos_used) {
      const Element* element = node->GetComponent<Element>();
      if (!element || !node->activeInHierarchy()) continue;
      const Detail& d = element->GetDetail();
      if (d.type == ElementType::起点) start = Joined(start, "起点 " + std::to_string(d.count), "，");
      if (d.type == ElementType::终点) target = Joined(target, "目标 " + std::to_string(d.count), "，");
    }
    said = Joined(Joined(said, start), target, "，");
  }
  if (const std::string value = Said(controller, "Game/Running/Value"); !value.empty())
    said = Joined(said, "当前 " + value, "，");
  return said;
}

}  // namespace

std::string DescribeScreen(SceneObject& c) {
  if (Visible(c, "Tips/Hint")) return Joined(Said(c, "Tips/Hint/Title"), Said(c, "Tips/Hint/Des"));
  if (Visible(c, "Explain")) return Joined(Said(c, "Explain/Title"), Said(c, "Explain/Body"));
  // A result, then how a challenge run ended where it did.
  if (Visible(c, "Result/Win"))
    return Joined(Joined(Said(c, "Result/Win/Title"), Said(c, "Result/Win/Equation")), Said(c, "Result/Win/Run"), "，");
  if (Visible(c, "Result/Lose"))
    return Joined(Joined(Said(c, "Result/Lose/Title"), Said(c, "Result/Lose/Reason")), Said(c, "Result/Lose/Run"), "，");
  if (Visible(c, "Fight")) return PlayScreen(c);
  if (Visible(c, "Choice_Level")) {
    if (Visible(c, "Choice_Level/HardChaper_Info"))
      return Joined(Said(c, "Choice_Level/HardChaper_Info/Title"), Said(c, "Choice_Level/HardChaper_Info/Text"));
    return Joined(Joined(Said(c, "Choice_Level/Name"), "选择关卡"), Said(c, "Choice_Level/Progress"), "，");
  }
  if (Visible(c, "Stats")) {
    // The title, then each section's lines: a tier's counts after its name, the runs, the streak.
    std::string said = Said(c, "Stats/Title");
    for (const char* row : {"Tiers/Easy", "Tiers/Medium", "Tiers/Hard"})
      said = Joined(said, Joined(Said(c, std::string("Stats/") + row + "/Name"), Said(c, std::string("Stats/") + row + "/Counts"), " "), "，");
    said = Joined(said, Joined(Said(c, "Stats/Runs/Title"), Said(c, "Stats/Runs/Best"), " "), "，");
    return Joined(said, Joined(Said(c, "Stats/Daily/Title"), Said(c, "Stats/Daily/Streak"), " "), "，");
  }
  if (Visible(c, "Daily")) return Joined(Said(c, "Daily/Title"), Said(c, "Daily/Streak"));
  if (Visible(c, "Choice_Hard")) return Joined(Said(c, "Choice_Hard/Title"), Said(c, "Choice_Hard/Hint"));
  return {};
}
