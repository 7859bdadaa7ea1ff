// The single player record; see player_data.h. The path operations keep the path's rules: it
// starts at a start node, grows only along links, holds no node twice and ends at an end node.
#include "game/board/player_data.h"

#include <algorithm>
#include <utility>

#include "game/board/element.h"
#include "game/ui/audio_mgr.h"
#include "runtime/core/debug.h"
#include "runtime/scene/scene_object.h"

namespace {

Element* ElementOf(SceneObject* go) { return go ? go->GetComponent<Element>() : nullptr; }

bool IsKind(SceneObject* go, ElementType type) {
  Element* e = ElementOf(go);
  return e && e->GetDetail().type == type;
}

}  // namespace

void PlayerData::InitPlayerData(PlayerData& loaded, CallBack callback) {
  isTouch = false;
  lock_chaper_id = loaded.lock_chaper_id;
  // The loaded lists themselves are taken over, not copied.
  chaper_easy = std::move(loaded.chaper_easy);
  chaper_medium = std::move(loaded.chaper_medium);
  chaper_hard = std::move(loaded.chaper_hard);
  nodes = {};
  updateLine = std::move(callback);
  max_chaper_hard_count = loaded.max_chaper_hard_count;
}

void PlayerData::AddNode(SceneObject* element_go) {
  Element* element = ElementOf(element_go);
  if (!element) {
    Debug::LogError("AddNode: the object is not a board node");
    return;
  }
  if (nodes.empty()) {
    nodes.push_back(element_go);
    AudioMgr::Instance().PlayEffect(AudioType::OnLine);
  } else {
    // Nothing follows an end node, and the path grows only along a link of its last node.
    Element* last = ElementOf(nodes.back());
    if (last && last->GetDetail().type != ElementType::终点) {
      const auto& links = last->GetElements();
      if (std::find(links.begin(), links.end(), element) != links.end()) {
        nodes.push_back(element_go);
        AudioMgr::Instance().PlayEffect(AudioType::OnLine);
      }
    }
  }
  // Every path node shows its marker, whether or not this call appended one.
  for (SceneObject* go : nodes)
    if (Element* e = ElementOf(go)) e->IsUsed();
}

void PlayerData::AddNodeElementsWithClick(SceneObject* element_go) {
  if (!ElementOf(element_go)) {
    Debug::LogError("AddNodeElementsWithClick: the object is not a board node");
    return;
  }
  if (nodes.empty() && !IsKind(element_go, ElementType::起点)) {
    Debug::LogError("请从起点开始");
    return;
  }
  auto it = std::find(nodes.begin(), nodes.end(), element_go);
  if (it != nodes.end()) {
    // A press on a path node cuts the path back so that it ends there.
    const size_t k = static_cast<size_t>(it - nodes.begin());
    while (nodes.size() > k + 1) {
      if (Element* e = ElementOf(nodes[k + 1])) e->IsUnsed();
      nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(k + 1));
    }
  } else {
    AddNode(element_go);
  }
  if (updateLine) updateLine();
}

void PlayerData::AddNodeElementsWithTouck(SceneObject* element_go) {
  if (!ElementOf(element_go)) {
    Debug::LogError("AddNodeElementsWithTouck: the object is not a board node");
    return;
  }
  if (nodes.empty() && !IsKind(element_go, ElementType::起点)) {
    Debug::LogError("请从起点开始");
    return;
  }
  if (std::find(nodes.begin(), nodes.end(), element_go) != nodes.end()) {
    Debug::Log("已经有该节点了");
    return;
  }
  AddNode(element_go);
  if (updateLine) updateLine();
}
