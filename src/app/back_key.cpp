// The back key's way back through the screens; see back_key.h.
#include "app/back_key.h"

#include <string_view>
#include <vector>

#include "game/game_components.h"
#include "game/ui/tips_mgr.h"
#include "runtime/core/debug.h"
#include "runtime/scene/button.h"
#include "runtime/scene/scene_object.h"

namespace {
bool Shown(SceneObject* o) { return o && o->activeInHierarchy(); }

// A tap on the button at `path` below `parent` when that screen is in front; false when it is not.
bool PressWhereShown(SceneObject* parent, std::string_view screen, std::string_view path) {
  if (!parent || !Shown(parent->Find(screen))) return false;
  SceneObject* o = parent->Find(path);
  Button* button = o ? o->GetComponent<Button>() : nullptr;
  if (!button) {
    Debug::LogError("the back key finds no button at " + std::string(path));
    return true;  // the screen is in front all the same: nothing behind it goes back
  }
  button->OnPointerClick();
  return true;
}
}  // namespace

void PressBackKey(SceneObject& root, std::function<void()> quit) {
  SceneObject* controller = FindGameController(root);
  // From the front: what covers the screens first, then each screen by the way it goes back.
  if (PressWhereShown(controller, "Tips/Hint", "Tips/Hint/Cancel")) return;
  if (PressWhereShown(&root, "Canvas/Container", "Canvas/Container/Close")) return;
  if (PressWhereShown(controller, "Explain", "Explain/Close")) return;
  if (PressWhereShown(controller, "Result/Win", "Result/Win/Btns/Close")) return;
  if (PressWhereShown(controller, "Result/Lose", "Result/Lose/Btns/Close")) return;
  if (PressWhereShown(controller, "Fight", "Fight/Close")) return;
  if (PressWhereShown(controller, "Choice_Level", "Choice_Level/Close")) return;
  // The tier choice, or a scene without the game's screens: nothing is behind it but leaving.
  std::vector<TipsMgr*> tips;
  root.GetComponentsInChildren(tips, true);
  if (tips.empty() || !tips.front()->hint()) {
    quit();
    return;
  }
  tips.front()->ShowHintConfirmOrCancel("", "确定要退出游戏吗？", std::move(quit));
}
